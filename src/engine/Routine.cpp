// The routine scheduler: steps coroutines at the loop's two routine phases, nested routines innermost first.
#include "engine/Routine.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/Logger.h"
#include "engine/Time.h"

namespace engine {
namespace detail {

Routine RoutinePromise::get_return_object() {
  return Routine(RoutineHandle::from_promise(*this));
}

// Keeps the exception inside the coroutine: it is rethrown to be logged by type, and `failed`
// tells Step to end the whole routine, so a parent is not resumed after its child failed.
void RoutinePromise::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& error) {
    core::Logger::LogError(std::string("routine failed: ") + error.what());
  } catch (...) {
    core::Logger::LogError("routine failed with an unknown exception");
  }
}

RoutinePromise::~RoutinePromise() {
  // A promise owns the routine it awaits, so destroying a root frees the whole chain below it.
  if (wait.child) wait.child.destroy();
}

namespace {
// Size classes of 64 bytes up to 2 KiB; larger frames go to the heap each time.
constexpr size_t kFrameGrain = 64, kPooledClasses = 32;
struct FreeFrame {
  FreeFrame* next;
};
struct FramePool {
  FreeFrame* heads[kPooledClasses] = {};
  ~FramePool();
};
// Trivially destructible, so frames destroyed after the pool at thread exit still see it is gone.
thread_local bool tPoolAlive = false;
thread_local FramePool tPool;

FramePool::~FramePool() {
  tPoolAlive = false;
  for (FreeFrame*& head : heads)
    while (head) ::operator delete(std::exchange(head, head->next));
}

// Sizes 1 to 64 give class 0, 65 gives 1 and 2048 gives 31, the last pooled one; 2049 gives 32,
// which goes to the heap.
size_t FrameClass(size_t size) {
  return (size + kFrameGrain - 1) / kFrameGrain - 1;
}
}  // namespace

void* RoutinePromise::operator new(size_t size) {
  const size_t c = FrameClass(size);
  if (c >= kPooledClasses) return ::operator new(size);
  FramePool& pool = tPool;
  tPoolAlive = true;
  if (FreeFrame* frame = pool.heads[c]) {
    pool.heads[c] = frame->next;
    return frame;
  }
  // Allocates the full class size, not the size asked for: a 100-byte frame gets 128 bytes, so the
  // block can later serve any frame of class 1.
  return ::operator new((c + 1) * kFrameGrain);
}

void RoutinePromise::operator delete(void* frame, size_t size) noexcept {
  const size_t c = FrameClass(size);
  // Both kinds of block come from ::operator new, so a pooled size can also be handed straight
  // back to the heap when this thread has no live pool.
  if (c >= kPooledClasses || !tPoolAlive) {
    ::operator delete(frame);
    return;
  }
  tPool.heads[c] = new (frame) FreeFrame{tPool.heads[c]};
}

}  // namespace detail

namespace {
detail::WaitAwaiter MakeWait(detail::WaitKind kind, double seconds = 0) {
  detail::WaitAwaiter awaiter;
  awaiter.state.kind = kind;
  awaiter.state.seconds = seconds;
  return awaiter;
}
}  // namespace

detail::WaitAwaiter Wait(double seconds) {
  return MakeWait(detail::WaitKind::ScaledSeconds, seconds);
}
detail::WaitAwaiter WaitRealtime(double seconds) {
  return MakeWait(detail::WaitKind::RealSeconds, seconds);
}
detail::WaitAwaiter NextFrame() {
  return MakeWait(detail::WaitKind::NextFrame);
}
detail::WaitAwaiter EndOfFrame() {
  return MakeWait(detail::WaitKind::EndOfFrame);
}

// Ready polls the predicate at the after-update phase from the next frame on, so it may be called
// many times; an empty one counts as met.
detail::WaitAwaiter Until(std::function<bool()> predicate) {
  auto awaiter = MakeWait(detail::WaitKind::Predicate);
  awaiter.state.predicate = std::move(predicate);
  return awaiter;
}

// Holds a bare pointer: the operation must outlive the wait. The shared_ptr overload keeps its
// operation alive until Step clears the wait.
detail::WaitAwaiter WaitFor(const AsyncOperation& operation) {
  auto awaiter = MakeWait(detail::WaitKind::Async);
  awaiter.state.operation = &operation;
  return awaiter;
}

detail::WaitAwaiter WaitFor(std::shared_ptr<const AsyncOperation> operation) {
  auto awaiter = MakeWait(detail::WaitKind::Async);
  awaiter.state.operation = operation.get();
  awaiter.state.keptOperation = std::move(operation);
  return awaiter;
}

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
}

