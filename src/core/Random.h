// Random: a seedable random source and the injectable process default.
#pragma once

#include <cstdint>
#include <mutex>

namespace core {

// xoshiro256** seeded through splitmix64: fast, and the same sequence for the same seed everywhere.
// Thread-safe.
class Random {
 public:
  Random();  // seeded from the system's entropy
  explicit Random(uint64_t seed);
  Random(const Random&) = delete;
  Random& operator=(const Random&) = delete;

  void Seed(uint64_t seed);
  uint64_t NextUInt64();
  // Uniform in [min, maxExclusive); min when the range is empty.
  int32_t NextInt(int32_t min, int32_t maxExclusive);
  int64_t NextInt64(int64_t min, int64_t maxExclusive);
  // Uniform in [min, max] (both ends reachable); min when max <= min.
  float NextFloat(float min, float max);
  // Uniform in [0, 1).
  double NextDouble();

  // The process default; tests replace it with a seeded source through ScopedDefault.
  static Random& Default();

  class ScopedDefault {
   public:
    explicit ScopedDefault(Random& replacement);
    ~ScopedDefault();
    ScopedDefault(const ScopedDefault&) = delete;
    ScopedDefault& operator=(const ScopedDefault&) = delete;

   private:
    Random* previous_;
  };

 private:
  uint64_t NextLocked();
  std::mutex mutex_;
  uint64_t state_[4];
};

}  // namespace core
