// Result and Status: values, failures and their messages, moves.
#include <gtest/gtest.h>

#include <memory>

#include "core/Result.h"

namespace core {
namespace {

// Half and Check are small producers in which a plain value or Fail(...) converts to the returned
// Result or Status, and the tests read both outcomes back. A success has an empty error; a failure
// has its message and makes value_or give the fallback.
Result<int> Half(int n) {
  if (n % 2) return Fail("odd number " + std::to_string(n));
  return n / 2;
}

Status Check(bool good) {
  if (!good) return Fail("not good");
  return Status::Ok();
}

TEST(Result, CarriesAValueOrAMessage) {
  Result<int> ok = Half(8);
  ASSERT_TRUE(ok.ok());
  EXPECT_TRUE(static_cast<bool>(ok));
  EXPECT_EQ(ok.value(), 4);
  EXPECT_EQ(*ok, 4);
  EXPECT_EQ(ok.error(), "");
  EXPECT_EQ(ok.value_or(-1), 4);

  Result<int> failed = Half(7);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "odd number 7");
  EXPECT_EQ(failed.value_or(-1), -1);

  EXPECT_EQ(Result<int>::Ok(3).value(), 3);
  EXPECT_EQ(Result<int>::Fail("x").error(), "x");
}

TEST(Result, StatusHasNoValue) {
  EXPECT_TRUE(Check(true).ok());
  EXPECT_TRUE(OkStatus().ok());
  Status bad = Check(false);
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error(), "not good");
}

TEST(Result, HoldsMoveOnlyValuesAndConvertsCompatibleOnes) {
  Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
  ASSERT_TRUE(owned.ok());
  // std::move is needed to take the value out of the Result, since a unique_ptr can't be copied.
  std::unique_ptr<int> taken = std::move(owned).value();
  EXPECT_EQ(*taken, 5);

  Result<std::string> text = "literal";  // const char* converts to the string it holds
  EXPECT_EQ(*text, "literal");
  EXPECT_EQ(text->size(), 7u);
  Result<std::string> failed = Fail("no text");
  EXPECT_EQ(failed.value_or("fallback"), "fallback");
}

TEST(ResultDeathTest, ReadingTheValueOfAFailureStopsWithTheMessage) {
  // EXPECT_DEATH runs the statement in a child process and looks for the message on its stderr.
  EXPECT_DEATH((void)Half(3).value(), "odd number 3");
}

}  // namespace
}  // namespace core
