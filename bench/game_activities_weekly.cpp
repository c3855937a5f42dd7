// The weekly calendar's tick: its Refresh, which marks the current activity from the server record every tick, on a
// calendar built past the server's second day with the world boss running (time and heap allocations), against an
// empty tick of the same panel framework.
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"
#include "bench/PanelFrameStage.h"
#include "core/Log.h"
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
constexpr int64_t kDay = 86400;

struct Stage : bench::PanelFrameStage {
  Stage() {
    Build();
    ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelWeeklyEvents", root);
    for (int i = 0; i < 30; ++i) Frame();  // the rows, the details and the world boss's rank rows
    Settle();
  }
  void Build() {
    game::items::RegisterItemPanels();
    game::activities::RegisterActivityPanels();
    game::activities::RegisterWeeklyEventPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates({kContent + "Interface/activities/", kContent + "Interface/items/"});
    ServeTables(kContent + "Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    global.loadCsv("ST_Item", "id");
    global.loadCsv("ST_HuoDongRankReward", "id");
    const int64_t now = net::DynNetObject::Now();
    // A server ten days old, every feature on; the world boss started ten minutes ago, the rest later.
    const std::string server =
        R"({"switchBits":)" + std::to_string((1 << 4) | (1 << 6) | (1 << 8) | (1 << 9) | (1 << 14)) +
        R"(,"serverOpenTime":)" + std::to_string(now - 10 * kDay) + R"(,"WorldBossStartTime":)" +
        std::to_string(now - 600) + R"(,"QuanMingJiXionStartTime":)" + std::to_string(now + 2 * kDay) +
        R"(,"AllyWarStartTime":)" + std::to_string(now + 3 * kDay) + R"(,"JingBiaoStartTime":)" +
        std::to_string(now + 4 * kDay) + R"(,"WanZheDaHuiStartTime":)" + std::to_string(now + 5 * kDay) +
        R"(,"CountryWarStartTime":)" + std::to_string(now + 6 * kDay) + R"(,"WorldBossNextTime":)" +
        std::to_string(now - 600) + R"(,"QuanMingJiXionNextTime":)" + std::to_string(now + 2 * kDay) +
        R"(,"AllyWarNextTime":)" + std::to_string(now + 3 * kDay) + R"(,"JingBiaoNextTime":)" +
        std::to_string(now + 4 * kDay) + R"(,"WanZheDaHuiNextTime":)" + std::to_string(now + 5 * kDay) +
        R"(,"CountryWarNextTime":)" + std::to_string(now + 6 * kDay) + R"(,"values":{"24":1}})";
    global.SetObject(game::protocol::store::GlobalRecord,
                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(server))));
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"UID":1,"LV":35})"))));
    QuietServices<game::items::ItemServices>();
  }
  ui::QoScirptBehaviour* Panel() const { return ui::QoScirptBehaviour::FindHotUpdatePanel("PanelWeeklyEvents"); }
};

void Measure(benchmark::State& state, std::string_view member) {
  core::LogSink::Capture quiet;
  Stage stage;
  auto* panel = stage.Panel();
  if (!panel) {
    state.SkipWithError("no calendar");
    return;
  }
  panel->MemberCall(member);
  const size_t before = gAllocations.load();
  size_t ticks = 0;
  for (auto _ : state) {
    panel->MemberCall(member);
    ++ticks;
  }
  state.counters["allocations_per_tick"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(ticks ? ticks : 1));
}

// The calendar's tick: under 0.1 ms, no allocation.
void CalendarTick(benchmark::State& state) {
  Measure(state, "OnPanelTick");
}
// The reference: a call of a member the panel does not have, through the same dispatch.
void EmptyTick(benchmark::State& state) {
  Measure(state, "NoSuchMember");
}

}  // namespace

BENCHMARK(CalendarTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyTick)->Unit(benchmark::kMicrosecond);
