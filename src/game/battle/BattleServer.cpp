// BattleServer: by-name members over Value arguments, the shared store round trip and the scene calls.
#include "game/battle/BattleServer.h"

#include "core/Logger.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/FightDocument.h"

namespace game::battle {
namespace {

using core::Value;

// Accepts a bool or an integer, where non-zero is true. Other kinds are refused and leave the
// output as it was, as in the two readers below.
bool ArgBool(std::span<const Value> args, size_t i, bool* out) {
  if (i >= args.size()) return false;
  if (args[i].IsBool()) {
    *out = args[i].AsBool();
    return true;
  }
  if (args[i].IsIntegral()) {
    *out = args[i].ToInt64().value_or(0) != 0;
    return true;
  }
  return false;
}

bool ArgInt(std::span<const Value> args, size_t i, int64_t* out) {
  if (i >= args.size()) return false;
  core::Result<int64_t> v = args[i].ToInt64();
  if (!v) return false;
  *out = v.value();
  return true;
}

// The IsNumber test comes first, so a value of another kind is refused before any conversion is
// tried.
bool ArgFloat(std::span<const Value> args, size_t i, float* out) {
  if (i >= args.size() || !args[i].IsNumber()) return false;
  core::Result<double> v = args[i].ToDouble();
  if (!v) return false;
  *out = static_cast<float>(v.value());
  return true;
}

// Lets a table entry log and return in one statement. The caller gets an empty Value, the same
// result as from a member that returns nothing.
Value BadArguments(std::string_view member) {
  core::Logger::LogError("BattleServer." + std::string(member) + ": bad arguments");
  return Value();
}

Value IntList(const std::vector<int64_t>& values) {
  Value list = Value::MakeList();
  for (int64_t v : values) list.AsList().push_back(Value(v));
  return list;
}

}  // namespace

// Adapter between the engine's callbacks and the server's host: actors and records are turned into
// Values here, so the scene receives data and no engine pointers. The host is borrowed, not owned.
class BattleServer::EngineHost final : public BattleHost {
 public:
  explicit EngineHost(BattleServerHost* host) : host_(host) {}

  void BeginBattle(const BattleEngine& engine) override {
    int64_t beginValue = 0;
    Value player = host_->GetObject(keys::kPlayerRecord);
    if (player.IsMap()) {
      // A player record without this key, or with a value that does not convert, gives 0 silently;
      // only a missing record is logged.
      if (const Value* v = player.AsMap().Get(core::MapKey(keys::kBeginValue))) beginValue = v->ToInt64().value_or(0);
    } else {
      core::Logger::LogWarning("BattleServer.StartBattle: no player record, begin value 0");
    }
    // The scene receives these by position, so their order is part of the call's contract.
    std::vector<Value> args = {GroupToValue(engine.ownTeam),
                               GroupToValue(engine.enemyWave),
                               Value(engine.shared.autoBattle > 0),
                               Value(engine.battleId),
                               Value(engine.waveCount),
                               Value(int64_t{255}),
                               Value(beginValue),
                               Value(int64_t{0})};
    host_->CallScene("BeginBattle", std::move(args), 0.0f);
  }
  void ShowNewWave(const BattleEngine& engine, size_t) override {
    host_->CallScene("ShowNewWave", {GroupToValue(engine.enemyWave)}, 0.0f);
  }
  void QueueTurnRecords(std::span<DisplayRecord* const> records) override {
    Value group = Value::MakeList();
    // Converted during the call, since the engine clears its list right afterwards and the records
    // belong to its pool.
    for (const DisplayRecord* record : records) group.AsList().push_back(RecordToValue(*record));
    host_->CallScene("QueueTurnRecords", {group}, 0.0f);
  }
  void ShowWaiting(float seconds, bool showContent) override { host_->ShowWaiting(seconds, showContent); }
  void SendCommand(const std::string& text) override { host_->SendComman(text); }
  void CallSelfLater(std::string_view member, float delaySeconds) override { host_->CallSelf(member, delaySeconds); }
  bool Reconnecting() const override { return host_->Reconnecting(); }

