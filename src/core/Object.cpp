// Object lifetime and the weak-reference control block.
#include "core/Object.h"

namespace core {

// Turns weak references into strong ones and cuts them off when an object is marked destroyed or
// deleted. The control block's lock makes Detach wait for an upgrade in progress, so the
// destructor cannot free the object under Lock; a count already at zero makes Lock return null.
Ref<Object> ObjectControl::Lock() const {
  std::lock_guard<std::mutex> guard(lock_);
  Object* object = target_.load(std::memory_order_acquire);
  if (!object || !object->TryAddRef()) return nullptr;
  return Ref<Object>::Adopt(object);
}

void ObjectControl::Detach() {
  std::lock_guard<std::mutex> guard(lock_);
  target_.store(nullptr, std::memory_order_release);
}

ObjectControl* Object::Control() const {
  ObjectControl* control = control_.load(std::memory_order_acquire);
  if (control) return control;
  auto* created = new ObjectControl(const_cast<Object*>(this));
  created->AddRef();  // the object's own reference
  if (IsDestroyed()) created->Detach();
  if (control_.compare_exchange_strong(control, created, std::memory_order_acq_rel)) {
    if (IsDestroyed()) created->Detach();  // marked destroyed while the block was being made
    return created;
  }
  // Another thread installed its block first: the failed exchange loaded that block into control,
  // and this release deletes the spare.
  created->Release();
  return control;
}

void Object::MarkDestroyed() {
  destroyed_.store(true, std::memory_order_release);
  if (ObjectControl* control = control_.load(std::memory_order_acquire)) control->Detach();
}

Object::~Object() {
  if (ObjectControl* control = control_.load(std::memory_order_acquire)) {
    control->Detach();
    control->Release();
  }
}

}  // namespace core
