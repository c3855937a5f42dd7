// Event dots: the server-opening event, the seven-day event and the activity system's per-kind computations.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/RedDotsCommon.h"

namespace game::protocol {

using core::Value;
using net::DynNetObject;
namespace rec = reddot::rec;

namespace {

// The per-kind computations of the activity system, in the order they run, and what each takes after the record.
enum class Extra { None, Prefix, Account };
// `op` is the name the computation is registered under, and `extra` decides which second argument,
// if any, `Activity` adds.
struct Kind {
  std::string_view op;
  Extra extra;
};
// `Activity` walks this table from top to bottom. An entry's `Extra` has to agree with what its
// operation takes: `None` passes the record alone, `Prefix` adds the preference prefix and
// `Account` adds the account, or null when there is none.
constexpr Kind kActivityKinds[] = {
    {"RefreshCumulativeChargeRedDot", Extra::Prefix},
    {"RefreshCumulativeSpendRedDot", Extra::Prefix},
    {"RefreshSingleChargeRedDot", Extra::Prefix},
    {"RefreshDailyChargeGiftRedDot", Extra::Prefix},
    {"RefreshVipGiftActivityRedDot", Extra::Prefix},
    {"RefreshDailyDiscountRedDots", Extra::Prefix},
    {"RefreshGrowthFundRedDot", Extra::Prefix},
    {"RefreshLoginDaysRedDot", Extra::Prefix},
    {"RefreshDungeonDropNewMark", Extra::Prefix},
    {"RefreshArenaDoubleRewardNewMark", Extra::Prefix},
    {"RefreshArenaChallengeEventRedDot", Extra::Prefix},
    {"RefreshNormalDungeonEventRedDot", Extra::Prefix},
    {"RefreshEliteDungeonEventRedDot", Extra::Prefix},
    {"RefreshDungeonDoubleRewardNewMark", Extra::Prefix},
    {"RefreshDungeonDoubleExpNewMark", Extra::Prefix},
    {"RefreshEliteDungeonDoubleRewardNewMark", Extra::Prefix},
    {"RefreshEliteDungeonDoubleExpNewMark", Extra::Prefix},
    {"RefreshStaminaBuyEventRedDot", Extra::Prefix},
    {"RefreshAlchemyEventRedDot", Extra::Prefix},
    {"RefreshStaminaSpendEventRedDot", Extra::Prefix},
    {"RefreshServerFundRedDot", Extra::Prefix},
    {"RefreshTargetRaceRedDot", Extra::None},
    {"RefreshActivityKind35RedDot", Extra::Account},
    {"RefreshInvestPlanRedDot", Extra::Account},
    {"RefreshActivityKind38RedDot", Extra::Account},
    {"RefreshLotteryRewardEventRedDot", Extra::Prefix},
};

// Seven-day rows are grouped by thousands; a group never holds more rows than that.
constexpr int32_t kGroupSpan = 1000;

// A missing field and a field that is not a list both count as empty.
bool NonEmptyList(const DynNetObject& record, std::string_view field) {
  Value v = record.GetObject(field, Value());
  return v.IsList() && v.AsList().size() > 0;
}

}  // namespace

namespace {

// Turns the activity record, the account and the reward table into flags. Each operation reads the
// record afresh, writes its flags and then pokes the panels; no result is kept in the object
// between runs.
class EventRedDots {
 public:
  explicit EventRedDots(std::shared_ptr<RedDotContext> context) : ctx_(std::move(context)) {}

  // The closures hold `self`, so the object lives as long as they do; `self` must own this object.
  void Register(const std::shared_ptr<EventRedDots>& self) {
    using Method = void (EventRedDots::*)();
    static const std::pair<const char*, Method> kOps[] = {
        {"RefreshServerOpeningRedDots", &EventRedDots::ServerOpening},
        {"RefreshSevenDayRedDots", &EventRedDots::SevenDay},
        {"RefreshActivityRedDots", &EventRedDots::Activity},
    };
    for (const auto& [name, method] : kOps) {
      Method m = method;
      ctx_->pn().RegisterOperation(name, [self, m] { ((*self).*m)(); });
    }
    ctx_->pn().RegisterOperation("GetAccountDayNumber", [self] { return self->AccountDay(); });
  }

