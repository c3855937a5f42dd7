// Counting replacements of the global allocation functions for the frame benchmarks; include from one file per
// benchmark program, which then reads gAllocations around the measured work. Only the main thread's allocations are
// counted: the benchmarks measure there, while background loaders and the audio thread allocate at their own times.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

// The warning does not understand replacement pairs.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<size_t> gAllocations{0};
const std::thread::id gMeasuredThread = std::this_thread::get_id();
}  // namespace

void* operator new(size_t size) {
  if (std::this_thread::get_id() == gMeasuredThread) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
