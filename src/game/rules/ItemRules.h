// The item columns the game server checks (use, sale) and the rewards an item's use gives: the stack computes
// with them and the client's "ST_Item" table carries the same values.
#pragma once

#include <cstdint>
#include <span>

namespace game::rules {

// Reward ids below this name currencies and counters; 1 is the player's coins.
inline constexpr int32_t kRewardCoins = 1;
inline constexpr int32_t kFirstItemRewardId = 20;
// A reward list longer than this is refused by whoever reads it.
inline constexpr size_t kMaxRewardEntries = 100;
// One sale takes at most this many entries.
inline constexpr size_t kMaxSellEntries = 50;

struct ItemRule {
  int32_t id;
  int32_t type;       // "Type"
  int32_t useType;    // "useType"
  int32_t level;      // "Lv": the player level needed to use it
  int32_t nosell;     // "nosell": non-zero cannot be sold
  int32_t sellPrice;  // "sellPrice": coins per piece
  int32_t givesId;    // what one piece used gives (a reward id), 0 for nothing
  int32_t givesCount;
};

std::span<const ItemRule> ItemRules();
// The rule of an item id; null when the game has no such item.
const ItemRule* FindItemRule(int32_t itemId);
// The use types the plain use dialog sends a use request for.
bool IsPlainUseType(int32_t useType);

}  // namespace game::rules
