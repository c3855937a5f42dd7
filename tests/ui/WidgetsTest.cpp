// The client tweens, the single-copy panel base, rows and the star counter, and the UI layers.
#include "UiTestSupport.h"

#include "engine/ui/Grid.h"
#include "ui/ClientTweens.h"
#include "ui/PanelKT.h"

namespace ui::test {
namespace {

using WidgetFixture = UiFixture;

TEST_F(WidgetFixture, CountersRoundUpAndInstantBeginsApplyTheEnd) {
  auto* object = engine::GameObject::Create("Count");
  auto* label = object->AddComponent<engine::ui::UILabel>();
  auto* tween = object->AddComponent<TweenNumberClient>();
  tween->Sample(0.5f, false);
  EXPECT_EQ(label->text(), "+50");
  tween->Sample(0.001f, false);
  EXPECT_EQ(label->text(), "+1");
  tween->Sample(0, false);
  EXPECT_EQ(label->text(), "+0");
  TweenNumberClient::Begin(object, 0, 7);
  EXPECT_EQ(label->text(), "+7");
  EXPECT_FALSE(tween->enabled());

  auto* bar = engine::GameObject::Create("Fill");
  auto* sprite = bar->AddComponent<engine::ui::UISprite>();
  sprite->SetFillAmount(0.25f);
  auto* fill = TweenFillAmount::Begin(bar, 1, 1);
  EXPECT_FLOAT_EQ(fill->from, 0.25f);
  Seconds(1.2);
  EXPECT_FLOAT_EQ(sprite->fillAmount(), 1);
  // A tween without its widget reports it and stops.
  core::LogSink::Capture log;
  auto* empty = engine::GameObject::Create("Empty")->AddComponent<TweenFillAmount>();
  empty->Sample(0.5f, false);
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "TweenFillAmount needs a sprite"));
  EXPECT_FALSE(empty->enabled());
}

TEST_F(WidgetFixture, CircleAndEulerTweens) {
  auto* object = engine::GameObject::Create("Orbit");
  auto* circle = TweenCirclePosition::Begin(object, 1, 90, 450);
  EXPECT_NEAR(object->localPosition().x, 100, 1e-3);
  EXPECT_NEAR(object->localPosition().y, 0, 1e-3);
  EXPECT_NEAR(object->localPosition().z, 0, 1e-3);
  circle->Sample(0.25f, false);  // 180 degrees: straight below, depth -radius/10
  EXPECT_NEAR(object->localPosition().y, -100, 1e-3);
  EXPECT_NEAR(object->localPosition().z, -10, 1e-3);
  circle->Sample(1, true);
  EXPECT_NEAR(object->localPosition().x, 100, 1e-3);

  object->SetLocalEulerAngles({0, 0, 350});
  auto* turn = TweenEulerAngle::Begin(object, 1, {0, 0, 10});
  turn->Sample(0.5f, false);
  EXPECT_NEAR(object->localEulerAngles().z, 180, 1e-3);  // angles blend as plain numbers
}

TEST_F(WidgetFixture, DigitSpritesShowTheNumberAndHideTheRest) {
  auto* object = engine::GameObject::Create("Digits");
  object->AddComponent<engine::ui::UIGrid>();
  std::vector<engine::ui::UISprite*> sprites;
  for (int i = 0; i < 3; ++i)
    sprites.push_back(engine::GameObject::Create("d" + std::to_string(i), object)->AddComponent<engine::ui::UISprite>());
  auto* tween = object->AddComponent<TweenNumberSprite>();
  tween->SetCurrentNumber(1234);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sprites[i]->spriteName(), "num" + std::to_string(i + 1));
    EXPECT_TRUE(sprites[i]->gameObject()->activeSelf());
  }
  tween->SetCurrentNumber(7);
  EXPECT_EQ(sprites[0]->spriteName(), "num7");
  EXPECT_FALSE(sprites[1]->gameObject()->activeSelf());
  EXPECT_FALSE(sprites[2]->gameObject()->activeSelf());
}

TEST_F(WidgetFixture, StarCounter) {
  auto* object = engine::GameObject::Create("Stars");
  auto* stars = object->AddComponent<XinNum>();
  for (int i = 0; i < XinNum::MAX_XIN_COUNT; ++i)
    stars->xins[i] = engine::GameObject::Create("s" + std::to_string(i), object)->AddComponent<engine::ui::UISprite>();
  const std::pair<int, int> cases[] = {{3, 3}, {0, 0}, {-2, 0}, {5, 5}, {9, 5}};
  for (auto [value, shown] : cases) {
    stars->SetXin(value);
    int active = 0;
    for (auto& star : stars->xins) active += star.Get()->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, shown) << value;
    EXPECT_EQ(stars->xin(), value);
  }
}

class PanelSingle final : public PanelKT<PanelSingle> {
  QO_COMPONENT(PanelSingle)
};

TEST_F(WidgetFixture, SingleCopyPanelsFromBuiltInTemplates) {
  engine::ClassRegistry::Instance().RegisterComponent<PanelSingle>();
  auto* layers = engine::GameObject::Create("Layers");
  auto* manager = layers->AddComponent<QoUIManager>();
  manager->goAllMainPanel = engine::GameObject::Create("AllMain", layers);
  Frame();
  ASSERT_EQ(QoUIManager::instance.Get(), manager);
  // A missing template shows nothing; the built-in tip template has no PanelSingle: nothing is recorded.
  EXPECT_EQ(PanelSingle::Show("NoSuchPanel"), nullptr);
  EXPECT_EQ(PanelSingle::Show("OneTipsBox"), nullptr);
  EXPECT_EQ(PanelSingle::instance(), nullptr);
  EXPECT_EQ(PanelSingle::Show("../OneTipsBox"), nullptr);
  PanelSingle::Hide();  // nothing live: nothing happens
}

TEST_F(WidgetFixture, LayersWithTheBattleGuard) {
  RegisterRecordingPanel("PanelRec");
  AddTemplate("BattleField", PanelJson("BattleField", "PanelRec"));
  auto* layers = engine::GameObject::Create("Layers");
  auto* manager = layers->AddComponent<QoUIManager>();
  auto* main = engine::GameObject::Create("Main", layers);
  manager->goPanelMain = main;
  Frame();
  QoUIManager::HideLayer(QoUIManager::PanelType::Main);
  EXPECT_FALSE(main->activeSelf());
  ASSERT_NE(QoScirptBehaviour::ShowHotUpdatePanel("BattleField", layers), nullptr);
  QoUIManager::ShowLayer(QoUIManager::PanelType::Main, true);
  EXPECT_FALSE(main->activeSelf());  // the city stays hidden during a battle
  QoScirptBehaviour::FindHotUpdatePanel("BattleField")->gameObject()->SetActive(false);
  QoUIManager::ShowLayer(QoUIManager::PanelType::Main, true);
  EXPECT_TRUE(main->activeSelf());
  QoUIManager::ShowLayer(static_cast<QoUIManager::PanelType>(9), true);  // out of range: nothing
}

}  // namespace
}  // namespace ui::test
