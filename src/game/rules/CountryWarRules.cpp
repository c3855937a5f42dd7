// The country war's marches, hour and bars.
#include "game/rules/CountryWarRules.h"

#include <algorithm>

namespace game::rules::countrywar {

int64_t WarStart(int64_t now, int64_t secondOfDay) {
  constexpr int64_t kDay = 86400, kZone = 8 * 3600;
  const int64_t local = now + kZone;
  const int64_t day = local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
  const int64_t today = day * kDay - kZone + secondOfDay;
  return now < today + kWarSeconds ? today : today + kDay;
}

Path MarchPath(float x, float y, int32_t line, bool rightwards) {
  return allywar::MarchAlongLine(kPathPoints, x, y, line, rightwards);
}

float BarFill(int64_t value, int64_t max) {
  if (max <= 0) return 0;
  return std::clamp(static_cast<float>(static_cast<double>(value) / static_cast<double>(max)), 0.0f, 1.0f);
}

}  // namespace game::rules::countrywar
