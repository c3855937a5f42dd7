// The stack's side of a client-computed stage fight: the 1101 reply that starts it with a seed and a fresh check
// value, and the checks on its 1102 report (only for a fight it started, only once, re-run with the inputs it lists).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/Result.h"
#include "core/Value.h"
#include "game/battle/BattleTables.h"

namespace devstack {

struct StageFightSetup {
  int64_t playerId = 0;
  int64_t battleId = 0;
  core::Value ownTeam;     // list of actor records ("leftActors")
  core::Value waves;       // list of wave groups ("rightActors" + index)
  bool autoBattle = true;  // the fight is played on auto, so the stack can compute its result too
};

struct StageFightSettings {
  // The digest prefix the client uses; a setting whose default is the protocol's value.
  std::string digestPrefix = "x";
  float frameSeconds = 0.02f;
  int64_t maxFrames = 2000000;
};

class StageFight {
 public:
  // Answers of Report(): 0 accepted; negative refusals.
  static constexpr int64_t kAccepted = 0;
  static constexpr int64_t kUnknownFight = -1;  // no open fight for the player and stage (or already reported)
  static constexpr int64_t kBadReport = -2;     // malformed, impossible outcome or wrong digest
  static constexpr int64_t kWrongOutcome = -3;  // the re-run of an automatic fight disagrees

  struct Verdict {
    int64_t ret = kUnknownFight;
    int64_t star = 0;
    int64_t result = 0;
    int64_t battleId = 0;
  };

  // `draw` gives the seeds and check values (default: the system's entropy source).
  StageFight(const game::battle::BattleTables* tables, StageFightSettings settings = {},
             std::function<uint64_t()> draw = {});

  // The 1101 reply; the fight stays open for the player until its report (a new one replaces it).
  core::Result<core::Value> Begin(const StageFightSetup& setup);
  // A 1102 command from the player, as parsed JSON.
  Verdict Report(int64_t playerId, const core::Value& command);
  bool HasOpenFight(int64_t playerId) const { return open_.count(playerId) != 0; }
  // Closes the player's open fight unreported; false when none was open.
  bool Close(int64_t playerId) { return open_.erase(playerId) != 0; }

 private:
  struct OpenFight {
    StageFightSetup setup;
    uint64_t seed = 0;
    int64_t checkValue = 0;
  };

  const game::battle::BattleTables* tables_;
  StageFightSettings settings_;
  std::function<uint64_t()> draw_;
  std::map<int64_t, OpenFight> open_;
};

}  // namespace devstack
