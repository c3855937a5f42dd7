// Another player's detail on the stack: a team record carries the general's public figures and, of its numbered
// values, only its martial-soul skills.
#include <gtest/gtest.h>

#include <string>

#include "devstack/PlayerDetail.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;

TEST(PlayerDetailTeams, ATeamRecordShowsTheSoulSkillsOfItsEightSlotsAndNoOtherNumberedValue) {
  const Value general =
      net::JsonCodec::Decode(R"({"partnerId":1001,"level":12,"starValue":30000,"shengPin":4,"power":900,)"
                             R"("extraValues":{"1":7,"10":5001,"13":5105,"17":5211,"40":99}})");
  const Value team = devstack::TeamRecord(8, general);
  const Value* souls = team.AsMap().Get("extraValues");
  ASSERT_TRUE(souls && souls->IsMap());
  EXPECT_EQ(souls->AsMap().size(), 8u) << "entries 10 to 17 only";
  struct Case {
    const char* entry;
    int64_t skill;
  } cases[] = {{"10", 5001}, {"11", 0}, {"13", 5105}, {"17", 5211}};
  for (const Case& c : cases) {
    const Value* v = souls->AsMap().Get(c.entry);
    ASSERT_NE(v, nullptr) << c.entry;
    EXPECT_EQ(v->ToInt64().value_or(-1), c.skill) << c.entry;
  }
  EXPECT_EQ(souls->AsMap().Get("1"), nullptr) << "the skin stays private";
  EXPECT_EQ(souls->AsMap().Get("40"), nullptr);
  // A general without numbered values shows eight empty slots.
  const Value plain = devstack::TeamRecord(8, net::JsonCodec::Decode(R"({"partnerId":1002})"));
  EXPECT_EQ(plain.AsMap().Get("extraValues")->AsMap().size(), 8u);
}

}  // namespace
