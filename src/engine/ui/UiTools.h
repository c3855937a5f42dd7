// Small helpers of the toolkit used by the panel layer.
#pragma once

#include "engine/GameObject.h"

namespace engine::ui {

// The toolkit's activation: activating an object whose children are all inactive activates them too (and so on
// down), so templates saved with hidden children come up whole; an object with any active child keeps its children
// as they are. Deactivating only deactivates the object.
void SetActive(GameObject* object, bool active);

}  // namespace engine::ui
