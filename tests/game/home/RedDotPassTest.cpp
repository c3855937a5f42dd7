// The red-dot pass: records in, flags and panel pokes out, one table of cases per computation.
#include "tests/game/home/RedDotTest.h"

namespace {

using namespace reddottest;

// The whole pass depends on the openPartnersReady flag. Before it is set, the call only schedules
// itself again after 0.1 and writes no flag, which the -1 (never written) confirms. Once it is
// set, one call runs the computations in the same pass.
TEST_F(RedDotTest, PassWaitsForPartnersThenRunsEveryComputation) {
  pn.Call("RefreshAllRedDots");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"PN.RefreshAllRedDots/0 after 0.1"}));
  EXPECT_EQ(Flag(reddot::vipRewardRedDot), -1);
  pn.SetBool(reddot::openPartnersReady, true);
  Account(R"({"LV":30,"vip":0})");
  Partners(R"([{"partnerId":1003}])");
  // Drops the scheduled retry recorded above, so that the last check sees only what the second
  // call did.
  host.calls.clear();
  pn.Call("RefreshAllRedDots");
  EXPECT_EQ(Flag(reddot::vipRewardRedDot), 1);
  // Only that a value was written matters here; which value is right is settled by the separate
  // tests below. The -1 default is what makes a skipped computation visible.
  EXPECT_NE(Flag(reddot::formationRedDot), -1);
  EXPECT_NE(Flag(reddot::stepRewardRedDot), -1);
  // The login summary is part of the pass too: level 30 from the account and partner 1003, the
  // leader when leaderKind is not given.
  EXPECT_TRUE(host.Called("AccountList 30 1003"));
}

TEST_F(RedDotTest, EveryComputationTheSyncCallsIsRegistered) {
  // A name the sync calls that no computation registered would go to the host as a missing operation.
  for (const char* op : {"RefreshAllRedDots",
                         "RefreshVipRewardRedDot",
                         "RefreshRetentionRedDots",
                         "RefreshBagRedDot",
                         "RefreshUndergroundArenaRedDot",
                         "RefreshFormationRedDot",
                         "RefreshShipRedDot",
                         "RefreshFirstChargeRedDot",
                         "RefreshArenaRewardRedDots",
                         "RefreshStepRewardRedDot",
                         "UpdateLoginAccountInfo",
                         "RefreshRewardTableRedDot",
                         "RefreshWeekWelfareRedDot",
                         "FillPartnerDerivedFields",
                         "RefreshLineupEquipRelicHints",
                         "RefreshPartnerDevelopHints",
                         "CountNewUsableItems",
                         "RefreshTokenItemHints",
                         "UpdateChapterProgress",
                         "RefreshServerOpeningRedDots",
                         "RefreshSevenDayRedDots",
                         "RefreshActivityRedDots",
                         "RefreshFriendCounters",
                         "RefreshQuestRewardRedDots",
                         "CheckAllyApplicantsRedDot",
                         "CheckAllyBossRedDot",
                         "CheckAllyBossDamageRewardRedDot",
                         "CheckAllyBossKillRewardRedDot",
                         "CheckAllySkillRedDot",
                         "CheckAllyDailyCountRedDot",
                         "GetAccountDayNumber",
                         "GetAllyBossStateValue"}) {
    host.calls.clear();
    pn.Call(op);
    // Only an exact "PN.<name>/0" counts as a miss. A computation that waits and schedules itself
    // is recorded with a delay, as in "PN.RefreshAllRedDots/0 after 0.1", and so does not trip
    // this check.
    for (const auto& call : host.calls) EXPECT_NE(call, std::string("PN.") + op + "/0") << op;
  }
}

// No partners are set up, so each call finds nothing to work with and asks to be run again. The
// five calls beyond the bound must add no further request; otherwise an account whose partners
// never arrive would keep polling for good.
TEST_F(RedDotTest, PollsStopAfterTheirBound) {
  core::LogSink::Capture capture;
  for (int i = 0; i < game::protocol::kRedDotMaxPolls + 5; ++i) pn.Call("RefreshFormationRedDot");
  EXPECT_EQ(static_cast<int>(host.calls.size()), game::protocol::kRedDotMaxPolls);
}

