// Event dots: server-opening flags, seven-day flags and the activity system's run of per-kind computations.
#include "tests/game/home/RedDotTest.h"

namespace {

using namespace reddottest;

// Fixture for the event-dot tests. A test stores an activity record and an account as JSON, calls
// a Refresh operation through pn, then reads the outcome from writes, the ordered log of
// "flag=value" strings, and from host.calls, the panel pokes. UID 55 and server id 7 together give
// the "55_7_" start of the preference keys used below, so changing either one here means changing
// those keys too.
class EventsTest : public RedDotTest {
 protected:
  void SetUp() override {
    RedDotTest::SetUp();
    global.gServerId = 7;
    Account(R"({"UID":55,"vip":3})");
  }
  void Activity(std::string_view json) { Store(store::HuoDongRecord, json); }
  std::vector<std::string> WritesStartingWith(std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& w : writes) {
      if (w.rfind(prefix, 0) == 0) out.push_back(w);
    }
    return out;
  }
};

// Each case stores a record and an account, runs one refresh and compares the first six writes.
// Tasks show the claim rule: row 101 needs A(1) of 5 and is bit 1 of A(2), row 102 needs 10 and is
// bit 2. With A(1)=7, A(2)=2 means 101 is claimed and 102 out of reach, so flag 1 is 0. A(2)=4
// leaves 101 open, so it is 1. Id 999 has no row and lights nothing.
TEST_F(EventsTest, ServerOpeningTasksGiftsAndTabs) {
  // Blank cells matter here. Row 203 has no subtype, so it is judged by the value the row before
  // it read: after 201 that is A(4)=9, which meets its finish of 9, but after 202 it is A(5)=1,
  // which does not. Gift 301 has mask 1 and needs VIP 2, gift 302 has mask 2 and needs VIP 5, so
  // with one gift taken a VIP 4 account sees no dot.
  Table("ST_KaiFuReward",
        "id,finish,mask,subtype,vip\n101,5,1,,\n102,10,2,,\n201,3,0,1,\n202,4,1,2,\n203,9,3,,\n301,,1,,2\n302,,2,,5\n",
        "id");
  struct Case {
    const char* activity;
    const char* account;
    int lucky;                       // preference of the lucky-dog tab
    std::vector<std::string> flags;  // 1, 5, 4, 6, 7, 8
  } cases[] = {
      {R"({"progress":{"1":7,"2":2},"openingTasks":[101,102]})", "{}", 0, {"1=0", "5=0", "4=0", "6=0", "7=0", "8=0"}},
      {R"({"progress":{"1":7,"2":4},"openingTasks":[101,102]})", "{}", 0, {"1=1", "5=0", "4=0", "6=0", "7=0", "8=0"}},
      {R"({"progress":{"1":7},"openingTasks":[999]})", "{}", 0, {"1=0", "5=0", "4=0", "6=0", "7=0", "8=0"}},
      // Sub-tasks: subtype 1 reads A(4), subtype 2 A(5), any other keeps the last value.
      {R"({"progress":{"1":0,"4":3,"6":1},"openingSubTasks":[201]})",
       "{}",
       0,
       {"1=0", "5=0", "4=0", "6=0", "7=0", "8=0"}},
      {R"({"progress":{"1":0,"4":3,"5":4},"openingSubTasks":[201]})",
       "{}",
       0,
       {"1=0", "5=1", "4=0", "6=0", "7=0", "8=0"}},
      {R"({"progress":{"4":9,"5":1,"6":1},"openingSubTasks":[201,202,203]})",
       "{}",
       0,
       {"1=0", "5=0", "4=0", "6=0", "7=0", "8=0"}},
      {R"({"progress":{"4":9,"6":1},"openingSubTasks":[201,203]})",
       "{}",
       0,
       {"1=0", "5=1", "4=0", "6=0", "7=0", "8=0"}},
      // VIP gifts: the next gift (mask = taken + 1) within the VIP level.
      {R"({"progress":{"3":0},"openingVipGifts":[301,302]})",
       R"({"UID":55,"vip":2})",
       0,
       {"1=0", "5=0", "4=1", "6=0", "7=0", "8=0"}},
      {R"({"progress":{"3":1},"openingVipGifts":[301,302]})",
       R"({"UID":55,"vip":4})",
       0,
       {"1=0", "5=0", "4=0", "6=0", "7=0", "8=0"}},
      // Lucky dog and daily gift while their lists run and the tab was not looked at today.
      {R"({"luckyDogList":[1],"dailyGiftList":[1]})", "{}", 400, {"1=0", "5=0", "4=0", "6=0", "7=1", "8=0"}},
      {R"({"luckyDogList":[],"dailyGiftList":[]})", "{}", 1, {"1=0", "5=0", "4=0", "6=0", "7=0", "8=0"}},
      // Level gifts: counter 65 at most 219 and either nothing bought today or the ticket held.
      {R"({"levelGiftList":[1]})", R"({"UID":55,"values":{"65":219}})", 0, {"1=0", "5=0", "4=0", "6=0", "7=0", "8=1"}},
      {R"({"levelGiftList":[1]})", R"({"UID":55,"values":{"65":220}})", 0, {"1=0", "5=0", "4=0", "6=0", "7=0", "8=0"}},
      {R"({"levelGiftList":[1]})",
       R"({"UID":55,"dailyCounters":{"62":1}})",
       0,
       {"1=0", "5=0", "4=0", "6=0", "7=0", "8=0"}},
  };
  for (const auto& c : cases) {
    Activity(c.activity);
    Account(c.account);
    // Both keys are needed because some cases use an account of "{}", whose missing UID turns the
    // key into "0_7_luckyDog". The value 400 counts as looked at today, so flag 6 stays 0 although
    // luckyDogList has an entry, while flag 7 has no such preference set and lights.
    prefs = {{"55_7_luckyDog", c.lucky}, {"0_7_luckyDog", c.lucky}};
    Clear();
    pn.Call("RefreshServerOpeningRedDots");
    std::vector<std::string> got;
    // The flags come out in the order 1, 5, 4, 6, 7, 8, not in numeric order, and the comparison
    // depends on it. The size check keeps a refresh that writes too little from reading past the
    // end; it then fails in the comparison instead.
    for (size_t i = 0; i < 6 && i < writes.size(); ++i)
      got.push_back(writes[i].substr(std::string("KaiFuHuoDongSystemReddot_").size()));
    EXPECT_EQ(got, c.flags) << c.activity << c.account;
    // After the six flags come the level recharge entries 41 to 59, which are 19 ids with a slot
    // flag and a day flag each, 44 writes in total. They are written even when the record has no
    // data for them.
    EXPECT_EQ(writes.size(), 6u + 2 * 19) << c.activity;
  }
  // Same daily counter 62 as the last case of the table, which was dark. The only thing added is
  // one item 4109, so the item alone must account for the change to 1.
  Items(R"([{"itemId":4109,"count":1}])");
  Account(R"({"UID":55,"dailyCounters":{"62":1}})");
  Activity(R"({"levelGiftList":[1]})");
  pn.Call("RefreshServerOpeningRedDots");
  EXPECT_EQ(Bool("KaiFuHuoDongSystemReddot_8"), 1) << "the ticket lets a bought day count";
}

