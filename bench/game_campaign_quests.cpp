// The quest panel opened on a list of sixty daily quests, offscreen: every frame while its rows come in (one every
// 0.05 s, three seconds of frames) and then idle: the slowest frame (goal: none above 16 ms), against an empty frame
// of the same engine and backend as the reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/home/HomePanels.h"
#include "game/items/ItemPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using Clock = std::chrono::steady_clock;
namespace campaign = game::campaign;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/";
constexpr int kRows = 60;

// Sixty daily quest records of types that every day lists (28 and up), each at the coin quest's row.
Value QuestGroup() {
  auto group = core::MakeRef<net::DynNetGroup>();
  for (int i = 0; i < kRows; ++i) {
    Value record = net::JsonCodec::Decode(R"({"questRewardId":101,"questProgress":0})");
    record.AsMap().Set("questType", Value(10028 + i));
    record.AsMap().Set("RPCNetID", Value("8," + std::to_string(500 + i)));
    group->mDatas.push_back(core::MakeRef<net::DynNetObject>(record));
  }
  return Value(group);
}

enum class Scene { Empty, Quests };

struct Stage : bench::PanelFrameStage {
  explicit Stage(Scene scene) {
    if (scene == Scene::Quests) Build();
  }
  ~Stage() {
    Teardown();
    auto& global = app::QoMain::gGlobal();
    global.SetObject(game::protocol::store::AccountRecord, Value());
    global.SetObject(game::protocol::store::QuestRewardGroup, Value());
  }

  void Build() {
    campaign::RegisterCampaignPanels();
    game::items::RegisterItemPanels();
    game::protocol::LoadInterfaceAtlases(kContent + "builtin");
    ServeTemplates(
        {kContent + "packages/Interface/campaign/", kContent + "packages/Interface/items/", kContent + "builtin/"});
    ServeTables(kContent + "packages/Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    for (const char* table : {"ST_QuestReward", "ST_Item", "ST_Char", "ST_Battle"}) global.loadCsv(table, "id");
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
                         R"({"UID":7,"LV":30,"vip":3,"values":{"12":120},"questCounters":{"24":45}})"))));
    global.SetObject(game::protocol::store::QuestRewardGroup, QuestGroup());
    QuietServices<game::home::HomeServices>();
    ui::QoScirptBehaviour::ShowHotUpdatePanel(campaign::key::PanelDailyQuest, root);
  }
  size_t Rows() const {
    auto* grid = root->FindChild("PanelDailyQuest/DailyContent/DailyView/Rows");
    return grid ? grid->childCount() : 0;
  }
};

void Measure(benchmark::State& state, Scene scene) {
  core::LogSink::Capture quiet;  // the stage's set-up warnings (no pictures) stay out of the report
  Stage stage(scene);
  double slowestBuild = 0, slowest = 0, over16 = 0;
  // The build: sixty rows at one every 0.05 s come in over three seconds of frames, with some to spare.
  for (int i = 0; i < 120; ++i) {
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
  }
  state.counters["slowest_build_frame_ms"] = slowestBuild;
  state.counters["slowest_frame_ms"] = slowest;
  state.counters["frames_over_16ms"] = over16;
  state.counters["rows"] = static_cast<double>(stage.Rows());
  state.counters["draw_calls"] = stage.screen->drawCallsLastFrame;
}

void QuestPanelSixtyRowsFrame(benchmark::State& state) {
  Measure(state, Scene::Quests);
}
BENCHMARK(QuestPanelSixtyRowsFrame)->Unit(benchmark::kMillisecond);

// Reference: the same engine, entry object and backend with an empty main scene root.
void EmptyFrame(benchmark::State& state) {
  Measure(state, Scene::Empty);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
