// The arena's commands and its fight on the stack.
#include "devstack/PvpCommands.h"

#include <algorithm>
#include <random>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/PlayerDetail.h"
#include "devstack/Rankings.h"
#include "devstack/StageFights.h"
#include "devstack/WorldBoss.h"
#include "game/rules/ArenaRules.h"
#include "game/rules/CommandIds.h"
#include "game/rules/ItemRules.h"
#include "game/rules/QuestRules.h"

namespace devstack {

using core::Value;
namespace arena = game::rules::arena;
namespace acc = game::rules::account;
namespace Func = game::rules::Func;
namespace SubFunc = game::rules::SubFunc;

namespace {

constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_JingJiChangSystem;
constexpr std::string_view kRows = "rows", kUid = "uid", kRank = "rank", kName = "nickName", kPower = "power",
                           kAppearance = "appearance", kServer = "serverNumber", kWorships = "worshipCount",
                           kWorshipped = "worshippedUids", kDeclaration = "declaration", kGenerals = "generals",
                           kLevels = "levels", kLevel = "level", kHead = "headCode", kVip = "vipLevel",
                           kCounterDay = "arenaDay", kHistory = "historys";
constexpr int32_t kDayOffsetSeconds = 8 * 3600;  // the game's day turns at midnight UTC+8
constexpr size_t kOpponentsListed = 5;
constexpr size_t kHistoryKept = 20;
constexpr int32_t kScoreWin = 2, kScoreLoss = 1;
// Reward ids of the currencies in reward lists.
constexpr int32_t kCoinItem = 1, kGoldItem = 2, kArenaCoinItem = 7;

// The seeding in Arena::Ladder picks from these two arrays with the fixed divisors 10 and 5, so
// their lengths and those divisors must change together.
const char* const kBotNames[] = {"青龙", "白虎", "朱雀", "玄武", "麒麟", "飞将", "虎痴", "锦帆", "小霸王", "美髯公"};
constexpr int32_t kBotGenerals[] = {1001, 1002, 1004, 1005, 1006};

// Shifts the clock before the whole division, so the day number steps at 16:00 UTC. For example
// 57600 + 28800 = 86400 gives day 1, while one second earlier still gives day 0.
int32_t DayOf(int64_t now) {
  return static_cast<int32_t>((now + kDayOffsetSeconds) / 86400);
}

Value Reply(int32_t subFunc) {
  return Table({{"func", Value(kFamily)}, {"subFunc", Value(subFunc)}});
}

// Expects a ladder whose "rows" is a list, which Arena::Ladder ensures. The result points into
// that list, so fetch it after EnsureRow, which may append a row, and keep it no longer than the
// ladder value.
Value* RowByUid(Value& ladder, int64_t uid) {
  for (Value& row : ladder.AsMap().Get(kRows)->AsList())
    if (IntOf(row, kUid) == uid) return &row;
  return nullptr;
}
// Gives the first row that holds the rank, or null when nobody does; callers test for null, since
// a rank from a request may not exist.
Value* RowByRank(Value& ladder, int32_t rank) {
  for (Value& row : ladder.AsMap().Get(kRows)->AsList())
    if (IntOf(row, kRank) == rank) return &row;
  return nullptr;
}

// A ladder row as the client's arena entry record.
Value Entry(const Value& row, bool own) {
  // The net id is "7," and the uid. PlayerDetail builds the same form for a player off the ladder,
  // so both kinds of record name a player alike.
  Value entry = Table({{"RPCNetID", Value("7," + std::to_string(IntOf(row, kUid)))},
                       {kUid, Value(IntOf(row, kUid))},
                       {kRank, Value(IntOf(row, kRank))},
                       {kAppearance, Value(IntOf(row, kAppearance))},
                       {kName, Value(TextOf(row, kName))},
                       {kServer, Value(std::max(1, IntOf(row, kServer)))},
                       {kPower, Value(IntOf(row, kPower))},
                       {kWorships, Value(IntOf(row, kWorships))}});
  // The worship list and the declaration go out only in the player's own entry; PlayerDetail adds
  // the declaration itself for the others.
  if (own) {
    entry.AsMap().Set(kWorshipped, IntList(IntsOf(row, kWorshipped)));
    entry.AsMap().Set(kDeclaration, Value(TextOf(row, kDeclaration)));
  }
  return entry;
}

// Reads one of the day's counters; the fallback stands in when the entry is missing or is no
// number. The value belongs to today only after Rollover has run on this account, which
// Arena::Account sees to.
int32_t Daily(Value& account, std::string_view entry, int32_t fallback) {
  const Value* v = Nested(account, acc::buyToday).Get(entry);
  return v ? net::DynNetObject::ToInt(*v).value_or(fallback) : fallback;
}
// Values are held to the 32-bit range before they are stored, end times included, so a sum that
// grows too large stops at the limit instead of wrapping.
void SetNested(Value& account, std::string_view map, std::string_view entry, int64_t value) {
  Nested(account, map).Set(entry, Value(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX))));
}
// The counterpart of Daily for values that outlive the day: Rollover resets entries of the daily
// map and does not touch this one.
int32_t Lasting(Value& account, std::string_view entry, int32_t fallback) {
  const Value* v = Nested(account, acc::values).Get(entry);
  return v ? net::DynNetObject::ToInt(*v).value_or(fallback) : fallback;
}

// Pays a "ST_JingJiChang" row (coins, gold, items, arena coins) and adds its reward ids and counts to the lists.
void PayRewardRow(const CsvFolderTables& tables, const std::string& row, Value& account, HeldItems& items,
                  std::vector<int32_t>& ids, std::vector<int32_t>& counts) {
  constexpr std::string_view kTable = "ST_JingJiChang";
  // Merges by id, so when several rows are paid into the same lists each reward shows once: 100
  // coins and then 200 make one entry of 300. The sum is made in 64 bits and capped at the 32-bit
  // maximum.
  auto add = [&](int32_t id, int64_t count) {
    if (count <= 0) return;
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return void(counts[i] = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, counts[i] + count)));
    ids.push_back(id);
    counts.push_back(static_cast<int32_t>(std::min<int64_t>(INT32_MAX, count)));
  };
  const int64_t money = tables.GetInt(kTable, row, "money"), gold = tables.GetInt(kTable, row, "gmoney"),
                coins = tables.GetInt(kTable, row, "JingJiChangMoney");
  // The held amount is widened to 64 bits before the addition, so the sum itself cannot overflow.
  if (money > 0) SetInt(account, acc::money, int64_t{IntOf(account, acc::money)} + money);
  if (gold > 0) SetInt(account, acc::gmoneyFree, int64_t{IntOf(account, acc::gmoneyFree)} + gold);
  if (coins > 0)
    SetNested(account, acc::values, arena::kArenaCoins, int64_t{Lasting(account, arena::kArenaCoins, 0)} + coins);
  add(kCoinItem, money);
  add(kGoldItem, gold);
  const std::vector<int64_t> itemIds = tables.GetIntList(kTable, row, "itemIds"),
                             itemCounts = tables.GetIntList(kTable, row, "itemCounts");
  // Ids and counts belong together by index. When their lengths differ no item is paid and the row
  // is logged, but the row's currencies are still paid.
  if (itemIds.size() == itemCounts.size())
    for (size_t i = 0; i < itemIds.size(); ++i) {
      // Ids below the first item id are skipped here, because the currencies have columns of their
      // own and are paid from those.
      if (itemIds[i] < game::rules::kFirstItemRewardId || itemCounts[i] <= 0) continue;
      items.Add(static_cast<int32_t>(itemIds[i]), itemCounts[i]);
      add(static_cast<int32_t>(itemIds[i]), itemCounts[i]);
    }
  else
    core::Logger::LogError("game server: " + std::string(kTable) + " " + row + ": itemIds and itemCounts differ");
  add(kArenaCoinItem, coins);
}

}  // namespace

