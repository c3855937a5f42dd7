// Rankings: public fields of the accounts and alliances only; each player's place in the list kept by type between its
// requests, so a load-more continues where the last page ended.
#include "devstack/Rankings.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/CountryWar.h"
#include "devstack/PlayerDetail.h"
#include "devstack/SqlStatement.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/AllianceRules.h"
#include "game/rules/ChallengeRules.h"
#include "game/rules/CommandIds.h"
#include "game/rules/CountryWarRules.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/LotteryRules.h"
#include "game/rules/StoneRules.h"
#include "game/rules/TowerRules.h"

namespace devstack {

namespace {

using core::Value;
namespace acc = game::rules::account;
namespace gk = game::rules::general;
namespace ch = game::rules::challenge;
namespace stone = game::rules::stone;
namespace tower = game::rules::tower;

// One line of a ranking, for a player or an alliance. In the alliance rankings `id` is the
// leader's player id and `allyId` identifies the line. Both `figure` and `rankValue` are sent to
// the client, but Key decides which one sorts.
struct Entry {
  int64_t id = 0;
  std::string name;
  int32_t side = 0, level = 1, vip = 0, figure = 0;
  int64_t rankValue = 0;
  int64_t allyId = 0;
  std::string allyName;
  int32_t flag = 10030000;  // a head (or, in the alliance rankings, a banner)
  // Filled only in the general ranking (type 4); 0 elsewhere.
  int32_t partnerId = 0, partnerStar = 0, partnerGrade = 0, partnerLevel = 0;
};

// Decides where the entries come from, how a record is keyed and how the asker's own line is
// found, so a new alliance type has to be added here first.
bool AllianceType(int32_t type) {
  return type == 5 || type == 12 || type == 255;
}

// The line-up's power, and the strongest general of the player's generals.
struct Generals {
  int32_t lineupPower = 0;
  // Stays null for a player without generals; the general ranking leaves such a player out.
  Value best;
};
// A failed read of the generals gives power 0 and no best general, so the player is still ranked
// in most lists.
Generals GeneralsOf(CommandContext& c, int64_t player, const Value& account) {
  Generals out;
  auto generals = c.world.Records(player, kind::Partner);
  if (!generals) return out;
  // Summed in 64 bits and capped afterwards, so a large line-up can't wrap to a negative power.
  int64_t sum = 0;
  for (int32_t id : IntsOf(account, acc::lineup))
    for (const Value& g : generals.value())
      if (IntOf(g, gk::partnerId) == id) sum += IntOf(g, gk::power);
  out.lineupPower = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
  // Searches all generals, not just the line-up; on equal power the first one read stays.
  for (const Value& g : generals.value())
    if (out.best.IsNull() || IntOf(g, gk::power) > IntOf(out.best, gk::power)) out.best = g;
  return out;
}

// A challenge tier's entry: the levels cleared (the stage text) and the share of the tier's levels, in hundredths.
constexpr int32_t kChallengeLevels = 6;
int64_t ChallengeValue(int32_t cleared) {
  cleared = std::clamp(cleared, 0, kChallengeLevels);
  // The division comes before the last multiplication, so the share is cut to whole percents. For
  // 4 levels: 400000 + 400 / 6 = 66, times 100, gives 406600; all 6 give 610000.
  return int64_t{cleared} * 100000 + int64_t{cleared} * 100 / kChallengeLevels * 100;
}
// The treasure seize's entry: its cleared stages in millions over the line-up's power, which breaks ties.
int32_t StoneFigure(int32_t cleared, int32_t power) {
  // Three stages with a power of 1234567 give 3234567: only the last six digits of the power fit
  // below the stages. The limit of 2000 keeps the largest result, 2000999999, within 32 bits.
  return std::clamp(cleared, 0, 2000) * 1000000 + power % 1000000;
}
// An entry that is missing or not a number reads as 0, like one never reached.
int32_t ValueEntry(const Value& account, std::string_view entry) {
  const Value* values = account.IsMap() ? account.AsMap().Get(acc::values) : nullptr;
  const Value* v = values && values->IsMap() ? values->AsMap().Get(entry) : nullptr;
  return v ? static_cast<int32_t>(v->ToInt64().value_or(0)) : 0;
}

// What a type ranks by: the figure, the level, or a value of its own; ties keep who came first.
int64_t Key(int32_t type, const Entry& e) {
  // A type whose entries carry their score in `rankValue` must be listed here; otherwise it falls
  // to the default and sorts by `figure`.
  switch (type) {
    case 2:
      // The level leads and the figure decides within a level: level 60 with 20000 gives
      // 6000020000, which needs the 64 bits.
      return int64_t{e.level} * 100000000 + e.figure;
    case 3:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 15:
    case 16:
    case 255:
    case game::rules::lottery::kFortuneRankType:
      return e.rankValue;
    default:
      return e.figure;
  }
}

// The country war's rankings: the players of one camp (15 east, 16 west) in the stored war, by what each took from
// the other camp's base.
bool CountryWarType(int32_t type) {
  return type == 15 || type == 16;
}
std::map<int64_t, int64_t> CountryWarDamages(CommandContext& c, int32_t type) {
  std::map<int64_t, int64_t> out;
  // Empty for the other types, so PlayerEntries can call this without checking the type itself.
  if (!CountryWarType(type)) return out;
  auto shares = CountryWarShares(c.world);
  if (!shares) return out;
  // Type 15 selects the east camp, and type 16, the only other one that gets here, the west.
  const int32_t camp = type == 15 ? game::rules::countrywar::kEast : game::rules::countrywar::kWest;
  for (const CountryWarShare& s : shares.value())
    if (s.camp == camp) out[s.uid] = s.damage;
  return out;
}

// Builds the unsorted lines of a player ranking: the real players first, then the made-up rivals.
// That order matters, since the sort in Entries keeps it for equal keys.
std::vector<Entry> PlayerEntries(CommandContext& c, int32_t type) {
  std::vector<Entry> out;
  std::vector<int64_t> players;
  // The ids are collected before any account is read, and their order puts the lower player id
  // first on ties.
  SqlStatement s(c.world.Database(), "SELECT player_id FROM players ORDER BY player_id");
  while (s.Step() == SQLITE_ROW) players.push_back(s.Int(0));
  const std::map<int64_t, int64_t> warDamages = CountryWarDamages(c, type);
  for (int64_t player : players) {
    // Only players with a share in the stored war on this camp are listed; this also makes the
    // later at() lookup sure to find its key.
    if (CountryWarType(type) && !warDamages.count(player)) continue;
    auto account = c.world.Record(player, kind::Account);
    if (!account || !account.value().IsMap()) continue;
    const Value& a = account.value();
    const Value* name = a.AsMap().Get(acc::nickName);
    const Generals generals = GeneralsOf(c, player, a);
    Entry e;
    e.id = player;
    e.name = name && name->IsString() ? name->AsString() : std::string();
    e.side = IntOf(a, acc::campSide);
    e.level = std::max(1, IntOf(a, acc::LV));
    e.vip = IntOf(a, acc::vip);
    e.figure = generals.lineupPower;
    // A default that the branches below replace where a type has its own score. Level 30 with a
    // power of 12345 gives 30345, or 3000000 for type 3.
    e.rankValue = type == 3 ? int64_t{e.level} * 100000 : int64_t{e.level} * 1000 + e.figure % 1000;
    const PublicAlliance ally = AllianceOfPlayer(c.world, player);
    e.allyId = ally.id;
    e.allyName = ally.name;
    // Without a head icon the entry keeps the default flag set in Entry.
    if (IntOf(a, acc::headIcon) > 0) e.flag = IntOf(a, acc::headIcon);
    if (type == 4) {
      // The general ranking: each player's strongest general.
      if (generals.best.IsNull()) continue;
      // The line-up's power gives way to the single general's, which is what type 4 sorts by.
      e.figure = IntOf(generals.best, gk::power);
      e.partnerId = IntOf(generals.best, gk::partnerId);
      e.partnerStar = IntOf(generals.best, gk::starValue);
      e.partnerGrade = IntOf(generals.best, gk::shengPin);
      e.partnerLevel = IntOf(generals.best, gk::level);
    } else if (type == 7) {
      e.rankValue = IntOf(a, tower::points);  // the underground tower's score
    } else if (type >= 8 && type <= 11) {
      // Types 8 to 11 stand for tiers 1 to 4, each read as one digit of the same stored progress
      // entry.
      e.rankValue = ChallengeValue(ch::ProgressDigit(ValueEntry(a, ch::kProgressEntry), type - 7));
    } else if (type == 22) {
      // Uses the line-up's power still held in `figure`, so it must run before that is
      // overwritten.
      e.figure = StoneFigure(ValueEntry(a, stone::clearedEntry), e.figure);
    } else if (CountryWarType(type)) {
      e.rankValue = warDamages.at(player);
    } else if (type == game::rules::lottery::kFortuneRankType) {
      // The fortune wheel ranks by its score.
      e.rankValue = ValueEntry(a, std::to_string(game::rules::lottery::entry::fortuneScore));
    }
    out.push_back(std::move(e));
  }
  // Rivals fill every player ranking except the country war's. Being appended after the players,
  // they come behind a player with the same key.
  for (int32_t i = 0; i < kRankRivals && !CountryWarType(type); ++i) {
    Entry e;
    e.id = kFirstRivalId + i;
    e.name = "Rival" + std::to_string(i + 1);
    e.side = i % 2;
    // One level less for every three rivals: the first three have 60, the next three 59.
    e.level = 60 - i / 3;
    e.figure = 20000 - 140 * i;  // the weakest above a new player's line-up (a four-star leader)
    e.rankValue = type == 3 ? int64_t{e.level} * 100000 : int64_t{e.level} * 1000;
    if (type == 4) {
      e.partnerId = 1001 + i % 5;
      e.partnerStar = (1 + i % 5) * 10000;
      e.partnerLevel = e.level;
      // Scales the line-up figure down to that of a single general: 20000 becomes 6666.
      e.figure /= 3;
    } else if (type == 7) {
      // Falls by 10 with each rival, and the last still has 10 points.
      e.rankValue = (kRankRivals - i) * 10;
    } else if (type >= 8 && type <= 11) {
      // The first twenty rivals have cleared all 6 levels, the next twenty 5, and so on down to 0.
      e.rankValue = ChallengeValue(std::max(0, kChallengeLevels - i / 20));
    } else if (type == 22) {
      // The first twelve rivals show 10 stages, the next twelve 9; within a group their falling
      // power sets the order.
      e.figure = StoneFigure(std::max(0, 10 - i / 12), e.figure);
    } else if (type == game::rules::lottery::kFortuneRankType) {
      e.rankValue = 200 - 10 * i;
    }
    out.push_back(std::move(e));
  }
  return out;
}

// The alliances: their members' line-up power (5), damage to the alliance boss (12) or contribution (255); the
// leader's name and side. None when the alliances are not kept in this world.
std::vector<Entry> AllianceEntries(CommandContext& c, int32_t type) {
  std::vector<Entry> out;
  // The leader is the member at position 0. COALESCE turns the sum over no members into 0 instead
  // of NULL.
  SqlStatement s(c.world.Database(),
                 "SELECT a.ally_id, a.name, a.level, a.flag, "
                 "(SELECT player_id FROM alliance_members WHERE ally_id = a.ally_id AND position = 0), "
                 "(SELECT COALESCE(SUM(contribution), 0) FROM alliance_members WHERE ally_id = a.ally_id) "
                 "FROM alliances a ORDER BY a.ally_id");
  // When the statement can't be prepared, as in a world without these tables, the ranking is
  // simply empty.
  if (!s.ok()) return out;
  struct Row {
    int64_t id, leader;
    std::string name;
    int32_t level, flag;
    int64_t contribution;
  };
  // The alliances are read out completely before the loop below runs further queries for each of
  // them.
  std::vector<Row> rows;
  while (s.Step() == SQLITE_ROW)
    rows.push_back(
        {s.Int(0), s.Int(4), s.Text(1), static_cast<int32_t>(s.Int(2)), static_cast<int32_t>(s.Int(3)), s.Int(5)});
  for (const Row& row : rows) {
    Entry e;
    e.id = row.leader;
    e.allyId = row.id;
    e.allyName = row.name;
    e.level = std::max(1, row.level);
    e.flag = row.flag;
    // Right for type 255. Type 12 replaces it with the damage further down, and type 5 sorts by
    // `figure` instead.
    e.rankValue = row.contribution;
    int64_t power = 0;
    SqlStatement m(c.world.Database(), "SELECT player_id FROM alliance_members WHERE ally_id = ?");
    m.Bind(1, row.id);
    std::vector<int64_t> members;
    while (m.Step() == SQLITE_ROW) members.push_back(m.Int(0));
    int64_t damage = 0;
    // A member whose record can't be read adds nothing to the sums but doesn't drop the alliance.
    for (int64_t member : members) {
      if (auto record = c.world.Record(member, kind::AllyMember); record && record.value().IsMap())
        damage += IntOf(record.value(), game::rules::ally::field::bossDamage);
      if (auto account = c.world.Record(member, kind::Account); account && account.value().IsMap()) {
        power += GeneralsOf(c, member, account.value()).lineupPower;
        // Name, side and VIP level come from the leader's account; if that can't be read they keep
        // their defaults.
        if (member == row.leader) {
          const Value* name = account.value().AsMap().Get(acc::nickName);
          e.name = name && name->IsString() ? name->AsString() : std::string();
          e.side = IntOf(account.value(), acc::campSide);
          e.vip = IntOf(account.value(), acc::vip);
        }
      }
    }
    if (type == 12) e.rankValue = damage;
    e.figure = static_cast<int32_t>(std::min<int64_t>(power, INT32_MAX));
    out.push_back(std::move(e));
  }
  return out;
}

// Works out the full ranking from the world on each call; nothing is cached. The stable sort keeps
// the building order on ties: lower player ids, then rivals, or lower alliance ids.
std::vector<Entry> Entries(CommandContext& c, int32_t type) {
  std::vector<Entry> out = AllianceType(type) ? AllianceEntries(c, type) : PlayerEntries(c, type);
  std::stable_sort(out.begin(), out.end(),
                   [type](const Entry& a, const Entry& b) { return Key(type, a) > Key(type, b); });
  return out;
}

Value Record(int32_t type, const Entry& e) {
  // Alliance lines are keyed by the alliance, since their `id` is the leader's. Alliance 12 in
  // type 5 becomes "rank_5_a12", player 7 in type 2 "rank_2_7".
  const std::string key = AllianceType(type) ? "a" + std::to_string(e.allyId) : std::to_string(e.id);
  return Table({{"RPCNetID", Value("rank_" + std::to_string(type) + "_" + key)},
                {"ClassID", Value(99)},
                {"playerId", Value(e.id)},
                {"side", Value(e.side)},
                {"level", Value(e.level)},
                {"vipLevel", Value(e.vip)},
                {"serverNo", Value(1)},
                {"playerName", Value(e.name)},
                {"allyName", Value(e.allyName)},
                {"allyId", Value(e.allyId)},
                {"titleValue", Value(0)},
                {"badgeLevel", Value(e.vip)},
                {"vipBadge", Value(e.vip)},
                {"figure", Value(e.figure)},
                {"rankValue", Value(e.rankValue)},
                {"flagId", Value(e.flag)},
                {"partnerId", Value(e.partnerId)},
                {"partnerStar", Value(e.partnerStar)},
                {"partnerGrade", Value(e.partnerGrade)},
                {"partnerLevel", Value(e.partnerLevel)}});
}

class Rankings {
 public:
  // Answers one request with the next stretch of the list and the asker's own line. Pages are cut
  // from a freshly sorted list, so between two requests an entry may move across a page border.
  core::Status List(CommandContext& c) {
    const int32_t type = c.Int("rankType"), isNew = c.Int("isNew");
    if (!c.Misfit().empty()) return {};
    // The error is the answer to the client; the command itself still ends as a success.
    if (type < 1 || type > 255) return c.Error(kRetBadCommand), core::Status{};
    const std::vector<Entry> entries = Entries(c, type);
    // At most 2000 places are shown, and the asker's own rank is searched only among these.
    const int32_t count = static_cast<int32_t>(std::min<size_t>(entries.size(), 2000));
    int32_t start = 1;
    {
      std::lock_guard lock(mutex_);
      // Kept by player and type, so scrolling one ranking doesn't move another. A new pair starts
      // at 0, which the next line turns into 1.
      auto& next = cursor_[{c.playerId, type}];
      // After the last page `next` is count + 1, so a further load-more starts again at the top.
      if (isNew != 0 || next < 1 || next > count) next = 1;
      start = next;
      next = std::min(count + 1, start + kRankListPage);
    }
    // For an empty list `start` is 1 and `end` 0, so the page loop below doesn't run.
    const int32_t end = std::min(count, start + kRankListPage - 1);
    int32_t myRank = 0;
    Value mine = Value::MakeList();
    // 0 means the player is in no alliance; the check in the loop then keeps `mine` empty and the
    // rank 0.
    const int64_t ownAlly = AllianceType(type) ? AllianceOfPlayer(c.world, c.playerId).id : 0;
    for (int32_t i = 0; i < count; ++i)
      if (AllianceType(type) ? ownAlly != 0 && entries[static_cast<size_t>(i)].allyId == ownAlly
                             : entries[static_cast<size_t>(i)].id == c.playerId) {
        myRank = i + 1;
        mine.AsList().push_back(Record(type, entries[static_cast<size_t>(i)]));
      }
    std::vector<Value> page;
    // Ranks count from 1, the entries from 0.
    for (int32_t rank = start; rank <= end; ++rank)
      page.push_back(Record(type, entries[static_cast<size_t>(rank - 1)]));
    SendRankPages(c, {type, isNew, start, count, myRank}, mine, page);
    return {};
  }

