// Compile check that every core header stands on its own.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/Decimal.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Logger.h"
#include "core/Object.h"
#include "core/Random.h"
#include "core/Result.h"
#include "core/Utf.h"
#include "core/Value.h"

// Pins the size of Value and then uses the core types briefly together, so a change that breaks
// their basic use shows up here.
TEST(CoreHeaders, ValueIsSixteenBytes) { EXPECT_EQ(sizeof(core::Value), 16u); }

TEST(CoreHeaders, CommonUsesCompile) {
  core::Value list = core::Value::MakeList();
  list.AsList().push_back(1);
  list.AsList().push_back("two");
  core::Value map = core::ValueMap{{"a", 1}, {2, 3.5}};
  // Returns the number of its arguments, so the call with {1, 2} must give 2.
  core::Callable add([](std::span<const core::Value> args) { return core::Value(args.size()); });
  core::Value call(add);
  EXPECT_EQ(call.AsCallable().Call({1, 2}), core::Value(2));
  auto object = core::MakeRef<core::Object>();
  core::Value weak = core::Value::Weak(object);
  EXPECT_TRUE(weak.IsObject());
  // object still holds its reference, so the weak Value turns null because of the mark and not
  // because the memory was released.
  object->MarkDestroyed();
  EXPECT_TRUE(weak.IsNull());
  core::Result<int> r = core::Fail("x");
  EXPECT_FALSE(r.ok());
  core::Status s = core::Status::Ok();
  EXPECT_TRUE(s.ok());
}
