// Component: behaviour attached to a scene object, with the engine's lifecycle (Awake, OnEnable, Start, Update,
// LateUpdate, OnDisable, OnDestroy), routines, member calls by name, and a per-class clone for instantiation.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class CloneMap;
class Engine;

// Non-owning reference to a scene object or component that reads null once it is destroyed.
template <typename T>
using Handle = core::WeakRef<T>;

class Component : public core::Object {
 public:
  Component() = default;
  ~Component() override;

  // The registered class name (TypeName); components that are not registered still have one.
  std::string_view TypeName() const override { return "Component"; }

  GameObject* gameObject() const { return owner_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  // Routines run while the component is active and enabled; disabling or destroying it stops them.
  RoutineId StartRoutine(std::string name, Routine routine);
  RoutineId StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }
  void StopRoutine(std::string_view name);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  size_t RunningRoutineCount() const;

  // Calls a member by name: the class registry's member table of TypeName() and its bases. Script-backed
  // components override this. Returns false when there is no such member.
  virtual bool InvokeMember(std::string_view name, std::span<const core::Value> arguments, core::Value& result);

  // The copy an instantiated object gets. The default builds a fresh one through the class registry (fields
  // not copied); classes with state override it, usually through QO_COMPONENT. Null drops the component.
  virtual core::Ref<Component> Clone() const;
  // After a subtree is cloned and before the copies wake: point references into the original subtree at the
  // matching copies.
  virtual void RemapReferences(const CloneMap& map) { (void)map; }

  // Lifecycle hooks, called by the engine only.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnLowMemory() {}

  bool awoken() const { return awoken_; }
  // Destroy has run (or is running) on it.
  bool destroying() const { return destroying_ || IsDestroyed(); }
  bool started() const { return started_; }

 protected:
  // Copies only what a subclass's copy constructor should carry over: the enabled flag.
  Component(const Component& other) : core::Object(), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class GameObject;
  friend class Engine;
  friend void Destroy(Component* component, double delay);
  friend void DestroyImmediate(Component* component);

  // Brings Awake/OnEnable/OnDisable in line with the enabled flag and the owner's activity. Idempotent, so it
  // is safe to call again from inside a hook that changes the hierarchy.
  void Sync();
  void RunStart();
  void DestroyNow();

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroying_ = false;
};

// Maps objects and components of an original subtree to their copies during instantiation.
class CloneMap {
 public:
  GameObject* Map(GameObject* original) const;
  Component* Map(Component* original) const;
  template <typename T>
  T* MapAs(T* original) const {
    if constexpr (std::is_base_of_v<GameObject, T>) {
      return static_cast<T*>(Map(static_cast<GameObject*>(original)));
    } else {
      return static_cast<T*>(Map(static_cast<Component*>(original)));
    }
  }
  template <typename T>
  Handle<T> MapHandle(const Handle<T>& original) const {
    return Handle<T>(MapAs<T>(original.Get()));
  }

 private:
  friend class GameObject;
  std::unordered_map<const GameObject*, GameObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine

// Declares a component class's registered name and a field-by-field clone through its copy constructor.
#define QO_COMPONENT(ClassName)                              \
 public:                                                     \
  static constexpr std::string_view kClassName = #ClassName; \
  std::string_view TypeName() const override {               \
    return kClassName;                                       \
  }                                                          \
  core::Ref<::engine::Component> Clone() const override {    \
    return core::MakeRef<ClassName>(*this);                  \
  }
