// Rankings on the stack: a tab's first page, the next pages of load-more until the list ends, each reply in
// transport pages, the player's own entry, and the types' orders.
#include <gtest/gtest.h>

#include <string>

#include "devstack/Rankings.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;

class RankingsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    devstack::RegisterRankings(table);
  }
  // The entries of one request's replies, and the last reply.
  std::vector<int> Ranks(int type, int isNew, Value* last) {
    const auto replies =
        Run(R"({"func":2901,"r":1,"rankType":)" + std::to_string(type) + R"(,"isNew":)" + std::to_string(isNew) + "}");
    std::vector<int> out;
    for (size_t i = 0; i < replies.size(); ++i) {
      EXPECT_EQ(Int(replies[i], "next"), i + 1 == replies.size() ? 0 : 1);
      for (const Value& e : replies[i].AsMap().Get("NetGroup")->AsList()) out.push_back(Int(e, "level"));
    }
    if (last && !replies.empty()) *last = replies.back();
    return out;
  }
};

TEST_F(RankingsTest, ATabStartsAtTheTopAndLoadMoreContinuesUntilTheEnd) {
  Value last;
  EXPECT_EQ(Ranks(1, 1, &last).size(), 50u);
  EXPECT_EQ(Int(last, "startRank"), 1);
  EXPECT_EQ(Int(last, "endRank"), 50);
  const int count = Int(last, "maxCount");
  EXPECT_EQ(count, devstack::kRankRivals + 1);
  EXPECT_EQ(Ranks(1, 0, &last).size(), 50u);
  EXPECT_EQ(Int(last, "startRank"), 51);
  EXPECT_EQ(Ranks(1, 0, &last).size(), static_cast<size_t>(count - 100));
  EXPECT_EQ(Int(last, "endRank"), count);
  // A new tab starts again.
  Ranks(1, 1, &last);
  EXPECT_EQ(Int(last, "startRank"), 1);
  // The player's own entry comes with every page.
  const Value* mine = last.AsMap().Get("MyGroup");
  ASSERT_TRUE(mine && mine->IsList() && mine->AsList().size() == 1u);
  EXPECT_EQ(Int(mine->AsList()[0], "playerId"), player);
  EXPECT_EQ(Int(last, "myRank"), count) << "a new player's power is the least";
}

TEST_F(RankingsTest, TheLevelRankingOrdersByLevel) {
  Account(R"({"LV":99})");
  Value last;
  const auto levels = Ranks(2, 1, &last);
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels[0], 99);
  EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend()));
  EXPECT_EQ(Int(last, "myRank"), 1);
  int ret = 0;
  RunFor(R"({"func":2901,"r":1,"rankType":0,"isNew":1})", 2900, &ret);
  EXPECT_EQ(ret, devstack::kRetBadCommand);
}

}  // namespace
