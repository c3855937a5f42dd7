// The game server's whack-a-mole: the event hour in the server record, runs of 100 turns drawn from ST_DaDiShu's
// kinds on the stack's stream, a report judged against the open run only (its own turns, each once, the shared
// check values, in time), the score, chests and coins from the table, the tries and their purchase, the day's ranks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devstack/GameCommands.h"

namespace devstack {

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetWhackClosed = -612;      // outside the event's hour
inline constexpr int32_t kRetWhackNoTries = -613;     // no try left
inline constexpr int32_t kRetWhackRunOpen = -614;     // a run is still going
inline constexpr int32_t kRetWhackNoRun = -615;       // a report without an open run
inline constexpr int32_t kRetWhackBadReport = -616;   // foreign, repeated or surplus turns, or wrong checks
inline constexpr int32_t kRetWhackLate = -617;        // reported after the run's end
inline constexpr int32_t kRetWhackTriesFull = -618;   // a try bought with the tries full
inline constexpr int32_t kRetWhackNoMoreBuys = -619;  // the six purchases of the day made
inline constexpr int32_t kRetWhackDiamonds = -620;    // not enough diamonds for the try
inline constexpr int32_t kRetWhackNoTable = -621;     // no mole kinds in the tables

class CsvFolderTables;
// `now` gives the world clock's Unix seconds; `draw` the stream (uniform 64-bit; empty: a random device).
void RegisterWhackAMoleCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                                std::function<int64_t()> now, std::function<uint64_t()> draw);

}  // namespace devstack
