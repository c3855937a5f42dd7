// The quests' record members, counters, chests and kinds, shared by the client's quest panel and the stack.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game::rules::quest {

// A quest record ("QuestReward" kind of the player sync).
inline constexpr std::string_view questType = "questType";          // the kind id
inline constexpr std::string_view questRewardId = "questRewardId";  // the current step: a row of "ST_QuestReward"
inline constexpr std::string_view questProgress = "questProgress";  // daily: the count, -1 once claimed;
                                                                    // growth: the last claimed row, 0 when none
// The account's quest counters: a map of its own (its numbers are not those of the other counter maps).
inline constexpr std::string_view counters = "questCounters";
inline constexpr std::string_view chestBitsEntry = "20";       // activity chests claimed today: bits 2, 4, 8, 16
inline constexpr std::string_view activityPointsEntry = "24";  // today's activity points

inline constexpr std::string_view table = "ST_QuestReward";
namespace column {
inline constexpr std::string_view family = "Quest_Type01";
inline constexpr std::string_view type = "Quest_Type02";
inline constexpr std::string_view minId = "min_id";
inline constexpr std::string_view maxId = "max_id";
inline constexpr std::string_view target = "Quest_Num";
inline constexpr std::string_view secondTarget = "Quest_Numlv";
inline constexpr std::string_view activity = "Quest_Activity";
inline constexpr std::string_view awards = "Quest_Awards";
inline constexpr std::string_view values = "Quest_Values";
}  // namespace column

// Kind ids: below 20000 the daily list, 20000 to 29999 growth chains; the type is the kind mod 10000.
inline constexpr int32_t kFirstGrowthKind = 20000, kFirstHiddenKind = 30000;
inline constexpr int32_t kDailyFamily = 1, kGrowthFamily = 2;
constexpr int32_t TypeOfKind(int32_t kind) {
  return kind % 10000;
}

// Quest types the stack counts (daily: the kind's type; growth: the row's "Quest_Type02").
inline constexpr int32_t kBuyCoins = 1;
inline constexpr int32_t kBuyStamina = 2;
inline constexpr int32_t kNormalStage = 4;
inline constexpr int32_t kEliteStage = 5;
inline constexpr int32_t kArena = 8;       // an arena challenge fought
inline constexpr int32_t kShopBuy = 10;    // a purchase in a shop
inline constexpr int32_t kChallenge = 11;  // a challenge level fought or swept
inline constexpr int32_t kHardStage = 18;
inline constexpr int32_t kWorldBoss = 19;
inline constexpr int32_t kTourney = 23;     // a fight or a bet of the king's tournament
inline constexpr int32_t kOneOffType = 27;  // the day's share, open while quest counter 53 is clear
inline constexpr std::string_view kShareDoneEntry = "53";
// The shares rewarded once a game day, by the day counter ("dailyCounters") each marks: share 1 (the day's prompt
// and the one-off quest) 53, share 2 (after an arena fight) 54; 0 for the others.
constexpr int32_t ShareDayCounter(int32_t shareId) {
  return shareId == 1 ? 53 : shareId == 2 ? 54 : 0;
}
inline constexpr int32_t kGrowthLevel = 3;  // growth: the account level reaches the row's target

// Events the stack counts besides the daily types (the count is the amount): stage sweep rounds, general
// promotions, star-ups, skill level-ups and summons, coins bought (the coins).
inline constexpr int32_t kStageSweeps = 1001, kPromotions = 1002, kStarUps = 1003, kSkillUps = 1004, kSummons = 1005,
                         kCoinsBought = 1006;

// What the account's lifetime quest counters count: an event, the counter it adds to.
struct CounterFeed {
  int32_t event;
  int32_t counter;
};
// Counter 1 every stage won or swept, 2 the coins bought; 31 to 37 and 51 the counter quests' counters.
inline constexpr std::array<CounterFeed, 12> kCounterFeeds = {{
    {kNormalStage, 1},
    {kEliteStage, 1},
    {kHardStage, 1},
    {kCoinsBought, 2},
    {kNormalStage, 31},
    {kStageSweeps, 32},
    {kEliteStage, 33},
    {kPromotions, 34},
    {kStarUps, 35},
    {kSkillUps, 36},
    {kSummons, 37},
    {kHardStage, 51},
}};

