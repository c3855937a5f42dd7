// Buff instances: values from the table, refusals, stacking by key, count-down, removal and hit point changes.
#include <gtest/gtest.h>

#include "tests/game/battle/BattleFixture.h"

namespace game::battle {
namespace {

using testing::Fight;
using testing::MakeActor;

// Puts buffs on one own general at position 3 and checks the instances, return values, hit points
// and display records that result. The rows below feed the tests: Type and Value1 to Value4 are
// parallel lists matched by index, so one row can carry several effects. Chance rolls come from a
// scripted random stream. Adding or removing a buff writes an entry only while currentRecord
// points at a record, so a test that checks those entries opens one first; the count-down appends
// its own.
constexpr const char* kTables = R"({"ST_Buff": {
  "10": {"turn": 4, "Type": [5, 5, 150, 250, 350, 450], "Value1": [10, 20, 30, 40, 50, 60],
         "Value2": [1, 2, 3, 4, 5, 6], "Value3": [100, 200, 300, 400, 500, 600], "Value4": [7, 8, 9, 10, 11, 12]},
  "11": {"turn": 2, "isBuff": 0, "Type": [109, 2], "Value3": [5000]},
  "12": {"turn": 2, "isBuff": 0, "Type": [109], "Value3": [10000]},
  "13": {"turn": 2, "isBuff": 0, "Type": [109], "Value3": [0]},
  "14": {"turn": 2, "isBuff": 0, "Type": [2]},
  "15": {"turn": 300, "isBuff": 1, "Type": [406]},
  "16": {"turn": 3, "isBuff": 1, "Type": [300], "Value2": [5000], "Value3": [200], "Value4": [10]},
  "17": {"turn": 3, "isBuff": 1, "Type": [1, 300], "Value3": [0, 0]},
  "1234": {"turn": 3, "isBuff": 1, "Type": [1]},
  "20": {"turn": 1, "isBuff": 1, "Type": [1]},
  "21": {"turn": 300, "isBuff": 1, "Type": [1]},
  "22": {"turn": 256, "isBuff": 0, "Type": [1]},
  "23": {"turn": 2, "isBuff": 0, "Type": [2]},
  "24": {"turn": 5, "Type": [7, 8], "Value1": [1], "Value2": [], "Value4": [3]}}})";

class BuffTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so no buff, record or scripted draw carries over.
  // The maximum of 200 hit points is the upper clamp in the ChangeHp cases.
  BuffTest() : fight(kTables) { fight.Start({MakeActor(1, 3, 200)}, {{MakeActor(2, 11, 100)}}); }
  Actor& holder() { return fight.Own(3); }
  // Keys in list order, which is the order of application. A key is buffId x 100 + the holder's
  // position, so buff 21 on position 3 gives 2103.
  std::vector<int64_t> Keys() {
    std::vector<int64_t> keys;
    for (const BuffInstance* b : holder().buffs) keys.push_back(b->buffKey);
    return keys;
  }
  Fight fight;
};

// The type decides how a row's four values are read. Types 5 and 150 give Amount = Value1 + Value2
// x level and Percent = Value3 + Value4 x level; 250 keeps that Amount but exposes Value3 and
// Value4 raw as ParamA and ParamB; 350 exposes all four raw; 450 is only present or absent.
TEST_F(BuffTest, PerTypeValuesFromTheTable) {
  const BuffInstance* b = fight.engine.MakeBuff(10, 2);
  EXPECT_EQ(b->turnsLeft, 4);
  EXPECT_EQ(b->buffLevel, 2);
  EXPECT_EQ(b->stackCount, 1);
  // Type 5 stands twice in the row and its entries add up: 12 + 24 = 36.
  EXPECT_EQ(b->Amount(5), (10 + 1 * 2) + (20 + 2 * 2));
  EXPECT_EQ(b->Percent(5), (100 + 7 * 2) + (200 + 8 * 2));
  EXPECT_EQ(b->Amount(150), 30 + 3 * 2);
  EXPECT_EQ(b->Percent(150), 0);
  EXPECT_EQ(b->Amount(250), 40 + 4 * 2);
  EXPECT_EQ(b->ParamA(250), 400);
  EXPECT_EQ(b->ParamB(250), 10);
  EXPECT_EQ(b->ParamA(350), 50);
  EXPECT_EQ(b->ParamB(350), 5);
  EXPECT_EQ(b->ParamC(350), 500);
  EXPECT_EQ(b->ParamD(350), 11);
  EXPECT_EQ(b->Amount(350), 0);
  EXPECT_TRUE(b->HasType(450));
  EXPECT_EQ(b->Amount(450), 0);
  // Short value lists read 0 past their end.
  const BuffInstance* s = fight.engine.MakeBuff(24, 1);
  EXPECT_EQ(s->Amount(7), 1);
  EXPECT_EQ(s->Percent(7), 3);  // "Value3" absent: 0 + 3 x level 1
  EXPECT_EQ(s->Amount(8), 0);
  // A missing row: no types, expires at the next count-down.
  const BuffInstance* m = fight.engine.MakeBuff(999, 1);
  EXPECT_TRUE(m->types.empty());
  EXPECT_EQ(m->turnsLeft, 0);
}

