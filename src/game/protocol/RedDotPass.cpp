// The red-dot pass and the account red dots.
#include "game/protocol/RedDotPass.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/PreferenceStore.h"
#include "game/protocol/DisplayHelpers.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProcessNetworkTables.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotsCommon.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/EventRules.h"
#include "game/rules/Purchases.h"
#include "game/rules/ShipRules.h"
#include "net/DynNetObject.h"

namespace game::protocol {

using core::Value;
using net::DynNetObject;

namespace {

// Computes the account-level red dots from the synchronised records and writes them as flags
// through the shared context. Each computation is registered under an operation name, so it can
// run alone or as part of the combined pass, which first waits until the partners are ready. Most
// methods follow one path: fetch the account, read counters and claim bits, compare them with
// table rows, store the flag, then poke panels by name. A method that returns early on a missing
// account or too low a level leaves the previously stored flag as it was. The retry counters and
// the log-once mark live for the object's lifetime.
class RedDotPass {
 public:
  // The initialisers read ctx_ rather than the moved-from parameter. That works because ctx_ is
  // declared before pn_ and clock_, and members are initialised in declaration order; moving its
  // declaration below theirs would read an unset pointer.
  explicit RedDotPass(std::shared_ptr<RedDotContext> context)
      : ctx_(std::move(context)), pn_(ctx_->pn()), clock_(ctx_->clock()) {}

  void Register(const std::shared_ptr<RedDotPass>& self) {
    using Method = void (RedDotPass::*)();
    static const std::pair<const char*, Method> kOps[] = {
        {"RefreshAllRedDots", &RedDotPass::All},
        {"RefreshVipRewardRedDot", &RedDotPass::VipReward},
        {"RefreshRetentionRedDots", &RedDotPass::Retention},
        {"RefreshBagRedDot", &RedDotPass::Bag},
        {"RefreshUndergroundArenaRedDot", &RedDotPass::UndergroundArena},
        {"RefreshFormationRedDot", &RedDotPass::Formation},
        {"RefreshShipRedDot", &RedDotPass::Ship},
        {"RefreshFirstChargeRedDot", &RedDotPass::FirstCharge},
        {"RefreshArenaRewardRedDots", &RedDotPass::ArenaRewards},
        {"RefreshStepRewardRedDot", &RedDotPass::StepReward},
        {"UpdateLoginAccountInfo", &RedDotPass::LoginAccountInfo},
        {"RefreshRewardTableRedDot", &RedDotPass::RewardTable},
        {"RefreshWeekWelfareRedDot", &RedDotPass::WeekWelfare},
    };
    for (const auto& [name, method] : kOps) {
      // A plain copy is captured because a structured binding cannot be captured portably by a
      // lambda. The captured self shares ownership, so the object lives as long as its registered
      // operations do.
      Method m = method;
      pn_.RegisterOperation(name, [self, m] { ((*self).*m)(); });
    }
    pn_.RegisterOperation("GetDaysSinceServerOpen", [self] { return self->DaysSinceOpen(); });
    pn_.RegisterOperation("GetWeekWelfareId", [self] { return self->WeekWelfareId(); });
  }

  // Whole days since the server opened, a started day counting as one (open time 0 without the record).
  int32_t DaysSinceOpen() {
    auto g = pn_.StoredRecord(store::GlobalRecord);
    int64_t opened = g ? g->GetInt(reddot::serverOpenTime, 0) : 0;
    return rules::DaysSinceOpen(clock_.unixNow() - opened);
  }

  // The last week-welfare row whose opening day has come.
  int32_t WeekWelfareId() {
    // The search starts from the table's own "maxid" cell, and the lambda hands the rule an
    // optional, so a missing row stays distinguishable from an opening day of 0.
    return rules::WeeklyWelfareId(DaysSinceOpen(), Csv("ST_WeekFuLiReward", rules::kFirstWeeklyWelfareId, "maxid"),
                                  [this](int32_t row) { return ctx_->Cell("ST_WeekFuLiReward", row, "openWeekDay"); });
  }

