// The stack's underground tower: the day's resets by VIP and their prices, a sweep started after a reset and ended
// once its 30 s a floor have passed, paying the floors once, and the score rewards; a refusal changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/Clock.h"
#include "devstack/CampaignModes.h"
#include "devstack/StageFights.h"
#include "game/rules/StoneRules.h"
#include "game/rules/TowerRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;
namespace tower = game::rules::tower;

// Each test sends JSON commands through Run and judges both the reply and the stored account.
// Members are built before SetUp runs, so the commands registered there already meet the manual
// clock, and time moves on when a test advances it.
class TowerTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // The tables must open before registration, since the tower is built on tables.value(). A
    // failed ASSERT here ends SetUp, and gtest then skips the test body.
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    devstack::RegisterCampaignModes(table, std::make_shared<devstack::Quests>(nullptr),
                                    std::make_shared<devstack::Tower>(tables.value()));
    // Known starting balances let later checks compare totals outright. Entry "33" is the highest
    // floor climbed: its 20 gives the sweep its length and its pay. Entry "26" starts at 15, so a
    // reset to 1 is visible.
    Account(R"({"vip":0,"gmoney":1000,"gmoneyFree":0,"money":0,"values":{"12":60,"26":15,"33":20}})");
  }
  int Result(const std::vector<Value>& replies, int subFunc) { return Int(Find(replies, 3300, subFunc), "result"); }
  // A refusal needs the expected result code and an unchanged snapshot. The snapshot is taken
  // before the command runs, so a partial write ahead of the refusal would show up as a
  // difference.
  void ExpectRefused(std::string_view command, int subFunc, int result) {
    const std::string before = Snapshot();
    EXPECT_EQ(Result(Run(command), subFunc), result) << command;
    EXPECT_EQ(Snapshot(), before) << command;
  }

  core::ManualWallClock clock{core::Ticks::FromUnixSeconds(1'800'000'000)};
  // Takes a reference to clock, so it must be declared after it; members are destroyed in reverse
  // order, which also ends this one first.
  core::WallClock::ScopedDefault useClock{clock};
};

TEST_F(TowerTest, ResetsArePricedAndLimitedByVip) {
  // The index is the number of resets already used today: none used is free, the second and third
  // cost 216 each, the fourth 432, and the price holds at 864 from the fifth on.
  struct Case {
    int32_t used, price;
  } prices[] = {{0, 0}, {1, 216}, {2, 216}, {3, 432}, {4, 864}, {9, 864}};
  for (const auto& p : prices) EXPECT_EQ(tower::ResetPrice(p.used), p.price) << p.used;
  struct Limit {
    int32_t vip, limit;
  } limits[] = {{0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {11, 3}, {12, 4}, {14, 4}, {15, 5}, {20, 5}};
  for (const auto& l : limits) EXPECT_EQ(tower::ResetLimit(l.vip), l.limit) << l.vip;
  // Thirty rows share one mask, starting at mask 29. Row 29 is bit 29 of mask 29, and row 30 moves
  // on to bit 0 of mask 30.
  EXPECT_EQ(tower::ScoreRewardBit(30), (std::pair<int32_t, int32_t>{30, 0}));
  EXPECT_EQ(tower::ScoreRewardBit(29), (std::pair<int32_t, int32_t>{29, 29}));

  auto reset = Run(R"({"func":3301})");
  ASSERT_EQ(Result(reset, 3302), 0);
  EXPECT_EQ(Nested("values", "26"), 1);
  EXPECT_EQ(Nested("buyToday", "26"), 1);
  EXPECT_EQ(Int(Stored(), "gmoney"), 1000);                             // the first is free
  ExpectRefused(R"({"func":3301})", 3302, devstack::kTowerResetLimit);  // VIP 0: one a day
  // Account changes just the fields it names, so the used reset and the 1000 gold remain. VIP 3
  // allows two resets, and the second costs 216.
  Account(R"({"vip":3})");
  ASSERT_EQ(Result(Run(R"({"func":3301})"), 3302), 0);
  EXPECT_EQ(Int(Stored(), "gmoney"), 1000 - 216);
  // VIP 6 raises the limit to three, so the refusal comes from the price of 216 against 100 gold
  // and not from the limit.
  Account(R"({"vip":6,"gmoney":100})");
  ExpectRefused(R"({"func":3301})", 3302, devstack::kTowerNoGold);
}

TEST_F(TowerTest, ASweepEndsOnceAfterThirtySecondsAFloor) {
  ExpectRefused(R"({"func":3303,"finished":0})", 3304, devstack::kTowerNoSweep);  // no reset today
  ASSERT_EQ(Result(Run(R"({"func":3301})"), 3302), 0);
  auto started = Run(R"({"func":3303,"finished":0})");
  ASSERT_EQ(Result(started, 3304), 0);
  EXPECT_EQ(Int(Find(started, 3300, 3304), "saodang"), 1'800'000'000);
  ExpectRefused(R"({"func":3303,"finished":0})", 3304, devstack::kTowerSweepRunning);
  // A reset in mid-sweep would change the floor the sweep is working from, so it is refused until
  // the sweep has ended.
  ExpectRefused(R"({"func":3301})", 3302, devstack::kTowerSweepRunning);
  // Twenty floors: 600 s.
  clock.AdvanceSeconds(599);
  ExpectRefused(R"({"func":3303,"finished":1})", 3304, devstack::kTowerSweepNotDone);
  // The 600th second itself counts as done, while 599 was still refused.
  clock.AdvanceSeconds(1);
  auto ended = Run(R"({"func":3303,"finished":1})");
  const Value reply = Find(ended, 3300, 3304);
  ASSERT_EQ(Int(reply, "result"), 0);
  EXPECT_EQ(Int(reply, "finished"), 1);
  // Each floor pays ten times its number: 10 * 210 = 2100 points. Coins go by 200 times the floor,
  // 42000 in all, and the second item count is one per floor.
  EXPECT_EQ(Int(reply, "score"), 10 * (20 * 21 / 2));  // floors 1 to 20
  EXPECT_EQ(Ints(reply, "itemCounts"), (std::vector<int>{200 * 210, 20}));
  EXPECT_EQ(Int(Stored(), "money"), 200 * 210);
  EXPECT_EQ(Int(Stored(), "undergroundPoints"), 2100);
  // The sweep leaves the current floor at the top one it paid for, up from the 1 set by the reset.
  EXPECT_EQ(Nested("values", "26"), 20);
  EXPECT_EQ(Nested("values", "27"), 0);
  // The same end again pays nothing.
  ExpectRefused(R"({"func":3303,"finished":1})", 3304, devstack::kTowerSweepNotDone);
  ExpectRefused(R"({"func":3303,"finished":7})", 3304, devstack::kTowerUnknown);
}

TEST_F(TowerTest, AScoreRewardIsClaimedOnceWhenReached) {
  Account(R"({"undergroundPoints":299})");
  ExpectRefused(R"({"func":3305,"score":300})", 3306, devstack::kTowerScoreNotReached);
  // 301 matches no reward row, so it is unknown rather than unreached, although the 299 points
  // fall short of it too.
  ExpectRefused(R"({"func":3305,"score":301})", 3306, devstack::kTowerUnknown);
  Account(R"({"undergroundPoints":300})");
  auto claimed = Run(R"({"func":3305,"score":300})");
  ASSERT_EQ(Result(claimed, 3306), 0);
  EXPECT_EQ(Ints(Find(claimed, 3300, 3306), "itemIds"), (std::vector<int>{2201, 3001, 1}));
  EXPECT_EQ(Int(Stored(), "money"), 10000);
  EXPECT_EQ(Int(Stored(), "gmoneyFree"), 20);
  // Bit 1 set gives 1 << 1 = 2, in the first mask as ScoreRewardBit places it.
  EXPECT_EQ(Int(Stored(), "Mask29"), 2);  // row 1's bit
  ExpectRefused(R"({"func":3305,"score":300})", 3306, devstack::kTowerRewardClaimed);
  // Nobody else climbed: the reply carries no recommendation; then the card of who climbed highest, not below
  // the floor asked.
  const Value none = Find(Run(R"({"func":3307,"iFloor":3})"), 3300, 3308);
  EXPECT_EQ(Int(none, "result"), 0);
  EXPECT_FALSE(none.AsMap().Contains("recommend"));
  // The asker's own record holds floor 20, yet gave no recommendation above, so these two other
  // players are needed to get a card.
  const int64_t low = world->PlayerFor("low").value(), high = world->PlayerFor("high").value();
  for (auto [who, floor] : {std::pair{low, 2}, std::pair{high, 9}}) {
    // The record is read, changed and saved whole, which keeps its other fields. The "values" map
    // is replaced outright, leaving floor "33" as its one entry.
    Value account = world->Record(who, devstack::kind::Account).value();
    account.AsMap().Set("nickName", Value(who == high ? "High" : "Low"));
    Value values = Value::MakeMap();
    values.AsMap().Set("33", Value(floor));
    account.AsMap().Set("values", values);
    ASSERT_TRUE(world->SaveRecord(who, devstack::kind::Account, account));
  }
  const Value card = *Find(Run(R"({"func":3307,"iFloor":3})"), 3300, 3308).AsMap().Get("recommend");
  EXPECT_EQ(card.AsMap().Get("nickName")->AsString(), "High");
  EXPECT_EQ(Ints(card, "cardGeneralIds"), (std::vector<int>{1003})) << "the line-up";
  EXPECT_EQ(Ints(card, "cardGeneralLevels").size(), 1u);
  // The best other climber stands at 9, below the 10 asked, and the asker's own 20 does not count.
  EXPECT_FALSE(Find(Run(R"({"func":3307,"iFloor":10})"), 3300, 3308).AsMap().Contains("recommend"));
}

TEST_F(TowerTest, TreasureSeizeResetsByVipAtTheirPriceStartAgainTheNextDay) {
  namespace stone = game::rules::stone;
  // Resets step up at VIP 5, 10 and 20. The next step is strictly above the current VIP until 20,
  // where it stays at 20.
  struct Case {
    int32_t vip, resets, nextVip;
  } cases[] = {{0, 0, 5}, {4, 0, 5}, {5, 1, 10}, {9, 1, 10}, {10, 2, 20}, {19, 2, 20}, {20, 3, 20}};
  for (const auto& c : cases) {
    EXPECT_EQ(stone::ResetsForVip(c.vip), c.resets) << c.vip;
    EXPECT_EQ(stone::NextResetVip(c.vip), c.nextVip) << c.vip;
  }
  EXPECT_EQ(stone::ResetPrice(1), 1200);
  const auto result = [&](const std::vector<Value>& replies) { return Int(Find(replies, 5300, 5317), "result"); };
  // Same contract as ExpectRefused, which cannot serve here because Result looks in family 3300
  // and this reply is in 5300.
  const auto refused = [&](int expected) {
    const std::string before = Snapshot();
    EXPECT_EQ(result(Run(R"({"func":5316})")), expected);
    EXPECT_EQ(Snapshot(), before);
  };
  refused(devstack::kStoneNoResetLeft);  // VIP 0
  Account(R"({"vip":12,"gmoney":2000})");
  ASSERT_EQ(result(Run(R"({"func":5316})")), 0);
  // The first reset costs 600 (2000 to 1400) and the second 1200 (1400 to 200).
  EXPECT_EQ(Int(Stored(), "gmoney"), 1400);
  ASSERT_EQ(result(Run(R"({"func":5316})")), 0);
  EXPECT_EQ(Int(Stored(), "gmoney"), 200);
  refused(devstack::kStoneNoResetLeft);  // two at VIP 12
  // The clock starts at 16:00 UTC+8, so eight hours land exactly on midnight there.
  clock.AdvanceSeconds(8 * 3600);        // the next game day
  refused(devstack::kStoneNoGold);       // 600 for the day's first, 200 held
  Account(R"({"gmoney":600})");
  ASSERT_EQ(result(Run(R"({"func":5316})")), 0);
  // The count is 1 and not 3: the two resets of the day before are no longer in it.
  EXPECT_EQ(Nested("values", "112"), 1);
}

}  // namespace
