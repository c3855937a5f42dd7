// The daily login's day rows: the look a day takes and what a press on it does, by where the day stands.
#include <gtest/gtest.h>

#include "game/activities/ActivityPanels.h"

namespace {

using game::activities::DayLoginLook;
using game::activities::DayLoginPress;
using game::activities::DayLoginStanding;

// The standing's four values are the days recorded so far, how often this day was claimed, whether
// today's claim is used up, and the player's VIP level. The flag only holds back a day once
// another is recorded: {0, 0, true, 0} still claims day 1, while {1, 0, true, 0} leaves day 2
// alone.
TEST(DayLogin, LooksAndPressesByTheDaysStanding) {
  struct Case {
    const char* what;
    int day;
    DayLoginStanding standing;
    // 0 means the day has no second claim, so even VIP 9 only gets the tip. The bound is
    // inclusive: with 2 needed, level 1 opens the VIP box and level 2 claims.
    int vipNeeded;
    DayLoginLook look;
    DayLoginPress press;
  } cases[] = {
      {"a new account's day 1", 1, {0, 0, false, 0}, 0, DayLoginLook::ClaimToday, DayLoginPress::Claim},
      {"a new account's day 2", 2, {0, 0, false, 0}, 0, DayLoginLook::Unchanged, DayLoginPress::Nothing},
      {"a new account's day 1 with the flag set",
       1,
       {0, 0, true, 0},
       0,
       DayLoginLook::ClaimToday,
       DayLoginPress::Claim},
      {"the next day once today's is claimed", 2, {1, 0, true, 0}, 0, DayLoginLook::Unchanged, DayLoginPress::Nothing},
      {"the next day on a new day", 2, {1, 0, false, 0}, 0, DayLoginLook::ClaimToday, DayLoginPress::Claim},
      {"two days ahead", 3, {1, 0, false, 0}, 0, DayLoginLook::Unchanged, DayLoginPress::Nothing},
      {"a day claimed, no VIP claim", 1, {1, 1, true, 9}, 0, DayLoginLook::Claimed, DayLoginPress::ClaimedTip},
      {"a day claimed, its VIP level not reached", 1, {1, 1, true, 1}, 2, DayLoginLook::Claimed, DayLoginPress::VipBox},
      {"a day claimed, its VIP level reached", 1, {1, 1, true, 2}, 2, DayLoginLook::SecondClaim, DayLoginPress::Claim},
      {"a day claimed twice", 1, {1, 2, true, 9}, 2, DayLoginLook::Claimed, DayLoginPress::ClaimedTip},
      {"an entry the list does not know", 1, {1, 7, true, 9}, 2, DayLoginLook::Unchanged, DayLoginPress::ClaimedTip},
  };
  for (const Case& c : cases) {
    // Look and press are checked apart because they can differ: an entry of 7 leaves the look
    // unchanged, yet its press gives the claimed tip.
    EXPECT_EQ(game::activities::DayLoginLookOf(c.day, c.standing, c.vipNeeded), c.look) << c.what;
    EXPECT_EQ(game::activities::DayLoginPressOf(c.day, c.standing, c.vipNeeded), c.press) << c.what;
  }
}

}  // namespace