 private:
  app::Global& global() { return pn_.global(); }
  core::Ref<DynNetObject> Account() { return ctx_->Account(); }
  void Poke(std::string_view panel, std::string_view member) { ctx_->Poke(panel, member); }
  void PokeLater(std::string_view panel, std::string_view member) { ctx_->PokeLater(panel, member); }
  int32_t Csv(std::string_view file, int32_t row, std::string_view column) { return ctx_->CellOr0(file, row, column); }
  bool Retry(std::string_view op, float delay, int& tries) { return ctx_->Retry(op, delay, tries); }
  static int32_t Counter(const DynNetObject& a, std::string_view map, int32_t index, int32_t fallback = 0) {
    return RedDotContext::Counter(a, map, index, fallback);
  }
  static bool Bit(int64_t word, int32_t n) { return RedDotBit(word, n); }

  void All() {
    // Nothing is computed before the partners are ready; the whole operation is retried by name
    // instead. Resetting the counter on success gives a later wait its full number of tries again.
    if (!pn_.GetBool(reddot::openPartnersReady, false)) {
      Retry("RefreshAllRedDots", 0.1f, allTries_);
      return;
    }
    allTries_ = 0;
    VipReward();
    Retention();
    Bag();
    UndergroundArena();
    Formation();
    FirstCharge();
    ArenaRewards();
    StepReward();
    LoginAccountInfo();
    RewardTable();
    WeekWelfare();
  }

  void VipReward() {
    auto a = Account();
    int32_t v = a ? a->GetInt("vip", 0) : 0;
    int32_t w = a ? Counter(*a, "values", 34) : 0;
    int flag = 0;
    // The level counts from 0 but its claim bit from 1. At VIP 3 the levels 0 to 3 use bits 1 to
    // 4, so a word with only bits 1 to 3 set still lights the dot for level 3.
    for (int32_t i = 0; i <= 15; ++i) {
      if (i <= v && !Bit(w, i + 1)) {
        flag = 1;
        break;
      }
    }
    ctx_->SetInt(reddot::vipRewardRedDot, flag);
    Poke("ActivityBarPanel", "RefreshVipDot");
  }

  // Whether some row from the group's "minID" to its "maxID" passes the test with its "value". The rows stay within
  // the group's thousand; a row missing from the table is skipped (it would read as a threshold of 0).
  template <typename Test>
  int AnyRow(const char* table, int32_t group, Test&& test) {
    auto first = ctx_->Cell(table, group, "minID");
    auto last = ctx_->Cell(table, group, "maxID");
    if (!first || !last) return 0;
    // Rows outside the group are reported once and then cut off by the clamps below. For group
    // 4000 the scan stays within 4000-4999, which keeps the callers' r % 1000 + 1 from wrapping
    // round onto another row's claim bit.
    if (*first < group || *last >= group + 1000) {
      ctx_->LogOnce(std::string(table) + ".range", std::string(table) + " group " + std::to_string(group) + " rows " +
                                                       std::to_string(*first) + "-" + std::to_string(*last) +
                                                       " outside the group");
    }
    int32_t end = std::min(*last, group + 999);
    for (int32_t r = std::max(*first, group); r <= end; ++r) {
      auto value = ctx_->Cell(table, r, "value");
      if (value && test(r, *value)) return 1;
    }
    return 0;
  }

