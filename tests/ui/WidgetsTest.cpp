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
  // The expected texts fit a default range of 0 to 100: half gives 50, a thousandth gives 0.1 and
  // is shown as 1, and exactly 0 stays 0.
  tween->Sample(0.5f, false);
  EXPECT_EQ(label->text(), "+50");
  tween->Sample(0.001f, false);
  EXPECT_EQ(label->text(), "+1");
  tween->Sample(0, false);
  EXPECT_EQ(label->text(), "+0");
  // A duration of zero writes the end value within Begin itself, before a frame has run. That
  // tween is disabled afterwards shows that Begin took up the component already on the object.
  TweenNumberClient::Begin(object, 0, 7);
  EXPECT_EQ(label->text(), "+7");
  EXPECT_FALSE(tween->enabled());

  auto* bar = engine::GameObject::Create("Fill");
  auto* sprite = bar->AddComponent<engine::ui::UISprite>();
  // Set before Begin, which takes the sprite's present fill as the start of the tween.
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
  // The angle is counted clockwise from the top on a radius of 100, so 90 degrees is x 100, y 0.
  // The run from 90 to 450 is one full turn: a quarter of it adds 90 degrees, and its end falls on
  // the starting point again.
  auto* circle = TweenCirclePosition::Begin(object, 1, 90, 450);
  EXPECT_NEAR(object->localPosition().x, 100, 1e-3);
  EXPECT_NEAR(object->localPosition().y, 0, 1e-3);
  EXPECT_NEAR(object->localPosition().z, 0, 1e-3);
  circle->Sample(0.25f, false);  // 180 degrees: straight below, depth -radius/10
  EXPECT_NEAR(object->localPosition().y, -100, 1e-3);
  EXPECT_NEAR(object->localPosition().z, -10, 1e-3);
  circle->Sample(1, true);
  EXPECT_NEAR(object->localPosition().x, 100, 1e-3);

  // The start angle comes from the object, so it is set before Begin. Halfway from 350 to 10 is
  // (350 + 10) / 2 = 180, where the short way round would give 0.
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
    sprites.push_back(
        engine::GameObject::Create("d" + std::to_string(i), object)->AddComponent<engine::ui::UISprite>());
  auto* tween = object->AddComponent<TweenNumberSprite>();
  // The three sprites take the leading digits 1, 2 and 3 from the left; the fourth digit has no
  // sprite and is dropped.
  tween->SetCurrentNumber(1234);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sprites[i]->spriteName(), "num" + std::to_string(i + 1));
    EXPECT_TRUE(sprites[i]->gameObject()->activeSelf());
  }
  // Sprites beyond the last digit are deactivated, so nothing of the longer number before stays
  // visible.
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
  // Each pair is the value set and the number of stars expected to be active. Values out of range
  // are limited for display only: -2 shows none and 9 shows five, while xin() still returns -2 and
  // 9.
  const std::pair<int, int> cases[] = {{3, 3}, {0, 0}, {-2, 0}, {5, 5}, {9, 5}};
  for (auto [value, shown] : cases) {
    stars->SetXin(value);
    int active = 0;
    for (auto& star : stars->xins) active += star.Get()->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, shown) << value;
    EXPECT_EQ(stars->xin(), value);
  }
}

// The class hands itself to its base template, so static state in that base exists once for this
// class and is not shared with other panels.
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

// The battle scene's template is "PanelBattle"; its object is named "BattleField", as the guard knows it.
TEST_F(WidgetFixture, LayersWithTheBattleGuard) {
  RegisterRecordingPanel("PanelRec");
  AddTemplate("PanelBattle", PanelJson("BattleField", "PanelRec"));
  auto* layers = engine::GameObject::Create("Layers");
  auto* manager = layers->AddComponent<QoUIManager>();
  auto* main = engine::GameObject::Create("Main", layers);
  manager->goPanelMain = main;
  Frame();
  // Hiding comes first, so that main is inactive until a later call really shows it and a refused
  // ShowLayer can be told from a granted one.
  QoUIManager::HideLayer(QoUIManager::PanelType::Main);
  EXPECT_FALSE(main->activeSelf());
  ASSERT_NE(QoScirptBehaviour::ShowHotUpdatePanel("PanelBattle", layers), nullptr);
  QoUIManager::ShowLayer(QoUIManager::PanelType::Main, true);
  EXPECT_FALSE(main->activeSelf());  // the city stays hidden during a battle
  // The battle panel is deactivated, not destroyed. The guard lifts all the same, so it goes by
  // the object being active and not by its existence.
  QoScirptBehaviour::FindHotUpdatePanel("PanelBattle")->gameObject()->SetActive(false);
  QoUIManager::ShowLayer(QoUIManager::PanelType::Main, true);
  EXPECT_TRUE(main->activeSelf());
  QoUIManager::ShowLayer(static_cast<QoUIManager::PanelType>(9), true);  // out of range: nothing
}

}  // namespace
}  // namespace ui::test