 private:
  // The account's 1-based day in UTC+8 from its creation time; 0 without the account or its creation time.
  int32_t AccountDay() {
    auto account = ctx_->Account();
    if (!account) return 0;
    // The resulting 0 makes `SevenDay` treat no day as open, since its days start at 1.
    if (!account->Has(rec::createTime)) {
      ctx_->LogOnce("createTime", "the account record has no creation time; the seven-day event shows no day");
      return 0;
    }
    int64_t now = ctx_->clock().unixNow();
    // The zone shift is added while the time is still in seconds, and only then is the sum turned
    // into ticks counted from the epoch, so the day changes at midnight of the display zone.
    int64_t displayTicks = core::Ticks::kUnixEpoch + (now + app::Global::kDisplayZoneSeconds) * core::Ticks::kPerSecond;
    return AccountDayNumber(static_cast<uint32_t>(account->GetDateTime(rec::createTime)), displayTicks);
  }

  ProcessNetwork& pn() { return ctx_->pn(); }
  // Progress values are keyed by number, and a missing one reads 0, which later code takes as no
  // progress or no bits set.
  static int32_t A(const DynNetObject& activity, int32_t n) {
    return RedDotContext::Counter(activity, rec::progress, n);
  }
  // Callers must tell nullopt from 0: an empty cell is a real 0, while an unreadable one usually
  // drops the row.
  std::optional<int32_t> R(int64_t row, std::string_view column) {
    return ctx_->Cell(rec::ST_KaiFuReward, row, column);
  }
  // The ids of a list field of the activity record.
  std::vector<int32_t> Ids(const DynNetObject& activity, std::string_view field) {
    // Entries that are not numbers are dropped and the order of the rest is kept, which the
    // sub-task loop relies on.
    std::vector<int32_t> ids;
    Value list = activity.GetObject(field, Value());
    if (!list.IsList()) return ids;
    for (const Value& v : list.AsList()) {
      if (auto id = DynNetObject::ToInt(v)) ids.push_back(*id);
    }
    return ids;
  }
  // The preference holds the day stamp of the last viewing. This only reads it, so a dot stays lit
  // until the stored stamp equals today's.
  bool UnseenToday(const std::string& key) { return ctx_->clock().preferenceInt(key) != ctx_->clock().dayStamp(); }

  void ServerOpening() {
    // Without the record the flags keep their values, but the panels are still poked.
    if (auto activity = ctx_->Record(store::HuoDongRecord)) ServerOpeningFlags(*activity);
    ctx_->Poke("PanelServerOpenEvent", "Refresh");
    ctx_->Poke("ActivityBarPanel", "RefreshServerOpenDot");
  }

  // A task is claimable when its progress reaches "finish" and its claimed bit ("mask") is clear; a task whose
  // row cannot be read gives no dot.
  bool Claimable(int32_t id, int32_t progress, int32_t claimedWord) {
    auto finish = R(id, "finish");
    auto mask = R(id, "mask");
    // With finish 5 and mask 3, progress 5 is enough; a claimed word of 8 has bit 3 set and gives
    // false, while a word of 4 has only bit 2 set and gives true.
    return finish && mask && progress >= *finish && !RedDotBit(claimedWord, *mask);
  }

