// The server-run fights of the campaign's repeatable modes: a challenge level (battle type 1, fought or swept) and
// an underground tower floor (battle type 3), each settled in its request's transaction.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "devstack/ServerFight.h"

namespace devstack {

// Refusals of the challenge levels (negative "ret").
inline constexpr int32_t kRetChallengeNoTries = -377;   // the tier's three tries of the day are used
inline constexpr int32_t kRetChallengeCooling = -378;   // the tier cools down after its last win
inline constexpr int32_t kRetChallengeLocked = -379;    // the level is above the account's level or progress
inline constexpr int32_t kRetTowerNotThisFloor = -380;  // a tower fight names another floor than the current one

inline constexpr int32_t kChallengeBattleType = 1;
inline constexpr int32_t kTowerBattleType = 3;

namespace challenge {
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
}  // namespace challenge

// Registers the modes of battle types 1 and 3; `now` is the world's Unix second.
void RegisterCampaignFightModes(ServerFights& fights, std::function<int64_t()> now);

}  // namespace devstack
