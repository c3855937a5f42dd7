// Prices and daily limits of the diamond purchases (coins, stamina, shop refreshes): the client shows them and
// the game server charges them, so both compute them here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace game::rules {

// The "buyType" of a purchase, also its entry (as decimal text) in the account's "buyToday" map.
inline constexpr int32_t kBuyTypeStamina = 1;
inline constexpr int32_t kBuyTypeCoins = 2;

inline constexpr int32_t kDefaultVipCap = 15;
inline constexpr int32_t kBuyCoinsMinLevel = 10;
inline constexpr int32_t kStaminaPerPurchase = 120;
// Diamonds a rename costs.
inline constexpr int32_t kRenameCost = 100;

// Diamonds for the next purchase after `boughtToday` purchases of the day.
int32_t BuyCoinsPrice(int32_t boughtToday);
int32_t BuyStaminaPrice(int32_t boughtToday);
int32_t ShopRefreshPrice(int32_t refreshesToday);
// Coins one plain (not doubled) purchase gains at a player level.
int32_t CoinsPerPurchase(int32_t level);
// Purchases a day at a VIP level.
int32_t BuyCoinsDailyLimit(int32_t vip);
int32_t BuyStaminaDailyLimit(int32_t vip);

// Whole days since the server opened, a started day counting as one (0 before it opened).
int32_t DaysSinceOpen(int64_t secondsSinceOpen);
// The weekly welfare pack of a day since opening: the last row from 1000 to `maxId` whose opening day
// ("openWeekDay") has come, 1000 when none has.
inline constexpr int32_t kFirstWeeklyWelfareId = 1000;
int32_t WeeklyWelfareId(int32_t daysSinceOpen, int32_t maxId,
                        const std::function<std::optional<int32_t>(int32_t id)>& openWeekDay);

}  // namespace game::rules