  void Retention() {
    auto a = Account();
    if (!a) return;
    // Reads one entry of the retention progress. Entries 1, 2, 4 and 6 hold claim bits, 3 the
    // stored online seconds and 7 the sign-in day count; the level rewards get their entry number
    // from a rule.
    auto p = [&](int32_t n, int32_t fallback = 0) { return Counter(*a, "retentionProgress", n, fallback); };
    const char* table = "ST_LiuCunHuoDon";
    int flags[5] = {0, 0, 0, 0, 0};
    // 1: daily sign-in of the first week.
    int32_t n = p(7, 1);
    int32_t w = p(1);
    if (n >= 1) {
      // Days reached but not signed light the dot. With n = 3 and bits 1 and 2 set, day 3 is still
      // open; a count above 7 is cut to the first week.
      for (int32_t i = 1; i <= std::min(n, 7); ++i) {
        if (!Bit(w, i)) {
          flags[0] = 1;
          break;
        }
      }
    }
    // 2: online time.
    int64_t online = p(3);
    if (auto g = pn_.StoredRecord(store::GlobalRecord)) {
      int64_t login = g->GetInt(field::loginTime, 0);
      // The stored total lacks the running session, so the time since login is added. The lower
      // bound of 0 keeps a login time ahead of the clock from reducing the total.
      if (login > 0) online += std::max<int64_t>(0, clock_.unixNow() - login);
    }
    flags[1] = AnyRow(table, 2000, [&](int32_t r, int32_t minutes) {
      // The table gives minutes and the total is in seconds, so a row of 30 needs 1800. Row 2004
      // uses claim bit 5, and the 64-bit product cannot overflow.
      return online >= int64_t{minutes} * 60 && !Bit(p(2), r % 1000 + 1);
    });
    // 3: meals by the server's hour.
    int32_t hour = clock_.serverHour();
    // The hour becomes the number of meals opened so far today: 5 gives 0, 12 gives 2, 21 gives 4.
    // Earlier meals stay in the count, so an unclaimed one keeps the dot lit for the rest of the
    // day.
    int32_t meals = hour <= 5 ? 0 : hour <= 11 ? 1 : hour <= 17 ? 2 : hour <= 20 ? 3 : 4;
    for (int32_t b = 1; b <= meals; ++b) {
      if (!Bit(p(4), b)) flags[2] = 1;
    }
    // 4: level rewards, 30 a word.
    int32_t level = a->GetInt("LV", 0);
    flags[3] = AnyRow(table, 4000, [&](int32_t r, int32_t needed) {
      // One word cannot hold every level reward, so the rule maps the row's 1-based position to
      // both a progress entry and a bit within it.
      const auto bit = rules::event::RetentionLevelBit(r % 1000 + 1);
      return level >= needed && !Bit(p(bit.entry), bit.bit);
    });
    // 5: retention value rewards.
    int32_t value = a->GetInt("retentionValue", 0);
    flags[4] =
        AnyRow(table, 5000, [&](int32_t r, int32_t needed) { return value >= needed && !Bit(p(6), r % 1000 + 1); });
    // The five flags are gathered first and written together, under the prefix followed by 1 to 5,
    // so array index 0 belongs to suffix 1.
    for (int i = 0; i < 5; ++i) ctx_->SetInt(std::string(reddot::retentionPrefix) + std::to_string(i + 1), flags[i]);
    Poke("MainCityPanel", "RefreshRedDots");
  }

  // The keys come from "rewardTable" but the state of each from "rewardStates", where 1 means
  // claimable. A key without a state reads as 0 and does not count.
  bool AnyClaimableReward(const DynNetObject& a) {
    Value table = a.GetObject("rewardTable", Value());
    if (!table.IsMap()) return false;
    for (const auto& [key, unused] : table.AsMap()) {
      (void)unused;
      if (a.GetMapInt("rewardStates", key.ToString(), 0) == 1) return true;
    }
    return false;
  }

  void Bag() {
    auto a = Account();
    int32_t level = a ? a->GetInt("LV", 0) : 0;
    int32_t daily = a ? Counter(*a, "dailyCounters", 23) : 0;
    int32_t c = 0;
    bool held = false;
    Value items = pn_.StoredMap(store::ItemMap);
    if (items.IsMap()) {
      if (const Value* v = items.AsMap().Get(int64_t{4104}); v && net::AsRecord(*v))
        c = net::AsRecord(*v)->GetInt("count", 0);
      for (const auto& [key, unused] : items.AsMap()) {
        (void)unused;
        // The item's type comes from the item table, not from its record. A single type 1 item is
        // enough, so the scan stops at the first; items the table lacks are passed over.
        auto type = global().GetCsvInt("ST_Item", key.ToString(), "Type");
        if (type && type.value() == 1) {
          held = true;
          break;
        }
      }
    }
    // Below level 13 the stored flag and the panels stay untouched. From 13 to 24 only a held type
    // 1 item lights the dot; from 25 on a claimable reward, a held item 4104 or a zero daily
    // counter 23 does so too.
    if (level < 13) return;
    bool flag = held;
    if (level > 24) {
      if (a && AnyClaimableReward(*a)) flag = true;
      if (c > 0 || daily == 0) flag = true;
    }
    ctx_->SetInt(reddot::bagRedDot, flag ? 1 : 0);
    Poke("MainCityPanel", "RefreshRedDots");
    Poke("BottomMenuPanel", "RefreshBagDot");
    Poke("PanelShop", "Refresh");
  }

