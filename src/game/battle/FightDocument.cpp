// Fight documents in and out, and the headless frame loop that stands in for the battle scene.
#include "game/battle/FightDocument.h"

#include <cmath>

#include "core/Json.h"
#include "core/Logger.h"
#include "game/battle/BattleKeys.h"

namespace game::battle {
namespace {

using core::Fail;
using core::Result;
using core::Value;

// Takes the value as a map without a test, so callers check IsMap first. Null means the key is
// missing.
const Value* Member(const Value& map, std::string_view key) {
  return map.AsMap().Get(core::MapKey(key));
}

// A missing key and an explicit null both give the fallback, while a value of the wrong type or
// size is an error. `where` is the path that leads the message, as in "fight.battleId: expected an
// integer".
Result<int64_t> IntField(const Value& map, std::string_view key, int64_t fallback, const std::string& where) {
  const Value* v = Member(map, key);
  if (!v || v->IsNull()) return fallback;
  if (!v->IsIntegral()) return Fail(where + "." + std::string(key) + ": expected an integer, got " + v->DebugString());
  Result<int64_t> n = v->ToInt64();
  if (!n) return Fail(where + "." + std::string(key) + ": integer out of range");
  return n.value();
}

// Missing and null both read as an empty list; `present` lets a caller tell them from a list that
// was given but is empty. One bad item fails the whole list.
Result<std::vector<int64_t>> IntListField(const Value& map, std::string_view key, const std::string& where,
                                          bool* present = nullptr) {
  std::vector<int64_t> out;
  const Value* v = Member(map, key);
  if (present) *present = v && !v->IsNull();
  if (!v || v->IsNull()) return out;
  if (!v->IsList()) return Fail(where + "." + std::string(key) + ": expected a list of integers");
  const core::ValueList& list = v->AsList();
  for (size_t i = 0; i < list.size(); ++i) {
    const Value& item = list[i];
    // An integer that does not fit 64 bits fails here too and gets the same message as an item of
    // another type.
    Result<int64_t> n = item.IsIntegral() ? item.ToInt64() : Result<int64_t>(Fail("not an integer"));
    if (!n) return Fail(where + "." + std::string(key) + "[" + std::to_string(i) + "]: expected an integer");
    out.push_back(n.value());
  }
  return out;
}

}  // namespace

// The first bad record fails the whole group, so a caller gets either every actor in document
// order or an error. That error already carries the index, as in "waves[0][2]", and is passed up
// unchanged.
Result<std::vector<Actor>> ReadGroup(const Value& list, const std::string& where) {
  if (!list.IsList()) return Fail(where + ": expected a list of actor records");
  std::vector<Actor> out;
  const core::ValueList& items = list.AsList();
  out.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    Result<Actor> actor = ReadActor(items[i], where + "[" + std::to_string(i) + "]");
    if (!actor) return Fail(actor.error());
    out.push_back(std::move(actor.value()));
  }
  return out;
}

// Accepts null as 0, an unsigned integer, or a string in decimal or with a 0x prefix. Signs,
// spaces and separators in a string are refused, because each character must be a digit of the
// base.
Result<uint64_t> ReadSeed(const Value& value) {
  if (value.IsNull()) return uint64_t{0};
  if (value.IsIntegral()) {
    if (Result<uint64_t> n = value.ToUInt64()) return n.value();
    return Fail("seed: expected an unsigned 64-bit integer");
  }
  if (!value.IsString()) return Fail("seed: expected an integer or a string");
  std::string_view text = value.AsString();
  unsigned base = 10;
  // The prefix counts only with something after it. A bare "0x" stays in base 10 and is refused at
  // the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return Fail("seed: empty");
  uint64_t out = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return Fail("seed: not a number: " + value.AsString());
    }
    // Tested before multiplying, as unsigned arithmetic would wrap silently. With
    // 1844674407370955161 read so far, a last digit of 5 gives the largest 64-bit value and
    // passes, while 6 lowers the limit by one and fails.
    if (out > (UINT64_MAX - digit) / base) return Fail("seed: out of range");
    // "0x1F" runs through 1 and then 1 * 16 + 15 = 31.
    out = out * base + digit;
  }
  return out;
}

