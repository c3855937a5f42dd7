// The game server's draws, wheels and vote: each command checks and takes its price first, then draws from the
// stack's stream over the client's own tables (the pools the player is shown), saves and answers.
#include "devstack/LotteryCommands.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Logger.h"
#include "devstack/ActivityCommands.h"
#include "devstack/Chat.h"
#include "devstack/CommandHelpers.h"
#include "devstack/GameWorld.h"
#include "devstack/Holdings.h"
#include "devstack/HomeCommands.h"
#include "devstack/SqlStatement.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/LotteryRules.h"
#include "game/rules/StageRules.h"

namespace devstack {

namespace {

using core::Value;
namespace lr = game::rules::lottery;
namespace acc = game::rules::account;
namespace gk = game::rules::general;

// Runs the draws, two prize wheels and a vote over the players' accounts and activity records.
// Keep goes ahead of each command and brings day counters, wheel period and vote phase up to date,
// so the handlers can rely on them. A handler then checks, takes the price in memory, draws random
// numbers, saves the activity record and the holdings, and replies last. Refusals leave before the
// first save. Handlers share one random source behind a lock and one serial counter; the rest of
// their state is loaded anew for each call.
constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_GeneralSystem;
constexpr int32_t kVoteFamily = game::rules::ReplyFunc::kCB_VoteSystem;
constexpr int32_t kDrawReply = 4002, kWheelReply = 4046, kFortuneReply = 4053, kVoteInfoReply = 5502, kVoteReply = 5504,
                  kVoteBuyReply = 5506;
// The buyType values of VoteBuy's reply: 2 when the general joined, 3 when it was already held and
// came as pieces.
constexpr int32_t kBoughtGeneral = 2, kBoughtPieces = 3;
constexpr int32_t kWheelBroadcast = 8, kFortuneBroadcast = 9;
constexpr int32_t kGoldReward = game::rules::kRewardDiamonds;
constexpr std::string_view kFortunePool = "fortuneWheelPool";
// The fortune wheel's prize pool in diamonds. Each paid or free spin adds the step before the
// prize is settled, so a first spin that wins pays 5020, and a win on the eleventh pays 5000 + 11
// x 20 = 5220.
constexpr int32_t kFortunePoolStart = 5000, kFortunePoolStep = 20;
// Multiplied by how many digits are alike: 10 points for none, 20 for a pair, 30 for three.
constexpr int32_t kFortuneScorePerSpin = 10;
constexpr int32_t kChangeCounters = 33;
// The account's game day of the lottery's daily counts, and the vote round its votes and buys belong to.
constexpr std::string_view kLotteryDay = "lotteryDay", kVoteRound = "voteRound";
// The counters RollOver sets back to 0 on a new game day. A daily counter missing from this list
// would keep counting across days.
constexpr int32_t kDailyEntries[] = {lr::entry::luckyWheelUses, lr::entry::vipHalfUsed, lr::entry::firstTenUsed,
                                     lr::entry::fortuneWheelUses};
// A world with no instance of the fortune wheel or the vote gets one from the server's opening: the wheel for the
// activities' default days, the vote for three days (a day per phase).
constexpr int64_t kDefaultVoteDays = 3;

// An id of 0 means that nothing was picked; Pick returns such an entry when no weight can be hit,
// and Draw tests for it.
struct PoolEntry {
  int32_t id = 0, count = 0, weight = 0;
  int32_t row = 0;  // the pool row, which decides the entry's kind
};
// An entry of a general row, for a general the guide, the limited draw or a vote names.
constexpr int32_t kGeneralRow = 0;
std::string Key(int64_t n) {
  return std::to_string(n);
}
std::string NameOf(const Value& account) {
  const Value* v = account.IsMap() ? account.AsMap().Get(acc::nickName) : nullptr;
  return v && v->IsString() ? v->AsString() : std::string();
}
// Daily counters and the lasting entries read by Entry live in two separate maps of the account,
// both keyed by the entry number as decimal text. Only the daily ones are cleared by RollOver.
int32_t DailyCounter(Value& account, int32_t entry) {
  return NestedInt(account, acc::dailyCounters, Key(entry));
}
void SetDaily(Value& account, int32_t entry, int64_t value) {
  Nested(account, acc::dailyCounters).Set(Key(entry), Value(static_cast<int32_t>(value)));
}
int32_t Entry(Value& account, int32_t entry) {
  return NestedInt(account, acc::values, Key(entry));
}
// Stores 32 bits although it takes 64, so Unix times such as the free draws' next moments must fit
// an int32_t.
void SetEntry(Value& account, int32_t entry, int64_t value) {
  Nested(account, acc::values).Set(Key(entry), Value(static_cast<int32_t>(value)));
}

// The player's activity record as a mutable table (an empty one when the world has none).
core::Result<Value> LoadEvent(CommandContext& c) {
  // The result is a deep copy, so edits reach the world only through SaveEvent. A player without
  // the record gets a Value that is not a map, which callers test or replace before writing to it.
  auto event = c.world.Record(c.playerId, kind::HuoDong);
  if (!event) return core::Fail(event.error());
  return event.value().IsMap() ? event.value().CloneDeep() : Value();
}
core::Status SaveEvent(CommandContext& c, const Value& event) {
  // Without a record there is nothing to save, so this counts as success. Otherwise the record is
  // stored first and then queued for the client.
  if (!event.IsMap()) return {};
  if (auto saved = c.world.SaveRecord(c.playerId, kind::HuoDong, event); !saved) return saved;
  c.UpdateRecord(kind::HuoDong, event);
  return {};
}
// Reads 0 when the player has no activity record, so callers need no separate test. The entry
// reader below does the same for nested fields.
int32_t EventInt(const Value& event, std::string_view field) {
  return event.IsMap() ? IntOf(event, field) : 0;
}
int32_t EventEntry(Value& event, std::string_view field, std::string_view entry) {
  return event.IsMap() ? NestedInt(event, field, entry) : 0;
}

// Every player's account (for the vote counts, which are the server's).
std::vector<Value> AllAccounts(CommandContext& c) {
  // Accounts whose record cannot be read or is not a map are left out of the tally without an
  // error.
  std::vector<int64_t> players;
  SqlStatement s(c.world.Database(), "SELECT player_id FROM players ORDER BY player_id");
  while (s.Step() == SQLITE_ROW) players.push_back(s.Int(0));
  std::vector<Value> out;
  for (int64_t p : players)
    if (auto a = c.world.Record(p, kind::Account); a && a.value().IsMap()) out.push_back(a.value());
  return out;
}

// One instance serves all lottery commands and is shared by their handlers. Only the random source
// and the serial change between calls.
class Lottery {
 public:
  Lottery(std::shared_ptr<const CsvFolderTables> tables, std::function<int64_t()> now, std::function<uint64_t()> draw,
          std::shared_ptr<Chat> chat)
      : tables_(std::move(tables)), now_(std::move(now)), draw_(std::move(draw)), chat_(std::move(chat)) {
    // The generator sits behind a shared pointer so that copies of the function go on in the same
    // stream; a copied generator would repeat its numbers.
    if (!draw_) draw_ = [random = std::make_shared<std::mt19937_64>(std::random_device{}())] { return (*random)(); };
  }

