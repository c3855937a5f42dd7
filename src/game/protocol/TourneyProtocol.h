// The king's tournament's family 5200 on ProcessNetwork: the requests (bet, match, own group, leave, 1412), the
// replies that keep its participants, odds, past winners and the player's bets, and the keys they are kept under.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/rules/TourneyRules.h"

namespace game::protocol {

class ProcessNetwork;

namespace tourney {
// ProcessNetwork's own objects.
inline constexpr std::string_view participants = "tourneyParticipants";
inline constexpr std::string_view moneyOdds = "tourneyMoneyOdds";
inline constexpr std::string_view voucherOdds = "tourneyVoucherOdds";
inline constexpr std::string_view pastWinner = "WanZheDahuiHisWinAcotr";  // + 1, 2 or 3
// The account's bet lists, one entry a bet group (group - 1), and the stakes: the rules the stack shares.
inline constexpr std::string_view betTargets = rules::tourney::betTargets;
inline constexpr std::string_view betValues = rules::tourney::betValues;
inline constexpr std::string_view betTypes = rules::tourney::betTypes;
inline constexpr int32_t kBetGroups = rules::tourney::kBetGroups;
inline constexpr int32_t kOddsEntries = rules::tourney::kOddsEntries;
inline constexpr int32_t kMoneyBet = rules::tourney::kMoneyBet;
inline constexpr int32_t kVoucherBet = rules::tourney::kVoucherBet;
inline constexpr int32_t kMoneyUnit = rules::tourney::kMoneyUnit;
inline constexpr int32_t kVoucherItem = rules::tourney::kVoucherItem;
inline constexpr int32_t kThirdPlaceTargetOffset = rules::tourney::kThirdPlaceTargetOffset;
}  // namespace tourney

// Registers the family's requests and replies.
void RegisterTourneyProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol
