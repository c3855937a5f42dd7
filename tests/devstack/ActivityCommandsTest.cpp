// The stack's activities: the schedule fills the player's activity record by the world clock, and each claim or
// purchase is judged from the stack's own records; every refusal leaves the world as it was.
#include <sqlite3.h>

#include "devstack/ActivityCommands.h"
#include "devstack/HomeCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/StageRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using devstacktest::CommandFixture;
using devstacktest::Value;
namespace kind = devstack::kind;

constexpr int64_t kDay = 86400;

class ActivityCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    devstack::RegisterActivityCommands(table, tables.value(), [this] { return now; });
    start = now - 10;
    Schedule(1, start, start + 7 * kDay, {101, 102, 103});
    Schedule(5, start, start + 7 * kDay, {501, 502, 503, 504, 505, 506});
    Schedule(6, start, start + 7 * kDay, {601, 602, 603, 604, 605, 606, 607});
    Schedule(12, start, start + 7 * kDay, {1201, 1202, 1203, 1204, 1205, 1206, 1207});
    Schedule(13, start - 10 * kDay, start - kDay, {1301});  // ended before today
    Schedule(35, start, start + 7 * kDay, {3501});
    Schedule(36, start, start + 30 * kDay, {3601, 3602, 3603});
  }
  void Schedule(int32_t k, int64_t from, int64_t to, std::vector<int32_t> ids) {
    ASSERT_TRUE(devstack::AddActivityInstance(*world, {k, from, to, std::move(ids)}));
  }
  Value Activity() { return world->Record(player, kind::HuoDong).value(); }
  // A claim's refusal code (0: claimed), the reply's rewards in `items`.
  int Claim(int id, int position = 0, std::vector<int>* items = nullptr) {
    int ret = 0;
    Value reply = RunFor(
        R"({"func":3401,"HuoDongId":)" + std::to_string(id) + R"(,"HuoDongPos":)" + std::to_string(position) + "}",
        3400, &ret);
    if (items && !reply.IsNull()) *items = Ints(reply, "reward_items");
    return ret;
  }
  int64_t now = 1'800'000'000;
  int64_t start = 0;
};

TEST_F(ActivityCommandsTest, TheScheduleFillsTheRecordByTheClock) {
  Run(R"({"func":3403})");
  Value a = Activity();
  EXPECT_EQ(Ints(a, "activityRewards1"), (std::vector<int>{101, 102, 103}));
  EXPECT_EQ(EntryOf(a, "activityPeriod1", "0"), start);
  EXPECT_EQ(EntryOf(a, "activityPeriod1", "1"), start + 7 * kDay);
  EXPECT_EQ(Int(a, "activity35"), 3501);
  EXPECT_EQ(EntryOf(a, "_X_4V", "0"), start) << "today's recharge names its instance for the tab's new mark";
  EXPECT_EQ(Int(a, "activity13"), 0) << "an ended instance lists nothing";
  EXPECT_EQ(EntryOf(a, "discountCycleStart", "0"), start);
  EXPECT_EQ(EntryOf(a, "activityProgress12", "1"), 1) << "today's login counts";
  EXPECT_TRUE(Ints(a, "activityRewards2").empty()) << "kinds without an instance list nothing";
  // Past its end the instance lists nothing.
  now = start + 7 * kDay;
  Run(R"({"func":3403})");
  EXPECT_TRUE(Ints(Activity(), "activityRewards1").empty());
}