  // Ahead of every command and of the login's sync: the game day's rollover of the lottery's daily counts and of
  // the free coin draws left, and the fortune wheel's period and the vote's phases as the schedule has them.
  core::Status Keep(CommandContext& c) {
    // The clock is read once, so the day, the schedule and the vote phase are all judged at the
    // same moment.
    const int64_t now = now_();
    // Comes before the activity record is looked at, so the daily counts also roll over for a
    // player who has no such record.
    if (auto rolled = RollOver(c, now); !rolled) return rolled;
    auto loaded = LoadEvent(c);
    if (!loaded) return core::Fail(loaded.error());
    if (!loaded.value().IsMap()) return {};
    auto running = RunningActivities(c.world, now);
    if (!running) return core::Fail(running.error());
    for (int32_t k : {lr::kFortuneWheelKind, lr::kVoteKind})
      if (auto seeded = SeedDefault(c, k, running.value()); !seeded) return seeded;
    // Read again because SeedDefault may just have added an instance that the first list does not
    // hold.
    running = RunningActivities(c.world, now);
    if (!running) return core::Fail(running.error());
    auto find = [&](int32_t k) -> const ActivityInstance* {
      for (const ActivityInstance& i : running.value())
        if (i.kind == k) return &i;
      return nullptr;
    };
    // The loaded record stays untouched as the base for the comparison at the end.
    Value event = loaded.value().CloneDeep();
    if (const ActivityInstance* wheel = find(lr::kFortuneWheelKind)) {
      Nested(event, lr::fortuneWheelPeriod).Set("0", Value(static_cast<int32_t>(wheel->start)));
      Nested(event, lr::fortuneWheelPeriod).Set("1", Value(static_cast<int32_t>(wheel->end)));
    }
    const ActivityInstance* vote = find(lr::kVoteKind);
    const lr::VotePhases phases = vote ? lr::VotePhasesOf(vote->start, vote->end) : lr::VotePhases{};
    if (vote) {
      // Phase later reads these three ends, so the vote commands see the schedule as it was
      // written here, ahead of them in the same request.
      Nested(event, votefield::giftPeriod).Set("1", Value(static_cast<int32_t>(phases.giftEnd)));
      Nested(event, votefield::votePeriod).Set("1", Value(static_cast<int32_t>(phases.voteEnd)));
      Nested(event, votefield::resultPeriod).Set("1", Value(static_cast<int32_t>(phases.resultEnd)));
    }
    // An end belongs to the next phase: at now == giftEnd the voting is already open. Once
    // resultEnd is reached, or with no vote running, the phase is -1.
    const int32_t phase = !vote                    ? -1
                          : now < phases.giftEnd   ? 0
                          : now < phases.voteEnd   ? 1
                          : now < phases.resultEnd ? 2
                                                   : -1;
    // Both flags are written on each pass, so they fall back to 0 when their phase is over. The
    // gift list is likewise emptied outside the gift phase.
    event.AsMap().Set(votefield::voteState, Value(phase == 1 ? 1 : 0));
    event.AsMap().Set(votefield::voteResultState, Value(phase == 2 ? 2 : 0));
    event.AsMap().Set(votefield::giftIds, phase == 0 && vote ? IntList(vote->rewards) : Value::MakeList());
    // A new round's gifts can be bought again.
    if (vote && IntOf(event, kVoteRound) != vote->start) {
      // The round is known by its start time. Storing it right after the erase makes this happen
      // once per round; otherwise claimed gifts would be forgotten on the next command.
      event.AsMap().Erase(votefield::giftClaimed);
      SetInt(event, kVoteRound, vote->start);
    }
    if (vote)
      if (auto reset = StartVoteRound(c, vote->start); !reset) return reset;
    // This runs ahead of each command, so an unchanged record is neither saved nor sent. Comparing
    // the two as text covers nested fields as well.
    if (ReplyText(event) == ReplyText(loaded.value())) return {};
    return SaveEvent(c, event);
  }

