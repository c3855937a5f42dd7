// The press colour and the scroll step button driven through the event system on a manual clock, and the
// skeleton actors' alpha tween.
#include <gtest/gtest.h>

#include "app/AppHost.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Log.h"
#include "engine/ClassRegistry.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/anim/Atlas.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "ui/ButtonsAndGrids.h"
#include "ui/ClientTweens.h"

namespace ui::test {
namespace {

using engine::GameObject;
using engine::ui::Color;

// The fixture runs UI components on a manual clock, so each test decides how much time passes and
// no result depends on real time. Member order matters: the engine is built from the clock and the
// UI system from the engine and the screen, so the clock is declared first and destroyed last.
class Components : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = engine::render::OffscreenBackend::Create(960, 640);
    // A fatal failure here ends SetUp and makes gtest skip the test body. TearDown still runs
    // then, and resetting empty pointers is harmless.
    ASSERT_TRUE(backend.ok()) << backend.error();
    screen = std::move(backend).value();
    engine = std::make_unique<engine::Engine>(clock);
    ui = std::make_unique<engine::ui::UiSystem>(*engine, *screen);
    // These tests read component state and not pixels, so no drawing is needed.
    ui->drawEnabled = false;
    root = GameObject::Create("UIRoot");
    root->AddComponent<engine::ui::UIRoot>();
  }
  void TearDown() override {
    // The UI system was built on a reference to the engine and has to go before it.
    ui.reset();
    engine.reset();
  }
  // One frame of game time. The clock moves first, so the components running in this frame already
  // see the new time.
  void Step(double seconds = 0.05) {
    clock.Advance(seconds);
    engine->RunFrame();
  }
  void Run(double seconds) {
    // The small margin keeps rounding from adding a frame. Run(0.3) takes the six steps starting
    // at 0, 0.05, up to 0.25; if the summed t came out just under 0.3, a plain comparison would
    // run a seventh.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) Step();
  }
  // Turns layout coordinates, the ones the objects are placed with, into pixels of the 960x640
  // screen that pointer events expect. The size has to match the backend made in SetUp.
  static engine::render::Vec2 Pixel(float x, float y) { return engine::ui::UIRoot::DesignToScreen({960, 640}, {x, y}); }
  // Collider and sprite have the same 100x50 size around the object's position, so a press at the
  // pixel of that position hits the button.
  GameObject* Button(const std::string& name, engine::Vector3 at) {
    GameObject* object = GameObject::Create(name, root);
    object->SetLocalPosition(at);
    object->AddComponent<engine::ui::BoxCollider>()->SetSize({100, 50, 0});
    object->AddComponent<engine::ui::UISprite>()->SetDimensions(100, 50);
    return object;
  }

  engine::ManualClock clock;
  std::unique_ptr<engine::render::OffscreenBackend> screen;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::ui::UiSystem> ui;
  GameObject* root = nullptr;
};

// Compares red, green and blue only; a wrong alpha passes unnoticed.
void ExpectColor(const Color& actual, const Color& expected, const char* when) {
  EXPECT_NEAR(actual.r, expected.r, 1e-3) << when;
  EXPECT_NEAR(actual.g, expected.g, 1e-3) << when;
  EXPECT_NEAR(actual.b, expected.b, 1e-3) << when;
}

TEST_F(Components, PressColourHoldsUntilTheDelayAfterTheRelease) {
  GameObject* button = Button("Ok", {0, 0, 0});
  auto* sprite = button->GetComponent<engine::ui::UISprite>();
  const Color grey{0.5f, 0.5f, 0.5f, 1}, red{1, 0, 0, 1};
  sprite->SetColor(grey);
  auto* press = button->AddComponent<UIButtonPressColor>();
  press->pressed = red;
  // The default colour is read in the component's first frame, so grey has to be set before this
  // step.
  Step();
  sprite->SetColor({0, 0, 1, 1});  // read once at the start: later changes are not the default
  ExpectColor(press->defaultColor(), grey, "default read at the start");
  // Puts the sprite back to the remembered default, so that the rounds below begin and end on the
  // same colour.
  sprite->SetColor(grey);

  for (int round = 0; round < 2; ++round) {  // the first press makes the tween, the second reuses it
    ui->events().PointerDown(Pixel(0, 0));
    Run(0.3);
    ExpectColor(sprite->color(), red, "pressed");
    ui->events().PointerUp(Pixel(0, 0));
    Run(0.3);
    ExpectColor(sprite->color(), red, "still pressed inside the hide delay");
    Run(0.6);
    ExpectColor(sprite->color(), grey, "default once the delay and the fade are over");
  }

  // Hidden while pressed: the colour goes back at once.
  ui->events().PointerDown(Pixel(0, 0));
  // Lets the sprite reach red first; otherwise the return to grey after hiding would prove
  // nothing.
  Run(0.3);
  // No frame runs between hiding and the checks, so the reset has to happen inside the
  // deactivation itself. The tween must be off as well, or it could go on writing the pressed
  // colour when the button is shown again.
  button->SetActive(false);
  ExpectColor(sprite->color(), grey, "hidden");
  EXPECT_FALSE(button->GetComponent<engine::ui::TweenColor>()->enabled());
}

