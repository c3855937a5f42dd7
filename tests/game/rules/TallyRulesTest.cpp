// The tally rules: the skill tiers at their edges and the list order of the tally panel.
#include <gtest/gtest.h>

#include "game/rules/TallyRules.h"

namespace {

namespace tr = game::rules::tally;

TEST(TallyRules, SkillTiersAndSortKeys) {
  const std::pair<int32_t, std::optional<int32_t>> tiers[] = {
      {0, 0}, {-3, 0}, {1, 1}, {6008, 1}, {6009, 2}, {6108, 2}, {6109, 3}, {6207, 3}, {6208, std::nullopt}};
  for (const auto& [buff, tier] : tiers) EXPECT_EQ(tr::SkillTier(buff), tier) << buff;

  // General 1003 shown: its own tally, a line-up general's, one outside the line-up, two free ones.
  EXPECT_EQ(tr::SortKey(1003, 1003, true, 0), "00000");
  EXPECT_EQ(tr::SortKey(1003, 1010, true, 1), "01003");
  EXPECT_EQ(tr::SortKey(1010, 1003, false, 2), "02010");
  EXPECT_EQ(tr::SortKey(0, 1003, false, 3), "10003");
  EXPECT_EQ(tr::SortKey(-1, 1003, false, 4), "10004");
}

}  // namespace
