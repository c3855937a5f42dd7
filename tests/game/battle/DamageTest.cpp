// Per-target outcomes: damage with block, critical hit, reduction, immunity, shield, counter, coin flip, life
// steal, death and revival, and healing.
#include <gtest/gtest.h>

#include "tests/game/battle/BattleFixture.h"

namespace game::battle {
namespace {

using testing::AttrValue;
using testing::Fight;
using testing::MakeActor;

// Plays single skill uses between one own general at position 1 and one enemy at 11, and checks
// the numbers shown against the hit points really changed. Most outcomes are rows of a case table
// that RunHit turns into a new fight: attributes and buffs first, then the scripted draws, then
// one use. Effects that append records of their own, such as life steal from a buff, counter and
// the user's revival, have separate tests that look at the record list. Skills here differ mainly
// in Form, and each buff row carries the one effect under test.
constexpr const char* kTables = R"({
  "ST_Skill": {
    "1": {"Type": 0, "Form": 0, "AtkPercentSt": 10000, "TargetRange": 1},
    "2": {"Type": 0, "Form": 0, "AtkPercentSt": 10000, "TargetRange": 1, "IgnoreFY": 5000},
    "3": {"Type": 0, "Form": 1, "AtkPercentSt": 10000, "TargetRange": 1},
    "4": {"Type": 0, "Form": 3, "AtkPercentSt": 10000, "TargetRange": 1},
    "5": {"Type": 0, "Form": 2, "AtkPercentSt": 5000, "AtkSt": 100, "TargetType": 1, "TargetRange": 1},
    "6": {"Type": 0, "Form": 0, "AtkPercentSt": 10000, "TargetRange": 1, "XiXue": 1, "XiXueSt": 20,
          "XiXuePercent": 1000},
    "7": {"Type": 1, "Form": 0, "AtkPercentSt": 10000, "TargetRange": 1},
    "8": {"Type": 0, "Form": 0, "AtkPercentSt": 10000, "TargetRange": 1, "ShowHurtTime": "0.2|0.5|0.8",
          "FirstHurtShowHp": 1},
    "9": {"Type": 0, "Form": 7, "AtkPercentSt": 10000, "TargetRange": 1}},
  "ST_Buff": {
    "50": {"turn": 9, "isBuff": 1, "Type": [205], "Value1": [2500]},
    "51": {"turn": 9, "isBuff": 1, "Type": [402]},
    "52": {"turn": 9, "isBuff": 1, "Type": [403]},
    "53": {"turn": 9, "isBuff": 1, "Type": [404]},
    "54": {"turn": 9, "isBuff": 1, "Type": [300], "Value3": [500]},
    "55": {"turn": 9, "isBuff": 1, "Type": [300], "Value3": [700]},
    "56": {"turn": 9, "isBuff": 1, "Type": [204], "Value1": [5000], "Value3": [3000]},
    "57": {"turn": 9, "isBuff": 1, "Type": [203], "Value1": [5000], "Value3": [5000]},
    "58": {"turn": 9, "isBuff": 1, "Type": [413]},
    "59": {"turn": 9, "isBuff": 1, "Type": [302], "Value1": [0]},
    "60": {"turn": 9, "isBuff": 1, "Type": [410]},
    "61": {"turn": 9, "isBuff": 1, "Type": [104], "Value1": [2000]},
    "62": {"turn": 9, "isBuff": 1, "Type": [108], "Value1": [5000]},
    "63": {"turn": 9, "isBuff": 1, "Type": [109], "Value1": [2000], "Value3": [10000]}}})";

// One use of a skill and its expected outcome. The attribute lists override the defaults set in
// RunHit, and draws lists the exact random results the use consumes, so an effect that must not
// roll is checked by leaving its draw out.
struct HitCase {
  const char* name;
  int64_t skill;
  std::vector<AttrValue> user, target;
  std::vector<int64_t> userBuffs, targetBuffs;
  std::vector<int64_t> draws;
  int64_t targetHp;
  // expected
  int64_t amount, kind, targetHpAfter;
  // True in just those cases where the target ends at 0 hit points; a target that is revived gives
  // false.
  bool result;
  int64_t userHpAfter = 1000;
};

