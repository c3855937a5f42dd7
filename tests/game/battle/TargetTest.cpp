// Target choice: the facing enemy and every target range, with the tie rules of the ranked ones.
#include <gtest/gtest.h>

#include "tests/game/battle/BattleFixture.h"

namespace game::battle {
namespace {

using testing::Fight;
using testing::MakeActor;

std::string SkillTable() {
  std::string out = R"({"ST_Skill": {)";
  for (int r = 0; r <= 18; ++r) {
    out += "\"" + std::to_string(100 + r) + "\": {\"TargetRange\": " + std::to_string(r) + "}, ";
    out += "\"" + std::to_string(200 + r) + "\": {\"TargetRange\": " + std::to_string(r) + ", \"TargetRangeCount\": " +
           std::to_string(r == 16              ? 0
                          : r == 13 || r == 17 ? 3
                          : r == 15            ? 1
                                               : 2) +
           "}, ";
  }
  out += R"("300": {"TargetType": 1, "TargetRange": 5}, "301": {"TargetType": 1, "TargetRange": 1}}})";
  return out;
}

class TargetTest : public ::testing::Test {
 protected:
  TargetTest() : fight(SkillTable()) {
    auto enemy = [](int64_t pos, int64_t hp, int64_t a1, int64_t a2, int64_t a3, int64_t a4, int64_t extra) {
      Actor a = MakeActor(pos, pos, hp, {{1, a1}, {2, a2}, {3, a3}, {4, a4}, {10, extra}});
      a.maxHp = 100;
      return a;
    };
    fight.Start({MakeActor(1, 2, 10), MakeActor(2, 4, 10), MakeActor(3, 5, 0)},
                {{enemy(11, 50, 10, 30, 5, 9, 1), enemy(12, 0, 99, 99, 99, 99, 99), enemy(13, 20, 10, 20, 50, 9, 7),
                  enemy(14, 100, 40, 30, 50, 2, 7), enemy(15, 20, 5, 10, 1, 9, 0)}});
  }
  std::vector<int64_t> Select(int64_t skill, int64_t position = 2, bool allyMode = false) {
    std::vector<Actor*> targets;
    fight.engine.SelectTargets(targets, fight.engine.ownActors, fight.engine.enemyActors, position, skill, allyMode);
    std::vector<int64_t> out;
    for (const Actor* a : targets) out.push_back(a->position);
    return out;
  }
  Fight fight;
};

TEST_F(TargetTest, FacingEnemyFollowsTheColumnTable) {
  // Attacker at 5 with 12 dead: slot 2 is tried first, then slot 1.
  EXPECT_EQ(fight.engine.FindTargetByPosition(5, fight.engine.enemyActors)->position, 11);
  EXPECT_EQ(fight.engine.FindTargetByPosition(3, fight.engine.enemyActors)->position, 13);
  EXPECT_EQ(fight.engine.FindTargetByPosition(6, fight.engine.enemyActors)->position, 13);
  EXPECT_EQ(fight.engine.FindTargetByPosition(4, fight.engine.enemyActors)->position, 11);
  // Enemies use the same rows by their own column.
  EXPECT_EQ(fight.engine.FindTargetByPosition(16, fight.engine.ownActors)->position, 2);
}

TEST_F(TargetTest, EveryRange) {
  struct Case {
    int64_t skill;
    std::vector<int64_t> targets;
  } cases[] = {
      {101, {11}},
      {102, {11, 13}},
      {103, {14, 15}},
      {104, {11, 14}},
      {105, {11, 13, 14, 15}},
      // lowest hp ratio, the earlier slot first on a tie (13 and 15 both at 0.2)
      {106, {13}},
      {107, {13, 15}},
      {108, {13, 15, 11}},
      // lowest attribute2 / attribute4, ties in slot order
      {212, {15, 13}},
      {213, {14, 11, 13}},
      // highest attribute2, the later slot first on a tie (11 and 14 at 30)
      {214, {14, 11}},
      {215, {14}},
      // a count of 0 still takes one
      {216, {14}},
      {217, {14, 13, 11}},
      {100, {}},
      {118, {}},
      // own side
      {300, {2, 4}},
      {301, {2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Select(c.skill), c.targets) << c.skill;
}

TEST_F(TargetTest, RandomRangesDrawOneKeyPerLivingGeneralAndStepOnClashes) {
  // Keys 500, 100, 100 (-> 101), 900 for 11, 13, 14, 15.
  fight.engine.random.Script({499, 99, 99, 899});
  EXPECT_EQ(Select(110), (std::vector<int64_t>{13, 14}));
  EXPECT_EQ(fight.engine.random.draws(), 4u);
  fight.engine.random.Script({5, 4, 3, 2});
  EXPECT_EQ(Select(111), (std::vector<int64_t>{15, 14, 13}));
}

TEST_F(TargetTest, AllyModeAndMissingReferences) {
  // Range 1 with ally mode: the first other living general of the own side.
  EXPECT_EQ(Select(101, 4, true), std::vector<int64_t>{2});
  // Range 5 with ally mode takes the own side.
  EXPECT_EQ(Select(105, 2, true), (std::vector<int64_t>{2, 4}));
  for (Actor* a : fight.engine.enemyActors) {
    if (a) a->hp = 0;
  }
  // No facing enemy: nobody is appended (never a null), and the miss is logged.
  EXPECT_EQ(Select(101), std::vector<int64_t>{});
  EXPECT_EQ(Select(104), std::vector<int64_t>{});
  EXPECT_TRUE(fight.host.HasError("FindTarget:not find 2 11 12 13 14 15"));
}

}  // namespace
}  // namespace game::battle
