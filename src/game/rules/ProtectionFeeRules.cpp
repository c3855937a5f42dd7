/*
 * Turns guard powers into a tier with its bar fill, an income share and a strongest-first order;
 * the functions keep no state, and the sort reorders the caller's vector in place.
 */
#include "game/rules/ProtectionFeeRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game::rules::protectionfee {

Tier TierOf(double total, const std::vector<int32_t>& thresholds) {
  Tier t;
  const size_t n = thresholds.size();
  if (n == 0) return t;
  if (total >= thresholds[n - 1]) return {static_cast<int32_t>(n), 1.0f};
  for (size_t i = 0; i < n; ++i) {
    if (total >= thresholds[i]) continue;
    t.tier = static_cast<int32_t>(i);
    if (i == 0) {
      t.fill = thresholds[0] > 0 ? static_cast<float>(total / thresholds[0] * 0.2) : 0.0f;
    } else {
      const double step = thresholds[i] - thresholds[i - 1];
      const double part = step > 0 ? (total - thresholds[i - 1]) / step : 0.0;
      // With thresholds 100, 200, 400 a total of 250 gives i = 2, part 0.25 and fill 0.46. The cap
      // matters from i = 4, where a part near 1 would pass 1.0.
      t.fill = static_cast<float>(std::min(1.0, static_cast<double>(i) * 0.2 + part * 0.2 + 0.01));
    }
    return t;
  }
  return t;
}

int32_t ShareOf(int32_t power, int64_t powerSum, int64_t income) {
  if (powerSum <= 0) return 0;
  const double share = static_cast<double>(power) / static_cast<double>(powerSum) * static_cast<double>(income);
  // Shares round separately: two equal powers splitting 5 get 2 each.
  return static_cast<int32_t>(std::nearbyint(share));  // the default rounding mode: half to even
}

void SortRoster(std::vector<RosterEntry>& roster) {
  std::stable_sort(roster.begin(), roster.end(),
                   [](const RosterEntry& a, const RosterEntry& b) { return a.power > b.power; });
}

}  // namespace game::rules::protectionfee
