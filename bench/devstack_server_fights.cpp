// Server-run fights per second on one core: a 6-against-6 fight asked for, loaded, run on the stack's engine and its
// messages (acknowledgement, start, playback, records, result) built, against the same fight on the bare engine
// (goal: at least 1,000 stack fights a second). Unpaced: the fight runs to its end when its playback starts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core/Value.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/ServerFight.h"
#include "devstack/StageFights.h"
#include "game/battle/FightDocument.h"

namespace {

using core::Value;

constexpr int32_t kBenchBattleType = 14;
constexpr int64_t kGenerals[6] = {1001, 1002, 1003, 1004, 1005, 1006};
constexpr int64_t kLevel = 30;

std::shared_ptr<devstack::CsvFolderTables> Tables() {
  static auto tables = [] {
    auto opened = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    if (!opened) std::abort();
    return opened.value();
  }();
  return tables;
}

Value Side(const devstack::CsvFolderTables& tables, int64_t firstPosition) {
  Value actors = Value::MakeList();
  for (int64_t i = 0; i < 6; ++i)
    actors.AsList().push_back(devstack::GeneralActor(tables, kGenerals[i], kLevel, firstPosition + i));
  return actors;
}

// A mode with the two fixed line-ups and no outcome: what is measured is the fight and its stream.
devstack::FightMode BenchMode(std::shared_ptr<devstack::CsvFolderTables> tables) {
  devstack::FightMode mode;
  mode.plan = [tables](devstack::CommandContext& c, const std::vector<int32_t>&, const std::vector<int32_t>&,
                       int32_t*) -> core::Result<devstack::FightPlan> {
    devstack::FightPlan plan;
    plan.battleId = 101;
    plan.own.uid = c.playerId;
    plan.own.name = "left";
    plan.own.actors = Side(*tables, 1);
    plan.opponent.name = "right";
    plan.opponent.actors = Side(*tables, 11);
    return plan;
  };
  return mode;
}

void BM_StackServerFight(benchmark::State& state) {
  auto tables = Tables();
  auto world = devstack::GameWorld::Open("").value();
  const int64_t player = world->PlayerFor("bench").value();
  uint64_t seed = 1;
  devstack::ServerFights fights(tables, {}, [&seed] { return seed++; });
  fights.RegisterMode(kBenchBattleType, BenchMode(tables));
  const Value request = Value::MakeMap();
  size_t bytes = 0, messages = 0;
  for (auto _ : state) {
    devstack::CommandContext c{*world, player, request, {}, {}, {}};
    if (auto done = fights.Start(c, kBenchBattleType, {1001}); !done) {
      state.SkipWithError(done.error().c_str());
      break;
    }
    devstack::CommandContext loaded{*world, player, request, {}, {}, {}};
    fights.Loaded(loaded);
    messages += c.replies.size() + loaded.replies.size();
    for (const auto* replies : {&c.replies, &loaded.replies})
      for (const auto& text : *replies) bytes += text.size();
    benchmark::DoNotOptimize(loaded.replies.data());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["fights/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["goal fights/s"] = 1000;
  state.counters["messages/fight"] = static_cast<double>(messages) / n;
  state.counters["bytes/fight"] = static_cast<double>(bytes) / n;
}
BENCHMARK(BM_StackServerFight);

// The reference: the same fight on the bare engine, records made and dropped.
void BM_SameFightOnTheBareEngine(benchmark::State& state) {
  auto tables = Tables();
  game::battle::FightInput input;
  input.battleId = 101;
  input.maxFrames = 400000;
  const Value own = Side(*tables, 1), enemies = Side(*tables, 11);
  for (const Value& actor : own.AsList()) input.ownTeam.push_back(game::battle::ReadActor(actor, "own").value());
  input.waves.emplace_back();
  for (const Value& actor : enemies.AsList())
    input.waves.back().push_back(game::battle::ReadActor(actor, "enemy").value());
  uint64_t seed = 1;
  for (auto _ : state) {
    input.seed = seed++;
    game::battle::FightRecorder recorder;
    recorder.quiet = true;
    game::battle::BattleEngine engine(tables.get(), &recorder);
    game::battle::SetUpFight(engine, input, tables.get());
    for (int64_t frame = 0; !engine.resultSent && frame < input.maxFrames; ++frame)
      game::battle::StepFrame(engine, input.frameSeconds);
    benchmark::DoNotOptimize(engine.lastStar);
  }
  state.counters["fights/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SameFightOnTheBareEngine);

}  // namespace
