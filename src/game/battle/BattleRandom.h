// The fight's own random stream: SplitMix64, seeded per fight, with the draw kinds the rules use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game::battle {

class BattleRandom {
 public:
  explicit BattleRandom(uint64_t seed = 0) : state_(seed) {}

  void Seed(uint64_t seed) {
    state_ = seed;
    scripted_.clear();
    nextScripted_ = 0;
  }
  uint64_t state() const { return state_; }
  // Tests: raw outputs handed out before the stream's own (RandomRange(a, b) then gives a + x % (b - a)).
  void Script(std::vector<uint64_t> outputs) {
    scripted_ = std::move(outputs);
    nextScripted_ = 0;
  }
  size_t scriptedLeft() const { return scripted_.size() - nextScripted_; }
  uint64_t draws() const { return draws_; }

  uint64_t Next() {
    ++draws_;
    if (nextScripted_ < scripted_.size()) return scripted_[nextScripted_++];
    state_ += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // min .. max - 1; an empty range gives min and still consumes one output, so the stream stays aligned.
  int64_t RandomRange(int64_t min, int64_t max) {
    uint64_t x = Next();
    if (max <= min) return min;
    uint64_t n = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
    return static_cast<int64_t>(static_cast<uint64_t>(min) + x % n);
  }
  // A chance draw: 1 .. 9999, compared with a value in ten-thousandths.
  int64_t Chance() { return RandomRange(1, 10000); }
  float NextFloat() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
  bool CoinFlip() { return (Next() >> 63) != 0; }

 private:
  uint64_t state_;
  uint64_t draws_ = 0;
  std::vector<uint64_t> scripted_;
  size_t nextScripted_ = 0;
};

}  // namespace game::battle
