// GameObject: a named scene object with parent, ordered children, activity, transform, layer and components.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Engine;

// Objects are created in the running engine's scene (Create) or detached, as prototypes outside any scene
// (CreateDetached): a detached subtree runs no lifecycle until it is instantiated into the scene.
// The scene (or the parent) owns an object; everyone else holds raw pointers for the moment or Handles.
class GameObject final : public core::Object {
 public:
  // A new root object of the running engine's scene (or under `parent`). Null, with an error logged, when no
  // engine runs.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // A detached root, owned by the returned reference; children created under it are detached too.
  static core::Ref<GameObject> CreateDetached(std::string name);

  ~GameObject() override;
  std::string_view TypeName() const override { return "GameObject"; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  // Moves the object under `parent` (null: to the scene root) at the end of its children. By default the
  // local position, rotation and scale are kept; `keepWorld` keeps the world position instead.
  void SetParent(GameObject* parent, bool keepWorld = false);
  GameObject* root();
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const;
  // The children in order, read from the object's own list without a copy. A caller that adds, moves or destroys
  // children while walking them walks a copy instead (`children().Copy()`).
  class ChildList;
  ChildList children() const;
  size_t siblingIndex() const;
  void SetSiblingIndex(size_t index);
  bool IsChildOf(const GameObject* ancestor) const;  // true for the object itself
  // A descendant by relative path "a/b/c" (inactive ones included); null when absent.
  GameObject* FindChild(std::string_view path) const;
  // "Root/Child/Leaf".
  std::string GetPath() const;

  // Activity.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool inScene() const { return inScene_; }
  bool survivesSceneChange() const;
  // Destroy has run (or is running) on it.
  bool destroying() const { return destroying_ || IsDestroyed(); }

  // Transform: local values relative to the parent; world values derived from the chain of parents.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position) { localPosition_ = position; }
  Vector3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 degrees) { localEuler_ = degrees; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale) { localScale_ = scale; }
  Affine localToWorld() const;
  Affine worldToLocal() const { return localToWorld().Inverse(); }
  Vector3 position() const { return localToWorld().t; }
  void SetPosition(Vector3 world);
  Vector3 lossyScale() const { return localToWorld().ColumnScale(); }
  Vector3 TransformPoint(Vector3 local) const { return localToWorld().Apply(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocal().Apply(world); }

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = core::MakeRef<T>(std::forward<Args>(args)...);
    Attach(component);
    // Null when its own Awake or OnEnable destroyed it (or it could not be attached).
    return component->gameObject() == this && !component->destroying() ? component.get() : nullptr;
  }
  // By registered class name; null (logged) when the name is unknown or not a component class.
  Component* AddComponent(std::string_view className);
  // Takes a component built elsewhere (not attached to any object).
  Component* AddComponent(core::Ref<Component> component);

