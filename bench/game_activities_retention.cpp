// The retention event on its level rewards, the content's 150 entries, updated and drawn offscreen: its first five
// rows, then one more a tick while the list is held scrolled to its end, every frame timed until all 150 rows are
// there; against an empty frame of the same engine and backend.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "engine/ui/ScrollBar.h"
#include "game/activities/NewPlayerPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/packages/";
constexpr std::string_view kPanel = "PanelRetentionEvent", kRows = "PanelRetentionEvent/EntryHolder/EntryView/Entries",
                           kScrollBar = "PanelRetentionEvent/EntryHolder/ScrollBar";
constexpr size_t kLevelRows = 150;

using bench::ThreadCpuMs;

struct Stage : bench::PanelFrameStage {
  Stage() { Settle(); }
  void Build() {
    game::items::RegisterItemPanels();
    game::activities::RegisterNewPlayerPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    // The event's own templates, the item cells' from the items' folder.
    ServeTemplates({kContent + "Interface/activities/", kContent + "Interface/items/"});
    ServeTables(kContent + "Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    global.loadCsv("ST_Item", "id");
    global.loadCsv("ST_LiuCunHuoDon", "id");
    // Level 200 with no level reward claimed: every row is to claim.
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(
                         net::JsonCodec::Decode(R"({"UID":1,"LV":200,"vip":6,"retentionProgress":{"7":3,"3":600}})"))));
    QuietServices<game::items::ItemServices>();
  }
  void Open() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanel, root);
    for (int i = 0; i < 10; ++i) Frame();  // the type tabs one a frame, then the default type's rows
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanel)) {
      Value type(4);
      panel->MemberCall("ShowType", std::span<const Value>(&type, 1));
    }
  }
  size_t Count() const {
    auto* grid = root->FindChild(kRows);
    size_t shown = 0;
    if (grid)
      for (auto* child : grid->children()) shown += child->activeSelf() ? 1 : 0;
    return shown;
  }
  // The player holds the list at its end.
  void HoldAtEnd() {
    auto* object = root->FindChild(kScrollBar);
    if (auto* bar = object ? object->GetComponent<engine::ui::UIScrollBar>() : nullptr) bar->SetValue(1);
  }
};

// Frames timed one by one while the rows come: the slowest is what the chain must keep under 4 ms.
void LevelRowsScrolledFrame(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage;
  stage.Build();
  stage.Open();
  stage.Frame();
  double slowest = 0, slowestCpu = 0;
  size_t frames = 0, over = 0, overCpu = 0;
  for (auto _ : state) {
    if (stage.Count() >= kLevelRows) {
      // Every row is there: the event is opened again from nothing.
      state.PauseTiming();
      ui::QoScirptBehaviour::CloseHotUpdatePanel(kPanel, true);
      stage.Frame();
      stage.Open();
      stage.Frame();
      state.ResumeTiming();
    }
    stage.HoldAtEnd();
    const auto begin = std::chrono::steady_clock::now();
    const double cpuBegin = ThreadCpuMs();
    stage.Frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    const double cpu = ThreadCpuMs() - cpuBegin;
    slowest = std::max(slowest, ms);
    slowestCpu = std::max(slowestCpu, cpu);
    over += ms > 4 ? 1 : 0;
    overCpu += cpu > 4 ? 1 : 0;
    ++frames;
  }
  state.counters["slowest_frame_ms"] = slowest;
  // The frame's own CPU time: on a loaded machine the wall time also holds the waits for a core.
  state.counters["slowest_frame_cpu_ms"] = slowestCpu;
  state.counters["frames_over_4ms_cpu"] = static_cast<double>(overCpu);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["frames_over_4ms"] = static_cast<double>(over);
  state.counters["rows"] = static_cast<double>(stage.Count());
}
BENCHMARK(LevelRowsScrolledFrame)->Unit(benchmark::kMillisecond);

// Reference: the same engine, entry object and backend with an empty main scene root.
void EmptyFrame(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage;
  for (auto _ : state) stage.Frame();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
