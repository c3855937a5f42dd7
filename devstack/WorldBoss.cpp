// The world boss on the game server: the day's boss state under the server's records, each player's damage, wait
// and claims under theirs; every check before any change, in the command's one transaction.
#include "devstack/WorldBoss.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/QuestRules.h"
#include "game/rules/StageRules.h"
#include "game/rules/WorldBossRules.h"

namespace devstack {

using core::Value;
namespace boss = game::rules::boss;
namespace rules = game::rules;
namespace acc = game::rules::account;

namespace {

constexpr std::string_view kBossTable = "ST_WorldBoss";
constexpr std::string_view kEventDay = "eventDay";        // the game day the record counts
constexpr std::string_view kDamages = "damages";          // the server's: damage of the day by player id
constexpr std::string_view kBossDamages = "bossDamages";  // the player's: damage by boss index
constexpr int64_t kDay = 86400, kZone = 8 * 3600;
constexpr int64_t kFallbackHealth = 100000;

int64_t Now() {
  return core::WallClock::Default().NowUnixSeconds();
}

std::string Key(int64_t n) {
  return std::to_string(n);
}

int64_t NestedInt64(Value& table, std::string_view map, std::string_view entry) {
  const Value* v = Nested(table, map).Get(entry);
  return v ? v->ToInt64().value_or(0) : 0;
}

core::Status Keep(CommandContext& c, int64_t playerId, Value& record) {
  if (record.AsMap().Get("RPCNetID")) return c.world.SaveRecord(playerId, kind::WorldBoss, record);
  auto added = c.world.AddRecord(playerId, kind::WorldBoss, record);
  if (!added) return core::Fail(added.error());
  record = added.value();
  return {};
}

// A player's part of today's event (a new day's starts empty), keeping the record's identity.
core::Result<Value> LoadPlayerPart(GameWorld& world, int64_t playerId, int64_t today) {
  auto read = world.Record(playerId, kind::WorldBoss);
  if (!read) return core::Fail(read.error());
  Value record = read.value().IsMap() ? read.value().CloneDeep() : Value::MakeMap();
  if (Int64Of(record, kEventDay) == today) return record;
  Value fresh = Value::MakeMap();
  for (std::string_view identity : {"RPCNetID", "ClassID"})
    if (const Value* v = record.AsMap().Get(identity)) fresh.AsMap().Set(identity, *v);
  fresh.AsMap().Set(kEventDay, Value(today));
  fresh.AsMap().Set(boss::myDamage, Value(int64_t{0}));
  fresh.AsMap().Set(boss::nextTime, Value(int64_t{0}));
  fresh.AsMap().Set(boss::bossMarks, Value::MakeMap());
  fresh.AsMap().Set(kBossDamages, Value::MakeMap());
  return fresh;
}

Value Reply(int32_t subFunc) {
  return Table({{"func", Value(rules::ReplyFunc::kCB_WorldBossSystem)}, {"subFunc", Value(subFunc)}});
}

void Tip(CommandContext& c, int32_t result) {
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_ShowMsg)},
                 {"msg", Value("MSG_WORLDBOSS_FAILD_" + std::to_string(result))},
                 {"msgType", Value(0)},
                 {"hideWaitting", Value(1)}}));
}

}  // namespace

struct WorldBoss::Day {
  Value server, player;
  int64_t now = 0, start = 0, today = 0;
  bool Open() const { return boss::ChallengeWindowOpen(start - now); }
  int32_t Current() const { return IntOf(server, boss::currentBoss); }
  bool Standing() const { return IntOf(server, boss::alive) > 0; }
};

WorldBoss::WorldBoss(std::shared_ptr<const CsvFolderTables> tables, Settings settings)
    : tables_(std::move(tables)), settings_(settings) {}

int64_t WorldBoss::StartTime(int64_t now) const {
  return rules::GameDay(now) * kDay - kZone + settings_.startSecondOfDay;
}

int32_t WorldBoss::BattleOf(int32_t bossIndex) const {
  if (!tables_ || bossIndex < 1 || bossIndex > boss::kBossCount) return 0;
  return static_cast<int32_t>(
      std::clamp<int64_t>(tables_->GetInt(kBossTable, Key(bossIndex), "battleId"), 0, INT32_MAX));
}

