// The general menu's rules: sort keys, tab gates, the exp bar, constellation patterns, follower shares, points.
#include <algorithm>
#include <set>

#include "app/Global.h"
#include "game/generals/GeneralPanels.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/GeneralRules.h"

namespace game::generals {

namespace gk = rules::general;

// The key falls as power rises. Power 5000 gives 99995000 in the lineup and 1099995000 outside it.
// The clamp keeps the bands apart, lineup keys ending at 100000000 and the others starting at
// 1000000001, so ascending order puts the lineup first and the strong before the weak.
int32_t SortKeyBase(bool inLineup, int32_t power) {
  return (inLineup ? 100000000 : 1100000000) - std::clamp(power, 0, 99999999);
}

std::vector<int32_t> SortKeys(const std::vector<std::pair<bool, int32_t>>& lineupAndPower) {
  std::set<int32_t> taken;
  std::vector<int32_t> keys;
  for (const auto& [lineup, power] : lineupAndPower) {
    // Equal keys are moved up to the next free number: two generals outside the lineup with power
    // 500 get 1099999500 and 1099999501. Keys come back in the order of the input.
    int32_t key = SortKeyBase(lineup, power);
    while (taken.count(key)) ++key;
    taken.insert(key);
    keys.push_back(key);
  }
  return keys;
}

// An empty result means that the tab has no stage of its own to wait for.
std::optional<int32_t> TabUnlockStage(int32_t tab) {
  switch (tab) {
    case 1:
      return 10009;
    case 2:
      return 10005;
    case 3:
      return 10007;
    default:
      return std::nullopt;
  }
}

std::optional<int32_t> TabTipStage(int32_t tab) {
  auto stage = TabUnlockStage(tab);
  // The tip names the stage before the unlocking one: tab 2 gives 10004.
  return stage ? std::optional<int32_t>(*stage - 1) : std::nullopt;
}

std::optional<int32_t> TabGuideLine(int32_t tab) {
  static constexpr int32_t kLines[] = {3, 12, 9, 10, 54};
  return tab >= 0 && tab <= 4 ? std::optional<int32_t>(kLines[tab]) : std::nullopt;
}

float ExpBarFraction(int32_t exp, int32_t need) {
  // A need of 0 or less would divide by zero or turn the sign, so it counts as an empty bar.
  const float fraction = need > 0 ? static_cast<float>(exp) / static_cast<float>(need) : 0.0f;
  // The bar never falls below 0.01 nor rises above 1: 0 of 100 gives 0.01, 150 of 100 gives 1.
  return std::max(0.01f, std::min(1.0f, fraction));
}

// For levels 1 to 6 the first list has one entry more than the level and the second as many as the
// level. Level 7 shares the pattern of 6.
StarPattern StarPatternOf(int32_t starLevel) {
  switch (starLevel) {
    case 1:
      return {{0, 12}, {10}};
    case 2:
      return {{0, 4, 12}, {7, 9}};
    case 3:
      return {{0, 4, 6, 12}, {7, 2, 8}};
    case 4:
      return {{0, 4, 6, 10, 12}, {7, 2, 6, 5}};
    case 5:
      return {{0, 2, 4, 6, 10, 12}, {0, 1, 2, 6, 5}};
    case 6:
    case 7:
      return {{0, 2, 4, 6, 8, 10, 12}, {0, 1, 2, 3, 4, 5}};
    default:
      return {};
  }
}

int32_t StarTableIndex(int32_t starValue, int32_t initialStars) {
  // Values in this band count one step less. With a unit of 10000 and 3 initial stars, 63000 and
  // 73000 both give 3.
  const bool capBand = starValue >= 70000 && starValue <= 79999;
  return starValue / gk::kStarUnit - initialStars - (capBand ? 1 : 0);
}

int32_t StarStepsDone(int32_t starValue, int32_t stepFragments) {
  // The remainder below a full star is divided into steps: 25000 with 1000 per step gives 5.
  return stepFragments == 0 ? 0 : (starValue % gk::kStarUnit) / stepFragments;
}

std::optional<StarStepPlan> StarAnimationPlan(int32_t levelBefore, int32_t stepsBefore, int32_t level, int32_t steps,
                                              int32_t stepsOfLevelBefore) {
  // At an unchanged level only the new steps are played: from 2 to 5 at level 3 gives {3, 2, 5, 5,
  // 0}.
  if (levelBefore == level && stepsBefore < steps) return StarStepPlan{level, stepsBefore, steps, steps, 0};
  // The points are lit at the new level's pattern, which holds the old level's points in their order.
  if (levelBefore < level) return StarStepPlan{level, stepsBefore, stepsOfLevelBefore, steps, 1};
  return std::nullopt;
}

int32_t FollowerBonus(int32_t attribute, bool destined) {
  return destined ? attribute : attribute / 2;  // half, truncated toward zero
}

bool FollowerSlotOpen(int32_t slot, int32_t stars) {
  return stars >= gk::FollowerSlotStars(slot);
}

int32_t RelationStateIndex(int32_t relation) {
  return relation == 3 ? 0 : relation;
}

ShownSkillPoints SkillPointsNow(int32_t storedPoints, std::optional<int32_t> secondsLeft) {
  // The shared rule over a clock read as the wait: now is a fixed point, the next point `secondsLeft` after it.
  constexpr int64_t kNow = 1000000000;
  const gk::SkillPoints refilled = gk::RefilledSkillPoints({storedPoints, secondsLeft ? kNow + *secondsLeft : 0}, kNow);
  // Without a running clock the stored points are shown as they are, since the 0 passed above is
  // no real time to refill from.
  if (!secondsLeft && storedPoints < gk::kMaxSkillPoints) return {storedPoints, 0};
  return {refilled.points, refilled.nextAt > 0 ? static_cast<int32_t>(refilled.nextAt - kNow) : 0};
}

std::string SkillPointsLine(int32_t points, int32_t secondsLeft, std::string_view fullText) {
  // Full points show the given text in place of a countdown.
  if (points >= gk::kMaxSkillPoints) return std::to_string(points) + "[FBC9A6]" + std::string(fullText);
  return std::to_string(points) + "[FBC9A6](" + app::Global::FormatMs(std::max(0, secondsLeft)) + ")";
}

int32_t SuggestedExpItem(int32_t playerLevel) {
  static constexpr int32_t kLevels[gk::kExpItemCount] = {0, 20, 35, 50, 60, 70};
  int32_t last = 0;
  // The last level reached decides: player level 52 passes 50 but not 60, which gives the first
  // item's id plus 3.
  for (int32_t i = 0; i < gk::kExpItemCount; ++i)
    if (playerLevel >= kLevels[i]) last = i;
  return gk::kFirstExpItem + last;
}

}  // namespace game::generals
