// The map figure's reading of appearance codes and its name colours, and the robbery log's layouts.
#include <gtest/gtest.h>

#include "game/pvp/ArenaLooks.h"
#include "game/pvp/PvpPanels.h"

namespace {

using game::pvp::ArenaAppearance;
using game::pvp::RobberyLogLayout;

TEST(ShipLooks, MapFiguresReadPackedCodesAboveTenMillion) {
  struct Case {
    int32_t code;
    ArenaAppearance look;
  };
  const Case cases[] = {
      {1004, {.general = 1004}},
      {10000, {.general = 10000}},
      {10001, {.general = 10001}},
      {10000000, {.general = 10000000}},  // not above: the code itself
      {312230513, {.general = 1023, .weaponGrade = 10, .skin = 3}},
      {100230012, {.general = 1023, .weaponGrade = 10, .skin = 2}},
      {-5, {.general = 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(game::pvp::DecodeMapFigureAppearance(c.code), c.look) << c.code;
}

TEST(ShipLooks, NameColoursByPowerRatioAndComputerPlayers) {
  struct Case {
    int32_t power, own, uid;
    float red;
  };
  const Case cases[] = {
      {1210, 1000, 5, 250 / 255.0f},   // stronger than 1.2 times: gold
      {1200, 1000, 5, 0},              // 1.2 or less: blue
      {5000, 0, 5, 0},                 // no power of the player's own: no ratio, blue
      {1210, 1000, 100000000, 0.35f},  // a computer player: green
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(game::pvp::MapFigureNameColour(c.power, c.own, c.uid).r, c.red) << c.power << "/" << c.own;
  EXPECT_FLOAT_EQ(game::pvp::MapFigureNameColour(1210, 1000, 100000000).g, 1.0f);
}

TEST(ShipLooks, RobberyLogsPickOneOfThreeLayouts) {
  struct Case {
    int32_t kind;
    bool lost, items;
    RobberyLogLayout layout;
  };
  const Case cases[] = {
      {0, true, false, RobberyLogLayout::Money},  {0, false, true, RobberyLogLayout::Money},
      {1, true, true, RobberyLogLayout::Failed},  {1, false, true, RobberyLogLayout::Items},
      {2, false, false, RobberyLogLayout::Money}, {-1, false, false, RobberyLogLayout::Money},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::pvp::RobberyLogLayoutOf(c.kind, c.lost, c.items), c.layout) << c.kind << c.lost << c.items;
}

}  // namespace