  // 4001 {"pmilkType","pmilkCount"}: paid by the free draw, tokens, coins or gold in that order, then drawn.
  core::Status Draw(CommandContext& c) {
    const int32_t drawKind = c.Int("pmilkType"), count = c.Int("pmilkCount");
    // The comma form sends the error code and then returns an ok Status: a refusal is an answer to
    // the player, while core::Fail is kept for a failing world or record.
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (drawKind < lr::kCoinDraw || drawKind > lr::kLimitedDraw) return c.Error(kRetDrawBadKind), core::Status{};
    if (count != 1 && count != 10) return c.Error(kRetDrawBadCount), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    auto loaded = LoadEvent(c);
    if (!loaded) return core::Fail(loaded.error());
    Value event = std::move(loaded.value());
    const int64_t now = now_();
    int32_t featured = 0;
    if (drawKind == lr::kLimitedDraw) {
      // The limited draw needs a row in the player's activity record and an end that lies after
      // now. The general it features comes from that row's showMainIcon column and must resolve as
      // a general.
      const int32_t row = EventInt(event, lr::limitedDrawRow);
      if (row < 1 || EventEntry(event, lr::limitedDrawPeriod, "1") <= now)
        return c.Error(kRetDrawNoLimited), core::Status{};
      featured = static_cast<int32_t>(Tables().GetInt(game::rules::activity::ST_HuoDongSystemReward, Key(row),
                                                      game::rules::activity::column::showMainIcon));
      if (!IsGeneral(featured)) return c.Error(kRetDrawNoLimited), core::Status{};
    }
    // Built before Pay, so an empty pool is refused while nothing has been taken yet.
    const std::vector<PoolEntry> pool = Pool(drawKind);
    const int32_t recruit = drawKind == lr::kGoldDraw && count == 1 ? GuideRecruit(h) : 0;
    if (pool.empty()) return c.Error(kRetDrawNoPool), core::Status{};
    bool eventChanged = false;
    // The last refusal of a draw. From here on only a failing record can stop it, so later checks
    // that refuse belong above this line.
    if (!Pay(c, h, event, drawKind, count, now, eventChanged)) return c.Error(kRetDrawUnpaid), core::Status{};

    Value& a = h.account();
    Value results = Value::MakeList();
    std::set<int32_t> drawnGenerals;
    // -1 tells the client that no draw of the run was a guaranteed one. `added` keeps the last
    // milestone item reached, 0 for none.
    int32_t position = -1, added = 0;
    const uint64_t serial = ++serial_;
    for (int32_t i = 0; i < count; ++i) {
      bool top = false;
      // Coin draws have no draw counter, no luck and no guaranteed general.
      if (drawKind != lr::kCoinDraw) {
        const bool gold = drawKind == lr::kGoldDraw;
        const int32_t drawsEntry = gold ? lr::entry::goldDraws : lr::entry::limitedDraws;
        const int32_t luckEntry = gold ? lr::entry::goldLuck : lr::entry::limitedLuck;
        const int32_t made = Entry(a, drawsEntry) + 1;
        SetEntry(a, drawsEntry, made);
        int32_t luck = std::min(lr::kLuckFull, Entry(a, luckEntry) + lr::kLuckPerDraw);
        // A draw is guaranteed when its running number divides by 10 or when luck is full. With 7
        // draws made before, a ten-run covers numbers 8 to 17 and its third draw, number 10, is
        // the guaranteed one. Ten draws in a row therefore contain at least one.
        top = made % 10 == 0 || luck >= lr::kLuckFull;
        // Only full luck is spent. A guarantee that comes from the draw number alone leaves the
        // gathered luck as it is.
        if (luck >= lr::kLuckFull) luck = 0;
        SetEntry(a, luckEntry, luck);
        // Milestone items exist for gold draws only and come on top of the drawn entry. They are
        // looked up by the total number of draws, not by the position in this run.
        if (gold)
          if (const int32_t milestone = lr::MilestoneReachedAt(made); milestone != 0) {
            h.ChangeItem(milestone, 1);
            added = milestone;
          }
      }
      PoolEntry picked;
      // The guide's recruit goes ahead of both guarantee and chance, though the counters above
      // have already moved on for this draw.
      if (recruit != 0) {
        picked = {recruit, 1, 1, kGeneralRow};
      } else if (top && featured != 0) {
        picked = {featured, 1, 1, kGeneralRow};
      } else {
        // A guaranteed draw chooses among the pool's general rows. If they hold nothing that can
        // be picked, the id is 0 and the whole pool is used, at the cost of one more number from
        // the random source.
        picked = Pick(top ? Generals(pool) : pool);
        if (picked.id == 0) picked = Pick(pool);
      }
      // Keeps the first guaranteed position only, counted from 0.
      if (top && position < 0) position = i;
      auto given = Give(h, picked, drawnGenerals);
      if (!given) return core::Fail(given.error());
      Value record = std::move(given.value());
      // Gives each result an identity of its own, such as "pmilk,4,0" for the first result of the
      // fourth draw command. The serial starts over with the process.
      record.AsMap().Set("RPCNetID", Value("pmilk," + Key(static_cast<int64_t>(serial)) + "," + Key(i)));
      results.AsList().push_back(std::move(record));
    }
    h.AccountChanged(kChangeCoins);
    h.AccountChanged(kChangeDiamonds);
    // Pay sets this flag only when a discounted ten-run was counted in the activity record; other
    // draws leave that record alone.
    if (eventChanged)
      if (auto saved = SaveEvent(c, event); !saved) return saved;
    if (auto s = h.Commit(); !s) return s;
    // Counts the single draws, so a ten-run moves the quest by 10. It stands after Commit, where
    // the draw can no longer be refused.
    c.CountQuest(game::rules::activity::kDrawsEvent, count);
    ReplyWith(c, kFamily, kDrawReply,
              {{"result", Value(0)},
               {"pmilkType", Value(drawKind)},
               {"pmilkCount", Value(count)},
               {"pmilkPos", Value(position)},
               {"addItemId", Value(added)},
               {"NetGroup", results}});
    return {};
  }

  // 4045 {"lotteryType"}: 0 opens the wheel; 1 spins once (free while the day's counter is 0, else a token), 10
  // spins ten times for ten tokens.
  core::Status Wheel(CommandContext& c) {
    const int32_t type = c.Int("lotteryType");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (type != 0 && type != 1 && type != lr::kMaxSpinRun) return c.Error(kRetWheelBadType), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    auto loaded = LoadEvent(c);
    if (!loaded) return core::Fail(loaded.error());
    Value event = std::move(loaded.value());
    // A player without the record gets an empty map here, since the spin below writes the prize
    // pool into it.
    if (!event.IsMap()) event = Value::MakeMap();
    int32_t pool = EventInt(event, kLuckyWheelPool);
    // A missing or spent pool starts at its opening value. The pool is kept in the player's own
    // activity record, so it grows with that player's spins alone.
    if (pool <= 0) pool = kLuckyWheelPoolStart;
    Value& a = h.account();
    if (type == 0) {
      ReplyWith(c, kFamily, kWheelReply,
                {{"lotteryType", Value(0)},
                 {"oneGMoney", Value(1)},
                 {"tenGMoney", Value(lr::kMaxSpinRun)},
                 {"sumGMoney", Value(pool)}});
      return {};
    }
    const int32_t uses = DailyCounter(a, lr::entry::luckyWheelUses);
    // Only the single spin can be free, and only while today's counter is 0. A ten-run costs its
    // ten tokens even on a fresh day.
    const bool free = type == 1 && uses < 1;
    if (!free) {
      if (h.Held(lr::kWheelToken) < type) return c.Error(kRetWheelNoTokens), core::Status{};
      h.ChangeItem(lr::kWheelToken, -type);
    }
    // Adds the whole run. A ten-run moves the counter from 0 to 10, so a single spin later that
    // day needs a token.
    SetDaily(a, lr::entry::luckyWheelUses, uses + type);
    std::vector<int32_t> weights, items, counts;
    const net::CsvTable* table = Tables().Table(lr::ST_LotteryReward);
    // Slots are numbered from 1 without gaps; reading stops at the first missing row, so rows
    // behind a gap would never be drawn.
    for (int32_t slot = 1; table && table->HasRow(Key(slot)); ++slot) {
      items.push_back(static_cast<int32_t>(Tables().GetInt(lr::ST_LotteryReward, Key(slot), "item")));
      counts.push_back(static_cast<int32_t>(Tables().GetInt(lr::ST_LotteryReward, Key(slot), "count")));
      // A slot without an item gets weight 0 instead of being left out, so index k in all three
      // lists still stands for slot k + 1.
      weights.push_back(
          items.back() == 0 ? 0 : static_cast<int32_t>(Tables().GetInt(lr::ST_LotteryReward, Key(slot), "weight")));
    }
    std::vector<int32_t> slots, nums;
    std::vector<std::string> broadcasts;
    for (int32_t spin = 0; spin < type; ++spin) {
      auto k = lr::WeightedPick(weights, Next());
      // Reached when no slot has a weight, for instance with an empty table. The tokens were taken
      // only in memory, so returning here costs the player nothing.
      if (!k) return c.Error(kRetServerError), core::Status{};
      const int32_t item = items[*k];
      int32_t amount = counts[*k];
      // The pool grows before the slot is judged, so a winning spin is paid its own step too.
      // After a win it starts over, and the remaining spins of the run build on the fresh pool.
      pool += kLuckyWheelPoolStep;
      if (item == lr::kWheelSpecialItem) {
        amount = pool;
        h.GiveReward(kGoldReward, amount);
        // Collected here and sent only after both saves, so a win that could not be stored is not
        // announced.
        broadcasts.push_back(NameOf(a) + " 在幸运转盘中赢得奖池 " + Key(amount) + " 元宝");
        pool = kLuckyWheelPoolStart;
      } else {
        h.GiveReward(item, amount);
      }
      // The client counts slots from 1, the lists from 0.
      slots.push_back(*k + 1);
      nums.push_back(amount);
    }
    event.AsMap().Set(kLuckyWheelPool, Value(pool));
    h.AccountChanged(kChangeDiamonds);
    // The new pool and the prizes are both written before the reply, so the client is never told
    // of a win that was not stored.
    if (auto saved = SaveEvent(c, event); !saved) return saved;
    if (auto s = h.Commit(); !s) return s;
    ReplyWith(c, kFamily, kWheelReply,
              {{"lotteryType", Value(type)},
               {"getIds", IntList(slots)},
               {"getNums", IntList(nums)},
               {"useFreeItemCount", Value(DailyCounter(a, lr::entry::luckyWheelUses))},
               {"sumGMoney", Value(pool)}});
    if (chat_)
      for (const std::string& text : broadcasts) chat_->Broadcast(c, kWheelBroadcast, text);
    return {};
  }

