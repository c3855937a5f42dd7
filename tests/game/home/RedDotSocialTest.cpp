// Friend counters, quest-reward pokes and the six alliance checks (with the sync's early stop).
#include "game/protocol/HomeKeys.h"
#include "game/protocol/RedDotsCommon.h"
#include "tests/game/home/RedDotTest.h"

namespace {

using namespace reddottest;

TEST_F(RedDotTest, FriendCountersInTheirWriteOrder) {
  pn.Call("RefreshFriendCounters");
  EXPECT_TRUE(writes.empty()) << "no friend table";
  MapOf(store::FriendMap, "playerId",
        R"([{"playerId":1,"friendState":1},)"
        R"({"playerId":2,"friendState":2,"PvpTimeout":1000010,"giftState":-1},)"
        R"({"playerId":3,"friendState":2,"PvpTimeout":999999,"giftState":1},)"
        R"({"playerId":4,"friendState":2,"PvpTimeout":1000000,"giftState":0},)"
        R"({"playerId":5,"friendState":1,"PvpTimeout":1000010,"giftState":1}])");
  global.GetObject(store::FriendMap, Value()).AsMap().Set(int64_t{6}, Value("not a record"));
  host.shown = {"PanelFriends"};
  pn.Call("RefreshFriendCounters");
  // Friend 2 counts both as a running invitation and as a collected gift; applications count nothing else.
  EXPECT_EQ(writes, (std::vector<std::string>{"friendApplicationCount=2", "duelTimeoutCount=1", "giftCollectedCount=1",
                                              "giftWaitingCount=1"}));
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(RedDotTest, QuestRewardsPokeTheCachedPanelsLater) {
  host.cached = {"BottomMenuPanel", "PanelQuest", "PanelAllyQuest"};
  host.shown = {"PanelAllyMain"};
  pn.Call("RefreshQuestRewardRedDots");
  EXPECT_TRUE(host.calls.empty()) << "no quest-reward table";
  MapOf(store::QuestRewardMap, "questRewardId", R"([{"questRewardId":8}])");
  pn.Call("RefreshQuestRewardRedDots");
  // The quest flags are computed in process (no quest done: nothing to claim), then the panels are poked.
  EXPECT_EQ(Flag("QuestRedDotDaily"), 0);
  EXPECT_EQ(host.calls, (std::vector<std::string>{
                            "BottomMenuPanel.RefreshQuestDot/0 after 0.10", "PanelQuest.Refresh/0 after 0.10",
                            "PanelAllyMain.RefreshAllyRedDots/0 after 0.10", "PanelAllyQuest.Refresh/0 after 0.10"}));
}

TEST_F(RedDotTest, QuestKindsFourToEightAndTheLastTypeFiveStep) {
  Table("ST_QuestReward", "id,min_id,max_id,Quest_Num\n321,321,323,1\n322,321,323,5\n323,321,323,10\n", "id");
  struct Case {
    const char* account;
    const char* records;
    int main, kind4, kind6, kind8;
  } cases[] = {
      // The chain's last step (claimed up to 322): the account's type-5 value against its target.
      {R"({"questType5Value":9})", R"([{"questType":20005,"questRewardId":323,"questProgress":322}])", 0, 0, 0, 0},
      {R"({"questType5Value":10})", R"([{"questType":20005,"questRewardId":323,"questProgress":322}])", 1, 0, 0, 0},
      // Leader-growth quests of kinds 4 to 8 (the record's quest id and state): claimable only, not in progress
      // nor claimed.
      {"{}",
       R"([{"questRewardId":40001,"questDone":1},)"
       R"({"questRewardId":60002,"questDone":0},)"
       R"({"questRewardId":80005,"questDone":1}])",
       0, 1, 0, 1},
      {"{}", R"([{"questRewardId":40003,"questDone":2},{"questRewardId":60001,"questDone":1}])", 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    Account(c.account);
    MapOf(store::QuestRewardMap, "questRewardId", c.records);
    pn.Call("RefreshQuestRewardRedDots");
    EXPECT_EQ(Flag("QuestRedDotMain"), c.main) << c.records;
    EXPECT_EQ(Flag("QuestRedDotKind4"), c.kind4) << c.records;
    EXPECT_EQ(Flag("QuestRedDotKind6"), c.kind6) << c.records;
    EXPECT_EQ(Flag("QuestRedDotKind8"), c.kind8) << c.records;
  }
}

TEST_F(RedDotTest, DailyQuestsByProgressAndActivityAndTheChestsByPointsAndBits) {
  Table("ST_QuestReward", "id,min_id,max_id,Quest_Num\n11,11,11,5\n", "id");
  struct Case {
    int stage;  // the highest normal stage (the daily quests' gate)
    const char* account;
    const char* records;
    int daily, chest;
  } cases[] = {
      // Sub-kind 15 finishes at progress 1, below its target; behind the gate nothing counts.
      {10014, "{}", R"([{"questType":10015,"questRewardId":11,"questProgress":1}])", 1, 0},
      {10013, "{}", R"([{"questType":10015,"questRewardId":11,"questProgress":1}])", 0, 0},
      {10014, "{}", R"([{"questType":10001,"questRewardId":11,"questProgress":4}])", 0, 0},
      {10014, "{}", R"([{"questType":10001,"questRewardId":11,"questProgress":5}])", 1, 0},
      // Sub-kinds 13 and 14 by the account's activity value.
      {10014, R"({"activityValue":249})", R"([{"questType":10013,"questRewardId":11,"questProgress":2}])", 0, 0},
      {10014, R"({"activityValue":250})", R"([{"questType":10013,"questRewardId":11,"questProgress":2}])", 1, 0},
      {10014, R"({"activityValue":879})", R"([{"questType":10014,"questRewardId":11,"questProgress":2}])", 0, 0},
      {10014, R"({"activityValue":880})", R"([{"questType":10014,"questRewardId":11,"questProgress":2}])", 1, 0},
      // 60 points with chests 1 and 2 opened: nothing to open; at 90 the third chest is.
      {10014, R"({"questCounters":{"24":60,"20":6}})", "[]", 0, 0},
      {10014, R"({"questCounters":{"24":90,"20":6}})", "[]", 0, 1},
  };
  for (const Case& c : cases) {
    Account(c.account);
    global.SetInt(game::home::global::highestNormalStage, c.stage);
    MapOf(store::QuestRewardMap, "questRewardId", c.records);
    pn.Call("RefreshQuestRewardRedDots");
    EXPECT_EQ(Flag("QuestRedDotDaily"), c.daily) << c.account << c.records << " at " << c.stage;
    EXPECT_EQ(Flag("QuestRedDotChest"), c.chest) << c.account;
  }
}

class AllyTest : public RedDotTest {
 protected:
  void SetUp() override {
    RedDotTest::SetUp();
    Table("ST_AllyBoss", "id\n1\n2\n3\n", "id");
    Table("ST_AllyBossDamageReward", "id\n100\n500\n1000\n", "id");
    Table("ST_Exp", "id,exp\n5_1,100\n0_2,50\n", "id");
  }
  struct Case {
    const char* account;
    const char* ally;    // nullptr: no alliance record
    const char* member;  // nullptr: no member record
    int boss;            // the argument of the boss checks
    bool result;
  };
  void Run(const char* op, const char* flag, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      Account(c.account);
      global.SetObject(store::AllyRecord, c.ally ? Value(RecordOf(c.ally)) : Value());
      global.SetObject(store::AllyMemberRecord, c.member ? Value(RecordOf(c.member)) : Value());
      pn.SetBool(flag, !c.result);
      Value got = pn.Call(op, {Value(c.boss)});
      EXPECT_EQ(got.IsBool() && got.AsBool(), c.result) << op << " " << c.account << " " << (c.ally ? c.ally : "-")
                                                        << " " << (c.member ? c.member : "-") << " boss " << c.boss;
      EXPECT_EQ(Bool(flag), c.result ? 1 : 0) << op << " writes what it returns";
    }
  }
};

TEST_F(AllyTest, Applicants) {
  Run("CheckAllyApplicantsRedDot", "allyApplicantsRedDot",
      {
          {"{}", R"({"allyFlags":1})", R"({"position":1})", 0, true},
          {"{}", R"({"allyFlags":3})", R"({"position":0})", 0, true},
          {"{}", R"({"allyFlags":1})", R"({"position":2})", 0, false},  // not a leading office
          {"{}", R"({"allyFlags":2})", R"({"position":0})", 0, false},  // no applicants
          {"{}", R"({"allyFlags":1})", nullptr, 0, false},
          {"{}", nullptr, R"({"position":0})", 0, false},
      });
}

TEST_F(AllyTest, BossFightable) {
  Run("CheckAllyBossRedDot", "allyBossRedDot",
      {
          // The first boss counts as fightable when its own state is at least 1.
          {"{}", R"({"bosses":[1,1,0,2,0,0,3,0,0]})", "{}", 0, true},
          {"{}", R"({"bosses":[1,0,0,2,1,0,3,0,0]})", "{}", 0, true},
          {"{}", R"({"bosses":[1,0,0,2,0,0,3,0,0]})", "{}", 0,
           false},  // all defeated
                    // Three attempts used today: nothing can be fought.
          {R"({"dailyCounters":{"27":3}})", R"({"bosses":[1,1,0,2,0,0,3,0,0]})", "{}", 0, false},
          {R"({"dailyCounters":{"27":2}})", R"({"bosses":[1,1,0,2,0,0,3,0,0]})", "{}", 0, true},
          {"{}", R"({"bosses":[1,0,0,2,1,0,3,0,0]})", "{}", 2, true},
          {"{}", R"({"bosses":[1,0,0,2,1,0,3,0,0]})", "{}", 3, false},  // the boss before is not down
          {"{}", R"({"bosses":[1,0,0,2,1,0]})", "{}", 3, false},        // not in the list
          {"{}", R"({"bosses":[1,0,0]})", "{}", 0, false},
          {"{}", R"({"bosses":[1,1,0]})", nullptr, 0, false},
      });
}

TEST_F(AllyTest, DamageRewards) {
  Run("CheckAllyBossDamageRewardRedDot", "allyBossDamageRewardRedDot",
      {
          {"{}", "{}", R"({"bossDamage":99})", 0, false},
          {"{}", "{}", R"({"bossDamage":100})", 0, true},
          // A threshold equal to the damage counts as reached.
          {R"({"dailyCounters":{"28":1}})", "{}", R"({"bossDamage":500})", 0, true},
          {R"({"dailyCounters":{"28":3}})", "{}", R"({"bossDamage":999})", 0, false},
          {R"({"dailyCounters":{"28":3}})", "{}", R"({"bossDamage":1000})", 0, true},
      });
}

TEST_F(AllyTest, KillRewards) {
  Run("CheckAllyBossKillRewardRedDot", "allyBossKillRewardRedDot",
      {
          {"{}", R"({"bosses":[1,0,0,2,0,0,3,1,0]})", "{}", 0, true},
          {R"({"dailyCounters":{"29":3}})", R"({"bosses":[1,0,0,2,0,0,3,1,0]})", "{}", 0, false},
          {R"({"dailyCounters":{"29":1}})", R"({"bosses":[1,0,0,2,0,0,3,1,0]})", "{}", 2, true},
          {R"({"dailyCounters":{"29":1}})", R"({"bosses":[1,0,0,2,0,0,3,1,0]})", "{}", 3, false},
          // Bosses the alliance's list does not hold are not counted as defeated.
          {R"({"dailyCounters":{"29":1}})", R"({"bosses":[1,0,0]})", "{}", 0, false},
          {"{}", R"({"bosses":[1,0,0]})", "{}", 5, false},
      });
}

TEST_F(AllyTest, SkillsAndDailyCount) {
  // Skill kind 1 at level 5 with 40 of 100 experience: player level 35 and alliance level 6 needed.
  const char* member = R"({"allySkills":[1,5,40,9,1,0]})";
  Run("CheckAllySkillRedDot", "allySkillRedDot",
      {
          {R"({"LV":35,"money":600000})", R"({"LV":6})", member, 0, true},
          {R"({"LV":34,"money":600000})", R"({"LV":6})", member, 0, false},
          {R"({"LV":35,"money":600000})", R"({"LV":5})", member, 0, false},
          {R"({"LV":35,"money":599999})", R"({"LV":6})", member, 0, false},
          {R"({"LV":35,"money":0})", R"({"LV":6})", R"({"allySkills":[1,5,100]})", 0, false},  // already full
          {R"({"LV":99})", R"({"LV":99})", R"({"allySkills":[2,0,49]})", 0, false},            // 1 missing, no items
          {R"({"LV":99})", R"({"LV":99})", R"({"allySkills":[2,0]})", 0, false},               // a broken triple
      });
  Items(R"([{"itemId":4105,"count":13}])");  // 65 points
  Run("CheckAllySkillRedDot", "allySkillRedDot",
      {
          {R"({"LV":35})", R"({"LV":6})", member, 0, true},
          {R"({"LV":35})", R"({"LV":6})", R"({"allySkills":[1,5,35]})", 0, true},   // 65 missing, 65 points cover it
          {R"({"LV":35})", R"({"LV":6})", R"({"allySkills":[1,5,34]})", 0, false},  // 66 missing, 65 points
      });
  Run("CheckAllyDailyCountRedDot", "allyDailyCountRedDot",
      {
          {R"({"dailyCounters":{"40":9}})", "{}", "{}", 0, true},
          {R"({"dailyCounters":{"40":10}})", "{}", "{}", 0, false},
          {"{}", nullptr, "{}", 0, false},
      });
}

TEST_F(AllyTest, TheSyncStopsAtTheFirstCheckThatHits) {
  std::string reply = R"({"func":1,"subFunc":"AllyMember","NetObject":{"RPCNetID":"5,1","position":0}})";
  global.SetObject(store::AllyRecord, Value(RecordOf(R"({"allyFlags":1,"bosses":[1,1,0]})")));
  pn.CB_Dispatch(Json(reply));
  EXPECT_EQ(global.GetInt(store::AllyRedDot, -1), 1);
  EXPECT_EQ(writes, (std::vector<std::string>{"allyApplicantsRedDot=1"}));

  // Without applicants the boss check is next and hits.
  global.SetObject(store::AllyRecord, Value(RecordOf(R"({"allyFlags":0,"bosses":[1,1,0]})")));
  Clear();
  pn.CB_Dispatch(Json(R"({"func":2,"subFunc":"Ally","NetObject":{"RPCNetID":"6,1"}})"));
  EXPECT_EQ(writes, (std::vector<std::string>{"allyApplicantsRedDot=0", "allyBossRedDot=1"}));
  EXPECT_EQ(global.GetInt(store::AllyRedDot, -1), 1);
}

TEST(AllyBossStateTest, SecondIntOfEachTriple) {
  using game::protocol::AllyBossState;
  Value bosses = Json("[7,3,9,8,0,9]");
  EXPECT_EQ(AllyBossState(bosses, 0), 0);
  EXPECT_EQ(AllyBossState(bosses, -1), 0);
  EXPECT_EQ(AllyBossState(bosses, 1), 3);
  EXPECT_EQ(AllyBossState(bosses, 2), 0);
  EXPECT_EQ(AllyBossState(bosses, 3), std::nullopt);
  EXPECT_EQ(AllyBossState(Value(), 1), std::nullopt);
}

}  // namespace
