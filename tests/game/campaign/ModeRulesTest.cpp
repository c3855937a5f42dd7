// The quest panel's and the world boss screen's rules as tables: the day's quests by day kind and weekday, row
// states and sort names, the chests at their points, damage texts, rank pages, boss entries and hit points.
#include <gtest/gtest.h>

#include "game/campaign/ModeRules.h"
#include "game/rules/TowerRules.h"
#include "game/rules/WorldBossRules.h"

namespace {

using namespace game::campaign;

TEST(ModeRules, TheDaysQuestsByServerDayAndWeekday) {
  EXPECT_EQ(ServerOpenDayKind(-5), 1);
  EXPECT_EQ(ServerOpenDayKind(86'399), 1);
  EXPECT_EQ(ServerOpenDayKind(86'400), 2);
  EXPECT_EQ(ServerOpenDayKind(172'799), 2);
  EXPECT_EQ(ServerOpenDayKind(172'800), 3);
  struct Case {
    int32_t kind, weekday, dayKind;
    bool shown;
  } cases[] = {
      {10004, 3, 1, true},  {10019, 1, 1, false}, {10022, 4, 2, true},  {10019, 1, 2, false},
      {10025, 0, 2, false}, {10019, 1, 3, true},  {10019, 2, 3, false}, {10024, 6, 3, true},
      {10025, 0, 3, true},  {10026, 0, 3, true},  {10026, 5, 3, false}, {10022, 4, 3, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsQuestShownToday(c.kind, c.weekday, c.dayKind), c.shown)
        << c.kind << " " << c.weekday << " " << c.dayKind;
}

TEST(ModeRules, DailyRowStatesAndSortNames) {
  struct Case {
    int32_t kind, progress, target, go;
    bool shown;
    int32_t state;
  } cases[] = {
      {10004, 2, 3, 1, true, 1},   {10004, 3, 3, 1, true, 3},  {10004, -1, 3, 1, false, 0},
      {10019, 0, 1, 1, true, 1},   {10019, 1, 1, 1, true, 3},  {10014, 1, 880, 2, true, 3},
      {10014, 0, 880, 2, true, 2}, {10027, 0, 1, 2, false, 0}, {10001, 0, 1, 2, true, 2},
  };
  for (const auto& c : cases) {
    const QuestRowLook look = DailyQuestRow(c.kind, c.progress, c.target, c.go);
    EXPECT_EQ(look.shown, c.shown) << c.kind << " " << c.progress;
    if (look.shown) {
      EXPECT_EQ(look.state, c.state) << c.kind << " " << c.progress;
    }
  }
  // The one-off quest: at its panel go-to while open (sharing on, today's share not done), else hidden.
  EXPECT_TRUE(OneOffQuestOpen(0, true));
  EXPECT_FALSE(OneOffQuestOpen(1, true));
  EXPECT_FALSE(OneOffQuestOpen(0, false));
  const QuestRowLook open = DailyQuestRow(10027, 0, 1, 0, true);
  EXPECT_TRUE(open.shown);
  EXPECT_EQ(open.state, 2);
  EXPECT_FALSE(DailyQuestRow(10027, -1, 1, 0, true).shown);
  EXPECT_EQ(QuestRowName(10004, 4, 3), "OneQuest00004");  // claimable rows first
  EXPECT_EQ(QuestRowName(10004, 4, 1), "OneQuest10004");
  EXPECT_EQ(QuestRowName(10019, 19, 1), "OneQuest09020");  // a weekday quest in progress
  EXPECT_EQ(QuestRowName(20003, 3, 0), "OneQuest20003");
}

TEST(ModeRules, GrowthChainRows) {
  struct Case {
    int type, value, target, second, progress, step, minId, maxId;
    bool shown;
    int state;
  };
  const Case cases[] = {
      {3, 20, 5, 0, 0, 304, 301, 305, true, 3},      // the level past the first step: claimable
      {3, 3, 5, 0, 0, 301, 301, 305, true, 0},       // not started, not reached
      {3, 40, 40, 0, 304, 305, 301, 305, true, 3},   // the last step reached, not claimed
      {3, 40, 40, 0, 305, 305, 301, 305, false, 0},  // the chain finished: hidden
      {4, 2, 5, 0, 0, 401, 401, 405, true, 2},       // generals: the panel go-to until reached
      {1, 0, 1, 0, 0, 301, 301, 305, true, 1},       // a stage quest not advanced: the stage go-to
      {1, 0, 1, 0, 0, 302, 301, 305, true, 3},
      {6, 3, 1, 4, 0, 302, 301, 305, true, 2},  // type 6 compares with its second target
      {10, 30, 20, 0, 0, 301, 301, 305, true, 3},
      {10, 30, 20, 0, 301, 302, 301, 305, true, 0},
  };
  for (const auto& c : cases) {
    const QuestRowLook look = GrowthQuestRow(c.type, c.value, c.target, c.second, c.progress, c.step, c.minId, c.maxId);
    EXPECT_EQ(look.shown, c.shown) << c.type << " " << c.progress << " " << c.step;
    if (c.shown) {
      EXPECT_EQ(look.state, c.state) << c.type << " " << c.progress << " " << c.step;
    }
  }
  EXPECT_EQ(GrowthShownRow(0, 301), 301);
  EXPECT_EQ(GrowthShownRow(302, 301), 303);
}

TEST(ModeRules, GrowthStageRowsShowOnceTheirModeIsOpen) {
  struct Case {
    int32_t type, highest;
    bool hard;
    int32_t level, stageLevel;
    bool shown;
  } cases[] = {
      {2, 10012, true, 90, 0, false},   {2, 10013, false, 1, 0, true},
      {9, 10013, false, 90, 85, false},  // the hard chapters switched off
      {9, 10013, true, 79, 0, false},   {9, 10013, true, 84, 85, false},
      {9, 10013, true, 85, 85, true},   {1, 0, false, 1, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GrowthStageRowShown(c.type, c.highest, c.hard, c.level, c.stageLevel), c.shown)
        << c.type << " " << c.hard << " " << c.level;
}

TEST(ModeRules, ActivityChestsAtTheirPoints) {
  EXPECT_EQ(ActivityChest(1, 29, 0), ChestState::NotReached);
  EXPECT_EQ(ActivityChest(1, 30, 0), ChestState::Claimable);
  EXPECT_EQ(ActivityChest(1, 30, 2), ChestState::Claimed);
  EXPECT_EQ(ActivityChest(2, 59, 0), ChestState::NotReached);
  EXPECT_EQ(ActivityChest(4, 120, 8), ChestState::Claimable);
  EXPECT_EQ(ActivityChest(4, 120, 16), ChestState::Claimed);
  EXPECT_EQ(ActivityChest(5, 500, 0), ChestState::NotReached);
}

TEST(ModeRules, CounterQuestProgressAndBitQuestStamps) {
  struct Case {
    int32_t counter, target;
    bool counts;
    int32_t value;
    float fill;
  } cases[] = {
      {3, 10, true, 3, 0.3f},  {25, 20, true, 20, 1.0f},  // above the target: the target on both sides, a full bar
      {5, 0, true, 0, 0.0f},                              // a target of 0 fills nothing
      {-4, 10, true, 0, 0.0f}, {7, 10, false, 0, 0.0f},   // a type without a counter shows 0
  };
  for (const Case& c : cases) {
    const CounterProgress p = ClaimRowProgress(c.counter, c.target, c.counts);
    EXPECT_EQ(p.value, c.value) << c.counter << "/" << c.target;
    EXPECT_FLOAT_EQ(p.fill, c.fill) << c.counter << "/" << c.target;
  }
  EXPECT_EQ(BitQuestLook(0, 0, 0), BitQuestState::NotDone);
  EXPECT_EQ(BitQuestLook(1, 0, 0), BitQuestState::Claimable);
  EXPECT_EQ(BitQuestLook(1, 1, 0), BitQuestState::Claimed);
  EXPECT_EQ(BitQuestLook(0, 1, 0), BitQuestState::NotDone);  // claimed but not completed: "cantGet"
  EXPECT_EQ(BitQuestLook(4, 0, 2), BitQuestState::Claimable);
  EXPECT_EQ(BitQuestLook(-1, 0, 31), BitQuestState::NotDone);  // past the word
}

TEST(ModeRules, DamageTextsSharesAndPages) {
  // Damage below 10,001 is the whole number (not ten times it).
  EXPECT_EQ(BossDamageText(5000, "千"), "5000");
  EXPECT_EQ(BossDamageText(10'000, "千"), "10000");
  EXPECT_EQ(BossDamageText(25'000, "千"), "25.00千");
  EXPECT_EQ(BossDamageText(2'000'000, "千"), "2000千");
  EXPECT_EQ(DamageShareText(1, 3), "33.33%");
  EXPECT_EQ(DamageShareText(5, 0), "0.00%");
  EXPECT_EQ(PageLabel(RankPagesFor(0, 0)), "0/0");
  EXPECT_EQ(PageLabel(RankPagesFor(7, 7)), "2/2");
  EXPECT_EQ(PageLabel(RankPagesFor(5, 11)), "1/3");
}

TEST(ModeRules, BossEntriesHitPointsAndTheChallengeWindow) {
  EXPECT_EQ(BossEntryState(4, 3, 1, false, false), BossEntry::Future);
  EXPECT_EQ(BossEntryState(3, 3, 1, false, false), BossEntry::Challenge);
  EXPECT_EQ(BossEntryState(3, 3, 1, false, true), BossEntry::Waiting);
  EXPECT_EQ(BossEntryState(3, 3, 0, false, false), BossEntry::Claim);
  EXPECT_EQ(BossEntryState(2, 3, 1, true, false), BossEntry::Claimed);
  EXPECT_EQ(BossEntryState(7, 7, 0, false, false), BossEntry::Claim);
  EXPECT_EQ(BossHealth(true, 100, 100).text, "100 %");
  EXPECT_EQ(BossHealth(true, 50, 100).text, "50.00%");
  EXPECT_EQ(BossHealth(true, 50, 0).text, "0 %");
  EXPECT_EQ(BossHealth(false, 50, 100).text, "0 %");
  namespace boss = game::rules::boss;
  EXPECT_FALSE(boss::ChallengeWindowOpen(1));
  EXPECT_TRUE(boss::ChallengeWindowOpen(0));
  EXPECT_TRUE(boss::ChallengeWindowOpen(-1800));
  EXPECT_FALSE(boss::ChallengeWindowOpen(-1801));
}

TEST(ModeRules, TowerRankRewardsAtTheirEdges) {
  struct Case {
    int32_t rank, amount;
  } cases[] = {{-3, 600},   {0, 600},    {1, 1200},   {2, 1050},   {10, 600},   {11, 470},   {20, 470},
               {21, 440},   {50, 380},   {51, 355},   {70, 355},   {71, 330},   {100, 330},  {101, 310},
               {200, 310},  {201, 290},  {500, 290},  {501, 275},  {1000, 275}, {1001, 260}, {1999, 260},
               {2000, 275}, {2999, 275}, {3000, 290}, {3001, 185}, {99999, 185}};
  for (const auto& c : cases) EXPECT_EQ(game::rules::tower::RankRewardAmount(c.rank), c.amount) << c.rank;
}

TEST(ModeRules, TheSweepTimerCountsThirtySecondsAFloor) {
  using game::rules::tower::SweepTimer;
  struct Case {
    int64_t start;
    int32_t highest;
    int64_t now, left, floors;
  } cases[] = {
      {1000, 20, 1000, 600, 21},  // just started: twenty floors of 30 s, counted as time / 30 + 1
      {1000, 20, 1505, 95, 4},    // 95 s left: three whole floors and the one being swept
      {1000, 20, 1599, 1, 1},     // the last second
      {1000, 20, 1600, 0, 1},     // over
      {1000, 20, 1700, -100, 1},  // past: negative time, one floor shown
      {1000, 0, 1000, 0, 1},      // no highest floor: over at once
      {1000, -4, 1000, 0, 1},     // a broken highest floor counts as none
  };
  for (const auto& c : cases) {
    const auto look = SweepTimer(c.start, c.highest, c.now);
    EXPECT_EQ(look.secondsLeft, c.left) << c.now << " " << c.highest;
    EXPECT_EQ(look.floorsLeft, c.floors) << c.now << " " << c.highest;
  }
}

TEST(ModeRules, ChallengeRowsByThePackedDigitsAndTheLevel) {
  struct Case {
    int32_t id, need, level, progress;
    bool locked, sweepable, next;
  } cases[] = {
      {10, 18, 30, 4302, false, true, false},  // tier 1's digit 2: difficulties 0 and 1 cleared
      {12, 28, 30, 4302, false, false, true},  // the next one
      {13, 33, 30, 4302, true, false, false},  // past the next and above the level
      {20, 25, 30, 4302, false, false, true},  // tier 2's digit 0: its first is the next
      {33, 45, 40, 4302, true, false, true},   // tier 3's next, but the level is short
      {32, 40, 40, 4302, false, true, false},  // exactly the level needed
      {43, 50, 60, 4302, false, true, false},  // tier 4's digit 4
      {44, 50, 60, 4302, false, false, true}, {45, 50, 60, 4302, true, false, false},
      {10, 18, 17, 0, true, false, true},  // below the tier's level
  };
  for (const auto& c : cases) {
    const auto look = ChallengeLevel(c.id, c.need, c.level, c.progress);
    EXPECT_EQ(look.locked, c.locked) << c.id;
    EXPECT_EQ(look.sweepable, c.sweepable) << c.id;
    EXPECT_EQ(look.next, c.next) << c.id;
  }
  EXPECT_EQ(ChallengeTierMode(29), 0);
  EXPECT_EQ(ChallengeTierMode(30), 1);
  EXPECT_EQ(ChallengeTierMode(45), 2);
  EXPECT_EQ(ChallengeKindPicture(15), "ZhiYinMuBiao_Money2");
  EXPECT_EQ(ChallengeKindPicture(40), "ZhiYinMuBiao_GT2");
  EXPECT_EQ(ChallengeKindPicture(16), "");
  EXPECT_EQ(ChallengeKindPicture(50), "");
}

TEST(ModeRules, TheShipStageFromItsMasks) {
  constexpr int32_t kDone = 4096, kMark = 131072;
  struct Case {
    int32_t m52, m53, m54, m55, stage;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {kDone, 0, 0, 0, 0},
      {kDone + kMark, 0, 0, 0, 1},
      {kDone, 5, 0, 0, 1},
      {kDone, kDone, 0, 0, 1},
      {kDone, kDone + kMark, 0, 0, 2},
      {kDone, kDone, 3, 0, 2},
      {kDone, kDone, kDone, 0, 2},
      {kDone, kDone, kDone, 1, 3},
      {kDone, kDone, kDone + kMark, 0, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetShipStage(c.m52, c.m53, c.m54, c.m55), c.stage) << c.m52 << " " << c.m53 << " " << c.m54;
}

TEST(ModeRules, ChallengeResultSharesAndGrades) {
  struct Case {
    int64_t score, full;
    int32_t percent;
    std::string_view letter;
    int32_t count;
    float cellsLeft;
  } cases[] = {
      {500, 500, 100, "s", 3, 1},
      {900, 500, 100, "s", 3, 1},  // above the full score still 100
      {0, 500, 0, "d", 1, 0},
      {7, 0, 100, "s", 3, 1},  // a full score of 0 counts as 1
      {0, 0, 0, "d", 1, 0},
      {495, 500, 99, "s", 2, 0.5f},
      {450, 500, 90, "s", 2, 0.5f},
      {449, 500, 89, "s", 1, 0},
      {400, 500, 80, "s", 1, 0},
      {399, 500, 79, "a", 1, 0},
      {350, 500, 70, "a", 1, 0},
      {250, 500, 50, "b", 1, 0},
      {249, 500, 49, "c", 1, 0},
      {150, 500, 30, "c", 1, 0},
      {149, 500, 29, "d", 1, 0},
      {-5, 500, 0, "d", 1, 0},
      {int64_t{3'000'000'000}, int64_t{3'000'000'000}, 100, "s", 3, 1},  // x 100 in 64 bits
  };
  for (const auto& c : cases) {
    const int32_t percent = ChallengeScorePercent(c.score, c.full);
    EXPECT_EQ(percent, c.percent) << c.score << "/" << c.full;
    const auto grade = ChallengeGrade(percent);
    EXPECT_EQ(grade.letter, c.letter) << percent;
    EXPECT_EQ(grade.count, c.count) << percent;
    EXPECT_EQ(grade.cellsLeft, c.cellsLeft) << percent;
  }
}

}  // namespace