// Reads one actor field by field and stops at the first bad one. Only types are checked, not
// ranges: a missing number becomes 0, and an odd position or hp passes through to the set-up of
// the fight.
Result<Actor> ReadActor(const Value& record, const std::string& where) {
  if (!record.IsMap()) return Fail(where + ": expected an actor record (object)");
  Actor a;
  struct IntSlot {
    const char* key;
    int64_t* field;
  };
  // Pairs each key with the field it fills. The pointers aim into the local actor, so the table is
  // of use only until that actor is returned. A new plain integer field needs just one more row.
  const IntSlot slots[] = {
      {keys::kCharId, &a.charId},
      {keys::kPosition, &a.position},
      {keys::kHp, &a.hp},
      {keys::kMaxHp, &a.maxHp},
      {keys::kRage, &a.rage},
      {keys::kComboEnergy, &a.comboEnergy},
      {keys::kLevel, &a.level},
      {keys::kNormalSkillId, &a.normalSkillId},
      {keys::kAlternateSkillId, &a.alternateSkillId},
      {keys::kAlternateSkillLevel, &a.alternateSkillLevel},
      {keys::kRageSkillId, &a.rageSkillId},
      {keys::kRageSkillLevel, &a.rageSkillLevel},
      {keys::kComboSkillId, &a.comboSkillId},
      {keys::kComboSkillLevel, &a.comboSkillLevel},
      {keys::kExtraAttribute, &a.extraAttribute},
      {keys::kActionState, &a.actionState},
      {keys::kUseAlternateNext, &a.useAlternateNext},
      {keys::kExtraActionSkill, &a.extraActionSkill},
      {keys::kExtraActionLevel, &a.extraActionLevel},
  };
  for (const IntSlot& slot : slots) {
    Result<int64_t> v = IntField(record, slot.key, 0, where);
    if (!v) return Fail(v.error());
    *slot.field = v.value();
  }
  // The keys count from 1 and so do the indexes; index 0 stays 0.
  for (int k = 1; k <= 9; ++k) {
    Result<int64_t> v = IntField(record, std::string(keys::kAttributePrefix) + std::to_string(k), 0, where);
    if (!v) return Fail(v.error());
    a.attribute[static_cast<size_t>(k)] = v.value();
  }
  Result<std::vector<int64_t>> ids = IntListField(record, keys::kStartBuffIds, where);
  if (!ids) return Fail(ids.error());
  a.startBuffIds = std::move(ids.value());
  Result<std::vector<int64_t>> levels = IntListField(record, keys::kStartBuffLevels, where);
  if (!levels) return Fail(levels.error());
  a.startBuffLevels = std::move(levels.value());
  bool present = false;
  Result<std::vector<int64_t>> partners = IntListField(record, keys::kComboPartnerIds, where, &present);
  if (!partners) return Fail(partners.error());
  a.comboPartnerIds = std::move(partners.value());
  // Kept apart from the list itself, so that an actor given an empty partner list differs from one
  // without the key.
  a.hasComboPartnerIds = present;
  return a;
}

Result<FightInput> ReadFight(std::string_view json) {
  Result<Value> document = core::ParseJson(json);
  if (!document) return Fail("fight document: " + document.error());
  return ReadFightValue(document.value());
}

