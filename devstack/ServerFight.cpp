// Server-run fights: the request, the headless run, the outcome and the stream of start, records and result.
#include "devstack/ServerFight.h"

#include <algorithm>
#include <random>
#include <set>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/StageFights.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleServer.h"
#include "game/battle/FightDocument.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"

namespace devstack {

using core::Value;
namespace bkeys = game::battle::keys;
namespace battle = game::battle;
namespace ReplyFunc = game::rules::ReplyFunc;

namespace {

// The "func" of each message FamilyReply builds; the "subFunc" beside it tells the client which
// message it is.
constexpr int32_t kFightFamily = ReplyFunc::kCB_PvpSystem;
namespace SubFunc = game::rules::SubFunc;
namespace Func = game::rules::Func;
// A live fight sends these in order: invite (the acknowledgement), start, playback once loading is
// over, then turns with a new-wave message wherever a later wave enters, and the result last.
// Refresh is sent only on a repeated load or a skip.
constexpr int32_t kCB_Turns = SubFunc::kCB_PvpBattleReplay, kCB_Start = SubFunc::kCB_PvpBattleStart,
                  kCB_Result = SubFunc::kCB_PvpResult, kCB_Invite = SubFunc::kCB_PvpInvite,
                  kCB_Playback = SubFunc::kCB_PvpBattleUpdate, kCB_NewWave = SubFunc::kCB_PvpNewWave,
                  kCB_Refresh = SubFunc::kCB_PvpActorsRefresh;
// The arena's fights are watched only.
constexpr int32_t kArenaBattleType = 2;
// The engine's record that a later wave enters.
constexpr int32_t kNewWaveRecordKind = 8;
// ReadValueList refuses the whole text at the 65th entry instead of cutting it short.
constexpr size_t kMaxValueEntries = 64;
// Counts filled slots, since SideOf passes over zeros before it checks this limit.
constexpr size_t kMaxLineup = 6;
namespace general = game::rules::general;
constexpr std::string_view kPartnerId = general::partnerId, kPartnerLevel = general::level,
                           kPartnerStars = general::starValue, kPartnerGrade = general::shengPin;

Value Ints(const std::vector<int32_t>& values) {
  return IntList(values);
}

Value FamilyReply(int32_t subFunc) {
  return Table({{"func", Value(kFightFamily)}, {"subFunc", Value(subFunc)}});
}

// Adds up the table speed of each fighter's character; the fighter's level does not enter. Speeds
// of 100 and 120 give 220, and an empty side gives 0.
int64_t SideSpeed(const CsvFolderTables& tables, const Value& actors) {
  int64_t speed = 0;
  for (const Value& actor : actors.AsList())
    speed += tables.GetInt(bkeys::kCharTable, std::to_string(IntOf(actor, bkeys::kCharId)), "speed");
  return speed;
}

// The start message (3102): both sides' names, heads and levels, the fighters and the enemy waves.
Value StartMessage(const CsvFolderTables& tables, int32_t battleType, const FightPlan& p,
                   const std::vector<Value>& waves) {
  Value start = FamilyReply(kCB_Start);
  auto& s = start.AsMap();
  s.Set("nameL", Value(p.own.name));
  s.Set("nameR", Value(p.opponent.name));
  s.Set("headIconL", Value(p.own.headIcon));
  s.Set("headIconR", Value(p.opponent.headIcon));
  s.Set("lvL", Value(p.own.level));
  s.Set("lvR", Value(p.opponent.level));
  s.Set("battleType", Value(battleType));
  // Deep copies, so the message and the plan, which Finish reads much later, share no fighter
  // records.
  s.Set("leftActors", p.own.actors.CloneDeep());
  // The client finds the waves by numbered keys: two waves give a count of 2 with "rightActors0"
  // and "rightActors1". The count and the keys must agree.
  s.Set("rightActorCount", Value(static_cast<int64_t>(waves.size())));
  for (size_t i = 0; i < waves.size(); ++i) s.Set("rightActors" + std::to_string(i), waves[i].CloneDeep());
  s.Set("auto", Value(1));
  s.Set("battleId", Value(p.battleId));
  s.Set("maxWave", Value(static_cast<int64_t>(waves.size())));
  s.Set("master", Value(1));
  s.Set("srcUID", Value(p.own.uid));
  s.Set("desUID", Value(p.opponent.uid));
  s.Set("speedUp", Value(1));
  s.Set("leftSpeed", Value(SideSpeed(tables, p.own.actors)));
  // Covers the first wave only: p.opponent.actors never includes laterWaves.
  s.Set("rightSpeed", Value(SideSpeed(tables, p.opponent.actors)));
  return start;
}

}  // namespace

// A fight from its start to its result: the engine, who plays it, how far the stream has gone, and the pace.
struct ServerFights::LiveFight {
  int32_t battleType = 0;
  // Kept for the fight's whole life, because Finish builds the result record from both sides'
  // names, generals and levels.
  FightPlan plan;
  // Empty for a replay, in which case Finish sends the result without settling anything.
  FightSettle settle;
  // The first entry also stands for the fight in Pump, which runs it as that player's command, so
  // the list must never be empty.
  std::vector<int64_t> players;  // the fight's own side first, then those who watch it
  std::vector<Value> waves;      // the enemy waves' actor records as the start sent them
  // Declared before the engine, which is given its address: members are built in this order and
  // destroyed in reverse, so the recorder outlives the engine.
  battle::FightRecorder recorder;
  battle::BattleEngine engine;
  // Starts at 1 because wave 0 already went out with the start message.
  size_t nextWave = 1;
  std::vector<Value> waveMessages;  // the 3103s sent so far, for a player who loads again
  // Steps played so far, held against maxFrames so that a fight without a winner still ends.
  int64_t frames = 0;
  // Players who have reported their scene ready; playback begins when everyone in players is here,
  // or when Pump finds the loading time over.
  std::set<int64_t> loaded;
  // With neither playing nor ended set, the fight is still loading. BeginPlayback sets playing;
  // Finish clears it and sets ended, which is never cleared.
  bool playing = false, paused = false, ended = false;
  int32_t speedLevel = 1;
  // Clock readings and a debt: opened is when Run stored the fight, last is the moment up to which
  // time has been counted, and owed is the fight time counted but not yet stepped.
  double opened = 0, last = 0, owed = 0;
  std::map<int64_t, Value> results;  // each player's result record, once ended

