// The activity pages' own rules: the daily discount's day, where the reward preview opens, a welfare day's opening
// and the stage-clear reward's progress.
#include <gtest/gtest.h>

#include "game/activities/ActivityPanels.h"
#include "game/rules/ActivityRules.h"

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

}  // namespace
