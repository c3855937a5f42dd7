// The arena on the stack: one ladder for the world (a record of the world itself), the player's counters in the
// account's nested maps, the list, worship, declaration, rewards, history, purchases, the player detail, and the
// arena's server-run fight (battle type 2).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/GameCommands.h"
#include "devstack/ServerFight.h"

namespace devstack {

class CsvFolderTables;

// The ladder's record: kept under the world's own player id 0.
inline constexpr std::string_view kArenaLadderKind = "ArenaLadder";
inline constexpr std::string_view kArenaHistoryKind = "ArenaHistory";
inline constexpr int64_t kWorldOwner = 0;

// Refusals of the arena commands (negative "ret").
inline constexpr int32_t kRetArenaNoChallenges = -320;
inline constexpr int32_t kRetArenaCooldown = -321;
inline constexpr int32_t kRetArenaOutOfReach = -322;
inline constexpr int32_t kRetArenaNoGold = -323;
inline constexpr int32_t kRetArenaNotDue = -324;  // a worship, reward, purchase or refresh not open now
inline constexpr int32_t kRetArenaNoRank = -325;

// Computer players that fill the ladder of a new world, best first.
inline constexpr int32_t kArenaSeedPlayers = 30;
inline constexpr int64_t kArenaBotUidBase = 900000;

class Arena : public std::enable_shared_from_this<Arena> {
 public:
  Arena(std::shared_ptr<CsvFolderTables> tables, std::function<int64_t()> now);

  // The ladder (made with its computer players on first use); rows sorted by rank.
  core::Result<core::Value> Ladder(GameWorld& world) const;
  core::Status SaveLadder(GameWorld& world, const core::Value& ladder) const;
  // The player's row, added at the bottom (and refreshed from the account and line-up) when `join`.
  core::Result<int32_t> EnsureRow(CommandContext& c, core::Value& ladder) const;

  void List(CommandContext& c);
  void Worship(CommandContext& c);
  void Declaration(CommandContext& c);
  void TopList(CommandContext& c);
  void ScoreReward(CommandContext& c);
  void RankReward(CommandContext& c);
  void History(CommandContext& c);
  void BuyChallenges(CommandContext& c);
  void ClearCooldown(CommandContext& c);
  void PlayerDetail(CommandContext& c);
  FightMode ChallengeMode(const std::shared_ptr<ServerFights>& fights);

  int64_t Now() const { return now_(); }
  // The account with the day's arena counters rolled over.
  core::Result<core::Value> Account(CommandContext& c) const;

 private:
  // Resets the day's arena counters of the account when its day has passed; true when it changed.
  bool Rollover(core::Value& account) const;

  std::shared_ptr<CsvFolderTables> tables_;
  std::function<int64_t()> now_;
};

// The declaration as it is stored: the reserved JSON characters replaced by their full-width or bracket forms,
// control characters dropped, at most kDeclarationLimit bytes cut at a character boundary.
inline constexpr size_t kDeclarationLimit = 120;
std::string CleanDeclaration(std::string_view text);

// The king election (5101 -> 5102; 5103 votes: level 20, own camp ("campSide"), Sundays 0:00 to 19:00 UTC+8 on
// the world clock, once a window ("times" 47) -> 5104 and 5106; 5104 -> 5105; 5105 -> 5106). Registered with
// the arena's commands.
void RegisterKingCommands(CommandTable& table, std::function<int64_t()> now);

class WorldBoss;
// The world boss's server-run fight (battle type 11, "value": the line-up, then the boss index): the player's team
// against the boss battle's enemies; the health they lost is the damage the boss takes.
FightMode WorldBossFightMode(std::shared_ptr<WorldBoss> boss, std::shared_ptr<ServerFights> fights);

void RegisterPvpCommands(CommandTable& table, std::shared_ptr<CsvFolderTables> tables,
                         std::shared_ptr<ServerFights> fights, std::function<int64_t()> now);

}  // namespace devstack
