// The pay check: every paid order the gateway recorded for this player on this server is checked against the SDK
// login that paid and the charge table's row, then credited from that row once; the price the client passed with
// the check is never read.
#include "devstack/PayCommands.h"

#include <algorithm>
#include <string>

#include "core/Logger.h"
#include "core/Text.h"
#include "devstack/Accounts.h"
#include "devstack/CommandHelpers.h"
#include "devstack/EventCommands.h"
#include "devstack/Holdings.h"
#include "devstack/HomeCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/CommandIds.h"
#include "game/rules/ItemRules.h"
#include "game/rules/Purchases.h"

namespace devstack {

using core::Value;
namespace acc = game::rules::account;
namespace act = game::rules::activity;

namespace {

constexpr std::string_view kChargeTable = "ST_ChargeShop";
constexpr std::string_view kVipTable = "ST_VipList";
constexpr std::string_view kWeekTable = "ST_WeekFuLiReward";
constexpr std::string_view kFirstChargeTable = "ST_ShouChong";
// Upper bound of the tier a client may name; the tier must also have a row in the table.
constexpr int32_t kFirstChargeTiers = 4;
constexpr int32_t kChangeVip = 8;
constexpr int32_t kChangeCounters = 33;
// The change group of the account's flag sets ("Mask").
constexpr int32_t kChangeMask = 23;
// Key of the account counter whose bits record the VIP gifts bought, bit level + 1 for each level.
constexpr std::string_view kVipGiftCounter = "34";

bool IsWelfareCard(int64_t chargeId) {
  return chargeId >= 104 && chargeId <= 109;
}
// Rows 104, 106 and 108 are the welfare card of an edition, 105, 107 and 109 its supreme card.
std::string_view CardTimeField(int64_t chargeId) {
  return chargeId % 2 == 0 ? acc::vipFLTime : acc::vipZZFLTime;
}

// Handles the pay check, the first-charge tiers and the VIP gifts. Orders come from the accounts
// store, while what they buy goes into the player's account in the world, so PayCheck has to keep
// the two in step.
class PayCommands {
 public:
  PayCommands(std::shared_ptr<Accounts> accounts, std::shared_ptr<const CsvFolderTables> tables, int64_t serverId,
              std::function<int64_t()> now)
      : accounts_(std::move(accounts)), tables_(std::move(tables)), serverId_(serverId), now_(std::move(now)) {}

  core::Status PayCheck(CommandContext& c) {
    const auto orders = accounts_ ? accounts_->UndeliveredOrders(serverId_, c.playerId) : std::vector<PaymentOrder>{};
    // The client gets an answer even when no order is open; both fields are then empty.
    if (orders.empty()) {
      Answer(c, "", "");
      return {};
    }
    // Loaded once for all orders: each credit adds to the same copy, so two orders in one check
    // add up, and the copy is saved once at the end.
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    bool credited = false;
    for (const PaymentOrder& order : orders) {
      // An order that is not due is answered with its id and empty data. It is not marked
      // delivered, so the next check looks at it again.
      if (!Due(c, order)) {
        Answer(c, order.orderId, "");
        continue;
      }
      // Credit uses the tables without a null check; it relies on Due having found the order's row
      // in them.
      Credit(account.value(), order, c.world.OpenTime());
      if (auto packed = CreditEventPack(c, account.value(), static_cast<int32_t>(order.chargeId), *tables_); !packed)
        return packed;
      // Marked before the world's transaction ends: a second check in between finds it delivered, and a failed
      // mark (delivered meanwhile) rolls this check back.
      if (!accounts_->MarkDelivered(order.orderId))
        return core::Fail("pay check: order " + order.orderId + " was delivered meanwhile");
      credited = true;
      core::Logger::LogInfo("pay check: order " + core::EscapeForLog(order.orderId) + " credited to player " +
                            std::to_string(c.playerId));
      Answer(c, order.orderId, order.orderId);
    }
    // Skipped when no order was credited, as the account is then unchanged.
    if (credited)
      if (auto saved = SaveAccount(c, account.value(), Changes({kChangeDiamonds, kChangeVip, kChangeCounters})); !saved)
        return saved;
    return {};
  }

  // An order is due when the SDK login that paid is this player's and its charge id and price are a row's.
  bool Due(CommandContext& c, const PaymentOrder& order) const {
    const std::string id = core::EscapeForLog(order.orderId);
    // The player is looked up from the login stored with the order, so an order recorded under
    // this player id but paid by another login is turned down.
    const auto owner = c.world.FindPlayer(order.loginName);
    if (!owner || *owner != c.playerId) {
      core::Logger::LogWarning("pay check: order " + id + " was paid by another login; not credited");
      return false;
    }
    const std::string row = std::to_string(order.chargeId);
    const auto* charges = tables_ ? tables_->Table(kChargeTable) : nullptr;
    if (!charges || !charges->HasRow(row)) {
      core::Logger::LogWarning("pay check: order " + id + " names no charge pack; not credited");
      return false;
    }
    // The price must match exactly; a larger payment is refused just like a smaller one.
    if (tables_->GetInt(kChargeTable, row, "money") != order.price) {
      core::Logger::LogWarning("pay check: order " + id + " has another price than its pack; not credited");
      return false;
    }
    return true;
  }

