// The weekly bidding on the game server. The tables bidding_lots (each week's three lots: the top bidder, the price
// held back, delivered or not) and bidding_bids (every bid, for the bidder rows) keep it; viewers live in memory.
// A bid must be one of the lot's steps above its top price, within the bidding hours; the gold is held back at
// once, the bidder it outbids gets theirs back by mail, and at the close each lot goes to its top bidder by mail.
#include "devstack/Bidding.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "devstack/Mail.h"
#include "devstack/SqlStatement.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/AllianceWarRules.h"
#include "game/rules/CommandIds.h"

namespace devstack {

using core::Value;
namespace war = game::rules::allywar;
namespace code = game::rules::allywar::cmd;

namespace {

// Bids, viewing and the weekly close share one week key, the Unix time of that week's opening from
// OpenTime, and both tables store it. Serve prepares the tables and settles a past close before it
// handles a request, so a bid arriving after the close meets the new week's lots. A bid moves gold
// first, then the lot row, then the bid history, and ends by sending fresh state to the bidder and
// the viewers. lock_ guards the prepared worlds and the viewer set; the lots themselves are read
// from the database each time.
constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_BiddingSystem;
constexpr int64_t kDay = 86400, kZone = 8 * 3600;
constexpr int32_t kOpenState = 255, kLotCount = 3;
constexpr int32_t kDiamondAttachment = 2;  // the mail attachment id of gold
// The lots of every week: the item, its count and the opening price.
struct LotKind {
  int32_t itemId, count, basePrice;
};
// Slot numbers start at 1, so slot n is entry n - 1. A lot's item and count are not stored in its
// row: Close reads them here, so a change also alters what an undelivered lot hands out.
constexpr LotKind kLots[kLotCount] = {{2201, 5, 200}, {4105, 20, 300}, {3002, 10, 500}};

// week holds the opening time in Unix seconds, not a week number. SaveLot inserts into
// bidding_lots without naming columns, so their order here must match its bindings. IF NOT EXISTS
// leaves an existing table as it is, so a column added here does not reach a database already
// made.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS bidding_lots(week INTEGER NOT NULL, slot INTEGER NOT NULL, buyer INTEGER NOT NULL, "
    "price INTEGER NOT NULL, at INTEGER NOT NULL, delivered INTEGER NOT NULL, PRIMARY KEY(week, slot));"
    "CREATE TABLE IF NOT EXISTS bidding_bids(seq INTEGER PRIMARY KEY AUTOINCREMENT, week INTEGER NOT NULL, "
    "slot INTEGER NOT NULL, player INTEGER NOT NULL, price INTEGER NOT NULL, at INTEGER NOT NULL);";

int64_t Now() {
  return core::WallClock::Default().NowUnixSeconds();
}

Value Reply(int32_t subFunc) {
  return Table({{"func", Value(kFamily)}, {"subFunc", Value(subFunc)}});
}

struct Lot {
  int32_t slot = 0;
  int64_t buyer = 0, price = 0, at = 0;
  bool delivered = false;
  // The price the next bid has to beat. Without a buyer it is the opening price, so slot 1 starts
  // from 200. slot must be 1 to kLotCount, because it indexes kLots.
  int64_t Top() const { return buyer > 0 ? price : kLots[slot - 1].basePrice; }
};

// A lot nobody has bid on has no row; it comes back with buyer 0 and undelivered, so Top falls
// back to the opening price. The slot is set either way.
Lot LoadLot(GameWorld& world, int64_t week, int32_t slot) {
  Lot lot;
  lot.slot = slot;
  SqlStatement s(world.Database(),
                 "SELECT buyer, price, at, delivered FROM bidding_lots WHERE week = ?1 AND slot = ?2");
  s.Bind(1, week).Bind(2, int64_t{slot});
  if (s.Step() == SQLITE_ROW) {
    lot.buyer = s.Int(0);
    lot.price = s.Int(1);
    lot.at = s.Int(2);
    lot.delivered = s.Int(3) != 0;
  }
  return lot;
}

// Replaces the whole row for this week and slot, so pass a lot filled by LoadLot, or the fields
// left out are overwritten with defaults.
core::Status SaveLot(GameWorld& world, int64_t week, const Lot& lot) {
  SqlStatement s(world.Database(), "INSERT OR REPLACE INTO bidding_lots VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  s.Bind(1, week).Bind(2, int64_t{lot.slot}).Bind(3, lot.buyer).Bind(4, lot.price).Bind(5, lot.at);
  s.Bind(6, int64_t{lot.delivered ? 1 : 0});
  return s.Done("bidding_lots");
}

std::string NameOf(GameWorld& world, int64_t player) {
  auto account = world.Record(player, kind::Account);
  const Value* nick =
      account && account.value().IsMap() ? account.value().AsMap().Get(game::rules::account::nickName) : nullptr;
  return nick && nick->IsString() ? nick->AsString() : std::string();
}

std::string AllyNameOf(GameWorld& world, int64_t player) {
  auto account = world.Record(player, kind::Account);
  const int64_t ally = account && account.value().IsMap() ? IntOf(account.value(), game::rules::account::allyId) : 0;
  SqlStatement s(world.Database(), "SELECT name FROM alliances WHERE ally_id = ?1");
  s.Bind(1, ally);
  return s.Step() == SQLITE_ROW ? s.Text(0) : std::string();
}

}  // namespace

// The opening of the bidding that now belongs to: this week's until its close, next week's from
// the close second on. Weeks run from Thursday 00:00 UTC+8.
int64_t Bidding::OpenTime(int64_t now) const {
  const int64_t local = now + kZone;
  // Plain division rounds toward zero, so negative times are shifted to round down: local -1 gives
  // day -1, not 0.
  const int64_t day = local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
  // Day 0 (1970-01-01) was a Thursday: the week's Thursday is the last day that is 0 mod 7.
  const int64_t weekday = ((day % 7) + 7) % 7;
  // For example, now 1700000000 is day 19676 in UTC+8, which is 6 mod 7, a Wednesday; its week
  // began on day 19670.
  const int64_t thursday = day - weekday;
  const int64_t open = thursday * kDay - kZone + settings_.openSecondOfDay;
  const int64_t close = thursday * kDay - kZone + settings_.closeSecondOfDay;
  return now < close ? open : open + 7 * kDay;
}

// Creates the tables once for each world. The world's lock is taken before lock_, an order other
// code holding both must keep. A failed creation is not remembered, so the next call tries again.
core::Status Bidding::Ready(GameWorld& world) {
  std::lock_guard worldLock(world.Lock());
  std::lock_guard guard(lock_);
  if (prepared_.count(&world)) return {};
  if (auto made = world.CreateTables(kSchema); !made) return made;
  prepared_.insert(&world);
  return {};
}

// Compares the latest past close with the one already settled, using only the clock and memory, so
// it can be asked often without touching the database.
bool Bidding::CloseDue() const {
  const int64_t now = Now();
  // The last close before now: this week's, or the one a week before.
  int64_t close = CloseTime(now);
  if (close > now) close -= 7 * kDay;
  return close > closedThrough_.load();
}

// Builds the full bidding state as seen by c.playerId. pos picks the lot whose bidders are listed;
// the reply repeats it unchanged even when the listing falls back to another lot.
core::Result<Value> Bidding::Info(CommandContext& c, int32_t state, int32_t pos) {
  const int64_t now = Now(), open = OpenTime(now), close = CloseTime(now);
  const bool running = now >= open && now < close;
  // 2 while bids are accepted and 1 otherwise, with a bit added for each delivered lot.
  int32_t biddingState = running ? 2 : 1;
  Value lots = Value::MakeList();
  for (int32_t slot = 1; slot <= kLotCount; ++slot) {
    const Lot lot = LoadLot(c.world, open, slot);
    if (lot.delivered) biddingState |= war::LotBit(slot);
    const LotKind& kind = kLots[slot - 1];
    Value prices = Value::MakeList();
    // These are the totals to bid, not the increments: a top price of 200 and a step of 10 offer
    // 210. Bid accepts only an exact match with such a total.
    for (int32_t step : settings_.steps) prices.AsList().push_back(Value(lot.Top() + step));
    auto buyer = lot.buyer > 0 ? c.world.Record(lot.buyer, kind::Account) : core::Result<Value>(Value());
    const Value account = buyer ? buyer.value() : Value();
    lots.AsList().push_back(Table({{"RPCNetID", Value("5250," + std::to_string(slot))},
                                   {"ClassID", Value(0)},
                                   {"slot", Value(slot)},
                                   {"lotType", Value(slot)},
                                   {"itemId", Value(kind.itemId)},
                                   {"itemCount", Value(kind.count)},
                                   {"basePrice", Value(kind.basePrice)},
                                   {"buyerId", Value(lot.buyer)},
                                   {"name", Value(lot.buyer > 0 ? NameOf(c.world, lot.buyer) : std::string())},
                                   {"buyerAlly", Value(lot.buyer > 0 ? AllyNameOf(c.world, lot.buyer) : std::string())},
                                   {"buyerPrice", Value(lot.buyer > 0 ? lot.price : 0)},
                                   {"buyerVip", Value(IntOf(account, "vipLevel"))},
                                   {"buyerHead", Value(IntOf(account, game::rules::account::headIcon))},
                                   {"bidPrices", prices},
                                   {"sTime", Value(open)},
                                   {"eTime", Value(close)},
                                   {"buyerTime", Value(close)}}));
  }
  // The bidder rows of the lot asked for, best bid of each player first.
  Value bidders = Value::MakeList();
  // Stays 0 when the player has no bid on the listed lot.
  int32_t myRank = 0;
  // A pos of 0, which Serve passes for a State outside 1..3, lists lot 1.
  const int32_t slot = std::clamp(pos, 1, kLotCount);
  // One row for each player, however many bids they made. MIN(at) orders equal best prices by the
  // player's first bid on the lot, not by when the best one was made.
  SqlStatement s(c.world.Database(),
                 "SELECT player, MAX(price) AS best FROM bidding_bids WHERE week = ?1 AND slot = ?2 GROUP BY player "
                 "ORDER BY best DESC, MIN(at), player");
  s.Bind(1, open).Bind(2, int64_t{slot});
  for (int32_t rank = 1; s.Step() == SQLITE_ROW; ++rank) {
    const int64_t bidder = s.Int(0);
    if (bidder == c.playerId) myRank = rank;
    bidders.AsList().push_back(Table({{"RPCNetID", Value("5251," + std::to_string(rank))},
                                      {"ClassID", Value(0)},
                                      {"rank", Value(rank)},
                                      {"playerId", Value(bidder)},
                                      {"name", Value(NameOf(c.world, bidder))},
                                      {"allyName", Value(AllyNameOf(c.world, bidder))},
                                      {"price", Value(s.Int(1))}}));
  }
  Value reply = Reply(code::kCB_BiddingInfo);
  reply.AsMap().Set("pos", Value(pos));
  reply.AsMap().Set("State", Value(state));
  reply.AsMap().Set("JingBiaoState", Value(biddingState));
  reply.AsMap().Set("myRank", Value(myRank));
  reply.AsMap().Set("TopGMoney", Value(LoadLot(c.world, open, slot).Top()));
  reply.AsMap().Set("nextTime", Value(open));
  reply.AsMap().Set("JingBiaoGroup", lots);
  reply.AsMap().Set("NetGroup", bidders);
  return reply;
}

void Bidding::ToViewers(CommandContext& c) {
  std::set<int64_t> viewers;
  {
    // Copied so that lock_ is free while the loop queries the database and pushes.
    std::lock_guard guard(lock_);
    viewers = viewers_;
  }
  for (int64_t viewer : viewers) {
    if (viewer == c.playerId) continue;
    // Each viewer gets a context of their own because myRank depends on the player. The push lists
    // lot 1's bidders, whichever lot was bid on.
    CommandContext as{c.world, viewer, c.request, c.rawText, {}, {}};
    auto info = Info(as, 0, 1);
    if (info) c.Push(viewer, info.value());
  }
}

core::Status Bidding::Bid(CommandContext& c) {
  const int32_t gmoney = c.Int("gmoney"), pos = c.Int("pos");
  if (!c.Misfit().empty()) return {};
  if (pos < 1 || pos > kLotCount) {
    c.Error(kRetBidBadLot);
    return {};
  }
  const int64_t now = Now(), open = OpenTime(now), close = CloseTime(now);
  Lot lot = LoadLot(c.world, open, pos);
  if (now < open || now >= close || lot.delivered) {
    c.Error(kRetBidClosed);
    return {};
  }
  const int64_t top = lot.Top();
  // gmoney is the whole new price, not the raise, and must equal the current top plus a positive
  // step. A bid based on a price that has since risen is refused unless it happens to fit another
  // step.
  const bool onStep = std::any_of(std::begin(settings_.steps), std::end(settings_.steps),
                                  [&](int32_t step) { return step > 0 && top + step == gmoney; });
  if (!onStep) {
    c.Error(kRetBidOffSteps);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  // The full price is needed even when players raise their own bid, since the earlier amount comes
  // back only by mail. Going from 210 to 220 takes 220 and mails back 210.
  if (!TakeDiamonds(account.value(), gmoney)) {
    c.Error(kRetBidNoGold);
    return {};
  }
  if (auto saved = SaveAccount(c, account.value(), Changes({kChangeDiamonds})); !saved) return saved;
  // The bidder outbid gets the gold held back for them again.
  if (lot.buyer > 0)
    if (auto mailed = SendMail(c, lot.buyer, "MSG_JINGBIAO_OUTBID_TITLE", "MSG_JINGBIAO_OUTBID_TEXT",
                               std::to_string(kDiamondAttachment) + "," + std::to_string(lot.price));
        !mailed)
      return mailed;
  // Only now may the lot be overwritten: the refund above needed the former buyer and price.
  lot.buyer = c.playerId;
  lot.price = gmoney;
  lot.at = now;
  if (auto saved = SaveLot(c.world, open, lot); !saved) return saved;
  // The lot row keeps just the top bid; this history feeds the ranking in Info.
  SqlStatement bid(c.world.Database(),
                   "INSERT INTO bidding_bids(week, slot, player, price, at) VALUES(?1, ?2, ?3, ?4, ?5)");
  bid.Bind(1, open).Bind(2, int64_t{pos}).Bind(3, c.playerId).Bind(4, int64_t{gmoney}).Bind(5, now);
  if (auto done = bid.Done("bidding_bids"); !done) return done;
  auto info = Info(c, pos, pos);
  if (!info) return core::Fail(info.error());
  c.Reply(info.value());
  ToViewers(c);
  return {};
}

// Delivers the lots of the latest past close and tells the viewers. Repeated calls are harmless:
// closedThrough_ ends them early, and the delivered mark skips lots already mailed.
core::Status Bidding::Close(CommandContext& c) {
  if (auto ready = Ready(c.world); !ready) return ready;
  const int64_t now = Now();
  int64_t close = CloseTime(now);
  if (close > now) close -= 7 * kDay;
  if (close <= closedThrough_.load()) return {};
  // Turns the close back into the week key. With opening at second 36000 and closing at 79200, the
  // key is close - 43200.
  const int64_t week = close - settings_.closeSecondOfDay + settings_.openSecondOfDay;
  bool any = false;
  for (int32_t slot = 1; slot <= kLotCount; ++slot) {
    Lot lot = LoadLot(c.world, week, slot);
    // A lot without a buyer is passed over and gets no row.
    if (lot.delivered || lot.buyer < 1) continue;
    const LotKind& kind = kLots[slot - 1];
    if (auto mailed = SendMail(c, lot.buyer, "MSG_JINGBIAO_WON_TITLE", "MSG_JINGBIAO_WON_TEXT",
                               std::to_string(kind.itemId) + "," + std::to_string(kind.count));
        !mailed)
      return mailed;
    // Marked after the mail is sent, and saved lot by lot, so a retry after a later lot's failure
    // skips this one.
    lot.delivered = true;
    if (auto saved = SaveLot(c.world, week, lot); !saved) return saved;
    any = true;
  }
  // Reached only when no lot failed; an earlier return leaves the close due, and the next call
  // takes up the remaining lots.
  closedThrough_ = close;
  if (!any) return {};
  std::set<int64_t> viewers;
  {
    std::lock_guard guard(lock_);
    // Swapping empties the set, so viewers must open the bidding again to receive further pushes.
    // When nothing was delivered, the return above keeps them registered.
    viewers.swap(viewers_);
  }
  for (int64_t viewer : viewers) {
    if (viewer == c.playerId)
      c.Reply(Reply(code::kCB_BiddingClosed));
    else
      c.Push(viewer, Reply(code::kCB_BiddingClosed));
  }
  return {};
}

core::Status Bidding::Serve(CommandContext& c, int32_t func) {
  if (auto ready = Ready(c.world); !ready) return ready;
  if (auto closed = Close(c); !closed) return closed;
  if (func == code::kSendBid) return Bid(c);
  // This request ends the player's viewing and gets no reply here.
  if (func == code::kSendBiddingInfoRequest) {
    std::lock_guard guard(lock_);
    viewers_.erase(c.playerId);
    return {};
  }
  const int32_t state = c.Int("State");
  if (!c.Misfit().empty()) return {};
  // Only this State value subscribes the player to pushes; 1 to 3 ask for that lot's bidders
  // without subscribing.
  if (state == kOpenState) {
    std::lock_guard guard(lock_);
    viewers_.insert(c.playerId);
  }
  auto info = Info(c, state, state >= 1 && state <= kLotCount ? state : 0);
  if (!info) return core::Fail(info.error());
  c.Reply(info.value());
  return {};
}

void RegisterBiddingCommands(CommandTable& table, std::shared_ptr<Bidding> bidding) {
  // The handlers hold the shared pointer by value, which keeps the Bidding object alive as long as
  // the table holds them.
  for (int32_t func : {code::kSendBiddingStateRequest, code::kSendBiddingInfoRequest, code::kSendBid})
    table.Register(func, [bidding, func](CommandContext& c) { return bidding->Serve(c, func); });
}

}  // namespace devstack
