// Relic records, the relic table's columns, the three relic hint checks (compose, equip, strengthen), relic battles,
// and the frame tier, level colour and list order of a relic.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "game/rules/GeneralKeys.h"

namespace game::rules::relic {

// Fields of a relic record.
namespace field {
inline constexpr std::string_view uid = "instanceId";
inline constexpr std::string_view itemId = "itemId";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view partnerId = "partnerId";
}  // namespace field

// A general's numbered entries ("extraValues", decimal text) about its relic.
inline constexpr std::string_view kGeneralEntries = general::extraValues;
inline constexpr std::string_view wornUidEntry = general::wornRelicUidEntry;
inline constexpr std::string_view buffEntry = general::relicBuffEntry;
inline constexpr std::string_view wornLevelEntry = general::wornRelicLevelEntry;

// The relic table: rows "<family>_<level>", the family being the weapon type times 100.
inline constexpr std::string_view ST_Relic = "ST_Relic";
namespace column {
inline constexpr std::string_view item_id = "item_id";
inline constexpr std::string_view composeItemIds = "composeItemIds";
inline constexpr std::string_view composeItemNums = "composeItemNums";
inline constexpr std::string_view composeMoney = "composeMoney";
inline constexpr std::string_view strongItemIds = "strongItemIds";
inline constexpr std::string_view strongItemNums = "strongItemNums";
inline constexpr std::string_view strongMoney = "strongMoney";
inline constexpr std::string_view probability = "probability";  // hundredths of a percent
inline constexpr std::string_view buffId = "buffId";
inline constexpr std::string_view attribTypes = "attribTypes";
inline constexpr std::string_view attribValues = "attribValues";
inline constexpr std::string_view dec = "dec";  // the relic's description at the level
}  // namespace column
// The buff a relic gives: ST_Buff's "desc" of the row's buffId.
inline constexpr std::string_view ST_Buff = "ST_Buff";
inline constexpr std::string_view buffDesc = "desc";
inline constexpr int32_t kFamilyStep = 100;
inline constexpr int32_t kTopLevel = 10;

inline int32_t FamilyOf(int32_t weaponType) {
  return weaponType * kFamilyStep;
}
inline std::string RowKey(int32_t family, int32_t level) {
  return std::to_string(family) + "_" + std::to_string(level);
}

// Relic battles: battles 1..kRelicBattles of each weapon type, fought at most kRelicBattleMaxCount times at once;
// each fight wins the battle's number of shards (the family's compose material) twice over.
inline constexpr int32_t kRelicBattles = 3;
inline constexpr int32_t kRelicBattleMaxCount = 10;
inline int32_t RelicBattleShards(int32_t battle) {
  return 2 * battle;
}

// Hint flags, stored per general under the name followed by the general id.
namespace hint {
inline constexpr std::string_view relicComposeHint = "relicComposeHint";
inline constexpr std::string_view relicEquipHint = "relicEquipHint";
inline constexpr std::string_view relicStrengthenHint = "relicStrengthenHint";
inline constexpr std::string_view relicHint = "relicHint";
}  // namespace hint

// One row's costs (a missing row reads as empty lists and 0 money).
struct Costs {
  std::vector<int32_t> itemIds;
  std::vector<int32_t> itemCounts;
  int32_t money = 0;
};

// A relic as the checks see it.
struct RelicView {
  int64_t uid = 0;
  int32_t itemId = 0;
  int32_t level = 0;
  int32_t wearer = 0;
};

// What the checks of one general read.
struct HintInput {
  int32_t familyItemId = 0;  // item_id of the family's level-0 row
  int64_t wornUid = 0;       // entry 40
  int32_t wornLevel = 0;     // entry 42
  int32_t money = 0;
  Costs compose;     // the family's level-0 row
  Costs strengthen;  // the family's row at the worn level
  std::vector<RelicView> relics;
  std::function<int32_t(int32_t)> held;  // item count (0 when not held)
  bool anyItems = false;
};

bool ComposeHint(const HintInput& in);
bool EquipHint(const HintInput& in);
bool StrengthenHint(const HintInput& in);

// The frame tier of a relic level (1..6: "kuang" followed by the tier names the frame sprite).
int32_t FrameTier(int32_t level);
inline constexpr std::string_view kFramePrefix = "kuang";
// The level colour sprite of a relic row: "yellow" 0..3, "green" 4..7, "red" from 8; empty below 0.
std::string_view LevelColour(int32_t level);

// A relic row's place in the relic list: worn by the selected general first (level + 100000), free relics next,
// higher levels and then smaller uids first (uid - level x 1000 + 310000); a relic worn by another general gets
// itemId + level + 200000 and is hidden.
struct RowOrder {
  int64_t number = 0;
  bool shown = false;
};
RowOrder RowOrderOf(int64_t uid, int32_t itemId, int32_t level, int32_t wearer, int32_t selected);
inline constexpr std::string_view kRowPrefix = "OneDressItem";
// The row's object name: the prefix and the order number, zero-padded.
std::string RowName(int64_t order);

}  // namespace game::rules::relic
