// The ranked season's commands and its fight on the stack.
#include "devstack/RankedSeason.h"

#include <algorithm>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/PvpCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ArenaRules.h"
#include "game/rules/CommandIds.h"
#include "game/rules/ItemRules.h"

namespace devstack {

using core::Value;
namespace acc = game::rules::account;
namespace arena = game::rules::arena;
namespace Func = game::rules::Func;
namespace SubFunc = game::rules::SubFunc;

namespace {

// Goes into "func" of the answers that Reply builds; "subFunc" then tells them apart.
constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_PaiWeiSai;
constexpr int32_t kBattleType = 13;
constexpr int32_t kSeasonRewardReply = 3228;  // the answer to 3227 (no client handler: it closes the waiting panel)
constexpr int64_t kZoneSeconds = arena::kGameZoneSeconds;
// kTopListed also limits the final ranks that Turn keeps, so a season's reward can reach ranks 1
// to 10 at most.
constexpr size_t kTopListed = 10, kLogsKept = 20;
// These are field names inside stored records as well as in replies, so changing one leaves
// existing records unreadable under the new name.
constexpr std::string_view kPlayers = "players", kIndex = "season", kLastRanks = "lastRanks", kUid = "uid",
                           kName = "nickName", kLevel = "LV", kServer = "serverNumber", kVip = "vip",
                           kHead = "headIcon", kPoints = "points", kGenerals = "generals", kLevels = "levels",
                           kLogs = "Logs", kClaimedSeason = "81";  // values: the season whose reward was claimed
// The computer players hold uids 910000 to 910011. AddLog treats every uid from this base upwards
// as one without logs, so real player ids have to stay below it.
constexpr int64_t kBotUidBase = 910000;
constexpr int32_t kBots = 12;
// One name for each computer player: the list needs at least kBots entries, since Bot indexes it
// by i % kBots.
const char* const kBotNames[] = {"龙骧", "虎贲", "飞熊", "骁骑", "陷阵", "白马",
                                 "无当", "解烦", "丹阳", "先登", "虎豹", "青州"};
// Bot takes indexes into this modulo a literal 5, so the length and that literal must change
// together.
constexpr int32_t kBotGenerals[] = {1001, 1002, 1004, 1005, 1006};

Value Reply(int32_t subFunc) {
  return Table({{"func", Value(kFamily)}, {"subFunc", Value(subFunc)}});
}

// The season's standing list, started anew (its final ranks kept) when the season has turned.
class Season {
 public:
  Season(std::shared_ptr<CsvFolderTables> tables, std::function<int64_t()> now)
      : tables_(std::move(tables)), now_(std::move(now)) {}

  // Hands out a deep copy of the stored list, turned to the current season if needed. Edits, and
  // the turn itself, reach the world only when the caller runs Save; a caller that doesn't save
  // leaves the old record, and the next Load turns it again.
  core::Result<Value> Load(GameWorld& world) const {
    auto stored = world.Record(kWorldOwner, kRankedSeasonKind);
    if (!stored) return core::Fail(stored.error());
    const int64_t index = RankedSeasonIndex(now_());
    if (stored.value().IsMap() && stored.value().AsMap().Get(kPlayers) &&
        stored.value().AsMap().Get(kPlayers)->IsList()) {
      Value season = stored.value().CloneDeep();
      // The turn happens once, even if several seasons have passed since the last save; the ranks
      // it keeps are those of the stored list.
      if (IntOf(season, kIndex) != index) Turn(season, index);
      return season;
    }
    // No usable list is stored yet: it starts with the computer players alone and with no final
    // ranks, so nobody can claim a reward in the first season.
    Value players = Value::MakeList();
    for (int32_t i = 0; i < kBots; ++i) players.AsList().push_back(Bot(i));
    Value season = Table({{kIndex, Value(index)}, {kPlayers, players}, {kLastRanks, Value::MakeMap()}});
    auto added = world.AddRecord(kWorldOwner, kRankedSeasonKind, season);
    if (!added) return core::Fail(added.error());
    return added.value().CloneDeep();
  }
  // Replaces the whole list, so the caller should pass what Load gave it, not a part of it.
  core::Status Save(GameWorld& world, const Value& season) const {
    return world.SaveRecord(kWorldOwner, kRankedSeasonKind, season);
  }

