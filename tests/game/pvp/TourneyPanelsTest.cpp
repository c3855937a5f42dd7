// The tournament entry's phase texts and countdown keys, and the stage rows' looks and bars by phase.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/pvp/PvpPanels.h"

namespace {

using game::pvp::TourneyStageLook;

// Several phases borrow the key of the one before: 6 counts down with "5", 16 with "15" and 21
// with "20", along with its title and prefix. Phases without a title, such as 0 and 4, still have
// a key of their own. Only the round titles carry a round number, so phases 2, 12 and 17 give 1, 3
// and 4 and the other rows give 0.
TEST(TourneyPanels, EachPhaseHasItsTitlePrefixAndCountdownKey) {
  struct Case {
    int32_t phase;
    const char* title;
    const char* prefix;
    int32_t round;
    const char* countdown;
  };
  const Case cases[] = {
      {0, "", "", 0, "0"},
      {1, "MSG_TOURNEY_TITLE_1", "MSG_TOURNEY_PREFIX_1", 0, "1"},
      {2, "MSG_TOURNEY_TITLE_ROUND", "MSG_TOURNEY_PREFIX_ROUND", 1, "2"},
      {3, "MSG_TOURNEY_TITLE_3", "MSG_TOURNEY_PREFIX_3", 0, "3"},
      {4, "", "", 0, "4"},
      {5, "MSG_TOURNEY_TITLE_5", "MSG_TOURNEY_PREFIX_5", 0, "5"},
      {6, "MSG_TOURNEY_TITLE_5", "MSG_TOURNEY_PREFIX_5", 0, "5"},
      {12, "MSG_TOURNEY_TITLE_ROUND", "MSG_TOURNEY_PREFIX_ROUND", 3, "12"},
      {16, "MSG_TOURNEY_TITLE_15", "MSG_TOURNEY_PREFIX_15", 0, "15"},
      {17, "MSG_TOURNEY_TITLE_ROUND", "MSG_TOURNEY_PREFIX_ROUND", 4, "17"},
      {19, "MSG_TOURNEY_TITLE_OVER", "", 0, "19"},
      {21, "MSG_TOURNEY_TITLE_20", "MSG_TOURNEY_PREFIX_20", 0, "20"},
      {22, "MSG_TOURNEY_TITLE_OVER", "", 0, "22"},
      {255, "MSG_TOURNEY_TITLE_CLOSED", "", 0, "255"},
  };
  for (const Case& c : cases) {
    const auto text = game::pvp::TourneyPhaseTitle(c.phase);
    EXPECT_EQ(text.title, c.title) << c.phase;
    EXPECT_EQ(text.prefix, c.prefix) << c.phase;
    EXPECT_EQ(text.round, c.round) << c.phase;
    EXPECT_EQ(game::pvp::TourneyCountdownKey(c.phase), c.countdown) << c.phase;
  }
}

// Row 1 runs through its looks in phases 2 to 7, and row 2 repeats them five phases later:
// FirstWord comes at 3 for row 1 and at 8 for row 2. Row 4 is fifteen later, at 18. A stage
// outside the table, such as 7, reads Unchanged whatever the phase.
TEST(TourneyPanels, StageRowsLookByPhase) {
  struct Case {
    int32_t stage, phase;
    TourneyStageLook look;
  };
  const Case cases[] = {
      {0, 1, TourneyStageLook::Qualifying}, {0, 3, TourneyStageLook::QualifyingOver},
      {1, 1, TourneyStageLook::NotOpen},    {1, 2, TourneyStageLook::Unchanged},
      {1, 3, TourneyStageLook::FirstWord},  {1, 4, TourneyStageLook::Unchanged},
      {1, 5, TourneyStageLook::SecondWord}, {1, 6, TourneyStageLook::SecondWord},
      {1, 7, TourneyStageLook::Over},       {2, 6, TourneyStageLook::NotOpen},
      {2, 7, TourneyStageLook::Unchanged},  {2, 8, TourneyStageLook::FirstWord},
      {2, 12, TourneyStageLook::Over},      {4, 16, TourneyStageLook::NotOpen},
      {4, 18, TourneyStageLook::FirstWord}, {4, 21, TourneyStageLook::SecondWord},
      {4, 22, TourneyStageLook::Over},      {7, 30, TourneyStageLook::Unchanged},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::pvp::TourneyStageState(c.stage, c.phase), c.look) << c.stage << "/" << c.phase;
}

// The fill is 1 minus the seconds left over the window's length, held at 0 from below. The window
// is 75600 seconds for qualifying and 600 for the round countdowns checked here.
TEST(TourneyPanels, StageBarsFillOverTheLastMinutesOfTheirCountdown) {
  std::map<std::string, int32_t> left;
  // Reads left by reference, so each change below is seen by the next call. A key that is absent
  // gives 0, the same as a countdown that ran out.
  auto seconds = [&](std::string_view key) {
    // The map's default comparison takes no string_view, hence the temporary string.
    auto it = left.find(std::string(key));
    return it == left.end() ? 0 : it->second;
  };
  // 75600 seconds are exactly 21 hours, the whole window, so the bar is just empty; half of it,
  // 37800, gives 0.5.
  left["1"] = 75600;
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(0, 1, seconds), 0.0f) << "more than 21 hours left";
  left["1"] = 37800;
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(0, 1, seconds), 0.5f);
  left["3"] = 300;
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(1, 3, seconds), 0.5f);
  // 900 seconds exceed the 600 of the window: 1 - 900/600 would be -0.5, and the bar stays at 0.
  left["3"] = 900;
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(1, 3, seconds), 0.0f);
  // Phase 6 has no countdown of its own and reads key "5": 1 - 150/600 = 0.75.
  left["5"] = 150;
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(1, 6, seconds), 0.75f) << "results count down with the fights";
  // Outside its own phases a row ignores the countdown: stage 1 is full and stage 3 empty in the
  // same phase 9.
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(1, 9, seconds), 1.0f) << "over";
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(3, 9, seconds), 0.0f) << "not yet";
  // The map has no entry for this countdown, so seconds gives 0 and the bar is full.
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(2, 8, seconds), 1.0f) << "an expired countdown";
  // A stage number beyond the rows counts as full.
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(9, 1, seconds), 1.0f);
}

}  // namespace