// Value 34 is the claim mask, and the reward for level n sits at bit n + 1, so bit 0 is unused. An
// account at VIP 2 has the levels 0, 1 and 2 to claim, which is 2 + 4 + 8 = 14. With 6, bit 3 is
// still open and the dot lights. VIP 15 needs bits 1 to 16, 131070.
TEST_F(RedDotTest, VipRewards) {
  struct Case {
    const char* account;
    int flag;
  } cases[] = {
      {R"({"vip":0})", 1},                          // level 0 reward unclaimed (bit 1)
      {R"({"vip":0,"values":{"34":2}})", 0},        // bit 1 claimed
      {R"({"vip":2,"values":{"34":14}})", 0},       // bits 1-3 claimed
      {R"({"vip":2,"values":{"34":6}})", 1},        // bit 3 missing
      {R"({"vip":15,"values":{"34":131070}})", 0},  // bits 1-16 claimed
  };
  host.shown.insert("ActivityBarPanel");
  for (const auto& c : cases) {
    Account(c.account);
    host.calls.clear();
    pn.Call("RefreshVipRewardRedDot");
    EXPECT_EQ(Flag(reddot::vipRewardRedDot), c.flag) << c.account;
    // The panel is poked for a dark result as well as a lit one, since it also has to take a dot
    // away.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ActivityBarPanel.RefreshVipDot/0"}));
  }
}

// Five dots from one account. Row ids map to claim bits by their offset plus one, so 2001, 4001
// and 5001 are each bit 2 (value 4) of their word: word 2 for online time, 5 for levels, 6 for the
// retention value. Most cases set "2":4 to keep the online dot dark while another dot is tested.
TEST_F(RedDotTest, RetentionDots) {
  Table("ST_LiuCunHuoDon",
        "id,minID,maxID,value\n2000,2001,2002,0\n2001,,,10\n2002,,,30\n4000,4001,4001,0\n4001,,,5\n"
        "5000,5001,5001,0\n5001,,,100\n",
        "id");
  // Login at 999400 against a clock of 1000000 gives 600 s online. That reaches row 2001 (10
  // minutes) but not row 2002 (30 minutes).
  global.SetObject(store::GlobalRecord, Value(core::MakeRef<net::DynNetObject>(Json(R"({"loginTime":999400})"))));
  struct Case {
    const char* account;
    int hour;
    int flags[5];
  } cases[] = {
      // Day 2 of sign-in with day 1 signed; 600 s online passes the 10-minute row; hour 5: no meal.
      {R"({"LV":1,"retentionProgress":{"7":2,"1":2}})", 5, {1, 1, 0, 0, 0}},
      {R"({"LV":1,"retentionProgress":{"7":2,"1":6,"2":4}})", 5, {0, 0, 0, 0, 0}},
      // Hour 21: bits 1-3 taken, bit 4 open.
      {R"({"LV":1,"retentionProgress":{"7":0,"2":4,"4":14}})", 21, {0, 0, 1, 0, 0}},
      {R"({"LV":1,"retentionProgress":{"7":0,"2":4,"4":30}})", 21, {0, 0, 0, 0, 0}},
      // Level rewards: row 4001 needs level 5 and is bit 2 of the first word.
      {R"({"LV":4,"retentionProgress":{"7":0,"2":4}})", 5, {0, 0, 0, 0, 0}},
      {R"({"LV":5,"retentionProgress":{"7":0,"2":4}})", 5, {0, 0, 0, 1, 0}},
      {R"({"LV":60,"retentionProgress":{"7":0,"2":4,"5":4}})", 5, {0, 0, 0, 0, 0}},
      {R"({"LV":1,"retentionValue":100,"retentionProgress":{"7":0,"2":4}})", 5, {0, 0, 0, 0, 1}},
      {R"({"LV":1,"retentionValue":100,"retentionProgress":{"7":0,"2":4,"6":4}})", 5, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Account(c.account);
    // The hour drives the meal dot only. It is set before each refresh because a case would
    // otherwise inherit it from the one before.
    hour = c.hour;
    pn.Call("RefreshRetentionRedDots");
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Flag("HuoDongRedDot_" + std::to_string(i + 1)), c.flags[i]) << c.account << " dot " << i + 1;
    }
  }
}

