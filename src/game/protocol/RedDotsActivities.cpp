// The activity system's per-kind dots: each kind's type flag from the entry-state rule, the daily discount's day
// flags, the target race's flags and the "new" mark of each activity instance.
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "game/protocol/Activities.h"
#include "game/protocol/RedDotsCommon.h"

namespace game::protocol {

using core::Value;
using net::DynNetObject;
namespace act = rules::activity;

namespace {

// One per-kind check: its name, kind, whether it keeps the instance's new mark and whether it writes a type flag.
// Kinds 7 and 8 have no period: their instance is "0".
struct Check {
  std::string_view op;
  int32_t kind;
  bool newMark;
  bool typeFlag;
};
// Each row becomes one operation, so a new kind needs a row here and an entry that act::FindKind
// can find. Rows without a type flag only keep the "new" mark, while kinds 35, 36 and 38 only
// write the flag.
constexpr Check kChecks[] = {
    {"RefreshCumulativeChargeRedDot", 1, true, true},
    {"RefreshCumulativeSpendRedDot", 2, true, true},
    {"RefreshSingleChargeRedDot", 3, true, true},
    {"RefreshDailyChargeGiftRedDot", 4, true, true},
    {"RefreshVipGiftActivityRedDot", 5, true, true},
    {"RefreshGrowthFundRedDot", 7, true, true},
    {"RefreshLoginDaysRedDot", 12, true, true},
    {"RefreshDungeonDropNewMark", 13, true, false},
    {"RefreshArenaDoubleRewardNewMark", 14, true, false},
    {"RefreshArenaChallengeEventRedDot", 15, true, true},
    {"RefreshNormalDungeonEventRedDot", 16, true, true},
    {"RefreshEliteDungeonEventRedDot", 17, true, true},
    {"RefreshDungeonDoubleRewardNewMark", 18, true, false},
    {"RefreshDungeonDoubleExpNewMark", 19, true, false},
    {"RefreshEliteDungeonDoubleRewardNewMark", 20, true, false},
    {"RefreshEliteDungeonDoubleExpNewMark", 21, true, false},
    {"RefreshStaminaBuyEventRedDot", 24, true, true},
    {"RefreshAlchemyEventRedDot", 23, true, true},
    {"RefreshStaminaSpendEventRedDot", 22, true, true},
    {"RefreshServerFundRedDot", 8, true, true},
    {"RefreshActivityKind35RedDot", 35, false, true},
    {"RefreshInvestPlanRedDot", 36, false, true},
    {"RefreshActivityKind38RedDot", 38, false, true},
    {"RefreshLotteryRewardEventRedDot", 39, true, true},
};

// Turns an activity record into stored flags. The table-driven checks share one path: update the
// instance's "new" mark, work out the account's standing, read the table entries and let the rules
// decide the type flag. The daily discount and the target race have their own methods because they
// write several flags. A value that is not a record ends a check without a write, so earlier flags
// remain.
class ActivityRedDots {
 public:
  explicit ActivityRedDots(std::shared_ptr<RedDotContext> context) : ctx_(std::move(context)) {}

  void Register(const std::shared_ptr<ActivityRedDots>& self) {
    ProcessNetwork& pn = ctx_->pn();
    for (const Check& check : kChecks) {
      // The row is copied into the lambda; its name still points at a string literal, so the copy
      // stays valid for as long as the operation is registered.
      const Check c = check;
      // The record comes first; the prefix (or, for kinds 35, 36 and 38, the account) after it.
      pn.RegisterOperation(std::string(c.op), [self, c](const Value& record, const Value&) { self->Run(c, record); });
    }
    pn.RegisterOperation("RefreshDailyDiscountRedDots",
                         [self](const Value& record, const Value&) { self->DailyDiscount(record); });
    pn.RegisterOperation("RefreshTargetRaceRedDot", [self](const Value& record) { self->TargetRace(record); });
    pn.RegisterOperation("UpdateActivityNewMark", [self](std::string prefixKey, std::string storedKey,
                                                         int32_t storedInt, std::string currentKey) {
      self->UpdateNewMark(prefixKey, storedKey, storedInt, currentKey);
    });
  }

 private:
  void Run(const Check& check, const Value& recordValue) {
    const DynNetObject* activity = net::AsRecord(recordValue);
    if (!activity) return;
    auto account = ctx_->Account();
    const act::KindInfo* info = act::FindKind(check.kind);
    if (!info) return;
    // The mark comes before the type-flag test, since the mark-only kinds return right after it.
    if (check.newMark) NewMark(*info, *activity, ctx_->PreferencePrefix(account.get()));
    if (!check.typeFlag) return;
    if (check.kind == 35 && !account) return;  // the progress is the account's
    const act::Standing standing = ActivityStanding(check.kind, *activity, account.get(), ctx_->clock().unixNow());
    std::vector<act::Entry> entries;
    // Entries the table lacks are dropped here, so the rule sees only rows that could be read. The
    // flag is written even when none remain.
    for (int32_t id : ActivityIds(*activity, check.kind)) {
      auto entry = Entry(id);
      if (entry) entries.push_back(*entry);
    }
    ctx_->SetBool(std::string(reddot::activityTypeFlagPrefix) + std::to_string(check.kind),
                  act::KindDot(check.kind, entries, standing));
  }

