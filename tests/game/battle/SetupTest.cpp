// Set-up: placing records (with the checks), combination partners, the action order and the start buffs.
#include <gtest/gtest.h>

#include "tests/game/battle/BattleFixture.h"

namespace game::battle {
namespace {

using testing::Fight;
using testing::MakeActor;

// The own records at list indexes 1, 2, 4 and 5 are refused for positions 7, 1 (taken), 0 and 10,
// which leaves positions 1 and 3. In the wave, 17 and 6 are refused while 11 and 12 stand.
TEST(SetupTest, BadPositionsAndTakenSlotsAreDroppedAndHitPointsClamped) {
  Fight fight(R"({"ST_Battle": {"1": {"maxTurn": 5}}, "ST_Char": {"1": {"speed": 10}, "2": {"speed": 7}}})");
  std::vector<Actor> own = {MakeActor(1, 1, 100), MakeActor(2, 7, 100), MakeActor(2, 1, 100),
                            MakeActor(2, 3, 5),   MakeActor(2, 0, 1),   MakeActor(2, 10, 1)};
  // A maximum of 0 is raised to 1, and the hit points of 5 are then cut to that maximum, so both
  // read 1 below.
  own[3].maxHp = 0;
  Actor low = MakeActor(3, 11, -4);
  Actor high = MakeActor(3, 12, 50);
  high.maxHp = 20;
  fight.Start(std::move(own), {{low, high, MakeActor(3, 17, 1), MakeActor(3, 6, 1)}});
  BattleEngine& e = fight.engine;
  // Pairs of group and index in the list passed to Start: group -1 is the own team, 0 the first
  // wave. The own team's drops come first.
  const std::pair<int, size_t> expected[] = {{-1, 1}, {-1, 2}, {-1, 4}, {-1, 5}, {0, 2}, {0, 3}};
  ASSERT_EQ(e.dropped.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(e.dropped[i].group, expected[i].first) << i;
    EXPECT_EQ(e.dropped[i].index, expected[i].second) << i;
  }
  EXPECT_EQ(e.dropped[1].position, 1);
  // Speed counts placed generals only.
  EXPECT_EQ(e.ownSpeedSum, 17);
  // Position 1 is index 0. The record that came first keeps the slot; the later one does not
  // replace it.
  EXPECT_EQ(e.ownActors[0]->charId, 1);
  EXPECT_EQ(e.ownActors[2]->maxHp, 1);
  EXPECT_EQ(e.ownActors[2]->hp, 1);
  EXPECT_EQ(fight.Enemy(11).hp, 0);
  EXPECT_EQ(fight.Enemy(12).hp, 20);
  EXPECT_EQ(e.maxTurn, 5);
  EXPECT_EQ(fight.host.beginCalls, 1);
  ASSERT_EQ(fight.host.selfCalls.size(), 1u);
  EXPECT_EQ(fight.host.selfCalls[0], std::make_pair(std::string("WaitSceneReady"), 0.5f));
}

// Position 6 is valid for the own team but not in a wave list, whose places here run from 11 to
// 16.
TEST(SetupTest, WaveRecordInAnOwnPositionIsDropped) {
  Fight fight("{}");
  fight.Start({MakeActor(1, 1, 10)}, {{MakeActor(3, 6, 1), MakeActor(3, 16, 1)}, {MakeActor(4, 11, 1)}});
  ASSERT_EQ(fight.engine.dropped.size(), 1u);
  EXPECT_EQ(fight.engine.dropped[0].group, 0);
  EXPECT_EQ(fight.engine.dropped[0].position, 6);
  // Start has already placed wave 0, so index 1 alone is still waiting, while the wave count
  // includes both.
  EXPECT_EQ(fight.engine.pendingWaves, std::vector<size_t>{1});
  EXPECT_EQ(fight.engine.waveCount, 2);
}

// The id list and the linked partners are expected separately because they can differ: with 1003
// absent the ids are cleared, yet 1002 stays linked.
struct LinkCase {
  const char* name;
  const char* chars;
  std::vector<int64_t> side;  // char ids at positions 1, 2, ...
  std::vector<int64_t> expectedIds;
  int64_t expectedComboSkill;
  std::vector<int64_t> expectedPartners;
};

TEST(SetupTest, CombinationPartnersAreLinkedByTheRules) {
  // An eight-digit entry holds two char ids, the first choice in front: 10241023 takes 1024 if
  // present, else 1023. A pair that is used also sets the combination skill to the general's own
  // id followed by the partner's, so 1022 with 1024 gives 10221024.
  const LinkCase cases[] = {
      {"plain pair", R"({"1001": {"partnersHeTi": [1001, 1002]}})", {1001, 1002}, {1002}, 55, {1002}},
      {"missing partner clears the ids, links stay",
       R"({"1001": {"partnersHeTi": "1001|1002|1003"}})",
       {1001, 1002},
       {},
       55,
       {1002}},
      {"pair whose first choice is the general itself",
       R"({"1022": {"partnersHeTi": [1022, 10221023]}})",
       {1022, 1023},
       {1023},
       10221023,
       {1023}},
      {"pair with its first choice present",
       R"({"1022": {"partnersHeTi": [1022, 10241023]}})",
       {1022, 1023, 1024},
       {1024},
       10221024,
       {1024}},
      {"pair entries go to the front",
       R"({"1022": {"partnersHeTi": [1022, 1005, 10241023]}})",
       {1022, 1005, 1023},
       {1023, 1005},
       10221023,
       {1005, 1023}},
      {"no list", R"({})", {1001, 1002}, {}, 55, {}},
      {"own id only", R"({"1001": {"partnersHeTi": [1001]}})", {1001}, {}, 55, {}},
  };
  for (const LinkCase& c : cases) {
    Fight fight(std::string(R"({"ST_Char": )") + c.chars + "}");
    std::vector<Actor> own;
    for (size_t i = 0; i < c.side.size(); ++i) {
      Actor a = MakeActor(c.side[i], static_cast<int64_t>(i + 1), 10);
      // 55 marks an untouched skill id: the cases without a pair entry must still show it after
      // Start.
      a.comboSkillId = 55;
      own.push_back(a);
    }
    fight.Start(own, {{MakeActor(9, 11, 10)}});
    const Actor& g = fight.Own(1);
    EXPECT_EQ(g.comboPartnerIds, c.expectedIds) << c.name;
    EXPECT_EQ(g.comboSkillId, c.expectedComboSkill) << c.name;
    std::vector<int64_t> partners;
    for (const Actor* p : g.comboPartners) partners.push_back(p->charId);
    EXPECT_EQ(partners, c.expectedPartners) << c.name;
    // The link holds both ways.
    for (const Actor* p : g.comboPartners) {
      bool back = false;
      for (const Actor* q : p->comboPartners) back = back || q == &g;
      EXPECT_TRUE(back) << c.name;
    }
  }
}

TEST(SetupTest, ActionOrderAlternatesSlotBySlotFasterSideFirst) {
  struct Case {
    int64_t ownSpeed, enemySpeed;
    std::vector<int64_t> order;
  } cases[] = {
      {50, 50, {1, 11, 2, 3, 13}},
      {51, 50, {1, 11, 2, 3, 13}},
      {49, 50, {11, 1, 2, 13, 3}},
  };
  for (const Case& c : cases) {
    Fight fight(R"({"ST_Char": {"1": {"speed": )" + std::to_string(c.ownSpeed) + R"(}, "2": {"speed": )" +
                std::to_string(c.enemySpeed) + "}}}");
    // The wave lists 13 before 11, so the expected order can come from the slots alone and not
    // from the list. Char 0 has no table row and leaves the two speed sums to chars 1 and 2. With
    // equal speeds the own side goes first, and the empty slot 12 is passed over.
    fight.Start({MakeActor(1, 1, 10), MakeActor(0, 2, 10), MakeActor(0, 3, 10)},
                {{MakeActor(2, 13, 10), MakeActor(0, 11, 10)}});
    std::vector<int64_t> order;
    for (const Actor* a : fight.engine.actionOrder) order.push_back(a->position);
    EXPECT_EQ(order, c.order) << c.ownSpeed << " vs " << c.enemySpeed;
  }
}

TEST(SetupTest, StartBuffsComeOnTheFirstStepOwnSideFirst) {
  Fight fight(R"({"ST_Buff": {"7": {"turn": 3, "Type": [1], "Value1": [10], "Value2": [5]},
                               "8": {"turn": 2, "Type": [2]}}})");
  Actor a = MakeActor(1, 2, 10);
  a.startBuffIds = {7, 8};
  a.startBuffLevels = {2};  // shorter than the ids: the missing level reads 0
  Actor b = MakeActor(2, 11, 10);
  b.startBuffIds = {8};
  b.startBuffLevels = {1};
  fight.Start({a}, {{b}});
  // The step is held back while this timer is above 0, so it is cleared by hand to let one tick
  // reach the start buffs.
  fight.engine.shared.battleWaitTimer = 0.0f;
  fight.engine.OnPanelTick(0.02f);
  EXPECT_FALSE(fight.engine.startBuffsPending);
  const Actor& own = fight.Own(2);
  ASSERT_EQ(own.buffs.size(), 2u);
  // The key is the position plus 100 times the buff id; the char id 1 has no part in it.
  EXPECT_EQ(own.buffs[0]->buffKey, 2 + 700);
  EXPECT_EQ(own.buffs[0]->Amount(1), 20);  // 10 + 5 x level 2
  EXPECT_EQ(own.buffs[1]->buffLevel, 0);
  EXPECT_EQ(fight.Enemy(11).buffs.size(), 1u);
  // No record is open yet, so nothing is written and no group is handed over by this step.
  EXPECT_TRUE(fight.host.groups.empty());
}

