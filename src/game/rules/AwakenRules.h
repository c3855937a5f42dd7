// The awakening box and its quests: prices, the account entries they read and write, the box table, and the choice
// of payment an opening makes. The client's panels and the stack compute with the same rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game::rules::awaken {

inline constexpr std::string_view ST_JueXingBox = "ST_JueXingBox";
namespace column {
inline constexpr std::string_view lv = "lv";  // a drop tier counts while it is below the player level
inline constexpr std::string_view dropItemIds = "dropItemIds";
inline constexpr std::string_view dropItemCounts = "dropItemCounts";
}  // namespace column
inline constexpr std::string_view kShowcaseRow = "999";  // the showcase, never a drop tier

// The awakening quests: rows of ST_QuestReward of this family ("Quest_Type01").
inline constexpr int32_t kQuestFamily = 9;
namespace quest {
inline constexpr std::string_view Quest_Name = "Quest_Name";
inline constexpr std::string_view Quest_Image = "Quest_Image";
inline constexpr std::string_view Quest_Awards = "Quest_Awards";
inline constexpr std::string_view Quest_Values = "Quest_Values";
inline constexpr std::string_view Quest_Num = "Quest_Num";
inline constexpr std::string_view Quest_Type01 = "Quest_Type01";
}  // namespace quest
// A quest's state: 1 its reward can be claimed, 2 claimed, anything else still open.
inline constexpr int32_t kClaimable = 1, kClaimed = 2;

// The account's numbered entries ("values"): the shard balance, the panel's second counter, the free opening used
// (1) or available (below 1), the progress of every awakening quest.
inline constexpr std::string_view kAccountEntries = "values";
inline constexpr std::string_view shardEntry = "24";
inline constexpr std::string_view counterEntry = "25";
inline constexpr std::string_view freeUsedEntry = "23";
inline constexpr std::string_view progressEntry = "48";
// Quest id (text) to state.
inline constexpr std::string_view awakenQuestStates = "awakenQuestStates";

inline constexpr int32_t kKeyItem = 4104;  // the box key
inline constexpr int32_t kGoldItem = 900;  // gold's icon
inline constexpr int32_t kShardShop = 6;
inline constexpr int32_t kOneGold = 80, kTenGold = 680;

// useType of 1609: 0 pays with keys; 1 uses none (the free opening while there is one, else gold).
inline constexpr int32_t kPayKeys = 0, kPayNoKeys = 1;

constexpr int32_t GoldPrice(int32_t count) {
  return count == 10 ? kTenGold : kOneGold;
}

// The box panel's choice for one opening: nullopt when gold runs short (no key, free opening used, gold below 80).
constexpr std::optional<int32_t> UseTypeForOne(int32_t freeUsed, int32_t keys, int64_t gold) {
  if (gold < kOneGold && keys < 1 && freeUsed >= 1) return std::nullopt;
  return freeUsed < 1 || keys < 1 ? kPayNoKeys : kPayKeys;
}
// ... for ten: keys when ten are held, else gold.
constexpr std::optional<int32_t> UseTypeForTen(int32_t keys, int64_t gold) {
  if (keys >= 10) return kPayKeys;
  if (gold < kTenGold) return std::nullopt;
  return kPayNoKeys;
}
// The result panel's "again" (which never considers the free opening): `lacksKey` when no key is held at all.
constexpr std::optional<int32_t> UseTypeForAgain(int32_t count, bool lacksKey, int32_t keptKeys, int64_t gold) {
  const int32_t need = count == 10 ? 10 : 1;
  if (!lacksKey && keptKeys >= need) return kPayKeys;
  if (gold > GoldPrice(count) - 1) return kPayNoKeys;
  return std::nullopt;
}

}  // namespace game::rules::awaken