  // The ship stages' dot: steps left, a free map reset, or a reached exit of a stage not yet completed. Nothing is
  // written below level 30, with the mode switched off, or without the account.
  void Ship() {
    namespace ship = rules::ship;
    auto a = Account();
    auto g = pn_.StoredRecord(store::GlobalRecord);
    if (!a || a->GetInt("LV", 0) < ship::kOpenLevel || !g || !Bit(g->GetInt(field::switchBits, 0), ship::kSwitchBit))
      return;
    // The fallbacks matter on a fresh account: a missing steps entry reads as the default number
    // of steps, and a missing resets entry as 0, which counts as a free reset still to be used.
    bool flag = a->GetMapInt(rules::account::values, ship::stepsEntry, ship::kDefaultSteps) >= 1 ||
                a->GetMapInt(rules::account::buyToday, ship::resetsEntry, 0) == 0;
    // The stages are looked at only while nothing else has lit the dot. A state below 1 is ruled
    // out before its last row is tested.
    for (int32_t stage = 0; stage < ship::kStages && !flag; ++stage) {
      const int32_t state = a->GetMapInt(rules::account::values, ship::StageEntry(stage), 0);
      flag = state >= 1 && ship::LastRowReached(state) && (state & ship::kCompletedBit) == 0;
    }
    ctx_->SetInt(reddot::shipRedDot, flag ? 1 : 0);
  }

  void UndergroundArena() {
    auto a = Account();
    if (!a || a->GetInt("LV", 0) < 24) return;
    int32_t words[4] = {Counter(*a, "values", 29), Counter(*a, "values", 30), Counter(*a, "values", 31),
                        Counter(*a, "values", 32)};
    auto keys = global().GetCsvKeys("ST_DiXiaQuanGuanReward");
    // Both flags are cleared before the search because the paths below only ever raise them. An
    // observer of the writes can therefore see a 0 followed by a 1 in one run.
    ctx_->SetInt(reddot::undergroundArenaRewardRedDot, 0);
    ctx_->SetInt(reddot::undergroundArenaRedDot, 0);
    int32_t score = a->GetInt("undergroundArenaScore", 0);
    if (keys) {
      const auto& k = keys.value();
      for (size_t i = 0; i < k.size(); ++i) {
        if (score < k[i]) continue;
        // The claim bit follows the row's position in the key list, 30 to a word: position 47 is
        // bit 17 of the second word. Reordering the table's keys would shift the meaning of claims
        // already stored.
        int32_t w = words[std::min<size_t>(i / 30, 3)];
        if (!Bit(w, static_cast<int32_t>(i % 30))) {
          ctx_->SetInt(reddot::undergroundArenaRewardRedDot, 1);
          ctx_->SetInt(reddot::undergroundArenaRedDot, 1);
          return;
        }
      }
    }
    int32_t b = Counter(*a, "values", 26, 1);
    int32_t c = Counter(*a, "values", 33);
    int32_t t = Counter(*a, "values", 27);
    int32_t e = Counter(*a, "dailyCounters", 26);
    // The second condition is a wait of 30 seconds per unit of c, counted from t. With t = 1000
    // and c = 10 it holds from Unix time 1300 on. The 64-bit arithmetic keeps the sum from
    // overflowing.
    bool due = (c > 9 && b < c && t < 1) || (t > 0 && int64_t{t} + 30 * int64_t{c} - clock_.unixNow() < 1) || e == 0;
    if (due) ctx_->SetInt(reddot::undergroundArenaRedDot, 1);
  }

  void Formation() {
    auto a = Account();
    Value partners = pn_.StoredMap(store::PartnerMap);
    // Account and partner map are both needed for the count, so the operation is retried until
    // both are there; otherwise an empty map would pass for a player who owns nobody.
    if (!a || !partners.IsMap()) {
      Retry("RefreshFormationRedDot", 0.2f, formationTries_);
      return;
    }
    formationTries_ = 0;
    int32_t inLineup = 0;
    int32_t followers = 0;
    Value lineup = a->GetObject(field::lineup, Value());
    if (lineup.IsList()) {
      for (const Value& id : lineup.AsList()) {
        int32_t n = DynNetObject::ToInt(id).value_or(0);
        const Value* general = n > 0 ? partners.AsMap().Get(int64_t{n}) : nullptr;
        DynNetObject* record = general ? net::AsRecord(*general) : nullptr;
        // Empty slots and ids without a partner record do not count as filled, and their followers
        // are not added either.
        if (!record) continue;
        ++inLineup;
        Value f = record->GetObject("followerIds", Value());
        if (f.IsList()) {
          for (const Value& x : f.AsList()) followers += DynNetObject::ToInt(x).value_or(0) > 0 ? 1 : 0;
        }
      }
    }
    int32_t owned = static_cast<int32_t>(partners.AsMap().size());
    // The dot means that a free general could fill a slot. With 10 owned, 4 in the lineup and 3
    // followers, 4 is below 7 and it lights; with 6 followers nobody is left over and it stays
    // dark.
    int flag = (inLineup == 6 || owned == inLineup || inLineup >= owned - followers) ? 0 : 1;
    ctx_->SetInt(reddot::formationRedDot, flag);
    Poke("BottomMenuPanel", "RefreshFormationDot");
    Poke("FormationEntryPanel", "RefreshFormationDot");
    Poke("MainCityPanel", "RefreshRedDots");
  }

