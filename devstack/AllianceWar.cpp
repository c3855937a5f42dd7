// The alliance war on the game server. The tables ally_war (one row a war: how far the stack clock has stepped it),
// ally_war_areas (holder, attacker, strengths) and ally_war_troops (one troop a player) hold the war; viewers of a
// battlefield live in memory. The war is a deterministic step of the stack clock: attackers are assigned when the
// war's hour before it begins, troops march on the field's waypoints at the client's speed, foes that meet fight
// (the battle engine decides, an online owner watches), strengths fall, and an area closes when a side is at 0 or
// the hour of fighting ends.
#include "devstack/AllianceWar.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/ServerFight.h"
#include "devstack/SqlStatement.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/AllianceRules.h"
#include "game/rules/AllianceWarRules.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"

namespace devstack {

using core::Value;
namespace war = game::rules::allywar;
namespace wf = game::rules::allywar::field;
namespace code = game::rules::allywar::cmd;

namespace {

// Goes out as "func" in replies built by Reply(), so the subFunc alone tells one reply of the war
// from another.
constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_AllyWarSystem;
// kZone shifts the clock by eight hours so that StartTime counts days in UTC+8. kWarSeconds is how
// long after its start a war still counts as the current one.
constexpr int64_t kDay = 86400, kZone = 8 * 3600, kWarSeconds = war::kPhaseSpan + 1;
// Step and Run also turn seconds into half-seconds with a plain factor of 2, so this value cannot
// change without those factors.
constexpr double kStepSeconds = 0.5;
// Measured on x and y separately, so troops meet inside a square around each other and not inside
// a circle.
constexpr float kMeetDistance = 40;
constexpr float kMilli = 1000;  // positions are kept in thousandths
// The two base actors count towards a page as well as the troops.
constexpr size_t kActorsPerPage = 20;
constexpr std::string_view kAreaKind = "AllyWarArea", kActorKind = "AllyWarActor";
constexpr std::string_view kReplaceText = "MSG_ALLYWAR_REPLACE_ASK";
// The troops' starting points: attackers at the left base, defenders at the right one; the base troops beyond.
constexpr war::Point kAttackerStart = war::kPathPoints[1], kDefenderStart = war::kPathPoints[8];
constexpr war::Point kAttackerBase = war::kPathPoints[0], kDefenderBase = war::kPathPoints[9];

// Rows of areas and troops are inserted by position, so the column order here must match the
// numbered parameters in Ready and SaveTroop. IF NOT EXISTS leaves an existing table as it is, so
// a column added here does not reach a database that already has the table.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS ally_war(war_start INTEGER PRIMARY KEY, stepped INTEGER NOT NULL, "
    "closed INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS ally_war_areas(area_id INTEGER PRIMARY KEY, net_id TEXT NOT NULL, "
    "base_a TEXT NOT NULL, base_d TEXT NOT NULL, state INTEGER NOT NULL, owner INTEGER NOT NULL, "
    "attacker INTEGER NOT NULL, a_strength INTEGER NOT NULL, a_max INTEGER NOT NULL, d_strength INTEGER NOT NULL, "
    "d_max INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS ally_war_troops(player_id INTEGER PRIMARY KEY, net_id TEXT NOT NULL, "
    "area_id INTEGER NOT NULL, ally_id INTEGER NOT NULL, team TEXT NOT NULL, strengths TEXT NOT NULL, "
    "maxima TEXT NOT NULL, line INTEGER NOT NULL, state INTEGER NOT NULL, x INTEGER NOT NULL, y INTEGER NOT NULL, "
    "state_end INTEGER NOT NULL, score INTEGER NOT NULL, serial INTEGER NOT NULL, figure_a INTEGER NOT NULL, "
    "figure_b INTEGER NOT NULL);";

// Keeps the fraction of the second, which the half-second steps need; the command handlers use
// whole Unix seconds instead.
double NowSeconds() {
  return core::Ticks::ToSeconds(core::WallClock::Default().NowUtcTicks() - core::Ticks::kUnixEpoch);
}

// Decimal integers joined by ","; empty when any part is not one.
std::optional<std::vector<int64_t>> ParseInts(std::string_view text) {
  // Empty text gives an empty list, not a failure, so a troop without a team reads back correctly.
  // A comma at the very end adds nothing: "1,2," gives 1 and 2, while "1,,2" is refused.
  std::vector<int64_t> out;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // from_chars stops at the first character it cannot use, so comparing `end` with the part's
    // end is what refuses "12x". A number too big for 64 bits is refused through `ec`.
    if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return std::nullopt;
    out.push_back(v);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

// The bare answer of the war's family; callers add their own fields to the table before sending
// it.
Value Reply(int32_t subFunc) {
  return Table({{"func", Value(kFamily)}, {"subFunc", Value(subFunc)}});
}

// The general record update, which carries a list of records under "NetGroup" even when there is
// just one.
Value Update(std::string_view kind, Value records) {
  return Table({{"func", Value(game::rules::ReplyFunc::kCB_Update)}, {"subFunc", Value(kind)}, {"NetGroup", records}});
}

// One row of ally_war_areas. An owner or attacker of 0 means none. The strengths keep their last
// values after a fight closes and go back to 0 when the next war begins.
struct Area {
  int32_t id = 0;
  std::string net, baseA, baseD;
  int32_t state = war::kAreaHeld;
  int64_t owner = 0, attacker = 0;
  int64_t aStrength = 0, aMax = 0, dStrength = 0, dMax = 0;
  bool Fighting() const { return state == war::kAreaFighting; }
};

// One row of ally_war_troops plus three fields that live in memory. team, strengths and maxima run
// in parallel, one entry a partner, and stay empty until Join() fills them together.
struct Troop {
  int64_t player = 0;
  std::string net;
  int32_t area = 0;
  int64_t ally = 0;
  std::vector<int64_t> team, strengths, maxima;
  int32_t line = 2, state = war::kWaiting;
  float x = 0, y = 0;
  // stateEnd is a Unix second whose meaning depends on the state: the end of the line choice, or
  // the end of the fall. figureA counts fights won and figureB fights lost; serial gives the order
  // of joining.
  int64_t stateEnd = 0, score = 0, serial = 0, figureA = 0, figureB = 0;
  bool changed = false;  // its owner and the viewers are told
  bool moved = false;    // kept, not told: the clients walk marching troops themselves
  // Sent as "PRCMask" with the next record of this troop and not stored. Code that changes a troop
  // sets it before sending.
  std::string mask;
};

struct AllyName {
  std::string name;
  // Stays -1 when the alliance is not found.
  int32_t flag = -1;
};

}  // namespace

// Sets the bit whose number is the area's id, so bit 0 stays unused: areas 1 and 3 give 2 + 8 =
// 10.
int64_t HeldAreaBits(GameWorld& world, int64_t allyId) {
  // Areas nobody holds are stored with owner 0, so without this check an id of 0 would appear to
  // hold them all.
  if (allyId < 1) return 0;
  // Before the war's tables exist nothing is held (the statement does not prepare).
  SqlStatement s(world.Database(), "SELECT area_id FROM ally_war_areas WHERE owner = ?1 AND state = 2");
  s.Bind(1, allyId);
  int64_t bits = 0;
  while (s.Step() == SQLITE_ROW)
    if (const int64_t area = s.Int(0); area >= 1 && area <= war::kAreaCount) bits |= int64_t{1} << area;
  return bits;
}

// The state and storage behind AllianceWar. The database is the truth for areas and troops:
// methods read rows into Area and Troop copies, change those and must save them again. Viewers and
// open questions exist in memory alone and are lost on a restart.
struct AllianceWar::Impl {
  std::shared_ptr<const CsvFolderTables> tables;
  std::shared_ptr<ServerFights> fights;
  Settings settings;
  std::function<bool(int64_t)> isOnline;
  // Guards prepared, viewers and askedReplace. It is held for short blocks and let go before
  // anything is sent or a table is read.
  std::mutex lock;
  // Worlds are told apart by address; an entry means that the tables and area rows of that world
  // are in place.
  std::set<const GameWorld*> prepared;
  std::map<int32_t, std::set<int64_t>> viewers;  // area -> players whose battlefield is open
  // One question a player: a later one overwrites the area, any answer removes it, and a new war
  // clears them all.
  std::map<int64_t, int32_t> askedReplace;       // player -> the area a 3270 asked about
  std::atomic<int64_t> steppedHalves{0};         // the half-seconds stepped so far (the pump's cheap check)

