// The alliance main panel with fifty members, offscreen: the slowest frame while the rows come in one a frame (goal:
// under 4 ms), a re-sort by a header (goal: under 0.5 ms) and the heap allocations of an idle frame (goal: none),
// against an empty frame of the same engine and backend.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/alliance/AlliancePanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using Clock = std::chrono::steady_clock;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/";
// At one row a frame, fifty members need fifty frames, which fits in the sixty build frames that
// Measure times. A larger count has to raise that loop too, or rows would still be arriving in the
// idle frames.
constexpr int kMembers = 50;

// Builds a server-like reply with the rows under "AllyMembers", the key Build later hands to
// DynNetGroup::FromReply. Every column is computed from the row index, so each run sorts the same
// data.
Value Members() {
  Value reply = net::JsonCodec::Decode(R"({"func":5000,"subFunc":5002})");
  Value rows = Value::MakeList();
  for (int i = 0; i < kMembers; ++i) {
    Value row = net::JsonCodec::Decode(R"({"name":"成员","serverId":1,"office":0})");
    row.AsMap().Set("RPCNetID", Value("9," + std::to_string(500 + i)));
    // Row 0 is the player: its id 7 matches playerId in the AccountRecord that Build sets. The
    // others get 101 to 149, so no id repeats.
    row.AsMap().Set("memberPlayerId", Value(i == 0 ? 7 : 100 + i));
    // Levels run from 20 to 59 out of order, so a sort has to move rows: row 5 gets 55, row 6
    // wraps to 22. The pattern repeats after 40 rows, so rows 0 and 40 tie at level 20.
    row.AsMap().Set("level", Value(20 + (i * 7) % 40));
    row.AsMap().Set("position", Value(i == 0 ? 0 : 1 + i % 5));
    row.AsMap().Set("statA", Value((i * 37) % 1000));
    row.AsMap().Set("statB", Value((i * 53) % 5000));
    row.AsMap().Set("statC", Value(10000 + (i * 911) % 90000));
    row.AsMap().Set("online", Value(i % 3 == 0 ? 1 : 0));
    // Stamps step back an hour a row, so no two are equal, and the values still fit a signed
    // 32-bit integer.
    row.AsMap().Set("offlineStamp", Value(1800000000 - i * 3600));
    row.AsMap().Set("OfflineTime", Value(1800000000 - i * 3600));
    rows.AsList().push_back(row);
  }
  reply.AsMap().Set("AllyMembers", rows);
  return reply;
}

enum class Scene { Empty, Alliance };

struct Stage : bench::PanelFrameStage {
  // Stays null in the empty scene, or if the panel does not open; Measure then skips the re-sorts
  // and reports 0 for them.
  ui::QoScirptBehaviour* main = nullptr;

  explicit Stage(Scene scene) {
    if (scene == Scene::Alliance) Build();
  }
  // The global store outlives the stage, and the benchmarks run one after another in one process.
  // The four records set by Build are emptied so that the next stage does not start with them.
  ~Stage() {
    Teardown();
    auto& global = app::QoMain::gGlobal();
    for (const char* key : {"AccountRecord", "AllyRecord", "AllyMemberRecord", "MyAllyMembers"})
      global.SetObject(key, Value());
  }

