// The login classes bound to the client's state: account type, server fields, charge-shop cells, the player.
#include <gtest/gtest.h>

#include "app/QoMain.h"
#include "boot/LoginAppHosts.h"
#include "net/CsvTable.h"

namespace boot {
namespace {

TEST(LoginAppHostsTest, BridgeHostReadsAndWritesTheClientState) {
  app::QoMain::ResetClassState();
  auto& global = app::QoMain::gGlobal();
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
  for (int i = 0; i < 50; ++i) {
    int32_t r = host.RandomInt(1000000, 200000000);
    draws += r >= 1000000 && r < 200000000;
  }
  EXPECT_EQ(draws, 50);
  app::QoMain::ResetClassState();
}

TEST(LoginAppHostsTest, MessageHostStoresThePlayerAndSeesNoLoginRootHeadless) {
  app::QoMain::ResetClassState();
  AppMessageServiceHost host;
  auto player = core::MakeRef<net::NetObject>();
  host.SetPlayer(player);
  EXPECT_EQ(app::QoMain::gGlobal().gPlayer.PeekObject(), player.get());
  host.SetPlayer({});
  EXPECT_TRUE(app::QoMain::gGlobal().gPlayer.IsNull());
  EXPECT_FALSE(host.LoginRootExists());
  EXPECT_FALSE(host.HasLoadingScreen());
  app::QoMain::ResetClassState();
}

}  // namespace
}  // namespace boot