  // Gives the start of the war that is running, or else of the next one. With startSecondOfDay
  // 72000 and now 100000, local time is 128800, so day is 1 and the start is 86400 - 28800 + 72000
  // = 129600.
  int64_t StartTime(int64_t now) const {
    const int64_t local = now + kZone;
    // C++ division rounds towards zero, so a negative local time needs the shift to round down: -1
    // gives (-1 - 86400 + 1) / 86400 = -1, where plain division would give day 0.
    const int64_t day = (local >= 0 ? local / kDay : (local - kDay + 1) / kDay);
    const int64_t today = day * kDay - kZone + settings.startSecondOfDay;
    // Today's start stays the answer while its war lasts; the first second after that already
    // gives tomorrow's.
    return now < today + kWarSeconds ? today : today + kDay;
  }

  // ---- tables ----
  core::Status Ready(GameWorld& world) {
    // The world's lock is taken first and `lock` inside it; another order elsewhere could
    // deadlock. Holding the world's lock to the end keeps two callers from filling the area rows
    // at the same time.
    std::lock_guard worldLock(world.Lock());
    {
      std::lock_guard guard(lock);
      if (prepared.count(&world)) return {};
    }
    if (auto made = world.CreateTables(kSchema); !made) return made;
    // Rows that exist are left alone, so holders survive a restart, and a run that stopped halfway
    // is completed by adding just the missing areas.
    for (int32_t id = 1; id <= war::kAreaCount; ++id) {
      SqlStatement has(world.Database(), "SELECT 1 FROM ally_war_areas WHERE area_id = ?1");
      has.Bind(1, int64_t{id});
      if (has.Step() == SQLITE_ROW) continue;
      // Three network identities an area: the area itself, the attackers' base and the defenders'
      // base.
      std::string nets[3];
      for (auto& net : nets) {
        auto made = world.NewIdentity();
        if (!made) return core::Fail(made.error());
        net = made.value();
      }
      // A new area starts in state 2 with no owner, no attacker and zero strengths.
      SqlStatement s(world.Database(), "INSERT INTO ally_war_areas VALUES(?1, ?2, ?3, ?4, 2, 0, 0, 0, 0, 0, 0)");
      s.Bind(1, int64_t{id}).Bind(2, nets[0]).Bind(3, nets[1]).Bind(4, nets[2]);
      if (auto done = s.Done("ally_war_areas"); !done) return done;
    }
    std::lock_guard guard(lock);
    // Marked after all rows are in place, so a failure above is tried again on the next call.
    prepared.insert(&world);
    return {};
  }

  // The order by id matters: BeginWar takes the first area that fits, so it decides who attacks
  // where.
  static std::vector<Area> Areas(GameWorld& world) {
    SqlStatement s(world.Database(),
                   "SELECT area_id, net_id, base_a, base_d, state, owner, attacker, a_strength, a_max, d_strength, "
                   "d_max FROM ally_war_areas ORDER BY area_id");
    std::vector<Area> out;
    while (s.Step() == SQLITE_ROW) {
      Area a;
      a.id = static_cast<int32_t>(s.Int(0));
      a.net = s.Text(1);
      a.baseA = s.Text(2);
      a.baseD = s.Text(3);
      a.state = static_cast<int32_t>(s.Int(4));
      a.owner = s.Int(5);
      a.attacker = s.Int(6);
      a.aStrength = s.Int(7);
      a.aMax = s.Int(8);
      a.dStrength = s.Int(9);
      a.dMax = s.Int(10);
      out.push_back(std::move(a));
    }
    return out;
  }
  // Gives a copy, so changes to it are lost unless SaveArea follows.
  static std::optional<Area> AreaOf(GameWorld& world, int32_t id) {
    for (Area& a : Areas(world))
      if (a.id == id) return a;
    return std::nullopt;
  }
  // Updates the changing columns and leaves the three network identities as Ready made them; a row
  // that is missing is not created.
  static core::Status SaveArea(GameWorld& world, const Area& a) {
    SqlStatement s(world.Database(),
                   "UPDATE ally_war_areas SET state = ?2, owner = ?3, attacker = ?4, a_strength = ?5, a_max = ?6, "
                   "d_strength = ?7, d_max = ?8 WHERE area_id = ?1");
    s.Bind(1, int64_t{a.id}).Bind(2, int64_t{a.state}).Bind(3, a.owner).Bind(4, a.attacker);
    s.Bind(5, a.aStrength).Bind(6, a.aMax).Bind(7, a.dStrength).Bind(8, a.dMax);
    return s.Done("ally_war_areas");
  }

