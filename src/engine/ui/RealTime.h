// The toolkit's real-time step: unscaled time since the previous call in whole milliseconds (the remainder carried),
// at most 1 s, 0 at the first call; and the component base that offers it.
#pragma once

#include "engine/Component.h"

namespace engine::ui {

class RealTimeDelta {
 public:
  // `now` in real seconds. Time spent away (a paused application) counts at most one second.
  double Next(double now);
  void Reset() { started_ = false; }

 private:
  bool started_ = false;
  double start_ = 0;
  double actual_ = 0;
};

// Components built on the real-time helper call RealTimeStep() once a frame.
class RealTimeBehaviour : public Component {
 public:
  std::string_view TypeName() const override { return "RealTimeBehaviour"; }
  // The real-time step since this component's previous call.
  double RealTimeStep();
  double lastRealTimeStep() const { return last_; }

 protected:
  RealTimeBehaviour() = default;
  RealTimeBehaviour(const RealTimeBehaviour& other) : Component(other) {}

 private:
  RealTimeDelta delta_;
  double last_ = 0;
};

}  // namespace engine::ui
