// Server-run fights: the request, the headless run, the outcome and the stream of start, records and result.
#include "devstack/ServerFight.h"

#include <algorithm>
#include <random>
#include <set>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/StageFights.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/FightDocument.h"
#include "game/rules/CommandIds.h"

namespace devstack {

using core::Value;
namespace bkeys = game::battle::keys;
namespace battle = game::battle;
namespace ReplyFunc = game::rules::ReplyFunc;

namespace {

constexpr int32_t kFightFamily = ReplyFunc::kCB_PvpSystem;
namespace SubFunc = game::rules::SubFunc;
namespace Func = game::rules::Func;
constexpr int32_t kCB_Turns = SubFunc::kCB_PvpBattleReplay, kCB_Start = SubFunc::kCB_PvpBattleStart,
                  kCB_Result = SubFunc::kCB_PvpResult, kCB_Invite = SubFunc::kCB_PvpInvite,
                  kCB_Playback = SubFunc::kCB_PvpBattleUpdate, kCB_NewWave = SubFunc::kCB_PvpNewWave;
// The engine's record that a later wave enters.
constexpr int32_t kNewWaveRecordKind = 8;
constexpr size_t kMaxValueEntries = 64;
constexpr size_t kMaxLineup = 6;
constexpr std::string_view kPartnerId = "partnerId", kPartnerLevel = "level";

core::Result<std::vector<battle::Actor>> ReadGroup(const Value& list, const std::string& where) {
  if (!list.IsList()) return core::Fail(where + ": expected a list of actor records");
  std::vector<battle::Actor> out;
  for (size_t i = 0; i < list.AsList().size(); ++i) {
    auto actor = battle::ReadActor(list.AsList()[i], where + "[" + std::to_string(i) + "]");
    if (!actor) return core::Fail(actor.error());
    out.push_back(std::move(actor.value()));
  }
  return out;
}

Value Ints(const std::vector<int32_t>& values) {
  return IntList(values);
}

Value FamilyReply(int32_t subFunc) {
  return Table({{"func", Value(kFightFamily)}, {"subFunc", Value(subFunc)}});
}

int64_t SideSpeed(const CsvFolderTables& tables, const Value& actors) {
  int64_t speed = 0;
  for (const Value& actor : actors.AsList())
    speed += tables.GetInt(bkeys::kCharTable, std::to_string(IntOf(actor, bkeys::kCharId)), "speed");
  return speed;
}

}  // namespace

std::optional<std::vector<int32_t>> ReadValueList(std::string_view text) {
  std::vector<int32_t> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view part = text.substr(start, comma - start);
    if (part.empty() || part.size() > 10 || out.size() == kMaxValueEntries) return std::nullopt;
    int64_t n = 0;
    for (size_t i = 0; i < part.size(); ++i) {
      const char ch = part[i];
      if (ch == '-' && i == 0 && part.size() > 1) continue;
      if (ch < '0' || ch > '9') return std::nullopt;
      n = n * 10 + (ch - '0');
    }
    if (part[0] == '-') n = -n;
    if (n > INT32_MAX || n < INT32_MIN) return std::nullopt;
    out.push_back(static_cast<int32_t>(n));
    start = comma + 1;
    if (comma == text.size()) break;
  }
  return out;
}

ServerFights::ServerFights(std::shared_ptr<CsvFolderTables> tables, ServerFightSettings settings,
                           std::function<uint64_t()> draw)
    : tables_(std::move(tables)), settings_(settings), draw_(std::move(draw)) {
  if (!draw_) {
    draw_ = [device = std::make_shared<std::random_device>()]() {
      return (static_cast<uint64_t>((*device)()) << 32) ^ static_cast<uint64_t>((*device)());
    };
  }
}