int64_t WorldBoss::MaxHealth(int32_t bossIndex) const {
  const int64_t health = tables_ ? tables_->GetInt(kBossTable, Key(bossIndex), "bossHp") : 0;
  return health > 0 ? health : kFallbackHealth * bossIndex;
}

std::set<int64_t> WorldBoss::Watchers() const {
  std::lock_guard lock(mutex_);
  return watchers_;
}

core::Result<WorldBoss::Day> WorldBoss::LoadDay(CommandContext& c, int64_t now) {
  Day day;
  day.now = now;
  day.start = StartTime(now);
  day.today = rules::GameDay(now);
  auto read = c.world.Record(kServerRecords, kind::WorldBoss);
  if (!read) return core::Fail(read.error());
  day.server = read.value().IsMap() ? read.value().CloneDeep() : Value::MakeMap();
  if (Int64Of(day.server, kEventDay) != day.today) {
    // A new day's event: the first boss at full health, no damage counted.
    Value fresh = Value::MakeMap();
    for (std::string_view identity : {"RPCNetID", "ClassID"})
      if (const Value* v = day.server.AsMap().Get(identity)) fresh.AsMap().Set(identity, *v);
    fresh.AsMap().Set(kEventDay, Value(day.today));
    fresh.AsMap().Set(boss::currentBoss, Value(1));
    fresh.AsMap().Set(boss::alive, Value(1));
    fresh.AsMap().Set(boss::bossHealth, Value(MaxHealth(1)));
    fresh.AsMap().Set(boss::bossMaxHealth, Value(MaxHealth(1)));
    fresh.AsMap().Set(boss::bossStartTime, Value(day.start));
    fresh.AsMap().Set(kDamages, Value::MakeMap());
    day.server = fresh;
  }
  auto player = LoadPlayerPart(c.world, c.playerId, day.today);
  if (!player) return core::Fail(player.error());
  day.player = player.value();
  return day;
}

core::Status WorldBoss::SaveDay(CommandContext& c, Day& day) {
  if (auto kept = Keep(c, kServerRecords, day.server); !kept) return kept;
  return Keep(c, c.playerId, day.player);
}

// The record a player is sent: their part with the shared boss state.
Value WorldBoss::PlayerView(const Day& day) const {
  Value view = day.player.CloneDeep();
  for (std::string_view shared :
       {boss::currentBoss, boss::alive, boss::bossHealth, boss::bossMaxHealth, boss::bossStartTime})
    if (const Value* v = day.server.AsMap().Get(shared)) view.AsMap().Set(shared, *v);
  view.AsMap().Erase(kBossDamages);
  return view;
}

void WorldBoss::SendState(CommandContext& c, Day& day, int32_t state, int32_t result) {
  Value group = Value::MakeList();
  group.AsList().push_back(PlayerView(day));
  Value reply = Reply(rules::SubFunc::kCB_WorldBossState);
  reply.AsMap().Set(boss::State, Value(state));
  reply.AsMap().Set(boss::WorldBossUpdateState, Value(day.Open() ? 1 : 0));
  reply.AsMap().Set("result", Value(result));
  reply.AsMap().Set(boss::group, group);
  c.Reply(reply);
  if (result != 0) Tip(c, result);
}

