// Scene objects: hierarchy, activity propagation, transform, components, instantiation and destruction.
#include "engine/GameObject.h"

#include <algorithm>

#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ClassBindings.h"
#include "engine/ClassRegistry.h"
#include "engine/Engine.h"

namespace engine {
namespace {
// Builds and changes the tree of scene objects. Parents own their children and the engine owns the
// roots, while the link back to the parent is a plain pointer, so a move always takes the
// reference out of one list and puts it into another. Changes of activity, parent or lifetime end
// in SyncSubtree, which lets each component compare its state with the hierarchy and run its
// hooks. Objects outside the scene count as inactive, so detached trees can be built and cloned
// without waking anything. Since hooks may change the tree, walks that call them work on copies.
Vector3 WorldEuler(const GameObject* object) {
  Vector3 sum;
  for (; object; object = object->parent()) sum = sum + object->localEulerAngles();
  return sum;
}

float SafeDivide(float a, float b) {
  // A parent flattened to zero scale has no inverse, so the value passes through (6 over 0 gives
  // 6) rather than turning infinite.
  return b == 0 ? a : a / b;
}

// Whether a transform mirrors: its 3x3 part's determinant is negative.
bool Mirrors(const Affine& a) {
  const auto& m = a.m;
  // Expanded along the first row. A diagonal of (-1, 1, 1) gives -1 and mirrors; (-1, -1, 1) gives
  // 1, because two flips make a rotation.
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
             m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]) <
         0;
}
}  // namespace

GameObject::GameObject(std::string name, bool inScene) : name_(std::move(name)), inScene_(inScene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  if (parent && parent->destroying()) {
    core::Logger::LogError("GameObject.Create " + name + ": the parent is destroyed");
    return nullptr;
  }
  // Under a detached parent the child is detached too, needs no engine and wakes nothing.
  if (parent && !parent->inScene_) {
    core::Ref<GameObject> child(new GameObject(std::move(name), false));
    GameObject* raw = child.get();
    parent->AddChild(std::move(child));
    return raw;
  }
  Engine* engine = Engine::Current();
  if (!engine) {
    core::Logger::LogError("GameObject.Create " + name + ": no engine is running");
    return nullptr;
  }
  core::Ref<GameObject> object(new GameObject(std::move(name), true));
  // Taken before the move below empties the reference.
  GameObject* raw = object.get();
  if (parent) {
    parent->AddChild(std::move(object));
  } else {
    engine->AddRoot(std::move(object));
  }
  return raw;
}

core::Ref<GameObject> GameObject::CreateDetached(std::string name) {
  // Nothing else owns a detached object, so it lives as long as the caller keeps the reference.
  return core::Ref<GameObject>(new GameObject(std::move(name), false));
}

