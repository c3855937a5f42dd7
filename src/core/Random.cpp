// Random: xoshiro256** with splitmix64 seeding, and the replaceable process default.
#include "core/Random.h"

#include <atomic>
#include <chrono>
#include <random>

namespace core {

namespace {
// Produces random numbers from four words of state, which Seed fills by stepping SplitMix, so
// equal seeds give equal sequences. Integer and floating-point draws all come down to NextLocked,
// which advances the state and needs the generator's mutex held. Default reads an atomic pointer
// that ScopedDefault swaps and later puts back.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

uint64_t EntropySeed() {
  std::random_device device;
  uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
  return seed ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::atomic<Random*>& DefaultSlot() {
  static Random* process = new Random();
  static std::atomic<Random*> slot{process};
  return slot;
}
}  // namespace

Random::Random() {
  Seed(EntropySeed());
}
Random::Random(uint64_t seed) {
  Seed(seed);
}

void Random::Seed(uint64_t seed) {
  std::lock_guard<std::mutex> guard(mutex_);
  // SplitMix advances seed through its reference, so the four words differ and cannot all be zero,
  // a state the generator would never leave.
  for (uint64_t& word : state_) word = SplitMix(seed);
}

uint64_t Random::NextLocked() {
  uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

uint64_t Random::NextUInt64() {
  std::lock_guard<std::mutex> guard(mutex_);
  return NextLocked();
}

int64_t Random::NextInt64(int64_t min, int64_t maxExclusive) {
  if (maxExclusive <= min) return min;
  // Unsigned subtraction avoids signed overflow on wide ranges. For [-5, 5) it wraps to 10, and a
  // draw with remainder 7 gives -5 + 7 = 2.
  uint64_t range = static_cast<uint64_t>(maxExclusive) - static_cast<uint64_t>(min);
  // Rejection keeps every value equally likely.
  uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % range;
  uint64_t draw;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    do {
      draw = NextLocked();
    } while (draw >= limit);
  }
  return static_cast<int64_t>(static_cast<uint64_t>(min) + draw % range);
}

int32_t Random::NextInt(int32_t min, int32_t maxExclusive) {
  return static_cast<int32_t>(NextInt64(min, maxExclusive));
}

double Random::NextDouble() {
  // Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53
  // and never rounds up to 1.
  return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53;
}

float Random::NextFloat(float min, float max) {
  // The negated test also returns min when either bound is NaN.
  if (!(max > min)) return min;
  // 24 random bits over [0, 2^24] so both ends are reachable.
  double unit = static_cast<double>(NextInt64(0, (1 << 24) + 1)) / (1 << 24);
  float value = static_cast<float>(min + (static_cast<double>(max) - min) * unit);
  return value > max ? max : value;
}

Random& Random::Default() {
  return *DefaultSlot().load(std::memory_order_acquire);
}

Random::ScopedDefault::ScopedDefault(Random& replacement)
    : previous_(DefaultSlot().exchange(&replacement, std::memory_order_acq_rel)) {}

// Nested scopes must end in reverse order of creation, or an older pointer would displace a
// replacement still in use.
Random::ScopedDefault::~ScopedDefault() {
  DefaultSlot().store(previous_, std::memory_order_release);
}

}  // namespace core
