// The general menu's rules, and the development tables the client reads against the rules the stack applies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/TestFiles.h"
#include "game/generals/GeneralPanels.h"
#include "game/rules/GeneralRules.h"
#include "net/CsvTable.h"

namespace {

using namespace game::generals;
namespace gk = game::rules::general;

TEST(MenuRulesTest, SortKeysPutTheLineupFirstByPowerAndTiesInStoreOrder) {
  // Store order: a bench general, two line-up generals of equal power, a stronger bench general.
  const std::vector<int32_t> keys = SortKeys({{false, 500}, {true, 800}, {true, 800}, {false, 900}});
  EXPECT_EQ(keys, (std::vector<int32_t>{1100000000 - 500, 100000000 - 800, 100000000 - 800 + 1, 1100000000 - 900}));
  std::vector<int32_t> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int32_t>{keys[1], keys[2], keys[3], keys[0]}));
}

TEST(MenuRulesTest, TabGatesAndTheirTipsAndGuideLines) {
  struct Case {
    int32_t tab;
    std::optional<int32_t> unlock, tip, guide;
  } cases[] = {
      {0, std::nullopt, std::nullopt, 3},  {1, 10009, 10008, 12}, {2, 10005, 10004, 9}, {3, 10007, 10006, 10},
      {4, std::nullopt, std::nullopt, 54},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TabUnlockStage(c.tab), c.unlock) << c.tab;
    EXPECT_EQ(TabTipStage(c.tab), c.tip) << c.tab;
    EXPECT_EQ(TabGuideLine(c.tab), c.guide) << c.tab;
  }
}

TEST(MenuRulesTest, TheStarAnimationStartsAtTheNewLevelAndLightsFromTheStepsBefore) {
  struct Case {
    int32_t levelBefore, stepsBefore, level, steps, stepsOfLevelBefore;
    std::optional<StarStepPlan> plan;
  } cases[] = {
      {3, 1, 3, 4, 5, StarStepPlan{3, 1, 4, 4, 0}},  // steps within a level
      {3, 4, 4, 1, 6, StarStepPlan{4, 4, 6, 1, 1}},  // a crossing: the old level's rest, lit at the new level
      {3, 5, 4, 0, 6, StarStepPlan{4, 5, 6, 0, 1}},  // a crossing onto a level's first step
      {3, 4, 3, 4, 5, std::nullopt},                 // nothing moved
      {4, 1, 3, 2, 5, std::nullopt},                 // a record behind the one shown before
  };
  for (const Case& c : cases)
    EXPECT_EQ(StarAnimationPlan(c.levelBefore, c.stepsBefore, c.level, c.steps, c.stepsOfLevelBefore), c.plan)
        << c.levelBefore << " " << c.stepsBefore << " -> " << c.level << " " << c.steps;
}

TEST(MenuRulesTest, BarsStarsFollowersAndPoints) {
  EXPECT_FLOAT_EQ(ExpBarFraction(5, 1000000000), 0.01f);  // a missing exp row: an almost empty bar
  EXPECT_FLOAT_EQ(ExpBarFraction(50, 100), 0.5f);
  EXPECT_FLOAT_EQ(ExpBarFraction(300, 100), 1.0f);
  EXPECT_FLOAT_EQ(ExpBarFraction(1, 0), 0.01f);  // a zero need divides nothing

  struct Star {
    int32_t value, initial, index, steps, need;
  } stars[] = {
      {30040, 1, 2, 4, 10},
      {70000, 1, 5, 0, 60},  // the cap band uses the index one lower
      {79999, 1, 5, 166, 60},
      {10000, 3, -2, 0, 0},  // below the first stars: no entry (the caller checks)
  };
  for (const Star& s : stars) {
    EXPECT_EQ(StarTableIndex(s.value, s.initial), s.index) << s.value;
    EXPECT_EQ(StarStepsDone(s.value, s.need), s.steps) << s.value;
  }
  EXPECT_EQ(StarPatternOf(1).points, (std::vector<int32_t>{0, 12}));
  EXPECT_EQ(StarPatternOf(4).lines, (std::vector<int32_t>{7, 2, 6, 5}));
  EXPECT_EQ(StarPatternOf(7).points, StarPatternOf(6).points);
  EXPECT_TRUE(StarPatternOf(0).points.empty());
  EXPECT_TRUE(StarPatternOf(8).lines.empty());

  EXPECT_EQ(FollowerBonus(301, true), 301);
  EXPECT_EQ(FollowerBonus(301, false), 150);  // half, truncated toward zero
  EXPECT_EQ(FollowerBonus(-3, false), -1);
  struct Slot {
    int32_t slot, stars;
    bool open;
  } slots[] = {{0, 2, false}, {0, 3, true}, {1, 4, false}, {1, 5, true}, {2, 6, false}, {2, 7, true}};
  for (const Slot& s : slots) EXPECT_EQ(FollowerSlotOpen(s.slot, s.stars), s.open) << s.slot << " " << s.stars;
  EXPECT_EQ(RelationStateIndex(3), 0);
  EXPECT_EQ(RelationStateIndex(4), 4);

  EXPECT_EQ(SkillPointsLine(19, 75, "full"), "19[FBC9A6](01:15)");
  EXPECT_EQ(SkillPointsLine(20, 75, "full"), "20[FBC9A6]full");
  EXPECT_EQ(SkillPointsLine(3, -5, "full"), "3[FBC9A6](00:00)");

  EXPECT_EQ(SuggestedExpItem(1), 3801);
  EXPECT_EQ(SuggestedExpItem(60), 3805);  // 60 is at least the fifth threshold
  EXPECT_EQ(SuggestedExpItem(99), 3806);
}