void GameObject::AddChild(core::Ref<GameObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

core::Ref<GameObject> GameObject::Detach() {
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    core::Ref<GameObject> self;
    if (it != siblings.end()) {
      // Moves the list's own reference out, so the object stays alive between its old list and its
      // new one. A caller that drops the result may be dropping the last owner.
      self = std::move(*it);
      siblings.erase(it);
    } else {
      self = core::Ref<GameObject>(this);
    }
    parent_ = nullptr;
    return self;
  }
  if (inScene_) {
    if (Engine* engine = Engine::Current()) {
      if (auto self = engine->RemoveRoot(this)) return self;
    }
  }
  return core::Ref<GameObject>(this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_ || destroying()) return;
  // IsChildOf counts the object itself, so this also refuses making an object its own parent.
  if (parent && parent->IsChildOf(this)) {
    core::Logger::LogError("SetParent: " + name_ + " cannot become a child of its own descendant");
    return;
  }
  if (parent && parent->destroying()) {
    core::Logger::LogError("SetParent: the new parent of " + name_ + " is destroyed");
    return;
  }
  // Objects move from detached to scene but not back: nothing clears inScene_ again.
  if (inScene_ && parent && !parent->inScene_) {
    core::Logger::LogError("SetParent: scene object " + name_ + " cannot move under a detached object");
    return;
  }
  Engine* engine = Engine::Current();
  if (!parent && (!inScene_ || !engine)) {
    core::Logger::LogError("SetParent: detached object " + name_ + " has no scene to move to");
    return;
  }
  // Everything that depends on the old ancestors is read now; after Detach the same calls would
  // see the object as a root.
  const bool survived = survivesSceneChange();
  const Vector3 worldPosition = position();
  const Vector3 worldScale = lossyScale();
  const Vector3 worldEuler = WorldEuler(this);
  const bool mirroredInWorld = Mirrors(localToWorld());

  core::Ref<GameObject> self = Detach();
  if (parent) {
    parent->AddChild(self);
  } else {
    surviveSceneChange_ = survived;  // a part of a surviving tree stays with it
    engine->AddRoot(self);
  }
  if (keepWorld) {
    const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::One();
    const Vector3 ownScale = localScale_;
    // Dividing by the new parent's scale keeps the world size: a world scale of 6 under a parent
    // scaled by 2 becomes a local scale of 3.
    localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                   SafeDivide(worldScale.z, parentScale.z)};
    // The column lengths carry no sign: a mirrored object stays mirrored, on the axis it was mirrored on itself
    // (x when none of its own axes was).
    const bool mirroredParent = parent && Mirrors(parent->localToWorld());
    // A flip is needed only when the parent does not already account for the mirroring. An object
    // with local x scale -2 moved from the root under a plain parent of scale 1 gets 2 from the
    // lengths and is turned back to -2 here; under a mirrored parent it keeps 2.
    if (mirroredInWorld != mirroredParent) {
      float& axis = ownScale.y < 0 && ownScale.x >= 0                      ? localScale_.y
                    : ownScale.z < 0 && ownScale.x >= 0 && ownScale.y >= 0 ? localScale_.z
                                                                           : localScale_.x;
      axis = -axis;
    }
    localEuler_ = worldEuler - WorldEuler(parent);  // exact for rotations about z, the 2-D case
    // Goes through the inverse of the new parent, so the object must already be linked to it.
    SetPosition(worldPosition);
  }
  // The whole subtree is marked before the sync, since an unmarked object reads as inactive and
  // its components would not wake.
  if (parent && parent->inScene_ && !inScene_) MarkInScene();
  if (inScene_) SyncSubtree();
}

void GameObject::MarkInScene() {
  inScene_ = true;
  for (auto& child : children_) child->MarkInScene();
}

GameObject* GameObject::root() {
  GameObject* object = this;
  while (object->parent_) object = object->parent_;
  return object;
}

GameObject* GameObject::GetChild(size_t index) const {
  // An index past the end gives null, so callers can probe without checking childCount first.
  return index < children_.size() ? children_[index].get() : nullptr;
}

