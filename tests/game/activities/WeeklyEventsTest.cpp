// The weekly calendar's rules: the current activity by the weekday, the time left to each start and the server's
// day; its rows' order; its go button; and the target race's appearance codes.
#include <gtest/gtest.h>

#include "game/activities/ActivityPanels.h"
#include "game/activities/WeeklyEvents.h"

namespace {

namespace wk = game::activities::weekly;
using wk::Go;

// Bit 8 belongs to the world boss and bit 9 to the country war, as the cases that clear one of
// them with & ~ show. The rest of the mask stays set there, so such a case loses just the one
// event.
constexpr uint32_t kAllFeatures = (1u << 4) | (1u << 6) | (1u << 8) | (1u << 9) | (1u << 14);
// About 55.6 hours, well above the 75599 s at which the boss case below still counts as soon.
constexpr int64_t kFar = 200000;  // further than "soon"

// A standing with every start far away.
wk::Standing Far(int32_t weekday, int32_t serverDay, uint32_t bits = kAllFeatures) {
  wk::Standing s;
  s.weekday = weekday;
  s.serverDay = serverDay;
  s.featureBits = bits;
  // On by default, so that a country war case depends on its time alone; the case about the
  // missing entry turns it off itself.
  s.countryWarListed = true;
  // Type 6 gets no time here because the second alliance war shares slot 3 with the first: with
  // left[3] = -5 on a Tuesday the table below expects 6 as the current one.
  for (int32_t t : {1, 2, 3, 4, 5, 7}) s.left[static_cast<size_t>(t)] = kFar;
  return s;
}
// The standing is taken by value and returned changed, so calls nest, as in With(With(Far(1, 3),
// 1, 100), 7, -10). A negative left is the number of seconds since the start.
wk::Standing With(wk::Standing s, int32_t type, int64_t left) {
  s.left[static_cast<size_t>(type)] = left;
  return s;
}

// The status speaks of the selected activity, not of the current one: with the hunt running and
// the tournament selected, the mark is 2 and running, but the text is empty. The boss rows pin its
// window: it runs from 0 down to -2399 and is over at -2400, which makes 40 minutes.
TEST(WeeklyEvents, RefreshByWeekdayTimeLeftAndServerDay) {
  struct Case {
    const char* what;
    wk::Standing s;
    int32_t selected, current;
    bool running;
    // An empty text is a result of its own, different from no value at all, so the second needs a
    // marker.
    std::string_view status;  // "-": left as it was
    bool tomorrow;
  } cases[] = {
      {"day 1: the bidding of tomorrow", Far(0, 1), 1, 4, false, "", true},
      {"day 2: the bidding on its weekday", Far(4, 2), 4, 4, false, "_WalQ", false},
      {"day 2: the world boss is held back", With(Far(1, 2), 1, 100), 1, 1, false, "", false},
      {"Monday, the boss far off", Far(1, 3), 1, 1, false, "_WalQ", false},
      {"the boss 21 hours before", With(Far(1, 3), 1, 75599), 1, 1, false, "_ugPr", false},
      {"the boss just started", With(Far(1, 3), 1, 0), 1, 1, true, "_59X_", false},
      {"the boss 2399 s in", With(Far(1, 3), 1, -2399), 1, 1, true, "_59X_", false},
      {"the boss over, still its day", With(Far(1, 3), 1, -2400), 1, 1, false, "_WalQ", false},
      {"the boss's feature off", With(Far(1, 3, kAllFeatures & ~(1u << 8)), 1, 0), 1, 1, false, "-", false},
      {"a running country war over a boss soon", With(With(Far(1, 3), 1, 100), 7, -10), 1, 7, true, "", false},
      {"the country war needs its entry",
       [] {
         // The war started ten seconds ago, yet without its entry the mark falls to the
         // Wednesday's own activity, the alliance war (3).
         auto s = With(Far(3, 3), 7, -10);
         s.countryWarListed = false;
         return s;
       }(),
       3, 3, false, "_WalQ", false},
      {"the tournament runs 82799 s", With(Far(6, 3), 5, -82799), 5, 5, true, "_59X_", false},
      {"the tournament never starts soon", With(Far(6, 3), 5, 100), 5, 6, false, "", false},
      {"the alliance war soon on a Wednesday", With(Far(3, 3), 3, 100), 3, 3, false, "_ugPr", false},
      {"the alliance war running on another day", With(Far(2, 3), 3, -5), 6, 6, true, "_59X_", false},
      {"Saturday is the second war's day", Far(6, 3), 3, 6, false, "", false},
      {"the hunt running, the tournament selected", With(Far(2, 3), 2, -5), 5, 2, true, "", false},
  };
  for (const Case& c : cases) {
    // The last two arguments stay the same for all rows, so a row differs only in its standing and
    // its selection.
    const wk::Mark m = wk::MarkCurrent(c.s, c.selected, 1, false);
    EXPECT_EQ(m.current, c.current) << c.what;
    EXPECT_EQ(m.running, c.running) << c.what;
    EXPECT_EQ(m.tomorrow, c.tomorrow) << c.what;
    // For the other rows "(unset)" matches no expected text, so a missing status cannot pass for
    // an empty one.
    if (c.status == "-")
      EXPECT_FALSE(m.status.has_value()) << c.what;
    else
      EXPECT_EQ(m.status.value_or("(unset)"), c.status) << c.what;
  }
}

TEST(WeeklyEvents, ScheduleFixedOnTheFirstDaysThenByStartTimes) {
  // With no start time in it, the order below can come only from the server day and the features.
  const std::array<std::optional<int64_t>, 8> none{};
  const auto fixed = wk::BuildSchedule(2, kAllFeatures, none);
  std::vector<int32_t> order;
  for (const auto& [k, type] : fixed) order.push_back(type);
  EXPECT_EQ(order, (std::vector<int32_t>{4, 5, 6, 7, 1, 2, 3}));

  // 2027-01-06 20:00 UTC+8 is a Wednesday.
  constexpr int64_t wednesday = 1'799'164'800 + 20 * 3600;
  // Stops the test if the constant is no Wednesday, since the starts below are offsets from it.
  ASSERT_EQ(wk::GameWeekday(wednesday), 3);
  std::array<std::optional<int64_t>, 8> next{};
  next[1] = wednesday + 5 * 86400;  // Monday
  next[2] = wednesday + 6 * 86400;  // Tuesday
  // Slot 3 holds the nearer of the two alliance wars. Here it is the Wednesday itself, and row 6
  // lands at +3 days, between 5 at +2 and 7 at +4, though slot 6 stays empty.
  next[3] = wednesday;
  next[4] = wednesday + 86400;
  next[5] = wednesday + 2 * 86400;
  next[7] = wednesday + 4 * 86400;
  order.clear();
  for (const auto& [k, type] : wk::BuildSchedule(3, kAllFeatures, next)) order.push_back(type);
  EXPECT_EQ(order, (std::vector<int32_t>{3, 4, 5, 6, 7, 1, 2})) << "the Saturday war three days after the Wednesday";

  // Now row 6 takes +3 days and row 3 moves to +7, behind 1 at +5 and 2 at +6, which puts it last.
  next[3] = wednesday + 3 * 86400;  // a Saturday: its Wednesday follows four days on
  order.clear();
  // Slot 7 still holds a start, so only the cleared bit 9 can take its row away.
  for (const auto& [k, type] : wk::BuildSchedule(3, kAllFeatures & ~(1u << 9), next)) order.push_back(type);
  EXPECT_EQ(order, (std::vector<int32_t>{4, 5, 6, 1, 2, 3})) << "a feature off has no row";
}

// Two conditions meet for the hunt: the current activity must run and the standing must show it
// started. The first row breaks one, "the hunt not running" the other, and both give the same tip.
// A switched off boss gets another tip, although it is not running either.
TEST(WeeklyEvents, GoButton) {
  // The middle value is the level: 10 is too young for the tournament and the alliance war but
  // enough for the hunt. The last one is the alliance, and nobody keeps the struct's defaults,
  // which must count as no account.
  const wk::Player adult{true, 30, true}, child{true, 10, true}, alone{true, 30, false}, nobody{};
  // Five seconds after the start on a Tuesday. The rows for activity 6 pass 3 here, the slot the
  // two alliance wars share.
  const auto running = [](int32_t type) { return With(Far(2, 3), type, -5); };
  struct Case {
    const char* what;
    int32_t selected;
    bool currentRuns;
    wk::Standing s;
    wk::Player p;
    Go go;
    std::string_view tip;
  } cases[] = {
      {"the current one not running", 2, false, running(2), adult, Go::Tip, "_iwtL"},
      {"the world boss", 1, true, running(1), adult, Go::WorldBoss, ""},
      {"the world boss off", 1, true, Far(2, 3, 0), adult, Go::Tip, "_4qZn"},
      {"the hunt", 2, true, running(2), child, Go::Hunt, ""},
      {"the hunt not running", 2, true, Far(2, 3), adult, Go::Tip, "_iwtL"},
      {"the bidding without an alliance", 4, true, running(4), alone, Go::AllyList, ""},
      {"the bidding", 4, true, running(4), adult, Go::Bidding, ""},
      {"the tournament too young", 5, true, running(5), child, Go::Tip, "_9fid"},
      {"the tournament", 5, true, running(5), adult, Go::Tourney, ""},
      {"the country war without an account", 7, true, running(7), nobody, Go::Tip, "_Ff4n"},
      {"the country war without an alliance", 7, true, running(7), alone, Go::AllyList, ""},
      {"the country war", 7, true, running(7), adult, Go::CountryWarMenu, ""},
      {"the alliance war too young", 3, true, running(3), child, Go::Tip, "_fvBU"},
      {"the alliance war without an alliance", 6, true, running(3), alone, Go::AllyList, ""},
      {"the second alliance war", 6, true, running(3), adult, Go::MyAlly, ""},
  };
  for (const Case& c : cases) {
    const wk::GoAction a = wk::GoFor(c.selected, c.currentRuns, c.s, c.p);
    EXPECT_EQ(a.go, c.go) << c.what;
    EXPECT_EQ(a.tip, c.tip) << c.what;
  }
}

// The server's day counts full spans of 86400 s from the opening moment, not midnights: opened at
// 1000, it is still day 1 at 1000 + 86399. The weekday does turn at midnight, in UTC+8, which is
// 16:00 UTC.
TEST(WeeklyEvents, ServerDayAndWeekday) {
  EXPECT_EQ(wk::ServerDay(1000, 1000), 1);
  EXPECT_EQ(wk::ServerDay(1000, 1000 + 86399), 1);
  EXPECT_EQ(wk::ServerDay(1000, 1000 + 86400), 2);
  EXPECT_EQ(wk::GameWeekday(0), 4) << "1970-01-01 08:00 UTC+8 was a Thursday";
  EXPECT_EQ(wk::GameWeekday(16 * 3600), 5) << "midnight UTC+8 starts the Friday";
}

TEST(TargetRace, AppearanceCodes) {
  using game::activities::DecodeRaceAppearance;
  using game::activities::RaceAppearance;
  // The second digit gives the second field, the third and fourth digits added to 1000 give the
  // first, and the last digit gives the third. So 12110013 splits into 2, 11 and 3, and becomes
  // {1011, 2, 3}.
  EXPECT_EQ(DecodeRaceAppearance(11010156), (RaceAppearance{1001, 1, 6}));
  EXPECT_EQ(DecodeRaceAppearance(12110013), (RaceAppearance{1011, 2, 3}));
  EXPECT_EQ(DecodeRaceAppearance(10500012), (RaceAppearance{1050, 0, 2}));
  // With 00 in the third and fourth places the code is not split: it comes back whole as the first
  // field, with zeros after it.
  EXPECT_EQ(DecodeRaceAppearance(10000000), (RaceAppearance{10000000, 0, 0}));
  EXPECT_EQ(DecodeRaceAppearance(0), (RaceAppearance{0, 0, 0}));
}

}  // namespace