// Makes a player's text fit to be kept and sent: control characters and backslashes are dropped,
// quotes, commas, colons and brackets become look-alikes, and the length is limited in bytes. An
// empty text stays empty.
std::string CleanDeclaration(std::string_view text) {
  static const std::pair<std::string_view, std::string_view> kSwaps[] = {
      {",", "，"}, {":", "："}, {"\"", "“"}, {"[", "("}, {"]", ")"}, {"{", "("}, {"}", ")"}};
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    // Bytes from 0x80 up pass, so multi-byte UTF-8 characters stay whole. The swaps compare single
    // ASCII bytes, which do not occur inside such characters.
    if (ch < 0x20 || ch == 0x7f || ch == '\\') continue;
    bool swapped = false;
    for (const auto& [from, to] : kSwaps)
      if (text[i] == from[0]) {
        out += to;
        swapped = true;
      }
    if (!swapped) out += text[i];
  }
  // The limit is applied after the swaps because a swap can lengthen the text: an ASCII comma is
  // one byte, its full-width form three.
  if (out.size() > kDeclarationLimit) {
    size_t cut = kDeclarationLimit;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    // The cut has moved back over continuation bytes to the start of a character. If a three-byte
    // character begins one byte before the limit, the whole character goes and the text ends one
    // byte short.
    out.resize(cut);
  }
  return out;
}

Arena::Arena(std::shared_ptr<CsvFolderTables> tables, std::function<int64_t()> now)
    : tables_(std::move(tables)), now_(std::move(now)) {}

// Hands out a deep copy of the world's ladder, so changes stay with the caller until SaveLadder
// stores them. The first call in a world, or one that finds no usable row list, seeds the ladder
// and adds it to the world.
core::Result<Value> Arena::Ladder(GameWorld& world) const {
  auto stored = world.Record(kWorldOwner, kArenaLadderKind);
  if (!stored) return core::Fail(stored.error());
  if (stored.value().IsMap() && stored.value().AsMap().Get(kRows) && stored.value().AsMap().Get(kRows)->IsList()) {
    Value ladder = stored.value().CloneDeep();
    auto& rows = ladder.AsMap().Get(kRows)->AsList();
    // A won fight swaps rank numbers and leaves the rows where they are, so the order is restored
    // at each read. List and TopList rely on rows in ascending rank.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Value& a, const Value& b) { return IntOf(a, kRank) < IntOf(b, kRank); });
    return ladder;
  }
  // A new world's ladder: computer players, stronger towards the top.
  Value rows = Value::MakeList();
  // Levels fall by one per rank: rank 1 has level 39 and five generals, rank 10 level 30, rank 11
  // level 29 and three generals. The lower bound keeps the level at 1 or more however many players
  // are seeded.
  for (int32_t rank = 1; rank <= kArenaSeedPlayers; ++rank) {
    const int32_t level = std::max(1, 40 - rank);
    std::vector<int32_t> generals, levels;
    const int32_t size = rank <= 10 ? 5 : 3;
    for (int32_t k = 0; k < size; ++k) {
      // Takes neighbouring entries and wraps round: rank 1 gets 1002, 1004, 1005, 1006 and 1001.
      // As no line-up is longer than five, no general repeats within one.
      generals.push_back(kBotGenerals[(rank + k) % 5]);
      levels.push_back(level);
    }
    // The rank is appended because the ten names come round again: ranks 1 and 11 share a name and
    // differ in the number.
    std::string name = std::string(kBotNames[(rank - 1) % 10]) + std::to_string(rank);
    // Computer players get uids from kArenaBotUidBase upwards. The history code in ChallengeMode
    // tells them from real players by that bound alone.
    rows.AsList().push_back(Table({{kUid, Value(kArenaBotUidBase + rank)},
                                   {kRank, Value(rank)},
                                   {kName, Value(name)},
                                   {kAppearance, Value(generals[0])},
                                   {kServer, Value(1)},
                                   {kPower, Value(GeneralPower(level, 10000, 0) * size)},
                                   {kWorships, Value(0)},
                                   {kGenerals, IntList(generals)},
                                   {kLevels, IntList(levels)},
                                   {kLevel, Value(level)},
                                   {kHead, Value(generals[0])}}));
  }
  Value ladder = Table({{kRows, rows}});
  auto added = world.AddRecord(kWorldOwner, kArenaLadderKind, ladder);
  if (!added) return core::Fail(added.error());
  return added.value().CloneDeep();
}

core::Status Arena::SaveLadder(GameWorld& world, const Value& ladder) const {
  return world.SaveRecord(kWorldOwner, kArenaLadderKind, ladder);
}

// Loads the account and applies the change of day in memory. It becomes lasting only when the
// command saves the account; after a refusal the next call simply does it again.
core::Result<Value> Arena::Account(CommandContext& c) const {
  auto account = LoadAccount(c);
  if (!account) return account;
  Rollover(account.value());
  return account;
}

bool Arena::Rollover(Value& account) const {
  const int32_t today = DayOf(now_());
  // Any difference from the stored day triggers the reset, so a player away for a week gets one
  // reset, not seven.
  if (IntOf(account, kCounterDay) == today) return false;
  auto& daily = Nested(account, acc::buyToday);
  // This counter runs down from the daily allowance, while the ones below count up from 0.
  daily.Set(arena::kChallengesLeft, Value(arena::kDailyChallenges));
  for (std::string_view entry : {arena::kWorshipsDone, arena::kScoreToday, arena::kChallengesBought,
                                 arena::kRefreshesUsed, arena::kScoreClaimed})
    daily.Set(entry, Value(0));
  account.AsMap().Set(kCounterDay, Value(today));
  return true;
}

