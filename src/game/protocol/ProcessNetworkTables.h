// The constant tables of ProcessNetwork: promotion costs, equipment level caps, reward steps of the red dots,
// weapon-light effects and widget tints. One copy for every feature that reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/rules/EquipRules.h"
#include "game/rules/GeneralRules.h"

namespace game::protocol::tables {

// Every 26-entry table has its grade 25 out of reach, so no cost check passes at the last grade.
inline constexpr int32_t kUnreachable = 1000000000;
inline constexpr size_t kGrades = 26;

// Money to promote a general from grade g (the rule the stack charges by).
inline constexpr const std::array<int32_t, kGrades>& shengPinNeedMoneys = rules::general::kPromotionCoins;

// Equipment level caps and promotion prices by grade: the rules' tables (the stack charges by them).
inline constexpr const std::array<int32_t, kGrades>& maxLV = rules::equip::maxLV;
inline constexpr const std::array<int32_t, kGrades>& shengPingNormMoney = rules::equip::shengPingNormMoney;
inline constexpr const std::array<int32_t, kGrades>& shengPingSpeicalMoney = rules::equip::shengPingSpeicalMoney;
inline constexpr const std::array<int32_t, kGrades>& shengPingSpeicalJiFeng = rules::equip::shengPingSpeicalJiFeng;

// Reward steps of the red dots: points-chest tiers, step rewards, arena best ranks and arena scores.
inline constexpr std::array<int32_t, 4> pointChestThresholds = {30, 60, 90, 120};
inline constexpr std::array<int32_t, 16> stepRewardThresholds = {3,  7,  10, 15, 20, 25, 30, 35,
                                                                 40, 45, 50, 60, 70, 80, 90, 100};
inline constexpr std::array<int32_t, 20> JingJiChang_Tops = {1,   3,   6,   10,  20,  30,  40,   50,   70,   100,
                                                             200, 300, 400, 500, 600, 800, 1000, 1500, 2000, 3000};
inline constexpr std::array<int32_t, 10> JingJiChang_ScoreStates = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20};

// Weapon-light effects of the two lead generals for light levels 1 to 3.
inline constexpr std::array<std::string_view, 3> str1003WeaponLight = {"mob_003_1a_eff.P", "mob_003_1b_eff.P",
                                                                       "mob_003_1c_eff.P"};
inline constexpr std::array<std::string_view, 3> str1023WeaponLight = {"mob_023_1a_eff.P", "mob_023_1b_eff.P",
                                                                       "mob_023_1c_eff.P"};
// The effect of a lead general's light level; empty for another general or a level outside 1 to 3.
constexpr std::string_view WeaponLightEffect(int32_t generalId, int32_t level) {
  if (level < 1 || level > 3) return {};
  if (generalId == 1003) return str1003WeaponLight[static_cast<size_t>(level - 1)];
  if (generalId == 1023) return str1023WeaponLight[static_cast<size_t>(level - 1)];
  return {};
}

// Widget tints by index (red, green, blue; alpha 1).
struct Tint {
  float r, g, b;
};
inline constexpr std::array<Tint, 12> BgColors = {{{1, 1, 1},
                                                   {1, 0.05f, 0.05f},
                                                   {0.05f, 1, 0.05f},
                                                   {0.05f, 0.05f, 1},
                                                   {1, 0.05f, 1},
                                                   {0.05f, 1, 1},
                                                   {1, 1, 0.05f},
                                                   {0.5f, 1, 1},
                                                   {0.5f, 0.5f, 0.5f},
                                                   {1, 0.5f, 1},
                                                   {1, 1, 0.5f},
                                                   {0.5f, 0.7f, 0.8f}}};

}  // namespace game::protocol::tables
