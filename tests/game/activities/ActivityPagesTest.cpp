// The activity pages' own rules: the daily discount's day, where the reward preview opens, a welfare day's opening,
// the stage-clear reward's progress, the chapter an event's go opens, the period texts and the tabs' new-mark keys.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/Global.h"
#include "core/Clock.h"
#include "game/activities/ActivityPanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/ActivityRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PanelInstance.h"

namespace {

namespace act = game::rules::activity;
constexpr int64_t kStart = 1'800'000'000, kDay = 86400;

TEST(ActivityPagesRules, DiscountDayCountsStartedDays) {
  struct Case {
    int64_t start, now;
    int32_t day;
  } cases[] = {
      {0, kStart, 0},                  // no start known yet
      {kStart, kStart, 0},             // not a second has passed
      {kStart, kStart + 1, 1},         // the first second is day 1
      {kStart, kStart + kDay, 1},      // still day 1 at exactly a day
      {kStart, kStart + kDay + 1, 2},  // one second later, day 2
      {kStart, kStart + 3 * kDay, 3},  //
      {kStart + kDay, kStart, 1},      // a start still to come counts its distance
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::activities::DailyDiscountDay(c.start, c.now), c.day) << c.start << " " << c.now;
}

TEST(ActivityPagesRules, PreviewStaysOnScreen) {
  struct Case {
    float pointer, x;
  } cases[] = {{250, 10}, {201, -39}, {200, 200}, {120, 120}, {0, 0}, {-30, 10}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(game::activities::PreviewX(c.pointer), c.x) << c.pointer;
}

TEST(ActivityPagesRules, WelfareDaysAndStageClearProgress) {
  // A week's "openWeekDay" is its first day: the days open one a day from it, none before it.
  struct Day {
    int32_t days, opens, day;
    bool open;
  } days[] = {{1, 1, 1, true},   {1, 1, 2, false},  {7, 1, 7, true},  {7, 8, 1, false},
              {8, 8, 1, true},   {8, 8, 2, false},  {14, 8, 7, true}, {13, 8, 7, false},
              {20, 8, 0, false}, {20, 8, 8, false}, {1, 0, 1, true},  {0, 1, 1, false}};
  for (const Day& d : days)
    EXPECT_EQ(act::WelfareDayReached(d.days, d.opens, d.day), d.open) << d.days << " " << d.opens << " " << d.day;
  EXPECT_EQ(act::WelfareWeekLastDay(1), 7);
  EXPECT_EQ(act::WelfareWeekLastDay(8), 14);
  struct Stage {
    int32_t finishValue, highest, target, reached;
  } stages[] = {{10015, 10016, 16, 16}, {10015, 10040, 16, 16}, {10015, 10005, 16, 5},
                {10015, 0, 16, 0},      {9999, 10016, 0, 0},    {5000, 10016, -4999, -4999}};
  for (const Stage& s : stages) {
    EXPECT_EQ(act::StageClearTarget(s.finishValue), s.target);
    if (s.target >= 1) {
      EXPECT_EQ(act::StageClearReached(s.highest, s.target), s.reached) << s.highest;
    }
  }
}

// The event view's go and the tabs' new-mark keys, over the tables and records of a headless client.
struct ActivityLookupTest : ui::test::UiFixture {};

// The event view's go: the highest chapter at or below the asked one whose level the player has, the asked one
// included below 1001 too; 1000 once the walk passes below 1001.
TEST_F(ActivityLookupTest, FindOpenChapterWalksDownToTheFirstMet) {
  tables.files["ST_Chapter"] = "Chapter_ID,Chapter_Lv\n999,1\n1000,1\n1001,5\n1002,10\n1003,30\n1004,20\n";
  ui::GlobalStore().loadCsv("ST_Chapter", "Chapter_ID");
  struct Case {
    int32_t chapter, level, open;
  } cases[] = {
      {1003, 30, 1003},  // met at once
      {1003, 12, 1002},  // one down
      {1004, 12, 1002},  // past a chapter whose level is met further down
      {1004, 25, 1004},  //
      {1003, 4, 1000},   // none from 1001 up: the walk ends on 1000
      {1000, 1, 1000},   //
      {999, 1, 999},     // below 1001 and met: the asked chapter itself
      {999, 0, 1000},    // below 1001, not met
      {1009, 10, 1002},  // ids beyond the table are walked past
      {1001, 0, 1000},   //
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::activities::FindOpenChapter(c.chapter, c.level), c.open) << c.chapter << " at " << c.level;
}

// The period text: each side "month/day hour" in UTC+8, whatever the months and years between; an open or unknown
// side empty; a side past the calendar's end its last hour.
TEST_F(ActivityLookupTest, PeriodTexts) {
  tables.files["ST_Localization"] = "MSG_KEY,MSG_CONTENT\nMSG_HUODONG_PERIOD,{0}/{1} {2}h\n";
  ui::GlobalStore().LoadLocalization("ST_Localization");
  // Unix seconds of an hour on the display zone's calendar.
  auto at = [](int year, int month, int day, int hour) {
    return core::Ticks::ToUnixSeconds(core::FromCivil(year, month, day, hour)) - app::Global::kDisplayZoneSeconds;
  };
  struct Case {
    int64_t start, end;
    std::string text;
  } cases[] = {
      {at(2027, 1, 1, 10), at(2027, 1, 1, 22), "1/1 10h-1/1 22h"},    // one day
      {at(2027, 1, 31, 0), at(2027, 2, 1, 23), "1/31 0h-2/1 23h"},    // across a month
      {at(2026, 12, 31, 23), at(2027, 1, 1, 0), "12/31 23h-1/1 0h"},  // across a year
      {at(2028, 2, 28, 12), at(2028, 3, 1, 12), "2/28 12h-3/1 12h"},  // over a leap day
      {kStart, kStart + 7 * kDay - 1, "1/15 16h-1/22 15h"},           // 08:00 UTC is 16h in the zone
      {kStart, 0, "1/15 16h-"},                                       // an open end
      {0, kStart, "-1/15 16h"},                                       // no start known
      {-kDay, -1, "-"},                                               // times before 1970
      {1, 1, "1/1 8h-1/1 8h"},                                        // the first second
      {kStart, INT64_MAX, "1/15 16h-12/31 23h"},                      // past the calendar's last second
      {INT64_MIN, INT64_MAX, "-12/31 23h"},                           //
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::activities::FormatActivityPeriod(c.start, c.end), c.text) << c.start << " " << c.end;
}

// A tab's new-mark key: the word and the instance of its kind's period; today's recharge reads its instance from
// its own map; the funds a fixed instance; the discount its day number too; kinds without a word none.
TEST_F(ActivityLookupTest, NewMarkKeysByKind) {
  const std::string record = R"({"activityPeriod1":{"0":1800000000,"1":1800900000},"activityPeriod35":{"0":7,"1":9},)"
                             R"("_X_4V":{"0":1800086400},"activityPeriod6":{"0":1800000000}})";
  ui::GlobalStore().SetObject(game::protocol::store::HuoDongRecord,
                              core::Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(record))));
  struct Case {
    int32_t kind;
    std::string key;
  } cases[] = {
      {1, "9_2_LeiJiChongZhi_1800000000"},
      {35, "9_2_toDayChongZhi_1800086400"},
      {6, "9_2_MeiRiZheKou_20834_1800000000"},
      {7, "9_2_ChengZhangJiJin_0"},
      {8, "9_2_QuanFuJiJin_0"},
      {12, "9_2_LeiJiDengLu_0"},  // listed, its period not yet in the record
      {36, ""},
      {102, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(game::activities::ActivityNewMarkKey(c.kind, "9_2"), c.key) << c.kind;
}

}  // namespace
