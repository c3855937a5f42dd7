// The loader's pool reset, shared by the benchmarks that measure it with different sets of host type tables filed:
// every environment of an eight-processor pool rebuilt, with the pool's size and the tables as counters.
#pragma once

#include <benchmark/benchmark.h>

#include "script/Environment.h"
#include "ui/ForTestScript.h"
#include "ui/QoScirptBehaviour.h"

namespace envbench {

// Call after filing the tables to measure (the panel layer's own are filed here).
inline void MeasureReset(benchmark::State& state) {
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

}  // namespace envbench
