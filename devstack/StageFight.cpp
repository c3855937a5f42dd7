// Stage fights on the stack: issuing them and checking what the client reports.
#include "devstack/StageFight.h"

#include <random>

#include "core/Logger.h"
#include "engine/crypto/Digest.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/FightDocument.h"

namespace devstack {
namespace {

using core::Value;
namespace battle = game::battle;

// The pointer is borrowed from `map`, so it is good only while that value lives unchanged. A value
// that is no map gives null, just as a missing key does, which spares the callers a check of their
// own.
const Value* Member(const Value& map, const char* key) {
  return map.IsMap() ? map.AsMap().Get(core::MapKey(key)) : nullptr;
}

// `out` is written only on success: a missing member, a non-integral one or a failed conversion
// leaves it as it was.
bool IntMember(const Value& map, const char* key, int64_t* out) {
  const Value* v = Member(map, key);
  if (!v || !v->IsIntegral()) return false;
  core::Result<int64_t> n = v->ToInt64();
  if (!n) return false;
  *out = n.value();
  return true;
}

}  // namespace

StageFight::StageFight(const battle::BattleTables* tables, StageFightSettings settings, std::function<uint64_t()> draw)
    : tables_(tables), settings_(std::move(settings)), draw_(std::move(draw)) {
  if (!draw_) {
    // The device sits behind a shared_ptr because std::function needs a copyable callable and
    // std::random_device cannot be copied.
    draw_ = [device = std::make_shared<std::random_device>()]() {
      return (static_cast<uint64_t>((*device)()) << 32) ^ static_cast<uint64_t>((*device)());
    };
  }
}

core::Result<Value> StageFight::Begin(const StageFightSetup& setup) {
  // The groups are parsed here only to refuse bad ones. Report() parses them again and takes the
  // values unchecked, so this must pass before the fight is stored. A refusal leaves an earlier
  // open fight in place.
  auto own = battle::ReadGroup(setup.ownTeam, "leftActors");
  if (!own) return core::Fail(own.error());
  if (!setup.waves.IsList()) return core::Fail("rightActors: expected a list of wave groups");
  for (size_t i = 0; i < setup.waves.AsList().size(); ++i) {
    auto wave = battle::ReadGroup(setup.waves.AsList()[i], "rightActors" + std::to_string(i));
    if (!wave) return core::Fail(wave.error());
  }
  OpenFight fight;
  fight.setup = setup;
  // The seed takes the first draw and the check value the second, an order a scripted `draw` has
  // to follow. The remainder runs from 0 to 2147483645, so adding 1 gives 1 to 2147483646.
  fight.seed = draw_();
  // A positive 31-bit value: the client keeps it in its int store.
  fight.checkValue = static_cast<int64_t>(draw_() % 2147483646u) + 1;

  Value reply = Value::MakeMap();
  core::ValueMap& m = reply.AsMap();
  m.Set("func", Value(int64_t{battle::keys::kStageFightFunc}));
  m.Set("battleId", Value(setup.battleId));
  m.Set("num", Value(fight.checkValue));
  // Decimal text: a 64-bit seed does not survive a JSON number.
  m.Set("seed", Value(std::to_string(fight.seed)));
  m.Set("leftActors", setup.ownTeam.CloneDeep());
  // The count tells how many numbered keys follow: two waves give rightActors0 and rightActors1.
  m.Set("rightActorCount", Value(static_cast<int64_t>(setup.waves.AsList().size())));
  for (size_t i = 0; i < setup.waves.AsList().size(); ++i) {
    m.Set("rightActors" + std::to_string(i), setup.waves.AsList()[i].CloneDeep());
  }
  // One slot per player: a fight still open is overwritten, and its check value goes with it.
  open_[setup.playerId] = std::move(fight);
  return reply;
}

// Refusals down to the reading of the inputs leave the fight open, so a corrected report can still
// follow; from the erase on, the fight is spent whatever the verdict.
StageFight::Verdict StageFight::Report(int64_t playerId, const Value& command) {
  Verdict verdict;
  int64_t func = 0;
  const Value* digest = Member(command, "m");
  // Reading stops at the first bad field, so after this refusal the other verdict fields may be
  // only partly filled; callers look at `ret` first.
  if (!IntMember(command, "func", &func) || func != battle::keys::kReportFunc ||
      !IntMember(command, "star", &verdict.star) || !IntMember(command, "battleId", &verdict.battleId) ||
      !IntMember(command, "result", &verdict.result) || !digest || !digest->IsString()) {
    verdict.ret = kBadReport;
    return verdict;
  }
  auto found = open_.find(playerId);
  if (found == open_.end() || found->second.setup.battleId != verdict.battleId) {
    core::Logger::LogWarning("stage fight report refused: no open fight " + std::to_string(verdict.battleId) +
                             " for player " + std::to_string(playerId));
    verdict.ret = kUnknownFight;
    return verdict;
  }
  std::vector<battle::EngineInput> inputs;
  // A report without the list counts as one with no inputs; only a list that is present but
  // unreadable is refused.
  if (const Value* logged = Member(command, battle::keys::kReportInputs)) {
    auto read = battle::ReadEngineInputs(*logged);
    if (!read) {
      core::Logger::LogWarning("stage fight report refused: " + read.error());
      verdict.ret = kBadReport;
      return verdict;
    }
    inputs = std::move(read.value());
  }
  // One report per fight, whatever it says: a resent or forged one finds the fight closed.
  const OpenFight fight = std::move(found->second);
  // The record was moved to a local first, since erasing invalidates `found` and the checks below
  // still need the setup, seed and check value.
  open_.erase(found);

  const bool possible = (verdict.result == 0 && verdict.star >= 1 && verdict.star <= 3) ||
                        ((verdict.result == 1 || verdict.result == 2) && verdict.star == 0);
  // The numbers are joined as decimal text without separators: 3 stars, battle 1201, result 0 and
  // check value 77 give the prefix followed by 31201077. The check value comes from the open
  // fight, not from the report.
  const std::string expected =
      engine::crypto::Md5Hex(settings_.digestPrefix + std::to_string(verdict.star) + std::to_string(verdict.battleId) +
                             std::to_string(verdict.result) + std::to_string(fight.checkValue));
  if (!possible || digest->AsString() != expected) {
    core::Logger::LogWarning("stage fight report refused: bad report for fight " + std::to_string(verdict.battleId));
    verdict.ret = kBadReport;
    return verdict;
  }
  // Only an automatic fight is played again; it needs the same seed, teams and frame length the
  // fight was started with, plus the reported inputs.
  if (fight.setup.autoBattle) {
    battle::FightInput input;
    input.battleId = fight.setup.battleId;
    input.seed = fight.seed;
    input.autoBattle = 1;
    input.frameSeconds = settings_.frameSeconds;
    input.maxFrames = settings_.maxFrames;
    input.reportCheckValue = fight.checkValue;
    input.digestPrefix = settings_.digestPrefix;
    input.inputs = std::move(inputs);
    input.ownTeam = battle::ReadGroup(fight.setup.ownTeam, "leftActors").value();
    for (const Value& wave : fight.setup.waves.AsList()) input.waves.push_back(battle::ReadGroup(wave, "wave").value());
    battle::FightRecorder recorder;
    recorder.quiet = true;
    battle::BattleEngine engine(tables_, &recorder);
    battle::SetUpFight(engine, input, tables_);
    // The cap ends a fight that never reaches a result: 2000000 frames of 0.02 s are 40000 seconds
    // of fight time. Reaching it without a result is refused below.
    for (int64_t frame = 0; !engine.resultSent && frame < input.maxFrames; ++frame) {
      battle::StepFrame(engine, input.frameSeconds);
    }
    // Result and stars must both agree: a reported 0/3 against a re-run 0/2 is refused, although
    // both are victories.
    if (!engine.resultSent || engine.lastResult != verdict.result || engine.lastStar != verdict.star) {
      core::Logger::LogWarning("stage fight report refused: outcome differs from the fight of " +
                               std::to_string(verdict.battleId) + " (reported " + std::to_string(verdict.result) + "/" +
                               std::to_string(verdict.star) + ", re-run " + std::to_string(engine.lastResult) + "/" +
                               std::to_string(engine.lastStar) + ")");
      verdict.ret = kWrongOutcome;
      return verdict;
    }
  }
  verdict.ret = kAccepted;
  return verdict;
}

}  // namespace devstack
