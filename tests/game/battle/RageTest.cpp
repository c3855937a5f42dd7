// Rage and combination energy, and the buff effects at the start, before the targets, on them and at the end.
#include <gtest/gtest.h>

#include "tests/game/battle/BattleFixture.h"

namespace game::battle {
namespace {

using testing::Fight;
using testing::MakeActor;

// Rates are in ten-thousandths: 10000 is the whole and 1500 of 1000 hp is 150. Skills 3, 4 and 6
// do no damage, so rage changes and buffs can be seen without a hit mixed in.
constexpr const char* kTables = R"({
  "ST_Char": {"1": {"partnersHeTi": [1, 2]}},
  "ST_Skill": {
    "1": {"Type": 0, "Form": 0, "AtkPercentSt": 10000, "TargetRange": 1},
    "2": {"Type": 2, "Form": 0, "AtkPercentSt": 10000, "TargetRange": 1},
    "3": {"Type": 0, "Form": 3, "TargetRange": 1, "TargetRp": -30},
    "4": {"Type": 0, "Form": 3, "TargetRange": 1, "TargetRp": 30, "RecoverRp": 15},
    "5": {"Type": 2, "Form": 2, "AtkSt": 150, "TargetType": 1, "TargetRange": 1},
    "6": {"Type": 0, "Form": 3, "TargetRange": 1}},
  "ST_Buff": {
    "70": {"turn": 3, "isBuff": 0, "Type": [102], "Value1": [1000]},
    "71": {"turn": 9, "isBuff": 1, "Type": [400]},
    "72": {"turn": 9, "isBuff": 1, "Type": [101, 105, 106, 107], "Value1": [1500, 5000, 20000, 30000]},
    "73": {"turn": 9, "isBuff": 1, "Type": [409]},
    "74": {"turn": 9, "isBuff": 1, "Type": [303], "Value1": [2500], "Value2": [0]},
    "75": {"turn": 9, "isBuff": 1, "Type": [304], "Value1": [5000], "Value2": [-76], "Value3": [77], "Value4": [78]},
    "76": {"turn": 2, "isBuff": 0, "Type": [6]},
    "77": {"turn": 2, "isBuff": 0, "Type": [7]},
    "78": {"turn": 2, "isBuff": 0, "Type": [8]},
    "79": {"turn": 9, "isBuff": 1, "Type": [206], "Value1": [4000], "Value3": [0]},
    "80": {"turn": 9, "isBuff": 1, "Type": [202], "Value1": [3000], "Value3": [70], "Value4": [2]},
    "81": {"turn": 9, "isBuff": 1, "Type": [301], "Value1": [6000], "Value2": [0], "Value3": [77], "Value4": [12]},
    "82": {"turn": 9, "isBuff": 1, "Type": [408]}}})";

// Rage changes are stored as amount x 100 + position, so +5 for 11 is 511. The stored amount is
// what the bar really rose by after the cap, and the user's share is worked out from that rise,
// not from the uncapped 15.
TEST(RageTest, DamageTakenHealingAndKillsRaiseRage) {
  struct Case {
    const char* name;
    int64_t targetHp, targetMaxHp, targetRage, userRage;
    int64_t targetRageAfter, userRageAfter;
    std::vector<int64_t> changes;
  } cases[] = {
      // 10 % lost: ceil(15) = 15, capped at 100: +5. The user gains ceil(1.5 x 5) = 8.
      {"capped at 100", 7000, 7000, 95, 0, 100, 8, {11 + 500, 1 + 800}},
      // 700 of 1000 lost: 70 -> min(ceil(105), 22); the user min(ceil(33), 22).
      {"capped at 22", 1000, 1000, 0, 0, 22, 22, {11 + 2200, 1 + 2200}},
      // A kill: +10 to the user first, then the sum of the rises.
      {"kill", 700, 1000, 0, 50, 22, 82, {11 + 2200, 1 + 1000, 1 + 2200}},
  };
  for (const Case& c : cases) {
    Fight fight(kTables);
    Actor user = MakeActor(1, 1, 1000, {{1, 700}});
    user.rage = c.userRage;
    Actor target = MakeActor(2, 11, c.targetHp);
    // hp and maxHp are set apart so that a blow of 700 can kill while taking only 70 % of the
    // maximum.
    target.maxHp = c.targetMaxHp;
    target.rage = c.targetRage;
    fight.Start({user}, {{target}});
    fight.Use(1, 1);
    EXPECT_EQ(fight.Enemy(11).rage, c.targetRageAfter) << c.name;
    EXPECT_EQ(fight.Own(1).rage, c.userRageAfter) << c.name;
    EXPECT_EQ(fight.Last().rageChanges, c.changes) << c.name;
    // Skill 1 has Type 0, the normal kind, and gives no combination energy.
    EXPECT_TRUE(fight.Last().comboChanges.empty()) << c.name;
  }
}

