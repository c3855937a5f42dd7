// The ship voyage's and the robbery's rules that the client and the stack share: the stage state bits, which slots
// a beaten slot opens, the step's requirements, the resets, and the robbery's attempts and purchases.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game::rules::ship {

inline constexpr int32_t kBattleType = 10;
inline constexpr int32_t kStages = 4, kSlots = 12, kSlotsARow = 3;
// The account's lasting counters ("values"): steps left, each stage's state, the five figures of the panel.
inline constexpr std::string_view stepsEntry = "51";
inline constexpr int32_t kDefaultSteps = 16;
inline constexpr int32_t kFirstStageEntry = 52;
inline constexpr int32_t kFirstFigureEntry = 56, kFigureEntries = 5;
// The day's counters ("buyToday"): map resets used today.
inline constexpr std::string_view resetsEntry = "49";
inline constexpr int32_t kResetsADay = 2, kSecondResetVip = 10;
// Stage state: bit i the slot i + 1 beaten, bit 12 the stage completed, bit 17 its reward taken.
inline constexpr int32_t kCompletedBit = 1 << 12, kRewardTakenBit = 1 << 17, kLastRowBits = 0xE00;
// The mode: account level and the server record's switch bit.
inline constexpr int32_t kOpenLevel = 30, kSwitchBit = 7;

inline std::string StageEntry(int32_t stage) {
  return std::to_string(kFirstStageEntry + stage);
}
constexpr bool SlotBeaten(int32_t state, int32_t slot) {
  return slot >= 1 && slot <= kSlots && (state & (1 << (slot - 1))) != 0;
}
constexpr bool LastRowReached(int32_t state) {
  return (state & kLastRowBits) != 0;
}
constexpr bool LastRow(int32_t slot) {
  return slot > kSlots - kSlotsARow && slot <= kSlots;
}

// The slots a beaten slot opens (0 ends a list); slots of the last row open the exit as well.
inline constexpr std::array<std::array<int32_t, 3>, kSlots> kUnlocks = {{{4, 0, 0},
                                                                         {5, 0, 0},
                                                                         {6, 0, 0},
                                                                         {5, 7, 0},
                                                                         {6, 4, 8},
                                                                         {5, 9, 0},
                                                                         {8, 10, 0},
                                                                         {7, 9, 11},
                                                                         {8, 12, 0},
                                                                         {11, 0, 0},
                                                                         {12, 10, 0},
                                                                         {11, 0, 0}}};

// A slot can be fought or stepped over: the first row always, any other once a beaten slot opens it.
constexpr bool SlotOpen(int32_t state, int32_t slot) {
  if (slot < 1 || slot > kSlots) return false;
  if (slot <= kSlotsARow) return true;
  for (int32_t beaten = 1; beaten <= kSlots; ++beaten)
    if (SlotBeaten(state, beaten))
      for (int32_t opened : kUnlocks[static_cast<size_t>(beaten - 1)])
        if (opened == slot) return true;
  return false;
}

// The step over an open slot: the stage's level or VIP requirement, not once the last row is reached, and while
// steps are left.
enum class StepGate { Open, Requirement, LastRow, NoSteps };
constexpr bool StepRequirementMet(int32_t stage, int32_t level, int32_t vip) {
  switch (stage) {
    case 0:
      return level >= 50 || vip >= 9;
    case 1:
      return level >= 60 || vip >= 12;
    case 2:
      return level >= 70 || vip >= 16;
    case 3:
      return vip >= 20;
    default:
      return false;
  }
}
constexpr StepGate CheckStep(int32_t stage, int32_t level, int32_t vip, int32_t state, int32_t stepsLeft) {
  if (!StepRequirementMet(stage, level, vip)) return StepGate::Requirement;
  if (LastRowReached(state)) return StepGate::LastRow;
  return stepsLeft >= 1 ? StepGate::Open : StepGate::NoSteps;
}
// A map reset: the first of the day free, the second for VIP 10 and above, no third.
constexpr bool ResetAllowed(int32_t usedToday, int32_t vip) {
  return usedToday == 0 || (usedToday == 1 && vip >= kSecondResetVip);
}
// The stage a request may show: stage 0, or one whose previous stage is completed.
constexpr bool StageReachable(int32_t stage, int32_t previousState) {
  return stage == 0 || (stage > 0 && stage < kStages && (previousState & kCompletedBit) != 0);
}

}  // namespace game::rules::ship

namespace game::rules::robbery {

inline constexpr int32_t kBattleType = 9;
inline constexpr int32_t kTargets = 5;
// The day's counters ("buyToday"): attempts left (5 when absent) and attempts bought today.
inline constexpr std::string_view attemptsEntry = "44", boughtEntry = "45";
inline constexpr int32_t kDailyAttempts = 5, kBuysADay = 3, kBuyPrice = 100;
inline constexpr int32_t kMoneyItem = 901;
// Uids from here on are computer players.
inline constexpr int64_t kComputerUids = 100000000;

// The order key of a target: 1000000000 - level as ten digits, so higher levels sort first.
inline std::string SortKey(int32_t level) {
  std::string digits = std::to_string(1000000000LL - level);
  return std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits;
}

}  // namespace game::rules::robbery
