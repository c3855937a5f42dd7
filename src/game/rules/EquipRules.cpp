// The equipment rules that walk levels and materials.
#include "game/rules/EquipRules.h"

#include <algorithm>

namespace game::rules::equip {

// Spends `exp` one level at a time and returns only the level reached, so any remainder is
// dropped. A level whose need is not fully met is not entered.
int32_t SimulatedLevel(int32_t level, int32_t cap, int64_t exp, const std::function<int64_t(int32_t)>& need) {
  while (level < cap) {
    const int64_t step = need(level);
    if (step <= 0 || exp < step) break;
    exp -= step;
    ++level;
  }
  return level;
}

// A need of 0 or less adds nothing here and the walk goes on, while SimulatedLevel stops at such a
// level.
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
  // When everything owned cannot pass the need, whole stacks go in, even those whose pieces give
  // no experience.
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
    // The last piece may overshoot: with have 0, need 450 and stacks of 2 x 50 and 3 x 200, it
    // takes both 50s and two 200s, 500 in all.
    while (pieces < m.count && have + sum < need) {
      ++pieces;
      sum += m.exp;
    }
    taken.emplace_back(m.itemId, pieces);
  }
  return taken;
}

// Greedy from the largest piece: 2870 gives one each of 2000, 600, 200 and 50. The last 20 is
// dropped, whereas ResetRefund rounds a remainder up.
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

namespace {

// Lists may be shorter than six slots; callers pass the untouched value, level 1 or grade 0, as
// the fallback.
int32_t ListAt(const std::vector<int32_t>& list, size_t i, int32_t fallback) {
  return i < list.size() ? list[i] : fallback;
}

}  // namespace

bool HasResetRefund(const std::vector<int32_t>& levels, const std::vector<int32_t>& grades) {
  for (int32_t s = 0; s < kSlots; ++s) {
    const size_t i = static_cast<size_t>(s);
    if (IsSpecialSlot(s) ? ListAt(levels, i, 1) > 1 : ListAt(grades, i, 0) > 0) return true;
  }
  return false;
}

EquipmentRefund ResetRefund(const std::vector<int32_t>& levels, const std::vector<int32_t>& exps,
                            const std::vector<int32_t>& grades) {
  EquipmentRefund refund;
  // Merges repeated ids into their first entry, which keeps the order of first appearance, and
  // ignores empty costs.
  auto add = [&refund](int32_t item, int64_t count) {
    if (item < 1 || count < 1) return;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(count, 1000000000));
    for (auto& [id, held] : refund.items)
      if (id == item) {
        held += n;
        return;
      }
    refund.items.emplace_back(item, n);
  };
  std::array<int64_t, 2> exp{};
  for (int32_t s = 0; s < kSlots; ++s) {
    const size_t i = static_cast<size_t>(s);
    // The clamps keep the loops below inside the tables: the last grade step read is 24, before
    // the unreachable price, and the last level row is 140.
    const int32_t grade = std::clamp(ListAt(grades, i, 0), 0, kMaxGrade);
    const int32_t level = std::clamp(ListAt(levels, i, 1), 1, kTopMoneyLevel + 1);
    if (!IsSpecialSlot(s)) {
      for (int32_t g = 0; g < grade; ++g) {
        for (const ItemCost& cost : PromotionItems(g)) {
          // Placeholder costs with id 0 must not raise the total, since the gold price comes from
          // it. Grade 3 counts 1 + 2 + 3 stones and 1 rare stone, so 7.
          if (cost.itemId < 1 || cost.count < 1) continue;
          refund.total += cost.count;
          add(cost.itemId, cost.count);
        }
        refund.coins += GradeEntry(shengPingNormMoney, g);
      }
      for (int32_t l = 1; l < level; ++l) refund.coins += SlotLevelMoney(l, s);
    } else {
      int64_t& e = exp[static_cast<size_t>(s - 4)];
      // Experience held at level 1 is not refunded. Slot 4 at level 3 with 30 held gives 100 + 150
      // + 30 = 280.
      if (level >= 2) {
        for (int32_t l = 1; l < level; ++l) e += SlotLevelMoney(l, s);
        e += std::max(0, ListAt(exps, i, 0));
      }
      for (int32_t g = 0; g < grade; ++g) {
        refund.coins += GradeEntry(shengPingSpeicalMoney, g);
        refund.points[static_cast<size_t>(s - 4)] += GradeEntry(shengPingSpeicalJiFeng, g);
      }
    }
  }
  for (int32_t slot = 4; slot <= 5; ++slot) {
    int64_t e = exp[static_cast<size_t>(slot - 4)];
    const auto& items = slot == 4 ? kSlot4Materials : kSlot5Materials;
    for (size_t k = items.size(); k-- > 0;) {
      const int64_t n = e / kMaterialExp[k];
      e %= kMaterialExp[k];
      if (n < 1) continue;
      refund.total += static_cast<int32_t>(std::min<int64_t>(n, 1000000000));
      add(items[k], n);
    }
    // Those 280 become one 200 and one 50; the 30 left earns another smallest piece, so the total
    // grows by 3.
    if (e >= 1) {
      ++refund.total;
      add(items[0], 1);
    }
  }
  // Coins and points enter last and bypass the total, so they never raise the gold price.
  add(kRefundCoinsItem, refund.coins);
  for (int32_t slot = 4; slot <= 5; ++slot) add(PointsItem(slot), refund.points[static_cast<size_t>(slot - 4)]);
  return refund;
}

// `chosen` is a by-value copy because its counts are used up as cells are ticked: 3 owned and 2
// chosen gives two ticked cells, then an unticked one.
std::vector<PickerCell> PickerCells(const std::map<int32_t, int32_t>& owned, std::map<int32_t, int32_t> chosen) {
  std::vector<PickerCell> cells;
  for (const auto& [id, count] : owned)
    for (int32_t unit = 0; unit < count && cells.size() < kPickerCells; ++unit) {
      int32_t& left = chosen[id];
      cells.push_back({id, left > 0});
      if (left > 0) --left;
    }
  return cells;
}

PickedTotals PickedTotalsOf(const std::map<int32_t, int32_t>& chosen, const std::function<int32_t(int32_t)>& useValue) {
  PickedTotals totals;
  for (const auto& [id, count] : chosen) {
    if (count < 1) continue;
    totals.units += count;
    const int32_t value = useValue(id);
    // Units without experience still count in `units`; widening before the product avoids 32-bit
    // overflow.
    if (value > 0) totals.exp += int64_t{count} * value;
  }
  return totals;
}

}  // namespace game::rules::equip
