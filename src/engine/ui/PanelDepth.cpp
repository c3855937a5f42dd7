#include "engine/ui/PanelDepth.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

std::vector<const GameObject*> Roots(const GameObject* scope) {
  std::vector<const GameObject*> roots;
  if (scope) {
    roots.push_back(scope);
  } else if (auto* engine = Engine::Current()) {
    for (const GameObject* root : engine->RootObjects()) roots.push_back(root);
  }
  return roots;
}

// Raises `own` so that its lowest panel reaches `lowestWanted`; never lowers it.
void RaiseTo(const std::vector<Panel*>& own, int lowestWanted) {
  int lowest = INT_MAX;
  for (const Panel* panel : own) lowest = std::min(lowest, panel->depth());
  if (lowestWanted <= lowest) return;
  for (Panel* panel : own) panel->Raise(lowestWanted - lowest);
}

// A panel that floats over its layer by design, or one inside such a panel.
bool InOverlay(const GameObject* at) {
  for (; at; at = at->parent())
    if (const auto* panel = at->GetComponent<Panel>(); panel && panel->overlay()) return true;
  return false;
}

}  // namespace

void LiftOverPanels(GameObject* object, const GameObject* scope, const GameObject* except, bool shownOnly) {
  if (!object) return;
  const auto own = object->GetComponentsInChildren<Panel>(true);
  if (own.empty()) return;
  int deepest = INT_MIN;
  for (const GameObject* root : Roots(scope))
    for (const Panel* panel : root->GetComponentsInChildren<Panel>(true)) {
      const GameObject* at = panel->gameObject();
      if (at->IsChildOf(object) || (except && at->IsChildOf(except))) continue;
      if ((shownOnly && !at->activeInHierarchy()) || InOverlay(at)) continue;
      deepest = std::max(deepest, panel->depth());
    }
  if (deepest != INT_MIN) RaiseTo(own, deepest + 1);
  if (!scope) return;
  // The layer's overlays stay over all of it: one that the lifted panels reach with their deeper inner panels is
  // raised over the deepest of them, its own panels keeping their order.
  int top = INT_MIN;
  for (const Panel* panel : own) top = std::max(top, panel->depth());
  for (Panel* panel : scope->GetComponentsInChildren<Panel>(true)) {
    GameObject* at = panel->gameObject();
    if (!panel->overlay() || InOverlay(at->parent()) || at->IsChildOf(object)) continue;
    RaiseTo(at->GetComponentsInChildren<Panel>(true), top + 1);
  }
}

void DropLifts(GameObject* object) {
  if (!object) return;
  for (Panel* panel : object->GetComponentsInChildren<Panel>(true)) panel->Raise(-panel->lift());
}

void KeepOverRaisedPanels(GameObject* object) {
  if (!object) return;
  const auto own = object->GetComponentsInChildren<Panel>(true);
  if (own.empty()) return;
  int ownLowest = INT_MAX;
  for (const Panel* panel : own) ownLowest = std::min(ownLowest, panel->templateDepth());
  int wanted = INT_MIN;
  // Inside raised panels: as far as the highest of them; what shares the outermost keeps its order with this one.
  const GameObject* group = nullptr;
  for (const GameObject* up = object->parent(); up; up = up->parent())
    if (const auto* panel = up->GetComponent<Panel>(); panel && panel->lift() > 0) {
      wanted = std::max(wanted, ownLowest + panel->lift());
      group = up;
    }
  for (const GameObject* root : Roots(nullptr))
    for (const Panel* panel : root->GetComponentsInChildren<Panel>(true)) {
      const GameObject* at = panel->gameObject();
      if (panel->lift() <= 0 || panel->templateDepth() > ownLowest || at->IsChildOf(object)) continue;
      if ((group && at->IsChildOf(group)) || !at->activeInHierarchy()) continue;
      wanted = std::max(wanted, panel->depth() + 1);
    }
  if (wanted != INT_MIN) RaiseTo(own, wanted);
}

}  // namespace engine::ui