  // The engine holds a pointer into this same object, so a LiveFight must not be copied or moved;
  // it is created by make_shared and handed on by pointer or reference.
  LiveFight(const CsvFolderTables* tables) : engine(tables, &recorder) {}
  bool IsPlayer(int64_t id) const { return std::find(players.begin(), players.end(), id) != players.end(); }
};

namespace {

// Fight seconds per second of the pacing clock at the scene's speed levels 1-3 (its playback speeds).
double SpeedPace(int32_t level) {
  // Any level other than 2 or 3 plays at the slowest pace. Ten clock seconds give 9 fight seconds
  // at level 1, 11 at level 2 and 20 at level 3.
  switch (level) {
    case 2:
      return 1.1;
    case 3:
      return 2.0;
    default:
      return 0.9;
  }
}

// Every message of a fight goes to each of its players: the command's own player as replies, the others pushed.
void ToPlayers(CommandContext& c, const std::vector<int64_t>& players, const Value& message) {
  // The command's own player is passed over here and answered below, and gets nothing at all when
  // not in the list.
  for (int64_t player : players)
    if (player != c.playerId) c.Push(player, message.CloneDeep());
  // The reply is written as it is (it only gains its "ret"): the pushes were copied first.
  if (std::find(players.begin(), players.end(), c.playerId) != players.end()) c.Reply(message);
}

// Goes through ToPlayers so that the choice between reply and push is made in one place.
void ToPlayer(CommandContext& c, int64_t player, const Value& message) {
  ToPlayers(c, {player}, message);
}

// The refresh message (and the start's fighters) from the engine's records as they stand.
Value GroupValue(const std::vector<battle::Actor*>& group) {
  // Null entries are left out, so the list can be shorter than the group.
  Value list = Value::MakeList();
  for (const battle::Actor* actor : group)
    if (actor) list.AsList().push_back(battle::BattleServer::ActorToValue(*actor));
  return list;
}

}  // namespace

// Reads comma-separated integers, all or nothing: "12,-3" gives {12, -3}, while "1,,2", "5," and
// "4x" give nullopt. An empty text is a valid empty list, so callers must tell it apart from
// nullopt.
std::optional<std::vector<int32_t>> ReadValueList(std::string_view text) {
  std::vector<int32_t> out;
  if (text.empty()) return out;
  size_t start = 0;
  // The bound includes the end of the text, so a trailing comma yields one more, empty part and is
  // refused.
  while (start <= text.size()) {
    // The last part has no comma after it; find then returns npos, which min turns into the text's
    // length.
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view part = text.substr(start, comma - start);
    // Ten characters, sign included, keep n far inside int64_t while the digits are added up, so
    // the range check below can compare the true value.
    if (part.empty() || part.size() > 10 || out.size() == kMaxValueEntries) return std::nullopt;
    int64_t n = 0;
    for (size_t i = 0; i < part.size(); ++i) {
      const char ch = part[i];
      // A minus counts only as the first of several characters; a lone "-" falls through to the
      // digit test and is refused.
      if (ch == '-' && i == 0 && part.size() > 1) continue;
      if (ch < '0' || ch > '9') return std::nullopt;
      n = n * 10 + (ch - '0');
    }
    if (part[0] == '-') n = -n;
    // Ten digits can still exceed 32 bits: "2147483648" is refused here, "2147483647" passes.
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
  // Without a given source, seeds come from the system's random device, two 32-bit draws to each
  // 64-bit seed. The device sits in a shared_ptr because std::function needs a copyable callable
  // and random_device cannot be copied.
  if (!draw_) {
    draw_ = [device = std::make_shared<std::random_device>()]() {
      return (static_cast<uint64_t>((*device)()) << 32) ^ static_cast<uint64_t>((*device)());
    };
  }
}

// Builds a side from the player's own records, keeping the order asked for. Zeros are dropped and
// positions close up: generals {5, 0, 7} from position 11 stand at 11 and 12. The refusal is set
// before any work and cleared only at the end, so each early return carries it, failed reads
// included.
core::Result<FightSide> ServerFights::SideOf(CommandContext& c, int64_t playerId, const std::vector<int32_t>& generals,
                                             int64_t firstPosition, int32_t* refusal) const {
  *refusal = kRetFightNotOwned;
  auto partners = c.world.Records(playerId, kind::Partner);
  if (!partners) return core::Fail(partners.error());
  auto account = c.world.Record(playerId, kind::Account);
  if (!account) return core::Fail(account.error());
  FightSide side;
  side.uid = playerId;
  // A missing or non-text nickname becomes an empty name; it does not stop the fight.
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
    // The search runs through every record without stopping, so the last match would win if an id
    // came twice.
    for (const Value& partner : partners.value())
      if (IntOf(partner, kPartnerId) == id) found = &partner;
    // The tests run in this order on purpose: an id that is not owned is never put into seen, and
    // a seventh general is caught before it is added.
    if (!found || !seen.insert(id).second || side.actors.AsList().size() == kMaxLineup) {
      core::Logger::LogWarning("game server: fight refused: general " + std::to_string(id) + " is not player " +
                               std::to_string(playerId) + "'s, or comes twice");
      return core::Fail("line-up not the player's");
    }
    // A missing or zero level counts as 1.
    const int32_t level = std::max(1, IntOf(*found, kPartnerLevel));
    // The generals, levels, stars, qualities and actors grow together: index i means the same
    // fighter in each, and the result record relies on it.
    side.generals.push_back(id);
    side.levels.push_back(level);
    side.stars.push_back(IntOf(*found, kPartnerStars));
    side.qualities.push_back(IntOf(*found, kPartnerGrade));
    side.actors.AsList().push_back(
        GeneralActor(*tables_, id, level, firstPosition + static_cast<int64_t>(side.actors.AsList().size())));
  }
  // A line-up of nothing but zeros ends here, still with the not-owned refusal.
  if (side.actors.AsList().empty()) return core::Fail("empty line-up");
  *refusal = 0;
  return side;
}

// Only reads the row. The side cannot fight yet: its actors, stars and qualities stay empty until
// ListedSide fills them. The initialisers must follow the order in which FightSide declares its
// fields.
FightSide ListedRowSide(const Value& row, const ListedColumns& columns) {
  return {.name = TextOf(row, columns.name),
          .headIcon = Int64Of(row, columns.head),
          .level = Int64Of(row, columns.level),
          .uid = Int64Of(row, columns.uid),
          .generals = IntsOf(row, columns.generals),
          .levels = IntsOf(row, columns.levels),
          .actors = Value(),
          .stars = {},
          .qualities = {}};
}

// Turns a side known only by its lists into fighters, with no check against any player's records.
// A general without a level gets 1: generals {3, 4} with levels {20} fight at 20 and 1. Unlike
// SideOf it keeps every entry, so positions follow the index.
core::Result<FightSide> ServerFights::ListedSide(FightSide side, int32_t* refusal, int64_t firstPosition) const {
  side.actors = Value::MakeList();
  // A listed side has no star values or grades of its own: its heads show none.
  side.stars.assign(side.generals.size(), 0);
  // Zeros of matching length keep the qualities parallel to the generals in the result record.
  side.qualities.assign(side.generals.size(), 0);
  for (size_t i = 0; i < side.generals.size(); ++i)
    side.actors.AsList().push_back(GeneralActor(*tables_, side.generals[i], i < side.levels.size() ? side.levels[i] : 1,
                                                firstPosition + static_cast<int64_t>(i)));
  if (side.actors.AsList().empty()) {
    *refusal = kRetFightNoTarget;
    // The refusal is written only on this path; on success it keeps the value the caller passed
    // in.
    return core::Fail("the opponent has no line-up");
  }
  return side;
}

// The player's side is built first, so when both sides are at fault the player's own refusal is
// reported. No seed and no later waves are set, which means a single wave and a seed drawn in
// InputOf.
core::Result<FightPlan> ServerFights::PlanAgainstListed(CommandContext& c, int64_t battleId,
                                                        const std::vector<int32_t>& lineup, FightSide opponent,
                                                        int32_t* refusal) const {
  auto own = OwnSide(c, lineup, 1, refusal);
  if (!own) return core::Fail(own.error());
  auto listed = ListedSide(std::move(opponent), refusal);
  if (!listed) return core::Fail(listed.error());
  FightPlan plan;
  plan.battleId = battleId;
  plan.own = std::move(own.value());
  plan.opponent = std::move(listed.value());
  return plan;
}

// The client's way into Start. A refusal is a reply with a negative code and an OK status; a
// failed status is left for errors of the server itself.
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
  // An unknown type is refused before the player's running fight is touched.
  auto mode = modes_.find(battleType);
  if (mode == modes_.end()) {
    core::Logger::LogWarning("game server: fight of battle type " + std::to_string(battleType) + " refused: no mode");
    c.Error(kRetFightUnknownType);
    return {};
  }
  const std::optional<std::vector<int32_t>> values = valueList;
  const FightMode& m = mode->second;
  std::vector<int32_t> lineup, rest;
  // A short list is taken as far as it goes, which keeps the iterators below inside it.
  const size_t count = std::min(m.lineupSize, values->size());
  if (m.lineupFirst) {
    // With a line-up size of 6, eight values split into six and two; three values give a line-up
    // of three and an empty rest.
    lineup.assign(values->begin(), values->begin() + static_cast<std::ptrdiff_t>(count));
    rest.assign(values->begin() + static_cast<std::ptrdiff_t>(count), values->end());
  } else {
    // Modes that do not put the line-up first get all the values in rest and an empty lineup.
    rest = *values;
  }
  {
    // One open fight a player: a new request gives the running one up first (its outcome settled as lost).
    std::lock_guard lock(mutex_);
    // Done before the mode plans, so the old fight's outcome is already settled in the world the
    // new plan reads.
    auto open = open_.find(c.playerId);
    if (open != open_.end()) {
      // This copy keeps the fight alive once its map entry is gone. Other players of the same
      // fight keep their own entries and can still load its result.
      std::shared_ptr<LiveFight> old = open->second;
      open_.erase(open);
      if (!old->ended) {
        core::Logger::LogWarning("game server: player " + std::to_string(c.playerId) +
                                 " gives a running fight up for a new one");
        Finish(c, *old, c.playerId);
      }
    }
  }
  int32_t refusal = 0;
  auto plan = m.plan(c, lineup, rest, &refusal);
  if (!plan) {
    core::Logger::LogWarning("game server: fight of battle type " + std::to_string(battleType) +
                             " refused: " + plan.error());
    // A plan that failed without naming a negative code gets the general refusal.
    c.Error(refusal < 0 ? refusal : kRetFightRefused);
    return {};
  }
  return Run(c, battleType, plan.value(), m.settle, {});
}

