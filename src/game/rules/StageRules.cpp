// Reset allowances by VIP level and reset prices.
#include "game/rules/StageRules.h"

namespace game::rules {

int32_t ResetsForVip(int32_t vip) {
  if (vip <= 1) return vip < 0 ? 1 : vip + 1;
  if (vip <= 4) return 3;
  if (vip <= 8) return 4;
  if (vip <= 12) return 5;
  if (vip <= 15) return 6;
  if (vip >= 25) return 16;
  return vip - 9;  // 16 -> 7 ... 24 -> 15
}

int32_t ResetCost(int32_t resetsDone) {
  if (resetsDone <= 0) return 20;
  if (resetsDone == 1) return 50;
  return resetsDone * 50;
}

}  // namespace game::rules