core::Result<FightSide> ServerFights::SideOf(CommandContext& c, int64_t playerId, const std::vector<int32_t>& generals,
                                             int64_t firstPosition, int32_t* refusal) const {
  *refusal = kRetFightNotOwned;
  auto partners = c.world.Records(playerId, kind::Partner);
  if (!partners) return core::Fail(partners.error());
  auto account = c.world.Record(playerId, kind::Account);
  if (!account) return core::Fail(account.error());
  FightSide side;
  side.uid = playerId;
  side.name = account.value().IsMap() && account.value().AsMap().Get(game::rules::account::nickName) &&
                      account.value().AsMap().Get(game::rules::account::nickName)->IsString()
                  ? account.value().AsMap().Get(game::rules::account::nickName)->AsString()
                  : std::string();
  side.level = std::max(1, IntOf(account.value(), game::rules::account::LV));
  side.headIcon = IntOf(account.value(), game::rules::account::headIcon);
  side.actors = Value::MakeList();
  std::set<int32_t> seen;
  for (int32_t id : generals) {
    if (id == 0) continue;  // an empty slot
    const Value* found = nullptr;
    for (const Value& partner : partners.value())
      if (IntOf(partner, kPartnerId) == id) found = &partner;
    if (!found || !seen.insert(id).second || side.actors.AsList().size() == kMaxLineup) {
      core::Logger::LogWarning("game server: fight refused: general " + std::to_string(id) + " is not player " +
                               std::to_string(playerId) + "'s, or comes twice");
      return core::Fail("line-up not the player's");
    }
    const int32_t level = std::max(1, IntOf(*found, kPartnerLevel));
    side.generals.push_back(id);
    side.levels.push_back(level);
    side.actors.AsList().push_back(
        GeneralActor(*tables_, id, level, firstPosition + static_cast<int64_t>(side.actors.AsList().size())));
  }
  if (side.actors.AsList().empty()) return core::Fail("empty line-up");
  *refusal = 0;
  return side;
}

core::Result<FightSide> ServerFights::ListedSide(FightSide side, int32_t* refusal, int64_t firstPosition) const {
  side.actors = Value::MakeList();
  for (size_t i = 0; i < side.generals.size(); ++i)
    side.actors.AsList().push_back(GeneralActor(*tables_, side.generals[i], i < side.levels.size() ? side.levels[i] : 1,
                                                firstPosition + static_cast<int64_t>(i)));
  if (side.actors.AsList().empty()) {
    *refusal = kRetFightNoTarget;
    return core::Fail("the opponent has no line-up");
  }
  return side;
}

core::Status ServerFights::Request(CommandContext& c) {
  const int32_t battleType = c.Int("battleType");
  auto values = ReadValueList(c.Text("value"));
  if (!values) {
    core::Logger::LogWarning("game server: fight refused: \"value\" is not a list of integers");
    c.Error(kRetFightBadValue);
    return {};
  }
  return Start(c, battleType, *values);
}

core::Status ServerFights::Start(CommandContext& c, int32_t battleType, const std::vector<int32_t>& valueList) {
  auto mode = modes_.find(battleType);
  if (mode == modes_.end()) {
    core::Logger::LogWarning("game server: fight of battle type " + std::to_string(battleType) + " refused: no mode");
    c.Error(kRetFightUnknownType);
    return {};
  }
  const std::optional<std::vector<int32_t>> values = valueList;
  const FightMode& m = mode->second;
  std::vector<int32_t> lineup, rest;
  const size_t count = std::min(m.lineupSize, values->size());
  if (m.lineupFirst) {
    lineup.assign(values->begin(), values->begin() + static_cast<std::ptrdiff_t>(count));
    rest.assign(values->begin() + static_cast<std::ptrdiff_t>(count), values->end());
  } else {
    rest = *values;
  }
  int32_t refusal = 0;
  auto plan = m.plan(c, lineup, rest, &refusal);
  if (!plan) {
    core::Logger::LogWarning("game server: fight of battle type " + std::to_string(battleType) +
                             " refused: " + plan.error());
    c.Error(refusal < 0 ? refusal : kRetFightRefused);
    return {};
  }
  return Run(c, battleType, plan.value(), m.settle, {});
}

