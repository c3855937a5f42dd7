// The alliance war's battlefield with sixty troops marching, offscreen: the slowest frame (goal: under 2 ms; the
// thread's processor time, with the wall time beside it, and the frames over the goal) and the heap allocations of
// ten seconds of frames, counted apart for the frames that run a half-second step (goal: none in a step, nor in any
// other frame; the troops waiting, none turning at a waypoint, show the steps alone), against an empty frame of the
// same engine and backend.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/alliance/AlliancePanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using Clock = std::chrono::steady_clock;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/";
constexpr int kTroops = 60;
constexpr double kFrameGoalMs = 2;

enum class Scene { Empty, Marching, Waiting, Countdowns };

// The two bases and 58 players, half a side, on the three lines from their ends: marching, or waiting for a line.
// The player's own troop (id 7) is the first attacker after the bases: the camera follows it and every other troop
// culls its plate against it; in the countdowns it has fallen, its revival `reviveAt` away.
Value Troops(Scene scene, int64_t reviveAt) {
  const bool marching = scene != Scene::Waiting;
  std::string list;
  for (int i = 0; i < kTroops; ++i) {
    const bool base = i < 2, attacker = i % 2 == 0;
    const int64_t id = base ? 100000001 + i : 5 + i;
    const bool fallen = id == 7 && scene == Scene::Countdowns;
    const double x = base ? (attacker ? -1105.5 : 1105.5) : (attacker ? -645 + (i % 7) * 30 : 645 - (i % 7) * 30);
    list += std::string(list.empty() ? "" : ",") + R"({"RPCNetID":"2,)" + std::to_string(id) + R"(","playerId":)" +
            std::to_string(id) + R"(,"areaId":4,"allyId":)" + (attacker ? "5" : "9") + R"(,"name":"兵)" +
            std::to_string(i) + R"(","level":30,"appearance":1003,"team":[1001],"actorState":)" +
            (base       ? "0"
             : fallen   ? "10"
             : marching ? "2"
                        : "1") +
            R"(,"State":)" + std::to_string(reviveAt) + R"(,"line":)" + std::to_string(1 + i % 3) + R"(,"posX":)" +
            std::to_string(x) +
            R"(,"posY":20,"PRCMask":"4,5","troopStrength":[80],"troopMaxStrength":[100],"troopMorale":[90]})";
  }
  return Value(net::DynNetGroup::FromReply(net::JsonCodec::Decode(R"({"g":[)" + list + "]}"), "g"));
}

using bench::ThreadCpuMs;  // the frame's own work, which a loaded machine's scheduling does not stretch

struct Stage : bench::PanelFrameStage {
  ui::QoScirptBehaviour* field = nullptr;

  explicit Stage(Scene scene) {
    if (scene != Scene::Empty) Build(scene);
  }
  ~Stage() {
    Teardown();
    auto& global = app::QoMain::gGlobal();
    for (const char* key : {"AccountRecord", "AllyRecord", "AllyWarCurrentArea"}) global.SetObject(key, Value());
  }

  void Build(Scene scene) {
    game::alliance::RegisterAlliancePanels();
    game::home::RegisterHomePanels();
    game::protocol::LoadInterfaceAtlases(kContent + "builtin");
    ServeTemplates(
        {kContent + "packages/Interface/alliance/", kContent + "packages/Interface/home/", kContent + "builtin/"});
    ServeTables(kContent + "packages/Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    global.SetObject("AccountRecord", Value(core::MakeRef<net::DynNetObject>(
                                          net::JsonCodec::Decode(R"({"UID":7,"playerId":7,"LV":40,"allyId":5})"))));
    global.SetObject(
        "AllyRecord",
        Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"RPCNetID":"8,1","Name":"猛虎"})"))));
    auto& services = QuietServices<game::home::HomeServices>();
    services.askNetwork = [](std::string_view, std::vector<Value>) { return Value(false); };
    field = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelAllyWarBattlefield", root);
    Frame();
    if (field) {
      Value args[] = {Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
                          R"({"RPCNetID":"1,904","areaId":4,"areaState":1,"ownerAllyId":9,"ownerAllyName":"白鹤",)"
                          R"("attackerAllyId":5,"attackerAllyName":"猛虎","attackerStrength":700,)"
                          R"("attackerStrengthMax":1000,"defenderStrength":900,"defenderStrengthMax":1000})"))),
                      Troops(scene, wall.NowUtcTicks() / core::Ticks::kPerSecond + 45)};
      field->MemberCall("SetData", args);
      // Joined: the line countdown runs (30 s) beside the revival's (35 s), both through the measured frames.
      if (scene == Scene::Countdowns) field->MemberCall("PanelAllyWarBattlefield.OnJoined");
    }
  }
  // The renderer as a while of play leaves it: every troop's plate drawn (their glyphs cached, the draw lists and the
  // backend's two frame records at their largest); the next half-second step culls them again.
  void DrawEveryPlate() {
    auto* troops = field ? field->gameObject()->FindChild("Field/Troops") : nullptr;
    if (!troops) return;
    for (int frame = 0; frame < 2; ++frame) {
      for (auto* troop : troops->children())
        if (auto* plate = troop->FindChild("Plate")) plate->SetActive(true);
      Frame();
    }
  }
  int64_t Read(std::string_view member) const {
    Value n;
    if (field) field->InvokeMember(member, {}, n);
    return n.ToInt64().value_or(0);
  }
  int64_t TroopCount() const { return Read("troopCount"); }
  // The half-second steps the field has run.
  int64_t StepCount() const { return Read("stepCount"); }
};

