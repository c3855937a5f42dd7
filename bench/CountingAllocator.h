// Counting replacements of the global allocation functions for the frame benchmarks; include from one file per
// benchmark program, which then reads gAllocations around the measured work, or counts it with bench::FrameAllocations.
// Only the main thread's allocations are counted: the benchmarks measure there, while background loaders and the audio
// thread allocate at their own times.
//
// Finding an allocation: run the benchmark with QO_ALLOC_TRACE=N and the first N allocations made inside measured
// frames print their stacks to stderr as "binary(+offset)" lines; `addr2line -f -C -e <binary> <offset>...` names them.
// While tracing, frames that allocate raise no benchmark error, so the runs go on and show every stack.
#pragma once

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "core/Clock.h"

// The warning does not understand replacement pairs.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<size_t> gAllocations{0};
const std::thread::id gMeasuredThread = std::this_thread::get_id();
// Stacks still to print (from QO_ALLOC_TRACE) and whether a measured frame is running.
long gTraceLeft = [] {
  const char* text = std::getenv("QO_ALLOC_TRACE");
  return text ? std::max(0L, std::strtol(text, nullptr, 10)) : 0L;
}();
bool gTraceArmed = false;

void TraceAllocation(size_t size) {
  static thread_local bool inside = false;  // the unwinder's own first use may allocate
  if (inside || gTraceLeft <= 0) return;
  inside = true;
  --gTraceLeft;
  void* frames[48];
  const int depth = backtrace(frames, 48);
  char head[64];
  const int n = std::snprintf(head, sizeof head, "-- allocation of %zu bytes in a measured frame\n", size);
  if (n > 0) (void)!write(STDERR_FILENO, head, static_cast<size_t>(n));
  backtrace_symbols_fd(frames, depth, STDERR_FILENO);
  inside = false;
}
}  // namespace

void* operator new(size_t size) {
  if (std::this_thread::get_id() == gMeasuredThread) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTraceArmed) TraceAllocation(size);
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace bench {

// The allocations of the measured frames: Begin and End around each; the total, the most in one frame and the frames.
struct FrameAllocations {
  size_t total = 0, most = 0, frames = 0;
  size_t start = 0;

  void Begin() {
    start = gAllocations.load(std::memory_order_relaxed);
    gTraceArmed = true;
  }
  size_t End() {
    gTraceArmed = false;
    const size_t made = gAllocations.load(std::memory_order_relaxed) - start;
    Add(made);
    return made;
  }
  // A frame counted elsewhere.
  void Add(size_t made) {
    total += made;
    most = std::max(most, made);
    ++frames;
  }
  double PerFrame() const { return frames ? static_cast<double>(total) / static_cast<double>(frames) : 0; }
  // The benchmark error of frames that must allocate nothing: empty while none did.
  std::string Failure() const {
    if (total == 0 || std::getenv("QO_ALLOC_TRACE")) return {};
    char text[128];
    std::snprintf(text, sizeof text, "the measured frames allocated: %zu in %zu frames (%.4f a frame, at most %zu)",
                  total, frames, PerFrame(), most);
    return text;
  }
};

// Idle frames (the wall clock's second unchanged) counted apart from the frames where the second turns, where
// countdowns write their text. `Measure` runs one frame of a stage with a `wall` clock and Frame(); its `sign`, read
// before and after the frame outside the count, marks a frame as a turn where its value changes too (a label that
// turns on a tick of its own, a little after the wall clock's).
struct SecondTurnAllocations {
  FrameAllocations idle, turn;

  template <typename Stage>
  size_t Measure(Stage& stage) {
    return Measure(stage, [] { return 0; });
  }
  template <typename Stage, typename Sign>
  size_t Measure(Stage& stage, Sign&& sign) {
    const int64_t second = stage.wall.NowUtcTicks() / core::Ticks::kPerSecond;
    const auto before = sign();
    FrameAllocations frame;
    frame.Begin();
    stage.Frame();
    const size_t made = frame.End();
    const bool turned = stage.wall.NowUtcTicks() / core::Ticks::kPerSecond != second || sign() != before;
    (turned ? turn : idle).Add(made);
    return made;
  }
  void Report(benchmark::State& state) const {
    state.counters["allocs_per_idle_frame"] = idle.PerFrame();
    state.counters["allocs_per_second_turn"] = turn.PerFrame();
  }
};

}  // namespace bench