  // The order must match both the column numbers read in TroopsWhere and the table's own column
  // order, which SaveTroop relies on.
  static constexpr const char* kTroopColumns =
      "player_id, net_id, area_id, ally_id, team, strengths, maxima, line, state, x, y, state_end, score, serial, "
      "figure_a, figure_b";
  // `where` becomes part of the SQL text and must hold ?1, to which `value` is bound. Sorting by
  // serial gives the troops in order of joining, which keeps the order of fights in a step the
  // same on each run.
  static std::vector<Troop> TroopsWhere(GameWorld& world, const char* where, int64_t value) {
    SqlStatement s(
        world.Database(),
        (std::string("SELECT ") + kTroopColumns + " FROM ally_war_troops WHERE " + where + " ORDER BY serial").c_str());
    s.Bind(1, value);
    std::vector<Troop> out;
    while (s.Step() == SQLITE_ROW) {
      Troop t;
      t.player = s.Int(0);
      t.net = s.Text(1);
      t.area = static_cast<int32_t>(s.Int(2));
      t.ally = s.Int(3);
      // A list that does not parse is read as empty instead of failing the whole load.
      t.team = ParseInts(s.Text(4)).value_or(std::vector<int64_t>{});
      t.strengths = ParseInts(s.Text(5)).value_or(std::vector<int64_t>{});
      t.maxima = ParseInts(s.Text(6)).value_or(std::vector<int64_t>{});
      t.line = static_cast<int32_t>(s.Int(7));
      t.state = static_cast<int32_t>(s.Int(8));
      t.stateEnd = s.Int(11);
      t.score = s.Int(12);
      t.serial = s.Int(13);
      t.figureA = s.Int(14);
      t.figureB = s.Int(15);
      t.x = static_cast<float>(s.Int(9)) / kMilli;
      t.y = static_cast<float>(s.Int(10)) / kMilli;
      out.push_back(std::move(t));
    }
    return out;
  }
  // player_id is the primary key, so there is at most one row.
  static std::optional<Troop> TroopOf(GameWorld& world, int64_t player) {
    auto found = TroopsWhere(world, "player_id = ?1", player);
    if (found.empty()) return std::nullopt;
    return found.front();
  }
  // Writes the whole row by player, so saving a fresh troop replaces the player's old one on
  // whatever field it stood. This is how NewTroop moves a player between areas.
  static core::Status SaveTroop(GameWorld& world, const Troop& t) {
    SqlStatement s(world.Database(),
                   "INSERT OR REPLACE INTO ally_war_troops VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
                   "?13, ?14, ?15, ?16)");
    s.Bind(1, t.player).Bind(2, t.net).Bind(3, int64_t{t.area}).Bind(4, t.ally).Bind(5, JoinInts(t.team));
    s.Bind(6, JoinInts(t.strengths)).Bind(7, JoinInts(t.maxima)).Bind(8, int64_t{t.line}).Bind(9, int64_t{t.state});
    // Rounds to the nearest thousandth: x = 12.3456 is stored as 12346 and comes back as 12.346.
    s.Bind(10, static_cast<int64_t>(std::lround(t.x * kMilli)))
        .Bind(11, static_cast<int64_t>(std::lround(t.y * kMilli)));
    s.Bind(12, t.stateEnd).Bind(13, t.score).Bind(14, t.serial).Bind(15, t.figureA).Bind(16, t.figureB);
    return s.Done("ally_war_troops");
  }
  // One more than the highest serial in use: 8 after 7, and 1 in an empty table. BeginWar deletes
  // the troops, so numbering starts over with each war.
  static int64_t NextSerial(GameWorld& world) {
    SqlStatement s(world.Database(), "SELECT COALESCE(MAX(serial), 0) + 1 FROM ally_war_troops");
    return s.Step() == SQLITE_ROW ? s.Int(0) : 1;
  }

  // A missing or unreadable account counts as no alliance and gives 0, which callers test with "<
  // 1".
  static int64_t AllyOf(GameWorld& world, int64_t player) {
    auto account = world.Record(player, kind::Account);
    return account && account.value().IsMap() ? IntOf(account.value(), game::rules::account::allyId) : 0;
  }
  // An unknown alliance, or an id below 1, gives an empty name and flag -1 instead of an error.
  static AllyName NameOfAlly(GameWorld& world, int64_t allyId) {
    AllyName out;
    if (allyId < 1) return out;
    SqlStatement s(world.Database(), "SELECT name, flag FROM alliances WHERE ally_id = ?1");
    s.Bind(1, allyId);
    if (s.Step() == SQLITE_ROW) {
      out.name = s.Text(0);
      out.flag = static_cast<int32_t>(s.Int(1));
    }
    return out;
  }
  static std::vector<int64_t> MembersOf(GameWorld& world, int64_t allyId) {
    SqlStatement s(world.Database(), "SELECT player_id FROM alliance_members WHERE ally_id = ?1 ORDER BY player_id");
    s.Bind(1, allyId);
    std::vector<int64_t> out;
    while (s.Step() == SQLITE_ROW) out.push_back(s.Int(0));
    return out;
  }

  // ---- records ----
  static Value AreaRecord(GameWorld& world, const Area& a, std::string_view mask = {}) {
    // Names and flags are looked up at each call and are not kept with the area, so a renamed
    // alliance shows its new name in the next record.
    const AllyName owner = NameOfAlly(world, a.owner), attacker = NameOfAlly(world, a.attacker);
    Value r = Table({{"RPCNetID", Value(a.net)},
                     {"ClassID", Value(0)},
                     {wf::areaId, Value(a.id)},
                     {wf::areaState, Value(a.state)},
                     {wf::ownerAllyId, Value(a.owner)},
                     {wf::ownerAllyName, Value(owner.name)},
                     {wf::ownerFlagId, Value(a.owner > 0 ? owner.flag : -1)},
                     {wf::ownerFlagStyle, Value(0)},
                     {wf::attackerAllyId, Value(a.attacker)},
                     {wf::attackerAllyName, Value(attacker.name)},
                     {wf::attackerFlagId, Value(a.attacker > 0 ? attacker.flag : -1)},
                     {wf::attackerFlagStyle, Value(0)},
                     {wf::attackerStrength, Value(a.aStrength)},
                     {wf::attackerStrengthMax, Value(a.aMax)},
                     {wf::defenderStrength, Value(a.dStrength)},
                     {wf::defenderStrengthMax, Value(a.dMax)}});
    // Set when the caller names what changed; whole records, as in the list of areas, go out
    // without it.
    if (!mask.empty()) r.AsMap().Set("PRCMask", Value(mask));
    return r;
  }
  static Value TroopRecord(GameWorld& world, const Troop& t, std::string_view mask) {
    auto account = world.Record(t.player, kind::Account);
    // `nick` below points into this value, so it must live until the record is built.
    const Value acc = account ? account.value() : Value();
    const Value* nick = acc.IsMap() ? acc.AsMap().Get(game::rules::account::nickName) : nullptr;
    // Morale is a fixed 100 for each partner and is not stored; the list is as long as the team.
    std::vector<int64_t> morale(t.team.size(), 100);
    Value r = Table({{"RPCNetID", Value(t.net)},
                     {"ClassID", Value(0)},
                     {wf::playerId, Value(t.player)},
                     {wf::areaId, Value(t.area)},
                     {wf::allyId, Value(t.ally)},
                     {wf::name, nick && nick->IsString() ? *nick : Value("")},
                     {wf::level, Value(IntOf(acc, game::rules::account::LV))},
                     {wf::appearance, Value(t.team.empty() ? int64_t{1003} : t.team.front())},
                     {wf::weaponLook, Value(0)},
                     {wf::team, Int64List(t.team)},
                     {wf::line, Value(t.line)},
                     {wf::actorState, Value(t.state)},
                     {wf::posX, Value(static_cast<double>(t.x))},
                     {wf::posY, Value(static_cast<double>(t.y))},
                     {wf::State, Value(t.stateEnd)},
                     {wf::score, Value(t.score)},
                     {wf::joinSerial, Value(t.serial)},
                     {wf::rankFigureA, Value(t.figureA)},
                     {wf::rankFigureB, Value(t.figureB)},
                     {wf::troopStrength, Int64List(t.strengths)},
                     {wf::troopMaxStrength, Int64List(t.maxima)},
                     {wf::troopMorale, Int64List(morale)}});
    if (!mask.empty()) r.AsMap().Set("PRCMask", Value(mask));
    return r;
  }
  // The bases have no row in ally_war_troops. Each is made up here as an actor, with its identity
  // from the area's row and a constant in place of a player id.
  static Value BaseRecord(const Area& a, bool attacker) {
    const war::Point at = attacker ? kAttackerBase : kDefenderBase;
    return Table({{"RPCNetID", Value(attacker ? a.baseA : a.baseD)},
                  {"ClassID", Value(0)},
                  {wf::playerId, Value(attacker ? war::kAttackerBase : war::kDefenderBase)},
                  {wf::areaId, Value(a.id)},
                  {wf::allyId, Value(attacker ? a.attacker : a.owner)},
                  {wf::name, Value("")},
                  {wf::level, Value(0)},
                  {wf::appearance, Value(0)},
                  {wf::weaponLook, Value(0)},
                  {wf::team, Value::MakeList()},
                  {wf::line, Value(2)},
                  {wf::actorState, Value(war::kWaiting)},
                  {wf::posX, Value(static_cast<double>(at.x))},
                  {wf::posY, Value(static_cast<double>(at.y))},
                  {wf::State, Value(0)},
                  {wf::score, Value(0)},
                  {wf::joinSerial, Value(0)},
                  {wf::rankFigureA, Value(0)},
                  {wf::rankFigureB, Value(0)}});
  }

