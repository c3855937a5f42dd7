// The headless fight: reading a fight document, running it frame by frame, and writing the output document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "game/battle/BattleEngine.h"
#include "game/battle/BattleTables.h"

namespace game::battle {

struct FightInput {
  int64_t battleId = 0;
  uint64_t seed = 0;
  int64_t autoBattle = 1;
  float frameSeconds = 0.02f;
  int64_t maxFrames = 2000000;
  int64_t stageProgress = 0;
  int64_t stageProgressAlt = 0;
  int64_t reportCheckValue = 0;
  std::string digestPrefix = "x";
  std::vector<Actor> ownTeam;
  std::vector<std::vector<Actor>> waves;
  std::vector<EngineInput> inputs;  // applied before the steps they name
  ValueTables tables;
};

// A report's engine inputs: a list of at most kMaxEngineInputs (step, kind, value) integer triples of known kinds,
// steps not decreasing.
core::Result<std::vector<EngineInput>> ReadEngineInputs(const core::Value& list);

// Malformed documents are errors naming the place (`ownTeam[2].hp: ...`), never a crash.
core::Result<FightInput> ReadFight(std::string_view json);
core::Result<FightInput> ReadFightValue(const core::Value& document);
core::Result<Actor> ReadActor(const core::Value& record, const std::string& where);
// A list of actor records (a team, a wave); the first bad one is the error, named `where[i]`.
core::Result<std::vector<Actor>> ReadGroup(const core::Value& list, const std::string& where);
// A seed as a JSON integer or a decimal or 0x-hex string.
core::Result<uint64_t> ReadSeed(const core::Value& value);

core::Value RecordToValue(const DisplayRecord& record);

// Collects what a fight hands outside: every record group as JSON values, and the report text.
class FightRecorder : public BattleHost {
 public:
  void QueueTurnRecords(std::span<DisplayRecord* const> records) override;
  void SendCommand(const std::string& text) override { report = text; }
  void Log(BattleLogLevel level, std::string_view text) override;

  core::Value groups = core::Value::MakeList();
  std::optional<std::string> report;
  bool quiet = false;
};

// The output document of a fight that has run (or stopped at its frame bound).
core::Value BuildOutput(const BattleEngine& engine, const core::Value& recordGroups,
                        const std::optional<std::string>& report, int64_t frames);

// Prepares an engine with the document's settings and starts the fight as the scene would leave it ready; the
// tables are the document's unless others are given.
void SetUpFight(BattleEngine& engine, const FightInput& input, const BattleTables* tables = nullptr);
// One frame of the headless scene: resume after a boss show, advance clock and timer, run the engine's hook.
void StepFrame(BattleEngine& engine, float dt);
// The whole fight; returns the output document.
core::Value RunFight(const FightInput& input, bool quiet = false);

}  // namespace game::battle
