// Routines under a manual clock: waits on scaled and real time, frames, end of frame, predicates, operations,
// nesting, and stopping by name, by owner, on disable and on destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {
namespace {

// Checks coroutine routines by letting them, and a component's late hook, write into one shared
// journal and comparing its contents and order with what a frame should produce. The fixture owns
// the journal, a manual clock, an engine and one object with a component that starts the routines.
// A test starts a routine, which runs at once up to its first wait, then advances the clock and
// runs frames by hand, so waits are counted in exact frames and not in wall time. Later tests
// replace or destroy that object, and some read the engine's total routine count to see that
// nothing was left behind.
class Host : public Component {
  QO_COMPONENT(Host)
 public:
  // "late" marks the point in a frame between routines resumed for the next frame and those
  // resumed at its end. The pointer is not tested for null, so it must be set before the first
  // frame runs.
  void LateUpdate() override { journal->push_back("late"); }
  std::vector<std::string>* journal = nullptr;
};

// Member order matters: the engine takes the clock, creating an object needs a live engine, and
// the journal comes first so that it is destroyed last, after the routines and hooks that write to
// it.
struct RoutineFixture : ::testing::Test {
  std::vector<std::string> journal;
  ManualClock clock;
  Engine engine{clock};
  GameObject* object = GameObject::Create("Host");
  Host* host = object->AddComponent<Host>();
  RoutineFixture() { host->journal = &journal; }

  // The clock moves before the frame runs, so the frame sees `seconds` as its own elapsed time.
  void Frame(double seconds = 0.1) {
    clock.Advance(seconds);
    engine.RunFrame();
  }
  // Frames of `seconds` until the journal holds `text` or the count runs out; returns the frames used.
  int FramesUntil(const std::string& text, double seconds, int limit = 200) {
    // Counting starts at 1 and the journal is searched after each frame, so text written by the
    // first frame returns 1. Text left from earlier would also return 1, which is why callers
    // clear the journal first.
    for (int i = 1; i <= limit; ++i) {
      Frame(seconds);
      if (std::find(journal.begin(), journal.end(), text) != journal.end()) return i;
    }
    return -1;
  }
};

// `text` is taken by value so that the coroutine keeps its own copy; a reference to the caller's
// temporary would dangle after the first wait. The journal is a reference and must outlive the
// routine.
Routine Note(std::vector<std::string>& journal, std::string text) {
  journal.push_back(text + ":start");
  co_await NextFrame();
  journal.push_back(text + ":frame");
  co_await EndOfFrame();
  journal.push_back(text + ":end");
}

TEST_F(RoutineFixture, RunsToTheFirstWaitAtOnceThenAfterUpdatesAndAtTheEndOfTheFrame) {
  host->StartRoutine("note", Note(journal, "n"));
  // No frame has run yet, so this entry can only come from StartRoutine itself.
  EXPECT_EQ(journal, (std::vector<std::string>{"n:start"}));
  Frame();
  // A single frame serves both waits: the next-frame one ends before LateUpdate, the end-of-frame
  // one after it.
  EXPECT_EQ(journal, (std::vector<std::string>{"n:start", "n:frame", "late", "n:end"}));
  EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

Routine WaitScaled(std::vector<std::string>& journal, double seconds) {
  co_await Wait(seconds);
  journal.push_back("scaled");
}
Routine WaitReal(std::vector<std::string>& journal, double seconds) {
  co_await WaitRealtime(seconds);
  journal.push_back("real");
}

TEST_F(RoutineFixture, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
  struct Case {
    double timeScale;
    int scaledFrames;  // frames of 0.1 s until the 1 s scaled wait ends (-1: never within the limit)
    int realFrames;
  };
  // At scale 2 a frame of 0.1 s counts as 0.2 s, so the scaled wait ends after 5 frames; at 0.5 it
  // counts as 0.05 s and takes 20. The real wait takes 10 in all four rows.
  const std::vector<Case> cases = {{1.0, 10, 10}, {2.0, 5, 10}, {0.5, 20, 10}, {0.0, -1, 10}};
  for (const auto& c : cases) {
    journal.clear();
    engine.SetTimeScale(c.timeScale);
    // Slightly under 1 s, because ten additions of 0.1 in binary floating point can fall just
    // short of 1.0 and would then cost an eleventh frame.
    host->StartRoutine(WaitScaled(journal, 0.999));
    EXPECT_EQ(FramesUntil("scaled", 0.1, 40), c.scaledFrames) << "time scale " << c.timeScale;
    // In the scale 0 row the scaled wait is still pending here and must not carry over into the
    // next part.
    host->StopAllRoutines();
    journal.clear();
    host->StartRoutine(WaitReal(journal, 0.999));
    EXPECT_EQ(FramesUntil("real", 0.1, 40), c.realFrames) << "time scale " << c.timeScale;
  }
}

TEST_F(RoutineFixture, WaitOfZeroStillYieldsAFrame) {
  host->StartRoutine(WaitScaled(journal, 0));
  // Even with nothing to wait for, the routine suspends, so StartRoutine returns before "scaled"
  // is written.
  EXPECT_TRUE(journal.empty());
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"scaled", "late"}));
}

