// The random stream, the digest, report text, record stamping and the skill timing lookups.
#include <gtest/gtest.h>

#include "engine/crypto/Digest.h"
#include "game/battle/BattleRandom.h"
#include "tests/game/battle/BattleFixture.h"

namespace game::battle {
namespace {

using testing::Fight;

// With seed 0 the raw 64-bit outputs are pinned exactly, because the other draw kinds are derived
// from them and a changed stream would change each derived result too.
TEST(BattleRandomTest, SplitMixVectorAndDrawKinds) {
  BattleRandom r(0);
  EXPECT_EQ(r.Next(), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(r.Next(), 0x6E789E6AA1B965F4ULL);
  EXPECT_EQ(r.Next(), 0x06C45D188009454FULL);

  BattleRandom a(0);
  // The upper bound is exclusive: 1 to 10000 spans 9999 values, so the result lies in 1..9999.
  EXPECT_EQ(a.RandomRange(1, 10000), static_cast<int64_t>(1 + 0xE220A8397B1DCDAFULL % 9999));
  // An empty range gives its minimum and still consumes an output.
  EXPECT_EQ(a.RandomRange(5, 5), 5);
  // This uses the third output, since the empty range above took the second. Skipping that draw
  // would shift all later results.
  EXPECT_EQ(a.RandomRange(0, 3), static_cast<int64_t>(0x06C45D188009454FULL % 3));
  EXPECT_EQ(a.draws(), 3u);

  BattleRandom b(0);
  // The top 24 bits divided by 2^24 fit a float exactly and stay below 1. The coin flip reads only
  // the top bit, which is 0 for 0x6E..., so it is false.
  EXPECT_EQ(b.NextFloat(), static_cast<float>(0xE220A8397B1DCDAFULL >> 40) / 16777216.0f);
  EXPECT_TRUE(b.CoinFlip() == ((0x6E789E6AA1B965F4ULL >> 63) != 0));
}

TEST(BattleRandomTest, ScriptedOutputsComeFirst) {
  BattleRandom r(0);
  r.Script({41, 9998});
  // Scripted values pass through the same mapping as generated ones: 1 + 41 % 9999 is 42, and 9998
  // gives the highest result, 9999.
  EXPECT_EQ(r.Chance(), 42);
  EXPECT_EQ(r.Chance(), 9999);
  // Scripted outputs do not advance the seeded stream, so it starts here at its first value.
  EXPECT_EQ(r.Next(), 0xE220A8397B1DCDAFULL);
}

TEST(ReportTest, TextAndDigest) {
  Fight fight("{}");
  fight.engine.digestPrefix = "q";
  fight.engine.battleId = 101;
  fight.engine.shared.reportCheckValue = 77;
  // The digest input is the prefix, star, battle id, result and check value joined without
  // separators: q, 3, 101, 0, 77.
  EXPECT_EQ(fight.engine.ReportDigest(3, 0), "859547766eca665c9fda0e976b62796e");
  fight.engine.ReportResult(3, 0);
  ASSERT_EQ(fight.host.reports.size(), 1u);
  EXPECT_EQ(fight.host.reports[0],
            "{\"func\":1102,\"star\":3,\"battleId\":101,\"result\":0,\"m\":\"859547766eca665c9fda0e976b62796e\"}");
  EXPECT_TRUE(fight.engine.resultSent);
  // At this size neighbouring floats are about a million apart, so subtracting ordinary frame
  // times leaves the timer unchanged.
  EXPECT_EQ(fight.engine.shared.battleWaitTimer, 1e13f);
  ASSERT_EQ(fight.host.waits.size(), 1u);
  EXPECT_EQ(fight.host.waits[0], std::make_pair(10.0f, false));
  // The digest input is never logged.
  for (const std::string& w : fight.host.warnings) EXPECT_EQ(w.find("q3101077"), std::string::npos);
}

TEST(DisplayRecordTest, TimeStampIsTheCeilingOfClockPlusTimerPlusOffset) {
  Fight fight("{}");
  struct Case {
    float clock, timer, offset;
    int64_t timeMs;
  } cases[] = {
      {12.3456f, 0.0f, 0.0f, 12346},
      {1.0f, 0.5f, 0.25f, 1750},
      {0.0f, 0.0f, 0.0f, 0},
      // Single precision: 0.3000000119 x 1000 rounds to exactly 300 (in double it would be 301).
      {0.1f, 0.2f, 0.0f, 300},
  };
  // 12.3456 s is 12345.6 ms and rounds up to 12346, while 1.0 + 0.5 + 0.25 is exactly 1.75 and
  // stays 1750.
  for (const Case& c : cases) {
    fight.engine.shared.battleClock = c.clock;
    fight.engine.shared.battleWaitTimer = c.timer;
    fight.engine.turn = 4;
    DisplayRecord* r = fight.engine.NewDisplayRecord(c.offset);
    EXPECT_EQ(r->timeMs, c.timeMs) << c.clock << " " << c.timer << " " << c.offset;
    EXPECT_EQ(r->turn, 4);
    EXPECT_EQ(r->fieldsSet, 0u);
  }
}

TEST(DisplayRecordTest, ShowAndHitTimes) {
  Fight fight(R"({"ST_Skill": {
      "1": {"EffectAtk_ShowTime": 1.0, "ShowHurtTime": "0.2|0.5|0.8", "place": 1},
      "2": {"EffectAtk_ShowTime": "0.5", "ShowHurtTime": [0.25]},
      "3": {"place": 0}}})");
  EXPECT_FLOAT_EQ(fight.engine.GetSkillShowTime(1), 1.5f);
  // The hit time trails the show time by 0.6, the gap between the first and last hurt entries (0.8
  // - 0.2).
  EXPECT_FLOAT_EQ(fight.engine.GetSkillHitTime(1), 2.1f);
  // Text and array cells both work here: 0.5 + 0.25 is 0.75, and with a single hurt entry both
  // times coincide.
  EXPECT_EQ(fight.engine.GetSkillShowTime(2), 0.75f);
  EXPECT_EQ(fight.engine.GetSkillHitTime(2), 0.75f);
  EXPECT_EQ(fight.engine.GetSkillShowTime(3), 0.0f);
  // An unknown skill id gives 0, just like a row without timing cells.
  EXPECT_EQ(fight.engine.GetSkillShowTime(404), 0.0f);
}

TEST(DisplayRecordTest, FlushHandsOverEvenAnEmptyGroupAndNothingWhenSkipping) {
  Fight fight("{}");
  fight.engine.FlushDisplayRecords();
  fight.engine.AppendRecord(fight.engine.NewDisplayRecord(0));
  fight.engine.FlushDisplayRecords();
  ASSERT_EQ(fight.host.groups.size(), 2u);
  EXPECT_TRUE(fight.host.groups[0].empty());
  EXPECT_EQ(fight.host.groups[1].size(), 1u);
  EXPECT_TRUE(fight.engine.displayRecords.empty());
  fight.engine.recordDisplay = false;
  fight.engine.AppendRecord(fight.engine.NewDisplayRecord(0));
  fight.engine.FlushDisplayRecords();
  // With recording off, a flush adds no group, not even an empty one.
  EXPECT_EQ(fight.host.groups.size(), 2u);
}

TEST(TableCellTest, ReadersFollowTheCellRules) {
  using core::Value;
  struct IntCase {
    const char* json;
    int64_t value;
  } ints[] = {{"5", 5},    {"\" -12 \"", -12}, {"\"+7\"", 7}, {"\"1.5\"", 0}, {"1.5", 0},
              {"true", 0}, {"null", 0},        {"[3]", 0},    {"\"abc\"", 0}, {"\"99999999999999999999\"", 0}};
  // Surrounding spaces and a sign are accepted, but fractions are not truncated and a number too
  // big for int64_t is not clamped: both give 0.
  for (const IntCase& c : ints) EXPECT_EQ(ReadIntCell(testing::Json(c.json)), c.value) << c.json;
  EXPECT_EQ(ReadFloatCell(testing::Json("0.1")), 0.1f);
  EXPECT_EQ(ReadFloatCell(testing::Json("\"2.5\"")), 2.5f);
  // Hex and nan text read as 0, although strtof would accept both.
  EXPECT_EQ(ReadFloatCell(testing::Json("\"0x10\"")), 0.0f);
  EXPECT_EQ(ReadFloatCell(testing::Json("\"nan\"")), 0.0f);
  // A bad element becomes 0 instead of being dropped, so later entries keep their positions.
  EXPECT_EQ(ReadIntListCell(testing::Json("\"1|2|x|4\"")), (std::vector<int64_t>{1, 2, 0, 4}));
  EXPECT_EQ(ReadIntListCell(testing::Json("\"\"")), std::vector<int64_t>{});
  EXPECT_EQ(ReadIntListCell(testing::Json("7")), std::vector<int64_t>{7});
  EXPECT_EQ(ReadIntListCell(testing::Json("[1, \"2\", 3.5]")), (std::vector<int64_t>{1, 2, 0}));
  EXPECT_EQ(ReadFloatListCell(testing::Json("\"0.5|1\"")), (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(ReadIntListCell(testing::Json("{}")), std::vector<int64_t>{});
}

}  // namespace
}  // namespace game::battle
