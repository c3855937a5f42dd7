// Action order, the cursor, turns, the skill choice of each action, queued skills and the look-ahead.
#include <gtest/gtest.h>

#include "tests/game/battle/BattleFixture.h"

namespace game::battle {
namespace {

using testing::Fight;
using testing::MakeActor;

// Skills that touch nobody's numbers: the order alone is under test.
constexpr const char* kTables = R"({
  "ST_Battle": {"1": {"maxTurn": 3}},
  "ST_Char": {"1": {"partnersHeTi": [1, 2]}},
  "ST_Skill": {"9001": {"Type": 0, "Form": 3, "TargetRange": 1},
               "9002": {"Type": 2, "Form": 3, "TargetRange": 1},
               "9101": {"Type": 3, "Form": 3, "TargetRange": 1},
               "9201": {"Type": 1, "Form": 3, "TargetRange": 1}},
  "ST_Buff": {"401": {"turn": 300, "Type": [401]}}})";

// A fighter with an alternate, a rage and a combination skill besides the normal one, which the
// tests see as 9001. The id matters: ST_Char lists characters 1 and 2 as partners of character 1,
// so a combination needs both ids on the field.
Actor General(int64_t id, int64_t position) {
  Actor a = MakeActor(id, position, 100);
  a.alternateSkillId = 9002;
  a.alternateSkillLevel = 4;
  a.rageSkillId = 9101;
  a.rageSkillLevel = 2;
  a.comboSkillId = 9201;
  a.comboSkillLevel = 3;
  return a;
}

// The skill of the main record of the last handed-over group.
int64_t LastSkill(const testing::TestHost& host) {
  // Searches backwards through groups and records for one that carries a skill, passing over those
  // without. If the last group has none, an earlier group answers, so an action that wrote nothing
  // shows the skill before it. The result is 0 when no skill was recorded at all.
  for (auto g = host.groups.rbegin(); g != host.groups.rend(); ++g) {
    for (auto r = g->rbegin(); r != g->rend(); ++r) {
      if (r->Has(DisplayRecord::kSkillId)) return r->skillId;
    }
  }
  return 0;
}

// Two full bars give general 1 a turn action, a rage skill and a combination skill in a row before
// the other side moves. The order then changes sides: 1, 11, 2.
TEST(OrderTest, AnAutomaticGeneralActsUpToThreeTimesInATurn) {
  Fight fight(kTables);
  Actor a = General(1, 1);
  a.rage = 100;
  a.comboEnergy = 100;
  fight.Start({a, General(2, 2)}, {{General(3, 11)}});
  fight.engine.shared.autoBattle = 1;
  // The state collects one bit for each kind of action taken: 1 for the turn action, 2 for the
  // rage skill and 4 for the combination. General 1 therefore goes 1, 3, 7, while the others have
  // no full bar and stop at 1.
  struct Step {
    int64_t position, skill, actionState;
  } steps[] = {{1, 9001, 1}, {1, 9101, 3}, {1, 9201, 7}, {11, 9001, 1}, {2, 9001, 1}};
  for (const Step& s : steps) {
    fight.engine.DoAction(nullptr);
    EXPECT_EQ(LastSkill(fight.host), s.skill);
    const Actor& actor = s.position > 9 ? fight.Enemy(s.position) : fight.Own(s.position);
    EXPECT_EQ(actor.actionState, s.actionState) << s.position;
  }
  EXPECT_EQ(fight.Own(1).rage, 0);
  EXPECT_EQ(fight.Own(1).comboEnergy, 0);
  EXPECT_EQ(fight.engine.turn, 1);
  fight.engine.DoAction(nullptr);  // wraps: turn 2 starts with the own general at 1 again
  EXPECT_EQ(fight.engine.turn, 2);
  EXPECT_EQ(fight.engine.orderCursor, 0u);
  // The flag went to 1 with the normal skill in turn 1 and back to 0 with the alternate skill just
  // used.
  EXPECT_EQ(fight.Own(1).useAlternateNext, 0);
  EXPECT_EQ(LastSkill(fight.host), 9002);
}

TEST(OrderTest, ManualOwnSideDoesNotUseItsBarsAndEnemiesAlwaysDo) {
  Fight fight(kTables);
  Actor a = General(1, 1);
  a.rage = 100;
  Actor e = General(3, 11);
  e.rage = 100;
  fight.Start({a}, {{e}});
  // With autoBattle at 0 the own general takes only its turn action and keeps its 100 rage. The
  // enemy gets its turn action and, on the third call, its rage skill.
  fight.engine.shared.autoBattle = 0;
  fight.engine.DoAction(nullptr);
  fight.engine.DoAction(nullptr);
  EXPECT_EQ(fight.Own(1).rage, 100);
  EXPECT_EQ(LastSkill(fight.host), 9001);
  fight.engine.DoAction(nullptr);
  EXPECT_EQ(LastSkill(fight.host), 9101);
  EXPECT_EQ(fight.Enemy(11).rage, 0);
}

