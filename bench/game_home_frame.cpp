// One frame of the main screen (left bar, city with its resource bar, displayed general and marquees, bottom menu,
// activity bar, formation entry), updated and drawn offscreen: time and heap allocations per idle frame, against
// an empty frame of the same engine and backend as the reference.
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"
#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/home/HomePanels.h"
#include "game/home/Marquees.h"
#include "game/home/MusicControl.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;

// The stage with the home panels registered and their templates read from the checkout.
struct Stage : bench::PanelFrameStage {
  explicit Stage(bool mainScreen) {
    if (mainScreen) Build();
    Settle();
  }
  ~Stage() {
    Teardown();
    game::home::PanelKTHorseLight::ResetClassState();
  }

  void Build() {
    game::home::RegisterHomePanels();
    game::home::RegisterMusicClasses();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates(std::string(QO_SOURCE_DIR) + "/content/packages/Interface/home/");
    auto& global = app::QoMain::gGlobal();
    auto localisation = net::CsvTable::FromText(
        "ST_Localization",
        bench::ReadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/ST_Localization.csv"), "MSG_KEY");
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
  bench::FrameAllocations allocations;
  for (auto _ : state) {
    allocations.Begin();
    stage.Frame();
    allocations.End();
  }
  state.counters["allocs_per_frame"] = allocations.PerFrame();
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
