// The challenge mode's levels (tier x 10 + difficulty), packed progress, tries and cool-down, shared by the client's
// panels and the stack.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rules::challenge {

inline constexpr std::string_view kTable = "ST_TiaoZhan";
// The account's "values" entry of the cleared counts (a decimal digit a tier: units tier 1 ... thousands tier 4).
inline constexpr std::string_view kProgressEntry = "11";
inline constexpr int32_t kTriesADay = 3;
inline constexpr int64_t kCooldownSeconds = 600;
// The tier of a level id (tier x 10 + difficulty), 0 outside 10..49.
constexpr int32_t TierOf(int32_t levelId) {
  return levelId >= 10 && levelId <= 49 ? levelId / 10 : 0;
}
// The tier's digit of the packed progress.
constexpr int32_t ProgressDigit(int32_t packed, int32_t tier) {
  int32_t power = 1;
  for (int32_t t = 1; t < tier; ++t) power *= 10;
  return tier >= 1 && tier <= 4 ? (packed / power) % 10 : 0;
}
// The packed progress with the tier's digit set.
constexpr int32_t WithProgressDigit(int32_t packed, int32_t tier, int32_t digit) {
  int32_t power = 1;
  for (int32_t t = 1; t < tier; ++t) power *= 10;
  return packed - ProgressDigit(packed, tier) * power + digit * power;
}

}  // namespace game::rules::challenge
