// Rules of the displayed generals and the shortcut heads: slot places on wide screens, tints, star rows, idle
// animations and the click depth.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/home/GeneralDisplay.h"

namespace game::home {
namespace {

TEST(GeneralDisplayTest, SlotsWidenOnScreensWiderThanTheDesign) {
  struct Case {
    int32_t slot, width, height;
    std::optional<std::pair<float, float>> place;
  };
  const Case cases[] = {
      {6, 1920, 1080, std::pair<float, float>{420, -175}},      // 1.777... is not wider than 1.78125
      {6, 2340, 1080, std::pair<float, float>{510.9f, -175}},   // f = 2.1667 / 1.78125 = 1.2164
      {1, 2340, 1080, std::pair<float, float>{-46.22f, -181}},  // y never widens
      {5, 960, 640, std::pair<float, float>{-332, -168}},
      {3, 2340, 1080, std::nullopt},  // no slot 3: the row keeps its place
      {0, 1920, 1080, std::nullopt},
      {2, 1920, 0, std::pair<float, float>{138, -127}},  // no screen yet: no widening, no division
  };
  for (const auto& c : cases) {
    auto place = ShowSlotPosition(c.slot, c.width, c.height);
    ASSERT_EQ(place.has_value(), c.place.has_value()) << c.slot << " " << c.width;
    if (!place) continue;
    EXPECT_NEAR(place->first, c.place->first, 0.1f) << c.slot << " " << c.width;
    EXPECT_FLOAT_EQ(place->second, c.place->second);
  }
}

TEST(GeneralDisplayTest, CampTintsStarsAndIdlePoses) {
  EXPECT_EQ(CampTint(0), (Rgba{99, 11, 11, 150}));
  EXPECT_EQ(CampTint(3), (Rgba{29, 104, 43, 150}));
  EXPECT_EQ(CampTint(4), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(CampTint(-1), (Rgba{255, 255, 255, 255}));

  EXPECT_FLOAT_EQ(StarRowX(7, 20), 0);
  EXPECT_FLOAT_EQ(StarRowX(0, 20), 70);  // 3.5 cell widths
  EXPECT_FLOAT_EQ(StarRowX(12, 20), 0);  // a bad star value stays inside the row

  const std::map<int32_t, int32_t> stars = {{30000, 3}, {5, 5}, {70000, 7}, {7, 7}, {10, 10}, {11, 0}};
  for (const auto& [value, shown] : stars) EXPECT_EQ(ShortcutStars(value), shown) << value;

  EXPECT_EQ(IdleAnimation(0, 1), "");
  EXPECT_EQ(IdleAnimation(1, 1), "relex3");
  EXPECT_EQ(IdleAnimation(4, 0), "relex4");
  EXPECT_EQ(IdleAnimation(4, 2), "relex6");
  EXPECT_EQ(IdleAnimation(4, 3), "relex3");
  EXPECT_EQ(IdleAnimation(3, 0), "relex3");
}

TEST(GeneralDisplayTest, ShortcutDepthTakesTheFirstShownHostInOrder) {
  std::map<std::string, float, std::less<>> shown;
  auto depth = [&] {
    return ShortcutDepth([&](std::string_view host) -> std::optional<float> {
      auto it = shown.find(host);
      return it == shown.end() ? std::nullopt : std::optional<float>(it->second);
    });
  };
  EXPECT_FLOAT_EQ(depth(), -250);
  shown["PanelFriends"] = -400;
  EXPECT_FLOAT_EQ(depth(), -650);
  shown["PanelArena"] = -100;  // before the friends in the list
  EXPECT_FLOAT_EQ(depth(), -350);
}

}  // namespace
}  // namespace game::home
