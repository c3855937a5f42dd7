// The background worker: double-buffered queue, 16 ms passes, every failure of a call logged and survived.
#include "app/BgTheadManager.h"

#include <chrono>
#include <exception>

#include "core/Logger.h"
#include "engine/Binding.h"

namespace app {

// Runs component members by name on one background thread. AddOperation() queues a call and starts
// the thread on first use; the worker takes the whole queue in each pass, runs it in order and
// sleeps. Each call runs under the single recursive lock returned here, the same one for every
// component, so it excludes other code holding that lock while a call may still take it again on
// its own thread. Shutdown() ends the thread, and a later AddOperation() starts a new one.
// MyThreadParam is a separate set of values, guarded by its own lock, for sharing between threads.
std::recursive_mutex& ScriptCallLock(const engine::Component*) {
  static std::recursive_mutex lock;
  return lock;
}

void AsyncTheadOperation::run() {
  if (param.size() > BgTheadManager::kMaxParams) {
    core::Logger::LogError("too much params,should in 0~9");
    return;
  }
  // The strong reference keeps the component alive during the call. If it is already gone, the
  // operation is dropped without a log entry.
  core::Ref<engine::Component> target = dsb.Lock();
  if (!target) return;
  try {
    std::lock_guard lock(ScriptCallLock(target.get()));
    core::Value result;
    // The returned value and the success flag are both discarded, so a member that does not exist
    // goes unnoticed here.
    target->InvokeMember(strFuncName, param, result);
  } catch (const std::exception& failure) {
    core::Logger::LogError("BgTheadManager: " + strFuncName + " failed: " + failure.what());
  } catch (...) {
    core::Logger::LogError("BgTheadManager: " + strFuncName + " failed");
  }
}

std::atomic<bool> BgTheadManager::running{true};
// Guards the queue, the instance and the thread handle. The running flag is atomic instead,
// because the loop reads it without this lock.
std::mutex BgTheadManager::mLock;
std::vector<core::Ref<AsyncTheadOperation>> BgTheadManager::mAllOperation;
core::Ref<BgTheadManager> BgTheadManager::mInstance;
std::thread BgTheadManager::mThread;

void BgTheadManager::AddOperation(core::Ref<AsyncTheadOperation> op) {
  std::lock_guard lock(mLock);
  if (!mInstance) {
    // Must be set before the thread starts: after a Shutdown() it is false, and a new worker would
    // leave its loop at once.
    running = true;
    mInstance = core::MakeRef<BgTheadManager>();
    // The lambda holds its own reference, so the worker object outlives its thread. The new thread
    // blocks on mLock until this function returns, so its first pass already finds the operation.
    mThread = std::thread([worker = mInstance] { worker->run(); });
  }
  mAllOperation.push_back(std::move(op));
}

void BgTheadManager::AddOperation(engine::Component* dsb, std::string strFuncName, std::vector<core::Value> args) {
  auto op = core::MakeRef<AsyncTheadOperation>();
  op->dsb = dsb;
  op->strFuncName = std::move(strFuncName);
  op->param = std::move(args);
  AddOperation(std::move(op));
}

bool BgTheadManager::Started() {
  std::lock_guard lock(mLock);
  return mInstance != nullptr;
}

void BgTheadManager::Shutdown() {
  std::thread worker;
  {
    std::lock_guard lock(mLock);
    if (!mInstance) return;
    running = false;
    // The handle is moved out so that the join happens without mLock. The worker takes that lock
    // in every pass, and joining while holding it would deadlock. Must not be called from the
    // worker thread, which cannot join itself.
    worker = std::move(mThread);
  }
  if (worker.joinable()) worker.join();
  std::lock_guard lock(mLock);
  // Cleared only after the join, so an AddOperation() in the meantime cannot start a second
  // worker. A batch already taken is finished; whatever is still queued is dropped.
  mInstance.reset();
  mAllOperation.clear();
}

void BgTheadManager::run() {
  core::Logger::LogInfo("BgTheadManager start");
  std::vector<core::Ref<AsyncTheadOperation>> taken;
  while (running) {
    {
      std::lock_guard lock(mLock);
      // Swapping with an empty list keeps the lock short. The calls then run without it, so an
      // operation may queue further ones, which wait for the next pass.
      taken.swap(mAllOperation);
    }
    for (auto& op : taken) {
      // run() logs the failures of the call itself; this catches whatever else escapes.
      try {
        if (op) op->run();
      } catch (...) {
        core::Logger::LogError("BgTheadManager: an operation failed");
      }
    }
    // Releases the finished operations and their arguments before the sleep, and leaves the list
    // empty for the next swap.
    taken.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(kSleepMs));
  }
  core::Logger::LogInfo("BgTheadManager end");
}

// Starts with an empty-handed caller in mind: doValue is an object from the beginning, until a
// setter replaces it.
MyThreadParam::MyThreadParam() : mDoValue(net::DynObject::NewInstance(net::DynObjectDataType::DT_ALL)) {}