// A missing row must not be read as a reward that costs 0. The account is given a high level and
// retention value, so an absent threshold treated as 0 would light a dot at once. The level group
// claims to end at 2000000000, and the refresh has to cut that range and log it rather than walk
// it.
TEST_F(RedDotTest, RowsMissingFromTheTablesAreNoFreeRewards) {
  // The online-time group names rows 2001-2003 but only 2002 exists; the level group reaches past its thousand.
  Table("ST_LiuCunHuoDon",
        "id,minID,maxID,value\n2000,2001,2003,0\n2002,,,30\n4000,4001,2000000000,0\n5000,5001,5001,0\n", "id");
  Table("ST_ShouChong", "id,rmb\n1,6\n", "id");
  core::LogSink::Capture capture;
  Account(R"({"UID":55,"LV":99,"retentionValue":1000,"chargeTotal":100,"Mask1":2,"retentionProgress":{"7":0}})");
  pn.Call("RefreshRetentionRedDots");
  for (int i = 1; i <= 5; ++i) {
    if (i == 3) continue;  // the meal dot depends on the hour
    EXPECT_EQ(Flag("HuoDongRedDot_" + std::to_string(i)), 0) << i;
  }
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "outside the group"));
  // Tier 1 is claimed; tiers 2-4 are not in the table, so nothing is claimable.
  global.gServerId = 7;
  prefKey = "55_7_Once_ShouChong";
  // Marks the tab as viewed today, which switches off the daily reminder and leaves claimable
  // tiers as the only thing that could light the dot.
  prefValue = day;
  pn.Call("RefreshFirstChargeRedDot");
  EXPECT_EQ(Bool(reddot::firstChargeRedDot), 0);
}

// Items, a daily counter and the reward table can each light this dot. One item of type 2 with
// counter 23 at 0 gives 0 at level 13 but 1 at level 25, and at level 25 it goes dark again once
// the counter is 1. Two of item 4104, or a reward entry in state 1, light it even with the counter
// used up.
TEST_F(RedDotTest, BagDot) {
  Table("ST_Item", "itemId,Type\n1,2\n2,1\n4104,3\n", "itemId");
  struct Case {
    const char* account;
    const char* items;
    int flag;
  } cases[] = {
      {R"({"LV":12})", R"([{"itemId":2,"count":1}])", -1},  // below 13: nothing written
      {R"({"LV":13,"dailyCounters":{"23":0}})", R"([{"itemId":1,"count":1}])", 0},
      {R"({"LV":24})", R"([{"itemId":2,"count":1}])", 1},
      {R"({"LV":25,"dailyCounters":{"23":1}})", R"([{"itemId":1,"count":1}])", 0},
      {R"({"LV":25,"dailyCounters":{"23":0}})", R"([{"itemId":1,"count":1}])", 1},
      {R"({"LV":25,"dailyCounters":{"23":1}})", R"([{"itemId":4104,"count":2}])", 1},
      {R"({"LV":25,"dailyCounters":{"23":1},"rewardTable":{"7":1},"rewardStates":{"7":1}})", R"([])", 1},
  };
  host.shown = {"MainCityPanel", "BottomMenuPanel", "PanelShop"};
  for (const auto& c : cases) {
    // Put back to -1 for each case, so that a refresh that writes nothing cannot pass on the value
    // left by the case before.
    global.SetInt(reddot::bagRedDot, -1);
    Account(c.account);
    Items(c.items);
    host.calls.clear();
    pn.Call("RefreshBagRedDot");
    EXPECT_EQ(Flag(reddot::bagRedDot), c.flag) << c.account << c.items;
    // Pokes go with the write, not with its value: both 0 and 1 refresh the three panels, and
    // below level 13 nothing is written and nothing is poked.
    if (c.flag >= 0) {
      EXPECT_EQ(host.calls, (std::vector<std::string>{"MainCityPanel.RefreshRedDots/0",
                                                      "BottomMenuPanel.RefreshBagDot/0", "PanelShop.Refresh/0"}));
    } else {
      EXPECT_TRUE(host.calls.empty());
    }
  }
}