// Has no end of its own, so it runs until it is stopped or its owner goes away.
Routine Looping(std::vector<std::string>& journal, std::string text) {
  for (;;) {
    co_await NextFrame();
    journal.push_back(text);
  }
}

// A name is not a unique key: two routines share "Timeout" here, and one call has to stop both
// while "Other" goes on.
TEST_F(RoutineFixture, StopByNameStopsEveryInstanceOfThatNameOnly) {
  host->StartRoutine("Timeout", Looping(journal, "a"));
  host->StartRoutine("Timeout", Looping(journal, "b"));
  host->StartRoutine("Other", Looping(journal, "c"));
  Frame();
  EXPECT_EQ(host->RunningRoutineCount(), 3u);
  host->StopRoutine("Timeout");
  // Drops the entries of the frame in which all three still ran.
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "late"}));
  host->StopAllRoutines();
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"late"}));
}

TEST_F(RoutineFixture, RoutinesStopWhenTheOwnerIsDisabledDeactivatedOrDestroyed) {
  struct Case {
    const char* what;
    // Takes the fixture instead of capturing an object, because the cases are built once while
    // `object` and `host` are pointed at a new owner for each case.
    std::function<void(RoutineFixture&)> act;
  };
  const std::vector<Case> cases = {
      {"component disabled", [](RoutineFixture& f) { f.host->SetEnabled(false); }},
      {"object deactivated", [](RoutineFixture& f) { f.object->SetActive(false); }},
      {"parent deactivated",
       [](RoutineFixture& f) {
         GameObject* parent = GameObject::Create("Parent");
         f.object->SetParent(parent);
         // The object's own active flag stays true here; it becomes inactive through its parent
         // alone.
         parent->SetActive(false);
       }},
  };
  for (const auto& c : cases) {
    GameObject* owner = GameObject::Create("Owner");
    auto* component = owner->AddComponent<Host>();
    component->journal = &journal;
    object = owner;
    host = component;
    host->StartRoutine("loop", Looping(journal, "tick"));
    c.act(*this);
    // Checked before any frame runs: the routines must be gone as soon as the owner is switched
    // off.
    EXPECT_EQ(host->RunningRoutineCount(), 0u) << c.what;
    journal.clear();
    Frame();
    // Counts ticks instead of comparing the whole journal, since the fixture's first host and
    // reactivated owners of earlier cases add their own "late" entries.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick"), 0) << c.what;
    // Not resumed when shown again.
    host->SetEnabled(true);
    // Undoes the parent case, where the root and not the object was switched off. In the other
    // cases the root is the object itself.
    object->root()->SetActive(true);
    object->SetActive(true);
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick"), 0) << c.what;
  }
  // `host` and `object` still name the last case's owner, active again by now, so it can start a
  // new routine.
  host->StartRoutine("loop", Looping(journal, "tick"));
  Destroy(object);
  // Destroy takes effect at the end of a frame, so one must run before the engine-wide count is
  // read.
  Frame();
  EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(RoutineFixture, StartingOnAnInactiveOwnerIsRefused) {
  object->SetActive(false);
  // The capture has to exist before the call whose warning it should hold.
  core::LogSink::Capture capture;
  EXPECT_FALSE(host->StartRoutine(Looping(journal, "x")));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "inactive"));
}