// Entry 41 packs two slots into one word: slot 0 is reached at bit 1 and claimed at bit 4, slot 1
// at bits 2 and 5. So 4 is an open slot 1, and 36 (4 + 32) is the same slot claimed. The day flag
// lights only when no slot is open, the end time A(11) is later than now (1000000) and the day was
// not looked at today. That is why 2 with a running day gives slot 1, day 0.
TEST_F(EventsTest, LevelRechargeDays) {
  prefs = {{"55_7_levelChongZhi_41", 0}, {"55_7_levelChongZhi_42", 400}};
  struct Case {
    const char* progress;
    int slot41, day41;
  } cases[] = {
      {R"({"41":4})", 1, 0},                // slot 1 reached (bit 2), not claimed (bit 5)
      {R"({"41":36})", 0, 0},               // claimed; the day's end (A(11)) is not in the future
      {R"({"41":36,"11":1000001})", 0, 1},  // claimed, the day still runs and was not looked at today
      {R"({"41":0,"11":1000000})", 0, 0},   // the day ends now
      {R"({"41":2,"11":1000001})", 1, 0},   // slot 0
      {R"({"41":16,"11":1000001})", 0, 1},  // a claimed bit without its reached bit
  };
  // Both panels have to be listed as shown for their pokes to be expected in host.calls below.
  host.shown = {"PanelServerOpenEvent", "ActivityBarPanel"};
  for (const auto& c : cases) {
    Activity(std::string(R"({"progress":)") + c.progress + "}");
    Clear();
    pn.Call("RefreshServerOpeningRedDots");
    EXPECT_EQ(Bool("KaiFuHuoDongSystemReddot_9_41"), c.slot41) << c.progress;
    EXPECT_EQ(Bool("KaiFuHuoDongSystemReddot_LevelChongZhi_Day_41"), c.day41) << c.progress;
    // Index 6 is the first write after the six fixed flags, so this pins where the recharge block
    // starts, and the next check pins where it ends.
    EXPECT_EQ(writes[6], std::string("KaiFuHuoDongSystemReddot_9_41=") + std::to_string(c.slot41)) << "slot flag first";
    EXPECT_EQ(writes.back(), "KaiFuHuoDongSystemReddot_LevelChongZhi_Day_59=0");
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"PanelServerOpenEvent.Refresh/0", "ActivityBarPanel.RefreshServerOpenDot/0"}));
  }
  // Day 42 was looked at today.
  Activity(R"({"progress":{"12":1000001}})");
  // A(12) lies one second in the future, so the day still runs. Only the preference for 42, set to
  // 400 at the top, keeps the flag at 0.
  pn.Call("RefreshServerOpeningRedDots");
  EXPECT_EQ(Bool("KaiFuHuoDongSystemReddot_LevelChongZhi_Day_42"), 0);

  // Without the activity record nothing is written, the two panels are still poked.
  global.SetObject(store::HuoDongRecord, Value());
  Clear();
  pn.Call("RefreshServerOpeningRedDots");
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(host.calls.size(), 2u);
}

class SevenDayTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    Table("ST_KaiFuReward",
          "id,max_id,day,type,finish,mask,typeIndex\n"
          "2000,2004,1,5,10,0,0\n"
          "2001,,2,37,,3,1\n"
          "2002,,2,5,1,31,2\n"
          "2003,,4,20,3|2,1,0\n"
          "2004,,2,5,1,0,7\n"
          "3000,3001,3,32,2,4,3\n"
          "3001,,3,15,1,0,1\n"
          "4000,4000,5,34,5|1,2,0\n",
          "id");
    // Registered after the base set-up so that these replace the real computations. The lambda
    // reads the member on each call, which lets a test change dayNumber between two refreshes
    // without registering again.
    pn.RegisterOperation("GetAccountDayNumber", [this] { return dayNumber; });
    // Two bosses always meet row 3000's finish of 2, so from day 3 on flag 3_3 lights unless word
    // 134 has bit 4 (16) set. That is why the later claim cases carry "134":16.
    pn.RegisterOperation("GetDefeatedAllianceBoss", [this](int32_t n) {
      calls.push_back("GetDefeatedAllianceBoss " + std::to_string(n));
      return 2;
    });
    pn.RegisterOperation("HasPartnersByStar", [this](int32_t star, int32_t count) {
      calls.push_back("HasPartnersByStar " + std::to_string(star) + " " + std::to_string(count));
      return starsOwned;
    });
    // One partner is enough for row 4000, whose finish is "5|1", so day 5 lights until it is
    // claimed.
    pn.RegisterOperation("CountPartnersByPromotion", [this](int32_t grade) {
      calls.push_back("CountPartnersByPromotion " + std::to_string(grade));
      return 1;
    });
  }
  int32_t dayNumber = 1;
  bool starsOwned = false;
  std::vector<std::string> calls;
};

