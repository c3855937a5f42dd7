// The end check: time-out, defeat, victory stars, the next wave with its cursor and boss show; display time.
#include <gtest/gtest.h>

#include "tests/game/battle/BattleFixture.h"

namespace game::battle {
namespace {

using testing::Fight;
using testing::MakeActor;

// Checks what CheckBattleEnd decides once a side has fallen or the turns run out, and how long a
// skill use keeps the display busy. The end check has three ways out: report a result, bring in
// the next wave, or let the fight go on. The tests set hit points, turn and actionState directly,
// then call the check or use one skill. Skills 6 and 8 do no damage, 9 and 10 kill a general of 10
// hit points, and 8 and 9 have place set, which lengthens the display.
constexpr const char* kTables = R"({
  "ST_Battle": {"7": {"maxTurn": 5, "showBossEffect": 3}},
  "ST_Skill": {"6": {"Type": 0, "Form": 3, "TargetRange": 1, "SkillEffectTime": 1.0},
               "8": {"Type": 0, "Form": 3, "TargetRange": 1, "SkillEffectTime": 1.0, "place": 1},
               "9": {"Type": 0, "Form": 0, "AtkSt": 100, "TargetRange": 1, "SkillEffectTime": 1.0, "place": 1},
               "10": {"Type": 0, "Form": 0, "AtkSt": 100, "TargetRange": 1, "SkillEffectTime": 1.0}}})";

// The order of the checks matters when several conditions hold at once: time-out (2) comes before
// defeat (1), and defeat before victory (0). Turn 5 still plays with a maxTurn of 5, and turn 6 is
// over the limit. Three stars drop by one for each general lost in these cases.
TEST(EndTest, OutcomesAndStars) {
  struct Case {
    const char* name;
    std::vector<int64_t> ownHp, enemyHp;
    int64_t turn;
    int64_t star, result;  // -1: the fight goes on
  } cases[] = {
      {"victory untouched", {10, 10, 10}, {0, 0}, 1, 3, 0}, {"victory, one lost", {0, 10, 10}, {0, 0}, 1, 2, 0},
      {"victory, two lost", {0, 0, 10}, {0, 0}, 1, 1, 0},   {"defeat before victory", {0, 0, 0}, {0, 0}, 1, 0, 1},
      {"time-out first", {10, 10, 10}, {0, 0}, 6, 0, 2},    {"time-out on defeat too", {0, 0, 0}, {5, 0}, 6, 0, 2},
      {"goes on", {10, 0, 0}, {0, 5}, 5, -1, -1},
  };
  for (const Case& c : cases) {
    Fight fight(kTables);
    std::vector<Actor> own;
    for (size_t i = 0; i < c.ownHp.size(); ++i) {
      own.push_back(MakeActor(1, static_cast<int64_t>(i + 1), 10));
      // Set after MakeActor so that maxHp stays 10 and the general counts as fallen.
      own.back().hp = c.ownHp[i];
    }
    std::vector<Actor> wave;
    for (size_t i = 0; i < c.enemyHp.size(); ++i) {
      wave.push_back(MakeActor(2, static_cast<int64_t>(i + 11), 10));
      wave.back().hp = c.enemyHp[i];
    }
    fight.Start(own, {wave}, 7);
    fight.engine.turn = c.turn;
    fight.engine.CheckBattleEnd();
    EXPECT_EQ(fight.engine.lastStar, c.star) << c.name;
    EXPECT_EQ(fight.engine.lastResult, c.result) << c.name;
    EXPECT_EQ(fight.host.reports.size(), c.result >= 0 ? 1u : 0u) << c.name;
    // A finished fight sends one report and empties the own team, so Own() must not be used after
    // it.
    if (c.result >= 0) {
      EXPECT_TRUE(fight.engine.ownTeam.empty()) << c.name;
    }
  }
}

