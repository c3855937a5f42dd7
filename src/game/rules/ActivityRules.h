// The timed activities: the record fields per kind as the stack sends them, and the one entry-state rule the red
// dots, the panel's row order and the stack's claim checks all compute with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::rules::activity {

// The reward table and its columns.
inline constexpr std::string_view ST_HuoDongSystemReward = "ST_HuoDongSystemReward";
namespace column {
inline constexpr std::string_view id = "id";
inline constexpr std::string_view Type = "Type";
inline constexpr std::string_view rank = "rank";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view icon = "icon";
inline constexpr std::string_view desc = "desc";
inline constexpr std::string_view bg_icon = "bg_icon";
inline constexpr std::string_view finishValue = "finishValue";
inline constexpr std::string_view maskFlag = "maskFlag";
inline constexpr std::string_view discounts = "discounts";
inline constexpr std::string_view oldPrices = "oldPrices";
inline constexpr std::string_view rewardItemIds = "rewardItemIds";
inline constexpr std::string_view rewardItemNums = "rewardItemNums";
inline constexpr std::string_view showMainIcon = "showMainIcon";
}  // namespace column

// The command family 3400: requests and replies.
namespace command {
inline constexpr int32_t kFamily = 3400;
inline constexpr int32_t kClaim = 3401, kClaimReply = 3402, kRequest3403 = 3403, kDiscountCounts = 3404,
                         kDiscountCountsReply = 3405, kClaimAll = 3406, kClaimAllReply = 3407,
                         kHuntRewardClaimed = 3413, kHuntRankPage = 3415, kHuntAttackResult = 3416,
                         kHuntActionReply = 3418;
}  // namespace command
// Payload and reply members.
namespace member {
inline constexpr std::string_view HuoDongId = "HuoDongId";
inline constexpr std::string_view HuoDongPos = "HuoDongPos";
inline constexpr std::string_view HuoDongType = "HuoDongType";
inline constexpr std::string_view MeiRiZheKouNums = "MeiRiZheKouNums";
inline constexpr std::string_view isNewOpen = "isNewOpen";
}  // namespace member

// The shapes of a kind's fields in the activity record.
enum class Rewards { None, List, Single, Fixed };
enum class Progress { None, Map, Account };

// One activity kind: its new-mark word (empty: none) and its record fields (empty: none). A period map holds the
// start ("0") and end ("1") in Unix seconds; a progress map the progress ("1") and claimed word ("2"), kind 39 also
// its second stage ("3", "4").
struct KindInfo {
  int32_t kind;
  std::string_view word;
  std::string_view period;
  std::string_view rewards;
  Rewards shape;
  std::string_view progress;
};

