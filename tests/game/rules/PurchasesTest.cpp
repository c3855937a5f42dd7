// Daily purchase limits by VIP level, which the client shows and the game server enforces.
#include <gtest/gtest.h>

#include "game/rules/Purchases.h"

namespace game::rules {
namespace {

TEST(Purchases, DailyLimitsByVipLevel) {
  struct Row {
    int32_t vip;
    int32_t coins;
    int32_t stamina;
  } rows[] = {
      {-1, 10, 4},  // a damaged record counts as VIP 0
      {0, 10, 4},
      {3, 40, 7},
      {15, 160, 19},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.vip);
    EXPECT_EQ(BuyCoinsDailyLimit(row.vip), row.coins);
    EXPECT_EQ(BuyStaminaDailyLimit(row.vip), row.stamina);
  }
}

}  // namespace
}  // namespace game::rules
