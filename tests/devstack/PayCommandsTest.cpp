// The stack's pay check against its world and the gateway's orders: a paid order credited once from its pack's
// row (diamonds, VIP experience and level, the charged amount, a card's days), and every order that is not this
// player's, not this server's or not priced as its pack left undelivered with the world unchanged.
#include <gtest/gtest.h>

#include "devstack/Accounts.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/PayCommands.h"
#include "devstack/StageFights.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;

// Records paid orders in an account store, runs the stack's pay, VIP gift and first-charge
// commands on a world, and compares the replies and the account record. Pay only writes the order;
// the check that follows looks up the player's undelivered orders and credits them, so an order
// has to be recorded before the check that is to see it. Handlers are called through Run and share
// the fixture's world, accounts and clock value.
constexpr int64_t kServer = 1;

class PayCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("desktop_100001").value();
    other = world->PlayerFor("desktop_100002").value();
    accounts = std::shared_ptr<devstack::Accounts>(devstack::Accounts::Open("").value().release());
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    // The clock is a callback reading the member, so a test moves the handlers' time by assigning
    // now. The table is the last member and so is destroyed first, taking the handlers away before
    // the accounts and the world.
    devstack::RegisterPayCommands(table, accounts, tables.value(), kServer, [this] { return now; });
  }
  // The login is who paid and playerUid who the order is for, so a test can make them disagree;
  // forPlayer 0 stands for the fixture's player. The price is in hundredths of the currency unit
  // while the charged counter is in tenths: 3000 counts as 300.
  std::string Pay(std::string_view login, int64_t chargeId, int64_t price, int64_t forPlayer = 0,
                  int64_t server = kServer) {
    devstack::OrderRequest order;
    order.productId = "gold";
    order.price = price;
    order.serverId = server;
    order.playerUid = forPlayer ? forPlayer : player;
    order.chargeId = chargeId;
    auto paid = accounts->RecordPaidOrder(login, order);
    EXPECT_TRUE(paid) << paid.error();
    return paid ? paid->orderId : std::string();
  }
  // The check as the client sends it, with its random amount; the replies.
  std::vector<Value> Check(int64_t who) { return Run(who, R"({"func":88888,"money":648})"); }
  // A refusal is a reply carrying a ret with the status still ok, so the status expectation here
  // catches handler errors only. Tests read refusals from the returned replies.
  std::vector<Value> Run(int64_t who, const std::string& json) {
    Value request = net::JsonCodec::Decode(json);
    devstack::CommandContext c{*world, who, request, json, {}, {}};
    const auto* handler = table.Find(Int(request, "func"));
    if (!handler) {
      ADD_FAILURE() << "no handler for " << json;
      return {};
    }
    auto status = (*handler)(c);
    EXPECT_TRUE(status) << status.error();
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  // The data repeats the order id when the order was credited and is empty when it was refused. A
  // check that finds no order still answers with one pair, both parts empty.
  static std::vector<std::pair<std::string, std::string>> Orders(const std::vector<Value>& replies) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Value& r : replies)
      if (Int(r, "func") == 88888 && Int(r, "subFunc") == 88891)
        out.emplace_back(r.AsMap().Get("orderId")->AsString(), r.AsMap().Get("data")->AsString());
    return out;
  }
  Value Account(int64_t who) { return world->Record(who, devstack::kind::Account).value(); }
  // The -999 covers a missing field, an unreadable value and a table that is no map, which keeps
  // an unset field apart from a stored 0. Two missing fields subtract to 0.
  static int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // A missing entry counts as 0 here, unlike in Int, so an account without it reads as nothing
  // charged; -1 marks an entry that is no integer.
  static int Charged(const Value& account) {
    const Value* values = account.AsMap().Get("values");
    const Value* entry = values && values->IsMap() ? values->AsMap().Get("106") : nullptr;
    return entry ? net::DynNetObject::ToInt(*entry).value_or(-1) : 0;
  }

  std::unique_ptr<devstack::GameWorld> world;
  std::shared_ptr<devstack::Accounts> accounts;
  int64_t player = 0, other = 0;
  int64_t now = 1'800'000'000;
  devstack::CommandTable table;
};

