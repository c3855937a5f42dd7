// The game server's timed activities: a schedule of instances (kind, start, end, reward ids) in the world fills
// each player's activity record by the world clock; claims (3401), claim-all (3406) and the daily discount's
// stock (3404) are judged from the stack's own records with the entry-state rule the client draws with.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// Refusals of the activity commands: each leaves the world as it was.
inline constexpr int32_t kRetActivityNotRunning = -550;        // the entry is in no running instance of its kind
inline constexpr int32_t kRetActivityClaimed = -551;           // claimed or bought before
inline constexpr int32_t kRetActivityNotReached = -552;        // its target or day is not reached
inline constexpr int32_t kRetActivityVipTooLow = -553;         // a pack above the VIP level
inline constexpr int32_t kRetActivitySoldOut = -554;           // no stock left
inline constexpr int32_t kRetActivityDiamonds = -555;          // not enough diamonds
inline constexpr int32_t kRetActivityNothing = -556;           // claim-all with nothing to claim
inline constexpr int32_t kRetActivityBadPosition = -557;       // a position the entry does not have
inline constexpr int32_t kRetActivityWelfareNotBought = -558;  // a welfare day of a week whose pack is not held

// Each daily discount pack's stock on the server, per day.
inline constexpr int32_t kDiscountStock = 50;

// One scheduled instance: it runs for every player from `start` (inclusive) to `end` (exclusive), Unix seconds.
struct ActivityInstance {
  int32_t kind = 0;
  int64_t start = 0;
  int64_t end = 0;
  std::vector<int32_t> rewards;
};
core::Status AddActivityInstance(GameWorld& world, const ActivityInstance& instance);
// The instances running at `now`, by kind then start.
core::Result<std::vector<ActivityInstance>> RunningActivities(GameWorld& world, int64_t now);

// Brings the player's activity record up to the clock (instances begun or ended, the game day's login and
// recharge days) and sends it when it changed; ahead of every command and of the login's sync.
core::Status KeepActivities(CommandContext& c, int64_t now);

// Registers 3401, 3403, 3404 and 3406 and the record's upkeep. A world without a schedule gets the default one:
// every kind the reward table lists, from the server's opening for kDefaultDays.
inline constexpr int64_t kDefaultDays = 28;
void RegisterActivityCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                              std::function<int64_t()> now);

}  // namespace devstack