  void FirstCharge() {
    auto a = Account();
    if (!a) return;
    // The first-charge panels own these: the charged amount is currency counter 106, a tier's claim bit tier + 4.
    int32_t total = Counter(*a, "values", 106);
    bool claimable = false;
    for (int32_t i = 1; i <= 4 && !claimable; ++i) {
      // A tier missing from the table is not claimable (it would read as a price of 0).
      auto rmb = ctx_->Cell("ST_ShouChong", i, "rmb");
      // The price must have been found before it is dereferenced, so the order of the tests
      // matters. Tiers 1 to 4 use mask flags 5 to 8.
      claimable = rmb && total >= *rmb && !a->GetFlagInWords("Mask", i + 4, false);
    }
    std::string key = ctx_->PreferencePrefix(a.get()) + std::string(reddot::prefOnceShouChong);
    // Lit until the panel has been viewed today (the day stored differs from today), like its sibling dots.
    bool unseenToday = clock_.preferenceInt(key) != clock_.today();
    ctx_->SetBool(reddot::firstChargeRedDot, unseenToday || claimable);
    Poke("ActivityBarPanel", "RefreshFirstChargeDot");
  }

  void ArenaRewards() {
    auto a = Account();
    if (!a) return;
    // An account without a recorded best rank is treated as rank 3001. A lower rank is better, so
    // the loop looks for a threshold above it, while the score loop further down looks for one at
    // or below the score.
    int32_t best = Counter(*a, "values", 21, 3001);
    int32_t claimed = Counter(*a, "values", 22);
    ctx_->SetInt(reddot::arenaRankRewardRedDot, 0);
    for (int32_t i = 0; i < 20; ++i) {
      if (best < tables::JingJiChang_Tops[i] && !Bit(claimed, i)) {
        ctx_->SetInt(reddot::arenaRankRewardRedDot, 1);
        break;
      }
    }
    int32_t score = Counter(*a, "dailyCounters", 19);
    int32_t scoreClaimed = Counter(*a, "dailyCounters", 25);
    ctx_->SetInt(reddot::arenaScoreRewardRedDot, 0);
    for (int32_t i = 0; i < 10; ++i) {
      if (score < tables::JingJiChang_ScoreStates[i] || Bit(scoreClaimed, i)) continue;
      ctx_->SetInt(reddot::arenaScoreRewardRedDot, 1);
      break;
    }
  }

  void StepReward() {
    auto a = Account();
    if (!a) return;
    int32_t step = Counter(*a, "values", 5);
    // This range test must come before the threshold lookup, since the step is used directly as an
    // array index. The warning is given once per object, while the flag is cleared each time.
    if (step < 0 || step > 15) {
      // Past the last step there is nothing left to claim.
      if (!stepLogged_)
        core::Logger::LogWarning("RefreshStepRewardRedDot: step " + std::to_string(step) + " outside 0-15");
      stepLogged_ = true;
      ctx_->SetInt(reddot::stepRewardRedDot, 0);
      return;
    }
    ctx_->SetInt(reddot::stepRewardRedDot,
                 Counter(*a, "values", 4) >= tables::stepRewardThresholds[static_cast<size_t>(step)] ? 1 : 0);
  }

  void LoginAccountInfo() {
    Value partners = pn_.StoredMap(store::PartnerMap);
    if (!partners.IsMap()) {
      Retry("UpdateLoginAccountInfo", 0.2f, loginTries_);
      return;
    }
    loginTries_ = 0;
    auto a = Account();
    if (!a) return;
    // The partner map is keyed by the leader's id, which depends on the account's leader kind. The
    // record found there supplies the head icon, quality and star shown for the logged-in account.
    int32_t leader = a->GetInt(field::leaderKind, 0) != 0 ? rules::kSecondLeader : rules::kFirstLeader;
    const Value* entry = partners.AsMap().Get(int64_t{leader});
    DynNetObject* record = entry ? net::AsRecord(*entry) : nullptr;
    if (!record) return;
    pn_.host().SetLoginedAccountLvAndHeadicon(a->GetInt("LV", 0), record->GetInt("partnerId", leader),
                                              record->GetInt("shengPin", 0), record->GetInt("starValue", 0) / 10000);
  }

