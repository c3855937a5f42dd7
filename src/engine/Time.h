// Frame time as the loop measured it, and class-wide accessors over the running engine.
#pragma once

#include <cstdint>

namespace engine {

struct FrameTime {
  double time = 0;               // scaled seconds since start (the sum of deltaTime)
  double deltaTime = 0;          // scaled length of this frame, capped at maximumDeltaTime × timeScale
  double unscaledTime = 0;       // real seconds since start, at the start of this frame
  double unscaledDeltaTime = 0;  // real length of this frame
  double timeScale = 1;          // 0 freezes scaled time; routines on real time keep running
  double maximumDeltaTime = 1.0 / 3.0;
  int64_t frameCount = 0;  // frames begun so far; the first frame is 1
  int targetFrameRate = 30;
  bool inEndOfFrame = false;
};

// Reads the current engine's frame time; every value is 0 (time scale 1) when no engine runs.
class Time {
 public:
  static double time();
  static double deltaTime();
  static double unscaledTime();
  static double unscaledDeltaTime();
  // Real seconds since start, read from the clock now (not at frame start).
  static double realtimeSinceStartup();
  static double timeScale();
  static void SetTimeScale(double scale);
  static int64_t frameCount();
};

}  // namespace engine
