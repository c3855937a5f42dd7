// Stage attack limits and reset prices: the stage panels show them and the game server charges them.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rules {

// Fights and sweeps of one elite or hard stage a day; a sweep repeats a cleared stage 1 to 10 times.
inline constexpr int32_t kStageDailyAttacks = 3;
inline constexpr int32_t kMaxSweepCount = 10;

// Battle id ranges of the three campaign modes.
inline constexpr int32_t kFirstEliteStage = 20000;
inline constexpr int32_t kFirstHardStage = 35000;
inline constexpr int32_t kLastHardStage = 35999;

// The first chapter id; chapters are consecutive, one ST_Chapter row serving the three modes.
inline constexpr int32_t kFirstChapter = 1000;
inline constexpr int32_t kLastChapter = 1029;
// Sweeps need this account level and a three-star stage.
inline constexpr int32_t kSweepLevel = 10;
// The account's "values" entry set once the guided fight of the map (request 4015) was given.
inline constexpr std::string_view kGuidedFightEntry = "35";

// Chapter record members (the game server writes them, the sync brings them): the highest stage reached in each
// mode, nested int maps by battle id (decimal text), the star totals and gift states by mode, the claimed stage
// chests and the game day the day maps count.
namespace chapter {
inline constexpr std::string_view chapterId = "chapterId";
inline constexpr std::string_view normalStage = "normalStage";
inline constexpr std::string_view eliteStage = "eliteStage";
inline constexpr std::string_view hardStage = "hardStage";
inline constexpr std::string_view stageStars = "stageStars";
inline constexpr std::string_view stageAttacks = "stageAttacks";
inline constexpr std::string_view stageResets = "stageResets";
inline constexpr std::string_view chestsClaimed = "chestsClaimed";
inline constexpr std::string_view normalStars = "normalStars";
inline constexpr std::string_view eliteStars = "eliteStars";
inline constexpr std::string_view hardStars = "hardStars";
inline constexpr std::string_view normalGift1State = "normalGift1State";
inline constexpr std::string_view normalGift2State = "normalGift2State";
inline constexpr std::string_view normalGift3State = "normalGift3State";
inline constexpr std::string_view eliteGiftState = "eliteGiftState";
inline constexpr std::string_view hardGiftState = "hardGiftState";
inline constexpr std::string_view eliteChestReady = "eliteChestReady";
inline constexpr std::string_view claimedStageChests = "claimedStageChests";
inline constexpr std::string_view dayNumber = "dayNumber";
}  // namespace chapter
// Gift states: not yet earned, ready to claim, claimed.
inline constexpr int32_t kGiftNotEarned = 0, kGiftReady = 1, kGiftClaimed = 2;

// Table columns both sides read.
namespace column {
inline constexpr std::string_view Chapter_Pos = "Chapter_Pos";
inline constexpr std::string_view Chapter_Name = "Chapter_Name";
inline constexpr std::string_view Chapter_DYName = "Chapter_DYName";
inline constexpr std::string_view Chapter_Lv = "Chapter_Lv";
inline constexpr std::string_view Chapter_DYLv = "Chapter_DYLv";
inline constexpr std::string_view Chapter_PTBattles = "Chapter_PTBattles";
inline constexpr std::string_view Chapter_JYBattles = "Chapter_JYBattles";
inline constexpr std::string_view Chapter_DYBattles = "Chapter_DYBattles";
inline constexpr std::string_view Chapter_PTStar = "Chapter_PTStar";
inline constexpr std::string_view Chapter_JYStar = "Chapter_JYStar";
inline constexpr std::string_view Chapter_DYStar = "Chapter_DYStar";
// A star gift's items and counts: entry g of the normal lists for gift g, the first of elite's and hard's own.
inline constexpr std::string_view Chapter_GiftItems = "Chapter_GiftItems";
inline constexpr std::string_view Chapter_GiftNums = "Chapter_GiftNums";
inline constexpr std::string_view Chapter_JYGiftItems = "Chapter_JYGiftItems";
inline constexpr std::string_view Chapter_JYGiftNums = "Chapter_JYGiftNums";
inline constexpr std::string_view Chapter_DYGiftItems = "Chapter_DYGiftItems";
inline constexpr std::string_view Chapter_DYGiftNums = "Chapter_DYGiftNums";
inline constexpr std::string_view Chapter_Reward = "Chapter_Reward";  // "id:count|..." of the chapter chest
inline constexpr std::string_view costVp = "costVp";
inline constexpr std::string_view chapter = "chapter";
inline constexpr std::string_view Map_Type = "Map_Type";
inline constexpr std::string_view FB_Type = "FB_Type";
inline constexpr std::string_view npcteam = "npcteam";
inline constexpr std::string_view reward_Items = "reward_Items";
inline constexpr std::string_view reward_Nums = "reward_Nums";
inline constexpr std::string_view reward_Pos = "reward_Pos";
inline constexpr std::string_view dropItemIds = "dropItemIds";
inline constexpr std::string_view dropFragment = "dropFragment";
inline constexpr std::string_view dropCoins = "dropCoins";
inline constexpr std::string_view dropExp = "dropExp";
inline constexpr std::string_view dropRate = "dropRate";  // percent per item per battle
}  // namespace column

// The campaign mode of a battle id: 1 normal, 2 elite, 3 hard.
int32_t StageMode(int32_t battleId);
// The chapter record's member holding a mode's highest stage, star total and star thresholds column.
std::string_view StageProgressField(int32_t mode);
std::string_view StarsField(int32_t mode);
std::string_view BattlesColumn(int32_t mode);
std::string_view StarColumn(int32_t mode);
// The chapter columns of a mode's star gift items and counts (gift g is entry g - 1).
std::string_view GiftItemsColumn(int32_t mode);
std::string_view GiftNumsColumn(int32_t mode);
// The gift state member of gift `gift` (1-based; elite and hard have one).
std::string_view GiftStateField(int32_t mode, int32_t gift);
// Counts a sweep may repeat: 1, 3 or 10.
bool SweepCountAllowed(int32_t count);
// The game's day (UTC+8) a Unix second falls in: daily counts start again at its midnight.
int64_t GameDay(int64_t unixSeconds);

// Resets of one stage a day at a VIP level.
int32_t ResetsForVip(int32_t vip);
// Diamonds for the next reset after `resetsDone` of the day.
int32_t ResetCost(int32_t resetsDone);

}  // namespace game::rules