// Without a clock time stands at 0, and Advance then plays a fight to its end in one call.
double ServerFights::Now() const {
  return settings_.clock ? settings_.clock() : 0.0;
}

// Turns a plan into the engine's input and leaves the enemy waves' records in waves, the
// opponent's own fighters first. The caller must pass waves empty, as entries are only appended.
core::Result<battle::FightInput> ServerFights::InputOf(const FightPlan& p, std::vector<Value>& waves) const {
  battle::FightInput input;
  input.battleId = p.battleId;
  // A plan with a seed plays the same way each time. A drawn seed is not written back to the plan,
  // so a fight that is to be shown again must carry its own.
  input.seed = p.seed ? *p.seed : draw_();
  input.autoBattle = 1;
  input.frameSeconds = settings_.frameSeconds;
  input.maxFrames = settings_.maxFrames;
  auto own = battle::ReadGroup(p.own.actors, "leftActors");
  if (!own) return core::Fail(own.error());
  input.ownTeam = std::move(own.value());
  waves.push_back(p.opponent.actors);
  waves.insert(waves.end(), p.laterWaves.begin(), p.laterWaves.end());
  for (size_t i = 0; i < waves.size(); ++i) {
    auto wave = battle::ReadGroup(waves[i], "rightActors" + std::to_string(i));
    if (!wave) return core::Fail(wave.error());
    input.waves.push_back(std::move(wave.value()));
  }
  return input;
}