// Makes sure the player has a ladder row and refreshes it from the account and the generals, then
// returns its rank. It changes just the ladder passed in; the caller saves it. Rank, worship count
// and declaration are left as they were.
core::Result<int32_t> Arena::EnsureRow(CommandContext& c, Value& ladder) const {
  auto account = c.world.Record(c.playerId, kind::Account);
  if (!account) return core::Fail(account.error());
  auto partners = c.world.Records(c.playerId, kind::Partner);
  if (!partners) return core::Fail(partners.error());
  Value* row = RowByUid(ladder, c.playerId);
  if (!row) {
    // A newcomer is placed one below the lowest rank in use: rank 1 on an empty ladder, rank 51
    // when 50 is the last one taken.
    int32_t bottom = 0;
    for (const Value& r : ladder.AsMap().Get(kRows)->AsList()) bottom = std::max(bottom, IntOf(r, kRank));
    ladder.AsMap().Get(kRows)->AsList().push_back(Table({{kUid, Value(c.playerId)}, {kRank, Value(bottom + 1)}}));
    row = &ladder.AsMap().Get(kRows)->AsList().back();
  }
  // The row follows the player: name, level, line-up and its power.
  std::vector<int32_t> generals, levels;
  int32_t power = 0;
  // Line-up ids without a general record are skipped, so the generals, their levels and the summed
  // power describe the same set, in line-up order.
  for (int32_t id : IntsOf(account.value(), acc::lineup)) {
    for (const Value& partner : partners.value()) {
      if (IntOf(partner, "partnerId") != id) continue;
      generals.push_back(id);
      levels.push_back(std::max(1, IntOf(partner, "level")));
      power += IntOf(partner, "power");
    }
  }
  auto& m = row->AsMap();
  m.Set(kName, Value(TextOf(account.value(), acc::nickName)));
  m.Set(kLevel, Value(std::max(1, IntOf(account.value(), acc::LV))));
  m.Set(kVip, Value(IntOf(account.value(), acc::vip)));
  m.Set(kHead, Value(IntOf(account.value(), acc::headIcon)));
  m.Set(kServer, Value(1));
  m.Set(kGenerals, IntList(generals));
  m.Set(kLevels, IntList(levels));
  m.Set(kPower, Value(power));
  // The first general found stands for the player; 0 when the line-up has none.
  m.Set(kAppearance, Value(generals.empty() ? 0 : generals[0]));
  return IntOf(*row, kRank);
}

// Answers with the top ranks, the player's own row and up to five opponents above it. A refresh
// other than 0 asks for a new draw and may cost diamonds; a refusal returns before either save, so
// nothing is charged or counted.
void Arena::List(CommandContext& c) {
  const int32_t refresh = c.Int("refresh");
  auto ladder = Ladder(c.world);
  auto account = Account(c);
  if (!ladder || !account) {
    c.Error(kRetServerError);
    return;
  }
  auto own = EnsureRow(c, ladder.value());
  if (!own) {
    c.Error(kRetServerError);
    return;
  }
  Value& a = account.value();
  if (refresh != 0) {
    const int32_t used = Daily(a, arena::kRefreshesUsed, 0);
    // The free count is tested first, so diamonds are touched only once the free refreshes are
    // used up. With two free ones, the calls that find 0 and 1 used cost nothing and the third
    // pays.
    if (used >= arena::kFreeRefreshes && !TakeDiamonds(a, arena::kRefreshPrice)) {
      c.Error(kRetArenaNoGold);
      return;
    }
    SetNested(a, acc::buyToday, arena::kRefreshesUsed, used + 1);
  }
  // The ten best, and opponents within reach above the player (drawn anew on a refresh).
  const int32_t ownRank = own.value();
  std::vector<int32_t> reachable;
  for (const Value& row : ladder.value().AsMap().Get(kRows)->AsList()) {
    const int32_t rank = IntOf(row, kRank);
    // The top ranks are left out here since they are listed anyway and would take up opponent
    // places. The result is in ascending rank because the ladder is sorted.
    if (rank > arena::kTopWorshipRanks && rank < ownRank && arena::InReach(ownRank, rank)) reachable.push_back(rank);
  }
  if (refresh != 0) {
    // The draw depends on nothing but the clock, the player's id and the ranks in reach, so it can
    // be repeated for given values.
    std::mt19937 shuffle(static_cast<uint32_t>(now_() ^ c.playerId));
    std::shuffle(reachable.begin(), reachable.end(), shuffle);
  } else {
    // Reversing puts the ranks just above the player first, and the cut below then keeps those.
    // With 41 to 49 in reach, 49 down to 45 remain.
    std::reverse(reachable.begin(), reachable.end());  // the nearest first
  }
  if (reachable.size() > kOpponentsListed) reachable.resize(kOpponentsListed);
  Value group = Value::MakeList();
  for (const Value& row : ladder.value().AsMap().Get(kRows)->AsList()) {
    const int32_t rank = IntOf(row, kRank);
    const bool mine = IntOf(row, kUid) == c.playerId;
    // The group is built in ladder order, so shuffling and reversing decide which opponents appear
    // but not where they stand in the reply.
    if (rank <= arena::kTopWorshipRanks || mine ||
        std::find(reachable.begin(), reachable.end(), rank) != reachable.end())
      group.AsList().push_back(Entry(row, mine));
  }
  // Saved on a plain listing too: EnsureRow may have added or refreshed the player's row, and the
  // account may carry the day's reset.
  if (auto saved = SaveLadder(c.world, ladder.value()); !saved) return c.Error(kRetServerError);
  if (auto saved = SaveAccount(c, a, Changes({kChangeCoins})); !saved) return c.Error(kRetServerError);
  Value reply = Reply(SubFunc::kCB_ArenaInfo);
  reply.AsMap().Set("NetGroup", group);
  c.Reply(reply);
}