namespace {

// The sixteen bets lie in one row: eight of round 1 at 0 to 7, four of round 2 from 8, two of
// round 3 from 12 and the last two at 14 and 15. Each takes two odds with west first, so the west
// index is twice the bet index: round 2 group 4 is 8 + 3 = 11, odds 22. A round without matches
// gives -1 for both.
TEST(TourneyPanels, MatchRowsFindTheirBetGroupsOddsAndBracketNumbers) {
  struct Case {
    int32_t round, group, betIndex, westOdds;
  };
  const Case cases[] = {{1, 1, 0, 0},   {1, 8, 7, 14},  {2, 1, 8, 16},  {2, 4, 11, 22},
                        {3, 2, 13, 26}, {4, 1, 14, 28}, {4, 2, 15, 30}, {5, 1, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(game::pvp::TourneyBetIndex(c.round, c.group), c.betIndex) << c.round << "/" << c.group;
    EXPECT_EQ(game::pvp::TourneyWestOddsIndex(c.round, c.group), c.westOdds) << c.round << "/" << c.group;
  }
  // The watched match by the phase, not the row's round.
  EXPECT_EQ(game::pvp::TourneyMatchNumber(6, 3), 3);
  // Match numbers count from 1 across the rounds: phase 11 lies in round 2, after eight matches,
  // so group 3 is 8 + 3 = 11. Phase 21 adds 14, so group 2 is 16.
  EXPECT_EQ(game::pvp::TourneyMatchNumber(11, 3), 11);
  EXPECT_EQ(game::pvp::TourneyMatchNumber(21, 2), 16);
  // The bet popup's group of a stage's match; stage 4 match 3 keeps the one before.
  EXPECT_EQ(game::pvp::TourneyPopupGroup(1, 5, 0), 5);
  // Popup groups also count from 1: two matches follow the twelve of rounds 1 and 2, so stage 3
  // match 2 is 12 + 2 = 14.
  EXPECT_EQ(game::pvp::TourneyPopupGroup(3, 2, 0), 14);
  EXPECT_EQ(game::pvp::TourneyPopupGroup(4, 2, 0), 16);
  EXPECT_EQ(game::pvp::TourneyPopupGroup(4, 3, 7), 7);
  EXPECT_EQ(game::pvp::TourneyPopupGroup(4, 3, 0), 0);
}

TEST(TourneyPanels, ARoundsMatchesPairTheSidesThatWentOn) {
  // Ids run from 1 and slots from 0, so id 1 sits in slot 0; the pairs checked below hold ids, and
  // 0 there stands for a side not known yet.
  std::map<int32_t, game::pvp::TourneySeat> seats;
  for (int32_t slot = 0; slot < 16; ++slot) seats[slot + 1] = {slot, 0, {}};
  auto round1 = game::pvp::TourneyRoundMatches(seats, 1);
  ASSERT_EQ(round1.size(), 8u);
  EXPECT_EQ(round1[0], std::make_pair(1, 2));
  EXPECT_EQ(round1[7], std::make_pair(15, 16));
  // The lower slot of each first-round match won.
  for (auto& [id, seat] : seats) seat.results[0] = seat.slot % 2 == 0 ? 2 : 1;
  auto round2 = game::pvp::TourneyRoundMatches(seats, 2);
  ASSERT_EQ(round2.size(), 4u);
  EXPECT_EQ(round2[0], std::make_pair(1, 3));
  EXPECT_EQ(round2[3], std::make_pair(13, 15));
  auto round4 = game::pvp::TourneyRoundMatches(seats, 4);
  ASSERT_EQ(round4.size(), 2u);
  EXPECT_EQ(round4[0], std::make_pair(0, 0)) << "not known yet";
  // Index 2 is round 3: its two winners make the first pair of round 4, while the second pair is
  // found by the final codes set next.
  seats[1].results[2] = 2;
  seats[9].results[2] = 2;
  seats[5].finalCode = 3;
  seats[13].finalCode = 44;
  round4 = game::pvp::TourneyRoundMatches(seats, 4);
  EXPECT_EQ(round4[0], std::make_pair(1, 9));
  EXPECT_EQ(round4[1], std::make_pair(5, 13));
}

}  // namespace

namespace {

TEST(TourneyPanels, BetOutcomesAndOddsFollowTheResultsAndTheBracket) {
  std::vector<int32_t> odds(32);
  // Each entry holds 100 plus its own index, so the odds returned tell which place was read: 118
  // means index 18.
  for (int32_t i = 0; i < 32; ++i) odds[static_cast<size_t>(i)] = 100 + i;
  // Slot 5 won rounds 1 and 2, lost round 3 and has no fourth result.
  game::pvp::TourneyEntrant e{77, 5, 0, {2, 2, 1, 0}};
  EXPECT_EQ(game::pvp::TourneyBetOutcome(e, 1, 5), 0) << "open while round 1 fights";
  EXPECT_EQ(game::pvp::TourneyBetOutcome(e, 1, 6), 2);
  EXPECT_EQ(game::pvp::TourneyBetOutcome(e, 3, 16), 1);
  // Each round halves the slot and starts after the rounds before it: 5, then 16 + 5/2 = 18, then
  // 24 + 5/4 = 25, with integer division.
  EXPECT_EQ(game::pvp::TourneyOddsOf(e, 1, odds), 105);
  EXPECT_EQ(game::pvp::TourneyOddsOf(e, 2, odds), 118);
  EXPECT_EQ(game::pvp::TourneyOddsOf(e, 3, odds), 125);
  EXPECT_EQ(game::pvp::TourneyOddsOf(e, 4, odds), 0) << "lost round 3";
  // The last match is judged by finalCode and not by results: 33 is a win with odds at index 30,
  // 44 a loss at 31. The outcome stays open through phase 20 and shows from 21.
  e.finalCode = 33;
  EXPECT_EQ(game::pvp::TourneyBetOutcome(e, 5, 20), 0);
  EXPECT_EQ(game::pvp::TourneyBetOutcome(e, 5, 21), 2);
  EXPECT_EQ(game::pvp::TourneyOddsOf(e, 5, odds), 130);
  e.finalCode = 44;
  EXPECT_EQ(game::pvp::TourneyBetOutcome(e, 5, 21), 1);
  EXPECT_EQ(game::pvp::TourneyOddsOf(e, 5, odds), 131);
  EXPECT_EQ(game::pvp::TourneyOddsOf(e, 5, {}), 0) << "no odds read 0";
  // Slots end at 15. Without a bound, slot 16 would read 16 + 16/2 = 24, an entry that belongs to
  // round 3.
  e.slot = 16;
  EXPECT_EQ(game::pvp::TourneyOddsOf(e, 2, odds), 0) << "a slot past the bracket";
}

// Type 1 is divided by 10000 for display, so 10000000 shows 1000; type 19 is shown as stored, even
// at 10000.
TEST(TourneyPanels, StakeTextsShowMoneyInItsUnitsAndVouchersAsStoredByTheirGroupsStage) {
  struct Case {
    int32_t type, stake;
    const char* key;
    int64_t shown;
  } cases[] = {
      {1, 10000, "MSG_WANZHEDAHUI_RANK_TOUZHU_MONEY_TYPE_1", 1},
      {1, 10000000, "MSG_WANZHEDAHUI_RANK_TOUZHU_MONEY_TYPE_1", 1000},
      {19, 10, "MSG_WANZHEDAHUI_RANK_TOUZHU_MONEY_TYPE_2", 10},
      {19, 10000, "MSG_WANZHEDAHUI_RANK_TOUZHU_MONEY_TYPE_2", 10000},
  };
  for (const Case& c : cases) {
    const game::pvp::TourneyStakeText text = game::pvp::TourneyStake(c.type, c.stake);
    EXPECT_EQ(text.key, c.key) << c.type << " " << c.stake;
    EXPECT_EQ(text.shown, c.shown) << c.type << " " << c.stake;
  }
  // Entries are the bet indexes counted from 0. The last two split: 14 belongs to stage 4 and 15
  // to stage 5, although both are matches of round 4.
  const std::map<int32_t, int32_t> stages = {{0, 1}, {7, 1}, {8, 2}, {11, 2}, {12, 3}, {13, 3}, {14, 4}, {15, 5}};
  for (const auto& [entry, stage] : stages) EXPECT_EQ(game::pvp::TourneyBetStage(entry), stage) << entry;
}

}  // namespace
