// The frame loop, scene roots, deferred destruction, scene loading and application events.
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ClassBindings.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {
namespace {
// Drives the scene frame by frame and owns its root objects. RunFrame measures time, then runs
// hooks, Start, Update, routines and LateUpdate over snapshots of the tree, and leaves destruction
// and scene loads to the end, when no pass is walking the objects. Run repeats that at the target
// rate until a quit is requested or the frame limit is reached. The current engine is a global
// that constructors stack and destructors restore, and the static Time functions read through it.
Engine* gCurrent = nullptr;
}  // namespace

Engine::Engine(Clock& clock) : clock_(clock), routines_(time_) {
  previous_ = gCurrent;
  gCurrent = this;
  startTime_ = clock_.Now();
  lastFrameTime_ = startTime_;
}

Engine::~Engine() {
  // The order matters: quit hooks still see a whole scene, destruction hooks can still reach this
  // engine through Current(), and only then does the previous engine become current again.
  Quit();
  DestroyAll();
  routines_.StopEverything();
  gCurrent = previous_;
}

Engine* Engine::Current() {
  return gCurrent;
}

void Engine::SetTimeScale(double scale) {
  // Negative, NaN and infinite scales all end up as 0, which stops scaled time.
  if (!(scale >= 0) || !std::isfinite(scale)) {
    core::Logger::LogWarning("timeScale must be a finite number >= 0; using 0");
    scale = 0;
  }
  time_.timeScale = scale;
}

void Engine::SetTargetFrameRate(int framesPerSecond) {
  time_.targetFrameRate = framesPerSecond;
}

void Engine::SetMaximumDeltaTime(double seconds) {
  // Zero, negative and NaN limits are ignored and the previous one stays.
  if (seconds > 0) time_.maximumDeltaTime = seconds;
}

double Engine::realtimeSinceStartup() const {
  return clock_.Now() - startTime_;
}

void Engine::AddRoot(core::Ref<GameObject> object) {
  roots_.push_back(std::move(object));
}

core::Ref<GameObject> Engine::RemoveRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  // The reference is moved out before the erase, so the object survives leaving the list.
  core::Ref<GameObject> removed = std::move(*it);
  roots_.erase(it);
  return removed;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> list;
  list.reserve(roots_.size());
  for (const auto& root : roots_) list.push_back(root.get());
  return list;
}

void Engine::CollectRootObjects(std::vector<GameObject*>& into) const {
  into.clear();
  for (const auto& root : roots_) into.push_back(root.get());
}

// Collects first, then calls: the calls may add, remove or destroy anything. Collecting runs no outside code,
// so the roots need no copy.
void Engine::ForEachComponent(bool activeOnly, const std::function<void(Component&)>& visit) {
  // The list holds strong references, so a component destroyed by an earlier visit stays valid
  // memory until the pass ends.
  PassList<core::Ref<Component>>::Pass pass(componentPass_);
  std::vector<core::Ref<Component>>& components = pass.list();
  for (const auto& root : roots_) {
    root->Visit(!activeOnly, [&](const GameObject& object) {
      for (const auto& component : object.components()) components.push_back(component);
      return true;
    });
  }
  for (size_t i = 0; i < components.size(); ++i) {
    Component& component = *components[i];
    // Tested at the moment of the call, since an earlier visit may have destroyed or detached this
    // component.
    if (!component.destroying() && component.gameObject()) visit(component);
  }
}

int Engine::AddHook(FrameHook point, std::function<void()> hook) {
  hooks_.push_back({nextHookId_, point, std::make_shared<const std::function<void()>>(std::move(hook))});
  return nextHookId_++;
}

void Engine::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Hook& hook) { return hook.id == id; });
}

// The hooks present when the pass starts run, even one removed by an earlier hook of the same pass.
void Engine::RunHooks(FrameHook point) {
  PassList<HookFunction>::Pass pass(hookPass_);
  std::vector<HookFunction>& hooks = pass.list();
  for (const auto& hook : hooks_)
    if (hook.point == point && hook.function && *hook.function) hooks.push_back(hook.function);
  for (size_t i = 0; i < hooks.size(); ++i) (*hooks[i])();
}

