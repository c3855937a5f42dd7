// Real clock over std::chrono::steady_clock.
#include "engine/Clock.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {
// Measures time on the steady clock as seconds since the clock object was built, so Now() starts
// near zero and never runs backwards; zero or negative sleeps return at once.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RealClock::RealClock() : origin_(SteadySeconds()) {}

double RealClock::Now() const {
  return SteadySeconds() - origin_;
}

void RealClock::SleepFor(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace engine