  // Each flag is written on every run, true or false, so a dot goes out once its reason is gone. A
  // null account is allowed: it reads as uid 0 in the prefix, VIP 0 and counters of 0.
  void ServerOpeningFlags(const DynNetObject& activity) {
    auto account = ctx_->Account();
    const std::string kaiFu(reddot::kaiFuPrefix);
    const std::string prefix = ctx_->PreferencePrefix(account.get());

    bool tasks = false;
    for (int32_t id : Ids(activity, rec::openingTasks)) {
      // Value 1 is the progress shared by these tasks and value 2 the word of claimed bits.
      if (Claimable(id, A(activity, 1), A(activity, 2))) {
        tasks = true;
        break;
      }
    }
    ctx_->SetBool(kaiFu + "1", tasks);

    bool subTasks = false;
    // `c` outlives each step of the loop: subtype 1 switches it to value 4 and subtype 2 to value
    // 5, while a row of another subtype keeps the value chosen last, starting from value 1. The
    // result therefore depends on list order.
    int32_t c = A(activity, 1);
    for (int32_t id : Ids(activity, rec::openingSubTasks)) {
      auto subtype = R(id, "subtype");
      if (subtype && *subtype == 1) c = A(activity, 4);
      if (subtype && *subtype == 2) c = A(activity, 5);
      if (Claimable(id, c, A(activity, 6))) {
        subTasks = true;
        break;
      }
    }
    ctx_->SetBool(kaiFu + "5", subTasks);

    bool vipGift = false;
    int32_t vip = account ? account->GetInt(rec::vip, 0) : 0;
    for (int32_t id : Ids(activity, rec::openingVipGifts)) {
      auto mask = R(id, "mask");
      auto need = R(id, "vip");
      // Gifts are taken in sequence, so only the one after the last claimed can light: with value
      // 3 at 2, the row whose mask is 3 is tested against the VIP level. The sum is made in 64
      // bits, so adding 1 cannot overflow.
      if (mask && need && int64_t{*mask} == int64_t{A(activity, 3)} + 1 && vip >= *need) {
        vipGift = true;
        break;
      }
    }
    ctx_->SetBool(kaiFu + "4", vipGift);

    ctx_->SetBool(kaiFu + "6",
                  NonEmptyList(activity, rec::luckyDogList) && UnseenToday(prefix + std::string(reddot::prefLuckyDog)));
    ctx_->SetBool(kaiFu + "7", NonEmptyList(activity, rec::dailyGiftList) &&
                                   UnseenToday(prefix + std::string(reddot::prefDailyGift)));

    int32_t bought = account ? RedDotContext::Counter(*account, rec::accountValues, 65) : 0;
    int32_t today = account ? RedDotContext::Counter(*account, rec::dailyCounters, 62) : 0;
    // Tests for the presence of an item record, not for its count.
    bool ticketHeld = RedDotContext::MapRecord(ctx_->Map(store::ItemMap), 4109) != nullptr;
    // Needs a non-empty gift list, at most 219 in account value 65, and either a daily counter of
    // 0 or the ticket item. Without an account both counters are 0 and those two tests pass.
    ctx_->SetBool(kaiFu + "8",
                  NonEmptyList(activity, rec::levelGiftList) && bought <= 219 && (today == 0 || ticketHeld));

    // Level recharge days: slot k reached (bit k + 1) and not claimed (bit k + 4).
    int64_t now = ctx_->clock().unixNow();
    for (int32_t n = 41; n <= 59; ++n) {
      int32_t w = A(activity, n);
      bool open = false;
      // For slot 0, a word of 2 has bit 1 set and is open; a word of 18 has bits 1 and 4 set and
      // is already claimed. One open slot of the three is enough.
      for (int32_t k = 0; k < 3; ++k) open = open || (RedDotBit(w, k + 1) && !RedDotBit(w, k + 4));
      std::string slotKey = std::string(reddot::kaiFuLevelSlotPrefix) + std::to_string(n);
      std::string dayKey = std::string(reddot::kaiFuLevelDayPrefix) + std::to_string(n);
      // The two flags exclude each other: something to claim lights the slot flag and holds the
      // day flag down, and the day flag is considered only when nothing is open.
      if (open) {
        ctx_->SetBool(slotKey, true);
        ctx_->SetBool(dayKey, false);
      } else {
        // The day's end is an unsigned server time.
        int64_t ends = static_cast<uint32_t>(A(activity, n - 30));
        ctx_->SetBool(slotKey, false);
        // The end time of day n sits 30 places lower, so day 41 uses value 11 and day 59 uses
        // value 29. The day flag needs both an unseen stamp and an end strictly after now.
        ctx_->SetBool(
            dayKey, UnseenToday(prefix + std::string(reddot::prefLevelChongZhi) + std::to_string(n)) && ends - now > 0);
      }
    }
  }