// The tables the client reads say what the stack charges.
TEST(MenuRulesTest, TheDevelopmentTablesSpellTheStacksRules) {
  const net::CsvTable exp = testfiles::ContentTable("ST_Exp", "lv", "isChar");
  for (int32_t level : {1, 2, 30, 60})
    for (const char* aptitude : {"12", "20", "22"})
      EXPECT_EQ(exp.GetInt(std::to_string(level) + "_" + aptitude, "exp").value(), gk::ExpToNextLevel(level));
  // Battle experience climbs the same curve.
  EXPECT_EQ(exp.GetInt("7_1", "exp").value(), gk::ExpToNextLevel(7));

  const net::CsvTable chars = testfiles::ContentTable("ST_Char", "id");
  auto list = [&](const std::string& row, const char* column) {
    std::vector<int32_t> out;
    std::stringstream cell(chars.GetString(row, column));
    for (std::string item; std::getline(cell, item, '|');) out.push_back(std::stoi(item));
    return out;
  };
  for (const std::string& row : chars.RowKeys()) {
    EXPECT_EQ(chars.GetInt(row, "shengXing").value(), gk::kInitialStars) << row;
    EXPECT_EQ(chars.GetInt(row, "recruit").value(), gk::kRecruitFragments) << row;
    const auto counts = list(row, "shengXingCounts"), coins = list(row, "shengXingMoneys"),
               steps = list(row, "shengXingDuans");
    EXPECT_TRUE(std::equal(counts.begin(), counts.end(), gk::kStarStepFragments.begin(), gk::kStarStepFragments.end()))
        << row;
    EXPECT_TRUE(std::equal(coins.begin(), coins.end(), gk::kStarStepCoins.begin(), gk::kStarStepCoins.end())) << row;
    EXPECT_TRUE(std::equal(steps.begin(), steps.end(), gk::kStarSteps.begin(), gk::kStarSteps.end())) << row;
    const auto ids = list(row, "shengPinItemIds"), needs = list(row, "shengPinItemCounts"),
               levels = list(row, "shengPinLvs");
    ASSERT_EQ(ids.size(), 100u) << row;
    ASSERT_EQ(levels.size(), 25u) << row;
    for (int32_t grade = 0; grade < 25; ++grade) {
      EXPECT_EQ(levels[grade], gk::PromotionLevel(grade)) << row;
      EXPECT_EQ(ids[4 * grade], gk::kPromotionMaterial) << row;
      EXPECT_EQ(needs[4 * grade], gk::PromotionMaterialCount(grade)) << row;
      EXPECT_EQ(needs[4 * grade + 1], gk::PromotionRareMaterialCount(grade)) << row;
    }
  }
}

}  // namespace