TEST_F(ActivityCommandsTest, RefusalsLeaveTheWorldAsItWas) {
  Account(R"({"vip":4,"gmoney":1000,"gmoneyFree":0})");
  Run(R"({"func":3403})");
  ASSERT_EQ(Claim(601, 0), 0) << "day 1's first pack";
  sqlite3_exec(world->Database(), "INSERT INTO activity_stock(reward, position, sold) VALUES(601, 1, 50)", nullptr,
               nullptr, nullptr);
  struct Case {
    const char* what;
    int id, position;
    int ret;
  } cases[] = {
      {"an id in no table row", 99999, 0, devstack::kRetActivityNotRunning},
      {"an entry of a kind that is not running", 201, 0, devstack::kRetActivityNotRunning},
      {"an ended instance", 1301, 0, devstack::kRetActivityNotRunning},
      {"an unreached entry", 101, 0, devstack::kRetActivityNotReached},
      {"a claimed pack", 601, 0, devstack::kRetActivityClaimed},
      {"a day not reached", 602, 0, devstack::kRetActivityNotReached},
      {"the second pack at VIP 4", 601, 1, devstack::kRetActivityVipTooLow},
      {"a position the day has not", 601, 2, devstack::kRetActivityBadPosition},
      {"a VIP pack above the player's VIP", 506, 0, devstack::kRetActivityVipTooLow},
      {"a plan not bought", 3601, 0, devstack::kRetActivityNotReached},
      {"today's recharge not reached", 3501, 0, devstack::kRetActivityNotReached},
  };
  for (const Case& c : cases) {
    const std::string before = Snapshot({kind::HuoDong});
    EXPECT_EQ(Claim(c.id, c.position), c.ret) << c.what;
    EXPECT_EQ(Snapshot({kind::HuoDong}), before) << c.what;
  }
  Account(R"({"vip":5})");
  const std::string before = Snapshot({kind::HuoDong});
  EXPECT_EQ(Claim(601, 1), devstack::kRetActivitySoldOut) << "no stock left";
  EXPECT_EQ(Snapshot({kind::HuoDong}), before);
  Account(R"({"gmoney":10})");
  const std::string poor = Snapshot({kind::HuoDong});
  EXPECT_EQ(Claim(505, 0), devstack::kRetActivityDiamonds);
  EXPECT_EQ(Snapshot({kind::HuoDong}), poor);
}

TEST_F(ActivityCommandsTest, PacksArePaidInDiamondsAndClaimsSetTheirBits) {
  Account(R"({"vip":5,"gmoney":500,"gmoneyFree":0})");
  std::vector<int> items;
  ASSERT_EQ(Claim(601, 1, &items), 0);
  EXPECT_EQ(items, (std::vector<int>{3802}));
  EXPECT_EQ(Int(Stored(), "gmoney"), 440) << "the second pack's price";
  EXPECT_EQ(EntryOf(Activity(), "activityProgress6", "1"), 1 << 2) << "bit 2d - 1 + position";
  ASSERT_EQ(Claim(505, 0), 0) << "VIP 5 reaches tier 5";
  EXPECT_EQ(Int(Stored(), "gmoney"), 340);
  EXPECT_EQ(Claim(505, 0), devstack::kRetActivityClaimed);
  // The charged amount since the instance began.
  Merge(kind::Account, R"({"values":{"106":300}})");
  ASSERT_EQ(Claim(101), 0);
  ASSERT_EQ(Claim(102), 0);
  EXPECT_EQ(Claim(103), devstack::kRetActivityNotReached);
  EXPECT_EQ(EntryOf(Activity(), "activityProgress1", "2"), 6);
  // The daily discount's stock: two counts a day, the bought one less.
  Value counts = RunFor(R"({"func":3404})", 3400);
  const std::vector<int> left = Ints(counts, "MeiRiZheKouNums");
  ASSERT_EQ(left.size(), 14u);
  EXPECT_EQ(left[0], devstack::kDiscountStock);
  EXPECT_EQ(left[1], devstack::kDiscountStock - 1);
  EXPECT_EQ(Int(counts, "isNewOpen"), 1);
}