// Checks the document part by part and returns the first error, so no half-read input gets out.
// Missing parts keep the defaults of FightInput or the fallbacks given here. Engine inputs are not
// read here; ReadEngineInputs takes them from a list of their own.
Result<FightInput> ReadFightValue(const Value& document) {
  if (!document.IsMap()) return Fail("fight document: expected an object");
  FightInput input;
  const std::string top = "fight";
  Result<int64_t> battleId = IntField(document, "battleId", 0, top);
  if (!battleId) return Fail(battleId.error());
  input.battleId = battleId.value();
  // A missing seed keeps the default of FightInput, while an explicit null goes through ReadSeed
  // and gives 0.
  if (const Value* seed = Member(document, "seed")) {
    Result<uint64_t> s = ReadSeed(*seed);
    if (!s) return Fail(s.error());
    input.seed = s.value();
  }
  Result<int64_t> autoBattle = IntField(document, "autoBattle", 1, top);
  if (!autoBattle) return Fail(autoBattle.error());
  input.autoBattle = autoBattle.value();
  if (const Value* dt = Member(document, "frameSeconds"); dt && !dt->IsNull()) {
    Result<double> seconds = dt->IsNumber() ? dt->ToDouble() : Result<double>(Fail("not a number"));
    // The bound comes before the cast to float: a double beyond the float range, about 3.4e38, has
    // no defined result there. Zero and negative frame times pass.
    if (!seconds || !std::isfinite(seconds.value()) || std::fabs(seconds.value()) > 1e30) {
      return Fail("frameSeconds: expected a finite number");
    }
    input.frameSeconds = static_cast<float>(seconds.value());
  }
  Result<int64_t> maxFrames = IntField(document, "maxFrames", 2000000, top);
  if (!maxFrames) return Fail(maxFrames.error());
  // Zero is allowed and makes RunFight step no frame at all.
  if (maxFrames.value() < 0) return Fail("maxFrames: must not be negative");
  input.maxFrames = maxFrames.value();

  if (const Value* globals = Member(document, "globals"); globals && !globals->IsNull()) {
    if (!globals->IsMap()) return Fail("globals: expected an object");
    const std::string where = "globals";
    Result<int64_t> a = IntField(*globals, keys::kStageProgress, 0, where);
    Result<int64_t> b = IntField(*globals, keys::kStageProgressAlt, 0, where);
    Result<int64_t> c = IntField(*globals, keys::kReportCheckValue, 0, where);
    // All three values are read first, but only the first error in this order is reported.
    if (!a) return Fail(a.error());
    if (!b) return Fail(b.error());
    if (!c) return Fail(c.error());
    input.stageProgress = a.value();
    input.stageProgressAlt = b.value();
    input.reportCheckValue = c.value();
    if (const Value* prefix = Member(*globals, "digestPrefix"); prefix && !prefix->IsNull()) {
      if (!prefix->IsString()) return Fail("globals.digestPrefix: expected a one-character string");
      const std::string& text = prefix->AsString();
      // One character: one UTF-8 sequence.
      size_t length = text.empty() ? 0 : 1;
      // Counts the first byte and each later one that does not continue a UTF-8 sequence. The two
      // bytes C3 A9 make one character, "ab" makes two and is refused, and an empty string counts
      // 0 and is refused as well.
      for (size_t i = 1; i < text.size(); ++i) length += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
      if (length != 1) return Fail("globals.digestPrefix: expected a one-character string");
      input.digestPrefix = text;
    }
  }
  if (const Value* own = Member(document, "ownTeam"); own && !own->IsNull()) {
    Result<std::vector<Actor>> group = ReadGroup(*own, "ownTeam");
    if (!group) return Fail(group.error());
    input.ownTeam = std::move(group.value());
  }
  // The place in this list is the wave's index, and an empty group still takes up its place.
  if (const Value* waves = Member(document, "waves"); waves && !waves->IsNull()) {
    if (!waves->IsList()) return Fail("waves: expected a list of wave groups");
    const core::ValueList& list = waves->AsList();
    for (size_t i = 0; i < list.size(); ++i) {
      Result<std::vector<Actor>> group = ReadGroup(list[i], "waves[" + std::to_string(i) + "]");
      if (!group) return Fail(group.error());
      input.waves.push_back(std::move(group.value()));
    }
  }
  if (const Value* tables = Member(document, "tables"); tables && !tables->IsNull()) {
    if (!tables->IsMap()) return Fail("tables: expected an object of tables");
    // The shape is checked down to the rows, so a malformed table is reported with its name and
    // row key. The cells themselves are not checked here.
    for (const auto& [name, table] : tables->AsMap()) {
      if (!table.IsMap()) return Fail("tables." + name.ToString() + ": expected an object of rows");
      for (const auto& [row, cells] : table.AsMap()) {
        if (!cells.IsMap()) {
          return Fail("tables." + name.ToString() + "." + row.ToString() + ": expected an object of cells");
        }
      }
    }
    input.tables = ValueTables(*tables);
  }
  return input;
}

// Lists are written even when empty, but single fields only if their setter ran. A field set to 0
// therefore appears in the output, while one that was not set has no key. The three number lists
// run in parallel: entry i of each describes the same shown number.
Value RecordToValue(const DisplayRecord& record) {
  Value out = Value::MakeMap();
  core::ValueMap& map = out.AsMap();
  auto list = [](const std::vector<int64_t>& values) {
    Value v = Value::MakeList();
    core::ValueList& items = v.AsList();
    items.reserve(values.size());
    for (int64_t x : values) items.push_back(Value(x));
    return v;
  };
  map.Set(keys::kTimeMs, Value(record.timeMs));
  map.Set(keys::kTurn, Value(record.turn));
  map.Set(keys::kNumberTargets, list(record.numberTargets));
  map.Set(keys::kNumberAmounts, list(record.numberAmounts));
  map.Set(keys::kNumberKinds, list(record.numberKinds));
  map.Set(keys::kBuffsAdded, list(record.buffsAdded));
  map.Set(keys::kBuffsRemoved, list(record.buffsRemoved));
  map.Set(keys::kBuffsAddedBy, list(record.buffsAddedBy));
  map.Set(keys::kBuffsRemovedBy, list(record.buffsRemovedBy));
  map.Set(keys::kRageChanges, list(record.rageChanges));
  map.Set(keys::kComboChanges, list(record.comboChanges));
  if (record.Has(DisplayRecord::kActorPosition)) map.Set(keys::kActorPosition, Value(record.actorPosition));
  if (record.Has(DisplayRecord::kSkillId)) map.Set(keys::kSkillId, Value(record.skillId));
  if (record.Has(DisplayRecord::kShownBuffId)) map.Set(keys::kShownBuffId, Value(record.shownBuffId));
  if (record.Has(DisplayRecord::kRecordKind)) map.Set(keys::kRecordKind, Value(record.recordKind));
  if (record.Has(DisplayRecord::kBossEffect)) map.Set(keys::kBossEffect, Value(record.bossEffect));
  if (record.Has(DisplayRecord::kPlaceFlag)) map.Set(keys::kPlaceFlag, Value(record.placeFlag));
  if (record.Has(DisplayRecord::kAttackerRevived)) map.Set(keys::kAttackerRevived, Value(record.attackerRevived));
  return out;
}

