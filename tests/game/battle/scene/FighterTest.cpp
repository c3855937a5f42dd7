// The scene's fighter state: reading actor records, HP stages, shields, hit splits and what a record leaves.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/Log.h"
#include "game/battle/scene/FighterState.h"
#include "tests/game/battle/BattleFixture.h"

namespace game::battle::scene {
namespace {

using core::Value;
using testing::Json;

// Sets only the position and the HP pair, so shield, rage and the other fields keep the defaults
// of FighterState.
FighterState Fighter(int64_t hp, int64_t maxHp) {
  FighterState f;
  f.position = 11;
  f.hp = hp;
  f.maxHp = maxHp;
  return f;
}

// Each key has a different value, so two fields read from each other's key would be noticed. The
// drops are listed as 9, 8 to show that their order is kept and not sorted.
TEST(FighterTest, ReadsTheActorAndDisplayKeys) {
  core::Result<FighterState> read = ReadFighter(
      Json(R"({"charId":1001,"position":12,"hp":800,"maxHp":1000,"rage":40,"comboEnergy":60,"level":30,"quality":7,
               "starValue":50000,"lookLevel":2,"weaponForm":3,"skinLevel":1,"appearance":300000012,"drops":[9,8]})"));
  ASSERT_TRUE(read.ok()) << read.error();
  const FighterState& f = read.value();
  EXPECT_EQ(f.charId, 1001);
  EXPECT_EQ(f.position, 12);
  EXPECT_EQ(f.hp, 800);
  EXPECT_EQ(f.maxHp, 1000);
  EXPECT_EQ(f.rage, 40);
  EXPECT_EQ(f.comboEnergy, 60);
  EXPECT_EQ(f.level, 30);
  EXPECT_EQ(f.quality, 7);
  EXPECT_EQ(f.starValue, 50000);
  EXPECT_EQ(f.lookLevel, 2);
  EXPECT_EQ(f.weaponForm, 3);
  EXPECT_EQ(f.skinLevel, 1);
  EXPECT_EQ(f.appearance, 300000012);
  EXPECT_EQ(f.drops, (std::vector<int64_t>{9, 8}));
}

// A position that is not a valid number refuses the whole record, while HP and rage out of range
// are pulled back in. The maximum is raised to at least 0 first and the HP then held within it, so
// 900 of 500 becomes 500; rage is held between 0 and 100.
TEST(FighterTest, BadActorRecords) {
  const struct {
    const char* record;
    bool ok;
    int64_t hp, maxHp, rage;
  } cases[] = {
      {R"({"position":0,"hp":1,"maxHp":1})", false, 0, 0, 0},
      {R"({"position":17,"hp":1,"maxHp":1})", false, 0, 0, 0},
      {R"({"position":"1"})", false, 0, 0, 0},
      {R"([1])", false, 0, 0, 0},
      {R"({"position":1,"hp":900,"maxHp":500,"rage":300})", true, 500, 500, 100},
      {R"({"position":1,"hp":-5,"maxHp":-1,"rage":-3})", true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    core::Result<FighterState> read = ReadFighter(Json(c.record));
    ASSERT_EQ(read.ok(), c.ok) << c.record;
    // A refused record has no value to read, so the checks below must be skipped for it.
    if (!c.ok) continue;
    EXPECT_EQ(read.value().hp, c.hp) << c.record;
    EXPECT_EQ(read.value().maxHp, c.maxHp) << c.record;
    EXPECT_EQ(read.value().rage, c.rage) << c.record;
  }
  // The capture has to exist before SetFighters runs, since the message is logged during that
  // call.
  core::LogSink::Capture capture;
  FighterRoster roster;
  // One bad entry does not spoil the list: position 9 is left out and its neighbours stay. The
  // message counts from 0, so the second entry is named [1].
  roster.SetFighters(Json(R"([{"position":1,"hp":5,"maxHp":5},{"position":9},{"position":21,"hp":1,"maxHp":2}])"));
  EXPECT_EQ(roster.fighters().size(), 2u);
  EXPECT_NE(roster.Find(21), nullptr);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "fighter [1] left out"));
}

// Both borders belong to the lower stage: 600 of 1000 is middle and 300 is low, while 601 and 301
// are still in the stage above. A maximum of 0 counts as low, whatever the HP.
TEST(FighterTest, HpStages) {
  const struct {
    // The last two rows need exact integer arithmetic. The final one is exactly 60 percent of a
    // maximum close to the int64 limit, so multiplying the HP by 10 before comparing would
    // overflow, and a rounded double could fall on the wrong side of the border.
    int64_t hp, maxHp;
    HpStage stage;
  } cases[] = {
      {1000, 1000, HpStage::kHigh},
      {601, 1000, HpStage::kHigh},
      {600, 1000, HpStage::kMiddle},
      {301, 1000, HpStage::kMiddle},
      {300, 1000, HpStage::kLow},
      {0, 1000, HpStage::kLow},
      {5, 0, HpStage::kLow},
      {3, 5, HpStage::kMiddle},
      {4, 5, HpStage::kHigh},
      // Exact far beyond 32 bits and beyond what a double holds exactly.
      {6000000000000000001LL, 9000000000000000000LL, HpStage::kHigh},
      {std::numeric_limits<int64_t>::max() / 10 * 6, std::numeric_limits<int64_t>::max() / 10 * 10, HpStage::kMiddle},
  };
  for (const auto& c : cases) EXPECT_EQ(StageOf(c.hp, c.maxHp), c.stage) << c.hp << "/" << c.maxHp;
}

// An amount passes through three steps. The shield takes its part of a loss, what is left is the
// effective amount, and the HP moves by as much of that as its limits allow. With a shield of 100,
// a loss of 300 is effective as -200 and takes 800 HP to 600.
TEST(FighterTest, HpChanges) {
  const struct {
    const char* name;
    int64_t hp, maxHp, shield, amount;
    // Effective and delta differ when the HP meets a limit: -5000 on 100 HP stays effective as
    // -5000, but the delta is -100. A gain of 400 at 900 of 1000 likewise has a delta of 100.
    int64_t hpAfter, shieldAfter, effective, delta;
    HpStage before, after;
    // Stricter than the low stage: 3000000000 of 10000000000 is exactly 30 percent, which is the
    // low stage but not low HP. With no maximum it stays false as well.
    bool low;
  } cases[] = {
      {"nothing for 0", 500, 1000, 0, 0, 500, 0, 0, 0, HpStage::kMiddle, HpStage::kMiddle, false},
      {"a loss", 1000, 1000, 0, -300, 700, 0, -300, -300, HpStage::kHigh, HpStage::kHigh, false},
      {"into the second stage", 700, 1000, 0, -200, 500, 0, -200, -200, HpStage::kHigh, HpStage::kMiddle, false},
      {"into the third stage", 500, 1000, 0, -201, 299, 0, -201, -201, HpStage::kMiddle, HpStage::kLow, true},
      {"no lower than 0", 100, 1000, 0, -5000, 0, 0, -5000, -100, HpStage::kLow, HpStage::kLow, true},
      {"no higher than the maximum", 900, 1000, 0, 400, 1000, 0, 400, 100, HpStage::kHigh, HpStage::kHigh, false},
      {"the shield takes all", 800, 1000, 500, -300, 800, 200, 0, 0, HpStage::kHigh, HpStage::kHigh, false},
      {"the shield takes part", 800, 1000, 100, -300, 600, 0, -200, -200, HpStage::kHigh, HpStage::kMiddle, false},
      {"a gain passes the shield", 500, 1000, 100, 100, 600, 100, 100, 100, HpStage::kMiddle, HpStage::kMiddle, false},
      {"no maximum", 0, 0, 0, 50, 0, 0, 50, 0, HpStage::kLow, HpStage::kLow, false},
      {"64-bit amounts", 8000000000LL, 10000000000LL, 0, -5000000000LL, 3000000000LL, 0, -5000000000LL, -5000000000LL,
       HpStage::kHigh, HpStage::kLow, false},
      {"no overflow", 10, std::numeric_limits<int64_t>::max(), 0, std::numeric_limits<int64_t>::max(),
       std::numeric_limits<int64_t>::max(), 0, std::numeric_limits<int64_t>::max(),
       std::numeric_limits<int64_t>::max() - 10, HpStage::kLow, HpStage::kHigh, false},
  };
  for (const auto& c : cases) {
    FighterState f = Fighter(c.hp, c.maxHp);
    // The shield is set through ChangeShield and not by writing the field, so the fighter gets it
    // the same way as in the Shields test.
    if (c.shield > 0) f.ChangeShield(c.shield);
    // In the overflow row, adding the largest int64 to 10 HP would wrap around. The result must
    // stop at the maximum, with a delta of that maximum less 10.
    const HpChange change = f.ChangeHp(c.amount);
    EXPECT_EQ(f.hp, c.hpAfter) << c.name;
    EXPECT_EQ(f.shield, c.shieldAfter) << c.name;
    EXPECT_EQ(change.asked, c.amount) << c.name;
    EXPECT_EQ(change.effective, c.effective) << c.name;
    EXPECT_EQ(change.hpDelta, c.delta) << c.name;
    EXPECT_EQ(change.stageBefore, c.before) << c.name;
    EXPECT_EQ(change.stageAfter, c.after) << c.name;
    EXPECT_EQ(change.lowHp, c.low) << c.name;
  }
}

// A positive change sets a new shield and its maximum, replacing what was left: 50 after 200 gives
// 50 of 50, not 250. A negative change wears the shield down and returns the damage it could not
// hold, so 450 against 300 returns -150. The maximum stays at 300 after the shield breaks.
TEST(FighterTest, Shields) {
  const struct {
    const char* name;
    std::vector<int64_t> changes;
    std::vector<int64_t> returns;
    int64_t shield, shieldMax;
  } cases[] = {
      {"a new shield", {300}, {0}, 300, 300},
      {"worn", {300, -100}, {0, 0}, 200, 300},
      {"broken, the rest goes through", {300, -450}, {0, -150}, 0, 300},
      {"worn exactly away", {300, -300}, {0, 0}, 0, 300},
      {"a new shield replaces the old", {300, -100, 50}, {0, 0, 0}, 50, 50},
      {"damage without a shield", {-40}, {-40}, 0, 0},
  };
  for (const auto& c : cases) {
    FighterState f = Fighter(100, 100);
    // The changes run in order on one fighter, each on the shield the last one left, so changes
    // and returns must have equal lengths.
    for (size_t i = 0; i < c.changes.size(); ++i) EXPECT_EQ(f.ChangeShield(c.changes[i]), c.returns[i]) << c.name;
    EXPECT_EQ(f.shield, c.shield) << c.name;
    EXPECT_EQ(f.shieldMax, c.shieldMax) << c.name;
  }
}

// Each part but the last is the amount divided by the count, rounded away from zero, and the last
// takes the rest: -100 over 3 gives -34, -34, -32. For tiny amounts the last part can turn its
// sign, as -1 over 3 gives -1, -1, 1.
TEST(FighterTest, HitSplits) {
  const struct {
    int64_t amount;
    size_t count;
    // When the first hit shows no number the amount is shared among one hit fewer, so 4 hits give
    // 3 parts. There is always at least one part: a count of 0, or 2 without the first, returns
    // the amount whole.
    bool firstShows;
    std::vector<int64_t> parts;
  } cases[] = {
      {-100, 4, true, {-25, -25, -25, -25}},
      {-100, 3, true, {-34, -34, -32}},
      {-100, 4, false, {-34, -34, -32}},
      {100, 3, true, {34, 34, 32}},
      {-100, 1, true, {-100}},
      {-100, 2, false, {-100}},
      {100, 0, true, {100}},
      {-1, 3, true, {-1, -1, 1}},
      {0, 3, true, {0, 0, 0}},
      {7, 2, true, {4, 3}},
      {-9000000000LL, 3, true, {-3000000000LL, -3000000000LL, -3000000000LL}},
      {-9000000001LL, 2, true, {-4500000001LL, -4500000000LL}},
  };
  for (const auto& c : cases) {
    std::vector<int64_t> parts = SplitHitAmount(c.amount, c.count, c.firstShows);
    EXPECT_EQ(parts, c.parts) << c.amount << " over " << c.count;
    // Whatever the rounding does, the parts must add up to the amount, or the numbers shown would
    // not match the hit.
    int64_t sum = 0;
    for (int64_t p : parts) sum += p;
    EXPECT_EQ(sum, c.amount) << c.amount << " over " << c.count;
  }
}

// Some kinds are recognised by a bit and others by their whole value: 0x1001 still counts because
// it contains 0x1000, but 0x801, 0x4001 and 0x80001 do not, although 0x800, 0x4000 and 0x80000 do.
TEST(FighterTest, SingleTargetKinds) {
  const struct {
    int64_t kind;
    bool single;
  } cases[] = {{0x1000, true},   {0x1001, true}, {0x8000, true}, {0x10000, true}, {0x20000, true},
               {0x800, true},    {0x801, false}, {0x4000, true}, {0x4001, false}, {0x80000, true},
               {0x80001, false}, {1, false},     {2 | 1, false}, {8, false},      {0, false}};
  for (const auto& c : cases) EXPECT_EQ(IsSingleTargetKind(c.kind), c.single) << c.kind;
}

TEST(FighterTest, WhatARecordLeaves) {
  // Position 1 starts with rage 50 and position 11 with combo energy 10, so a change in either
  // direction shows up.
  const char* kTeam = R"([{"position":1,"hp":1000,"maxHp":1000,"rage":50},{"position":2,"hp":1000,"maxHp":1000},
                          {"position":11,"hp":1000,"maxHp":1000,"comboEnergy":10},
                          {"position":12,"hp":1000,"maxHp":1000}])";
  const struct {
    const char* name;
    // Targets, amounts and kinds are parallel: equal indexes describe one number. Rage and combo
    // entries pack the change and the position as change * 100 + position, with the sign on the
    // whole. So 4511 adds 45 to position 11, which makes 55, and 2001 followed by -10001 takes the
    // rage of position 1 from 50 to 70 and then to 0.
    std::vector<int64_t> targets, amounts, kinds, rage, combo;
    // The kind decides what an amount does. Kind 3 turns 1200 into a loss, 8 makes a shield, and
    // 0x4000 stores the amount in pendingHp and leaves the HP alone. After a single-target kind
    // the remaining entries are not applied, so position 12 keeps 1000 HP. Kind 0 still takes HP,
    // while 4 does nothing to it.
    int64_t hp1, hp2, hp11, hp12, rage1, combo11, shield12, pending11;
    bool fallen11;
  } cases[] = {
      {"hits", {11, 12}, {-300, -50}, {1, 5}, {}, {}, 1000, 1000, 700, 950, 50, 10, 0, 0, false},
      {"a killing hit made a loss", {11}, {1200}, {3}, {}, {}, 1000, 1000, 0, 1000, 50, 10, 0, 0, true},
      {"a shield number", {12}, {400}, {8}, {}, {}, 1000, 1000, 1000, 1000, 50, 10, 400, 0, false},
      {"a single-target kind ends the hits",
       {11, 12},
       {-100, -100},
       {0x1000, 1},
       {},
       {},
       1000,
       1000,
       900,
       1000,
       50,
       10,
       0,
       0,
       false},
      {"a rage kind", {1, 2}, {30, -100}, {0x10000, 1}, {}, {}, 1000, 1000, 1000, 1000, 80, 10, 0, 0, false},
      {"an energy kind", {11}, {-30}, {0x20000}, {}, {}, 1000, 1000, 1000, 1000, 50, 0, 0, 0, false},
      {"a stored amount", {11}, {600}, {0x4000}, {}, {}, 1000, 1000, 1000, 1000, 50, 10, 0, 600, false},
      {"a plain value without the hit bit",
       {2, 12},
       {-250, -250},
       {0, 4},
       {},
       {},
       1000,
       750,
       1000,
       1000,
       50,
       10,
       0,
       0,
       false},
      {"rage and energy entries", {}, {}, {}, {2001, -10001}, {4511}, 1000, 1000, 1000, 1000, 0, 55, 0, 0, false},
      {"entries for nobody", {3}, {-5}, {1}, {2016}, {}, 1000, 1000, 1000, 1000, 50, 10, 0, 0, false},
  };
  for (const auto& c : cases) {
    FighterRoster roster;
    // The team is set anew for each row, since ApplyRecord changes the fighters in place.
    roster.SetFighters(Json(kTeam));
    SceneRecord record;
    record.numberTargets = c.targets;
    record.numberAmounts = c.amounts;
    record.numberKinds = c.kinds;
    record.rageChanges = c.rage;
    record.comboChanges = c.combo;
    roster.ApplyRecord(record);
    // Find can be used without a null check because a fallen fighter stays in the roster, as the
    // killing hit shows with position 11.
    EXPECT_EQ(roster.Find(1)->hp, c.hp1) << c.name;
    EXPECT_EQ(roster.Find(2)->hp, c.hp2) << c.name;
    EXPECT_EQ(roster.Find(11)->hp, c.hp11) << c.name;
    EXPECT_EQ(roster.Find(12)->hp, c.hp12) << c.name;
    EXPECT_EQ(roster.Find(1)->rage, c.rage1) << c.name;
    EXPECT_EQ(roster.Find(11)->comboEnergy, c.combo11) << c.name;
    EXPECT_EQ(roster.Find(12)->shield, c.shield12) << c.name;
    EXPECT_EQ(roster.Find(11)->pendingHp, c.pending11) << c.name;
    EXPECT_EQ(roster.Find(11)->fallen, c.fallen11) << c.name;
  }
}