struct FakeOperation : AsyncOperation {
  bool done = false;
  bool isDone() const override { return done; }
};

// Keeps only a reference to the operation across frames, so the caller's object must live until
// the routine ends.
Routine WaitOperation(std::vector<std::string>& journal, const FakeOperation& operation) {
  co_await WaitFor(operation);
  journal.push_back("done");
}
Routine WaitPredicate(std::vector<std::string>& journal, const int& counter) {
  // The counter is captured by reference, so each check sees its current value and not the one at
  // the start.
  co_await Until([&counter] { return counter >= 3; });
  journal.push_back("reached");
}

TEST_F(RoutineFixture, WaitsForOperationsAndPredicates) {
  FakeOperation operation;
  int counter = 0;
  host->StartRoutine(WaitOperation(journal, operation));
  host->StartRoutine(WaitPredicate(journal, counter));
  // Leaves the counter at 2, one short of the predicate's limit, and the operation not done, so
  // neither routine may have passed its wait.
  for (int i = 0; i < 2; ++i) {
    ++counter;
    Frame();
  }
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "done") + std::count(journal.begin(), journal.end(), "reached"),
            0);
  operation.done = true;
  ++counter;
  Frame();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "done"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "reached"), 1);
}

Routine Inner(std::vector<std::string>& journal) {
  journal.push_back("inner:start");
  co_await NextFrame();
  journal.push_back("inner:end");
}
Routine Outer(std::vector<std::string>& journal) {
  journal.push_back("outer:start");
  co_await Inner(journal);
  journal.push_back("outer:after");
  co_await Inner(journal);
  journal.push_back("outer:end");
}

TEST_F(RoutineFixture, AwaitingARoutineRunsItAndResumesWhenItEnds) {
  host->StartRoutine("outer", Outer(journal));
  // Starting the outer routine also runs the inner one up to its first wait, all without a frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"outer:start", "inner:start"}));
  Frame();
  Frame();
  // When the inner routine ends, the outer one goes on in the same frame and starts the next inner
  // one, which is why "outer:after" and the second "inner:start" come before the first "late".
  EXPECT_EQ(journal, (std::vector<std::string>{"outer:start", "inner:start", "inner:end", "outer:after", "inner:start",
                                               "late", "inner:end", "outer:end", "late"}));
  EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

TEST_F(RoutineFixture, StoppingAnOuterRoutineStopsItsInnerOne) {
  host->StartRoutine("outer", Outer(journal));
  host->StopRoutine("outer");
  Frame();
  // The inner routine was started by the await and has no name of its own, yet it must not reach
  // "inner:end" once the outer one is stopped.
  EXPECT_EQ(journal, (std::vector<std::string>{"outer:start", "inner:start", "late"}));
}

// A routine that stops all routines of its own owner, and one that destroys its owner, from inside.
Routine StopSelf(Component& owner, std::vector<std::string>& journal) {
  co_await NextFrame();
  owner.StopAllRoutines();
  journal.push_back("after-stop");  // still runs: the routine ends at its next wait
  co_await NextFrame();
  journal.push_back("never");
}
Routine DestroyOwner(Component& owner) {
  co_await NextFrame();
  // `owner` refers to a destroyed component after this line, so nothing below may use it.
  DestroyImmediate(owner.gameObject());
  co_await NextFrame();
}

TEST_F(RoutineFixture, StoppingOrDestroyingFromInsideARoutineIsSafe) {
  host->StartRoutine(StopSelf(*host, journal));
  Frame();
  // The first frame reaches "after-stop"; this second one would write "never" if the stop had not
  // held.
  Frame();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "after-stop"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "never"), 0);
  host->StartRoutine(DestroyOwner(*host));
  Frame();
  Frame();
  EXPECT_EQ(engine.routines().size(), 0u);
  EXPECT_EQ(GameObject::Find("Host"), nullptr);
}

// Records where its frame lives, then ticks `frames` times.
Routine Ticker(std::vector<std::string>& journal, std::string name, int frames, const void** frame) {
  int local = 0;
  // Written before the first wait, so the address is already there when StartRoutine returns. Null
  // means the caller does not need it.
  if (frame) *frame = &local;
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame();
    journal.push_back(name);
  }
}

