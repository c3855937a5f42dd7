// Skill uses as a whole: display times of combination skills, self buffs on the whole side, hit counts, and the
// one-use revival and the counted target choice of buffs.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/battle/BattleFixture.h"

namespace game::battle {
namespace {

using testing::Fight;
using testing::MakeActor;

constexpr const char* kTables = R"({
  "ST_Skill": {
    "1": {"Type": 1, "Form": 3, "TargetRange": 1, "SkillEffectTime": 1.0},
    "2": {"Type": 0, "Form": 3, "TargetType": 1, "TargetRange": 1, "SelfBuffId": 40, "SelfBuffChanceSt": 10000,
          "SelfBuffAll": 1},
    "3": {"Type": 0, "Form": 0, "TargetRange": 1, "ShowHurtTime": "0.5", "XiXue": 1, "XiXueSt": 50},
    "4": {"Type": 0, "Form": 0, "TargetRange": 1, "ShowHurtTime": "0.5", "FirstHurtShowHp": 1},
    "5": {"Type": 0, "Form": 0, "AtkPercentSt": 10000, "TargetRange": 5}},
  "ST_Buff": {
    "40": {"turn": 2, "isBuff": 1, "Type": [1], "Value1": [5]},
    "54": {"turn": 9, "isBuff": 1, "Type": [300], "Value3": [500]},
    "56": {"turn": 9, "isBuff": 1, "Type": [204], "Value1": [9999], "Value3": [3000]},
    "57": {"turn": 9, "isBuff": 1, "Type": [203], "Value1": [5000], "Value3": [5000]},
    "81": {"turn": 9, "isBuff": 1, "Type": [301], "Value1": [10000], "Value2": [0], "Value3": [40], "Value4": [13]}}})";

TEST(SkillTest, CombinationSkillDisplayTimeQueuedAndAutomatic) {
  struct Case {
    bool rageFlag;
    float timer;
  } cases[] = {{true, 1.0f + 0.1f + 4.35f + 0.1f}, {false, 1.0f + 0.1f + 4.35f + 0.8f + 0.1f}};
  for (const Case& c : cases) {
    Fight fight(kTables);
    Actor user = MakeActor(1, 1, 100);
    user.comboEnergy = 100;
    fight.Start({user}, {{MakeActor(2, 11, 100)}});
    fight.engine.shared.battleWaitTimer = 0.0f;
    fight.Use(1, 1, 1, c.rageFlag, false);
    EXPECT_FLOAT_EQ(fight.engine.shared.battleWaitTimer, c.timer) << c.rageFlag;
    EXPECT_EQ(fight.Own(1).comboEnergy, 0);
    EXPECT_EQ(fight.Last().comboChanges, std::vector<int64_t>{-10001});
  }
}

TEST(SkillTest, SelfBuffForTheWholeSideSkipsTheDead) {
  Fight fight(kTables);
  Actor dead = MakeActor(3, 3, 100);
  dead.hp = 0;
  fight.Start({MakeActor(1, 1, 100), MakeActor(2, 2, 100), dead}, {{MakeActor(9, 11, 100)}});
  fight.Chances({1});
  fight.Use(1, 2);
  EXPECT_EQ(fight.Own(1).buffs.size(), 1u);
  EXPECT_EQ(fight.Own(2).buffs.size(), 1u);
  EXPECT_TRUE(fight.Own(3).buffs.empty());
  EXPECT_EQ(fight.Last().buffsAddedBy, (std::vector<int64_t>{(1 + 4000) * 100 + 1, (2 + 4000) * 100 + 2}));
}

