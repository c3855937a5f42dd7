// The login classes bound to the client's state: account type, server fields, charge-shop cells, the player.
#include <gtest/gtest.h>

#include "app/QoMain.h"
#include "boot/LoginAppHosts.h"
#include "boot/PlatformSdkBridge.h"
#include "core/Json.h"
#include "core/Log.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"

namespace boot {
namespace {

// Checks that the login layer's hosts read and write the client's global state: tests put tables,
// records or a player there and ask the host, or call the host and look at the globals. Both that
// state and the SDK bridge are static, so each test resets what it uses at the start and at the
// end.
TEST(LoginAppHostsTest, BridgeHostReadsAndWritesTheClientState) {
  app::QoMain::ResetClassState();
  auto& global = app::QoMain::gGlobal();
  // The last argument names the key column, so the host finds a cell by the id 1. Id 2 has no row
  // and gives an empty text, not an error.
  auto table = net::CsvTable::FromText("ST_ChargeShop", "id,iap_productID,pid\n1,gold.60,7\n", "id");
  ASSERT_TRUE(table) << table.error();
  global.gCsvs["ST_ChargeShop"] = std::make_shared<net::CsvTable>(std::move(*table));
  global.gServerId = 8;
  app::QoMain::ServerName = "Eight";
  AppSdkBridgeHost host;
  EXPECT_EQ(host.ChargeShopCell(1, "iap_productID"), "gold.60");
  EXPECT_EQ(host.ChargeShopCell(2, "iap_productID"), "");
  EXPECT_EQ(host.ServerId(), 8);
  EXPECT_EQ(host.ServerName(), "Eight");
  host.SetAccountType(3);
  EXPECT_EQ(global.gAccountType, 3);
  EXPECT_FALSE(host.HasLoginScreen());
  int draws = 0;
  // The upper bound is excluded. Hits are counted and compared once, so a bad draw shows up as a
  // total below 50.
  for (int i = 0; i < 50; ++i) {
    int32_t r = host.RandomInt(1000000, 200000000);
    draws += r >= 1000000 && r < 200000000;
  }
  EXPECT_EQ(draws, 50);
  app::QoMain::ResetClassState();
}

// The account log and the payment read the synchronised account and alliance records: without them the plug-in
// heard nothing on the road ("LogAccount null").
TEST(LoginAppHostsTest, BridgeHostReadsTheSynchronisedAccountForTheAccountLog) {
  app::QoMain::ResetClassState();
  // Stands in for the platform plug-in and records each LogAccount call. The arguments are copied,
  // because a span doesn't own what it points to.
  struct Plugin final : engine::sdk::IHostPlugin {
    std::vector<std::vector<core::Value>> logs;
    core::Value Call(std::string_view method, std::span<const core::Value> args) override {
      if (method == "LogAccount") logs.emplace_back(args.begin(), args.end());
      return {};
    }
    std::vector<engine::sdk::HostMessage> TakeMessages() override { return {}; }
  } plugin;
  AppSdkBridgeHost host;
  PlatformSdkBridge::ResetClassState();
  // The bridge gets pointers to two locals, so it must be reset before this test returns, as
  // happens at its end.
  PlatformSdkBridge::Attach(&plugin, &host);
  EXPECT_FALSE(host.HasAccount());
  {
    core::LogSink::Capture log;
    PlatformSdkBridge::LogAccount("levelup");
    EXPECT_TRUE(log.Contains("LogAccount null"));
  }
  auto& global = app::QoMain::gGlobal();
  auto account = core::MakeRef<net::DynNetObject>(
      core::ParseJson(R"({"UID":4242,"nickName":"Cao","LV":7,"vip":2,"money":900,"gmoney":30,"gmoneyFree":5})")
          .value());
  // The host finds the records under these names in the global state, so storing them is enough
  // for HasAccount to turn true.
  global.SetObject("AccountRecord", core::Value(account));
  auto ally = core::MakeRef<net::DynNetObject>(core::ParseJson(R"({"Name":"Wei"})").value());
  global.SetObject("AllyRecord", core::Value(ally));
  EXPECT_TRUE(host.HasAccount());
  EXPECT_EQ(host.AccountInt("UID"), 4242);
  EXPECT_EQ(host.AccountInt("none"), 0);
  EXPECT_EQ(host.AccountText("nickName"), "Cao");
  EXPECT_EQ(host.AllianceName(), "Wei");
  PlatformSdkBridge::LogAccount("levelup");
  // Exactly one entry also proves that the earlier call, made without an account, sent nothing.
  ASSERT_EQ(plugin.logs.size(), 1u);
  const auto& sent = plugin.logs[0];
  ASSERT_EQ(sent.size(), 11u);
  EXPECT_EQ(sent[0], core::Value(int64_t{4242}));
  EXPECT_EQ(sent[1], core::Value("Cao"));
  EXPECT_EQ(sent[2], core::Value(int64_t{7}));
  // The two money fields are added up: gmoney 30 + gmoneyFree 5 = 35.
  EXPECT_EQ(sent[7], core::Value(int64_t{35}));
  EXPECT_EQ(sent[8], core::Value("Wei"));
  EXPECT_EQ(sent[10], core::Value("levelup"));
  PlatformSdkBridge::ResetClassState();
  app::QoMain::ResetClassState();
}

TEST(LoginAppHostsTest, MessageHostStoresThePlayerAndSeesNoLoginRootHeadless) {
  app::QoMain::ResetClassState();
  AppMessageServiceHost host;
  auto player = core::MakeRef<net::NetObject>();
  host.SetPlayer(player);
  // The very same object must be stored, not a copy, and an empty reference clears the player
  // again.
  EXPECT_EQ(app::QoMain::gGlobal().gPlayer.PeekObject(), player.get());
  host.SetPlayer({});
  EXPECT_TRUE(app::QoMain::gGlobal().gPlayer.IsNull());
  EXPECT_FALSE(host.LoginRootExists());
  EXPECT_FALSE(host.HasLoadingScreen());
  app::QoMain::ResetClassState();
}

}  // namespace
}  // namespace boot
