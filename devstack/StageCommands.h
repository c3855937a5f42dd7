// The game server's stage commands: sweeps (1201 with a count of 1 to 10, answered by 1202), resets of a stage's
// attacks (1203, answered by 1204) and chapter chests (1208, answered by 1209 and a func 6 reward notice), on the
// stack's own stage file until the campaign brings its tables.
#pragma once

#include <cstdint>
#include <span>

#include "devstack/GameCommands.h"

namespace devstack {

// One stage of the stack's stage file.
struct StageEntry {
  int32_t battleId;
  int32_t chapter;
  int32_t costVp;        // stamina per attack
  int32_t dailyAttacks;  // attacks a day; 0: no limit
  int32_t coins;         // per attack
  int32_t dropId;        // item per attack (0: none)
  int32_t dropCount;
};
// One chapter chest by chapter and mode (1 normal, 2 elite, 3 hard).
struct ChestEntry {
  int32_t chapter;
  int32_t mode;
  int32_t coins;
  int32_t itemId;
  int32_t itemCount;
};
std::span<const StageEntry> StageFile();
std::span<const ChestEntry> ChestFile();
const StageEntry* FindStage(int32_t battleId);
// The campaign mode of a battle id: 1 normal, 2 elite, 3 hard.
int32_t StageMode(int32_t battleId);

// "result" codes of 1202, 1204 and 1209.
inline constexpr int32_t kStageUnknown = 1;
inline constexpr int32_t kStageNotCleared = 2;
inline constexpr int32_t kStageNoAttacksLeft = 3;
inline constexpr int32_t kStageNoStamina = 4;
inline constexpr int32_t kStageBadCount = 5;
inline constexpr int32_t kResetLimitReached = 6;
inline constexpr int32_t kResetNoDiamonds = 7;
inline constexpr int32_t kChestNotReached = 8;
inline constexpr int32_t kChestClaimed = 9;

// A won fight's stars on its chapter's record, kept at the best (the record is made when the chapter has none):
// what makes the stage one that can be swept.
core::Status RecordStageStars(CommandContext& c, int32_t chapterId, int32_t battleId, int32_t stars);

// A sweep of 1 to 10 attacks; the fight road (count 0) belongs to the stage fight's handler.
core::Status SweepStage(CommandContext& c);

// 1201 (count 0 goes to `fight` when given, else it is refused), 1203 and 1208.
void RegisterStageCommands(CommandTable& table, CommandHandler fight = nullptr);

}  // namespace devstack
