// The main screen's commands end to end: the client's senders and reply handlers against the stack's game server.
#include <gtest/gtest.h>

#include "devstack/Accounts.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "devstack/HomeCommands.h"
#include "game/protocol/HomeReplies.h"
#include "tests/devstack/StackClient.h"

namespace {

using core::Value;
namespace store = game::protocol::store;

// Runs a game server and a client in one process and sends commands over the connection between
// them. The fixture seeds one account, starts the server, connects the client and logs in. A test
// then calls a sender through client->pn and pumps until an awaited condition holds, because the
// reply arrives later. The purchase is judged by the client's host and its stored record, the head
// icon and the rename by the record in the world.
constexpr const char* kName = "home_tester";
constexpr const char* kToken = "token-home-0123456789";

// Panels of the framework are recorded, not drawn.
class QuietUi : public game::protocol::HomeReplyHost {
 public:
  std::vector<std::string> closed;
  void ClosePanel(std::string_view panel) override { closed.emplace_back(panel); }
  void ShowMainLayer(bool) override {}
  void HideMainLayer() override {}
  bool IsMainLayerActive() override { return true; }
  bool ShowUnderMain(std::string_view, game::protocol::PanelPosition) override { return true; }
  bool ShowUnderPop(std::string_view, game::protocol::PanelPosition) override { return true; }
};

// Built anew for each test, so the rename test starts from 130 diamonds again, whatever the
// purchase test spent.
class HomeStack : public ::testing::Test {
 protected:
  void SetUp() override {
    accounts = std::shared_ptr<devstack::Accounts>(devstack::Accounts::Open("").value());
    ASSERT_TRUE(accounts->Admit(kName, kToken));
    world = std::shared_ptr<devstack::GameWorld>(devstack::GameWorld::Open("").value());
    player = world->PlayerFor(kName).value();
    Value account = world->Record(player, devstack::kind::Account).value();
    account.AsMap().Set("LV", Value(20));
    account.AsMap().Set("vip", Value(0));
    account.AsMap().Set("gmoney", Value(130));
    account.AsMap().Set("money", Value(0));
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
    server = std::make_unique<devstack::GameServer>(world, accounts);
    devstack::RegisterHomeCommands(server->commands());
    auto port = server->Start(0);
    ASSERT_TRUE(port) << port.error();
    client = std::make_unique<stacktest::StackClient>(static_cast<uint16_t>(port.value()));
    ui = std::make_shared<QuietUi>();
    // The reply handlers go in before the login, so they are in place for anything the server
    // sends from then on.
    game::protocol::RegisterHomeReplies(client->pn, ui);
    ASSERT_TRUE(client->Login(kName, kToken));
  }
  // Runs even when an assertion in SetUp failed, when either pointer may still be null; reset
  // accepts that. The client goes first, while its server still exists.
  void TearDown() override {
    client.reset();
    server.reset();
  }
  Value WorldAccount() { return world->Record(player, devstack::kind::Account).value(); }

  std::shared_ptr<devstack::Accounts> accounts;
  std::shared_ptr<devstack::GameWorld> world;
  std::unique_ptr<devstack::GameServer> server;
  std::unique_ptr<stacktest::StackClient> client;
  std::shared_ptr<QuietUi> ui;
  int64_t player = 0;
};

TEST_F(HomeStack, CoinPurchaseReachesThePopUpAndTheAccount) {
  client->host.cached.insert("PopupBuyCoins");
  client->pn.Call("RequestBuyCurrency", {Value(2), Value(10)});
  // Checked before the first Pump, so it is the request that raised the flag and not a reply.
  ASSERT_TRUE(client->host.waiting);
  ASSERT_TRUE(client->Pump([&] { return client->host.Called("PopupBuyCoins.ShowPurchaseResults/3"); }));
  ASSERT_TRUE(client->Pump([&] { return !client->host.waiting; }));
  // 130 diamonds: 10 purchases at 10 would cost 100; the day allows 10 at VIP 0.
  auto account = client->pn.StoredRecord(store::AccountRecord);
  ASSERT_TRUE(account);
  // Waits, as the account may change after the pop-up was called. The pointer was taken once, so
  // the same record object has to show the new balance.
  ASSERT_TRUE(client->Pump([&] { return account->GetInt("gmoney", -1) == 30; }));
  EXPECT_GE(account->GetInt("money", 0), 10 * 30800);
  EXPECT_EQ(account->GetMapInt("buyToday", "2", 0), 10);

  // None left today: the server refuses, the pop-up is not called again.
  client->host.calls.clear();
  // The 30 diamonds left would pay for one more at 10, so it is the day's count that refuses.
  client->pn.Call("RequestBuyCurrency", {Value(2), Value(1)});
  ASSERT_TRUE(client->Pump([&] { return !client->host.waiting; }));
  EXPECT_FALSE(client->host.Called("PopupBuyCoins.ShowPurchaseResults/3"));
}

TEST_F(HomeStack, HeadIconAndRenameRoundTrips) {
  client->host.cached.insert("PanelMainLeft");
  client->pn.Call("RequestChangeHeadIcon", {Value(1003)});
  ASSERT_TRUE(client->Pump([&] { return client->host.Called("PanelMainLeft.SetHeadIcon/1"); }));
  // Reads the icon from the two digits above the lowest four: 30000 / 10000 % 100 is 3.
  EXPECT_EQ((net::DynNetObject::ToInt(*WorldAccount().AsMap().Get("headIcon")).value_or(0) / 10000) % 100, 3);

  client->pn.Call("SendRename", {Value("\xE5\xBC\xA0\xE9\xA3\x9E\"x")});
  ASSERT_TRUE(client->Pump([&] { return !client->host.waiting; }));
  EXPECT_EQ(WorldAccount().AsMap().Get("nickName")->AsString(), "\xE5\xBC\xA0\xE9\xA3\x9E\"x");
  // The rename cost 100 of the 130 diamonds.
  EXPECT_EQ(net::DynNetObject::ToInt(*WorldAccount().AsMap().Get("gmoney")).value_or(-1), 30);
}

}  // namespace