  // 4052 {"modeType"}: 0 opens the wheel; 1 spins free once a day, else on ticket 3460; 2 on ticket 3461. The three
  // digits are drawn 1..7; three alike pay ST_BoeingReward row 1, two alike row 2, none row 3.
  core::Status Fortune(CommandContext& c) {
    const int32_t mode = c.Int("modeType");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (mode < 0 || mode > 2) return c.Error(kRetFortuneBadMode), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    auto loaded = LoadEvent(c);
    if (!loaded) return core::Fail(loaded.error());
    Value event = std::move(loaded.value());
    if (!event.IsMap()) event = Value::MakeMap();
    int32_t pool = EventInt(event, kFortunePool);
    if (pool <= 0) pool = kFortunePoolStart;
    // Captures the pool by reference: the reply after a spin shows the pool as the spin left it,
    // which is the opening value again after a win.
    auto answer = [&](int32_t number, const std::vector<int32_t>& ids, const std::vector<int32_t>& nums) {
      ReplyWith(c, kFamily, kFortuneReply,
                {{"modeType", Value(mode)},
                 {"getNum", Value(number)},
                 {"getItemIds", IntList(ids)},
                 {"getItemNums", IntList(nums)},
                 {"sumGMoney", Value(pool)}});
    };
    if (mode == 0) return answer(0, {}, {}), core::Status{};
    Value& a = h.account();
    const int32_t uses = DailyCounter(a, lr::entry::fortuneWheelUses);
    // The counter is shared by both modes. A spin on the second ticket also raises it, so the free
    // spin of mode 1 is then gone for the day.
    if (mode == 1 && uses < 1) {
      SetDaily(a, lr::entry::fortuneWheelUses, uses + 1);
    } else {
      const int32_t ticket = mode == 1 ? lr::kFortuneTicket1 : lr::kFortuneTicket2;
      if (h.Held(ticket) < 1) return c.Error(kRetFortuneNoTicket), core::Status{};
      h.ChangeItem(ticket, -1);
      SetDaily(a, lr::entry::fortuneWheelUses, uses + 1);
    }
    int32_t d[3];
    // The remainder lies in 0..6, so each digit is 1..7 and the number below reads them from left
    // to right: 3, 5, 3 become 353.
    for (int32_t& digit : d) digit = static_cast<int32_t>(Next() % 7) + 1;
    const int32_t number = d[0] * 100 + d[1] * 10 + d[2];
    // Counts equal digits in whatever position: 353 has its first and last alike and gives 2, 777
    // gives 3, 123 gives 1. The reward rows run the other way, so 3 alike reads row 1 and none
    // alike reads row 3.
    const int32_t alike = d[0] == d[1] && d[1] == d[2] ? 3 : (d[0] == d[1] || d[1] == d[2] || d[0] == d[2] ? 2 : 1);
    const std::string row = Key(alike == 3 ? 1 : (alike == 2 ? 2 : 3));
    std::vector<int32_t> ids, nums;
    for (int64_t v : Tables().GetIntList(lr::ST_BoeingReward, row, "getItemIds"))
      ids.push_back(static_cast<int32_t>(v));
    for (int64_t v : Tables().GetIntList(lr::ST_BoeingReward, row, "getItemNums"))
      nums.push_back(static_cast<int32_t>(v));
    // Ids and counts are paired by position. Cutting both to the shorter length keeps the payout
    // loop from reading past the end of one of them.
    const size_t common = std::min(ids.size(), nums.size());
    ids.resize(common), nums.resize(common);
    std::vector<std::string> broadcasts;
    pool += kFortunePoolStep;
    if (alike == 3) {
      // The pool joins the row's prizes as one more reward, so the same loop pays it and the reply
      // lists it.
      ids.push_back(kGoldReward);
      nums.push_back(pool);
      broadcasts.push_back(NameOf(a) + " 在天机轮中转出 " + Key(number) + "，赢得 " + Key(pool) + " 元宝");
      pool = kFortunePoolStart;
    }
    for (size_t k = 0; k < ids.size(); ++k) h.GiveReward(ids[k], nums[k]);
    SetEntry(a, lr::entry::fortuneScore, Entry(a, lr::entry::fortuneScore) + kFortuneScorePerSpin * alike);
    event.AsMap().Set(kFortunePool, Value(pool));
    h.AccountChanged(kChangeDiamonds);
    if (auto saved = SaveEvent(c, event); !saved) return saved;
    if (auto s = h.Commit(); !s) return s;
    answer(number, ids, nums);
    if (chat_)
      for (const std::string& text : broadcasts) chat_->Broadcast(c, kFortuneBroadcast, text);
    return {};
  }

