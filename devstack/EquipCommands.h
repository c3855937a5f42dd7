// The game server's equipment commands (1601 strengthen, 1603 promote, 1605 awaken, 1607 take an awakening back,
// 1611 reset a general's six pieces), answered in the 1600 family.
#pragma once

#include <cstdint>

#include "devstack/GameCommands.h"

namespace devstack {

// Refusals (negative "ret").
inline constexpr int32_t kRetEquipAtCap = -50;        // the level cap, the top grade or the top awakening
inline constexpr int32_t kRetEquipNotAtCap = -51;     // promotion before the grade's cap
inline constexpr int32_t kRetEquipLevelLocked = -52;  // awakening below the player level it needs
inline constexpr int32_t kRetEquipMaterials = -53;    // materials that do not feed the slot, or not held
inline constexpr int32_t kRetEquipPoints = -54;       // the special slots' promotion points
inline constexpr int32_t kRetEquipNothing = -55;      // nothing to take back or reset

void RegisterEquipCommands(CommandTable& table);

}  // namespace devstack
