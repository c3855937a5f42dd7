// The real-time step.
#include "engine/ui/RealTime.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace engine::ui {

double RealTimeDelta::Next(double now) {
  if (!started_) {
    started_ = true;
    start_ = now;
    actual_ = 0;
    return 0;
  }
  actual_ += std::max(0.0, now - start_);
  start_ = now;
  // Whole milliseconds, halves to even; what is left carries into the next step.
  double step = std::nearbyint(actual_ * 1000.0) * 0.001;
  actual_ -= step;
  return std::min(step, 1.0);
}

double RealTimeBehaviour::RealTimeStep() {
  last_ = delta_.Next(Time::realtimeSinceStartup());
  return last_;
}

}  // namespace engine::ui
