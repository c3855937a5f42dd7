// The game server's stone chapter commands, answered in the 5300 family: the chapter chest from the list (5309 ->
// 5310) and from the chapter page (5310 -> 5311), the rock-paper-scissors (5312 -> 5313) and dice (5314 -> 5315)
// bouts of a chapter's game positions, and the mode's rank (5318 -> 5319). The attempt reset 5316 is the campaign's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// Refusals (negative "ret").
inline constexpr int32_t kRetStoneNoChapter = -110;      // no such chapter, or one the player has not reached
inline constexpr int32_t kRetStoneChestNotReady = -111;  // the chapter's five positions are not all done
inline constexpr int32_t kRetStoneChestTaken = -112;     // the chapter's chest was already taken
inline constexpr int32_t kRetStoneNoGame = -113;         // the position is no game of that kind, or no hand chosen
inline constexpr int32_t kRetStoneWon = -114;            // the position is already won
inline constexpr int32_t kRetStoneNoGold = -115;         // a paid try the gold does not cover

// `tables` (may be null: every command refused) gives ST_StoneChapter; `draw` the house's hands and the dice
// (uniform 64-bit; empty: a random device).
void RegisterStoneChapterCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                                  std::function<uint64_t()> draw = {});

}  // namespace devstack