TEST(EndTest, NextWaveResetsTheTurnRebuildsTheOrderAndPlacesTheCursor) {
  Fight fight(kTables);
  Actor dead = MakeActor(3, 3, 10);
  // A fallen general on the own side, to show that the rebuilt order leaves him out.
  dead.hp = 0;
  fight.Start({MakeActor(1, 1, 10), MakeActor(2, 2, 10), dead},
              {{MakeActor(5, 11, 0)}, {MakeActor(6, 12, 10), MakeActor(7, 16, 10)}}, 7);
  BattleEngine& e = fight.engine;
  e.turn = 3;
  // Both 1 and 3 count as having acted; only 0 means that the turn is still to come.
  fight.Own(1).actionState = 1;
  fight.Own(2).actionState = 3;
  e.shared.battleWaitTimer = 1.0f;
  e.CheckBattleEnd();
  EXPECT_FALSE(e.resultSent);
  EXPECT_EQ(e.turn, 1);
  EXPECT_EQ(e.currentWave, 1u);
  std::vector<int64_t> order;
  for (const Actor* a : e.actionOrder) order.push_back(a->position);
  // Sorted by place within the side, where enemy 12 is place 2 and 16 is place 6; on a tie the own
  // general goes first.
  EXPECT_EQ(order, (std::vector<int64_t>{1, 2, 12, 16}));
  // After the last own general that already acted (2, at index 1).
  EXPECT_EQ(e.orderCursor, 2u);
  EXPECT_EQ(fight.host.newWaves, std::vector<size_t>{1});
  ASSERT_EQ(fight.host.groups.size(), 1u);
  ASSERT_EQ(fight.host.groups[0].size(), 1u);
  EXPECT_EQ(fight.host.groups[0][0].recordKind, 8);
  // Wave 1 is the last one and the battle has a boss effect, but neither stage progress value was
  // set to battle 7.
  EXPECT_FALSE(fight.host.groups[0][0].Has(DisplayRecord::kBossEffect));
  EXPECT_FLOAT_EQ(e.shared.battleWaitTimer, 4.2f);
  EXPECT_TRUE(e.running);
}

TEST(EndTest, CursorPastTheEndStartsTheTurnOver) {
  Fight fight(kTables);
  fight.Start({MakeActor(1, 6, 10)}, {{MakeActor(5, 11, 0)}, {MakeActor(6, 12, 10)}}, 7);
  // He is the last in the order at index 1, so the place after him would be index 2, the size of
  // the list.
  fight.Own(6).actionState = 1;
  fight.engine.CheckBattleEnd();
  // Order 12, 6: the own general is last, so the cursor would run off the end.
  EXPECT_EQ(fight.engine.orderCursor, 0u);
  // Starting over at the front also clears the action states, or the general would still count as
  // having acted.
  EXPECT_EQ(fight.Own(6).actionState, 0);
}

// Needs both conditions: either progress value equals the battle id, and the incoming wave is the
// final one. With three waves the second brings no show.
TEST(EndTest, BossShowOnlyWithTheLastWaveOfTheCurrentStage) {
  struct Case {
    int64_t stageProgress, stageProgressAlt;
    size_t waves;
    bool boss;
  } cases[] = {{7, 0, 2, true}, {0, 7, 2, true}, {8, 0, 2, false}, {7, 0, 3, false}};
  for (const Case& c : cases) {
    Fight fight(kTables);
    std::vector<std::vector<Actor>> waves = {{MakeActor(5, 11, 0)}};
    for (size_t i = 1; i < c.waves; ++i) waves.push_back({MakeActor(6, 12, 10)});
    fight.Start({MakeActor(1, 1, 10)}, waves, 7);
    fight.engine.shared.stageProgress = c.stageProgress;
    fight.engine.shared.stageProgressAlt = c.stageProgressAlt;
    fight.engine.CheckBattleEnd();
    const DisplayRecord& record = fight.host.groups.at(0).at(0);
    EXPECT_EQ(record.Has(DisplayRecord::kBossEffect), c.boss);
    // The boss show stops the fight from running, while an ordinary new wave lets it go on.
    EXPECT_EQ(fight.engine.running, !c.boss);
    if (c.boss) {
      EXPECT_EQ(record.bossEffect, 3);
    }
  }
}