TEST(RageTest, SkillsOtherThanNormalGiveCombinationEnergyToUserAndLivingPartners) {
  Fight fight(kTables);
  Actor user = MakeActor(1, 1, 1000, {{1, 700}});
  Actor partner = MakeActor(2, 2, 100);
  fight.Start({user, partner}, {{MakeActor(3, 11, 1000)}});
  // The blow takes 70 % of the target's hp, which raises its rage by 22; three times that is the
  // 66 both shares start from. The caps differ: 20 for the user and 15 for a partner.
  fight.Use(1, 2);
  // Sum 22: own min(ceil(66), 20), partner min(ceil(66), 15)
  EXPECT_EQ(fight.Own(1).comboEnergy, 20);
  EXPECT_EQ(fight.Own(2).comboEnergy, 15);
  EXPECT_EQ(fight.Last().comboChanges, (std::vector<int64_t>{1 + 2000, 2 + 1500}));
  fight.Own(2).hp = 0;
  // The first blow left the enemy 300 hp. Refilling it keeps the second blow of 700 from being a
  // kill, so the dead partner is the only thing that changes.
  fight.Enemy(11).hp = 1000;
  fight.Use(1, 2);
  EXPECT_EQ(fight.Own(2).comboEnergy, 15);
}

TEST(RageTest, TargetRageChangeAndRecoveredRage) {
  Fight fight(kTables);
  Actor user = MakeActor(1, 1, 1000);
  user.rage = 90;
  Actor target = MakeActor(2, 11, 1000);
  target.rage = 20;
  fight.Start({user}, {{target}});
  fight.Use(1, 3);
  EXPECT_EQ(fight.Enemy(11).rage, 0);
  // The skill takes 30 but the target has only 20, and the 20 is what gets recorded. A loss is
  // negative as a whole, position included: -(20 x 100 + 11) = -2011.
  EXPECT_EQ(fight.Last().rageChanges, std::vector<int64_t>{-20 * 100 - 11});
  fight.Use(1, 4);
  EXPECT_EQ(fight.Enemy(11).rage, 30);
  EXPECT_EQ(fight.Own(1).rage, 100);
  // The skill gives back 15, but the user stands at 90, so the bar stops at 100 and the record
  // shows 10.
  EXPECT_EQ(fight.Last().rageChanges, (std::vector<int64_t>{11 + 3000, 1 + 1000}));
}

TEST(RageTest, HealingShareAndHealedRage) {
  Fight fight(kTables);
  Actor user = MakeActor(1, 1, 1000);
  user.hp = 500;
  fight.Start({user}, {{MakeActor(2, 11, 100)}});
  // Skill 5 heals its own user, who is therefore both the target and the one paid for the target's
  // rise: 7 + 22 = 29 rage, written as two changes for position 1.
  fight.Use(1, 5);
  // share = min(150 / 1000 x 100, 15) = 15 -> +7 rage; the sum 15 + 7 gives the user +22 more.
  EXPECT_EQ(fight.Own(1).hp, 650);
  EXPECT_EQ(fight.Own(1).rage, 29);
  EXPECT_EQ(fight.Last().rageChanges, (std::vector<int64_t>{1 + 700, 1 + 2200}));
}

