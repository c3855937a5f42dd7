// Collects throughputs measured by the network benchmarks and prints each ratio to its reference at exit.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace netbench {

// Benchmarks fill this while they run, and the destructor prints it. The single instance is a
// function-local static, so printing happens at normal program exit, when the rates of both sides
// of a pair are in, whichever was recorded first.
class Ratios {
 public:
  static Ratios& Instance() {
    static Ratios ratios;
    return ratios;
  }
  // A repeated name overwrites its rate, so when the library reruns a benchmark with more
  // iterations the last run counts.
  void Record(const std::string& name, double perSecond) { rates_[name] = perSecond; }
  void Compare(std::string ours, std::string reference, std::string unit) {
    pairs_.push_back({std::move(ours), std::move(reference), std::move(unit)});
  }
  ~Ratios() {
    for (const auto& p : pairs_) {
      auto a = rates_.find(p.ours), b = rates_.find(p.reference);
      // A pair is skipped when either side was not run, for example filtered out, or when its
      // reference rate would divide by zero.
      if (a == rates_.end() || b == rates_.end() || b->second <= 0) continue;
      std::printf("ratio %s / %s = %.2f  (%.1f vs %.1f %s)\n", p.ours.c_str(), p.reference.c_str(),
                  a->second / b->second, a->second, b->second, p.unit.c_str());
    }
    for (const auto& [name, rate] : rates_) {
      // rfind from position 0 tests for the prefix only; adding 5 drops "goal:" from the printed
      // name.
      if (name.rfind("goal:", 0) == 0) std::printf("%s %.0f per second\n", name.c_str() + 5, rate);
    }
  }

 private:
  struct Pair {
    std::string ours, reference, unit;
  };
  std::map<std::string, double> rates_;
  std::vector<Pair> pairs_;
};

// Times the benchmark's loop and records units per second (units = bytes or packets per iteration).
template <typename Body>
void Measure(benchmark::State& state, const std::string& name, double unitsPerIteration, Body&& body) {
  auto start = std::chrono::steady_clock::now();
  int64_t iterations = 0;
  for (auto _ : state) {
    body();
    ++iterations;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 1000 units an iteration and 500 iterations in 0.25 seconds record 2,000,000 a second.
  if (seconds > 0) Ratios::Instance().Record(name, unitsPerIteration * static_cast<double>(iterations) / seconds);
}

}  // namespace netbench
