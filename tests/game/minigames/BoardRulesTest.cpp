// The dice board's rules as tables: places of step totals, the walk's legs and their durations, the model's
// facing, the lap chests' states and pictures; and the vote round's phases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/BoardGameRules.h"
#include "game/rules/LotteryRules.h"

namespace {

namespace bd = game::rules::board;

// A lap's last cell already counts for the next lap: 22 steps give lap 1, cell 22, and 23 give lap
// 1, cell 1. Zero steps share cell 1 with one step, so a player who has not rolled still has a
// cell.
TEST(BoardRules, PlacesOfStepTotals) {
  const struct {
    int steps, lap, cell;
  } cases[] = {{0, 0, 1},  {1, 0, 1},  {7, 0, 7},    {21, 0, 21},  {22, 1, 22},
               {23, 1, 1}, {45, 2, 1}, {219, 9, 21}, {220, 10, 22}};
  for (const auto& c : cases) {
    const bd::Place p = bd::PlaceOf(c.steps);
    EXPECT_EQ(p.lap, c.lap) << c.steps;
    EXPECT_EQ(p.cell, c.cell) << c.steps;
  }
}

TEST(BoardRules, WalkLegsEndAtEachTurningCell) {
  // The end is a running step total, not a cell, so a walk past the start ends at 25 rather than
  // 3. The corner flag is set only where the walk goes on after a turning cell: 3 to 8 stops there
  // and leaves it false. Each step takes half a second, so 20 to 23 lasts 1.5.
  struct Leg {
    int to;
    bool corner;
    float seconds;
  };
  const struct {
    const char* what;
    int from, to;
    std::vector<Leg> legs;
  } cases[] = {
      {"2 by 5: one leg", 2, 7, {{7, false, 2.5f}}},
      {"5 by 6: mirrored at 8", 5, 11, {{8, true, 1.5f}, {11, false, 1.5f}}},
      {"6 by 6: onto the corner 12", 6, 12, {{8, true, 1.0f}, {12, false, 2.0f}}},
      {"7 by 6: past 8 and 12", 7, 13, {{8, true, 0.5f}, {12, true, 2.0f}, {13, false, 0.5f}}},
      {"onto 8 itself", 3, 8, {{8, false, 2.5f}}},
      {"10 by 4: past 12", 10, 14, {{12, true, 1.0f}, {14, false, 1.0f}}},
      {"20 by 5: the start, then cell 3", 20, 25, {{23, true, 1.5f}, {25, false, 1.0f}}},
      {"18 by 5: past 19 onto the start", 18, 23, {{19, true, 0.5f}, {23, false, 2.0f}}},
      {"18 by 6: past 19 and the start", 18, 24, {{19, true, 0.5f}, {23, true, 2.0f}, {24, false, 0.5f}}},
      {"no step", 9, 9, {}},
  };
  for (const auto& c : cases) {
    const std::vector<bd::Leg> legs = bd::WalkLegs(c.from, c.to);
    // A wrong leg count ends the test here, before the loop below indexes the expected legs by the
    // actual size.
    ASSERT_EQ(legs.size(), c.legs.size()) << c.what;
    for (size_t i = 0; i < legs.size(); ++i) {
      EXPECT_EQ(legs[i].to, c.legs[i].to) << c.what << " leg " << i;
      EXPECT_EQ(legs[i].corner, c.legs[i].corner) << c.what << " leg " << i;
      EXPECT_FLOAT_EQ(legs[i].seconds, c.legs[i].seconds) << c.what << " leg " << i;
    }
  }
  // 25 wraps to 25 - 22 = 3, while 22 stays 22 and must not become 0.
  EXPECT_EQ(bd::CellOf(25), 3);
  EXPECT_EQ(bd::CellOf(22), 22);
}

TEST(BoardRules, TheModelFacesBackOnTheFarSide) {
  // Both ends count: 8 and 18 are mirrored, 7 and 19 are not.
  for (int cell = 1; cell <= bd::kCells; ++cell) EXPECT_EQ(bd::Mirrored(cell), cell >= 8 && cell <= 18) << cell;
}

// Chest n needs n laps and is recorded in bit n, not n - 1: with bit 3 set, chest 4 is still
// claimable.
TEST(BoardRules, LapChestStatesAndPictures) {
  const struct {
    int n, laps, bits;
    bd::Chest state;
    std::string sprite;
  } cases[] = {
      {1, 0, 0, bd::Chest::Locked, "bx1"},         {3, 3, 0, bd::Chest::Claimable, "bx1"},
      {4, 4, 0, bd::Chest::Claimable, "bx2"},      {4, 4, 1 << 4, bd::Chest::Opened, "bx2"},
      {4, 4, 1 << 3, bd::Chest::Claimable, "bx2"}, {6, 5, 0, bd::Chest::Locked, "bx2"},
      {7, 10, 0, bd::Chest::Claimable, "bx3"},     {10, 10, 1 << 10, bd::Chest::Opened, "bx3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bd::ChestState(c.n, c.laps, c.bits), c.state) << c.n << " at " << c.laps;
    EXPECT_EQ(bd::ChestSprite(c.n), c.sprite) << c.n;
  }
}

TEST(BoardRules, TheVoteRoundsThreePhases) {
  namespace lr = game::rules::lottery;
  // The span of 3000 splits into three equal phases of 1000.
  const lr::VotePhases p = lr::VotePhasesOf(1000, 4000);
  EXPECT_EQ(p.giftEnd, 2000);
  EXPECT_EQ(p.voteEnd, 3000);
  EXPECT_EQ(p.resultEnd, 4000);
  // An end before the start leaves no negative phase: the checked ends fall back to the start.
  const lr::VotePhases empty = lr::VotePhasesOf(1000, 500);
  EXPECT_EQ(empty.giftEnd, 1000);
  EXPECT_EQ(empty.resultEnd, 1000);
}

}  // namespace
