// The stack's main-screen commands against its world: purchases, rename, head icon, settings, role creation.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/Random.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/HomeCommands.h"
#include "game/rules/Purchases.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;
using devstack::CommandContext;

// Sends main-screen commands as JSON to a world with a prepared account, then checks the reply and
// the account stored afterwards. Purchases, renaming and role creation are tested on both sides of
// their limits, and refused commands must not charge or change the account. Random gains and the
// time of day are fixed where a test depends on them, through defaults that last for its scope.
class HomeCommandsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    devstack::RegisterHomeCommands(table);
  }
};

TEST_F(HomeCommandsTest, TenCoinPurchasesStopAtTheDailyLimit) {
  // Coin gains are drawn at random. A seeded default makes the draws the same on every run, and
  // the scope puts the former default back.
  core::Random seeded(3);
  core::Random::ScopedDefault scope(seeded);
  Account(R"({"LV":20,"vip":0,"money":1000,"gmoney":100,"gmoneyFree":5,"buyToday":{"2":8}})");
  auto replies = Run(R"({"func":1901,"r":5,"buyType":2,"buyCount":10})");
  Value result = Find(replies, 1900, 1902);
  ASSERT_TRUE(result.IsMap());
  EXPECT_EQ(Int(result, "result"), 0);
  const auto& ns = result.AsMap().Get("ns")->AsList();
  const auto& costs = result.AsMap().Get("needGMoneys")->AsList();
  const auto& gains = result.AsMap().Get("getMoneys")->AsList();
  ASSERT_EQ(ns.size(), 2u);  // 10 a day at VIP 0, 8 already bought
  // The entry holds the number of purchases already made that day, before this one.
  EXPECT_EQ(ns[0].ToInt32().value(), 8);
  EXPECT_EQ(costs[0].ToInt32().value(), 10);
  int gained = 0;
  for (const auto& g : gains) {
    // Every gain is a whole multiple of 30800 here, whatever multiple was drawn, so the test does
    // not depend on the exact draws.
    EXPECT_EQ(g.ToInt32().value() % 30800, 0);
    gained += g.ToInt32().value();
  }
  Value account = Stored();
  EXPECT_EQ(Int(account, "money"), 1000 + gained);
  EXPECT_EQ(Int(account, "gmoneyFree"), 0);  // free diamonds go first
  // Two purchases at 10 cost 20 diamonds: the 5 free ones first, then 15 of the 100 paid ones.
  EXPECT_EQ(Int(account, "gmoney"), 85);
  EXPECT_EQ(Nested("buyToday", "2"), 10);
  EXPECT_TRUE(Find(replies, 2).IsMap());  // the account update

  // None left: refused with a result, nothing changed.
  auto again = Run(R"({"func":1901,"r":6,"buyType":2,"buyCount":1})");
  EXPECT_EQ(Int(Find(again, 1900, 1902), "result"), 1);
  EXPECT_EQ(Int(Stored(), "gmoney"), 85);
}

TEST_F(HomeCommandsTest, PurchasesRefusedAndChecked) {
  Account(R"({"LV":20,"vip":1,"gmoney":9,"gmoneyFree":0})");
  // Nine diamonds do not cover a purchase. This is an ordinary refusal, with result 1 in the
  // purchase's own reply, unlike the malformed requests below.
  EXPECT_EQ(Int(Find(Run(R"({"func":1901,"buyType":2,"buyCount":1})"), 1900, 1902), "result"), 1);
  // Only the counts the pop-ups send.
  for (const char* bad : {R"({"func":1901,"buyType":2,"buyCount":3})", R"({"func":1901,"buyType":1,"buyCount":10})",
                          R"({"func":1901,"buyType":7,"buyCount":1})", R"({"func":1901,"buyType":2,"buyCount":-10})"}) {
    auto replies = Run(bad);
    // A malformed request gets exactly one reply, the ret code, and so no account update. Ten at
    // once is accepted for type 2 but not for type 1.
    ASSERT_EQ(replies.size(), 1u) << bad;
    EXPECT_EQ(Int(replies[0], "ret"), devstack::kRetBadCommand) << bad;
  }

  Account(R"({"vip":0,"gmoney":1000,"values":{"12":10},"buyToday":{"1":3}})");
  EXPECT_EQ(Int(Find(Run(R"({"func":1901,"buyType":1,"buyCount":1})"), 1900, 1903), "result"), 0);
  // One purchase adds 120 to counter 12, on top of the 10 already there.
  EXPECT_EQ(Nested("values", "12"), 130);
  EXPECT_EQ(Int(Stored(), "gmoney"), 950);  // the 4th purchase costs 50
  EXPECT_EQ(Int(Find(Run(R"({"func":1901,"buyType":1,"buyCount":1})"), 1900, 1903), "result"), 1);  // 4 a day
}

