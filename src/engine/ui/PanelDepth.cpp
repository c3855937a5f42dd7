#include "engine/ui/PanelDepth.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void LiftOverPanels(GameObject* object, const GameObject* scope, const GameObject* except, bool shownOnly) {
  if (!object) return;
  const auto own = object->GetComponentsInChildren<Panel>(true);
  if (own.empty()) return;
  std::vector<const GameObject*> roots;
  if (scope) {
    roots.push_back(scope);
  } else if (auto* engine = Engine::Current()) {
    for (const GameObject* root : engine->RootObjects()) roots.push_back(root);
  }
  int deepest = INT_MIN;
  for (const GameObject* root : roots)
    for (const Panel* panel : root->GetComponentsInChildren<Panel>(true)) {
      const GameObject* at = panel->gameObject();
      if (at->IsChildOf(object) || (except && at->IsChildOf(except))) continue;
      if (shownOnly && !at->activeInHierarchy()) continue;
      deepest = std::max(deepest, panel->depth());
    }
  int lowest = INT_MAX;
  for (const Panel* panel : own) lowest = std::min(lowest, panel->depth());
  if (deepest < lowest) return;
  const int lift = deepest + 1 - lowest;
  for (Panel* panel : own) panel->SetDepth(panel->depth() + lift);
}

}  // namespace engine::ui
