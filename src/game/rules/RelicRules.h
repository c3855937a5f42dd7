// Relic records, the relic table's columns and the three relic hint checks (compose, equip, strengthen).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace game::rules::relic {

// Fields of a relic record.
namespace field {
inline constexpr std::string_view uid = "instanceId";
inline constexpr std::string_view itemId = "itemId";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view partnerId = "partnerId";
}  // namespace field

// A general's numbered entries ("extraValues", decimal text) about its relic.
inline constexpr std::string_view kGeneralEntries = "extraValues";
inline constexpr std::string_view wornUidEntry = "40";
inline constexpr std::string_view buffEntry = "41";
inline constexpr std::string_view wornLevelEntry = "42";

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
}  // namespace column
inline constexpr int32_t kFamilyStep = 100;
inline constexpr int32_t kTopLevel = 10;

inline int32_t FamilyOf(int32_t weaponType) {
  return weaponType * kFamilyStep;
}
inline std::string RowKey(int32_t family, int32_t level) {
  return std::to_string(family) + "_" + std::to_string(level);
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

}  // namespace game::rules::relic