void RunHit(const HitCase& c) {
  Fight fight(kTables);
  // Defaults that give round numbers: Form 0 sets attribute 1 against the target's 2 (1000 - 300 =
  // 700), Form 1 sets 3 against 4 (800 - 200 = 600). Attribute 9 adds its 50 only on a critical
  // hit. Block and critical attributes stay 0, so neither rolls unless a case asks for it.
  Actor user = MakeActor(1, 1, 1000, {{1, 1000}, {3, 800}, {9, 50}});
  for (const AttrValue& a : c.user) user.attribute[static_cast<size_t>(a.k)] = a.value;
  Actor target = MakeActor(2, 11, 5000, {{2, 300}, {4, 200}});
  for (const AttrValue& a : c.target) target.attribute[static_cast<size_t>(a.k)] = a.value;
  // Only the current value changes and maxHp stays 5000, which the revival and coin flip cases
  // take their share from.
  target.hp = c.targetHp;
  // At full health the clamp would hide the gain: 500 + 20 + 70 = 590 needs room below 1000. The
  // name is wrapped in a std::string because comparing two const char pointers would compare
  // addresses. Renaming the case would silently drop this setup.
  if (c.name == std::string("life steal")) user.hp = 500;
  fight.Start({user}, {{target}});
  // Buffs go on before the script is set, so the scripted values are left for the skill use alone.
  for (int64_t id : c.userBuffs) fight.engine.AddBuff(fight.Own(1), id, 1, 1, 0);
  for (int64_t id : c.targetBuffs) fight.engine.AddBuff(fight.Enemy(11), id, 1, 11, 0);
  std::vector<uint64_t> raw;
  // The stream's raw value is one below the draw it yields, so the cases can be written as results
  // from 1 to 9999.
  for (int64_t d : c.draws) raw.push_back(static_cast<uint64_t>(d - 1));
  fight.engine.random.Script(raw);
  const uint64_t before = fight.engine.random.draws();
  const bool result = fight.Use(1, c.skill);
  // Catches both a roll too many and a roll too few, which would shift the later draws of a fight
  // even where this outcome is right.
  EXPECT_EQ(fight.engine.random.draws() - before, c.draws.size()) << c.name;
  // Counter and revival records are appended before the main one, so the main record is found at
  // the end of the list.
  const DisplayRecord& main = fight.Last();
  ASSERT_EQ(main.numberTargets.size(), 1u) << c.name;
  EXPECT_EQ(main.numberTargets[0], 11) << c.name;
  // The amount shown may differ from the loss: a shield of 500 against 700 shows -700 but takes
  // 200, and a deadly hit on 500 still shows -700.
  EXPECT_EQ(main.numberAmounts[0], c.amount) << c.name;
  EXPECT_EQ(main.numberKinds[0], c.kind) << c.name;
  EXPECT_EQ(fight.Enemy(11).hp, c.targetHpAfter) << c.name;
  EXPECT_EQ(fight.Own(1).hp, c.userHpAfter) << c.name;
  EXPECT_EQ(result, c.result) << c.name;
}

