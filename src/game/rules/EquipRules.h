// The rules of a general's six equipment pieces that the stack applies and the client previews: level caps and
// promotion prices by grade, strengthening costs and experience, materials, awakening and resets, and the
// attribute values the development panel shows. The content tables spell out the same numbers (a test checks).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::rules::equip {

inline constexpr int32_t kSlots = 6;
inline constexpr int32_t kMaxGrade = 25;
inline constexpr int32_t kMaxAwakening = 5;
// Awakening opens at this player level.
inline constexpr int32_t kAwakenPlayerLevel = 25;
// Diamonds (paid and free together) an awakening reset costs.
inline constexpr int32_t kResetAwakenDiamonds = 200;
// The last entry of the 26-entry grade tables: no further grade exists.
inline constexpr int32_t kUnreachable = 1000000000;
inline constexpr size_t kGrades = 26;

// Highest level at grade g: 10 + 5g up to grade 24, then 140.
inline constexpr std::array<int32_t, kGrades> maxLV = [] {
  std::array<int32_t, kGrades> levels{};
  for (size_t g = 0; g + 1 < kGrades; ++g) levels[g] = 10 + 5 * static_cast<int32_t>(g);
  levels[kGrades - 1] = 140;
  return levels;
}();
// Promotion from grade g: coins for slots 0 to 3; coins and points for slots 4 and 5.
inline constexpr std::array<int32_t, kGrades> shengPingNormMoney = {
    1500,   3000,   5000,   10000,  20000,  30000,  40000,  50000,  60000,  70000,  80000,  90000,  100000,
    120000, 140000, 160000, 180000, 200000, 240000, 280000, 320000, 360000, 400000, 450000, 500000, kUnreachable};
inline constexpr std::array<int32_t, kGrades> shengPingSpeicalMoney = {
    5000,   10000,  15000,  25000,  35000,  50000,  65000,  80000,  100000, 120000, 140000, 165000,  195000,
    240000, 280000, 320000, 360000, 400000, 480000, 560000, 640000, 720000, 800000, 900000, 1000000, kUnreachable};
inline constexpr std::array<int32_t, kGrades> shengPingSpeicalJiFeng = {
    50,   100,  150,  250,  350,  500,  650,  800,  1000, 1200, 1400, 1650, 1800,
    2000, 2200, 2400, 2600, 2800, 3000, 3300, 3600, 3900, 4200, 4500, 4800, kUnreachable};

// Entry i of a grade table; the unreachable price outside it.
constexpr int32_t GradeEntry(const std::array<int32_t, kGrades>& table, int32_t grade) {
  return grade >= 0 && grade < static_cast<int32_t>(kGrades) ? table[static_cast<size_t>(grade)] : kUnreachable;
}
constexpr int32_t LevelCap(int32_t grade) {
  return GradeEntry(maxLV, grade);
}

// Slots 4 and 5 grow by experience from materials; slots 0 to 3 by coins.
constexpr bool IsSpecialSlot(int32_t slot) {
  return slot == 4 || slot == 5;
}
// The ST_EquipMoney column of a slot: 0, 1, 2 for slots 2 and 3, 4 for the special slots.
constexpr int32_t MoneyColumn(int32_t slot) {
  return slot <= 1 ? slot : (slot <= 3 ? 2 : 4);
}
// ST_EquipMoney's row key: the level, "_" and the slot's column.
inline std::string EquipMoneyKey(int32_t level, int32_t slot) {
  return std::to_string(level) + "_" + std::to_string(MoneyColumn(slot));
}
// ST_EquipMoney "money" of level L in a column: the coins of the step to L + 1 (columns 0 to 2), the experience
// that fills level L (column 4).
inline constexpr int32_t kTopMoneyLevel = 140;
constexpr int32_t EquipLevelMoney(int32_t level, int32_t column) {
  if (level < 1 || level > kTopMoneyLevel) return 0;
  switch (column) {
    case 0:
      return 100 * level;
    case 1:
      return 80 * level;
    case 2:
      return 60 * level;
    case 4:
      return 50 * level + 50;
    default:
      return 0;
  }
}
constexpr int32_t SlotLevelMoney(int32_t level, int32_t slot) {
  return EquipLevelMoney(level, MoneyColumn(slot));
}

// The experience materials of the special slots, and the experience one piece gives (ST_Item "useValue").
inline constexpr std::array<int32_t, 4> kSlot4Materials = {4201, 4202, 4203, 4204};
inline constexpr std::array<int32_t, 4> kSlot5Materials = {4211, 4212, 4213, 4214};
inline constexpr std::array<int32_t, 4> kMaterialExp = {50, 200, 600, 2000};
constexpr int32_t MaterialExp(int32_t itemId) {
  for (size_t i = 0; i < 4; ++i)
    if (kSlot4Materials[i] == itemId || kSlot5Materials[i] == itemId) return kMaterialExp[i];
  return 0;
}
// Whether an item feeds the slot.
constexpr bool FeedsSlot(int32_t itemId, int32_t slot) {
  const auto& list = slot == 4 ? kSlot4Materials : kSlot5Materials;
  if (!IsSpecialSlot(slot)) return false;
  for (int32_t id : list)
    if (id == itemId) return true;
  return false;
}

