// The relic hint checks (materials at hand, a better free relic, a relic to strengthen); the frame tier, level colour
// and list order of a relic.
#include "game/rules/RelicRules.h"

#include <cstdio>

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
  // The worn relic at the top level has no strengthening left, whatever its row lists.
  if (in.wornUid != 0 && in.wornLevel >= kTopLevel) return false;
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

int32_t FrameTier(int32_t level) {
  if (level <= 0) return 1;
  if (level <= 2) return 2;
  if (level <= 4) return 3;
  if (level <= 7) return 4;
  if (level <= 9) return 5;
  return 6;
}

std::string_view LevelColour(int32_t level) {
  if (level < 0) return {};
  if (level <= 3) return "yellow";
  if (level <= 7) return "green";
  return "red";
}

RowOrder RowOrderOf(int64_t uid, int32_t itemId, int32_t level, int32_t wearer, int32_t selected) {
  if (wearer != 0 && wearer == selected) return {level + 100000, true};
  if (wearer != 0) return {int64_t{itemId} + level + 200000, false};
  return {uid - int64_t{level} * 1000 + 310000, true};
}

std::string RowName(int64_t order) {
  // Zero-padded to one width, so that the grid's sort by name follows the number even for large uids.
  char digits[24];
  std::snprintf(digits, sizeof digits, "%012lld", static_cast<long long>(order));
  return std::string(kRowPrefix) + digits;
}

}  // namespace game::rules::relic
