// The king's tournament's rules that the client and the stack share: bet groups and their stages, the bracket's
// matches, odds indexes, stakes and the phases in which bets are taken and paid.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rules::tourney {

// The account's bet lists, one entry a bet group (group - 1): the target as stored, the stake and its type.
inline constexpr std::string_view betTargets = "tourneyBetTargets";
inline constexpr std::string_view betValues = "tourneyBetValues";
inline constexpr std::string_view betTypes = "tourneyBetTypes";
// The server record's phase 255: no tournament open; asked with it, the state request opens the entry.
inline constexpr int32_t kClosedPhase = 255;
// The server record's start of the tournament's day: its go-to opens within a day less a second of it.
inline constexpr std::string_view startTimeMember = "WanZheDaHuiStartTime";
inline constexpr int64_t kGoToWindow = 82799;
// The server feature bit of the tournament.
inline constexpr int32_t kFeatureBit = 6;
// The server record's switches: bit 21 the bet buttons, bit 22 bets in points vouchers.
inline constexpr int32_t kBetButtonsBit = 21, kVoucherBetsBit = 22;

inline constexpr int32_t kParticipants = 16;
inline constexpr int32_t kBetGroups = 16;
inline constexpr int32_t kOddsEntries = 32;
// The bet types: money (the stake in coins, the entered amount x 10000) and points vouchers (their count, item 4113).
inline constexpr int32_t kMoneyBet = 1;
inline constexpr int32_t kVoucherBet = 19;
inline constexpr int32_t kMoneyUnit = 10000;
inline constexpr int32_t kMoneyMin = 1, kMoneyMax = 1000;
inline constexpr int32_t kVoucherMin = 10, kVoucherMax = 10000;
inline constexpr int32_t kVoucherItem = 4113;
// The stored target of the match for third place (group 16) is the uid plus this.
inline constexpr int32_t kThirdPlaceTargetOffset = 1000000000;
inline constexpr int32_t kFinalGroup = 15, kThirdPlaceGroup = 16;
// A round's result field: the winner went on.
inline constexpr int32_t kWon = 2, kLost = 1;

// The bet stage of a group: 1 (groups 1-8), 2 (9-12), 3 (13-14), 4 (the final, 15), 5 (third place, 16); 0 outside.
constexpr int32_t StageOfGroup(int32_t group) {
  if (group >= 1 && group <= 8) return 1;
  if (group >= 9 && group <= 12) return 2;
  if (group == 13 || group == 14) return 3;
  if (group == kFinalGroup) return 4;
  if (group == kThirdPlaceGroup) return 5;
  return 0;
}
// The round a stage is fought in (the third-place match with the final).
constexpr int32_t RoundOfStage(int32_t stage) {
  return stage == 5 ? 4 : stage;
}
// The phases of round r: announced 5r - 3, set (bets taken) 5r - 2, waiting, fighting 5r, results 5r + 1.
constexpr int32_t SetPhase(int32_t round) {
  return 5 * round - 2;
}
constexpr int32_t FightingPhase(int32_t round) {
  return 5 * round;
}
constexpr int32_t ResultsPhase(int32_t round) {
  return 5 * round + 1;
}
// A group's first bet group in its round and the bracket slots it spans: round 1 two slots a match, round 2 four,
// round 3 eight; the final and the third-place match span the whole bracket.
constexpr int32_t FirstGroupOfRound(int32_t round) {
  return round == 1 ? 1 : round == 2 ? 9 : round == 3 ? 13 : kFinalGroup;
}
constexpr int32_t GroupsOfRound(int32_t round) {
  return round == 1 ? 8 : round == 2 ? 4 : 2;
}
constexpr int32_t SlotsOfGroup(int32_t group) {
  const int32_t stage = StageOfGroup(group);
  return stage == 1 ? 2 : stage == 2 ? 4 : stage == 3 ? 8 : 16;
}
constexpr int32_t FirstSlotOfGroup(int32_t group) {
  const int32_t stage = StageOfGroup(group);
  if (stage == 0) return -1;
  if (stage >= 4) return 0;
  return (group - FirstGroupOfRound(stage)) * SlotsOfGroup(group);
}
// The match group of a bracket slot in a round 1-3 (-1 outside).
constexpr int32_t GroupOfSlot(int32_t round, int32_t slot) {
  if (round < 1 || round > 3 || slot < 0 || slot >= kParticipants) return -1;
  return FirstGroupOfRound(round) + slot / (round == 1 ? 2 : round == 2 ? 4 : 8);
}
// The odds entry of a participant in a stage: stage 1 its slot, 2 16 + slot / 2, 3 24 + slot / 4, 4 28 + slot / 8,
// 5 30 for side 3 and 31 for side 4 (the last digit of its final code); -1 for anything else.
constexpr int32_t OddsIndex(int32_t stage, int32_t slot, int32_t finalCode) {
  if (stage >= 1 && stage <= 4 && (slot < 0 || slot >= kParticipants)) return -1;
  switch (stage) {
    case 1:
      return slot;
    case 2:
      return 16 + slot / 2;
    case 3:
      return 24 + slot / 4;
    case 4:
      return 28 + slot / 8;
    case 5:
      return finalCode % 10 == 3 ? 30 : finalCode % 10 == 4 ? 31 : -1;
    default:
      return -1;
  }
}
// Bets of a stage are taken in its round's set phase and paid once its results count (above the fighting phase;
// the last stage's from phase 21).
constexpr int32_t BetPhase(int32_t stage) {
  return stage >= 1 && stage <= 5 ? SetPhase(RoundOfStage(stage)) : -1;
}
constexpr int32_t PayPhase(int32_t stage) {
  return stage >= 1 && stage <= 5 ? ResultsPhase(RoundOfStage(stage)) : -1;
}
// A stake as sent: money in whole units of 10000 coins from 1 to 1000 units, vouchers from 10 to 10000.
constexpr bool StakeInRange(int32_t type, int32_t value) {
  if (type == kMoneyBet)
    return value % kMoneyUnit == 0 && value / kMoneyUnit >= kMoneyMin && value / kMoneyUnit <= kMoneyMax;
  if (type == kVoucherBet) return value >= kVoucherMin && value <= kVoucherMax;
  return false;
}
// Odds in hundredths of the side with power `own` against `other`: the weaker side pays more, never below 1.10
// nor above 10.00; a side without power stands at the top.
constexpr int32_t OddsFromPower(int64_t own, int64_t other) {
  if (own <= 0) return 1000;
  if (other < 0) other = 0;
  const int64_t odds = (own + other) * 90 / own;
  return static_cast<int32_t>(odds < 110 ? 110 : odds > 1000 ? 1000 : odds);
}
// A winning stake's payout: stake x odds / 100, in the stake's own currency.
constexpr int64_t Payout(int64_t stake, int32_t odds) {
  return stake > 0 && odds > 0 ? stake * odds / 100 : 0;
}

}  // namespace game::rules::tourney
