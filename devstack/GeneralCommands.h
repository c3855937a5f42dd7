// The game server's general development: promotion, experience items, stars, skills, followers, recruiting,
// item rows, universal fragments and reset (1501..1517, answered in the 1500 family), and the small requests
// beside them: ranking lists (2901, 2903), guide steps (4014, 4020, 4021), growth info (4018), quest chests (1411).
#pragma once

#include <cstdint>

#include "core/Value.h"
#include "devstack/GameCommands.h"

namespace devstack {

// Refusals (negative "ret").
inline constexpr int32_t kRetGeneralNotOwned = -20;
inline constexpr int32_t kRetNotEnoughCoins = -21;
inline constexpr int32_t kRetNotEnoughItems = -22;
inline constexpr int32_t kRetGeneralAtCap = -23;
inline constexpr int32_t kRetNoSkillPoint = -24;
inline constexpr int32_t kRetFollowerRefused = -25;
inline constexpr int32_t kRetAlreadyOwned = -26;
inline constexpr int32_t kRetNotYet = -27;

// The universal fragment item and the diamonds an item row charges per item.
inline constexpr int32_t kUniversalFragment = 3990;
inline constexpr int32_t kItemRowPrice = 10;

void RegisterGeneralCommands(CommandTable& table);

}  // namespace devstack
