// The world boss's record members, schedule and limits, shared by the client's panels and the stack.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rules::boss {

// The world boss record (the first of the 5236 reply's group "WorldBoss").
inline constexpr std::string_view group = "WorldBoss";
inline constexpr std::string_view bossStartTime = "bossStartTime";  // when the current boss opened (Unix seconds)
inline constexpr std::string_view currentBoss = "currentBoss";      // 1 .. kBossCount
inline constexpr std::string_view alive = "alive";                  // above 0 while the current boss stands
inline constexpr std::string_view bossHealth = "bossHealth";
inline constexpr std::string_view bossMaxHealth = "bossMaxHealth";
inline constexpr std::string_view bossMarks = "bossMarks";  // by boss index as text: non-zero once its chest is claimed
inline constexpr std::string_view myDamage = "myDamage";    // the player's damage of the day's event
inline constexpr std::string_view nextTime = "nextTime";    // the player may challenge again from this second
// The schedule's member of the server record: today's start of the event.
inline constexpr std::string_view startTimeMember = "WorldBossStartTime";
// The server record's opening time (Unix seconds of the game day's midnight it opened on).
inline constexpr std::string_view serverOpenTimeMember = "KaiFuTime";

// Reply members of 5235 and 5236, and of a rank row.
inline constexpr std::string_view State = "State";
inline constexpr std::string_view WorldBossUpdateState = "WorldBossUpdateState";
inline constexpr std::string_view BossId = "BossId";
inline constexpr std::string_view BossSumDamage = "BossSumDamage";
inline constexpr std::string_view rankLevel = "level";
inline constexpr std::string_view rankName = "nickName";
inline constexpr std::string_view rankDamage = "damage";

inline constexpr int32_t kBossCount = 7;
// The event lasts half an hour from its start; a challenge is allowed from the start to its last second.
inline constexpr int64_t kEventSeconds = 1800;
// After each fight the player waits this long, or pays kSkipWaitPrice gold to fight at once.
inline constexpr int64_t kChallengeWaitSeconds = 60;
inline constexpr int32_t kSkipWaitPrice = 20;
inline constexpr int32_t kRanksPerPage = 5;
inline constexpr int32_t kChallengeLevel = 20;
// The state of a request or reply that opens the screen now.
inline constexpr int32_t kOpenState = 255;

// Whether a challenge is allowed `secondsLeft` before the start (negative after it): the first half hour.
constexpr bool ChallengeWindowOpen(int64_t secondsLeft) {
  return secondsLeft <= 0 && secondsLeft >= -kEventSeconds;
}

}  // namespace game::rules::boss
