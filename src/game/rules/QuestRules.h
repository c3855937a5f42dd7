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
inline constexpr int32_t kHardStage = 18;
inline constexpr int32_t kWorldBoss = 19;
inline constexpr int32_t kTourney = 23;     // a fight or a bet of the king's tournament
inline constexpr int32_t kGrowthLevel = 3;  // growth: the account level reaches the row's target

// Activity totals of the daily types 13 and 14 (quest counters 48 and 49) and the points they count to.
inline constexpr std::string_view activityTotal13Entry = "48", activityTotal14Entry = "49";
inline constexpr int32_t kActivityCap13 = 250, kActivityCap14 = 880;
// The quest red-dot flags (int store, 1 or 0): a daily quest to claim, a growth step to claim, an activity chest to
// open; daily quests count only from this highest normal stage on.
inline constexpr std::string_view QuestRedDotDaily = "QuestRedDotDaily";
inline constexpr std::string_view QuestRedDotMain = "QuestRedDotMain";
inline constexpr std::string_view QuestRedDotChest = "QuestRedDotChest";
inline constexpr int32_t kDailyQuestGateStage = 10014;

// The four activity chests: their points and claimed bits.
inline constexpr std::array<int32_t, 4> kChestPoints = {30, 60, 90, 120};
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