  const std::vector<core::Ref<Component>>& components() const { return components_; }
  Component* GetComponent(std::string_view className) const;
  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_)
      if (auto* found = dynamic_cast<T*>(component.get()); found && !found->IsDestroyed()) return found;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    CollectComponents<T>(found);
    return found;
  }
  // This object first, then its descendants depth first. Inactive objects are skipped unless asked for.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* result = nullptr;
    Visit(includeInactive, [&](const GameObject& object) {
      result = object.GetComponent<T>();
      return result == nullptr;
    });
    return result;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    Visit(includeInactive, [&](const GameObject& object) {
      object.CollectComponents<T>(found);
      return true;
    });
    return found;
  }
  // Each of those components in the same order, without making the list; `use` must leave the tree as it is.
  template <typename T, typename Use>
  void ForEachComponentInChildren(bool includeInactive, Use&& use) const {
    Visit(includeInactive, [&](const GameObject& object) {
      for (const auto& component : object.components_)
        if (auto* match = dynamic_cast<T*>(component.get()); match && !match->IsDestroyed()) use(*match);
      return true;
    });
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* object = this; object; object = object->parent_)
      if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
  }

  // Calls the member `name` (with no argument, or one) on every component of this object; no receiver needed.
  void SendMessage(std::string_view name);
  void SendMessage(std::string_view name, const core::Value& argument);
  // The same on this object and every descendant active in the hierarchy.
  void BroadcastMessage(std::string_view name);
  void BroadcastMessage(std::string_view name, const core::Value& argument);

  // Depth-first pre-order walk over this object and its descendants; `visit` returns false to stop.
  // Inactive subtrees are skipped unless `includeInactive`.
  bool Visit(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

  // Class-wide operations over the running engine's scene.

  // The first object active in the hierarchy with that name; "a/b" walks a path below any "a", "/a/b" from a
  // root named "a". Null when none.
  static GameObject* Find(std::string_view nameOrPath);
  // A deep copy of `original` (components through Clone). The copies' Awake and OnEnable run inside this call,
  // before it returns (and so before a caller parents the copy). With a parent the copy is placed there first.
  // Null when there is no engine, or when a hook of the copy destroyed it.
  static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // At a world position and rotation, with no parent.
  static GameObject* Instantiate(const GameObject& original, Vector3 worldPosition, Vector3 eulerDegrees);
  // Keeps the object's root alive when the scene changes.
  static void DontDestroyOnLoad(GameObject* object);

 private:
  friend class Engine;
  friend class Component;
  friend void Destroy(GameObject* object, double delay);
  friend void DestroyImmediate(GameObject* object);

  explicit GameObject(std::string name, bool inScene);
  void Attach(core::Ref<Component> component);
  template <typename T>
  void CollectComponents(std::vector<T*>& found) const {
    for (const auto& component : components_)
      if (auto* match = dynamic_cast<T*>(component.get()); match && !match->IsDestroyed()) found.push_back(match);
  }
  void AddChild(core::Ref<GameObject> child);
  core::Ref<GameObject> Detach();  // from parent or scene roots, returning the owning reference
  void SyncSubtree();
  void Message(std::string_view name, std::span<const core::Value> arguments);
  bool VisitFrom(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;
  void DestroyNow();
  void RemoveComponent(Component* component);
  void MarkInScene();
  static core::Ref<GameObject> CloneTree(const GameObject& original, CloneMap& map, bool inScene);

  std::string name_;
  GameObject* parent_ = nullptr;
  std::vector<core::Ref<GameObject>> children_;
  std::vector<core::Ref<Component>> components_;
  Vector3 localPosition_;
  Vector3 localEuler_;
  Vector3 localScale_ = Vector3::One();
  int layer_ = 0;
  bool activeSelf_ = true;
  bool inScene_ = false;
  bool surviveSceneChange_ = false;  // meaningful on roots
  bool destroying_ = false;
};

// A view of an object's children yielding raw pointers. Its iterators read the list through the object, so a change
// of the list while walking never reads freed memory: the walk ends at the list's current end.
class GameObject::ChildList {
 public:
  using List = std::vector<core::Ref<GameObject>>;
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = GameObject*;
    using difference_type = std::ptrdiff_t;
    using pointer = GameObject* const*;
    using reference = GameObject*;
    iterator() = default;
    iterator(const List* list, size_t index) : list_(list), index_(index) {}
    GameObject* operator*() const { return (*list_)[index_].get(); }
    iterator& operator++() {
      ++index_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++index_;
      return before;
    }
    // An iterator past the list's current end equals end().
    friend bool operator==(const iterator& a, const iterator& b) { return a.Position() == b.Position(); }

   private:
    size_t Position() const { return list_ ? std::min(index_, list_->size()) : 0; }
    const List* list_ = nullptr;
    size_t index_ = 0;
  };

  explicit ChildList(const List& list) : list_(&list) {}
  iterator begin() const { return {list_, 0}; }
  iterator end() const { return {list_, static_cast<size_t>(-1)}; }
  size_t size() const { return list_->size(); }
  bool empty() const { return list_->empty(); }
  GameObject* operator[](size_t index) const { return (*list_)[index].get(); }
  GameObject* front() const { return list_->front().get(); }
  GameObject* back() const { return list_->back().get(); }
  // The children as they stand now, for a walk that changes them.
  std::vector<GameObject*> Copy() const { return {begin(), end()}; }

 private:
  const List* list_;
};

inline GameObject::ChildList GameObject::children() const {
  return ChildList(children_);
}

// Destroys an object (with its subtree) or a component at the end of the frame, or `delay` scaled seconds later.
void Destroy(GameObject* object, double delay = 0);
void Destroy(Component* component, double delay = 0);
// At once: hooks run and the object is gone when the call returns.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Every child of `parent` (null: none), as Destroy and DestroyImmediate do.
void DestroyChildren(GameObject* parent);
void DestroyChildrenImmediate(GameObject* parent);
// True for null, destroyed, or being destroyed.
bool IsDestroyed(const GameObject* object);
bool IsDestroyed(const Component* component);

}  // namespace engine