// Type 109 makes a buff roll against its Value3 and passes when the draw is at most that value.
// Rows without 109 draw nothing, which the empty draw lists check.
TEST_F(BuffTest, RefusalsByChanceImmunityAndSecondShield) {
  struct Case {
    const char* name;
    int64_t buffId;
    std::vector<int64_t> draws;
    bool immune;
    int64_t result;
    bool applied;
  } cases[] = {
      {"chance equal to the value", 11, {5000}, false, 0, true},
      {"chance above the value", 11, {5001}, false, 0, false},
      {"certain", 12, {9999}, false, 0, true},
      {"never", 13, {1}, false, 0, false},
      {"debuff on an immune holder", 14, {}, true, 64, false},
      {"chance drawn before immunity", 11, {1}, true, 64, false},
      {"buff on an immune holder", 1234, {}, true, 0, true},
  };
  for (const Case& c : cases) {
    // A buff left by the case before would satisfy the applied check of this one.
    holder().buffs.clear();
    // Immunity is itself a buff, type 406. It goes on before the script and the draw count are
    // set, so it cannot disturb either.
    if (c.immune) fight.engine.AddBuff(holder(), 15, 1, 3, 0);
    std::vector<uint64_t> raw;
    for (int64_t d : c.draws) raw.push_back(static_cast<uint64_t>(d - 1));
    fight.engine.random.Script(raw);
    const uint64_t before = fight.engine.random.draws();
    // A missed chance also returns 0, the same as success, and only immunity returns 64. That is
    // why the lookup below checks separately whether the buff is there.
    EXPECT_EQ(fight.engine.AddBuff(holder(), c.buffId, 1, 3, 0), c.result) << c.name;
    EXPECT_EQ(fight.engine.random.draws() - before, c.draws.size()) << c.name;
    EXPECT_EQ(BattleEngine::GetBuffById(holder(), c.buffId) != nullptr, c.applied) << c.name;
  }
}

TEST_F(BuffTest, ShieldAmountAndItsRecordEntries) {
  DisplayRecord* record = fight.engine.NewDisplayRecord(0);
  // Start leaves currentRecord null, and without an open record AddBuff would have nowhere to
  // write the entries checked below.
  fight.engine.currentRecord = record;
  // 200 + trunc(1234 / 10000 x 5000) + 3 x 10 = 200 + 617 + 30
  EXPECT_EQ(fight.engine.AddBuff(holder(), 16, 3, 5, 1234), 0);
  EXPECT_EQ(holder().buffs.back()->shieldAmount, 847);
  // The entry carries 5, the fourth argument of AddBuff, while the buff key further down is built
  // from the holder's position 3.
  EXPECT_EQ(record->numberTargets, std::vector<int64_t>{5});
  EXPECT_EQ(record->numberAmounts, std::vector<int64_t>{847});
  EXPECT_EQ(record->numberKinds, std::vector<int64_t>{8});
  EXPECT_EQ(record->buffsAddedBy, std::vector<int64_t>{(3 + 1600) * 100 + 5});
  // A second shield is refused; a shield-carrying buff worth 0 stores no amount and writes no number.
  EXPECT_EQ(fight.engine.AddBuff(holder(), 17, 1, 0, 0), 0);
  EXPECT_EQ(holder().buffs.size(), 1u);
  holder().buffs.clear();
  EXPECT_EQ(fight.engine.AddBuff(holder(), 17, 1, 0, 0), 0);
  EXPECT_EQ(holder().buffs.back()->shieldAmount, 0);
  EXPECT_EQ(record->numberTargets.size(), 1u);
  // A fourth argument of 0 files the plain key 1703 here instead of a combined one in
  // buffsAddedBy. One entry after two calls also shows that the refused shield left no trace.
  EXPECT_EQ(record->buffsAdded, std::vector<int64_t>{3 + 1700});
}

