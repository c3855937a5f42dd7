// The scene's display record: positions, the mirror for a defending viewer, the field mask and the repairs made
// when a record is read.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/Log.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/SceneRecord.h"
#include "tests/game/battle/BattleFixture.h"

namespace game::battle::scene {
namespace {

using core::Value;
using testing::Json;

// A missing key or a value that is no list gives an empty vector. An item that is no integer
// becomes -999999 instead of being skipped, so it shows up as a mismatch and does not shorten the
// list.
std::vector<int64_t> Ints(const Value& record, const char* key) {
  std::vector<int64_t> out;
  const Value* v = record.AsMap().Get(core::MapKey(key));
  if (v == nullptr || !v->IsList()) return out;
  for (const Value& item : v->AsList()) out.push_back(item.ToInt64().value_or(-999999));
  return out;
}

// Valid positions are 1 to 6, 11 to 16 and 21 to 26; the rows test the edges of each range. 106
// guards against looking at the last two digits alone, which would read it as 6.
TEST(RecordTest, PositionsOfTheFighterTables) {
  const struct {
    int64_t position;
    bool valid;
  } cases[] = {{0, false},
               {1, true},
               {6, true},
               {7, false},
               {10, false},
               {11, true},
               {16, true},
               {17, false},
               {20, false},
               {21, true},
               {26, true},
               {27, false},
               {31, false},
               {-1, false},
               {-11, false},
               {106, false},
               {std::numeric_limits<int64_t>::max(), false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidPosition(c.position), c.valid) << c.position;
}

// Positions above 10 go down by 10 and the others go up by 10, so 21 lands on 11 and mirroring
// twice does not bring it back. Packed entries apply this to their last two digits and keep the
// rest: 121203 becomes 121213. In a change entry the sign belongs to the amount, so -10003 becomes
// -10013, while an entry with amount 0 comes out negative: 99 becomes -89.
TEST(RecordTest, MirrorTables) {
  const struct {
    int64_t in, out;
  } positions[] = {{1, 11}, {6, 16}, {11, 1}, {16, 6}, {0, 10}, {21, 11}},
    buffs[] = {{121212, 121202}, {121203, 121213}, {1201, 1211}, {-1203, -1193}},
    changes[] = {{-215, -205},     {7, -17},         {-3012, -3002}, {3012, 3002},
                 {-10012, -10002}, {-10003, -10013}, {2005, 2015},   {99, -89}};
  for (const auto& c : positions) EXPECT_EQ(MirrorPosition(c.in), c.out) << c.in;
  for (const auto& c : buffs) EXPECT_EQ(MirrorBuffEntry(c.in), c.out) << c.in;
  for (const auto& c : changes) EXPECT_EQ(MirrorChangeEntry(c.in), c.out) << c.in;
  // The extremes saturate instead of wrapping.
  EXPECT_LT(MirrorChangeEntry(std::numeric_limits<int64_t>::min()), 0);
  // The largest value ends in 07, so its mirror would add 10 and pass the 64-bit range; a wrapped
  // result would be negative. Only the sign is checked, not the exact value.
  EXPECT_GT(MirrorBuffEntry(std::numeric_limits<int64_t>::max()), 0);
}

// An entry packs amount times 100 plus position, with the sign on the whole. The position comes
// from the size without the sign: -3012 is position 12 and amount -30. Below 100 the amount is 0
// and the sign carries nothing, so -17 reads as position 17, amount 0.
TEST(RecordTest, ChangeEntriesReadPositionAndAmount) {
  const struct {
    int64_t entry, position, amount;
  } cases[] = {{-3012, 12, -30}, {3012, 12, 30}, {7, 7, 0}, {-17, 17, 0}, {-10003, 3, -100}, {2215, 15, 22}};
  for (const auto& c : cases) {
    EXPECT_EQ(ChangeEntryPosition(c.entry), c.position) << c.entry;
    EXPECT_EQ(ChangeEntryAmount(c.entry), c.amount) << c.entry;
  }
}

// The mask is read leniently: spaces are ignored, and empty or unreadable pieces are skipped
// without losing the rest, so "2,,x,5" still gives 2 and 5. A bare number counts as one group,
// while a missing mask, an empty text or a list names none, which means nothing is mirrored.
TEST(RecordTest, FieldMaskTexts) {
  const struct {
    const char* record;
    std::vector<int64_t> groups;
  } cases[] = {
      {R"({"PRCMask":"2,3,5,7"})", {2, 3, 5, 7}},
      {R"({"PRCMask":" 3 , 7"})", {3, 7}},
      {R"({"PRCMask":"2,,x,5"})", {2, 5}},
      {R"({"PRCMask":5})", {5}},
      {R"({"PRCMask":""})", {}},
      {R"({})", {}},
      {R"({"PRCMask":[2,3]})", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadFieldMask(Json(c.record)), c.groups) << c.record;
}

// The rows switch on one group at a time and then all four, so a field tied to the wrong group
// shows up in a row where it should have kept its value.
TEST(RecordTest, OnlyTheGroupsOfTheMaskAreMirrored) {
  const char* kRecord =
      R"({"actorPosition":2,"numberTargets":[11,12],"numberAmounts":[-5,-6],"numberKinds":[1,1],
          "buffsAddedBy":[121212],"buffsRemovedBy":[4503],"buffsAdded":[502],"rageChanges":[-215,7],
          "comboChanges":[3012],"PRCMask":"MASK"})";
  const struct {
    const char* mask;
    int64_t actor;
    std::vector<int64_t> targets, addedBy, removedBy, added, rage, combo;
  } cases[] = {
      {"", 2, {11, 12}, {121212}, {4503}, {502}, {-215, 7}, {3012}},
      {"2", 12, {11, 12}, {121212}, {4503}, {502}, {-215, 7}, {3012}},
      {"3", 2, {1, 2}, {121212}, {4503}, {502}, {-215, 7}, {3012}},
      {"5", 2, {11, 12}, {121202}, {4513}, {502}, {-215, 7}, {3012}},
      {"7", 2, {11, 12}, {121212}, {4503}, {502}, {-205, -17}, {3002}},
      {"2,3,5,7", 12, {1, 2}, {121202}, {4513}, {502}, {-205, -17}, {3002}},
  };
  for (const auto& c : cases) {
    std::string text = kRecord;
    // The search is case-sensitive, so it finds the placeholder and not the key PRCMask before it.
    text.replace(text.find("MASK"), 4, c.mask);
    // MirrorServerRecord changes the record in place, so each row parses its own copy.
    Value record = Json(text);
    MirrorServerRecord(record);
    EXPECT_EQ(record.AsMap().Get(core::MapKey(keys::kActorPosition))->ToInt64().value(), c.actor) << c.mask;
    EXPECT_EQ(Ints(record, keys::kNumberTargets), c.targets) << c.mask;
    EXPECT_EQ(Ints(record, keys::kBuffsAddedBy), c.addedBy) << c.mask;
    EXPECT_EQ(Ints(record, keys::kBuffsRemovedBy), c.removedBy) << c.mask;
    // Buff keys on the actor carry no display position and are never mirrored.
    EXPECT_EQ(Ints(record, keys::kBuffsAdded), c.added) << c.mask;
    EXPECT_EQ(Ints(record, keys::kRageChanges), c.rage) << c.mask;
    EXPECT_EQ(Ints(record, keys::kComboChanges), c.combo) << c.mask;
  }
}

// Every position in this record is valid, including those packed in the entries, such as 12 in
// 130112 and 1 in -10001. No repair therefore touches the lists, and they must come back exactly
// as written.
TEST(RecordTest, ReadsEveryFieldAndStartsAtItsStep) {
  Value record = Json(R"({"timeMs":12346,"turn":3,"numberTargets":[11],"numberAmounts":[-900],"numberKinds":[5],
      "buffsAdded":[1201],"buffsRemoved":[1301],"buffsAddedBy":[120111],"buffsRemovedBy":[130112],
      "rageChanges":[2001],"comboChanges":[-10001],"actorPosition":1,"skillId":9101,"shownBuffId":12,
      "placeFlag":1,"attackerRevived":1,"bossEffect":2,"dropItems":[501,502]})");
  core::Result<SceneRecord> read = ReadSceneRecord(record, "test");
  ASSERT_TRUE(read.ok()) << read.error();
  const SceneRecord& r = read.value();
  EXPECT_EQ(r.timeMs, 12346);
  // The due time starts out equal to the record's own time.
  EXPECT_EQ(r.dueTime, 12346);
  // Without a recordKind the record starts at step 0.
  EXPECT_EQ(r.step, 0);
  EXPECT_EQ(r.turn, 3);
  EXPECT_EQ(r.numberTargets, std::vector<int64_t>{11});
  EXPECT_EQ(r.numberAmounts, std::vector<int64_t>{-900});
  EXPECT_EQ(r.numberKinds, std::vector<int64_t>{5});
  EXPECT_EQ(r.buffsAdded, std::vector<int64_t>{1201});
  EXPECT_EQ(r.buffsRemoved, std::vector<int64_t>{1301});
  EXPECT_EQ(r.buffsAddedBy, std::vector<int64_t>{120111});
  EXPECT_EQ(r.buffsRemovedBy, std::vector<int64_t>{130112});
  EXPECT_EQ(r.rageChanges, std::vector<int64_t>{2001});
  EXPECT_EQ(r.comboChanges, std::vector<int64_t>{-10001});
  EXPECT_EQ(r.actorPosition, 1);
  EXPECT_EQ(r.skillId, 9101);
  EXPECT_EQ(r.shownBuffId, 12);
  EXPECT_EQ(r.placeFlag, 1);
  EXPECT_EQ(r.attackerRevived, 1);
  EXPECT_EQ(r.bossEffect, 2);
  EXPECT_EQ(r.dropItems, (std::vector<int64_t>{501, 502}));

