// Worker tasks: the first filled slot runs with its value, failures retry with growing pauses and error
// callbacks, the sleep of a value bag, and a cooperative stop of registered tasks by the loader.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/Log.h"
#include "ui/ScriptThreadTask.h"

namespace ui::test {
namespace {

// Checks ScriptThreadTask, whose callbacks run on another thread while the test waits. A test
// usually registers a task with NewThread, fills its value and callback slots, calls Start and
// waits for isDone before it reads what was recorded. The static pause hook is replaced by one
// that notes the seconds and returns at once, so retries and sleeps can be compared as lists of
// numbers. The destructor stops registered tasks first and then replaces the hook, because the
// hook holds the fixture's address.
struct TaskFixture : ::testing::Test {
  std::mutex m;
  std::vector<double> pauses;
  TaskFixture() {
    // The result tells the task whether to go on; false means that a stop was requested.
    ScriptThreadTask::pause = [this](double seconds, std::stop_token stop) {
      std::lock_guard lock(m);
      pauses.push_back(seconds);
      return !stop.stop_requested();
    };
  }
  ~TaskFixture() override {
    ScriptThreadTask::Clear();
    ScriptThreadTask::pause = [](double, std::stop_token stop) { return !stop.stop_requested(); };
  }
  // Allows 2000 rounds of 1 ms, so at least 2 s. A failed ASSERT_TRUE leaves only this function;
  // the calling test goes on.
  static void WaitDone(const ScriptThreadTask& task) {
    for (int i = 0; i < 2000 && !task.isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(task.isDone());
  }
};

// Notes the first argument, or the word void when there is none, before it throws, so failed calls
// are counted too. The vector and the mutex are held by reference and must outlive the task.
core::Callable Recorder(std::vector<core::Value>& into, std::mutex& m, bool fail = false) {
  return core::Callable([&into, &m, fail](std::span<const core::Value> args) -> core::Value {
    {
      std::lock_guard lock(m);
      into.push_back(args.empty() ? core::Value("void") : args[0]);
    }
    if (fail) throw std::runtime_error("boom");
    return core::Value();
  });
}

TEST_F(TaskFixture, FirstFilledSlotRunsWithItsValue) {
  std::vector<core::Value> got;
  auto task = ScriptThreadTask::NewThread(core::MakeRef<ScriptThreadTask>());
  task->iValue = 7;
  task->strValue = "no";
  task->Add(ScriptThreadTask::OnEvenString, Recorder(got, m));
  // The int callback is added last yet is the only one to run, so the order of Add does not decide
  // which slot wins.
  task->Add(ScriptThreadTask::OnEvenInt, Recorder(got, m));
  EXPECT_EQ(ScriptThreadTask::RunningCount(), 1u);
  task->Start();
  WaitDone(*task);
  EXPECT_EQ(got, (std::vector<core::Value>{core::Value(7)}));
  EXPECT_EQ(ScriptThreadTask::RunningCount(), 0u);
}

TEST_F(TaskFixture, FailuresRetryWithGrowingPausesAndErrorCallbacks) {
  core::LogSink::Capture log;
  std::vector<core::Value> work, errors;
  auto task = ScriptThreadTask::NewThread(core::MakeRef<ScriptThreadTask>());
  task->iCount = 3;
  task->Add(ScriptThreadTask::OnEvenVoid, Recorder(work, m, true));
  task->Add(ScriptThreadTask::OnEvenVoid, Recorder(errors, m), true);
  task->Start();
  WaitDone(*task);
  EXPECT_EQ(work.size(), 3u);
  EXPECT_EQ(errors.size(), 3u);
  // The pauses grow by 0.2 s for each attempt, starting at 0.
  EXPECT_EQ(pauses, (std::vector<double>{0, 0.2, 0.4}));
  // Three failed attempts plus one line for reaching the limit.
  EXPECT_EQ(log.Count(core::LogLevel::Error), 4u);
  EXPECT_TRUE(log.Contains("crack in thread.checkboom"));
  EXPECT_TRUE(log.Contains("crack in thread.and reach max retry"));
}

TEST_F(TaskFixture, FailingErrorCallbacksAndNoAttemptsEndTheTaskNormally) {
  struct Case {
    int attempts;
    size_t workCalls;
    size_t errorLines;  // "crack in thread.check" lines: one per failed work call and one per failed error call
  };
  // Two attempts, each with a failed work call and a failed error call, give 2 * 2 = 4 lines. With
  // no attempts nothing is called, yet the retry limit is still logged.
  for (const Case c : {Case{2, 2, 4}, Case{0, 0, 0}}) {
    core::LogSink::Capture log;
    std::vector<core::Value> work, errors;
    auto task = ScriptThreadTask::NewThread(core::MakeRef<ScriptThreadTask>());
    task->iCount = c.attempts;
    task->Add(ScriptThreadTask::OnEvenBool, Recorder(work, m, true));
    task->Add(ScriptThreadTask::OnEvenBool, Recorder(errors, m, true), true);
    task->Start();
    WaitDone(*task);
    EXPECT_EQ(work.size(), c.workCalls) << c.attempts;
    EXPECT_EQ(errors.size(), c.workCalls) << c.attempts;
    size_t checks = 0;
    for (const auto& line : log.Lines()) checks += line.text.find("crack in thread.check") != std::string::npos;
    EXPECT_EQ(checks, c.errorLines) << c.attempts;
    EXPECT_TRUE(log.Contains("crack in thread.and reach max retry")) << c.attempts;
  }
}

TEST_F(TaskFixture, ValueBagSleepDelaysEachCall) {
  std::vector<core::Value> work;
  auto task = ScriptThreadTask::NewThread(core::MakeRef<ScriptThreadTask>());
  task->doValue = core::MakeRef<net::DynObject>();
  task->doValue->SetInt("sleep", 4);
  task->Add(ScriptThreadTask::OnEvenDynObject, Recorder(work, m));
  task->Start();
  WaitDone(*task);
  // A sleep of 4 becomes four pauses of 0.5 s, 2 s in all, for the single call.
  EXPECT_EQ(pauses, (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
  EXPECT_EQ(work.size(), 1u);
}

TEST_F(TaskFixture, ClearStopsRegisteredTasksWithoutMarkingThemDone) {
  std::atomic<bool> inPause{false};
  // Blocks until a stop is requested, so the task is still inside its sleep when Clear is called.
  ScriptThreadTask::pause = [&](double, std::stop_token stop) {
    inPause = true;
    while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
  };
  std::vector<core::Value> work;
  auto task = ScriptThreadTask::NewThread(core::MakeRef<ScriptThreadTask>());
  task->doValue = core::MakeRef<net::DynObject>();
  task->doValue->SetInt("sleep", 100);
  task->Add(ScriptThreadTask::OnEvenDynObject, Recorder(work, m));
  task->Start();
  while (!inPause) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ScriptThreadTask::Clear();
  EXPECT_EQ(ScriptThreadTask::RunningCount(), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(task->isDone());
  EXPECT_TRUE(work.empty());
  EXPECT_EQ(ScriptThreadTask::Clear(), 0u);  // nothing registered: nothing happens

  // A task started without NewThread is registered too, so a stop reaches it; a forgotten one never starts.
  auto direct = core::MakeRef<ScriptThreadTask>();
  direct->doValue = core::MakeRef<net::DynObject>();
  direct->doValue->SetInt("sleep", 100);
  direct->Add(ScriptThreadTask::OnEvenDynObject, Recorder(work, m));
  // Still true from the first task; without this the wait below would end before the second one
  // reaches its pause.
  inPause = false;
  direct->Start();
  while (!inPause) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(ScriptThreadTask::RunningCount(), 1u);
  EXPECT_EQ(ScriptThreadTask::Clear(), 0u);
  auto forgotten = ScriptThreadTask::NewThread(core::MakeRef<ScriptThreadTask>());
  forgotten->Add(ScriptThreadTask::OnEvenVoid, Recorder(work, m));
  ScriptThreadTask::Clear();
  // Clear came between NewThread and Start, so the start has no effect and the task is not
  // registered again.
  forgotten->Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(work.empty());
  EXPECT_EQ(ScriptThreadTask::RunningCount(), 0u);
}

}  // namespace
}  // namespace ui::test