TEST(OrderTest, ComboNeedsEveryListedPartnerAlive) {
  Fight fight(kTables);
  Actor a = General(1, 1);
  a.comboEnergy = 100;
  Actor partner = General(2, 2);
  fight.Start({a, partner}, {{General(3, 11)}});
  EXPECT_TRUE(fight.engine.ComboPossible(fight.Own(1)));
  // Partner 2 is now dead, so the full bar of general 1 cannot be used and is not spent either.
  fight.Own(2).hp = 0;
  EXPECT_FALSE(fight.engine.ComboPossible(fight.Own(1)));
  fight.engine.DoAction(nullptr);
  fight.engine.DoAction(nullptr);  // not possible: the cursor moves on to 11
  EXPECT_EQ(LastSkill(fight.host), 9001);
  // Both generals use 9001 for their turn action, so the skill alone would not tell who acted; the
  // state of 11 does.
  EXPECT_EQ(fight.Enemy(11).actionState, 1);
  EXPECT_EQ(fight.Own(1).comboEnergy, 100);
}

TEST(OrderTest, TurnsRunOutAfterMaxTurn) {
  Fight fight(kTables);
  fight.Start({General(1, 1)}, {{General(3, 11)}});
  int actions = 0;
  // The bound of 100 ends the loop if the turn limit never takes hold.
  while (!fight.engine.resultSent && actions < 100) {
    fight.engine.DoAction(nullptr);
    ++actions;
  }
  EXPECT_EQ(actions, 7);  // two actions in each of three turns, then the wrap that times out
  // The limit is noticed on entering turn 4, one past maxTurn, and gives result 2 with no stars.
  EXPECT_EQ(fight.engine.turn, 4);
  EXPECT_EQ(fight.engine.lastResult, 2);
  EXPECT_EQ(fight.engine.lastStar, 0);
}

// With nobody on either side there is no actor to return, so NextActor gives null and closes the
// fight with result 1 rather than the 2 of a fight that ran out of turns.
TEST(OrderTest, EmptyOrderEndsTheFightInsteadOfReadingPastIt) {
  Fight fight(kTables);
  fight.Start({}, {});
  EXPECT_EQ(fight.engine.NextActor(), nullptr);
  EXPECT_TRUE(fight.engine.resultSent);
  EXPECT_EQ(fight.engine.lastResult, 1);
}

TEST(OrderTest, ExtraActionOfADeadGeneralIsStillTaken) {
  Fight fight(kTables);
  Actor dead = General(2, 2);
  dead.hp = 0;
  dead.extraActionSkill = 9002;
  dead.extraActionLevel = 5;
  fight.Start({General(1, 1), dead}, {{General(3, 11)}});
  // The addresses are compared, so it must be the fighter itself and not a copy.
  EXPECT_EQ(fight.engine.FindExtraActionActor(), &fight.Own(2));
  fight.engine.ChooseNextAction();
  // The pending skill is cleared when it is taken, so it runs once. The state stays 0 because an
  // extra action does not count as the turn action.
  EXPECT_EQ(fight.Own(2).extraActionSkill, 0);
  EXPECT_EQ(LastSkill(fight.host), 9002);
  EXPECT_EQ(fight.Own(2).actionState, 0);
  // A dead general in the order is otherwise skipped.
  fight.engine.ChooseNextAction();
  fight.engine.ChooseNextAction();
  fight.engine.ChooseNextAction();
  // The three calls are 1, then 11, then the wrap into turn 2; the dead general 2 uses up none of
  // them.
  EXPECT_EQ(fight.engine.turn, 2);
  EXPECT_EQ(fight.Own(2).actionState, 0);
}

