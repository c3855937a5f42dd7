// The item columns the game server checks (use, sale) and the rewards an item's use gives, the daily manual shop
// refreshes by VIP level, the shops and cost types, chests and their keys, experience item prices and the bounds of
// every count a player picks: the stack computes with them and the client shows the same values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace game::rules {

// Reward ids below this name currencies and counters; 1 is the player's coins.
inline constexpr int32_t kRewardCoins = 1;
inline constexpr int32_t kRewardDiamonds = 2;  // free diamonds
inline constexpr int32_t kFirstItemRewardId = 20;
// A reward list longer than this is refused by whoever reads it.
inline constexpr size_t kMaxRewardEntries = 100;
// The use type of a chest that opens with its key (or diamonds for a missing key).
inline constexpr int32_t kChestUseType = 12;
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

// Manual shop refreshes a day at a VIP level.
int32_t ShopRefreshDailyLimit(int32_t vip);

// An id of a shop table's "itemIds" above this factor carries a kind prefix: id = prefix x factor + item id.
inline constexpr int32_t kShopPrefixFactor = 100000;

// Shops: the fixed-currency shops of the tabbed panel, and the refreshing shops shown one at a time.
namespace shop {
inline constexpr int32_t kGeneral = 1, kUnderground = 2, kAlliance = 3, kArena = 5, kAwakeningBox = 6, kShip = 7,
                         kTournament = 8, kDiamond = 9, kAllyWar = 100;
// Callers of the buy confirmation that are not shops.
inline constexpr int32_t kActivityReward = 90, kVoteBuy = 123321;
}  // namespace shop

// Cost types of a shop slot ("itemCostTypes").
namespace cost {
inline constexpr int32_t kCoins = 1, kDiamonds = 2, kUnderground = 3, kAlliance = 4, kArena = 6, kAwakeningBox = 7,
                         kAllyWar = 8, kShip = 9, kTournament = 10, kCountryWar = 11, kCoupon = 19;
}

// Where the balance of a cost type is kept: an account field, the two diamond fields, an entry of the account's
// currency counter map ("values"), or a field of the player's alliance member record.
struct CostCurrency {
  enum class Store { AccountField, Diamonds, Counter, AllyMember, None };
  Store store = Store::None;
  std::string_view field;    // AccountField, AllyMember
  int32_t counter = 0;       // Counter
  int32_t currencyItem = 0;  // ST_Item id naming the currency (0: none)
  std::string_view sprite;   // its icon
};
CostCurrency CurrencyOfCost(int32_t costType);

// A chest that opens only with its key; a missing key is paid for in diamonds.
struct ChestKey {
  int32_t chest;
  int32_t key;
  int32_t keyPrice;
};
std::optional<ChestKey> ChestOf(int32_t itemId);  // by the chest's or the key's id

// Experience items bought for diamonds: the price of one, none for other items; at most kExpItemMaxCount a time.
inline constexpr int32_t kExpItemMaxCount = 100;
std::optional<int32_t> ExpItemPrice(int32_t itemId);
// How many the diamonds pay for, at most kExpItemMaxCount (0 when not even one).
int32_t ExpItemMaximum(int64_t diamonds, int32_t price);

// The universal shard that stands for a general of this aptitude (ST_Char "zizhi"): 16 4115, 18 4116, 20 4102,
// every other aptitude 4114.
int32_t UniversalShardOfAptitude(int32_t aptitude);

// A typed count: the digits read with saturation at INT32_MAX (an overlong number never wraps); no digit gives 0.
int32_t SaturatingCount(std::string_view digits);
// `value` held within lo..hi; an empty range (hi below lo) gives lo.
int32_t ClampCount(int64_t value, int32_t lo, int32_t hi);

}  // namespace game::rules
