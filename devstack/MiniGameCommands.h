// The game server's mini-games: the dice board (4037 its cells, 4039 a roll, 4041 a finished lap's chest), each
// outcome from the stack's own stream, paid first, one transaction a command.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devstack/GameCommands.h"

namespace devstack {

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetBoardNoDice = -606;    // the day's free roll taken and no die held
inline constexpr int32_t kRetBoardFinished = -607;  // the ten laps walked
inline constexpr int32_t kRetBoardNoTable = -608;   // no cell kinds in the tables
inline constexpr int32_t kRetChestBadLap = -609;    // a chest other than 1..10
inline constexpr int32_t kRetChestLocked = -610;    // its lap not finished
inline constexpr int32_t kRetChestClaimed = -611;   // opened before

class CsvFolderTables;
// `draw` gives the stream (uniform 64-bit; empty: a random device).
void RegisterMiniGameCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                              std::function<uint64_t()> draw);

}  // namespace devstack
