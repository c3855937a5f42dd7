// The alliance patrol on the game server: a route chosen by the leader or a deputy, its timed phases, the members'
// cheers, the quiz answered once a question inside its time and judged by the stack, and one dice a member
// (family 5270).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetPatrolNone = -438;      // the alliance runs no patrol (or the player has no alliance)
inline constexpr int32_t kRetPatrolNoRight = -439;   // only the leader and deputies choose a route
inline constexpr int32_t kRetPatrolRoute = -440;     // no such route, or below its alliance level
inline constexpr int32_t kRetPatrolRunning = -441;   // a patrol runs already
inline constexpr int32_t kRetPatrolCost = -442;      // the route's or the cheer's price not held
inline constexpr int32_t kRetPatrolLate = -443;      // no question open for answers now, or another one
inline constexpr int32_t kRetPatrolAnswered = -444;  // the question was answered before
inline constexpr int32_t kRetPatrolFull = -445;      // the cheers have filled the patrol
inline constexpr int32_t kRetPatrolNoDice = -446;    // not the dice's phase, or thrown before
inline constexpr int32_t kRetPatrolPhase = -447;     // the command does not belong to the patrol's phase

class AlliancePatrol {
 public:
  struct Settings {
    // The four phases' lengths from the start: gathering, marching, the quiz (a minute a question), the dice.
    std::vector<int64_t> answerTimes = {120, 60, 300, 120};
    int32_t questionCount = 5;
    int32_t rightScore = 10;
  };
  AlliancePatrol(std::shared_ptr<const CsvFolderTables> tables, Settings settings,
                 std::function<bool(int64_t)> isOnline);

  core::Status Serve(CommandContext& c, int32_t func);
  // Tells the members of every patrol whose phase changed since it was last told (5273).
  core::Status Step(CommandContext& c);
  bool StepDue() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

void RegisterAlliancePatrolCommands(CommandTable& table, std::shared_ptr<AlliancePatrol> patrol);

}  // namespace devstack
