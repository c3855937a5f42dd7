// The simulated world's SQLite store; records are kept as the server's JSON text.
#include "devstack/GameWorld.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "core/Clock.h"
#include "core/Json.h"
#include "devstack/SqlStatement.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GemRules.h"
#include "game/rules/GeneralRules.h"

namespace devstack {
namespace {

using core::Value;

// Stored with our own strict JSON, which keeps every text exactly (the wire dialect turns \u escapes into entities).
core::Result<std::string> Encode(const Value& record) {
  return core::ToJson(record);
}
// Text that does not parse becomes a null value rather than an error; Records then leaves it out,
// because it keeps maps alone.
Value Decode(const std::string& text) {
  return core::ParseJson(text).value_or(Value());
}

// Sets the members in the order written. An empty list still gives a map, not null, which
// AddRecord requires: the HuoDong seed is made that way.
Value Table(std::initializer_list<std::pair<const char*, Value>> members) {
  Value table = Value::MakeMap();
  for (const auto& [name, value] : members) table.AsMap().Set(name, value);
  return table;
}

// The class number is the kind's place in this list counted from 1: Account is 1, Partner 2,
// Global 10, WorldBoss 16. AddRecord writes the number into the stored JSON, so a new kind belongs
// at the end; one put in the middle would shift the numbers of later kinds while records already
// on disk kept the old ones.
int32_t ClassOf(std::string_view kind) {
  static const std::string_view kinds[] = {kind::Account,    kind::Partner, kind::Item,        kind::QuestHis,
                                           kind::Chapter,    kind::Friend,  kind::QuestReward, kind::Ally,
                                           kind::AllyMember, kind::Global,  kind::HuoDong,     kind::HuFu,
                                           kind::Stone,      kind::Relic,   kind::Mail,        kind::WorldBoss};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    if (kinds[i] == kind) return static_cast<int32_t>(i + 1);
  }
  // Kinds not in the list share this number, so 99 alone does not tell two of them apart.
  return 99;
}

}  // namespace

// Opens or creates the database, makes the tables, then settles the world's opening time. An empty
// file name gives an in-memory world that is gone once its connection closes.
core::Result<std::unique_ptr<GameWorld>> GameWorld::Open(const std::string& databaseFile) {
  sqlite3* db = nullptr;
  std::string path = databaseFile.empty() ? ":memory:" : databaseFile;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, so the message is read from it
    // before it is closed. The handle is null when it could not be allocated, and closing null
    // does nothing.
    std::string error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return core::Fail("world: cannot open " + path + ": " + error);
  }
  // From here the world owns the connection: the early returns below close it through the
  // destructor. The statements are declared after the world, so they are destroyed before it.
  std::unique_ptr<GameWorld> world(new GameWorld(db));
  // Two constraints carry rules used further down: UNIQUE(player_id, net_id) makes a second record
  // with the same identity fail for one player, and UNIQUE(player_id, r) leaves one remembered
  // command per "r". AUTOINCREMENT keeps the numbers of deleted rows from being given out again.
  const char* schema =
      "CREATE TABLE IF NOT EXISTS players(player_id INTEGER PRIMARY KEY AUTOINCREMENT, login_name TEXT UNIQUE "
      "NOT NULL);"
      "CREATE TABLE IF NOT EXISTS login_results(login_name TEXT PRIMARY KEY, code INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS records(seq INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL, "
      "kind TEXT NOT NULL, net_id TEXT NOT NULL, data TEXT NOT NULL, UNIQUE(player_id, net_id));"
      "CREATE TABLE IF NOT EXISTS net_ids(id INTEGER PRIMARY KEY AUTOINCREMENT, unused INTEGER);"
      "CREATE TABLE IF NOT EXISTS gift_codes(code TEXT PRIMARY KEY, coins INTEGER NOT NULL, player_id INTEGER);"
      "CREATE TABLE IF NOT EXISTS commands(seq INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL, "
      "r INTEGER NOT NULL, command TEXT NOT NULL, UNIQUE(player_id, r));"
      "CREATE TABLE IF NOT EXISTS answers(seq INTEGER NOT NULL, idx INTEGER NOT NULL, reply TEXT NOT NULL, "
      "PRIMARY KEY(seq, idx));"
      "CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY, value INTEGER NOT NULL);";
  if (auto status = world->Exec(schema); !status) return core::Fail(status.error());
  // The server opened when its world was first made; a world kept on disk keeps its day.
  SqlStatement opened(db, "INSERT OR IGNORE INTO settings(name, value) VALUES('openTime', ?1)");
  opened.Bind(1, core::WallClock::Default().NowUnixSeconds());
  if (auto done = opened.Done("world"); !done) return core::Fail(done.error());
  // Read back instead of using the time bound above: on a reopened world the insert was ignored,
  // and the stored value is the earlier one.
  SqlStatement read(db, "SELECT value FROM settings WHERE name = 'openTime'");
  if (read.Step() != SQLITE_ROW) return core::Fail("world: no opening time");
  world->openTime_ = read.Int(0);
  return world;
}

