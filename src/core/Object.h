// Intrusive reference counting: RefCounted, Ref<T>, and Object with weak references that go null on destruction.
#pragma once

#include <sys/single_threaded.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <utility>

namespace core {

// Base of every heap part a Value or Ref<T> can share. Counts are atomic: Values cross threads in queues.
class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) : refs_(0) {}
  RefCounted& operator=(const RefCounted&) { return *this; }
  virtual ~RefCounted() = default;

  // While the process has a single thread the counts skip the locked instructions, as the standard library's
  // shared_ptr does; the flag only ever goes from true to false, before the second thread starts.
  void AddRef() const {
    if (__libc_single_threaded)
      refs_.store(refs_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    else
      refs_.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() const {
    uint32_t before;
    if (__libc_single_threaded) {
      before = refs_.load(std::memory_order_relaxed);
      refs_.store(before - 1, std::memory_order_relaxed);
    } else {
      before = refs_.fetch_sub(1, std::memory_order_acq_rel);
    }
    if (before == 1) delete this;
  }
  // Increments only while the count is non-zero; used to turn a weak reference into a strong one.
  bool TryAddRef() const {
    uint32_t count = refs_.load(std::memory_order_relaxed);
    while (count != 0) {
      if (refs_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
        return true;
    }
    return false;
  }
  uint32_t RefCount() const { return refs_.load(std::memory_order_relaxed); }

 private:
  mutable std::atomic<uint32_t> refs_{0};
};

// Intrusive strong pointer. Constructing from a raw pointer adds a reference, so a Ref can be made from `this`.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(T* pointer) : pointer_(pointer) {
    if (pointer_) pointer_->AddRef();
  }
  Ref(const Ref& other) : pointer_(other.pointer_) {
    if (pointer_) pointer_->AddRef();
  }
  Ref(Ref&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
  noexcept : pointer_(other.Leak()) {}
  ~Ref() {
    if (pointer_) pointer_->Release();
  }
  Ref& operator=(Ref other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }

  // Takes over a reference the caller already owns (no increment).
  static Ref Adopt(T* pointer) {
    Ref ref;
    ref.pointer_ = pointer;
    return ref;
  }
  // Gives up ownership without releasing; the caller now owns one reference.
  T* Leak() { return std::exchange(pointer_, nullptr); }

  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  T& operator*() const { return *pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.pointer_ == b.pointer_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.pointer_ == nullptr; }

 private:
  T* pointer_ = nullptr;
};

template <typename T, typename... Args>
Ref<T> MakeRef(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

// Checked downcast; null when the object is not a T.
template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& ref) {
  return Ref<T>(dynamic_cast<T*>(ref.get()));
}

class Object;

// Shared between an Object and its weak references. `target` goes null when the object is destroyed or marked
// destroyed; the lock keeps the object's memory alive while a weak reference is being upgraded.
class ObjectControl final : public RefCounted {
 public:
  explicit ObjectControl(Object* object) : target_(object) {}

  // The object while it is alive and not marked destroyed.
  Object* Peek() const { return target_.load(std::memory_order_acquire); }
  bool Alive() const { return Peek() != nullptr; }
  // A strong reference to the object, or null.
  Ref<Object> Lock() const;

 private:
  friend class Object;
  void Detach();

  std::atomic<Object*> target_;
  mutable std::mutex lock_;
};

// Base for native objects reachable from a Value. Objects live on the heap (MakeRef); a strong Ref keeps one
// alive. Scene objects and components are destroyed explicitly: MarkDestroyed() makes every weak reference read
// null at once, even while strong references still hold the memory.
// What an object says of its exact class, so that a hot path can test it without asking for its dynamic type: a
// tag per final class that needs such a test, none for the others.
enum class ObjectTag : uint8_t { kNone, kScriptInstance };

class Object : public RefCounted {
 public:
  Object() = default;
  Object(const Object& other) : RefCounted(), tag_(other.tag_) {}
  Object& operator=(const Object&) { return *this; }
  ~Object() override;

  ObjectTag Tag() const { return tag_; }

  virtual std::string_view TypeName() const { return "Object"; }

  void MarkDestroyed();
  bool IsDestroyed() const { return destroyed_.load(std::memory_order_acquire); }

  // The control block weak references share; created on first use.
  ObjectControl* Control() const;

 private:
  mutable std::atomic<ObjectControl*> control_{nullptr};
  std::atomic<bool> destroyed_{false};
  const ObjectTag tag_ = ObjectTag::kNone;

 protected:
  // For a final class that tags itself.
  explicit Object(ObjectTag tag) : tag_(tag) {}
};

using ObjectPtr = Ref<Object>;

// Weak reference: Get()/Lock() return null once the object is destroyed or marked destroyed.
template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}
  WeakRef(T* object) {
    if (object) control_ = Ref<ObjectControl>(object->Control());
  }
  WeakRef(const Ref<T>& object) : WeakRef(object.get()) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> WeakRef(const WeakRef<U>& other) : control_(other.ControlRef()) {}

  // The object, valid while it lives; for use on the thread that destroys objects (the main thread).
  T* Get() const {
    if (!control_) return nullptr;
    return static_cast<T*>(control_->Peek());
  }
  // A strong reference, safe from any thread.
  Ref<T> Lock() const {
    if (!control_) return nullptr;
    Ref<Object> strong = control_->Lock();
    return Ref<T>::Adopt(static_cast<T*>(strong.Leak()));
  }
  bool expired() const { return Get() == nullptr; }
  explicit operator bool() const { return !expired(); }
  T* operator->() const { return Get(); }
  void reset() { control_.reset(); }

  const Ref<ObjectControl>& ControlRef() const { return control_; }

  friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.Get() == b.Get(); }

 private:
  Ref<ObjectControl> control_;
};

}  // namespace core

template <typename T>
struct std::hash<core::Ref<T>> {
  size_t operator()(const core::Ref<T>& ref) const { return std::hash<T*>()(ref.get()); }
};