// The point currencies the special slots' promotion spends: the account's values entry and its item.
constexpr std::string_view PointsEntry(int32_t slot) {
  return slot == 5 ? "28" : "20";
}
constexpr int32_t PointsItem(int32_t slot) {
  return slot == 5 ? 907 : 905;
}

// The equipment pieces every general wears (ST_Char "equipsIds"), slot by slot.
inline constexpr std::array<int32_t, kSlots> kEquipItems = {1101, 1102, 1103, 1104, 1105, 1106};
// Promotion of slots 0 to 3 from grade g: ST_Item "shengPinItemIds"/"shengPinItemCounts" entries 4g..4g+3.
inline constexpr int32_t kPromotionStone = 4301;
inline constexpr int32_t kPromotionRareStone = 4302;
struct ItemCost {
  int32_t itemId = 0, count = 0;
};
constexpr std::array<ItemCost, 4> PromotionItems(int32_t grade) {
  return {ItemCost{kPromotionStone, grade + 1}, ItemCost{grade >= 2 ? kPromotionRareStone : 0, grade / 2}, ItemCost{},
          ItemCost{}};
}
// Awakening step a (a to a + 1): ST_Item "jueXingItemIds"/"jueXingItemCounts" entries 2a and 2a + 1; the second
// id is 0 (no second item) on the first step.
inline constexpr int32_t kAwakenStone = 4401;
inline constexpr int32_t kAwakenRareStone = 4402;
constexpr std::array<ItemCost, 2> AwakeningItems(int32_t step) {
  return {ItemCost{kAwakenStone, step + 1}, ItemCost{step >= 1 ? kAwakenRareStone : 0, step >= 1 ? step : 0}};
}

// The power the pieces add over untouched ones (level 1, grade 0, not awakened): the stack's one rule.
constexpr int64_t PiecePower(int32_t slot, int32_t level, int32_t grade, int32_t awakening) {
  const int64_t l = level > 1 ? level - 1 : 0, g = grade > 0 ? grade : 0, a = awakening > 0 ? awakening : 0;
  return IsSpecialSlot(slot) ? 8 * l + 60 * g + 80 * a : 5 * l + 40 * g + 60 * a;
}

// The level `exp` reaches from `level`, never past `cap`; `need(l)` is the experience that fills level l (a
// level whose need is 0 or less stops the climb).
int32_t SimulatedLevel(int32_t level, int32_t cap, int64_t exp, const std::function<int64_t(int32_t)>& need);
// Experience from `level` up to `cap` by the same needs; 0 at the cap.
int64_t ExpToCap(int32_t level, int32_t cap, const std::function<int64_t(int32_t)>& need);

// The auto-fill of a special slot: materials taken whole while all of them do not fill the slot to its cap, else
// piece by piece in the given order until the cap is covered; at most four kinds.
struct Material {
  int32_t itemId = 0, count = 0, exp = 0;
};
std::vector<std::pair<int32_t, int32_t>> AutoFill(int64_t have, int64_t need, const std::vector<Material>& owned);

// What resetting a general's six pieces gives back, in the order the ids first enter: per slot 0..3 the promotion
// items of every grade passed; slot 4's then slot 5's experience as materials, largest first, a remainder rounded
// up with the smallest; the coins of strengthening and promotion as item 1; the special slots' promotion points as
// their point items. `total` counts the item units (coins and points not counted); the reset's gold price follows it.
struct EquipmentRefund {
  std::vector<std::pair<int32_t, int32_t>> items;
  int32_t total = 0;
  int64_t coins = 0;
  std::array<int32_t, 2> points{};  // slots 4 and 5
};
inline constexpr int32_t kRefundCoinsItem = 1;
EquipmentRefund ResetRefund(const std::vector<int32_t>& levels, const std::vector<int32_t>& exps,
                            const std::vector<int32_t>& grades);
// Gold the reset of the six pieces costs: the refund's total / 5 + 1.
constexpr int32_t ResetGold(int32_t total) {
  return total / 5 + 1;
}
// Whether the reset has anything to give back: a promoted slot 0..3 or a special slot past level 1.
bool HasResetRefund(const std::vector<int32_t>& levels, const std::vector<int32_t>& grades);

// A special slot's experience split back into materials, largest first (what a reset refunds).
std::vector<std::pair<int32_t, int32_t>> ExpAsMaterials(int32_t slot, int64_t exp);

// The experience picker: one cell per owned unit of the slot's materials, in ascending item id, at most
// kPickerCells; a cell is ticked while the choice the picker opened with still holds units of its item.
inline constexpr size_t kPickerCells = 50;
struct PickerCell {
  int32_t itemId = 0;
  bool chosen = false;
};
std::vector<PickerCell> PickerCells(const std::map<int32_t, int32_t>& owned, std::map<int32_t, int32_t> chosen);
// The chosen units and the experience they give (count x "useValue"; a value of 0 or less gives none).
struct PickedTotals {
  int32_t units = 0;
  int64_t exp = 0;
};
PickedTotals PickedTotalsOf(const std::map<int32_t, int32_t>& chosen, const std::function<int32_t(int32_t)>& useValue);

}  // namespace game::rules::equip