// Plays the plan to its end on an engine of its own: nothing is sent, settled or entered in open_,
// and mutex_ is not taken.
core::Result<FightEnd> ServerFights::Outcome(const FightPlan& plan) const {
  std::vector<Value> waves;
  auto input = InputOf(plan, waves);
  if (!input) return core::Fail(input.error());
  battle::FightRecorder recorder;
  recorder.quiet = true;
  battle::BattleEngine engine(tables_.get(), &recorder);
  battle::SetUpFight(engine, input.value(), tables_.get());
  int64_t frames = 0;
  // Ends on a result or at the frame limit, whichever comes first.
  for (; !engine.resultSent && frames < settings_.maxFrames; ++frames)
    battle::StepFrame(engine, settings_.frameSeconds);
  FightEnd end;
  // A result of 0 is the own side's win; a fight that ran out of frames has sent none and counts
  // as lost.
  end.won = engine.resultSent && engine.lastResult == 0;
  // A win is worth at least one star, a loss none.
  end.stars = end.won ? std::max<int64_t>(engine.lastStar, 1) : 0;
  // Damage is the health the enemies lost, with health below zero read as zero: of 1000, a fighter
  // left at 400 adds 600 and one at -50 adds 1000, not 1050.
  for (const auto& wave : engine.waveStore)
    for (const auto& actor : wave) end.damage += std::max<int64_t>(0, actor.maxHp - std::max<int64_t>(actor.hp, 0));
  return end;
}

core::Status ServerFights::Run(CommandContext& c, int32_t battleType, const FightPlan& p, const FightSettle& settle,
                               const std::vector<int64_t>& watchers) {
  // Sweeps and replays leave here, the sweep first, and never enter open_; only a fight played
  // live goes on.
  if (p.sweep) return Sweep(c, battleType, p, settle);
  if (p.replay) return Replay(c, battleType, p);
  auto fight = std::make_shared<LiveFight>(tables_.get());
  LiveFight& f = *fight;
  f.battleType = battleType;
  f.plan = p;
  f.settle = settle;
  // A watched fight is the watcher's alone: neither side's player is sent it.
  if (!p.watched) f.players.push_back(p.own.uid);
  // A player already in the list is not added again, so nobody is sent a message twice.
  for (int64_t watcher : watchers)
    if (!f.IsPlayer(watcher)) f.players.push_back(watcher);
  // Whoever gives the command takes part in any case, so the list has at least one entry.
  if (!f.IsPlayer(c.playerId)) f.players.push_back(c.playerId);
  // The fight on the stack's engine, set up as the scene leaves it ready; it runs once everybody has loaded.
  auto input = InputOf(p, f.waves);
  // Returns before any message has gone out, so no client is left loading a fight that does not
  // exist.
  if (!input) return core::Fail(input.error());
  f.recorder.quiet = true;
  battle::SetUpFight(f.engine, input.value(), tables_.get());

  // The acknowledgement and the start.
  Value ack = FamilyReply(kCB_Invite);
  ack.AsMap().Set("srcUID", Value(p.own.uid));
  ack.AsMap().Set("desUID", Value(p.opponent.uid));
  ack.AsMap().Set("timeout", Value(0));
  ack.AsMap().Set("battleType", Value(battleType));
  if (battleType != kDuelBattleType) ToPlayers(c, f.players, ack);  // a duel's 3111 is its invitation
  ToPlayers(c, f.players, StartMessage(*tables_, battleType, p, f.waves));

  std::lock_guard lock(mutex_);
  // The loading time that Pump allows runs from here.
  f.opened = Now();
  // Every player's entry points at the same fight, so a load, an input or a quit from any of them
  // finds it.
  for (int64_t player : f.players) open_[player] = fight;
  return {};
}

