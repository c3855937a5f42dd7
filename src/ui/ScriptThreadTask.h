// Script worker tasks: a typed input and a script callback run on a thread of its own, retried with growing
// pauses after errors, with matching error callbacks; one registry of running tasks that the loader stops.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"
#include "net/DynObject.h"

namespace ui {

class ScriptThreadTask final : public core::Object {
 public:
  static constexpr std::string_view kClassName = "ScriptThreadTask";
  std::string_view TypeName() const override { return kClassName; }

  // The ten callback slots, in the order they are tried.
  enum Slot {
    OnEvenVoid,
    OnEvenInt,
    OnEvenFloat,
    OnEvenBool,
    OnEvenString,
    OnEvenIntList,
    OnEvenStringList,
    OnEvenIntMap,
    OnStringMap,
    OnEvenDynObject,
    kSlotCount
  };
  static constexpr double kRetryPauseSeconds = 0.2;
  static constexpr double kSleepUnitSeconds = 0.5;

  // Read again before every further attempt, so the caller may change it while the task runs.
  std::atomic<int> iCount{5};
  int32_t iValue = 0;
  float fValue = 0;
  bool bValue = false;
  std::string strValue;
  core::Value iListValues = core::Value::MakeList();
  core::Value strListValues = core::Value::MakeList();
  core::Value iMapValues = core::Value::MakeMap();
  core::Value strMapValues = core::Value::MakeMap();
  core::Ref<net::DynObject> doValue;

  // Each slot is an event; adds and removes may happen while the task runs and count from the next attempt.
  void Add(Slot slot, core::Callable callback, bool error = false);
  void Remove(Slot slot, const core::Callable& callback, bool error = false);

  // Registers the task and makes its thread, not started yet; one attempt unless the caller sets iCount again.
  static core::Ref<ScriptThreadTask> NewThread(core::Ref<ScriptThreadTask> task);
  // Runs the task on its own thread, once; a task forgotten by Clear never starts.
  void Start();
  void run(std::stop_token stop);
  bool isDone() const;
  // Asks every registered task to stop and forgets them; stopped tasks are not marked done. A task stops between
  // attempts, inside its pauses and, through StopFlag, at the next statement of the script it runs. Clear waits
  // up to `stopWaitSeconds` for started tasks to end and returns how many still run (none normally).
  static size_t Clear();
  static size_t RunningCount();
  // Declares the task's binding: its values, its twenty events and the value bag's callback type.
  static void RegisterClass();
  // The flag every script environment of the loader's pool watches; raised only while Clear waits, so scripts of
  // the main thread (blocked in Clear meanwhile) are never stopped by it.
  static const std::atomic<bool>* StopFlag();
  static double stopWaitSeconds;

  // The pause on the task's thread: returns false when a stop was asked during it. Tests replace it.
  static std::function<bool(double seconds, std::stop_token stop)> pause;

 private:
  core::Value Input(Slot slot) const;
  // Runs the first non-empty slot; false with the error text when a callback raised one.
  bool Fire(bool error, std::stop_token stop, std::string& failure);
  void Finish(bool unregister);

  mutable std::mutex guard_;
  bool mIsDone = false;
  bool started_ = false;
  bool exited_ = false;  // the thread body has returned (guarded by the exit lock)
  std::stop_source stop_;
  std::array<std::vector<core::Callable>, kSlotCount> work_, errors_;
};

}  // namespace ui