TEST(EndTest, LaterWavesLinkPartnersOnlyFromTheirOwnList) {
  Fight fight(R"({"ST_Battle": {"7": {"maxTurn": 5}},
                  "ST_Char": {"6": {"partnersHeTi": [6, 7]}, "7": {"partnersHeTi": [7, 6]}}})");
  Actor withList = MakeActor(6, 11, 10);
  withList.comboPartnerIds = {};
  // The flag tells an empty list from no list. General 6 has one, though empty, and gets his
  // partner 7 filled in without his own id; general 7 has none, so his ids stay empty.
  withList.hasComboPartnerIds = true;
  fight.Start({MakeActor(1, 1, 10)}, {{MakeActor(5, 11, 0)}, {withList, MakeActor(7, 12, 10)}}, 7);
  fight.engine.CheckBattleEnd();
  EXPECT_EQ(fight.Enemy(11).comboPartnerIds, std::vector<int64_t>{7});
  EXPECT_TRUE(fight.Enemy(12).comboPartnerIds.empty());
  // The link still holds both ways.
  EXPECT_EQ(fight.Enemy(12).comboPartners.size(), 1u);
}

TEST(EndTest, DisplayTimeOfAUse) {
  struct Case {
    const char* name;
    int64_t skill;
    bool extraPending;
    bool lastEnemy;
    float timer;
    bool placeFlag;
  } cases[] = {
      // t = 1.0 + 0.1; the next actor is the enemy (other side): no look-ahead change; + 0.1
      {"plain", 6, false, false, 1.2f, false},
      // place: + 0.6
      {"moving", 8, false, false, 1.8f, false},
      // pending extra action with place: - 0.5 and the flag
      {"extra action", 8, true, false, 1.3f, true},
      // the last enemy of a wave falls with more waves to come: + 0.6 and the flag, then + 0.2
      {"wave cleared", 9, false, true, 2.6f, true},
      {"wave cleared without place", 10, false, true, 1.4f, false},
  };
  for (const Case& c : cases) {
    Fight fight(kTables);
    std::vector<Actor> wave = {MakeActor(2, 11, 10)};
    // A second enemy keeps the wave alive, and the wave after it is what makes the fall of a last
    // enemy a change of wave instead of a victory.
    if (!c.lastEnemy) wave.push_back(MakeActor(3, 16, 10));
    fight.Start({MakeActor(1, 1, 10)}, {wave, {MakeActor(4, 11, 10)}}, 7);
    if (c.extraPending) fight.Own(1).extraActionSkill = c.skill;
    // Marks the user as done, so that the look-ahead finds the enemy as the next to act.
    fight.Own(1).actionState = 1;
    fight.engine.shared.battleWaitTimer = 0.0f;
    // Passed as a real turn action, not as an extra one, unlike the default of Use.
    fight.Use(1, c.skill, 1, false, false);
    EXPECT_FLOAT_EQ(fight.engine.shared.battleWaitTimer, c.timer) << c.name;
    EXPECT_EQ(fight.Last().Has(DisplayRecord::kPlaceFlag), c.placeFlag) << c.name;
  }
}

// The same skill takes 1.8 when an enemy acts next. Here the next action is on the same side and
// moves too, so 0.5 is taken off and the place flag is set, just as for a pending extra action.
TEST(EndTest, LookAheadShortensMovingSkillsOfTheSameSide) {
  Fight fight(kTables);
  Actor a = MakeActor(1, 1, 10, {}, 8);
  Actor b = MakeActor(2, 2, 10, {}, 8);
  fight.Start({a, b}, {{MakeActor(3, 12, 10, {}, 8)}}, 7);
  // Order 1, 2, 12 (tie: own first). 1 has acted; the next is itself with its rage skill, which moves too.
  Actor& user = fight.Own(1);
  user.actionState = 1;
  user.rage = 100;
  user.rageSkillId = 8;
  fight.engine.shared.battleWaitTimer = 0.0f;
  fight.Use(1, 8, 1, false, false);
  // 1.0 + 0.1 + 0.6 - 0.5 + 0.1
  EXPECT_FLOAT_EQ(fight.engine.shared.battleWaitTimer, 1.3f);
  EXPECT_EQ(fight.Last().placeFlag, 1);
}

}  // namespace
}  // namespace game::battle
