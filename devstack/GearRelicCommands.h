// The game server's relic commands (5401 put on, replace or take off, 5403 strengthen, 5405 compose, 5407 relic
// battle), answered in the 5400 family.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// Refusals (negative "ret").
inline constexpr int32_t kRetRelicNotOwned = -200;       // no such relic of the player's
inline constexpr int32_t kRetRelicWrongFamily = -201;    // a relic of another weapon family than the general's
inline constexpr int32_t kRetRelicWorn = -202;           // worn by another general, or not by the one named
inline constexpr int32_t kRetRelicAtTop = -203;          // strengthening at the top level
inline constexpr int32_t kRetRelicNoFamily = -204;       // composing a family that is no 100..700 with a table row
inline constexpr int32_t kRetRelicBattleUnknown = -205;  // a relic battle no weapon type 1..7 has
inline constexpr int32_t kRetRelicBattleCount = -206;    // fighting a relic battle fewer than once or too often at once

// `tables` (may be null: every relic command is refused) gives ST_Relic and ST_Char; `draw` the strengthening's
// chance (a uniform 64-bit draw; null: a random device).
void RegisterGearRelicCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                               std::function<uint64_t()> draw = {});

}  // namespace devstack
