// The normal campaign screen with its three-page window built (chapters 1000 to 1002, fifteen stage nodes), updated
// and drawn offscreen: time, the slowest frame and heap allocations per idle frame, against an empty frame of the
// same engine and backend as the reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/CountingAllocator.h"
#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
namespace campaign = game::campaign;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/packages/";

// The player's chapter records by chapter id: 1000 and 1001 won, 1002 current.
Value ChapterMap() {
  // Keys are 64-bit chapter ids read back from each record, so an id is written only once, in its
  // JSON. A record without "chapterId" would be filed under 0.
  Value map = Value::MakeMap();
  // The star totals agree with the stage entries: five stages at 3 make 15, four make 12. The last
  // record's chapter 1002 and stage 10011 are repeated as the highest chapter and stage in Build,
  // so change them together.
  const char* records[] = {
      R"({"chapterId":1000,"normalStage":10005,"normalStars":15,"stageStars":{"10001":3,"10002":3,"10003":3,"10004":3,"10005":3}})",
      R"({"chapterId":1001,"normalStage":10010,"normalStars":12,"stageStars":{"10006":3,"10007":3,"10008":3,"10009":3}})",
      R"({"chapterId":1002,"normalStage":10011,"normalStars":0})"};
  for (const char* json : records) {
    auto record = core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json));
    map.AsMap().Set(int64_t{record->GetInt("chapterId", 0)}, Value(record));
  }
  return map;
}

enum class Scene { Empty, Pages };

struct Stage : bench::PanelFrameStage {
  // Null in the empty scene or when the path is not found; Measure then reports 0 pages and 0
  // nodes.
  engine::GameObject* pages = nullptr;

  // Both scenes settle twice before measuring, so their frames are compared on equal terms. The
  // pages are looked up only after that, once the panel has had frames to build them.
  explicit Stage(Scene scene) {
    if (scene == Scene::Pages) Build();
    Settle();
    Settle();
    pages = scene == Scene::Pages ? root->FindChild("PanelCampaignChapters/Drag/Pages") : nullptr;
  }
  // Tables are served before loadCsv reads them, and the player's records are stored before the
  // panel opens. Each loadCsv names the column its rows are keyed by, which for ST_Chapter is
  // Chapter_ID rather than id.
  void Build() {
    campaign::RegisterCampaignPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates(kContent + "Interface/campaign/");
    ServeTables(kContent + "Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    for (const char* table : {"ST_Battle", "ST_Item", "ST_Char", "ST_NpcTeam", "ST_HuoDongSystemReward"})
      global.loadCsv(table, "id");
    global.loadCsv("ST_Chapter", "Chapter_ID");
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(
                         net::JsonCodec::Decode(R"({"UID":7,"LV":30,"vip":3,"values":{"12":120,"35":1}})"))));
    global.SetObject(game::protocol::store::ChapterMap, ChapterMap());
    global.SetInt(campaign::store::highestNormalStage, 10011);
    global.SetInt(campaign::store::highestNormalChapter, 1002);
    global.SetInt(campaign::store::CampaignMode, 1);
    QuietServices<game::home::HomeServices>();
    // If the panel does not open, the stage goes on without it, and the "pages" counter shows 0.
    if (auto* pager = ui::QoScirptBehaviour::ShowHotUpdatePanel(campaign::key::PanelCampaignChapters, root)) {
      Frame();
      // Chapter 1001 is the middle one of the three records, so the window has a neighbour on both
      // sides, 1000 and 1002. Starting at either end would leave one side without a record.
      Value chapter(1001);
      pager->MemberCall("SetData", std::span<const Value>(&chapter, 1));
    }
  }
};

// The stage is built and settled before the loop, so the library's time and both counters cover
// idle frames alone. The counters are filled in after it.
void Measure(benchmark::State& state, Scene scene) {
  core::LogSink::Capture quiet;  // the stage's set-up warnings (no pictures, no effects) stay out of the report
  Stage stage(scene);
  size_t allocations = 0, frames = 0;
  double slowest = 0;
  for (auto _ : state) {
    // Read before the clock starts and again after the frame, so only what was allocated in
    // between is added and the set-up stays out.
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    const auto start = std::chrono::steady_clock::now();
    stage.Frame();
    slowest =
        std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  state.counters["allocs_per_idle_frame"] =
      benchmark::Counter(frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0);
  state.counters["slowest_frame_ms"] = slowest;
  // Walks the tree after the loop, so the lookups cost no measured time. Three pages with five
  // children each under "Normal" give the expected 15; a page without that child adds nothing.
  int nodes = 0;
  if (stage.pages)
    for (auto* page : stage.pages->children())
      if (auto* normal = page->FindChild("Normal")) nodes += static_cast<int>(normal->childCount());
  state.counters["pages"] = stage.pages ? static_cast<double>(stage.pages->childCount()) : 0.0;
  state.counters["nodes"] = nodes;
  // Holds the count of the final frame only, neither a mean nor a maximum.
  state.counters["draw_calls"] = stage.screen->drawCallsLastFrame;
}

void CampaignThreePagesFifteenNodesFrame(benchmark::State& state) {
  Measure(state, Scene::Pages);
}
// No iteration count is fixed, so the library chooses how many idle frames to run; the slowest
// frame is then the worst of a varying number.
BENCHMARK(CampaignThreePagesFifteenNodesFrame)->Unit(benchmark::kMillisecond);

// Reference: the same engine, entry object and backend with an empty main scene root.
void EmptyFrame(benchmark::State& state) {
  Measure(state, Scene::Empty);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
