// The arena's prices, reach and reward marks, and the ranked title rule, as tables of cases.
#include <gtest/gtest.h>

#include "game/rules/ArenaRules.h"

namespace {

namespace arena = game::rules::arena;

TEST(ArenaRulesTest, ChallengePricesGrowWithThePurchasesOfTheDay) {
  const int32_t expected[] = {10, 15, 20, 30, 40, 55, 90, 105};
  for (int32_t bought = 0; bought < 8; ++bought)
    EXPECT_EQ(arena::BuyChallengesPrice(bought), expected[bought]) << bought;
}

// An own rank of 20 or better reaches every row; from 21 on, twice the row's rank must exceed the
// own rank. Rank 21 on row 11 passes because 22 > 21, while rank 22 on row 11 fails because 22 is
// not greater than 22.
TEST(ArenaRulesTest, TheTopTwentyReachEveryoneTheOthersBelowTwiceTheRank) {
  struct Case {
    int32_t own, row;
    bool reach;
  };
  const Case cases[] = {{15, 1, true},  {20, 1, true},   {100, 51, true},   {100, 50, false},
                        {21, 11, true}, {22, 11, false}, {3001, 2000, true}};
  for (const Case& c : cases) EXPECT_EQ(arena::InReach(c.own, c.row), c.reach) << c.own << " on " << c.row;
}

TEST(ArenaRulesTest, RewardMarksFindAReachedUnclaimedThreshold) {
  // A set bit means the mark at that index is claimed. With bits 0 to 3 set, index 4 is the first
  // left at score 10.
  EXPECT_EQ(arena::FirstClaimableScore(10, 0b1111), 4);
  EXPECT_EQ(arena::FirstClaimableScore(10, 0b11111), -1);
  EXPECT_EQ(arena::FirstClaimableScore(5, 0), 0);
  EXPECT_EQ(arena::FirstClaimableRank(25, 0), 19);
  EXPECT_EQ(arena::FirstClaimableRank(3001, 0), -1);
  // Rank 25 does not reach indexes 0 to 4, so their clear bits yield nothing.
  EXPECT_EQ(arena::FirstClaimableRank(25, 0b11111111111111100000), -1);
  EXPECT_EQ(arena::TopIndex(3000), 19);
  EXPECT_EQ(arena::TopIndex(6), 2);
  EXPECT_EQ(arena::TopIndex(7), -1);
}

TEST(ArenaRulesTest, RankedPointsGiveTitleGradeAndStars) {
  struct Case {
    int32_t points;
    arena::TitleGrade out;
  };
  // Zero points is the one case with no stars; elsewhere a new title opens at one star. Title 8
  // starts at 87, so 100 points give 100 - 86 = 14 stars.
  const Case cases[] = {{0, {1, 1, 0}},  {3, {1, 1, 3}},  {4, {1, 2, 1}},   {6, {1, 2, 3}},  {7, {1, 3, 1}},
                        {9, {1, 3, 3}},  {10, {2, 1, 1}}, {15, {2, 2, 3}},  {22, {4, 1, 1}}, {46, {5, 4, 4}},
                        {66, {6, 5, 4}}, {67, {7, 1, 1}}, {86, {7, 1, 20}}, {87, {8, 1, 1}}, {100, {8, 1, 14}}};
  for (const Case& c : cases) {
    const arena::TitleGrade got = arena::RankedTitle(c.points);
    EXPECT_EQ(got, c.out) << c.points << ": " << got.title << "/" << got.grade << "/" << got.stars;
  }
}

}  // namespace