#include "ui/ButtonsAndGrids.h"

namespace ui::test {
namespace {

TEST_F(WidgetFixture, GridsLayOutTheirListSkippingOrKeepingInactiveEntries) {
  struct Case {
    // Selects QoGOGrid, which gives inactive entries a cell too, instead of KTGrid.
    bool keepGaps;
    KTGrid::Arrangement arrangement;
    int maxPerLine;
    int inactive;  // index of an inactive entry, or -1
    std::vector<std::pair<float, float>> expected;
  };
  using A = KTGrid::Arrangement;
  // Cells are 200 apart and rows run downward. With three to a line, entry 3 starts the second row
  // at (0, -200); a limit of 0 means one unbroken line. With entry 1 inactive, the plain grid
  // leaves it at (-1, -1) and gives its cell at x 200 to entry 2, while the gap-keeping grid puts
  // entry 1 at 200 and entry 2 at 400.
  const Case cases[] = {
      {false, A::Horizontal, 3, -1, {{0, 0}, {200, 0}, {400, 0}, {0, -200}, {200, -200}}},
      {false, A::Vertical, 0, -1, {{0, 0}, {0, -200}, {0, -400}, {0, -600}, {0, -800}}},
      {false, A::Horizontal, 0, 1, {{0, 0}, {-1, -1}, {200, 0}, {400, 0}, {600, 0}}},
      {true, A::Horizontal, 0, 1, {{0, 0}, {200, 0}, {400, 0}, {600, 0}, {800, 0}}},
  };
  for (const Case& c : cases) {
    auto* root = engine::GameObject::Create("Grid");
    KTGrid* grid = c.keepGaps ? root->AddComponent<QoGOGrid>() : root->AddComponent<KTGrid>();
    grid->arrangement = c.arrangement;
    grid->maxPerLine = c.maxPerLine;
    std::vector<engine::GameObject*> items;
    for (int i = 0; i < 5; ++i) {
      items.push_back(engine::GameObject::Create("i" + std::to_string(i), root));
      // A start of (-1, -1, 3) lies on no cell, so entries the layout has not touched can be
      // recognised, and the depth of 3 has to come through unchanged.
      items.back()->SetLocalPosition({-1, -1, 3});
      grid->AddChild(items.back());
    }
    grid->AddChild(items[0]);  // already listed: ignored
    grid->AddChild(nullptr);
    if (c.inactive >= 0) items[c.inactive]->SetActive(false);
    grid->Reposition();  // before the start: only asks
    EXPECT_FLOAT_EQ(items[0]->localPosition().x, -1);
    Frame();
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_FLOAT_EQ(items[i]->localPosition().x, c.expected[i].first) << i;
      EXPECT_FLOAT_EQ(items[i]->localPosition().y, c.expected[i].second) << i;
      EXPECT_FLOAT_EQ(items[i]->localPosition().z, 3);
    }
    engine::DestroyImmediate(root);
  }
}

TEST_F(WidgetFixture, ButtonMessageCarriesItsTextToThePanel) {
  RegisterRecordingPanel("PanelRec");
  AddTemplate("PanelRec", PanelJson("PanelRec", "PanelRec"));
  QoScirptBehaviour* panel = QoScirptBehaviour::NewInstance("PanelRec", nullptr);
  ASSERT_NE(panel, nullptr);
  auto* button = engine::GameObject::Create("Button", panel->gameObject());
  auto* message = button->AddComponent<UIButtonMessageEx>();
  message->target = panel->gameObject();
  message->functionName = "MemberCallEx";
  // The text is split at the plus sign into the member's name and its argument, and the argument
  // stays text: SetData gets the string "9", not a number.
  message->functionNameEx = "SetData+9";
  // Drops whatever hooks were recorded while the panel was created, so that the list holds just
  // what the click causes.
  RecordingPanel::Calls().clear();
  message->OnClick();
  ASSERT_EQ(RecordingPanel::Names(), (std::vector<std::string>{"SetData"}));
  EXPECT_EQ(RecordingPanel::Calls()[0].args, (std::vector<core::Value>{core::Value("9")}));
  message->functionNameEx.clear();
  message->OnClick();  // nothing to pass: nothing sent
  EXPECT_EQ(RecordingPanel::Calls().size(), 1u);
  // The loader's code runner is not reachable from a template's message while the debug console is off.
  ForTestScript::Init();
  message->target = ForTestScript::gGo.Get()
                        ? ForTestScript::gGo
                        : engine::Handle<engine::GameObject>(ForTestScript::mInstance.Get()->gameObject());
  message->functionName = "RunCode";
  message->functionNameEx = "1+1";
  core::LogSink::Capture log;
  message->OnClick();
  EXPECT_TRUE(log.Contains("RunCode refused"));
}

TEST_F(WidgetFixture, UsernameAndPasswordValidation) {
  auto* object = engine::GameObject::Create("Input");
  auto* mark = engine::GameObject::Create("Mark", object);
  mark->SetActive(false);
  auto* validator = object->AddComponent<UIInputValidator>();
  validator->spriteXorV = mark->AddComponent<engine::ui::UISprite>();
  validator->logic = UIInputValidator::Validation::Username;
  validator->maxLenght = 8;
  // Validate returns the character to insert, or 0 to refuse it. An upper-case letter comes back
  // in lower case, and with maxLenght at 8 a ninth character is refused even when it is a plain
  // letter.
  EXPECT_EQ(validator->Validate("ab", U'A'), U'a');
  EXPECT_EQ(validator->Validate("ab", U'@'), 0u);
  EXPECT_EQ(validator->Validate("ab", U'-'), 0u);
  EXPECT_EQ(validator->Validate("abcdefgh", U'i'), 0u);
  EXPECT_TRUE(mark->activeSelf());
  auto* confirm = engine::GameObject::Create("Confirm")->AddComponent<engine::ui::UIInput>();
  confirm->SetText("secret");
  validator->logic = UIInputValidator::Validation::Password;
  // On submit the password is compared with the text of this other field: secre against secret
  // gives the sprite x, the full word gives v.
  validator->inputMatch = confirm;
  validator->OnSubmit("secre");
  EXPECT_EQ(validator->spriteXorV.Get()->spriteName(), "x");
  validator->OnSubmit("secret");
  EXPECT_EQ(validator->spriteXorV.Get()->spriteName(), "v");
}

}  // namespace
}  // namespace ui::test