TEST_F(Components, PressColourWithNothingToColourWarnsAndStops) {
  GameObject* plain = GameObject::Create("Plain", root);
  // The capture has to exist before the step, because the warning is logged while the component
  // starts.
  core::LogSink::Capture log;
  auto* press = plain->AddComponent<UIButtonPressColor>();
  Step();
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "nothing to colour on UIRoot/Plain"));
  EXPECT_FALSE(press->enabled());
  // Called directly, past the event system, to show that a component that has switched itself off
  // creates no tween even when a press reaches it.
  press->OnPress(true);
  EXPECT_EQ(plain->GetComponent<engine::ui::TweenColor>(), nullptr);
}

// The visible area is 200 high and the default step is a quarter of it, 50 units. The two buttons
// differ in isLeft and delta, so both the direction and the factor can be read from the list's y
// position.
TEST_F(Components, ScrollStepButtonsMoveTheViewOneWheelStepEachWay) {
  GameObject* list = GameObject::Create("List", root);
  auto* panel = list->AddComponent<engine::ui::Panel>();
  panel->SetClipping(engine::ui::Panel::Clipping::SoftClip);
  panel->SetBaseClipRegion({0, 0, 200, 200});
  auto* view = list->AddComponent<engine::ui::UIScrollView>();
  // Twelve rows of 50 make 600 units. Row 0 is centred at 75 and so touches the top edge of the
  // clip at 100, and the rows reach 400 units past its lower edge.
  for (int i = 0; i < 12; ++i) {
    GameObject* row = GameObject::Create("Row" + std::to_string(i), list);
    row->SetLocalPosition({0, 75.0f - 50.0f * i, 0});
    row->AddComponent<engine::ui::UISprite>()->SetDimensions(200, 50);
  }
  GameObject* down = Button("Down", {300, 100, 0});
  GameObject* up = Button("Up", {300, -100, 0});
  auto* downStep = down->AddComponent<PanelDragScroll>();
  downStep->draggablePanel = engine::Handle<engine::ui::UIScrollView>(view);
  auto* upStep = up->AddComponent<PanelDragScroll>();
  upStep->draggablePanel = engine::Handle<engine::ui::UIScrollView>(view);
  upStep->isLeft = true;
  upStep->delta = 2;
  Step();
  // Starts halfway along the content, so the steps of 50 and 100 units have room both ways and are
  // not cut short at an end.
  view->SetDragAmount(-1, 0.5f);
  const float start = list->localPosition().y;

  // Press and release land on the same point with no frame between them, which makes a click and
  // not a drag; the frame afterwards lets the components run.
  auto click = [&](float x, float y) {
    ui->events().PointerDown(Pixel(x, y));
    ui->events().PointerUp(Pixel(x, y));
    Step();
  };
  click(300, 100);
  EXPECT_NEAR(list->localPosition().y, start - 50, 0.5) << "one step of a quarter of the 200 clip";
  // The first click left the list at start - 50. This button has delta 2 and moves it by 2 * 50
  // the other way, which gives start + 50.
  click(300, -100);
  EXPECT_NEAR(list->localPosition().y, start + 50, 0.5) << "isLeft steps back, twice as far";

  downStep->draggablePanel.reset();  // no view: the click does nothing
  click(300, 100);
  EXPECT_NEAR(list->localPosition().y, start + 50, 0.5);
}