// Limits lie differently by effect. Block, critical and coin flip succeed on a draw equal to the
// chance (400 of 500 - 100, 2000 of 3000 - 1000, 6500), while counter and revival need a draw
// below it, so 4999 succeeds and 5000 fails. Block halves the damage before the critical doubles
// it: 50 + 2 x 350 = 750. Full revival, type 413, comes before the chance revival of 203 and uses
// no draw.
TEST(DamageTest, HitOutcomes) {
  const HitCase cases[] = {
      // 0 + trunc(1 x (1000 - trunc(1 x 300)))
      {"plain", 1, {}, {}, {}, {}, {}, 5000, -700, 1, 4300, false},
      // K = 0.5: 1000 - trunc(0.5 x 300)
      {"defence ignored", 2, {}, {}, {}, {}, {}, 5000, -850, 1 | 8192, 4150, false},
      {"blocked at the chance", 1, {{8, 100}}, {{7, 500}}, {}, {}, {400}, 5000, -350, 1 | 1024, 4650, false},
      {"not blocked above it", 1, {{8, 100}}, {{7, 500}}, {}, {}, {401}, 5000, -700, 1, 4300, false},
      // attribute9 + 2 x damage
      {"critical", 1, {{5, 3000}}, {{6, 1000}}, {}, {}, {2000}, 5000, -1450, 1 | 4, 3550, false},
      {"blocked critical",
       1,
       {{5, 3000}, {8, 100}},
       {{6, 1000}, {7, 500}},
       {},
       {},
       {1, 1},
       5000,
       -750,
       1 | 1024 | 4,
       4250,
       false},
      {"reduction", 1, {}, {}, {}, {50}, {}, 5000, -525, 1, 4475, false},
      {"strategy", 3, {}, {}, {}, {}, {}, 5000, -600, 1, 4400, false},
      {"never below the hit count", 8, {{1, 100}}, {}, {}, {}, {}, 5000, -3, 1, 4997, false},
      {"physical immunity", 1, {}, {}, {}, {51}, {}, 5000, 0, 1 | 128, 5000, false},
      {"strategy immunity", 3, {}, {}, {}, {52}, {}, 5000, 0, 1 | 256, 5000, false},
      {"strategy immunity ignores physical hits", 1, {}, {}, {}, {52}, {}, 5000, -700, 1, 4300, false},
      {"invulnerable", 3, {}, {}, {}, {53}, {}, 5000, 0, 1 | 512, 5000, false},
      {"no damage form", 4, {{8, -5000}}, {{7, 9000}}, {}, {}, {}, 5000, 0, 1, 5000, false},
      {"unknown form counts as no damage", 9, {}, {}, {}, {}, {}, 5000, 0, 1, 5000, false},
      // the record shows the damage before the shield
      {"shield breaks", 1, {}, {}, {}, {54}, {}, 5000, -700, 1, 4800, false},
      {"shield holds exactly", 1, {}, {}, {}, {55}, {}, 5000, -700, 1, 5000, false},
      // trunc(700 x 3000 / -10000) = -210 on the user
      {"counter", 1, {}, {}, {}, {56}, {4999}, 5000, -700, 1, 4300, false, 790},
      {"counter missed", 1, {}, {}, {}, {56}, {5000}, 5000, -700, 1, 4300, false},
      {"no counter on combination skills", 7, {}, {}, {}, {56}, {}, 5000, -700, 1, 4300, false},
      {"no counter on a deadly hit", 1, {}, {}, {}, {56}, {}, 700, -700, 1 | 2, 0, true},
      {"death", 1, {}, {}, {}, {}, {}, 500, -700, 1 | 2, 0, true},
      // trunc(5000 x 5000 / 10000)
      {"revival by chance", 1, {}, {}, {}, {57}, {4999}, 500, -700, 1 | 0x4000, 2500, false},
      {"revival chance missed", 1, {}, {}, {}, {57}, {5000}, 500, -700, 1 | 2, 0, true},
      {"full revival", 1, {}, {}, {}, {58, 57}, {}, 500, -700, 1 | 0x4000, 5000, false},
      {"anti-revive", 1, {}, {}, {59}, {58}, {}, 500, -700, 1 | 2, 0, true},
      {"coin flip doubles", 1, {}, {}, {60}, {}, {6500}, 5000, -1400, 1, 3600, false},
      // -(maxHp / 10): shown as a gain and healing the target
      {"coin flip heals", 1, {}, {}, {60}, {}, {6501}, 4500, 500, 1, 5000, false},
      // 20 + trunc(0.1 x 700)
      {"life steal", 6, {}, {}, {}, {}, {}, 5000, -700, 1, 4300, false, 590},
  };
  for (const HitCase& c : cases) RunHit(c);
}

TEST(DamageTest, LifeStealFromABuffAndItsRecord) {
  Fight fight(kTables);
  Actor user = MakeActor(1, 1, 1000, {{1, 1000}});
  // Half health leaves room for the gain of 140, which a full general would lose to the clamp.
  user.hp = 500;
  fight.Start({user}, {{MakeActor(2, 11, 5000, {{2, 300}})}});
  fight.engine.AddBuff(fight.Own(1), 61, 1, 1, 0);
  fight.Use(1, 1);
  // S = 0 + 2000 / 10000: gain = 0 + trunc(0.2 x 700)
  EXPECT_EQ(fight.Own(1).hp, 640);
  // The gain from a buff gets its own record, ahead of the main one, and names the buff that
  // caused it.
  const DisplayRecord* steal = fight.engine.displayRecords[0];
  EXPECT_EQ(steal->numberTargets, std::vector<int64_t>{1});
  EXPECT_EQ(steal->numberAmounts, std::vector<int64_t>{140});
  EXPECT_EQ(steal->numberKinds, std::vector<int64_t>{4096});
  EXPECT_EQ(steal->shownBuffId, 61);
}