// The locked way to NewNetId, which takes no lock itself.
core::Result<std::string> GameWorld::NewIdentity() {
  std::lock_guard lock(mutex_);
  return NewNetId();
}

// Runs the SQL as it is given, with no transaction of its own: if a later statement in the text
// fails, the tables made by earlier ones stay. Text with IF NOT EXISTS can be run again on a world
// kept on disk.
core::Status GameWorld::CreateTables(const char* schema) {
  std::lock_guard lock(mutex_);
  return Exec(schema);
}

// SQLite refuses to close a connection that still has unfinalized statements, so no statement on
// db_ may outlive the world.
GameWorld::~GameWorld() {
  sqlite3_close(db_);
}

// The power from level, stars and grade alone; RefreshGeneralStats adds the rest. Level and grade
// are clamped first, so level 0 counts as level 1. Level 10 with grade 2 gives 1000 + 120 * 9 +
// 250 * 2 = 2580, plus the star gain.
int32_t GeneralPower(int32_t level, int32_t starValue, int32_t promotionGrade) {
  const int64_t power = 1000 + 120 * int64_t{std::clamp(level, 1, 1000) - 1} +
                        game::rules::general::StarGain(starValue, 500) +
                        250 * int64_t{std::clamp(promotionGrade, 0, 25)};
  return static_cast<int32_t>(power);
}

namespace {
// The server's switches a new world starts with: bits 6 (the king's tournament), 7 (the ship voyage), 8 (the world
// boss), 10 (hard chapters), 13 (sharing), 14 (the general panels' "new" marks), 19 (the underground hall), 20 (the
// robbery), 21 and 22 (the tournament's bets, in points vouchers too) and 28 (the generals' relic slot).
constexpr int32_t kStartSwitchBits = (1 << 6) | (1 << 7) | (1 << 8) | (1 << 10) | (1 << 13) | (1 << 14) | (1 << 19) |
                                     (1 << 20) | (1 << 21) | (1 << 22) | (1 << 28);
// The activities a new world opens: bit 18, the alliance patrol.
constexpr int32_t kStartActivityBits = 1 << 18;
// A member that is missing or has no integer reading counts as 0, so records lacking newer members
// can still be read. The table itself must be a map.
int32_t IntOf(const Value& table, std::string_view name) {
  const Value* v = table.AsMap().Get(name);
  return v ? static_cast<int32_t>(v->ToInt64().value_or(0)) : 0;
}
// A missing member or one that is not a list gives an empty list. An unreadable element becomes 0
// instead of being skipped, because callers use the position as the skill or slot number.
std::vector<int32_t> IntsOf(const Value& table, std::string_view name) {
  std::vector<int32_t> out;
  const Value* v = table.AsMap().Get(name);
  if (v && v->IsList())
    for (const Value& item : v->AsList()) out.push_back(static_cast<int32_t>(item.ToInt64().value_or(0)));
  return out;
}
}  // namespace

