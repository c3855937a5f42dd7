// The alliances on the game server: the tables alliances, alliance_members, alliance_applications and
// alliance_logs hold who belongs where; each member's "Ally" copy and "AllyMember" record are what the sync sends.
// Every command reads the actor's position from the tables, checks everything first and changes the world in its
// one transaction; the other members concerned get func 2 updates once it is kept.
#include "devstack/AllianceCommands.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "devstack/AllianceWar.h"
#include "devstack/CommandHelpers.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/ServerFight.h"
#include "devstack/SqlStatement.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/AllianceRules.h"
#include "game/rules/AllianceWarRules.h"
#include "game/rules/CommandIds.h"
#include "game/rules/StageRules.h"
#include "net/CsvTable.h"

namespace devstack {

using core::Value;
namespace ally = game::rules::ally;
namespace af = game::rules::ally::field;
namespace acc = game::rules::account;
namespace code = game::rules::ally::cmd;

namespace {

constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_AllySystem;
constexpr std::string_view kDailyCounters = "dailyCounters";
// RollOver compares this account stamp with the current game day and zeroes the boss challenges,
// quest refreshes and finished quests when the two differ.
constexpr std::string_view kCounterDay = "allyCounterDay";  // the game day the alliance counters count
// Holds the chain index from ChainIndex at the player's last reset. The claim bits for damage and
// kill rewards are tied to it rather than to the day, because bosses live for a whole chain.
constexpr std::string_view kChainStamp = "allyBossChain";   // the boss chain the reward bits count
constexpr std::string_view kAllyQuests = "allyQuests";
constexpr std::string_view kBossTable = "ST_AllyBoss";
constexpr std::string_view kDamageTable = "ST_AllyBossDamageReward";
// The zone offset is 28800 seconds; it is added to Unix time so that period boundaries fall at
// midnight UTC+8.
constexpr int64_t kDay = 86400, kZone = 8 * 3600;
// Multiplied by the boss id when the boss table gives no positive hp, so boss 3 would start with
// 150000.
constexpr int64_t kFallbackBossHp = 50000;
// QuestRefresh takes ids from this first id modulo the number of kinds, so the ids it hands out
// run from 7001 to 7030.
constexpr int32_t kFirstAllyQuest = 7001, kAllyQuestKinds = 30;

// The player id is the primary key of alliance_members, so a player belongs to at most one
// alliance, while the applications are keyed by alliance and player together, so one player may
// apply to several. AUTOINCREMENT keeps SQLite from giving a disbanded alliance's id to a later
// one. An existing table is left as it is by IF NOT EXISTS, so a column added here does not reach
// a world that already has the table.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS alliances(ally_id INTEGER PRIMARY KEY AUTOINCREMENT, net_id TEXT NOT NULL, "
    "name TEXT NOT NULL UNIQUE, notice TEXT NOT NULL, inner_notice TEXT NOT NULL, qq TEXT NOT NULL, "
    "wx TEXT NOT NULL, flag INTEGER NOT NULL, level INTEGER NOT NULL, experience INTEGER NOT NULL, "
    "join_flags INTEGER NOT NULL, bosses TEXT NOT NULL, boss_chain INTEGER NOT NULL, created INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS alliance_members(player_id INTEGER PRIMARY KEY, ally_id INTEGER NOT NULL, "
    "position INTEGER NOT NULL, office INTEGER NOT NULL, joined INTEGER NOT NULL, last_seen INTEGER NOT NULL, "
    "week_contribution INTEGER NOT NULL, contribution INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS alliance_applications(ally_id INTEGER NOT NULL, player_id INTEGER NOT NULL, "
    "applied INTEGER NOT NULL, PRIMARY KEY(ally_id, player_id));"
    "CREATE TABLE IF NOT EXISTS alliance_logs(seq INTEGER PRIMARY KEY AUTOINCREMENT, ally_id INTEGER NOT NULL, "
    "created INTEGER NOT NULL, text TEXT NOT NULL);";

int64_t Now() {
  return core::WallClock::Default().NowUnixSeconds();
}

// One row of alliances in memory. The bosses are a flat list of triples, id, current hp and full
// hp, stored as text through JoinInts and SplitInts. The net id is read here but SaveAlliance does
// not write it back.
struct AllianceRow {
  int64_t id = 0;
  std::string netId, name, notice, innerNotice, qq, wx;
  int32_t flag = 1, level = 1, joinFlags = 0;
  int64_t experience = 0, bossChain = 0;
  std::vector<int64_t> bosses;
};

// One row of alliance_members, which decides position, office and contributions. The AllyMember
// record repeats these for the client and is overwritten from this row by MemberRecord, so a
// change must go into the row to last.
struct MemberRow {
  int64_t player = 0, ally = 0;
  int32_t position = 0, office = 0;
  int64_t joined = 0, lastSeen = 0, weekContribution = 0, contribution = 0;
};

Value Reply(int32_t subFunc) {
  return Table({{"func", Value(kFamily)}, {"subFunc", Value(subFunc)}});
}

// Sends the acting player a short message instead of a data reply; Join and Message use it when
// there is nothing else to answer with.
void Tip(CommandContext& c, std::string_view message) {
  c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_ShowMsg)},
                 {"msg", Value(message)},
                 {"msgType", Value(0)},
                 {"hideWaitting", Value(1)}}));
}

// The game week's start of `now` (Monday 00:00 UTC+8), in game days since the epoch.
int64_t ChainIndex(int64_t now, int64_t chainSeconds) {
  // The result is a running number of the boss chain, not a date. Shifting by eight hours and then
  // by four days puts zero at Monday 1970-01-05 00:00 UTC+8.
  const int64_t local = now + kZone;
  // 1970-01-01 was a Thursday: Monday 1970-01-05 starts the first whole week.
  const int64_t sinceMonday = local - 4 * kDay;
  // A configured chain shorter than a day counts as one day, which also rules out a division by
  // zero or a negative span.
  const int64_t span = std::max<int64_t>(kDay, chainSeconds);
  // C++ division truncates toward zero, so times before the first Monday need the second form to
  // round down. With a span of 604800 and a time of 0, sinceMonday is -316800 and the result is
  // -1; plain division would give 0 and merge two chains.
  return sinceMonday >= 0 ? sinceMonday / span : (sinceMonday - span + 1) / span;
}

}  // namespace

// Holds the whole implementation behind a shared pointer, so the fight callbacks can keep it
// alive. Its methods work on the world's tables and expect the world's lock to be held; Serve,
// BossPlan, BossSettle and BeforeCommand take it. Since Ready locks the world again inside
// RollOver, that lock has to allow the same thread to enter twice.
struct Alliances::Impl {
  std::shared_ptr<const CsvFolderTables> tables;
  Settings settings;
  // May be empty, in which case every member counts as offline, both in the member records and in
  // the takeover check.
  std::function<bool(int64_t)> isOnline;
  std::mutex preparedLock;
  // Worlds whose tables exist already, so the schema runs once per world object. The set has its
  // own lock because one Impl may serve several worlds, each with a different world lock.
  std::set<const GameWorld*> prepared;

  // ---- tables ----
  core::Status Ready(GameWorld& world) {
    // The world's lock first, as every command holds it: one order for the two locks.
    std::lock_guard worldLock(world.Lock());
    std::lock_guard lock(preparedLock);
    if (prepared.count(&world)) return {};
    // The world is added to the set after the creation succeeded; a failed attempt is reported and
    // tried again at the next call.
    if (auto made = world.CreateTables(kSchema); !made) return made;
    prepared.insert(&world);
    return {};
  }

  // Steps the statement and turns the row into a MemberRow, or returns nullopt when there is no
  // further row. It therefore serves both the single lookup in MemberOf and the loop in Members.
  static std::optional<MemberRow> ReadMember(SqlStatement& s) {
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    MemberRow m;
    m.player = s.Int(0);
    m.ally = s.Int(1);
    m.position = static_cast<int32_t>(s.Int(2));
    m.office = static_cast<int32_t>(s.Int(3));
    m.joined = s.Int(4);
    m.lastSeen = s.Int(5);
    m.weekContribution = s.Int(6);
    m.contribution = s.Int(7);
    return m;
  }
  // The order of these columns is the order of the indexes ReadMember uses. Change the two
  // together, or values land in the wrong fields without an error.
  static constexpr const char* kMemberColumns =
      "player_id, ally_id, position, office, joined, last_seen, week_contribution, contribution";

