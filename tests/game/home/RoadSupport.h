// What the road tests share: a local stack over content packed for the run, a headless player that takes one step
// a frame, and reads of the panels on screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WallClock.h"
#include "app/QoMain.h"
#include "client/CheckoutContent.h"
#include "client/ClientHost.h"
#include "client/ClientRun.h"
#include "core/Log.h"
#include "devstack/Accounts.h"
#include "devstack/ContentServer.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "devstack/Gateway.h"
#include "devstack/LocalStack.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneWalk.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "ui/MessageBoxes.h"
#include "ui/QoScirptBehaviour.h"

namespace roadtest {

namespace fs = std::filesystem;
using core::Value;

// A stack on loopback over content packed for the run; the client trusts its key.
class RoadFixture : public ::testing::Test {
 public:
  const fs::path& root() const { return root_; }
  devstack::LocalStack& stack() { return *stack_; }

 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qo-home-road-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    key_.fill(7);
    auto built = clienttest::BuildCheckoutContent(root_, key_);
    ASSERT_TRUE(built) << built.error();
    devstack::LocalStackOptions stackOptions;
    stackOptions.packages = root_ / "packages";
    stackOptions.horseLights = {"欢迎来到三国"};
    // The client's frames take no time on the manual clock: the stack's fights stream that much faster too.
    stackOptions.fightPace = 20;
    Arrange(stackOptions);
    devstack::FinishGuideForNewPlayers(stackOptions);
    auto stack = devstack::LocalStack::Start(stackOptions);
    ASSERT_TRUE(stack) << stack.error();
    stack_ = std::move(stack.value());
    // The client's settings for the run: the keys the content was signed with (the gateway comes by flag).
    auto trusted = devstack::WriteClientTrust(root_ / "data", key_);
    ASSERT_TRUE(trusted) << trusted.error();
    shots_ = fs::path(QO_BINARY_DIR) / "screenshots" / ShotsFolder();
    fs::create_directories(shots_);
  }
  void TearDown() override {
    stack_.reset();
    fs::remove_all(root_);
  }
  // What a road test's players start with beyond the standard start, and where its screenshots go.
  virtual void Arrange(devstack::LocalStackOptions& options) { (void)options; }
  virtual std::string ShotsFolder() const { return "home"; }

  fs::path root_, shots_;
  engine::crypto::Ed25519Seed key_{};
  std::unique_ptr<devstack::LocalStack> stack_;
};

// The headless player: a step runs once a frame until it says it is done; a step that takes too long fails.
struct Step {
  std::string what;
  std::function<bool()> done;
};

class Player {
 public:
  explicit Player(std::vector<Step> steps, int framesPerStep = 600)
      : steps_(std::move(steps)), framesPerStep_(framesPerStep) {}
  // False once the steps are over (or one timed out). A step times out after its frames and some wall time
  // both: on the manual clock frames take no time, and a loaded machine may keep the stack's thread waiting.
  bool Frame() {
    if (next_ >= steps_.size() || !failure_.empty()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (frames_ == 0) stepStart_ = now;
    if (++frames_ > framesPerStep_ && now - stepStart_ >= std::chrono::seconds(testclock::WallSeconds(15))) {
      failure_ = "timed out: " + steps_[next_].what;
      return false;
    }
    if (steps_[next_].done()) {
      ++next_;
      frames_ = 0;
    }
    return next_ < steps_.size();
  }
  const std::string& failure() const { return failure_; }
  bool finished() const { return next_ == steps_.size(); }
  size_t reached() const { return next_; }

 private:
  std::vector<Step> steps_;
  int framesPerStep_;
  size_t next_ = 0;
  int frames_ = 0;
  std::chrono::steady_clock::time_point stepStart_;
  std::string failure_;
};

inline engine::GameObject* PanelObject(std::string_view panel) {
  auto* behaviour = ui::QoScirptBehaviour::FindHotUpdatePanel(panel);
  return behaviour ? behaviour->gameObject() : nullptr;
}
inline engine::GameObject* Child(std::string_view panel, std::string_view path) {
  auto* object = PanelObject(panel);
  return object ? object->FindChild(path) : nullptr;
}
// Whether an object of a panel is shown, its parents too.
inline bool ObjectShown(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  return object && object->activeInHierarchy();
}
inline std::string LabelText(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
  return label ? label->text() : "<none>";
}
// The names of the shown sprites under a digit grid, in child order.
inline std::string Digits(std::string_view panel, std::string_view grid) {
  auto* object = Child(panel, grid);
  if (!object) return "<none>";
  std::string spelled;
  for (auto* child : object->children()) {
    auto* sprite = child->GetComponent<engine::ui::UISprite>();
    if (sprite && child->activeSelf()) spelled += sprite->spriteName();
  }
  return spelled;
}
inline bool Shown(std::string_view panel) {
  return ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel);
}