  // A record of kind 8 starts at the new-wave step instead of 0. The lists it leaves out are read
  // as empty, not as errors.
  core::Result<SceneRecord> wave = ReadSceneRecord(Json(R"({"timeMs":500,"recordKind":8,"bossEffect":1})"), "w");
  ASSERT_TRUE(wave.ok());
  EXPECT_EQ(wave.value().step, kNewWaveKind);
  EXPECT_TRUE(wave.value().numberTargets.empty());

  // Values beyond 32 bits are kept whole.
  core::Result<SceneRecord> big =
      ReadSceneRecord(Json(R"({"numberTargets":[11],"numberAmounts":[-9000000000],"numberKinds":[1]})"), "b");
  ASSERT_TRUE(big.ok());
  EXPECT_EQ(big.value().numberAmounts, std::vector<int64_t>{-9000000000LL});
}

// A repair keeps the record: the read succeeds, the faulty part is dropped or cut, and a warning
// says what was wrong.
TEST(RecordTest, RepairsAreLogged) {
  // Targets, amounts and kinds are parallel lists, so an entry must leave all three together. With
  // targets 11, 7, 0, 12, 27 only the first and fourth stay, which leaves amounts -1 and -4 and
  // kinds 1 and 8. Packed entries are judged by their last two digits: 121207 and 2009 go because
  // 7 and 9 are no positions. An unknown actor such as 17 becomes 0, meaning none. In the row with
  // fourteen targets all positions are valid, so only the limit of twelve cuts it.
  const struct {
    const char* name;
    const char* record;
    std::vector<int64_t> targets, amounts, kinds;
    int64_t actor;
    std::vector<int64_t> addedBy, rage, drops;
    const char* logged;
  } cases[] = {
      {"unequal lists cut to the shortest",
       R"({"numberTargets":[11,12,13],"numberAmounts":[-1,-2],"numberKinds":[1,1,1]})",
       {11, 12},
       {-1, -2},
       {1, 1},
       0,
       {},
       {},
       {},
       "unequal length 3/2/3"},
      {"a target at no position goes with its amount and kind",
       R"({"numberTargets":[11,7,0,12,27],"numberAmounts":[-1,-2,-3,-4,-5],"numberKinds":[1,2,4,8,16]})",
       {11, 12},
       {-1, -4},
       {1, 8},
       0,
       {},
       {},
       {},
       "3 entries at unknown positions"},
      {"more than twelve targets",
       R"({"numberTargets":[1,2,3,4,5,6,11,12,13,14,15,16,21,22],
          "numberAmounts":[1,2,3,4,5,6,7,8,9,10,11,12,13,14],"numberKinds":[1,1,1,1,1,1,1,1,1,1,1,1,1,1]})",
       {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       0,
       {},
       {},
       {},
       "14 targets"},
      {"an actor at no position", R"({"actorPosition":17})", {}, {}, {}, 0, {}, {}, {}, "actorPosition 17"},
      {"buff and change entries at no position",
       R"({"buffsAddedBy":[121212,121207,121200],"rageChanges":[2001,2009,-3000]})",
       {},
       {},
       {},
       0,
       {121212},
       {2001},
       {},
       "entries at unknown positions"},
      {"more than ten drops",
       R"({"dropItems":[1,2,3,4,5,6,7,8,9,10,11,12]})",
       {},
       {},
       {},
       0,
       {},
       {},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       "12 drops"},
  };
  for (const auto& c : cases) {
    // Each case has its own capture, so a warning from an earlier row cannot satisfy a later one.
    core::LogSink::Capture capture;
    core::Result<SceneRecord> read = ReadSceneRecord(Json(c.record), "case");
    ASSERT_TRUE(read.ok()) << c.name << ": " << read.error();
    const SceneRecord& r = read.value();
    EXPECT_EQ(r.numberTargets, c.targets) << c.name;
    EXPECT_EQ(r.numberAmounts, c.amounts) << c.name;
    EXPECT_EQ(r.numberKinds, c.kinds) << c.name;
    EXPECT_EQ(r.actorPosition, c.actor) << c.name;
    EXPECT_EQ(r.buffsAddedBy, c.addedBy) << c.name;
    EXPECT_EQ(r.rageChanges, c.rage) << c.name;
    EXPECT_EQ(r.dropItems, c.drops) << c.name;
    EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, c.logged)) << c.name;
  }
}

