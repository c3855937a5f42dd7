// The general menu opened over 100 owned generals, drawn offscreen: the first frame, the frames that build the list
// one row each, the slowest of them and an idle frame after, against an empty frame of the same engine and backend.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "game/generals/GeneralPanels.h"
#include "game/home/HomePanels.h"
#include "game/items/ItemPanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using Clock = std::chrono::steady_clock;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/packages/";
constexpr int kGenerals = 100;
constexpr std::string_view kMenu = "PanelPartnerMenu";

using bench::Milliseconds;

// The stage with the general and item panels, their templates and tables from the checkout, 100 owned generals
// (the table's own first, then stand-ins of their looks) and the session's calls answered with nothing.
struct Stage : bench::PanelFrameStage {
  explicit Stage(bool menu) {
    if (menu) Build();
    Settle();
  }
  ~Stage() {
    Teardown();
    app::QoMain::gGlobal().SetObject(game::protocol::store::PartnerMap, Value());
  }

  void Build() {
    game::generals::RegisterGeneralPanels();
    game::items::RegisterItemPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates({kContent + "Interface/generals/", kContent + "Interface/items/", kContent + "Interface/home/"});
    ServeTables(kContent + "Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    for (const char* table : {"ST_Item", "ST_Char", "ST_Skill"}) global.loadCsv(table, "id");
    global.loadCsv("ST_Exp", "lv", "isChar");
    global.loadCsv("ST_SkillMoney", "lv", "Type");
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
                         R"({"nickName":"曹孟德","LV":60,"money":123456,"lineup":[1001,1002,1003,1004,1023]})"))));
    Value generals = Value::MakeMap();
    const int32_t looks[] = {1001, 1002, 1003, 1004, 1023};
    for (int i = 0; i < kGenerals; ++i) {
      const int32_t id = i < 5 ? looks[i] : 3000 + i;
      Value record = net::JsonCodec::Decode(R"({"level":40,"exp":500,"shengPin":3,"followerIds":[0,0,0],)"
                                            R"("skillLevels":[1,1,5,1,1,1],"stat1":4000,"stat3":400,"stat5":300,)"
                                            R"("stat7":350,"stat9":250})");
      record.AsMap().Set("partnerId", Value(id));
      record.AsMap().Set("power", Value(10000 + 37 * i));
      record.AsMap().Set("starValue", Value(10000 * (1 + i % 7)));
      generals.AsMap().Set(int64_t{id}, Value(core::MakeRef<net::DynNetObject>(record)));
    }
    global.SetObject(game::protocol::store::PartnerMap, generals);
    global.SetInt(game::protocol::generalstore::selectedGeneralId, 1001);
    auto& services = QuietServices<game::home::HomeServices>();
    services.askNetwork = [](std::string_view, std::vector<Value>) { return Value(); };
  }

  engine::GameObject* List() { return root->FindChild("PanelPartnerMenu/ListArea/ListPanel/List"); }
  Clock::duration TimedFrame() {
    const auto start = Clock::now();
    Frame();
    return Clock::now() - start;
  }
};

// Each iteration opens the menu, builds its list to the last row and closes it again; the iteration's time is the
// first frame's, the counters say how the building went.
void MenuOpensOverAHundredGenerals(benchmark::State& state) {
  core::LogSink::Capture quiet;  // the stand-in generals have no table rows: their cells log once each
  Stage stage(true);
  double slowest = 0, buildFrames = 0, firstFrames = 0, rows = 0, opened = 0;
  for (auto _ : state) {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kMenu, stage.root);
    const Clock::duration first = stage.TimedFrame();
    state.SetIterationTime(std::chrono::duration<double>(first).count());
    firstFrames += Milliseconds(first);
    int frames = 0;
    for (int guard = 0; guard < 3 * kGenerals && (!stage.List() || stage.List()->childCount() < kGenerals); ++guard) {
      slowest = std::max(slowest, Milliseconds(stage.TimedFrame()));
      ++frames;
    }
    rows += stage.List() ? static_cast<double>(stage.List()->childCount()) : 0;
    buildFrames += frames;
    ++opened;
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kMenu, false);
    for (int i = 0; i < 10; ++i) stage.Frame();  // closed a moment before the next opening
  }
  state.counters["first_frame_ms"] = firstFrames / std::max(1.0, opened);
  state.counters["slowest_build_frame_ms"] = slowest;
  state.counters["rows_per_frame"] = buildFrames > 0 ? rows / buildFrames : 0;
  state.counters["rows"] = rows / std::max(1.0, opened);
}
BENCHMARK(MenuOpensOverAHundredGenerals)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame of the open menu with its hundred rows built.
void MenuIdleFrameWithAHundredRows(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage(true);
  ui::QoScirptBehaviour::ShowHotUpdatePanel(kMenu, stage.root);
  for (int i = 0; i < 3 * kGenerals + 90; ++i) stage.Frame();
  double slowest = 0;
  for (auto _ : state) slowest = std::max(slowest, Milliseconds(stage.TimedFrame()));
  state.counters["slowest_frame_ms"] = slowest;
  state.counters["rows"] = stage.List() ? static_cast<double>(stage.List()->childCount()) : 0;
  state.counters["draw_calls"] = stage.screen->drawCallsLastFrame;
}
BENCHMARK(MenuIdleFrameWithAHundredRows)->Unit(benchmark::kMillisecond);

// Reference: the same engine, entry object and backend with an empty main scene root.
void EmptyFrame(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage(false);
  for (auto _ : state) stage.Frame();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