TEST_F(HomeCommandsTest, PurchaseCountsStartAgainAtTheGameDaysMidnight) {
  // 1,800,000,000 is 16:00 of a game day (UTC+8): eight hours to its midnight.
  core::ManualWallClock clock(core::Ticks::FromUnixSeconds(1'800'000'000));
  core::WallClock::ScopedDefault installed(clock);
  Account(R"({"vip":0,"gmoney":1000,"values":{"12":10},"buyToday":{"1":2}})");
  // This setting only clears a flag. It serves as a command unrelated to purchases, showing that
  // the counts are checked around other commands too.
  const auto settings = R"({"func":4032,"settingType":12,"settingValue":0})";
  Run(settings);  // counts of no day are today's
  EXPECT_EQ(Nested("buyToday", "1"), 2);
  EXPECT_EQ(Int(Find(Run(R"({"func":1901,"buyType":1,"buyCount":1})"), 1900, 1903), "result"), 0);
  EXPECT_EQ(Nested("buyToday", "1"), 3);
  // One second before midnight the counts must still stand; the next second starts the new day.
  clock.AdvanceSeconds(8 * 3600 - 1);
  Run(settings);
  EXPECT_EQ(Nested("buyToday", "1"), 3);
  clock.AdvanceSeconds(1);
  auto replies = Run(settings);
  // The fixture's lookup gives -999 for an entry that is not there, so the count was removed, not
  // set to 0.
  EXPECT_EQ(Nested("buyToday", "1"), -999);
  Value update = Find(replies, 2);
  ASSERT_TRUE(update.IsMap());  // the client learns the new day's counts
  const Value* sent = update.AsMap().Get("NetObject");
  ASSERT_TRUE(sent && sent->IsMap() && sent->AsMap().Get("buyToday"));
  // The emptied map is itself part of the update, not left out as having nothing in it.
  EXPECT_TRUE(sent->AsMap().Get("buyToday")->AsMap().empty());
  // The first purchase of the day costs the first price again.
  const int gmoney = Int(Stored(), "gmoney");
  EXPECT_EQ(Int(Find(Run(R"({"func":1901,"buyType":1,"buyCount":1})"), 1900, 1903), "result"), 0);
  EXPECT_EQ(Nested("buyToday", "1"), 1);
  // The price depends on the purchases already made that day, so 0 gives the first price.
  EXPECT_EQ(Int(Stored(), "gmoney"), gmoney - game::rules::BuyStaminaPrice(0));
}

TEST_F(HomeCommandsTest, RenameCostsDiamondsAndKeepsTheTextExactly) {
  // Free and paid diamonds count together towards the price of 100: 60 + 39 is one short, and 61 +
  // 39 pays exactly.
  Account(R"({"gmoney":60,"gmoneyFree":39})");
  EXPECT_EQ(Int(Run(R"({"func":4005,"nickName":"abc"})")[0], "ret"), devstack::kRetNotEnoughDiamonds);
  Account(R"({"gmoney":61,"gmoneyFree":39})");
  // Brackets, quotes, a backslash and Chinese characters must all come back unchanged. The request
  // is built with the codec so that the escaping is right.
  const std::string name = "[f]\"曹\\操\"[-]";
  Value request = Value::MakeMap();
  request.AsMap().Set("func", Value(4005));
  request.AsMap().Set("nickName", Value(name));
  std::string text = net::JsonCodec::Encode(request).value();
  auto replies = Run(text);
  EXPECT_TRUE(Find(replies, 3).IsMap());
  EXPECT_EQ(Stored().AsMap().Get("nickName")->AsString(), name);
  EXPECT_EQ(Int(Stored(), "gmoney") + Int(Stored(), "gmoneyFree"), 0);

  Account(R"({"gmoney":1000})");
  // In order: empty, only spaces, a line break, thirteen characters, and no name at all.
  for (const char* bad :
       {R"({"func":4005,"nickName":""})", R"({"func":4005,"nickName":"   "})", R"({"func":4005,"nickName":"a\nb"})",
        R"({"func":4005,"nickName":"abcdefghijklm"})", R"({"func":4005})"}) {
    EXPECT_EQ(Int(Run(bad)[0], "ret"), devstack::kRetNameInvalid) << bad;
  }
  // The refused names cost nothing.
  EXPECT_EQ(Int(Stored(), "gmoney"), 1000);
  // Twelve characters, Chinese ones included, are a valid name.
  Run(R"({"func":4005,"nickName":"一二三四五六七八九十一二"})");
  // These twelve characters take 36 bytes in UTF-8, so the limit has to count characters, not
  // bytes.
  EXPECT_EQ(Stored().AsMap().Get("nickName")->AsString(), "一二三四五六七八九十一二");
}

TEST_F(HomeCommandsTest, HeadIconOnlyOfOwnGenerals) {
  Account(R"({"headIcon":70000012})");
  EXPECT_EQ(Int(Run(R"({"func":4010,"headID":1035})")[0], "ret"), devstack::kRetHeadNotOwned);
  EXPECT_EQ(Int(Run(R"({"func":4010,"headID":0})")[0], "ret"), devstack::kRetHeadNotOwned);
  auto replies = Run(R"({"func":4010,"headID":1003})");
  EXPECT_EQ(Int(Find(replies, 4000, 4011), "headID"), 1003);
  int head = Int(Stored(), "headIcon");
  // The icon number packs several values. The general's id less 1000 fills the two digits above
  // the last four, so 70000012 becomes 70030012 for general 1003, and the digits on both sides
  // must stay.
  EXPECT_EQ((head / 10000) % 100 + 1000, 1003);
  EXPECT_EQ(head % 10000, 12);
  EXPECT_EQ(head / 1000000, 70);
}

TEST_F(HomeCommandsTest, PushSettingIsAFlagBit) {
  Account(R"({"Mask1":1})");
  EXPECT_TRUE(Run(R"({"func":4032,"settingType":12,"settingValue":1})").size() == 1u);  // the account update
  // The setting's number is the bit's position: 1 | 4096 = 4097. Bit 0 has another use and must
  // survive both switching on and off.
  EXPECT_EQ(Int(Stored(), "Mask1"), 1 | (1 << 12));
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");
  EXPECT_EQ(Int(Stored(), "Mask1"), 1);
  EXPECT_EQ(Int(Run(R"({"func":4032,"settingType":3,"settingValue":1})")[0], "ret"), devstack::kRetBadCommand);
}

TEST_F(HomeCommandsTest, RoleCreatedOnceWithItsLeaderAreaAndName) {
  // Bit 0 of this mask marks a created role, so it starts cleared and must stay so through every
  // refusal.
  Account(R"({"Mask1":0})");
  // Refused before any change: an unknown leader or area, a bad name.
  struct Refusal {
    const char* command;
    int ret;
  } refusals[] = {
      {R"({"func":4003,"nickName":"x","actorId":1050,"area":0})", devstack::kRetBadCommand},
      {R"({"func":4003,"nickName":"x","actorId":1023,"area":2})", devstack::kRetBadCommand},
      {R"({"func":4003,"nickName":"","actorId":1023,"area":0})", devstack::kRetNameInvalid},
      {R"({"func":4003,"nickName":"a\u0001b","actorId":1003,"area":1})", devstack::kRetNameInvalid},
  };
  for (const auto& r : refusals) {
    EXPECT_EQ(Int(Run(r.command)[0], "ret"), r.ret) << r.command;
    EXPECT_EQ(Int(Stored(), "Mask1"), 0) << r.command;
  }
  auto replies = Run(R"({"func":4003,"nickName":"关\"羽\\","actorId":1023,"area":1})");
  Value reply = Find(replies, 4000, 4004);
  ASSERT_TRUE(reply.IsMap());
  EXPECT_EQ(Int(reply, "headIcon"), 1023);
  EXPECT_EQ(Stored().AsMap().Get("nickName")->AsString(), "关\"羽\\");
  EXPECT_EQ(Int(Stored(), "leaderKind"), 1);
  EXPECT_EQ(Int(Stored(), "area"), 1);
  EXPECT_EQ(Int(Stored(), "Mask1") & 1, 1);
  EXPECT_FALSE(Stored().AsMap().Contains("secondLeader"));
  bool hasLeader = false;
  auto partners = world->Records(player, devstack::kind::Partner).value();
  // The chosen leader must also exist as a general's record, not just as a kind on the account.
  for (const auto& p : partners) hasLeader |= Int(p, "partnerId") == 1023;
  EXPECT_TRUE(hasLeader);
  // A valid second request is refused because the role exists, and the first leader is kept.
  EXPECT_EQ(Int(Run(R"({"func":4003,"nickName":"b","actorId":1003,"area":0})")[0], "ret"), devstack::kRetRoleExists);
  EXPECT_EQ(Int(Stored(), "leaderKind"), 1);
}

TEST_F(HomeCommandsTest, ServerOpeningEventIsAnswered) {
  EXPECT_TRUE(Find(Run(R"({"func":4047})"), 4000, 4048).IsMap());
}

}  // namespace