TEST_F(ActivityCommandsTest, DaysMoveWithTheClock) {
  // Login days: one a game day; claim-all takes every reached entry, then has nothing left.
  for (int d = 0; d < 3; ++d) {
    Run(R"({"func":3403})");
    now += kDay;
  }
  now -= kDay;
  Value all = RunFor(R"({"func":3406,"HuoDongType":12})", 3400);
  EXPECT_EQ(Int(all, "subFunc"), 3407);
  EXPECT_EQ(Ints(all, "reward_items").size(), 6u) << "three days of two rewards";
  int ret = 0;
  RunFor(R"({"func":3406,"HuoDongType":12})", 3400, &ret);
  EXPECT_EQ(ret, devstack::kRetActivityNothing);
  // The plan: day 1 at once, day 2 only after 86401 s.
  Merge(kind::Account, R"({"values":{"68":)" + std::to_string(now - 1) + "}}");
  EXPECT_EQ(Claim(3601), 0);
  EXPECT_EQ(Claim(3602), devstack::kRetActivityNotReached);
  now += kDay;
  EXPECT_EQ(Claim(3602), 0);
  // Today's recharge claims once a game day; the next day starts from nothing.
  Merge(kind::Account, R"({"chargeToday":{"0":)" + std::to_string(game::rules::GameDay(now)) + R"(,"100":60}})");
  EXPECT_EQ(Claim(3501), 0);
  EXPECT_EQ(Claim(3501), devstack::kRetActivityClaimed);
  now += kDay;
  EXPECT_EQ(Claim(3501), devstack::kRetActivityNotReached);
  EXPECT_EQ(Nested("chargeToday", "100"), -999) << "started over";
  // The daily stamina spent starts each game day from nothing, its claims with it.
  Schedule(22, start, start + 7 * kDay, {2201, 2202, 2203});
  Run(R"({"func":3403})");
  Merge(kind::HuoDong,
        R"({"activityProgress22":{"1":30,"2":2,"5":)" + std::to_string(game::rules::GameDay(now)) + "}}");
  Run(R"({"func":3403})");
  EXPECT_EQ(EntryOf(Activity(), "activityProgress22", "1"), 30) << "the same day keeps its count";
  now += kDay;
  Run(R"({"func":3403})");
  EXPECT_EQ(EntryOf(Activity(), "activityProgress22", "1"), 0);
  EXPECT_EQ(EntryOf(Activity(), "activityProgress22", "2"), 0);
}

// The weekly welfare's days: claimed as {welfare id, day} against the pack the account holds, day by day from the
// week's first day since the opening; the stage-clear reward against the highest normal stage reached.
TEST_F(ActivityCommandsTest, WelfareDaysAndTheStageClearReward) {
  const int64_t open = world->OpenTime();
  now = open + 3 * kDay + 5;  // day 4 of the first week (1000)
  Run(R"({"func":3403})");
  EXPECT_EQ(Claim(1000, 1), devstack::kRetActivityWelfareNotBought) << "the pack is not held";
  Account(R"({"weekWelfare":{"1":1000,"2":0}})");
  struct Case {
    const char* what;
    int id, day, ret;
  } cases[] = {
      {"another week's id", 1001, 1, devstack::kRetActivityWelfareNotBought},
      {"day 0", 1000, 0, devstack::kRetActivityBadPosition},
      {"day 8", 1000, 8, devstack::kRetActivityBadPosition},
      {"a day to come", 1000, 5, devstack::kRetActivityNotReached},
      {"day 4", 1000, 4, 0},
      {"day 4 again", 1000, 4, devstack::kRetActivityClaimed},
      {"day 1", 1000, 1, 0},
  };
  for (const Case& c : cases) {
    const std::string before = Snapshot({kind::Account});
    EXPECT_EQ(Claim(c.id, c.day), c.ret) << c.what;
    if (c.ret != 0) {
      EXPECT_EQ(Snapshot({kind::Account}), before) << c.what;
    }
  }
  EXPECT_EQ(EntryOf(Stored(), "weekWelfare", "2"), (1 << 4) | (1 << 1));
  // Held into the next week (from day 8), the old week's days are gone; the new week's open one a day.
  now = open + 7 * kDay + 1;
  EXPECT_EQ(Claim(1000, 2), devstack::kRetActivityNotRunning);
  Account(R"({"weekWelfare":{"1":1001,"2":0}})");
  EXPECT_EQ(Claim(1001, 2), devstack::kRetActivityNotReached) << "day 2 of the second week on day 8";
  EXPECT_EQ(Claim(1001, 1), 0);
  now = open + 8 * kDay + 1;
  EXPECT_EQ(Claim(1001, 2), 0);
  EXPECT_EQ(Claim(1001, 3), devstack::kRetActivityNotReached);

  // The stage-clear reward is claimed once its target stage is reached, then no other is offered.
  Run(R"({"func":3403})");
  ASSERT_EQ(Int(Activity(), "stageClearReward"), 1);
  Merge(kind::Chapter, R"({"chapterId":1000,"normalStage":10015})");
  EXPECT_EQ(Claim(1), devstack::kRetActivityNotReached) << "stage 16 not reached";
  Merge(kind::Chapter, R"({"chapterId":1000,"normalStage":10016})");
  std::vector<int> items;
  ASSERT_EQ(Claim(1, 0, &items), 0);
  EXPECT_EQ(items, (std::vector<int>{1, 2201}));
  EXPECT_EQ(Nested("values", "44"), 1) << "the campaign's claimed mark";
  EXPECT_EQ(Int(Activity(), "stageClearReward"), 0) << "none left";
  EXPECT_EQ(Claim(1), devstack::kRetActivityNotRunning) << "claimed";
}