// Plays the whole fight at once and sends all of it to the command's player alone:
// acknowledgement, start, records, result. It never enters open_, so it waits for no load and
// takes no input. The settle stays empty, so showing a fight again pays nothing.
core::Status ServerFights::Replay(CommandContext& c, int32_t battleType, const FightPlan& p) {
  auto fight = std::make_shared<LiveFight>(tables_.get());
  LiveFight& f = *fight;
  f.battleType = battleType;
  f.plan = p;
  f.players.push_back(c.playerId);
  auto input = InputOf(p, f.waves);
  if (!input) return core::Fail(input.error());
  f.recorder.quiet = true;
  battle::SetUpFight(f.engine, input.value(), tables_.get());
  for (; !f.engine.resultSent && f.frames < settings_.maxFrames; ++f.frames)
    battle::StepFrame(f.engine, settings_.frameSeconds);
  Value ack = FamilyReply(kCB_Invite);
  ack.AsMap().Set("srcUID", Value(p.own.uid));
  ack.AsMap().Set("desUID", Value(p.opponent.uid));
  ack.AsMap().Set("timeout", Value(0));
  ack.AsMap().Set("battleType", Value(battleType));
  c.Reply(ack);
  c.Reply(StartMessage(*tables_, battleType, p, f.waves));
  std::lock_guard lock(mutex_);
  // The records must go before Finish, which sends the result that closes the stream.
  StreamNewRecords(c, f);
  Finish(c, f, 0);
  return {};
}

// Grants a three-star win without running an engine, and answers with an acknowledgement and a
// result but no start.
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
  // The mode settles before anything is replied: if it fails, its error goes back and the client
  // sees no win. What it adds to info travels in the result below.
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

void ServerFights::BeginPlayback(CommandContext& c, LiveFight& f, double now) {
  f.playing = true;
  // Lies in the future while the fighters walk in. With now at 100 and an entry of 3 seconds, last
  // is 103 and Advance owes nothing before then.
  f.last = now + settings_.entrySeconds;
  Value update = FamilyReply(kCB_Playback);
  ToPlayers(c, f.players, update);
}

// Brings the fight up to now: clock time becomes owed fight time, owed time becomes whole frames,
// and their records are streamed. It does nothing before playback or after the end. Callers hold
// mutex_.
void ServerFights::Advance(CommandContext& c, LiveFight& f, double now) {
  if (!f.playing || f.ended) return;
  // Without a clock this full allowance stays, and the fight is over within this call.
  int64_t budget = settings_.maxFrames;
  if (settings_.clock) {
    // Paused time is not owed, while last still moves on below, so a resumed fight does not rush
    // to catch up.
    if (!f.paused) f.owed += std::max(0.0, now - f.last) * SpeedPace(f.speedLevel);
    // The max keeps a last that still lies in the entry time from being pulled back to now.
    f.last = std::max(f.last, now);
    // Only whole frames are played and the remainder waits for the next call: 1.8 seconds owed at
    // 0.5 a frame give 3 frames and leave 0.3.
    budget = static_cast<int64_t>(f.owed / settings_.frameSeconds);
    f.owed -= static_cast<double>(budget) * settings_.frameSeconds;
  }
  for (int64_t i = 0; i < budget && !f.engine.resultSent && f.frames < settings_.maxFrames; ++i, ++f.frames)
    battle::StepFrame(f.engine, settings_.frameSeconds);
  // Before Finish, so the client has the last blows when the result arrives.
  StreamNewRecords(c, f);
  if (f.engine.resultSent || f.frames >= settings_.maxFrames) {
    if (!f.engine.resultSent)
      core::Logger::LogWarning("game server: fight of battle type " + std::to_string(f.battleType) +
                               " did not end within its frames; counted as lost");
    Finish(c, f, 0);
  }
}

// Sends what the recorder has gathered since the last pass, in the engine's order, and then
// empties it. Callers hold mutex_.
void ServerFights::StreamNewRecords(CommandContext& c, LiveFight& f) {
  Value batch = Value::MakeList();
  auto flush = [&] {
    // A flush with nothing gathered sends no message, which lets the calls below be made freely.
    if (batch.AsList().empty()) return;
    Value turns = FamilyReply(kCB_Turns);
    turns.AsMap().Set(bkeys::kNetGroup, batch);
    if (f.plan.replay) turns.AsMap().Set(bkeys::kReplay, Value(1));
    ToPlayers(c, f.players, turns);
    batch = Value::MakeList();
  };
  // A later wave's entry record goes in its own 3103 with that wave's fighters, between the records around it.
  for (const Value& group : f.recorder.groups.AsList()) {
    if (!group.IsList()) continue;
    for (const Value& record : group.AsList()) {
      // An entry record beyond the known waves is streamed like any other, so nextWave never runs
      // past the list.
      if (IntOf(record, bkeys::kRecordKind) == kNewWaveRecordKind && f.nextWave < f.waves.size()) {
        // The records before the wave's entry must reach the client before the wave does.
        flush();
        Value wave = FamilyReply(kCB_NewWave);
        wave.AsMap().Set(bkeys::kNewWaveFighters, f.waves[f.nextWave++].CloneDeep());
        wave.AsMap().Set(bkeys::kNewWaveRecord, record);
        ToPlayers(c, f.players, wave);
        // Stored after sending, for Loaded to repeat to a player who comes back.
        f.waveMessages.push_back(std::move(wave));
        continue;
      }
      batch.AsList().push_back(record);
      // At 50 records a message, 120 records go out as 50, 50 and 20, the last by the final flush.
      if (batch.AsList().size() >= settings_.recordsPerMessage) flush();
    }
  }
  flush();
  f.recorder.groups = Value::MakeList();  // sent: a later pass streams only what the engine adds
}

// Shows the fighters as they stand now. Only the wave now fighting is sent, as "rightActors0"
// whatever its number, hence the fixed count of 1.
void ServerFights::SendRefresh(CommandContext& c, LiveFight& f, int64_t player) {
  Value refresh = FamilyReply(kCB_Refresh);
  refresh.AsMap().Set("battleType", Value(f.battleType));
  refresh.AsMap().Set("leftActors", GroupValue(f.engine.ownTeam));
  refresh.AsMap().Set("rightActorCount", Value(1));
  refresh.AsMap().Set("rightActors0", GroupValue(f.engine.enemyWave));
  ToPlayer(c, player, refresh);
}