// Passing the actor to DoAction goes around the cursor. The state is set back to 0 by hand between
// uses, as a new turn would do, so that each call is a turn action again.
TEST(OrderTest, AlternateSkillFlipsAndSilenceFallsBackToTheNormalSkill) {
  Fight fight(kTables);
  fight.Start({General(1, 1)}, {{General(3, 11)}});
  Actor& a = fight.Own(1);
  fight.engine.DoAction(&a);
  EXPECT_EQ(LastSkill(fight.host), 9001);
  EXPECT_EQ(a.useAlternateNext, 1);
  a.actionState = 0;
  fight.engine.DoAction(&a);
  EXPECT_EQ(LastSkill(fight.host), 9002);
  EXPECT_EQ(a.useAlternateNext, 0);
  a.actionState = 0;
  // The alternate skill is due, but the silence of buff 401 forces the normal one. The flag still
  // ends at 0.
  a.useAlternateNext = 1;
  fight.engine.AddBuff(a, 401, 1, 1, 0);
  fight.engine.DoAction(&a);
  EXPECT_EQ(LastSkill(fight.host), 9001);
  EXPECT_EQ(a.useAlternateNext, 0);
  // A silenced user ends its turn after the use.
  EXPECT_EQ(a.actionState, 255);
}

TEST(OrderTest, ActionStateErrorResolvesNothingAndHandsNothingOver) {
  Fight fight(kTables);
  fight.Start({General(1, 1)}, {{General(3, 11)}});
  fight.engine.shared.autoBattle = 1;
  Actor& a = fight.Own(1);
  // 7 means that all three kinds of action are already taken, so nothing is left to choose. The
  // engine logs the state and hands over no records.
  a.actionState = 7;
  fight.engine.DoAction(&a);
  EXPECT_TRUE(fight.host.HasError("actionState error:7"));
  EXPECT_TRUE(fight.host.groups.empty());
}

TEST(OrderTest, ABarFilledLaterIsUsedWhenTheCursorComesBack) {
  Fight fight(kTables);
  fight.Start({General(1, 1)}, {{General(3, 11)}});
  fight.engine.DoAction(nullptr);  // 1: turn action
  fight.engine.DoAction(nullptr);  // 11
  // The bar fills after the cursor has passed 1 and 11 has acted, so the rage skill is not used in
  // turn 1. It comes in turn 2, after the turn action.
  fight.engine.FillRage(1);
  EXPECT_EQ(fight.Own(1).rage, 100);
  fight.engine.DoAction(nullptr);  // wraps first; 1 takes its turn action, then its rage skill
  EXPECT_EQ(LastSkill(fight.host), 9002);
  EXPECT_EQ(fight.engine.turn, 2);
  fight.engine.DoAction(nullptr);
  EXPECT_EQ(LastSkill(fight.host), 9101);
}

TEST(OrderTest, QueuedSkillsAreTakenAheadOfTheOrderOnce) {
  Fight fight(kTables);
  Actor a = General(1, 2);
  a.rage = 100;
  fight.Start({General(5, 1), a}, {{General(3, 11)}});
  fight.engine.shared.autoBattle = 0;
  fight.engine.QueueRageSkill(2);
  fight.engine.QueueRageSkill(2);
  fight.engine.QueueRageSkill(1);   // no full bar: not queued
  fight.engine.QueueComboSkill(2);  // no full bar
  // An own rage order is stored as 100 + position, so position 2 gives 102. The second order for
  // the same general is dropped, which leaves a single entry.
  EXPECT_EQ(fight.engine.queuedSkills, std::vector<int64_t>{102});
  fight.engine.shared.battleWaitTimer = 0.0f;
  fight.engine.ChooseNextAction();
  EXPECT_TRUE(fight.engine.queuedSkills.empty());
  EXPECT_EQ(LastSkill(fight.host), 9101);
  // Only the rage bit is set and the cursor has not moved, so general 2 still has its turn action
  // and the order goes on from where it was.
  EXPECT_EQ(fight.Own(2).actionState, 2);
  EXPECT_EQ(fight.engine.orderCursor, 0u);
}

// The right side played by hand (a duel's invited player): its full bar waits for the player's order, which is
// queued under the right side's code and cast from the right side, once; orders of no fighter are dropped.
TEST(OrderTest, TheRightSideByHandCastsOnlyWhatItsPlayerQueues) {
  Fight fight(kTables);
  Actor e = General(1, 12);
  e.rage = 100;
  fight.Start({General(5, 1)}, {{General(3, 11), e}});
  fight.engine.shared.rightAutoBattle = 0;
  fight.Enemy(12).actionState = 1;  // its turn action taken: only the bar is left
  // Each side has its own switch: autoBattle does not speak for the right side, nor
  // rightAutoBattle for the left.
  EXPECT_FALSE(fight.engine.IsAutomatic(fight.Enemy(12)));
  EXPECT_TRUE(fight.engine.IsAutomatic(fight.Own(1)));
  fight.engine.QueueRageSkill(12);
  fight.engine.QueueRageSkill(12);
  fight.engine.QueueRageSkill(17);
  fight.engine.QueueComboSkill(11);  // no full bar
  // A right-side rage order is 200 + (position - 10), so 12 gives 202. Nobody stands at 17, and 11
  // has no full bar, so neither leaves an entry.
  EXPECT_EQ(fight.engine.queuedSkills, std::vector<int64_t>{202});
  fight.engine.shared.battleWaitTimer = 0.0f;
  fight.engine.ChooseNextAction();
  EXPECT_TRUE(fight.engine.queuedSkills.empty());
  EXPECT_EQ(LastSkill(fight.host), 9101);
  // The turn action marked above plus the rage skill: 1 + 2 = 3.
  EXPECT_EQ(fight.Enemy(12).actionState, 3);
}