// Buff 70 hurts at the start of the action and buff 71 keeps the action itself from happening, so
// the enemy stays untouched while the damage, the rage and the tick still take place.
TEST(RageTest, DamageOverTimeAtTheStartOfAStunnedUsersAction) {
  Fight fight(kTables);
  fight.Start({MakeActor(1, 1, 2000)}, {{MakeActor(2, 11, 100)}});
  Actor& user = fight.Own(1);
  fight.engine.AddBuff(user, 70, 1, 1, 5000);
  fight.engine.AddBuff(user, 71, 1, 1, 0);
  // A turn action (ticking): trunc(5000 x 1000 / 10000) = 500 damage, 25 % lost -> +22 rage.
  EXPECT_FALSE(fight.Use(1, 6, 1, false, false));
  EXPECT_EQ(user.hp, 1500);
  EXPECT_EQ(user.rage, 22);
  // One tick of the three turns is used up, since this counts as a turn action.
  EXPECT_EQ(user.buffs[0]->turnsLeft, 2);
  const auto& records = fight.engine.displayRecords;
  // Fatal, because both records are read by index below. The damage comes first, and the rage it
  // causes has a record of its own.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->numberAmounts, std::vector<int64_t>{-500});
  EXPECT_EQ(records[0]->numberKinds, std::vector<int64_t>{1});
  EXPECT_EQ(records[0]->shownBuffId, 70);
  EXPECT_EQ(records[1]->rageChanges, std::vector<int64_t>{1 + 2200});
  // Made after the sub-record's 0.4 s: single precision 0.45000002 x 1000 = 450.00003, ceiling 451.
  EXPECT_EQ(records[1]->timeMs, 451);
  EXPECT_FLOAT_EQ(fight.engine.shared.battleWaitTimer, 0.45f);
  EXPECT_EQ(fight.Enemy(11).hp, 100);
}

TEST(RageTest, DamageOverTimeCanKillBeforeTheAction) {
  Fight fight(kTables);
  Actor user = MakeActor(1, 1, 2000);
  user.hp = 300;
  fight.Start({user}, {{MakeActor(2, 11, 100)}});
  fight.engine.AddBuff(fight.Own(1), 70, 1, 1, -5000);  // a negative source still hurts
  // Use gives true when the user dies of its own buffs, against false for the stunned user who
  // lives.
  EXPECT_TRUE(fight.Use(1, 6, 1, false, false));
  EXPECT_EQ(fight.Own(1).hp, 0);
  // A user who dies this way gains no rage for the hp lost.
  EXPECT_EQ(fight.Own(1).rage, 0);
  // There is a single record, as the action itself never began.
  ASSERT_EQ(fight.engine.displayRecords.size(), 1u);
  EXPECT_EQ(fight.engine.displayRecords[0]->numberKinds, std::vector<int64_t>{3});
  // The damage works out at 500, but the record shows the 300 hp that were left, unlike a direct
  // hit, which is recorded in full.
  EXPECT_EQ(fight.engine.displayRecords[0]->numberAmounts, std::vector<int64_t>{-300});
}

TEST(RageTest, EndOfActionHealsAndFillsBars) {
  Fight fight(kTables);
  Actor user = MakeActor(1, 1, 1000);
  user.hp = 100;
  user.level = 3;
  fight.Start({user}, {{MakeActor(2, 11, 100)}});
  // Buff 409 is in place before the effects run and doubles the level-based heal of 105 but not
  // the 150 from maxHp: 100 + 150 + 4 = 254.
  fight.engine.AddBuff(fight.Own(1), 73, 1, 1, 0);
  fight.engine.AddBuff(fight.Own(1), 72, 1, 1, 0);
  fight.Use(1, 6, 1, false, false);
  // 101: ceil(1000 x 1500 / 10000) = 150; 105: ceil(3 x 5000 / 10000) = 2, doubled by 409;
  // 106: ceil(3 x 20000 / 10000) = 6 rage; 107: ceil(3 x 30000 / 10000) = 9 energy.
  EXPECT_EQ(fight.Own(1).hp, 254);
  EXPECT_EQ(fight.Own(1).rage, 6);
  EXPECT_EQ(fight.Own(1).comboEnergy, 9);
  const auto& records = fight.engine.displayRecords;
  // Record 0 belongs to the skill, so the four effects of buff 72 are records 1 to 4, in the order
  // its types are listed.
  ASSERT_EQ(records.size(), 5u);  // main record, then four sub-records
  EXPECT_EQ(records[1]->numberAmounts, std::vector<int64_t>{150});
  EXPECT_EQ(records[1]->numberKinds, std::vector<int64_t>{0x8001});
  EXPECT_EQ(records[2]->numberAmounts, std::vector<int64_t>{4});
  // Rage and energy gains are written as numbers like the heals, and only the kind tells them
  // apart.
  EXPECT_EQ(records[3]->numberKinds, std::vector<int64_t>{0x10000});
  EXPECT_EQ(records[4]->numberAmounts, std::vector<int64_t>{9});
  EXPECT_EQ(records[4]->numberKinds, std::vector<int64_t>{0x20000});
}