  // 5501: the phase, the candidates (voting) or winners (results) with their counts, and the leading rows.
  core::Status VoteInfo(CommandContext& c) {
    auto loaded = LoadEvent(c);
    if (!loaded) return core::Fail(loaded.error());
    // Phase reads the ends Keep stored just before. The counts and leaders are worked out and sent
    // in each phase, but the candidate lists stay empty outside voting and results.
    const int32_t phase = Phase(loaded.value());
    const std::map<int32_t, int32_t> counts = VoteCounts(c);
    const std::vector<int32_t> leaders = Leaders(counts);
    std::vector<int32_t> ids, nums;
    if (phase == 1)
      for (int32_t row = 1; row <= MaxCandidate(); ++row) ids.push_back(row);
    // The first two leaders are the winners, one of each tier. A tier without votes holds 0 and is
    // left out, so the list may have fewer than two rows.
    if (phase == 2)
      for (int32_t k = 0; k < 2; ++k)
        if (leaders[k] > 0) ids.push_back(leaders[k]);
    for (int32_t row : ids) nums.push_back(counts.count(row) ? counts.at(row) : 0);
    ReplyWith(c, kVoteFamily, kVoteInfoReply,
              {{"touPiaoType", Value(phase)},
               {"touPiaoIds", IntList(ids)},
               {"touPiaoCounts", IntList(nums)},
               {"maxTouPiaoId1", Value(leaders[0])},
               {"maxTouPiaoId2", Value(leaders[1])},
               {"maxTouPiaoId3", Value(leaders[2])},
               {"maxTouPiaoId4", Value(leaders[3])}});
    return {};
  }

  // 5503 {"touPiaoId","touPiaoItemId"}: in the voting phase, one vote per tier for an open candidate.
  core::Status Vote(CommandContext& c) {
    const int32_t row = c.Int("touPiaoId"), general = c.Int("touPiaoItemId");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    auto loaded = LoadEvent(c);
    if (!loaded) return core::Fail(loaded.error());
    if (Phase(loaded.value()) != 1) return c.Error(kRetVoteWrongPhase), core::Status{};
    // The command names both a table row and a general. They must belong together, so neither can
    // be swapped for another.
    if (!IsCandidate(row, general)) return c.Error(kRetVoteBadCandidate), core::Status{};
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    Value& a = account.value();
    // The votes are packed into a single number. The rule gets the old number, the new row with
    // its tier and the tier of the first row already voted for; no result means that this vote
    // cannot be added.
    const int32_t old = Entry(a, lr::entry::votes);
    const std::vector<int32_t> voted = lr::VotedRows(old);
    const auto next = lr::VoteAfter(old, row, Tier(row), voted.empty() ? 0 : Tier(voted[0]));
    if (!next) return c.Error(kRetVoteCast), core::Status{};
    SetEntry(a, lr::entry::votes, *next);
    // Saved before the count below, which reads the accounts back from the world. In the other
    // order the reply would miss the vote just cast.
    if (auto saved = SaveAccount(c, a, Changes({kChangeCoins})); !saved) return saved;
    const std::map<int32_t, int32_t> counts = VoteCounts(c);
    std::vector<int32_t> ids, nums;
    for (int32_t r = 1; r <= MaxCandidate(); ++r) {
      ids.push_back(r);
      nums.push_back(counts.count(r) ? counts.at(r) : 0);
    }
    const std::vector<int32_t> leaders = Leaders(counts);
    ReplyWith(c, kVoteFamily, kVoteReply,
              {{"touPiaoItemId", Value(general)},
               {"touPiaoId", Value(row)},
               {"maxTouPiaoId", Value(leaders[Tier(row) == 1 ? 0 : 1])},
               {"oldTouPiaoFlag", Value(old)},
               {"newTouPiaoFlag", Value(*next)},
               {"touPiaoCounts", IntList(nums)},
               {"touPiaoIds", IntList(ids)}});
    return {};
  }

  // 5505 {"buyId","buyItemId"}: in the results phase, a winning row not bought yet, for its diamonds.
  core::Status VoteBuy(CommandContext& c) {
    const int32_t row = c.Int("buyId"), general = c.Int("buyItemId");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    auto loaded = LoadEvent(c);
    if (!loaded) return core::Fail(loaded.error());
    if (Phase(loaded.value()) != 2) return c.Error(kRetVoteWrongPhase), core::Status{};
    // Unlike a vote, a purchase does not ask whether the general can be recruited now; winning the
    // vote is what counts.
    if (!IsCandidate(row, general, false)) return c.Error(kRetVoteBadCandidate), core::Status{};
    const std::vector<int32_t> leaders = Leaders(VoteCounts(c));
    // A tier without votes has 0 as its leader. No row can match that, because IsCandidate has
    // already required a row of at least 1.
    if (row != leaders[0] && row != leaders[1]) return c.Error(kRetVoteNotWinner), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    Value& a = h.account();
    const int32_t mask = static_cast<int32_t>(Tables().GetInt(lr::ST_TouPiao, Key(row), "mask"));
    const int32_t bought = Entry(a, lr::entry::voteBought);
    // Each candidate row has a bit of its own in the bought flag, named by the table's mask
    // column, so a row can be bought once per round. StartVoteRound clears the flag.
    if (game::rules::activity::Bit(bought, mask)) return c.Error(kRetVoteBought), core::Status{};
    const int64_t price = Tables().GetInt(lr::ST_TouPiao, Key(row), "gmoney");
    // Stands after the other refusals, since it is the step that takes the price.
    if (!TakeDiamonds(a, price)) return c.Error(kRetVoteNoDiamonds), core::Status{};
    // Shifts in unsigned arithmetic, where bit 31 is a plain bit too. With a flag of 1 and mask 2
    // the new flag is 1 | 4 = 5.
    const int32_t newFlag = static_cast<int32_t>(static_cast<uint32_t>(bought) | (1u << (mask % 32)));
    SetEntry(a, lr::entry::voteBought, newFlag);
    int32_t type = kBoughtGeneral, pieces = 0, stars = 0;
    // A general can be held only once, so its owner gets the row's count in pieces, kept within
    // 1..9999; the lower bound means that a paid purchase gives at least one.
    if (h.General(general)) {
      type = kBoughtPieces;
      pieces = static_cast<int32_t>(std::clamp<int64_t>(Tables().GetInt(lr::ST_TouPiao, Key(row), "count"), 1, 9999));
      h.ChangeItem(general, pieces);
    } else {
      Value record = NewGeneralRecord(general);
      // Read before the record is moved into the holdings; afterwards it can no longer be relied
      // on.
      stars = IntOf(record, gk::starValue);
      if (auto s = h.AddGeneral(std::move(record)); !s) return s;
    }
    h.AccountChanged(kChangeDiamonds);
    if (auto s = h.Commit(); !s) return s;
    ReplyWith(c, kVoteFamily, kVoteBuyReply,
              {{"buyId", Value(row)},
               {"buyItemId", Value(general)},
               {"buyType", Value(type)},
               {"suiPian", Value(pieces)},
               {"shengXing", Value(stars)},
               {"shengPin", Value(0)},
               {"newBuyFlag", Value(newFlag)}});
    return {};
  }