  // The finish target of a seven-day row: some types hold "a|b" (a requirement and a count).
  void Targets(int32_t row, int32_t type, int32_t& a, int32_t& b) {
    a = 0;
    b = 0;
    // For these types "3|5" gives a = 3 and b = 5, while a single "5" gives b = 5 and leaves a at
    // 0. Other types hold one plain number, which goes to b.
    if (type == 20 || type == 33 || type == 34 || type == 36) {
      auto list = ctx_->global().GetCsvIntList(rec::ST_KaiFuReward, std::to_string(row), "finish");
      if (!list) {
        ctx_->LogOnce("ST_KaiFuReward.finish",
                      "ST_KaiFuReward row " + std::to_string(row) + " finish: " + list.error());
        return;
      }
      const auto& v = list.value();
      if (v.size() >= 2) {
        a = v[0];
        b = v[1];
      } else if (v.size() == 1) {
        b = v[0];
      }
      return;
    }
    b = R(row, "finish").value_or(0);
  }

  // An answer that is not a number counts as 0.
  int32_t CallInt(std::string_view op, std::vector<Value> args) {
    return DynNetObject::ToInt(pn().Call(op, std::move(args))).value_or(0);
  }

  // Whether one seven-day row is reached and unclaimed; false for a row whose cells cannot be read.
  bool SevenDayRowLit(const DynNetObject& activity, int32_t row, int32_t type, int32_t mask) {
    int32_t a = 0;
    int32_t b = 0;
    Targets(row, type, a, b);
    int32_t c = 0;
    bool reached = false;
    std::optional<int32_t> word;  // claimed word index when the type fixes it
    // Most types end up comparing a count `c` with the target `b`; type 20 is answered directly as
    // true or false.
    switch (type) {
      case 20:
        reached = ProcessNetwork::Truthy(pn().Call("HasPartnersByStar", {Value(a), Value(b)}));
        break;
      case 32:
        c = CallInt("GetDefeatedAllianceBoss", {Value(b)});
        word = 134;
        break;
      case 33:
        c = CallInt("CountPartnersByEquipGrade", {Value(a)});
        break;
      case 34:
        c = CallInt("CountPartnersByPromotion", {Value(a)});
        break;
      case 36:
        c = CallInt("CountPartnersByStar", {Value(a)});
        break;
      case 37:
        // Here the row's mask picks a bit in value 86, so the count is 1 or 0 and the target is
        // replaced by 1.
        c = RedDotBit(A(activity, 86), mask) ? 1 : 0;
        b = 1;
        word = 143;
        break;
      default:
        // Each remaining type has its own progress value: type 5 reads value 55.
        c = A(activity, type + 50);
        if (type == 15) word = 144;
        break;
    }
    // Without a fixed word, the claimed words come in pairs by type: type 5 starts at 80 and type
    // 31 at 132, while types above 31 start one lower than that formula would give, so type 33
    // starts at 135.
    int32_t d = word ? *word : (type <= 31 ? 2 * type + 70 : 2 * type + 69);
    // Masks from 31 up live in the following word, fixed words included. The bit test wraps at 32,
    // so type 5 with mask 33 looks at bit 1 of word 81.
    if (mask >= 31) ++d;
    if (RedDotBit(A(activity, d), mask)) return false;
    return type == 20 ? reached : c >= b;
  }