TEST(SkillTest, HitCountFromTheHurtTimes) {
  // One hurt time without the first number: hit count 0, so a computed 0 stays 0, with no life steal and no
  // counter draw. With the first number shown the floor is 1.
  struct Case {
    int64_t skill;
    int64_t amount;
    size_t draws;
  } cases[] = {{3, 0, 0}, {4, -1, 1}};
  for (const Case& c : cases) {
    Fight fight(kTables);
    Actor user = MakeActor(1, 1, 1000);
    user.hp = 500;
    fight.Start({user}, {{MakeActor(2, 11, 100)}});
    fight.engine.AddBuff(fight.Enemy(11), 56, 1, 11, 0);
    fight.engine.AddBuff(fight.Enemy(11), 54, 1, 11, 0);
    fight.engine.random.Script({9998});
    fight.Use(1, c.skill);
    EXPECT_EQ(fight.Last().numberAmounts, std::vector<int64_t>{c.amount}) << c.skill;
    EXPECT_EQ(fight.engine.random.draws(), c.draws) << c.skill;
    EXPECT_EQ(fight.Own(1).hp, 500) << c.skill;
    // A damage of 1 never touches a shield.
    EXPECT_EQ(BattleEngine::GetBuffOfType(fight.Enemy(11), 300)->shieldAmount, 500) << c.skill;
    EXPECT_EQ(fight.Enemy(11).hp, 100 + c.amount) << c.skill;
  }
}

TEST(SkillTest, RevivalBuffWorksOnce) {
  Fight fight(R"({"ST_Skill": {"1": {"Type": 0, "Form": 0, "AtkSt": 5000, "TargetRange": 1}},
                  "ST_Buff": {"57": {"turn": 9, "Type": [203], "Value1": [5000], "Value3": [5000]}}})");
  fight.Start({MakeActor(1, 1, 100)}, {{MakeActor(2, 11, 1000)}});
  fight.engine.AddBuff(fight.Enemy(11), 57, 1, 11, 0);
  fight.Chances({1});
  EXPECT_FALSE(fight.Use(1, 1));
  EXPECT_EQ(fight.Enemy(11).hp, 500);
  EXPECT_EQ(BattleEngine::GetBuffOfType(fight.Enemy(11), 203)->Amount(203), 0);
  // The draw is still made, but nothing is below 0.
  fight.Chances({1});
  EXPECT_TRUE(fight.Use(1, 1));
  EXPECT_EQ(fight.engine.random.scriptedLeft(), 0u);
  EXPECT_EQ(fight.Enemy(11).hp, 0);
}

TEST(SkillTest, CountedTargetChoiceOfA301Buff) {
  // Mode 13: RandomRange(1, 4) targets, each position inserted at a drawn index, then cut from the front.
  for (uint64_t count : {0u, 1u, 2u}) {
    Fight fight(kTables);
    std::vector<Actor> wave;
    for (int64_t p = 11; p <= 15; ++p) wave.push_back(MakeActor(p, p, 100));
    fight.Start({MakeActor(1, 1, 100, {{1, 10}})}, {wave});
    fight.engine.AddBuff(fight.Own(1), 81, 1, 1, 0);
    // count draw, then five insert draws (indexes 0, 0, 1, 2, 3 of 0, 1, 2, 3, 4 entries), then the per-target
    // chance draws: scripted as 1 (below 10000), the stream supplies any rest.
    fight.engine.random.Script({count, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0});
    fight.Use(1, 5, 1, false, false);
    const std::vector<int64_t>& chosen = BattleEngine::GetBuffOfType(fight.Own(1), 301)->chosenPositions;
    // Inserting 11..15 at 0, 0, 1, 2, 3 gives 12 13 14 15 11; the front is cut away.
    const std::vector<int64_t> all = {12, 13, 14, 15, 11};
    EXPECT_EQ(chosen, std::vector<int64_t>(all.end() - static_cast<ptrdiff_t>(count + 1), all.end())) << count;
    EXPECT_EQ(std::set<int64_t>(chosen.begin(), chosen.end()).size(), chosen.size());
    size_t withBuff = 0;
    for (int64_t p = 11; p <= 15; ++p) withBuff += BattleEngine::GetBuffById(fight.Enemy(p), 40) != nullptr;
    EXPECT_EQ(withBuff, count + 1);
  }
}

}  // namespace
}  // namespace game::battle