// Recomputes the stats, the attribute text and the power from the record's level, stars, grade,
// skills, equipment and extra entries. Call it after changing one of those. It changes the value
// in memory alone; SaveRecord has to follow for the store to see it. Stats already in the record
// are overwritten, not added to, so running it twice gives the same result.
void RefreshGeneralStats(Value& record) {
  namespace gk = game::rules::general;
  // The growth stage sits among the extra entries; without the map or the entry it is 0. Both
  // pointers lead into the record, so the stage is copied out before the first Set below.
  const Value* extra = record.AsMap().Get(gk::extraValues);
  const Value* skin = extra && extra->IsMap() ? extra->AsMap().Get(gk::skinEntry) : nullptr;
  const int32_t stage = skin ? static_cast<int32_t>(skin->ToInt64().value_or(0)) : 0;
  const gk::Attributes a = gk::GrownAttributes(
      gk::GeneralAttributes(IntOf(record, gk::level), IntOf(record, gk::starValue), IntOf(record, gk::shengPin)),
      stage);
  auto& m = record.AsMap();
  m.Set(gk::stat1, Value(a.hp));
  m.Set(gk::stat3, Value(a.physicalAttack));
  m.Set(gk::stat5, Value(a.physicalDefence));
  m.Set(gk::stat7, Value(a.strategyAttack));
  m.Set(gk::stat9, Value(a.strategyDefence));
  m.Set(gk::attributeText, Value(gk::AttributeText(a)));
  // Skills raised past their start add to the power.
  const std::vector<int32_t> skills = IntsOf(record, gk::skillLevels);
  // The sum is kept in 64 bits and narrowed once, at the end. For the power the stage counts
  // between 0 and 5: a stage of 7 adds as much as a stage of 5.
  int64_t bonus = int64_t{std::clamp(stage, 0, 5)} * gk::kPowerPerGrowthStage;
  // Walks as far as the shorter of the two lists. A skill three levels above its start adds three
  // times its rate, and one below its start adds 0 instead of lowering the power. The index
  // decides the rate: from kFirstStarSkill on, the star skill rate applies.
  for (size_t k = 0; k < skills.size() && k < gk::kStartSkillLevels.size(); ++k)
    bonus += int64_t{std::max(0, skills[k] - gk::kStartSkillLevels[k])} *
             (static_cast<int32_t>(k) < gk::kFirstStarSkill ? gk::kPowerPerSkillLevel : gk::kPowerPerStarSkillLevel);
  // So do the equipment pieces past untouched ones.
  const std::vector<int32_t> levels = IntsOf(record, gk::equipsLvs), grades = IntsOf(record, gk::equipsShengPins),
                             awakenings = IntsOf(record, gk::equipsJueXings);
  // Lists may be shorter than the number of slots. A slot without an entry is priced as an
  // untouched piece: level 1, grade 0, awakening 0, the same values NewGeneralRecord writes.
  auto at = [](const std::vector<int32_t>& list, size_t i, int32_t fallback) {
    return i < list.size() ? list[i] : fallback;
  };
  for (size_t s = 0; s < static_cast<size_t>(game::rules::equip::kSlots); ++s)
    bonus += game::rules::equip::PiecePower(static_cast<int32_t>(s), at(levels, s, 1), at(grades, s, 0),
                                            at(awakenings, s, 0));
  // And the element points of the worn gems (the entries read again: setting the stats above may have moved them).
  const Value* entries = record.AsMap().Get(gk::extraValues);
  // The five element totals lie under consecutive entries whose keys are the numbers as text. A
  // missing or negative total counts as 0.
  for (int32_t e = 0; e < 5; ++e) {
    const Value* total = entries && entries->IsMap()
                             ? entries->AsMap().Get(std::to_string(game::rules::gem::kFirstTotalEntry + e))
                             : nullptr;
    bonus += int64_t{std::max<int64_t>(0, total ? total->ToInt64().value_or(0) : 0)} *
             game::rules::gem::kPowerPerElementPoint;
  }
  const int64_t power =
      int64_t{GeneralPower(IntOf(record, gk::level), IntOf(record, gk::starValue), IntOf(record, gk::shengPin))} +
      bonus;
  // Capped instead of wrapped: a sum of 2147483700 is stored as 2147483647.
  m.Set(gk::power, Value(static_cast<int32_t>(std::min<int64_t>(power, INT32_MAX))));
}

// A general at level 1 with its starting stars and skills and untouched equipment. It has no
// RPCNetID yet; AddRecord supplies one when the record is stored.
Value NewGeneralRecord(int32_t generalId) {
  namespace gk = game::rules::general;
  // These equal the start levels RefreshGeneralStats subtracts, so a new general gets no power
  // from skills.
  Value skills = Value::MakeList();
  for (int32_t level : gk::kStartSkillLevels) skills.AsList().push_back(Value(level));
  Value followers = Value::MakeList();
  for (int32_t i = 0; i < gk::kFollowerSlots; ++i) followers.AsList().push_back(Value(0));
  // One entry per equipment slot; the length follows kSlots, the same bound the power loop uses.
  auto six = [](int32_t value) {
    Value list = Value::MakeList();
    for (int32_t s = 0; s < game::rules::equip::kSlots; ++s) list.AsList().push_back(Value(value));
    return list;
  };
  Value record = Table({{"partnerId", Value(generalId)},
                        {"level", Value(1)},
                        {"exp", Value(0)},
                        {"starValue", Value(gk::StartStars(generalId) * gk::kStarUnit)},
                        {"shengPin", Value(0)},
                        {"skillLevels", skills},
                        {"followerIds", followers},
                        {"equipsLvs", six(1)},
                        {"equipsExps", six(0)},
                        {"equipsShengPins", six(0)},
                        {"equipsJueXings", six(0)},
                        {"extraValues", Value::MakeMap()}});
  // Must come last: it reads the members set above and adds the stats and power to them.
  RefreshGeneralStats(record);
  return record;
}