  // Diamonds, VIP experience and level, the charged amount (tenths of the currency unit), a card's days and the
  // weekly welfare pack's id, all from the pack's row.
  void Credit(Value& account, const PaymentOrder& order, int64_t openTime) const {
    const std::string row = std::to_string(order.chargeId);
    // A negative amount in the row counts as 0, so a purchase never takes diamonds away.
    const int64_t diamonds = std::max<int64_t>(0, tables_->GetInt(kChargeTable, row, "gmoney"));
    // The sum is made in 64 bits, so adding the pack to a large balance does not overflow a 32-bit
    // integer.
    SetInt(account, acc::gmoney, int64_t{IntOf(account, acc::gmoney)} + diamonds);
    SetInt(account, acc::vipExp, int64_t{IntOf(account, acc::vipExp)} + diamonds);
    // Must follow the line that raises vipExp, or the level would lag one purchase behind. Paid
    // and free experience count together.
    SetInt(account, acc::vip, VipLevelOf(int64_t{IntOf(account, acc::vipExp)} + IntOf(account, acc::vipExpFree)));
    auto& counters = Nested(account, acc::values);
    const Value* charged = counters.Get(acc::chargedEntry);
    const int64_t before = charged ? net::DynNetObject::ToInt(*charged).value_or(0) : 0;
    // The price is divided by 10 as an integer, so 600 adds 60 and 648 adds 64. The total stops at
    // INT32_MAX instead of wrapping.
    counters.Set(acc::chargedEntry,
                 Value(static_cast<int32_t>(std::min<int64_t>(before + order.price / 10, INT32_MAX))));
    const int64_t now = now_ ? now_() : 0;
    // Today's recharge, in the same units; the activities start it over each game day.
    auto& today = Nested(account, act::chargeToday);
    const Value* todayAmount = today.Get(std::to_string(act::kChargeTodayAmount));
    today.Set(std::to_string(act::kChargeTodayAmount),
              Value(static_cast<int32_t>(std::min<int64_t>(
                  (todayAmount ? todayAmount->ToInt64().value_or(0) : 0) + order.price / 10, INT32_MAX))));
    // A flag, not a count: buying the fund again leaves it at 1.
    if (order.chargeId == act::kFundChargeRow) counters.Set(std::to_string(act::kFundBought), Value(1));
    // The plan's days count from its first purchase.
    const Value* planBought = counters.Get(std::to_string(act::kPlanPurchaseTime));
    // A purchase time above 0 is kept, so buying the plan again does not restart its days. The
    // time is clamped to the 32-bit range it is stored in.
    if (order.chargeId == act::kPlanChargeRow && (!planBought || planBought->ToInt64().value_or(0) <= 0))
      counters.Set(std::to_string(act::kPlanPurchaseTime),
                   Value(static_cast<int32_t>(std::clamp<int64_t>(now, 0, INT32_MAX))));
    if (tables_->GetInt(kChargeTable, row, "weekPack") != 0) {
      const int32_t days = game::rules::DaysSinceOpen(now - openTime);
      // The week's pack id is worked out from the days since opening and the weekday each pack
      // opens on; the callback returns nullopt for an id without a row.
      const int32_t week =
          game::rules::WeeklyWelfareId(days, static_cast<int32_t>(tables_->GetInt(kWeekTable, "1000", "maxid")),
                                       [this](int32_t id) -> std::optional<int32_t> {
                                         const std::string key = std::to_string(id);
                                         const auto* weeks = tables_->Table(kWeekTable);
                                         if (!weeks || !weeks->HasRow(key)) return std::nullopt;
                                         return static_cast<int32_t>(tables_->GetInt(kWeekTable, key, "openWeekDay"));
                                       });
      counters.Set(acc::weekPackEntry, Value(week));
      // The week's welfare days are claimed against the pack held; another week's pack starts its days over.
      auto& welfare = Nested(account, act::weekWelfare);
      const Value* held = welfare.Get(std::to_string(act::kWeekWelfareBought));
      // Compared before the held pack is overwritten just below. Buying the same week's pack again
      // keeps the days already claimed; a different one resets them to 0.
      if (!held || held->ToInt64().value_or(0) != week) welfare.Set(std::to_string(act::kWeekWelfareClaimed), Value(0));
      welfare.Set(std::to_string(act::kWeekWelfareBought), Value(week));
    }
    if (order.chargeId == act::kLuxuryChargeRow) {
      const Value* buys = counters.Get(std::to_string(act::kLuxuryBuys));
      counters.Set(
          std::to_string(act::kLuxuryBuys),
          Value(static_cast<int32_t>(std::min<int64_t>((buys ? buys->ToInt64().value_or(0) : 0) + 1, INT32_MAX))));
    }
    if (IsWelfareCard(order.chargeId)) {
      const std::string_view field = CardTimeField(order.chargeId);
      // A running card is extended from its end and a lapsed one starts from now. With 3 days
      // left, a purchase makes it end kWelfareCardDays + 3 days from now.
      const int64_t from = std::max<int64_t>(now, IntOf(account, field));
      SetInt(account, field, from + kWelfareCardDays * 86400);
    }
  }

