// The items the game server knows, by id.
#include "game/rules/ItemRules.h"

#include <algorithm>
#include <array>

namespace game::rules {

namespace {

// Ordered by id. Kept equal to content/packages/Csv/tables/ST_Item.csv (a test compares them).
constexpr std::array<ItemRule, 7> kItems = {{
    // id, Type, useType, Lv, nosell, sellPrice, gives, count
    {2001, 2, 1, 1, 0, 50, kRewardCoins, 1000},  // coin pouch
    {2002, 2, 1, 5, 0, 80, 3001, 2},             // ore bundle
    {2003, 2, 4, 30, 1, 0, kRewardCoins, 5000},  // sealed chest: a higher level opens it
    {3001, 1, 0, 1, 0, 100, 0, 0},               // iron ore
    {3002, 1, 0, 1, 1, 0, 0, 0},                 // tiger tally shard: kept, never sold
    {3003, 1, 0, 1, 0, 250, 0, 0},               // jade
    {3801, 2, 2, 1, 0, 200, 0, 0},               // general experience: used on the general screen
}};

}  // namespace

std::span<const ItemRule> ItemRules() {
  return kItems;
}

const ItemRule* FindItemRule(int32_t itemId) {
  auto it = std::lower_bound(kItems.begin(), kItems.end(), itemId,
                             [](const ItemRule& rule, int32_t id) { return rule.id < id; });
  return it != kItems.end() && it->id == itemId ? &*it : nullptr;
}

bool IsPlainUseType(int32_t useType) {
  return useType == 1 || useType == 3 || useType == 4 || useType == 15 || useType == 16;
}

}  // namespace game::rules
