// The underground tower's keys, prices, limits and sweep timing, shared by the client's hall and the stack.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace game::rules::tower {

// The account's "values" entries (the counters kept across days) and its "buyToday" entry (the day's counters).
inline constexpr std::string_view floorEntry = "26";             // the current floor (1 when absent)
inline constexpr std::string_view sweepStartEntry = "27";        // the running sweep's start, Unix seconds; 0 none
inline constexpr std::string_view highestEntry = "33";           // the highest floor reached
inline constexpr std::string_view resetsEntry = "26";            // of "buyToday": the day's resets
inline constexpr std::string_view points = "undergroundPoints";  // the account's tower score

inline constexpr int32_t kTopFloor = 100;
// A sweep runs 30 s a floor up to the highest floor, for the hall, the timer and the stack alike.
inline constexpr int64_t kSweepSecondsPerFloor = 30;
inline constexpr int32_t kSweepFromFloor = 10;

// The reset price by the day's resets already used.
constexpr int32_t ResetPrice(int32_t used) {
  if (used <= 0) return 0;
  if (used <= 2) return 216;
  return used == 3 ? 432 : 864;
}
// The day's reset limit by VIP level.
constexpr int32_t ResetLimit(int32_t vip) {
  if (vip < 3) return 1;
  if (vip <= 5) return 2;
  if (vip <= 11) return 3;
  return vip <= 14 ? 4 : 5;
}
// A score reward's claimed bit: the reward's row index (0-based, in table order) in the account's flag words
// "Mask29" .. "Mask32", thirty rows a word.
constexpr std::pair<int32_t, int32_t> ScoreRewardBit(int32_t row) {
  return {29 + row / 30, row % 30};
}
inline constexpr int32_t kScoreRewardRows = 120;

// The tower currency the ranking pays a day at rank R (unranked, 0 or below, pays 600).
constexpr int32_t RankRewardAmount(int32_t rank) {
  if (rank <= 0) return 600;
  constexpr int32_t top[] = {1200, 1050, 900, 800, 750, 720, 690, 660, 630, 600};
  if (rank <= 10) return top[rank - 1];
  constexpr std::pair<int32_t, int32_t> bands[] = {{20, 470},  {30, 440},  {40, 410},  {50, 380},  {70, 355},
                                                   {100, 330}, {200, 310}, {500, 290}, {1000, 275}};
  for (const auto& [last, amount] : bands)
    if (rank <= last) return amount;
  return rank <= 3000 ? 245 + 15 * (rank / 1000) : 185;
}

// The sweep timer's view of a running sweep: seconds left until its end (start + 30 s a floor up to the highest
// floor; negative once passed) and the floors still to sweep (1 on the last floor and after the end).
struct SweepTimerLook {
  int64_t secondsLeft = 0;
  int64_t floorsLeft = 1;
};
constexpr SweepTimerLook SweepTimer(int64_t start, int32_t highest, int64_t now) {
  const int64_t left = start + kSweepSecondsPerFloor * (highest < 0 ? 0 : highest) - now;
  return {left, (left > 0 ? left : 0) / kSweepSecondsPerFloor + 1};
}

}  // namespace game::rules::tower
