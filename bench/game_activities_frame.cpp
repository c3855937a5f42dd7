// The activities panel over 30 running activities, one of them with 60 reward rows, updated and drawn offscreen:
// the frames of its tab chain (a tab every 0.01 s) and of its row chain (a row every 0.1 s), and the idle frames
// once both are built (time and heap allocations), against an empty frame of the same engine and backend. The
// stage has no image server (PanelFrameStage): a tab's picture never starts a download.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "bench/CountingAllocator.h"
#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "engine/ui/Label.h"
#include "game/activities/ActivityPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/packages/";
// 29 kinds with reward fields of their own (the weekly welfare makes the 30th tab); kind 1 has the 60 rows.
constexpr int kListKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 15, 16, 17, 22, 23, 24};
constexpr int kSingleKinds[] = {11, 13, 14, 18, 19, 20, 21, 26, 27, 28, 29, 34, 35, 40};
constexpr int kRows = 60, kFirstRow = 900001, kFirstSingle = 910000;

// The content's tables in a folder of the bench's, the reward table with the bench's activities appended.
std::string BenchTables() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qo_bench_activity_tables";
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(kContent + "Csv/tables/"))
    if (entry.path().extension() == ".csv")
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  std::ofstream rows(folder / "ST_HuoDongSystemReward.csv", std::ios::app);
  for (int i = 0; i < kRows; ++i)
    rows << kFirstRow + i << ",1,1,累计充值,leiji.png,活动说明,," << 60 * (i + 1) << "," << i + 1
         << ",,,1|3801|2201,1000|2|1,\n";
  int rank = 2;
  for (int kind : kListKinds)
    if (kind != 1)
      rows << kFirstSingle + kind << "," << kind << "," << rank++ << ",活动,leiji.png,说明,,10,1,,,1,100,\n";
  for (int kind : kSingleKinds)
    rows << kFirstSingle + kind << "," << kind << "," << rank++ << ",活动,jinri.png,说明,jinri_bg.png,10,1,,,1,100,\n";
  return folder.string() + "/";
}

Value Ids(int first, int count) {
  Value list = Value::MakeList();
  for (int i = 0; i < count; ++i) list.AsList().push_back(Value(first + i));
  return list;
}

// Every bench activity running for a week from an hour ago.
Value ActivityRecord(int64_t now) {
  Value record = Value::MakeMap();
  auto period = [&](int kind) {
    Value p = Value::MakeMap();
    p.AsMap().Set("0", Value(static_cast<int32_t>(now - 3600)));
    p.AsMap().Set("1", Value(static_cast<int32_t>(now + 7 * 86400)));
    record.AsMap().Set("activityPeriod" + std::to_string(kind), p);
  };
  for (int kind : kListKinds) {
    record.AsMap().Set("activityRewards" + std::to_string(kind),
                       kind == 1 ? Ids(kFirstRow, kRows) : Ids(kFirstSingle + kind, 1));
    period(kind);
  }
  for (int kind : kSingleKinds) {
    record.AsMap().Set("activity" + std::to_string(kind), Value(kFirstSingle + kind));
    period(kind);
  }
  Value progress = Value::MakeMap();
  progress.AsMap().Set("1", Value(900));
  progress.AsMap().Set("2", Value(0));
  record.AsMap().Set("activityProgress1", progress);
  return record;
}

enum class Scene { Empty, Built };

struct Stage : bench::PanelFrameStage {
  explicit Stage(Scene scene) {
    if (scene == Scene::Built) {
      Build();
      Open();
      for (int i = 0; i < 4; ++i) Settle();  // every tab and the 60 rows built
    }
    Settle();
  }
  void Build() {
    game::items::RegisterItemPanels();
    game::activities::RegisterActivityPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates(kContent + "Interface/activities/");
    ServeTables(BenchTables());
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    global.loadCsv("ST_Item", "id");
    global.loadCsv("ST_HuoDongSystemReward", "id");
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
                         R"({"UID":1,"LV":35,"vip":6,"money":123456,"gmoney":300,"gmoneyFree":20})"))));
    global.SetObject(game::protocol::store::HuoDongRecord,
                     Value(core::MakeRef<net::DynNetObject>(ActivityRecord(net::DynNetObject::Now()))));
    QuietServices<game::items::ItemServices>();
  }
  void Open() { ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelHuoDongSystem", root); }
  size_t Count(std::string_view path) const {
    auto* grid = root->FindChild(path);
    return grid ? grid->childCount() : 0;
  }
};

