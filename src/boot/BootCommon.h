// Small helpers shared by the resource classes: deferred destruction through the entry object, log texts.
#pragma once

#include "engine/GameObject.h"

namespace boot {

// Queues the object for destruction `delay` seconds from now: through the entry object's list when it runs,
// else straight through the engine (the same outcome without an entry object, as in tests).
void DestroyDelayed(engine::GameObject* object, float delay);

}  // namespace boot
