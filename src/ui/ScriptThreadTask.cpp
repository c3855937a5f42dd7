// Script worker tasks and their registry.
#include "ui/ScriptThreadTask.h"

#include <algorithm>
#include <condition_variable>
#include <thread>

#include "core/Logger.h"
#include "engine/Binding.h"

namespace ui {
namespace {

std::mutex threadGuard;
std::atomic<bool> stopping{false};
// Clear waits on this for stopped threads to return.
std::mutex exitGuard;
std::condition_variable exitChanged;
std::vector<core::Ref<ScriptThreadTask>>& runningThreads() {
  static std::vector<core::Ref<ScriptThreadTask>> tasks;
  return tasks;
}

bool StoppablePause(double seconds, std::stop_token stop) {
  std::mutex m;
  std::condition_variable_any cv;
  std::unique_lock lock(m);
  cv.wait_for(lock, stop, std::chrono::duration<double>(seconds), [] { return false; });
  return !stop.stop_requested();
}

}  // namespace

std::function<bool(double, std::stop_token)> ScriptThreadTask::pause = StoppablePause;
double ScriptThreadTask::stopWaitSeconds = 2.0;

const std::atomic<bool>* ScriptThreadTask::StopFlag() {
  return &stopping;
}

void ScriptThreadTask::Add(Slot slot, core::Callable callback, bool error) {
  std::lock_guard lock(guard_);
  (error ? errors_ : work_)[slot].push_back(std::move(callback));
}

void ScriptThreadTask::Remove(Slot slot, const core::Callable& callback, bool error) {
  std::lock_guard lock(guard_);
  auto& list = (error ? errors_ : work_)[slot];
  // The last one added of that callback goes, as with events.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (*it == callback) {
      list.erase(std::next(it).base());
      return;
    }
  }
}

core::Ref<ScriptThreadTask> ScriptThreadTask::NewThread(core::Ref<ScriptThreadTask> task) {
  {
    std::lock_guard lock(threadGuard);
    runningThreads().push_back(task);
  }
  task->iCount = 1;
  return task;
}

void ScriptThreadTask::Start() {
  core::Ref<ScriptThreadTask> self(this);
  {
    // A task started without NewThread is registered here, so the loader's stop reaches every running task.
    std::lock_guard registry(threadGuard);
    {
      std::lock_guard lock(guard_);
      if (started_ || stop_.stop_requested()) return;
      started_ = true;
    }
    auto& tasks = runningThreads();
    if (std::none_of(tasks.begin(), tasks.end(), [&](const auto& t) { return t.get() == this; })) tasks.push_back(self);
  }
  std::thread([self, stop = stop_.get_token()]() mutable {
    self->run(stop);
    std::lock_guard lock(exitGuard);
    self->exited_ = true;
    // The thread's reference goes before a Clear waiting on the task can see it exit: once Clear returned, this
    // thread never lets go of the task (and of the script callables it holds) alongside the caller's teardown.
    self.reset();
    exitChanged.notify_all();
  }).detach();
}

core::Value ScriptThreadTask::Input(Slot slot) const {
  switch (slot) {
    case OnEvenVoid:
      return {};
    case OnEvenInt:
      return core::Value(iValue);
    case OnEvenFloat:
      return core::Value(fValue);
    case OnEvenBool:
      return core::Value(bValue);
    case OnEvenString:
      return core::Value(strValue);
    case OnEvenIntList:
      return iListValues;
    case OnEvenStringList:
      return strListValues;
    case OnEvenIntMap:
      return iMapValues;
    case OnStringMap:
      return strMapValues;
    case OnEvenDynObject:
      return doValue ? core::Value::Strong(doValue) : core::Value();
    case kSlotCount:
      break;
  }
  return {};
}

