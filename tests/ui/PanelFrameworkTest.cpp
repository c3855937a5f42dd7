// Binding, hooks at their rates, the panel cache, rows, and calls by name (now, list, '+'-text, delayed) on
// native panel classes.
#include "UiTestSupport.h"
#include "engine/Time.h"
#include "engine/ui/Tween.h"

namespace ui::test {
namespace {

struct PanelFixture : UiFixture {
  engine::GameObject* layer = nullptr;
  PanelFixture() {
    RegisterRecordingPanel("PanelRec");
    AddTemplate("PanelRec", PanelJson("PanelRec", "PanelRec", R"(, "scriptUpdateFPS": 10, "enableOnDrag": true)"));
    layer = engine::GameObject::Create("Layer");
  }
  QoScirptBehaviour* Show() { return QoScirptBehaviour::ShowHotUpdatePanel("PanelRec", layer); }
  std::vector<RecordingPanel::Call> CallsNamed(const std::string& name) const {
    std::vector<RecordingPanel::Call> found;
    for (const auto& call : RecordingPanel::Calls())
      if (call.name == name) found.push_back(call);
    return found;
  }
};

TEST_F(PanelFixture, NativePanelIsBoundWithItsListsAndDrivenThroughEveryHook) {
  QoScirptBehaviour* panel = Show();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->instanceHelper(), nullptr);
  // Creation and show run inside the copy step, before the panel is parented; init before the first frame.
  ASSERT_EQ(RecordingPanel::Names(), (std::vector<std::string>{"OnPanelCreate", "OnPanelShow"}));
  EXPECT_FALSE(RecordingPanel::Calls()[0].parented);
  EXPECT_EQ(panel->gameObject()->parent(), layer);
  EXPECT_EQ(panel->gameObject()->localPosition(), (engine::Vector3{0, 0, -5}));

  // The instance got the copy's widgets, its object and its behaviour.
  auto& native = static_cast<NativePanelInstance&>(*panel->instanceHelper()->instance());
  RecordingPanel& rec = static_cast<RecordingPanel&>(native.panel());
  EXPECT_EQ(rec.dsb(), panel);
  EXPECT_EQ(rec.gameObject(), panel->gameObject());
  auto* title = rec.ListItem<engine::ui::UILabel>(rec.labels, 0);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gameObject()->parent(), panel->gameObject());
  EXPECT_NE(rec.ListItem<engine::ui::UISprite>(rec.sprites, 0), nullptr);
  EXPECT_NE(rec.ListItem<engine::ui::UIGrid>(rec.grids, 0), nullptr);
  EXPECT_EQ(rec.GameObjectAt(0), panel->gameObject()->FindChild("Content"));
  EXPECT_EQ(panel->instanceHelper()->gameObject().ObjectAs<engine::GameObject>(), panel->gameObject());

  Frame();
  EXPECT_EQ(CallsNamed("OnPanelInit").size(), 1u);
  panel->OnClick();
  panel->OnPress(true);
  panel->OnDrag({3, -4});
  panel->OnServerReply(core::Value::MakeMap());
  const auto press = CallsNamed("OnPanelPress");
  ASSERT_EQ(press.size(), 1u);
  EXPECT_EQ(press[0].args[0], core::Value(true));
  const auto drag = CallsNamed("OnPanelDrag");
  ASSERT_EQ(drag.size(), 1u);
  EXPECT_EQ(drag[0].args[0], core::Value(core::ValueList{core::Value(3.0f), core::Value(-4.0f)}));
  EXPECT_EQ(CallsNamed("OnServerReply").size(), 1u);
  EXPECT_EQ(CallsNamed("OnPanelClick").size(), 1u);

  QoScirptBehaviour::CloseHotUpdatePanel("PanelRec", true);
  EXPECT_FALSE(QoScirptBehaviour::HasHotUpdatePanel("PanelRec"));  // at once
  EXPECT_FALSE(engine::IsDestroyed(panel->gameObject()));          // the object goes at the end of the frame
  Frame();
  Frame();
  const auto names = RecordingPanel::Names();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "OnPanelHide");
  EXPECT_EQ(names.back(), "OnPanelRemove");
}