// The refresh first darkens seven days of four type flags, 28 writes from Day1_0 to Day7_3, and
// then walks the days in order. With dayNumber 3, days 1 to 3 get a computed flag, day 4 is
// written as 0 and the walk stops, so days 5 to 7 get no day flag of their own.
TEST_F(SevenDayTest, LaterDaysStayDarkAndOnlyTheFirstUnreachedDayIsWritten) {
  dayNumber = 3;
  Activity(R"({"progress":{}})");
  host.shown = {"PanelSevenDayEvent"};
  pn.Call("RefreshSevenDayRedDots");
  ASSERT_EQ(writes.size(), 28u + 6u);
  EXPECT_EQ(writes.front(), "KaiSevenDayReddot_Day1_0=0");
  EXPECT_EQ(writes[27], "KaiSevenDayReddot_Day7_3=0");
  // Day 3's boss row (finish 2, two bosses down) is reached; day 4 is written dark and the loop ends.
  EXPECT_EQ(
      std::vector<std::string>(writes.begin() + 28, writes.end()),
      (std::vector<std::string>{"KaiSevenDayReddot_Day1=0", "KaiSevenDayReddot_Day2=0", "KaiSevenDayReddot_Day3_3=1",
                                "KaiSevenDayReddot_Day3=1", "KaiSevenDayReddot_Day=1", "KaiSevenDayReddot_Day4=0"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"GetDefeatedAllianceBoss 2"}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"PanelSevenDayEvent.Refresh/0"}));
}

// Fixes which word holds the claim bit for each row type, since a wrong word would light a dot for
// a reward already taken. For type 5 the mask picks both word and bit: mask 0 is bit 0 of word 80,
// mask 31 is bit 31 of word 81. The value -2147483648 has only bit 31 set, so putting it in 81 and
// then in 80 tells the two apart.
TEST_F(SevenDayTest, ClaimedWordsByType) {
  struct Case {
    int day;
    bool stars;
    const char* progress;
    std::vector<std::string> lit;  // "day_type" flags written true
  } cases[] = {
      {2, false, R"({"55":10})", {"1_0", "2_2"}},           // A(55) reaches both type-5 rows
      {2, false, R"({"55":10,"80":1})", {"2_2"}},           // row 2000 claimed in word 80, bit 0
      {2, false, R"({"55":1,"81":-2147483648})", {}},       // mask 31 reads word 81, bit 31
      {2, false, R"({"55":1,"80":-2147483648})", {"2_2"}},  // ... not word 80
      {2, false, R"({"86":8})", {"2_1"}},                   // type 37: bit 3 of A(86) set
      {2, false, R"({"86":8,"143":8})", {}},                // ... and claimed in word 143
      {3, false, R"({"134":16})", {}},                      // the boss row claimed
      {3, false, R"({"65":1,"134":16})", {"3_1"}},          // type 15 claims in word 144
      {3, false, R"({"65":1,"134":16,"144":1})", {}},
      {4, true, R"({"134":16,"110":0})", {"4_0"}},  // type 20: enough generals with 3 stars
      {4, false, R"({"134":16})", {}},
      {5, false, R"({"134":16})", {"5_0"}},  // type 34 through the promotion count
      {5, false, R"({"134":16,"137":4})", {}},
  };
  for (const auto& c : cases) {
    dayNumber = c.day;
    starsOwned = c.stars;
    Activity(std::string(R"({"progress":)") + c.progress + "}");
    Clear();
    pn.Call("RefreshSevenDayRedDots");
    std::vector<std::string> lit;
    for (const auto& w : writes) {
      // Keeps only type flags that were lit. Past the prefix, "KaiSevenDayReddot_Day2_2=1" leaves
      // "2_2=1", which has an underscore and is stored as "2_2". A day flag leaves "2=1" and is
      // dropped by the inner test, and the overall "Day=1" is excluded by the check on the
      // character after the prefix.
      if (w.size() > 2 && w.substr(w.size() - 2) == "=1" && w.find('_') != std::string::npos &&
          w.rfind("KaiSevenDayReddot_Day", 0) == 0 && w[std::string("KaiSevenDayReddot_Day").size()] != '=') {
        std::string rest = w.substr(std::string("KaiSevenDayReddot_Day").size());
        if (rest.find('_') != std::string::npos) lit.push_back(rest.substr(0, rest.size() - 2));
      }
    }
    EXPECT_EQ(lit, c.lit) << "day " << c.day << " " << c.progress;
  }
}