inline net::DynNetObject* ClientAccount() {
  return net::AsRecord(app::QoMain::gGlobal().GetObject(game::protocol::store::AccountRecord, Value()));
}

// A step that waits on the stack when the run is on the manual clock: frames take no time there, so each frame
// that finds the step not done yet waits a little.
inline std::function<bool()> OnStack(std::function<bool()> done, int waitMilliseconds = 10) {
  return [done = std::move(done), waitMilliseconds] {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMilliseconds));
    return false;
  };
}

// The stack's answers to one command, for a command it is to refuse: Mark() before the command is sent, then the
// step Answered() waits until the stack is done with it. A refusal changes nothing, so only this tells that the
// world read after it is the world the command left.
class AnswerCount {
 public:
  AnswerCount(devstack::GameServer& game, int32_t func) : game_(game), func_(func) {}
  void Mark(int commands = 1) { until_ = game_.CommandsAnswered(func_) + commands; }
  std::function<bool()> Answered() {
    return OnStack([this] { return game_.CommandsAnswered(func_) >= until_; });
  }

 private:
  devstack::GameServer& game_;
  int32_t func_;
  int until_ = 0;
};

// The client run headless on the fixture's stack, with an event system of its own over the same scene for the
// presses (it does not draw); the player takes a step each frame until its steps end.
// The road's screen: 960 x 640, or QO_ROAD_SCREEN=WxH (say 1024x768 or 1136x640) to look at the roads' screens in
// another shape; a case that sets its own size keeps it.
inline engine::render::SizeI RoadScreen() {
  engine::render::SizeI size{960, 640};
  if (const char* text = std::getenv("QO_ROAD_SCREEN")) {
    int w = 0, h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 240) size = {w, h};
  }
  return size;
}

struct RoadRun {
  std::unique_ptr<engine::render::OffscreenBackend> screen;
  std::unique_ptr<engine::ui::UiSystem> ui;
  const client::RunOptions::SaveFrame* save = nullptr;  // the run's own offscreen picture, set every frame
  int timeoutSeconds = 60;
  std::optional<int64_t> battle;                    // the stage the run asks for in the main scene, as `--battle` does
  std::optional<int64_t> frames;                    // a frame budget: the run then goes on the manual clock
  engine::render::SizeI screenSize = RoadScreen();  // the client's screen, and the one the presses land on