core::Result<FightEnd> ServerFights::Fight(const FightPlan& p, uint64_t seed, battle::FightRecorder& recorder) const {
  battle::FightInput input;
  input.battleId = p.battleId;
  input.seed = seed;
  input.autoBattle = 1;
  input.frameSeconds = settings_.frameSeconds;
  input.maxFrames = settings_.maxFrames;
  auto own = ReadGroup(p.own.actors, "leftActors");
  if (!own) return core::Fail(own.error());
  input.ownTeam = std::move(own.value());
  std::vector<Value> waves{p.opponent.actors};
  waves.insert(waves.end(), p.laterWaves.begin(), p.laterWaves.end());
  for (size_t i = 0; i < waves.size(); ++i) {
    auto wave = ReadGroup(waves[i], "rightActors" + std::to_string(i));
    if (!wave) return core::Fail(wave.error());
    input.waves.push_back(std::move(wave.value()));
  }
  recorder.quiet = true;
  battle::BattleEngine engine(tables_.get(), &recorder);
  battle::SetUpFight(engine, input, tables_.get());
  for (int64_t frame = 0; !engine.resultSent && frame < input.maxFrames; ++frame)
    battle::StepFrame(engine, input.frameSeconds);
  FightEnd end;
  end.won = engine.resultSent && engine.lastResult == 0;
  end.stars = end.won ? std::max<int64_t>(engine.lastStar, 1) : 0;
  for (const auto& wave : engine.waveStore)
    for (const auto& actor : wave) end.damage += std::max<int64_t>(0, actor.maxHp - std::max<int64_t>(actor.hp, 0));
  if (!engine.resultSent)
    core::Logger::LogWarning("game server: fight of battle " + std::to_string(p.battleId) +
                             " did not end within its frames; counted as lost");
  return end;
}

core::Result<FightEnd> ServerFights::Outcome(const FightPlan& plan) const {
  battle::FightRecorder recorder;
  return Fight(plan, plan.seed ? *plan.seed : draw_(), recorder);
}