  // The player's entry, added with 0 points, following the account and its line-up.
  core::Result<Value*> Join(CommandContext& c, Value& season, Value& account) const {
    // Read before the list is touched, so a failure here leaves the season copy unchanged.
    auto partners = c.world.Records(c.playerId, kind::Partner);
    if (!partners) return core::Fail(partners.error());
    Value* row = Find(season, c.playerId);
    if (!row) {
      // Appending may move the rows in memory. Pointers taken earlier from Find or Standing are
      // then invalid, which is why the row is fetched anew below and why callers look up the
      // opponent only after Join.
      season.AsMap().Get(kPlayers)->AsList().push_back(Table({{kUid, Value(c.playerId)}, {kPoints, Value(0)}}));
      row = &season.AsMap().Get(kPlayers)->AsList().back();
    }
    // Both lists grow in step, so levels[i] belongs to generals[i]. They follow the line-up's
    // order, and a line-up id without a partner record, such as an empty slot, adds nothing.
    std::vector<int32_t> generals, levels;
    for (int32_t id : IntsOf(account, acc::lineup))
      for (const Value& partner : partners.value())
        if (IntOf(partner, "partnerId") == id) {
          generals.push_back(id);
          levels.push_back(std::max(1, IntOf(partner, "level")));
        }
    // Name, level, icon and line-up are refreshed on each Join, so the row shows the player as of
    // their last saved visit. Points are left alone.
    auto& m = row->AsMap();
    m.Set(kName, Value(TextOf(account, acc::nickName)));
    m.Set(kLevel, Value(std::max(1, IntOf(account, acc::LV))));
    m.Set(kVip, Value(IntOf(account, acc::vip)));
    m.Set(kHead, Value(IntOf(account, acc::headIcon)));
    m.Set(kServer, Value(1));
    m.Set(kGenerals, IntList(generals));
    m.Set(kLevels, IntList(levels));
    // The account shows the season's points.
    Nested(account, acc::values).Set(arena::kRankedPoints, Value(IntOf(*row, kPoints)));
    // Points into the caller's season, so it stays valid only while that season lives and its list
    // doesn't grow.
    return row;
  }

  // Returns a pointer into the list for editing in place, or null when the uid isn't on it. It
  // relies on the players list being there, which Load ensures.
  static Value* Find(Value& season, int64_t uid) {
    for (Value& row : season.AsMap().Get(kPlayers)->AsList())
      if (IntOf(row, kUid) == uid) return &row;
    return nullptr;
  }
  // The list best first: points high to low, then the older entry first.
  static std::vector<Value*> Standing(Value& season) {
    // Sorts pointers and leaves the list itself in joining order, which is what settles ties. The
    // result is valid only until the list grows or goes away.
    std::vector<Value*> order;
    for (Value& row : season.AsMap().Get(kPlayers)->AsList()) order.push_back(&row);
    // The sort must be stable: new rows are appended, so with equal points the one that joined
    // first stays ahead. The computer players are seeded first and therefore win ties against
    // players.
    std::stable_sort(order.begin(), order.end(),
                     [](const Value* a, const Value* b) { return IntOf(*a, kPoints) > IntOf(*b, kPoints); });
    return order;
  }
  // A standing entry as the client's ranked player record.
  static Value Record(const Value& row) {
    // The points sit in a nested "values" map under the same key the account uses for them. The
    // line-up is not included; the line-up command sends it separately.
    return Table({{"RPCNetID", Value("8," + std::to_string(IntOf(row, kUid)))},
                  {kUid, Value(IntOf(row, kUid))},
                  {kName, Value(TextOf(row, kName))},
                  {kLevel, Value(IntOf(row, kLevel))},
                  {kServer, Value(std::max(1, IntOf(row, kServer)))},
                  {kVip, Value(IntOf(row, kVip))},
                  {kHead, Value(IntOf(row, kHead))},
                  {acc::values, Table({{arena::kRankedPoints, Value(IntOf(row, kPoints))}})}});
  }