TEST_F(PanelFixture, TickRatesFollowTheUpdateRate) {
  struct Case {
    float fps;
    bool paused;
    int frames;
    size_t ticks;
  };
  // Frames of 0.04 s: at 10 a tick carries all time gathered past 0.1 s (0.12 s, every third frame); at 100 or
  // more one per frame, also while paused; none at -1 or 0, nor at 10 while paused.
  const Case cases[] = {{-1, false, 30, 0},   {0, false, 30, 0}, {10, false, 30, 10},
                        {100, false, 30, 30}, {100, true, 5, 5}, {10, true, 30, 0}};
  for (const Case& c : cases) {
    RecordingPanel::Calls().clear();
    AddTemplate("Ticker", PanelJson("Ticker", "PanelRec", ", \"scriptUpdateFPS\": " + std::to_string(c.fps)));
    QoScirptBehaviour* panel = QoScirptBehaviour::ShowHotUpdatePanel("Ticker", layer);
    ASSERT_NE(panel, nullptr);
    engine->SetTimeScale(c.paused ? 0 : 1);
    for (int i = 0; i < c.frames; ++i) Frame(0.04);
    const auto ticks = CallsNamed("OnPanelTick");
    EXPECT_EQ(ticks.size(), c.ticks) << "fps " << c.fps << " paused " << c.paused;
    if (c.fps == 10 && !c.paused && !ticks.empty()) {
      EXPECT_NEAR(ticks[0].args[0].ToDouble().value(), 0.12, 1e-4);
    }
    engine->SetTimeScale(1);
    QoScirptBehaviour::CloseHotUpdatePanel("Ticker", true);
    Frame();
  }
}

TEST_F(PanelFixture, CacheShowsOnceHidesKeptPanelsAndForgetsDestroyedOnes) {
  QoScirptBehaviour* first = Show();
  auto* other = engine::GameObject::Create("OtherLayer");
  QoScirptBehaviour* second = QoScirptBehaviour::ShowHotUpdatePanel("PanelRec", other, {7, 8, 9});
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->gameObject()->parent(), layer);  // the parent is kept, only the position changes
  EXPECT_EQ(first->gameObject()->localPosition(), (engine::Vector3{7, 8, 9}));

  // Closing without the delete flag and no running entrance tween hides (keepInMemory) inside the call.
  first->keepInMemory = true;
  QoScirptBehaviour::CloseHotUpdatePanel("PanelRec", false);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(QoScirptBehaviour::HasHotUpdatePanel("PanelRec"));
  EXPECT_TRUE(QoScirptBehaviour::IsHotUpdatePanelHidden("PanelRec"));
  EXPECT_FALSE(QoScirptBehaviour::IsHotUpdatePanelShown("PanelRec"));

  // A panel whose layer is hidden only clears its own flag, whatever keepInMemory says.
  QoScirptBehaviour::ShowHotUpdatePanel("PanelRec");
  first->keepInMemory = false;
  layer->SetActive(false);
  EXPECT_TRUE(QoScirptBehaviour::IsHotUpdatePanelShown("PanelRec"));
  QoScirptBehaviour::CloseHotUpdatePanel("PanelRec", false);
  EXPECT_TRUE(QoScirptBehaviour::HasHotUpdatePanel("PanelRec"));
  EXPECT_FALSE(first->gameObject()->activeSelf());
  layer->SetActive(true);

  // Destroyed by other means: absent everywhere; showing again makes a new one.
  engine::DestroyImmediate(first->gameObject());
  EXPECT_FALSE(QoScirptBehaviour::HasHotUpdatePanel("PanelRec"));
  EXPECT_TRUE(QoScirptBehaviour::isNotExist("PanelRec"));
  QoScirptBehaviour* third = Show();
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(QoScirptBehaviour::HasHotUpdatePanel("PanelRec"));
}

TEST_F(PanelFixture, ClosingWaitsForEntranceTweensPlayedBackwards) {
  AddTemplate("Tweened", R"({"root": {"name": "Tweened", "components": [
      {"type": "QoScirptBehaviour", "scriptFileName": "PanelRec"},
      {"type": "TweenScale", "duration": 0.3, "tweenGroup": 1, "from": [0, 0, 0], "to": [1, 1, 1]}]}})");
  QoScirptBehaviour* panel = QoScirptBehaviour::ShowHotUpdatePanel("Tweened", layer);
  ASSERT_NE(panel, nullptr);
  Seconds(0.5);
  QoScirptBehaviour::CloseHotUpdatePanel("Tweened", false);
  EXPECT_TRUE(QoScirptBehaviour::HasHotUpdatePanel("Tweened"));
  Seconds(0.1);
  EXPECT_TRUE(QoScirptBehaviour::HasHotUpdatePanel("Tweened"));
  Seconds(0.5);
  EXPECT_FALSE(QoScirptBehaviour::HasHotUpdatePanel("Tweened"));
}

