// Reset allowances by VIP level and reset prices.
#include "game/rules/StageRules.h"

namespace game::rules {

// Tests run from low to high, so the last line sees only levels 16 to 24. A negative level counts
// as level 0 and gets 1 reset.
int32_t ResetsForVip(int32_t vip) {
  if (vip <= 1) return vip < 0 ? 1 : vip + 1;
  if (vip <= 4) return 3;
  if (vip <= 8) return 4;
  if (vip <= 12) return 5;
  if (vip <= 15) return 6;
  // Must stand before the subtraction, which would otherwise give level 30 21 resets instead of
  // 16.
  if (vip >= 25) return 16;
  return vip - 9;  // 16 -> 7 ... 24 -> 15
}

// The higher threshold is tested first because hard ids also pass the elite test. Ids beyond
// kLastHardStage still give 3, and negative ids give 1.
int32_t StageMode(int32_t battleId) {
  if (battleId >= kFirstHardStage) return 3;
  if (battleId >= kFirstEliteStage) return 2;
  return 1;
}

// A mode other than 2 or 3 falls back to normal, here and in the selectors below.
std::string_view StageProgressField(int32_t mode) {
  return mode == 3 ? chapter::hardStage : mode == 2 ? chapter::eliteStage : chapter::normalStage;
}
std::string_view StarsField(int32_t mode) {
  return mode == 3 ? chapter::hardStars : mode == 2 ? chapter::eliteStars : chapter::normalStars;
}
std::string_view BattlesColumn(int32_t mode) {
  return mode == 3 ? column::Chapter_DYBattles : mode == 2 ? column::Chapter_JYBattles : column::Chapter_PTBattles;
}
std::string_view StarColumn(int32_t mode) {
  return mode == 3 ? column::Chapter_DYStar : mode == 2 ? column::Chapter_JYStar : column::Chapter_PTStar;
}
std::string_view GiftItemsColumn(int32_t mode) {
  return mode == 3 ? column::Chapter_DYGiftItems : mode == 2 ? column::Chapter_JYGiftItems : column::Chapter_GiftItems;
}
std::string_view GiftNumsColumn(int32_t mode) {
  return mode == 3 ? column::Chapter_DYGiftNums : mode == 2 ? column::Chapter_JYGiftNums : column::Chapter_GiftNums;
}
std::string_view GiftStateField(int32_t mode, int32_t gift) {
  if (mode == 3) return chapter::hardGiftState;
  if (mode == 2) return chapter::eliteGiftState;
  // Out-of-range gifts are clamped: 0 reads the first state, 4 the third.
  return gift >= 3 ? chapter::normalGift3State : gift == 2 ? chapter::normalGift2State : chapter::normalGift1State;
}

bool SweepCountAllowed(int32_t count) {
  return count == 1 || count == 3 || count == kMaxSweepCount;
}

int64_t GameDay(int64_t unixSeconds) {
  constexpr int64_t kZone = 8 * 3600, kDay = 86400;
  const int64_t local = unixSeconds + kZone;
  // Division truncates toward zero, so negative times are shifted to round down: local -1 gives
  // -86400 / 86400 = -1, not day 0.
  return local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
}

// Uncapped: 0, 1, 2 and 3 resets done cost 20, 50, 100 and 150.
int32_t ResetCost(int32_t resetsDone) {
  if (resetsDone <= 0) return 20;
  if (resetsDone == 1) return 50;
  return resetsDone * 50;
}

}  // namespace game::rules