// Follows child links to the routine that really waits: with a root awaiting A and A awaiting B it
// returns B.
detail::RoutineHandle RoutineScheduler::Leaf(detail::RoutineHandle root) {
  detail::RoutineHandle leaf = root;
  while (leaf.promise().wait.kind == detail::WaitKind::Child && leaf.promise().wait.child)
    leaf = leaf.promise().wait.child;
  return leaf;
}

// Runs the routine at once up to its first real wait, before returning. One that finishes or is
// stopped in that step gives an empty id.
RoutineId RoutineScheduler::Start(Component* owner, std::string name, Routine routine) {
  if (!routine) return {};
  std::unique_ptr<Entry> entry;
  if (spare_.empty()) {
    entry = std::make_unique<Entry>();
  } else {
    entry = std::move(spare_.back());
    spare_.pop_back();
  }
  entry->id = nextId_++;
  entry->owner = owner;
  entry->name = std::move(name);
  entry->root = routine.Release();
  entry->suspendedFrame = 0;
  entry->suspendedAtEnd = entry->running = entry->stopRequested = entry->finished = false;
  // Points at the entry, not at its slot: nested Start calls may grow entries_ but do not move
  // what its pointers own.
  Entry* raw = entry.get();
  entries_.push_back(std::move(entry));
  // Collecting moves every entry at most once through these: with their room made here, it never allocates. (A
  // routine started while Collect destroys frames leaves the list it walks alone.)
  if (dying_.empty() && dying_.capacity() < entries_.capacity()) dying_.reserve(entries_.capacity());
  if (spare_.capacity() < entries_.capacity()) spare_.reserve(entries_.capacity());
  ++depth_;
  Step(*raw);
  --depth_;
  // Read before Collect, which may clear the entry and put it among the spare ones.
  const bool alive = !raw->finished && !raw->stopRequested;
  const RoutineId id{raw->id};
  if (depth_ == 0) Collect();
  return alive ? id : RoutineId{};
}

// Marks the entry and leaves the frame alone. Called from inside a routine, depth_ is above 0 and
// Collect waits until the outermost step is over, since destroying a running frame is undefined
// behaviour.
void RoutineScheduler::Stop(RoutineId id) {
  for (auto& entry : entries_)
    if (entry->id == id.value) entry->stopRequested = true;
  if (depth_ == 0) Collect();
}

void RoutineScheduler::Stop(Component* owner, std::string_view name) {
  for (auto& entry : entries_)
    if (entry->owner == owner && entry->name == name) entry->stopRequested = true;
  if (depth_ == 0) Collect();
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& entry : entries_)
    if (entry->owner == owner) entry->stopRequested = true;
  if (depth_ == 0) Collect();
}

void RoutineScheduler::StopEverything() {
  for (auto& entry : entries_) entry->stopRequested = true;
  if (depth_ == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (const auto& entry : entries_)
    if (entry->id == id.value) return !entry->finished && !entry->stopRequested;
  return false;
}

size_t RoutineScheduler::CountFor(const Component* owner) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [owner](const auto& entry) {
    return entry->owner == owner && !entry->finished && !entry->stopRequested;
  }));
}

size_t RoutineScheduler::size() const {
  return static_cast<size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->finished && !entry->stopRequested; }));
}

bool RoutineScheduler::Ready(const Entry& entry, Phase phase) const {
  if (entry.finished || entry.stopRequested || entry.running) return false;
  const detail::WaitState& wait = Leaf(entry.root).promise().wait;
  const bool laterFrame = time_.frameCount > entry.suspendedFrame;
  if (phase == Phase::EndOfFrame) {
    if (wait.kind != detail::WaitKind::EndOfFrame) return false;
    // An end-of-frame wait begun during the update of frame 10 is ready at the end of frame 10;
    // begun in the end-of-frame phase itself, it waits for frame 11.
    return laterFrame || !entry.suspendedAtEnd;
  }
  // Other waits last until a later frame at least, so Wait(0) behaves like NextFrame.
  if (!laterFrame) return false;
  switch (wait.kind) {
    case detail::WaitKind::None:
    case detail::WaitKind::NextFrame:
      return true;
    case detail::WaitKind::ScaledSeconds:
      return time_.time >= wait.deadline;
    case detail::WaitKind::RealSeconds:
      return time_.unscaledTime >= wait.deadline;
    case detail::WaitKind::Predicate:
      return !wait.predicate || wait.predicate();
    case detail::WaitKind::Async:
      return !wait.operation || wait.operation->isDone();
    case detail::WaitKind::EndOfFrame:
    case detail::WaitKind::Child:
      return false;
  }
  return false;
}