// Growth chains (family 2) by "Quest_Type02": the quest counter of types 7, 8 and 12 (0 for the others).
constexpr int32_t GrowthCounter(int32_t type) {
  return type == 7 ? 1 : type == 8 ? 2 : type == 12 ? 101 : 0;
}
// The account member type 5 counts: the stamina purchases in all.
inline constexpr std::string_view type5Value = "questType5Value";
// The account member the daily quests of types 13 and 14 reach their caps by (the red-dot pass).
inline constexpr std::string_view activityValue = "activityValue";
inline constexpr int32_t kGrowthType5 = 5;
inline constexpr int32_t kGrowthGenerals = 4;      // generals owned
inline constexpr int32_t kGrowthGeneralGrade = 6;  // generals promoted to "Quest_Num", to "Quest_Numlv" of them

// The counter quests (family 3, the goals pop-up's claim rows): type 1 to 7 read quest counter 31 to 37, type 8
// counter 51; their state is the account's quest-state map under the row id.
inline constexpr int32_t kCounterFamily = 3;
constexpr int32_t ClaimRowCounter(int32_t type) {
  return type >= 1 && type <= 7 ? 30 + type : type == 8 ? 51 : 0;
}
inline constexpr std::string_view states = "questStates";
inline constexpr int32_t kStateInProgress = 0, kStateClaimable = 1, kStateClaimed = 2;

// The bit quests (families 11 to 14) the stack completes: family 11 bit 0, the tower's top floor reached.
inline constexpr int32_t kFirstsFamily = 11, kTowerTopBit = 0;

// Activity totals of the daily types 13 and 14 (quest counters 48 and 49) and the points they count to.
inline constexpr std::string_view activityTotal13Entry = "48", activityTotal14Entry = "49";
inline constexpr int32_t kActivityCap13 = 250, kActivityCap14 = 880;
// The quest red-dot flags (int store, 1 or 0): a daily quest to claim, a growth step to claim, an activity chest to
// open; daily quests count only from this highest normal stage on.
inline constexpr std::string_view QuestRedDotDaily = "QuestRedDotDaily";
inline constexpr std::string_view QuestRedDotMain = "QuestRedDotMain";
inline constexpr std::string_view QuestRedDotChest = "QuestRedDotChest";
// Leader-growth quests of kinds 4 to 8 (ids 40001 to 80005, their records keyed and stated as the growth quests'
// rules say) claimable: "QuestRedDotKind4" .. "QuestRedDotKind8".
inline constexpr std::string_view QuestRedDotKindPrefix = "QuestRedDotKind";
inline constexpr int32_t kFirstKindQuest = 40000;
inline constexpr int32_t kDailyQuestGateStage = 10014;

// The four activity chests: their points and claimed bits.
inline constexpr std::array<int32_t, 4> kChestPoints = {30, 60, 90, 120};
inline constexpr const auto& activityChestThresholds = kChestPoints;  // the red-dot pass's name
constexpr int32_t ChestBit(int32_t chest) {
  return 1 << chest;  // chest 1..4: 2, 4, 8, 16
}
// What chest n holds besides coins (its preview shows what the game server gives): 2000 n coins and n of this item.
inline constexpr int32_t kChestItem = 2201;
constexpr int32_t ChestCoins(int32_t chest) {
  return 2000 * chest;
}

// The counter words of the bit quests (families 11 to 14): completed and claimed; 0 for another family.
constexpr std::array<int32_t, 2> BitQuestCounters(int32_t family) {
  if (family < 11 || family > 14) return {0, 0};
  return {102 + 2 * (family - 11), 103 + 2 * (family - 11)};
}

}  // namespace game::rules::quest
