// The ranked season on the stack: one standing list for the world (computer players and the players who fought),
// seasons of a fixed length on the game's day, the top ten (3221 -> 3222), a fight against the nearest standing
// (3223 -> 3224 and a server fight of battle type 13 whose outcome moves the ranked points, account "values" "80",
// and writes both players' logs), the logs (3225 -> 3226), last season's reward by its final rank, once (3227 ->
// 3228), and a listed player's line-up (3228 -> 3229).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "devstack/GameCommands.h"
#include "devstack/ServerFight.h"

namespace devstack {

class CsvFolderTables;

inline constexpr std::string_view kRankedSeasonKind = "RankedSeason";
inline constexpr std::string_view kRankedLogsKind = "RankedLogs";

// Refusals of the ranked commands (negative "ret").
inline constexpr int32_t kRetRankedNoReward = -370;    // no final rank last season, or its reward was claimed
inline constexpr int32_t kRetRankedNoOpponent = -371;  // nobody to fight, or no line-up
inline constexpr int32_t kRetRankedNoPlayer = -372;    // the line-up asked for is of nobody on the list

// A season lasts this long from the game day's midnight (UTC+8) of day 0 of the Unix clock.
inline constexpr int64_t kRankedSeasonSeconds = 14 * 86400;
// The season index at a time, and the end of that season.
int64_t RankedSeasonIndex(int64_t unixSeconds);
int64_t RankedSeasonEnd(int64_t unixSeconds);
// Points after a fight: a win gives two, a loss takes one (never below 0).
int32_t RankedPointsAfter(int32_t points, bool won);

void RegisterRankedSeason(CommandTable& table, std::shared_ptr<CsvFolderTables> tables,
                          std::shared_ptr<ServerFights> fights, std::function<int64_t()> now);

}  // namespace devstack