void RoutineScheduler::Arm(Entry& entry, detail::RoutineHandle leaf) {
  detail::WaitState& wait = leaf.promise().wait;
  // Counted from now: at time 12.5, Wait(2) sets the deadline 14.5, and the first after-update
  // phase at or past it resumes the routine.
  if (wait.kind == detail::WaitKind::ScaledSeconds) wait.deadline = time_.time + wait.seconds;
  if (wait.kind == detail::WaitKind::RealSeconds) wait.deadline = time_.unscaledTime + wait.seconds;
  entry.suspendedFrame = time_.frameCount;
  entry.suspendedAtEnd = phase_ == Phase::EndOfFrame;
}

// Resumes the innermost routine; a finished child hands control back to its parent at once, a new child
// starts at once, so a chain runs until something really waits.
void RoutineScheduler::Step(Entry& entry) {
  entry.running = true;
  detail::RoutineHandle leaf = Leaf(entry.root);
  while (true) {
    // Cleared before resuming, so that what is read afterwards is the wait this run has set; it
    // also releases a kept operation.
    leaf.promise().wait.kind = detail::WaitKind::None;
    leaf.promise().wait.predicate = nullptr;
    leaf.promise().wait.keptOperation.reset();
    leaf.resume();
    if (entry.stopRequested) break;
    detail::RoutinePromise& promise = leaf.promise();
    if (leaf.done() || promise.failed) {
      if (promise.failed || leaf == entry.root) {
        entry.finished = true;
        break;
      }
      // The parent is copied out first, as destroying the child also destroys `promise`. Clearing
      // the pointer keeps the parent's destructor from destroying the child again.
      detail::RoutineHandle parent = promise.parent;
      parent.promise().wait.child.destroy();
      parent.promise().wait.child = nullptr;
      leaf = parent;
      continue;
    }
    if (promise.wait.kind == detail::WaitKind::Child) {
      if (!promise.wait.child) continue;  // awaited an empty routine
      promise.wait.child.promise().parent = leaf;
      leaf = promise.wait.child;
      continue;
    }
    Arm(entry, leaf);
    break;
  }
  entry.running = false;
}

void RoutineScheduler::Resume(Phase phase) {
  const Phase outer = phase_;
  phase_ = phase;
  ++depth_;
  // Routines started while this runs are stepped by Start itself and wait for a later frame or phase.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (Ready(entry, phase)) Step(entry);
  }
  --depth_;
  phase_ = outer;
  if (depth_ == 0) Collect();
}

void RoutineScheduler::ResumeAfterUpdate() {
  Resume(Phase::AfterUpdate);
}
void RoutineScheduler::ResumeAtEndOfFrame() {
  Resume(Phase::EndOfFrame);
}

void RoutineScheduler::Collect() {
  // Destroying a frame runs destructors of its locals, which may stop other routines: take the dead ones
  // out first (the others keep their order), then destroy them. The lists keep their room, and the entries are
  // used again, so collecting allocates nothing.
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::unique_ptr<Entry>& entry = entries_[i];
    // A running entry stays even when stopped, since its frame is still executing; a later Collect
    // takes it.
    if (!(entry->finished || entry->stopRequested) || entry->running) {
      if (kept != i) entries_[kept] = std::move(entry);
      ++kept;
    } else {
      dying_.push_back(std::move(entry));
    }
  }
  // With A, B, C and B dead, C has moved to slot 1, and this cuts the emptied slot 2.
  entries_.resize(kept);
  // With depth_ raised, a Stop called from a destructor just marks its entry and does not re-enter
  // Collect while dying_ is being walked.
  ++depth_;
  for (auto& entry : dying_)
    if (entry->root) entry->root.destroy();
  --depth_;
  for (auto& entry : dying_) {
    entry->root = nullptr;
    entry->owner = nullptr;
    spare_.push_back(std::move(entry));
  }
  dying_.clear();
  // Catches entries those destructors stopped; the recursion ends when a pass leaves none to
  // remove.
  if (depth_ == 0 && std::any_of(entries_.begin(), entries_.end(), [](const auto& entry) {
        return (entry->finished || entry->stopRequested) && !entry->running;
      }))
    Collect();
}

}  // namespace engine
