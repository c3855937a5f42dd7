// The order in which one skill use draws from the fight's random stream.
#include <gtest/gtest.h>

#include "tests/game/battle/BattleFixture.h"

namespace game::battle {
namespace {

using testing::Fight;
using testing::MakeActor;

TEST(DrawOrderTest, OneUseDrawsInTheFixedOrder) {
  Fight fight(R"({
    "ST_Skill": {"1": {"Type": 0, "Form": 0, "AtkPercentSt": 10000, "TargetRange": 1,
                       "SelfBuffId": 91, "SelfBuffChanceSt": 10000, "TargetBuffId": 90, "TargetBuffChanceSt": 10000}},
    "ST_Buff": {
      "60": {"turn": 9, "isBuff": 1, "Type": [410]},
      "75": {"turn": 9, "isBuff": 1, "Type": [304], "Value1": [10000], "Value2": [76], "Value3": [77], "Value4": [78]},
      "77": {"turn": 2, "isBuff": 0, "Type": [7]},
      "79": {"turn": 9, "isBuff": 1, "Type": [206], "Value1": [9999], "Value3": [0]},
      "81": {"turn": 9, "isBuff": 1, "Type": [301], "Value1": [6000], "Value2": [0], "Value3": [78], "Value4": [0]},
      "78": {"turn": 2, "isBuff": 0, "Type": [8]},
      "80": {"turn": 9, "isBuff": 1, "Type": [202], "Value1": [3000], "Value3": [70], "Value4": [1]},
      "70": {"turn": 3, "isBuff": 0, "Type": [102], "Value1": [1]},
      "90": {"turn": 2, "isBuff": 0, "Type": [109, 6], "Value3": [10000]},
      "91": {"turn": 2, "isBuff": 1, "Type": [109, 5], "Value3": [10000]},
      "56": {"turn": 9, "isBuff": 1, "Type": [204], "Value1": [5000], "Value3": [3000]}}})");
  Actor user = MakeActor(1, 1, 1000, {{1, 1000}, {5, 100}});
  Actor target = MakeActor(2, 11, 5000, {{2, 300}, {7, 100}});
  fight.Start({user}, {{target}});
  Actor& u = fight.Own(1);
  for (int64_t id : {60, 75, 79, 81, 80}) fight.engine.AddBuff(u, id, 1, 1, 0);
  fight.engine.AddBuff(fight.Enemy(11), 56, 1, 11, 0);
  fight.engine.random.Script({
      0,     // self buff chance: 1
      9998,  // its 109 draw: 9999, never above 10000
      0,     // 304 chance: 1
      1,     // 304 pick: index 1 -> 77
      0,     // 206 chance: 1 <= 9999
      9998,  // block: 9999 > 100, not blocked
      9998,  // critical: 9999 > 100, none
      0,     // coin flip: 1 <= 6500, doubled
      9998,  // counter: 9999 not below 5000
      0,     // target buff chance
      9998,  // its 109 draw
      0,     // 301 chance: 1 < 6000
      0,     // 202 chance: 1 < 3000
  });
  fight.Use(1, 1, 1, false, false);
  EXPECT_EQ(fight.engine.random.scriptedLeft(), 0u);
  EXPECT_EQ(fight.engine.random.draws(), 13u);
  const DisplayRecord& main = fight.Last();
  EXPECT_EQ(main.numberAmounts, std::vector<int64_t>{-1400});
  EXPECT_EQ(main.numberKinds, std::vector<int64_t>{1});
  EXPECT_EQ(u.extraActionSkill, 1);
  EXPECT_NE(BattleEngine::GetBuffById(u, 91), nullptr);
  const Actor& t = fight.Enemy(11);
  for (int64_t id : {77, 90, 78, 70}) EXPECT_NE(BattleEngine::GetBuffById(t, id), nullptr) << id;
  // Added in the order they were applied: the 304 pick, the skill's buff, 301, 202.
  std::vector<int64_t> added;
  for (int64_t key : main.buffsAddedBy) added.push_back(key / 100 / 100);
  EXPECT_EQ(added, (std::vector<int64_t>{91, 77, 90, 78, 70}));
}

}  // namespace
}  // namespace game::battle