namespace ui::test {
namespace {

TEST_F(WidgetFixture, SmallPopupsAndRows) {
  auto* layer = engine::GameObject::Create("Layer");
  AddTemplate("PanelTitleTextPopup", PanelJson("PanelTitleTextPopup", "PanelTitleTextPopup"));
  QoScirptBehaviour* popup = QoScirptBehaviour::ShowHotUpdatePanel("PanelTitleTextPopup", layer);
  ASSERT_NE(popup, nullptr);
  const core::Value texts[] = {core::Value("Rules"), core::Value("MSG_TITLE stays as given")};
  popup->MemberCall("SetData", texts);
  EXPECT_EQ(popup->gameObject()->FindChild("Title")->GetComponent<engine::ui::UILabel>()->text(), "Rules");
  popup->MemberCall("Close");
  Frame();
  Frame();
  EXPECT_FALSE(QoScirptBehaviour::HasHotUpdatePanel("PanelTitleTextPopup"));

  // The blinking marker: shown at the first tick, toggled every 3 s of game time.
  AddTemplate("OneBlinkLabel", PanelJson("OneBlinkLabel", "OneBlinkLabel", R"(, "scriptUpdateFPS": 100)"));
  QoScirptBehaviour* blink = QoScirptBehaviour::NewInstance("OneBlinkLabel", layer);
  ASSERT_NE(blink, nullptr);
  engine::GameObject* marker = blink->gameObject()->FindChild("Content");
  // Hidden beforehand, so that the first tick's showing can be seen. The later checks fall at
  // about 2.53 s and 3.53 s of game time, on both sides of the toggle at 3 s and well before the
  // next one at 6 s.
  marker->SetActive(false);
  Frame();
  EXPECT_TRUE(marker->activeSelf());
  Seconds(2.5);
  EXPECT_TRUE(marker->activeSelf());
  Seconds(1);
  EXPECT_FALSE(marker->activeSelf());

  // The order of the sprite list decides which pips light first, so a, b and c are listed from
  // first to last.
  AddTemplate("OneThreePipIndicator", R"({"root": {"name": "Pips", "components": [
      {"type": "QoScirptBehaviour", "scriptFileName": "OneThreePipIndicator",
       "sprites": [{"ref": "a"}, {"ref": "b"}, {"ref": "c"}]}],
    "children": [{"name": "a", "components": [{"type": "UISprite"}]}, {"name": "b", "components": [{"type": "UISprite"}]},
                 {"name": "c", "components": [{"type": "UISprite"}]}]}})");
  QoScirptBehaviour* pips = QoScirptBehaviour::NewInstance("OneThreePipIndicator", layer);
  ASSERT_NE(pips, nullptr);
  const core::Value two[] = {core::Value(2)};
  // Red is 1 on a lit pip and 0 on an unlit one, so a count of 2 lights a and b. The negative
  // count further down leaves even the first pip dark.
  pips->MemberCall("SetLitCount", two);
  auto color = [&](const char* name) {
    return pips->gameObject()->FindChild(name)->GetComponent<engine::ui::UISprite>()->color().r;
  };
  EXPECT_FLOAT_EQ(color("a"), 1);
  EXPECT_FLOAT_EQ(color("b"), 1);
  EXPECT_FLOAT_EQ(color("c"), 0);
  const core::Value none[] = {core::Value(-1)};
  pips->MemberCall("SetLitCount", none);
  EXPECT_FLOAT_EQ(color("a"), 0);
}

}  // namespace
}  // namespace ui::test