// Progress the stack counts from its own world: the diamonds a command takes (kind 2) and the stamina bought
// (kind 24), only while an instance of the kind runs.
TEST_F(ActivityCommandsTest, CommandsFeedTheRunningKindsProgress) {
  devstack::RegisterHomeCommands(table);
  Schedule(2, start, start + 7 * kDay, {201, 202});
  Schedule(24, start, start + 7 * kDay, {201});
  Account(R"({"LV":20,"vip":0,"gmoney":500,"gmoneyFree":0})");
  Run(R"({"func":3403})");
  Run(R"({"func":1901,"buyType":1,"buyCount":1})");
  const int spent = 500 - Int(Stored(), "gmoney");
  ASSERT_GT(spent, 0);
  EXPECT_EQ(EntryOf(Activity(), "activityProgress2", "1"), spent);
  EXPECT_EQ(EntryOf(Activity(), "activityProgress24", "1"), 1);
  // A refused purchase takes nothing and counts nothing.
  Account(R"({"gmoney":0})");
  Run(R"({"func":1901,"buyType":1,"buyCount":1})");
  EXPECT_EQ(EntryOf(Activity(), "activityProgress2", "1"), spent);
  EXPECT_EQ(EntryOf(Activity(), "activityProgress24", "1"), 1);
  // Past the instance's end nothing more is counted.
  now = start + 7 * kDay;
  Account(R"({"gmoney":500})");
  Run(R"({"func":1901,"buyType":1,"buyCount":1})");
  EXPECT_TRUE(Ints(Activity(), "activityRewards2").empty());
}

TEST_F(ActivityCommandsTest, ANewLotteryInstanceStartsItsDrawsAndClaimsAtNothing) {
  Schedule(38, start, start + kDay, {201});
  Schedule(38, start + 2 * kDay, start + 3 * kDay, {202});
  Run(R"({"func":3403})");
  auto listed = [this] { return EntryOf(world->Record(player, kind::Global).value(), "values", "28"); };
  EXPECT_EQ(listed(), 1) << "the server lists the kind while an instance runs";
  // Draws and a claim made during the first instance stay while it runs.
  Account(R"({"values":{"70":12,"71":2}})");
  Run(R"({"func":3403})");
  EXPECT_EQ(EntryOf(Stored(), "values", "70"), 12);
  EXPECT_EQ(EntryOf(Stored(), "values", "71"), 2);
  // Between the instances nothing runs; the old counts are only kept.
  now = start + kDay + 10;
  Run(R"({"func":3403})");
  EXPECT_EQ(EntryOf(Stored(), "values", "70"), 12);
  EXPECT_EQ(listed(), 0);
  // The next instance begins with no draws and nothing claimed.
  now = start + 2 * kDay + 10;
  Run(R"({"func":3403})");
  EXPECT_EQ(Ints(Activity(), "activityRewards38"), (std::vector<int>{202}));
  EXPECT_EQ(EntryOf(Stored(), "values", "70"), 0);
  EXPECT_EQ(EntryOf(Stored(), "values", "71"), 0);
}

}  // namespace