bool ScriptThreadTask::Fire(bool error, std::stop_token stop, std::string& failure) {
  std::vector<core::Callable> callbacks;
  Slot slot = kSlotCount;
  {
    std::lock_guard lock(guard_);
    auto& slots = error ? errors_ : work_;
    for (int i = 0; i < kSlotCount; ++i) {
      if (!slots[i].empty()) {
        slot = static_cast<Slot>(i);
        callbacks = slots[i];
        break;
      }
    }
  }
  if (slot == kSlotCount) return true;
  try {
    if (slot == OnEvenDynObject) {
      if (!doValue) throw std::runtime_error("doValue is none");
      const int32_t sleeps = doValue->GetInt("sleep", 0);
      for (int32_t i = 0; i < sleeps; ++i)
        if (!pause(kSleepUnitSeconds, stop)) return true;
    }
    const core::Value input = Input(slot);
    for (const auto& callback : callbacks) {
      if (slot == OnEvenVoid)
        callback(std::span<const core::Value>());
      else
        callback(std::span<const core::Value>(&input, 1));
    }
  } catch (const std::exception& e) {
    failure = e.what();
    return false;
  }
  return true;
}

void ScriptThreadTask::Finish(bool unregister) {
  {
    std::lock_guard lock(guard_);
    mIsDone = true;
  }
  if (!unregister) return;
  std::lock_guard lock(threadGuard);
  auto& tasks = runningThreads();
  std::erase_if(tasks, [&](const core::Ref<ScriptThreadTask>& t) { return t.get() == this; });
}

void ScriptThreadTask::run(std::stop_token stop) {
  for (int i = 0; i < iCount; ++i) {
    if (stop.stop_requested()) return;
    std::string failure;
    const bool succeeded = Fire(false, stop, failure);
    // A stop unwinds the running script: that is no failure, and nothing more runs.
    if (stop.stop_requested()) return;
    if (succeeded) {
      Finish(true);
      return;
    }
    core::Logger::LogError("crack in thread.check" + failure);
    std::string ignored;
    // An error callback that fails itself is logged and counts with the attempt it belongs to.
    if (!Fire(true, stop, ignored) && !stop.stop_requested()) core::Logger::LogError("crack in thread.check" + ignored);
    if (stop.stop_requested() || !pause(i * kRetryPauseSeconds, stop)) return;
  }
  // Logged before the task reads as done, so whoever waits for it sees the line.
  core::Logger::LogError("crack in thread.and reach max retry");
  Finish(true);
}

bool ScriptThreadTask::isDone() const {
  std::lock_guard lock(guard_);
  return mIsDone;
}

size_t ScriptThreadTask::Clear() {
  std::vector<core::Ref<ScriptThreadTask>> tasks;
  {
    std::lock_guard lock(threadGuard);
    tasks.swap(runningThreads());
  }
  if (tasks.empty()) return 0;
  std::vector<core::Ref<ScriptThreadTask>> started;
  for (auto& task : tasks) {
    task->stop_.request_stop();
    std::lock_guard lock(task->guard_);
    if (task->started_) started.push_back(task);
  }
  // Outside threadGuard: a task that ends meanwhile unregisters itself under it.
  stopping = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(stopWaitSeconds);
  size_t left = 0;
  {
    std::unique_lock lock(exitGuard);
    for (auto& task : started) {
      if (!exitChanged.wait_until(lock, deadline, [&] { return task->exited_; })) ++left;
    }
  }
  stopping = false;
  if (left > 0) core::Logger::LogWarning("script worker tasks still running after the stop: " + std::to_string(left));
  return left;
}

size_t ScriptThreadTask::RunningCount() {
  std::lock_guard lock(threadGuard);
  return runningThreads().size();
}

