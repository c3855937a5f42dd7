// The new player's events' rules: a seven-day task row's state, name and progress text by its day and the
// account's, the day tabs' locks; a retention entry's state, building order and press by the counters and the
// server's hour.
#include <gtest/gtest.h>

#include "game/activities/NewPlayerPanels.h"

namespace {

using game::activities::RetentionPress;
using game::activities::RetentionStanding;
using game::activities::RetentionState;
using game::activities::SevenDayTaskState;

// The day is weighed before the claim, and the claim before the count. A claimed day 3 row is
// still Locked on day 2, a day 1 row with its claim is Claimed on day 7, and only an open,
// unclaimed row compares progress with target, where 5 of 5 already counts as Reached. Rows do not
// expire: day 7's row is still open on day 9.
TEST(SevenDayRules, TaskStateNameAndProgressByTheDay) {
  struct Case {
    const char* what;
    // A row is locked while rowDay is above dayNumber, so 3 against 2 is locked and 1 against 1 is
    // open.
    int32_t rowDay, dayNumber;
    bool claimed;
    int64_t progress;
    // The kind plays no part in the state; it only changes the name number.
    int32_t target, kind;
    SevenDayTaskState state;
    // Worked from 2000: kind 1 gives 12000 while locked or short and 102000 once reached, while
    // kind 20 reached gives 1002000 and kind 37 locked gives 12001.
    int32_t nameNumber;
  } cases[] = {
      {"a later day's row, its target met", 3, 1, false, 9, 5, 1, SevenDayTaskState::Locked, 12000},
      {"a later day's claimed row", 3, 2, true, 9, 5, 1, SevenDayTaskState::Locked, 12000},
      {"a kind-37 row before its day", 4, 3, false, 1, 1, 37, SevenDayTaskState::Locked, 12001},
      {"today's row short of its target", 1, 1, false, 4, 5, 1, SevenDayTaskState::NotReached, 12000},
      {"today's row at its target", 1, 1, false, 5, 5, 1, SevenDayTaskState::Reached, 102000},
      {"a kind-20 row reached", 1, 2, false, 2, 1, 20, SevenDayTaskState::Reached, 1002000},
      {"an earlier day's claimed row", 1, 7, true, 9, 5, 11, SevenDayTaskState::Claimed, 202000},
      {"after the seventh day", 7, 9, false, 0, 1, 32, SevenDayTaskState::NotReached, 12000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto state = game::activities::SevenDayTaskStateOf(c.rowDay, c.dayNumber, c.claimed, c.progress, c.target);
    EXPECT_EQ(state, c.state);
    // The computed state goes in here, not the expected one, so a wrong state can fail both checks
    // of a row.
    EXPECT_EQ(game::activities::SevenDayTaskNameNumber(2000, c.kind, state), c.nameNumber);
  }
  // The fraction shows for the counted kinds but not for the ones whose count means nothing to the player.
  for (int32_t kind : {1, 5, 10, 11, 20, 36, 37})
    EXPECT_TRUE(game::activities::SevenDayTaskShowsProgress(kind)) << kind;
  // Kinds in neither list, such as 8, are not pinned by this test. The streamed kind names the
  // failing value, as no trace is set here.
  for (int32_t kind : {2, 3, 4, 6, 7, 9, 12, 17, 26, 32})
    EXPECT_FALSE(game::activities::SevenDayTaskShowsProgress(kind)) << kind;
}

// The last open tab is the day number plus one, held at 7: day 0 opens tab 1, day 6 opens tab 7,
// and day 12 still ends at 7. A tab therefore opens a day before its tasks do: on day 3 tab 4 is
// open while a day 4 row is Locked.
TEST(SevenDayRules, DayTabsOpenUpToTheNextDay) {
  struct Case {
    int32_t dayNumber;
    int32_t lastOpen;
  } cases[] = {{0, 1}, {1, 2}, {3, 4}, {6, 7}, {7, 7}, {12, 7}};
  for (const Case& c : cases)
    for (int32_t day = 1; day <= 7; ++day)
      EXPECT_EQ(game::activities::SevenDayTabOpen(day, c.dayNumber), day <= c.lastOpen)
          << "day " << day << " on day " << c.dayNumber;
}

// Arguments are positional, so a case that sets only the value must also spell out online seconds
// and level, as in Standing({}, 10, 0, 1, 49).
RetentionStanding Standing(std::map<int32_t, int32_t> counters, int32_t hour, int64_t online = 0, int32_t level = 1,
                           int32_t value = 0) {
  RetentionStanding s;
  s.counters = std::move(counters);
  s.hour = hour;
  s.onlineSeconds = online;
  s.level = level;
  s.value = value;
  return s;
}

// A claim is one bit, numbered by position, in a counter entry chosen by type: online position 2
// is 4 in entry 2, meal position 4 is 16 in entry 4. Levels run over into a second entry, where
// position 31 becomes bit 1 of entry 8. The claim is looked at before the hour, so a breakfast
// already eaten is Claimed at 12:00, not Missed.
TEST(RetentionRules, StatesSortKeysAndPressesByTypeAndHour) {
  using K = RetentionPress::Kind;
  struct Case {
    const char* what;
    // The value is what the type measures against: 15 minutes for type 2 (600 seconds fall short,
    // 900 are enough), level 10 for type 4, and which meal for type 3.
    int32_t type, value, position;
    RetentionStanding standing;
    RetentionState state;
    // The press does not follow from the state alone: a NotMet online reward still sends its
    // request, while a NotMet login day shows a tip.
    K press;
    std::string_view text;
  } cases[] = {
      {"login day 1 of a new account", 1, 1, 1, Standing({}, 10), RetentionState::Claimable, K::Request,
       "RequestRetentionLoginDay"},
      {"login day 2 on the first day", 1, 2, 2, Standing({}, 10), RetentionState::NotMet, K::Tip, "_ov0b"},
      {"login day 2 claimed", 1, 2, 2, Standing({{7, 2}, {1, 4}}, 10), RetentionState::Claimed, K::Tip, "_uPWn"},
      {"online short of its minutes still asks", 2, 15, 2, Standing({}, 10, 600), RetentionState::NotMet, K::Request,
       "RequestRetentionTimedReward"},
      {"online reached", 2, 15, 2, Standing({}, 10, 900), RetentionState::Claimable, K::Request,
       "RequestRetentionTimedReward"},
      {"online claimed", 2, 15, 2, Standing({{2, 4}}, 10, 900), RetentionState::Claimed, K::Tip, "_PxpQ"},
      {"breakfast at 5:59", 3, 1, 1, Standing({}, 5), RetentionState::NotYet, K::Tip, "_zTfC"},
      {"breakfast at 11:59", 3, 1, 1, Standing({}, 11), RetentionState::Claimable, K::Request,
       "RequestRetentionMealReward"},
      {"breakfast at 12:00", 3, 1, 1, Standing({}, 12), RetentionState::Missed, K::ConfirmLate,
       "RequestRetentionMealReward"},
      {"breakfast eaten, at 12:00", 3, 1, 1, Standing({{4, 2}}, 12), RetentionState::Claimed, K::Tip, "_jKdp"},
      {"lunch at 12:00", 3, 2, 2, Standing({}, 12), RetentionState::Claimable, K::Request,
       "RequestRetentionMealReward"},
      {"supper at 21:00", 3, 3, 3, Standing({}, 21), RetentionState::Missed, K::ConfirmLate,
       "RequestRetentionMealReward"},
      {"the late meal at 5:59", 3, 4, 4, Standing({}, 5), RetentionState::NotYet, K::Tip, "_zTfC"},
      {"the late meal at 21:00", 3, 4, 4, Standing({}, 21), RetentionState::Claimable, K::Request,
       "RequestRetentionMealReward"},
      {"the late meal at 23:00 is never missed", 3, 4, 4, Standing({}, 23), RetentionState::Claimable, K::Request,
       "RequestRetentionMealReward"},
      {"the late meal eaten", 3, 4, 4, Standing({{4, 16}}, 23), RetentionState::Claimed, K::Tip, "_jKdp"},
      {"an unknown meal", 3, 7, 5, Standing({}, 12), RetentionState::NotMet, K::Nothing, ""},
      {"a level not reached", 4, 10, 9, Standing({}, 10, 0, 9), RetentionState::NotMet, K::Tip, "_ZatS"},
      {"a level reached", 4, 10, 9, Standing({}, 10, 0, 10), RetentionState::Claimable, K::Request,
       "RequestRetentionGoalReward"},
      {"level position 31 claimed in entry 8 bit 1", 4, 30, 31, Standing({{8, 2}}, 10, 0, 40), RetentionState::Claimed,
       K::Tip, "_HLwf"},
      {"level position 31 is not entry 5's bit 31", 4, 30, 31, Standing({{5, INT32_MIN}}, 10, 0, 40),
       RetentionState::Claimable, K::Request, "RequestRetentionGoalReward"},
      {"a value not reached", 5, 50, 1, Standing({}, 10, 0, 1, 49), RetentionState::NotMet, K::Tip, "_cROb"},
      {"a value claimed", 5, 50, 1, Standing({{6, 2}}, 10, 0, 1, 50), RetentionState::Claimed, K::Tip, "_NSm8"},
      {"an unknown type", 6, 1, 1, Standing({}, 10), RetentionState::NotMet, K::Nothing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(game::activities::RetentionStateOf(c.type, c.value, c.position, c.standing), c.state);
    const RetentionPress press = game::activities::RetentionPressOf(c.type, c.value, c.position, c.standing);
    EXPECT_EQ(press.kind, c.press);
    EXPECT_EQ(press.text, c.text);
    // Claimed rows and missed meals are built after the others.
    const int32_t id = c.type * 1000 + c.position - 1;
    // Breakfast has id 3 * 1000 + 1 - 1 = 3000, so it sorts at 3000 while claimable and at 13000
    // once missed. The ids in this table go no higher than 6000, so 10000 is enough to put
    // finished rows last.
    const bool done = c.state == RetentionState::Claimed || c.state == RetentionState::Missed;
    EXPECT_EQ(game::activities::RetentionSortKey(c.type, id, c.value, c.standing), id + (done ? 10000 : 0));
  }
}

}  // namespace
