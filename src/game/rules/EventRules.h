// The new-server events: server opening, seven days, retention, daily login and the target race. Their tables,
// commands, the record fields the stack writes and the client reads, and the rules both sides compute with.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game::rules::event {

// Tables.
inline constexpr std::string_view ST_KaiFuReward = "ST_KaiFuReward";
inline constexpr std::string_view ST_LiuCunHuoDon = "ST_LiuCunHuoDon";
inline constexpr std::string_view ST_DayLoginReward = "ST_DayLoginReward";
inline constexpr std::string_view ST_DaBiaoReward = "ST_DaBiaoReward";
inline constexpr std::string_view ST_HuoDongRankReward = "ST_HuoDongRankReward";
inline constexpr std::string_view ST_Getitemrank = "ST_Getitemrank";

// Commands and their replies.
namespace command {
inline constexpr int32_t kGeneralFamily = 4000;
inline constexpr int32_t kOpeningClaim = 4025, kRebateClaim = 4026, kRebateReply = 4027, kOpeningRank = 4028,
                         kOpeningRankReply = 4029;
inline constexpr int32_t kDayLoginFamily = 2500, kDayLogin = 2501, kDayLoginReply = 2502;
inline constexpr int32_t kRetentionFamily = 2800, kRetentionLoginDay = 2801, kRetentionOnline = 2803,
                         kRetentionMeal = 2805, kRetentionLevel = 2807, kRetentionValue = 2809, kRetentionType = 2811,
                         kRetentionTypeReply = 2812;
inline constexpr int32_t kRaceRanking = 3408, kRaceRankingReply = 3409, kRaceTier = 3410, kRaceTierReply = 3411;
inline constexpr int32_t kChatRebateBroadcast = 7;  // the chat message type of the rebate's broadcasts
}  // namespace command

// Server-opening types (the "type" column of ST_KaiFuReward) and their activity-record fields: the ids on offer
// and the time map (entry "1" the end).
inline constexpr int32_t kLevelGiftType = 9;
struct OpeningType {
  int32_t type;
  std::string_view list;
  std::string_view time;
};
inline constexpr std::array<OpeningType, 8> kOpeningFields = {{
    {1, "openingTasks", "openingTime1"},
    {2, "openingLevelRanks", "openingTime2"},
    {3, "openingPowerRanks", "openingTime3"},
    {4, "openingVipGifts", "openingTime4"},
    {5, "openingSubTasks", "openingTime5"},
    {6, "luckyDogList", "openingTime6"},
    {7, "dailyGiftList", "openingTime7"},
    {8, "levelGiftList", "openingTime8"},
}};
const OpeningType* FindOpeningType(int32_t type);
// Type 6's period: entry "0" the start, "1" the end.
inline constexpr std::string_view luckyDogPeriod = "luckyDogPeriod";
// The server-opening progress map of the activity record and its entries.
inline constexpr std::string_view progress = "progress";
inline constexpr int32_t kTasksProgress = 1, kTasksClaimed = 2, kRebateTiersUsed = 3, kSubTasksProgress1 = 4,
                         kSubTasksProgress2 = 5, kSubTasksClaimed = 6, kLevelGroupEnd = 11, kLevelGroupBits = 41,
                         kSevenDayKindBase = 50, kKind37Done = 86;
inline constexpr int32_t kLevelGroups = 19;
// A rank list kind of the opening ranks: type 2 ranks by level (list 1), type 3 by power (list 3).
constexpr int32_t RankListOf(int32_t type) {
  return type == 2 ? 1 : type == 3 ? 3 : 0;
}

// Columns of ST_KaiFuReward.
namespace column {
inline constexpr std::string_view type = "type";
inline constexpr std::string_view subtype = "subtype";
inline constexpr std::string_view typeIndex = "typeIndex";
inline constexpr std::string_view day = "day";
inline constexpr std::string_view mask = "mask";
inline constexpr std::string_view finish = "finish";
inline constexpr std::string_view rewardItemIds = "rewardItemIds";
inline constexpr std::string_view rewardNums = "rewardNums";
inline constexpr std::string_view vip = "vip";
inline constexpr std::string_view prodectId = "prodectId";
inline constexpr std::string_view lv = "lv";
inline constexpr std::string_view max_id = "max_id";
}  // namespace column
// The seven-day blocks: heads 2000 to 8000, each listing its rows up to its "max_id".
inline constexpr int32_t kSevenDayFirstHead = 2000, kSevenDayLastHead = 8000, kSevenDayBlock = 1000;
inline constexpr int32_t kLevelGiftHead = 1000, kLevelGiftFirst = 1000;

// The claimed word of a seven-day kind's row in the progress map.
constexpr int32_t SevenDayClaimedWord(int32_t kind, int32_t mask) {
  int32_t word = kind == 15 ? 144 : kind == 32 ? 134 : kind == 37 ? 143 : kind < 32 ? 2 * kind + 70 : 2 * kind + 69;
  return mask >= 31 ? word + 1 : word;
}
// A level-recharge gift's group g (0 to 18) and place m (0 to 2) from its charge row: (row - 13) = 3g + m.
struct LevelGift {
  int32_t group;
  int32_t place;
};
std::optional<LevelGift> LevelGiftOf(int32_t chargeRow);
// The group word's bits of a gift: bought, then claimed.
constexpr int32_t LevelGiftBoughtBit(int32_t place) {
  return place + 1;
}
constexpr int32_t LevelGiftClaimedBit(int32_t place) {
  return place + 4;
}

