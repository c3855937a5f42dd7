// Tick calendar arithmetic, the clocks, and the seeded random source.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/Clock.h"
#include "core/Random.h"

namespace core {
namespace {

// Checks tick conversion against fixed instants and a day-by-day sweep, then the wall clocks and
// the seeded random source. Ticks count from the first day of year 1, ten thousand to the
// millisecond, and FromCivil and ToCivil are tested as inverses. WallClock and Random follow one
// pattern: a default instance that a ScopedDefault replaces for the length of a block and then
// restores, so that a test can fix time and chance.
TEST(Ticks, KnownInstants) {
  // Monday is day 1. The year 9999 row lies 9'999 ticks below kMax because its last millisecond
  // spans 10'000 ticks and the row names the first of them.
  struct Case {
    int year, month, day, hour, minute, second, millisecond;
    int64_t ticks;
    int day_of_week;
  } cases[] = {
      {1, 1, 1, 0, 0, 0, 0, 0, 1},                             // a Monday
      {1970, 1, 1, 0, 0, 0, 0, Ticks::kUnixEpoch, 4},          // Thursday
      {2000, 2, 29, 12, 0, 0, 0, 630'874'224'000'000'000, 2},  // leap day, Tuesday
      {2026, 12, 30, 7, 8, 9, 123, 639'342'112'891'230'000, 3},
      {9999, 12, 31, 23, 59, 59, 999, Ticks::kMax - 9'999, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    int64_t ticks = FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
    EXPECT_EQ(ticks, c.ticks);
    CivilTime t = ToCivil(c.ticks);
    EXPECT_EQ(t.year, c.year);
    EXPECT_EQ(t.month, c.month);
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    EXPECT_EQ(t.second, c.second);
    EXPECT_EQ(t.millisecond, c.millisecond);
    EXPECT_EQ(t.day_of_week, c.day_of_week);
  }
  // -1 marks a date that doesn't exist. It can't be mistaken for a result, as real dates start at
  // 0 ticks.
  EXPECT_EQ(FromCivil(2023, 2, 29), -1);
  EXPECT_EQ(FromCivil(2024, 13, 1), -1);
  EXPECT_EQ(FromCivil(0, 1, 1), -1);
  EXPECT_EQ(FormatLongTime(FromCivil(2026, 1, 2, 3, 4, 5)), "03:04:05");
  EXPECT_EQ(FormatDateTime(FromCivil(2026, 1, 2, 13, 4, 5)), "2026-01-02 13:04:05");
  EXPECT_EQ(Ticks::ToUnixMilliseconds(Ticks::FromUnixMilliseconds(1'700'000'000'123)), 1'700'000'000'123);
}

TEST(Ticks, ParsesDateTimeTexts) {
  // Outer spaces, slashes, single digits and missing seconds or time are accepted; an hour without
  // minutes, a 'T' separator or a five-digit year is not.
  const std::pair<std::string_view, int64_t> cases[] = {
      {"2026-01-02 13:04:05", FromCivil(2026, 1, 2, 13, 4, 5)},
      {" 2026/1/2 13:04 ", FromCivil(2026, 1, 2, 13, 4)},
      {"2024-02-29", FromCivil(2024, 2, 29)},
  };
  for (const auto& [text, ticks] : cases) EXPECT_EQ(ParseDateTime(text), std::optional<int64_t>(ticks)) << text;
  for (std::string_view bad : {"", "2026", "2026-01", "2023-02-29", "2026-01-02 25:00", "2026-01-02T13:04",
                               "2026-01-02 13:04:05:01", "20260-01-02", "2026-01-02 13", "abc"})
    EXPECT_FALSE(ParseDateTime(bad)) << bad;
}

TEST(Ticks, EveryDayOfFourCenturiesRoundTrips) {
  int64_t previous = -Ticks::kPerDay;
  for (int year = 1900; year < 2300; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(year, month); ++day) {
        int64_t ticks = FromCivil(year, month, day);
        // The first day has no day before it to compare with. From then on each step must be
        // exactly one day, across the leap year 2000 and the common years 1900, 2100 and 2200.
        if (year > 1900 || month > 1 || day > 1) {
          ASSERT_EQ(ticks - previous, Ticks::kPerDay);
        }
        previous = ticks;
        // The last tick of the day must still belong to it, which shows that ToCivil doesn't round
        // up into the next day.
        CivilTime t = ToCivil(ticks + Ticks::kPerDay - 1);
        ASSERT_EQ(t.year * 10000 + t.month * 100 + t.day, year * 10000 + month * 100 + day);
      }
    }
  }
}

TEST(WallClock, SystemClockIsNearNowAndZoneCanBeOverridden) {
  SystemWallClock clock;
  int64_t unix_now = Ticks::ToUnixSeconds(clock.NowUtcTicks());
  EXPECT_NEAR(static_cast<double>(unix_now), static_cast<double>(std::time(nullptr)), 5.0);
  clock.OverrideLocalOffset(8 * Ticks::kPerHour);
  int64_t utc = clock.NowUtcTicks();
  EXPECT_EQ(clock.ToLocal(utc), utc + 8 * Ticks::kPerHour);
  clock.ClearLocalOffsetOverride();
}

TEST(WallClock, ManualClockIsTheDefaultWhileInstalled) {
  WallClock& original = WallClock::Default();
  // 10:00 UTC at three hours behind is 07:00 local, and the 90 seconds added after installing make
  // it 07:01:30.
  ManualWallClock manual(FromCivil(2026, 5, 1, 10, 0, 0), -3 * Ticks::kPerHour);
  {
    WallClock::ScopedDefault scope(manual);
    EXPECT_EQ(&WallClock::Default(), &manual);
    manual.AdvanceSeconds(90);
    EXPECT_EQ(FormatLongTime(WallClock::Default().NowLocalTicks()), "07:01:30");
  }
  EXPECT_EQ(&WallClock::Default(), &original);
}

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint64_t x = a.NextUInt64();
    EXPECT_EQ(x, b.NextUInt64());
    // One differing draw is enough, since two seeds may agree now and then; after it, c is no
    // longer advanced.
    differs = differs || x != c.NextUInt64();
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.NextInt(0, 1000), b.NextInt(0, 1000));
}

TEST(Random, RangesAreRespectedAndCovered) {
  Random random(1);
  std::map<int, int> counts;
  for (int i = 0; i < 7000; ++i) {
    // The upper bound is exclusive, so -3 to 4 gives seven values and 7000 draws average 1000
    // each. The fixed seed makes the counts the same on each run.
    int value = random.NextInt(-3, 4);
    ASSERT_GE(value, -3);
    ASSERT_LT(value, 4);
    ++counts[value];
  }
  EXPECT_EQ(counts.size(), 7u);
  for (const auto& [value, count] : counts) EXPECT_GT(count, 800) << value;  // ~1000 each
  // An empty or reversed range returns its lower bound.
  EXPECT_EQ(random.NextInt(5, 5), 5);
  EXPECT_EQ(random.NextInt(5, 2), 5);
  EXPECT_EQ(random.NextInt64(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min() + 1),
            std::numeric_limits<int64_t>::min());
  for (int i = 0; i < 1000; ++i) {
    double d = random.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    float f = random.NextFloat(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    // The upper bound is allowed here, unlike for NextDouble, as float rounding can land on it.
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_EQ(random.NextFloat(3.0f, 3.0f), 3.0f);
}

TEST(Random, DefaultCanBeReplacedForTests) {
  Random& original = Random::Default();
  Random seeded(99);
  // A twin with the same seed predicts what the replaced default must draw.
  Random expected(99);
  {
    Random::ScopedDefault scope(seeded);
    EXPECT_EQ(Random::Default().NextInt(0, 1'000'000), expected.NextInt(0, 1'000'000));
  }
  EXPECT_EQ(&Random::Default(), &original);
}

}  // namespace
}  // namespace core
