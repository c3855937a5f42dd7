// The follower picker over 120 candidates, its rows all built, updated and drawn offscreen: time and heap
// allocations per idle frame (the goal: none), against an empty frame of the same engine and backend.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/CountingAllocator.h"
#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/generals/GeneralPanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/packages/";
constexpr int kCandidates = 120;
constexpr std::string_view kPicker = "PanelMainPartnerMenuFollower";

// The owner 1003 in the line-up with an open slot, and 120 owned generals outside it (the table's own first, then
// stand-ins of their looks).
struct Stage : bench::PanelFrameStage {
  engine::GameObject* list = nullptr;

  explicit Stage(bool withPanel) {
    if (withPanel) Build();
    // The rows come one per delayed call of 0.01 s: at most one a frame.
    for (int i = 0; i < 2 * kCandidates / 90 + 3; ++i) Settle();
    list = root->FindChild(std::string(kPicker) + "/ListArea/ListPanel/List");
  }
  ~Stage() {
    Teardown();
    auto& global = app::QoMain::gGlobal();
    global.SetObject(game::protocol::store::PartnerMap, Value());
    global.SetObject(game::protocol::store::AccountRecord, Value());
  }

  void Build() {
    game::generals::RegisterGeneralPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates(kContent + "Interface/generals/");
    ServeTables(kContent + "Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    for (const char* table : {"ST_Item", "ST_Char"}) global.loadCsv(table, "id");
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(
                         net::JsonCodec::Decode(R"({"nickName":"曹孟德","LV":60,"lineup":[1003]})"))));
    Value generals = Value::MakeMap();
    auto add = [&](int32_t id, int32_t stars) {
      Value record = net::JsonCodec::Decode(R"({"level":40,"shengPin":3,"followerIds":[0,0,0],"stat1":4000,)"
                                            R"("stat3":400,"stat5":300,"stat7":350,"stat9":250})");
      record.AsMap().Set("partnerId", Value(id));
      record.AsMap().Set("starValue", Value(stars));
      record.AsMap().Set("power", Value(10000 + id));
      generals.AsMap().Set(int64_t{id}, Value(core::MakeRef<net::DynNetObject>(record)));
    };
    add(1003, 70000);
    const int32_t looks[] = {1001, 1002, 1004, 1023};
    for (int i = 0; i < kCandidates; ++i) add(i < 4 ? looks[i] : 3000 + i, 10000 * (1 + i % 7));
    global.SetObject(game::protocol::store::PartnerMap, generals);
    global.SetInt(game::protocol::generalstore::selectedGeneralId, 1003);
    global.SetInt(game::protocol::generalstore::followerSlot, 0);
    auto& services = QuietServices<game::home::HomeServices>();
    services.askNetwork = [](std::string_view, std::vector<Value>) { return Value(); };
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kPicker, root);
  }
};

void Measure(benchmark::State& state, bool withPanel) {
  core::LogSink::Capture quiet;  // the stand-in generals have no table rows: their cells log once each
  Stage stage(withPanel);
  bench::FrameAllocations allocations;
  for (auto _ : state) {
    allocations.Begin();
    stage.Frame();
    allocations.End();
  }
  state.counters["allocs_per_idle_frame"] = allocations.PerFrame();
  state.counters["rows"] = stage.list ? static_cast<double>(stage.list->childCount()) : 0.0;
  state.counters["draw_calls"] = stage.screen->drawCallsLastFrame;
  state.counters["goal_allocs"] = 0;
}

void FollowerPickerWithAHundredTwentyCandidatesFrame(benchmark::State& state) {
  Measure(state, true);
}
BENCHMARK(FollowerPickerWithAHundredTwentyCandidatesFrame)->Unit(benchmark::kMillisecond);

// Reference: an empty frame of the same engine and backend.
void EmptyFrame(benchmark::State& state) {
  Measure(state, false);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