// Rank 0 worships all top ranks still open today, a rank from 1 up just that one. The names
// worshipped are kept on the player's ladder row, the number done in the account.
void Arena::Worship(CommandContext& c) {
  const int32_t rank = c.Int("rank");
  auto ladder = Ladder(c.world);
  auto account = Account(c);
  if (!ladder || !account) return c.Error(kRetServerError);
  auto own = EnsureRow(c, ladder.value());
  if (!own) return c.Error(kRetServerError);
  Value& a = account.value();
  Value* me = RowByUid(ladder.value(), c.playerId);
  const int32_t today = DayOf(now_());
  // The row has a day stamp of its own, because Rollover resets the account and does not reach the
  // ladder. Without this the names of yesterday would still block today's worship.
  if (IntOf(*me, kCounterDay) != today) {
    me->AsMap().Set(kWorshipped, Value::MakeList());
    me->AsMap().Set(kCounterDay, Value(today));
  }
  std::vector<int32_t> worshipped = IntsOf(*me, kWorshipped);
  int32_t done = Daily(a, arena::kWorshipsDone, 0);
  if (own.value() <= arena::kNoWorshipRank || done >= arena::kDailyWorships || rank < 0 ||
      rank > arena::kTopWorshipRanks) {
    core::Logger::LogWarning("game server: worship refused for player " + std::to_string(c.playerId));
    return c.Error(kRetArenaNotDue);
  }
  int32_t real = 0;
  // Stops at the daily limit even when more ranks are open: with a single worship left, rank 0
  // covers the first open rank only.
  for (int32_t r = 1; r <= arena::kTopWorshipRanks && done < arena::kDailyWorships; ++r) {
    if (rank != 0 && r != rank) continue;
    Value* target = RowByRank(ladder.value(), r);
    if (!target) continue;
    const int32_t uid = IntOf(*target, kUid);
    // A target already worshipped today is passed over and uses up nothing of the daily limit.
    if (std::find(worshipped.begin(), worshipped.end(), uid) != worshipped.end()) continue;
    worshipped.push_back(uid);
    target->AsMap().Set(kWorships, Value(IntOf(*target, kWorships) + 1));
    ++done;
    ++real;
  }
  if (real == 0) return c.Error(kRetArenaNotDue);  // already worshipped: nothing changes
  me->AsMap().Set(kWorshipped, IntList(worshipped));
  SetNested(a, acc::buyToday, arena::kWorshipsDone, done);
  // Coins are paid per new worship, so three new ones pay three times kWorshipCoins.
  SetInt(a, acc::money, static_cast<int64_t>(IntOf(a, acc::money)) + int64_t{arena::kWorshipCoins} * real);
  if (auto saved = SaveLadder(c.world, ladder.value()); !saved) return c.Error(kRetServerError);
  if (auto saved = SaveAccount(c, a, Changes({kChangeCoins})); !saved) return c.Error(kRetServerError);
  std::vector<int32_t> counts;
  // The counts are read again after the additions, one for each top rank in order, with 0 for a
  // rank nobody holds; index 0 is rank 1.
  for (int32_t r = 1; r <= arena::kTopWorshipRanks; ++r) {
    Value* target = RowByRank(ladder.value(), r);
    counts.push_back(target ? IntOf(*target, kWorships) : 0);
  }
  Value reply = Reply(SubFunc::kCB_ArenaWorship);
  reply.AsMap().Set("mobaiNewCounts", IntList(counts));
  // This is the day's whole list, earlier worships included, while realCount tells how many this
  // call added.
  reply.AsMap().Set("mobais", IntList(worshipped));
  reply.AsMap().Set("realCount", Value(real));
  c.Reply(reply);
}

void Arena::Declaration(CommandContext& c) {
  auto ladder = Ladder(c.world);
  if (!ladder) return c.Error(kRetServerError);
  if (!EnsureRow(c, ladder.value())) return c.Error(kRetServerError);
  // The row can be used without a null test because EnsureRow has just succeeded. The text is
  // cleaned before it is stored, so each later reader gets the cleaned form.
  RowByUid(ladder.value(), c.playerId)->AsMap().Set(kDeclaration, Value(CleanDeclaration(c.Text("msg"))));
  if (!SaveLadder(c.world, ladder.value())) return c.Error(kRetServerError);
  // No reply: the dialog asks for the list again itself.
}

// The ladder's best as ranking type 6: the ack, then the ranking's pages (the ranking panel draws them).
void Arena::TopList(CommandContext& c) {
  const int32_t top = std::clamp(c.Int("top"), 1, arena::kTopListSize);
  if (!c.Misfit().empty()) return;
  auto ladder = Ladder(c.world);
  if (!ladder) return c.Error(kRetServerError);
  std::vector<Value> records;
  // This list holds the player's own record, or stays empty with rank 0 when the player has no
  // row; this command does not create one.
  Value mine = Value::MakeList();
  int32_t myRank = 0;
  const auto& rows = ladder.value().AsMap().Get(kRows)->AsList();
  for (const Value& row : rows) {
    const int64_t uid = IntOf(row, kUid);
    const int32_t rank = IntOf(row, kRank);
    const bool own = uid == c.playerId;
    // The own row is worked on even below the requested range. With top 10 and the player at rank
    // 37 it goes into the own list and not among the ten.
    if (rank > top && !own) continue;
    auto account = c.world.Record(uid, kind::Account);
    // A row without an account record, such as a computer player's, gets no alliance, and its side
    // comes from the rank: odd ranks 1, even ranks 0.
    const bool player = account && account.value().IsMap();
    const PublicAlliance ally = player ? AllianceOfPlayer(c.world, uid) : PublicAlliance{};
    const std::string name = TextOf(row, kName);
    Value record = Table({{"RPCNetID", Value("rank_6_" + std::to_string(uid))},
                          {"ClassID", Value(99)},
                          {"playerId", Value(uid)},
                          {"side", Value(player ? IntOf(account.value(), acc::campSide) : rank % 2)},
                          {"level", Value(std::max(1, IntOf(row, kLevel)))},
                          {"vipLevel", Value(IntOf(row, kVip))},
                          {"serverNo", Value(std::max(1, IntOf(row, kServer)))},
                          {"playerName", Value(name)},
                          {"generalName", Value(name)},
                          {"allyName", Value(ally.name)},
                          {"allyId", Value(ally.id)},
                          {"badgeLevel", Value(IntOf(row, kVip))},
                          {"vipBadge", Value(IntOf(row, kVip))},
                          {"figure", Value(IntOf(row, kPower))},
                          {"arenaValue", Value(IntOf(row, kPower))},
                          {"flagId", Value(IntOf(row, kHead))}});
    // The own list must take its copy before the record is moved into the ranking below.
    if (own) {
      myRank = rank;
      mine.AsList().push_back(record);
    }
    if (rank <= top) records.push_back(std::move(record));
  }
  c.Reply(Reply(SubFunc::kCB_ArenaAck));
  const int32_t count = static_cast<int32_t>(records.size());
  SendRankPages(c, {6, 1, 1, count, myRank}, mine, records);
}

