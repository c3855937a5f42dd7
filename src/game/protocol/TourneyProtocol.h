// The king's tournament's family 5200 on ProcessNetwork: the requests (bet, match, own group, leave, 1412), the
// replies that keep its participants, odds, past winners and the player's bets, and the keys they are kept under.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::protocol {

class ProcessNetwork;

namespace tourney {
// ProcessNetwork's own objects.
inline constexpr std::string_view participants = "tourneyParticipants";
inline constexpr std::string_view moneyOdds = "tourneyMoneyOdds";
inline constexpr std::string_view voucherOdds = "tourneyVoucherOdds";
inline constexpr std::string_view pastWinner = "WanZheDahuiHisWinAcotr";  // + 1, 2 or 3
// The account's bet lists, one entry a bet group (group - 1).
inline constexpr std::string_view betTargets = "tourneyBetTargets";
inline constexpr std::string_view betValues = "tourneyBetValues";
inline constexpr std::string_view betTypes = "tourneyBetTypes";
inline constexpr int32_t kBetGroups = 16;
inline constexpr int32_t kOddsEntries = 32;
// The bet types: money (the stake in coins, the entered amount x 10000) and points vouchers (their count).
inline constexpr int32_t kMoneyBet = 1;
inline constexpr int32_t kVoucherBet = 19;
inline constexpr int32_t kMoneyUnit = 10000;
inline constexpr int32_t kVoucherItem = 4113;
// The stored target of the match for third place (group 16) is the uid plus this.
inline constexpr int32_t kThirdPlaceTargetOffset = 1000000000;
}  // namespace tourney

// Registers the family's requests and replies.
void RegisterTourneyProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol
