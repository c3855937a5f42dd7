// Panel depths across a tree: lifting a freshly shown object's panels over those it must draw above.
#pragma once

#include "engine/GameObject.h"

namespace engine::ui {

// Lifts the panels under `object` (keeping their order) over the deepest other panel under `scope` (every root of
// the scene when null), leaving out those under `except`; with `shownOnly` hidden panels do not count. Nothing moves
// when every counted panel is already below them.
void LiftOverPanels(GameObject* object, const GameObject* scope, const GameObject* except, bool shownOnly);

}  // namespace engine::ui