// Two flags, both untouched below level 24. A score of 150 passes row 100 but not row 200, so a
// single reward is open until bit 0 of value 29 is set. The second and third cases differ only in
// that bit, and the arena flag drops along with the reward flag: an open reward lights both. The
// last two cases test the edge of the 300 s wait, where reaching it exactly already counts.
TEST_F(RedDotTest, UndergroundArena) {
  Table("ST_DiXiaQuanGuanReward", "id\n100\n200\n", "id");
  struct Case {
    const char* account;
    int reward, arena;
  } cases[] = {
      {R"({"LV":23,"undergroundArenaScore":500})", -1, -1},
      {R"({"LV":24,"undergroundArenaScore":150,"dailyCounters":{"26":1}})", 1, 1},
      {R"({"LV":24,"undergroundArenaScore":150,"values":{"29":1},"dailyCounters":{"26":1}})", 0, 0},
      {R"({"LV":24,"undergroundArenaScore":50})", 0, 1},  // daily 26 is 0
      {R"({"LV":24,"values":{"26":3,"33":10},"dailyCounters":{"26":1}})", 0, 1},
      {R"({"LV":24,"values":{"27":999700,"33":10},"dailyCounters":{"26":1}})", 0, 1},  // 999700+300 = now
      {R"({"LV":24,"values":{"27":999701,"33":10},"dailyCounters":{"26":1}})", 0, 0},
  };
  for (const auto& c : cases) {
    // Both flags go back to -1 first, because the level gate is seen only through the absence of a
    // write.
    global.SetInt(reddot::undergroundArenaRewardRedDot, -1);
    global.SetInt(reddot::undergroundArenaRedDot, -1);
    Account(c.account);
    pn.Call("RefreshUndergroundArenaRedDot");
    EXPECT_EQ(Flag(reddot::undergroundArenaRewardRedDot), c.reward) << c.account;
    EXPECT_EQ(Flag(reddot::undergroundArenaRedDot), c.arena) << c.account;
  }
}

// Needs bit 7 (128) of the server's switchBits and level 30; short of either, the flag is not
// written at all, which differs from being written as 0. With value 51 at 0, the dot still lights
// while buyToday 49 is 0 or while value 53 is 512. Adding 4096 to that, 4608, sets bit 12 and
// marks the run as completed, so it goes dark.
TEST_F(RedDotTest, Ship) {
  struct Case {
    const char* server;
    const char* account;
    int flag;  // -1: not written
  } cases[] = {
      {R"({"switchBits":128})", R"({"LV":29})", -1},
      {R"({"switchBits":0})", R"({"LV":30})", -1},
      {R"({"switchBits":128})", R"({"LV":30})", 1},  // no entry 51: 16 steps left
      {R"({"switchBits":128})", R"({"LV":30,"values":{"51":0},"buyToday":{"49":1}})", 0},
      {R"({"switchBits":128})", R"({"LV":30,"values":{"51":0},"buyToday":{"49":0}})", 1},  // a free reset
      {R"({"switchBits":128})", R"({"LV":30,"values":{"51":0,"53":512},"buyToday":{"49":2}})", 1},
      {R"({"switchBits":128})", R"({"LV":30,"values":{"51":0,"53":4608},"buyToday":{"49":2}})", 0},  // completed
      {R"({"switchBits":128})", R"({"LV":30,"values":{"51":0,"55":511},"buyToday":{"49":2}})", 0},
  };
  for (const auto& c : cases) {
    global.SetInt(reddot::shipRedDot, -1);
    // The switch is read from the global record, not from the account, so both have to be replaced
    // for each case.
    global.SetObject(store::GlobalRecord, Value(core::MakeRef<net::DynNetObject>(Json(c.server))));
    Account(c.account);
    pn.Call("RefreshShipRedDot");
    EXPECT_EQ(Flag(reddot::shipRedDot), c.flag) << c.server << c.account;
  }
}

// The dot means that a partner could still be placed: there is an open slot among six and someone
// free to fill it. Zeros in the lineup are empty slots. A partner listed in another's followerIds
// is not free, which is why 1005 lights the second case but not the third. With six placed, the
// spare partner 7 changes nothing.
TEST_F(RedDotTest, Formation) {
  struct Case {
    const char* lineup;
    const char* partners;
    int flag;
  } cases[] = {
      {"[1003,0,0]", R"([{"partnerId":1003},{"partnerId":1004}])", 1},
      {"[1003,1004]", R"([{"partnerId":1003},{"partnerId":1004},{"partnerId":1005}])", 1},
      {"[1003,1004]", R"([{"partnerId":1003,"followerIds":[1005,0]},{"partnerId":1004},{"partnerId":1005}])", 0},
      {"[1003,1004]", R"([{"partnerId":1003},{"partnerId":1004}])", 0},
      {"[1,2,3,4,5,6]",
       R"([{"partnerId":1},{"partnerId":2},{"partnerId":3},{"partnerId":4},{"partnerId":5},)"
       R"({"partnerId":6},{"partnerId":7}])",
       0},
      {"[1003,9999]", R"([{"partnerId":1003},{"partnerId":1004}])", 1},  // an unknown id is not counted
  };
  for (const auto& c : cases) {
    Account(std::string(R"({"lineup":)") + c.lineup + "}");
    Partners(c.partners);
    pn.Call("RefreshFormationRedDot");
    EXPECT_EQ(Flag(reddot::formationRedDot), c.flag) << c.lineup << c.partners;
  }
}