TEST_F(PayCommandsTest, APaidOrderIsCreditedOnceFromItsPacksRow) {
  const Value before = Account(player);
  const std::string order = Pay("desktop_100001", 2, 3000);
  const auto replies = Check(player);
  EXPECT_EQ(Orders(replies), (std::vector<std::pair<std::string, std::string>>{{order, order}}));
  const Value after = Account(player);
  EXPECT_EQ(Int(after, "gmoney") - Int(before, "gmoney"), 300);
  EXPECT_EQ(Int(after, "vipExp"), 300);
  EXPECT_EQ(Int(after, "vip"), 2);
  EXPECT_EQ(Charged(after), 300);  // tenths of the currency unit
  EXPECT_TRUE(accounts->UndeliveredOrders(kServer, player).empty());
  bool updated = false;
  for (const Value& r : replies) updated = updated || Int(r, "func") == 2;
  EXPECT_TRUE(updated) << "no account update";
  // A second check credits nothing and says so.
  EXPECT_EQ(Orders(Check(player)), (std::vector<std::pair<std::string, std::string>>{{"", ""}}));
  EXPECT_EQ(Int(Account(player), "gmoney"), Int(after, "gmoney"));
}

TEST_F(PayCommandsTest, OrdersThatAreNotDueAreRefusedAndStayUndelivered) {
  struct Case {
    const char* what;
    const char* login;
    int64_t chargeId, price, forPlayer, server;
  };
  // Each row differs in one point from the order credited in the first test (own login, pack 2,
  // 3000), so the refusal comes from that point. In the first row forPlayer 0 keeps the order
  // addressed to the fixture's player, leaving the payer's login as the only mismatch.
  const Case cases[] = {
      {"paid by another player's login", "desktop_100002", 2, 3000, 0, kServer},
      {"a price other than the pack's", "desktop_100001", 2, 30, 0, kServer},
      {"a charge id of no pack", "desktop_100001", 77, 3000, 0, kServer},
  };
  for (const Case& c : cases) {
    const Value before = Account(player);
    const std::string order = Pay(c.login, c.chargeId, c.price, c.forPlayer, c.server);
    EXPECT_EQ(Orders(Check(player)), (std::vector<std::pair<std::string, std::string>>{{order, ""}})) << c.what;
    EXPECT_EQ(Account(player), before) << c.what;
    EXPECT_EQ(accounts->UndeliveredOrders(kServer, player).size(), 1u) << c.what;
    // Left undelivered, the order would be reported again and the next case would see two results
    // instead of one.
    ASSERT_TRUE(accounts->MarkDelivered(order));  // cleared for the next case
  }
  // Another server's order and another player's order are not even looked at.
  Pay("desktop_100001", 2, 3000, 0, kServer + 1);
  Pay("desktop_100002", 2, 3000, other);
  EXPECT_EQ(Orders(Check(player)), (std::vector<std::pair<std::string, std::string>>{{"", ""}}));
  EXPECT_EQ(Int(Account(player), "vipExp"), -999);
  // The other player's own check credits it to them.
  EXPECT_EQ(Orders(Check(other)).size(), 1u);
  EXPECT_EQ(Int(Account(other), "vipExp"), 300);
}

TEST_F(PayCommandsTest, WelfareCardsRunThirtyDaysFromNowOrFromTheirEnd) {
  Pay("desktop_100001", 104, 2500);
  Check(player);
  EXPECT_EQ(Int(Account(player), "vipFLTime"), now + 30 * 86400);
  // The clock has not moved, so the first card still runs and the second one's thirty days start
  // at its end, 60 in total. Card 105 keeps an end of its own and starts from now.
  Pay("desktop_100001", 104, 2500);
  Pay("desktop_100001", 105, 6800);
  EXPECT_EQ(Orders(Check(player)).size(), 2u);
  const Value account = Account(player);
  EXPECT_EQ(Int(account, "vipFLTime"), now + 60 * 86400);
  EXPECT_EQ(Int(account, "vipZZFLTime"), now + 30 * 86400);
  // Experience does not follow the charge: card 104 gives 300 for 250 charged, card 105 gives 680
  // for 680. The totals are 1280 here and 1180 charged.
  EXPECT_EQ(Int(account, "vipExp"), 300 + 300 + 680);
  EXPECT_EQ(Int(account, "vip"), 3);  // 1000 reached, 2000 not
  EXPECT_EQ(Charged(account), 250 + 250 + 680);
}