// Pays all score steps that are due in one call and merges their rewards into one pair of lists.
// The claimed steps are kept as bits in the day's counters, so the rollover opens them again.
void Arena::ScoreReward(CommandContext& c) {
  auto account = Account(c);
  if (!account) return c.Error(kRetServerError);
  auto items = HeldItems::Load(c);
  if (!items) return c.Error(kRetServerError);
  Value& a = account.value();
  const int32_t score = Daily(a, arena::kScoreToday, 0);
  int32_t bits = Daily(a, arena::kScoreClaimed, 0);
  std::vector<int32_t> ids, counts;
  int32_t claimed = 0;
  // Setting the bit before asking again is what moves the loop on: each step comes up once, and a
  // negative index ends it. Claiming steps 0 and 2 leaves the bits at 5.
  for (int32_t i = arena::FirstClaimableScore(score, bits); i >= 0; i = arena::FirstClaimableScore(score, bits)) {
    bits |= 1 << i;
    ++claimed;
    PayRewardRow(*tables_, std::to_string(arena::kScoreStates[static_cast<size_t>(i)]), a, items.value(), ids, counts);
  }
  if (claimed == 0) return c.Error(kRetArenaNotDue);
  SetNested(a, acc::buyToday, arena::kScoreClaimed, bits);
  // The items are saved ahead of the account. If that fails, the claim bits are not stored and the
  // rewards stay due.
  if (auto saved = items.value().Save(c); !saved) return c.Error(kRetServerError);
  if (auto saved = SaveAccount(c, a, Changes({kChangeCoins})); !saved) return c.Error(kRetServerError);
  Value reply = Reply(SubFunc::kCB_ArenaScoreReward);
  reply.AsMap().Set("itemIds", IntList(ids));
  reply.AsMap().Set("itemCounts", IntList(counts));
  c.Reply(reply);
}

// Pays the reward for having reached a given rank, once per threshold for good: the claim bits are
// a lasting value, which the change of day leaves alone.
void Arena::RankReward(CommandContext& c) {
  const int32_t threshold = c.Int("rank");
  const int32_t index = arena::TopIndex(threshold);
  auto account = Account(c);
  if (!account) return c.Error(kRetServerError);
  auto items = HeldItems::Load(c);
  if (!items) return c.Error(kRetServerError);
  Value& a = account.value();
  const int32_t best = Lasting(a, arena::kBestRank, arena::kUnrankedRank);
  const int32_t bits = Lasting(a, arena::kRankClaimed, 0);
  // A smaller rank is better: a best rank of 8 earns threshold 10 but not 5. The index test stands
  // first, so an unknown threshold never gets to the shift with a negative count.
  if (index < 0 || best > threshold || (bits & (1 << index)) != 0) {
    core::Logger::LogWarning("game server: rank reward " + std::to_string(threshold) + " refused for player " +
                             std::to_string(c.playerId));
    return c.Error(kRetArenaNotDue);
  }
  std::vector<int32_t> ids, counts;
  // Rank rewards share the table with the score rewards and are found by adding a fixed base to
  // the threshold.
  PayRewardRow(*tables_, std::to_string(arena::kRankRewardRowBase + threshold), a, items.value(), ids, counts);
  SetNested(a, acc::values, arena::kRankClaimed, bits | (1 << index));
  if (auto saved = items.value().Save(c); !saved) return c.Error(kRetServerError);
  if (auto saved = SaveAccount(c, a, Changes({kChangeCoins})); !saved) return c.Error(kRetServerError);
  Value reply = Reply(SubFunc::kCB_ArenaRankReward);
  reply.AsMap().Set("itemIds", IntList(ids));
  reply.AsMap().Set("itemCounts", IntList(counts));
  c.Reply(reply);
}

void Arena::History(CommandContext& c) {
  auto stored = c.world.Record(c.playerId, kArenaHistoryKind);
  if (!stored) return c.Error(kRetServerError);
  // A player who has not fought has no history record; the reply then carries an empty list, and
  // nothing is written.
  const Value* list = stored.value().IsMap() ? stored.value().AsMap().Get(kHistory) : nullptr;
  Value reply = Reply(SubFunc::kCB_ArenaHistory);
  reply.AsMap().Set(kHistory, list && list->IsList() ? list->CloneDeep() : Value::MakeList());
  c.Reply(reply);
}

// Sells a new round of challenges, but only when none are left and the day's rounds are not used
// up. Both are tested before diamonds are taken.
void Arena::BuyChallenges(CommandContext& c) {
  auto account = Account(c);
  if (!account) return c.Error(kRetServerError);
  Value& a = account.value();
  const int32_t left = Daily(a, arena::kChallengesLeft, arena::kDailyChallenges);
  const int32_t bought = Daily(a, arena::kChallengesBought, 0);
  if (left > 0 || bought >= arena::kBoughtChallengeRounds) return c.Error(kRetArenaNotDue);
  // The price is worked out from the rounds bought so far, so it must be taken before the counter
  // goes up.
  if (!TakeDiamonds(a, arena::BuyChallengesPrice(bought))) return c.Error(kRetArenaNoGold);
  // The count is set, not added to, which loses nothing because no challenge was left at this
  // point.
  SetNested(a, acc::buyToday, arena::kChallengesLeft, arena::kChallengesPerPurchase);
  SetNested(a, acc::buyToday, arena::kChallengesBought, bought + 1);
  if (auto saved = SaveAccount(c, a, Changes({kChangeCoins})); !saved) return c.Error(kRetServerError);
  Value reply = Reply(SubFunc::kCB_ArenaBuyChallenges);
  reply.AsMap().Set("curCountBuy", Value(bought + 1));
  reply.AsMap().Set("curCount", Value(arena::kChallengesPerPurchase));
  c.Reply(reply);
}

void Arena::ClearCooldown(CommandContext& c) {
  auto account = Account(c);
  if (!account) return c.Error(kRetServerError);
  Value& a = account.value();
  const Value* end = Nested(a, acc::times).Get(arena::kCooldownEnd);
  const int64_t endTime = end ? net::DynNetObject::ToInt(*end).value_or(0) : 0;
  // With an end at 1000 the cool-down still runs at 999 and is over at 1000. ChallengeMode tests
  // the same bound, so it can be paid off exactly as long as it blocks a fight.
  if (endTime - now_() < 1) return c.Error(kRetArenaNotDue);
  if (!TakeDiamonds(a, arena::kClearCooldownPrice)) return c.Error(kRetArenaNoGold);
  SetNested(a, acc::times, arena::kCooldownEnd, 0);
  if (auto saved = SaveAccount(c, a, Changes({kChangeCoins})); !saved) return c.Error(kRetServerError);
  Value reply = Reply(SubFunc::kCB_ArenaEntryUpdate);
  // The payment is already saved here. If the ladder cannot be read or has no row for the player,
  // the reply just goes out without the entry.
  if (auto ladder = Ladder(c.world))
    if (Value* row = RowByUid(ladder.value(), c.playerId)) reply.AsMap().Set("player", Entry(*row, true));
  c.Reply(reply);
}