// The account's retention fields: the counter map and the type-5 value.
inline constexpr std::string_view retentionProgress = "retentionProgress";
inline constexpr std::string_view retentionValue = "retentionValue";
// Counter entries: claimed bits of types 1, 2, 3, 5; online seconds of earlier sessions; level bits; login days;
// the types paid out whole (bit = type); the game day the counters last rolled over.
inline constexpr int32_t kLoginClaimed = 1, kOnlineClaimed = 2, kOnlineSeconds = 3, kMealClaimed = 4, kLevelClaimed = 5,
                         kValueClaimed = 6, kLoginDays = 7, kTypesPaid = 12, kRetentionDay = 13;
inline constexpr int32_t kRetentionTypes = 5;
// The row of a type's completion reward, beside its entries.
constexpr int32_t RetentionTypeRewardRow(int32_t type) {
  return type * 1000 + 999;
}
// An entry's position in its type: id 1000 is position 1 of type 1.
constexpr int32_t RetentionPosition(int32_t type, int32_t id) {
  return id - type * 1000 + 1;
}
// Where the level reward at position p keeps its claimed bit: 30 positions a word in entries 5, 8, 9, 10, 11;
// positions past 150 (and below 1) fall back to entry 5, bit p.
struct CounterBit {
  int32_t entry;
  int32_t bit;
};
CounterBit RetentionLevelBit(int32_t position);
// The meal windows by value, [start, end) hours of the server's UTC+8 day; 4 runs to midnight.
struct MealWindow {
  int32_t start;
  int32_t end;
};
std::optional<MealWindow> MealWindowOf(int32_t value);
// The hour of the day in UTC+8.
int32_t ServerHour(int64_t unixSeconds);

// The daily login: the account's claimed list (1 once, 2 with the VIP second claim) and the today-claimed flag
// (bit 2 of the "Mask" words, i.e. of "Mask1").
inline constexpr std::string_view dayLoginList = "dayLoginList";
inline constexpr int32_t kDayLoginTodayBit = 2;
inline constexpr std::string_view dayLoginDay = "dayLoginDay";  // the game day of the last claim (the stack's)

// The target race: each race of ST_DaBiaoReward opens on its "openWeekDay" of the cycle from the server's opening
// and runs to the next race's opening; the map's entry "30" is the end.
inline constexpr int32_t kTargetRaceEnd = 30;
inline constexpr int32_t kRaceTiers = 3;
inline constexpr std::size_t kRaceMaxPlayers = 50, kRaceMaxGenerals = 300;
// The tier bit of a race's reached and claimed words.
constexpr int32_t RaceTierBit(int32_t tier) {
  return tier;
}
// The shown tier from `from` on: the first of tiers from..3 not both reached and claimed; never past 3.
constexpr int32_t FindTier(int32_t from, int64_t reached, int64_t claimed) {
  int32_t t = from < 1 ? 1 : from;
  auto has = [](int64_t word, int32_t bit) { return ((static_cast<uint64_t>(word) >> bit) & 1u) != 0; };
  while (t < kRaceTiers && has(reached, t) && has(claimed, t)) ++t;
  return t > kRaceTiers ? kRaceTiers : t;
}

// The race ranking's records (3409): the ranked players, then their generals that count.
namespace race {
inline constexpr std::string_view playerId = "playerId";
inline constexpr std::string_view side = "side";
inline constexpr std::string_view playerName = "playerName";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view vipLevel = "vipLevel";
inline constexpr std::string_view headIcon = "headIcon";  // the appearance code
inline constexpr std::string_view quality = "quality";
inline constexpr std::string_view value = "raceValue";
inline constexpr std::string_view owner = "ownerId";
inline constexpr std::string_view generalId = "partnerId";
inline constexpr std::string_view generalLevel = "level";
inline constexpr std::string_view generalStars = "starValue";
inline constexpr std::string_view generalPower = "power";
inline constexpr std::string_view generalName = "name";
inline constexpr std::string_view generalValue = "raceValue";
// What the client sets on each ranked player: the place, and its counting generals' fields as parallel lists.
inline constexpr std::string_view rank = "rank";
inline constexpr std::string_view generalIds = "generalIds", generalLevels = "generalLevels",
                                  generalStarValues = "generalStarValues", generalPowers = "generalPowers",
                                  generalNames = "generalNames", generalValues = "generalValues";
// ProcessNetwork's store of the last complete ranking (the list of ranked players).
inline constexpr std::string_view rankingStore = "raceRanking";
inline constexpr std::string_view PanelDaBiao = "PanelDaBiao";
}  // namespace race

}  // namespace game::rules::event