// The dot is lit if the tab was not viewed today or a tier can be claimed. With 30 paid, tiers 1
// (6) and 2 (30) are reached and tiers 3 and 4 are not. Their claim bits in Mask1 are 5 and 6, so
// 96 (32 + 64) closes both, while 6 sets bits 1 and 2 and closes neither.
TEST_F(RedDotTest, FirstChargeLitUntilViewedToday) {
  Table("ST_ShouChong", "id,rmb\n1,6\n2,30\n3,98\n4,198\n", "id");
  global.gServerId = 7;
  prefKey = "55_7_Once_ShouChong";
  struct Case {
    const char* account;
    int storedDay;
    bool flag;
  } cases[] = {
      {R"({"UID":55,"values":{"106":0}})", 0, true},                 // never viewed
      {R"({"UID":55,"values":{"106":0}})", 100, false},              // viewed today, nothing claimable
      {R"({"UID":55,"values":{"106":30}})", 100, true},              // tiers 1 and 2 claimable
      {R"({"UID":55,"values":{"106":30},"Mask1":96})", 100, false},  // both claimed (bits 5, 6)
      {R"({"UID":55,"values":{"106":30},"Mask1":6})", 100, true},    // bits 1 and 2 are not the tiers'
      {R"({"UID":55,"values":{"106":30},"Mask1":32})", 99, true},    // viewed yesterday
  };
  for (const auto& c : cases) {
    Account(c.account);
    prefValue = c.storedDay;
    pn.Call("RefreshFirstChargeRedDot");
    // The fallback is the opposite of the expected value, so a flag that was never written fails
    // the case instead of matching by chance.
    EXPECT_EQ(pn.GetBool(reddot::firstChargeRedDot, !c.flag), c.flag) << c.account << " day " << c.storedDay;
  }
}

// Three dots with separate claim state. The rank mask 1048567 is twenty set bits less bit 3,
// leaving one reward open, to show that its limit is exclusive. Score 4 with mask 1 has only row 0
// claimed and lights, with mask 3 row 1 is claimed as well. For steps, value 5 is the index of the
// next one: index 1 needs 7, so 6 falls short.
TEST_F(RedDotTest, ArenaAndStepRewards) {
  struct Case {
    const char* account;
    int rank, score, step;
  } cases[] = {
      {R"({})", 0, 0, 0},
      // Only the top-10 reward (bit 3) unclaimed: rank 10 does not light it, rank 9 does.
      {R"({"values":{"21":10,"22":1048567}})", 0, 0, 0},
      {R"({"values":{"21":9,"22":1048567}})", 1, 0, 0},
      {R"({"values":{"21":2,"22":3}})", 1, 0, 0},
      {R"({"dailyCounters":{"19":4,"25":1}})", 0, 1, 0},  // score 4: row 1 (4) unclaimed
      {R"({"dailyCounters":{"19":4,"25":3}})", 0, 0, 0},
      {R"({"values":{"4":7,"5":1}})", 0, 0, 1},
      {R"({"values":{"4":6,"5":1}})", 0, 0, 0},
      {R"({"values":{"4":1000,"5":16}})", 0, 0, 0},  // past the last step
      {R"({"values":{"4":1000,"5":-1}})", 0, 0, 0},
  };
  for (const auto& c : cases) {
    Account(c.account);
    // Neither operation checks a level or waits here, so each case expects a written 0 or 1 in all
    // three flags.
    pn.Call("RefreshArenaRewardRedDots");
    pn.Call("RefreshStepRewardRedDot");
    EXPECT_EQ(Flag(reddot::arenaRankRewardRedDot), c.rank) << c.account;
    EXPECT_EQ(Flag(reddot::arenaScoreRewardRedDot), c.score) << c.account;
    EXPECT_EQ(Flag(reddot::stepRewardRedDot), c.step) << c.account;
  }
}

