// One frame of the main screen (left bar, city with its resource bar, displayed general and marquees, bottom menu,
// activity bar, formation entry), updated and drawn offscreen: time and heap allocations per idle frame, against
// an empty frame of the same engine and backend as the reference.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <sstream>

// Counting replacements of the global allocation functions; the warning does not understand replacement pairs.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "app/AppHost.h"
#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "core/Log.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Template.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/home/HomePanels.h"
#include "game/home/Marquees.h"
#include "game/home/MusicControl.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "ui/PanelHost.h"
#include "ui/QoScirptBehaviour.h"

namespace {
std::atomic<size_t> gAllocations{0};
}

void* operator new(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace {

using core::Value;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class BenchHost final : public ui::PanelHost {
 public:
  BenchHost() { SetBuiltinFolder(std::string(QO_SOURCE_DIR) + "/content/builtin"); }
  void InitScriptLoader() override {}
  void InitResources() override {}
  void InitSdk() override {}
};

// The engine with the entry object, the home panels registered and their templates read from the checkout.
struct Stage {
  engine::ManualClock clock;
  BenchHost host;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::render::OffscreenBackend> screen;
  std::unique_ptr<engine::ui::UiSystem> ui;
  std::map<std::string, std::shared_ptr<engine::ui::UiTemplate>, std::less<>> templates;

  explicit Stage(bool mainScreen) {
    app::AppHost::Install(&host);
    engine::ui::RegisterUiClasses();
    engine::audio::RegisterAudioClasses();
    app::RegisterAppClasses();
    ui::RegisterUiPanelClasses();
    engine::Prefs::Close();
    engine = std::make_unique<engine::Engine>(clock);
    engine::audio::AudioSystem::Instance().Open(engine::audio::AudioMode::Silent).value();
    app::QoMain::ResetClassState();
    ui::QoScirptBehaviour::ResetClassState();
    screen = engine::render::OffscreenBackend::Create(960, 640).value();
    ui = std::make_unique<engine::ui::UiSystem>(*engine, *screen);
    auto* entry = engine::GameObject::Create("QoMain");
    entry->AddComponent(core::MakeRef<app::QoMain>());
    Frame();  // the entry object starts (and clears the panel cache) before any panel is shown
    auto* root = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
    root->AddComponent<engine::ui::UIRoot>();
    if (mainScreen) Build(root);
    for (int i = 0; i < 90; ++i) Frame();  // three seconds: panels shown, delayed calls run, ticks started
  }
  ~Stage() {
    ui.reset();
    engine.reset();
    app::QoMain::ResetClassState();
    ui::QoScirptBehaviour::ResetClassState();
    game::home::PanelKTHorseLight::ResetClassState();
    app::AppHost::Install(nullptr);
  }
  void Frame() {
    clock.Advance(1.0 / 30);
    engine->RunFrame();
  }

  void Build(engine::GameObject* root) {
    game::home::RegisterHomePanels();
    game::home::RegisterMusicClasses();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/home/";
    ui::QoScirptBehaviour::templateSource = [this, folder](std::string_view name) {
      auto it = templates.find(name);
      if (it != templates.end()) return it->second;
      auto loaded = engine::ui::UiTemplate::LoadFile(folder + std::string(name) + ".prefab.json");
      auto made = loaded ? loaded.value() : nullptr;
      templates.emplace(std::string(name), made);
      return made;
    };
    auto& global = app::QoMain::gGlobal();
    auto localisation = net::CsvTable::FromText(
        "ST_Localization", ReadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/ST_Localization.csv"),
        "MSG_KEY");
    if (localisation) global.gLocalization = std::make_shared<net::CsvTable>(localisation.value());
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
                         R"({"nickName":"曹孟德","LV":35,"vip":12,"money":123456,"gmoney":300,"gmoneyFree":20,)"
                         R"("headIcon":100001003,"lineup":[1003],"values":{"12":88}})"))));
    Value partners = Value::MakeMap();
    partners.AsMap().Set(int64_t{1003},
                         Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
                             R"({"partnerId":1003,"name":"曹操","level":35,"starValue":50000,"power":98765})"))));
    global.SetObject(game::protocol::store::PartnerMap, partners);
    for (const char* panel :
         {"MainCityPanel", "PanelMainLeft", "BottomMenuPanel", "FormationEntryPanel", "ActivityBarPanel"})
      ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, root);
  }
};

enum class Scene { Empty, MainScreen, MainScreenWithMarquee };

void Measure(benchmark::State& state, Scene scene) {
  core::LogSink::Capture quiet;  // the stage's set-up warnings (no models, no protocol object) stay out of the report
  Stage stage(scene != Scene::Empty);
  // A long queue keeps the marquee scrolling through every measured frame.
  if (scene == Scene::MainScreenWithMarquee)
    for (int i = 0; i < 400; ++i) game::home::PanelKTHorseLight::AddHorseLight("公告：今晚八点开启攻城战");
  size_t allocations = 0;
  for (auto _ : state) {
    size_t before = gAllocations.load(std::memory_order_relaxed);
    stage.Frame();
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["draw_calls"] = stage.screen->drawCallsLastFrame;
  state.counters["widgets_drawn"] = stage.ui->renderer().stats().widgetsDrawn;
}

void MainScreenFrame(benchmark::State& state) {
  Measure(state, Scene::MainScreen);
}
BENCHMARK(MainScreenFrame)->Unit(benchmark::kMillisecond);

// The same with the announcement marquee scrolling: part of the screen changes every frame.
void MainScreenFrameWithMarquee(benchmark::State& state) {
  Measure(state, Scene::MainScreenWithMarquee);
}
BENCHMARK(MainScreenFrameWithMarquee)->Unit(benchmark::kMillisecond);

// Reference: the same engine, entry object and backend with an empty main scene root.
void EmptyFrame(benchmark::State& state) {
  Measure(state, Scene::Empty);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