// A counter strong enough to kill the attacker, who then revives: the longest chain of side
// records in these tests. The tables carry display times so that each record's offset can be
// checked as well.
TEST(DamageTest, CounterRecordsAndTheUsersRevival) {
  Fight fight(R"({"ST_Skill": {"1": {"Type": 0, "Form": 0, "AtkPercentSt": 10000, "TargetRange": 1,
                                     "EffectAtk_ShowTime": 1.0, "ShowHurtTime": "0.5", "SkillEffectTime": 2.0}},
                  "ST_Buff": {"56": {"turn": 9, "Type": [204], "Value1": [5000], "Value3": [30000]},
                              "57": {"turn": 9, "Type": [203], "Value1": [5000], "Value3": [5000]}}})");
  Actor user = MakeActor(1, 1, 1000, {{1, 1000}});
  // Below the counter's 2100, so the user falls; maxHp stays 1000 and the revival is measured from
  // that.
  user.hp = 100;
  fight.Start({user}, {{MakeActor(2, 11, 5000, {{2, 300}})}});
  fight.engine.AddBuff(fight.Enemy(11), 56, 1, 11, 0);
  fight.engine.AddBuff(fight.Own(1), 57, 1, 1, 0);
  fight.Chances({1, 1});  // counter, then the user's revival
  // The use reports false: the target survives, and the user is back on his feet by the time it
  // returns.
  EXPECT_FALSE(fight.Use(1, 1));
  // The counter of trunc(700 x 30000 / -10000) = -2100 kills the user; 203 brings back half of 1000.
  EXPECT_EQ(fight.Own(1).hp, 500);
  const auto& records = fight.engine.displayRecords;
  // Four records, in the order they were appended: the user's revival, the counter damage, the
  // mark on the countering enemy, and the main record. The list is not sorted by time, as the
  // revival at 2150 ms stands before the counter at 1150 ms.
  ASSERT_EQ(records.size(), 4u);
  // revival at offset t = 2.0 + 0.1, then the two counter records at hit time 1.5 - 0.4
  EXPECT_EQ(records[0]->numberKinds, std::vector<int64_t>{0x4000});
  EXPECT_EQ(records[0]->numberAmounts, std::vector<int64_t>{500});
  EXPECT_EQ(records[0]->shownBuffId, 57);
  EXPECT_EQ(records[0]->timeMs, 2150);  // clock 0, timer 0.05, offset 2.1
  // The full counter is shown, although the user had only 100 hit points to lose.
  EXPECT_EQ(records[1]->numberAmounts, std::vector<int64_t>{-2100});
  // The revival bit 0x4000 is set here too, on the very number that killed the user, and appears
  // once more as attackerRevived in the main record.
  EXPECT_EQ(records[1]->numberKinds, std::vector<int64_t>{1 | 0x40000 | 0x4000});
  EXPECT_FALSE(records[1]->Has(DisplayRecord::kShownBuffId));
  EXPECT_EQ(records[1]->timeMs, 1150);
  EXPECT_EQ(records[2]->numberTargets, std::vector<int64_t>{11});
  EXPECT_EQ(records[2]->numberKinds, std::vector<int64_t>{0x80000});
  EXPECT_EQ(records[2]->shownBuffId, 56);
  EXPECT_EQ(records[3]->attackerRevived, 0x4000);
}

// Healing takes a flat 100 and half of attribute 3, then scales by the buffs. The user is the only
// own general, so he heals himself and his buffs count for healer and healed alike.
TEST(DamageTest, HealingUsesBonusAndTheTargetsFactor) {
  struct Case {
    const char* name;
    std::vector<int64_t> userBuffs;
    int64_t heal;
  } cases[] = {
      // H = 100 + 800 x 0.5 = 500
      {"plain", {}, 500},
      // R = 5000: trunc(500 x 5000 / 10000)
      {"reduced", {62}, 250},
      // bonus 2000: trunc(500 x 12000 / 10000)
      {"bonus", {63}, 600},
  };
  for (const Case& c : cases) {
    Fight fight(kTables);
    Actor user = MakeActor(1, 1, 1000, {{3, 800}});
    // Leaves 900 points of room, so that even the largest heal of 600 is not cut by the maximum.
    user.hp = 100;
    fight.Start({user}, {{MakeActor(2, 11, 100)}});
    // Buff 63 holds type 109 in two roles: its Value3 of 10000 is the chance of being applied,
    // which takes a draw right here, and its Value1 of 2000 is the healing bonus. The script
    // therefore has to come after this loop.
    for (int64_t id : c.userBuffs) fight.engine.AddBuff(fight.Own(1), id, 1, 1, 0);
    fight.engine.random.Script({0});
    fight.Use(1, 5);
    EXPECT_EQ(fight.Last().numberAmounts, std::vector<int64_t>{c.heal}) << c.name;
    EXPECT_EQ(fight.Last().numberKinds, std::vector<int64_t>{1}) << c.name;
    EXPECT_EQ(fight.Own(1).hp, 100 + c.heal) << c.name;
  }
}

}  // namespace
}  // namespace game::battle