TEST_F(PanelFixture, MissingTemplatesAndTemplatesWithoutBehaviourAreReported) {
  core::LogSink::Capture log;
  EXPECT_EQ(QoScirptBehaviour::ShowHotUpdatePanel("Nowhere", layer), nullptr);
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "can't loadNowhere"));
  EXPECT_EQ(QoScirptBehaviour::ProcessNetworkPanel(), nullptr);
  EXPECT_TRUE(log.Contains("can't load ProcessNetwork"));
  AddTemplate("Plain", R"({"root": {"name": "Plain"}})");
  EXPECT_EQ(QoScirptBehaviour::NewInstance("Plain", layer), nullptr);
  EXPECT_TRUE(log.Contains("PlainNewInstance==null"));
  // Names that could leave the template folder are refused before any lookup.
  EXPECT_EQ(QoScirptBehaviour::LoadHotUpdatePrefab("../secrets"), nullptr);
  // Rows are never cached and get their own position and scale.
  QoScirptBehaviour* row = QoScirptBehaviour::NewInstance("PanelRec", layer, {1, 2, 3}, {2, 2, 2});
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->gameObject()->localScale(), (engine::Vector3{2, 2, 2}));
  EXPECT_FALSE(QoScirptBehaviour::HasHotUpdatePanel("PanelRec"));
}

TEST_F(PanelFixture, ProcessNetworkPanelIsSharedWhileItLives) {
  RegisterRecordingPanel("ProcessNetwork");
  AddTemplate("ProcessNetwork", PanelJson("ProcessNetwork", "ProcessNetwork"));
  QoScirptBehaviour* first = QoScirptBehaviour::ProcessNetworkPanel();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(QoScirptBehaviour::ProcessNetworkPanel(), first);
  EXPECT_EQ(first->gameObject()->parent(), nullptr);
  EXPECT_FALSE(QoScirptBehaviour::HasHotUpdatePanel("ProcessNetwork"));
  engine::DestroyImmediate(first->gameObject());
  EXPECT_FALSE(QoScirptBehaviour::HasProcessNetworkPanel());
  EXPECT_NE(QoScirptBehaviour::ProcessNetworkPanel(), nullptr);
  // Once the shared panel exists, a class that resolves nowhere is reported.
  core::LogSink::Capture log;
  AddTemplate("Ghost", PanelJson("Ghost", "NoSuchClass"));
  QoScirptBehaviour* ghost = QoScirptBehaviour::ShowHotUpdatePanel("Ghost", layer);
  ASSERT_NE(ghost, nullptr);
  EXPECT_FALSE(ghost->instanceHelper()->bound());
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "null Type:NoSuchClass"));
  ghost->MemberCall("Refresh");  // an empty binder does nothing
}

TEST_F(PanelFixture, StoresReturnDefaultsWithoutStoringThem) {
  QoScirptBehaviour* panel = Show();
  EXPECT_EQ(panel->GetInt("a", 5), 5);
  EXPECT_EQ(panel->GetInt("a", 6), 6);
  panel->SetInt("a", 1);
  panel->SetInt("a", 2);
  EXPECT_EQ(panel->GetInt("a", 5), 2);
  panel->SetString("s", "x");
  EXPECT_EQ(panel->GetString("s", "d"), "x");
  EXPECT_EQ(panel->GetFloat("f", 1.5f), 1.5f);
  EXPECT_TRUE(panel->GetBool("b", true));
  panel->SetObject("o", core::Value(3));
  EXPECT_EQ(panel->GetObject("o"), core::Value(3));
  EXPECT_TRUE(panel->ColliderEnabled());
  panel->SetColliderEnabled(false);
  EXPECT_FALSE(panel->ColliderEnabled());
}

