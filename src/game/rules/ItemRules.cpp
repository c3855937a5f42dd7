// The items the game server knows, by id; refresh limits, costs, chests, experience items and count bounds.
#include "game/rules/ItemRules.h"

#include <algorithm>
#include <array>
#include <climits>

namespace game::rules {

namespace {

// Ordered by id. Kept equal to content/packages/Csv/tables/ST_Item.csv (a test compares them).
constexpr std::array<ItemRule, 15> kItems = {{
    // id, Type, useType, Lv, nosell, sellPrice, gives, count
    {2001, 2, 1, 1, 0, 50, kRewardCoins, 1000},              // coin pouch
    {2002, 2, 1, 5, 0, 80, 3001, 2},                         // ore bundle
    {2003, 2, 4, 30, 1, 0, kRewardCoins, 5000},              // sealed chest: a higher level opens it
    {2101, 1, 0, 1, 0, 20, 0, 0},                            // iron ore
    {2102, 1, 0, 1, 0, 60, 0, 0},                            // refined iron
    {2103, 1, 0, 1, 0, 200, 0, 0},                           // dark jade
    {3001, 1, 0, 1, 0, 100, 0, 0},                           // iron ore
    {3002, 1, 0, 1, 1, 0, 0, 0},                             // tiger tally shard: kept, never sold
    {3003, 1, 0, 1, 0, 250, 0, 0},                           // jade
    {3405, 2, kChestUseType, 1, 0, 50, kRewardCoins, 2000},  // chests: each needs its key (ChestOf)
    {3406, 2, kChestUseType, 1, 0, 100, 2102, 5},
    {3407, 2, kChestUseType, 1, 0, 150, 2103, 5},
    {3408, 2, 0, 1, 0, 10, 0, 0},  // their keys
    {3409, 2, 0, 1, 0, 20, 0, 0},
    {3801, 2, 2, 1, 0, 200, 0, 0},  // general experience: used on the general screen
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

int32_t ShopRefreshDailyLimit(int32_t vip) {
  if (vip <= 0) return 5;
  if (vip <= 14) return 6 + (vip - 1) / 2;
  if (vip <= 24) return vip - 2;
  return 23;
}

CostCurrency CurrencyOfCost(int32_t costType) {
  using S = CostCurrency::Store;
  switch (costType) {
    case cost::kCoins:
      return {S::AccountField, "money", 0, 901, "money"};
    case cost::kDiamonds:
      return {S::Diamonds, {}, 0, 900, "gmoney"};
    case cost::kUnderground:
      return {S::Counter, {}, 28, 907, "quanguan"};
    case cost::kAlliance:
      return {S::AllyMember, "allyCoin", 0, 909, "ally"};
    case cost::kArena:
      return {S::Counter, {}, 20, 905, "fight"};
    case cost::kAwakeningBox:
      return {S::Counter, {}, 24, 0, "cost"};
    case cost::kAllyWar:
      return {S::AllyMember, "warShopCurrency", 0, 911, "allyWar"};
    case cost::kShip:
      return {S::Counter, {}, 60, 916, "ship"};
    case cost::kTournament:
      return {S::Counter, {}, 61, 917, "wanzhedahui"};
    case cost::kCountryWar:
      return {S::AllyMember, "countryWarCoin", 0, 918, "countryWar"};
    case cost::kCoupon:
      return {S::Counter, {}, 96, 0, "jifenQuan"};
    default:
      return {};
  }
}

std::optional<ChestKey> ChestOf(int32_t itemId) {
  static constexpr ChestKey kChests[] = {{3405, 3408, 25}, {3406, 3409, 100}, {3407, 3410, 300}};
  for (const auto& chest : kChests)
    if (chest.chest == itemId || chest.key == itemId) return chest;
  return std::nullopt;
}

std::optional<int32_t> ExpItemPrice(int32_t itemId) {
  static constexpr int32_t kPrices[] = {1, 2, 3, 6, 20, 40};
  if (itemId < 3801 || itemId > 3806) return std::nullopt;
  return kPrices[itemId - 3801];
}

int32_t UniversalShardOfAptitude(int32_t aptitude) {
  switch (aptitude) {
    case 16:
      return 4115;
    case 18:
      return 4116;
    case 20:
      return 4102;
    default:
      return 4114;
  }
}

int32_t ExpItemMaximum(int64_t diamonds, int32_t price) {
  if (price <= 0 || diamonds <= 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(diamonds / price, kExpItemMaxCount));
}

int32_t SaturatingCount(std::string_view digits) {
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') continue;
    value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(value);
}

int32_t ClampCount(int64_t value, int32_t lo, int32_t hi) {
  if (hi < lo) return lo;
  return static_cast<int32_t>(std::clamp<int64_t>(value, lo, hi));
}

}  // namespace game::rules
