// The arena with its twenty ladder rows, each with its figure drawn into a render-texture rig, built and then idle,
// offscreen: the slowest frame (goal: none above 16 ms), against an empty frame of the same engine and backend.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/PanelFrameStage.h"
#include "boot/QoResourceManager.h"
#include "boot/RenderTextureRoot.h"
#include "boot/SkeletonRenderer.h"
#include "core/Log.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/pvp/PvpPanels.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/battle/scene/PackedBattleContent.h"

namespace {

using core::Value;
using Clock = std::chrono::steady_clock;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/";
constexpr int kRows = 20;
constexpr int32_t kFigures[] = {1001, 1002, 1003, 1004, 1023, 1005, 1006};

// The ladder's reply: the top ten and ten ranks around the own one, the player at rank 16.
Value Ladder() {
  Value reply = net::JsonCodec::Decode(R"({"func":3200,"subFunc":3202})");
  Value rows = Value::MakeList();
  for (int i = 0; i < kRows; ++i) {
    const int rank = i + 1;
    Value row = net::JsonCodec::Decode(R"({"name":"对手","level":40,"power":12345,"vip":2})");
    row.AsMap().Set("RPCNetID", Value("7," + std::to_string(100 + i)));
    row.AsMap().Set("uid", Value(i == 15 ? 7 : 100 + i));
    row.AsMap().Set("rank", Value(rank));
    row.AsMap().Set("appearance", Value(kFigures[i % 7]));
    row.AsMap().Set("headIcon", Value(kFigures[i % 7]));
    rows.AsList().push_back(row);
  }
  reply.AsMap().Set("NetGroup", rows);
  return reply;
}

enum class Scene { Empty, Arena };

struct Stage : bench::PanelFrameStage {
  ui::QoScirptBehaviour* arena = nullptr;

  explicit Stage(Scene scene) {
    if (scene == Scene::Arena) Build();
  }
  ~Stage() {
    Teardown();
    boot::RenderTextureRoot::Reset();
    boot::QoResourceManager::ResetClassState();
    app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord, Value());
  }

  void Build() {
    engine::anim::RegisterAnimClasses();
    boot::RegisterSkeletonClasses();
    boot::RegisterDisplayClasses();
    boot::RenderTextureRoot::Reset();  // every rig free, as a new main scene has them
    game::pvp::RegisterPvpPanels();
    game::protocol::LoadInterfaceAtlases(kContent + "builtin");
    // The arena's templates, and the render-texture rigs of the built-in content.
    ServeTemplates({kContent + "packages/Interface/pvp/", kContent + "builtin/"});
    ServeTables(kContent + "packages/Csv/tables/");
    battlecontent::RegisterPackedContent();
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    for (const char* table : {"ST_Char", "ST_Item", "ST_JingJiChang"}) global.loadCsv(table, "id");
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(
                         net::JsonCodec::Decode(R"({"UID":7,"LV":40,"buyToday":{"17":5},"values":{"21":16}})"))));
    auto& services = QuietServices<game::home::HomeServices>();
    services.askNetwork = [](std::string_view, std::vector<Value>) { return Value(); };
    arena = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelArena", root);
    Frame();
    if (arena) {
      Value group(net::DynNetGroup::FromReply(Ladder(), "NetGroup"));
      arena->MemberCall("SetData", std::span<const Value>(&group, 1));
    }
  }
  // Rows whose figure shows (its model drawn into a rig).
  size_t Figures() const {
    auto* grid = root->FindChild("PanelArena/Rows/Grid");
    size_t n = 0;
    if (grid)
      for (auto* row : grid->children())
        if (auto* frame = row->FindChild("ModelFrame"); frame && frame->activeSelf()) ++n;
    return n;
  }
  size_t Rows() const {
    auto* grid = root->FindChild("PanelArena/Rows/Grid");
    return grid ? grid->childCount() : 0;
  }
};

void Measure(benchmark::State& state, Scene scene) {
  core::LogSink::Capture quiet;  // the stage's set-up warnings stay out of the report
  Stage stage(scene);
  double slowest = 0, over16 = 0, slowestBuild = 0;
  size_t frames = 0;
  // Three seconds of frames first: the rows come in one a frame, their figures load and the rigs draw.
  for (int i = 0; i < 90; ++i) {
    const auto start = Clock::now();
    stage.Frame();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    slowestBuild = std::max(slowestBuild, ms);
    over16 += ms > 16 ? 1 : 0;
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    stage.Frame();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    slowest = std::max(slowest, ms);
    over16 += ms > 16 ? 1 : 0;
    ++frames;
  }
  state.counters["slowest_build_frame_ms"] = slowestBuild;
  state.counters["slowest_frame_ms"] = slowest;
  state.counters["frames_over_16ms"] = over16;
  state.counters["rows"] = static_cast<double>(stage.Rows());
  state.counters["figures"] = static_cast<double>(stage.Figures());
  state.counters["draw_calls"] = stage.screen->drawCallsLastFrame;
}

void ArenaTwentyRowsWithFiguresFrame(benchmark::State& state) {
  Measure(state, Scene::Arena);
}
BENCHMARK(ArenaTwentyRowsWithFiguresFrame)->Unit(benchmark::kMillisecond);

void EmptyFrame(benchmark::State& state) {
  Measure(state, Scene::Empty);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
