// The world boss on the game server: seven bosses that every player fights one after another in the day's half
// hour, the damage ranking, the boss chests and the paid skip of the wait between fights (family 5230), and the one
// function a server-run fight calls with the damage it did.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// The server's own records (the boss state shared by every player) stand under this player id, which no player has.
inline constexpr int64_t kServerRecords = 0;

// "result" codes of the family's refusals (in 5236, with a message).
inline constexpr int32_t kBossNotOpen = 1;      // outside the event's half hour
inline constexpr int32_t kBossNotCurrent = 2;   // a boss beaten before, or one still to come
inline constexpr int32_t kBossWaitRunning = 3;  // the wait after the last fight has not passed
inline constexpr int32_t kBossNoWait = 4;       // nothing to skip
inline constexpr int32_t kBossNoGold = 5;       // the skip's price not held
inline constexpr int32_t kBossNotBeaten = 6;    // its chest is not reached (standing, or never hit by the player)
inline constexpr int32_t kBossClaimed = 7;      // its chest was claimed before
inline constexpr int32_t kBossLevelTooLow = 8;  // below the challenge level
inline constexpr int32_t kBossUnknown = 9;      // no such boss

class WorldBoss {
 public:
  struct Settings {
    // The event's start, seconds after the game day's midnight (00:00 UTC+8).
    int64_t startSecondOfDay = 20 * 3600;
  };
  explicit WorldBoss(std::shared_ptr<const CsvFolderTables> tables, Settings settings);
  explicit WorldBoss(std::shared_ptr<const CsvFolderTables> tables) : WorldBoss(std::move(tables), Settings{}) {}

  // The start of the event of the game day `now` falls in (Unix seconds).
  int64_t StartTime(int64_t now) const;
  // The ST_WorldBoss battle of a boss index (0 when none).
  int32_t BattleOf(int32_t bossIndex) const;

  // Whether the player may fight `bossIndex` now: the event's half hour, the level, the current standing boss, no
  // wait running. False after answering the refusal (5236 with its result).
  core::Result<bool> MayChallenge(CommandContext& c, int32_t bossIndex);

  // A server-run fight of the player against `bossIndex` did `damage`: when that boss is the current one and
  // stands in the event's half hour, its health falls (never below 0), the player's damage of the boss and of the
  // day grows, and the player's wait starts. The player gets 5236 with the record; every other player whose boss
  // screen is open gets 5236 and the first rank page (5235), and, when this fight fells the boss, 5239 with its
  // index, which ends a fight of it they are playing. The next boss then opens. Damage to a boss that is not the
  // current standing one is not counted (the fight began before another player felled it). Negative damage is 0.
  core::Status ApplyFightDamage(CommandContext& c, int32_t bossIndex, int64_t damage);

  // 5231 {"state"} -> 5236 (with State; 255 opens the screen, whose player then gets the pushes, and the first
  // rank page follows); 5232 ends the pushes; 5233 {"bossId"} claims a beaten boss's chest once -> 5236 and the
  // reward notice; 5234 {"state","startRank"} -> 5235, five rows; 5237 {"bossId"} pays to end a running wait.
  core::Status Serve(CommandContext& c);

  // Ahead of every command and of the login's sync: the player's server record names today's start.
  core::Status KeepSchedule(CommandContext& c);

  // The players whose boss screen is open.
  std::set<int64_t> Watchers() const;

 private:
  struct Day;
  core::Result<Day> LoadDay(CommandContext& c, int64_t now);
  core::Status SaveDay(CommandContext& c, Day& day);
  core::Value PlayerView(const Day& day) const;
  void SendState(CommandContext& c, Day& day, int32_t state, int32_t result = 0);
  core::Result<core::Value> RankPage(CommandContext& c, const Day& day, int32_t state, int32_t startRank);
  core::Status State(CommandContext& c);
  core::Status ClaimChest(CommandContext& c);
  core::Status Ranks(CommandContext& c);
  core::Status SkipWait(CommandContext& c);
  int64_t MaxHealth(int32_t bossIndex) const;

  std::shared_ptr<const CsvFolderTables> tables_;
  Settings settings_;
  mutable std::mutex mutex_;
  std::set<int64_t> watchers_;
};

// Family 5230 on `boss`, and the hook that keeps the server record's "WorldBossStartTime" at today's start.
void RegisterWorldBossCommands(CommandTable& table, std::shared_ptr<WorldBoss> boss);

}  // namespace devstack
