// Reset allowances and prices of stages, and star skill costs in single precision.
#include <gtest/gtest.h>

#include "game/rules/SkillRules.h"
#include "game/rules/StageRules.h"

namespace {

TEST(StageRulesTest, ResetsByVipLevel) {
  const std::pair<int, int> cases[] = {{0, 1},  {1, 2},  {2, 3},  {4, 3},   {5, 4},   {8, 4},   {9, 5},  {12, 5},
                                       {13, 6}, {15, 6}, {16, 7}, {19, 10}, {24, 15}, {25, 16}, {40, 16}};
  for (const auto& [vip, resets] : cases) EXPECT_EQ(game::rules::ResetsForVip(vip), resets) << vip;
}

TEST(StageRulesTest, ResetPrices) {
  const std::pair<int, int> cases[] = {{0, 20}, {1, 50}, {2, 100}, {3, 150}, {6, 300}};
  for (const auto& [done, price] : cases) EXPECT_EQ(game::rules::ResetCost(done), price) << done;
}

TEST(SkillRulesTest, StarSkillCoinsAreWorkedOutInSinglePrecision) {
  // (L x 0.1 + 1) x (1000 + 500 L): at level 11 single precision gives 13649.999, cut to 13649 (exactly 13650).
  const std::pair<int, int> cases[] = {{1, 1650}, {2, 2400}, {10, 12000}, {11, 13649}, {30, 64000}, {0, 0}, {61, 0}};
  for (const auto& [level, coins] : cases) EXPECT_EQ(game::rules::StarSkillCoins(level), coins) << level;
}

}  // namespace
