// The equipment rules that walk levels and materials.
#include "game/rules/EquipRules.h"

#include <algorithm>

namespace game::rules::equip {

int32_t SimulatedLevel(int32_t level, int32_t cap, int64_t exp, const std::function<int64_t(int32_t)>& need) {
  while (level < cap) {
    const int64_t step = need(level);
    if (step <= 0 || exp < step) break;
    exp -= step;
    ++level;
  }
  return level;
}

int64_t ExpToCap(int32_t level, int32_t cap, const std::function<int64_t(int32_t)>& need) {
  int64_t sum = 0;
  // A cap of the unreachable grade would walk a billion levels: the table ends well before.
  for (int32_t l = std::max(level, 0); l < cap && l <= kTopMoneyLevel; ++l) sum += std::max<int64_t>(0, need(l));
  return sum;
}

std::vector<std::pair<int32_t, int32_t>> AutoFill(int64_t have, int64_t need, const std::vector<Material>& owned) {
  constexpr size_t kKinds = 4;
  std::vector<std::pair<int32_t, int32_t>> taken;
  int64_t total = 0;
  for (const Material& m : owned) total += int64_t{std::max(0, m.count)} * std::max(0, m.exp);
  if (need >= have + total) {
    for (const Material& m : owned) {
      if (taken.size() == kKinds) break;
      if (m.count > 0) taken.emplace_back(m.itemId, m.count);
    }
    return taken;
  }
  int64_t sum = 0;
  for (const Material& m : owned) {
    if (have + sum >= need || taken.size() == kKinds) break;
    if (m.count < 1 || m.exp < 1) continue;
    int32_t pieces = 0;
    while (pieces < m.count && have + sum < need) {
      ++pieces;
      sum += m.exp;
    }
    taken.emplace_back(m.itemId, pieces);
  }
  return taken;
}

std::vector<std::pair<int32_t, int32_t>> ExpAsMaterials(int32_t slot, int64_t exp) {
  std::vector<std::pair<int32_t, int32_t>> out;
  if (!IsSpecialSlot(slot)) return out;
  const auto& items = slot == 4 ? kSlot4Materials : kSlot5Materials;
  for (size_t i = items.size(); i-- > 0;) {
    const int64_t pieces = exp / kMaterialExp[i];
    if (pieces < 1) continue;
    out.emplace_back(items[i], static_cast<int32_t>(std::min<int64_t>(pieces, 1000000)));
    exp -= pieces * kMaterialExp[i];
  }
  return out;
}

}  // namespace game::rules::equip