  // A row the table lacks plays no part; one the rule cannot place is logged once.
  std::optional<act::Entry> Entry(int32_t id) {
    auto entry = ReadActivityEntry(ctx_->global(), id);
    if (!entry) return std::nullopt;
    // The state is evaluated against an empty standing just to learn whether the row has a fault.
    // The verdict is then dropped, and a faulty entry is still returned to the caller.
    const act::Verdict verdict = act::EntryState(*entry, {});
    if (!verdict.fault.empty()) ctx_->LogOnce("activity entry " + std::to_string(id), verdict.fault);
    return entry;
  }

  // The instance key is the prefix, the word and the instance's start; the kinds without a period use "0".
  void NewMark(const act::KindInfo& info, const DynNetObject& activity, const std::string& prefix) {
    if (info.word.empty()) return;
    const int64_t instance = info.period.empty() ? 0 : activity.GetMapInt64(info.period, "0", 0);
    const std::string word(info.word);
    const std::string prefixKey = prefix + "_" + word;
    // Two preferences work together: the one under prefixKey names the instance last stored, and
    // the one under that name holds its number. With prefix "P", word "W" and start 500 they are
    // "P_W" and "P_W_500", so a new start time yields a new key.
    const std::string storedKey = engine::Prefs::GetString(prefixKey, "");
    const int32_t storedInt = storedKey.empty() ? 0 : engine::Prefs::GetInt(storedKey, 0);
    UpdateNewMark(prefixKey, storedKey, storedInt, prefixKey + "_" + std::to_string(instance));
  }

  void UpdateNewMark(const std::string& prefixKey, const std::string& storedKey, int32_t storedInt,
                     const std::string& currentKey) {
    // The rule only decides; this method carries out its step. The outdated key is deleted before
    // the current one is stored, and the save at the end covers both changes. The flag is written
    // under the full instance key, so instances do not share a mark.
    const act::NewMarkStep step = act::UpdateNewMark(prefixKey, storedKey, storedInt, currentKey);
    if (!step.forget.empty()) engine::Prefs::DeleteKey(step.forget);
    if (step.storeCurrent) {
      engine::Prefs::SetString(prefixKey, currentKey);
      engine::Prefs::SetInt(currentKey, 1);
    }
    ctx_->SetBool(currentKey, step.flag);
    engine::Prefs::Save();
  }

  void DailyDiscount(const Value& recordValue) {
    const DynNetObject* activity = net::AsRecord(recordValue);
    if (!activity) return;
    const act::Standing standing = ActivityStanding(6, *activity, nullptr, ctx_->clock().unixNow());
    // Without a start time today is 0, so entries for day 1 and later stay closed.
    const int32_t today = standing.start > 0 ? act::DayNumber(standing.now - standing.start) : 0;
    const std::string dayFlag(reddot::discountDayFlagPrefix);
    for (int32_t id : ActivityIds(*activity, 6)) {
      auto entry = Entry(id);
      if (!entry) continue;
      const int32_t day = entry->maskFlag;
      bool open = false;
      // On day 3 the entries for days 1 to 3 are open unless sold out, and day 4 is written as
      // closed. The new-day flag is raised only by the entry of the current day.
      if (today >= day) {
        if (today == day && ctx_->clock().preferenceInt(reddot::prefDiscountDay) != today) {
          // Storing the day at once makes the condition above fail for the next entry or call on
          // the same day, so the flag is raised once a day. Nothing in this method lowers it.
          ctx_->clock().setPreferenceInt(reddot::prefDiscountDay, today);
          ctx_->SetBool(reddot::discountNewDayFlag, true);
        }
        open = !act::DaySoldOut(standing.claimed, day);
      }
      ctx_->SetBool(dayFlag + std::to_string(day), open);
    }
  }

  void TargetRace(const Value& recordValue) {
    const DynNetObject* activity = net::AsRecord(recordValue);
    if (!activity) return;
    const int32_t race = activity->GetMapInt(act::targetRace, std::to_string(act::kTargetRaceCurrent), 0);
    ProcessNetwork& pn = ctx_->pn();
    // The last race number is kept on the network object, so a new ranking is requested only when
    // the number changes, including a change back to 0.
    if (race != pn.lastTargetRaceNumber) {
      pn.lastTargetRaceNumber = race;
      ctx_->SetInt(reddot::targetRaceRefreshInt, 1);
    }
    ctx_->SetBool(reddot::targetRaceRunningFlag, race > 0);
    bool tier = false;
    if (race >= 1 && race <= act::kTargetRaces) {
      // Each race owns two neighbouring entries, reached tiers and then claimed tiers: race 2 uses
      // 3 and 4. The range test above keeps other race numbers from addressing entries that belong
      // to no race.
      const int32_t reached = activity->GetMapInt(act::targetRace, std::to_string(2 * race - 1), 0);
      const int32_t claimed = activity->GetMapInt(act::targetRace, std::to_string(2 * race), 0);
      // One tier reached but not claimed is enough. Reached bits 1 and 2 with only bit 1 claimed
      // light the flag through tier 2.
      for (int32_t bit = 1; bit <= 3; ++bit) tier = tier || (act::Bit(reached, bit) && !act::Bit(claimed, bit));
    }
    ctx_->SetBool(reddot::targetRaceTierFlag, tier);
  }

  std::shared_ptr<RedDotContext> ctx_;
};

}  // namespace

void RegisterActivityRedDots(const std::shared_ptr<RedDotContext>& context) {
  auto dots = std::make_shared<ActivityRedDots>(context);
  dots->Register(dots);
}

}  // namespace game::protocol
