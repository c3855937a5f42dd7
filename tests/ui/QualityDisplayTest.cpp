// The quality frame family of ProcessNetwork's display members: names, diamonds and row offsets by band, colours.
#include "UiTestSupport.h"

#include "game/protocol/QualityDisplay.h"

namespace ui::test {
namespace {

namespace gp = game::protocol;

struct QualityFixture : UiFixture {
  engine::GameObject* row = nullptr;
  gp::SpriteList diamonds;
  engine::ui::UISprite* bg = nullptr;
  engine::ui::UISprite* frame = nullptr;
  QualityFixture() {
    auto* root = engine::GameObject::Create("Head");
    bg = engine::GameObject::Create("Bg", root)->AddComponent<engine::ui::UISprite>();
    frame = engine::GameObject::Create("Frame", root)->AddComponent<engine::ui::UISprite>();
    row = engine::GameObject::Create("Row", root);
    row->SetLocalPosition({5, 7, 1});
    for (int i = 0; i < 5; ++i)
      diamonds.push_back(engine::GameObject::Create("d" + std::to_string(i), row)->AddComponent<engine::ui::UISprite>());
  }
  int Shown() const {
    int n = 0;
    for (auto* d : diamonds) n += d->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(QualityFixture, FrameMemberByQuality) {
  struct Case {
    int quality;
    const char *bg, *frame, *diamond;
    int shown;
    float rowX;
  };
  const Case cases[] = {
      {0, "bg6", "Frame0", "", 0, 0},       {2, "bg7", "Frame1", "zuan1", 1, 0},
      {5, "bg8", "Frame2", "zuan2", 2, -8}, {9, "bg9", "Frame3", "zuan3", 3, -16},
      {14, "bg10", "Frame4", "zuan4", 4, -28}, {15, "bg15", "Frame5", "", 0, 0},
      {18, "bg15", "Frame5", "zuan5", 3, -18}, {20, "bg15", "Frame5", "zuan5", 5, -36},
      {23, "bg15", "Frame5", "zuan6", 3, -18}, {27, "bg15", "Frame5", "zuan6", 5, -36},
  };
  for (const Case& c : cases) {
    gp::SetQualityFrame(c.quality, bg, frame, diamonds, row);
    EXPECT_EQ(bg->spriteName(), c.bg) << c.quality;
    EXPECT_EQ(frame->spriteName(), c.frame) << c.quality;
    EXPECT_EQ(Shown(), c.shown) << c.quality;
    EXPECT_EQ(row->activeSelf(), c.shown > 0) << c.quality;
    if (c.shown > 0) {
      EXPECT_EQ(diamonds[0]->spriteName(), c.diamond) << c.quality;
      EXPECT_FLOAT_EQ(row->localPosition().x, c.rowX) << c.quality;
      EXPECT_FLOAT_EQ(row->localPosition().y, 7);
    }
  }
  EXPECT_EQ(diamonds[0]->gameObject()->localScale(), (engine::Vector3{21, 21, 1}));  // zuan6 is scaled
  // A negative quality changes nothing.
  gp::SetQualityFrame(-1, bg, frame, diamonds, row);
  EXPECT_EQ(bg->spriteName(), "bg15");
  // Border member: same name on both, its own row offsets.
  gp::SetQualityBorder(14, bg, frame, diamonds, row);
  EXPECT_EQ(bg->spriteName(), "kuang5");
  EXPECT_EQ(frame->spriteName(), "kuang5");
  EXPECT_FLOAT_EQ(row->localPosition().x, -24);
}

TEST_F(QualityFixture, QualityColours) {
  const std::pair<int, std::array<int, 3>> cases[] = {{1, {25, 255, 0}},   {4, {3, 166, 255}}, {9, {255, 0, 255}},
                                                      {10, {230, 180, 0}}, {26, {255, 0, 0}},  {27, {230, 255, 255}},
                                                      {0, {230, 255, 255}}, {-3, {230, 255, 255}}};
  for (const auto& [quality, rgb] : cases) {
    const auto color = gp::PartnerQualityColor(quality);
    EXPECT_FLOAT_EQ(color.r, rgb[0] / 255.0f) << quality;
    EXPECT_FLOAT_EQ(color.g, rgb[1] / 255.0f) << quality;
    EXPECT_FLOAT_EQ(color.b, rgb[2] / 255.0f) << quality;
    EXPECT_FLOAT_EQ(color.a, 1);
  }
}

}  // namespace
}  // namespace ui::test
