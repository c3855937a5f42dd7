// The activity system's per-kind dots: type flags from the entry-state rule for every checked kind, discount day
// flags, the target race's flags and the new marks of activity instances.
#include "engine/PreferenceStore.h"
#include "game/rules/ActivityRules.h"
#include "tests/game/home/RedDotTest.h"

namespace {

using namespace reddottest;

constexpr const char* kRewards =
    "id,Type,rank,finishValue,maskFlag,discounts\n"
    "101,1,3,100,1,\n102,1,3,300,2,\n"
    "201,2,1,100,1,\n1501,15,1,100,1,\n1601,16,1,100,1,\n1701,17,1,100,1,\n2201,22,1,100,1,\n2301,23,1,100,1,\n"
    "2401,24,1,100,1,\n"
    "301,3,1,1,1,\n"
    "401,4,1,1,1,\n402,4,1,1,2,\n403,4,1,1,3,\n404,4,1,1,4,\n405,4,1,1,5,\n406,4,1,0,6,\n"
    "501,5,1,0,1,\n505,5,1,0,5,\n"
    "601,6,1,10|20,1,\n602,6,1,10|20,2,\n603,6,1,10|20,3,\n"
    "701,7,1,10,1,\n"
    "801,8,1,50,1,\n"
    "1201,12,1,3,1,2\n"
    "3501,35,1,60,1,\n"
    "3601,36,1,0,1,\n3602,36,1,0,2,\n"
    "3801,38,1,5,1,\n"
    "3901,39,1,5,1,\n3902,39,1,7,101,\n3903,39,1,1,100,\n";

class ActivityDotsTest : public RedDotTest {
 protected:
  void SetUp() override {
    RedDotTest::SetUp();
    engine::Prefs::Close();
    global.gServerId = 7;
    Table("ST_HuoDongSystemReward", kRewards, "id");
  }
  void TearDown() override {
    engine::Prefs::Close();
    RedDotTest::TearDown();
  }
  // Runs one check on the record; the account is stored first (empty text: no account).
  void Run(std::string_view op, std::string_view activity, std::string_view account) {
    if (account.empty())
      global.SetObject(store::AccountRecord, Value());
    else
      Account(account);
    Store(store::HuoDongRecord, activity);
    pn.Call(op, {global.GetObject(store::HuoDongRecord, Value()), Value(std::string("55_7"))});
  }
};

TEST_F(ActivityDotsTest, TypeFlagsFollowTheEntryStateOfEachKind) {
  const std::string now1 = std::to_string(now - 1), now86401 = std::to_string(now - 86401);
  struct Case {
    const char* op;
    int kind;
    std::string activity;
    std::string account;
    int flag;
  } cases[] = {
      // Progress equal to the target qualifies; a claimed bit does not; no list gives false.
      {"RefreshCumulativeChargeRedDot", 1, R"({"activityRewards1":[101,102],"activityProgress1":{"1":100}})", "{}", 1},
      {"RefreshCumulativeChargeRedDot", 1, R"({"activityRewards1":[101,102],"activityProgress1":{"1":300,"2":6}})",
       "{}", 0},
      {"RefreshCumulativeChargeRedDot", 1, R"({"activityProgress1":{"1":300}})", "{}", 0},
      // Kind 3 counts times earned against times claimed.
      {"RefreshSingleChargeRedDot", 3, R"({"activityRewards3":[301],"activityProgress3":{"1":2,"2":1}})", "{}", 1},
      {"RefreshSingleChargeRedDot", 3, R"({"activityRewards3":[301],"activityProgress3":{"1":2,"2":2}})", "{}", 0},
      {"RefreshSingleChargeRedDot", 3, R"({"activityRewards3":[],"activityProgress3":{"1":2}})", "{}", 0},
      // Kind 4: five days recharged open the bonus day 6.
      {"RefreshDailyChargeGiftRedDot", 4,
       R"({"activityRewards4":[401,402,403,404,405,406],"activityProgress4":{"1":5,"2":62}})", "{}", 1},
      {"RefreshDailyChargeGiftRedDot", 4,
       R"({"activityRewards4":[401,402,403,404,405,406],"activityProgress4":{"1":5,"2":126}})", "{}", 0},
      {"RefreshDailyChargeGiftRedDot", 4,
       R"({"activityRewards4":[401,402,403,404,405,406],"activityProgress4":{"1":4,"2":30}})", "{}", 0},
      // Kind 5: a tier opens at VIP maskFlag - 1.
      {"RefreshVipGiftActivityRedDot", 5, R"({"activityRewards5":[501,505],"activityProgress5":{"1":2}})",
       R"({"UID":55,"vip":4})", 1},
      {"RefreshVipGiftActivityRedDot", 5, R"({"activityRewards5":[501,505],"activityProgress5":{"1":2}})",
       R"({"UID":55,"vip":3})", 0},
      // Kind 7: not bought, the dot is VIP above 1; bought, the level against the entries.
      {"RefreshGrowthFundRedDot", 7, R"({"activityRewards7":[701]})", R"({"UID":55,"vip":2,"LV":1})", 1},
      {"RefreshGrowthFundRedDot", 7, R"({"activityRewards7":[701]})", R"({"UID":55,"vip":1,"LV":30})", 0},
      {"RefreshGrowthFundRedDot", 7, R"({"activityRewards7":[701]})", R"({"UID":55,"LV":10,"values":{"39":1}})", 1},
      {"RefreshGrowthFundRedDot", 7, R"({"activityRewards7":[701]})", R"({"UID":55,"vip":5,"LV":9,"values":{"39":1}})",
       0},
      {"RefreshServerFundRedDot", 8, R"({"activityRewards8":[801],"serverFundBuyers":50})", "{}", 1},
      {"RefreshServerFundRedDot", 8, R"({"activityRewards8":[801],"serverFundBuyers":49})", "{}", 0},
      // Kind 12 needs the entry's VIP level too.
      {"RefreshLoginDaysRedDot", 12, R"({"activityRewards12":[1201],"activityProgress12":{"1":3}})",
       R"({"UID":55,"vip":2})", 1},
      {"RefreshLoginDaysRedDot", 12, R"({"activityRewards12":[1201],"activityProgress12":{"1":3}})",
       R"({"UID":55,"vip":1})", 0},
      {"RefreshActivityKind35RedDot", 35, R"({"activity35":3501})", R"({"UID":55,"chargeToday":{"100":60}})", 1},
      {"RefreshActivityKind35RedDot", 35, R"({"activity35":3501})", R"({"UID":55,"chargeToday":{"100":60,"101":2}})",
       0},
      {"RefreshActivityKind35RedDot", 35, R"({"activity35":0})", R"({"UID":55,"chargeToday":{"100":60}})", 0},
      // Kind 36: day 1 from the first second after the purchase, day 2 after 86401 s.
      {"RefreshInvestPlanRedDot", 36, R"({"activityRewards36":[3601,3602]})",
       R"({"UID":55,"values":{"68":)" + now1 + "}}", 1},
      {"RefreshInvestPlanRedDot", 36, R"({"activityRewards36":[3601,3602]})",
       R"({"UID":55,"values":{"68":)" + now1 + R"(,"69":2}})", 0},
      {"RefreshInvestPlanRedDot", 36, R"({"activityRewards36":[3601,3602]})",
       R"({"UID":55,"values":{"68":)" + now86401 + R"(,"69":2}})", 1},
      {"RefreshInvestPlanRedDot", 36, R"({"activityRewards36":[3601,3602]})", R"({"UID":55,"values":{"68":0}})", 0},
      {"RefreshActivityKind38RedDot", 38, R"({"activityRewards38":[3801]})", R"({"UID":55,"values":{"70":5}})", 1},
      {"RefreshActivityKind38RedDot", 38, R"({"activityRewards38":[3801]})", R"({"UID":55,"values":{"70":5,"71":2}})",
       0},
      // Kind 39's second stage: bit maskFlag - 100 of entry "4".
      {"RefreshLotteryRewardEventRedDot", 39, R"({"activityRewards39":[3901,3902],"activityProgress39":{"1":4,"3":7}})",
       "{}", 1},
      {"RefreshLotteryRewardEventRedDot", 39,
       R"({"activityRewards39":[3901,3902],"activityProgress39":{"1":4,"3":7,"4":2}})", "{}", 0},
  };
  for (const Case& c : cases) {
    Clear();
    Run(c.op, c.activity, c.account);
    EXPECT_EQ(Bool("HuoDongSystem_Reddot_Type_" + std::to_string(c.kind)), c.flag)
        << c.op << " " << c.activity << " " << c.account;
  }
  // Without an account the today-recharge flag keeps what it had.
  pn.SetBool("HuoDongSystem_Reddot_Type_35", true);
  Run("RefreshActivityKind35RedDot", R"({"activity35":3501})", "");
  EXPECT_EQ(Bool("HuoDongSystem_Reddot_Type_35"), 1);
}

// The other progress checks are kind 1's over their own fields, each keeping its instance's new mark; the event
// kinds' checks keep only the new mark and never write a type flag.
TEST_F(ActivityDotsTest, TheOtherProgressKindsAndTheMarkOnlyKinds) {
  namespace act = game::rules::activity;
  struct Check {
    const char* op;
    int kind;
  } progress[] = {{"RefreshCumulativeSpendRedDot", 2},     {"RefreshArenaChallengeEventRedDot", 15},
                  {"RefreshNormalDungeonEventRedDot", 16}, {"RefreshEliteDungeonEventRedDot", 17},
                  {"RefreshStaminaSpendEventRedDot", 22},  {"RefreshAlchemyEventRedDot", 23},
                  {"RefreshStaminaBuyEventRedDot", 24}};
  for (const Check& c : progress) {
    const act::KindInfo* info = act::FindKind(c.kind);
    ASSERT_NE(info, nullptr) << c.kind;
    auto flag = [&](std::string_view progressMap) {
      Run(c.op,
          "{\"" + std::string(info->period) + R"(":{"0":1000},")" + std::string(info->rewards) + "\":[" +
              std::to_string(c.kind * 100 + 1) + "],\"" + std::string(info->progress) +
              "\":" + std::string(progressMap) + "}",
          R"({"UID":55})");
      return Bool("HuoDongSystem_Reddot_Type_" + std::to_string(c.kind));
    };
    EXPECT_EQ(flag(R"({"1":100})"), 1) << c.op << ": reached exactly";
    EXPECT_EQ(flag(R"({"1":99})"), 0) << c.op << ": below";
    EXPECT_EQ(flag(R"({"1":500,"2":2})"), 0) << c.op << ": claimed";
    EXPECT_EQ(Bool("55_7_" + std::string(info->word) + "_1000"), 1) << c.op << ": its new mark";
  }
  const Check marks[] = {{"RefreshDungeonDropNewMark", 13},
                         {"RefreshArenaDoubleRewardNewMark", 14},
                         {"RefreshDungeonDoubleRewardNewMark", 18},
                         {"RefreshDungeonDoubleExpNewMark", 19},
                         {"RefreshEliteDungeonDoubleRewardNewMark", 20},
                         {"RefreshEliteDungeonDoubleExpNewMark", 21}};
  for (const Check& c : marks) {
    const act::KindInfo* info = act::FindKind(c.kind);
    ASSERT_NE(info, nullptr) << c.kind;
    Run(c.op,
        "{\"" + std::string(info->period) + R"(":{"0":2000},")" + std::string(info->rewards) +
            "\":" + std::to_string(c.kind * 100 + 1) + "}",
        R"({"UID":55})");
    EXPECT_EQ(Bool("55_7_" + std::string(info->word) + "_2000"), 1) << c.op << ": its new mark";
    EXPECT_EQ(Bool("HuoDongSystem_Reddot_Type_" + std::to_string(c.kind)), -1) << c.op << ": no type flag";
  }
}

TEST_F(ActivityDotsTest, AStageOfMaskFlag100IsLoggedOnceAndNeverLit) {
  core::LogSink::Capture capture;
  for (int i = 0; i < 2; ++i)
    Run("RefreshLotteryRewardEventRedDot", R"({"activityRewards39":[3903],"activityProgress39":{"1":9,"3":9}})", "{}");
  EXPECT_EQ(Bool("HuoDongSystem_Reddot_Type_39"), 0);
  size_t lines = 0;
  for (const auto& t : capture.Texts()) lines += t.find("maskFlag 100") != std::string::npos;
  EXPECT_EQ(lines, 1u);
}

TEST_F(ActivityDotsTest, DiscountDaysLightUntilBothPacksAreBoughtAndANewDayIsSeenOnce) {
  struct Case {
    int64_t elapsed;
    int bought;
    std::vector<int> days;  // flags of days 1, 2, 3
    int newDay;             // the new-day flag after the pass (cleared before it)
  } cases[] = {
      {86400, 0, {1, 0, 0}, 1},      // day 1
      {86400, 0, {1, 0, 0}, 0},      // the same day again: not new
      {86401, 6, {0, 1, 0}, 1},      // day 2; day 1's two packs bought
      {86401 * 2, 2, {1, 1, 1}, 1},  // day 3; one pack of day 1 bought: not sold out
  };
  Account(R"({"UID":55})");
  for (const Case& c : cases) {
    pn.SetBool("_Is066", false);
    Store(store::HuoDongRecord, R"({"activityRewards6":[601,602,603],"discountCycleStart":{"0":)" +
                                    std::to_string(now - c.elapsed) + R"(},"activityProgress6":{"1":)" +
                                    std::to_string(c.bought) + "}}");
    pn.Call("RefreshDailyDiscountRedDots", {global.GetObject(store::HuoDongRecord, Value()), Value(std::string("p"))});
    for (int d = 1; d <= 3; ++d)
      EXPECT_EQ(Bool("_CD9p" + std::to_string(d)), c.days[d - 1]) << c.elapsed << " day " << d;
    EXPECT_EQ(Bool("_Is066"), c.newDay) << c.elapsed;
  }
  // No cycle start: day 0, every day dark.
  Store(store::HuoDongRecord, R"({"activityRewards6":[601,602,603]})");
  pn.Call("RefreshDailyDiscountRedDots", {global.GetObject(store::HuoDongRecord, Value()), Value(std::string("p"))});
  for (int d = 1; d <= 3; ++d) EXPECT_EQ(Bool("_CD9p" + std::to_string(d)), 0) << d;
}

TEST_F(ActivityDotsTest, AnInstanceIsNewUntilOpenedAndANewStartIsNewAgain) {
  Account(R"({"UID":55})");
  auto pass = [&](int64_t start) {
    Run("RefreshCumulativeChargeRedDot",
        R"({"activityPeriod1":{"0":)" + std::to_string(start) + R"(,"1":99999999},"activityRewards1":[101]})",
        R"({"UID":55})");
  };
  pass(1000);
  EXPECT_EQ(Bool("55_7_LeiJiChongZhi_1000"), 1);
  EXPECT_EQ(engine::Prefs::GetString("55_7_LeiJiChongZhi"), "55_7_LeiJiChongZhi_1000");
  EXPECT_EQ(engine::Prefs::GetInt("55_7_LeiJiChongZhi_1000", -1), 1);
  pass(1000);
  EXPECT_EQ(Bool("55_7_LeiJiChongZhi_1000"), 1) << "still unopened";
  // The tab's click writes 0 under the instance: the next pass keeps it off.
  engine::Prefs::SetInt("55_7_LeiJiChongZhi_1000", 0);
  pass(1000);
  EXPECT_EQ(Bool("55_7_LeiJiChongZhi_1000"), 0);
  // A new start forgets the old instance and is new again.
  pass(2000);
  EXPECT_EQ(Bool("55_7_LeiJiChongZhi_2000"), 1);
  EXPECT_FALSE(engine::Prefs::HasKey("55_7_LeiJiChongZhi_1000"));
  // Kinds without a period keep the instance "0"; kinds without a word keep no mark.
  Run("RefreshGrowthFundRedDot", R"({"activityRewards7":[701]})", R"({"UID":55})");
  EXPECT_EQ(Bool("55_7_ChengZhangJiJin_0"), 1);
  Run("RefreshInvestPlanRedDot", R"({"activityRewards36":[3601]})", R"({"UID":55})");
  EXPECT_FALSE(engine::Prefs::HasKey("55_7__0"));
}

TEST_F(ActivityDotsTest, TargetRaceFlagsAndTheRankingRequest) {
  struct Case {
    const char* race;
    int running, tier, refresh;  // refresh: the global int written (-1: not written)
  } cases[] = {
      {R"({"29":3,"5":2})", 1, 1, 1},         // race 3: tier 1 reached, not claimed
      {R"({"29":3,"5":2,"6":2})", 1, 0, -1},  // claimed; the same race asks for nothing
      {R"({"29":3,"5":16})", 1, 0, -1},       // bit 4 is no tier
      {R"({"29":15})", 1, 0, 1},              // no race 15
      {R"({"29":0})", 0, 0, 1},
  };
  for (const Case& c : cases) {
    global.SetInt("_r7wR", -1);
    Store(store::HuoDongRecord, std::string(R"({"targetRace":)") + c.race + "}");
    pn.Call("RefreshTargetRaceRedDot", {global.GetObject(store::HuoDongRecord, Value())});
    EXPECT_EQ(Bool("_uNIv"), c.running) << c.race;
    EXPECT_EQ(Bool("_JuhZ"), c.tier) << c.race;
    EXPECT_EQ(global.GetInt("_r7wR", -1), c.refresh) << c.race;
  }
}

}  // namespace