void Engine::RunFrame() {
  inFrame_ = true;
  const double now = clock_.Now();
  const double realDelta = std::max(0.0, now - lastFrameTime_);
  lastFrameTime_ = now;
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDelta;
  time_.unscaledTime = now - startTime_;
  // The cap comes before the scale: with a maximum of 0.1 and a scale of 0.5, a 2 second stall
  // advances scaled time by 0.05, while unscaledDeltaTime still reports 2.
  time_.deltaTime = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;

  RunHooks(FrameHook::BeforeUpdate);
  // Start has a pass of its own, so the Starts in this snapshot finish before the first Update. A
  // component added after the snapshot is not started yet and skips Update until a later frame.
  ForEachComponent(true, [](Component& component) { component.RunStart(); });
  ForEachComponent(true, [](Component& component) {
    if (component.started() && component.isActiveAndEnabled()) component.Update();
  });
  routines_.ResumeAfterUpdate();
  ForEachComponent(true, [](Component& component) {
    if (component.started() && component.isActiveAndEnabled()) component.LateUpdate();
  });
  RunHooks(FrameHook::AfterLateUpdate);

  time_.inEndOfFrame = true;
  routines_.ResumeAtEndOfFrame();
  ProcessDestroys();
  time_.inEndOfFrame = false;

  if (scenePending_) {
    // Cleared before the load. inFrame_ is still true here, so a LoadScene call made by the load
    // itself is queued for the end of the next frame.
    scenePending_ = false;
    (void)LoadSceneNow(pendingScene_);
  }
  inFrame_ = false;
}

int Engine::Run(int64_t maxFrames) {
  int64_t frames = 0;
  while (!quitRequested_ && (maxFrames < 0 || frames < maxFrames)) {
    const double frameStart = clock_.Now();
    RunFrame();
    ++frames;
    if (quitRequested_) break;
    if (time_.targetFrameRate > 0) {
      // At a target of 60, a frame that took 0.004 s leaves about 0.0127 s to sleep; a frame over
      // its budget does not sleep.
      const double remaining = 1.0 / time_.targetFrameRate - (clock_.Now() - frameStart);
      if (remaining > 0) clock_.SleepFor(remaining);
    }
  }
  Quit();
  return quitStatus_;
}

void Engine::RequestQuit(int status) {
  // The first request decides the status; later ones cannot replace it.
  if (!quitRequested_) quitStatus_ = status;
  quitRequested_ = true;
}

void Engine::Quit() {
  if (quitting_) return;
  // Set before the hooks, so a hook that calls Quit returns at once instead of starting over.
  quitting_ = true;
  ForEachComponent(true, [](Component& component) {
    if (component.awoken()) component.OnApplicationQuit();
  });
}

void Engine::NotifyPause(bool paused) {
  ForEachComponent(true, [paused](Component& component) {
    if (component.awoken()) component.OnApplicationPause(paused);
  });
}

void Engine::NotifyLowMemory() {
  ForEachComponent(true, [](Component& component) {
    if (component.awoken()) component.OnLowMemory();
  });
}

void Engine::DestroyLater(core::Object* target, double delay) {
  if (!target) return;
  // Negative and NaN delays count as 0. The due moment is on scaled time, so a time scale of 0
  // holds delayed destructions back.
  if (!(delay > 0)) delay = 0;
  pendingDestroys_.push_back({core::WeakRef<core::Object>(target), time_.time + delay});
}