  // ---- sending ----
  std::set<int64_t> ViewersOf(int32_t area) {
    // Returns a copy taken under the lock, so callers can send without holding it.
    std::lock_guard guard(lock);
    auto it = viewers.find(area);
    return it == viewers.end() ? std::set<int64_t>{} : it->second;
  }
  // A table for each of `players`: the command's own player in the replies, the others as pushes.
  static void SendTo(CommandContext& c, const std::set<int64_t>& players, const Value& table) {
    for (int64_t p : players) {
      if (p == c.playerId)
        c.Reply(table);
      else
        c.Push(p, table);
    }
  }
  // Each troop's mask must be set before the call. `also` adds players who are to be told although
  // they do not have the field open.
  void SendTroops(CommandContext& c, int32_t area, const std::vector<const Troop*>& troops,
                  const std::set<int64_t>& also = {}) {
    if (troops.empty()) return;
    Value list = Value::MakeList();
    for (const Troop* t : troops) list.AsList().push_back(TroopRecord(c.world, *t, t->mask));
    // A set, so someone who is both a viewer and in `also` gets the update once.
    std::set<int64_t> to = ViewersOf(area);
    to.insert(also.begin(), also.end());
    SendTo(c, to, Update(kActorKind, list));
  }
  void SendArea(CommandContext& c, const Area& a, std::string_view mask, const std::set<int64_t>& also = {}) {
    Value list = Value::MakeList();
    list.AsList().push_back(AreaRecord(c.world, a, mask));
    std::set<int64_t> to = ViewersOf(a.id);
    to.insert(also.begin(), also.end());
    SendTo(c, to, Update(kAreaKind, list));
  }

  // ---- the war's course ----
  // The war of `start` begins: troops of the last one go, every area's fight is reset, and each alliance (strongest
  // first) attacks one area: another alliance's held area when one is free, else an unheld one.
  core::Status BeginWar(CommandContext& c, int64_t start, double now) {
    // All troops go, whatever their area, so each player has to enter and join again in the new
    // war.
    if (auto done = SqlStatement(c.world.Database(), "DELETE FROM ally_war_troops").Done("ally_war_troops"); !done)
      return done;
    std::vector<Area> areas = Areas(c.world);
    for (Area& a : areas) {
      // The owner is not touched: an area nobody attacks keeps its holder through the war.
      a.attacker = 0;
      a.state = war::kAreaHeld;
      a.aStrength = a.aMax = a.dStrength = a.dMax = 0;
    }
    // The highest level chooses first; between equal levels the lower id does.
    SqlStatement allies(c.world.Database(), "SELECT ally_id FROM alliances ORDER BY level DESC, ally_id");
    std::vector<int64_t> ids;
    while (allies.Step() == SQLITE_ROW) ids.push_back(allies.Int(0));
    // Say area 1 belongs to alliance 10, area 2 to 20, area 3 to nobody, and the order is 10, 20,
    // 30, 40. Then 10 attacks area 2, 20 attacks area 1, 30 finds both taken and gets area 3, and
    // 40 finds nothing and attacks nowhere.
    for (int64_t ally : ids) {
      Area* pick = nullptr;
      for (Area& a : areas)
        if (a.attacker == 0 && a.owner != ally && a.owner > 0 && !pick) pick = &a;
      for (Area& a : areas)
        if (a.attacker == 0 && a.owner < 1 && !pick) pick = &a;
      if (!pick) continue;
      pick->attacker = ally;
      pick->state = war::kAreaFighting;
      // Both sides start level, also on an area without a holder, whose defending strength the
      // attackers still have to bring down.
      pick->aStrength = pick->aMax = pick->dStrength = pick->dMax = settings.sideStrength;
    }
    for (const Area& a : areas)
      if (auto saved = SaveArea(c.world, a); !saved) return saved;
    SqlStatement row(c.world.Database(), "INSERT OR REPLACE INTO ally_war VALUES(?1, ?2, 0)");
    // Rounds down to a whole half-second, from which the war counts as stepped: at 1000.7 this is
    // 1000.5, stored as 2001.
    const double stepped = std::floor(now / kStepSeconds) * kStepSeconds;
    row.Bind(1, start).Bind(2, static_cast<int64_t>(stepped / kStepSeconds));
    if (auto done = row.Done("ally_war"); !done) return done;
    {
      // Viewers of the last war's fields are dropped; a player is told of this one after entering
      // an area again.
      std::lock_guard guard(lock);
      viewers.clear();
      askedReplace.clear();
    }
    core::Logger::LogInfo("alliance war of " + std::to_string(start) + " begins with " + std::to_string(ids.size()) +
                          " alliances");
    return {};
  }

  // One half-second of an area's fight at time `t`; the troops of the area are `troops`.
  core::Status StepArea(CommandContext& c, Area& a, std::vector<Troop>& troops, double t, uint64_t seed, bool& closed,
                        bool& attackerWon) {
    // The distance a troop covers in one step.
    const float reach = war::kMarchSpeed * static_cast<float>(kStepSeconds);
    for (Troop& troop : troops) {
      if (troop.state != war::kMarching && troop.state != war::kMarchingOn) continue;
      const bool attacker = troop.ally == a.attacker;
      // Set for each troop that marches, so its new place is saved even when nothing else about it
      // changed.
      troop.moved = true;
      // The walk goes on until WalkPath reports the end of the path, so the lines below run for a
      // troop that has arrived.
      if (!war::WalkPath(war::MarchAlongLine(troop.x, troop.y, troop.line, attacker), reach, troop.x, troop.y))
        continue;
      // At the enemy base: its strength falls, and the troop goes home to choose a line again.
      int64_t& strength = attacker ? a.dStrength : a.aStrength;
      // Capped at what is left, so a strength does not go below 0 and the score counts real
      // damage: with 30 left and a base damage of 50, both change by 30.
      const int64_t damage = std::min<int64_t>(strength, settings.baseDamage);
      strength -= damage;
      troop.score += damage;
      const war::Point home = attacker ? kAttackerStart : kDefenderStart;
      troop.x = home.x;
      troop.y = home.y;
      // The troop stands still from here until the player's Line() command sets it marching again.
      troop.state = war::kChoosingLine;
      troop.stateEnd = static_cast<int64_t>(t) + static_cast<int64_t>(war::kLineChoiceSeconds);
      troop.changed = true;
      troop.mask = "4,5";
    }
    // Foes that meet fight, each pair once a step.
    for (Troop& x : troops) {
      // Everyone has moved before the first pair is compared, so a meeting does not depend on who
      // walked first. Troops just sent home from a base are no longer marching and cannot be drawn
      // into a fight.
      if (x.ally != a.attacker || (x.state != war::kMarching && x.state != war::kMarchingOn)) continue;
      for (Troop& y : troops) {
        if (y.ally == a.attacker || (y.state != war::kMarching && y.state != war::kMarchingOn)) continue;
        // For example, a gap of 30 in x and 39 in y is a meeting, though the straight distance is
        // about 49.
        if (std::fabs(x.x - y.x) > kMeetDistance || std::fabs(x.y - y.y) > kMeetDistance) continue;
        if (auto fought = Fight(c, x, y, t, seed); !fought) return fought;
        // A winner goes on to the next foe in reach within the same step; a fallen attacker must
        // stop here. A fallen defender is passed over by the state test above when the next
        // attacker comes.
        if (x.state >= war::kFallen) break;
      }
    }
    if (a.dStrength <= 0 || a.aStrength <= 0) {
      closed = true;
      // If both strengths reach 0 in the same step, the attackers win.
      attackerWon = a.dStrength <= 0;
    }
    return {};
  }

