// The alliance war on the game server: twelve areas held and attacked by alliances, each area's battlefield with
// its troops, their marches and fights, the strengths that fall and the area's close (family 3250).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;
class ServerFights;

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetWarNotRunning = -423;  // outside the war's fighting phase
inline constexpr int32_t kRetWarBadArea = -424;     // no area 1..12, or no fight for it
inline constexpr int32_t kRetWarNotSide = -425;     // the player's alliance neither holds nor attacks the area
inline constexpr int32_t kRetWarNoTroop = -426;     // the player has no troop on that battlefield
inline constexpr int32_t kRetWarBadTeam = -427;     // an empty team, more than six, a general twice or not owned
inline constexpr int32_t kRetWarBadLine = -428;     // a line outside 1..3
inline constexpr int32_t kRetWarWrongState = -429;  // the troop's state does not allow the command
inline constexpr int32_t kRetWarNotYet = -430;      // a revival before the troop's time
inline constexpr int32_t kRetWarNoAsk = -431;       // a replace answer without a question before it

// The held areas of an alliance as bits (bit n for area n); 0 before any war.
int64_t HeldAreaBits(GameWorld& world, int64_t allyId);

class AllianceWar {
 public:
  struct Settings {
    // The war starts every game day at this second after 00:00 UTC+8 and lasts an hour.
    int64_t startSecondOfDay = 20 * 3600;
    // Each side's strength at the war's start; a troop reaching the enemy base takes this much of it.
    int32_t sideStrength = 1000;
    int32_t baseDamage = 250;
    // Seconds a fallen troop waits before it can be revived (the last ten of them hidden by the client).
    int64_t fallenSeconds = 30;
    // The battle that two troops' fight plays on (its map and turn limit).
    int64_t battleId = 102;
    // Score of a fight won and of damage done to a base.
    int32_t fightScore = 10;
    // The war shop's currency a troop of the side that holds the area earns beyond its score.
    int32_t winnerCurrency = 50;
  };
  AllianceWar(std::shared_ptr<const CsvFolderTables> tables, std::shared_ptr<ServerFights> fights, Settings settings,
              std::function<bool(int64_t)> isOnline);

  // The start of the war that `now` belongs to: today's while it has not ended, else tomorrow's.
  int64_t StartTime(int64_t now) const;

  core::Status Serve(CommandContext& c, int32_t func);
  // Ahead of every command: the player's server record names the war's start.
  core::Status KeepSchedule(CommandContext& c);
  // Moves the war on to the clock's time in half-second steps (attackers at phase 1, marches, fights, closes);
  // pushes go to the areas' viewers and troops' owners.
  core::Status Step(CommandContext& c);
  // True when a step is due (cheap: no world access), for the pump between commands.
  bool StepDue() const;

  // The war's state and course (AllianceWar.cpp; its command handlers reach it too).
  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

// Family 3250's requests and the schedule's hook.
void RegisterAllianceWarCommands(CommandTable& table, std::shared_ptr<AllianceWar> war);

}  // namespace devstack