// Turns the records into values at once and keeps no pointer to them, so the engine may reuse them
// after the call. Each call adds one group, even for an empty span, which keeps the grouping of
// the calls visible in the output.
void FightRecorder::QueueTurnRecords(std::span<DisplayRecord* const> records) {
  Value group = Value::MakeList();
  for (const DisplayRecord* record : records) group.AsList().push_back(RecordToValue(*record));
  groups.AsList().push_back(group);
}

void FightRecorder::Log(BattleLogLevel level, std::string_view text) {
  if (!quiet) BattleHost::Log(level, text);
}

// Reads the state the engine was left in, finished or not. An unfinished fight gives the outcome
// "unfinished", a null result and report, and 0 stars, while turn, wave and actors show where it
// stopped.
Value BuildOutput(const BattleEngine& engine, const Value& recordGroups, const std::optional<std::string>& report,
                  int64_t frames) {
  Value out = Value::MakeMap();
  core::ValueMap& map = out.AsMap();
  const bool ended = engine.resultSent;
  static const char* kOutcomes[] = {"victory", "defeat", "timeout"};
  const int64_t result = engine.lastResult;
  // The range test guards the array index. A finished fight with a result outside 0 to 2 is also
  // named "unfinished", but its number still appears under "result".
  map.Set("outcome", Value(ended && result >= 0 && result <= 2 ? kOutcomes[result] : "unfinished"));
  map.Set("result", ended ? Value(result) : Value());
  map.Set("star", Value(ended ? engine.lastStar : int64_t{0}));
  map.Set("turn", Value(engine.turn));
  map.Set("wave", Value(static_cast<int64_t>(engine.currentWave)));
  map.Set("frames", Value(frames));
  map.Set("report", ended && report ? Value(*report) : Value());
  auto finals = [](const std::vector<Actor>& group) {
    Value list = Value::MakeList();
    for (const Actor& actor : group) {
      // Dropped actors were not placed in the fight, so they are left out here and listed by group
      // and index under "dropped".
      if (actor.dropped) continue;
      Value a = Value::MakeMap();
      core::ValueMap& m = a.AsMap();
      m.Set(keys::kCharId, Value(actor.charId));
      m.Set(keys::kPosition, Value(actor.position));
      m.Set(keys::kHp, Value(actor.hp));
      m.Set(keys::kRage, Value(actor.rage));
      m.Set(keys::kComboEnergy, Value(actor.comboEnergy));
      Value buffs = Value::MakeList();
      for (const BuffInstance* buff : actor.buffs) {
        // Each buff is written as a pair of id and turns left, in the order the actor holds them.
        Value pair = Value::MakeList();
        pair.AsList().push_back(Value(buff->buffId));
        pair.AsList().push_back(Value(buff->turnsLeft));
        buffs.AsList().push_back(pair);
      }
      m.Set(keys::kBuffs, buffs);
      list.AsList().push_back(a);
    }
    return list;
  };
  map.Set("own", finals(engine.ownStore));
  Value waves = Value::MakeList();
  for (const std::vector<Actor>& wave : engine.waveStore) waves.AsList().push_back(finals(wave));
  map.Set("waves", waves);
  Value dropped = Value::MakeList();
  for (const DroppedRecord& d : engine.dropped) {
    Value entry = Value::MakeMap();
    // A negative group number stands for the own team; the others name their wave, so 0 becomes
    // "wave0".
    entry.AsMap().Set("group", Value(d.group < 0 ? std::string("own") : "wave" + std::to_string(d.group)));
    entry.AsMap().Set("index", Value(static_cast<int64_t>(d.index)));
    entry.AsMap().Set("position", Value(d.position));
    dropped.AsList().push_back(entry);
  }
  map.Set("dropped", dropped);
  map.Set("records", recordGroups);
  return out;
}

