// Toolkit helpers.
#include "engine/ui/UiTools.h"

namespace engine::ui {
namespace {

// Activation goes down one level at a time and stops at an object with any active child; null or
// destroyed objects are ignored, and deactivation touches only the object itself.
void Activate(GameObject& object) {
  object.SetActive(true);
  const std::vector<GameObject*> children = object.children().Copy();  // activating may add children
  for (GameObject* child : children) {
    if (child->activeSelf()) return;
  }
  for (GameObject* child : children) Activate(*child);
}

}  // namespace

void SetActive(GameObject* object, bool active) {
  if (object == nullptr || IsDestroyed(object)) return;
  if (active) {
    Activate(*object);
  } else {
    object->SetActive(false);
  }
}

}  // namespace engine::ui