TEST(RageTest, BuffEffectsBeforeAndOnTheTargets) {
  Fight fight(kTables);
  Actor user = MakeActor(1, 1, 1000, {{1, 500}});
  user.hp = 500;
  fight.Start({user}, {{MakeActor(2, 11, 5000), MakeActor(3, 12, 5000)}});
  Actor& u = fight.Own(1);
  for (int64_t id : {74, 75, 79, 80, 81}) fight.engine.AddBuff(u, id, 1, 1, 0);
  // 304 chance 5000 >= 1, pick index 0 (buff -76: applied to the user); 206 4000 >= 1; 301: count
  // RandomRange(1, 3) -> 1, one target: all; on the target: 301 chance 1 < 6000, 202 chance 1 < 3000.
  fight.engine.random.Script({0, 0, 0, 0, 0, 0});
  fight.Use(1, 1, 1, false, false);
  // The exact number of draws is part of the rules: one more or one fewer would shift each later
  // draw and change how a seeded fight runs.
  EXPECT_EQ(fight.engine.random.draws(), 6u);
  // 303: trunc(2500 / 10000 x 1000) = 250
  EXPECT_EQ(u.hp, 750);
  EXPECT_NE(BattleEngine::GetBuffById(u, 76), nullptr);
  // The pick stays on the buff with its sign. A negative id means the user itself gets the buff,
  // here 76.
  EXPECT_EQ(BattleEngine::GetBuffOfType(u, 304)->pickedEffect, -76);
  // Effect 206 leaves the skill just used waiting as an extra action.
  EXPECT_EQ(u.extraActionSkill, 1);
  EXPECT_EQ(BattleEngine::GetBuffOfType(u, 301)->chosenPositions, std::vector<int64_t>{11});
  const Actor& target = fight.Enemy(11);
  ASSERT_NE(BattleEngine::GetBuffById(target, 77), nullptr);
  const BuffInstance* dot = BattleEngine::GetBuffById(target, 70);
  // Fatal, because the buff's fields are read next.
  ASSERT_NE(dot, nullptr);
  // The level comes from the fourth value of buff 80, not from the level 1 at which that buff was
  // added.
  EXPECT_EQ(dot->buffLevel, 2);
  EXPECT_EQ(dot->sourceAmount, 5000);  // the target's maxHp
  // With an extra action pending and no "place", no place flag.
  EXPECT_FALSE(fight.Last().Has(DisplayRecord::kPlaceFlag));
}

TEST(RageTest, DoubledDamageOverTimeSourceWith408) {
  Fight fight(kTables);
  fight.Start({MakeActor(1, 1, 1000, {{1, 500}})}, {{MakeActor(2, 11, 5000)}});
  fight.engine.AddBuff(fight.Own(1), 80, 1, 1, 0);
  fight.engine.AddBuff(fight.Own(1), 82, 1, 1, 0);
  // A single chance of 1 lies under the 3000 of buff 80, so the damage over time is applied.
  fight.Chances({1});
  fight.Use(1, 1);
  // Buff 408 doubles the target's 5000 and stores it as a negative amount. The sign does not turn
  // it into a heal, as a negative source still takes hp when the buff ticks.
  EXPECT_EQ(BattleEngine::GetBuffById(fight.Enemy(11), 70)->sourceAmount, -10000);
}

}  // namespace
}  // namespace game::battle
