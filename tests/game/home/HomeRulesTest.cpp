// Price and limit tables of the purchase and confirmation pop-ups, read from account records.
#include <gtest/gtest.h>

#include "core/Value.h"
#include "game/home/HomeRules.h"
#include "game/protocol/HomeKeys.h"
#include "net/DynNetObject.h"

namespace {

using core::Value;
using namespace game::home;

// Builds a record with just the keys the rules read: "buyToday" holds stamina purchases under "1"
// and coin purchases under "2", and "values" holds the stamina under "12". The arguments are all
// plain ints and coinsBought comes before staminaBought, so swapped counts still compile and fill
// the wrong key.
core::Ref<net::DynNetObject> Account(int level, int vip, int coinsBought, int staminaBought, int gmoney, int gmoneyFree,
                                     int stamina = 0) {
  Value record = Value::MakeMap();
  auto& m = record.AsMap();
  m.Set("LV", Value(level));
  m.Set("vip", Value(vip));
  m.Set("gmoney", Value(gmoney));
  m.Set("gmoneyFree", Value(gmoneyFree));
  Value bought = Value::MakeMap();
  bought.AsMap().Set("1", Value(staminaBought));
  bought.AsMap().Set("2", Value(coinsBought));
  m.Set("buyToday", bought);
  Value values = Value::MakeMap();
  values.AsMap().Set("12", Value(stamina));
  m.Set("values", values);
  return core::MakeRef<net::DynNetObject>(record);
}

// Rows pair the last count of one price with the first count of the next, so a bound moved by one
// fails: 9 bought still costs 10, 10 bought costs 20. The 500 row holds the price flat at 60 after
// the last bound.
TEST(BuyCoinsRules, PriceStepsAtEachBound) {
  struct Row {
    int bought, price;
  } rows[] = {{0, 10},  {9, 10},  {10, 20}, {19, 20}, {20, 30}, {39, 30},
              {40, 40}, {59, 40}, {60, 50}, {79, 50}, {80, 60}, {500, 60}};
  for (const auto& row : rows) EXPECT_EQ(BuyCoinsPrice(row.bought), row.price) << row.bought;
}

TEST(BuyCoinsRules, ValuesReadFromTheAccount) {
  // Level 20, VIP 3, 12 coin purchases, 30 + 5 diamonds. The day allows 40, so 40 - 12 = 28
  // remain; 12 falls in the 10 to 19 step, so the price is 20; both diamond balances count, giving
  // 35.
  auto a = Account(20, 3, 12, 0, 30, 5);
  BuyCoinsState s = ReadBuyCoins(a.get());
  EXPECT_EQ(s.dailyTotal, 40);
  EXPECT_EQ(s.remaining, 28);
  EXPECT_EQ(s.price, 20);
  EXPECT_EQ(s.diamonds, 35);
  EXPECT_EQ(s.coinsPerPurchase, 30800);
  EXPECT_EQ(s.vipValue, 16);
  // More bought than the day allows never shows a negative remainder.
  EXPECT_EQ(ReadBuyCoins(Account(20, 0, 25, 0, 0, 0).get()).remaining, 0);
  // No account: a fresh level-0 account's values, and the level refusal.
  BuyCoinsState none = ReadBuyCoins(nullptr);
  EXPECT_EQ(none.dailyTotal, 10);
  EXPECT_EQ(CheckBuyCoins(none, false, kDefaultVipCap), BuyOutcome::LevelTip);
}

// The level is checked first, then diamonds, then the remaining purchases; each row breaks one
// rule or two to fix that order. Buying ten differs from buying once only in the answer: a box
// instead of a tip, except for the level and at the VIP cap, where both give a tip. Ten also
// passes with 10 diamonds, the price of a single purchase.
TEST(BuyCoinsRules, RefusalsInOrderForOnceAndTen) {
  struct Row {
    const char* name;
    int level, vip, bought, diamonds;
    BuyOutcome once, ten;
  } rows[] = {
      {"level 9", 9, 0, 0, 1000, BuyOutcome::LevelTip, BuyOutcome::LevelTip},
      {"level 10 passes", 10, 0, 0, 1000, BuyOutcome::Send, BuyOutcome::Send},
      {"too few diamonds", 30, 0, 0, 9, BuyOutcome::NoDiamondTip, BuyOutcome::NoDiamondBox},
      {"exactly the price", 30, 0, 0, 10, BuyOutcome::Send, BuyOutcome::Send},
      {"vip 0 used up", 30, 0, 10, 1000, BuyOutcome::NoTimesTip, BuyOutcome::VipUpBox},
      {"vip 15 used up", 30, 15, 160, 1000, BuyOutcome::NoTimesTip, BuyOutcome::NoTimesTip},
      {"diamonds before times", 30, 0, 10, 5, BuyOutcome::NoDiamondTip, BuyOutcome::NoDiamondBox},
  };
  for (const auto& row : rows) {
    auto a = Account(row.level, row.vip, row.bought, 0, row.diamonds, 0);
    BuyCoinsState s = ReadBuyCoins(a.get());
    EXPECT_EQ(CheckBuyCoins(s, false, kDefaultVipCap), row.once) << row.name;
    EXPECT_EQ(CheckBuyCoins(s, true, kDefaultVipCap), row.ten) << row.name;
  }
}

TEST(BuyCoinsRules, CritMultiplier) {
  // A level 20 purchase brings 30800 coins, so a gain of 61600 is 61600 / 30800 = 2.
  EXPECT_EQ(BuyCoinsMultiplier(61600, 20), 2);
  EXPECT_EQ(BuyCoinsMultiplier(30800, 20), 1);
  // A broken level never divides by zero.
  EXPECT_EQ(BuyCoinsMultiplier(45600, -100), 2);
}

TEST(BuyStaminaRules, PriceStepsAndLimits) {
  struct Row {
    int bought, price;
  } rows[] = {{0, 50}, {3, 50}, {4, 100}, {5, 100}, {6, 150}, {8, 150}, {9, 200}, {13, 200}, {14, 250}, {99, 250}};
  for (const auto& row : rows) EXPECT_EQ(BuyStaminaPrice(row.bought), row.price) << row.bought;

  // The temporary account lives only until the end of this statement, so the state has to carry
  // its own values. With 4 of 4 purchases used and 1000 diamonds against a price of 100, the check
  // gets past the diamonds and stops at the limit.
  BuyStaminaState vip0 = ReadBuyStamina(Account(31, 0, 0, 4, 1000, 0, 119).get());
  EXPECT_EQ(vip0.dailyTotal, 4);
  EXPECT_EQ(vip0.remaining, 0);
  EXPECT_EQ(vip0.price, 100);
  EXPECT_EQ(vip0.staminaCap, 120);
  EXPECT_EQ(vip0.stamina, 119);
  EXPECT_EQ(CheckBuyStamina(vip0, kDefaultVipCap), BuyOutcome::VipUpBox);

  // Every case runs at level 1, so a level gate added to stamina would fail the first one. With no
  // purchases the price is 50, which puts 50 and 49 diamonds on either side of it.
  struct Case {
    const char* name;
    int vip, bought, diamonds;
    BuyOutcome outcome;
  } cases[] = {
      {"no level check", 0, 0, 50, BuyOutcome::Send},
      {"too few diamonds", 0, 0, 49, BuyOutcome::NoDiamondBox},
      {"no diamonds and none left: diamonds first", 0, 4, 0, BuyOutcome::NoDiamondBox},
      {"vip cap used up", 15, 19, 1000, BuyOutcome::NoTimesTip},
  };
  for (const auto& c : cases) {
    BuyStaminaState s = ReadBuyStamina(Account(1, c.vip, 0, c.bought, c.diamonds, 0).get());
    EXPECT_EQ(CheckBuyStamina(s, kDefaultVipCap), c.outcome) << c.name;
  }
}

TEST(BuyStaminaRules, SecondsToTheNextPoint) {
  // A fixed clock makes the countdown exact. The "13" entry under "times" is an end time, not a
  // duration: 1003725 - 1000000 leaves 3725 seconds.
  net::DynNetObject::SetNowProvider([] { return int64_t{1'000'000}; });
  auto a = Account(1, 0, 0, 0, 0, 0);
  EXPECT_EQ(StaminaSecondsLeft(a.get()), 0);  // no entry
  Value times = Value::MakeMap();
  times.AsMap().Set("13", Value(int64_t{1'000'000 + 3725}));
  a->SetObject("times", times);
  EXPECT_EQ(StaminaSecondsLeft(a.get()), 3725);
  EXPECT_EQ(StaminaSecondsLeft(nullptr), 0);
  // The provider is static and outlives this test, so it must be cleared for the tests that
  // follow. The checks above are EXPECTs, which carry on after a failure; a failing ASSERT would
  // return before this line.
  net::DynNetObject::SetNowProvider(nullptr);
}

TEST(ShopRefreshRules, PriceAndState) {
  struct Row {
    int refreshes, price;
  } prices[] = {{0, 50}, {5, 50}, {6, 100}, {10, 100}, {11, 150}, {40, 150}};
  for (const auto& row : prices) EXPECT_EQ(ShopRefreshPrice(row.refreshes), row.price) << row.refreshes;
  // Five refreshes cost 50 and 50 diamonds cover it, giving 3; the sixth step costs 100, so 99
  // diamonds give 2. Once the refreshes reach the second argument, diamonds no longer matter: 1
  // while the fourth argument is below the fifth, 0 when they are equal.
  EXPECT_EQ(ShopRefreshState(5, 10, 50, 0, 15), 3);
  EXPECT_EQ(ShopRefreshState(6, 10, 99, 0, 15), 2);
  EXPECT_EQ(ShopRefreshState(10, 10, 999, 3, 15), 1);
  EXPECT_EQ(ShopRefreshState(10, 10, 999, 15, 15), 0);
}

TEST(FixedIdGridRules, IdsOfTwentyFourRows) {
  std::vector<int> ids;
  for (int k = 0; k < 24; ++k) ids.push_back(FixedGridRowId(k));
  // Rows 0 to 7 give 6001 to 6008 and rows 8 to 15 give 6101 to 6108, but row 16 starts at 6203,
  // not 6201. Rows 21 to 23 have no id and give 0, as a negative row does.
  std::vector<int> expected = {6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008, 6101, 6102, 6103, 6104,
                               6105, 6106, 6107, 6108, 6203, 6204, 6205, 6206, 6207, 0,    0,    0};
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(FixedGridRowId(-1), 0);
}

TEST(BidRules, CostShownAndAffordability) {
  EXPECT_EQ(BidCostShown(100, 20, 100, 0), 120);    // no own bid
  EXPECT_EQ(BidCostShown(100, 20, 90, 80), 20);     // own bid, outbid: only the raise
  EXPECT_EQ(BidCostShown(100, 20, 100, 100), 120);  // own bid is the top
  EXPECT_TRUE(BidAffordable(100, 20, 121));
  EXPECT_FALSE(BidAffordable(100, 20, 120));  // the bid needs more than the total
}

TEST(HeadIcon, PackedHeadValueGivesTheGeneral) {
  // The general is 1000 plus the two digits above the lowest four: 350012 gives 35, so 1035.
  // Digits from the millions up are dropped, so 7350012 gives the same id.
  EXPECT_EQ(HeadGeneralId(35 * 10000 + 12), 1035);
  EXPECT_EQ(HeadGeneralId(35 * 10000 + 12 + 7 * 1000000), 1035);
  EXPECT_EQ(HeadGeneralId(0), 1000);
}

}  // namespace