  // The pool of a draw kind: every entry of ST_PmilkLst rows kind_0 .. kind_4 with its count, weight and row; an
  // entry that is no row of its kind's tables is left out, logged.
  std::vector<PoolEntry> Pool(int32_t drawKind) const {
    std::vector<PoolEntry> out;
    for (int32_t row = 0; row < lr::kPoolRows; ++row) {
      const std::string key = lr::PoolRowKey(drawKind, row);
      const auto ids = Tables().GetIntList(lr::ST_PmilkLst, key, "itemIDs");
      const auto counts = Tables().GetIntList(lr::ST_PmilkLst, key, "itemLv");
      const auto weights = Tables().GetIntList(lr::ST_PmilkLst, key, "weights");
      // The three lists are parallel. With unequal lengths an id could get the weight of another,
      // so the whole row is skipped; it is logged only if it has ids at all.
      if (ids.size() != weights.size() || ids.size() != counts.size()) {
        if (!ids.empty()) core::Logger::LogError("draw pool " + key + ": itemIDs, itemLv and weights differ in length");
        continue;
      }
      for (size_t k = 0; k < ids.size(); ++k) {
        // An entry without a positive weight could not be drawn, so it is dropped before its id is
        // checked.
        if (weights[k] <= 0) continue;
        const auto id = static_cast<int32_t>(ids[k]);
        if (!lr::EntryResolves(*lr::PoolEntryKindOf(row), id, Cell())) {
          core::Logger::LogError("draw pool " + key + ": entry " + Key(id) + " is no row of its kind's tables");
          continue;
        }
        out.push_back({id, static_cast<int32_t>(counts[k]), static_cast<int32_t>(weights[k]), row});
      }
    }
    return out;
  }

 private:
  const CsvFolderTables& Tables() const { return *tables_; }
  // Tells a missing row from an empty cell: no table or no row gives nullopt, a row whose cell
  // cannot be read gives 0. The entry check relies on this to find out whether an id exists.
  lr::TableCell Cell() const {
    return [this](std::string_view table, int32_t id, std::string_view column) -> std::optional<int64_t> {
      const net::CsvTable* t = Tables().Table(table);
      if (!t || !t->HasRow(Key(id))) return std::nullopt;
      const auto value = t->GetInt(Key(id), column);
      return value ? int64_t{*value} : 0;
    };
  }
  bool IsGeneral(int32_t id) const { return lr::EntryResolves(lr::PoolEntryKind::General, id, Cell()); }

  // A new game day: the daily counts start over and the free coin draws are full again. An account without its day
  // (made before the day was kept) takes today as its day.
  core::Status RollOver(CommandContext& c, int64_t now) {
    auto read = c.world.Record(c.playerId, kind::Account);
    if (!read) return core::Fail(read.error());
    if (!read.value().IsMap()) return {};
    const int64_t today = game::rules::GameDay(now);
    const Value* day = read.value().AsMap().Get(kLotteryDay);
    // The usual way out, since this runs ahead of each command. A stored day that is not a number
    // reads as -1 and counts as another day.
    if (day && day->ToInt64().value_or(-1) == today) return {};
    Value a = read.value().CloneDeep();
    SetInt(a, kLotteryDay, today);
    // For an account without a day only the day is written: the counters keep their values and no
    // change is reported to the client. The next new day is the first to reset them.
    if (!day) return c.world.SaveRecord(c.playerId, kind::Account, a);
    for (int32_t n : kDailyEntries) SetDaily(a, n, 0);
    SetEntry(a, lr::entry::coinFreeLeft, lr::kCoinFreePerDay);
    return SaveAccount(c, a, Changes({kChangeCounters}));
  }
  // A world whose schedule never had an instance of kind `k` gets its default one.
  core::Status SeedDefault(CommandContext& c, int32_t k, const std::vector<ActivityInstance>& running) {
    // An instance that is running now settles the question without a query.
    for (const ActivityInstance& i : running)
      if (i.kind == k) return {};
    {
      // Counts all instances of the kind, ended ones and those still to come included. An event
      // that is over is therefore not started again, and one planned for later is not doubled.
      SqlStatement s(c.world.Database(), "SELECT COUNT(*) FROM activity_instances WHERE kind = ?1");
      s.Bind(1, int64_t{k});
      if (s.Step() != SQLITE_ROW || s.Int(0) > 0) return {};
    }
    const int64_t days = k == lr::kVoteKind ? kDefaultVoteDays : kDefaultDays;
    // The vote's gifts are the reward table's rows of its kind.
    std::vector<int32_t> rewards;
    // A row counts as a gift when its Type is the vote's kind and its key is digits only. Fewer
    // than ten digits keeps the number within what stoi can return.
    if (const auto* table =
            k == lr::kVoteKind ? Tables().Table(game::rules::activity::ST_HuoDongSystemReward) : nullptr)
      for (const std::string& row : table->RowKeys())
        if (Tables().GetInt(game::rules::activity::ST_HuoDongSystemReward, row, game::rules::activity::column::Type) ==
                k &&
            row.size() < 10 && row.find_first_not_of("0123456789") == std::string::npos)
          rewards.push_back(std::stoi(row));
    // The period is counted from the world's opening, not from now: three days end 3 x 86400 =
    // 259200 seconds after it. In a world older than that the instance is over as soon as it is
    // added.
    return AddActivityInstance(c.world, {k, c.world.OpenTime(), c.world.OpenTime() + days * 86400, rewards});
  }
  // The player's votes and buys belong to one round: a new round starts them over.
  core::Status StartVoteRound(CommandContext& c, int64_t roundStart) {
    auto read = c.world.Record(c.playerId, kind::Account);
    if (!read) return core::Fail(read.error());
    // The account carries its own copy of the round, apart from the one in the activity record
    // that guards the gifts. Once it matches, nothing is written until the next round starts.
    if (!read.value().IsMap() || IntOf(read.value(), kVoteRound) == roundStart) return {};
    Value a = read.value().CloneDeep();
    SetInt(a, kVoteRound, roundStart);
    SetEntry(a, lr::entry::votes, 0);
    SetEntry(a, lr::entry::voteBought, 0);
    return SaveAccount(c, a, Changes({kChangeCounters}));
  }
  // The lock keeps two commands from advancing the random source at once, so draw_ should be
  // called from here only.
  uint64_t Next() {
    std::lock_guard lock(drawLock_);
    return draw_();
  }

