// The frame loop's time source: real (monotonic, sleeps) or manual (tests step it, sleeping only advances it).
#pragma once

namespace engine {

// Seconds on a monotonic scale. The loop reads Now() once a frame and sleeps to pace the target frame rate.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;
  virtual void SleepFor(double seconds) = 0;
};

class RealClock final : public Clock {
 public:
  RealClock();
  double Now() const override;
  void SleepFor(double seconds) override;

 private:
  double origin_;
};

// Deterministic: time moves only when told to. Sleeping advances it, so a paced loop runs at full speed.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double start = 0.0) : now_(start) {}
  double Now() const override { return now_; }
  void SleepFor(double seconds) override {
    if (seconds > 0) now_ += seconds;
  }
  void Advance(double seconds) { SleepFor(seconds); }
  void Set(double now) { now_ = now; }

 private:
  double now_;
};

}  // namespace engine