// Brings an engine to the point where StepFrame can drive it. Tables, seed and shared values go in
// before StartBattle, so that it runs on this fight's data. Tables passed by the caller win over
// the document's; without them the engine is handed a pointer into `input`, which must then
// outlive its use.
void SetUpFight(BattleEngine& engine, const FightInput& input, const BattleTables* tables) {
  engine.SetTables(tables ? tables : &input.tables);
  engine.digestPrefix = input.digestPrefix;
  engine.random.Seed(input.seed);
  // A fresh set of shared values keeps anything from an earlier fight on the same engine out of
  // this one.
  engine.shared = SharedValues{};
  engine.shared.autoBattle = input.autoBattle;
  engine.shared.stageProgress = input.stageProgress;
  engine.shared.stageProgressAlt = input.stageProgressAlt;
  engine.shared.reportCheckValue = input.reportCheckValue;
  engine.StartBattle(input.ownTeam, input.waves, input.battleId);
  engine.ScheduleInputs(input.inputs);
  // What the scene's opening and the ready poll leave behind.
  engine.currentRecord = nullptr;
  // These come after StartBattle so that its own settings cannot replace them.
  engine.shared.battleClock = 0.0f;
  // StepFrame counts this down: with frames of 0.02 seconds it goes 0.03, 0.01 and drops below
  // zero in the third.
  engine.shared.battleWaitTimer = 0.05f;
  engine.paused = false;
  engine.running = true;
  engine.startBuffsPending = true;
}

// Each entry is a list of step, kind and a third integer that is passed on unchecked. The result
// is ordered by step. One bad entry fails the whole list, and the size limit is tested before any
// entry is read.
core::Result<std::vector<EngineInput>> ReadEngineInputs(const Value& list) {
  if (!list.IsList()) return Fail("inputs: expected a list");
  if (list.AsList().size() > kMaxEngineInputs) return Fail("inputs: more than " + std::to_string(kMaxEngineInputs));
  std::vector<EngineInput> out;
  for (size_t i = 0; i < list.AsList().size(); ++i) {
    const Value& entry = list.AsList()[i];
    const std::string where = "inputs[" + std::to_string(i) + "]";
    if (!entry.IsList() || entry.AsList().size() != 3) return Fail(where + ": expected three integers");
    int64_t parts[3] = {0, 0, 0};
    for (size_t k = 0; k < 3; ++k) {
      const Value& part = entry.AsList()[k];
      core::Result<int64_t> n = part.ToInt64();
      // The conversion's result counts only if the value was an integer to begin with.
      if (!part.IsIntegral() || !n) return Fail(where + ": expected three integers");
      parts[k] = n.value();
    }
    EngineInput input{parts[0], parts[1], parts[2]};
    // Steps may repeat but not go back: 3, 3, 7 passes and 3, 2 fails. Comparing with the last
    // accepted entry is enough, since those before it are already in order.
    if (input.step < 0 || (!out.empty() && input.step < out.back().step))
      return Fail(where + ": step " + std::to_string(input.step) + " out of order");
    // The range test relies on the kinds being numbered without gaps from kRageCast to kSkip; a
    // kind added outside these two would be refused.
    if (input.kind < EngineInput::kRageCast || input.kind > EngineInput::kSkip)
      return Fail(where + ": unknown kind " + std::to_string(input.kind));
    out.push_back(input);
  }
  return out;
}

// The clock and the wait timer move before the tick, so the engine sees the time of the frame it
// is working on. Another order would shift what depends on them by one frame.
void StepFrame(BattleEngine& engine, float dt) {
  if (!engine.running) engine.SetStopped(false);
  engine.shared.battleClock = engine.shared.battleClock + dt;
  engine.shared.battleWaitTimer = engine.shared.battleWaitTimer - dt;
  engine.OnPanelTick(dt);
}

// Plays a fight from set-up to output without a scene. It ends when the engine has sent its result
// or the frame limit is reached, so a fight that does not finish still returns.
Value RunFight(const FightInput& input, bool quiet) {
  // Declared before the engine, which holds a pointer to it, and so destroyed after it.
  FightRecorder recorder;
  recorder.quiet = quiet;
  BattleEngine engine(&input.tables, &recorder);
  SetUpFight(engine, input);
  int64_t frames = 0;
  while (!engine.resultSent && frames < input.maxFrames) {
    // Counted before the step, so the total includes the frame that sends the result.
    ++frames;
    StepFrame(engine, input.frameSeconds);
  }
  return BuildOutput(engine, recorder.groups, recorder.report, frames);
}

}  // namespace game::battle