  // Two troops fight: the battle engine plays the attacker's team against the defender's from the war's seed; the
  // loser falls, the winner marches on. An online owner watches the fight in the battle scene.
  core::Status Fight(CommandContext& c, Troop& attacker, Troop& defender, double t, uint64_t seed) {
    // The attacker is passed first, so firstWins means that the attacker won.
    const FieldMeeting meeting =
        MeetOnField(c, fights.get(), settings.battleId, seed, t, {attacker.player, attacker.team, attacker.strengths},
                    {defender.player, defender.team, defender.strengths}, "alliance war");
    const bool attackerWins = meeting.firstWins;
    Troop& winner = attackerWins ? attacker : defender;
    Troop& loser = attackerWins ? defender : attacker;
    // StepArea treats this state like kMarching, so the winner goes on from where it stands. Its
    // strengths are not changed here.
    winner.state = war::kMarchingOn;
    winner.score += settings.fightScore;
    winner.figureA += 1;
    winner.changed = true;
    winner.mask = "4,5";
    loser.state = war::kFallen;
    loser.figureB += 1;
    // Reborn() fills them again from maxima, so maxima must stay as they are.
    std::fill(loser.strengths.begin(), loser.strengths.end(), 0);
    // A step can fall on a half-second, so the time is rounded up first: at 100.5 the count starts
    // from 101.
    loser.stateEnd = static_cast<int64_t>(std::ceil(t)) + settings.fallenSeconds;
    loser.changed = true;
    loser.mask = "4,5,6";
    // Without a plan there is nothing to replay; the result above stands all the same.
    if (!meeting.plan) return {};
    std::vector<int64_t> owners;
    for (const Troop* owner : {&attacker, &defender})
      if (isOnline && isOnline(owner->player)) owners.push_back(owner->player);
    return ReplayToOwners(c, *fights, war::kBattleType, *meeting.plan, owners);
  }

  // The fight for an area ends: the winner holds it, its troops' owners and viewers hear the end, and both
  // alliances' members see their held areas.
  core::Status CloseArea(CommandContext& c, Area& a, bool attackerWon, int32_t endType,
                         const std::vector<Troop>& troops) {
    // Worked out before the owner and attacker are overwritten below.
    const int64_t winner = attackerWon ? a.attacker : a.owner, loser = attackerWon ? a.owner : a.attacker;
    a.state = war::kAreaHeld;
    // When the defenders of an unheld area win, this is 0 and the area stays without a holder.
    a.owner = winner;
    a.attacker = 0;
    if (auto saved = SaveArea(c.world, a); !saved) return saved;
    // Viewers who have no troop here and owners who have closed the field both hear the end.
    std::set<int64_t> concerned = ViewersOf(a.id);
    for (const Troop& t : troops) concerned.insert(t.player);
    for (int64_t p : concerned) {
      const int64_t ally = AllyOf(c.world, p);
      Value end = Reply(code::kCB_AllyWarBattleEnd);
      end.AsMap().Set("area", Value(a.id));
      // Judged by the player's alliance now, not the one stored with the troop. With no holder on
      // the winning side nobody is told of a win.
      end.AsMap().Set("win", Value(ally == winner && winner > 0 ? 1 : 0));
      end.AsMap().Set("endType", Value(endType));
      SendTo(c, {p}, end);
    }
    SendArea(c, a, "1,2,3", concerned);
    Value result = Reply(code::kCB_AllyWarAreaUpdate);
    result.AsMap().Set(kAreaKind, AreaRecord(c.world, a));
    std::set<int64_t> members;
    for (int64_t ally : {winner, loser})
      for (int64_t m : MembersOf(c.world, ally)) members.insert(m);
    std::set<int64_t> online;
    // The player whose command is being served counts as online without asking.
    for (int64_t m : members)
      if (m == c.playerId || (isOnline && isOnline(m))) online.insert(m);
    SendTo(c, online, result);
    // Must come after SaveArea above: the bits are read from the table, which has to name the new
    // holder by now.
    for (int64_t ally : {winner, loser})
      if (auto kept = KeepHeldBits(c, ally); !kept) return kept;
    // Each troop's owner earns the war shop's currency: the troop's score, and a bonus on the winning side. The
    // winners not posted elsewhere are posted to the city they took; the losers posted there lose their post.
    for (const Troop& t : troops) {
      auto member = c.world.Record(t.player, kind::AllyMember);
      if (!member) return core::Fail(member.error());
      if (!member.value().IsMap()) continue;
      Value r = member.value().CloneDeep();
      // The troop's stored alliance decides the bonus: with a score of 120 and winnerCurrency 50,
      // a winner's troop earns 170 and a loser's 120.
      const int64_t earned = t.score + (t.ally == winner ? settings.winnerCurrency : 0);
      SetInt(r, wf::warShopCurrency, IntOf(r, wf::warShopCurrency) + earned);
      const int64_t posted = IntOf(r, game::rules::ally::field::cityArea);
      // A player posted to another area keeps that post, even on the winning side.
      if (t.ally == winner && winner > 0 && posted == 0) SetInt(r, game::rules::ally::field::cityArea, a.id);
      if (t.ally != winner && posted == a.id) SetInt(r, game::rules::ally::field::cityArea, 0);
      if (auto saved = c.world.SaveRecord(t.player, kind::AllyMember, r); !saved) return saved;
      SendTo(c, {t.player},
             Table({{"func", Value(game::rules::ReplyFunc::kCB_Update)},
                    {"subFunc", Value(kind::AllyMember)},
                    {"NetObject", r}}));
    }
    return {};
  }
  // Each member's copy of the alliance names the areas it holds.
  static core::Status KeepHeldBits(CommandContext& c, int64_t allyId) {
    if (allyId < 1) return {};
    // Counted once and then written to each member's copy. Members without a copy are passed over.
    const int64_t bits = HeldAreaBits(c.world, allyId);
    for (int64_t m : MembersOf(c.world, allyId)) {
      auto copy = c.world.Record(m, kind::Ally);
      if (!copy) return core::Fail(copy.error());
      if (!copy.value().IsMap()) continue;
      // Works on a deep copy, so the record that was read stays as it was until the changed one
      // has been saved.
      Value r = copy.value().CloneDeep();
      r.AsMap().Set(wf::heldAreaBits, Value(bits));
      if (auto saved = c.world.SaveRecord(m, kind::Ally, r); !saved) return saved;
      Value update = Table(
          {{"func", Value(game::rules::ReplyFunc::kCB_Update)}, {"subFunc", Value(kind::Ally)}, {"NetObject", r}});
      SendTo(c, {m}, update);
    }
    return {};
  }

