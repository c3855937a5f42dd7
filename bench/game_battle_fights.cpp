// Fights per second of a 6-against-6, three-wave stage fight with display records on, single core (goal: 2000/s).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "game/battle/FightDocument.h"

namespace {

using namespace game::battle;

const FightInput& Fight() {
  static const FightInput input = [] {
    std::ifstream file(std::string(QO_SOURCE_DIR) + "/tests/game/battle/data/three_waves.json");
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = ReadFight(text.str());
    if (!parsed) std::abort();
    return std::move(parsed.value());
  }();
  return input;
}

// The scene side of the engine as cheap as it gets: records are made and handed over, then dropped.
class CountingHost : public BattleHost {
 public:
  void QueueTurnRecords(std::span<DisplayRecord* const> group) override { records += group.size(); }
  void Log(BattleLogLevel, std::string_view) override {}
  size_t records = 0;
};

void BM_ThreeWaveFight(benchmark::State& state) {
  const FightInput& input = Fight();
  CountingHost host;
  BattleEngine engine(&input.tables, &host);
  int64_t frames = 0;
  for (auto _ : state) {
    SetUpFight(engine, input);
    while (!engine.resultSent && frames < input.maxFrames) {
      ++frames;
      StepFrame(engine, input.frameSeconds);
    }
    frames = 0;
    benchmark::DoNotOptimize(engine.lastStar);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["fights/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["goal fights/s"] = 2000;
  state.counters["records/fight"] = static_cast<double>(host.records) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ThreeWaveFight);

// The same fight with its whole output document built (what qo-battle prints), for comparison.
void BM_ThreeWaveFightWithDocument(benchmark::State& state) {
  const FightInput& input = Fight();
  for (auto _ : state) benchmark::DoNotOptimize(RunFight(input, true));
  state.counters["fights/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThreeWaveFightWithDocument);

}  // namespace