  bool Pay(CommandContext& c, Holdings& h, Value& event, int32_t drawKind, int32_t count, int64_t now,
           bool& eventChanged) {
    Value& a = h.account();
    // A free coin draw needs a single draw, a waiting time that has run out and a free draw left
    // today. Taking it sets the next waiting time.
    if (count == 1 && drawKind == lr::kCoinDraw && Entry(a, lr::entry::coinFreeTime) <= now) {
      const Value* left = Nested(a, acc::values).Get(Key(lr::entry::coinFreeLeft));
      // An account without the entry has not been through RollOver's refill yet, so it counts as
      // having the full day's number.
      const int32_t freeLeft = left ? Entry(a, lr::entry::coinFreeLeft) : lr::kCoinFreePerDay;
      if (freeLeft > 0) {
        SetEntry(a, lr::entry::coinFreeLeft, freeLeft - 1);
        SetEntry(a, lr::entry::coinFreeTime, now + lr::kCoinFreeInterval);
        return true;
      }
    }
    // The free gold draw is limited by its waiting time alone; it has no daily count. Limited
    // draws and ten-runs are never free.
    if (count == 1 && drawKind == lr::kGoldDraw && Entry(a, lr::entry::goldFreeTime) <= now) {
      SetEntry(a, lr::entry::goldFreeTime, now + lr::kGoldFreeInterval);
      return true;
    }
    // Gold and limited draws share one token. Tokens pay for the whole run or for none of it: with
    // 9 held, a ten-run goes on to its price and the tokens stay.
    const int32_t token = drawKind == lr::kCoinDraw ? lr::kCoinToken : lr::kGoldToken;
    if (h.Held(token) >= count) {
      h.ChangeItem(token, -count);
      return true;
    }
    const lr::TenPriceInputs in = PriceInputs(c, a, event);
    const int32_t price = lr::DrawPrice(drawKind, count, in);
    // A price of 0 or less counts as no price and refuses the draw, so a gap in the price rule
    // does not turn into a free one.
    if (price <= 0) return false;
    if (drawKind == lr::kCoinDraw) {
      if (h.Coins() < price) return false;
      h.SpendCoins(price);
      return true;
    }
    if (!TakeDiamonds(a, price)) return false;
    if (drawKind == lr::kGoldDraw && count == 10) {
      // Records which reduction this ten-run used up: the VIP allowance first, and the event's
      // discount only when that is spent. This order must agree with the order in which DrawPrice
      // applies them, or the wrong one is counted.
      const int32_t vipUsed = DailyCounter(a, lr::entry::vipHalfUsed);
      if (vipUsed < lr::VipHalfAllowance(IntOf(a, acc::vip))) {
        SetDaily(a, lr::entry::vipHalfUsed, vipUsed + 1);
      } else if (in.discountPrice > 0) {
        Nested(event, lr::eventDrawCounts).Set("1", Value(EventEntry(event, lr::eventDrawCounts, "1") + 1));
        eventChanged = true;
      }
      // Reached only by a gold ten-run paid in diamonds. One paid with tokens returned earlier and
      // leaves the day's first-ten mark unset.
      SetDaily(a, lr::entry::firstTenUsed, 1);
    }
    return true;
  }

  // The price rule's inputs as the world holds them; the discount's limit is the server record's.
  lr::TenPriceInputs PriceInputs(CommandContext& c, Value& a, Value& event) const {
    lr::TenPriceInputs in;
    in.vipLevel = IntOf(a, acc::vip);
    in.vipHalfUsed = DailyCounter(a, lr::entry::vipHalfUsed);
    in.firstTenUsed = DailyCounter(a, lr::entry::firstTenUsed);
    const int32_t discount = EventInt(event, lr::drawDiscountEventId);
    if (discount >= 1) {
      // Without a readable server record the limit is 0, so no discount is given. With a limit of
      // 3, runs are discounted while the stored count is 0, 1 or 2.
      auto server = c.world.Record(c.playerId, kind::Global);
      const int32_t limit = server && server.value().IsMap() ? IntOf(server.value(), lr::EventDrawLimit) : 0;
      if (EventEntry(event, lr::eventDrawCounts, "1") < limit)
        in.discountPrice = static_cast<int32_t>(Tables().GetInt(
            game::rules::activity::ST_HuoDongSystemReward, Key(discount), game::rules::activity::column::finishValue));
    }
    return in;
  }

  // Takes one number from the random source on each call, even for an empty pool, which matters to
  // a caller that supplies a fixed stream.
  PoolEntry Pick(const std::vector<PoolEntry>& pool) {
    std::vector<int32_t> weights;
    for (const PoolEntry& e : pool) weights.push_back(e.weight);
    auto k = lr::WeightedPick(weights, Next());
    return k ? pool[*k] : PoolEntry{};
  }
  static std::vector<PoolEntry> Generals(const std::vector<PoolEntry>& pool) {
    std::vector<PoolEntry> out;
    for (const PoolEntry& e : pool)
      if (lr::PoolEntryKindOf(e.row) == lr::PoolEntryKind::General) out.push_back(e);
    return out;
  }

  // The new-player guide's draw (its recruit line's single gold draw, before the line moves on) recruits the first
  // opened general the player lacks: the follower the guide asks for later has someone to be. 0 for any other draw.
  int32_t GuideRecruit(Holdings& h) const {
    if (IntOf(h.account(), game::rules::account::guideStep) != 0) return 0;
    for (int64_t id : FirstOpenGenerals(Tables()))
      if (const auto general = static_cast<int32_t>(id); IsGeneral(general) && !h.General(general)) return general;
    return 0;
  }

