// Engine: the scene's root objects, the frame loop and its phases, time, scene loading and application events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Result.h"
#include "engine/Clock.h"
#include "engine/PassList.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class Component;
class GameObject;
class Engine;

// Builds a scene by name into the engine (a scene is a template; the UI layer supplies the real loader).
class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  virtual bool HasScene(std::string_view name) const = 0;
  virtual core::Status Load(std::string_view name, Engine& engine) = 0;
};

// Points in a frame where outside code (event pump, renderer) hooks in.
enum class FrameHook { BeforeUpdate, AfterLateUpdate };

// One engine runs at a time; constructing it makes it current (GameObject::Create, Time, Destroy use it).
//
// A frame: time is measured; pending Start hooks run; Update; routines waiting on frames, time, predicates
// or operations resume; LateUpdate; AfterLateUpdate hooks (drawing); routines waiting for the end of the frame
// resume; deferred destruction that is due happens; then a requested scene load, then a requested quit.
class Engine {
 public:
  explicit Engine(Clock& clock);
  ~Engine();  // quits (OnApplicationQuit) if not done, then destroys every object
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  Clock& clock() const { return clock_; }
  const FrameTime& time() const { return time_; }
  double timeScale() const { return time_.timeScale; }
  void SetTimeScale(double scale);
  int targetFrameRate() const { return time_.targetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond);
  void SetMaximumDeltaTime(double seconds);
  // Real seconds since the engine started, from the clock now.
  double realtimeSinceStartup() const;

  // One frame at the clock's current time.
  void RunFrame();
  // Frames paced to the target frame rate until a quit is requested or `maxFrames` ran (negative: no limit).
  // Returns the quit status (0 when the frame limit ended the run).
  int Run(int64_t maxFrames = -1);
  // Asks the loop to stop after the current frame.
  void RequestQuit(int status = 0);
  bool quitRequested() const { return quitRequested_; }
  int quitStatus() const { return quitStatus_; }
  // OnApplicationQuit on every component, once; Run calls it when the loop ends.
  void Quit();
  bool quitting() const { return quitting_; }

  // Application events from the platform.
  void NotifyPause(bool paused);
  void NotifyLowMemory();

  // Scenes. A load requested during a frame happens at its end; outside a frame, at once. Root objects not
  // marked to survive are destroyed first; the loader then builds the new scene.
  void SetSceneLoader(std::shared_ptr<SceneLoader> loader) { sceneLoader_ = std::move(loader); }
  core::Status LoadScene(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }

  // The scene's root objects in order.
  std::vector<GameObject*> RootObjects() const;
  // The same into `into` (cleared first), so a caller drawing every frame can keep one vector.
  void CollectRootObjects(std::vector<GameObject*>& into) const;

  RoutineScheduler& routines() { return routines_; }

  int AddHook(FrameHook point, std::function<void()> hook);
  void RemoveHook(int id);

  // Deferred destruction (what engine::Destroy queues).
  void DestroyLater(core::Object* target, double delay);
  size_t pendingDestroyCount() const { return pendingDestroys_.size(); }

  bool inFrame() const { return inFrame_; }

 private:
  friend class GameObject;

  struct PendingDestroy {
    core::WeakRef<core::Object> target;
    double due = 0;
  };
  // Shared so a pass can hold the hooks it runs (a hook may remove itself or others) without copying them.
  using HookFunction = std::shared_ptr<const std::function<void()>>;
  struct Hook {
    int id;
    FrameHook point;
    HookFunction function;
  };

  void AddRoot(core::Ref<GameObject> object);
  core::Ref<GameObject> RemoveRoot(GameObject* object);
  void ForEachComponent(bool activeOnly, const std::function<void(Component&)>& visit);
  void RunHooks(FrameHook point);
  void ProcessDestroys();
  core::Status LoadSceneNow(const std::string& name);
  void DestroyAll();

  Clock& clock_;
  double startTime_ = 0;
  double lastFrameTime_ = 0;
  FrameTime time_;
  RoutineScheduler routines_;
  std::vector<core::Ref<GameObject>> roots_;
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<Hook> hooks_;
  // The snapshots the component and hook passes walk.
  PassList<core::Ref<Component>> componentPass_;
  PassList<HookFunction> hookPass_;
  int nextHookId_ = 1;
  std::shared_ptr<SceneLoader> sceneLoader_;
  std::string sceneName_;
  std::string pendingScene_;
  bool scenePending_ = false;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool quitting_ = false;
  int quitStatus_ = 0;
  Engine* previous_ = nullptr;
};

}  // namespace engine