  int Run(RoadFixture& fixture, Player& player, const std::function<void()>& firstFrame = {}) {
    return Run(Place{fixture.root() / "data", fixture.root() / "assets", fixture.stack().gateway->BaseUrl()}, player,
               firstFrame);
  }
  // Where a client runs: its own data folder (settings, downloads, its account), the built-in assets and the
  // stack's gateway; a second client of the same stack has a data folder of its own.
  struct Place {
    fs::path data, assets;
    std::string gateway;
  };
  int Run(const Place& place, Player& player, const std::function<void()>& firstFrame = {}) {
    client::RunOptions options;
    options.headless = true;
    options.timeoutSeconds = testclock::WallSeconds(timeoutSeconds);
    options.dataFolder = place.data.string();
    options.streamingAssets = place.assets.string();
    options.gateway = place.gateway;
    options.screenshot = (place.data / "last.png").string();  // makes the headless run draw
    options.pressEnter = false;                               // the player presses it
    options.battle = battle;
    options.frames = frames;
    options.screenWidth = screenSize.width;
    options.screenHeight = screenSize.height;
    bool entered = false, done = false;
    options.onFrame = [&](engine::Engine& engine, const client::RunOptions::SaveFrame& saveFrame) {
      save = &saveFrame;
      if (!screen) {
        screen = engine::render::OffscreenBackend::Create(screenSize.width, screenSize.height).value();
        ui = std::make_unique<engine::ui::UiSystem>(engine, *screen);
        ui->drawEnabled = false;
        if (firstFrame) firstFrame();
      }
      if (!entered) entered = client::ClientHost::EnterGameWhenReady();
      done = !player.Frame();
      // On simulated time a request's waiting panel would time out after its frames, however long the stack's
      // thread waits for the machine: frames waiting for an answer take some real time too.
      if (frames && app::QoMain::waitingActive) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    options.beforeQuit = [&](engine::Engine&) { ui.reset(); };
    return client::RunClient(options, [&] { return done; });
  }
};

// A pointer press and release at the button's place on the screen: it must be the object hit there. Without
// `release` the pointer stays down (a hold); the pixel pressed is returned for the release.
inline std::optional<engine::ui::Vec2> PressObject(engine::render::OffscreenBackend& screen, engine::ui::UiSystem& ui,
                                                   engine::GameObject* button, const std::string& what,
                                                   std::vector<std::string>& problems, bool release = true) {
  if (!button || !button->activeInHierarchy()) {
    problems.push_back(what + ": no shown button");
    return std::nullopt;
  }
  engine::GameObject* uiRoot = button;
  while (uiRoot && !uiRoot->GetComponent<engine::ui::UIRoot>()) uiRoot = uiRoot->parent();
  engine::Vector3 design = uiRoot ? uiRoot->InverseTransformPoint(button->position()) : button->position();
  const engine::render::SizeI size = screen.OutputSize();
  engine::ui::Vec2 pixel = engine::ui::UIRoot::DesignToScreen(size, {design.x, design.y});
  auto* hit = ui.events().Raycast(pixel);
  if (hit != button)
    problems.push_back(what + ": the press lands on " + (hit ? hit->GetPath() : std::string("nothing")));
  ui.events().PointerDown(pixel);
  if (release) ui.events().PointerUp(pixel);
  return pixel;
}
inline void Press(engine::render::OffscreenBackend& screen, engine::ui::UiSystem& ui, std::string_view panel,
                  std::string_view path, std::vector<std::string>& problems) {
  PressObject(screen, ui, Child(panel, path), std::string(panel) + "/" + std::string(path), problems);
}

// Whether, in this frame's drawing order, every panel of `upper`'s tree draws after every panel of `lower`'s tree
// (a panel opened from another must cover it); what draws out of order is added to `problems`.
inline bool DrawnAbove(engine::GameObject* upper, engine::GameObject* lower, const std::string& what,
                       std::vector<std::string>& problems) {
  engine::Engine* engine = engine::Engine::Current();
  if (!upper || !lower || !engine) {
    problems.push_back(what + ": a panel is missing");
    return true;
  }
  engine::ui::SceneWalk walk;
  walk.Build(engine->RootObjects(), {960, 640});
  const auto& panels = walk.panels();
  std::vector<int> order(panels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return engine::ui::SceneWalk::DrawsBefore(panels[a], panels[b]); });
  auto under = [](const engine::GameObject* object, const engine::GameObject* root) {
    for (; object; object = object->parent())
      if (object == root) return true;
    return false;
  };
  int lastLower = -1, firstUpper = static_cast<int>(order.size());
  std::string lastLowerPath, firstUpperPath;
  for (int position = 0; position < static_cast<int>(order.size()); ++position) {
    const engine::ui::Panel* panel = panels[order[position]].panel;
    if (!panel) continue;
    const engine::GameObject* object = panel->gameObject();
    const auto& entry = panels[order[position]];
    const std::string where = object->GetPath() + " (depth " + std::to_string(entry.depth) + ", z " +
                              std::to_string(static_cast<int>(entry.z)) + ")";
    if (under(object, upper) && position < firstUpper) {
      firstUpper = position;
      firstUpperPath = where;
    } else if (!under(object, upper) && under(object, lower)) {
      lastLower = position;
      lastLowerPath = where;
    }
  }
  if (firstUpper == static_cast<int>(order.size()) || lastLower < 0)
    problems.push_back(what + ": a panel draws nothing");
  else if (lastLower > firstUpper)
    problems.push_back(what + ": " + lastLowerPath + " draws over " + firstUpperPath);
  return true;
}

// How far two screen rectangles lie over each other, the smaller of the two directions (0 when apart).
inline float Cover(const engine::render::RectF& a, const engine::render::RectF& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return std::max(0.0f, std::min(w, h));
}