void Engine::ProcessDestroys() {
  // Hooks run by a destruction may queue more; those due now go in the same frame, within a bound.
  for (int round = 0; round < 64; ++round) {
    // Strong references keep the later targets valid while the earlier ones run their hooks.
    std::vector<core::Ref<core::Object>> due;
    // The partition is stable, so targets are destroyed in the order they were queued.
    auto keep = std::stable_partition(pendingDestroys_.begin(), pendingDestroys_.end(),
                                      [this](const PendingDestroy& entry) { return entry.due > time_.time; });
    for (auto it = keep; it != pendingDestroys_.end(); ++it)
      if (auto target = it->target.Lock()) due.push_back(std::move(target));
    // Taken out of the queue before any hook runs, because hooks may append to it and invalidate
    // these iterators.
    pendingDestroys_.erase(keep, pendingDestroys_.end());
    if (due.empty()) break;
    // A target queued twice is harmless: the second DestroyNow returns at once.
    for (auto& target : due) {
      if (auto* object = dynamic_cast<GameObject*>(target.get())) {
        object->DestroyNow();
      } else if (auto* component = dynamic_cast<Component*>(target.get())) {
        component->DestroyNow();
      }
    }
  }
  // Drop entries whose targets are already gone.
  std::erase_if(pendingDestroys_, [](const PendingDestroy& entry) { return entry.target.expired(); });
}

core::Status Engine::LoadScene(std::string_view name) {
  if (!sceneLoader_ || !sceneLoader_->HasScene(name)) {
    core::Logger::LogError("LoadScene: no scene named " + std::string(name));
    return core::Fail("no scene named " + std::string(name));
  }
  if (inFrame_) {
    // One name is kept, so a later request in the same frame replaces an earlier one.
    pendingScene_ = std::string(name);
    scenePending_ = true;
    return core::OkStatus();
  }
  return LoadSceneNow(std::string(name));
}

core::Status Engine::LoadSceneNow(const std::string& name) {
  // A copy, because each destroyed root takes itself out of roots_.
  const std::vector<core::Ref<GameObject>> roots = roots_;
  for (const auto& root : roots)
    if (!root->surviveSceneChange_) root->DestroyNow();
  sceneName_ = name;
  if (!sceneLoader_) return core::Fail("no scene loader");
  core::Status status = sceneLoader_->Load(name, *this);
  if (!status.ok()) core::Logger::LogError("LoadScene " + name + " failed: " + status.error());
  return status;
}

void Engine::DestroyAll() {
  // Destruction hooks may create objects; those are destroyed in the next round.
  for (int round = 0; round < 16 && !roots_.empty(); ++round) {
    const std::vector<core::Ref<GameObject>> roots = roots_;
    for (const auto& root : roots) root->DestroyNow();
  }
  roots_.clear();
  pendingDestroys_.clear();
}

double Time::time() {
  return Engine::Current() ? Engine::Current()->time().time : 0;
}
double Time::deltaTime() {
  return Engine::Current() ? Engine::Current()->time().deltaTime : 0;
}
double Time::unscaledTime() {
  return Engine::Current() ? Engine::Current()->time().unscaledTime : 0;
}
double Time::unscaledDeltaTime() {
  return Engine::Current() ? Engine::Current()->time().unscaledDeltaTime : 0;
}
double Time::realtimeSinceStartup() {
  return Engine::Current() ? Engine::Current()->realtimeSinceStartup() : 0;
}
double Time::timeScale() {
  // Without an engine the scale reads 1, the neutral factor, while the other time values read 0.
  return Engine::Current() ? Engine::Current()->timeScale() : 1;
}
void Time::SetTimeScale(double scale) {
  if (Engine::Current()) Engine::Current()->SetTimeScale(scale);
}
int64_t Time::frameCount() {
  return Engine::Current() ? Engine::Current()->time().frameCount : 0;
}

// The class binding: the members scripts and calls by name reach.
void BindTimeClass() {
  binding::RegisterStatics("Time")
      .StaticProperty("time", &Time::time)
      .StaticProperty("deltaTime", &Time::deltaTime)
      .StaticProperty("unscaledTime", &Time::unscaledTime)
      .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup)
      .StaticProperty("frameCount", &Time::frameCount)
      .StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale);
}

}  // namespace engine
