// The game server's recruitment draws (4001), lucky wheel (4045), fortune wheel (4052) and general vote (5501,
// 5503, 5505): every outcome drawn from the stack's own random stream and the client's tables, paid first, one
// transaction each.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devstack/GameCommands.h"
#include "game/rules/LotteryRules.h"

namespace devstack {

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetDrawBadKind = -580;       // a draw kind other than 1, 2, 3
inline constexpr int32_t kRetDrawBadCount = -581;      // a count other than 1 or 10
inline constexpr int32_t kRetDrawNoLimited = -582;     // kind 3 while no limited draw runs
inline constexpr int32_t kRetDrawUnpaid = -583;        // no free draw, tokens, coins or gold cover it
inline constexpr int32_t kRetDrawNoPool = -584;        // the kind's pool is empty in the tables
inline constexpr int32_t kRetWheelBadType = -590;      // a lotteryType other than 0, 1, 10
inline constexpr int32_t kRetWheelNoTokens = -591;     // no free spin and too few tokens
inline constexpr int32_t kRetFortuneBadMode = -595;    // a modeType other than 0, 1, 2
inline constexpr int32_t kRetFortuneNoTicket = -596;   // no free spin and no ticket of the mode
inline constexpr int32_t kRetVoteWrongPhase = -600;    // a vote outside the voting phase, a buy outside the results
inline constexpr int32_t kRetVoteBadCandidate = -601;  // no such candidate row, its general mismatched or not open
inline constexpr int32_t kRetVoteCast = -602;          // the tier's vote cast already
inline constexpr int32_t kRetVoteNotWinner = -603;     // a buy of a row that did not win
inline constexpr int32_t kRetVoteBought = -604;        // the row bought already
inline constexpr int32_t kRetVoteNoDiamonds = -605;    // the winner's price not held

// The activity record's vote phases: maps whose entry "1" is the phase's end (Unix seconds).
namespace votefield {
inline constexpr std::string_view giftPeriod = "voteGiftEnd";
inline constexpr std::string_view votePeriod = "voteEnd";
inline constexpr std::string_view resultPeriod = "voteResultEnd";
// 1 while the voting phase runs, 2 while the results do (0 otherwise); the gift rows listed in the gift phase.
inline constexpr std::string_view voteState = "voteState";
inline constexpr std::string_view voteResultState = "voteResultState";
inline constexpr std::string_view giftIds = game::rules::lottery::voteGiftIds;
inline constexpr std::string_view giftClaimed = game::rules::lottery::voteGiftClaimed;
}  // namespace votefield
// The lucky wheel's jackpot (the special slot pays it) in the activity record.
inline constexpr std::string_view kLuckyWheelPool = "luckyWheelPool";
inline constexpr int32_t kLuckyWheelPoolStart = 1000, kLuckyWheelPoolStep = 10;

class CsvFolderTables;
class Chat;
// `now` gives the world clock's Unix seconds; `draw` the stream (uniform 64-bit; empty: a random device);
// `chat` carries the wheels' broadcasts (none without it).
void RegisterLotteryCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                             std::function<int64_t()> now, std::function<uint64_t()> draw, std::shared_ptr<Chat> chat);

}  // namespace devstack