  // Brings the war up to the present: first the open war is run and its progress saved, then a new
  // one is begun if its time has come. WarCommands calls this before each command too, so a
  // handler sees the field as it is now.
  core::Status Step(CommandContext& c) {
    if (auto ready = Ready(c.world); !ready) return ready;
    const double now = NowSeconds();
    SqlStatement open(c.world.Database(), "SELECT war_start, stepped FROM ally_war WHERE closed = 0 LIMIT 1");
    if (open.Step() == SQLITE_ROW) {
      const int64_t start = open.Int(0);
      const int64_t from = open.Int(1);  // half-seconds
      const int64_t endHalves = (start + kWarSeconds) * 2;
      // Stops at the war's last half-second, so a late call does not run the fight past its end.
      const int64_t to = std::min<int64_t>(static_cast<int64_t>(std::floor(now / kStepSeconds)), endHalves);
      if (auto stepped = Run(c, start, from, to); !stepped) return stepped;
      const bool over = to >= endHalves;
      SqlStatement save(c.world.Database(), "UPDATE ally_war SET stepped = ?2, closed = ?3 WHERE war_start = ?1");
      // The larger of the two, so a clock that was set back does not make steps run twice.
      save.Bind(1, start).Bind(2, std::max(from, to)).Bind(3, int64_t{over ? 1 : 0});
      if (auto done = save.Done("ally_war"); !done) return done;
      steppedHalves = std::max(from, to);
      // A war that has just ended falls through, so the next one can begin in the same call.
      if (!over) return {};
    }
    const int64_t start = StartTime(static_cast<int64_t>(std::floor(now)));
    // Phase 0 means that the next war is still too far off to set up.
    if (war::WarPhase(start - static_cast<int64_t>(std::floor(now))) == 0) return {};
    // Closed wars are found as well, so a war is not begun twice for one start. BeginWar would
    // otherwise replace its row and delete its troops.
    SqlStatement seen(c.world.Database(), "SELECT 1 FROM ally_war WHERE war_start = ?1");
    seen.Bind(1, start);
    if (seen.Step() == SQLITE_ROW) return {};
    return BeginWar(c, start, now);
  }

  // Half-seconds `from` (exclusive) to `to` of the war of `start`.
  core::Status Run(CommandContext& c, int64_t start, int64_t from, int64_t to) {
    // Before the start there is nothing to fight: the half-seconds of the waiting time are counted
    // as stepped but not played.
    if (to <= from || to < start * 2) return {};
    std::vector<Area> areas = Areas(c.world);
    // Depends on the war's start alone, so every area and every call of one war uses the same
    // seed. The product may wrap, which is well defined for unsigned numbers.
    const uint64_t seed = static_cast<uint64_t>(start) * 0xD1B54A32D192ED03ull;
    for (Area& a : areas) {
      if (!a.Fighting()) continue;
      std::vector<Troop> troops = TroopsWhere(c.world, "area_id = ?1", a.id);
      bool closed = false, attackerWon = false;
      int32_t endType = 1;
      // Kept to see after the steps whether the area has to be saved and told.
      const int64_t aBefore = a.aStrength, dBefore = a.dStrength;
      // Plays the missed half-seconds one by one after a pause. With start 1000, from 1990 and to
      // 2003, h runs from 2000 to 2003, that is from time 1000.0 to 1001.5.
      for (int64_t h = std::max(from + 1, start * 2); h <= to && !closed; ++h) {
        if (auto stepped = StepArea(c, a, troops, static_cast<double>(h) * kStepSeconds, seed, closed, attackerWon);
            !stepped)
          return stepped;
        // Tested after the step, so a side that reaches 0 in the very last half-second still ends
        // the fight with endType 1.
        if (!closed && h >= (start + kWarSeconds) * 2) {
          closed = true;
          // Multiplying crosswise compares the two shares without a division: 300 of 500 against
          // 250 of 500 is 150000 > 125000, so the attackers win.
          endType = 2;
          // At the hour's end the side with more of its strength left holds the area; equal leaves the holder.
          attackerWon = a.aMax > 0 && a.dMax > 0 && a.aStrength * a.dMax > a.dStrength * a.aMax;
        }
      }
      // Gathered after all steps, so a long catch-up sends one message an area, with each troop's
      // latest state. The pointers lead into `troops`, which must not grow or shrink until they
      // are sent.
      std::vector<const Troop*> changed;
      for (Troop& t : troops) {
        if (!t.changed && !t.moved) continue;
        if (auto saved = SaveTroop(c.world, t); !saved) return saved;
        if (t.changed) changed.push_back(&t);
      }
      // Sent before the area closes, so the field shows the last falls before it hears the end.
      SendTroops(c, a.id, changed);
      if (closed) {
        // CloseArea saves and sends the area itself, so the branch below is for fights that go on.
        if (auto done = CloseArea(c, a, attackerWon, endType, troops); !done) return done;
      } else if (a.aStrength != aBefore || a.dStrength != dBefore) {
        if (auto saved = SaveArea(c.world, a); !saved) return saved;
        SendArea(c, a, "2");
      }
    }
    return {};
  }
};

AllianceWar::AllianceWar(std::shared_ptr<const CsvFolderTables> tables, std::shared_ptr<ServerFights> fights,
                         Settings settings, std::function<bool(int64_t)> isOnline)
    : impl_(std::make_shared<Impl>()) {
  impl_->tables = std::move(tables);
  impl_->fights = std::move(fights);
  impl_->settings = settings;
  impl_->isOnline = std::move(isOnline);
}

int64_t AllianceWar::StartTime(int64_t now) const {
  return impl_->StartTime(now);
}

// Compares the half-second of now with the last one stepped. It reads one atomic and no table, so
// it can be asked often; after a restart it starts from 0 and a step is due at once.
bool AllianceWar::StepDue() const {
  return static_cast<int64_t>(std::floor(NowSeconds() / kStepSeconds)) > impl_->steppedHalves.load();
}

core::Status AllianceWar::Step(CommandContext& c) {
  return impl_->Step(c);
}

// Keeps the start of the current or next war in the player's own Global record and sends the
// record when that time changes. A player without such a record is left alone.
core::Status AllianceWar::KeepSchedule(CommandContext& c) {
  auto read = c.world.Record(c.playerId, kind::Global);
  if (!read) return core::Fail(read.error());
  if (!read.value().IsMap()) return {};
  const int64_t start = StartTime(core::WallClock::Default().NowUnixSeconds());
  const Value* kept = read.value().AsMap().Get(wf::AllyWarStartTime);
  // The same start needs no write, so the record is saved and sent about once a war and not at
  // each command.
  if (kept && net::DynNetObject::ToInt64(*kept).value_or(0) == start) return {};
  Value record = read.value().CloneDeep();
  record.AsMap().Set(wf::AllyWarStartTime, Value(start));
  if (auto saved = c.world.SaveRecord(c.playerId, kind::Global, record); !saved) return saved;
  c.UpdateRecord(kind::Global, record);
  return {};
}

namespace {

// The commands' shared checks and replies.
class WarCommands {
 public:
  // Keeps references to both, so an object serves one command and must not outlive it.
  WarCommands(AllianceWar::Impl& war, CommandContext& c) : w_(war), c_(c) {}

