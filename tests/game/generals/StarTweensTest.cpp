// The general menu's constellation headless, called by name: a step lights its line through the line's own tween
// of the star group only, and the reset restarts that group's tweens on every point and line of the pattern holders.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "fixtures/TestFiles.h"
#include "game/generals/GeneralPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
// The menu drives the tweens numbered kStarGroup. The second number only tags tweens that have to
// stay still, so it must differ from the first.
constexpr int kStarGroup = 20, kOtherGroup = 7;

using testfiles::ReadFile;

struct StarTweensTest : ui::test::UiFixture {
  // gtest builds a new fixture for each test, so this set-up runs every time. The panels are
  // registered and the template added before NewInstance asks for the panel by that name.
  StarTweensTest() {
    game::generals::RegisterGeneralPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("PanelPartnerMenu", ReadFile(std::string(QO_SOURCE_DIR) +
                                             "/content/packages/Interface/generals/PanelPartnerMenu.prefab.json"));
    layer = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
    menu = ui::QoScirptBehaviour::NewInstance("PanelPartnerMenu", layer);
  }
  // Gives an empty list when the menu or the holder is missing, so a wrong path fails at the size
  // assertions and not at a null pointer.
  std::vector<engine::GameObject*> Children(const char* path) const {
    std::vector<engine::GameObject*> out;
    if (auto* holder = menu ? menu->gameObject()->FindChild(path) : nullptr)
      for (auto* child : holder->children()) out.push_back(child);
    return out;
  }
  // An object can carry several tweens of one type, as both tests arrange, so the group number
  // decides which one is meant. The first match wins, and null means the group has none.
  template <typename T>
  static T* Tween(engine::GameObject* object, int group) {
    for (auto* tween : object->GetComponents<T>())
      if (tween->tweenGroup == group) return tween;
    return nullptr;
  }
  // The span points into args, which lives until the call returns. The menu is not checked here,
  // hence the ASSERT_NE that opens both tests.
  void Call(std::string_view member, std::vector<Value> args) {
    menu->MemberCall(member, std::span<const Value>(args.data(), args.size()));
  }

  engine::GameObject* layer = nullptr;
  ui::QoScirptBehaviour* menu = nullptr;
};

TEST_F(StarTweensTest, AStepLightsItsLineThroughTheStarGroupTweenOnly) {
  ASSERT_NE(menu, nullptr);
  Call("ShowStarPattern", {Value(3), Value(1)});
  const auto lines = Children("StarPage/StarLines");
  const std::vector<int32_t> pattern = game::generals::StarPatternOf(3).lines;
  ASSERT_LT(static_cast<size_t>(pattern[0]), lines.size());
  engine::GameObject* line = lines[static_cast<size_t>(pattern[0])];
  auto* star = Tween<engine::ui::TweenColor>(line, kStarGroup);
  ASSERT_NE(star, nullptr) << "the line has no tween of the star group";
  auto* other = line->AddComponent<engine::ui::TweenColor>();
  // Same type and same line as the star tween, so only the group number can tell the two apart.
  other->tweenGroup = kOtherGroup;
  // Both start disabled, so finding one enabled afterwards can only come from the step below.
  star->SetEnabled(false);
  other->SetEnabled(false);

  Call("AnimateStarStep", {Value(3), Value(1), Value(2), Value(2), Value(0)});
  EXPECT_TRUE(star->enabled());
  EXPECT_FALSE(other->enabled()) << "a tween of another group ran";
  EXPECT_TRUE(line->activeSelf());
  const auto points = Children("StarPage/StarPoints");
  // A point's child index is the pattern's value plus one, while a line's index is the value
  // itself.
  const size_t lit = static_cast<size_t>(game::generals::StarPatternOf(3).points[1]) + 1;
  ASSERT_LT(lit, points.size());
  EXPECT_EQ(points[lit]->GetComponent<engine::ui::UISprite>()->spriteName(), "ShengXingState03");
}

TEST_F(StarTweensTest, TheResetRestartsTheStarGroupOnEveryPointAndLine) {
  ASSERT_NE(menu, nullptr);
  const auto points = Children("StarPage/StarPoints"), lines = Children("StarPage/StarLines");
  std::vector<engine::ui::TweenScale*> scales;
  for (auto* point : points)
    if (auto* tween = Tween<engine::ui::TweenScale>(point, kStarGroup)) {
      tween->SetEnabled(false);
      point->SetLocalScale({3, 3, 1});
      scales.push_back(tween);
    }
  std::vector<engine::GameObject*> tinted;
  for (auto* line : lines)
    if (Tween<engine::ui::TweenColor>(line, kStarGroup)) {
      // Black stands in for a tint left by an earlier animation. The reset has to put the tween's
      // from colour back.
      line->GetComponent<engine::ui::UISprite>()->SetColor({0, 0, 0, 1});
      tinted.push_back(line);
    }
  // With fewer than two of either kind the loops below would say little about "every", and with
  // none they would pass without checking anything.
  ASSERT_GE(scales.size(), 2u);
  ASSERT_GE(tinted.size(), 2u);
  // points cannot be empty here, since at least two scales were collected from it.
  auto* other = points.back()->AddComponent<engine::ui::TweenScale>();
  other->tweenGroup = kOtherGroup;
  other->SetEnabled(false);

  Call("ResetStarTweens", {});
  // No frame runs between the reset and these checks, so the start value has to be applied by the
  // call itself: a point scaled to 3 is back at from.x at once.
  for (auto* tween : scales) {
    EXPECT_TRUE(tween->enabled()) << tween->gameObject()->name();
    EXPECT_FLOAT_EQ(tween->gameObject()->localScale().x, tween->from.x) << tween->gameObject()->name();
  }
  for (auto* line : tinted)
    EXPECT_EQ(line->GetComponent<engine::ui::UISprite>()->color(),
              Tween<engine::ui::TweenColor>(line, kStarGroup)->from)
        << line->name();
  EXPECT_FALSE(other->enabled()) << "a tween of another group restarted";
}

}  // namespace
