// The new-server events' shared rules.
#include "game/rules/EventRules.h"

namespace game::rules::event {

const OpeningType* FindOpeningType(int32_t type) {
  // Types outside 1 to 8, kLevelGiftType among them, yield null, so callers must check.
  for (const OpeningType& t : kOpeningFields)
    if (t.type == type) return &t;
  return nullptr;
}

std::optional<LevelGift> LevelGiftOf(int32_t chargeRow) {
  const int32_t g = chargeRow - 13;
  // The sign is tested first because -1 / 3 truncates to group 0. Row 69 is the last gift, group
  // 18 place 2.
  if (g < 0 || g / 3 >= kLevelGroups) return std::nullopt;
  return LevelGift{g / 3, g % 3};
}

CounterBit RetentionLevelBit(int32_t position) {
  static constexpr int32_t kWords[] = {kLevelClaimed, 8, 9, 10, 11};
  if (position < 1 || position > 150) return {kLevelClaimed, position};
  // Bits run from 1 to 30: position 30 is bit 30 of entry 5, position 31 is bit 1 of entry 8.
  const int32_t word = (position - 1) / 30;
  return {kWords[word], position - 30 * word};
}

std::optional<MealWindow> MealWindowOf(int32_t value) {
  switch (value) {
    case 1:
      return MealWindow{6, 12};
    case 2:
      return MealWindow{12, 18};
    case 3:
      return MealWindow{18, 21};
    case 4:
      return MealWindow{21, 24};
    default:
      return std::nullopt;
  }
}

int32_t ServerHour(int64_t unixSeconds) {
  constexpr int64_t kZone = 8 * 3600, kDay = 86400;
  int64_t local = (unixSeconds + kZone) % kDay;
  // The remainder is negative for times before the epoch, so a day is added.
  if (local < 0) local += kDay;
  return static_cast<int32_t>(local / 3600);
}

}  // namespace game::rules::event