core::Status ServerFights::Run(CommandContext& c, int32_t battleType, const FightPlan& p, const FightSettle& settle,
                               const std::vector<int64_t>& watchers) {
  if (p.sweep) return Sweep(c, battleType, p, settle);
  // The fight, whole, on the stack's engine.
  battle::FightRecorder recorder;
  auto fought = Fight(p, p.seed ? *p.seed : draw_(), recorder);
  if (!fought) return core::Fail(fought.error());
  const FightEnd end = fought.value();
  std::vector<Value> waves{p.opponent.actors};
  waves.insert(waves.end(), p.laterWaves.begin(), p.laterWaves.end());

  // The result record: what the scene and the result pop-ups read; the mode adds its own.
  Value info = Table({{"RPCNetID", Value("9," + std::to_string(p.own.uid))},
                      {"battleType", Value(battleType)},
                      {bkeys::kIsLose, Value(end.won ? 0 : 1)},
                      {"pvpLost", Value(end.won ? 0 : 1)},
                      {"resultLost", Value(end.won ? 0 : 1)},
                      {bkeys::kStars, Value(end.stars)},
                      {"leftName", Value(p.own.name)},
                      {"rightName", Value(p.opponent.name)},
                      {"leftGeneralIds", Ints(p.own.generals)},
                      {"leftGeneralLevels", Ints(p.own.levels)},
                      {"rightGeneralIds", Ints(p.opponent.generals)},
                      {"rightGeneralLevels", Ints(p.opponent.levels)}});
  if (settle)
    if (auto settled = settle(c, p, end, info); !settled) return settled;
  // Every message goes to the player and to the players who watch the same fight.
  auto send = [&](const Value& message) {
    c.Reply(message);
    for (int64_t watcher : watchers) c.Push(watcher, message.CloneDeep());
  };

  // The stream: acknowledgement, start, records.
  Value ack = FamilyReply(kCB_Invite);
  ack.AsMap().Set("srcUID", Value(p.own.uid));
  ack.AsMap().Set("desUID", Value(p.opponent.uid));
  ack.AsMap().Set("timeout", Value(0));
  ack.AsMap().Set("battleType", Value(battleType));
  if (battleType != kDuelBattleType) send(ack);  // a duel's 3111 is its invitation
  Value start = FamilyReply(kCB_Start);
  auto& s = start.AsMap();
  s.Set("nameL", Value(p.own.name));
  s.Set("nameR", Value(p.opponent.name));
  s.Set("headIconL", Value(p.own.headIcon));
  s.Set("headIconR", Value(p.opponent.headIcon));
  s.Set("lvL", Value(p.own.level));
  s.Set("lvR", Value(p.opponent.level));
  s.Set("battleType", Value(battleType));
  s.Set("leftActors", p.own.actors.CloneDeep());
  s.Set("rightActorCount", Value(static_cast<int64_t>(waves.size())));
  for (size_t i = 0; i < waves.size(); ++i) s.Set("rightActors" + std::to_string(i), waves[i].CloneDeep());
  s.Set("auto", Value(1));
  s.Set("battleId", Value(p.battleId));
  s.Set("maxWave", Value(static_cast<int64_t>(waves.size())));
  s.Set("master", Value(1));
  s.Set("srcUID", Value(p.own.uid));
  s.Set("desUID", Value(p.opponent.uid));
  s.Set("speedUp", Value(1));
  s.Set("leftSpeed", Value(SideSpeed(*tables_, p.own.actors)));
  s.Set("rightSpeed", Value(SideSpeed(*tables_, p.opponent.actors)));
  send(start);
  Value batch = Value::MakeList();
  auto flush = [&] {
    if (batch.AsList().empty()) return;
    Value turns = FamilyReply(kCB_Turns);
    turns.AsMap().Set(bkeys::kNetGroup, batch);
    if (p.replay) turns.AsMap().Set(bkeys::kReplay, Value(1));
    send(turns);
    batch = Value::MakeList();
  };
  // A later wave's entry record goes in its own 3103 with that wave's fighters, between the records around it.
  size_t nextWave = 1;
  for (const Value& group : recorder.groups.AsList()) {
    if (!group.IsList()) continue;
    for (const Value& record : group.AsList()) {
      if (IntOf(record, bkeys::kRecordKind) == kNewWaveRecordKind && nextWave < waves.size()) {
        flush();
        Value wave = FamilyReply(kCB_NewWave);
        wave.AsMap().Set(bkeys::kNewWaveFighters, waves[nextWave++].CloneDeep());
        wave.AsMap().Set(bkeys::kNewWaveRecord, record);
        send(wave);
        continue;
      }
      batch.AsList().push_back(record);
      if (batch.AsList().size() >= settings_.recordsPerMessage) flush();
    }
  }
  flush();

  if (p.replay) {
    Value result = FamilyReply(kCB_Result);
    result.AsMap().Set(bkeys::kResultInfo, info);
    send(result);
    return {};
  }
  std::lock_guard lock(mutex_);
  if (p.watched) {
    open_[c.playerId] = OpenFight{battleType, info};
    return {};
  }
  open_[p.own.uid] = OpenFight{battleType, info};
  // The other side's result is told from its own side.
  std::vector<int64_t> others = watchers;
  others.push_back(c.playerId);
  for (int64_t watcher : others) {
    if (watcher == p.own.uid) continue;
    Value theirs = info.CloneDeep();
    for (std::string_view flag :
         {std::string_view(bkeys::kIsLose), std::string_view("pvpLost"), std::string_view("resultLost")})
      theirs.AsMap().Set(flag, Value(end.won ? 1 : 0));
    open_[watcher] = OpenFight{battleType, theirs};
  }
  return {};
}