// Closes the fight: works out the end, lets the mode settle it, and sends and stores a result for
// each player. A gaveUpBy of 0 means the engine's result decides. Callers hold mutex_, and the
// settle runs under it, so a settle must not call back into methods that lock it.
void ServerFights::Finish(CommandContext& c, LiveFight& f, int64_t gaveUpBy) {
  // A fight ends once; without this a second call would settle it again.
  if (f.ended) return;
  f.ended = true;
  f.playing = false;
  const battle::BattleEngine& engine = f.engine;
  FightEnd end;
  // A side that gives up loses; the other wins without stars.
  end.won = gaveUpBy != 0 ? gaveUpBy != f.plan.own.uid : engine.resultSent && engine.lastResult == 0;
  // Stars come only from a win that was fought out, and then at least one.
  end.stars = gaveUpBy == 0 && end.won ? std::max<int64_t>(engine.lastStar, 1) : 0;
  for (const auto& wave : engine.waveStore)
    for (const auto& actor : wave) end.damage += std::max<int64_t>(0, actor.maxHp - std::max<int64_t>(actor.hp, 0));
  const FightPlan& p = f.plan;
  // The result record: what the scene and the result pop-ups read; the mode adds its own.
  Value info = Table({{"RPCNetID", Value("9," + std::to_string(p.own.uid))},
                      {"battleType", Value(f.battleType)},
                      {bkeys::kIsLose, Value(end.won ? 0 : 1)},
                      {"pvpLost", Value(end.won ? 0 : 1)},
                      {"resultLost", Value(end.won ? 0 : 1)},
                      {bkeys::kStars, Value(end.stars)},
                      {"leftName", Value(p.own.name)},
                      {"rightName", Value(p.opponent.name)},
                      {"leftGeneralIds", Ints(p.own.generals)},
                      {"leftGeneralLevels", Ints(p.own.levels)},
                      {"rightGeneralIds", Ints(p.opponent.generals)},
                      {"rightGeneralLevels", Ints(p.opponent.levels)},
                      {"leftGeneralStars", Ints(p.own.stars)},
                      {"leftGeneralQualities", Ints(p.own.qualities)},
                      {"rightGeneralStars", Ints(p.opponent.stars)},
                      {"rightGeneralQualities", Ints(p.opponent.qualities)}});
  if (f.settle) {
    // The mode settles as the fight's own player, whoever's command ended it.
    CommandContext own{c.world, p.own.uid, c.request, c.rawText, {}, {}};
    // The mode writes to a copy, so a settle that fails halfway leaves the plain record to be
    // sent.
    Value settled = info.CloneDeep();
    // On failure the mode's replies, pushes and quest counts are dropped with its copy, but the
    // players still get their result.
    if (auto done = f.settle(own, p, end, settled); !done) {
      core::Logger::LogError("game server: fight of battle type " + std::to_string(f.battleType) +
                             " was not settled: " + done.error());
    } else {
      info = std::move(settled);
      for (std::string& reply : own.replies) {
        // When another player's command ended the fight, the mode's replies reach the own player
        // as pushes.
        if (p.own.uid == c.playerId) {
          c.replies.push_back(std::move(reply));
        } else {
          c.pushes.emplace_back(p.own.uid, std::move(reply));
        }
      }
      for (auto& push : own.pushes) c.pushes.push_back(std::move(push));
      for (const auto& count : own.questCounts)
        if (p.own.uid == c.playerId) c.questCounts.push_back(count);
    }
  }
  // The other side's result is told from its own side.
  for (int64_t player : f.players) {
    // A copy for each player, since the flags below differ by side.
    Value theirs = info.CloneDeep();
    // If the own side won, the other player's three flags become 1, and the reverse on a loss. In
    // a watched plan nobody is the opponent, so all see the own side's result.
    if (player != p.own.uid && !p.watched)
      for (std::string_view flag :
           {std::string_view(bkeys::kIsLose), std::string_view("pvpLost"), std::string_view("resultLost")})
        theirs.AsMap().Set(flag, Value(end.won ? 1 : 0));
    Value result = FamilyReply(kCB_Result);
    result.AsMap().Set(bkeys::kResultInfo, theirs.CloneDeep());
    if (player != gaveUpBy) ToPlayer(c, player, result);  // who left has no scene for it
    // Stored also for the one who left, though nothing was sent.
    f.results[player] = std::move(theirs);
  }
}

// Handles a client's report that its scene is ready: a first load counts towards the start, a
// later one is answered with the fight's present state.
void ServerFights::Loaded(CommandContext& c) {
  std::lock_guard lock(mutex_);
  auto found = open_.find(c.playerId);
  if (found == open_.end()) {
    core::Logger::LogWarning("game server: 3116 from player " + std::to_string(c.playerId) + " without a fight");
    // Answered even without a fight, so the client gets a reply to its report.
    c.Reply(FamilyReply(kCB_Playback));
    return;
  }
  LiveFight& f = *found->second;
  if (f.playing || f.ended) {
    // A player who loads the fight again (after a reconnection) picks it up where it stands: the waves that came,
    // the fighters as they are now, then the rest of the stream or the result.
    c.Reply(FamilyReply(kCB_Playback));
    for (const Value& wave : f.waveMessages) c.Reply(wave.CloneDeep());
    SendRefresh(c, f, c.playerId);
    if (f.ended) {
      Value result = FamilyReply(kCB_Result);
      result.AsMap().Set(bkeys::kResultInfo, f.results[c.playerId].CloneDeep());
      c.Reply(result);
    }
    return;
  }
  f.loaded.insert(c.playerId);
  // The player whose report completes the set starts the fight for all; until then Pump watches
  // the loading time.
  for (int64_t player : f.players)
    if (!f.loaded.count(player)) return;  // the others are still loading
  const double now = Now();
  BeginPlayback(c, f, now);
  // With a clock this plays nothing during the entry time; without one the whole fight and its
  // result go out in this command.
  Advance(c, f, now);
}

