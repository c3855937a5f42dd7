// What the development panel, the general list, the formation screen and the showcases draw by: attribute values
// and their texts, picture and model names, sort keys, hit tests, relic badges, relation bands and the arena's
// prices and limits (pure functions, kept apart for tests).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/GeneralRules.h"

namespace game::generals {

// Attribute values of a piece with base value v at grade g, awakening a and level L (n = L - 1, at least 0).
// Slots 0..3: whole numbers by the Global's promotion and awakening sums; `next` uses n + 1.
int64_t NormalSlotValue(int32_t grade, int32_t awakening, int32_t level, int32_t base, bool next = false);
// Slots 4 and 5, per cents: 0.1 n + v / 100 + g + 3a in single precision.
float SpecialSlotValue(int32_t grade, int32_t awakening, int32_t level, int32_t base);
// The next level's special value: n + 1 below the cap, the next grade at it.
float SpecialSlotNextValue(int32_t grade, int32_t awakening, int32_t level, int32_t base, bool atCap);
// Single precision written with 7 significant digits and no trailing zeros ("0.42" for 0.1f * 3 + 0.12f).
std::string FloatText(float value);
// Attribute types the panel shows: 1..10 but 4 and 8, with a base value of at least 1.
bool ShownAttribute(int32_t type, int32_t base);

// The look step of an equipment picture by the general's grade: 0 at grade 0, then 1..6.
int32_t EquipLookStep(int32_t generalGrade);
// The picture of slot 0 (".png" becomes "_m.png" from grade 1) and of any piece up to item 1199 (its last four
// characters replaced, as the awakening view shows both pictures).
std::string StrengthenPicture(std::string icon, int32_t slot, int32_t generalGrade);
std::string AwakenPicture(std::string icon, int32_t itemId, int32_t generalGrade);

// The relic badge's sprite by the relic value "42": below 4 yellow, 4..7 green, above red.
std::string_view RelicBadge(int32_t value42);

// The sort key of an owned general in the lists (line-up first, then power), and of a general not owned in the
// roster (more complete fragment sets first; a general whose recruit cell is 0 sorts after every other).
int32_t OwnedKey(bool inLineup, int32_t power);
int32_t NotOwnedKey(int32_t id, int32_t held, int32_t need);
// A key raised by one until the map does not hold it.
template <typename V>
int32_t FreeKey(const std::map<int32_t, V>& map, int32_t key) {
  while (map.count(key)) ++key;
  return key;
}
// "D10": ten digits, zero-padded.
std::string TenDigits(int32_t key);

// The formation picker card's object name: line-up members by id, others by id + 10000.
std::string FormatCardName(int32_t id, bool inLineup);
// The slot under the pointer: rows r (slots r and r + 3) tested top down against row 0's upper bound and the row's
// lower bound; 255 when none. Each rectangle is {xMin, xMax, yTop, yBottom}.
int32_t SlotAt(const std::map<int32_t, std::vector<int32_t>>& rects, float x, float y);
// A press held this long arms a still drag (the timer starts at -0.7 and arms above 0.5).
inline constexpr float kPressTimerStart = -0.7f;
inline constexpr float kPressArmedAbove = 0.5f;

// The general relation bands: label 4 key, the "+" part and label 5 key by grade; none above 23.
struct RelationBand {
  int32_t band = 0;      // 1..5
  int32_t plus = 0;      // shown when above 0
  bool matched = false;  // false above 23
};
RelationBand RelationBandOf(int32_t grade);
// The bonuses of relation i at level L (0 counts as 1): entry 2i, and 2i + 1 when its type is not 0, each as its
// type and (value + valueUp x (L - 1)) / 100 written with two decimals. A missing entry gives no bonus.
struct RelationBonus {
  int32_t type = 0;
  std::string value;
};
std::vector<RelationBonus> RelationBonuses(const std::vector<int32_t>& types, const std::vector<int32_t>& values,
                                           const std::vector<int32_t>& valuesUp, int32_t relation, int32_t level);
// A general id from another player's record: a value longer than four digits carries it in its digits 5..8.
int32_t OtherPlayerGeneralId(int32_t partnerId);

// The showcases' model name by grade (".P" rule): a tier suffix "_1.P" .. "_8.P", and the weapon effect's tier
// "1-n.P" .. "8-n.P"; empty for a weapon type outside the eight weapons.
using rules::general::LookTier;
std::string WeaponEffectName(int32_t weaponType, int32_t grade);
// A leader's preview model (leader growth): "mob_003_"/"mob_023_" + n + the tier or skin-level suffix.
std::string LeaderPreviewModel(bool secondLeader, int32_t n, int32_t grade, int32_t skinLevel);

// The underground arena: the reset price by resets used, the daily limit by VIP level, the floors shown.
int32_t ArenaResetPrice(int32_t used);
int32_t ArenaResetLimit(int32_t vipLevel);
std::vector<int32_t> ArenaFloorsShown(int32_t floor);

// Leader growth: quests done of a stage (quest ids (stage + 3) x 10000 + n).
int32_t GrowthDoneCount(const std::map<int32_t, int32_t>& questDone, int32_t stage);

}  // namespace game::generals