namespace {

TEST(LeftBarRules, BadgesGridsDaysAndTitles) {
  using namespace game::home;
  EXPECT_EQ(MailBadgeText(0), "");
  EXPECT_EQ(MailBadgeText(10), "10");
  EXPECT_EQ(MailBadgeText(11), "N");
  struct F {
    int friends, applications, d1, d2;
    bool shown;
    const char* text;
  } friends[] = {{0, 0, 0, 0, false, ""},  {20, 3, 0, 0, false, ""}, {19, 3, 0, 0, true, "3"},
                 {20, 3, 5, 0, true, "8"}, {20, 3, 5, 1, true, "N"}, {0, 0, 0, 2, true, "2"}};
  for (const auto& f : friends) {
    FriendBadge b = FriendBadgeFor(f.friends, f.applications, f.d1, f.d2);
    EXPECT_EQ(b.shown, f.shown) << f.friends << " " << f.applications;
    EXPECT_EQ(b.text, f.text);
  }
  // The grid moves left 6 for each further digit: 92 for one, 80 for three.
  EXPECT_FLOAT_EQ(LevelGridX(1), 92);
  EXPECT_FLOAT_EQ(LevelGridX(3), 80);
  EXPECT_FLOAT_EQ(PowerGridX(5), 190);
  EXPECT_EQ(DaysSinceOpen(0), 0);
  EXPECT_EQ(DaysSinceOpen(1), 1);
  // Seconds round up to whole days, so the first day lasts through second 86400.
  EXPECT_EQ(DaysSinceOpen(86400), 1);
  EXPECT_EQ(DaysSinceOpen(86401), 2);
  // The title is the whole number of hundred millions, so 213500012 gives 2.
  EXPECT_EQ(TitleOf(99999999), 0);
  EXPECT_EQ(TitleOf(100000000), 1);
  EXPECT_EQ(TitleOf(213500012), 2);
}

TEST(MainLeftRulesTest, VoteButton) {
  struct Case {
    VoteState v;
    VoteClick click;
  };
  // The cases fill VoteState by position, so reordering its fields changes their meaning without a
  // compile error. A true first field lets the gift seconds alone decide. Otherwise a set fifth
  // field needs time in the third, and a set sixth needs time in the fourth; with neither set the
  // click does nothing.
  const Case cases[] = {
      {{true, 3600, 0, 0, 0, 0}, VoteClick::OpenGiftTab},
      {{true, 120, 0, 0, 0, 0}, VoteClick::OpenGiftTab},  // two minutes left still runs
      {{true, 0, 0, 0, 0, 0}, VoteClick::EventOver},
      {{false, 0, 0, 0, 0, 0}, VoteClick::Nothing},
      {{false, 0, 50, 0, 1, 0}, VoteClick::RequestVoteInfo},
      {{false, 0, 0, 50, 1, 0}, VoteClick::EventOver},  // voting over; the result period does not count for A
      {{false, 0, 0, 50, 0, 2}, VoteClick::RequestVoteInfo},
      {{false, 0, 50, 0, 0, 2}, VoteClick::EventOver},
  };
  for (const auto& c : cases) EXPECT_EQ(VoteButtonClick(c.v), c.click) << c.v.giftSecondsLeft << " " << c.v.stateA;
}

}  // namespace