// Every two shown buttons under `root` that cover each other on the screen, and every shown button of another panel
// that runs under one of the `plates` (a panel's backdrop that nothing else may lie on), added to `problems`. A
// button inside another (its own child) is not counted.
inline void ExpectNothingCovered(const engine::GameObject* root,
                                 std::initializer_list<const engine::GameObject*> plates,
                                 std::vector<std::string>& problems) {
  engine::Engine* engine = engine::Engine::Current();
  if (!root || !engine) {
    problems.push_back("covered buttons: no screen to look at");
    return;
  }
  engine::ui::SceneWalk walk;
  walk.Build(engine->RootObjects(), {960, 640});
  auto under = [](const engine::GameObject* object, const engine::GameObject* top) {
    for (; object; object = object->parent())
      if (object == top) return true;
    return false;
  };
  struct Shown {
    const engine::GameObject* object;
    engine::render::RectF rect;
  };
  std::vector<Shown> buttons;
  for (const auto& entry : walk.colliders())
    if (under(entry.collider->gameObject(), root))
      buttons.push_back({entry.collider->gameObject(), walk.ScreenBounds(entry.world, entry.collider->localRect())});
  const auto cover = Cover;
  constexpr float kSlack = 1.0f;
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const Shown &a = buttons[i], &b = buttons[j];
      if (under(a.object, b.object) || under(b.object, a.object)) continue;
      if (cover(a.rect, b.rect) > kSlack) problems.push_back(a.object->GetPath() + " covers " + b.object->GetPath());
    }
  for (const engine::GameObject* plate : plates) {
    if (!plate) {
      problems.push_back("covered buttons: a plate is missing");
      continue;
    }
    const engine::GameObject* panel = plate;
    while (panel->parent() && !panel->GetComponent<ui::QoScirptBehaviour>()) panel = panel->parent();
    for (const auto& entry : walk.widgets()) {
      if (entry.widget->gameObject() != plate) continue;
      const auto rect = walk.ScreenBounds(entry.world, entry.widget->localRect());
      for (const Shown& button : buttons)
        if (!under(button.object, panel) && cover(rect, button.rect) > kSlack)
          problems.push_back(button.object->GetPath() + " runs under " + plate->GetPath());
    }
  }
}

// The tools every road's steps share over one run: problems and screenshots gathered, presses by hit-testing and
// waits of a number of frames.
class RoadTools {
 public:
  RoadTools(RoadRun& run, fs::path shots) : run_(run), shots_(std::move(shots)) {}
  RoadTools(const RoadTools&) = delete;
  RoadTools& operator=(const RoadTools&) = delete;

  void Check(bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  }
  bool DrawsAbove(std::string_view upper, std::string_view lower) {
    return DrawnAbove(PanelObject(upper), PanelObject(lower), std::string(upper) + " over " + std::string(lower),
                      problems);
  }
  bool PressAt(std::string_view panel, std::string_view path) {
    Press(*run_.screen, *run_.ui, panel, path, problems);
    return true;
  }
  // A press on an object found another way (a row of a grid); without `release` it is held until Release.
  bool PressObjectAt(engine::GameObject* button, const std::string& what, bool release = true) {
    if (auto pixel = PressObject(*run_.screen, *run_.ui, button, what, problems, release)) held_ = *pixel;
    return true;
  }
  bool Release() {
    run_.ui->events().PointerUp(held_);
    return true;
  }
  bool Shoot(const std::string& name) {
    const fs::path file = shots_ / (name + ".png");
    if (auto written = run_.save ? (*run_.save)(file.string()) : core::Fail("no frame saver"); !written)
      problems.push_back("screenshot " + name + ": " + written.error());
    else
      saved.push_back(file.string());
    return true;
  }
  // Waits out the floating tips under the main root (they fade on the clock), so a picture shows the screen itself.
  static std::function<bool()> TipsFaded() {
    return [] {
      auto* root = engine::GameObject::Find("MainMenuRoot");
      return !root || root->GetComponentsInChildren<ui::OneTipsBox>(true).empty();
    };
  }
  // A step that ends after the given number of frames.
  std::function<bool()> Settle(int frames) {
    return [this, frames] {
      if (++wait_ < frames) return false;
      wait_ = 0;
      return true;
    };
  }

  std::vector<std::string> problems, saved;

 private:
  RoadRun& run_;
  fs::path shots_;
  int wait_ = 0;
  engine::ui::Vec2 held_{};
};