TEST_F(Components, TemplatesAuthorTheFieldsOfBothButtons) {
  const char* json = R"({"root": {"name": "Bar", "children": [
      {"name": "List", "components": [{"type": "Panel"}, {"type": "UIScrollView"}]},
      {"name": "Left", "components": [{"type": "PanelDragScroll", "draggablePanel": {"ref": "List"}, "delta": 2,
                                       "isLeft": true}]},
      {"name": "Press", "components": [{"type": "UISprite"},
          {"type": "UIButtonPressColor", "tweenTarget": {"ref": "Left"}, "pressed": [1, 0, 0],
           "duration": 0.1, "delayHideTime": 0.25}]}
    ]}})";
  // Templates name component types by string, so the classes have to be registered before the
  // template is parsed.
  RegisterButtonsAndGrids();
  auto parsed = engine::ui::UiTemplate::Parse(json, "Bar", std::string(QO_SOURCE_DIR) + "/content/builtin");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ((*parsed)->errorCount(), 0);
  GameObject* bar = (*parsed)->Instantiate(root);
  auto* step = bar->FindChild("Left")->GetComponent<PanelDragScroll>();
  ASSERT_NE(step, nullptr);
  // The type of the field decides what a reference resolves to: here it is the scroll view
  // component on List, while tweenTarget below receives the object Left itself.
  EXPECT_EQ(step->draggablePanel.Get(), bar->FindChild("List")->GetComponent<engine::ui::UIScrollView>())
      << "the reference points into the copy";
  EXPECT_FLOAT_EQ(step->delta, 2);
  EXPECT_TRUE(step->isLeft);
  auto* press = bar->FindChild("Press")->GetComponent<UIButtonPressColor>();
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->tweenTarget.Get(), bar->FindChild("Left"));
  ExpectColor(press->pressed, {1, 0, 0, 1}, "pressed colour");
  EXPECT_FLOAT_EQ(press->duration, 0.1f);
  EXPECT_FLOAT_EQ(press->delayHideTime, 0.25f);

  core::LogSink::Capture log;
  auto broken = engine::ui::UiTemplate::Parse(
      R"({"root": {"name": "B", "components": [{"type": "UIButtonPressColor", "pressed": "red"}]}})", "B",
      std::string(QO_SOURCE_DIR) + "/content/builtin");
  // Parsing succeeds although a field is bad; callers who care about field errors have to look at
  // errorCount as well.
  ASSERT_TRUE(broken.ok()) << broken.error();
  EXPECT_EQ((*broken)->errorCount(), 1) << "a bad colour is one reported error, the rest of the template stands";
}

// The two field holders take their fields from a template and do nothing when pressed or shown.
TEST_F(Components, FieldHoldersTakeTheirFields) {
  const char* json = R"({"root": {"name": "Menu", "children": [
      {"name": "Up", "components": [{"type": "UISprite"}]},
      {"name": "Down", "components": [{"type": "UISprite"}]},
      {"name": "Scale", "components": [{"type": "ButtonMainScale", "spriteUp": {"ref": "Up"},
                                        "spriteDown": {"ref": "Down"}, "bShow": true}]},
      {"name": "Map", "components": [{"type": "ChangeMap", "isCorChangeMap": true}]}
    ]}})";
  RegisterButtonsAndGrids();
  auto parsed = engine::ui::UiTemplate::Parse(json, "Menu", std::string(QO_SOURCE_DIR) + "/content/builtin");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ((*parsed)->errorCount(), 0);
  GameObject* menu = (*parsed)->Instantiate(root);
  auto* scale = menu->FindChild("Scale")->GetComponent<ButtonMainScale>();
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->spriteUp.Get(), menu->FindChild("Up")->GetComponent<engine::ui::UISprite>());
  EXPECT_EQ(scale->spriteDown.Get(), menu->FindChild("Down")->GetComponent<engine::ui::UISprite>());
  EXPECT_TRUE(scale->bShow);
  // Show is called by name through the class registry, the way scripts reach it, and has to be
  // registered and accept an empty argument list.
  EXPECT_TRUE(engine::ClassRegistry::Instance().Call(*scale, "Show", {}).ok());
  auto* map = menu->FindChild("Map")->GetComponent<ChangeMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->isCorChangeMap);
}

// The reconnect button: queues emptied, the old connection closed, a new one in the Global connecting.
TEST_F(Components, ReconnectButtonReplacesTheConnection) {
  // A connection that writes its calls to the host's log and opens nothing. The id tells the old
  // connection from the new one. The log pointer is borrowed, so no Line may be used after its
  // Host is gone.
  struct Line final : app::AppConnection {
    std::vector<std::string>* log;
    int id;
    Line(std::vector<std::string>* l, int n) : log(l), id(n) {}
    void Connect() override { log->push_back("connect " + std::to_string(id)); }
    void Close() override { log->push_back("close " + std::to_string(id)); }
    void SendToService() override {}
    bool aesReady() const override { return false; }
  };
  struct Host final : app::AppHost {
    std::vector<std::string> log;
    int made = 0;
    // Numbers connections from 1 in the order they are made. Making one is not logged, only
    // connecting and closing are.
    std::shared_ptr<app::AppConnection> NewConnection(app::Global&) override {
      return std::make_shared<Line>(&log, ++made);
    }
    void ClearSendQueue() override { log.push_back("clear"); }
  } host;
  app::AppHost::Install(&host);
  auto& global = app::QoMain::gGlobal();
  global.gConnection = host.NewConnection(global);
  RegisterButtonsAndGrids();
  auto* button = GameObject::Create("Reconnect", root)->AddComponent<ButtonRecoonect>();
  // One connection has been made so far, so old is "1" and the button is expected to create "2".
  const std::string old = std::to_string(host.made), next = std::to_string(host.made + 1);
  host.log.clear();
  button->OnClick();
  // The order is part of the contract: the queue is emptied before the old connection closes, and
  // the new one connects last.
  EXPECT_EQ(host.log, (std::vector<std::string>{"clear", "close " + old, "connect " + next}));
  // The global state outlives this test while the host is a local variable, so the connection is
  // dropped and the host uninstalled before the function ends.
  global.gConnection.reset();
  app::AppHost::Install(nullptr);
}

