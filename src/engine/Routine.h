// Routines: C++20 coroutines owned by a component and resumed by the frame loop (waits on scaled or real time,
// the next frame, the end of the frame, a predicate or an asynchronous operation; a routine may await another).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;

// Anything that finishes later (a web request, an asset unload); routines wait on isDone().
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
};

class Routine;

namespace detail {
struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Predicate, Async, Child };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double seconds = 0;   // requested duration, turned into `deadline` by the scheduler
  double deadline = 0;  // on the scaled or the real time line
  std::function<bool()> predicate;
  const AsyncOperation* operation = nullptr;
  std::shared_ptr<const AsyncOperation> keptOperation;
  RoutineHandle child;  // owned; destroyed with the promise
};

struct RoutinePromise {
  WaitState wait;
  RoutineHandle parent;
  bool failed = false;

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
  ~RoutinePromise();

  // Frames come from a per-thread pool of size classes: once it has grown to a frame's peak, starting a routine
  // (a delayed call, a wait) allocates nothing.
  static void* operator new(size_t size);
  static void operator delete(void* frame, size_t size) noexcept;
};

// The awaiter shape every wait uses: never ready at once (a routine always yields), records what it waits for.
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle handle) noexcept { handle.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// The coroutine type: `engine::Routine Blink() { co_await engine::Wait(0.5); ... }`. Nothing runs until the
// routine is started on a component (or awaited by a running routine).
class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() = default;
  explicit Routine(detail::RoutineHandle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  detail::RoutineHandle Release() { return std::exchange(handle_, nullptr); }

  // `co_await OtherRoutine()` runs the other routine at once and resumes when it has finished.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(detail::RoutineHandle awaiting) noexcept {
    awaiting.promise().wait = {};
    awaiting.promise().wait.kind = detail::WaitKind::Child;
    awaiting.promise().wait.child = Release();
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  detail::RoutineHandle handle_;
};

// Scaled seconds: frozen while the time scale is 0.
detail::WaitAwaiter Wait(double seconds);
// Real seconds, whatever the time scale.
detail::WaitAwaiter WaitRealtime(double seconds);
// Resumes in the next frame, after the updates.
detail::WaitAwaiter NextFrame();
// Resumes at the end of this frame (or of the next one when already there).
detail::WaitAwaiter EndOfFrame();
// Resumes in the first frame where the predicate holds (checked once a frame after the updates).
detail::WaitAwaiter Until(std::function<bool()> predicate);
// Resumes when the operation reports done. The reference form needs the operation to outlive the wait.
detail::WaitAwaiter WaitFor(const AsyncOperation& operation);
detail::WaitAwaiter WaitFor(std::shared_ptr<const AsyncOperation> operation);

// Identifies one started routine; 0 is none.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

struct FrameTime;

// Runs the routines of every component. Owned by the Engine; components reach it through their helpers.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameTime& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. Returns no id when it finished within that first step.
  RoutineId Start(Component* owner, std::string name, Routine routine);
  void Stop(RoutineId id);
  // Every running routine of that name on the owner.
  void Stop(Component* owner, std::string_view name);
  void StopAll(Component* owner);
  void StopEverything();
  bool IsRunning(RoutineId id) const;
  size_t CountFor(const Component* owner) const;
  size_t size() const;

  // The loop's two routine phases.
  void ResumeAfterUpdate();
  void ResumeAtEndOfFrame();

 private:
  struct Entry {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::string name;
    detail::RoutineHandle root;
    int64_t suspendedFrame = 0;
    bool suspendedAtEnd = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
  };
  enum class Phase { Outside, AfterUpdate, EndOfFrame };

  static detail::RoutineHandle Leaf(detail::RoutineHandle root);
  bool Ready(const Entry& entry, Phase phase) const;
  void Step(Entry& entry);
  void Arm(Entry& entry, detail::RoutineHandle leaf);
  void Resume(Phase phase);
  void Collect();

  const FrameTime& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  // Entries taken out by Collect while their frames are destroyed, and finished ones kept for the next Start.
  std::vector<std::unique_ptr<Entry>> dying_, spare_;
  uint64_t nextId_ = 1;
  Phase phase_ = Phase::Outside;
  int depth_ = 0;  // nested Resume/Start calls; collection waits until the outermost returns
};

}  // namespace engine
