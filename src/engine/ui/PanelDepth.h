// Panel depths across a tree: a panel opened over others is raised over them (each panel remembers how far), and
// what opens after it keeps the order the panels' own depths give.
#pragma once

#include "engine/GameObject.h"

namespace engine::ui {

// Raises the panels under `object` (keeping their order) over the deepest other panel under `scope` (every root of
// the scene when null), leaving out those under `except` and overlays (they stay on top); with `shownOnly` hidden
// panels do not count. Nothing moves when every counted panel is already below them. Under a `scope`, its overlays
// that the raised panels' deepest one reaches are raised over it.
void LiftOverPanels(GameObject* object, const GameObject* scope, const GameObject* except, bool shownOnly);

// Puts the panels under `object` back at their own depths.
void DropLifts(GameObject* object);

// For a panel opening after raised ones: inside a raised panel it is raised as far (keeping its order with what
// shares that panel); anywhere else it draws over every shown raised panel whose own depth is not above its own.
void KeepOverRaisedPanels(GameObject* object);

}  // namespace engine::ui
