// The server-run fights of the campaign's repeatable modes: a challenge level (battle type 1, fought or swept) and
// an underground tower floor (battle type 3), each settled in its request's transaction.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "devstack/ServerFight.h"
#include "game/rules/ChallengeRules.h"

namespace devstack {

// Refusals of the challenge levels (negative "ret").
inline constexpr int32_t kRetChallengeNoTries = -377;   // the tier's three tries of the day are used
inline constexpr int32_t kRetChallengeCooling = -378;   // the tier cools down after its last win
inline constexpr int32_t kRetChallengeLocked = -379;    // the level is above the account's level or progress
inline constexpr int32_t kRetTowerNotThisFloor = -380;  // a tower fight names another floor than the current one

inline constexpr int32_t kChallengeBattleType = 1;
inline constexpr int32_t kTowerBattleType = 3;

namespace challenge = game::rules::challenge;

// Registers the modes of battle types 1 and 3; `now` is the world's Unix second.
void RegisterCampaignFightModes(ServerFights& fights, std::function<int64_t()> now);

}  // namespace devstack
