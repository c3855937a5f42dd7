// Component lifecycle, routines and member calls.
#include "engine/Component.h"

#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ClassBindings.h"
#include "engine/ClassRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

// Moves a component through its lifecycle and passes routine and by-name calls on to the current
// engine's scheduler and the class registry. Sync compares the component's flags with its owner's
// activity and runs just the hooks that are due, so enabling and tree changes both end up there.
// RunStart adds the one-time Start, and DestroyNow closes the cycle and cuts the link to the
// owner.
Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Sync();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && live_ && !destroying_ && owner_ && owner_->activeInHierarchy();
}

void Component::Sync() {
  if (!owner_ || IsDestroyed()) return;
  // A hook may drop the last outside reference to this component, so it holds itself until the
  // method returns.
  core::Ref<Component> keep(this);
  const bool active = !destroying_ && owner_->activeInHierarchy();
  if (active && !awoken_) {
    awoken_ = true;
    Awake();
  }
  // Worked out afresh instead of reusing active, because Awake may have disabled, detached or
  // destroyed the component.
  const bool wanted = enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy();
  if (wanted && !live_) {
    // Set before the hook, so a nested Sync from inside OnEnable does not run it twice.
    live_ = true;
    OnEnable();
  } else if (!wanted && live_) {
    live_ = false;
    StopAllRoutines();
    OnDisable();
  }
}

void Component::RunStart() {
  if (started_ || !isActiveAndEnabled()) return;
  started_ = true;
  Start();
}

void Component::DestroyNow() {
  if (destroying_ || IsDestroyed()) return;
  core::Ref<Component> keep(this);
  destroying_ = true;
  if (live_) {
    live_ = false;
    StopAllRoutines();
    OnDisable();
  }
  StopAllRoutines();
  // A component that never woke gets no OnDestroy, so the two hooks stay paired.
  if (awoken_) OnDestroy();
  StopAllRoutines();  // OnDestroy may have started one
  MarkDestroyed();
  if (owner_) owner_->RemoveComponent(this);
  owner_ = nullptr;
}

RoutineId Component::StartRoutine(std::string name, Routine routine) {
  Engine* engine = Engine::Current();
  if (!engine) {
    core::Logger::LogError("StartRoutine " + name + ": no engine is running");
    return {};
  }
  if (!isActiveAndEnabled()) {
    core::Logger::LogWarning("StartRoutine " + name + ": the component is inactive or disabled");
    return {};
  }
  return engine->routines().Start(this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name) {
  if (Engine* engine = Engine::Current()) engine->routines().Stop(this, name);
}

void Component::StopRoutine(RoutineId id) {
  if (Engine* engine = Engine::Current()) engine->routines().Stop(id);
}

void Component::StopAllRoutines() {
  if (Engine* engine = Engine::Current()) engine->routines().StopAll(this);
}

size_t Component::RunningRoutineCount() const {
  Engine* engine = Engine::Current();
  return engine ? engine->routines().CountFor(this) : 0;
}

bool Component::InvokeMember(std::string_view name, std::span<const core::Value> arguments, core::Value& result) {
  const MemberFunction* member = ClassRegistry::Instance().FindMember(TypeName(), name);
  if (!member) return false;
  try {
    result = (*member)(*this, arguments);
  } catch (const BindingError& e) {
    core::Logger::LogError(std::string("call by name: ") + e.what());
    result = core::Value();
  }
  // True means the member exists, even when the call failed on its arguments; the caller then sees
  // an empty result.
  return true;
}

core::Ref<Component> Component::Clone() const {
  core::Ref<Component> copy = ClassRegistry::Instance().CreateComponent(TypeName());
  if (!copy) {
    core::Logger::LogWarning("Instantiate: component " + std::string(TypeName()) + " cannot be cloned, dropped");
    return nullptr;
  }
  copy->enabled_ = enabled_;
  return copy;
}

GameObject* CloneMap::Map(GameObject* original) const {
  auto found = objects_.find(original);
  // Anything outside the cloned subtree maps to itself, so a copy keeps pointing at the same
  // shared objects as its original.
  return found == objects_.end() ? original : found->second;
}

Component* CloneMap::Map(Component* original) const {
  auto found = components_.find(original);
  return found == components_.end() ? original : found->second;
}

// The class binding: the members scripts and calls by name reach.
void BindComponentClass() {
  binding::RegisterBase<Component>()
      .Property("gameObject", &Component::gameObject)
      .Property("enabled", &Component::enabled, &Component::SetEnabled);
}

}  // namespace engine