void ServerFights::Input(CommandContext& c, int32_t func) {
  std::lock_guard lock(mutex_);
  auto found = open_.find(c.playerId);
  // The type must match too, so an order meant for an earlier fight of another type does not act
  // on this one.
  if (found == open_.end() || found->second->ended || found->second->battleType != c.Int("battleType")) {
    core::Logger::LogWarning("game server: live command " + std::to_string(func) + " of player " +
                             std::to_string(c.playerId) + " without a running fight of its type");
    return;
  }
  LiveFight& f = *found->second;
  // The arena's fights are watched: only the skip reaches them.
  if (f.battleType == kArenaBattleType && func != Func::kSendPvpSkip) return;
  const double now = Now();
  Advance(c, f, now);  // the input acts from the moment it arrives
  // The time just played may have brought the result, after which no order counts.
  if (f.ended) return;
  const bool ownSide = c.playerId == f.plan.own.uid;
  // A duel's invited player plays the right side; its client shows that side on the left, so its orders 1..6 are
  // the right side's 11..16.
  const bool rightSide = !ownSide && f.battleType == kDuelBattleType && c.playerId == f.plan.opponent.uid;
  switch (func) {
    case Func::kSendPvpUltimate:
    case Func::kSendPvpComboSkill:
    case Func::kSendPvpAuto: {
      if (!ownSide && !rightSide) {
        core::Logger::LogWarning("game server: live command " + std::to_string(func) + " of player " +
                                 std::to_string(c.playerId) + ", who plays neither side, ignored");
        return;
      }
      // Each player names fighters of its own side only.
      const int32_t order = c.Int("order");
      // The auto switch concerns a whole side and carries no fighter, so only the two skills need
      // a valid order.
      if ((order < 1 || order > 6) && func != Func::kSendPvpAuto) return;
      // Order 3 from the right side's player means position 13.
      const int32_t position = rightSide ? order + 10 : order;
      if (func == Func::kSendPvpUltimate) f.engine.QueueRageSkill(position);
      if (func == Func::kSendPvpComboSkill) f.engine.QueueComboSkill(position);
      if (func == Func::kSendPvpAuto)
        (rightSide ? f.engine.shared.rightAutoBattle : f.engine.shared.autoBattle) = c.Int("isAuto") > 0 ? 1 : 0;
      return;
    }
    case Func::kSendPvpSpeed:
      // Out-of-range values go to the nearest level: 0 becomes 1 and 7 becomes 3. Advance has
      // already charged the time so far at the old speed.
      f.speedLevel = std::clamp(c.Int("x"), 1, 3);
      return;
    case Func::kSendPvpPause:
      // Advance ran just before, so the time up to this moment is counted under the previous
      // state.
      f.paused = c.Int("isPause") > 0;
      return;
    case Func::kSendPvpSkip:
      // Nothing can be skipped while the scene is still loading.
      if (!f.playing) return;
      // The rest of the fight at once: no more records, the fighters as they end, then the result.
      f.engine.SkipToEnd();
      // Drops what the engine recorded on its way to the end; the refresh below shows the outcome
      // instead.
      f.recorder.groups = Value::MakeList();
      for (int64_t player : f.players) SendRefresh(c, f, player);
      Finish(c, f, 0);
      return;
    default:
      return;
  }
}

// Called repeatedly to move fights on between commands. Without a clock there is nothing to do, as
// Advance finishes a fight in one call.
void ServerFights::Pump(const FightCommandRunner& run) {
  if (!settings_.clock || !run) return;
  // Gathered under the lock but run after it is released, because each run takes mutex_ again. The
  // shared pointers keep a fight alive if its entries vanish in between.
  std::vector<std::shared_ptr<LiveFight>> due;
  {
    std::lock_guard lock(mutex_);
    // The map has an entry for each player, so a fight is picked only at its first player's entry
    // and runs once a round. It is due when playing, when somebody has loaded, or when the loading
    // time is over.
    for (const auto& [player, fight] : open_)
      if (!fight->ended && player == fight->players.front() &&
          (fight->playing || !fight->loaded.empty() || Now() - fight->opened >= settings_.loadingSeconds))
        due.push_back(fight);
  }
  for (const auto& fight : due) {
    run(fight->players.front(), [&](CommandContext& c) -> core::Status {
      std::lock_guard lock(mutex_);
      LiveFight& f = *fight;
      const double now = Now();
      // Players who never loaded are not waited for past the loading time.
      if (!f.playing && !f.ended && now - f.opened >= settings_.loadingSeconds) BeginPlayback(c, f, now);
      // Does nothing if the fight is still loading or was ended between the two locks.
      Advance(c, f, now);
      return {};
    });
  }
}

// Tells whether the player had an entry at all. A fight already over just loses the entry; a
// running one ends as given up by this player.
bool ServerFights::Quit(CommandContext& c) {
  std::lock_guard lock(mutex_);
  auto found = open_.find(c.playerId);
  if (found == open_.end()) return false;
  // Keeps the fight alive past the erase, for Finish.
  std::shared_ptr<LiveFight> fight = found->second;
  open_.erase(found);
  if (!fight->ended) Finish(c, *fight, c.playerId);
  return true;
}

bool ServerFights::HasOpenFight(int64_t playerId) const {
  std::lock_guard lock(mutex_);
  auto found = open_.find(playerId);
  // An ended fight stays in the map until its player quits or starts another, so an entry alone
  // does not mean a running fight.
  return found != open_.end() && !found->second->ended;
}