namespace {

// The ten typed slots: the event's name and the keyword of the callback type it takes.
struct SlotInfo {
  ScriptThreadTask::Slot slot;
  const char* event;
  const char* callback;
};
constexpr SlotInfo kSlots[] = {
    {ScriptThreadTask::OnEvenVoid, "onEvenVoid", "QoScirptBehaviour.OnEvenVoid"},
    {ScriptThreadTask::OnEvenInt, "onEvenInt", "QoScirptBehaviour.OnEvenInt"},
    {ScriptThreadTask::OnEvenFloat, "onEvenFloat", "QoScirptBehaviour.OnEvenFloat"},
    {ScriptThreadTask::OnEvenBool, "onEvenBool", "QoScirptBehaviour.OnEvenBool"},
    {ScriptThreadTask::OnEvenString, "onEvenString", "QoScirptBehaviour.OnEvenString"},
    {ScriptThreadTask::OnEvenIntList, "onEvenIntList", "QoScirptBehaviour.OnEvenIntList"},
    {ScriptThreadTask::OnEvenStringList, "onEvenStringList", "QoScirptBehaviour.OnEvenStringList"},
    {ScriptThreadTask::OnEvenIntMap, "onEvenIntMap", "QoScirptBehaviour.OnEvenIntMap"},
    {ScriptThreadTask::OnStringMap, "onStringMap", "QoScirptBehaviour.OnEvenStringMap"},
    {ScriptThreadTask::OnEvenDynObject, "onEvenDynObject", "QoScirptBehaviour.OnEvenDynObject"},
};

// A container value of the task: stored as given (scripts keep filling the same list), of the right kind only.
core::Status StoreContainer(core::Value& field, const core::Value& value, bool list) {
  if (list ? !value.IsList() : !value.IsMap()) return core::Fail(list ? "a list expected" : "a map expected");
  field = value;
  return core::OkStatus();
}

}  // namespace

void ScriptThreadTask::RegisterClass() {
  using T = ScriptThreadTask;
  engine::ClassRegistry::Instance().DeclareCallback(
      {"OnEvenDynObject",
       "QoScirptBehaviour",
       {engine::BoundType::Kind::Object, std::string(net::DynObject::kClassName)}});
  auto binding = engine::binding::Register<T>();
  // The task stands for its thread: scripts start it with Start() once its values and callbacks are set. No
  // Clear for scripts: stopping every task is the loader's, and a task asking it would wait for itself.
  binding.Constructor([] { return core::MakeRef<T>(); })
      .Static("NewThread",
              [](core::Ref<T> task) -> core::Result<core::Ref<T>> {
                if (!task) return core::Fail("NewThread of no task");
                return T::NewThread(std::move(task));
              })
      .Method("Start", &T::Start)
      .Property("isDone", &T::isDone)
      .Property(
          "iCount", [](T& self) { return self.iCount.load(); }, [](T& self, int32_t n) { self.iCount = n; })
      .Property("iValue", &T::iValue)
      .Property("fValue", &T::fValue)
      .Property("bValue", &T::bValue)
      .Property("strValue", &T::strValue)
      .Property("doValue", &T::doValue);
  struct Container {
    const char* name;
    core::Value T::*field;
    bool list;
    const char* elements;
  };
  for (const Container& c : {Container{"iListValues", &T::iListValues, true, "int"},
                             Container{"strListValues", &T::strListValues, true, "string"},
                             Container{"iMapValues", &T::iMapValues, false, "int,int"},
                             Container{"strMapValues", &T::strMapValues, false, "string,string"}}) {
    // Read as the closed generic scripts expect (a list of int, a map of texts).
    binding.Property(c.name, [field = c.field](T& self) { return self.*field; })
        .ResultType({c.list ? engine::BoundType::Kind::List : engine::BoundType::Kind::Map, c.elements})
        .Setter(c.name, [field = c.field, list = c.list](T& self, core::Value value) {
          return StoreContainer(self.*field, value, list);
        });
  }
  for (const SlotInfo& info : kSlots) {
    for (bool error : {false, true}) {
      const std::string event = std::string(info.event) + (error ? "Error" : "");
      const Slot slot = info.slot;
      binding
          .Method("add_" + event,
                  [slot, error](T& self, core::Callable callback) {
                    if (callback) self.Add(slot, std::move(callback), error);
                  })
          .CallbackParameter(0, info.callback)
          .Method("remove_" + event,
                  [slot, error](T& self, core::Callable callback) {
                    if (callback) self.Remove(slot, callback, error);
                  })
          .CallbackParameter(0, info.callback);
    }
  }
}

}  // namespace ui