// The mask goes on a deep copy, so the caller's record does not carry it back into the store on a
// later save. A value that is not a map comes back as a plain copy, without a mask.
Value WholeGeneralRecord(const Value& record) {
  Value sent = record.CloneDeep();
  if (sent.IsMap()) sent.AsMap().Set("PRCMask", Value(game::rules::general::kWholeRecordMask));
  return sent;
}

// Takes no lock: callers hold mutex_, except Open, where nobody else has the world yet. SQLite
// allocates the error text, so it is copied and then freed.
core::Status GameWorld::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string text = error ? error : "unknown";
    sqlite3_free(error);
    return core::Fail("world: " + text);
  }
  return {};
}

// Runs the work inside a savepoint, which, unlike BEGIN, can be nested: PlayerFor and
// RememberAnswer may be called from within a larger transaction. The inner ones share the name
// "work", and SQLite resolves it to the innermost. Releasing the outermost savepoint commits; if
// an outer one fails, inner work that had succeeded is undone with it. The lock is held
// throughout, so other threads' calls wait until the work is done.
core::Status GameWorld::Transaction(const std::function<core::Status()>& work) {
  std::lock_guard lock(mutex_);
  if (auto status = Exec("SAVEPOINT work"); !status) return status;
  core::Status result = work();
  // The status the work returns decides between keeping and undoing. A failed release is reported
  // too, so success means the release went through.
  if (result) return Exec("RELEASE work");
  (void)Exec("ROLLBACK TO work");
  (void)Exec("RELEASE work");
  // ROLLBACK TO undoes the changes but leaves the savepoint open, hence the release after it. The
  // caller gets the work's own error, not the outcome of the cleanup.
  return result;
}

// Names are compared byte for byte, so "Ann" and "ann" are two players. Looking up does not create
// a player; PlayerFor does.
std::optional<int64_t> GameWorld::FindPlayer(std::string_view loginName) const {
  std::lock_guard lock(mutex_);
  SqlStatement find(db_, "SELECT player_id FROM players WHERE login_name = ?1");
  find.Bind(1, loginName);
  if (find.Step() == SQLITE_ROW) return find.Int(0);
  return std::nullopt;
}

// Finds the player or creates one with its starting records. The row and the seeds share one
// transaction, so a failed seed leaves no half-made player and the next call starts afresh.
core::Result<int64_t> GameWorld::PlayerFor(std::string_view loginName) {
  // Held over both the lookup and the insert, so two threads with the same new name cannot both
  // try to create it. FindPlayer and Transaction lock mutex_ again on this thread, so it has to be
  // a mutex that allows relocking.
  std::lock_guard lock(mutex_);
  if (auto found = FindPlayer(loginName)) return *found;
  int64_t playerId = 0;
  auto status = Transaction([&]() -> core::Status {
    SqlStatement insert(db_, "INSERT INTO players(login_name) VALUES(?1)");
    insert.Bind(1, loginName);
    if (auto done = insert.Done("world"); !done) return done;
    // Read before seeding, whose own inserts change the last row id.
    playerId = sqlite3_last_insert_rowid(db_);
    return SeedPlayer(playerId, loginName);
  });
  if (!status) return core::Fail(status.error());
  return playerId;
}

// The row exists for its AUTOINCREMENT number: a fresh world gives "1,1", then "1,2". If the
// surrounding transaction is rolled back, the counter goes back as well and the number can be
// drawn again. The caller holds mutex_.
core::Result<std::string> GameWorld::NewNetId() {
  SqlStatement insert(db_, "INSERT INTO net_ids(unused) VALUES(0)");
  if (auto done = insert.Done("world"); !done) return core::Fail(done.error());
  return "1," + std::to_string(sqlite3_last_insert_rowid(db_));
}