  // Classes, atlases, templates, tables and the global records are all in place before the panel
  // is shown. SetData comes last, after one frame with the panel open.
  void Build() {
    game::alliance::RegisterAlliancePanels();
    game::protocol::LoadInterfaceAtlases(kContent + "builtin");
    ServeTemplates({kContent + "packages/Interface/alliance/", kContent + "builtin/"});
    ServeTables(kContent + "packages/Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    global.SetObject(
        "AccountRecord",
        Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"UID":7,"playerId":7,"LV":40})"))));
    Value ally(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
        R"({"RPCNetID":"8,1","Name":"猛虎","serverId":1,"LV":3,"leaderName":"成员","memberCount":50,)"
        R"("memberLimit":50,"flagId":3,"bosses":[1,3000,3000]})")));
    Value members(net::DynNetGroup::FromReply(Members(), "AllyMembers"));
    global.SetObject("AllyRecord", ally);
    global.SetObject("MyAllyMembers", members);
    // Members puts the player in row 0, so taking the front entry relies on the group keeping that
    // order. With no group or an empty one, AllyMemberRecord is left unset.
    if (auto* group = net::AsGroup(members); group && !group->mDatas.empty())
      global.SetObject("AllyMemberRecord", Value(group->mDatas.front()));
    auto& services = QuietServices<game::home::HomeServices>();
    // Every request is answered with false on the spot, so no network wait enters a frame time.
    services.askNetwork = [](std::string_view, std::vector<Value>) { return Value(false); };
    main = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelAllyMain", root);
    Frame();
    if (main) {
      Value args[] = {ally, members};
      main->MemberCall("SetData", args);
    }
  }
  // Counts the grid's children, or gives 0 where the path is not found, as in the empty scene.
  // Reported as "rows", it shows whether all fifty members were there for the timings.
  size_t Rows() const {
    auto* grid = root->FindChild("PanelAllyMain/Members/List/Rows");
    return grid ? grid->childCount() : 0;
  }
};

// The order matters: build frames, warm-up, idle frames, then re-sorts, so neither row building
// nor sorting falls into the idle figures. The library may call this several times while it looks
// for an iteration count, and each call builds a new stage.
void Measure(benchmark::State& state, Scene scene) {
  core::LogSink::Capture quiet;  // the stage's set-up warnings stay out of the report
  Stage stage(scene);
  double slowest = 0;
  // The rows come in one a frame: two seconds of frames build them all. The first frame also starts the panel
  // (its template read from disk); it is counted apart.
  std::vector<double> build;
  for (int i = 0; i < 60; ++i) {
    const auto start = Clock::now();
    stage.Frame();
    build.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  // Taken before the erase and the sort, which lose the frame order. 59 samples remain, so index
  // 29 is the exact median.
  const double firstFrame = build.front();
  build.erase(build.begin());
  const double slowestBuild = *std::max_element(build.begin(), build.end());
  std::sort(build.begin(), build.end());
  const double medianBuild = build[build.size() / 2];
  for (int i = 0; i < 10; ++i) stage.Frame();  // warm
  size_t allocations = 0;
  for (auto _ : state) {
    // Only the difference around the frame is added, so allocations made during set-up do not
    // count. Relaxed order is enough because the counter publishes no other data.
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    const auto start = Clock::now();
    stage.Frame();
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  // A re-sort: each header once, then the level header back, timed apart from the frames.
  double slowestSort = 0;
  // Times the MemberCall alone, not the frame that draws the new order. The last SortHeader1
  // follows SortHeader6, so it sorts from another column's order.
  if (stage.main)
    for (const char* header :
         {"SortHeader1", "SortHeader2", "SortHeader3", "SortHeader4", "SortHeader5", "SortHeader6", "SortHeader1"}) {
      const auto start = Clock::now();
      stage.main->MemberCall(header);
      slowestSort = std::max(slowestSort, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  state.counters["first_frame_ms"] = firstFrame;
  state.counters["slowest_build_frame_ms"] = slowestBuild;
  state.counters["median_build_frame_ms"] = medianBuild;
  state.counters["slowest_idle_frame_ms"] = slowest;
  state.counters["slowest_resort_ms"] = slowestSort;
  state.counters["allocs_per_idle_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["rows"] = static_cast<double>(stage.Rows());
}

void AllianceFiftyMembersFrame(benchmark::State& state) {
  Measure(state, Scene::Alliance);
}
BENCHMARK(AllianceFiftyMembersFrame)->Unit(benchmark::kMillisecond);

void EmptyFrame(benchmark::State& state) {
  Measure(state, Scene::Empty);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
