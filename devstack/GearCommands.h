// The game server's gem commands (5301 inlay and take-off, 5303 refine, 5305 keep the roll, 5307 compose, 5320
// decompose), answered in the 5300 family.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Value.h"
#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// Refusals (negative "ret").
inline constexpr int32_t kRetGemNotOwned = -100;   // no such gem of the player's
inline constexpr int32_t kRetGemWorn = -101;       // a worn gem where a loose one is needed, or the reverse
inline constexpr int32_t kRetGemSlotTaken = -102;  // the slot already holds a gem, or is no slot 1..6
inline constexpr int32_t kRetGemNoDust = -103;     // not enough gem dust
inline constexpr int32_t kRetGemNoRoll = -104;     // keeping a roll when none is pending
inline constexpr int32_t kRetGemCompose = -105;    // no four gems of one kind below the top for the quality

// `tables` (may be null: no set bonuses) gives ST_StoneBuff.
void RegisterGearCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables);

}  // namespace devstack