// Each accessor locks for itself only. Two reads in a row may see values from different moments,
// so related values are not a consistent set.
bool MyThreadParam::running() const {
  std::lock_guard lock(guard);
  return mRunning;
}
void MyThreadParam::set_running(bool value) {
  std::lock_guard lock(guard);
  mRunning = value;
}
int32_t MyThreadParam::iValue() const {
  std::lock_guard lock(guard);
  return mIntValue;
}
void MyThreadParam::set_iValue(int32_t value) {
  std::lock_guard lock(guard);
  mIntValue = value;
}
bool MyThreadParam::bValue() const {
  std::lock_guard lock(guard);
  return mBooleanValue;
}
void MyThreadParam::set_bValue(bool value) {
  std::lock_guard lock(guard);
  mBooleanValue = value;
}
float MyThreadParam::fValue() const {
  std::lock_guard lock(guard);
  return mFloatValue;
}
void MyThreadParam::set_fValue(float value) {
  std::lock_guard lock(guard);
  mFloatValue = value;
}
std::string MyThreadParam::strValue() const {
  std::lock_guard lock(guard);
  return mStringValue;
}
void MyThreadParam::set_strValue(std::string value) {
  std::lock_guard lock(guard);
  mStringValue = std::move(value);
}
// The lock covers the reference and not the object behind it; threads that share the object must
// coordinate their changes to its contents.
core::Ref<net::DynObject> MyThreadParam::doValue() const {
  std::lock_guard lock(guard);
  return mDoValue;
}
void MyThreadParam::set_doValue(core::Ref<net::DynObject> value) {
  std::lock_guard lock(guard);
  mDoValue = std::move(value);
}

namespace {

// Ignores its index and always names core::Value, so a pack of N indices expands to N value
// parameters: indices 0 and 1 give a call with target, name and two arguments.
template <size_t>
using AnyArgument = core::Value;

// One overload of AddOperation with the target, the member name and N further arguments.
template <size_t... I>
void AddOperationOverload(engine::binding::ClassBinding<core::Object>& worker, std::index_sequence<I...>) {
  worker.Static("AddOperation", [](engine::Component* dsb, std::string strFuncName, AnyArgument<I>... args) {
    BgTheadManager::AddOperation(dsb, std::move(strFuncName), std::vector<core::Value>{std::move(args)...});
  });
}

template <size_t... N>
void AddOperationOverloads(engine::binding::ClassBinding<core::Object>& worker, std::index_sequence<N...>) {
  (AddOperationOverload(worker, std::make_index_sequence<N>{}), ...);
}

}  // namespace

void RegisterWorkerClasses() {
  using engine::binding::Register;
  using engine::binding::RegisterStatics;
  Register<AsyncTheadOperation>()
      .Constructor([] { return core::MakeRef<AsyncTheadOperation>(); })
      .Property(
          "dsb", [](AsyncTheadOperation& op) { return op.dsb.Lock().get(); },
          [](AsyncTheadOperation& op, engine::Component* target) { op.dsb = target; })
      .Property("strFuncName", &AsyncTheadOperation::strFuncName)
      .Property(
          "param", [](AsyncTheadOperation& op) -> core::ValueList { return core::ValueList(op.param); },
          [](AsyncTheadOperation& op, core::ValueList list) { op.param.assign(list.begin(), list.end()); })
      .Method("run", &AsyncTheadOperation::run);

  auto worker = RegisterStatics(std::string(BgTheadManager::kClassName));
  worker.Static("AddOperation", [](AsyncTheadOperation* op) {
    if (op) BgTheadManager::AddOperation(core::Ref<AsyncTheadOperation>(op));
  });
  // The extra one includes the call without arguments: a limit of 9 gives ten overloads, for 0 to
  // 9 arguments.
  AddOperationOverloads(worker, std::make_index_sequence<BgTheadManager::kMaxParams + 1>{});
  worker.StaticProperty(
      "running", [] { return BgTheadManager::running.load(); }, [](bool value) { BgTheadManager::running = value; });

  Register<MyThreadParam>()
      .Constructor([] { return core::MakeRef<MyThreadParam>(); })
      .Property("running", &MyThreadParam::running, &MyThreadParam::set_running)
      .Property("iValue", &MyThreadParam::iValue, &MyThreadParam::set_iValue)
      .Property("bValue", &MyThreadParam::bValue, &MyThreadParam::set_bValue)
      .Property("fValue", &MyThreadParam::fValue, &MyThreadParam::set_fValue)
      .Property("strValue", &MyThreadParam::strValue, &MyThreadParam::set_strValue)
      .Property("doValue", &MyThreadParam::doValue, &MyThreadParam::set_doValue)
      .Property(
          "retryNextMs", [](MyThreadParam& p) { return p.retryNextMs.load(); },
          [](MyThreadParam& p, int64_t value) { p.retryNextMs = value; })
      .Property(
          "retryCount", [](MyThreadParam& p) { return p.retryCount.load(); },
          [](MyThreadParam& p, int64_t value) { p.retryCount = value; });
}

}  // namespace app