  const CsvFolderTables& tables() const { return *tables_; }
  int64_t Now() const { return now_(); }

 private:
  // Builds the same computer player for the same i. Player 0 has level 44 and 96 points, player 11
  // has level 22 and 8 points, so the seeds are spread in steps of 8 points.
  Value Bot(int32_t i) const {
    const int32_t level = 20 + 2 * (kBots - i);
    std::vector<int32_t> generals, levels;
    for (int32_t k = 0; k < 4; ++k) {
      // Four neighbours from the ring of five, so none repeats. For i = 3 the indexes are 3, 4, 0,
      // 1, giving 1005, 1006, 1001, 1002.
      generals.push_back(kBotGenerals[(i + k) % 5]);
      levels.push_back(level);
    }
    return Table({{kUid, Value(kBotUidBase + i)},
                  {kName, Value(kBotNames[i % kBots])},
                  {kLevel, Value(level)},
                  {kServer, Value(1 + i % 3)},
                  {kVip, Value(i % 13)},
                  {kHead, Value(generals[0])},
                  {kPoints, Value(8 * (kBots - i))},
                  {kGenerals, IntList(generals)},
                  {kLevels, IntList(levels)}});
  }
  // A new season: the final ranks are kept for the rewards; the players start again from 0, the computer players
  // from their seeds.
  void Turn(Value& season, int64_t index) const {
    // The ranks have to be taken before the loop below resets the points they come from.
    Value ranks = Value::MakeMap();
    const auto order = Standing(season);
    // Computer players take up ranks too. A player with uid 42 in third place is kept as "42": 3;
    // those below tenth place are not kept and count as unranked.
    for (size_t i = 0; i < order.size() && i < kTopListed; ++i)
      ranks.AsMap().Set(std::to_string(IntOf(*order[i], kUid)), Value(static_cast<int32_t>(i + 1)));
    for (Value& row : season.AsMap().Get(kPlayers)->AsList()) {
      const int64_t uid = IntOf(row, kUid);
      // The seed must match the one in Bot: uid 910003 goes back to 8 * (12 - 3) = 72 points.
      row.AsMap().Set(kPoints, Value(uid >= kBotUidBase && uid < kBotUidBase + kBots
                                         ? 8 * (kBots - static_cast<int32_t>(uid - kBotUidBase))
                                         : 0));
    }
    // Overwrites the ranks of the season before, so a reward not claimed within the following
    // season is gone.
    season.AsMap().Set(kLastRanks, ranks);
    season.AsMap().Set(kIndex, Value(index));
  }