// A new player's starting state: enough for every snapshot kind the client reads at login.
core::Status GameWorld::SeedPlayer(int64_t playerId, std::string_view loginName) {
  (void)loginName;
  // The records are gathered here first, so the extras can still change them, and are written at
  // the end. The account must stay first, because the extras reach it through front(). The order
  // is also the order in which Records returns them.
  std::vector<std::pair<std::string_view, Value>> seeds;
  Value lineup = Value::MakeList();
  lineup.AsList().push_back(Value(game::rules::kFirstLeader));
  // Entries of the account keyed by name. The seen generals are a bit mask with bit (id - 1000):
  // for a general 1003 that is bit 3, the number 8.
  Value values = Value::MakeMap();
  values.AsMap().Set(game::rules::account::staminaEntry, Value(game::rules::account::kStartStamina));
  // The first leader is no news; a general gained later carries the "new" mark.
  values.AsMap().Set(game::rules::account::seenGeneralsEntry, Value(1 << (game::rules::kFirstLeader - 1000)));
  // "UID" with the server id keys the account's preferences on the client (viewed-today marks of the dots).
  seeds.emplace_back(kind::Account,
                     Table({{"playerId", Value(playerId)},
                            {"UID", Value(playerId)},
                            {"nickName", Value("Player" + std::to_string(playerId))},
                            {"LV", Value(1)},
                            {"vip", Value(0)},
                            {"createTime", Value(core::WallClock::Default().NowUnixSeconds())},
                            {"money", Value(1000)},
                            {"gmoney", Value(100)},
                            {"gmoneyFree", Value(0)},
                            {"leaderKind", Value(0)},
                            {"headIcon", Value(10030000)},  // the leader's head: general 1003, no skin, no title
                            {"Mask1", Value(NewPlayersCreateRole() ? 0 : 1)},  // bit 1: the role is made
                            {"area", Value(0)},
                            {"lineup", lineup},
                            {"values", values}}));
  // The same general that stands in the lineup above; the two must agree, or the lineup would name
  // a general the player does not own.
  seeds.emplace_back(kind::Partner, NewGeneralRecord(game::rules::kFirstLeader));
  seeds.emplace_back(kind::Item, Table({{"itemId", Value(1)}, {"count", Value(5)}}));
  // Something to use and something to sell.
  for (const auto& [itemId, count] : {std::pair{2001, 3}, std::pair{3001, 10}, std::pair{3002, 2}})
    seeds.emplace_back(kind::Item, Table({{"itemId", Value(itemId)}, {"count", Value(count)}}));
  // The campaign's first chapter with its first stage open.
  seeds.emplace_back(kind::Chapter, Table({{"chapterId", Value(1000)}, {"normalStage", Value(10001)}}));
  seeds.emplace_back(kind::QuestReward, Table({{"questRewardId", Value(1)}}));
  // Stored among the player's own records, so each player has a separate copy of the switches,
  // fixed at creation. The opening time is the world's, the same for every player.
  seeds.emplace_back(kind::Global, Table({{"switchBits", Value(kStartSwitchBits)},
                                          {"tourneyState", Value(0)},
                                          {"activityMask", Value(kStartActivityBits)},
                                          {"serverOpenTime", Value(openTime_)}}));
  seeds.emplace_back(kind::HuoDong, Table({}));
  for (Value& gem : StarterGems()) seeds.emplace_back(kind::Stone, std::move(gem));
  for (Value& mail : StarterMails(core::WallClock::Default().NowUnixSeconds()))
    seeds.emplace_back(kind::Mail, std::move(mail));
  // These replace account members of the same name and must be applied before the values are
  // merged below, since they may replace the values map too.
  if (starterExtras_.accountMembers.IsMap())
    for (const auto& [name, value] : starterExtras_.accountMembers.AsMap())
      seeds.front().second.AsMap().Set(name, value.CloneDeep());
  // Unlike the members above, these fill gaps and do not override: with {a: 5} already there, an
  // extra {a: 9, b: 2} gives {a: 5, b: 2}. The merge works on a clone, so the old map stays
  // readable until the result takes its place.
  if (starterExtras_.accountValues.IsMap()) {
    Value& account = seeds.front().second;
    const Value* given = account.AsMap().Get(game::rules::account::values);
    Value merged = given && given->IsMap() ? given->CloneDeep() : Value::MakeMap();
    for (const auto& [entry, value] : starterExtras_.accountValues.AsMap())
      if (!merged.AsMap().Get(entry)) merged.AsMap().Set(entry, value.CloneDeep());
    account.AsMap().Set(game::rules::account::values, std::move(merged));
  }
  if (starterExtras_.serverMembers.IsMap())
    for (auto& seed : seeds)
      if (seed.first == kind::Global)
        for (const auto& [name, value] : starterExtras_.serverMembers.AsMap())
          seed.second.AsMap().Set(name, value.CloneDeep());
  for (const auto& [kindName, record] : starterExtras_.records) {
    // A general or chapter the start already gives takes the extra's members; anything else is added.
    const std::string_view idField = kindName == kind::Chapter ? "chapterId" : "partnerId";
    // The kind and the id must both match. The differing fallbacks keep two unreadable ids apart,
    // as -1 and -2. The search also covers extras appended earlier in this loop, so two extras for
    // one new general end up as one record.
    auto same = std::find_if(seeds.begin(), seeds.end(), [&](const auto& seed) {
      const Value* id = record.IsMap() ? record.AsMap().Get(idField) : nullptr;
      const Value* seedId = seed.second.AsMap().Get(idField);
      return seed.first == kindName && id && seedId && id->ToInt64().value_or(-1) == seedId->ToInt64().value_or(-2);
    });
    if (same == seeds.end()) {
      // Added as given: the stats are not recomputed here, so a new general has those its extra
      // carries.
      seeds.emplace_back(kindName, record.CloneDeep());
      continue;
    }
    // A match needed an id read from a map, so the record is known to be one here.
    for (const auto& [name, value] : record.AsMap()) same->second.AsMap().Set(name, value.CloneDeep());
    // The extra may have changed the level, stars or equipment. Recomputing also overwrites stats
    // and power the extra itself set.
    if (kindName == kind::Partner) RefreshGeneralStats(same->second);
  }
  // The first failure ends the seeding, and the transaction in PlayerFor then removes the player
  // and the records already added.
  for (auto& [kindName, record] : seeds) {
    auto added = AddRecord(playerId, kindName, record);
    if (!added) return core::Fail(added.error());
  }
  return {};
}

