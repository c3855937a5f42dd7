// The martial-soul rules: beast values, slot opening, raise check, lock costs and book tiers.
#include "game/rules/SoulRules.h"

namespace game::rules::soul {

BeastValues ValuesAt(int32_t beast, int32_t level, const TableCell& table, const CharCell& character) {
  if (beast < 0 || beast >= kBeasts || level < 1 || !table) return {};
  const Beast& b = kBeastColumns[static_cast<size_t>(beast)];
  // A beast without a multiplier column uses factor 1; one that has it gets 0 when no character
  // lookup is given. The 64-bit factor keeps the product from overflowing.
  const int64_t factor = b.multiplier.empty() ? 1 : (character ? character(b.multiplier) : 0);
  return {factor * table(level, b.first), table(level, b.second)};
}

int32_t LevelSum(const std::array<int32_t, kBeasts>& levels) {
  int32_t sum = 0;
  for (int32_t level : levels) sum += level;
  return sum;
}

bool SlotOpen(int32_t slot, const std::array<int32_t, kBeasts>& levels) {
  if (slot >= 0 && slot < kBeasts) return levels[static_cast<size_t>(slot)] >= 1;
  // Slot 4 needs a sum of 10 and slot 7 needs 40, which beasts capped at kTopLevel reach only when
  // all four are there.
  if (slot >= kBeasts && slot < kSlots) return LevelSum(levels) >= 10 * (slot - kBeasts + 1);
  return false;
}

bool CanRaise(int32_t level, int64_t stock, int64_t coins, int32_t need, int32_t cost) {
  return level >= 0 && level < kTopLevel && stock >= need && coins >= cost;
}

int32_t LockCost(int32_t locked) {
  // Indexed by the lock count, so it needs kMaxLocks + 1 entries.
  static constexpr int32_t kCosts[] = {0, 200, 700, 1700, 3700};
  return locked >= 0 && locked <= kMaxLocks ? kCosts[locked] : -1;
}

int32_t BookTier(int32_t itemId) {
  for (int32_t tier = 1; tier <= kTiers; ++tier) {
    const int32_t first = BookId(tier, 0);
    // Ids in the gaps between tiers, such as 5012, match no range and end at 0.
    if (itemId >= first && itemId < first + kBooksPerTier) return tier;
  }
  return 0;
}

int32_t BookId(int32_t tier, int32_t index) {
  // Tier 2, index 3 gives 5104.
  return 5001 + 100 * (tier - 1) + index;
}

}  // namespace game::rules::soul