// Keys in buffsAdded go to the fighter at actorPosition. Entries in buffsAddedBy carry their own
// target: 121212 puts key 1212 on position 12, although the actor is position 1.
TEST(FighterTest, BuffsOfARecord) {
  FighterRoster roster;
  roster.SetFighters(Json(R"([{"position":1,"hp":1,"maxHp":1},{"position":12,"hp":1,"maxHp":1}])"));
  SceneRecord adds;
  adds.buffsAdded = {4501, 4601};
  adds.buffsAddedBy = {121212};
  adds.actorPosition = 1;
  roster.ApplyRecord(adds);
  EXPECT_EQ(roster.Find(1)->buffKeys, (std::set<int64_t>{4501, 4601}));
  EXPECT_EQ(roster.Find(12)->buffKeys, (std::set<int64_t>{1212}));
  // Removal reads its entries in the same way as adding, so the same 121212 takes key 1212 off
  // position 12 again, and key 4601 stays because it is not named.
  SceneRecord removes;
  removes.buffsRemoved = {4501};
  removes.buffsRemovedBy = {121212};
  removes.actorPosition = 1;
  roster.ApplyRecord(removes);
  EXPECT_EQ(roster.Find(1)->buffKeys, (std::set<int64_t>{4601}));
  EXPECT_TRUE(roster.Find(12)->buffKeys.empty());
  // A new wave takes the right side's place.
  roster.SetRightSide(Json(R"([{"position":13,"hp":9,"maxHp":9}])"));
  // Position 12 goes although the new list does not mention it: the whole right side is replaced
  // and not merged, while position 1 on the left stays.
  EXPECT_EQ(roster.Find(12), nullptr);
  EXPECT_NE(roster.Find(13), nullptr);
  EXPECT_NE(roster.Find(1), nullptr);
}

}  // namespace
}  // namespace game::battle::scene
