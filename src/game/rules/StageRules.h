// Stage attack limits and reset prices: the stage panels show them and the game server charges them.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rules {

// Fights and sweeps of one elite or hard stage a day; a sweep repeats a cleared stage 1 to 10 times.
inline constexpr int32_t kStageDailyAttacks = 3;
inline constexpr int32_t kMaxSweepCount = 10;

// Battle id ranges of the three campaign modes.
inline constexpr int32_t kFirstEliteStage = 20000;
inline constexpr int32_t kFirstHardStage = 35000;
inline constexpr int32_t kLastHardStage = 35999;

// Chapter record members: nested int maps by battle id (decimal text), and the claimed chests by mode.
namespace chapter {
inline constexpr std::string_view stageStars = "stageStars";
inline constexpr std::string_view stageAttacks = "stageAttacks";
inline constexpr std::string_view stageResets = "stageResets";
inline constexpr std::string_view chestsClaimed = "chestsClaimed";
}  // namespace chapter

// Resets of one stage a day at a VIP level.
int32_t ResetsForVip(int32_t vip);
// Diamonds for the next reset after `resetsDone` of the day.
int32_t ResetCost(int32_t resetsDone);

}  // namespace game::rules