  // A drawn entry given by its row's kind: a general not held yet joins, one held comes as pieces, an item is
  // added. The record carries the result's kind, id, stars, look and count.
  core::Result<Value> Give(Holdings& h, const PoolEntry& e, std::set<int32_t>& drawnGenerals) {
    // The set names the generals that joined earlier in the same run, so when a ten-run hits one
    // general twice, the first joins and the second comes as pieces.
    const bool held = h.General(e.id) || drawnGenerals.count(e.id);
    switch (lr::PoolEntryKindOf(e.row, held).value_or(lr::PoolEntryKind::Item)) {
      case lr::PoolEntryKind::Pieces:
        h.ChangeItem(e.id, lr::kOwnedGeneralPieces);
        return Result(lr::PoolEntryKind::Pieces, e.id, 0, lr::kOwnedGeneralPieces);
      case lr::PoolEntryKind::General: {
        Value record = NewGeneralRecord(e.id);
        const int32_t stars = IntOf(record, gk::starValue);
        if (auto s = h.AddGeneral(std::move(record)); !s) return core::Fail(s.error());
        drawnGenerals.insert(e.id);
        return Result(lr::PoolEntryKind::General, e.id, stars, 1);
      }
      case lr::PoolEntryKind::Item:
        break;
    }
    // An entry counted 0 or less in the table still gives one piece.
    const int32_t count = std::max(1, e.count);
    h.GiveReward(e.id, count);
    return Result(lr::PoolEntryKind::Item, e.id, 0, count);
  }
  static Value Result(lr::PoolEntryKind given, int32_t id, int32_t stars, int32_t count) {
    const auto resultKind = static_cast<int32_t>(given);
    Value r = Table({{"kind", Value(resultKind)},
                     {"id", Value(id)},
                     {"value1", Value(stars)},
                     {"value2", Value(0)},
                     {"count", Value(count)}});
    // Results that concern a general, as a whole or in pieces, also carry the partner fields;
    // plain items go without them.
    if (given != lr::PoolEntryKind::Item) {
      r.AsMap().Set(gk::partnerId, Value(id));
      r.AsMap().Set("shengXing", Value(stars));
      r.AsMap().Set(gk::shengPin, Value(0));
    }
    return r;
  }

  // The vote's phase by the activity record's ends: 0 gifts, 1 voting, 2 results; -1 when none runs.
  int32_t Phase(Value event) const {
    // Tests the ends in rising order, so the first one still ahead names the phase. Ends that were
    // never written read as 0 and those of a finished vote lie behind now, and both come to -1.
    const int64_t now = now_();
    if (!event.IsMap()) return -1;
    if (EventEntry(event, votefield::giftPeriod, "1") > now) return 0;
    if (EventEntry(event, votefield::votePeriod, "1") > now) return 1;
    if (EventEntry(event, votefield::resultPeriod, "1") > now) return 2;
    return -1;
  }
  int32_t MaxCandidate() const {
    // Row 1 of the table states the highest row number. The cap of 999 bounds the loops over
    // candidates whatever the table says.
    return static_cast<int32_t>(std::min<int64_t>(Tables().GetInt(lr::ST_TouPiao, "1", "maxid"), 999));
  }
  int32_t Tier(int32_t row) const { return static_cast<int32_t>(Tables().GetInt(lr::ST_TouPiao, Key(row), "type")); }
  // A candidate row of the table whose general is `general` and, to be voted for, one the players can recruit.
  bool IsCandidate(int32_t row, int32_t general, bool mustBeOpen = true) const {
    if (row < 1 || row > MaxCandidate()) return false;
    // Requires the row's own general to be the one named, and that id to resolve as a general.
    if (Tables().GetInt(lr::ST_TouPiao, Key(row), "item_id") != general || !IsGeneral(general)) return false;
    if (!mustBeOpen) return true;
    const net::CsvTable* open = Tables().Table("ST_CharOpen");
    if (!open) return false;
    for (const std::string& key : open->RowKeys())
      for (int64_t id : Tables().GetIntList("ST_CharOpen", key, "charIds"))
        if (id == general) return true;
    return false;
  }
  std::map<int32_t, int32_t> VoteCounts(CommandContext& c) const {
    // The tally is not stored anywhere: each call reads all accounts again, so it agrees with the
    // saved votes but costs more as players are added. Rows without a vote are absent from the
    // map.
    std::map<int32_t, int32_t> counts;
    for (Value& account : AllAccounts(c))
      for (int32_t row : lr::VotedRows(Entry(account, lr::entry::votes))) ++counts[row];
    return counts;
  }
  // The leading rows: the first XR, the first SSR, the second XR, the second SSR (0 where none has a vote).
  std::vector<int32_t> Leaders(const std::map<int32_t, int32_t>& counts) const {
    // Sorts each tier by votes, the lower row winning a tie. If rows 1 and 4 of tier 1 have 5
    // votes each and row 2 of tier 2 has 3, the result is {1, 2, 4, 0}. It always has four places,
    // so callers may index it without a size test.
    std::vector<std::pair<int32_t, int32_t>> tiers[2];
    for (const auto& [row, n] : counts) {
      const int32_t tier = Tier(row);
      if (n > 0 && (tier == 1 || tier == 2)) tiers[tier - 1].push_back({n, row});
    }
    for (auto& t : tiers)
      std::sort(t.begin(), t.end(),
                [](auto x, auto y) { return x.first != y.first ? x.first > y.first : x.second < y.second; });
    auto at = [&](int tier, size_t k) { return k < tiers[tier].size() ? tiers[tier][k].second : 0; };
    return {at(0, 0), at(1, 0), at(0, 1), at(1, 1)};
  }

  std::shared_ptr<const CsvFolderTables> tables_;
  std::function<int64_t()> now_;
  std::function<uint64_t()> draw_;
  std::shared_ptr<Chat> chat_;
  // Guards draw_ alone. The serial is atomic and needs no lock.
  std::mutex drawLock_;
  std::atomic<uint64_t> serial_{0};
};

}  // namespace

void RegisterLotteryCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                             std::function<int64_t()> now, std::function<uint64_t()> draw, std::shared_ptr<Chat> chat) {
  if (!tables) return;  // without the pools every draw is refused as unknown
  namespace F = game::rules::Func;
  // Each handler holds a share of this object, so it lives as long as the command table keeps one
  // of them.
  auto lottery = std::make_shared<Lottery>(std::move(tables), std::move(now), std::move(draw), std::move(chat));
  // Has to run ahead of the commands below: they trust the counters, the prize wheel's period and
  // the phase ends that it refreshes.
  table.AddBefore([lottery](CommandContext& c) { return lottery->Keep(c); });
  table.Register(F::kRequestRecruitDraw, [lottery](CommandContext& c) { return lottery->Draw(c); });
  table.Register(F::kSendLuckyWheel, [lottery](CommandContext& c) { return lottery->Wheel(c); });
  table.Register(F::kSendFortuneWheelSpin, [lottery](CommandContext& c) { return lottery->Fortune(c); });
  table.Register(F::kSendVoteInfoRequest, [lottery](CommandContext& c) { return lottery->VoteInfo(c); });
  table.Register(F::kSendVote, [lottery](CommandContext& c) { return lottery->Vote(c); });
  table.Register(F::kSendVoteBuy, [lottery](CommandContext& c) { return lottery->VoteBuy(c); });
}

}  // namespace devstack