  core::Status Serve(int32_t func) {
    if (auto stepped = w_.Step(c_); !stepped) return stepped;
    switch (func) {
      case code::kRequestAllyWarAreas:
        return Areas();
      case code::kRequestAllyWarEnterArea:
        return Enter(false);
      case code::kRequestAllyWarReturnToArea:
        return Enter(true);
      case code::kRequestAllyWarJoin:
        return Join();
      case code::kRequestAllyWarLine:
        return Line();
      case code::kRequestAllyWarReborn:
        return Reborn();
      case code::kRequestAllyWarLeaveArea:
        return Leave();
      case code::kRequestAllyWarReplace:
        return Replace();
      default:
        // A refusal goes to the client as an error code while the Status stays good; a failed
        // Status is kept for storage that could not be read or written.
        c_.Error(kRetUnknownCommand);
        return {};
    }
  }

 private:
  using Impl = AllianceWar::Impl;

  core::Status Areas() {
    Value list = Value::MakeList();
    // Open in any phase and to players without an alliance, since Checked() is not asked here.
    for (const Area& a : Impl::Areas(c_.world)) list.AsList().push_back(Impl::AreaRecord(c_.world, a));
    Value reply = Reply(code::kCB_AllyWarAreas);
    reply.AsMap().Set("AllyWarAreas", list);
    c_.Reply(reply);
    return {};
  }

  // The common checks of a battlefield command: phase 2, an area fought for, the player's alliance on a side.
  std::optional<Area> Checked(int32_t* ret) {
    // The tests run from the general to the particular, and the first that fails sets `ret`. When
    // an area is returned, `ret` is 0.
    const int64_t now = core::WallClock::Default().NowUnixSeconds();
    const int32_t id = c_.Int("area");
    *ret = 0;
    // WarPhase takes the seconds left until the start, which are negative once the fighting has
    // begun.
    if (war::WarPhase(w_.StartTime(now) - now) != 2) {
      *ret = kRetWarNotRunning;
      return std::nullopt;
    }
    auto area = id >= 1 && id <= war::kAreaCount ? Impl::AreaOf(c_.world, id) : std::nullopt;
    if (!area || !area->Fighting()) {
      *ret = kRetWarBadArea;
      return std::nullopt;
    }
    // The alliance is read anew for each command, so a player who has left it loses the field at
    // once.
    const int64_t ally = Impl::AllyOf(c_.world, c_.playerId);
    if (ally < 1 || (ally != area->owner && ally != area->attacker)) {
      *ret = kRetWarNotSide;
      return std::nullopt;
    }
    return area;
  }
  // The player's troop on the area's field.
  std::optional<Troop> OwnTroop(const Area& area, int32_t* ret) {
    auto troop = Impl::TroopOf(c_.world, c_.playerId);
    // A troop on another field counts as none, so a command cannot steer it from here.
    if (!troop || troop->area != area.id) {
      *ret = kRetWarNoTroop;
      return std::nullopt;
    }
    return troop;
  }
  static war::Point Home(const Area& area, int64_t ally) {
    return ally == area.attacker ? kAttackerStart : kDefenderStart;
  }

  core::Status SendPages(const Area& area) {
    // The bases come first, so there is at least one page even on a field without troops.
    std::vector<Value> actors;
    actors.push_back(Impl::BaseRecord(area, true));
    actors.push_back(Impl::BaseRecord(area, false));
    // A page's troops are whole: their place, state and team are all news to the field.
    for (const Troop& t : Impl::TroopsWhere(c_.world, "area_id = ?1", area.id))
      actors.push_back(Impl::TroopRecord(c_.world, t, "4,5,6"));
    // With 43 troops there are 45 actors, sent as pages of 20, 20 and 5.
    for (size_t first = 0; first < actors.size(); first += kActorsPerPage) {
      Value page = Reply(code::kCB_AllyWarBattlefield);
      Value group = Value::MakeList();
      for (size_t i = first; i < std::min(actors.size(), first + kActorsPerPage); ++i)
        group.AsList().push_back(actors[i]);
      page.AsMap().Set("AllyWarActors", group);
      // The area's record travels with the last page, so it arrives once all actors are there.
      if (first + kActorsPerPage >= actors.size()) page.AsMap().Set(kAreaKind, Impl::AreaRecord(c_.world, area));
      c_.Reply(page);
    }
    return {};
  }

  // A return needs a troop that already stands on this field; a plain entry makes one when it is
  // missing.
  core::Status Enter(bool returning) {
    int32_t ret = 0;
    auto area = Checked(&ret);
    if (!area) return Refuse(ret);
    auto troop = Impl::TroopOf(c_.world, c_.playerId);
    if (troop && troop->area != area->id) {
      // Any state after waiting leads to the question, a fallen troop included, because moving
      // would lose its team and score.
      if (troop->state != war::kWaiting) {
        // A troop that fights elsewhere: the player is asked whether it moves here.
        {
          std::lock_guard guard(w_.lock);
          w_.askedReplace[c_.playerId] = area->id;
        }
        Value ask = Reply(code::kCB_AllyWarReplaceAsk);
        ask.AsMap().Set("msg", Value(std::string(kReplaceText)));
        c_.Reply(ask);
        return {};
      }
      // Clears the local copy alone; NewTroop below replaces the stored row.
      troop.reset();  // one that never joined simply moves
    }
    if (returning && !troop) return Refuse(kRetWarNoTroop);
    if (!troop) {
      if (auto made = NewTroop(*area); !made) return made;
    }
    {
      std::lock_guard guard(w_.lock);
      // A player watches one field at a time, so the others are cleared first.
      for (auto& [id, players] : w_.viewers) players.erase(c_.playerId);
      w_.viewers[area->id].insert(c_.playerId);
    }
    return SendPages(*area);
  }
  core::Status NewTroop(const Area& area) {
    Troop t;
    t.player = c_.playerId;
    // The network identity belongs to the player's troop and is used again when the troop moves.
    auto existing = Impl::TroopOf(c_.world, c_.playerId);
    if (existing) {
      t.net = existing->net;
    } else {
      auto net = c_.world.NewIdentity();
      if (!net) return core::Fail(net.error());
      t.net = net.value();
    }
    t.area = area.id;
    t.ally = Impl::AllyOf(c_.world, c_.playerId);
    const war::Point home = Home(area, t.ally);
    t.x = home.x;
    t.y = home.y;
    t.serial = Impl::NextSerial(c_.world);
    if (auto saved = Impl::SaveTroop(c_.world, t); !saved) return saved;
    t.mask = "4,5";
    std::set<int64_t> others = w_.ViewersOf(area.id);
    // The player is left out because the pages that follow already carry the new troop.
    others.erase(c_.playerId);
    Value list = Value::MakeList();
    list.AsList().push_back(Impl::TroopRecord(c_.world, t, t.mask));
    Impl::SendTo(c_, others, Update(kActorKind, list));
    return {};
  }

