// The protection fee's tier, bar and shares over ST_BaoHuFei-like thresholds, and the roster's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/rules/ProtectionFeeRules.h"

namespace {

namespace pf = game::rules::protectionfee;

// From tier 1 up, the fill is a fifth of the tier plus the part of the next step done, plus 0.01,
// capped at 1: 2500 gives 2.5 / 5 + 0.01 = 0.51, and 4999 would give 1.0098. Below the first
// threshold the 0.01 is absent, so 999 gives 0.1998.
TEST(ProtectionFeeRules, TheTierCountsTheThresholdsReachedAndTheBarGivesEachAFifth) {
  const std::vector<int32_t> t = {1000, 2000, 3000, 4000, 5000};
  struct Case {
    double total;
    int32_t tier;
    float fill;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{999, 0, 0.1998f}, Case{1000, 1, 0.21f}, Case{2500, 2, 0.51f},
                        Case{3999, 3, 0.8098f}, Case{4999, 4, 1}, Case{5000, 5, 1}, Case{90000, 5, 1}}) {
    const pf::Tier got = pf::TierOf(c.total, t);
    EXPECT_EQ(got.tier, c.tier) << c.total;
    EXPECT_NEAR(got.fill, c.fill, 1e-4) << c.total;
  }
  EXPECT_EQ(pf::TierOf(500, {}).tier, 0);
  EXPECT_EQ(pf::TierOf(500, {0, 0}).tier, 2);  // thresholds of nothing are reached, no division by a zero step
}

// A share is power * total / sum, so powers 600 and 400 split 10 into 6 and 4.
TEST(ProtectionFeeRules, SharesRoundHalfToEvenAndAZeroPowerSumGivesNothing) {
  EXPECT_EQ(pf::ShareOf(600, 1000, 10), 6);
  EXPECT_EQ(pf::ShareOf(400, 1000, 10), 4);
  EXPECT_EQ(pf::ShareOf(1, 2, 5), 2);  // 2.5
  EXPECT_EQ(pf::ShareOf(3, 2, 5), 8);  // 7.5
  EXPECT_EQ(pf::ShareOf(5, 0, 10), 0);
}

// Compared as text, 1200 would come last, behind 80. Equal powers keep their order, so 1 stays
// ahead of 4.
TEST(ProtectionFeeRules, TheRosterSortsByPowerAsANumberStrongestFirst) {
  std::vector<pf::RosterEntry> roster = {{950, 1}, {1200, 2}, {80, 3}, {950, 4}};
  pf::SortRoster(roster);
  std::vector<int32_t> ids;
  for (const auto& r : roster) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 1, 4, 3}));  // 1200, 950, 950 in their order, 80
}

}  // namespace
