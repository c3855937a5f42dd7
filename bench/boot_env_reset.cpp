// The loader's pool reset with the resource and login layer's table filed too: eight processors' worth of
// environments, each with every folder's host types. Well under a second is the budget.
#include "bench/EnvResetBench.h"
#include "boot/QoResourceManager.h"

namespace {

void BM_ResetEnvsWithBootTypes(benchmark::State& state) {
  ui::RegisterUiPanelClasses();
  boot::RegisterResourceClasses();
  envbench::MeasureReset(state);
}
BENCHMARK(BM_ResetEnvsWithBootTypes)->Unit(benchmark::kMillisecond);

}  // namespace
