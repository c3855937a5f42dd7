// The rules the draw panels and the stack share, as tables: the ten-draw price, the guarantee, the milestones, the
// wheel's angles, the reels' stops, the vote status and the featured general's schedule.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/minigames/HallRules.h"
#include "game/rules/LotteryRules.h"

namespace {

namespace lr = game::rules::lottery;
using game::minigames::FeaturedGeneral;
using game::minigames::ParseDisplayDate;
using game::minigames::ScheduleRow;

// The four inputs are the VIP level, the half-price ten-draws already used, a flag that is 0 while
// the first ten-draw is open, and a discounted price, 0 for none. A half price normally halves the
// price in force: 1980 becomes 990 and a discount of 1600 becomes 800. The VIP half price comes
// ahead of the first ten's and ignores the discount, so VIP 24 with both open pays 990 and not
// 800.
TEST(LotteryRules, GoldTenDrawPrice) {
  const struct {
    const char* what;
    lr::TenPriceInputs in;
    int price;
  } cases[] = {
      {"VIP 24, none used", {24, 0, 1, 0}, 990},  {"VIP 24, one used", {24, 1, 1, 0}, 990},
      {"VIP 24, both used", {24, 2, 1, 0}, 1980}, {"VIP 22, one used: no allowance left", {22, 1, 1, 0}, 1980},
      {"VIP 22, none used", {22, 0, 1, 0}, 990},  {"VIP 21: no allowance", {21, 0, 1, 0}, 1980},
      {"first ten-draw open", {0, 0, 0, 0}, 990}, {"first ten-draw open, discount", {0, 0, 0, 1600}, 800},
      {"discount", {0, 0, 1, 1600}, 1600},        {"VIP half price before the first ten", {24, 0, 0, 1600}, 990},
  };
  for (const auto& c : cases) EXPECT_EQ(lr::GoldTenPrice(c.in), c.price) << c.what;
}

TEST(LotteryRules, DrawPricesByKindAndCount) {
  // Both half prices and a discount are open here, so the table shows which draws they reach: ten
  // of kind 2 drop to 990, while ten of kind 3 stay at 1980. An unknown kind or count gives 0.
  const lr::TenPriceInputs cheap{24, 0, 0, 1600};
  const struct {
    int kind, count, price;
  } cases[] = {{1, 1, 10000}, {1, 10, 90000}, {2, 1, 198}, {2, 10, 990}, {3, 1, 198},
               {3, 10, 1980}, {2, 11, 0},     {4, 1, 0},   {0, 10, 0}};
  for (const auto& c : cases) EXPECT_EQ(lr::DrawPrice(c.kind, c.count, cheap), c.price) << c.kind << " x " << c.count;
}

TEST(LotteryRules, GuaranteeAndMilestones) {
  // The distance is 10 - made % 10, except that a remainder of 9 gives 0 and not 1: 25 gives 5, 8
  // gives 2, 9 and 19 give 0.
  const struct { int made, left; } guarantee[] = {{0, 10}, {8, 2}, {9, 0}, {10, 10}, {19, 0}, {25, 5}};
  for (const auto& g : guarantee) EXPECT_EQ(lr::DrawsToGuarantee(g.made), g.left) << g.made;
  // The thresholds 10, 20, 30, 50 and 100 start over after a hundred draws. A count that stands on
  // a threshold looks to the one after it, so 30 made has 50 next with 20 left, and 100 made has
  // 10 next.
  const struct {
    int made, item, threshold, left;
  } next[] = {{0, 3450, 10, 10},  {9, 3450, 10, 1},  {10, 3451, 20, 10},  {29, 3452, 30, 1},
              {30, 3453, 50, 20}, {49, 3453, 50, 1}, {50, 3454, 100, 50}, {100, 3450, 10, 10}};
  for (const auto& n : next) {
    auto m = lr::NextMilestone(n.made);
    ASSERT_TRUE(m) << n.made;
    EXPECT_EQ(m->item, n.item) << n.made;
    EXPECT_EQ(m->threshold, n.threshold) << n.made;
    EXPECT_EQ(m->left, n.left) << n.made;
  }
  // An item is due at the exact count, so 11 gives 0. A full 100 still gives the last item
  // although its remainder is 0, and 110 counts as 10 of the next round.
  const struct {
    int made, item;
  } reached[] = {{10, 3450}, {20, 3451}, {30, 3452}, {50, 3453}, {100, 3454}, {110, 3450}, {11, 0}, {0, 0}};
  for (const auto& r : reached) EXPECT_EQ(lr::MilestoneReachedAt(r.made), r.item) << r.made;
  EXPECT_EQ(lr::MilestoneThreshold(3452), 30);
  EXPECT_EQ(lr::MilestoneThreshold(3455), 0);
}

TEST(LotteryRules, WheelAnglesAndReelStops) {
  // Number 1 rests after four full turns, and each further number adds -30 degrees: 7 is -1440 - 6
  // * 30 = -1620.
  EXPECT_FLOAT_EQ(lr::WheelAngle(1), -1440);
  EXPECT_FLOAT_EQ(lr::WheelAngle(7), -1620);
  EXPECT_FLOAT_EQ(lr::WheelAngle(12), -1770);
  // Digits 1 to 7 stop at cell (d + 4) % 7, so 3 is cell 0 and 2 is cell 6, while 0, 8 and 9 fall
  // to cell 0. The hundreds digit comes first: 537 gives 2, 0, 4.
  const struct {
    int number;
    std::vector<int> cells;
  } stops[] = {{537, {2, 0, 4}}, {111, {5, 5, 5}}, {809, {0, 0, 0}}, {777, {4, 4, 4}},
               {300, {0, 0, 0}}, {189, {5, 0, 0}}, {234, {6, 0, 1}}, {456, {1, 2, 3}}};
  for (const auto& s : stops) {
    std::vector<int> cells;
    for (int d : lr::ReelDigits(s.number)) cells.push_back(lr::ReelStopCell(d));
    EXPECT_EQ(cells, s.cells) << s.number;
  }
}

// The reels' slow-down schedules run pass by pass from their start: when each speed is set and when the reel is
// armed, against the schedule's table (a delay of 0 is the next frame).
TEST(LotteryRules, ReelSlowDownSchedule) {
  struct Event {
    float at, speed;
  };
  const struct {
    std::vector<Event> speeds;
    float armed;
  } expected[] = {{{{0, 10}, {0.5f, 7.5f}, {0.5f, 5}}, 0.6f},
                  {{{0, 10}, {0.8f, 7.5f}, {1.1f, 5}}, 1.3f},
                  {{{0, 10}, {1.3f, 7.5f}, {2.1f, 5}}, 2.4f}};
  for (int reel = 0; reel < 3; ++reel) {
    std::vector<Event> speeds;
    // The -1 in armed means not armed yet and keeps the loop going; ten passes are the limit for a
    // schedule that never arms. The speed, counter and x that one pass returns feed the next.
    float at = 0, x = lr::kReelFirstSlow[reel], speed = lr::kReelStartSpeed, armed = -1;
    int counter = 2;
    for (int pass = 0; pass < 10 && armed < 0; ++pass) {
      const lr::ReelSlowPass p = lr::SlowReelPass(reel, counter, speed, x);
      speed = p.speed;
      counter = p.counter;
      // Recorded before the arming test, so the arming pass's own speed is in the list: reel 1
      // gets speed 5 at 0.5 and is armed 0.1 later, at 0.6.
      speeds.push_back({at, speed});
      if (p.arm) {
        armed = at + p.armDelay;
      } else {
        at += p.nextDelay;
        x = p.nextX;
      }
    }
    // The lengths must agree before the loop below indexes both lists.
    ASSERT_EQ(speeds.size(), expected[reel].speeds.size()) << "reel " << reel + 1;
    for (size_t k = 0; k < speeds.size(); ++k) {
      EXPECT_NEAR(speeds[k].at, expected[reel].speeds[k].at, 1e-4) << "reel " << reel + 1 << " pass " << k;
      EXPECT_FLOAT_EQ(speeds[k].speed, expected[reel].speeds[k].speed) << "reel " << reel + 1 << " pass " << k;
    }
    EXPECT_NEAR(armed, expected[reel].armed, 1e-4) << "reel " << reel + 1;
  }
}

TEST(LotteryRules, VoteStatus) {
  // One number holds up to two votes, the first times 1000 plus the second: 3005 is rows 3 and 5.
  // A zero second half is left out, so 3000 is row 3 alone.
  const struct {
    int entry;
    std::vector<int> rows;
  } status[] = {{0, {}}, {-3, {}}, {12, {12}}, {3005, {3, 5}}, {3000, {3}}};
  for (const auto& s : status) EXPECT_EQ(lr::VotedRows(s.entry), s.rows) << s.entry;
  EXPECT_EQ(lr::VoteAfter(0, 2, 1, 0), 2);
  // The earlier vote moves up to the thousands when the second is cast: 2 * 1000 + 4.
  EXPECT_EQ(lr::VoteAfter(2, 4, 2, 1), 2004);
  EXPECT_EQ(lr::VoteAfter(2, 1, 1, 1), std::nullopt);     // the XR vote is cast
  EXPECT_EQ(lr::VoteAfter(2004, 5, 2, 1), std::nullopt);  // both cast
  EXPECT_EQ(lr::VoteAfter(0, 1000, 1, 0), std::nullopt);  // no such row
}

TEST(LotteryRules, WeightedPickSkipsEmptyWeights) {
  EXPECT_EQ(lr::WeightedPick({0, 0}, 5), std::nullopt);
  // The draw is taken modulo the weights' sum, 4 here: 0 to 2 fall on index 1, 3 on index 3, and 6
  // wraps to 2, which is index 1 again.
  EXPECT_EQ(lr::WeightedPick({0, 3, 0, 1}, 0), 1u);
  EXPECT_EQ(lr::WeightedPick({0, 3, 0, 1}, 3), 3u);
  EXPECT_EQ(lr::WeightedPick({0, 3, 0, 1}, 6), 1u);
}

// A pool entry's kind is its row's; it resolves only as a row of the kind's tables (a general's pieces too).
TEST(LotteryRules, PoolEntryKindsAndWhatResolves) {
  using K = lr::PoolEntryKind;
  // The held flag turns row 3 from a general into pieces and leaves row 4 an item. The rows just
  // outside, -1 and 5, have no kind.
  const struct {
    int32_t row;
    bool held;
    std::optional<K> kind;
  } kinds[] = {{0, false, K::General}, {3, false, K::General},    {3, true, K::Pieces},    {4, false, K::Item},
               {4, true, K::Item},     {-1, false, std::nullopt}, {5, false, std::nullopt}};
  for (const auto& c : kinds) EXPECT_EQ(lr::PoolEntryKindOf(c.row, c.held), c.kind) << c.row << " " << c.held;
  EXPECT_EQ(lr::PoolRowKey(2, 4), "2_4");
  EXPECT_EQ(lr::PoolEntryTable(K::General), "ST_Char");
  EXPECT_EQ(lr::PoolEntryTable(K::Pieces), "ST_Item");
  EXPECT_EQ(lr::PoolEntryTable(K::Item), "ST_Item");
  // 1001 a general with his pieces, 4001 a general without, 2101 a material with an ST_Char row, 3801 an item.
  const lr::TableCell cell = [](std::string_view table, int32_t id, std::string_view column) -> std::optional<int64_t> {
    // The values are the rows' Type, which separates a general's pieces (3) from other items.
    const std::map<int32_t, int64_t> items = {{1001, 3}, {2101, 1}, {3801, 2}};
    if (table == "ST_Char") return id == 1001 || id == 4001 || id == 2101 ? std::optional<int64_t>(id) : std::nullopt;
    auto it = items.find(id);
    if (it == items.end()) return std::nullopt;
    return column == "Type" ? it->second : id;
  };
  // A general needs both an ST_Char row and an ST_Item row of Type 3: 4001 lacks the second, and
  // 2101 has one of Type 1. As an item, 2101 resolves all the same.
  const struct {
    K kind;
    int32_t id;
    bool resolves;
  } entries[] = {{K::General, 1001, true},  {K::General, 4001, false}, {K::General, 3801, false},
                 {K::General, 2101, false}, {K::Item, 2101, true},     {K::Item, 3801, true},
                 {K::Item, 4001, false},    {K::Pieces, 1001, true},   {K::Pieces, 2101, false},
                 {K::Item, 999001, false}};
  for (const auto& e : entries)
    EXPECT_EQ(lr::EntryResolves(e.kind, e.id, cell), e.resolves) << static_cast<int>(e.kind) << " " << e.id;
}

TEST(HallRules, FeaturedGeneralBySchedule) {
  const int64_t opened = ParseDisplayDate("2026-01-01 00:00:00").value();
  // A row is a date, a first day, a length in minutes and a general. Rows without a date count
  // days from the opening, which is day 1, and a row's end is excluded: three days from day 1 are
  // over at 00:00 on 4 January, where the next row begins.
  const std::vector<ScheduleRow> rows = {
      {"2026-02-01 12:00:00", 0, 60, 1005},  // dated, one hour
      {"2026-03-01 00:00:00", 0, 60, 0},     // dated with no general: the date search ends
      {"", 1, 3 * 1440, 1001},               // days 1 to 3
      {"", 4, 3 * 1440, 1004},               // days 4 to 6
      {"", 60, 100000, 1023},
  };
  // 1 March is day 31 + 28 + 1 = 60, so once the dated 0 has ended the date search, the row that
  // starts on day 60 applies.
  const struct {
    const char* what;
    const char* at;
    int general;
  } cases[] = {
      {"opening day", "2026-01-01 10:00:00", 1001},
      {"day 4", "2026-01-04 00:00:00", 1004},
      {"day 7: no row", "2026-01-07 00:00:00", 0},
      {"inside the dated hour", "2026-02-01 12:30:00", 1005},
      {"after the dated hour, day 32: no row", "2026-02-01 13:00:00", 0},
      {"a dated 0 stops only the date search", "2026-03-01 00:10:00", 1023},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FeaturedGeneral(rows, ParseDisplayDate(c.at).value(), opened), c.general) << c.what;
  // Display dates are eight hours ahead of UTC, so 08:00 here is midnight UTC.
  EXPECT_EQ(ParseDisplayDate("2026-01-01 08:00:00"), 1767225600);
  EXPECT_EQ(ParseDisplayDate("not a date"), std::nullopt);
}

}  // namespace