TEST(SetupTest, FrameGateWaitsForTimerRunningAndUnpaused) {
  Fight fight(R"({"ST_Skill": {"9001": {"TargetRange": 1, "Form": 3}}})");
  fight.Start({MakeActor(1, 1, 10)}, {{MakeActor(2, 11, 10)}});
  BattleEngine& e = fight.engine;
  // With the start buffs out of the way, the first step that gets through is a general's action,
  // which shows as a group at the host.
  e.startBuffsPending = false;
  e.OnPanelTick(0.02f);  // timer 0.05 > 0
  EXPECT_TRUE(fight.host.groups.empty());
  e.shared.battleWaitTimer = 0.0f;
  e.running = false;
  e.OnPanelTick(0.02f);
  e.running = true;
  e.paused = true;
  e.OnPanelTick(0.02f);
  e.paused = false;
  // Timer, running and paused all allow a step here, so it is the frame time of 0 that holds it
  // back.
  e.OnPanelTick(0.0f);
  EXPECT_TRUE(fight.host.groups.empty());
  e.OnPanelTick(0.02f);
  EXPECT_EQ(fight.host.groups.size(), 1u);
}

TEST(SetupTest, WaitSceneReadyPollsUntilTheSceneIsReady) {
  Fight fight("{}");
  fight.engine.paused = true;
  // While the scene is not ready the call leaves the pause on and queues itself again with 0,
  // where Start had used 0.5.
  fight.engine.WaitSceneReady();
  EXPECT_TRUE(fight.engine.paused);
  ASSERT_EQ(fight.host.selfCalls.size(), 1u);
  EXPECT_EQ(fight.host.selfCalls[0], std::make_pair(std::string("WaitSceneReady"), 0.0f));
  fight.engine.shared.sceneReady = 1;
  fight.engine.WaitSceneReady();
  EXPECT_FALSE(fight.engine.paused);
  // Becoming ready lifts the pause and also sets a short wait, so a following tick of 0.02 does
  // not act yet.
  EXPECT_EQ(fight.engine.shared.battleWaitTimer, 0.05f);
}

}  // namespace
}  // namespace game::battle
