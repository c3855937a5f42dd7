// The small campaign rows' rules: growth quest ids, progress and labels; the relic chapter row's day and order.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "game/campaign/GuideRows.h"

namespace game::campaign {
namespace {

TEST(GuideRows, GrowthQuestsCountTheirKindsAndColourTheirProgress) {
  namespace growth = rules::growthquest;
  EXPECT_EQ(growth::QuestId(2, 3), 50003);
  // The same facts are filled in as the test goes, so each check also sees what earlier lines set.
  growth::QuestFacts facts;
  facts.generalGrades = {4, 5, 4, 6, 4};
  // All five grades are at least 4, yet the label below reads 3/3: progress stops at the target.
  const growth::QuestProgress grades = growth::Progress(2, 4, 3, facts);
  EXPECT_EQ(GrowthQuestLabel("Ranks", grades), "Ranks[00ff00](3/3)[-]");
  EXPECT_EQ(GrowthQuestLabel("Ally", growth::Progress(4, 0, 0, facts)), "Ally[ffffff](0/1)[-]");
  facts.recordState = 2;
  EXPECT_EQ(GrowthQuestLabel("Done", growth::Progress(7, 0, 0, facts)), "Done[00ff00](1/1)[-]");
  facts.level = 40;
  // Level 40 against a goal of 30 gives 30, capped again.
  EXPECT_EQ(growth::Progress(1, 30, 0, facts).progress, 30);
  facts.generalStars = {30000, 50000, 20000};
  // Stars are held in ten-thousandths: 30000 and 50000 reach 3 stars, 20000 does not, so two
  // count.
  EXPECT_EQ(growth::Progress(6, 3, 5, facts).progress, 2);
  EXPECT_EQ(growth::Progress(8, 3, 5, facts).target, 0);
}

TEST(GuideRows, ARelicChapterOpenOnSundaySortsFirst) {
  // 2027-01-03 is a Sunday.
  const int64_t sunday = core::FromCivil(2027, 1, 3, 10, 0, 0);
  EXPECT_EQ(WeekdayOf(sunday), 7);
  // Weekdays run from Monday as 1 to Sunday as 7.
  EXPECT_EQ(WeekdayOf(core::FromCivil(2026, 12, 28, 0, 0, 0)), 1);
  const bool open = RelicOpenOn({6, 7}, WeekdayOf(sunday));
  EXPECT_TRUE(open);
  EXPECT_EQ(RelicSortKey(4, open), 200004);
  // Day 7 is not in the list, so the chapter is closed; its key 300004 falls after the open 200004
  // in ascending order.
  EXPECT_EQ(RelicSortKey(4, RelicOpenOn({1, 3}, 7)), 300004);
}

}  // namespace
}  // namespace game::campaign