core::Status ServerFights::Sweep(CommandContext& c, int32_t battleType, const FightPlan& p, const FightSettle& settle) {
  FightEnd end;
  end.won = true;
  end.stars = 3;
  Value info = Table({{"RPCNetID", Value("9," + std::to_string(c.playerId))},
                      {"battleType", Value(battleType)},
                      {bkeys::kIsLose, Value(0)},
                      {"resultLost", Value(0)},
                      {bkeys::kStars, Value(end.stars)},
                      {"sweep", Value(1)}});
  if (settle)
    if (auto settled = settle(c, p, end, info); !settled) return settled;
  Value ack = FamilyReply(kCB_Invite);
  ack.AsMap().Set("srcUID", Value(c.playerId));
  ack.AsMap().Set("desUID", Value(0));
  ack.AsMap().Set("timeout", Value(0));
  ack.AsMap().Set("battleType", Value(battleType));
  c.Reply(ack);
  Value result = FamilyReply(kCB_Result);
  result.AsMap().Set(bkeys::kResultInfo, info);
  c.Reply(result);
  return {};
}

void ServerFights::Loaded(CommandContext& c) {
  Value info;
  {
    std::lock_guard lock(mutex_);
    auto found = open_.find(c.playerId);
    if (found == open_.end()) {
      core::Logger::LogWarning("game server: 3116 from player " + std::to_string(c.playerId) + " without a fight");
      c.Reply(FamilyReply(kCB_Playback));
      return;
    }
    info = found->second.resultInfo;
  }
  c.Reply(FamilyReply(kCB_Playback));
  Value result = FamilyReply(kCB_Result);
  result.AsMap().Set(bkeys::kResultInfo, info);
  c.Reply(result);
}

bool ServerFights::Quit(int64_t playerId) {
  std::lock_guard lock(mutex_);
  return open_.erase(playerId) != 0;
}

bool ServerFights::HasOpenFight(int64_t playerId) const {
  std::lock_guard lock(mutex_);
  return open_.count(playerId) != 0;
}

void RegisterServerFights(CommandTable& table, std::shared_ptr<ServerFights> fights) {
  table.Register(Func::kRequestServerBattle, [fights](CommandContext& c) { return fights->Request(c); });
  table.Register(Func::kRequestPvpBattleEnd, [fights](CommandContext& c) -> core::Status {
    fights->Loaded(c);
    return {};
  });
  // Live input of a watched fight: the stack's fights are computed whole, so it changes nothing; no reply.
  for (int32_t func : {Func::kSendPvpUltimate, Func::kSendPvpComboSkill, Func::kSendPvpAuto, Func::kSendPvpSpeed,
                       Func::kSendPvpPause, Func::kSendPvpSkip})
    table.Register(func, [](CommandContext&) -> core::Status { return {}; });
  // Leaving: the stage fight's quit (registered before) and the server fight's.
  const CommandHandler* stageQuit = table.Find(Func::kRequestPvpQuit);
  CommandHandler previous = stageQuit ? *stageQuit : CommandHandler();
  table.Replace(Func::kRequestPvpQuit, [fights, previous](CommandContext& c) -> core::Status {
    if (fights->Quit(c.playerId))
      core::Logger::LogWarning("game server: player " + std::to_string(c.playerId) + " left the server fight");
    return previous ? previous(c) : core::Status();
  });
}

core::Status FillStageOpponent(const CsvFolderTables& tables, int64_t battleId, FightPlan& plan) {
  auto waves = StageWaves(tables, battleId);
  if (!waves) return core::Fail(waves.error());
  auto& list = waves.value().AsList();
  plan.battleId = battleId;
  plan.opponent.name = tables.GetText("ST_Battle", std::to_string(battleId), "name");
  plan.opponent.actors = list[0];
  for (size_t i = 1; i < list.size(); ++i) plan.laterWaves.push_back(list[i]);
  for (const Value& actor : list[0].AsList()) {
    plan.opponent.generals.push_back(IntOf(actor, "charId"));
    plan.opponent.levels.push_back(IntOf(actor, "level"));
  }
  return {};
}

}  // namespace devstack