size_t GameObject::siblingIndex() const {
  if (parent_) {
    for (size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return i;
    return 0;
  }
  // The position of a root is its place in the engine's list; a detached object without a parent
  // reports 0.
  if (Engine* engine = Engine::Current(); engine && inScene_) {
    for (size_t i = 0; i < engine->roots_.size(); ++i)
      if (engine->roots_[i].get() == this) return i;
  }
  return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
  std::vector<core::Ref<GameObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (Engine* engine = Engine::Current(); engine && inScene_) {
    list = &engine->roots_;
  }
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [this](const auto& c) { return c.get() == this; });
  if (it == list->end()) return;
  core::Ref<GameObject> self = std::move(*it);
  list->erase(it);
  // Clamped after the removal, so the index counts the list without this object. For A, B, C,
  // moving A to 2 gives B, C, A, and any larger index also lands at the end.
  index = std::min(index, list->size());
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  // Starts at the object itself, so an object is a child of itself here.
  for (const GameObject* object = this; object; object = object->parent_)
    if (object == ancestor) return true;
  return false;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  // An empty path names this object; Find relies on it when the searched name has no slash.
  if (path.empty()) return const_cast<GameObject*>(this);
  // Walks the path in place: panels look children up by path every tick, so this must not allocate.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b" and "a/b/" both lead to the same object as "a/b".
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& child : current->children_) {
      // The first live child with the name is taken for good: if it has no match for the rest of
      // the path, a later sibling of the same name is not tried.
      if (child->name_ == part && !child->destroying()) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::GetPath() const {
  std::string path = name_;
  for (const GameObject* object = parent_; object; object = object->parent_) path = object->name_ + "/" + path;
  return path;
}

bool GameObject::activeInHierarchy() const {
  if (!inScene_) return false;
  // One inactive or dying ancestor is enough to make the object inactive. Counting dying ones is
  // what lets DestroyNow disable a whole subtree with a single flag.
  for (const GameObject* object = this; object; object = object->parent_)
    if (!object->activeSelf_ || object->destroying_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // activeSelf_ changes first, because the sync reads it through activeInHierarchy. A detached
  // object just stores the flag until it enters the scene.
  if (inScene_) SyncSubtree();
}

bool GameObject::survivesSceneChange() const {
  const GameObject* object = this;
  while (object->parent_) object = object->parent_;
  return object->surviveSceneChange_;
}

namespace {
// The lists a sync or a message walks, copied (a call may change them) onto per-thread stacks that keep their room:
// each walk pushes its copy above its callers' and takes it off when done, even when a call throws.
thread_local std::vector<core::Ref<Component>> tComponentStack;
thread_local std::vector<core::Ref<GameObject>> tChildStack;

template <typename T, typename Use>
void ForEachAsItStood(std::vector<core::Ref<T>>& stack, const std::vector<core::Ref<T>>& list, Use&& use) {
  struct Pop {
    std::vector<core::Ref<T>>& stack;
    // An index and not an iterator, because a nested walk may grow the stack and move its storage.
    size_t first;
    ~Pop() { stack.resize(first); }
  } pop{stack, stack.size()};
  stack.insert(stack.end(), list.begin(), list.end());
  // Fixed before the first call, so entries that nested walks push on top are not mistaken for
  // this walk's own.
  const size_t end = stack.size();
  for (size_t i = pop.first; i < end; ++i) use(stack[i].get());  // the stack may grow meanwhile; its copy holds it
}
}  // namespace

void GameObject::SyncSubtree() {
  // A hook may remove this object from its last owner, and the walk below still needs its lists.
  core::Ref<GameObject> keep(this);
  // Own components come before the children, so a parent's hooks run ahead of its descendants'.
  // The owner test skips components that an earlier hook removed.
  ForEachAsItStood(tComponentStack, components_, [this](Component* component) {
    if (component->owner_ == this) component->Sync();
  });
  // A child that a hook has moved elsewhere is left to its new place, where SetParent syncs it.
  ForEachAsItStood(tChildStack, children_, [this](GameObject* child) {
    if (child->parent_ == this) child->SyncSubtree();
  });
}

Affine GameObject::localToWorld() const {
  // Starts from the local transform and multiplies each ancestor on the left, moving outwards, so
  // the nearest parent applies first and the root last.
  Affine world = Affine::Compose(localPosition_, localEuler_, localScale_);
  for (const GameObject* object = parent_; object; object = object->parent_)
    world = Affine::Compose(object->localPosition_, object->localEuler_, object->localScale_) * world;
  return world;
}

void GameObject::SetPosition(Vector3 world) {
  // The stored position is relative to the parent, so a world point is first brought into the
  // parent's space; for a root the two are the same.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void GameObject::Attach(core::Ref<Component> component) {
  if (!component) return;
  if (component->owner_ || component->IsDestroyed()) {
    core::Logger::LogError("AddComponent: the component is already attached or destroyed");
    return;
  }
  if (destroying()) {
    core::Logger::LogError("AddComponent: " + name_ + " is destroyed");
    return;
  }
  component->owner_ = this;
  // Listed before the sync, so an Awake that looks the component up on its object finds it. Copied
  // and not moved, because the next line still uses the reference.
  components_.push_back(component);
  if (inScene_) component->Sync();
}

Component* GameObject::AddComponent(std::string_view className) {
  core::Ref<Component> component = ClassRegistry::Instance().CreateComponent(className);
  if (!component) {
    core::Logger::LogError("AddComponent: no component class named " + std::string(className));
    return nullptr;
  }
  return AddComponent(std::move(component));
}

Component* GameObject::AddComponent(core::Ref<Component> component) {
  if (!component) return nullptr;
  Attach(component);
  // Attach may have refused the component, or its Awake may have destroyed it; the caller gets
  // null rather than a dead pointer.
  return component->owner_ == this && !component->destroying() ? component.get() : nullptr;
}

Component* GameObject::GetComponent(std::string_view className) const {
  // Exact class names are tried on all components first, so an exact match wins even over a
  // derived component that stands earlier in the list.
  for (const auto& component : components_)
    if (!component->IsDestroyed() && component->TypeName() == className) return component.get();
  const ClassRegistry& registry = ClassRegistry::Instance();
  for (const auto& component : components_) {
    if (component->IsDestroyed()) continue;
    // Climbs the registered base classes of each component, so asking for a base name finds a
    // derived one. The climb ends at a class with no base name or one the registry does not know.
    for (const NativeClass* type = registry.Find(component->TypeName()); type && !type->baseName().empty();
         type = registry.Find(type->baseName()))
      if (type->baseName() == className) return component.get();
  }
  return nullptr;
}

void GameObject::RemoveComponent(Component* component) {
  auto it =
      std::find_if(components_.begin(), components_.end(), [component](const auto& c) { return c.get() == component; });
  if (it != components_.end()) components_.erase(it);
}

void GameObject::Message(std::string_view name, std::span<const core::Value> arguments) {
  ForEachAsItStood(tComponentStack, components_, [&](Component* component) {
    // An earlier receiver may have removed or destroyed this component, so both are tested just
    // before the call.
    if (component->owner_ != this || component->IsDestroyed()) return;
    core::Value ignored;
    // The returned flag is dropped: components without such a member are passed over silently.
    component->InvokeMember(name, arguments, ignored);
  });
}

void GameObject::SendMessage(std::string_view name) {
  Message(name, {});
}

void GameObject::SendMessage(std::string_view name, const core::Value& argument) {
  Message(name, std::span<const core::Value>(&argument, 1));
}

void GameObject::BroadcastMessage(std::string_view name) {
  // The receivers are gathered before the first call, because a message may reshape the tree being
  // walked. Objects activated by a message are therefore not reached in the same broadcast.
  std::vector<core::Ref<GameObject>> targets;
  Visit(false, [&](const GameObject& object) {
    targets.emplace_back(const_cast<GameObject*>(&object));
    return true;
  });
  for (auto& target : targets)
    if (!target->destroying()) target->Message(name, {});
}

void GameObject::BroadcastMessage(std::string_view name, const core::Value& argument) {
  std::vector<core::Ref<GameObject>> targets;
  Visit(false, [&](const GameObject& object) {
    targets.emplace_back(const_cast<GameObject*>(&object));
    return true;
  });
  // The references keep the objects in memory, but one destroyed by an earlier receiver gets no
  // message.
  for (auto& target : targets)
    if (!target->destroying()) target->Message(name, std::span<const core::Value>(&argument, 1));
}

bool GameObject::Visit(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
  // The ancestors are checked once here; below this point VisitFrom needs to test only each
  // child's own flag. True means carry on, so a skipped subtree does not stop the caller's walk.
  if (!includeInactive && !activeInHierarchy()) return true;
  return VisitFrom(includeInactive, visit);
}

bool GameObject::VisitFrom(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
  // Dying subtrees are left out even when inactive objects are included.
  if (destroying_) return true;
  if (!visit(*this)) return false;
  for (const auto& child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    // False from the callback travels up through every level and ends the whole walk.
    if (!child->VisitFrom(includeInactive, visit)) return false;
  }
  return true;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine* engine = Engine::Current();
  if (!engine || nameOrPath.empty()) return nullptr;
  // A leading slash limits the first name to root objects. "/Canvas/Panel/Title" gives first
  // "Canvas" and rest "Panel/Title"; without the slash, an active object named "Canvas" at any
  // depth can start the match.
  const bool fromRoot = nameOrPath.front() == '/';
  if (fromRoot) nameOrPath.remove_prefix(1);
  const size_t slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
  GameObject* result = nullptr;
  for (const auto& root : engine->roots_) {
    if (fromRoot) {
      if (root->name_ != first || !root->activeInHierarchy()) continue;
      GameObject* found = root->FindChild(rest);
      if (found && found->activeInHierarchy()) return found;
      continue;
    }
    root->Visit(false, [&](const GameObject& object) {
      if (object.name_ != first) return true;
      GameObject* found = object.FindChild(rest);
      // When the rest of the path is not found or is inactive, result stays null and the search
      // goes on to the next object of that name.
      if (found && found->activeInHierarchy()) result = found;
      return result == nullptr;
    });
    if (result) return result;
  }
  return nullptr;
}

core::Ref<GameObject> GameObject::CloneTree(const GameObject& original, CloneMap& map, bool inScene) {
  // Copies fields directly and runs no lifecycle hook. The survive flag is not carried over, so a
  // copy of a surviving root is an ordinary object.
  core::Ref<GameObject> copy(new GameObject(original.name_, inScene));
  copy->localPosition_ = original.localPosition_;
  copy->localEuler_ = original.localEuler_;
  copy->localScale_ = original.localScale_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  // Recorded for each object and component, so references inside the original tree can later be
  // pointed at the copies.
  map.objects_[&original] = copy.get();
  for (const auto& component : original.components_) {
    if (component->destroying()) continue;
    core::Ref<Component> clone = component->Clone();
    if (!clone) continue;
    // Linked by hand instead of through Attach, which would wake the component before the rest of
    // its tree exists.
    clone->owner_ = copy.get();
    map.components_[component.get()] = clone.get();
    copy->components_.push_back(std::move(clone));
  }
  for (const auto& child : original.children_) {
    if (child->destroying()) continue;
    copy->AddChild(CloneTree(*child, map, inScene));
  }
  return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
  Engine* engine = Engine::Current();
  // A copy placed under a detached parent stays detached, and so needs no engine.
  const bool inScene = parent ? parent->inScene_ : true;
  if (inScene && !engine) {
    core::Logger::LogError("Instantiate " + original.name_ + ": no engine is running");
    return nullptr;
  }
  if (parent && parent->destroying()) {
    core::Logger::LogError("Instantiate " + original.name_ + ": the parent is destroyed");
    return nullptr;
  }
  CloneMap map;
  core::Ref<GameObject> copy = CloneTree(original, map, inScene);
  // Waits until the whole tree is cloned, because a component may refer to an object that is
  // copied after it.
  for (const auto& [from, to] : map.components_) to->RemapReferences(map);
  GameObject* raw = copy.get();
  if (parent) {
    parent->AddChild(copy);
  } else {
    engine->AddRoot(copy);
  }
  // Runs last: Awake then finds the references remapped and the parent in place, which
  // activeInHierarchy needs.
  if (inScene) raw->SyncSubtree();
  // The copy's own hooks may have destroyed it during the sync.
  return raw->destroying() ? nullptr : raw;
}

GameObject* GameObject::Instantiate(const GameObject& original, Vector3 worldPosition, Vector3 eulerDegrees) {
  Engine* engine = Engine::Current();
  if (!engine) {
    core::Logger::LogError("Instantiate " + original.name_ + ": no engine is running");
    return nullptr;
  }
  CloneMap map;
  core::Ref<GameObject> copy = CloneTree(original, map, true);
  // The copy becomes a root, so world and local position are the same; its scale remains that of
  // the original.
  copy->localPosition_ = worldPosition;
  copy->localEuler_ = eulerDegrees;
  for (const auto& [from, to] : map.components_) to->RemapReferences(map);
  GameObject* raw = copy.get();
  engine->AddRoot(copy);
  raw->SyncSubtree();
  return raw->destroying() ? nullptr : raw;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->destroying()) return;
  // Marks the root, because a scene change destroys or keeps whole root trees.
  object->root()->surviveSceneChange_ = true;
}

void GameObject::DestroyNow() {
  if (destroying_ || IsDestroyed()) return;
  core::Ref<GameObject> keep(this);
  // Set first: it stops a second call from a hook, and it makes the whole subtree read as inactive
  // for the sync below.
  destroying_ = true;
  if (inScene_) SyncSubtree();  // every component below goes through OnDisable
  // Copies, because each child and component takes itself out of the live lists as it is
  // destroyed. Children go before this object's own components, so OnDestroy runs from the leaves
  // upwards.
  const std::vector<core::Ref<GameObject>> children = children_;
  for (const auto& child : children) child->DestroyNow();
  const std::vector<core::Ref<Component>> components = components_;
  for (const auto& component : components) component->DestroyNow();
  // The returned reference is dropped on purpose; keep holds the object until the lists are
  // cleared.
  Detach();
  MarkDestroyed();
  children_.clear();
  components_.clear();
}

void Destroy(GameObject* object, double delay) {
  if (IsDestroyed(object)) return;
  // With an engine the object lives on until the end of a frame, so code already using it this
  // frame can finish; without one, nothing would process the queue and it goes at once.
  if (Engine* engine = Engine::Current()) {
    engine->DestroyLater(object, delay);
  } else {
    object->DestroyNow();
  }
}

void Destroy(Component* component, double delay) {
  if (IsDestroyed(component)) return;
  if (Engine* engine = Engine::Current()) {
    engine->DestroyLater(component, delay);
  } else {
    component->DestroyNow();
  }
}

void DestroyImmediate(GameObject* object) {
  if (object) object->DestroyNow();
}

void DestroyImmediate(Component* component) {
  if (component) component->DestroyNow();
}

void DestroyChildren(GameObject* parent) {
  if (!parent) return;
  for (GameObject* child : parent->children().Copy()) Destroy(child);
}

void DestroyChildrenImmediate(GameObject* parent) {
  if (!parent) return;
  // Walks a copy, since each destroyed child leaves the parent's list during the loop.
  for (GameObject* child : parent->children().Copy()) DestroyImmediate(child);
}

bool IsDestroyed(const GameObject* object) {
  // Already true while the destruction is still running, so hooks see a dying object as gone.
  return !object || object->destroying();
}

bool IsDestroyed(const Component* component) {
  return !component || component->destroying();
}

// The class binding: the members scripts and calls by name reach.
void BindGameObjectClass() {
  // Scene objects cross as weak references: a destroyed one reads as null.
  binding::Register<GameObject>()
      .Constructor([](std::string name) { return GameObject::Create(std::move(name)); })
      .Static("Find", &GameObject::Find)
      .Static("Destroy", [](GameObject* object) { Destroy(object, 0); })
      .Property("name", &GameObject::name, &GameObject::SetName)
      .Property("activeSelf", &GameObject::activeSelf)
      .Property("activeInHierarchy", &GameObject::activeInHierarchy)
      .Method("SetActive", &GameObject::SetActive)
      .Property("localPosition", &GameObject::localPosition, &GameObject::SetLocalPosition)
      .Property("localScale", &GameObject::localScale, &GameObject::SetLocalScale)
      .Property("localEulerAngles", &GameObject::localEulerAngles, &GameObject::SetLocalEulerAngles)
      .Property("position", &GameObject::position, &GameObject::SetPosition)
      .Property("parent", &GameObject::parent, [](GameObject& object, GameObject* parent) { object.SetParent(parent); })
      .Property("root", &GameObject::root)
      .Property("childCount", [](GameObject& object) { return static_cast<int32_t>(object.childCount()); })
      .Property("path", &GameObject::GetPath)
      .Method("GetChild",
              [](GameObject& object, int32_t index) {
                // A negative index gives null, just like one past the end.
                return index < 0 ? nullptr : object.GetChild(static_cast<size_t>(index));
              })
      .Method("FindChild", &GameObject::FindChild)
      .Method("GetComponent", [](GameObject& object, std::string_view name) { return object.GetComponent(name); })
      .Method("AddComponent", [](GameObject& object, std::string_view name) { return object.AddComponent(name); })
      .Method("SendMessage",
              [](GameObject& object, std::string_view name, const core::Value& argument) {
                // The argument defaults to null, so a call that leaves it out and one that passes
                // null both send the message without arguments.
                if (argument.IsNull())
                  object.SendMessage(name);
                else
                  object.SendMessage(name, argument);
              })
      .Defaults({core::Value()});
}

}  // namespace engine
