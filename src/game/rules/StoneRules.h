// The treasure seize's account entries, attempt resets and prices, shared by the client's panels and the stack.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rules::stone {

// The account's "values" entries.
inline constexpr std::string_view resetsEntry = "112";   // attempt resets bought today
inline constexpr std::string_view clearedEntry = "114";  // stages cleared in the mode
inline constexpr std::string_view markerEntry = "91";    // the cleared count the new-chapter marker reads
// A chapter's bit flags stand at entry Chapter_Pos + 114: bits 11-15 its five stages, bit 21 its chest.
inline constexpr int32_t kFlagsBase = 114, kFirstStageBit = 11, kChestBit = 21;

// Attempt resets a day by VIP level: 5-9 one, 10-19 two, 20 and above three, none below 5.
constexpr int32_t ResetsForVip(int32_t vip) {
  if (vip >= 20) return 3;
  if (vip >= 10) return 2;
  return vip >= 5 ? 1 : 0;
}
// The next VIP step that allows a reset more: 5 below VIP 5, 10 below VIP 10, else 20.
constexpr int32_t NextResetVip(int32_t vip) {
  if (vip < 5) return 5;
  return vip < 10 ? 10 : 20;
}
// The price of the next reset after `used` today.
constexpr int32_t ResetPrice(int32_t used) {
  return 600 * (used + 1);
}

}  // namespace game::rules::stone
