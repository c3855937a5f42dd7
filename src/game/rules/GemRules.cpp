// Row names and compose amounts of the gem rules.
#include "game/rules/GemRules.h"

#include <algorithm>
#include <cstdio>

namespace game::rules::gem {

std::string RowName(int32_t key) {
  // "1" then six digits: never shorter than the chosen name, so that name (a prefix of these) sorts first.
  char digits[16];
  std::snprintf(digits, sizeof digits, "1%06d", std::clamp(key, 0, 999999));
  return std::string(kRowPrefix) + digits;
}

std::string FillName(int32_t number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", number);
  return std::string(kRowPrefix) + digits;
}

std::array<int32_t, 5> ComposedAmounts(const std::vector<std::array<int32_t, 5>>& materials, int32_t newQuality) {
  std::array<int32_t, 5> out{};
  for (const auto& m : materials)
    for (size_t e = 0; e < out.size(); ++e) out[e] = std::max(out[e], m[e]);
  for (int32_t& v : out) v = std::clamp(v, 0, MaxAmount(newQuality));
  // A gem always carries some element.
  if (std::all_of(out.begin(), out.end(), [](int32_t v) { return v == 0; })) out[0] = 1;
  return out;
}

}  // namespace game::rules::gem
