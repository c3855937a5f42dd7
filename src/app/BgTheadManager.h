// The background worker that runs queued member calls off the main thread, one queued call, the thread
// parameter block, and the per-target call lock that keeps one panel's script context on one thread at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"
#include "engine/Component.h"
#include "net/DynObject.h"

namespace app {

// The lock every member call on `target` holds, on the main thread and on the worker alike, so that a panel's
// script context is never used by two threads at once. Reentrant: a member may call members of its own panel.
// One lock for every target and for the panels' own hooks: a call reaches other panels that call back, and locks
// taken per target in call order could deadlock the worker against the main thread.
std::recursive_mutex& ScriptCallLock(const engine::Component* target);

class AsyncTheadOperation final : public core::Object {
 public:
  static constexpr std::string_view kClassName = "AsyncTheadOperation";
  std::string_view TypeName() const override { return kClassName; }
  core::WeakRef<engine::Component> dsb;
  std::string strFuncName;
  std::vector<core::Value> param;
  // Performs the call under the target's call lock; a failure is logged, never thrown.
  void run();
};

class BgTheadManager final : public core::Object {
 public:
  static constexpr int kSleepMs = 16;
  static constexpr size_t kMaxParams = 9;
  static constexpr std::string_view kClassName = "BgTheadManager";
  std::string_view TypeName() const override { return kClassName; }

  static void AddOperation(core::Ref<AsyncTheadOperation> op);
  static void AddOperation(engine::Component* dsb, std::string strFuncName, std::vector<core::Value> args = {});
  // Ends the worker loop after its current pass and waits for it (process end and tests).
  static void Shutdown();
  static bool Started();
  static std::atomic<bool> running;

 private:
  void run();
  static std::mutex mLock;
  static std::vector<core::Ref<AsyncTheadOperation>> mAllOperation;
  static core::Ref<BgTheadManager> mInstance;
  static std::thread mThread;
};

// Values shared with code on another thread, each read and written under the block's lock.
class MyThreadParam final : public core::Object {
 public:
  MyThreadParam();
  static constexpr std::string_view kClassName = "MyThreadParam";
  std::string_view TypeName() const override { return kClassName; }

  bool running() const;
  void set_running(bool value);
  int32_t iValue() const;
  void set_iValue(int32_t value);
  bool bValue() const;
  void set_bValue(bool value);
  float fValue() const;
  void set_fValue(float value);
  std::string strValue() const;
  void set_strValue(std::string value);
  core::Ref<net::DynObject> doValue() const;
  void set_doValue(core::Ref<net::DynObject> value);

  // Atomic, as 64-bit fields shared between threads must be.
  std::atomic<int64_t> retryNextMs{0};
  std::atomic<int64_t> retryCount{0};

 private:
  mutable std::mutex guard;
  bool mRunning = false;
  int32_t mIntValue = 0;
  bool mBooleanValue = false;
  float mFloatValue = 0;
  std::string mStringValue;
  core::Ref<net::DynObject> mDoValue;
};

// Registers the three classes with the class registry: scripts make operations and parameter blocks, queue
// operations (with 0 to 9 arguments after the target and the member name) and read and write the blocks.
void RegisterWorkerClasses();

}  // namespace app