// Row 2004 is reached (A(55) is 10, its finish 1) and unclaimed, so nothing but its typeIndex of 7
// keeps it from lighting. Day 2 is still lit through row 2002, which shows that one bad row does
// not stop the rest of its group.
TEST_F(SevenDayTest, BadRowsGiveNoDotAndLogOnce) {
  dayNumber = 2;
  Activity(R"({"progress":{"55":10}})");
  core::LogSink::Capture capture;
  pn.Call("RefreshSevenDayRedDots");
  // The second call is there for the log count: the same bad row is met again and must not produce
  // a second line.
  pn.Call("RefreshSevenDayRedDots");
  // Row 2004 has typeIndex 7: no flag outside the four type indexes.
  for (const auto& w : writes) EXPECT_EQ(w.find("_7="), std::string::npos) << w;
  EXPECT_EQ(Bool("KaiSevenDayReddot_Day2"), 1);
  size_t typeIndexLines = 0;
  // The comparison yields a bool, which adds 1 for each captured line that mentions the bad index.
  for (const auto& t : capture.Texts()) typeIndexLines += t.find("typeIndex 7") != std::string::npos;
  EXPECT_EQ(typeIndexLines, 1u);

  // Without the activity record nothing is written.
  global.SetObject(store::HuoDongRecord, Value());
  // Unlike the server-opening refresh, this one leaves its panel alone when there is no record,
  // although the panel is shown.
  Clear();
  host.shown = {"PanelSevenDayEvent"};
  pn.Call("RefreshSevenDayRedDots");
  EXPECT_TRUE(writes.empty());
  EXPECT_TRUE(host.calls.empty());
}

