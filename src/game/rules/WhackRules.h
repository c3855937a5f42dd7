// Whack-a-mole: the run's fixed values, its speed-ups, the hole a turn pops in, the tries' prices and the check
// value of a hit that the client and the stack share.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game::rules::whack {

// Mole kinds by turn kind: type (0 score, 1 time, 2 chest), score, addTime, deadTime (ms), icon, sound.
inline constexpr std::string_view ST_DaDiShu = "ST_DaDiShu";
enum MoleType : int32_t { kScoreMole = 0, kTimeMole = 1, kChestMole = 2 };

// Account entries of the tries (map miniGameCounters) and of the shown best score (map buyCount).
namespace entry {
inline constexpr std::string_view triesBought = "58", triesLeft = "59", bestScore = "57";
}
// The server record's start of today's event hour; the turn record's fields (the turn number is "_mFhc" and the
// numbering the start reply writes, "_i8qF": one field).
inline constexpr std::string_view DaDiShuStartTime = "DaDiShuStartTime";
namespace turnfield {
inline constexpr std::string_view hole = "hole", kind = "kind", turn = "turn", spare1 = "spare1", spare2 = "spare2";
}
// The event opens daily at this hour of the game day (UTC+8), for kEventSeconds.
inline constexpr int64_t kEventHour = 20;
// Today's event start for a Unix second.
int64_t EventStartOf(int64_t now);
// A run lasts this long from its start reply; the report is taken until its end, the ready pause, the time moles'
// seconds and a grace.
inline constexpr int32_t kRunSeconds = 60, kReportGrace = 5;
inline constexpr int32_t kScoreCoins = 25;  // coins per point, as the panel shows them

inline constexpr int32_t kMaxTries = 3;
inline constexpr int32_t kCountedTurns = 100;
inline constexpr int32_t kHoles = 9;
inline constexpr int32_t kEventSeconds = 3600;
inline constexpr float kReadySeconds = 2.0f;
inline constexpr float kMinLife = 0.4f;

// The price of the next bought try by the tries bought so far; none from the seventh on.
std::optional<int32_t> TryPrice(int32_t bought);

// The run's pace: every 20 s both the life factor (while above 0.2) and the spawn interval (while at least 0.3)
// shrink by 0.8.
struct Pace {
  float lifeFactor = 1.0f, interval = 1.25f, elapsed = 0.0f;
  // Adds a tick; true when it sped the run up (the notice plays).
  bool Tick(float seconds);
};

// A mole's life in seconds: its kind's deadTime scaled by the life factor, never below 0.4 s.
float MoleLife(int64_t deadTimeMs, float lifeFactor);

// The hole index (0..8) a turn numbered for hole 1..9 pops in: the next hole when it would repeat the previous one
// (8 wraps to 0). -1 for a hole number outside 1..9.
int32_t HoleFor(int32_t holeNumber, int32_t previousHole);

// The check value of a hit: ours, known to client and stack; the stack rejects a report whose values differ.
int32_t CheckValue(int32_t turn, int32_t charId, int32_t key);

// The event's time left in seconds, from the seconds until its start (`untilStart`, negative once begun): none
// outside its hour.
std::optional<int32_t> EventSecondsLeft(int64_t untilStart);

}  // namespace game::rules::whack