core::Result<Value> WorldBoss::RankPage(CommandContext& c, const Day& day, int32_t state, int32_t startRank) {
  // Highest damage first; equal damage by the earlier player.
  std::vector<std::pair<int64_t, int64_t>> ranked;  // damage, player
  const Value* damages = day.server.AsMap().Get(kDamages);
  int64_t sum = 0;
  if (damages && damages->IsMap())
    for (const auto& [player, damage] : damages->AsMap()) {
      const int64_t d = damage.ToInt64().value_or(0);
      int64_t id = 0;
      const std::string text = player.ToString();
      if (d <= 0 || std::from_chars(text.data(), text.data() + text.size(), id).ec != std::errc()) continue;
      ranked.emplace_back(d, id);
      sum += d;
    }
  std::sort(ranked.begin(), ranked.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  int32_t myRank = 0;
  for (size_t i = 0; i < ranked.size(); ++i)
    if (ranked[i].second == c.playerId) myRank = static_cast<int32_t>(i + 1);
  const int32_t total = static_cast<int32_t>(ranked.size());
  const int32_t start = std::clamp(startRank, 0, total);
  const int32_t end = std::min(total, start + boss::kRanksPerPage);
  Value rows = Value::MakeList();
  for (int32_t k = start; k < end; ++k) {
    const auto [damage, player] = ranked[static_cast<size_t>(k)];
    auto account = c.world.Record(player, kind::Account);
    if (!account) return core::Fail(account.error());
    const Value* name = account.value().IsMap() ? account.value().AsMap().Get(acc::nickName) : nullptr;
    rows.AsList().push_back(Table({{"RPCNetID", Value("0," + std::to_string(k + 1))},
                                   {"ClassID", Value(0)},
                                   {boss::rankLevel, Value(IntOf(account.value(), acc::LV))},
                                   {boss::rankName, name && name->IsString() ? *name : Value("")},
                                   {boss::rankDamage, Value(damage)}}));
  }
  Value reply = Reply(rules::SubFunc::kCB_WorldBossRanks);
  reply.AsMap().Set("state", Value(state));
  reply.AsMap().Set("myRank", Value(myRank));
  reply.AsMap().Set("startRank", Value(start));
  reply.AsMap().Set("endRank", Value(end));
  reply.AsMap().Set("maxCount", Value(total));
  reply.AsMap().Set(boss::BossSumDamage, Value(sum));
  reply.AsMap().Set("NetGroup", rows);
  return reply;
}

core::Result<bool> WorldBoss::MayChallenge(CommandContext& c, int32_t bossIndex) {
  auto loaded = LoadDay(c, Now());
  if (!loaded) return core::Fail(loaded.error());
  Day& day = loaded.value();
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  int32_t refusal = 0;
  if (bossIndex < 1 || bossIndex > boss::kBossCount)
    refusal = kBossUnknown;
  else if (!day.Open())
    refusal = kBossNotOpen;
  else if (IntOf(account.value(), acc::LV) < boss::kChallengeLevel)
    refusal = kBossLevelTooLow;
  else if (bossIndex != day.Current() || !day.Standing())
    refusal = kBossNotCurrent;
  else if (Int64Of(day.player, boss::nextTime) > day.now)
    refusal = kBossWaitRunning;
  if (refusal == 0) return true;
  SendState(c, day, 0, refusal);
  return false;
}

core::Status WorldBoss::ApplyFightDamage(CommandContext& c, int32_t bossIndex, int64_t damage) {
  auto loaded = LoadDay(c, Now());
  if (!loaded) return core::Fail(loaded.error());
  Day& day = loaded.value();
  bool felled = false;
  if (day.Open() && bossIndex == day.Current() && day.Standing()) {
    const int64_t health = Int64Of(day.server, boss::bossHealth);
    const int64_t hit = std::clamp<int64_t>(damage, 0, health);
    day.server.AsMap().Set(boss::bossHealth, Value(health - hit));
    const std::string me = Key(c.playerId);
    Nested(day.server, kDamages).Set(me, Value(NestedInt64(day.server, kDamages, me) + hit));
    day.player.AsMap().Set(boss::myDamage, Value(Int64Of(day.player, boss::myDamage) + hit));
    Nested(day.player, kBossDamages)
        .Set(Key(bossIndex), Value(NestedInt64(day.player, kBossDamages, Key(bossIndex)) + hit));
    day.player.AsMap().Set(boss::nextTime, Value(day.now + boss::kChallengeWaitSeconds));
    c.CountQuest(game::rules::quest::kWorldBoss, 1);
    if (health - hit <= 0) {
      felled = true;
      day.server.AsMap().Set(boss::alive, Value(0));
      if (bossIndex < boss::kBossCount) {
        const int32_t next = bossIndex + 1;
        day.server.AsMap().Set(boss::currentBoss, Value(next));
        day.server.AsMap().Set(boss::alive, Value(1));
        day.server.AsMap().Set(boss::bossHealth, Value(MaxHealth(next)));
        day.server.AsMap().Set(boss::bossMaxHealth, Value(MaxHealth(next)));
        day.server.AsMap().Set(boss::bossStartTime, Value(day.now));
      }
    }
  } else {
    core::Logger::LogWarning("game server: world boss " + std::to_string(bossIndex) +
                             " damage not counted: not the standing boss of an open event");
  }
  if (auto saved = SaveDay(c, day); !saved) return saved;
  SendState(c, day, 0);
  // The other players with the boss screen open.
  auto page = RankPage(c, day, 0, 0);
  if (!page) return core::Fail(page.error());
  for (int64_t watcher : Watchers()) {
    if (watcher == c.playerId) continue;
    auto part = LoadPlayerPart(c.world, watcher, day.today);
    if (!part) return core::Fail(part.error());
    Day theirs = day;
    theirs.player = part.value();
    Value group = Value::MakeList();
    group.AsList().push_back(PlayerView(theirs));
    Value state = Reply(rules::SubFunc::kCB_WorldBossState);
    state.AsMap().Set(boss::State, Value(0));
    state.AsMap().Set(boss::WorldBossUpdateState, Value(day.Open() ? 1 : 0));
    state.AsMap().Set(boss::group, group);
    c.Push(watcher, state);
    if (felled) {
      Value killed = Reply(rules::SubFunc::kCB_WorldBossKilled);
      killed.AsMap().Set(boss::BossId, Value(bossIndex));
      c.Push(watcher, killed);
    }
  }
  // Each watcher's own rank differs: the page is theirs.
  for (int64_t watcher : Watchers()) {
    if (watcher == c.playerId) continue;
    CommandContext as{c.world, watcher, c.request, c.rawText, {}, {}};
    auto theirPage = RankPage(as, day, 0, 0);
    if (!theirPage) return core::Fail(theirPage.error());
    c.Push(watcher, theirPage.value());
  }
  return {};
}

core::Status WorldBoss::KeepSchedule(CommandContext& c) {
  auto read = c.world.Record(c.playerId, kind::Global);
  if (!read) return core::Fail(read.error());
  if (!read.value().IsMap()) return {};
  const int64_t now = Now();
  const int64_t start = StartTime(now);
  // The server opened on the game day its schedule was first kept (the quests' day kinds count from it).
  const bool opened = read.value().AsMap().Get(boss::serverOpenTimeMember) != nullptr;
  if (Int64Of(read.value(), boss::startTimeMember) == start && opened) return {};
  Value record = read.value().CloneDeep();
  record.AsMap().Set(boss::startTimeMember, Value(start));
  if (!opened) record.AsMap().Set(boss::serverOpenTimeMember, Value(rules::GameDay(now) * kDay - kZone));
  if (auto saved = c.world.SaveRecord(c.playerId, kind::Global, record); !saved) return saved;
  c.UpdateRecord(kind::Global, record);
  return {};
}

core::Status WorldBoss::State(CommandContext& c) {
  const int32_t state = c.Int("state");
  if (!c.Misfit().empty()) return {};
  auto loaded = LoadDay(c, Now());
  if (!loaded) return core::Fail(loaded.error());
  Day& day = loaded.value();
  if (auto saved = SaveDay(c, day); !saved) return saved;
  SendState(c, day, state);
  if (state != boss::kOpenState) return {};
  {
    std::lock_guard lock(mutex_);
    watchers_.insert(c.playerId);
  }
  auto page = RankPage(c, day, state, 0);
  if (!page) return core::Fail(page.error());
  c.Reply(page.value());
  return {};
}

core::Status WorldBoss::ClaimChest(CommandContext& c) {
  const int32_t index = c.Int("bossId");
  if (!c.Misfit().empty()) return {};
  auto loaded = LoadDay(c, Now());
  if (!loaded) return core::Fail(loaded.error());
  Day& day = loaded.value();
  int32_t refusal = 0;
  const bool beaten = index < day.Current() || (index == day.Current() && !day.Standing());
  if (index < 1 || index > boss::kBossCount)
    refusal = kBossUnknown;
  else if (NestedInt64(day.player, boss::bossMarks, Key(index)) != 0)
    refusal = kBossClaimed;
  else if (!beaten || NestedInt64(day.player, kBossDamages, Key(index)) <= 0)
    refusal = kBossNotBeaten;
  if (refusal != 0) {
    SendState(c, day, 0, refusal);
    return {};
  }
  std::vector<int32_t> ids, counts;
  if (tables_) {
    for (int64_t id : tables_->GetIntList(kBossTable, Key(index), "rewardIds"))
      ids.push_back(static_cast<int32_t>(std::clamp<int64_t>(id, 0, INT32_MAX)));
    for (int64_t n : tables_->GetIntList(kBossTable, Key(index), "rewardCounts"))
      counts.push_back(static_cast<int32_t>(std::clamp<int64_t>(n, 0, INT32_MAX)));
  }
  const size_t common = std::min(ids.size(), counts.size());
  ids.resize(common);
  counts.resize(common);
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  Nested(day.player, boss::bossMarks).Set(Key(index), Value(1));
  if (auto saved = SaveDay(c, day); !saved) return saved;
  if (auto granted = GrantRewards(c, account.value(), ids, counts); !granted) return granted;
  SendState(c, day, 0);
  RewardNotice(c, ids, counts);
  return {};
}

core::Status WorldBoss::Ranks(CommandContext& c) {
  const int32_t state = c.Int("state");
  const int32_t startRank = c.Int("startRank");
  if (!c.Misfit().empty()) return {};
  auto loaded = LoadDay(c, Now());
  if (!loaded) return core::Fail(loaded.error());
  auto page = RankPage(c, loaded.value(), state, startRank);
  if (!page) return core::Fail(page.error());
  c.Reply(page.value());
  return {};
}

core::Status WorldBoss::SkipWait(CommandContext& c) {
  const int32_t index = c.Int("bossId");
  if (!c.Misfit().empty()) return {};
  auto loaded = LoadDay(c, Now());
  if (!loaded) return core::Fail(loaded.error());
  Day& day = loaded.value();
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  int32_t refusal = 0;
  if (index < 1 || index > boss::kBossCount)
    refusal = kBossUnknown;
  else if (!day.Open())
    refusal = kBossNotOpen;
  else if (Int64Of(day.player, boss::nextTime) <= day.now)
    refusal = kBossNoWait;
  else if (!TakeDiamonds(account.value(), boss::kSkipWaitPrice))
    refusal = kBossNoGold;
  if (refusal != 0) {
    SendState(c, day, 0, refusal);
    return {};
  }
  day.player.AsMap().Set(boss::nextTime, Value(day.now));
  if (auto saved = SaveDay(c, day); !saved) return saved;
  if (auto saved = SaveAccount(c, account.value(), Changes({kChangeDiamonds})); !saved) return saved;
  SendState(c, day, 0);
  return {};
}

core::Status WorldBoss::Serve(CommandContext& c) {
  namespace sub = rules::SubFunc;
  const int32_t subFunc = c.Int("subFunc");
  if (!c.Misfit().empty()) return {};
  switch (subFunc) {
    case sub::kRequestWorldBossState:
      return State(c);
    case sub::kRequestWorldBossRefresh: {
      std::lock_guard lock(mutex_);
      watchers_.erase(c.playerId);
      return {};
    }
    case sub::kRequestWorldBossById:
      return ClaimChest(c);
    case sub::kRequestWorldBossRanks:
      return Ranks(c);
    case sub::kRequestWorldBossChallenge:
      return SkipWait(c);
    default:
      c.Error(kRetUnknownCommand);
      return {};
  }
}

void RegisterWorldBossCommands(CommandTable& table, std::shared_ptr<WorldBoss> boss) {
  table.AddBefore([boss](CommandContext& c) { return boss->KeepSchedule(c); });
  table.Register(rules::Func::kWorldBossSystem, [boss](CommandContext& c) { return boss->Serve(c); });
}

}  // namespace devstack