TEST(MenuRulesTest, SkillPointsRefillOneAPeriodUpToTheFullCount) {
  using gk::kSkillPointSeconds;
  struct Case {
    int32_t points;
    int64_t nextAt, now;
    int32_t pointsNow;
    int64_t nextNow;
  } cases[] = {
      {20, 0, 1000, 20, 0},       // full: no wait
      {19, 1000, 999, 19, 1000},  // not yet
      {19, 1000, 1000, 20, 0},    // the last one: full, no wait
      {10, 1000, 1000 + 2 * kSkillPointSeconds + 5, 13, 1000 + 3 * kSkillPointSeconds},
      {0, 1000, 1000 + 100 * kSkillPointSeconds, 20, 0},  // never past the full count
      {5, 0, 1000, 5, 1000 + kSkillPointSeconds},         // a lost time starts a new wait
  };
  for (const Case& c : cases) {
    const gk::SkillPoints now = gk::RefilledSkillPoints({c.points, c.nextAt}, c.now);
    EXPECT_EQ(now.points, c.pointsNow) << c.points << " " << c.now;
    EXPECT_EQ(now.nextAt, c.nextNow) << c.points << " " << c.now;
  }
  // Spending from full starts the wait; spending below full keeps it.
  EXPECT_EQ(gk::SpentSkillPoint({20, 0}, 500).nextAt, 500 + kSkillPointSeconds);
  EXPECT_EQ(gk::SpentSkillPoint({12, 900}, 500).nextAt, 900);
  EXPECT_EQ(gk::SpentSkillPoint({12, 900}, 500).points, 11);

  // The menu's line: 19 points with the next due in 75 s; a point due 10 s ago is counted, the next in 290 s.
  EXPECT_EQ(SkillPointsNow(19, 75).points, 19);
  EXPECT_EQ(SkillPointsNow(19, 75).secondsLeft, 75);
  EXPECT_EQ(SkillPointsNow(10, -10).points, 11);
  EXPECT_EQ(SkillPointsNow(10, -10).secondsLeft, kSkillPointSeconds - 10);
  EXPECT_EQ(SkillPointsNow(20, std::nullopt).points, 20);
  EXPECT_EQ(SkillPointsNow(7, std::nullopt).points, 7);  // no time stored: as recorded
}

TEST(WeaponLooksTest, StagesByGradeTheirModelsGradesAndEachTypesLooks) {
  struct Case {
    int32_t grade, stage;
  } cases[] = {{-3, 0}, {0, 0},  {1, 1},  {2, 1},  {3, 2},  {5, 2},  {6, 3},
               {9, 3},  {10, 4}, {11, 5}, {12, 6}, {14, 6}, {15, 7}, {25, 7}};
  for (const Case& c : cases) EXPECT_EQ(WeaponStageOf(c.grade), c.stage) << c.grade;
  const int32_t grades[8] = {0, 1, 3, 6, 10, 11, 12, 15};
  for (int32_t s = 0; s < 8; ++s) {
    EXPECT_EQ(WeaponStageGrade(s), grades[s]);
    EXPECT_EQ(WeaponStageOf(WeaponStageGrade(s)), s);  // a stage's model shows a grade of that stage
  }
  EXPECT_EQ(WeaponStageGrade(8), 0);
  EXPECT_EQ(WeaponLookOf(3)->prefix, "wuqi-gun");
  EXPECT_FLOAT_EQ(WeaponLookOf(7)->scale, 0.6f);
  EXPECT_FLOAT_EQ(WeaponLookOf(5)->scale, 0.65f);
  EXPECT_FLOAT_EQ(WeaponLookOf(8)->height, 80);
  EXPECT_FLOAT_EQ(WeaponLookOf(1)->height, 40);
  EXPECT_FALSE(WeaponLookOf(0));
  EXPECT_FALSE(WeaponLookOf(9));
  EXPECT_EQ(WeaponStageColour(1).g, 255);
  EXPECT_EQ(WeaponStageColour(7).r, 220);
  // The title slots top to bottom: levels 3, 2, 1 on pedestals 4, 6, 8.
  EXPECT_EQ(TitleWeaponSlots()[0].level, 3);
  EXPECT_EQ(TitleWeaponSlots()[2].look, "wuqi-dao_a");
  EXPECT_EQ(TitleWeaponSlots()[1].pedestal, 6);
}