// Shows a player from the ladder row when there is one and otherwise from the account alone; with
// neither it is refused. Computer players have just the row, so this order lets them be shown as
// well.
void Arena::PlayerDetail(CommandContext& c) {
  const int32_t uid = c.Int("targetId");
  auto ladder = Ladder(c.world);
  if (!ladder) return c.Error(kRetServerError);
  Value* row = RowByUid(ladder.value(), uid);
  // A player off the ladder still has a detail: the public fields of its account and line-up.
  auto detail = PlayerPublicDetail(c.world, uid);
  if (!row && !detail) return c.Error(kRetArenaNoRank);
  if (!row) {
    detail->player.AsMap().Set("RPCNetID", Value("7," + std::to_string(uid)));
    c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_PlayerDetail)},
                   {"player", detail->player},
                   {"teams", detail->teams}}));
    return;
  }
  Value teams = Value::MakeList();
  const std::vector<int32_t> generals = IntsOf(*row, kGenerals), levels = IntsOf(*row, kLevels);
  // The row knows ids and levels only, so the other figures take TeamRecord's defaults. A general
  // without a matching level counts as level 1.
  for (size_t i = 0; i < generals.size(); ++i)
    teams.AsList().push_back(TeamRecord(
        uid, Table({{"partnerId", Value(generals[i])}, {"level", Value(i < levels.size() ? levels[i] : 1)}})));
  Value player = Entry(*row, false);
  player.AsMap().Set(kLevel, Value(IntOf(*row, kLevel)));
  player.AsMap().Set(kDeclaration, Value(TextOf(*row, kDeclaration)));
  // The account's public fields only fill gaps: what the ladder row already gave, such as name and
  // power, keeps the ladder's value.
  if (detail)
    for (const auto& [key, value] : detail->player.AsMap())
      if (!player.AsMap().Get(key.AsString())) player.AsMap().Set(key.AsString(), value);
  c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_PlayerDetail)}, {"player", player}, {"teams", teams}}));
}

// Gives the fight system the arena's two steps: plan checks the challenge and sets up both sides,
// settle books the result. The closures hold the arena through shared_from_this, so it must be
// owned by a shared_ptr.
FightMode Arena::ChallengeMode(const std::shared_ptr<ServerFights>& fights) {
  FightMode mode;
  // The mode is handed to this same object on registration. A strong pointer in the closure would
  // tie the two together and neither would be freed.
  std::weak_ptr<ServerFights> weak = fights;
  auto self = shared_from_this();
  // Plans without saving: the reset day and the refreshed row are thrown away with the local
  // copies. Refusals found here set the refusal code as well; plain failures, such as an
  // unreadable account, just return the error.
  mode.plan = [self, weak](CommandContext& c, const std::vector<int32_t>& lineup, const std::vector<int32_t>& rest,
                           int32_t* refusal) -> core::Result<FightPlan> {
    auto fightsNow = weak.lock();
    if (!fightsNow) return core::Fail("no fights");
    if (rest.empty()) {
      *refusal = kRetFightNoTarget;
      return core::Fail("no target rank");
    }
    auto account = self->Account(c);
    auto ladder = self->Ladder(c.world);
    if (!account || !ladder) return core::Fail("no account or ladder");
    auto own = self->EnsureRow(c, ladder.value());
    if (!own) return core::Fail(own.error());
    Value& a = account.value();
    const int32_t targetRank = rest[0];
    Value* target = RowByRank(ladder.value(), targetRank);
    if (!target || IntOf(*target, kUid) == c.playerId) {
      *refusal = kRetFightNoTarget;
      return core::Fail("no opponent at rank " + std::to_string(targetRank));
    }
    if (Daily(a, arena::kChallengesLeft, arena::kDailyChallenges) < 1) {
      *refusal = kRetArenaNoChallenges;
      return core::Fail("no challenges left");
    }
    const Value* end = Nested(a, acc::times).Get(arena::kCooldownEnd);
    // Blocks while at least one second is left; a missing entry or a stored 0 means no cool-down.
    if (end && net::DynNetObject::ToInt(*end).value_or(0) - self->Now() >= 1) {
      *refusal = kRetArenaCooldown;
      return core::Fail("cool-down running");
    }
    if (!arena::InReach(own.value(), targetRank)) {
      *refusal = kRetArenaOutOfReach;
      return core::Fail("rank " + std::to_string(targetRank) + " out of reach");
    }
    FightSide opponent = ListedRowSide(*target);
    opponent.level = std::max<int64_t>(1, opponent.level);
    auto plan = fightsNow->PlanAgainstListed(c, kArenaBattleId, lineup, std::move(opponent), refusal);
    if (!plan) return core::Fail(plan.error());
    // settle gets the opponent by uid, because another fight may change who holds the rank before
    // this one ends.
    plan.value().context = Table({{"targetRank", Value(targetRank)}, {"targetUid", Value(plan.value().opponent.uid)}});
    return plan;
  };
  // Reads account and ladder afresh, since both may have changed since the plan, and works on
  // copies up to the saves at the end.
  mode.settle = [self](CommandContext& c, const FightPlan& plan, const FightEnd& end, Value& info) -> core::Status {
    auto account = self->Account(c);
    if (!account) return core::Fail(account.error());
    auto ladder = self->Ladder(c.world);
    if (!ladder) return core::Fail(ladder.error());
    if (!self->EnsureRow(c, ladder.value())) return core::Fail("no arena row");
    Value& a = account.value();
    // Both rows are looked up only after EnsureRow, whose append could move the rows and leave
    // earlier pointers dangling.
    Value* me = RowByUid(ladder.value(), c.playerId);
    Value* them = RowByUid(ladder.value(), IntOf(plan.context, "targetUid"));
    if (!me || !them) return core::Fail("the fight's rows are gone");
    const int32_t ownBefore = IntOf(*me, kRank), theirsBefore = IntOf(*them, kRank);
    // Ranks change only when the winner stood lower at this moment: 20 beating 12 makes them 12
    // and 20. A win over someone who has since fallen behind, and any loss, leave both where they
    // are.
    if (end.won && theirsBefore < ownBefore) {
      me->AsMap().Set(kRank, Value(theirsBefore));
      them->AsMap().Set(kRank, Value(ownBefore));
    }
    const int32_t ownAfter = IntOf(*me, kRank);
    c.CountQuest(game::rules::quest::kArena, 1);
    // The challenge is used up here and not in the plan, so a refused challenge costs nothing.
    SetNested(a, acc::buyToday, arena::kChallengesLeft, Daily(a, arena::kChallengesLeft, arena::kDailyChallenges) - 1);
    // A loss counts towards the day's score too: two wins and one loss add 2 + 2 + 1 = 5.
    SetNested(a, acc::buyToday, arena::kScoreToday,
              Daily(a, arena::kScoreToday, 0) + (end.won ? kScoreWin : kScoreLoss));
    // The best rank only ever improves. RankReward goes by it, so a reward once earned is still
    // due after the player falls back.
    if (ownAfter < Lasting(a, arena::kBestRank, arena::kUnrankedRank))
      SetNested(a, acc::values, arena::kBestRank, ownAfter);
    // Only a loss starts the cool-down; after a win the player may go on at once.
    if (!end.won) SetNested(a, acc::times, arena::kCooldownEnd, self->Now() + arena::kCooldownSeconds);
    // The history of both players (computer players keep none), newest first.
    auto addHistory = [&](int64_t owner, const Value& opponent, bool lost, int32_t rank) -> core::Status {
      if (owner >= kArenaBotUidBase) return {};
      auto stored = c.world.Record(owner, kArenaHistoryKind);
      if (!stored) return core::Fail(stored.error());
      Value record = stored.value().IsMap() ? stored.value().CloneDeep() : Table({{kHistory, Value::MakeList()}});
      // A record without a usable list is given an empty one, so the insertion below has a list to
      // work on.
      if (!record.AsMap().Get(kHistory) || !record.AsMap().Get(kHistory)->IsList())
        record.AsMap().Set(kHistory, Value::MakeList());
      auto& list = record.AsMap().Get(kHistory)->AsList();
      list.insert(0, Table({{"pvpLost", Value(lost ? 1 : 0)},
                            {kName, Value(TextOf(opponent, kName))},
                            {kPower, Value(IntOf(opponent, kPower))},
                            {"recordRank", Value(rank)},
                            {kLevel, Value(IntOf(opponent, kLevel))},
                            {"createTime", Value(self->Now())},
                            {kVip, Value(IntOf(opponent, kVip))},
                            {kHead, Value(IntOf(opponent, kHead))}}));
      // New fights enter at the front, so the cut drops the oldest: the 21st fight pushes out the
      // first.
      if (list.size() > kHistoryKept) list.resize(kHistoryKept);
      // An existing record is saved over, a first one has to be added.
      if (stored.value().IsMap()) return c.world.SaveRecord(owner, kArenaHistoryKind, record);
      auto added = c.world.AddRecord(owner, kArenaHistoryKind, record);
      return added ? core::Status() : core::Fail(added.error());
    };
    if (auto done = addHistory(c.playerId, *them, !end.won, ownAfter); !done) return done;
    // The opponent's entry mirrors the player's: the result is turned round, and the rank is the
    // opponent's own after the swap.
    if (auto done = addHistory(IntOf(*them, kUid), *me, end.won, IntOf(*them, kRank)); !done) return done;
    if (auto saved = self->SaveLadder(c.world, ladder.value()); !saved) return saved;
    if (auto saved = SaveAccount(c, a, {}); !saved) return saved;
    info.AsMap().Set("leftFigure", Value(ownAfter));
    info.AsMap().Set("rightFigure", Value(IntOf(*them, kRank)));
    // The places gained: from 20 to 12 shows 8. It is 0 when the rank did not change.
    info.AsMap().Set("bonusFigure", Value(std::max(0, ownBefore - ownAfter)));
    return {};
  };
  mode.lineupSize = 6;
  return mode;
}

