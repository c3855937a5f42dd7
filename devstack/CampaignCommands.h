// The game server's campaign on the world's "Chapter" records and the client's tables: sweeps (1201 with a count
// of 1, 3 or 10, answered by 1202), resets of a stage's attacks (1203 → 1204), chapter chests (1208 → 1209), stage
// chests (1205) and star gifts (1207), the guided fight of the map (4015), and what a won fight writes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// "result" codes of the campaign's refusals (1202, 1204, 1206, 1208, 1209).
inline constexpr int32_t kStageUnknown = 1;
inline constexpr int32_t kStageNotCleared = 2;
inline constexpr int32_t kStageNoAttacksLeft = 3;
inline constexpr int32_t kStageNoStamina = 4;
inline constexpr int32_t kStageBadCount = 5;
inline constexpr int32_t kResetLimitReached = 6;
inline constexpr int32_t kResetNoDiamonds = 7;
inline constexpr int32_t kChestNotReached = 8;
inline constexpr int32_t kChestClaimed = 9;
inline constexpr int32_t kStageLocked = 10;
inline constexpr int32_t kStageLevelTooLow = 11;
inline constexpr int32_t kStageNotThreeStars = 12;
inline constexpr int32_t kResetNotNeeded = 13;
inline constexpr int32_t kGuidedFightGiven = 14;

class Campaign {
 public:
  // `draw` seeds each sweep's drops (default: the process's random source).
  explicit Campaign(std::shared_ptr<const CsvFolderTables> tables, std::function<uint64_t()> draw = {});

  core::Status Sweep(CommandContext& c);
  core::Status ResetStage(CommandContext& c);
  core::Status ChapterChest(CommandContext& c);
  core::Status StageChest(CommandContext& c);
  core::Status StarGift(CommandContext& c);
  // Whether a fight of the request's stage may begin: false after answering the refusal.
  core::Result<bool> MayFight(CommandContext& c, int32_t battleId);
  // 4015: the guided fight of the current normal stage, once (the account's "values" entry "35").
  core::Result<bool> MayStartGuidedFight(CommandContext& c, int32_t battleId);
  // A won fight: the stars kept at the best, the day's attack counted, the stamina taken from `account` (saved by
  // the caller), the mode's progress moved on, the next chapter and the harder modes opened, gift states earned.
  core::Status RecordVictory(CommandContext& c, int32_t battleId, int32_t stars, core::Value& account);
  // Whether a campaign stage has been won before (it holds stars); false for a fight outside the campaign.
  bool WonBefore(CommandContext& c, int32_t battleId) const;

  // A treasure-seize position: its chapter's number (1-10) and index (0-4), for a fight id the chapter lists.
  std::optional<std::pair<int32_t, int32_t>> StonePosition(int32_t battleId) const;
  // The stage ids of a chapter in a mode (empty when unknown).
  std::vector<int32_t> ChapterStages(int32_t chapterId, int32_t mode) const;

 private:
  struct Stage;
  std::optional<Stage> FindStage(int32_t battleId) const;
  std::shared_ptr<const CsvFolderTables> tables_;
  std::function<uint64_t()> draw_;
};

// A treasure-seize position won (a fight or a game): its bit in the chapter's flags and, when it was the mode's
// next, the cleared counts "114" and "91" in `account`'s values.
void RecordStonePosition(core::Value& account, int32_t chapterPosition, int32_t index);

// 1201 (a fight, count 0, goes to `fight` once the campaign allows it; without one it is refused), 1203, 1205, 1207,
// 1208 and 4015. Without tables every campaign command is refused as unknown.
void RegisterCampaignCommands(CommandTable& table, std::shared_ptr<Campaign> campaign, CommandHandler fight = nullptr);

}  // namespace devstack
