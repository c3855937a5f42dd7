// The loader's pool reset: every environment of an eight-processor pool with every folder's host types. Its budget
// on the main thread is well under a second; the time per reset is the figure to watch.
#include <benchmark/benchmark.h>

#include "script/Environment.h"
#include "ui/ForTestScript.h"
#include "ui/QoScirptBehaviour.h"

namespace {

void BM_ResetEnvsEightProcessors(benchmark::State& state) {
  ui::RegisterUiPanelClasses();
  ui::ForTestScript::processorCount = [] { return 8; };
  ui::ForTestScript::stopTasks = nullptr;
  for (auto _ : state) {
    ui::ForTestScript::ResetEnvs();
    benchmark::DoNotOptimize(ui::ForTestScript::envs.size());
  }
  state.counters["environments"] = static_cast<double>(ui::ForTestScript::envs.size());
  state.counters["types per environment"] = static_cast<double>(ui::ForTestScript::Env(0)->ownedTypes().size());
  state.counters["tables"] = static_cast<double>(ui::ForTestScript::HostTypeFolders().size());
}
BENCHMARK(BM_ResetEnvsEightProcessors)->Unit(benchmark::kMillisecond);

}  // namespace
