// The loader's pool reset: every environment of an eight-processor pool with every folder's host types. Its budget
// on the main thread is well under a second; the time per reset is the figure to watch.
#include "bench/EnvResetBench.h"

namespace {

void BM_ResetEnvsEightProcessors(benchmark::State& state) {
  ui::RegisterUiPanelClasses();
  envbench::MeasureReset(state);
}
BENCHMARK(BM_ResetEnvsEightProcessors)->Unit(benchmark::kMillisecond);

}  // namespace