// A value of the wrong type fails the whole record, unlike a missing field or an unknown position.
// One bad item is enough, as in [1,"x"], and a bare number is not taken as a list of one. The
// twenty-digit amount does not fit in 64 bits and is refused instead of being clipped.
TEST(RecordTest, BadRecordsAreErrorsNamingTheField) {
  const struct {
    const char* record;
    const char* error;
  } cases[] = {
      {R"([1,2])", "not a record"},
      {R"(7)", "not a record"},
      {R"({"timeMs":"soon"})", "timeMs"},
      {R"({"turn":[1]})", "turn"},
      {R"({"numberTargets":11})", "numberTargets"},
      {R"({"numberAmounts":[1,"x"]})", "numberAmounts"},
      {R"({"rageChanges":{"a":1}})", "rageChanges"},
      {R"({"dropItems":[null]})", "dropItems"},
      {R"({"numberAmounts":[99999999999999999999]})", "numberAmounts"},
  };
  for (const auto& c : cases) {
    core::Result<SceneRecord> read = ReadSceneRecord(Json(c.record), "case");
    ASSERT_FALSE(read.ok()) << c.record;
    // Only the field's name is looked for, so the rest of the error's wording may change without
    // breaking this test.
    EXPECT_NE(read.error().find(c.error), std::string::npos) << c.record << ": " << read.error();
  }
}

}  // namespace
}  // namespace game::battle::scene