  std::optional<MemberRow> MemberOf(GameWorld& world, int64_t player) {
    SqlStatement s(world.Database(),
                   (std::string("SELECT ") + kMemberColumns + " FROM alliance_members WHERE player_id = ?1").c_str());
    s.Bind(1, player);
    return ReadMember(s);
  }
  // Sorted by position and then player id, so the leader, who has the lowest position number,
  // comes first and the pages of SendMyAlly keep a stable order.
  std::vector<MemberRow> Members(GameWorld& world, int64_t allyId) {
    SqlStatement s(world.Database(), (std::string("SELECT ") + kMemberColumns +
                                      " FROM alliance_members WHERE ally_id = ?1 ORDER BY position, player_id")
                                         .c_str());
    s.Bind(1, allyId);
    std::vector<MemberRow> out;
    while (auto m = ReadMember(s)) out.push_back(*m);
    return out;
  }
  // Returns a copy of the row. Changes to it reach the world through SaveAlliance, and a copy
  // taken before another save of the same alliance is out of date.
  std::optional<AllianceRow> Alliance(GameWorld& world, int64_t allyId) {
    SqlStatement s(world.Database(),
                   "SELECT ally_id, net_id, name, notice, inner_notice, qq, wx, flag, level, experience, join_flags, "
                   "bosses, boss_chain FROM alliances WHERE ally_id = ?1");
    s.Bind(1, allyId);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    AllianceRow a;
    a.id = s.Int(0);
    a.netId = s.Text(1);
    a.name = s.Text(2);
    a.notice = s.Text(3);
    a.innerNotice = s.Text(4);
    a.qq = s.Text(5);
    a.wx = s.Text(6);
    a.flag = static_cast<int32_t>(s.Int(7));
    a.level = static_cast<int32_t>(s.Int(8));
    a.experience = s.Int(9);
    a.joinFlags = static_cast<int32_t>(s.Int(10));
    a.bosses = SplitInts(s.Text(11));
    a.bossChain = s.Int(12);
    return a;
  }
  // Highest level first, and the older alliance first among equals. List derives the shown ranks
  // from this order.
  std::vector<int64_t> AllianceIds(GameWorld& world) {
    SqlStatement s(world.Database(), "SELECT ally_id FROM alliances ORDER BY level DESC, ally_id");
    std::vector<int64_t> out;
    while (s.Step() == SQLITE_ROW) out.push_back(s.Int(0));
    return out;
  }
  // Looks for the name in other alliances than the excepted one, so an alliance may keep its own
  // name when saving. Create passes 0, which excludes nothing because SQLite's ids here start at
  // 1. Checking first gives the player a refusal where the UNIQUE constraint would give a failed
  // statement.
  bool NameTaken(GameWorld& world, std::string_view name, int64_t except) {
    SqlStatement s(world.Database(), "SELECT 1 FROM alliances WHERE name = ?1 AND ally_id <> ?2");
    s.Bind(1, name).Bind(2, except);
    return s.Step() == SQLITE_ROW;
  }
  // Updates an existing row by its id and writes all listed columns from the struct, so the caller
  // must start from a freshly read row. The net id and the creation time stay as they were
  // inserted.
  core::Status SaveAlliance(GameWorld& world, const AllianceRow& a) {
    SqlStatement s(world.Database(),
                   "UPDATE alliances SET name = ?2, notice = ?3, inner_notice = ?4, qq = ?5, wx = ?6, flag = ?7, "
                   "level = ?8, experience = ?9, join_flags = ?10, bosses = ?11, boss_chain = ?12 WHERE ally_id = ?1");
    s.Bind(1, a.id).Bind(2, a.name).Bind(3, a.notice).Bind(4, a.innerNotice).Bind(5, a.qq).Bind(6, a.wx);
    s.Bind(7, int64_t{a.flag}).Bind(8, int64_t{a.level}).Bind(9, a.experience).Bind(10, int64_t{a.joinFlags});
    s.Bind(11, JoinInts(a.bosses)).Bind(12, a.bossChain);
    return s.Done("alliances");
  }
  // Replaces the player's whole row, whichever alliance it belonged to. Callers that add a member
  // must check first that the player has none, or the player would silently move.
  core::Status SaveMember(GameWorld& world, const MemberRow& m) {
    SqlStatement s(world.Database(),
                   "INSERT OR REPLACE INTO alliance_members(player_id, ally_id, position, office, joined, last_seen, "
                   "week_contribution, contribution) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    s.Bind(1, m.player).Bind(2, m.ally).Bind(3, int64_t{m.position}).Bind(4, int64_t{m.office}).Bind(5, m.joined);
    s.Bind(6, m.lastSeen).Bind(7, m.weekContribution).Bind(8, m.contribution);
    return s.Done("alliance_members");
  }
  // Runs a statement with up to two integer arguments; it is used for the deletions, where the
  // second one is a player id or a row limit.
  core::Status Exec(GameWorld& world, const char* sql, int64_t a, int64_t b = 0) {
    SqlStatement s(world.Database(), sql);
    s.Bind(1, a).Bind(2, b);
    return s.Done("alliances");
  }
  // Oldest application first, with the player id deciding between applications of the same second.
  std::vector<int64_t> Applicants(GameWorld& world, int64_t allyId) {
    SqlStatement s(world.Database(),
                   "SELECT player_id FROM alliance_applications WHERE ally_id = ?1 ORDER BY applied, player_id");
    s.Bind(1, allyId);
    std::vector<int64_t> out;
    while (s.Step() == SQLITE_ROW) out.push_back(s.Int(0));
    return out;
  }
  bool Applied(GameWorld& world, int64_t allyId, int64_t player) {
    SqlStatement s(world.Database(), "SELECT 1 FROM alliance_applications WHERE ally_id = ?1 AND player_id = ?2");
    s.Bind(1, allyId).Bind(2, player);
    return s.Step() == SQLITE_ROW;
  }
  // Adds a line stamped with the current time, then trims the alliance's log to the newest
  // kMaxLogs lines. The sequence number decides which are newest, so lines written within one
  // second keep their order.
  core::Status Log(GameWorld& world, int64_t allyId, std::string_view text) {
    SqlStatement s(world.Database(), "INSERT INTO alliance_logs(ally_id, created, text) VALUES(?1, ?2, ?3)");
    s.Bind(1, allyId).Bind(2, Now()).Bind(3, text);
    if (auto done = s.Done("alliance_logs"); !done) return done;
    // Only the latest lines are kept.
    return Exec(world,
                "DELETE FROM alliance_logs WHERE ally_id = ?1 AND seq NOT IN (SELECT seq FROM alliance_logs WHERE "
                "ally_id = ?1 ORDER BY seq DESC LIMIT ?2)",
                allyId, ally::kMaxLogs);
  }

  // Gives an empty list when there are no tables or the named one is absent. Loops over these keys
  // may therefore use the tables pointer without testing it again.
  std::vector<std::string> RowKeys(std::string_view table) const {
    const net::CsvTable* csv = tables ? tables->Table(table) : nullptr;
    return csv ? csv->RowKeys() : std::vector<std::string>{};
  }

  // ---- records ----
  static Value AccountOf(GameWorld& world, int64_t player) {
    // A missing or unreadable account becomes an empty map, so readers need no special case.
    // SetAllyId tells such a stand-alone map from a real account by its missing RPCNetID.
    auto account = world.Record(player, kind::Account);
    return account && account.value().IsMap() ? account.value() : Value::MakeMap();
  }
  static std::string NameOf(GameWorld& world, int64_t player) {
    const Value account = AccountOf(world, player);
    const Value* name = account.AsMap().Get(acc::nickName);
    // Without a text nickname the name is built from the id, for example Player42.
    return name && name->IsString() ? name->AsString() : "Player" + std::to_string(player);
  }

  // Builds the full-health boss list for a new alliance or a new chain, in the order of the
  // table's rows.
  std::vector<int64_t> FreshBosses() const {
    std::vector<int64_t> out;
    const std::vector<std::string> keys = RowKeys(kBossTable);
    for (const std::string& key : keys) {
      int64_t id = 0;
      std::from_chars(key.data(), key.data() + key.size(), id);
      // A key that does not begin with a number leaves the id at 0, and the row is skipped.
      if (id < 1) continue;
      int64_t hp = tables->GetInt(kBossTable, key, "bossHp");
      if (hp <= 0) hp = kFallbackBossHp * id;
      // Current hp and full hp start equal. BossSettle lowers the first of them and leaves the
      // second for comparison.
      out.insert(out.end(), {id, hp, hp});
    }
    return out;
  }

  // The alliance as its members see it.
  Value AllyTable(GameWorld& world, const AllianceRow& a, const std::vector<MemberRow>& members) {
    // Builds the alliance's shared view; nothing in it depends on who looks, so Publish builds it
    // once and stores a copy for each member. The leader's name stays empty if no member holds
    // that position.
    std::string leader;
    for (const MemberRow& m : members)
      if (m.position == ally::kLeader) leader = NameOf(world, m.player);
    // The flag tells the client that applications are waiting. It is computed at each build, so a
    // command that adds or removes applications has to publish afterwards for the members to see
    // it.
    const bool waiting = !Applicants(world, a.id).empty();
    Value t = Table({{"RPCNetID", Value(a.netId)},
                     {af::allyUID, Value(a.id)},
                     {af::Name, Value(a.name)},
                     {af::serverId, Value(1)},
                     {af::LV, Value(a.level)},
                     {af::leaderName, Value(leader)},
                     {af::memberCount, Value(static_cast<int32_t>(members.size()))},
                     {af::memberLimit, Value(ally::kMemberLimit)},
                     {af::progressValue, Value(a.experience)},
                     {af::progressLimit, Value(int64_t{a.level} * 1000)},
                     {af::notice, Value(a.notice)},
                     {af::innerNotice, Value(a.innerNotice)},
                     {af::qqGroup, Value(a.qq)},
                     {af::weChat, Value(a.wx)},
                     {af::flagId, Value(a.flag)},
                     {af::joinFlags, Value(a.joinFlags)},
                     {af::allyFlags, Value(waiting ? 1 : 0)},
                     {af::officeMask, Value(0)},
                     {af::skillBonusPercent, Value(0)},
                     {af::bosses, Int64List(a.bosses)},
                     {game::rules::allywar::field::heldAreaBits, Value(HeldAreaBits(world, a.id))}});
    return t;
  }

  // The member's record: its own figures kept in the world, the position and names from the tables.
  core::Result<Value> MemberRecord(GameWorld& world, const MemberRow& m) {
    // Calling this also writes: the record is brought up to date and saved before it is returned.
    // What the table row does not hold, namely skills, boss damage and the city post, is carried
    // over from the stored record.
    auto stored = world.Record(m.player, kind::AllyMember);
    if (!stored) return core::Fail(stored.error());
    const bool isNew = !stored.value().IsMap();
    // The deep clone keeps the edits below away from the value the world handed out.
    Value r = isNew ? Value::MakeMap() : stored.value().CloneDeep();
    if (!r.AsMap().Get(af::allySkills) || !r.AsMap().Get(af::allySkills)->IsList()) {
      std::vector<int32_t> skills;
      // The skills are triples of id, level and experience, starting at level 0. Learn relies on
      // this layout and on the ids being consecutive.
      for (int32_t i = 0; i < ally::kSkillCount; ++i) skills.insert(skills.end(), {ally::kFirstSkill + i, 0, 0});
      r.AsMap().Set(af::allySkills, IntList(skills));
    }
    // Set when absent and otherwise kept, as it is the sum that BossSettle adds to and RollOver
    // clears.
    if (!r.AsMap().Get(af::bossDamage)) r.AsMap().Set(af::bossDamage, Value(0));
    // The alliance war's posting keeps the member's city in the record; a member not posted holds area 0.
    if (!r.AsMap().Get(af::cityArea)) r.AsMap().Set(af::cityArea, Value(0));
    const Value account = AccountOf(world, m.player);
    const bool online = isOnline && isOnline(m.player);
    r.AsMap().Set(af::memberPlayerId, Value(m.player));
    r.AsMap().Set(af::name, Value(NameOf(world, m.player)));
    r.AsMap().Set(af::serverId, Value(1));
    r.AsMap().Set(af::level, Value(IntOf(account, acc::LV)));
    r.AsMap().Set(af::position, Value(m.position));
    r.AsMap().Set(af::office, Value(m.office));
    r.AsMap().Set(af::online, Value(online ? 1 : 0));
    r.AsMap().Set(af::OfflineTime, Value(m.lastSeen));
    r.AsMap().Set(af::offlineStamp, Value(m.lastSeen));
    SetInt(r, af::statA, m.weekContribution);
    SetInt(r, af::statB, m.contribution);
    r.AsMap().Set(af::statC, Value(IntOf(account, "power")));
    // A new record is added rather than saved, and the caller gets what AddRecord returns instead
    // of the map built here.
    if (isNew) {
      auto added = world.AddRecord(m.player, kind::AllyMember, r);
      if (!added) return core::Fail(added.error());
      return added.value();
    }
    if (auto saved = world.SaveRecord(m.player, kind::AllyMember, r); !saved) return core::Fail(saved.error());
    return r;
  }

  // Writes `table` as the player's "Ally" copy (the one identity of the alliance) and returns it as stored.
  static core::Result<Value> KeepAllyCopy(GameWorld& world, int64_t player, const Value& table) {
    // Stored copies are matched by the alliance's net id. The table passed in must carry that id
    // as text, which AllyTable provides.
    auto stored = world.Records(player, kind::Ally);
    if (!stored) return core::Fail(stored.error());
    const std::string netId = table.AsMap().Get("RPCNetID")->AsString();
    for (const Value& r : stored.value()) {
      const Value* id = r.AsMap().Get("RPCNetID");
      if (id && id->IsString() && id->AsString() == netId) {
        Value kept = table.CloneDeep();
        // The fresh table has no ClassID, so the stored one is carried over before the record is
        // replaced; otherwise the saved copy would lose it.
        if (const Value* classId = r.AsMap().Get("ClassID")) kept.AsMap().Set("ClassID", *classId);
        if (auto saved = world.SaveRecord(player, kind::Ally, kept); !saved) return core::Fail(saved.error());
        return kept;
      }
      // A copy with another net id belongs to an earlier alliance and is removed on the way,
      // before the current one is found or added.
      if (id && id->IsString())
        if (auto removed = world.RemoveRecord(player, kind::Ally, id->AsString()); !removed)
          return core::Fail(removed.error());
    }
    return world.AddRecord(player, kind::Ally, table);
  }
  // Used when a player leaves or is kicked, so that the next sync does not bring the old alliance
  // back.
  static core::Status DropAllyCopies(GameWorld& world, int64_t player) {
    auto stored = world.Records(player, kind::Ally);
    if (!stored) return core::Fail(stored.error());
    for (const Value& r : stored.value())
      if (const Value* id = r.AsMap().Get("RPCNetID"); id && id->IsString())
        if (auto removed = world.RemoveRecord(player, kind::Ally, id->AsString()); !removed) return removed;
    return {};
  }
  // Writes the alliance id into the player's account and sends the account; 0 stands for no
  // alliance. The account is read anew from the world, so changes a caller made to its own copy
  // must be saved before this is called.
  static core::Status SetAllyId(CommandContext& c, int64_t player, int64_t allyId) {
    Value account = AccountOf(c.world, player).CloneDeep();
    // An account without an identity is the empty map from AccountOf. Nothing is written then, and
    // the command carries on.
    if (!account.AsMap().Get("RPCNetID")) return {};
    account.AsMap().Set(acc::allyId, Value(allyId));
    if (auto saved = c.world.SaveRecord(player, kind::Account, account); !saved) return saved;
    Send(c, player, kind::Account, account);
    return {};
  }
  // A func 2 update: the actor's in the replies, another player's as a push.
  static void Send(CommandContext& c, int64_t player, std::string_view kindName, const Value& record) {
    if (player == c.playerId) {
      c.UpdateRecord(kindName, record);
      return;
    }
    c.Push(player, Table({{"func", Value(game::rules::ReplyFunc::kCB_Update)},
                          {"subFunc", Value(kindName)},
                          {"NetObject", record}}));
  }

  // Everyone's copy of the alliance and the records of `changed` members, kept and sent; returns the alliance.
  core::Result<Value> Publish(CommandContext& c, const AllianceRow& a, const std::vector<int64_t>& changed) {
    // The members are read from the table at this point, so callers save or delete member rows
    // first. A player just removed is no longer in the list and gets neither a new copy nor an
    // update.
    const std::vector<MemberRow> members = Members(c.world, a.id);
    const Value table = AllyTable(c.world, a, members);
    Value own;
    for (const MemberRow& m : members) {
      auto copy = KeepAllyCopy(c.world, m.player, table);
      if (!copy) return core::Fail(copy.error());
      Send(c, m.player, kind::Ally, copy.value());
      if (m.player == c.playerId) own = copy.value();
      // The alliance copy goes to all members, but the heavier member records are rebuilt for the
      // changed players and then sent to the whole alliance. With 30 members and 2 changed, that
      // makes 30 copies and 60 record updates.
      if (std::find(changed.begin(), changed.end(), m.player) == changed.end()) continue;
      auto record = MemberRecord(c.world, m);
      if (!record) return core::Fail(record.error());
      for (const MemberRow& to : members) Send(c, to.player, kind::AllyMember, record.value());
    }
    // The actor's stored copy is preferred because it carries the ClassID. The plain table is the
    // fallback when the actor is no longer a member, as after Leave.
    return own.IsMap() ? own : table;
  }

  // The 5002 pages of the player's alliance: members 20 a page, the last with "Ally"; without an alliance one
  // empty page.
  core::Status SendMyAlly(CommandContext& c) {
    auto member = MemberOf(c.world, c.playerId);
    if (!member) {
      c.Reply(Table({{"func", Value(kFamily)},
                     {"subFunc", Value(code::kCB_AllyMembers)},
                     {"AllyMembers", Value::MakeList()},
                     {"needWait", Value(0)}}));
      return {};
    }
    auto a = Alliance(c.world, member->ally);
    // A member row pointing to no alliance is broken data, so this is a failure and not a refusal
    // to the player.
    if (!a) return core::Fail("alliance " + std::to_string(member->ally) + " of a member is missing");
    const std::vector<MemberRow> members = Members(c.world, a->id);
    std::vector<Value> records;
    for (const MemberRow& m : members) {
      // The records are refreshed for all members here, so levels, names, power and online states
      // are current at the time of asking, and the request writes to the world.
      auto record = MemberRecord(c.world, m);
      if (!record) return core::Fail(record.error());
      records.push_back(record.value());
    }
    auto copy = KeepAllyCopy(c.world, c.playerId, AllyTable(c.world, *a, members));
    if (!copy) return core::Fail(copy.error());
    // Rounds up, with at least one page: 45 members at 20 a page give (45 + 19) / 20 = 3 pages,
    // the last one holding 5.
    const size_t pages = std::max<size_t>(1, (records.size() + ally::kMembersPerPage - 1) / ally::kMembersPerPage);
    for (size_t page = 0; page < pages; ++page) {
      Value list = Value::MakeList();
      for (size_t i = page * ally::kMembersPerPage; i < std::min(records.size(), (page + 1) * ally::kMembersPerPage);
           ++i)
        list.AsList().push_back(records[i]);
      const bool last = page + 1 == pages;
      Value reply = Reply(code::kCB_AllyMembers);
      reply.AsMap().Set("AllyMembers", list);
      // The client is told to wait until the last page, which also brings the alliance itself.
      reply.AsMap().Set("needWait", Value(last ? 0 : 1));
      if (last) reply.AsMap().Set("Ally", copy.value());
      c.Reply(reply);
    }
    return {};
  }

  // ---- counters ----
  static int32_t Counter(Value& account, int32_t n) { return NestedInt(account, kDailyCounters, std::to_string(n)); }
  // Clamps the value into 0 to INT32_MAX before storing it. The claim bit sets go through here as
  // well, so they must leave the sign bit unused or the clamp would turn them into 0.
  static void SetCounter(Value& account, int32_t n, int64_t v) {
    Nested(account, kDailyCounters)
        .Set(std::to_string(n), Value(static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX))));
  }

  // Lazy reset, run ahead of the alliance commands and of the boss fight. No timer is needed: the
  // player's counters, the alliance's bosses and the time last seen are brought up to the present
  // whenever a member acts. A second call within the same day and chain resets nothing.
  core::Status RollOver(CommandContext& c) {
    if (auto ready = Ready(c.world); !ready) return ready;
    auto read = c.world.Record(c.playerId, kind::Account);
    // A player without an account has nothing to reset, and the command goes on without an error.
    if (!read || !read.value().IsMap()) return {};
    Value account = read.value().CloneDeep();
    const int64_t now = Now();
    const int64_t today = game::rules::GameDay(now), chain = ChainIndex(now, settings.bossChainSeconds);
    bool changed = false;
    // Any difference triggers the reset, not just a later day, so a clock set back starts the
    // counters anew too.
    if (IntOf(account, kCounterDay) != today) {
      for (int32_t n : {ally::kBossChallengesCounter, ally::kQuestRefreshCounter, ally::kQuestsDoneCounter})
        SetCounter(account, n, 0);
      SetInt(account, kCounterDay, today);
      changed = true;
    }
    // The claim bits must go together with the boss damage below. If the damage stayed, the
    // thresholds of the last chain could be claimed again in the new one.
    if (IntOf(account, kChainStamp) != chain) {
      for (int32_t n : {ally::kDamageClaimsCounter, ally::kKillClaimsCounter}) SetCounter(account, n, 0);
      SetInt(account, kChainStamp, chain);
      changed = true;
      if (auto member = c.world.Record(c.playerId, kind::AllyMember); member && member.value().IsMap()) {
        Value m = member.value().CloneDeep();
        // Changes the stored record directly instead of going through MemberRecord, which keeps
        // the boss damage it finds.
        m.AsMap().Set(af::bossDamage, Value(0));
        if (auto saved = c.world.SaveRecord(c.playerId, kind::AllyMember, m); !saved) return saved;
      }
    }
    if (changed)
      if (auto saved = c.world.SaveRecord(c.playerId, kind::Account, account); !saved) return saved;
    if (auto member = MemberOf(c.world, c.playerId)) {
      // Refreshing this on every pass is what stops Takeover from treating an active leader as
      // away.
      member->lastSeen = now;
      if (auto saved = SaveMember(c.world, *member); !saved) return saved;
      // The boss chain of the alliance starts over with the week.
      if (auto a = Alliance(c.world, member->ally); a && a->bossChain != chain) {
        // The first member to act in a new chain resets the bosses for the whole alliance. The
        // stamp in the row keeps the following members from restoring health already taken in this
        // chain.
        a->bossChain = chain;
        a->bosses = FreshBosses();
        if (auto saved = SaveAlliance(c.world, *a); !saved) return saved;
      }
    }
    return {};
  }

  // ---- commands ----
  struct Actor {
    MemberRow member;
    AllianceRow alliance;
  };
  // The actor's membership and alliance; a refusal (answered) when the player has none.
  std::optional<Actor> ActorOf(CommandContext& c) {
    // On an empty result the refusal has been sent already. Callers then return success without
    // replying again.
    auto member = MemberOf(c.world, c.playerId);
    if (!member) {
      c.Error(kRetAllyNone);
      return std::nullopt;
    }
    auto a = Alliance(c.world, member->ally);
    if (!a) {
      c.Error(kRetAllyNone);
      return std::nullopt;
    }
    return Actor{*member, *a};
  }
  // A member of the actor's own alliance; a refusal (answered) otherwise.
  std::optional<MemberRow> OwnMember(CommandContext& c, const Actor& actor, int64_t player) {
    // The same refusal covers a player without an alliance and a member of another one.
    auto m = MemberOf(c.world, player);
    if (!m || m->ally != actor.alliance.id) {
      c.Error(kRetAllyNotMember);
      return std::nullopt;
    }
    return m;
  }

  // Ranks come from the order of AllianceIds. Reading the list needs no membership and stores no
  // copies.
  core::Status List(CommandContext& c) {
    Value list = Value::MakeList();
    int32_t rank = 0;
    for (int64_t id : AllianceIds(c.world)) {
      auto a = Alliance(c.world, id);
      // The rank is raised after this check, so a skipped alliance leaves no gap in the numbering.
      if (!a) continue;
      Value t = AllyTable(c.world, *a, Members(c.world, id));
      ++rank;
      t.AsMap().Set(af::listRank, Value(rank));
      std::string key = std::to_string(rank);
      // Pads to four digits so that sorting the keys as text matches the ranks: 7 becomes 0007 and
      // stands before 0010. Longer numbers stay unpadded, since the pad length must not go below
      // zero.
      key.insert(0, key.size() < 4 ? 4 - key.size() : 0, '0');
      t.AsMap().Set(af::listSortKey, Value(key));
      list.AsList().push_back(t);
    }
    Value reply = Reply(code::kCB_AllyList);
    reply.AsMap().Set("done", Value(1));
    reply.AsMap().Set("Allys", list);
    c.Reply(reply);
    return {};
  }

  // Shared by Create, Join and Answer. It writes the row, the account's alliance id and the log,
  // but no copies or records; the caller publishes afterwards. The caller must have checked that
  // the player is free and that there is room.
  core::Status AddMember(CommandContext& c, const AllianceRow& a, int64_t player, int32_t position) {
    MemberRow m;
    m.player = player;
    m.ally = a.id;
    m.position = position;
    m.joined = m.lastSeen = Now();
    if (auto saved = SaveMember(c.world, m); !saved) return saved;
    // Deletes the player's applications to all alliances, not just this one, so no other alliance
    // can still accept someone who has joined.
    if (auto done = Exec(c.world, "DELETE FROM alliance_applications WHERE player_id = ?1", player); !done) return done;
    if (auto done = SetAllyId(c, player, a.id); !done) return done;
    // Lines written by the server are a message key and a name parted by a bar, while a member's
    // own message is stored as name, colon and text.
    return Log(c.world, a.id, "MSG_ALLY_LOG_JOINED|" + NameOf(c.world, player));
  }

  bool LevelTooLow(CommandContext& c) { return IntOf(AccountOf(c.world, c.playerId), acc::LV) < ally::kLevelToEnter; }

  // The refusals that cost nothing come first and the diamonds last, so a player is charged after
  // everything else has passed. The creator becomes leader, and the answer is the same paged list
  // as for a plain request.
  core::Status Create(CommandContext& c) {
    const std::string name = c.Text("strName"), notice = c.Text("strNotice");
    const int32_t flag = c.Int("flag");
    if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
    if (LevelTooLow(c)) return Refuse(c, kRetAllyLevelTooLow);
    if (MemberOf(c.world, c.playerId)) return Refuse(c, kRetAllyMember);
    if (!ally::NameLengthFits(name)) return Refuse(c, kRetAllyNameLength);
    if (ally::CharacterCount(notice) > ally::kNoticeMaxCharacters) return Refuse(c, kRetAllyTextTooLong);
    if (flag < 1 || flag > ally::kFlagCount) return Refuse(c, kRetAllyBadFlag);
    if (NameTaken(c.world, name, 0)) return Refuse(c, kRetAllyNameTaken);
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    if (!TakeDiamonds(account.value(), ally::kCreateDiamonds)) return Refuse(c, kRetAllyNoDiamonds);
    // This must be saved before AddMember, because SetAllyId reads the account from the world and
    // writes it back with the alliance id. An unsaved payment would be missing from that version.
    if (auto saved = SaveAccount(c, account.value(), Changes({21})); !saved) return saved;
    // The alliance's identity: a net id of the world's numbering, kept in its row.
    auto identity = c.world.NewIdentity();
    if (!identity) return core::Fail(identity.error());
    const std::string netId = identity.value();
    SqlStatement insert(c.world.Database(),
                        "INSERT INTO alliances(net_id, name, notice, inner_notice, qq, wx, flag, level, experience, "
                        "join_flags, bosses, boss_chain, created) VALUES(?1, ?2, ?3, '', '', '', ?4, 1, 0, 0, ?5, ?6, "
                        "?7)");
    insert.Bind(1, netId).Bind(2, name).Bind(3, notice).Bind(4, int64_t{flag}).Bind(5, JoinInts(FreshBosses()));
    insert.Bind(6, ChainIndex(Now(), settings.bossChainSeconds)).Bind(7, Now());
    if (auto done = insert.Done("alliances"); !done) return done;
    // The row id has to be read before any further insert on this connection; the member row and
    // log line written by AddMember would replace it.
    auto a = Alliance(c.world, sqlite3_last_insert_rowid(c.world.Database()));
    if (!a) return core::Fail("the new alliance is missing");
    if (auto added = AddMember(c, *a, c.playerId, ally::kLeader); !added) return added;
    if (auto done = Publish(c, *a, {c.playerId}); !done) return core::Fail(done.error());
    return SendMyAlly(c);
  }

  // Ends in one of two ways: the player joins at once with the lowest rank, or an application is
  // stored for the managers. The checks before that are the same for both.
  core::Status Join(CommandContext& c) {
    const int32_t allyId = c.Int("allyUID");
    if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
    if (LevelTooLow(c)) return Refuse(c, kRetAllyLevelTooLow);
    if (MemberOf(c.world, c.playerId)) return Refuse(c, kRetAllyMember);
    auto a = Alliance(c.world, allyId);
    if (!a) return Refuse(c, kRetAllyUnknown);
    // A full alliance turns down applications too, not just direct joining.
    if (Members(c.world, a->id).size() >= static_cast<size_t>(ally::kMemberLimit)) return Refuse(c, kRetAllyFull);
    if (Applied(c.world, a->id, c.playerId)) return Refuse(c, kRetAllyApplied);
    // Bit 0 set means that a manager must approve; a clear bit lets anyone who passed the checks
    // in. SaveSettings flips this bit.
    if ((a->joinFlags & 1) == 0) {
      if (auto added = AddMember(c, *a, c.playerId, ally::kLowestRank); !added) return added;
      if (auto done = Publish(c, *a, {c.playerId}); !done) return core::Fail(done.error());
      return SendMyAlly(c);
    }
    // The plain INSERT relies on the Applied check above, since a second row for the same alliance
    // and player would break the primary key and fail the command.
    SqlStatement insert(c.world.Database(),
                        "INSERT INTO alliance_applications(ally_id, player_id, applied) VALUES(?1, ?2, ?3)");
    insert.Bind(1, a->id).Bind(2, int64_t{c.playerId}).Bind(3, Now());
    if (auto done = insert.Done("alliance_applications"); !done) return done;
    // The managers see the waiting flag.
    const std::vector<MemberRow> members = Members(c.world, a->id);
    // The table is built after the insert so that its waiting flag includes the new application.
    // Member records are unchanged, so just the alliance copies are sent.
    const Value table = AllyTable(c.world, *a, members);
    for (const MemberRow& m : members) {
      auto copy = KeepAllyCopy(c.world, m.player, table);
      if (!copy) return core::Fail(copy.error());
      Send(c, m.player, kind::Ally, copy.value());
    }
    Tip(c, "MSG_ALLY_APPLIED");
    return {};
  }

  core::Status ApplicantList(CommandContext& c) {
    auto actor = ActorOf(c);
    if (!actor) return {};
    // The right is tested on the position read from the table in this command, so a manager
    // demoted a moment ago is refused even if the client still shows the button.
    if (!ally::MayManage(actor->member.position)) return Refuse(c, kRetAllyNoRight);
    Value list = Value::MakeList();
    for (int64_t player : Applicants(c.world, actor->alliance.id)) {
      const Value account = AccountOf(c.world, player);
      // A record of the list only: an identity of its own ("7," and the player) for the client's registry.
      list.AsList().push_back(Table({{"RPCNetID", Value("7," + std::to_string(player))},
                                     {"UID", Value(player)},
                                     {af::memberPlayerId, Value(player)},
                                     {af::playerName, Value(NameOf(c.world, player))},
                                     {af::level, Value(IntOf(account, acc::LV))},
                                     {af::power, Value(IntOf(account, "power"))},
                                     {af::camp, Value(IntOf(account, acc::campSide))},
                                     {af::applicantVip, Value(IntOf(account, acc::vip))},
                                     {af::applicantHead, Value(IntOf(account, acc::headIcon))}}));
    }
    Value reply = Reply(code::kCB_AllyApplicants);
    reply.AsMap().Set("AllyApplicants", list);
    c.Reply(reply);
    return {};
  }

  // Handles three cases: clearing the whole list, accepting one applicant and declining one.
  // Clearing takes precedence, and then the player id and the accept value are merely echoed in
  // the reply.
  core::Status Answer(CommandContext& c) {
    const int32_t uid = c.Int("UID"), accept = c.Int("accept"), clear = c.Int("clearList");
    if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
    auto actor = ActorOf(c);
    if (!actor) return {};
    if (!ally::MayManage(actor->member.position)) return Refuse(c, kRetAllyNoRight);
    Value reply = Reply(code::kCB_AllyApplyAnswer);
    reply.AsMap().Set("UID", Value(uid));
    reply.AsMap().Set("accept", Value(accept));
    reply.AsMap().Set("clearList", Value(clear));
    std::vector<int64_t> changed;
    if (clear >= 1) {
      if (auto done = Exec(c.world, "DELETE FROM alliance_applications WHERE ally_id = ?1", actor->alliance.id); !done)
        return done;
    } else {
      if (!Applied(c.world, actor->alliance.id, uid)) return Refuse(c, kRetAllyNoApplication);
      if (accept >= 1) {
        // Needed because saving a member replaces the row by player id; without it, accepting
        // would pull a player out of another alliance.
        if (MemberOf(c.world, uid)) return Refuse(c, kRetAllyMember);
        // Counted again at this point, as the seats may have filled since the application was
        // made.
        if (Members(c.world, actor->alliance.id).size() >= static_cast<size_t>(ally::kMemberLimit))
          return Refuse(c, kRetAllyFull);
        if (auto added = AddMember(c, actor->alliance, uid, ally::kLowestRank); !added) return added;
        changed.push_back(uid);
      } else if (auto done = Exec(c.world, "DELETE FROM alliance_applications WHERE ally_id = ?1 AND player_id = ?2",
                                  actor->alliance.id, uid);
                 !done) {
        return done;
      }
    }
    // With nobody joined the list of changed players is empty, and the members get just the new
    // alliance copy with its waiting flag.
    auto own = Publish(c, actor->alliance, changed);
    if (!own) return core::Fail(own.error());
    reply.AsMap().Set("Ally", own.value());
    if (!changed.empty()) {
      auto joined = MemberOf(c.world, uid);
      // The joined member's record is read again for the reply, so the client can add the new row
      // without asking for the list.
      auto record = joined ? MemberRecord(c.world, *joined) : core::Result<Value>(core::Fail("no member"));
      if (!record) return core::Fail(record.error());
      reply.AsMap().Set("AllyMember", record.value());
    }
    c.Reply(reply);
    return {};
  }

  // Saves one kind of setting per request. The first matching field in the order tested below
  // decides, and other fields in the same request are ignored.
  core::Status SaveSettings(CommandContext& c) {
    auto actor = ActorOf(c);
    if (!actor) return {};
    if (!ally::MayManage(actor->member.position)) return Refuse(c, kRetAllyNoRight);
    AllianceRow a = actor->alliance;
    const auto& request = c.request.AsMap();
    bool applicationsDropped = false;
    std::string logLine;
    if (request.Contains("bAuto")) {
      const int32_t on = c.Int("bAuto");
      if (!c.Misfit().empty() || (on != 0 && on != 1)) return Refuse(c, kRetBadCommand);
      // Automatic joining is the cleared bit: with join flags 3, turning it on gives 2 and turning
      // it off gives 3 again. The other bits stay untouched.
      a.joinFlags = on ? (a.joinFlags & ~1) : (a.joinFlags | 1);
      // Once anyone may join directly, waiting applications have no use and are deleted below.
      // Turning the option off deletes nothing.
      applicationsDropped = on == 1;
    } else if (request.Contains("flag")) {
      const int32_t flag = c.Int("flag");
      if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
      if (flag < 1 || flag > ally::kFlagCount) return Refuse(c, kRetAllyBadFlag);
      a.flag = flag;
    } else if (request.Contains("Name")) {
      const std::string name = c.Text("Name");
      if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
      if (!ally::NameLengthFits(name)) return Refuse(c, kRetAllyNameLength);
      // The alliance's own id is excepted, so sending the current name again is accepted.
      if (NameTaken(c.world, name, a.id)) return Refuse(c, kRetAllyNameTaken);
      a.name = name;
      logLine = "MSG_ALLY_LOG_RENAMED|" + name;
    } else if (request.Contains("Notice")) {
      const std::string notice = c.Text("Notice");
      if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
      if (ally::CharacterCount(notice) > ally::kNoticeMaxCharacters) return Refuse(c, kRetAllyTextTooLong);
      a.notice = notice;
    } else if (request.Contains("QQ") || request.Contains("WX") || request.Contains("NoticeInside")) {
      // These three texts form one group: whichever of them is present, all three are read and all
      // three are written.
      const std::string qq = c.Text("QQ"), wx = c.Text("WX"), inner = c.Text("NoticeInside");
      if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
      if (ally::CharacterCount(qq) > ally::kContactMaxCharacters ||
          ally::CharacterCount(wx) > ally::kContactMaxCharacters ||
          ally::CharacterCount(inner) > ally::kNoticeMaxCharacters)
        return Refuse(c, kRetAllyTextTooLong);
      a.qq = qq;
      a.wx = wx;
      a.innerNotice = inner;
    } else {
      return Refuse(c, kRetBadCommand);
    }
    if (auto saved = SaveAlliance(c.world, a); !saved) return saved;
    if (applicationsDropped)
      if (auto done = Exec(c.world, "DELETE FROM alliance_applications WHERE ally_id = ?1", a.id); !done) return done;
    if (!logLine.empty())
      if (auto logged = Log(c.world, a.id, logLine); !logged) return logged;
    // Comes after the applications are deleted, so the waiting flag in the published copy is
    // already cleared.
    auto own = Publish(c, a, {});
    if (!own) return core::Fail(own.error());
    Value reply = Reply(code::kCB_AllySettingsSaved);
    reply.AsMap().Set("Ally", own.value());
    c.Reply(reply);
    return {};
  }

  // Removes another member. The target's row, alliance copy and account id go first, and the
  // remaining members are told afterwards.
  core::Status Kick(CommandContext& c) {
    const int32_t uid = c.Int("memberUID");
    if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
    auto actor = ActorOf(c);
    if (!actor) return {};
    auto target = OwnMember(c, *actor, uid);
    if (!target) return {};
    // Kicking oneself is refused here; Leave is the way out and has its own rules for the leader.
    if (uid == c.playerId || !ally::MayKick(actor->member.position, target->position))
      return Refuse(c, kRetAllyNoRight);
    // Must run before Publish, which reads the members from the table and would otherwise hand the
    // kicked player a new alliance copy.
    if (auto done = Exec(c.world, "DELETE FROM alliance_members WHERE player_id = ?1", uid); !done) return done;
    if (auto done = DropAllyCopies(c.world, uid); !done) return done;
    if (auto done = SetAllyId(c, uid, 0); !done) return done;
    if (auto logged = Log(c.world, actor->alliance.id, "MSG_ALLY_LOG_KICKED|" + NameOf(c.world, uid)); !logged)
      return logged;
    if (auto own = Publish(c, actor->alliance, {}); !own) return core::Fail(own.error());
    // The kicked player gets the same notice that Leave sends as its answer, so the client can
    // drop the alliance at once.
    c.Push(uid, Reply(code::kCB_AllyLeft));
    Value reply = Reply(code::kCB_AllyMemberKicked);
    reply.AsMap().Set("memberUID", Value(uid));
    c.Reply(reply);
    return {};
  }

  // 5011 (positions 0..5) and 5029 (offices 0..12).
  core::Status ChangeRank(CommandContext& c, bool office) {
    // One routine serves both requests. They differ in the name of the field holding the value, in
    // the checks and in the reply's number.
    const int32_t uid = c.Int("memberUID");
    const int32_t value = c.Int(office ? "zuoGuan" : "newPosition");
    if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
    auto actor = ActorOf(c);
    if (!actor) return {};
    if (!ally::MayManage(actor->member.position)) return Refuse(c, kRetAllyNoRight);
    auto target = OwnMember(c, *actor, uid);
    if (!target) return {};
    if (uid == c.playerId) return Refuse(c, kRetAllyBadPosition);
    // Collects everyone whose row is altered. Publish rebuilds and sends the records of just these
    // players, so a member altered but not listed would look unchanged to the others.
    std::vector<int64_t> changed{uid};
    if (office) {
      // Office 0 takes the office away. The leader cannot hold one, and asking for the office
      // already held is refused rather than saved again.
      if (value < 0 || value > ally::kOfficeCount || target->position == ally::kLeader || target->office == value)
        return Refuse(c, kRetAllyBadPosition);
      // One holder an office: an earlier holder gives it up.
      if (value > 0)
        for (MemberRow m : Members(c.world, actor->alliance.id))
          if (m.office == value && m.player != uid) {
            m.office = 0;
            if (auto saved = SaveMember(c.world, m); !saved) return saved;
            changed.push_back(m.player);
          }
      target->office = value;
    } else {
      // The range is tested before PositionRefusal is asked, so that rule is consulted with a
      // value between the leader's position and the lowest rank.
      if (value < ally::kLeader || value > ally::kLowestRank ||
          ally::PositionRefusal(actor->member.position, target->position, target->office, value))
        return Refuse(c, kRetAllyBadPosition);
      if (value == ally::kLeader) {
        // The leader hands over and becomes deputy.
        MemberRow self = actor->member;
        // The old leader's row is saved as deputy in the same command that raises the target, so
        // the alliance ends up with one leader.
        self.position = ally::kDeputy;
        if (auto saved = SaveMember(c.world, self); !saved) return saved;
        changed.push_back(c.playerId);
      }
      target->position = value;
    }
    if (auto saved = SaveMember(c.world, *target); !saved) return saved;
    auto own = Publish(c, actor->alliance, changed);
    if (!own) return core::Fail(own.error());
    // Read again because a handover has changed the actor's row; the copy taken at the start still
    // says leader, and MemberRecord would write that into the record.
    auto self = MemberOf(c.world, c.playerId);
    auto selfRecord = MemberRecord(c.world, *self);
    auto targetRecord = MemberRecord(c.world, *target);
    if (!selfRecord || !targetRecord) return core::Fail("member records");
    Value reply = Reply(office ? code::kCB_AllyOfficeChange : code::kCB_AllyPositionChange);
    reply.AsMap().Set("Ally", own.value());
    reply.AsMap().Set("Self", selfRecord.value());
    reply.AsMap().Set("Target", targetRecord.value());
    reply.AsMap().Set("UID", Value(uid));
    reply.AsMap().Set(office ? "zuoGuan" : "newPosition", Value(value));
    c.Reply(reply);
    return {};
  }

  // A message to the alliance is simply a line in its log. Nothing is pushed, so the others see it
  // when they next ask for the logs.
  core::Status Message(CommandContext& c) {
    const std::string text = c.Text("strContext");
    if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
    auto actor = ActorOf(c);
    if (!actor) return {};
    // An empty text gets the same refusal as one that is too long.
    if (text.empty() || ally::CharacterCount(text) > ally::kNoticeMaxCharacters) return Refuse(c, kRetAllyTextTooLong);
    if (auto logged = Log(c.world, actor->alliance.id, NameOf(c.world, c.playerId) + ": " + text); !logged)
      return logged;
    Tip(c, "MSG_ALLY_MESSAGE_SENT");
    return {};
  }

  core::Status Logs(CommandContext& c) {
    auto actor = ActorOf(c);
    if (!actor) return {};
    // Newest first. The sequence number serves as the order and, after the prefix, as the line's
    // identity for the client.
    SqlStatement s(c.world.Database(),
                   "SELECT created, text, seq FROM alliance_logs WHERE ally_id = ?1 ORDER BY seq DESC LIMIT ?2");
    s.Bind(1, actor->alliance.id).Bind(2, int64_t{ally::kMaxLogs});
    Value list = Value::MakeList();
    while (s.Step() == SQLITE_ROW)
      list.AsList().push_back(Table({{"RPCNetID", Value("8," + std::to_string(s.Int(2)))},
                                     {af::CreateTime, Value(s.Int(0))},
                                     {af::logText, Value(s.Text(1))}}));
    Value reply = Reply(code::kCB_AllyLogs);
    reply.AsMap().Set("AllyLogs", list);
    c.Reply(reply);
    return {};
  }

  // The last member's departure dissolves the alliance; otherwise it carries on without the
  // leaver.
  core::Status Leave(CommandContext& c) {
    auto actor = ActorOf(c);
    if (!actor) return {};
    const std::vector<MemberRow> members = Members(c.world, actor->alliance.id);
    // A leader with other members has to hand over first through ChangeRank. A leader who is alone
    // may go.
    if (actor->member.position == ally::kLeader && members.size() > 1) return Refuse(c, kRetAllyLeaderStays);
    if (auto done = Exec(c.world, "DELETE FROM alliance_members WHERE player_id = ?1", c.playerId); !done) return done;
    if (auto done = DropAllyCopies(c.world, c.playerId); !done) return done;
    if (auto done = SetAllyId(c, c.playerId, 0); !done) return done;
    // The list was read before the row was deleted, so a size of 1 means the leaver was alone and
    // the applications, the log and the alliance itself are removed.
    if (members.size() <= 1) {
      for (const char* sql :
           {"DELETE FROM alliance_applications WHERE ally_id = ?1", "DELETE FROM alliance_logs WHERE ally_id = ?1",
            "DELETE FROM alliances WHERE ally_id = ?1"})
        if (auto done = Exec(c.world, sql, actor->alliance.id); !done) return done;
    } else {
      if (auto logged = Log(c.world, actor->alliance.id, "MSG_ALLY_LOG_LEFT|" + NameOf(c.world, c.playerId)); !logged)
        return logged;
      if (auto own = Publish(c, actor->alliance, {}); !own) return core::Fail(own.error());
    }
    c.Reply(Reply(code::kCB_AllyLeft));
    return {};
  }

  // Lets a member of any rank take the lead from a leader who has been away too long, or when the
  // alliance has no leader at all.
  core::Status Takeover(CommandContext& c) {
    auto actor = ActorOf(c);
    if (!actor) return {};
    if (actor->member.position == ally::kLeader) return Refuse(c, kRetAllyBadPosition);
    std::optional<MemberRow> leader;
    for (const MemberRow& m : Members(c.world, actor->alliance.id))
      if (m.position == ally::kLeader) leader = m;
    // Away means both not online and last seen at least takeoverSeconds ago. A leader who stays
    // connected without sending commands is thus protected by the online test even with an old
    // time stamp.
    const bool away =
        leader && !(isOnline && isOnline(leader->player)) && Now() - leader->lastSeen >= settings.takeoverSeconds;
    if (leader && !away) return Refuse(c, kRetAllyLeaderActive);
    MemberRow self = actor->member;
    std::vector<int64_t> changed{c.playerId};
    if (leader) {
      // The two swap positions: if a member at position 3 takes over, the former leader continues
      // at 3. Both rows are saved before Publish reads them.
      leader->position = self.position;
      if (auto saved = SaveMember(c.world, *leader); !saved) return saved;
      changed.push_back(leader->player);
    }
    self.position = ally::kLeader;
    if (auto saved = SaveMember(c.world, self); !saved) return saved;
    if (auto logged = Log(c.world, self.ally, "MSG_ALLY_LOG_TAKEOVER|" + NameOf(c.world, c.playerId)); !logged)
      return logged;
    auto own = Publish(c, actor->alliance, changed);
    if (!own) return core::Fail(own.error());
    Value reply = Reply(code::kCB_AllyDailyAction);
    reply.AsMap().Set("Ally", own.value());
    reply.AsMap().Set("action", Value(code::kRequestAllyLeaderTakeover));
    c.Reply(reply);
    return {};
  }

  // A member posted to a held city of the alliance war comes back: the post is cleared, the alliance's members
  // see it, and the answer carries the alliance.
  core::Status Recall(CommandContext& c) {
    if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
    auto actor = ActorOf(c);
    if (!actor) return {};
    // The post lives in the member's record and not in alliance_members, so this looks at the
    // record, where area 0 means not posted.
    auto stored = c.world.Record(c.playerId, kind::AllyMember);
    if (!stored) return core::Fail(stored.error());
    if (!stored.value().IsMap() || IntOf(stored.value(), af::cityArea) == 0) return Refuse(c, kRetAllyNotPosted);
    Value r = stored.value().CloneDeep();
    r.AsMap().Set(af::cityArea, Value(0));
    // Saved before Publish, because MemberRecord starts from the stored record and would otherwise
    // send the old area again.
    if (auto saved = c.world.SaveRecord(c.playerId, kind::AllyMember, r); !saved) return saved;
    auto own = Publish(c, actor->alliance, {c.playerId});
    if (!own) return core::Fail(own.error());
    Value reply = Reply(code::kCB_AllyDailyAction);
    reply.AsMap().Set("Ally", own.value());
    reply.AsMap().Set("action", Value(code::kRequestAllyCityRecall));
    c.Reply(reply);
    return {};
  }

  // Shows any alliance to any player, member or not. It builds the table without storing a copy,
  // so the viewer's own alliance data is left alone.
  core::Status Card(CommandContext& c) {
    const int32_t allyId = c.Int("allyUID");
    if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
    auto a = Alliance(c.world, allyId);
    if (!a) return Refuse(c, kRetAllyUnknown);
    c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_GeneralSystem)},
                   {"subFunc", Value(game::rules::SubFunc::kCB_AllyInfo)},
                   {"Ally", AllyTable(c.world, *a, Members(c.world, a->id))}}));
    return {};
  }

  // Trains one alliance skill by contribution or coins. The rule in TrainingCost decides what is
  // paid and gained; this method supplies the holdings, applies the result and raises the skill by
  // at most one level.
  core::Status Learn(CommandContext& c) {
    const int32_t skillId = c.Int("skillId"), how = c.Int("useMoney");
    if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
    auto actor = ActorOf(c);
    if (!actor) return {};
    // Accepts the ids from kFirstSkill on, kSkillCount of them, and just the four ways of paying
    // named here.
    if (skillId < ally::kFirstSkill || skillId >= ally::kFirstSkill + ally::kSkillCount ||
        (how != ally::kTrainContribution && how != 1 && how != 10 && how != ally::kTrainMax))
      return Refuse(c, kRetAllyBadSkill);
    auto record = MemberRecord(c.world, actor->member);
    if (!record) return core::Fail(record.error());
    Value member = record.value();
    std::vector<int32_t> skills = IntsOf(member, af::allySkills);
    const size_t index = static_cast<size_t>(skillId - ally::kFirstSkill);
    // Checks the stored layout before writing into it. The second skill has index 1 and uses slots
    // 3, 4 and 5 for id, level and experience.
    if (skills.size() != 3 * static_cast<size_t>(ally::kSkillCount) || skills[3 * index] != skillId)
      return core::Fail("member skill list out of shape");
    ally::SkillState skill;
    skill.level = skills[3 * index + 1];
    skill.experience = skills[3 * index + 2];
    // The row key is the present level, an underscore and the skill id, and gives the experience
    // needed for the next level. Without tables the need is 0, which is refused below.
    skill.need =
        tables ? tables->GetInt("ST_Exp", std::to_string(skill.level) + "_" + std::to_string(skillId), "exp") : 0;
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    auto items = HeldItems::Load(c);
    if (!items) return core::Fail(items.error());
    ally::Holdings held;
    held.playerLevel = IntOf(account.value(), acc::LV);
    held.allyLevel = actor->alliance.level;
    held.coins = IntOf(account.value(), acc::money);
    // Contribution is spent as an item from the player's bag; the contribution figures in the
    // member row are not touched by training.
    held.contribution = items.value().Count(ally::kContributionItem);
    const ally::TrainCost cost = ally::TrainingCost(skill, held, how);
    if (skill.need <= 0 || cost.experience <= 0) return Refuse(c, kRetAllyCannotTrain);
    // Taken before the levels change, so the reply can show the gain.
    const int32_t oldPower = SkillPower(skills);
    skill.experience += cost.experience;
    // The surplus carries over: at 80 of 100 experience, a gain of 50 raises the level and leaves
    // 30.
    if (skill.experience >= skill.need) {
      skill.experience -= skill.need;
      ++skill.level;
    }
    skills[3 * index + 1] = skill.level;
    skills[3 * index + 2] = static_cast<int32_t>(skill.experience);
    member.AsMap().Set(af::allySkills, IntList(skills));
    if (auto saved = c.world.SaveRecord(c.playerId, kind::AllyMember, member); !saved) return saved;
    SetInt(account.value(), acc::money, held.coins - cost.coins);
    if (auto saved = SaveAccount(c, account.value(), Changes({kChangeCoins})); !saved) return saved;
    if (cost.contribution > 0) {
      items.value().Add(ally::kContributionItem, -cost.contribution);
      if (auto saved = items.value().Save(c); !saved) return saved;
    }
    c.UpdateRecord(kind::AllyMember, member);
    Value reply = Reply(code::kCB_AllySkillLearn);
    reply.AsMap().Set("AllyMember", member);
    reply.AsMap().Set("skillId", Value(skillId));
    reply.AsMap().Set("oldPower", Value(oldPower));
    reply.AsMap().Set("newPower", Value(SkillPower(skills)));
    c.Reply(reply);
    return {};
  }
  // Adds up the middle value of each triple and multiplies by 100, so levels 2 and 3 give 500.
  // Levels are limited to 0 to 1000 first, which keeps a damaged record from distorting the sum.
  static int32_t SkillPower(const std::vector<int32_t>& skills) {
    int32_t sum = 0;
    for (size_t i = 1; i < skills.size(); i += 3) sum += std::clamp(skills[i], 0, 1000);
    return 100 * sum;
  }

  // Gives a reward row's coins, gold, contribution and items; the lists are what the reward popup shows.
  void GiveRow(Value& account, HeldItems& items, int64_t money, int64_t gold, int64_t contribution,
               const std::vector<int64_t>& ids, const std::vector<int64_t>& counts, std::vector<int32_t>& shownIds,
               std::vector<int32_t>& shownCounts) {
    // Changes the account and the items in memory; the caller saves both. In the popup lists coins
    // appear as id 1 and gold as id 2, next to real item ids.
    if (money > 0) {
      // The addition is done in 64 bits, so the sum itself cannot overflow before SetInt receives
      // it.
      SetInt(account, acc::money, int64_t{IntOf(account, acc::money)} + money);
      shownIds.push_back(1);
      shownCounts.push_back(static_cast<int32_t>(money));
    }
    if (gold > 0) {
      SetInt(account, acc::gmoneyFree, int64_t{IntOf(account, acc::gmoneyFree)} + gold);
      shownIds.push_back(2);
      shownCounts.push_back(static_cast<int32_t>(gold));
    }
    if (contribution > 0) {
      items.Add(ally::kContributionItem, contribution);
      shownIds.push_back(ally::kContributionItem);
      shownCounts.push_back(static_cast<int32_t>(contribution));
    }
    // If ids and counts differ in length, no item is given at all, because pairs could no longer
    // be matched. Coins, gold and contribution above are given regardless.
    if (ids.size() == counts.size())
      for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] <= 0 || counts[i] <= 0) continue;
        items.Add(static_cast<int32_t>(ids[i]), counts[i]);
        shownIds.push_back(static_cast<int32_t>(ids[i]));
        shownCounts.push_back(static_cast<int32_t>(counts[i]));
      }
  }

  // Claims the rewards for damage dealt in this chain: a damage value asks for the row with that
  // threshold, and 0 asks for all that are due. In the second case unreached or claimed rows are
  // passed over instead of refusing the request.
  core::Status DamageReward(CommandContext& c) {
    const int32_t damage = c.Int("damage");
    if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
    auto actor = ActorOf(c);
    if (!actor) return {};
    auto record = MemberRecord(c.world, actor->member);
    if (!record) return core::Fail(record.error());
    const int64_t dealt = IntOf(record.value(), af::bossDamage);
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    int32_t claimed = Counter(account.value(), ally::kDamageClaimsCounter);
    const std::vector<std::string> keys = RowKeys(kDamageTable);
    std::vector<size_t> due;
    bool known = damage == 0;
    // Row i of the table is bit i of the counter. The limit of 31 keeps the sign bit free, since
    // SetCounter would store a negative value as 0. Because the bit follows the row's place and
    // not its threshold, reordering the table during a chain changes which rewards count as
    // claimed.
    for (size_t i = 0; i < keys.size() && i < 31; ++i) {
      int64_t threshold = 0;
      std::from_chars(keys[i].data(), keys[i].data() + keys[i].size(), threshold);
      const bool asked = damage == 0 || threshold == damage;
      if (!asked) continue;
      known = true;
      if (threshold > dealt) {
        if (damage != 0) return Refuse(c, kRetAllyRewardNotDue);
        continue;
      }
      if (claimed & (1 << i)) {
        if (damage != 0) return Refuse(c, kRetAllyRewardClaimed);
        continue;
      }
      // With thresholds 1000, 5000 and 20000, 6000 dealt and the first bit set, a request for all
      // leaves just row 1 due, and the counter goes from 1 to 3.
      due.push_back(i);
    }
    if (!known || due.empty()) return Refuse(c, kRetAllyRewardNotDue);
    auto items = HeldItems::Load(c);
    if (!items) return core::Fail(items.error());
    std::vector<int32_t> ids, counts;
    for (size_t i : due) {
      const std::string& key = keys[i];
      GiveRow(account.value(), items.value(), tables->GetInt(kDamageTable, key, "money"),
              tables->GetInt(kDamageTable, key, "gmoney"), tables->GetInt(kDamageTable, key, "Contribution"),
              tables->GetIntList(kDamageTable, key, "itemIds"), tables->GetIntList(kDamageTable, key, "itemCounts"),
              ids, counts);
      claimed |= 1 << i;
    }
    // The bits are stored in the same account save as the coins and gold, so a reward cannot be
    // kept without its mark.
    SetCounter(account.value(), ally::kDamageClaimsCounter, claimed);
    if (auto saved = SaveAccount(c, account.value(), Changes({kChangeCoins, 21, 33})); !saved) return saved;
    if (auto saved = items.value().Save(c); !saved) return saved;
    Value reply = Reply(code::kCB_AllyBossDamageReward);
    reply.AsMap().Set("itemIds", IntList(ids));
    reply.AsMap().Set("itemCounts", IntList(counts));
    c.Reply(reply);
    return {};
  }

  // Rewards the kill of one boss. Any member may claim once the boss is at 0, whether or not the
  // claimer took part.
  core::Status KillReward(CommandContext& c) {
    const int32_t bossId = c.Int("bossId");
    if (!c.Misfit().empty()) return Refuse(c, kRetBadCommand);
    auto actor = ActorOf(c);
    if (!actor) return {};
    auto hp = ally::BossHp(actor->alliance.bosses, bossId);
    // The upper limit of 31 matches the bits available in the counter, where boss n uses bit n -
    // 1. An unknown boss gets the same refusal as a living one.
    if (bossId < 1 || bossId > 31 || !hp || *hp > 0) return Refuse(c, kRetAllyRewardNotDue);
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    int32_t claimed = Counter(account.value(), ally::kKillClaimsCounter);
    if (claimed & (1 << (bossId - 1))) return Refuse(c, kRetAllyRewardClaimed);
    auto items = HeldItems::Load(c);
    if (!items) return core::Fail(items.error());
    std::vector<int32_t> ids, counts;
    const std::string key = std::to_string(bossId);
    // The zeros stand for coins, gold and contribution, so a kill pays in listed items alone.
    // Without tables both lists are empty, and the claim is still marked.
    GiveRow(account.value(), items.value(), 0, 0, 0,
            tables ? tables->GetIntList(kBossTable, key, "rewardIds") : std::vector<int64_t>{},
            tables ? tables->GetIntList(kBossTable, key, "rewardCounts") : std::vector<int64_t>{}, ids, counts);
    SetCounter(account.value(), ally::kKillClaimsCounter, claimed | (1 << (bossId - 1)));
    if (auto saved = SaveAccount(c, account.value(), Changes({kChangeCoins, 33})); !saved) return saved;
    if (auto saved = items.value().Save(c); !saved) return saved;
    Value reply = Reply(code::kCB_AllyBossKillReward);
    reply.AsMap().Set("itemIds", IntList(ids));
    reply.AsMap().Set("itemCounts", IntList(counts));
    c.Reply(reply);
    return {};
  }

  // Buys a new set of five alliance quests with coins. The price depends on how many refreshes
  // were made before this one today.
  core::Status QuestRefresh(CommandContext& c) {
    auto actor = ActorOf(c);
    if (!actor) return {};
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    const int32_t refreshes = Counter(account.value(), ally::kQuestRefreshCounter);
    const int64_t price = ally::QuestRefreshPrice(refreshes);
    const int64_t coins = IntOf(account.value(), acc::money);
    // Too many finished quests and too few coins share one refusal.
    if (Counter(account.value(), ally::kQuestsDoneCounter) >= ally::kQuestsPerDay || coins < price)
      return Refuse(c, kRetAllyQuestsDone);
    SetInt(account.value(), acc::money, coins - price);
    SetCounter(account.value(), ally::kQuestRefreshCounter, refreshes + 1);
    // The next five of the quest kinds, moving on with each refresh.
    Value quests = Value::MakeMap();
    std::vector<int32_t> ids;
    for (int32_t k = 0; k < 5; ++k) {
      // The first refresh of a day, with the counter at 0, gives 7006 to 7010, and the sixth wraps
      // round to 7001 to 7005. The counter returns to 0 each day, so the sequence begins again.
      const int32_t id = kFirstAllyQuest + (5 * (refreshes + 1) + k) % kAllyQuestKinds;
      ids.push_back(id);
      quests.AsMap().Set(std::to_string(id), Table({{"questId", Value(id)}, {"progress", Value(0)}}));
    }
    // Replaces the whole map, so progress on the quests offered before is dropped.
    account.value().AsMap().Set(kAllyQuests, quests);
    if (auto saved = SaveAccount(c, account.value(), Changes({kChangeCoins, 33})); !saved) return saved;
    c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_QuestRewardSystem)},
                   {"subFunc", Value(code::kCB_AllyQuestRefresh)},
                   {"newIdLst", IntList(ids)}}));
    return {};
  }

  // Answers the player with the code and returns success, which separates a rule's refusal from a
  // real failure returned through core::Fail. It is meant to be the last step of a command.
  static core::Status Refuse(CommandContext& c, int32_t ret) {
    c.Error(ret);
    return {};
  }

  // Entry point of the registered commands. The tables are made ready, the world's lock is held
  // until the answer is complete, the counters are rolled over and then the command is chosen.
  core::Status Serve(CommandContext& c, int32_t func) {
    if (auto ready = Ready(c.world); !ready) return ready;
    // One lock covers both the checks and the changes, so for example two joins cannot both take
    // the last seat.
    std::lock_guard lock(c.world.Lock());
    // The day's counters and the boss chain start over when the player next reaches the alliance.
    if (auto rolled = RollOver(c); !rolled) return rolled;
    switch (func) {
      case code::kRequestMyAlly:
        return SendMyAlly(c);
      case code::kRequestAllyList:
        return List(c);
      case code::kRequestCreateAlly:
        return Create(c);
      case code::kRequestJoinAlly:
        return Join(c);
      case code::kRequestAllyApplicants:
        return ApplicantList(c);
      case code::kAnswerAllyApplication:
        return Answer(c);
      case code::kSetAllySettings:
        return SaveSettings(c);
      case code::kRequestKickAllyMember:
        return Kick(c);
      case code::kRequestChangeAllyPosition:
        return ChangeRank(c, false);
      case code::kRequestAppointAllyOffice:
        return ChangeRank(c, true);
      case code::kSendAllyMessage:
        return Message(c);
      case code::kRequestAllyLogs:
        return Logs(c);
      case code::kRequestLeaveAlly:
        return Leave(c);
      case code::kRequestAllyCityRecall:
        return Recall(c);
      case code::kRequestAllyLeaderTakeover:
        return Takeover(c);
      case code::kRequestAllyCard:
        return Card(c);
      case code::kRequestAllySkillLearn:
        return Learn(c);
      case code::kRequestAllyBossDamageReward:
        return DamageReward(c);
      case code::kRequestAllyBossKillReward:
        return KillReward(c);
      case code::kRequestAllyQuestRefresh:
        return QuestRefresh(c);
      // A number registered without a case here would be answered as an unknown command.
      default:
        c.Error(kRetUnknownCommand);
        return {};
    }
  }

  // ---- the boss fight ----
  core::Result<FightPlan> BossPlan(CommandContext& c, ServerFights& fights, const std::vector<int32_t>& lineup,
                                   const std::vector<int32_t>& rest, int32_t* refusal) {
    // Checks whether the fight may start and gathers both sides. No challenge is counted and no
    // health is touched at this stage; BossSettle does both after the fight.
    std::lock_guard lock(c.world.Lock());
    if (auto ready = Ready(c.world); !ready) return core::Fail(ready.error());
    // Rolling over first means the checks below see this chain's bosses and today's challenges,
    // even if this is the player's first act of the day.
    if (auto rolled = RollOver(c); !rolled) return core::Fail(rolled.error());
    auto member = MemberOf(c.world, c.playerId);
    auto a = member ? Alliance(c.world, member->ally) : std::nullopt;
    if (!a) {
      *refusal = kRetAllyNone;
      return core::Fail("not in an alliance");
    }
    // The boss id is the first extra number of the request. A missing one becomes 0, and ids here
    // start at 1.
    const int32_t bossId = rest.empty() ? 0 : rest[0];
    Value account = AccountOf(c.world, c.playerId).CloneDeep();
    if (!ally::BossOpen(a->bosses, bossId) ||
        Counter(account, ally::kBossChallengesCounter) >= ally::kBossChallengesPerDay) {
      *refusal = kRetAllyBossClosed;
      return core::Fail("alliance boss " + std::to_string(bossId) + " cannot be fought now");
    }
    const int32_t battle =
        tables ? static_cast<int32_t>(tables->GetInt(kBossTable, std::to_string(bossId), "battleId")) : 0;
    FightPlan plan;
    // A boss without a usable opponent, including the battle id 0 used when there are no tables,
    // is reported to the player as closed.
    if (auto filled = FillStageOpponent(fights.tables(), battle, plan); !filled) {
      *refusal = kRetAllyBossClosed;
      return core::Fail(filled.error());
    }
    // The refusal pointer is handed on, so the line-up check can name its own reason.
    auto side = fights.OwnSide(c, lineup, 1, refusal);
    if (!side) return core::Fail(side.error());
    plan.own = std::move(side.value());
    // The context travels with the plan to the settle callback, which reads the boss id back from
    // it.
    plan.context = Table({{"bossId", Value(bossId)}});
    return plan;
  }

  // The fight's damage comes off the boss (never below 0) and onto the member's; one challenge of the day is used.
  core::Status BossSettle(CommandContext& c, int32_t bossId, int64_t damage, Value& info) {
    // The lock is taken anew, so the alliance may have changed since BossPlan. Membership and boss
    // are therefore read again instead of being carried over.
    std::lock_guard lock(c.world.Lock());
    auto member = MemberOf(c.world, c.playerId);
    auto a = member ? Alliance(c.world, member->ally) : std::nullopt;
    // A player who left during the fight changes nothing: no damage is booked and no challenge is
    // used.
    if (!a) return {};
    damage = std::max<int64_t>(0, damage);
    int64_t taken = 0;
    // Another member may have finished the boss meanwhile. The alliance row then stays as it is,
    // but the challenge and the player's own damage still count.
    if (ally::BossOpen(a->bosses, bossId)) {
      // Boss n has its current hp at index 3n - 2, so boss 2 is at index 4. This relies on the
      // bosses being listed in the order 1, 2, 3 without gaps.
      int64_t& hp = a->bosses[3 * static_cast<size_t>(bossId) - 2];
      // With 300 hp left and 500 damage, 300 is taken and the boss ends at 0. The member is
      // credited with the full 500, which counts toward the damage rewards.
      taken = std::min(hp, damage);
      hp -= taken;
      if (auto saved = SaveAlliance(c.world, *a); !saved) return saved;
    }
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    SetCounter(account.value(), ally::kBossChallengesCounter,
               Counter(account.value(), ally::kBossChallengesCounter) + 1);
    if (auto saved = SaveAccount(c, account.value(), Changes({33})); !saved) return saved;
    auto record = MemberRecord(c.world, *member);
    if (!record) return core::Fail(record.error());
    Value m = record.value();
    SetInt(m, af::bossDamage, int64_t{IntOf(m, af::bossDamage)} + damage);
    // Saved ahead of Publish, which rebuilds this record from the stored one and sends it to the
    // alliance.
    if (auto saved = c.world.SaveRecord(c.playerId, kind::AllyMember, m); !saved) return saved;
    if (auto own = Publish(c, *a, {c.playerId}); !own) return core::Fail(own.error());
    info.AsMap().Set("bossId", Value(bossId));
    info.AsMap().Set("damage", Value(damage));
    // Reported next to the damage because the two differ when the boss had less hp left than was
    // dealt.
    info.AsMap().Set("bossDamageTaken", Value(taken));
    return {};
  }
};