// Checks the order of the 26 computations and what each is handed. Recorders take their place, so
// the test depends on no computation's own logic, and a kind added, dropped or moved in the run
// has to be mirrored in the kinds list.
TEST_F(EventsTest, ActivityKindsRunInOrderWithTheirArguments) {
  pn.Call("RefreshActivityRedDots");
  EXPECT_TRUE(host.calls.empty()) << "no activity record: nothing runs";

  Activity(R"({"progress":{}})");
  host.shown = {"PanelHuoDongSystem", "ActivityBarPanel", "PanelHeroVote"};
  // Each computation is replaced by a recorder of its name and arguments.
  const std::vector<std::pair<std::string, int>> kinds = {{"RefreshCumulativeChargeRedDot", 2},
                                                          {"RefreshCumulativeSpendRedDot", 2},
                                                          {"RefreshSingleChargeRedDot", 2},
                                                          {"RefreshDailyChargeGiftRedDot", 2},
                                                          {"RefreshVipGiftActivityRedDot", 2},
                                                          {"RefreshDailyDiscountRedDots", 2},
                                                          {"RefreshGrowthFundRedDot", 2},
                                                          {"RefreshLoginDaysRedDot", 2},
                                                          {"RefreshDungeonDropNewMark", 2},
                                                          {"RefreshArenaDoubleRewardNewMark", 2},
                                                          {"RefreshArenaChallengeEventRedDot", 2},
                                                          {"RefreshNormalDungeonEventRedDot", 2},
                                                          {"RefreshEliteDungeonEventRedDot", 2},
                                                          {"RefreshDungeonDoubleRewardNewMark", 2},
                                                          {"RefreshDungeonDoubleExpNewMark", 2},
                                                          {"RefreshEliteDungeonDoubleRewardNewMark", 2},
                                                          {"RefreshEliteDungeonDoubleExpNewMark", 2},
                                                          {"RefreshStaminaBuyEventRedDot", 2},
                                                          {"RefreshAlchemyEventRedDot", 2},
                                                          {"RefreshStaminaSpendEventRedDot", 2},
                                                          {"RefreshServerFundRedDot", 2},
                                                          {"RefreshTargetRaceRedDot", 1},
                                                          {"RefreshActivityKind35RedDot", 2},
                                                          {"RefreshInvestPlanRedDot", 2},
                                                          {"RefreshActivityKind38RedDot", 2},
                                                          {"RefreshLotteryRewardEventRedDot", 2}};
  std::vector<std::string> ran;
  for (const auto& [name, count] : kinds) {
    // A plain copy, because C++17 does not let a lambda capture a structured binding, and each
    // recorder needs a name of its own that outlives the loop step.
    const std::string op = name;
    // The recorder takes as many parameters as the computation it replaces.
    // RefreshTargetRaceRedDot receives the record alone, the others a second argument as well.
    if (count == 1) {
      pn.RegisterOperation(
          op, [&ran, op](const Value& record) { ran.push_back(op + (net::AsRecord(record) ? " record" : " -")); });
    } else {
      // The second argument is either the key prefix as a string or the account as a record. It is
      // noted as text or as "account", with "-" for anything else, so a wrong kind of argument
      // shows up in the comparison.
      pn.RegisterOperation(op, [&ran, op](const Value& record, const Value& extra) {
        ran.push_back(op + (net::AsRecord(record) ? " record " : " - ") +
                      (extra.IsString()       ? extra.AsString()
                       : net::AsRecord(extra) ? "account"
                                              : "-"));
      });
    }
  }
  day = 100;
  // The stored day equals the current one, which marks the activity panel as already looked at
  // today.
  prefs = {{"55_7_Once_HuoDong", 100}};
  pn.Call("RefreshActivityRedDots");
  // Fatal on purpose: the loop below indexes ran by position and would read past its end if a
  // computation had not run.
  ASSERT_EQ(ran.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    const std::string& name = kinds[i].first;
    // These three get the account instead of the "55_7" prefix.
    const bool account = name == "RefreshActivityKind35RedDot" || name == "RefreshInvestPlanRedDot" ||
                         name == "RefreshActivityKind38RedDot";
    const std::string expected = name + (kinds[i].second == 1 ? " record"
                                         : account            ? " record account"
                                                              : " record 55_7");
    EXPECT_EQ(ran[i], expected) << i;
  }
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"PanelHuoDongSystem.Refresh/0", "ActivityBarPanel.RefreshActivityDot/0",
                                      "PanelHeroVote.RefreshRewardRowMarks/0"}));
  EXPECT_EQ(Bool(reddot::activityOnceDot), -1) << "looked at today: not written";

  // A day later the stored 100 no longer matches, so the dot lights.
  day = 101;
  pn.Call("RefreshActivityRedDots");
  EXPECT_EQ(Bool(reddot::activityOnceDot), 1);
  // Lowered by hand before going back to the day that was looked at. If the refresh wrote a value
  // for a viewed day this could not show a 0 being written, but together with the -1 above it
  // shows the flag is left as it was.
  pn.SetBool(reddot::activityOnceDot, false);
  day = 100;
  pn.Call("RefreshActivityRedDots");
  EXPECT_EQ(Bool(reddot::activityOnceDot), 0) << "this computation never lowers it";
}

}  // namespace

namespace {

using namespace reddottest;

// The count goes by calendar days, not by elapsed 24 hour spans. An account made exactly at
// midnight, 78400 s ago, is on day 1, and one made a second earlier is already on day 2. Six full
// days before that midnight gives day 7, so the first day counts as 1 and 0 is left to mean that
// there is no account or creation time.
TEST_F(RedDotTest, AccountDayNumberCountsCalendarDaysInTheServerZone) {
  EXPECT_EQ(pn.Call("GetAccountDayNumber").ToInt32().value(), 0) << "no account";
  Account("{}");
  EXPECT_EQ(pn.Call("GetAccountDayNumber").ToInt32().value(), 0) << "no creation time";
  // Now (1000000) is 21:46:40 in UTC+8; that day began 78400 s earlier.
  struct Case {
    int64_t created;
    int day;
  } cases[] = {{1000000, 1}, {1000000 - 78400, 1}, {1000000 - 78401, 2}, {1000000 - 78400 - 86400 * 6, 7}};
  for (const auto& c : cases) {
    Account(R"({"createTime":)" + std::to_string(c.created) + "}");
    EXPECT_EQ(pn.Call("GetAccountDayNumber").ToInt32().value(), c.day) << c.created;
  }
}

}  // namespace