 private:
  BattleServerHost* host_;
};

// The engine receives a pointer to engineHost_, so that member must be initialised first. The
// order of declaration in the class decides this, not the order written here.
BattleServer::BattleServer(const BattleTables* tables, BattleServerHost* host)
    : host_(host), engineHost_(std::make_unique<EngineHost>(host)), engine_(tables, engineHost_.get()) {}

// Defined here because the unique_ptr needs the complete EngineHost type to delete it.
BattleServer::~BattleServer() = default;

// The table is built on the first call and has static storage, so the returned span stays valid.
// Each entry checks and unpacks its arguments before it touches the server.
std::span<const BattleServer::MemberEntry> BattleServer::Members() {
  static const MemberEntry kMembers[] = {
      {"OnPanelInit",
       [](BattleServer& s, std::span<const Value>) {
         s.OnPanelInit();
         return Value();
       }},
      {"OnPanelShow", [](BattleServer&, std::span<const Value>) { return Value(); }},
      {"OnPanelHide", [](BattleServer&, std::span<const Value>) { return Value(); }},
      {"OnPanelTick",
       [](BattleServer& s, std::span<const Value> a) {
         float dt = 0;
         if (!ArgFloat(a, 0, &dt)) return BadArguments("OnPanelTick");
         s.OnPanelTick(dt);
         return Value();
       }},
      {"StartBattle",
       [](BattleServer& s, std::span<const Value> a) {
         // (ownTeam, waveList, battleId[, seed]): the seed of the 1101 reply, as an integer or decimal text.
         int64_t id = 0;
         if (a.size() < 3 || !ArgInt(a, 2, &id)) return BadArguments("StartBattle");
         // Without a fourth argument the random stream simply continues from its present state.
         if (a.size() >= 4) {
           core::Result<uint64_t> seed = ReadSeed(a[3]);
           if (!seed) return BadArguments("StartBattle");
           // Seeded before the fight is set up, so that any draw made while starting already comes
           // from this seed. An unreadable seed rejects the call with the stream unchanged, but a
           // seed that was read stays set even if the groups are then refused.
           s.Seed(seed.value());
         }
         return Value(s.StartBattle(a[0], a[1], id));
       }},
      {"SetPaused",
       [](BattleServer& s, std::span<const Value> a) {
         bool v = false;
         if (!ArgBool(a, 0, &v)) return BadArguments("SetPaused");
         s.SetPaused(v);
         return Value();
       }},
      {"SetStopped",
       [](BattleServer& s, std::span<const Value> a) {
         bool v = false;
         if (!ArgBool(a, 0, &v)) return BadArguments("SetStopped");
         s.SetStopped(v);
         return Value();
       }},
      {"WaitSceneReady",
       [](BattleServer& s, std::span<const Value>) {
         s.WaitSceneReady();
         return Value();
       }},
      {"SkipToEnd",
       [](BattleServer& s, std::span<const Value>) {
         s.SkipToEnd();
         return Value();
       }},
      {"FinalActors", [](BattleServer& s, std::span<const Value>) { return s.FinalActors(); }},
      {"QueueRageSkill",
       [](BattleServer& s, std::span<const Value> a) {
         int64_t v = 0;
         if (!ArgInt(a, 0, &v)) return BadArguments("QueueRageSkill");
         s.QueueRageSkill(v);
         return Value();
       }},
      {"QueueComboSkill",
       [](BattleServer& s, std::span<const Value> a) {
         int64_t v = 0;
         if (!ArgInt(a, 0, &v)) return BadArguments("QueueComboSkill");
         s.QueueComboSkill(v);
         return Value();
       }},
      {"FillRage",
       [](BattleServer& s, std::span<const Value> a) {
         int64_t v = 0;
         if (!ArgInt(a, 0, &v)) return BadArguments("FillRage");
         s.FillRage(v);
         return Value();
       }},
      {"FillComboEnergy",
       [](BattleServer& s, std::span<const Value> a) {
         int64_t v = 0;
         if (!ArgInt(a, 0, &v)) return BadArguments("FillComboEnergy");
         s.FillComboEnergy(v);
         return Value();
       }},
      {"ChangeHp",
       [](BattleServer& s, std::span<const Value> a) {
         // The actor by its position, or an actor record carrying one.
         int64_t position = 0, amount = 0;
         if (!a.empty() && a[0].IsMap()) {
           const Value* p = a[0].AsMap().Get(core::MapKey(keys::kPosition));
           // A record without a position leaves 0 here, which ChangeHp answers with 0 instead of
           // an argument error.
           if (p) position = p->ToInt64().value_or(0);
         } else if (!ArgInt(a, 0, &position)) {
           return BadArguments("ChangeHp");
         }
         if (!ArgInt(a, 1, &amount)) return BadArguments("ChangeHp");
         return Value(s.ChangeHp(position, amount));
       }},
  };
  return kMembers;
}

// Exact, case-sensitive match by linear search. An unknown name gives an empty Value and no log
// line, so a misspelt member looks to the caller like one without a result.
Value BattleServer::Call(std::string_view member, std::span<const Value> args) {
  for (const MemberEntry& entry : Members()) {
    if (member == entry.name) return entry.call(*this, args);
  }
  return Value();
}

// Copies the shared store into the engine, with 0 for absent keys. It has to precede engine calls
// that depend on these values, or they would work with those of the previous call. rightAutoBattle
// is not read from the store and keeps the engine's own value.
void BattleServer::Pull() {
  SharedValues& s = engine_.shared;
  s.battleWaitTimer = host_->GetFloat(keys::kBattleWaitTimer, 0.0f);
  s.battleClock = host_->GetFloat(keys::kBattleClock, 0.0f);
  s.autoBattle = host_->GetInt(keys::kAutoBattle, 0);
  s.sceneReady = host_->GetInt(keys::kSceneReady, 0);
  s.stageProgress = host_->GetInt(keys::kStageProgress, 0);
  s.stageProgressAlt = host_->GetInt(keys::kStageProgressAlt, 0);
  s.reportCheckValue = host_->GetInt(keys::kReportCheckValue, 0);
  s.battleFlagA = host_->GetInt(keys::kBattleFlagA, 0);
  s.battleFlagB = host_->GetInt(keys::kBattleFlagB, 0);
}

// Writes back four values only; the clock, the scene flag, the stage progress and the report value
// travel from the store to the engine and never back.
void BattleServer::Push() {
  const SharedValues& s = engine_.shared;
  host_->SetFloat(keys::kBattleWaitTimer, s.battleWaitTimer);
  host_->SetInt(keys::kAutoBattle, s.autoBattle);
  host_->SetInt(keys::kBattleFlagA, s.battleFlagA);
  host_->SetInt(keys::kBattleFlagB, s.battleFlagB);
}

void BattleServer::OnPanelInit() {
  engine_.OnPanelInit();
}

// The engine works on a copy between Pull and Push. Whatever a host callback writes to the four
// pushed keys during the tick is overwritten at its end.
void BattleServer::OnPanelTick(float dt) {
  Pull();
  engine_.OnPanelTick(dt);
  Push();
}

// Reads every group completely before it touches the engine, so a bad record returns false and
// leaves the present fight as it was.
bool BattleServer::StartBattle(const Value& ownTeam, const Value& waveList, int64_t battleId) {
  auto group = [](const Value& list, const std::string& where) -> core::Result<std::vector<Actor>> {
    if (!list.IsList()) return core::Fail(where + ": expected a list of actor records");
    std::vector<Actor> out;
    for (size_t i = 0; i < list.AsList().size(); ++i) {
      // The path grows with the nesting, so an error can name the exact record: the third actor of
      // the second wave is read as waveList[1][2].
      core::Result<Actor> actor = ReadActor(list.AsList()[i], where + "[" + std::to_string(i) + "]");
      if (!actor) return core::Fail(actor.error());
      out.push_back(std::move(actor.value()));
    }
    return out;
  };
  core::Result<std::vector<Actor>> own = group(ownTeam, "ownTeam");
  if (!own) {
    core::Logger::LogError("BattleServer.StartBattle: " + own.error());
    return false;
  }
  std::vector<std::vector<Actor>> waves;
  if (!waveList.IsList()) {
    core::Logger::LogError("BattleServer.StartBattle: waveList: expected a list of groups");
    return false;
  }
  for (size_t i = 0; i < waveList.AsList().size(); ++i) {
    core::Result<std::vector<Actor>> wave = group(waveList.AsList()[i], "waveList[" + std::to_string(i) + "]");
    if (!wave) {
      core::Logger::LogError("BattleServer.StartBattle: " + wave.error());
      return false;
    }
    waves.push_back(std::move(wave.value()));
  }
  // Done only once all input has been accepted; the engine then takes over the actors by move, and
  // the local groups must not be used afterwards.
  Pull();
  engine_.StartBattle(std::move(own.value()), std::move(waves), battleId);
  Push();
  return true;
}

void BattleServer::SetPaused(bool paused) {
  engine_.SetPaused(paused);
}
void BattleServer::SetStopped(bool stopped) {
  engine_.SetStopped(stopped);
}

void BattleServer::WaitSceneReady() {
  Pull();
  engine_.WaitSceneReady();
  Push();
}

// The whole remaining fight runs between one Pull and one Push. The engine restores autoBattle
// before it returns, so Push stores the value that was pulled.
void BattleServer::SkipToEnd() {
  Pull();
  engine_.SkipToEnd();
  Push();
}

// No Pull or Push around the queue and fill calls: the engine's checks for them use the actors and
// the queue, not the shared values.
void BattleServer::QueueRageSkill(int64_t position) {
  engine_.QueueRageSkill(position);
}
void BattleServer::QueueComboSkill(int64_t position) {
  engine_.QueueComboSkill(position);
}
// Takes a charId, unlike the queue calls, which take a position, and reaches only the own side. An
// id that is not found changes nothing.
void BattleServer::FillRage(int64_t charId) {
  engine_.FillRage(charId);
}
void BattleServer::FillComboEnergy(int64_t charId) {
  engine_.FillComboEnergy(charId);
}

// Valid positions are 1 to 6 and 11 to 16; others, and empty slots, give 0. Position 13 becomes
// slot index 2 of the enemy side.
int64_t BattleServer::ChangeHp(int64_t position, int64_t amount) {
  const int64_t slot = position % 10 - 1;
  // The slot test alone rejects 7 to 10 but would let 21 through as slot 0, which is why the upper
  // bound on the position is tested too.
  if (slot < 0 || slot > 5 || position < 1 || position > 16) return 0;
  Actor* actor =
      position > 9 ? engine_.enemyActors[static_cast<size_t>(slot)] : engine_.ownActors[static_cast<size_t>(slot)];
  return actor ? BattleEngine::ChangeHp(*actor, amount) : 0;
}

// Builds a detached map of the actor, so later changes in the fight do not show in a value already
// handed to the scene.
Value BattleServer::ActorToValue(const Actor& actor) {
  Value out = Value::MakeMap();
  core::ValueMap& m = out.AsMap();
  const std::pair<const char*, int64_t> ints[] = {
      {keys::kCharId, actor.charId},
      {keys::kPosition, actor.position},
      {keys::kHp, actor.hp},
      {keys::kMaxHp, actor.maxHp},
      {keys::kRage, actor.rage},
      {keys::kComboEnergy, actor.comboEnergy},
      {keys::kLevel, actor.level},
      {keys::kActionState, actor.actionState},
      {keys::kExtraActionSkill, actor.extraActionSkill},
      {keys::kExtraActionLevel, actor.extraActionLevel},
      {keys::kUseAlternateNext, actor.useAlternateNext},
      {keys::kNormalSkillId, actor.normalSkillId},
      {keys::kAlternateSkillId, actor.alternateSkillId},
      {keys::kAlternateSkillLevel, actor.alternateSkillLevel},
      {keys::kRageSkillId, actor.rageSkillId},
      {keys::kRageSkillLevel, actor.rageSkillLevel},
      {keys::kComboSkillId, actor.comboSkillId},
      {keys::kComboSkillLevel, actor.comboSkillLevel},
      {keys::kExtraAttribute, actor.extraAttribute},
  };
  for (const auto& [key, value] : ints) m.Set(key, Value(value));
  // The keys carry the numbers 1 to 9, matching the array index; element 0 is not exported.
  for (int k = 1; k <= 9; ++k) {
    m.Set(std::string(keys::kAttributePrefix) + std::to_string(k), Value(actor.attribute[static_cast<size_t>(k)]));
  }
  m.Set(keys::kStartBuffIds, IntList(actor.startBuffIds));
  m.Set(keys::kStartBuffLevels, IntList(actor.startBuffLevels));
  m.Set(keys::kComboPartnerIds, IntList(actor.comboPartnerIds));
  // Partners by position: the records themselves would make the clone a cycle.
  std::vector<int64_t> partners;
  for (const Actor* p : actor.comboPartners) partners.push_back(p->position);
  m.Set(keys::kComboPartners, IntList(partners));
  // Buffs form a map under their buffKey, not a list, and each entry carries just the buff's id
  // and its remaining turns.
  Value buffs = Value::MakeMap();
  for (const BuffInstance* buff : actor.buffs) {
    Value b = Value::MakeMap();
    b.AsMap().Set(keys::kBuffId, Value(buff->buffId));
    b.AsMap().Set(keys::kTurnsLeft, Value(buff->turnsLeft));
    buffs.AsMap().Set(core::MapKey(buff->buffKey), b);
  }
  m.Set(keys::kBuffs, buffs);
  return out;
}

// Reads the stores that hold the actors, not the slot arrays, which can contain null. Own actors
// come first, then those of the current wave; earlier waves are not included.
Value BattleServer::FinalActors() const {
  const BattleEngine& e = engine_;
  Value list = Value::MakeList();
  auto add = [&list](const std::vector<Actor>& group) {
    for (const Actor& actor : group) {
      Value entry = Value::MakeMap();
      entry.AsMap().Set(keys::kPosition, Value(actor.position));
      entry.AsMap().Set(keys::kHp, Value(actor.hp));
      entry.AsMap().Set(keys::kRage, Value(actor.rage));
      entry.AsMap().Set(keys::kComboEnergy, Value(actor.comboEnergy));
      list.AsList().push_back(entry);
    }
  };
  add(e.ownStore);
  // The bound covers a fight without waves or with the wave index past the last one; the list then
  // holds the own actors alone.
  if (e.currentWave < e.waveStore.size()) add(e.waveStore[e.currentWave]);
  return list;
}

// Dereferences every pointer, so the group must hold no nulls. The slot arrays ownActors and
// enemyActors, which may have gaps, do not qualify.
Value BattleServer::GroupToValue(const std::vector<Actor*>& group) {
  Value list = Value::MakeList();
  for (const Actor* actor : group) list.AsList().push_back(ActorToValue(*actor));
  return list;
}

}  // namespace game::battle