// Collecting a finished routine keeps the others in their order, and the next routine of that shape reuses the
// finished one's frame.
TEST_F(RoutineFixture, FinishedRoutinesGiveTheirRoomToTheNextAndTheRestKeepTheirOrder) {
  const void* first = nullptr;
  host->StartRoutine(Ticker(journal, "a", 3, nullptr));
  host->StartRoutine(Ticker(journal, "b", 1, &first));
  host->StartRoutine(Ticker(journal, "c", 3, nullptr));
  Frame();
  Frame();
  // "b" ticks once and ends in the first frame; "a" and "c" keep their order in the second.
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "late", "a", "c", "late"}));
  const void* second = nullptr;
  host->StartRoutine(Ticker(journal, "d", 1, &second));
  EXPECT_EQ(second, first);
  journal.clear();
  Frame();
  // "d" took over the memory of "b" but not its turn: it runs after "c", in the order of starting.
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "c", "d", "late"}));
  Frame();
  EXPECT_EQ(engine.routines().size(), 0u);
}

Routine Throws() {
  // Waiting first makes the exception leave the routine inside a frame and not inside
  // StartRoutine.
  co_await NextFrame();
  throw std::runtime_error("broken");
}

TEST_F(RoutineFixture, AFailingRoutineIsLoggedAndEnds) {
  core::LogSink::Capture capture;
  host->StartRoutine(Throws());
  Frame();
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "broken"));
  EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

TEST_F(RoutineFixture, FrameTimeFollowsTheClockAndTimeScale) {
  Frame(0.1);
  EXPECT_EQ(engine.time().frameCount, 1);
  EXPECT_DOUBLE_EQ(engine.time().deltaTime, 0.1);
  engine.SetTimeScale(0);
  Frame(0.2);
  EXPECT_DOUBLE_EQ(engine.time().deltaTime, 0);
  EXPECT_DOUBLE_EQ(engine.time().time, 0.1);
  EXPECT_DOUBLE_EQ(engine.time().unscaledDeltaTime, 0.2);
  // 0.1 + 0.2 is not exactly 0.3 in binary, hence the tolerance.
  EXPECT_NEAR(engine.time().unscaledTime, 0.3, 1e-9);
  engine.SetTimeScale(1);
  Frame(5.0);  // a long stall is capped in scaled time only
  // The 5 s frame counts as a third of a second in scaled time.
  EXPECT_NEAR(engine.time().deltaTime, 1.0 / 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(engine.time().unscaledDeltaTime, 5.0);
  EXPECT_EQ(Time::frameCount(), 3);
  core::LogSink::Capture capture;
  engine.SetTimeScale(-1);
  // A negative scale ends up as 0.
  EXPECT_EQ(engine.timeScale(), 0);
}

class QuitWatcher : public Component {
  QO_COMPONENT(QuitWatcher)
 public:
  void Update() override {
    // Comparing with == makes the request once, in the fifth update, with 3 as the exit code.
    if (++frames == 5) Engine::Current()->RequestQuit(3);
  }
  void OnApplicationQuit() override { ++quits; }
  void OnApplicationPause(bool paused) override { pauses += paused ? 1 : 0; }
  void OnLowMemory() override { ++lowMemory; }
  int frames = 0;
  int quits = 0;
  int pauses = 0;
  int lowMemory = 0;
};

TEST_F(RoutineFixture, RunPacesFramesAndQuitsOnRequest) {
  auto* watcher = GameObject::Create("W")->AddComponent<QuitWatcher>();
  engine.NotifyPause(true);
  engine.NotifyLowMemory();
  EXPECT_EQ(watcher->pauses, 1);
  EXPECT_EQ(watcher->lowMemory, 1);
  const double before = clock.Now();
  // Run hands back the code given to RequestQuit.
  EXPECT_EQ(engine.Run(100), 3);
  EXPECT_EQ(watcher->frames, 5);
  EXPECT_EQ(watcher->quits, 1);
  // Five frames have four gaps between them, so the clock moves 4/30 s, about 0.133 s.
  EXPECT_NEAR(clock.Now() - before, 4.0 / 30.0, 1e-9) << "paced at 30 frames a second";
  engine.Quit();
  EXPECT_EQ(watcher->quits, 1) << "quit hooks run once";
}

}  // namespace
}  // namespace engine