// The callback for online players may be left empty; the rest of the class tests for that before
// using it.
Alliances::Alliances(std::shared_ptr<const CsvFolderTables> tables, Settings settings,
                     std::function<bool(int64_t)> isOnline)
    : impl_(std::make_shared<Impl>()) {
  impl_->tables = std::move(tables);
  impl_->settings = settings;
  impl_->isOnline = std::move(isOnline);
}

// Creates the tables ahead of any command. It may be called repeatedly, as a world already
// prepared returns at once.
core::Status Alliances::Prepare(GameWorld& world) {
  return impl_->Ready(world);
}

core::Status Alliances::Serve(CommandContext& c, int32_t func) {
  return impl_->Serve(c, func);
}

// Applies the same rollover as the alliance commands, so ahead of another command too the player's
// counters and last seen time are current.
core::Status Alliances::BeforeCommand(CommandContext& c) {
  std::lock_guard lock(c.world.Lock());
  return impl_->RollOver(c);
}

// Packs planning and settling into callbacks for the server's fights. Both share ownership of the
// implementation, so they keep working even if the Alliances object is gone.
FightMode Alliances::BossFightMode(std::shared_ptr<ServerFights> fights) {
  FightMode mode;
  // Held weakly because RegisterAllianceCommands stores this mode inside the same ServerFights
  // object; a shared pointer there would form a cycle and keep the object alive forever.
  std::weak_ptr<ServerFights> weak = fights;
  std::shared_ptr<Impl> impl = impl_;
  mode.plan = [impl, weak](CommandContext& c, const std::vector<int32_t>& lineup, const std::vector<int32_t>& rest,
                           int32_t* refusal) -> core::Result<FightPlan> {
    // Locked for the length of one planning call, so the fights object cannot disappear in the
    // middle of it.
    auto fightsNow = weak.lock();
    if (!fightsNow) return core::Fail("no server fights");
    return impl->BossPlan(c, *fightsNow, lineup, rest, refusal);
  };
  mode.settle = [impl](CommandContext& c, const FightPlan& plan, const FightEnd& end, Value& info) -> core::Status {
    // Uses the boss id the plan stored, not one from the request, so damage goes to the boss that
    // was actually fought.
    return impl->BossSettle(c, IntOf(plan.context, "bossId"), end.damage, info);
  };
  return mode;
}