// The fight mode for world bosses: plan asks the boss whether it can be fought and builds the
// sides, settle passes the damage on. A null boss fails in the plan, so settle, which does not
// test it, depends on a plan having succeeded.
FightMode WorldBossFightMode(std::shared_ptr<WorldBoss> boss, std::shared_ptr<ServerFights> fights) {
  FightMode mode;
  std::weak_ptr<ServerFights> weak = fights;
  mode.plan = [boss, weak](CommandContext& c, const std::vector<int32_t>& lineup, const std::vector<int32_t>& rest,
                           int32_t* refusal) -> core::Result<FightPlan> {
    auto fightsNow = weak.lock();
    if (!fightsNow || !boss) return core::Fail("no world boss");
    if (rest.empty()) {
      *refusal = kRetFightNoTarget;
      return core::Fail("no boss index");
    }
    const int32_t bossIndex = rest[0];
    auto may = boss->MayChallenge(c, bossIndex);
    // Two different outcomes: an error means the question could not be answered and sets no
    // refusal, while a plain no is a refusal for the player.
    if (!may) return core::Fail(may.error());
    if (!may.value()) {
      *refusal = kRetFightRefused;
      return core::Fail("boss " + std::to_string(bossIndex) + " cannot be fought now");
    }
    FightPlan plan;
    // The boss side comes from its battle in the tables and is filled in before the player's own
    // side; a battle that cannot be filled counts as no target.
    if (auto filled = FillStageOpponent(fightsNow->tables(), boss->BattleOf(bossIndex), plan); !filled) {
      *refusal = kRetFightNoTarget;
      return core::Fail(filled.error());
    }
    auto side = fightsNow->OwnSide(c, lineup, 1, refusal);
    if (!side) return core::Fail(side.error());
    plan.own = std::move(side.value());
    // The index travels in the plan's context, which is where settle reads it back.
    plan.context = Table({{"bossIndex", Value(bossIndex)}});
    return plan;
  };
  mode.settle = [boss](CommandContext& c, const FightPlan& plan, const FightEnd& end, Value& info) -> core::Status {
    const int32_t bossIndex = IntOf(plan.context, "bossIndex");
    info.AsMap().Set("bossIndex", Value(bossIndex));
    info.AsMap().Set("damage", Value(end.damage));
    // The damage is booked whether the fight was won or lost; settle does not look at the result.
    return boss->ApplyFightDamage(c, bossIndex, end.damage);
  };
  return mode;
}

// ---- the king election ----

