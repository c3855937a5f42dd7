// The hunt's shared rules: the tier walk and the progress bar over the tiers' requirements, the attacks left,
// the extra attack's price and the claimed word.
#include <gtest/gtest.h>

#include <vector>

#include "game/rules/HuntRules.h"

namespace {

namespace hr = game::rules::hunt;
const std::vector<int32_t> kReqs = {100, 300, 600, 1000, 1500, 2500, 4000, 6000, 8500, 12000};

TEST(HuntRules, NextTierAndBarValue) {
  struct Case {
    int32_t n, tier;
    double bar;
  };
  for (const Case& c : {Case{0, 110001, 0.0}, Case{50, 110001, 0.05}, Case{100, 110002, 0.1}, Case{600, 110004, 0.3},
                        Case{2000, 110006, 0.55}, Case{12000, 110010, 1.0}, Case{15500, 110010, 1.1}}) {
    EXPECT_EQ(hr::NextTier(kReqs, c.n), c.tier) << c.n;
    EXPECT_NEAR(hr::BarValue(kReqs, c.n), c.bar, 1e-9) << c.n;
  }
  // Requirements of zero or equal neighbours never divide by zero.
  EXPECT_EQ(hr::BarValue(std::vector<int32_t>(10, 0), 0), 0.9);
  EXPECT_EQ(hr::BarValue({0, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 0), 0.1);
  EXPECT_EQ(hr::BarValue({}, 10), 0.0);
}

TEST(HuntRules, AttacksPricesAndClaimedWord) {
  EXPECT_EQ(hr::AttacksLeft(0, 0), 3);
  EXPECT_EQ(hr::AttacksLeft(3, 0), 0);
  EXPECT_EQ(hr::AttacksLeft(5, 1), 0);
  EXPECT_EQ(hr::AttacksLeft(3, 2), 2);
  EXPECT_EQ(hr::ExtraAttackPrice(0), 30);
  EXPECT_EQ(hr::ExtraAttackPrice(1), 40);
  EXPECT_EQ(hr::ExtraAttackPrice(-4), 30);
  int32_t word = 0;
  EXPECT_FALSE(hr::TierClaimed(word, 110003));
  word = hr::WithTierClaimed(word, 110003);
  EXPECT_EQ(word, 8);
  EXPECT_TRUE(hr::TierClaimed(word, 110003));
  EXPECT_FALSE(hr::TierClaimed(word, 110002));
  EXPECT_EQ(hr::WithTierClaimed(word, 100), word);
}

}  // namespace