  core::Status Join() {
    int32_t ret = 0;
    auto area = Checked(&ret);
    if (!area) return Refuse(ret);
    auto troop = OwnTroop(*area, &ret);
    if (!troop) return Refuse(ret);
    // A team can be chosen once; after a fall Reborn() brings back the same one.
    if (troop->state != war::kWaiting) return Refuse(kRetWarWrongState);
    auto ids = ParseInts(c_.Text("partners"));
    if (!ids || ids->empty() || ids->size() > war::kTeamMax) return Refuse(kRetWarBadTeam);
    auto partners = c_.world.Records(c_.playerId, kind::Partner);
    if (!partners) return core::Fail(partners.error());
    std::set<int64_t> seen;
    std::vector<int64_t> maxima;
    for (int64_t id : *ids) {
      const Value* found = nullptr;
      for (const Value& p : partners.value())
        if (IntOf(p, game::rules::general::partnerId) == id) found = &p;
      // Each id must be one of the player's own partners and appear once: "5,7,5" is refused at
      // the second 5.
      if (!found || !seen.insert(id).second) return Refuse(kRetWarBadTeam);
      // At least 1, so a partner without power still joins with some strength. The value is fixed
      // on joining, and later growth does not change it.
      maxima.push_back(std::max(1, IntOf(*found, game::rules::general::power)));
    }
    troop->team = *ids;
    troop->maxima = maxima;
    troop->strengths = maxima;
    troop->state = war::kChoosingLine;
    troop->stateEnd = core::WallClock::Default().NowUnixSeconds() + static_cast<int64_t>(war::kLineChoiceSeconds);
    if (auto saved = Impl::SaveTroop(c_.world, *troop); !saved) return saved;
    Value reply = Reply(code::kCB_AllyWarActorJoin);
    // The player gets the whole record, so this is built before the mask is set for the viewers.
    reply.AsMap().Set(kActorKind, Impl::TroopRecord(c_.world, *troop, {}));
    c_.Reply(reply);
    troop->mask = "4,5,6";
    // Everyone watching is told, the player too when the field is open.
    w_.SendTroops(c_, area->id, {&*troop});
    return {};
  }

  core::Status Line() {
    int32_t ret = 0;
    auto area = Checked(&ret);
    if (!area) return Refuse(ret);
    auto troop = OwnTroop(*area, &ret);
    if (!troop) return Refuse(ret);
    const int32_t line = c_.Int("line");
    if (line < 1 || line > war::kLineCount) return Refuse(kRetWarBadLine);
    if (troop->state != war::kChoosingLine) return Refuse(kRetWarWrongState);
    troop->line = line;
    // The next step of the war moves the troop along this line from where it stands.
    troop->state = war::kMarching;
    if (auto saved = Impl::SaveTroop(c_.world, *troop); !saved) return saved;
    c_.Reply(Reply(code::kCB_AllyWarActorMove));
    troop->mask = "4,5";
    w_.SendTroops(c_, area->id, {&*troop});
    return {};
  }

  core::Status Reborn() {
    int32_t ret = 0;
    auto area = Checked(&ret);
    if (!area) return Refuse(ret);
    auto troop = OwnTroop(*area, &ret);
    if (!troop) return Refuse(ret);
    if (troop->state < war::kFallen) return Refuse(kRetWarWrongState);
    const int64_t now = core::WallClock::Default().NowUnixSeconds();
    // The client offers the revival once its countdown (to "State" less the hold) has run out.
    if (now < troop->stateEnd - war::kReviveHoldSeconds) return Refuse(kRetWarNotYet);
    const war::Point home = Home(*area, troop->ally);
    troop->x = home.x;
    troop->y = home.y;
    // Undoes the zeros that Fight() wrote; team, score and both figures stay.
    troop->strengths = troop->maxima;
    troop->state = war::kChoosingLine;
    troop->stateEnd = now + static_cast<int64_t>(war::kLineChoiceSeconds);
    if (auto saved = Impl::SaveTroop(c_.world, *troop); !saved) return saved;
    Value reply = Reply(code::kCB_AllyWarReborn);
    troop->mask = "4,5,6";
    reply.AsMap().Set(kActorKind, Impl::TroopRecord(c_.world, *troop, troop->mask));
    c_.Reply(reply);
    std::set<int64_t> others = w_.ViewersOf(area->id);
    // The reply above has told the player already.
    others.erase(c_.playerId);
    Value list = Value::MakeList();
    list.AsList().push_back(Impl::TroopRecord(c_.world, *troop, troop->mask));
    Impl::SendTo(c_, others, Update(kActorKind, list));
    return {};
  }

  // Closes the view and nothing more: the troop stays on the field, marches on and can fight while
  // its owner is away.
  core::Status Leave() {
    {
      std::lock_guard guard(w_.lock);
      for (auto& [id, players] : w_.viewers) players.erase(c_.playerId);
    }
    c_.Reply(Reply(code::kCB_AllyWarLeave));
    return {};
  }

  core::Status Replace() {
    std::optional<int32_t> asked;
    {
      std::lock_guard guard(w_.lock);
      if (auto it = w_.askedReplace.find(c_.playerId); it != w_.askedReplace.end()) {
        asked = it->second;
        // Any answer uses up the question, also one that names the wrong area or says no.
        w_.askedReplace.erase(it);
      }
    }
    // The answer must name the area that was asked about, so a late one cannot move the troop
    // somewhere else.
    if (!asked || *asked != c_.Int("area")) return Refuse(kRetWarNoAsk);
    if (c_.Int("replace") != 1) {
      c_.Reply(Reply(code::kCB_AllyWarLeave));
      return {};
    }
    int32_t ret = 0;
    // Checked again, as the war may have ended or the area closed since the question was put.
    auto area = Checked(&ret);
    if (!area) return Refuse(ret);
    // The old troop leaves its field (its viewers see it fall) and a new one waits on this one.
    if (auto old = Impl::TroopOf(c_.world, c_.playerId); old && old->area != area->id) {
      // The fall is shown to the old field's viewers but not saved, because NewTroop overwrites
      // the same row just below.
      old->state = war::kFallen;
      old->mask = "4,5";
      std::set<int64_t> others = w_.ViewersOf(old->area);
      others.erase(c_.playerId);
      Value list = Value::MakeList();
      list.AsList().push_back(Impl::TroopRecord(c_.world, *old, old->mask));
      Impl::SendTo(c_, others, Update(kActorKind, list));
    }
    // Score, team and figures start over on the new field.
    if (auto made = NewTroop(*area); !made) return made;
    {
      std::lock_guard guard(w_.lock);
      for (auto& [id, players] : w_.viewers) players.erase(c_.playerId);
      w_.viewers[area->id].insert(c_.playerId);
    }
    return SendPages(*area);
  }

  core::Status Refuse(int32_t ret) {
    c_.Error(ret);
    return {};
  }

  AllianceWar::Impl& w_;
  CommandContext& c_;
};

}  // namespace

core::Status AllianceWar::Serve(CommandContext& c, int32_t func) {
  if (!c.Misfit().empty()) return {};
  return WarCommands(*impl_, c).Serve(func);
}

// The handlers each hold the shared pointer, so the war lives as long as the table keeps them.
void RegisterAllianceWarCommands(CommandTable& table, std::shared_ptr<AllianceWar> war) {
  table.AddBefore([war](CommandContext& c) { return war->KeepSchedule(c); });
  for (int32_t func : {code::kRequestAllyWarAreas, code::kRequestAllyWarEnterArea, code::kRequestAllyWarReturnToArea,
                       code::kRequestAllyWarJoin, code::kRequestAllyWarLine, code::kRequestAllyWarReborn,
                       code::kRequestAllyWarLeaveArea, code::kRequestAllyWarReplace})
    table.Register(func, [war, func](CommandContext& c) { return war->Serve(c, func); });
}

}  // namespace devstack