 private:
  // Guards only the cursors. The ranking is built before the lock and sent after it, so a slow
  // list doesn't hold up other requests.
  std::mutex mutex_;
  // Held in memory only, so after a restart the first request for a type begins at rank 1.
  std::map<std::pair<int64_t, int32_t>, int32_t> cursor_;
};

}  // namespace

// Splits the records of one request into several replies. All of them repeat the same start, end,
// count and own line, and differ only in "NetGroup" and "next".
void SendRankPages(CommandContext& c, const RankPage& p, const Value& mine, const std::vector<Value>& records) {
  const int32_t end = p.start + static_cast<int32_t>(records.size()) - 1;
  // Must be above 0, or the loop would never get past its first page.
  const size_t per = static_cast<size_t>(kRankTransportPage);
  // An empty list still answers, with one empty page: the client waits for the last page.
  for (size_t first = 0; first == 0 || first < records.size(); first += per) {
    Value group = Value::MakeList();
    for (size_t i = first; i < std::min(records.size(), first + per); ++i) group.AsList().push_back(records[i]);
    // "next" is 0 only on the last reply. Five records in pages of two go out as 2, 2 and 1, and
    // the third has 4 + 2 >= 5.
    const bool last = first + per >= records.size();
    c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_RankSystem)},
                   {"subFunc", Value(2902)},
                   {"rankType", Value(p.type)},
                   {"isNew", Value(p.isNew)},
                   {"startRank", Value(p.start)},
                   {"endRank", Value(end)},
                   {"maxCount", Value(p.count)},
                   {"myRank", Value(p.myRank)},
                   {"next", Value(last ? 0 : 1)},
                   {"MyGroup", mine},
                   {"NetGroup", group}}));
  }
}

// Sorts the whole ranking for a single answer and, unlike the list, looks beyond 2000 places. It
// matches `id`, so in an alliance ranking only a leader is found; 0 means not ranked.
int32_t RankOf(CommandContext& c, int32_t type, int64_t player) {
  const std::vector<Entry> entries = Entries(c, type);
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].id == player) return static_cast<int32_t>(i + 1);
  return 0;
}

void RegisterRankings(CommandTable& table) {
  // The handler's copy of the pointer keeps this one object alive, so all players' cursors share
  // it.
  auto rankings = std::make_shared<Rankings>();
  table.Register(2901, [rankings](CommandContext& c) { return rankings->List(c); });
}

}  // namespace devstack