namespace {

constexpr std::string_view kElectionKind = "KingElection";
constexpr int32_t kKingFamily = game::rules::ReplyFunc::kCB_KingCandidate;
// The first index is the camp, the second the place within it; Election reads the names with fixed
// bounds of 2 and 5.
const char* const kCandidateNames[2][5] = {{"孙策", "周瑜", "陆逊", "吕蒙", "甘宁"},
                                           {"曹仁", "张辽", "夏侯惇", "许褚", "徐晃"}};

// Returns a copy of the world's election and creates it on first use, so a change counts only
// after it is saved back.
core::Result<Value> Election(GameWorld& world) {
  auto stored = world.Record(kWorldOwner, kElectionKind);
  if (!stored) return core::Fail(stored.error());
  if (stored.value().IsMap()) return stored.value().CloneDeep();
  Value candidates = Value::MakeList();
  // Ranks run on across the camps: camp 0 has 1 to 5 and camp 1 has 6 to 10, its third candidate
  // being 1 * 5 + 2 + 1 = 8. A vote can therefore name a candidate by rank alone.
  for (int32_t camp = 0; camp < 2; ++camp)
    for (int32_t i = 0; i < 5; ++i)
      candidates.AsList().push_back(Table({{"rank", Value(camp * 5 + i + 1)},
                                           {"camp", Value(camp)},
                                           {"name", Value(kCandidateNames[camp][i])},
                                           {"secondText", Value(std::string(camp == 0 ? "东" : "西") + "营")},
                                           {"votes", Value(0)},
                                           {"secondCount", Value(5 - i)}}));
  auto added = world.AddRecord(kWorldOwner, kElectionKind, Table({{"candidates", candidates}}));
  if (!added) return core::Fail(added.error());
  return added.value().CloneDeep();
}

// Splits the candidates by camp, with camp 0 as east, and adds up their votes on the way. It
// expects the "candidates" list that Election creates.
void ElectionReply(CommandContext& c, int32_t subFunc, const Value& election) {
  Value east = Value::MakeList(), west = Value::MakeList();
  int64_t eastVotes = 0, westVotes = 0;
  for (const Value& candidate : election.AsMap().Get("candidates")->AsList()) {
    // The net id is set on a copy, so it goes to the client and not into the stored election.
    Value record = candidate.CloneDeep();
    record.AsMap().Set("RPCNetID", Value("6," + std::to_string(IntOf(candidate, "rank"))));
    (IntOf(candidate, "camp") == 0 ? east : west).AsList().push_back(record);
    (IntOf(candidate, "camp") == 0 ? eastVotes : westVotes) += IntOf(candidate, "votes");
  }
  Value reply = Table({{"func", Value(kKingFamily)}, {"subFunc", Value(subFunc)}});
  reply.AsMap().Set("EastKingCandidates", east);
  reply.AsMap().Set("WestKingCandidates", west);
  // The coffers are not stored anywhere; they are worked out at each reply as 1000 per vote of the
  // camp, so 3 votes show 3000.
  reply.AsMap().Set("EastKingCoffers", Table({{"RPCNetID", Value("6,east")}, {"money", Value(eastVotes * 1000)}}));
  reply.AsMap().Set("WestKingCoffers", Table({{"RPCNetID", Value("6,west")}, {"money", Value(westVotes * 1000)}}));
  c.Reply(reply);
}

}  // namespace

// The listing commands read the election, and creating it on first use is their only write; the
// vote changes both the election and the voter's account.
void RegisterKingCommands(CommandTable& table, std::function<int64_t()> now) {
  table.Register(Func::kRequestKingCandidates, [](CommandContext& c) -> core::Status {
    auto election = Election(c.world);
    if (!election) return core::Fail(election.error());
    ElectionReply(c, SubFunc::kCB_KingCandidates, election.value());
    return {};
  });
  table.Register(Func::kSendKingVote, [now](CommandContext& c) -> core::Status {
    const int32_t rank = c.Int("rank");
    auto election = Election(c.world);
    if (!election) return core::Fail(election.error());
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    Value& a = account.value();
    const int64_t t = now();
    Value* candidate = nullptr;
    // The pointer leads into the loaded election, so the votes added through it are part of what
    // SaveRecord stores below.
    for (Value& row : election.value().AsMap().Get("candidates")->AsList())
      if (IntOf(row, "rank") == rank) candidate = &row;
    const Value* again = Nested(a, acc::times).Get(arena::kVoteAgain);
    const int64_t againAt = again ? net::DynNetObject::ToInt(*again).value_or(0) : 0;
    // The null test must stay first, as the camp comparison reads the candidate. A vote also needs
    // the level, a candidate of the voter's own camp, an open voting time and the wait since the
    // last vote to be over.
    if (!candidate || IntOf(a, acc::LV) < arena::kVoteLevel || IntOf(*candidate, "camp") != IntOf(a, "campSide") ||
        !arena::KingVoteOpen(t) || againAt - t >= 1) {
      core::Logger::LogWarning("game server: king vote refused for player " + std::to_string(c.playerId));
      c.Error(kRetArenaNotDue);
      return {};
    }
    // One vote command may add several votes, as the number depends on the voter's level.
    candidate->AsMap().Set("votes", Value(IntOf(*candidate, "votes") + arena::KingVotes(IntOf(a, acc::LV))));
    SetNested(a, acc::times, arena::kVoteAgain, arena::NextKingVote(t));
    // The election is saved first. If that fails, the time of the next vote is not stored and the
    // player can vote again.
    if (auto saved = c.world.SaveRecord(kWorldOwner, kElectionKind, election.value()); !saved) return saved;
    if (auto saved = SaveAccount(c, a, {}); !saved) return saved;
    // The vote's answer has no handler: it is sent all the same (it closes the waiting panel), then the lists.
    c.Reply(Table({{"func", Value(kKingFamily)}, {"subFunc", Value(5104)}}));
    ElectionReply(c, SubFunc::kCB_KingCandidatesRefresh, election.value());
    return {};
  });
  table.Register(Func::kRequestKingCommand5104, [](CommandContext& c) -> core::Status {
    c.Reply(Table({{"func", Value(kKingFamily)}, {"subFunc", Value(5105)}}));
    return {};
  });
  table.Register(Func::kRequestKingCandidatesRefresh, [](CommandContext& c) -> core::Status {
    auto election = Election(c.world);
    if (!election) return core::Fail(election.error());
    ElectionReply(c, SubFunc::kCB_KingCandidatesRefresh, election.value());
    return {};
  });
}

// Creates the one Arena that the arena handlers, fight mode 2 and the king commands share.
// `fights` must not be null, since the mode is registered on it straight away.
void RegisterPvpCommands(CommandTable& table, std::shared_ptr<CsvFolderTables> tables,
                         std::shared_ptr<ServerFights> fights, std::function<int64_t()> now) {
  auto arena = std::make_shared<Arena>(std::move(tables), std::move(now));
  // Wraps a void member function as a command handler. The members answer errors themselves
  // through c.Error, so the wrapper returns OK in each case; the shared_ptr copy keeps the arena
  // alive.
  auto on = [&](int32_t func, void (Arena::*handler)(CommandContext&)) {
    table.Register(func, [arena, handler](CommandContext& c) -> core::Status {
      ((*arena).*handler)(c);
      return {};
    });
  };
  on(Func::kRequestArenaList, &Arena::List);
  on(Func::kRequestArenaWorship, &Arena::Worship);
  on(Func::kRequestArenaDeclaration, &Arena::Declaration);
  on(Func::kRequestArenaTopList, &Arena::TopList);
  on(Func::kRequestArenaScoreReward, &Arena::ScoreReward);
  on(Func::kRequestArenaRankReward, &Arena::RankReward);
  on(Func::kRequestArenaHistory, &Arena::History);
  on(Func::kRequestArenaBuyChallenges, &Arena::BuyChallenges);
  on(Func::kRequestArenaClearCooldown, &Arena::ClearCooldown);
  on(Func::kRequestPlayerDetail, &Arena::PlayerDetail);
  fights->RegisterMode(2, arena->ChallengeMode(fights));
  // `now` was moved into the arena above and is no longer usable here, so the king commands read
  // the clock through the arena.
  RegisterKingCommands(table, [arena] { return arena->Now(); });
}

}  // namespace devstack