// Two operations that report to the host. The reward table pokes its panels through a delayed call
// of 0.00 instead of directly, so the expected strings carry the "after" part.
TEST_F(RedDotTest, RewardTableAndLoginSummary) {
  host.shown = {"PanelShop", "PanelJueXingBox"};
  Account(R"({"LV":8,"leaderKind":1,"rewardTable":{"3":1,"4":1},"rewardStates":{"3":2,"4":1}})");
  pn.Call("RefreshRewardTableRedDot");
  EXPECT_TRUE(pn.GetBool(reddot::rewardTableRedDot, false));
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"PanelShop.Refresh/0 after 0.00", "PanelJueXingBox.Refresh/0 after 0.00"}));

  host.calls.clear();
  // With leaderKind 1 the leader is 1023, so owning 1003 is not enough and no summary goes out.
  // Once 1023 is owned, the summary carries level 8 and that id.
  Partners(R"([{"partnerId":1003}])");
  pn.Call("UpdateLoginAccountInfo");  // the second leader is not owned: nothing
  EXPECT_TRUE(host.calls.empty());
  Partners(R"([{"partnerId":1023,"shengPin":4,"starValue":35000}])");
  pn.Call("UpdateLoginAccountInfo");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"AccountList 8 1023"}));
}

// Entry 1 of weekWelfare must match the current id, and entry 2 is the claim mask, where day n is
// bit n. Row 1002 opens on day 15: on day 14 nothing is due, on day 15 the first reward is, and
// with mask 2 the dot stays dark until day 16 brings the second.
TEST_F(RedDotTest, WeekWelfare) {
  Table("ST_WeekFuLiReward", "id,openWeekDay\n1000,1\n1001,8\n1002,15\n", "id");
  pn.RegisterOperation("GetWeekWelfareId", [] { return 1002; });
  int days = 0;
  // Captures the local by reference, so changing days in the loop takes effect without registering
  // the operation again.
  pn.RegisterOperation("GetDaysSinceServerOpen", [&days] { return days; });
  host.shown.insert("PanelHuoDongSystem");
  struct Case {
    const char* account;
    int days;
    int flag;
    bool refreshed;
  } cases[] = {
      {R"({"weekWelfare":{"1":1001}})", 30, 0, true},   // another week's welfare
      {R"({"weekWelfare":{"1":1002}})", 14, 0, true},   // day 1 of the week opens on its first day, 15
      {R"({"weekWelfare":{"1":1002}})", 15, 1, false},  // lit: the panel is not refreshed
      {R"({"weekWelfare":{"1":1002,"2":2}})", 15, 0, true},
      {R"({"weekWelfare":{"1":1002,"2":2}})", 16, 1, false},  // day 2 the day after
  };
  for (const auto& c : cases) {
    Account(c.account);
    days = c.days;
    host.calls.clear();
    pn.Call("RefreshWeekWelfareRedDot");
    EXPECT_EQ(Bool(reddot::weekWelfareDot), c.flag) << c.account << " " << c.days;
    // The panel is refreshed only when the dot ends up dark, the reverse of what one might expect,
    // so the lit cases check that no refresh was asked for.
    EXPECT_EQ(host.Called("PanelHuoDongSystem.Refresh/0 after 0.00"), c.refreshed) << c.account << " " << c.days;
  }
}

// Runs the real computations that the test above replaces. The id is that of the last row whose
// openWeekDay is not later than the current day.
TEST_F(RedDotTest, WeekWelfareIdFromTheDaysSinceOpening) {
  Table("ST_WeekFuLiReward", "id,maxid,openWeekDay\n1000,1003,1\n1001,,8\n1002,,15\n1003,,22\n", "id");
  global.SetObject(store::GlobalRecord, Value(core::MakeRef<net::DynNetObject>(Json(R"({"serverOpenTime":100})"))));
  // Eight full days and 5 s after opening. The opening day itself is day 1, so this is day 9,
  // which lies between the rows opening on 8 and 15 and gives 1001.
  now = 100 + 8 * 86400 + 5;  // day 9
  EXPECT_EQ(pn.Call("GetDaysSinceServerOpen").ToInt32().value(), 9);
  EXPECT_EQ(pn.Call("GetWeekWelfareId").ToInt32().value(), 1001);
  // The very second of opening is already day 1, so the first row applies and there is no moment
  // with no welfare id from then on.
  now = 100;
  EXPECT_EQ(pn.Call("GetWeekWelfareId").ToInt32().value(), 1000);
}

}  // namespace