TEST_F(PayCommandsTest, AVipGiftIsBoughtOnceAtAReachedLevelForItsDiamonds) {
  auto give = [&](std::string_view json) {
    Value account = Account(player);
    // The decoded value needs a name because the loop runs over a reference into it; before C++23
    // a temporary in the loop header would be gone by the first pass.
    const Value members = net::JsonCodec::Decode(json);
    for (const auto& [key, value] : members.AsMap()) account.AsMap().Set(key, value);
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  };
  auto ret = [&](int level) {
    const auto replies = Run(player, "{\"func\":3003,\"r\":1,\"vip\":" + std::to_string(level) + "}");
    for (const Value& r : replies)
      if (r.AsMap().Get("ret")) return Int(r, "ret");
    return 0;
  };
  // Level 2 is reached but not affordable with 120 diamonds, level 1 is both, and level 3 is not
  // reached, so each refusal below has its own cause. The purchase leaves 120 - 100 = 20.
  give(R"({"vip":2,"gmoney":120,"gmoneyFree":0})");
  const Value before = Account(player);
  // Above the player's level, and priced beyond the diamonds (level 2 costs 150): refused, nothing changes.
  EXPECT_EQ(ret(3), devstack::kRetVipGiftNotReached);
  EXPECT_EQ(ret(2), -11);
  EXPECT_EQ(ret(-1), devstack::kRetVipGiftNotReached);
  EXPECT_EQ(Account(player), before);
  // Level 1: 100 diamonds, its items, its bit (1 << 2) of counter 34; then never again.
  const auto replies = Run(player, R"({"func":3003,"r":1,"vip":1})");
  Value reward;
  for (const Value& r : replies)
    if (Int(r, "func") == 3000 && Int(r, "subFunc") == 3004) reward = r;
  ASSERT_TRUE(reward.IsMap());
  EXPECT_EQ(Int(reward, "result"), 0);
  const Value after = Account(player);
  EXPECT_EQ(Int(after, "gmoney"), 20);
  const Value* values = after.AsMap().Get("values");
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(Int(*values, "34"), 4);
  EXPECT_EQ(ret(1), devstack::kRetVipGiftBought);
  EXPECT_EQ(Int(Account(player), "gmoney"), 20);
}

TEST_F(PayCommandsTest, FirstChargeTiersAreClaimedOnceTheirThresholdIsCharged) {
  auto ret = [&](const std::string& json) {
    for (const Value& r : Run(player, json))
      if (r.AsMap().Get("ret")) return Int(r, "ret");
    return 0;
  };
  auto claim = [](int tier) { return "{\"func\":3001,\"r\":1,\"maskType\":" + std::to_string(tier) + "}"; };
  const Value before = Account(player);
  // Nothing charged: every tier short of its threshold; tiers outside 1..4 are no command.
  struct Case {
    const char* what;
    std::string command;
    int ret;
  } refused[] = {
      {"tier 1 not charged", claim(1), devstack::kRetFirstChargeNotReached},
      {"tier 0", claim(0), devstack::kRetBadCommand},
      {"tier 5", claim(5), devstack::kRetBadCommand},
      {"a tier that is text", R"({"func":3001,"r":1,"maskType":"1"})", devstack::kRetBadCommand},
  };
  for (const Case& c : refused) EXPECT_EQ(ret(c.command), c.ret) << c.what;
  EXPECT_EQ(Account(player), before);
  // A 30 pack charges 300 tenths: tiers 1 (60) and 3 (300) open, 4 (980) does not.
  Pay("desktop_100001", 2, 3000);
  Check(player);
  const auto replies = Run(player, claim(3));
  Value reward;
  for (const Value& r : replies)
    if (Int(r, "func") == 3000 && Int(r, "subFunc") == 3002) reward = r;
  ASSERT_TRUE(reward.IsMap());
  const Value* items = reward.AsMap().Get("reward_items");
  ASSERT_TRUE(items && items->IsList());
  EXPECT_EQ(items->AsList().size(), 4u);
  const Value after = Account(player);
  // A missing Mask1 reads as -999, whose own set bits would spoil the expected mask, so it is
  // raised to 0. From an empty mask tier 3 gives 128 and tier 1 then adds 32, making 160; bits set
  // earlier must survive.
  const int maskBefore = std::max(0, Int(before, "Mask1"));
  EXPECT_EQ(Int(after, "Mask1"), maskBefore | (1 << 7));  // bit tier + 4
  EXPECT_EQ(Int(after, "money") - std::max(0, Int(before, "money")), 50000);
  EXPECT_EQ(ret(claim(3)), devstack::kRetFirstChargeClaimed);
  EXPECT_EQ(ret(claim(4)), devstack::kRetFirstChargeNotReached);
  EXPECT_EQ(ret(claim(1)), 0);
  EXPECT_EQ(Int(Account(player), "Mask1"), maskBefore | (1 << 7) | (1 << 5));
}

TEST_F(PayCommandsTest, TheWeeklyPackRecordsTheWeekOfItsPurchase) {
  // Ten days after the world opened (day 11): the row opening on day 8 is the current week.
  now = world->OpenTime() + 10 * 86400;
  Pay("desktop_100001", 4, 1200);
  Check(player);
  const Value account = Account(player);
  const Value* values = account.AsMap().Get("values");
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(Int(*values, "1"), 1001);
}

}  // namespace