void Measure(benchmark::State& state, Scene scene) {
  core::LogSink::Capture quiet;  // the stage's set-up warnings (no models in the checkout) stay out of the report
  Stage stage(scene);
  stage.Settle();
  stage.DrawEveryPlate();
  double slowest = 0, slowestWall = 0;
  size_t overGoal = 0;
  bench::FrameAllocations allocations, steps;
  for (auto _ : state) {
    const int64_t stepsBefore = stage.StepCount();
    allocations.Begin();
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    stage.Frame();
    const double cpu = ThreadCpuMs() - cpuStart;
    const size_t made = allocations.End();
    if (stage.StepCount() != stepsBefore) steps.Add(made);
    slowest = std::max(slowest, cpu);
    overGoal += cpu > kFrameGoalMs ? 1 : 0;
    slowestWall = std::max(slowestWall, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  // 300 frames are ten seconds: twenty half-second steps among them.
  state.counters["slowest_frame_ms"] = slowest;
  state.counters["slowest_frame_wall_ms"] = slowestWall;
  state.counters["frames_over_2ms"] = static_cast<double>(overGoal);
  state.counters["allocs_per_frame"] = allocations.PerFrame();
  state.counters["most_allocs_in_a_frame"] = static_cast<double>(allocations.most);
  state.counters["half_second_steps"] = static_cast<double>(steps.frames);
  state.counters["allocs_per_step"] = steps.PerFrame();
  state.counters["most_allocs_in_a_step"] = static_cast<double>(steps.most);
  state.counters["troops"] = static_cast<double>(stage.TroopCount());
  // A field that never stepped measured nothing of what the goal is about.
  if (scene != Scene::Empty && steps.frames == 0) return state.SkipWithError("the field ran no half-second step");
  if (const std::string failure = steps.Failure(); !failure.empty())
    return state.SkipWithError(("half-second steps: " + failure).c_str());
  if (const std::string failure = allocations.Failure(); !failure.empty()) state.SkipWithError(failure.c_str());
}

void BattlefieldSixtyTroopsMarching(benchmark::State& state) {
  Measure(state, Scene::Marching);
}
BENCHMARK(BattlefieldSixtyTroopsMarching)->Unit(benchmark::kMillisecond)->Iterations(300);

// The player's troop fallen and a line to choose: both countdowns' labels turn every second in the steps.
void BattlefieldSixtyTroopsCountdowns(benchmark::State& state) {
  Measure(state, Scene::Countdowns);
}
BENCHMARK(BattlefieldSixtyTroopsCountdowns)->Unit(benchmark::kMillisecond)->Iterations(300);

// No troop turns at a waypoint: what allocates is the half-second step alone.
void BattlefieldSixtyTroopsWaiting(benchmark::State& state) {
  Measure(state, Scene::Waiting);
}
BENCHMARK(BattlefieldSixtyTroopsWaiting)->Unit(benchmark::kMillisecond)->Iterations(300);

void EmptyFrame(benchmark::State& state) {
  Measure(state, Scene::Empty);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
