// Step tables of the purchase prices and the daily limits by VIP level.
#include "game/rules/Purchases.h"

#include <algorithm>
#include <cstddef>

namespace game::rules {

namespace {

// A step table: the first row whose bound is above the count gives the price; past the last row, `last`.
struct Step {
  int32_t below;
  int32_t price;
};

template <size_t N>
int32_t StepPrice(const Step (&steps)[N], int32_t count, int32_t last) {
  for (const auto& step : steps) {
    if (count < step.below) return step.price;
  }
  return last;
}

}  // namespace

int32_t BuyCoinsPrice(int32_t boughtToday) {
  static constexpr Step kSteps[] = {{10, 10}, {20, 20}, {40, 30}, {60, 40}, {80, 50}};
  return StepPrice(kSteps, boughtToday, 60);
}

int32_t BuyStaminaPrice(int32_t boughtToday) {
  static constexpr Step kSteps[] = {{4, 50}, {6, 100}, {9, 150}, {14, 200}};
  return StepPrice(kSteps, boughtToday, 250);
}

int32_t ShopRefreshPrice(int32_t refreshesToday) {
  static constexpr Step kSteps[] = {{6, 50}, {11, 100}};
  return StepPrice(kSteps, refreshesToday, 150);
}

int32_t CoinsPerPurchase(int32_t level) {
  return 22800 + 400 * std::max(0, level);
}

int32_t BuyCoinsDailyLimit(int32_t vip) {
  return std::max(0, vip) * 10 + 10;
}

int32_t BuyStaminaDailyLimit(int32_t vip) {
  return std::max(0, vip) + 4;
}

int32_t DaysSinceOpen(int64_t secondsSinceOpen) {
  if (secondsSinceOpen <= 0) return 0;
  return static_cast<int32_t>(secondsSinceOpen / 86400 + (secondsSinceOpen % 86400 > 0 ? 1 : 0));
}

int32_t WeeklyWelfareId(int32_t daysSinceOpen, int32_t maxId,
                        const std::function<std::optional<int32_t>(int32_t)>& openWeekDay) {
  int32_t id = kFirstWeeklyWelfareId;
  // A table's "maxid" far past its rows is not walked to its end.
  for (int32_t row = kFirstWeeklyWelfareId; row <= maxId && row < kFirstWeeklyWelfareId + 10000; ++row) {
    const auto opens = openWeekDay(row);
    if (opens && daysSinceOpen >= *opens) id = row;
  }
  return id;
}

}  // namespace game::rules