constexpr std::string_view kTabs = "PanelHuoDongSystem/TabScroll/Tabs",
                           kRowGrid = "PanelHuoDongSystem/RowsView/Scroll/Rows";

using bench::ThreadCpuMs;

// Frames timed one by one: the slowest frame is what the chain must keep under its budget. A frame runs on this
// one thread, so its CPU time is its whole cost; the wall time beside it also counts the waits of a machine shared
// with other work, and is reported without deciding the budget.
template <typename Reset>
void Chain(benchmark::State& state, Stage& stage, Reset reset) {
  double slowest = 0, slowestWall = 0;
  size_t frames = 0, over = 0, overWall = 0;
  for (auto _ : state) {
    if (reset()) {
      state.PauseTiming();
      stage.Frame();
      state.ResumeTiming();
    }
    const double cpu = ThreadCpuMs();
    const auto begin = std::chrono::steady_clock::now();
    stage.Frame();
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    const double ms = ThreadCpuMs() - cpu;
    slowest = std::max(slowest, ms);
    slowestWall = std::max(slowestWall, wall);
    over += ms > 4 ? 1 : 0;
    overWall += wall > 4 ? 1 : 0;
    ++frames;
  }
  state.counters["slowest_frame_ms"] = slowest;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["frames_over_4ms"] = static_cast<double>(over);
  state.counters["slowest_wall_ms"] = slowestWall;
  state.counters["wall_frames_over_4ms"] = static_cast<double>(overWall);
}

// The tab chain from the panel's show; the panel is closed and shown again once its 30 tabs are there.
void TabChainFrame(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage(Scene::Empty);
  stage.Build();
  stage.Open();
  stage.Frame();  // the panel's first frame (its template made and shown) is no frame of the chain
  Chain(state, stage, [&] {
    if (stage.Count(kTabs) < 30) return false;
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelHuoDongSystem", false);
    stage.Frame();
    stage.Open();
    stage.Frame();
    return true;
  });
  state.counters["tabs"] = static_cast<double>(stage.Count(kTabs));
}
BENCHMARK(TabChainFrame)->Unit(benchmark::kMillisecond);

// The row chain of the 60-row activity; it is selected again once every row is built.
void RowChainFrame(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage(Scene::Built);
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelHuoDongSystem");
  Chain(state, stage, [&] {
    if (stage.Count(kRowGrid) < static_cast<size_t>(kRows) || !panel) return false;
    const Value args[] = {Value(10001), Value(false)};
    panel->MemberCall("SelectActivity", args);
    return true;
  });
}
BENCHMARK(RowChainFrame)->Unit(benchmark::kMillisecond);

// Idle frames with the 30 tabs and 60 rows built, apart from the frames where the countdown's text turns (the
// panel's tick runs twice a second, so its turn lands a little after the wall clock's).
void Measure(benchmark::State& state, Scene scene) {
  core::LogSink::Capture quiet;
  Stage stage(scene);
  auto* period = stage.root->FindChild("PanelHuoDongSystem/Period");
  auto* label = period ? period->GetComponent<engine::ui::UILabel>() : nullptr;
  bench::SecondTurnAllocations allocations;
  for (auto _ : state) allocations.Measure(stage, [label] { return label ? label->text() : std::string(); });
  allocations.Report(state);
  state.counters["tabs"] = static_cast<double>(stage.Count(kTabs));
  state.counters["rows"] = static_cast<double>(stage.Count(kRowGrid));
  state.counters["draw_calls"] = stage.screen->drawCallsLastFrame;
}

void ThirtyTabsSixtyRowsIdleFrame(benchmark::State& state) {
  Measure(state, Scene::Built);
}
BENCHMARK(ThirtyTabsSixtyRowsIdleFrame)->Unit(benchmark::kMillisecond);

// Reference: the same engine, entry object and backend with an empty main scene root.
void EmptyFrame(benchmark::State& state) {
  Measure(state, Scene::Empty);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