// A new player's opening story before the role creation: its typing skipped by name, then tapped through its
// steps on screen until it closes.
inline void PassOpeningStory(std::vector<Step>& steps, RoadTools& tools) {
  // The story opens on the stack's login replies, which take wall time while the manual clock's frames take none.
  steps.push_back({"the opening story", OnStack([] { return Shown("PanelOpeningStory"); })});
  steps.push_back({"skip its typing", [] {
                     if (auto* story = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelOpeningStory"))
                       story->MemberCall("SkipTyping");
                     return true;
                   }});
  for (int tap = 0; tap < 10; ++tap) {
    steps.push_back({"opening story settles", tools.Settle(4)});
    steps.push_back({"tap the opening story", [&tools] {
                       if (!Shown("PanelOpeningStory")) return true;
                       return tools.PressObjectAt(PanelObject("PanelOpeningStory"), "the opening story");
                     }});
  }
}

// Types into an input field of a panel, as the keyboard would.
inline void TypeInto(std::string_view panel, std::string_view path, std::string text) {
  if (auto* o = Child(panel, path))
    if (auto* input = o->GetComponent<engine::ui::UIInput>()) input->SetText(std::move(text));
}

// The alliance list and its creation pop-up.
inline constexpr std::string_view kAllyList = "PanelAllyList", kAllyCreate = "OneAllyFlagRow";

// From the main screen to a new alliance of the player's: the city's alliance entry, the list's found button, the
// name typed, the confirmation box's OK, until the alliance main panel shows in place of the list.
inline void FoundAlliance(std::vector<Step>& steps, RoadTools& tools, std::string name) {
  steps.push_back({"press the alliance entry", [&tools] { return tools.PressAt("MainCityPanel", "Alliance"); }});
  steps.push_back({"the alliance list", OnStack([] { return Shown(kAllyList); })});
  steps.push_back({"press found", [&tools] { return tools.PressAt(kAllyList, "Create"); }});
  steps.push_back({"the creation panel", [] { return Shown(kAllyCreate); }});
  steps.push_back({"the creation settles", tools.Settle(10)});
  steps.push_back({"a name", [&tools, name = std::move(name)] {
                     TypeInto(kAllyCreate, "NameInput", name);
                     return tools.PressAt(kAllyCreate, "Create");
                   }});
  steps.push_back({"the confirmation", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"the box settles", tools.Settle(10)});
  steps.push_back({"confirm", [&tools] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "box OK");
                   }});
  steps.push_back({"the alliance main panel", OnStack([] { return Shown("PanelAllyMain") && !Shown(kAllyList); })});
}

// A member of a stack record as an int (0 when missing).
inline int IntOf(const Value& table, std::string_view name) {
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
}

// The road's player's account in the stack's world (null when it has none).
inline Value WorldAccountOf(devstack::LocalStack& stack) {
  return stack.world->Record(1, devstack::kind::Account).value_or(Value());
}
// How many of an item the road's player holds in the stack's world, over all its records.
inline int64_t WorldItemOf(devstack::LocalStack& stack, int32_t item) {
  const auto items = stack.world->Records(1, devstack::kind::Item);
  int64_t held = 0;
  for (const Value& record : items ? items.value() : std::vector<Value>{})
    if (IntOf(record, "itemId") == item) held += IntOf(record, "count");
  return held;
}

// A road's first steps: the main screen reached (waiting on the stack's login) and settled.
inline void ReachMainScreen(std::vector<Step>& steps, RoadTools& tools) {
  steps.push_back(
      {"main scene", OnStack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", tools.Settle(30)});
}

// The end of a road run: it finished every step (else the warnings it logged), the tools found no problem, the
// screenshots are named, and no template of the road's own panels failed to load.
inline void ExpectRoadFinished(int status, const Player& player, const core::LogSink::Capture& log,
                               const RoadTools& tools, std::initializer_list<std::string_view> ownPanels) {
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  if (!player.finished())
    for (const auto& line : log.Lines())
      if (line.level >= core::LogLevel::Warning) std::cout << line.text << "\n";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
  for (const auto& file : tools.saved) std::cout << "screenshot " << file << "\n";
  for (const auto& line : log.Lines()) {
    if (line.level == core::LogLevel::Error && line.text.find("template") != std::string::npos)
      for (std::string_view name : ownPanels)
        if (line.text.find(name) != std::string::npos) ADD_FAILURE() << line.text;
    // A member called by name with arguments that do not fit it runs nothing.
    if (line.level == core::LogLevel::Error && line.text.starts_with("call by name:") &&
        line.text.find(" argument") != std::string::npos)
      ADD_FAILURE() << line.text;
  }
}

}  // namespace roadtest