  void RewardTable() {
    auto a = Account();
    if (!a) return;
    ctx_->SetBool(reddot::rewardTableRedDot, AnyClaimableReward(*a));
    PokeLater("BottomMenuPanel", "RefreshBagDot");
    PokeLater("PanelShop", "Refresh");
    PokeLater("PanelJueXingBox", "Refresh");
    PokeLater("PanelRewardTable", "Refresh");
  }

  void WeekWelfare() {
    auto a = Account();
    int32_t held = a ? a->GetMapInt("weekWelfare", "1", 0) : 0;
    int32_t id = DynNetObject::ToInt(pn_.Call("GetWeekWelfareId")).value_or(0);
    int32_t claimed = a ? a->GetMapInt("weekWelfare", "2", 0) : 0;
    // The claim bits belong to the week the account holds, so they are examined only when it
    // matches the current one. Otherwise old claims would be judged against the new week's days.
    if (held == id) {
      int32_t days = DynNetObject::ToInt(pn_.Call("GetDaysSinceServerOpen")).value_or(0);
      // Day i opens on the week's day "openWeekDay" + i - 1, as the welfare page and the stack count it.
      int32_t opens = Csv("ST_WeekFuLiReward", id, "openWeekDay");
      // The flag is cleared first and raised at the first day that has been reached but not
      // claimed. With an opening day of 8, day 3 becomes due on server day 10.
      ctx_->SetBool(reddot::weekWelfareDot, false);
      for (int32_t i = 1; i <= 7; ++i) {
        if (!Bit(claimed, i) && game::rules::activity::WelfareDayReached(days, opens, i)) {
          ctx_->SetBool(reddot::weekWelfareDot, true);
          return;
        }
      }
    } else {
      ctx_->SetBool(reddot::weekWelfareDot, false);
    }
    PokeLater("PanelHuoDongSystem", "Refresh");
  }

  std::shared_ptr<RedDotContext> ctx_;
  ProcessNetwork& pn_;
  const RedDotClock& clock_;
  int allTries_ = 0;
  int formationTries_ = 0;
  int loginTries_ = 0;
  bool stepLogged_ = false;
};

}  // namespace

// Fills in the missing clock functions, builds the one context shared by all red-dot groups and
// registers each group. The functions are called without a test, and an empty std::function
// throws, so each default must be in place before the clock is moved into the context. Only the
// optional write observer is left empty.
void RegisterRedDotPass(ProcessNetwork& pn, RedDotClock clock) {
  if (!clock.unixNow) clock.unixNow = [] { return DynNetObject::Now(); };
  if (!clock.serverHour) {
    clock.serverHour = [] {
      // Ticks are reduced to whole seconds, then to an hour of the day: 90000 seconds are 25 hours
      // and give hour 1.
      int64_t seconds = app::Global::GetDisplayNow() / core::Ticks::kPerSecond;
      return static_cast<int32_t>((seconds / 3600) % 24);
    };
  }
  if (!clock.today) {
    clock.today = [] {
      const core::CivilTime local = core::ToCivil(core::WallClock::Default().NowLocalTicks());
      return local.year * 10000 + local.month * 100 + local.day;
    };
  }
  if (!clock.preferenceInt) clock.preferenceInt = [](std::string_view key) { return engine::Prefs::GetInt(key, 0); };
  if (!clock.setPreferenceInt) {
    clock.setPreferenceInt = [](std::string_view key, int32_t value) { engine::Prefs::SetInt(key, value); };
  }
  if (!clock.dayStamp) {
    clock.dayStamp = [] {
      const core::CivilTime local = core::ToCivil(core::WallClock::Default().NowLocalTicks());
      return local.day + 30 * local.month;
    };
  }
  auto context = std::make_shared<RedDotContext>(pn, std::move(clock));
  auto pass = std::make_shared<RedDotPass>(context);
  // The object is handed its own shared pointer so that the registered lambdas can own it; the
  // local pointer ends with this function.
  pass->Register(pass);
  RegisterDevelopHints(context);
  RegisterEventRedDots(context);
  RegisterActivityRedDots(context);
  RegisterSocialRedDots(context);
  RegisterSeenTodayMarks(context);
}

}  // namespace game::protocol
