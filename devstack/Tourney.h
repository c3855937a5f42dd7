// The king's tournament on the stack: its weekly table of phases on the world clock (UTC+8), the phase and its
// countdown ends written into every player's server record as commands come in, the state request (5201), the
// qualifying fights (battle type 7), the seeded bracket of sixteen whose rounds the stack fights at their fighting
// phase, the odds, the bets (5203) and their payout, the watched matches (5205) and the qualifying group (5207).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/Value.h"
#include "devstack/GameCommands.h"

namespace devstack {

namespace tourney {
inline constexpr std::string_view kStateField = "tourneyState";
inline constexpr std::string_view kPhaseTimesField = "tourneyPhaseTimes";
inline constexpr int32_t kQualifying = 1, kOver = 22, kClosed = 255;
// The week starts Monday 00:00 UTC+8: qualifying until Friday 20:00, then four rounds of an hour each (announced,
// set, waiting, fighting, results at +0, +5, +25, +35 and +45 minutes), over from Saturday, closed on Sunday.
inline constexpr int64_t kRoundsStart = 4 * 86400 + 20 * 3600;  // Friday 20:00, seconds into the week
inline constexpr int64_t kRoundSeconds = 3600;
inline constexpr int64_t kStepStarts[5] = {0, 300, 1500, 2100, 2700};
inline constexpr int64_t kOverStart = 5 * 86400, kClosedStart = 6 * 86400;

// The phase at a Unix second.
int32_t PhaseAt(int64_t unixSeconds);
// The Unix second the week of `unixSeconds` began (Monday 00:00 UTC+8).
int64_t WeekStart(int64_t unixSeconds);
// The countdown ends of the week's phases by phase number as decimal text (a round's fighting phase counts down
// to the end of its results).
core::Value PhaseTimes(int64_t unixSeconds);
}  // namespace tourney

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetTourneyBadGroup = -500;       // a bet or match group outside 1-16
inline constexpr int32_t kRetTourneyBetsClosed = -501;     // not the set phase of the group's round
inline constexpr int32_t kRetTourneyNotInMatch = -502;     // the target is not one of the match's two
inline constexpr int32_t kRetTourneyAlreadyBet = -503;     // one bet a group
inline constexpr int32_t kRetTourneyBadStake = -504;       // a type or amount outside the limits
inline constexpr int32_t kRetTourneyNoMoney = -505;        // the stake is more than the coins held
inline constexpr int32_t kRetTourneyNoVouchers = -506;     // the stake is more than the vouchers held
inline constexpr int32_t kRetTourneyNotQualifying = -507;  // a qualifying fight outside the qualifying phase
inline constexpr int32_t kRetTourneyNoFightsLeft = -508;   // the week's qualifying fights are used up
inline constexpr int32_t kRetTourneyNoMatch = -509;        // the match has not been fought yet

inline constexpr int32_t kTourneyQualifyingBattleType = 7;
inline constexpr int32_t kTourneyMatchBattleType = 8;
// The ST_Battle row of the tournament's fights (its map and turn limit in the scene).
inline constexpr int64_t kTourneyBattleId = 105;
inline constexpr std::string_view kTourneyKind = "Tourney";

namespace tourney {
inline constexpr int32_t kQualifyingFights = 10;  // a player's qualifying fights a week
inline constexpr int32_t kQualifyingGroups = 4;   // the best four of each group go on
inline constexpr int32_t kQualifiersPerGroup = 4;
inline constexpr int32_t kBots = 24;  // computer entrants of every week
inline constexpr int64_t kBotUidBase = 930000;
inline constexpr int32_t kQualifyingWinPoints = 2, kQualifyingLossPoints = 1;
// The bracket slot of each seed (1 first): the first two seeds meet only in the final.
int32_t SlotOfSeed(int32_t seed);
}  // namespace tourney

class ServerFights;
class CsvFolderTables;

// Registers the phase hook (which also fights a round and pays its bets once its phase has come), 5201 (with the
// odds, and the past winners when it opens the entry), 5203, 5205, 5207, 5212, 1412 and the qualifying fight
// (3110 battle type 7); `now` is the world's Unix second. Without `fights` the rounds go by power.
void RegisterTourney(CommandTable& table, std::function<int64_t()> now, std::shared_ptr<ServerFights> fights = {});

}  // namespace devstack