  std::shared_ptr<CsvFolderTables> tables_;
  std::function<int64_t()> now_;
};

// Puts one fight into the owner's log, seen from the owner's side: `won` is the owner's result and
// `opponent` the other's name. Settling a fight calls it twice with the result reversed.
core::Status AddLog(CommandContext& c, int64_t owner, const std::string& opponent, bool won, int64_t when) {
  // Computer players keep no logs; for them this is a success with nothing written.
  if (owner >= kBotUidBase) return {};
  auto stored = c.world.Record(owner, kRankedLogsKind);
  if (!stored) return core::Fail(stored.error());
  Value record = stored.value().IsMap() ? stored.value().CloneDeep() : Table({{kLogs, Value::MakeList()}});
  // A record whose log field is absent or not a list gets an empty one, as AsList below needs a
  // list.
  if (!record.AsMap().Get(kLogs) || !record.AsMap().Get(kLogs)->IsList()) record.AsMap().Set(kLogs, Value::MakeList());
  auto& list = record.AsMap().Get(kLogs)->AsList();
  // Newest first, so cutting the list to kLogsKept drops the oldest: the 21st fight pushes out the
  // first.
  list.insert(0,
              Table({{"CreateTime", Value(when)}, {"opponentName", Value(opponent)}, {"result", Value(won ? 1 : 2)}}));
  if (list.size() > kLogsKept) list.resize(kLogsKept);
  // The record as it was read decides between saving over it and adding a new one.
  if (stored.value().IsMap()) return c.world.SaveRecord(owner, kRankedLogsKind, record);
  auto added = c.world.AddRecord(owner, kRankedLogsKind, record);
  return added ? core::Status() : core::Fail(added.error());
}

// Builds the two halves of a ranked fight: `plan` finds the opponent and `settle` moves the
// points. The mode is registered with the fights themselves, so it holds them weakly; a shared
// pointer here could form an ownership cycle.
FightMode RankedFightMode(std::shared_ptr<Season> season, std::weak_ptr<ServerFights> weak) {
  FightMode mode;
  mode.plan = [season, weak](CommandContext& c, const std::vector<int32_t>& lineup, const std::vector<int32_t>& rest,
                             int32_t* refusal) -> core::Result<FightPlan> {
    auto fights = weak.lock();
    if (!fights) return core::Fail("no fights");
    // `rest` holds the values that follow the line-up; its first is the opponent's uid, which the
    // fight command appends.
    if (rest.empty()) {
      *refusal = kRetFightNoTarget;
      return core::Fail("no opponent");
    }
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    auto list = season->Load(c.world);
    if (!list) return core::Fail(list.error());
    // Join runs on the local copy, and this step saves neither the list nor the account.
    if (auto joined = season->Join(c, list.value(), account.value()); !joined) return core::Fail(joined.error());
    // Looked up after Join, because Join may add a row and move the others.
    Value* target = Season::Find(list.value(), rest[0]);
    // A player can't fight their own row; that gets the same refusal as an unknown uid.
    if (!target || rest[0] == c.playerId) {
      *refusal = kRetFightNoTarget;
      return core::Fail("no ranked player " + std::to_string(rest[0]));
    }
    // Names the row's keys to read each part of the side from, so the opponent fights with the
    // line-up stored on the list, not with one read from their account now.
    FightSide opponent = ListedRowSide(
        *target,
        {.name = kName, .head = kHead, .level = kLevel, .uid = kUid, .generals = kGenerals, .levels = kLevels});
    opponent.level = std::max<int64_t>(1, opponent.level);
    auto plan = fights->PlanAgainstListed(c, kRankedBattleId, lineup, std::move(opponent), refusal);
    if (!plan) return core::Fail(plan.error());
    // Only the uid is carried over to `settle`. The list is loaded again there, so no row pointer
    // could survive until then.
    plan.value().context = Table({{"targetUid", Value(plan.value().opponent.uid)}});
    return plan;
  };
  mode.settle = [season](CommandContext& c, const FightPlan& plan, const FightEnd& end, Value& info) -> core::Status {
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    // A fresh load, so the outcome applies to the points as they stand now, not as they were at
    // planning. If the season has turned meanwhile, the points are already reset and the fight
    // counts for the new season.
    auto list = season->Load(c.world);
    if (!list) return core::Fail(list.error());
    auto me = season->Join(c, list.value(), account.value());
    if (!me) return core::Fail(me.error());
    // Safe to hold beside `me`: Find adds no row, so neither pointer moves.
    Value* them = Season::Find(list.value(), IntOf(plan.context, "targetUid"));
    if (!them) return core::Fail("the opponent left the list");
    const int32_t before = IntOf(*me.value(), kPoints);
    // Both sides move on one outcome. If a player with 10 points beats one with 5, they end with
    // 12 and 4; had they lost, with 9 and 7.
    me.value()->AsMap().Set(kPoints, Value(RankedPointsAfter(before, end.won)));
    them->AsMap().Set(kPoints, Value(RankedPointsAfter(IntOf(*them, kPoints), !end.won)));
    // Join has copied the points from before the fight to the account, so they must be copied
    // again now.
    Nested(account.value(), acc::values).Set(arena::kRankedPoints, Value(IntOf(*me.value(), kPoints)));
    // Read once, so that both players' logs carry the same time.
    const int64_t when = season->Now();
    if (auto done = AddLog(c, c.playerId, TextOf(*them, kName), end.won, when); !done) return done;
    if (auto done = AddLog(c, IntOf(*them, kUid), TextOf(*me.value(), kName), !end.won, when); !done) return done;
    if (auto saved = season->Save(c.world, list.value()); !saved) return saved;
    if (auto saved = SaveAccount(c, account.value(), {}); !saved) return saved;
    info.AsMap().Set("rankedPoints", Value(IntOf(*me.value(), kPoints)));
    info.AsMap().Set("rankedPointsBefore", Value(before));
    return {};
  };
  return mode;
}

}  // namespace

int64_t RankedSeasonIndex(int64_t unixSeconds) {
  // Shifting by the zone makes seasons change at the game day's midnight. With UTC+8 (28800
  // seconds), time 0 falls into season 0, and season 1 starts at 1209600 - 28800 = 1180800.
  return (unixSeconds + kZoneSeconds) / kRankedSeasonSeconds;
}
int64_t RankedSeasonEnd(int64_t unixSeconds) {
  // The first second of the next season, not the last of this one: for any time in season 0 this
  // gives 1180800, whose own index is 1.
  return (RankedSeasonIndex(unixSeconds) + 1) * kRankedSeasonSeconds - kZoneSeconds;
}
int32_t RankedPointsAfter(int32_t points, bool won) {
  // The cap before adding keeps a win from overflowing: at most INT32_MAX comes out. A loss at 0
  // stays 0, while a loss at 1 gives 0.
  return won ? std::min(points, INT32_MAX - 2) + 2 : std::max(0, points - 1);
}

void RegisterRankedSeason(CommandTable& table, std::shared_ptr<CsvFolderTables> tables,
                          std::shared_ptr<ServerFights> fights, std::function<int64_t()> now) {
  // One Season is shared by the handlers and the fight mode. It holds no list of its own, only the
  // tables and the clock; the standing lives in the world.
  auto season = std::make_shared<Season>(std::move(tables), std::move(now));
  fights->RegisterMode(kBattleType, RankedFightMode(season, fights));
  std::weak_ptr<ServerFights> weak = fights;

  // The top ten and the season's end.
  table.Register(Func::kRequestRankedSeason, [season](CommandContext& c) -> core::Status {
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    auto list = season->Load(c.world);
    if (!list) return core::Fail(list.error());
    // Looking at the ranking is enough to enter it: a player not yet listed gets a row with 0
    // points, which is saved next.
    if (auto joined = season->Join(c, list.value(), account.value()); !joined) return core::Fail(joined.error());
    if (auto saved = season->Save(c.world, list.value()); !saved) return saved;
    // Join has written the season's points to the account, so it is saved along with the list.
    if (auto saved = SaveAccount(c, account.value(), {}); !saved) return saved;
    Value top = Value::MakeList();
    // These pointers lead into list.value(), which must not grow until the reply is built.
    const auto order = Season::Standing(list.value());
    for (size_t i = 0; i < order.size() && i < kTopListed; ++i) top.AsList().push_back(Season::Record(*order[i]));
    Value reply = Reply(SubFunc::kCB_RankedSeason);
    reply.AsMap().Set("Top10Actors", top);
    reply.AsMap().Set("saiJiEndTime", Value(RankedSeasonEnd(season->Now())));
    c.Reply(reply);
    return {};
  });
  // A fight against the nearest standing: the acknowledgement, then the server fight of battle type 13.
  table.Register(Func::kRequestRankedCommand3223, [season, weak](CommandContext& c) -> core::Status {
    auto fightsNow = weak.lock();
    auto account = LoadAccount(c);
    if (!account || !fightsNow) return core::Fail("no account or fights");
    auto list = season->Load(c.world);
    if (!list) return core::Fail(list.error());
    auto me = season->Join(c, list.value(), account.value());
    if (!me) return core::Fail(me.error());
    const int32_t mine = IntOf(*me.value(), kPoints);
    const Value* opponent = nullptr;
    // Goes through the list best first and replaces the choice only for a strictly smaller gap, so
    // on equal gaps the higher standing wins. With 12 points, rows at 16 and 8 are both 4 away and
    // the one at 16 is chosen.
    for (const Value* row : Season::Standing(list.value())) {
      // Leaves out the player's own row and rows without generals, which would have nobody to
      // field.
      if (IntOf(*row, kUid) == c.playerId || IntsOf(*row, kGenerals).empty()) continue;
      if (!opponent || std::abs(IntOf(*row, kPoints) - mine) < std::abs(IntOf(*opponent, kPoints) - mine))
        opponent = row;
    }
    std::vector<int32_t> values = IntsOf(account.value(), acc::lineup);
    if (!opponent || values.empty()) {
      core::Logger::LogWarning("game server: no ranked fight for player " + std::to_string(c.playerId));
      c.Error(kRetRankedNoOpponent);
      return {};
    }
    // The line-up is brought to exactly six values, filled with 0, so that the opponent's uid
    // comes seventh and reaches the plan as the first value after the line-up.
    values.resize(6, 0);
    values.push_back(IntOf(*opponent, kUid));
    // The plan loads the list from the world again, so the player's row is stored first; it stays
    // listed even if the fight is then refused.
    if (auto saved = season->Save(c.world, list.value()); !saved) return saved;
    // Sent before Start, so the acknowledgement goes out ahead of anything the fight sends.
    c.Reply(Reply(SubFunc::kCB_RankedAck));
    return fightsNow->Start(c, kBattleType, values);
  });
  table.Register(Func::kRequestRankedLogs, [](CommandContext& c) -> core::Status {
    auto stored = c.world.Record(c.playerId, kRankedLogsKind);
    if (!stored) return core::Fail(stored.error());
    // Without a record or a list the player gets an empty log, not an error.
    const Value* list = stored.value().IsMap() ? stored.value().AsMap().Get(kLogs) : nullptr;
    Value reply = Reply(SubFunc::kCB_RankedLogs);
    // Each log with an identity of its own: the client keeps records only by theirs.
    Value logs = list && list->IsList() ? list->CloneDeep() : Value::MakeList();
    // The number is the player id times 20 plus the position: player 7's log at index 3 becomes
    // "13,143". Lists hold at most 20 logs, so two players' numbers don't overlap.
    for (size_t i = 0; i < logs.AsList().size(); ++i)
      if (logs.AsList()[i].IsMap())
        logs.AsList()[i].AsMap().Set(
            "RPCNetID",
            Value("13," + std::to_string(c.playerId * static_cast<int64_t>(kLogsKept) + static_cast<int64_t>(i))));
    reply.AsMap().Set(kLogs, logs);
    c.Reply(reply);
    return {};
  });
  // Last season's reward by the final rank, once a season.
  table.Register(Func::kRequestRankedCommand3227, [season](CommandContext& c) -> core::Status {
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    auto list = season->Load(c.world);
    if (!list) return core::Fail(list.error());
    Value& a = account.value();
    // The final ranks in the list belong to the season before the current one, and the claim mark
    // is compared with that index.
    const int64_t last = IntOf(list.value(), kIndex) - 1;
    const Value* ranks = list.value().AsMap().Get(kLastRanks);
    const Value* rank = ranks && ranks->IsMap() ? ranks->AsMap().Get(std::to_string(c.playerId)) : nullptr;
    // 0 stands for no rank: the player was outside the kept ranks, or no season has ended yet.
    const int32_t finalRank = rank ? net::DynNetObject::ToInt(*rank).value_or(0) : 0;
    const Value* claimed = Nested(a, acc::values).Get(kClaimedSeason);
    // An unreadable claim mark counts as -1, so it doesn't block the reward. Once the mark equals
    // the last season, a repeated request ends here.
    if (finalRank < 1 || (claimed && net::DynNetObject::ToInt(*claimed).value_or(-1) == last)) {
      core::Logger::LogWarning("game server: no ranked season reward for player " + std::to_string(c.playerId));
      c.Error(kRetRankedNoReward);
      return {};
    }
    // The reward table's rows are keyed by the rank itself: third place reads row "3".
    const std::string row = std::to_string(finalRank);
    const std::vector<int64_t> ids = season->tables().GetIntList("ST_PaiWeiSai", row, "itemIds"),
                               counts = season->tables().GetIntList("ST_PaiWeiSai", row, "itemCounts");
    std::vector<int32_t> givenIds, givenCounts;
    // Ids and counts pair up by position, so they are used only when both lists have the same
    // length.
    if (ids.size() == counts.size())
      for (size_t i = 0; i < ids.size(); ++i) {
        givenIds.push_back(static_cast<int32_t>(ids[i]));
        givenCounts.push_back(static_cast<int32_t>(std::clamp<int64_t>(counts[i], 0, INT32_MAX)));
      }
    // The mark is set before GrantRewards receives the account, because this handler makes no
    // account save of its own afterwards.
    Nested(a, acc::values).Set(kClaimedSeason, Value(static_cast<int32_t>(last)));
    if (auto granted = GrantRewards(c, a, givenIds, givenCounts); !granted) return granted;
    Value reply = Reply(kSeasonRewardReply);
    reply.AsMap().Set("itemIds", IntList(givenIds));
    reply.AsMap().Set("itemCounts", IntList(givenCounts));
    c.Reply(reply);
    RewardNotice(c, givenIds, givenCounts);
    return {};
  });
  // A listed player's line-up for the info card.
  table.Register(Func::kRequestRankedPlayerLineup, [season](CommandContext& c) -> core::Status {
    // Only reads: the asking player isn't added to the list and nothing is saved.
    auto list = season->Load(c.world);
    if (!list) return core::Fail(list.error());
    Value* row = Season::Find(list.value(), c.Int("charId"));
    if (!row) {
      c.Error(kRetRankedNoPlayer);
      return {};
    }
    Value partners = Value::MakeList();
    // The line-up is the one stored at that player's last saved Join. A missing level is sent as
    // 1.
    const std::vector<int32_t> generals = IntsOf(*row, kGenerals), levels = IntsOf(*row, kLevels);
    // Each general's identity is the uid times ten plus its position: the third general of 910003
    // gets "14,9100032".
    for (size_t i = 0; i < generals.size(); ++i)
      partners.AsList().push_back(
          Table({{"RPCNetID", Value("14," + std::to_string(IntOf(*row, kUid) * 10 + static_cast<int64_t>(i)))},
                 {"partnerId", Value(generals[i])},
                 {"head", Value(generals[i])},
                 {"level", Value(i < levels.size() ? levels[i] : 1)}}));
    Value reply = Reply(SubFunc::kCB_RankedPlayerLineup);
    reply.AsMap().Set("actor", Season::Record(*row));
    reply.AsMap().Set("partners", partners);
    c.Reply(reply);
    return {};
  });
}

}  // namespace devstack