TEST_F(PanelFixture, CallsByNameNowFromAListAndFromPlusText) {
  QoScirptBehaviour* panel = Show();
  core::LogSink::Capture log;
  struct Case {
    std::string text;
    std::vector<core::Value> args;  // expected; empty name means no call
    bool called;
  };
  const Case cases[] = {
      {"SetData", {}, true},
      {"SetData+3+abc", {core::Value("3"), core::Value("abc")}, true},
      {"SetData++", {core::Value(""), core::Value("")}, true},
      {"SetData+1+2+3+4+5+6+7+8", {}, true},
      {"SetData+1+2+3+4+5+6+7+8+9", {}, false},
  };
  for (const Case& c : cases) {
    RecordingPanel::Calls().clear();
    panel->MemberCallEx(c.text);
    EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "MemberCallEx:" + c.text));
    ASSERT_EQ(RecordingPanel::Calls().size(), c.called ? 1u : 0u) << c.text;
    if (c.called && !c.args.empty()) {
      EXPECT_EQ(RecordingPanel::Calls()[0].args, c.args);
    }
  }
  for (size_t n : {1u, 9u, 10u, 0u}) {
    RecordingPanel::Calls().clear();
    core::ValueList list;
    if (n > 0) list.push_back(core::Value("Refresh"));
    for (size_t i = 1; i < n; ++i) list.push_back(core::Value(static_cast<int32_t>(i)));
    panel->MemberCallList(list);
    const bool called = n >= 1 && n <= 9;
    ASSERT_EQ(RecordingPanel::Calls().size(), called ? 1u : 0u) << n;
    if (called) {
      EXPECT_EQ(RecordingPanel::Calls()[0].args.size(), n - 1);
    }
  }
  // A missing member does nothing; too few arguments is an error of the call, logged.
  RecordingPanel::Calls().clear();
  panel->MemberCall("NoSuchMember");
  EXPECT_TRUE(RecordingPanel::Calls().empty());
  const core::Value one[] = {core::Value(1)};
  panel->MemberCall("TakeTwo", one);
  EXPECT_TRUE(RecordingPanel::Calls().empty());
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "TakeTwo needs 2 arguments"));
  const core::Value two[] = {core::Value(1), core::Value("b")};
  panel->MemberCall("TakeTwo", two);
  EXPECT_EQ(RecordingPanel::Names(), (std::vector<std::string>{"TakeTwo"}));
  // By message name, as the application core and buttons reach it.
  RecordingPanel::Calls().clear();
  EXPECT_TRUE(app::QoMain::MemberCall(panel, "Refresh", {}));
  EXPECT_FALSE(app::QoMain::MemberCall(panel, "NoSuchMember", {}));
  const core::Value text[] = {core::Value("SetData+x")};
  core::Value ignored;
  EXPECT_TRUE(panel->InvokeMember("MemberCallEx", text, ignored));
  EXPECT_EQ(RecordingPanel::Names(), (std::vector<std::string>{"Refresh", "SetData"}));
}

TEST_F(PanelFixture, DelayedCallsCountScaledTimeAndBelongToTheirOwner) {
  QoScirptBehaviour* panel = Show();
  Frame();
  RecordingPanel::Calls().clear();
  // Never inside the scheduling call, even with no delay; paused at time scale 0.
  panel->MemberCallDelayed("SetData", {core::Value(1)}, 0);
  EXPECT_TRUE(CallsNamed("SetData").empty());
  Frame();
  EXPECT_EQ(CallsNamed("SetData").size(), 1u);
  engine->SetTimeScale(0);
  panel->MemberCallDelayed("Refresh", {}, 0.5f);
  Seconds(2);
  EXPECT_TRUE(CallsNamed("Refresh").empty());
  engine->SetTimeScale(1);
  Seconds(0.6);
  EXPECT_EQ(CallsNamed("Refresh").size(), 1u);

  // Hidden before the delay ends: dropped, even when shown again later.
  RecordingPanel::Calls().clear();
  panel->MemberCallDelayed("Refresh", {}, 0.5f);
  Seconds(0.2);
  panel->gameObject()->SetActive(false);
  panel->gameObject()->SetActive(true);
  Seconds(1);
  EXPECT_TRUE(CallsNamed("Refresh").empty());

  // Scheduled while hidden: the entry object holds it, and calls only if the panel is shown by then.
  panel->gameObject()->SetActive(false);
  panel->MemberCallDelayed("Refresh", {core::Value("later")}, 0.5f);
  Seconds(0.2);
  panel->gameObject()->SetActive(true);
  Seconds(0.5);
  ASSERT_EQ(CallsNamed("Refresh").size(), 1u);
  EXPECT_EQ(CallsNamed("Refresh")[0].args, (std::vector<core::Value>{core::Value("later")}));
  panel->gameObject()->SetActive(false);
  panel->MemberCallDelayed("Refresh", {}, 0.3f);
  Seconds(1);
  EXPECT_EQ(CallsNamed("Refresh").size(), 1u);
}

TEST_F(PanelFixture, WorkerCallsAreSerialisedWithMainThreadCalls) {
  QoScirptBehaviour* panel = Show();
  Frame();
  RecordingPanel::Calls().clear();
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) panel->MemberCall("Refresh");
  });
  for (int i = 0; i < 200; ++i) panel->MemberCall("SetData");
  worker.join();
  EXPECT_EQ(RecordingPanel::Calls().size(), 400u);
}

}  // namespace
}  // namespace ui::test