void RegisterAllianceCommands(CommandTable& table, std::shared_ptr<Alliances> alliances,
                              std::shared_ptr<ServerFights> fights) {
  // This list and the switch in Impl::Serve belong together: a case missing here is not reached
  // through the table. Each handler captures its own number by value, since the loop variable ends
  // with its iteration.
  for (int32_t func : {code::kRequestMyAlly,
                       code::kRequestAllySkillLearn,
                       code::kRequestAllyLogs,
                       code::kRequestJoinAlly,
                       code::kRequestAllyApplicants,
                       code::kRequestChangeAllyPosition,
                       code::kRequestAllyList,
                       code::kAnswerAllyApplication,
                       code::kSetAllySettings,
                       code::kRequestKickAllyMember,
                       code::kSendAllyMessage,
                       code::kRequestCreateAlly,
                       code::kRequestLeaveAlly,
                       code::kRequestAllyBossDamageReward,
                       code::kRequestAllyBossKillReward,
                       code::kRequestAppointAllyOffice,
                       code::kRequestAllyLeaderTakeover,
                       code::kRequestAllyCityRecall,
                       code::kRequestAllyCard,
                       code::kRequestAllyQuestRefresh})
    table.Register(func, [alliances, func](CommandContext& c) { return alliances->Serve(c, func); });
  // Without server fights the other commands still work, but the boss battle mode is not
  // registered.
  if (fights) fights->RegisterMode(ally::kBossBattleType, alliances->BossFightMode(fights));
}

}  // namespace devstack
