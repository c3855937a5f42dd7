// Whack-a-mole's prices, pace, holes and check values.
#include "game/rules/WhackRules.h"

#include <algorithm>
#include <array>

#include "game/rules/StageRules.h"

namespace game::rules::whack {

std::optional<int32_t> TryPrice(int32_t bought) {
  static constexpr std::array<int32_t, 6> kPrices = {20, 50, 50, 100, 100, 200};
  // The count bought is the index of the next price: 0 gives 20, 5 gives 200, and 6 gives nullopt.
  if (bought < 0 || bought >= static_cast<int32_t>(kPrices.size())) return std::nullopt;
  return kPrices[static_cast<size_t>(bought)];
}

bool Pace::Tick(float seconds) {
  elapsed += seconds;
  // Once lifeFactor is at or below 0.2 the pace stays fixed; the last step may land below it, as
  // 0.21 becomes 0.168.
  if (elapsed <= 20.0f || lifeFactor <= 0.2f) return false;
  elapsed = 0.0f;
  lifeFactor *= 0.8f;
  if (interval >= 0.3f) interval *= 0.8f;
  return true;
}

float MoleLife(int64_t deadTimeMs, float lifeFactor) {
  return std::max(kMinLife, static_cast<float>(deadTimeMs) / 1000.0f * lifeFactor);
}

// Turns a 1-based number into a 0-based hole; a repeat of previousHole moves one on, wrapping from
// the last to 0.
int32_t HoleFor(int32_t holeNumber, int32_t previousHole) {
  if (holeNumber < 1 || holeNumber > kHoles) return -1;
  const int32_t hole = holeNumber - 1;
  return hole == previousHole ? (hole + 1) % kHoles : hole;
}

int32_t CheckValue(int32_t turn, int32_t charId, int32_t key) {
  // Unsigned arithmetic lets the products wrap, where signed overflow would be undefined.
  const uint32_t mixed =
      (static_cast<uint32_t>(turn) * 2654435761u) ^ static_cast<uint32_t>(charId) * 40503u ^ static_cast<uint32_t>(key);
  return static_cast<int32_t>(mixed % 9973u);
}

int64_t EventStartOf(int64_t now) {
  // The day number counts UTC+8 midnights, so 8 hours come off to return to Unix time.
  return GameDay(now) * 86400 - 8 * 3600 + kEventHour * 3600;
}

std::optional<int32_t> EventSecondsLeft(int64_t untilStart) {
  // Both ends are included: 0 gives kEventSeconds, -kEventSeconds gives 0.
  if (untilStart > 0 || untilStart < -kEventSeconds) return std::nullopt;
  return static_cast<int32_t>(kEventSeconds + untilStart);
}

}  // namespace game::rules::whack
