// The relic hint checks: materials at hand, a better free relic, a relic to strengthen.
#include "game/rules/RelicRules.h"

namespace game::rules::relic {
namespace {

bool MaterialsAtHand(const HintInput& in, const Costs& costs) {
  for (size_t k = 0; k < costs.itemIds.size(); ++k) {
    const int32_t need = k < costs.itemCounts.size() ? costs.itemCounts[k] : 0;
    if (!in.held || in.held(costs.itemIds[k]) < need) return false;
  }
  return true;
}

}  // namespace

bool ComposeHint(const HintInput& in) {
  return MaterialsAtHand(in, in.compose) && in.money >= in.compose.money;
}

bool EquipHint(const HintInput& in) {
  for (const RelicView& relic : in.relics) {
    if (relic.wearer != 0 || relic.itemId != in.familyItemId) continue;
    if (in.wornUid != 0 && relic.level <= in.wornLevel) continue;
    return true;
  }
  return false;
}

bool StrengthenHint(const HintInput& in) {
  bool found = false;
  for (const RelicView& relic : in.relics) {
    if ((in.wornUid != 0 && relic.uid == in.wornUid) || (relic.wearer == 0 && relic.itemId == in.familyItemId)) {
      found = true;
      break;
    }
  }
  if (!found || !in.anyItems) return false;
  return MaterialsAtHand(in, in.strengthen) && in.money >= in.strengthen.money;
}

}  // namespace game::rules::relic