// The record field names follow one pattern per shape, the kind number appended.
#define QO_ACTIVITY_LIST(n, w) \
  { n, w, "activityPeriod" #n, "activityRewards" #n, Rewards::List, "activityProgress" #n }
#define QO_ACTIVITY_SINGLE(n, w) \
  { n, w, "activityPeriod" #n, "activity" #n, Rewards::Single, "" }
inline constexpr KindInfo kKinds[] = {
    QO_ACTIVITY_LIST(1, "LeiJiChongZhi"),
    QO_ACTIVITY_LIST(2, "LeiJiXiaoFei"),
    QO_ACTIVITY_LIST(3, "DanBiChongZhi"),  // progress "1" times earned, "2" times claimed
    QO_ACTIVITY_LIST(4, "MeiRiChongZhiSongLi"),
    {5, "VIPZouLiBao", "activityPeriod5", "activityRewards5", Rewards::List, "activityProgress5"},  // "1": claimed
    {6, "MeiRiZheKou", "activityPeriod6", "activityRewards6", Rewards::List, "activityProgress6"},  // "1": bought
    {7, "ChengZhangJiJin", "", "activityRewards7", Rewards::List, ""},
    {8, "QuanFuJiJin", "", "activityRewards8", Rewards::List, ""},
    {10, "", "", "activity10", Rewards::Single, ""},
    QO_ACTIVITY_SINGLE(11, "ZouMoHuoDong"),
    QO_ACTIVITY_LIST(12, "LeiJiDengLu"),
    QO_ACTIVITY_SINGLE(13, "FuBenDiaoLuo"),
    QO_ACTIVITY_SINGLE(14, "JinJiChangJianLi2Bei"),
    QO_ACTIVITY_LIST(15, "JinJiChangTiaoZhan"),
    QO_ACTIVITY_LIST(16, "PTFuBen"),
    QO_ACTIVITY_LIST(17, "JYFuBen"),
    QO_ACTIVITY_SINGLE(18, "FuBenJianLi2Bei"),
    QO_ACTIVITY_SINGLE(19, "FuBenExp2Bei"),
    QO_ACTIVITY_SINGLE(20, "JYFuBenJianLi2Bei"),
    QO_ACTIVITY_SINGLE(21, "JYFuBenExp2Bei"),
    QO_ACTIVITY_LIST(22, "MeiRiXiaoHaoTiLi"),
    QO_ACTIVITY_LIST(23, "DianJinJianLi"),
    QO_ACTIVITY_LIST(24, "GouMaiTiLi"),
    QO_ACTIVITY_SINGLE(26, "ClientShow"),
    {27, "", "activityPeriod27", "activity27", Rewards::Single, "activityProgress27"},  // "1": count used
    QO_ACTIVITY_SINGLE(28, "PTFuBenMoney2Bei"),
    QO_ACTIVITY_SINGLE(29, "JYFuBenMoney2Bei"),
    QO_ACTIVITY_LIST(30, ""),
    QO_ACTIVITY_SINGLE(31, "DYFuBenJianLi2Bei"),
    QO_ACTIVITY_SINGLE(32, "DYFuBenExp2Bei"),
    QO_ACTIVITY_SINGLE(33, "DYFuBenMoney2Bei"),
    {34, "", "", "activity34", Rewards::Single, ""},
    QO_ACTIVITY_SINGLE(35, "toDayChongZhi"),
    {36, "", "", "activityRewards36", Rewards::List, ""},
    QO_ACTIVITY_LIST(38, "LotteryJianLi"),
    QO_ACTIVITY_LIST(39, "DanAnShiJianLi"),
    QO_ACTIVITY_SINGLE(40, "XianShiDanAnShi"),
    QO_ACTIVITY_SINGLE(46, "ClientShow2"),
    {100, "", "", "", Rewards::Fixed, ""},
    {101, "", "", "", Rewards::Fixed, ""},
    {102, "", "", "", Rewards::Fixed, ""},
};
#undef QO_ACTIVITY_LIST
#undef QO_ACTIVITY_SINGLE

// The kind's fields; null for a kind that is never listed.
const KindInfo* FindKind(int32_t kind);

// Other activity record fields: the server-wide buyer count of kind 8; kind 6's cycle start (map entry "0").
inline constexpr std::string_view serverFundBuyers = "serverFundBuyers";
inline constexpr std::string_view discountCycleStart = "discountCycleStart";
// The target race map: entry "29" the running race (1 to 14), entries 2n - 1 and 2n race n's reached and claimed
// tier words.
inline constexpr std::string_view targetRace = "targetRace";
inline constexpr int32_t kTargetRaceCurrent = 29, kTargetRaces = 14;
// The account's numbered entries ("values") the activities keep, and its today's recharge map.
inline constexpr std::string_view accountEntries = "values";
inline constexpr std::string_view accountVip = "vip";
inline constexpr std::string_view accountLevel = "LV";
inline constexpr int32_t kFundBought = 39, kFundClaimed = 45, kServerFundClaimed = 43;
inline constexpr int32_t kPlanPurchaseTime = 68, kPlanClaimed = 69, kLotteryProgress = 70, kLotteryClaimed = 71;
// The server record's entry (same map name) that lists kind 38 while it is at least 1.
inline constexpr int32_t kLotteryListed = 28;
inline constexpr std::string_view chargeToday = "chargeToday";
inline constexpr int32_t kChargeTodayAmount = 100, kChargeTodayClaimed = 101;
// Today's recharge instance in the activity record (map entry "0" its start): the instance of kind 35's new mark.
inline constexpr std::string_view todayRechargeInstance = "_X_4V";
// The charge-shop rows of the activities' real-money packs: the growth fund, the luxury pack, the weekly welfare
// pack and the investment plan.
inline constexpr int32_t kFundChargeRow = 101, kLuxuryChargeRow = 11, kWeekPackChargeRow = 103, kPlanChargeRow = 110;
// The account's weekly welfare map: the welfare id whose pack is held ("1") and its claimed day word ("2", bits 1
// to 7); a welfare id's day rewards in the weekly welfare table's columns of that day.
inline constexpr std::string_view weekWelfare = "weekWelfare";
inline constexpr int32_t kWeekWelfareBought = 1, kWeekWelfareClaimed = 2, kWeekWelfareDays = 7;
inline std::string WeekDayItemsColumn(int32_t day) {
  return "rewardItemIds" + std::to_string(day);
}
inline std::string WeekDayNumsColumn(int32_t day) {
  return "rewardItemNums" + std::to_string(day);
}
// A welfare week runs seven days from its "openWeekDay", a day count since the server opened (its first second
// being day 1); the same count selects the week. Day `day` of the week opens on the week's day openWeekDay + day - 1.
constexpr int32_t WelfareWeekFirstDay(int32_t openWeekDay) {
  return std::max(openWeekDay, 1);
}
constexpr int32_t WelfareWeekLastDay(int32_t openWeekDay) {
  return WelfareWeekFirstDay(openWeekDay) + kWeekWelfareDays - 1;
}
constexpr bool WelfareDayReached(int32_t daysSinceOpen, int32_t openWeekDay, int32_t day) {
  return day >= 1 && day <= kWeekWelfareDays && daysSinceOpen >= WelfareWeekFirstDay(openWeekDay) + day - 1;
}
// The stack's events the activities count besides the quest events: stamina spent on stages and draws of the
// recruit hall (the amounts).
inline constexpr int32_t kStaminaUsedEvent = 2001, kDrawsEvent = 2002;

// The luxury pack in the activity record: its reward id, its bought count (map entry "1") and its period (map
// entries "0" and "1"); scheduled as instances of kLuxuryKind, which has no tab.
inline constexpr std::string_view luxuryReward = "luxuryReward";
inline constexpr std::string_view luxuryBought = "luxuryBought";
inline constexpr std::string_view luxuryPeriod = "luxuryPeriod";
inline constexpr int32_t kLuxuryKind = 41;
// The account's count of luxury packs bought (an entry of "values"); the record counts those of the instance.
inline constexpr int32_t kLuxuryBuys = 73;
// The stage-clear reward in the activity record: the id of the next one to claim; its target stage is its
// "finishValue" + 1 (a stage id counted from 10001).
inline constexpr std::string_view stageClearReward = "stageClearReward";
inline constexpr std::string_view stageClearClaimed = "stageClearClaimed";  // map: claimed id -> 1
// The account entry ("values") the campaign reads as the stage-clear reward claimed.
inline constexpr int32_t kStageClearClaimedEntry = 44;
inline constexpr int32_t kStageClearKind = 0;
constexpr int32_t StageClearTarget(int32_t finishValue) {
  return finishValue - 9999;
}
constexpr int32_t StageClearReached(int32_t highestStage, int32_t target) {
  return std::min(std::max(highestStage - 10000, 0), target);
}
// The fixed tab ids of kinds 100 to 102.
inline constexpr int32_t kFixedTabBase = 10000000;

// Record lists longer than this are cut (and logged by the reader).
inline constexpr std::size_t kMaxListedIds = 200;
inline constexpr int64_t kDaySeconds = 86400;

// Bit n of a claimed word, the shift taken modulo 32.
constexpr bool Bit(int64_t word, int32_t n) {
  return (static_cast<uint32_t>(word) & (1u << (static_cast<uint32_t>(n) % 32u))) != 0;
}
// The 1-based day number `seconds` after a start: ceil(seconds / 86400); 0 for no time elapsed.
constexpr int32_t DayNumber(int64_t seconds) {
  return seconds <= 0 ? 0 : static_cast<int32_t>((seconds + kDaySeconds - 1) / kDaySeconds);
}
// A daily discount day is sold out when both its items (bits 2d - 1 and 2d) are bought.
constexpr bool DaySoldOut(int64_t boughtWord, int32_t day) {
  return Bit(boughtWord, 2 * day - 1) && Bit(boughtWord, 2 * day);
}
// An activity's tab order.
constexpr int64_t ActivitySortKey(int32_t kind, int32_t rank) {
  return int64_t{kind} + int64_t{rank} * 10000;
}

// One reward row's cells.
struct Entry {
  int32_t id = 0;
  int32_t kind = 0;
  int32_t finishValue = 0;
  int32_t maskFlag = 0;
  int32_t discounts = 0;
};

// What the entry is judged against, gathered from the records by the caller: the kind's progress and claimed word
// (kind 39 also its second stage), the VIP level, the clock and the kind's start (kind 6's cycle start, kind 36's
// purchase time; 0 = not set), and whether kind 7's fund is bought.
struct Standing {
  int64_t progress = 0;
  int64_t claimed = 0;
  int64_t progress2 = 0;
  int64_t claimed2 = 0;
  int32_t vip = 0;
  int64_t now = 0;
  int64_t start = 0;
  bool fundBought = false;
};

// How the records are read for a standing: a map entry or an int of the activity record and of the account record
// (0 when absent). The client reads its synchronised records, the stack its stored ones.
struct RecordReader {
  std::function<int64_t(std::string_view field, std::string_view entry)> activityMap;
  std::function<int64_t(std::string_view field)> activityInt;
  std::function<int64_t(std::string_view field, std::string_view entry)> accountMap;
  std::function<int64_t(std::string_view field)> accountInt;
};
// What a kind's entries are judged against, from the records.
Standing StandingOf(int32_t kind, const RecordReader& records, int64_t now);

enum class State { InProgress, Claimable, Claimed };

struct Verdict {
  State state = State::InProgress;
  std::string fault;  // a row the rule cannot place (logged by the caller); the row is then never claimable
};

// The entry's state: claimable when its target is reached and its bit clear, claimed when the bit is set.
Verdict EntryState(const Entry& entry, const Standing& standing);
// The row's sort key in the panel: reached rows with their bit clear first, then rows short of their target, then
// claimed ones, each by maskFlag; kinds that do not sort by progress by maskFlag alone.
int32_t RowSortKey(const Entry& entry, const Standing& standing);
// Row ids in panel order: by sort key, equal keys by id; no row is dropped.
std::vector<int32_t> OrderRows(std::vector<std::pair<int32_t, int32_t>> keyAndId);
// Whether the kind has something to claim (its type flag): kind 3 by its counts, kind 7 not bought by VIP above 1,
// the others when one entry is claimable.
bool KindDot(int32_t kind, const std::vector<Entry>& entries, const Standing& standing);

// The new mark of an activity instance: what one red-dot pass does with the stored keys.
struct NewMarkStep {
  bool flag = false;         // the instance's bool
  std::string forget;        // the old instance key whose int is deleted (empty: none)
  bool storeCurrent = true;  // store the current key under the prefix key and the int 1 under it
};
NewMarkStep UpdateNewMark(std::string_view prefixKey, std::string_view storedKey, int32_t storedInt,
                          std::string_view currentKey);

// A record list cut to kMaxListedIds; `cut` tells whether ids were dropped.
std::vector<int32_t> CapIds(std::vector<int32_t> ids, bool& cut);

}  // namespace game::rules::activity