  // The highest VIP level whose ST_VipList "gmoney" the experience reaches.
  int32_t VipLevelOf(int64_t experience) const {
    const auto* levels = tables_ ? tables_->Table(kVipTable) : nullptr;
    int32_t level = 0;
    // Walks rows 1, 2, 3 and so on up to the first missing one, so levels must be numbered without
    // gaps. With thresholds 100, 300 and 500, an experience of 350 gives level 2; below 100, or
    // without the table, the level is 0.
    for (int32_t v = 1; levels && levels->HasRow(std::to_string(v)); ++v)
      if (experience >= tables_->GetInt(kVipTable, std::to_string(v), "gmoney")) level = v;
    return level;
  }

  // A first-charge tier (3001): one of the four, its threshold ("rmb" of ST_ShouChong) reached by the charged
  // amount, not claimed before (bit tier + 4 of the multi-word "Mask"); the bit set and the tier's items given.
  core::Status FirstCharge(CommandContext& c) {
    const int32_t tier = c.Int("maskType");
    const std::string row = std::to_string(tier);
    const auto* tiers = tables_ ? tables_->Table(kFirstChargeTable) : nullptr;
    // The tier is checked before the account is loaded, and the bounds keep `bit` between 5 and 8.
    if (!c.Misfit().empty() || tier < 1 || tier > kFirstChargeTiers || !tiers || !tiers->HasRow(row)) {
      c.Error(kRetBadCommand);
      return {};
    }
    Holdings h(c);
    if (auto loaded = h.Load(); !loaded) return loaded;
    Value& account = h.account();
    const std::string word = std::string(acc::Mask) + "1";  // bits 0 to 62 of the flag set
    const int64_t mask =
        net::DynNetObject::ToInt(account.AsMap().Get(word) ? *account.AsMap().Get(word) : Value()).value_or(0);
    const int32_t bit = tier + 4;
    // The shift binds tighter than the `&`, so this tests the one bit: tier 2 looks at bit 6,
    // value 64.
    if ((mask >> bit & 1) != 0) {
      c.Error(kRetFirstChargeClaimed);
      return {};
    }
    const Value* charged = Nested(account, acc::values).Get(acc::chargedEntry);
    // Measured against everything charged so far, in the tenths that Credit adds up; a missing
    // entry counts as 0. Reaching a tier does not use the amount up, so one large purchase can
    // open several tiers.
    if ((charged ? net::DynNetObject::ToInt(*charged).value_or(0) : 0) <
        tables_->GetInt(kFirstChargeTable, row, "rmb")) {
      c.Error(kRetFirstChargeNotReached);
      return {};
    }
    const std::vector<int64_t> ids = tables_->GetIntList(kFirstChargeTable, row, "itemIds");
    const std::vector<int64_t> counts = tables_->GetIntList(kFirstChargeTable, row, "counts");
    // Changed in the loaded account only; the commit below stores the bit together with the items,
    // so neither is kept alone.
    account.AsMap().Set(word, Value(mask | (int64_t{1} << bit)));
    Value items = Value::MakeList(), nums = Value::MakeList();
    for (size_t i = 0; i < std::min(ids.size(), counts.size()); ++i) {
      if (counts[i] < 1) continue;
      // Coins are added to the account's money, ids from kFirstItemRewardId up to the held items.
      // Other ids are skipped and, like counts below 1, left out of the reply.
      if (ids[i] == game::rules::kRewardCoins) {
        SetInt(account, acc::money, int64_t{IntOf(account, acc::money)} + counts[i]);
        h.AccountChanged(kChangeCoins);
      } else if (ids[i] >= game::rules::kFirstItemRewardId) {
        h.ChangeItem(static_cast<int32_t>(ids[i]), static_cast<int32_t>(counts[i]));
      } else {
        continue;
      }
      items.AsList().push_back(Value(static_cast<int32_t>(ids[i])));
      nums.AsList().push_back(Value(static_cast<int32_t>(counts[i])));
    }
    h.AccountChanged(kChangeMask);
    if (auto committed = h.Commit(); !committed) return committed;
    c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_ChargeSystem)},
                   {"subFunc", Value(game::rules::SubFunc::kCB_FirstChargeReward)},
                   {"result", Value(0)},
                   {"reward_items", items},
                   {"reward_nums", nums}}));
    return {};
  }

  // The VIP gift of a level (3003): a level the player has reached, not bought before, paid in diamonds; its
  // items given and its bit of counter 34 set.
  core::Status VipGift(CommandContext& c) {
    const int32_t level = c.Int("vip");
    Holdings h(c);
    if (auto loaded = h.Load(); !loaded) return loaded;
    Value& account = h.account();
    const std::string row = std::to_string(level);
    const auto* levels = tables_ ? tables_->Table(kVipTable) : nullptr;
    // Level 0 is allowed, so a player without VIP can buy the gift of row 0. A malformed request
    // and an unknown level get the same refusal as a level not reached.
    if (!c.Misfit().empty() || level < 0 || level > IntOf(account, acc::vip) || !levels || !levels->HasRow(row)) {
      c.Error(kRetVipGiftNotReached);
      return {};
    }
    auto& counters = Nested(account, acc::values);
    const Value* bitsValue = counters.Get(kVipGiftCounter);
    const int64_t bits = bitsValue ? net::DynNetObject::ToInt(*bitsValue).value_or(0) : 0;
    // Level 3 uses bit 4, value 16. The first test keeps the bits within a positive 32-bit
    // integer: level 29 uses bit 30, and anything higher is refused.
    if (level + 1 >= 31 || (bits >> (level + 1) & 1) != 0) {
      c.Error(kRetVipGiftBought);
      return {};
    }
    const std::vector<int64_t> ids = tables_->GetIntList(kVipTable, row, "itemIDs");
    const std::vector<int64_t> nums = tables_->GetIntList(kVipTable, row, "itemNums");
    // The diamonds leave only the loaded account here, so a refusal at this point returns before
    // the commit and stores nothing.
    if (!TakeDiamonds(account, tables_->GetInt(kVipTable, row, "needNewGMoney")) || ids.size() != nums.size()) {
      c.Error(kRetNotEnoughDiamonds);
      return {};
    }
    counters.Set(kVipGiftCounter, Value(static_cast<int32_t>(bits | (int64_t{1} << (level + 1)))));
    Value items = Value::MakeList(), counts = Value::MakeList();
    for (size_t i = 0; i < ids.size(); ++i) {
      // A skipped pair is neither given nor listed, so the reply names just what was added.
      if (ids[i] < 20 || nums[i] < 1) continue;
      h.ChangeItem(static_cast<int32_t>(ids[i]), static_cast<int32_t>(nums[i]));
      items.AsList().push_back(Value(static_cast<int32_t>(ids[i])));
      counts.AsList().push_back(Value(static_cast<int32_t>(nums[i])));
    }
    // The price and the gift bit belong to different change groups, so both are reported before
    // the commit.
    h.AccountChanged(kChangeDiamonds);
    h.AccountChanged(kChangeCounters);
    if (auto committed = h.Commit(); !committed) return committed;
    c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_ChargeSystem)},
                   {"subFunc", Value(game::rules::SubFunc::kCB_VipReward)},
                   {"result", Value(0)},
                   {"reward_items", items},
                   {"reward_nums", counts}}));
    return {};
  }

 private:
  static void Answer(CommandContext& c, const std::string& orderId, const std::string& data) {
    // "data" tells the outcome: it repeats the order id for a credited order and is empty
    // otherwise.
    c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_PaySystem)},
                   {"subFunc", Value(game::rules::SubFunc::kCB_PayOrder)},
                   {"orderId", Value(orderId)},
                   {"data", Value(data)}}));
  }

  std::shared_ptr<Accounts> accounts_;
  std::shared_ptr<const CsvFolderTables> tables_;
  int64_t serverId_;
  std::function<int64_t()> now_;
};

}  // namespace

void RegisterPayCommands(CommandTable& table, std::shared_ptr<Accounts> accounts,
                         std::shared_ptr<const CsvFolderTables> tables, int64_t serverId,
                         std::function<int64_t()> now) {
  // The three handlers share one object through the captured pointer, which keeps the accounts,
  // tables and clock alive as long as they are registered.
  auto commands = std::make_shared<PayCommands>(std::move(accounts), std::move(tables), serverId, std::move(now));
  table.Register(game::rules::Func::kPayCheck, [commands](CommandContext& c) { return commands->PayCheck(c); });
  table.Register(game::rules::Func::kSendVipRewardClaim,
                 [commands](CommandContext& c) { return commands->VipGift(c); });
  table.Register(game::rules::Func::kSendFirstChargeClaim,
                 [commands](CommandContext& c) { return commands->FirstCharge(c); });
}

}  // namespace devstack