// Must run after the stage fight has registered its quit, which is picked up and wrapped here. The
// handlers share ownership of fights, so it lives as long as they do.
void RegisterServerFights(CommandTable& table, std::shared_ptr<ServerFights> fights) {
  table.Register(Func::kRequestServerBattle, [fights](CommandContext& c) { return fights->Request(c); });
  table.Register(Func::kRequestPvpBattleEnd, [fights](CommandContext& c) -> core::Status {
    fights->Loaded(c);
    return {};
  });
  for (int32_t func : {Func::kSendPvpUltimate, Func::kSendPvpComboSkill, Func::kSendPvpAuto, Func::kSendPvpSpeed,
                       Func::kSendPvpPause, Func::kSendPvpSkip})
    table.Register(func, [fights, func](CommandContext& c) -> core::Status {
      fights->Input(c, func);
      return {};
    });
  // Leaving: the stage fight's quit (registered before) and the server fight's.
  const CommandHandler* stageQuit = table.Find(Func::kRequestPvpQuit);
  // A copy of the handler, not the table's pointer, since Replace is about to overwrite that
  // entry.
  CommandHandler previous = stageQuit ? *stageQuit : CommandHandler();
  table.Replace(Func::kRequestPvpQuit, [fights, previous](CommandContext& c) -> core::Status {
    if (fights->Quit(c))
      core::Logger::LogWarning("game server: player " + std::to_string(c.playerId) + " left the server fight");
    // Both quits run for one command, and the reply is left to the earlier handler.
    return previous ? previous(c) : core::Status();
  });
}

// Makes a stage's enemies the plan's opponent. It appends to the lists, so the plan must come with
// no opponent generals or later waves.
core::Status FillStageOpponent(const CsvFolderTables& tables, int64_t battleId, FightPlan& plan) {
  auto waves = StageWaves(tables, battleId);
  if (!waves) return core::Fail(waves.error());
  auto& list = waves.value().AsList();
  plan.battleId = battleId;
  plan.opponent.name = tables.GetText("ST_Battle", std::to_string(battleId), "name");
  // Relies on StageWaves giving at least one wave whenever it succeeds.
  plan.opponent.actors = list[0];
  for (size_t i = 1; i < list.size(); ++i) plan.laterWaves.push_back(list[i]);
  // The result record names the first wave's generals only; later waves appear just as fighters.
  for (const Value& actor : list[0].AsList()) {
    plan.opponent.generals.push_back(IntOf(actor, "charId"));
    plan.opponent.levels.push_back(IntOf(actor, "level"));
  }
  return {};
}

// Decides a meeting by playing it out when both teams can be built, and by comparing strengths
// otherwise. A plan in the returned meeting means the fight was really played and can be shown
// again.
FieldMeeting MeetOnField(CommandContext& c, const ServerFights* fights, int64_t battleId, uint64_t warSeed, double t,
                         const FieldFighter& first, const FieldFighter& second, std::string_view what) {
  FieldMeeting meeting;
  // The same war, players and half second give the same seed, so the meeting always ends the same
  // way: t of 12.3 and 12.4 both count as 24. The two ids are mixed differently, so swapping the
  // players changes the seed.
  const uint64_t seed = warSeed ^ (static_cast<uint64_t>(first.player) * 0x9E3779B97F4A7C15ull) ^
                        (static_cast<uint64_t>(second.player) << 17) ^ static_cast<uint64_t>(t * 2);
  if (fights) {
    const std::vector<int32_t> own(first.team.begin(), first.team.end()), other(second.team.begin(), second.team.end());
    int32_t refusal = 0;
    auto a = fights->SideOf(c, first.player, own, 1, &refusal);
    // The second side stands from position 11, clear of the first side's 1 to 6.
    auto d = fights->SideOf(c, second.player, other, 11, &refusal);
    if (a && d) {
      FightPlan p;
      p.battleId = battleId;
      p.own = a.value();
      p.opponent = d.value();
      // Fixed in the plan so that a later replay repeats the fight that decided the meeting.
      p.seed = seed;
      if (auto end = fights->Outcome(p)) {
        meeting.firstWins = end.value().won;
        meeting.plan = std::move(p);
      } else {
        core::Logger::LogWarning(std::string(what) + ": fight not played: " + end.error());
      }
    }
  }
  // Reached without a fight server, with a team that could not be built, or after a failed run.
  // The higher total wins; 300 and 200 against 500 is a tie, which an even seed gives to the
  // first.
  if (!meeting.plan) {
    int64_t sumFirst = 0, sumSecond = 0;
    for (int64_t v : first.strengths) sumFirst += v;
    for (int64_t v : second.strengths) sumSecond += v;
    meeting.firstWins = sumFirst != sumSecond ? sumFirst > sumSecond : (seed & 1) == 0;
  }
  return meeting;
}

// Shows a decided fight to each owner by pushes. Each replay runs the engine afresh, so the plan
// must carry its seed for all to see the same fight.
core::Status ReplayToOwners(CommandContext& c, ServerFights& fights, int32_t battleType, FightPlan plan,
                            const std::vector<int64_t>& owners) {
  // The plan came by value, so the caller's own is not marked.
  plan.replay = true;
  for (int64_t owner : owners) {
    // Replay answers the context's player, so each owner gets a context of their own, whose
    // replies are then turned into pushes.
    CommandContext as{c.world, owner, c.request, c.rawText, {}, {}};
    // Stops at the first failure; what earlier owners were sent stays among the pushes.
    if (auto ran = fights.Run(as, battleType, plan, {}, {}); !ran) return ran;
    for (auto& text : as.replies) c.pushes.emplace_back(owner, std::move(text));
    for (auto& push : as.pushes) c.pushes.push_back(std::move(push));
  }
  return {};
}

}  // namespace devstack
