// The loader's pool reset with the resource and login layer's table filed too: eight processors' worth of
// environments, each with every folder's host types. Well under a second is the budget.
#include <benchmark/benchmark.h>

#include "boot/QoResourceManager.h"
#include "script/Environment.h"
#include "ui/ForTestScript.h"
#include "ui/QoScirptBehaviour.h"

namespace {

void BM_ResetEnvsWithBootTypes(benchmark::State& state) {
  ui::RegisterUiPanelClasses();
  boot::RegisterResourceClasses();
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
BENCHMARK(BM_ResetEnvsWithBootTypes)->Unit(benchmark::kMillisecond);

}  // namespace
