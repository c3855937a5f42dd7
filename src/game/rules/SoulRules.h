// The martial soul of a general: four beasts raised level by level from the player's material stocks and coins,
// eight skill slots opened by the beasts' levels and filled from skill books, the lock costs of a skill refresh
// and the tiers of the books' compound. The client's panels and the stack compute with the same rules.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace game::rules::soul {

inline constexpr std::string_view ST_WuHun = "ST_WuHun";  // rows "1".."10", one per beast level
namespace column {
inline constexpr std::string_view wuHun = "wuHun";  // material to reach the level
inline constexpr std::string_view money = "money";  // coins to reach the level
}  // namespace column

// A general's numbered entries: beast levels 6..9, the skill of slot s at 10 + s; the account's material stocks
// of the beasts at 56..59.
inline constexpr std::string_view kGeneralEntries = "extraValues";
inline constexpr std::string_view kAccountEntries = "values";
inline constexpr int32_t kFirstLevelEntry = 6, kFirstSkillEntry = 10, kFirstStockEntry = 56;
inline std::string LevelEntry(int32_t beast) {
  return std::to_string(kFirstLevelEntry + beast);
}
inline std::string SkillEntry(int32_t slot) {
  return std::to_string(kFirstSkillEntry + slot);
}
inline std::string StockEntry(int32_t beast) {
  return std::to_string(kFirstStockEntry + beast);
}

inline constexpr int32_t kBeasts = 4, kTopLevel = 10, kSlots = 8, kMaxLocks = 4;
inline constexpr int32_t kFirstMaterialItem = 912;  // beast t shows item 912 + t as its material
inline constexpr int32_t kCoinItem = 901;

// The beasts' value columns (first, second) and the ST_Char column the first value is multiplied by (empty: the
// table value alone).
struct Beast {
  std::string_view name, first, second, multiplier;
};
inline constexpr std::array<Beast, kBeasts> kBeastColumns{{{"qingLong", "qingLongWLGJ", "qingLongPD", "wlgjAdd"},
                                                           {"baiHu", "baiHuBJSH", "baiHuBJ", ""},
                                                           {"xuanWu", "xuanWuHP", "xuanWuGD", "hpAdd"},
                                                           {"zhuQue", "zhuQueNLGJ", "zhuQueKB", "nlgjAdd"}}};

// A table cell (0 when absent) and a general's ST_Char int column.
using TableCell = std::function<int32_t(int32_t level, std::string_view column)>;
using CharCell = std::function<int32_t(std::string_view column)>;
struct BeastValues {
  int64_t first = 0, second = 0;
};
// The two values of beast `beast` at `level` (none below level 1 or for another beast).
BeastValues ValuesAt(int32_t beast, int32_t level, const TableCell& table, const CharCell& character);

// Whether skill slot `slot` is open for these four beast levels: slots 0..3 with their own beast at level 1 or
// more, slots 4..7 with the level sum at 10, 20, 30, 40 or more.
bool SlotOpen(int32_t slot, const std::array<int32_t, kBeasts>& levels);
int32_t LevelSum(const std::array<int32_t, kBeasts>& levels);

// Whether a beast at `level` can be raised with this stock and these coins, the next row asking `need` and
// `cost`.
bool CanRaise(int32_t level, int64_t stock, int64_t coins, int32_t need, int32_t cost);

// The gold a refresh with `locked` locked skills costs: 0, 200, 700, 1700, 3700; -1 past four.
int32_t LockCost(int32_t locked);

// Skill books: tier 1 is 5001..5011, tier 2 5101..5111, tier 3 5201..5211; 0 for another item.
inline constexpr int32_t kBooksPerTier = 11, kTiers = 3;
int32_t BookTier(int32_t itemId);
int32_t BookId(int32_t tier, int32_t index);  // index 0..10
// Five books of one tier compound into a book of the next; the compose type names the input tier (0: tier 1, 1:
// tier 2).
inline constexpr int32_t kCompoundBooks = 5;
inline int32_t CompoundInputTier(int32_t composeType) {
  return composeType == 0 || composeType == 1 ? composeType + 1 : 0;
}

}  // namespace game::rules::soul
