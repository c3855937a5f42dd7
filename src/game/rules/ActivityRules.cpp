// The activity entry-state rule, row order, kind dots and new marks.
#include "game/rules/ActivityRules.h"

#include <algorithm>
#include <iterator>

namespace game::rules::activity {

const KindInfo* FindKind(int32_t kind) {
  for (const KindInfo& info : kKinds)
    if (info.kind == kind) return &info;
  return nullptr;
}

namespace {

State ByBit(bool reached, int64_t claimedWord, int32_t bit) {
  if (Bit(claimedWord, bit)) return State::Claimed;
  return reached ? State::Claimable : State::InProgress;
}

// The kinds whose rows sort by progress and claimed bit.
bool SortsByProgress(int32_t kind) {
  static constexpr int32_t kKindsByProgress[] = {1, 2, 7, 8, 12, 15, 16, 17, 22, 23, 24, 30, 38};
  return std::find(std::begin(kKindsByProgress), std::end(kKindsByProgress), kind) != std::end(kKindsByProgress);
}

}  // namespace

Standing StandingOf(int32_t kind, const RecordReader& r, int64_t now) {
  Standing s;
  s.now = now;
  auto entry = [&](std::string_view map, int32_t n) { return r.accountMap(map, std::to_string(n)); };
  s.vip = static_cast<int32_t>(r.accountInt(accountVip));
  const KindInfo* info = FindKind(kind);
  if (info && !info->progress.empty()) {
    s.progress = r.activityMap(info->progress, "1");
    s.claimed = r.activityMap(info->progress, "2");
    s.progress2 = r.activityMap(info->progress, "3");
    s.claimed2 = r.activityMap(info->progress, "4");
  }
  switch (kind) {
    case 5:  // the VIP level against the tier; the bought word in entry "1"
      s.progress = s.vip;
      s.claimed = r.activityMap(info->progress, "1");
      break;
    case 6:
      s.claimed = r.activityMap(info->progress, "1");
      s.start = r.activityMap(discountCycleStart, "0");
      break;
    case 7:
      s.progress = r.accountInt(accountLevel);
      s.claimed = entry(accountEntries, kFundClaimed);
      s.fundBought = entry(accountEntries, kFundBought) != 0;
      break;
    case 8:
      s.progress = r.activityInt(serverFundBuyers);
      s.claimed = entry(accountEntries, kServerFundClaimed);
      break;
    case 35:
      s.progress = entry(chargeToday, kChargeTodayAmount);
      s.claimed = entry(chargeToday, kChargeTodayClaimed);
      break;
    case 36:  // an unsigned server time
      s.start = static_cast<uint32_t>(entry(accountEntries, kPlanPurchaseTime));
      s.claimed = entry(accountEntries, kPlanClaimed);
      break;
    case 38:
      s.progress = entry(accountEntries, kLotteryProgress);
      s.claimed = entry(accountEntries, kLotteryClaimed);
      break;
    default:
      break;
  }
  return s;
}

Verdict EntryState(const Entry& e, const Standing& s) {
  const int32_t m = e.maskFlag;
  switch (e.kind) {
    case 1:
    case 2:
    case 8:
    case 15:
    case 16:
    case 17:
    case 22:
    case 23:
    case 24:
    case 30:
    case 35:
    case 38:
      return {ByBit(s.progress >= e.finishValue, s.claimed, m), {}};
    case 3:  // no bits: times earned against times claimed
      if (s.claimed < s.progress) return {State::Claimable, {}};
      return {s.progress > 0 ? State::Claimed : State::InProgress, {}};
    case 4:  // the day against the days recharged; day 6 opens with exactly 5
      return {ByBit(s.progress >= m || (s.progress == 5 && m == 6), s.claimed, m), {}};
    case 5:  // maskFlag is the VIP tier (VIP level + 1)
      return {ByBit(s.vip >= m - 1, s.claimed, m), {}};
    case 6: {  // two bought bits a day; a day counts from the cycle start
      const int32_t day = s.start > 0 ? DayNumber(s.now - s.start) : 0;
      if (day < m) return {State::InProgress, {}};
      return {DaySoldOut(s.claimed, m) ? State::Claimed : State::Claimable, {}};
    }
    case 7:  // nothing to claim before the fund is bought
      if (!s.fundBought) return {State::InProgress, {}};
      return {ByBit(s.progress >= e.finishValue, s.claimed, m), {}};
    case 12:  // login days against "finishValue", with the entry's VIP level
      return {ByBit(s.progress >= e.finishValue && s.vip >= e.discounts, s.claimed, m), {}};
    case 36: {  // the plan's day since its purchase
      const bool bought = s.start > 0 && s.now - s.start > 0;
      return {ByBit(bought && DayNumber(s.now - s.start) >= m, s.claimed, m), {}};
    }
    case 39:
      if (m < 100) return {ByBit(s.progress >= e.finishValue, s.claimed, m), {}};
      if (m > 100) return {ByBit(s.progress2 >= e.finishValue, s.claimed2, m - 100), {}};
      return {State::InProgress, "entry " + std::to_string(e.id) + " has maskFlag 100, which is no stage"};
    default:
      return {State::InProgress, {}};
  }
}

int32_t RowSortKey(const Entry& e, const Standing& s) {
  const int32_t m = e.maskFlag;
  // By progress first: a row short of its target is in progress whatever its bit says.
  auto byProgress = [m](bool reached, int64_t claimedWord, int32_t bit) {
    if (!reached) return m + 1300;
    return Bit(claimedWord, bit) ? m + 1400 : m + 1000;
  };
  if (e.kind == 39) {
    if (m < 100 && s.progress >= e.finishValue) return byProgress(true, s.claimed, m);
    if (m < 100 || s.progress2 < e.finishValue) return m + 1300;
    return Bit(s.claimed2, m - 100) ? m + 1400 : m + 900;
  }
  if (!SortsByProgress(e.kind)) return m;
  // Kind 7 sorts by the level and its claimed word whether the fund is bought or not.
  const bool reached = s.progress >= e.finishValue && (e.kind != 12 || s.vip >= e.discounts);
  return byProgress(reached, s.claimed, m);
}

std::vector<int32_t> OrderRows(std::vector<std::pair<int32_t, int32_t>> keyAndId) {
  std::sort(keyAndId.begin(), keyAndId.end());
  std::vector<int32_t> ids;
  ids.reserve(keyAndId.size());
  for (const auto& [key, id] : keyAndId) ids.push_back(id);
  return ids;
}

bool KindDot(int32_t kind, const std::vector<Entry>& entries, const Standing& s) {
  if (kind == 3) return !entries.empty() && s.claimed < s.progress;
  if (kind == 7 && !s.fundBought) return s.vip > 1;
  for (const Entry& e : entries)
    if (EntryState(e, s).state == State::Claimable) return true;
  return false;
}

NewMarkStep UpdateNewMark(std::string_view prefixKey, std::string_view storedKey, int32_t storedInt,
                          std::string_view currentKey) {
  NewMarkStep step;
  if (!prefixKey.empty() && !storedKey.empty() && storedKey == currentKey) {
    step.flag = storedInt != 0;
    step.storeCurrent = false;
    return step;
  }
  if (!storedKey.empty()) step.forget = std::string(storedKey);
  step.flag = true;
  return step;
}

std::vector<int32_t> CapIds(std::vector<int32_t> ids, bool& cut) {
  cut = ids.size() > kMaxListedIds;
  if (cut) ids.resize(kMaxListedIds);
  return ids;
}

}  // namespace game::rules::activity