  // Groups the open rows by day, clears the tab flags, then lights tabs and days from the rows
  // that are reached and unclaimed.
  void SevenDay() {
    auto activity = ctx_->Record(store::HuoDongRecord);
    if (!activity) return;
    int32_t D = CallInt("GetAccountDayNumber", {});
    // Rows by the day they open on; only days 1 to 7 have dots.
    std::array<std::vector<int32_t>, 8> rowsOfDay;
    auto table = ctx_->global().GetCsvTable(rec::ST_KaiFuReward);
    if (!table) ctx_->LogOnce("ST_KaiFuReward", "ST_KaiFuReward is not loaded");
    // Each group of a thousand has its last row id in the "max_id" cell of its first row. A
    // missing table skips the loop, so no row can light.
    for (int32_t g = 2000; table && g <= 8000; g += 1000) {
      auto last = R(g, "max_id");
      if (!last) continue;
      if (*last >= g + kGroupSpan) {
        ctx_->LogOnce("ST_KaiFuReward.max_id", "ST_KaiFuReward group " + std::to_string(g) + " max_id " +
                                                   std::to_string(*last) + " beyond its group");
      }
      // The cap stops a bad cell from running into the next group, where rows would be added
      // twice: group 2000 with max_id 3005 ends at 2999.
      int32_t end = std::min(*last, g + kGroupSpan - 1);
      for (int32_t j = g; j <= end; ++j) {
        // Ids may have gaps; testing for the row first keeps a gap from being logged as a bad
        // cell.
        if (!table->HasRow(std::to_string(j))) continue;
        auto day = R(j, "day");
        // The range test also guards the array index, as `rowsOfDay` has eight entries and entry 0
        // stays unused.
        if (day && D >= *day && *day >= 1 && *day <= 7) rowsOfDay[*day].push_back(j);
      }
    }
    const std::string dayKey(reddot::sevenDayDot);
    // Tab flags are only ever set to true further down, so all 28 are cleared first.
    for (int32_t k = 1; k <= 7; ++k) {
      for (int32_t t = 0; t <= 3; ++t) ctx_->SetBool(dayKey + std::to_string(k) + "_" + std::to_string(t), false);
    }
    for (int32_t l = 1; l <= 7; ++l) {
      // With D at 3, days 1 to 3 are computed, day 4 is written false and the loop ends there.
      if (D < l) {
        ctx_->SetBool(dayKey + std::to_string(l), false);
        break;
      }
      bool mark = false;
      for (int32_t q : rowsOfDay[l]) {
        auto type = R(q, "type");
        auto mask = R(q, "mask");
        auto typeIndex = R(q, "typeIndex");
        if (!type || !mask || !typeIndex) continue;
        // A tab index outside 0-3 would write a flag that the clearing loop above never resets.
        if (*typeIndex < 0 || *typeIndex > 3) {
          ctx_->LogOnce("ST_KaiFuReward.typeIndex", "ST_KaiFuReward row " + std::to_string(q) + " typeIndex " +
                                                        std::to_string(*typeIndex) + " outside 0-3");
          continue;
        }
        if (!SevenDayRowLit(*activity, q, *type, *mask)) continue;
        ctx_->SetBool(dayKey + std::to_string(l) + "_" + std::to_string(*typeIndex), true);
        mark = true;
      }
      ctx_->SetBool(dayKey + std::to_string(l), mark);
      // The overall flag, whose key is the bare prefix, is only raised in this pass.
      if (mark) ctx_->SetBool(dayKey, true);
    }
    ctx_->Poke("PanelSevenDayEvent", "Refresh");
  }

  // Runs the table of computations in order with one shared record, and pokes the panels after the
  // last of them. Without the activity record nothing runs and nothing is poked.
  void Activity() {
    auto activity = ctx_->Record(store::HuoDongRecord);
    if (!activity) return;
    auto account = ctx_->Account();
    const std::string prefix = ctx_->PreferencePrefix(account.get());
    Value record(activity);
    Value accountValue = account ? Value(account) : Value();
    for (const Kind& kind : kActivityKinds) {
      // Built anew for each kind, because the list is moved into the call.
      std::vector<Value> args{record};
      if (kind.extra == Extra::Prefix) args.emplace_back(prefix);
      if (kind.extra == Extra::Account) args.push_back(accountValue);
      pn().Call(kind.op, std::move(args));
    }
    // This preference is compared with `today()`, not with the `dayStamp()` that `UnseenToday`
    // uses, so that helper cannot stand in here. The flag is only raised, never cleared, by this
    // method.
    if (ctx_->clock().preferenceInt(prefix + std::string(reddot::prefOnceHuoDong)) != ctx_->clock().today()) {
      ctx_->SetBool(reddot::activityOnceDot, true);
    }
    ctx_->Poke("PanelHuoDongSystem", "Refresh");
    ctx_->Poke("PanelDaBiao", "Refresh");
    ctx_->Poke("ActivityBarPanel", "RefreshActivityDot");
    ctx_->Poke("PanelAllServerHunt", "Refresh");
    ctx_->Poke("PanelDailyQuest", "Refresh");
    ctx_->Poke("PanelHeroVote", "RefreshRewardRowMarks");
  }

  std::shared_ptr<RedDotContext> ctx_;
};

}  // namespace

// After this returns, the closures made by `Register` are the owners of the object.
void RegisterEventRedDots(const std::shared_ptr<RedDotContext>& context) {
  auto dots = std::make_shared<EventRedDots>(context);
  dots->Register(dots);
}

}  // namespace game::protocol
