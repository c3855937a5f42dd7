// The rules of general development the stack applies and the content tables spell out for the client (the tables'
// rows are checked against them): experience, stars, promotion, skills, recruiting and attributes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"

namespace game::rules::general {

// ST_Exp "exp": the experience from a level to the next, the same for every aptitude and for battle experience.
constexpr int32_t ExpToNextLevel(int32_t level) {
  return 60 * std::max(level, 1) * std::max(level, 1);
}
// The experience an item 3801..3806 gives; 0 for any other item.
constexpr int32_t ExpItemValue(int32_t itemId) {
  constexpr std::array<int32_t, kExpItemCount> kValues = {100, 500, 1500, 5000, 15000, 50000};
  const int32_t i = itemId - kFirstExpItem;
  return i >= 0 && i < kExpItemCount ? kValues[static_cast<size_t>(i)] : 0;
}

// Stars every general starts with (ST_Char "shengXing") and the per-level lists indexed by stars - shengXing:
// steps to the next star, fragments and coins per step.
inline constexpr int32_t kInitialStars = 1;
// A leader (1003, 1023) comes to a new player with four stars, as the leaders' cards show them: enough for the
// first follower slot, which the new-player guide leads to. Its star steps still count from "shengXing".
inline constexpr int32_t kLeaderStars = 4;
constexpr bool IsLeader(int32_t generalId) {
  return generalId == kFirstLeader || generalId == kSecondLeader;
}
constexpr int32_t StartStars(int32_t generalId) {
  return IsLeader(generalId) ? kLeaderStars : kInitialStars;
}
inline constexpr std::array<int32_t, 7> kStarSteps = {3, 3, 4, 4, 5, 5, 5};
inline constexpr std::array<int32_t, 7> kStarStepFragments = {10, 20, 30, 40, 50, 60, 60};
inline constexpr std::array<int32_t, 7> kStarStepCoins = {1000, 2000, 4000, 8000, 16000, 32000, 32000};
// What the stars give of a gain `perStar` a star: the whole stars, and of the next star the share its lit steps
// make, so each step (a press of the star-up) raises the figures and the star's last step completes its gain.
constexpr int32_t StarGain(int32_t starValue, int32_t perStar) {
  const int32_t value = std::clamp(starValue, 0, kMaxStars * kStarUnit);
  const int32_t stars = value / kStarUnit;
  const int32_t index = stars - kInitialStars;
  if (stars >= kMaxStars || index < 0 || index >= static_cast<int32_t>(kStarSteps.size())) return perStar * stars;
  const int32_t steps = kStarSteps[static_cast<size_t>(index)];
  const int32_t lit = std::min((value % kStarUnit) / kStarStepFragments[static_cast<size_t>(index)], steps);
  return perStar * stars + perStar * lit / steps;
}
// Fragments (the bag item whose id is the general's) that recruit a general (ST_Char "recruit").
inline constexpr int32_t kRecruitFragments = 30;

// Promotion from grade g: the general level it needs (ST_Char "shengPinLvs"), its coins and two materials.
constexpr int32_t PromotionLevel(int32_t grade) {
  return std::max(1, 5 * grade);
}
inline constexpr std::array<int32_t, 26> kPromotionCoins = {
    3000,   6000,   10000,  20000,  40000,   60000,   80000,   100000,    120000,
    140000, 160000, 180000, 200000, 250000,  300000,  350000,  400000,    500000,
    600000, 700000, 800000, 900000, 1000000, 1500000, 2000000, 1000000000};  // grade 25 is the last: out of reach
inline constexpr int32_t kPromotionMaterial = 3901;
inline constexpr int32_t kPromotionRareMaterial = 3902;
constexpr int32_t PromotionMaterialCount(int32_t grade) {
  return grade + 1;
}
constexpr int32_t PromotionRareMaterialCount(int32_t grade) {
  return grade / 2;
}
// Diamonds a general's reset costs for the items it returns.
constexpr int32_t ResetDiamonds(int32_t items) {
  return std::max(items, 0) / 5 + 1;
}

// Skill levels by kind as the character table lists a general's skills (its ultimate, combined and special
// skill), then the three star skills. The special skill rises with skill points; a level costs ST_SkillMoney
// "money" of the level it reaches. Star skills rise with coins and fragments (1521).
inline constexpr int32_t kSkillKinds = 6;
inline constexpr int32_t kFirstStarSkill = 3;
inline constexpr std::array<int32_t, kSkillKinds> kStartSkillLevels = {1, 1, 1, 1, 1, 1};
constexpr bool SkillRisesWithPoints(int32_t kind) {
  return kind == 2;
}
constexpr int32_t SkillLevelCoins(int32_t level) {
  return 100 * level;
}
// Skill points refill one at a time, every kSkillPointSeconds after the last one came, up to kMaxSkillPoints; the
// account's times entry "15" holds when the next comes (0 while full).
inline constexpr int32_t kSkillPointSeconds = 300;
struct SkillPoints {
  int32_t points = kMaxSkillPoints;
  int64_t nextAt = 0;
};
// The points at `now` of points and next time stored earlier.
constexpr SkillPoints RefilledSkillPoints(SkillPoints stored, int64_t now) {
  if (stored.points >= kMaxSkillPoints) return {stored.points, 0};
  if (stored.nextAt <= 0) return {stored.points, now + kSkillPointSeconds};  // a lost time starts a new wait
  if (now < stored.nextAt) return stored;
  const int64_t gained = 1 + (now - stored.nextAt) / kSkillPointSeconds;
  const int64_t points = std::min<int64_t>(kMaxSkillPoints, stored.points + gained);
  if (points >= kMaxSkillPoints) return {kMaxSkillPoints, 0};
  return {static_cast<int32_t>(points), stored.nextAt + gained * kSkillPointSeconds};
}
// After one is spent: a full count starts the wait for the next.
constexpr SkillPoints SpentSkillPoint(SkillPoints now, int64_t at) {
  return {now.points - 1, now.points >= kMaxSkillPoints ? at + kSkillPointSeconds : now.nextAt};
}

// Power a skill level raised past its start adds: a skill's, a star skill's.
inline constexpr int32_t kPowerPerSkillLevel = 20;
inline constexpr int32_t kPowerPerStarSkillLevel = 50;

// A promotion grade's look tier, 1..8 (models "_1.P".."_8.P", weapon effects "1-n.P".."8-n.P"); a grade outside
// the table, a negative one too, takes the last.
constexpr int32_t LookTier(int32_t g) {
  if (g == 0) return 1;
  if (g >= 1 && g <= 2) return 2;
  if (g >= 3 && g <= 5) return 3;
  if (g >= 6 && g <= 9) return 4;
  if (g == 10) return 5;
  if (g == 11) return 6;
  if (g >= 12 && g <= 14) return 7;
  return 8;
}
// The weapon stage of a promotion grade, 0..7; a negative grade is stage 0.
constexpr int32_t WeaponStageOf(int32_t grade) {
  return grade < 0 ? 0 : LookTier(grade) - 1;
}

// The five attributes (hit points, physical attack and defence, strategy attack and defence) of a general.
struct Attributes {
  int32_t hp = 0, physicalAttack = 0, physicalDefence = 0, strategyAttack = 0, strategyDefence = 0;
};
constexpr Attributes GeneralAttributes(int32_t level, int32_t starValue, int32_t grade) {
  const int32_t l = std::max(level, 1) - 1;
  const int32_t g = std::clamp(grade, 0, kMaxShengPin);
  return {1000 + 100 * l + StarGain(starValue, 400) + 300 * g, 100 + 10 * l + StarGain(starValue, 40) + 30 * g,
          80 + 8 * l + StarGain(starValue, 30) + 25 * g, 90 + 9 * l + StarGain(starValue, 35) + 28 * g,
          70 + 7 * l + StarGain(starValue, 25) + 22 * g};
}
// The leader's growth stage (its skin number, 0..5) adds to the attributes and to the power.
constexpr Attributes GrownAttributes(Attributes a, int32_t stage) {
  const int32_t s = std::clamp(stage, 0, 5);
  return {a.hp + 200 * s, a.physicalAttack + 20 * s, a.physicalDefence + 15 * s, a.strategyAttack + 18 * s,
          a.strategyDefence + 12 * s};
}
inline constexpr int32_t kPowerPerGrowthStage = 150;
// What the record's "attributeText" says of them: shown to the player as it comes, so in the attribute names the
// panels' captions use.
inline std::string AttributeText(const Attributes& a) {
  return "生命" + std::to_string(a.hp) + " 物攻" + std::to_string(a.physicalAttack) + " 物防" +
         std::to_string(a.physicalDefence) + " 谋攻" + std::to_string(a.strategyAttack) + " 谋防" +
         std::to_string(a.strategyDefence);
}

}  // namespace game::rules::general
