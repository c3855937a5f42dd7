// Whack-a-mole's rules: prices, pace steps, the life floor, the hole rule, check values and the event's hour.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/rules/WhackRules.h"

namespace {

using namespace game::rules::whack;

TEST(WhackRulesTest, TriesCostByTheTriesBoughtAndStopAfterSix) {
  const int32_t prices[] = {20, 50, 50, 100, 100, 200};
  for (int32_t bought = 0; bought < 6; ++bought) EXPECT_EQ(TryPrice(bought), prices[bought]) << bought;
  // Outside 0 to 5 purchases there is no price at all, which differs from a price of zero.
  EXPECT_FALSE(TryPrice(6));
  EXPECT_FALSE(TryPrice(-1));
}

TEST(WhackRulesTest, PaceSpeedsUpEveryTwentySecondsUntilItsFloors) {
  Pace pace;
  std::vector<float> intervals, factors;
  int speedUps = 0;
  for (int tick = 0; tick < 300 * 10; ++tick) {
    // Tick returns true just on a step, with the new interval and factor already in place. Running
    // to 300 s proves that no step follows the eighth.
    if (pace.Tick(0.1f)) {
      ++speedUps;
      intervals.push_back(pace.interval);
      factors.push_back(pace.lifeFactor);
    }
  }
  // This must be an ASSERT, since the lines below index up to element 7.
  ASSERT_EQ(speedUps, 8);  // the factor's last step, after 160 s, ends them
  EXPECT_NEAR(intervals[0], 1.0f, 1e-4);
  EXPECT_NEAR(intervals[1], 0.8f, 1e-4);
  EXPECT_NEAR(intervals[2], 0.64f, 1e-4);
  EXPECT_NEAR(intervals[6], 0.262f, 1e-3);  // from about 0.328 after 140 s
  EXPECT_NEAR(intervals[7], 0.262f, 1e-3);  // below 0.3: no longer shrinks
  EXPECT_NEAR(factors[6], 0.210f, 1e-3);
  // Each step multiplies the factor by 0.8, so eight steps give about 0.168.
  EXPECT_NEAR(factors[7], 0.168f, 1e-3);
}

TEST(WhackRulesTest, MoleLifeHasItsFloor) {
  // Life goes in as milliseconds and comes out as seconds: 300 gives 0.3, raised to the floor of
  // 0.4.
  EXPECT_FLOAT_EQ(MoleLife(300, 1.0f), 0.4f);
  EXPECT_FLOAT_EQ(MoleLife(1500, 1.0f), 1.5f);
  EXPECT_NEAR(MoleLife(1500, 0.8f), 1.2f, 1e-5);
}

TEST(WhackRulesTest, HoleRuleAvoidsRepeatsAndRejectsStrayNumbers) {
  struct Case {
    int32_t number, previous, hole;
  };
  // Numbers 1 to 9 map to holes 0 to 8, and a hole equal to the previous one moves on by one,
  // wrapping after 8. Number 1 after hole 0 gives 1; number 9 after hole 8 gives 0.
  const Case cases[] = {{1, 0, 1}, {2, 0, 1}, {9, 0, 8}, {9, 8, 0}, {5, 3, 4}, {0, 0, -1}, {10, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(HoleFor(c.number, c.previous), c.hole) << c.number << " after " << c.previous;
  // hole number 9 twice in a row: holes 8 then 0
  const int32_t first = HoleFor(9, 4);
  EXPECT_EQ(HoleFor(9, first), 0);
}

TEST(WhackRulesTest, CheckValuesAreSmallAndDependOnTurnRunAndKey) {
  std::set<int32_t> seen;
  for (int32_t turn = 1; turn <= 100; ++turn) {
    const int32_t v = CheckValue(turn, 1003, 777);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 9973);
    seen.insert(v);
  }
  // A few collisions among the 100 turns are tolerated, as the values are confined to 0 to 9972.
  EXPECT_GT(seen.size(), 95u);
  EXPECT_NE(CheckValue(3, 1003, 777), CheckValue(3, 1004, 777));
  EXPECT_NE(CheckValue(3, 1003, 777), CheckValue(3, 1003, 778));
  EXPECT_EQ(CheckValue(3, 1003, 777), CheckValue(3, 1003, 777));
}

TEST(WhackRulesTest, EventHourCountsDownFromTheStart) {
  EXPECT_EQ(EventSecondsLeft(0), 3600);
  EXPECT_EQ(EventSecondsLeft(-1), 3599);
  // Zero seconds left is still a value at the hour's last moment; one second later there is none,
  // so callers must test for presence, not for a nonzero number.
  EXPECT_EQ(EventSecondsLeft(-3600), 0);
  EXPECT_FALSE(EventSecondsLeft(1));
  EXPECT_FALSE(EventSecondsLeft(-3601));
}

}  // namespace
