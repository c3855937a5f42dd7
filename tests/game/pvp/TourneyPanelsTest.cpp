// The tournament entry's phase texts and countdown keys, and the stage rows' looks and bars by phase.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/pvp/PvpPanels.h"

namespace {

using game::pvp::TourneyStageLook;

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

TEST(TourneyPanels, StageBarsFillOverTheLastMinutesOfTheirCountdown) {
  std::map<std::string, int32_t> left;
  auto seconds = [&](std::string_view key) {
    auto it = left.find(std::string(key));
    return it == left.end() ? 0 : it->second;
  };
  left["1"] = 75600;
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(0, 1, seconds), 0.0f) << "more than 21 hours left";
  left["1"] = 37800;
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(0, 1, seconds), 0.5f);
  left["3"] = 300;
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(1, 3, seconds), 0.5f);
  left["3"] = 900;
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(1, 3, seconds), 0.0f);
  left["5"] = 150;
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(1, 6, seconds), 0.75f) << "results count down with the fights";
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(1, 9, seconds), 1.0f) << "over";
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(3, 9, seconds), 0.0f) << "not yet";
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(2, 8, seconds), 1.0f) << "an expired countdown";
  EXPECT_FLOAT_EQ(game::pvp::TourneyStageFill(9, 1, seconds), 1.0f);
}

}  // namespace