// Kept in the database, so it outlasts a restart of a world on disk. SeedPlayer reads it once and
// writes the outcome into the account, so switching it leaves existing players as they are.
core::Status GameWorld::SetNewPlayersCreateRole(bool on) {
  std::lock_guard lock(mutex_);
  SqlStatement upsert(db_,
                      "INSERT INTO settings(name, value) VALUES('roleCreation', ?1) "
                      "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
  upsert.Bind(1, int64_t{on ? 1 : 0});
  return upsert.Done("world");
}

// A world where it was never set has no row, which reads as off.
bool GameWorld::NewPlayersCreateRole() const {
  std::lock_guard lock(mutex_);
  SqlStatement read(db_, "SELECT value FROM settings WHERE name = 'roleCreation'");
  return read.Step() == SQLITE_ROW && read.Int(0) != 0;
}

// Sets the code stored for a login name, or clears it when none is given; clearing a name without
// one succeeds. The name need not belong to an existing player, so a result can be set before the
// first login.
core::Status GameWorld::SetLoginResult(std::string_view loginName, std::optional<uint16_t> code) {
  std::lock_guard lock(mutex_);
  if (!code) {
    SqlStatement erase(db_, "DELETE FROM login_results WHERE login_name = ?1");
    erase.Bind(1, loginName);
    return erase.Done("world");
  }
  SqlStatement upsert(db_,
                      "INSERT INTO login_results(login_name, code) VALUES(?1, ?2) "
                      "ON CONFLICT(login_name) DO UPDATE SET code = excluded.code");
  upsert.Bind(1, loginName).Bind(2, static_cast<int64_t>(*code));
  return upsert.Done("world");
}

std::optional<uint16_t> GameWorld::LoginResultFor(std::string_view loginName) const {
  std::lock_guard lock(mutex_);
  SqlStatement find(db_, "SELECT code FROM login_results WHERE login_name = ?1");
  find.Bind(1, loginName);
  if (find.Step() == SQLITE_ROW) return static_cast<uint16_t>(find.Int(0));
  return std::nullopt;
}

// In the order they were added; saving a record does not move it, since its seq stays.
core::Result<std::vector<Value>> GameWorld::Records(int64_t playerId, std::string_view kindName) const {
  std::lock_guard lock(mutex_);
  SqlStatement select(db_, "SELECT data FROM records WHERE player_id = ?1 AND kind = ?2 ORDER BY seq");
  // Tells a query that could not be prepared from a player who has no such records; the latter
  // gives an empty list.
  if (!select.ok()) return core::Fail(std::string("world: ") + sqlite3_errmsg(db_));
  select.Bind(1, playerId).Bind(2, kindName);
  std::vector<Value> records;
  while (select.Step() == SQLITE_ROW) {
    Value record = Decode(select.Text(0));
    if (record.IsMap()) records.push_back(record);
  }
  return records;
}

// The earliest added record of the kind. Having none is not an error: the result is then a null
// value, which callers must check before using it as a map.
core::Result<Value> GameWorld::Record(int64_t playerId, std::string_view kindName) const {
  auto records = Records(playerId, kindName);
  if (!records) return core::Fail(records.error());
  return records.value().empty() ? Value() : records.value().front();
}

// Stores a new record and returns it in its stored form. Go on with the returned value: it holds
// the RPCNetID that SaveRecord needs, which the record passed in may lack.
core::Result<Value> GameWorld::AddRecord(int64_t playerId, std::string_view kindName, Value record) {
  std::lock_guard lock(mutex_);
  if (!record.IsMap()) return core::Fail("world: a record must be an object");
  const Value* id = record.AsMap().Get("RPCNetID");
  std::string netId = id && id->IsString() ? id->AsString() : "";
  // An identity the caller gives is kept, and the insert fails if the player already has it. One
  // that is missing, empty or not a string is replaced by a new one.
  if (netId.empty()) {
    auto fresh = NewNetId();
    if (!fresh) return core::Fail(fresh.error());
    netId = fresh.value();
  }
  // Identity and class lead the record, as the server writes them.
  Value stored = Value::MakeMap();
  stored.AsMap().Set("RPCNetID", Value(netId));
  stored.AsMap().Set("ClassID", Value(ClassOf(kindName)));
  for (const auto& [key, value] : record.AsMap()) {
    // Already set above. Copying the caller's would let a ClassID that disagrees with the kind
    // overwrite the computed one.
    if (key.IsString() && (key.AsString() == "RPCNetID" || key.AsString() == "ClassID")) continue;
    stored.AsMap().Set(key, value);
  }
  auto text = Encode(stored);
  if (!text) return core::Fail(text.error());
  SqlStatement insert(db_, "INSERT INTO records(player_id, kind, net_id, data) VALUES(?1, ?2, ?3, ?4)");
  insert.Bind(1, playerId).Bind(2, kindName).Bind(3, netId).Bind(4, text.value());
  if (auto done = insert.Done("world"); !done) return core::Fail(done.error());
  return stored;
}

// Replaces the record's whole text, so members left out of the value are lost; pass the complete
// record, not just what changed.
core::Status GameWorld::SaveRecord(int64_t playerId, std::string_view kindName, const Value& record) {
  std::lock_guard lock(mutex_);
  const Value* id = record.IsMap() ? record.AsMap().Get("RPCNetID") : nullptr;
  if (!id || !id->IsString()) return core::Fail("world: a saved record needs its RPCNetID");
  auto text = Encode(record);
  if (!text) return core::Fail(text.error());
  SqlStatement update(db_, "UPDATE records SET data = ?1 WHERE player_id = ?2 AND kind = ?3 AND net_id = ?4");
  update.Bind(1, text.value()).Bind(2, playerId).Bind(3, kindName).Bind(4, id->AsString());
  if (auto done = update.Done("world"); !done) return done;
  // A row rewritten with the same text still counts as changed, so 0 means that no row has this
  // player, kind and identity together. Read under the lock, before another statement resets the
  // count.
  if (sqlite3_changes(db_) != 1) return core::Fail("world: no record " + id->AsString());
  return {};
}

// All three keys must match. Removing the same record a second time fails, as nothing is deleted.
core::Status GameWorld::RemoveRecord(int64_t playerId, std::string_view kindName, std::string_view netId) {
  std::lock_guard lock(mutex_);
  SqlStatement remove(db_, "DELETE FROM records WHERE player_id = ?1 AND kind = ?2 AND net_id = ?3");
  remove.Bind(1, playerId).Bind(2, kindName).Bind(3, netId);
  if (auto done = remove.Done("world"); !done) return done;
  if (sqlite3_changes(db_) != 1) return core::Fail("world: no record " + std::string(netId));
  return {};
}

// Adding a code that exists replaces it: it takes the new amount, and its claim is cleared, so it
// can be claimed again.
core::Status GameWorld::AddGiftCode(std::string_view code, int32_t coins) {
  std::lock_guard lock(mutex_);
  SqlStatement insert(db_, "INSERT OR REPLACE INTO gift_codes(code, coins, player_id) VALUES(?1, ?2, NULL)");
  insert.Bind(1, code).Bind(2, static_cast<int64_t>(coins));
  return insert.Done("world");
}

// Marks the code as taken and reports its coins, but does not touch the player's account: adding
// the money is up to the caller, inside one Transaction if both are to stand or fall together. A
// code works once in total, so a second claim gives Used even for the player who made the first.
core::Result<GameWorld::GiftClaim> GameWorld::ClaimGiftCode(std::string_view code, int64_t playerId, int32_t* coins) {
  std::lock_guard lock(mutex_);
  SqlStatement find(db_, "SELECT coins, player_id IS NOT NULL FROM gift_codes WHERE code = ?1");
  find.Bind(1, code);
  if (find.Step() != SQLITE_ROW) return GiftClaim::Unknown;
  if (find.Int(1) != 0) return GiftClaim::Used;
  if (coins) *coins = static_cast<int32_t>(find.Int(0));
  SqlStatement claim(db_, "UPDATE gift_codes SET player_id = ?1 WHERE code = ?2 AND player_id IS NULL");
  claim.Bind(1, playerId).Bind(2, code);
  if (auto done = claim.Done("world"); !done) return core::Fail(done.error());
  return GiftClaim::Credited;
}

// Looks up the replies of a command already carried out. No value means it is not remembered and
// is to be run; an empty list means it was answered with no replies. The text must match as well
// as "r": a different command sent under an old "r" counts as new.
core::Result<std::optional<std::vector<std::string>>> GameWorld::AnsweredCommand(int64_t playerId, int64_t r,
                                                                                 std::string_view command) const {
  std::lock_guard lock(mutex_);
  SqlStatement find(db_, "SELECT seq FROM commands WHERE player_id = ?1 AND r = ?2 AND command = ?3");
  find.Bind(1, playerId).Bind(2, r).Bind(3, command);
  if (find.Step() != SQLITE_ROW) return std::optional<std::vector<std::string>>();
  SqlStatement replies(db_, "SELECT reply FROM answers WHERE seq = ?1 ORDER BY idx");
  replies.Bind(1, find.Int(0));
  std::vector<std::string> texts;
  while (replies.Step() == SQLITE_ROW) texts.push_back(replies.Text(0));
  return std::optional<std::vector<std::string>>(std::move(texts));
}

core::Status GameWorld::RememberAnswer(int64_t playerId, int64_t r, std::string_view command,
                                       const std::vector<std::string>& replies) {
  std::lock_guard lock(mutex_);
  return Transaction([&]() -> core::Status {
    // A new command with an old "r" replaces the old one's memory.
    SqlStatement old(db_,
                     "DELETE FROM answers WHERE seq IN (SELECT seq FROM commands WHERE player_id = ?1 AND r = ?2)");
    old.Bind(1, playerId).Bind(2, r);
    if (auto done = old.Done("world"); !done) return done;
    // After the answers, because they are found through this row; deleted first, it would leave
    // them behind. It must be gone before the insert, which UNIQUE(player_id, r) would otherwise
    // refuse.
    SqlStatement erase(db_, "DELETE FROM commands WHERE player_id = ?1 AND r = ?2");
    erase.Bind(1, playerId).Bind(2, r);
    if (auto done = erase.Done("world"); !done) return done;
    SqlStatement insert(db_, "INSERT INTO commands(player_id, r, command) VALUES(?1, ?2, ?3)");
    insert.Bind(1, playerId).Bind(2, r).Bind(3, command);
    if (auto done = insert.Done("world"); !done) return done;
    // Taken before the loop, whose inserts change the last row id. With no replies the loop adds
    // nothing, and the command row alone records that it was answered.
    int64_t seq = sqlite3_last_insert_rowid(db_);
    for (size_t i = 0; i < replies.size(); ++i) {
      SqlStatement reply(db_, "INSERT INTO answers(seq, idx, reply) VALUES(?1, ?2, ?3)");
      reply.Bind(1, seq).Bind(2, static_cast<int64_t>(i)).Bind(3, replies[i]);
      if (auto done = reply.Done("world"); !done) return done;
    }
    // Only the latest answers of the player are kept.
    SqlStatement pruneAnswers(db_,
                              "DELETE FROM answers WHERE seq IN (SELECT seq FROM commands WHERE player_id = ?1 "
                              "ORDER BY seq DESC LIMIT -1 OFFSET ?2)");
    // LIMIT -1 OFFSET n skips the newest n commands and selects the rest. If n were 3 and the
    // player had seq 11 to 14, only 11 would go. A command dropped this way is no longer
    // recognized when repeated.
    pruneAnswers.Bind(1, playerId).Bind(2, kAnswersKept);
    if (auto done = pruneAnswers.Done("world"); !done) return done;
    SqlStatement prune(db_,
                       "DELETE FROM commands WHERE seq IN (SELECT seq FROM commands WHERE player_id = ?1 "
                       "ORDER BY seq DESC LIMIT -1 OFFSET ?2)");
    // The same selection as for the answers, and again the commands go second, while their answers
    // could still be found through them.
    prune.Bind(1, playerId).Bind(2, kAnswersKept);
    return prune.Done("world");
  });
}

}  // namespace devstack
