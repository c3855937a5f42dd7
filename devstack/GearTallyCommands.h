// The game server's tally commands (1523 put on, take over or take off, 1525 reroll the skills, 1527 apply the
// last roll), answered in the 1500 family.
#pragma once

#include <cstdint>
#include <functional>

#include "devstack/GameCommands.h"

namespace devstack {

// Refusals (negative "ret").
inline constexpr int32_t kRetTallyNotOwned = -215;     // no such tally of the player's
inline constexpr int32_t kRetTallyWrongWearer = -216;  // "partnerId2" is not the tally's wearer, or the taken-off tally
                                                       // is not the general's
inline constexpr int32_t kRetTallyNoReroll = -217;     // no reroll item (4110) held
inline constexpr int32_t kRetTallyNoRoll = -218;       // applying without a pending roll of that tally

// `draw` picks the rolled skills (a uniform 64-bit draw; null: a random device).
void RegisterGearTallyCommands(CommandTable& table, std::function<uint64_t()> draw = {});

}  // namespace devstack
