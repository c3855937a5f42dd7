// Frames of the lottery and mini-game panels, updated and drawn offscreen: the fortune wheel while its three reels
// spin, the draw result's ten-card reveal (started again every four seconds), and a whack-a-mole run whose turns pop
// over all nine holes (every hole's cell made); time and heap allocations per frame, against an empty frame of the
// same engine and backend as the reference.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/minigames/LotteryPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/LotteryRules.h"
#include "game/rules/WhackRules.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
namespace wr = game::rules::whack;

enum class Scene { Empty, FortuneWheel, TenCardReveal, WhackRun };

Value Record(const std::string& json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}
constexpr int kRevealFrames = 120;
// A spin runs about four seconds (its last reel armed at 2.4 s, stopped within a turn, the pop-up 0.3 s later).
constexpr int kSpinFrames = 150;

struct Stage : bench::PanelFrameStage {
  explicit Stage(Scene scene) {
    if (scene != Scene::Empty) Build(scene);
    Settle();
  }
  void Build(Scene scene) {
    game::minigames::RegisterLotteryPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates(std::string(QO_SOURCE_DIR) + "/content/packages/Interface/minigames/");
    ServeTables(std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    auto localisation = net::CsvTable::FromText(
        "ST_Localization",
        bench::ReadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/ST_Localization.csv"), "MSG_KEY");
    if (localisation) global.gLocalization = std::make_shared<net::CsvTable>(localisation.value());
    if (scene == Scene::FortuneWheel) {
      // The records the road's wheel reads each tick: the day's use counter, the tickets and the event's end, so
      // the countdown turns every second while the reels spin.
      const int64_t now = core::WallClock::Default().NowUnixSeconds();
      global.SetObject(game::protocol::store::AccountRecord,
                       Record(R"({"dailyCounters":{"142":1},"values":{"102":40}})"));
      global.SetObject(game::protocol::store::HuoDongRecord,
                       Record(R"({")" + std::string(game::rules::lottery::fortuneWheelPeriod) + R"(":{"1":)" +
                              std::to_string(now + 3 * 86400) + "}}"));
      Value items = Value::MakeMap();
      items.AsMap().Set(int64_t{game::rules::lottery::kFortuneTicket1}, Record(R"({"count":3})"));
      items.AsMap().Set(int64_t{game::rules::lottery::kFortuneTicket2}, Record(R"({"count":2})"));
      global.SetObject(game::protocol::store::ItemMap, items);
      wheel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelFortuneWheel", root);
      Settle();
      // One whole spin before the measured ones: the frames' buffers grown to what a spin draws.
      Spin();
      for (int i = 0; i < kSpinFrames; ++i) Frame();
      return;
    }
    if (scene == Scene::TenCardReveal) {
      ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelRecruit", root);
      Settle();
      auto* recruit = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelRecruit");
      auto* reelsObject = recruit && recruit->gameObject() ? recruit->gameObject()->FindChild("Reels") : nullptr;
      if (reelsObject) reelsObject->SetActive(true);  // as the result panel shows it for a ten-draw
      reels = reelsObject ? reelsObject->GetComponent<ui::QoScirptBehaviour>() : nullptr;
      Value records = Value::MakeList();
      for (int k = 0; k < 10; ++k)
        records.AsList().push_back(net::JsonCodec::Decode(R"({"RPCNetID":"draw,bench,)" + std::to_string(k) +
                                                          R"(","kind":1,"id":3802,"count":)" + std::to_string(k + 1) +
                                                          "}"));
      Value reply = Value::MakeMap();
      reply.AsMap().Set("NetGroup", records);
      draws = Value(net::DynNetGroup::FromReply(reply, "NetGroup"));
      return;
    }
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelWhackAMole", root);
    Settle();
    if (!panel) return;
    // One turn a hole, of a long-lived score mole, so nine moles stand up together.
    Value records = Value::MakeList();
    for (int t = 1; t <= wr::kCountedTurns; ++t)
      records.AsList().push_back(net::JsonCodec::Decode(R"({"RPCNetID":"whack,bench,)" + std::to_string(t) +
                                                        R"(","hole":)" + std::to_string((t - 1) % wr::kHoles + 1) +
                                                        R"(,"kind":1,"turn":)" + std::to_string(t) + "}"));
    Value reply = Value::MakeMap();
    reply.AsMap().Set("turnInfo", records);
    const Value turns(net::DynNetGroup::FromReply(reply, "turnInfo"));
    const int32_t timeout = static_cast<int32_t>(app::Global::GetNow() + 3600);
    panel->MemberCall("BeginTurns", std::vector<Value>{turns, Value(timeout), Value(1), Value(7)});
    for (int i = 0; i < 12 * 30; ++i) Frame();  // the first turns popped: every hole's cell made
  }
  // The reveal from its first card, as the draw's answer starts it.
  void Reveal() {
    if (reels) reels->MemberCall("ShowDraws", std::vector<Value>{draws, Value(0), Value(false)});
  }
  // A spin from the stack's answer, its digits changing from spin to spin; the reels run, slow and stop on them.
  void Spin() {
    static constexpr int32_t kNumbers[] = {537, 111, 777, 208, 964};
    if (wheel)
      wheel->MemberCall("StartSpin", std::vector<Value>{Value(1), Value(kNumbers[spins++ % 5]), Value(), Value()});
  }

  ui::QoScirptBehaviour* reels = nullptr;
  ui::QoScirptBehaviour* wheel = nullptr;
  int spins = 0;
  Value draws;
};