TEST_F(BuffTest, ReapplyingReplacesTheInstanceAndMovesItToTheEnd) {
  fight.engine.AddBuff(holder(), 1234, 1, 3, 0);
  fight.engine.AddBuff(holder(), 21, 1, 3, 0);
  // Takes 1234 from 3 turns to 2, so that the full 3 turns after the second application can only
  // come from a new start.
  fight.engine.UpdateActorBuffs(holder(), 3);
  EXPECT_EQ(holder().buffs[0]->turnsLeft, 2);
  fight.engine.AddBuff(holder(), 1234, 2, 3, 0);
  // Same id and same holder mean the same key, so the old entry goes and the new one is appended
  // behind 2103. Level and turns come from the new application and are not added to the old ones.
  EXPECT_EQ(Keys(), (std::vector<int64_t>{3 + 2100, 3 + 123400}));
  EXPECT_EQ(holder().buffs[1]->turnsLeft, 3);
  EXPECT_EQ(holder().buffs[1]->buffLevel, 2);
  EXPECT_TRUE(BattleEngine::HasBuffKey(holder(), 123403));
  EXPECT_EQ(BattleEngine::GetBuffLevelById(holder(), 1234), 2);
  EXPECT_EQ(BattleEngine::GetBuffLevelById(holder(), 77), 0);
}

// A buff whose count reaches 0 is removed in the same call, so a turn value of 1 lasts for one
// count-down. The row with 256 is not counted at all, and the one with 300 outlives the calls as
// well.
TEST_F(BuffTest, CountDownExpiresAndRecordsTheKeys) {
  for (int64_t id : {20, 21, 22, 23}) fight.engine.AddBuff(holder(), id, 1, 0, 0);
  fight.engine.UpdateActorBuffs(holder(), 3);
  EXPECT_EQ(Keys(), (std::vector<int64_t>{3 + 2100, 3 + 2200, 3 + 2300}));
  EXPECT_EQ(holder().buffs[1]->turnsLeft, 256);
  EXPECT_EQ(holder().buffs[2]->turnsLeft, 1);
  // The count-down appends one record for the general when something expires, although no record
  // is open.
  ASSERT_EQ(fight.engine.displayRecords.size(), 1u);
  EXPECT_EQ(fight.engine.displayRecords[0]->buffsRemoved, std::vector<int64_t>{3 + 2000});
  EXPECT_EQ(fight.engine.displayRecords[0]->actorPosition, 3);
  fight.engine.UpdateActorBuffs(holder(), 3);
  EXPECT_EQ(Keys(), (std::vector<int64_t>{3 + 2100, 3 + 2200}));
  EXPECT_EQ(fight.engine.displayRecords.size(), 2u);
  fight.engine.UpdateActorBuffs(holder(), 3);  // nothing expires: no record
  EXPECT_EQ(fight.engine.displayRecords.size(), 2u);
}

TEST_F(BuffTest, RemovalAndCleansingWriteIntoTheOpenRecordOnly) {
  for (int64_t id : {16, 21, 22, 23}) fight.engine.AddBuff(holder(), id, 1, 0, 0);
  // No record open yet: removals change the map and write nothing.
  fight.engine.RemoveBuffsOfType(holder(), 300, 3);
  EXPECT_EQ(Keys(), (std::vector<int64_t>{2103, 2203, 2303}));
  DisplayRecord* record = fight.engine.NewDisplayRecord(0);
  fight.engine.currentRecord = record;
  // With false the debuffs go (isBuff 0) and the buff 21 stays; with true it is the other way
  // round. Buff 22 goes too, so being exempt from the count-down does not protect against
  // cleansing.
  fight.engine.ClearBuffs(holder(), false, 3);
  EXPECT_EQ(Keys(), std::vector<int64_t>{2103});
  // A non-zero last argument is packed behind the key: 2203 x 100 + 3 = 220303. With 0, as in the
  // second call, the bare key goes to buffsRemoved.
  EXPECT_EQ(record->buffsRemovedBy, (std::vector<int64_t>{220303, 230303}));
  fight.engine.ClearBuffs(holder(), true, 0);
  EXPECT_TRUE(holder().buffs.empty());
  EXPECT_EQ(record->buffsRemoved, std::vector<int64_t>{2103});
}

TEST_F(BuffTest, ChangeHpClampsAndReturnsTheRealChange) {
  struct Case {
    int64_t hp, amount, change, after;
  } cases[] = {{200, -500, -200, 0}, {200, 0, 0, 200}, {150, 80, 50, 200}, {200, 10, 0, 200}, {0, 30, 30, 30}};
  for (const Case& c : cases) {
    holder().hp = c.hp;
    // The return value is the change after clamping to 0..maxHp, not the amount asked for: 150 +
    // 80 stops at 200 and returns 50. A general at 0 can be raised again, since ChangeHp itself
    // does not ask whether he is dead.
    EXPECT_EQ(BattleEngine::ChangeHp(holder(), c.amount), c.change) << c.hp << " " << c.amount;
    EXPECT_EQ(holder().hp, c.after);
  }
}

}  // namespace
}  // namespace game::battle
