// The development and roster panels' pure rules.
#include "game/generals/DevelopRules.h"

#include <algorithm>
#include <cstdio>

#include "app/Global.h"
#include "game/rules/TowerRules.h"

namespace game::generals {

// Levels 0 and 1 both give n = 0, and `next` adds one more base. With base 50 at level 3, n = 2
// and the level part is 50 x 2 + 50 = 150, to which the promotion and awakening sums are added.
int64_t NormalSlotValue(int32_t grade, int32_t awakening, int32_t level, int32_t base, bool next) {
  const int64_t n = (level > 0 ? level - 1 : 0) + (next ? 1 : 0);
  // Widening the first term and the base before the arithmetic keeps the product and the sums in
  // 64 bits.
  return int64_t{app::Global::CalcPromotionValue(grade, base)} + app::Global::CalcAwakeningValue(awakening, base) +
         int64_t{base} * n + base;
}

// Grade 2, awakening 1, level 5 and base 150 give 0.4 + 1.5 + 2 + 3 = 6.9.
float SpecialSlotValue(int32_t grade, int32_t awakening, int32_t level, int32_t base) {
  const float n = static_cast<float>(level > 0 ? level - 1 : 0);
  return 0.1f * n + static_cast<float>(base) / 100.0f + static_cast<float>(grade) + 3.0f * awakening;
}

float SpecialSlotNextValue(int32_t grade, int32_t awakening, int32_t level, int32_t base, bool atCap) {
  // Below the cap the next level counts n + 1 (level 0 counts as level 1, so its next is level 2).
  const int32_t n = level > 0 ? level - 1 : 0;
  // SpecialSlotValue takes 1 off the level it gets, so n + 2 makes it count n + 1: level 5 passes
  // 6 and counts 5. At the cap the level stays and the grade's step adds 1.
  return atCap ? SpecialSlotValue(grade + 1, awakening, level, base) : SpecialSlotValue(grade, awakening, n + 2, base);
}

std::string FloatText(float value) {
  char text[32];
  // Seven digits hide single-precision noise. From 10,000,000 up this format switches to exponent
  // form.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

bool ShownAttribute(int32_t type, int32_t base) {
  return type >= 1 && type <= 10 && type != 4 && type != 8 && base >= 1;
}

int32_t EquipLookStep(int32_t g) {
  if (g < 1) return 0;
  if (g <= 2) return 1;
  if (g <= 5) return 2;
  if (g <= 9) return 3;
  if (g == 10) return 4;
  if (g == 11) return 5;
  return 6;
}

std::string StrengthenPicture(std::string icon, int32_t slot, int32_t generalGrade) {
  const int32_t step = EquipLookStep(generalGrade);
  // Slots other than 0 and generals below grade 1 keep the plain picture.
  if (slot != 0 || step == 0) return icon;
  // "a.png" at grade 4 (step 2) becomes "a_2.png"; a name without ".png" is returned unchanged.
  if (const size_t at = icon.find(".png"); at != std::string::npos)
    icon.replace(at, 4, "_" + std::to_string(step) + ".png");
  return icon;
}

std::string AwakenPicture(std::string icon, int32_t itemId, int32_t generalGrade) {
  const int32_t step = EquipLookStep(generalGrade);
  // The length test must come before the cut below, since size() - 4 is unsigned and would wrap on
  // a shorter name.
  if (itemId > 1199 || step == 0 || icon.size() < 4) return icon;
  return icon.substr(0, icon.size() - 4) + "_" + std::to_string(step) + ".png";
}

std::string_view RelicBadge(int32_t value42) {
  if (value42 < 4) return "yellow";
  if (value42 <= 7) return "green";
  return "red";
}

// Smaller keys sort first, so power is subtracted. Line-up keys span 0 to 100,000,000 and the
// others 1,000,000,000 to 1,100,000,000, so the groups cannot mix and both fit in 32 bits. A
// line-up general of power 5000 gets 99,995,000.
int32_t OwnedKey(bool inLineup, int32_t power) {
  return (inLineup ? 100000000 : 1100000000) - std::clamp(power, 0, 100000000);
}

int32_t NotOwnedKey(int32_t id, int32_t held, int32_t need) {
  // A missing recruit count divides nothing: such a general comes after every complete-or-partial set.
  if (need <= 0) return id + 2000000;
  // Holding 30 of 60 gives 0.5, hence (1000 - 0.5) x 1000 = 999,500 plus the id. Nothing held
  // gives 1,000,000 plus the id, still below the 2,000,000 base above.
  const double ratio = static_cast<double>(std::max(held, 0)) / static_cast<double>(need);
  return id + static_cast<int32_t>((1000.0 - std::min(ratio, 1000.0)) * 1000.0);
}

// Padding makes text order agree with number order for keys of 0 and up.
std::string TenDigits(int32_t key) {
  char text[16];
  std::snprintf(text, sizeof text, "%010d", key);
  return text;
}

std::string FormatCardName(int32_t id, bool inLineup) {
  return "OneFormatPartner" + std::to_string(inLineup ? id : id + 10000);
}

int32_t SlotAt(const std::map<int32_t, std::vector<int32_t>>& rects, float x, float y) {
  // A missing rectangle or one with fewer than four numbers counts as absent.
  auto rect = [&](int32_t k) -> const std::vector<int32_t>* {
    auto it = rects.find(k);
    return it != rects.end() && it->second.size() >= 4 ? &it->second : nullptr;
  };
  const auto* first = rect(0);
  if (!first) return 255;
  // y grows upwards: a row matches from its own lower bound up to row 0's top, so a pointer in the
  // gap between two rows falls to the lower one.
  const float top = static_cast<float>((*first)[2]);
  for (int32_t r = 0; r < 3; ++r) {
    const auto* row = rect(r);
    if (!row || y < static_cast<float>((*row)[3]) || y > top) continue;
    auto inside = [&](const std::vector<int32_t>* s) {
      return s && x >= static_cast<float>((*s)[0]) && x <= static_cast<float>((*s)[1]);
    };
    if (inside(row)) return r;
    // The right-hand slot is tested by x alone; its height is taken from the row's left slot.
    if (inside(rect(r + 3))) return r + 3;
    // The row is settled by height, so a miss to the side ends the search instead of trying lower
    // rows.
    return 255;
  }
  return 255;
}

RelationBand RelationBandOf(int32_t c) {
  struct Row {
    int32_t low, high, plusFrom, plusBase;
  };
  // Grade 7 falls in 5..8 and gives band 3 with plus 7 - 5 = 2; grade 5 is below plusFrom and
  // shows no plus.
  static constexpr Row kRows[] = {{0, 1, 1, 0}, {2, 4, 3, 2}, {5, 8, 6, 5}, {9, 13, 10, 9}, {14, 23, 15, 14}};
  for (int32_t i = 0; i < 5; ++i) {
    const Row& row = kRows[i];
    if (c < row.low || c > row.high) continue;
    return {i + 1, c >= row.plusFrom ? c - row.plusBase : 0, true};
  }
  return {};
}

std::vector<RelationBonus> RelationBonuses(const std::vector<int32_t>& types, const std::vector<int32_t>& values,
                                           const std::vector<int32_t>& valuesUp, int32_t relation, int32_t level) {
  std::vector<RelationBonus> out;
  if (relation < 0) return out;
  const int32_t steps = std::max(level, 1) - 1;
  for (size_t e = static_cast<size_t>(relation) * 2, last = e + 1; e <= last; ++e) {
    if (e >= types.size() || e >= values.size()) break;
    // Only the second entry is optional by type; the first is written even when its type is 0.
    if (e == last && types[e] == 0) break;
    const int64_t up = e < valuesUp.size() ? valuesUp[e] : 0;
    // Value 250 with 50 per level at level 3 gives (250 + 50 x 2) / 100, written "3.50". A missing
    // valueUp counts as 0.
    const float value = static_cast<float>(int64_t{values[e]} + up * steps) / 100.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    out.push_back({types[e], text});
  }
  return out;
}

int32_t OtherPlayerGeneralId(int32_t partnerId) {
  if (partnerId < 10000) return partnerId;
  // Dropping the last four digits and then anything above the next four: 123456789 gives 12345 -
  // 10000 = 2345.
  return partnerId / 10000 - (partnerId / 100000000) * 10000;
}

std::string WeaponEffectName(int32_t weaponType, int32_t grade) {
  static constexpr std::string_view kWeapons[] = {"wuqi-dao", "wuqi-bian", "wuqi-gun", "wuqi-jjq",
                                                  "wuqi-sq",  "wuqi-qt",   "wuqi-yx",  "wuqi-shanzi"};
  if (weaponType < 1 || weaponType > 8) return {};
  return std::string(kWeapons[weaponType - 1]) + std::to_string(LookTier(grade)) + "-n.P";
}

std::string LeaderPreviewModel(bool secondLeader, int32_t n, int32_t grade, int32_t skinLevel) {
  std::string name = std::string(secondLeader ? "mob_023_" : "mob_003_") + std::to_string(std::max(n, 1));
  // The grade matters only without a skin. Skin level 1 has a bare "_sq", while higher levels add
  // a step: level 7 ends in "_sq3".
  if (skinLevel < 1) return name + "_" + std::to_string(LookTier(grade)) + ".P_relex";
  if (skinLevel == 1) return name + "_sq.P_relex";
  const int32_t step = skinLevel <= 4 ? 1 : skinLevel <= 6 ? 2 : skinLevel <= 8 ? 3 : skinLevel <= 10 ? 4 : 5;
  return name + "_sq" + std::to_string(step) + ".P_relex";
}

int32_t ArenaResetPrice(int32_t used) {
  return rules::tower::ResetPrice(used);
}

int32_t ArenaResetLimit(int32_t vip) {
  return rules::tower::ResetLimit(vip);
}

std::vector<int32_t> ArenaFloorsShown(int32_t floor) {
  // Floor 0 is treated as 1 and shows {1, 2}; floor 100 shows {100} alone.
  const int32_t m = std::clamp(floor, 1, 100);
  std::vector<int32_t> floors = {m};
  if (m + 1 <= 100) floors.push_back(m + 1);
  return floors;
}

int32_t GrowthDoneCount(const std::map<int32_t, int32_t>& questDone, int32_t stage) {
  int32_t done = 0;
  // For stage 2 this counts ids 50000 to 59999 whose value is above 0.
  for (const auto& [id, value] : questDone) done += (id / 10000 == stage + 3 && value > 0) ? 1 : 0;
  return done;
}

}  // namespace game::generals