// Scenes whose goal holds their frames to no allocation at all fail when one allocates.
void Measure(benchmark::State& state, Scene scene, bool allocationFree) {
  core::LogSink::Capture quiet;
  Stage stage(scene);
  bench::FrameAllocations allocations;
  int frame = 0;
  for (auto _ : state) {
    if (scene == Scene::TenCardReveal && frame % kRevealFrames == 0) {
      state.PauseTiming();
      stage.Reveal();
      state.ResumeTiming();
    }
    if (scene == Scene::FortuneWheel && frame % kSpinFrames == 0) {
      state.PauseTiming();
      stage.Spin();
      state.ResumeTiming();
    }
    ++frame;
    allocations.Begin();
    stage.Frame();
    allocations.End();
  }
  state.counters["allocs_per_frame"] = allocations.PerFrame();
  state.counters["most_allocs_in_a_frame"] = static_cast<double>(allocations.most);
  state.counters["draw_calls"] = stage.screen->drawCallsLastFrame;
  if (const std::string failure = allocations.Failure(); allocationFree && !failure.empty())
    state.SkipWithError(failure.c_str());
}

// The fortune wheel's spinning frames: three reels moved, slowed and stopped each tick, a new spin every five seconds
// (goal: under 0.5 ms over the empty frame, no allocation).
void FortuneWheelSpinningFrame(benchmark::State& state) {
  Measure(state, Scene::FortuneWheel, true);
}
BENCHMARK(FortuneWheelSpinningFrame)->Unit(benchmark::kMillisecond);

// The ten-card reveal's frames: the cards filled one a frame, the reel clip and its stops (goal: under 4 ms).
void TenCardRevealFrame(benchmark::State& state) {
  Measure(state, Scene::TenCardReveal, false);
}
BENCHMARK(TenCardRevealFrame)->Unit(benchmark::kMillisecond);

// A whack-a-mole run over the nine holes after its first turns (goal: under 2 ms, no allocation).
void WhackRunNineMolesFrame(benchmark::State& state) {
  Measure(state, Scene::WhackRun, true);
}
BENCHMARK(WhackRunNineMolesFrame)->Unit(benchmark::kMillisecond);

void EmptyFrame(benchmark::State& state) {
  Measure(state, Scene::Empty, true);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