// The answer packs position + 100 x skill, so 11 with skill 9001 is 900111, and 0 means nobody has
// anything left to do. The cursor is set to 0 before each look, so no result depends on where the
// last look ended.
TEST(OrderTest, PeekNextActionLooksAheadFromTheCursor) {
  Fight fight(kTables);
  Actor dead = General(2, 1);
  dead.hp = 0;
  Actor next = General(1, 2);
  next.useAlternateNext = 1;
  fight.Start({dead, next}, {{General(3, 11)}});
  fight.engine.peekCursor = 0;
  EXPECT_EQ(fight.engine.PeekNextAction(), 11 + 100 * 9001);
  // With 11 done and the general at 1 dead, the look moves on to 2, whose alternate skill is due.
  fight.Enemy(11).actionState = 1;
  fight.engine.peekCursor = 0;
  EXPECT_EQ(fight.engine.PeekNextAction(), 2 + 100 * 9002);
  fight.Own(2).actionState = 1;
  fight.Own(2).rage = 100;
  fight.engine.peekCursor = 0;
  EXPECT_EQ(fight.engine.PeekNextAction(), 2 + 100 * 9101);
  // State 3 has the turn action and the rage skill behind it, and without combination energy the
  // full rage bar counts for nothing more.
  fight.Own(2).actionState = 3;
  fight.engine.peekCursor = 0;
  EXPECT_EQ(fight.engine.PeekNextAction(), 0);
}

TEST(OrderTest, SkipToEndAppliesPendingStartBuffsAndWritesNoRecords) {
  Fight fight(R"({"ST_Battle": {"1": {"maxTurn": 10}},
                  "ST_Skill": {"9001": {"Type": 0, "Form": 0, "AtkSt": 30, "TargetRange": 1}},
                  "ST_Buff": {"5": {"turn": 300, "isBuff": 1, "Type": [1], "Value1": [100]}}})");
  Actor a = MakeActor(1, 1, 100);
  a.startBuffIds = {5};
  a.startBuffLevels = {1};
  fight.Start({a}, {{MakeActor(3, 11, 60)}});
  // Called straight after Start, when the start buff is still waiting. It has to be applied on
  // this path too, and the fight still sends its one report though no records are handed over.
  fight.engine.SkipToEnd();
  EXPECT_TRUE(fight.engine.resultSent);
  EXPECT_EQ(fight.engine.lastResult, 0);
  EXPECT_EQ(fight.Own(1).buffs.size(), 1u);
  EXPECT_TRUE(fight.host.groups.empty());
  EXPECT_EQ(fight.host.reports.size(), 1u);
}

}  // namespace
}  // namespace game::battle

namespace game::battle {
namespace {

// Both fighters are dead, so stepping turn by turn to the limit would take a billion empty turns.
// The second limit is the largest int64_t, which no turn number can pass, so that fight ends with
// result 1, as an empty order does.
TEST(OrderTest, NobodyLeftToActEndsTheTurnsAtOnceEvenWithAHugeLimit) {
  struct Case {
    const char* maxTurn;
    int64_t result;
  } cases[] = {{"1000000000", 2}, {"9223372036854775807", 1}};
  for (const Case& c : cases) {
    // The limit is put into the document as a bare number, so the large value also has to come
    // through the table reader unchanged.
    testing::Fight fight(std::string(R"({"ST_Battle": {"1": {"maxTurn": )") + c.maxTurn + "}}}");
    Actor own = testing::MakeActor(1, 1, 10);
    own.hp = 0;
    Actor enemy = testing::MakeActor(2, 11, 10);
    enemy.hp = 0;
    fight.Start({own}, {{enemy}});
    EXPECT_EQ(fight.engine.NextActor(), nullptr);
    EXPECT_EQ(fight.engine.lastResult, c.result) << c.maxTurn;
  }
}

}  // namespace
}  // namespace game::battle