// The smallest usable atlas: one page with a single 4x4 region. The region's name has to match the
// attachment name in the skeleton below, which is how the reader finds its image.
constexpr const char* kAtlas = "page dot.png 4 4\nregion dot 0 0 4 4\n";
constexpr const char* kSkeleton = R"({
  "skeleton": { "name": "dot" },
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "dot" } ],
  "skins": { "default": { "body": { "dot": { "width": 4, "height": 4 } } } }
})";

// The fade collects its actors once, in Begin. The actors here cover what can differ at that
// moment or change later: present, destroyed midway, without a skeleton, inactive and added late.
TEST_F(Components, ActorAlphaFadesTheActorsPresentAtCreation) {
  auto atlas = engine::anim::Atlas::Parse(kAtlas);
  ASSERT_TRUE(atlas) << atlas.error();
  auto data = engine::anim::SkeletonJson(*atlas).ReadSkeletonData(kSkeleton);
  ASSERT_TRUE(data) << data.error();
  auto stateData = std::make_shared<engine::anim::AnimationStateData>(*data);
  auto actor = [&](const std::string& name, GameObject* parent, bool withSkeleton) {
    auto* widget = GameObject::Create(name, parent)->AddComponent<engine::anim::SkeletonAnimation>();
    if (withSkeleton) widget->SetSkeleton(stateData, {});
    return widget;
  };

  GameObject* hero = GameObject::Create("Hero", root);
  auto* body = actor("Body", hero, true);
  auto* shadow = actor("Shadow", hero, true);
  auto* empty = actor("Empty", hero, false);
  auto* hidden = actor("Hidden", hero, true);
  hidden->gameObject()->SetActive(false);
  // A value of its own, so that any write by the tween to this actor would show.
  empty->SetAlpha(0.9f);

  auto* tween = TweenActorAlpha::Begin(hero, 1, 0.2f);
  ASSERT_NE(tween, nullptr);
  EXPECT_FLOAT_EQ(tween->from, 1);
  auto* late = actor("Late", hero, true);
  // Shadow was collected and disappears during the fade, so the tween must cope with an actor that
  // no longer exists.
  engine::Destroy(shadow->gameObject(), 0);
  Run(0.5);
  // Half of the one second has passed: 1 + (0.2 - 1) * 0.5 = 0.6. The tolerance is smaller than
  // the 0.04 that a single frame changes.
  EXPECT_NEAR(body->alpha(), 0.6f, 0.03);
  EXPECT_FLOAT_EQ(empty->alpha(), 0.9f) << "an actor without its skeleton is not written";
  EXPECT_FLOAT_EQ(hidden->alpha(), 1) << "inactive at creation: not collected";
  EXPECT_FLOAT_EQ(late->alpha(), 1) << "added later: not collected";
  // Together 1.1 s, past the duration, so the end value is reached exactly and the tween switches
  // itself off.
  Run(0.6);
  EXPECT_FLOAT_EQ(body->alpha(), 0.2f);
  EXPECT_FLOAT_EQ(tween->alpha(), 0.2f);
  EXPECT_FALSE(tween->enabled());
  empty->SetSkeleton(stateData, {});
  EXPECT_FLOAT_EQ(empty->alpha(), 0.2f) << "a skeleton arriving after the fade takes where it went";

  // No actors: starts from 0, writes nothing; duration 0 ends at once and stops.
  GameObject* bare = GameObject::Create("Bare", root);
  auto* none = TweenActorAlpha::Begin(bare, 0, 1);
  EXPECT_FLOAT_EQ(none->from, 0);
  EXPECT_FLOAT_EQ(none->alpha(), 0);
  EXPECT_FALSE(none->enabled());
  // With duration 0 the end value is written inside Begin: the check follows without a frame in
  // between.
  TweenActorAlpha::Begin(hero, 0, 0.7f);
  EXPECT_FLOAT_EQ(body->alpha(), 0.7f);
}

}  // namespace
}  // namespace ui::test
