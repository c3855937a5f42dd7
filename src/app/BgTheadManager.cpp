// The background worker: double-buffered queue, 16 ms passes, every failure of a call logged and survived.
#include "app/BgTheadManager.h"

#include <chrono>
#include <exception>
#include <unordered_map>

#include "core/Logger.h"

namespace app {

std::recursive_mutex& ScriptCallLock(const engine::Component* target) {
  // One lock per target, never freed: a handful of panels for the life of the process.
  static std::mutex tableLock;
  static std::unordered_map<const engine::Component*, std::unique_ptr<std::recursive_mutex>> locks;
  std::lock_guard lock(tableLock);
  auto& slot = locks[target];
  if (!slot) slot = std::make_unique<std::recursive_mutex>();
  return *slot;
}

void AsyncTheadOperation::run() {
  if (param.size() > 9) {
    core::Logger::LogError("too much params,should in 0~9");
    return;
  }
  core::Ref<engine::Component> target = dsb.Lock();
  if (!target) return;
  try {
    std::lock_guard lock(ScriptCallLock(target.get()));
    core::Value result;
    target->InvokeMember(strFuncName, param, result);
  } catch (const std::exception& failure) {
    core::Logger::LogError("BgTheadManager: " + strFuncName + " failed: " + failure.what());
  } catch (...) {
    core::Logger::LogError("BgTheadManager: " + strFuncName + " failed");
  }
}

std::atomic<bool> BgTheadManager::running{true};
std::mutex BgTheadManager::mLock;
std::vector<core::Ref<AsyncTheadOperation>> BgTheadManager::mAllOperation;
core::Ref<BgTheadManager> BgTheadManager::mInstance;
std::thread BgTheadManager::mThread;

void BgTheadManager::AddOperation(core::Ref<AsyncTheadOperation> op) {
  std::lock_guard lock(mLock);
  if (!mInstance) {
    running = true;
    mInstance = core::MakeRef<BgTheadManager>();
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
    worker = std::move(mThread);
  }
  if (worker.joinable()) worker.join();
  std::lock_guard lock(mLock);
  mInstance.reset();
  mAllOperation.clear();
}

void BgTheadManager::run() {
  core::Logger::LogInfo("BgTheadManager start");
  std::vector<core::Ref<AsyncTheadOperation>> taken;
  while (running) {
    {
      std::lock_guard lock(mLock);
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
    taken.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(kSleepMs));
  }
  core::Logger::LogInfo("BgTheadManager end");
}

MyThreadParam::MyThreadParam() : mDoValue(net::DynObject::NewInstance(net::DynObjectDataType::DT_ALL)) {}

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
core::Ref<net::DynObject> MyThreadParam::doValue() const {
  std::lock_guard lock(guard);
  return mDoValue;
}
void MyThreadParam::set_doValue(core::Ref<net::DynObject> value) {
  std::lock_guard lock(guard);
  mDoValue = std::move(value);
}

}  // namespace app
