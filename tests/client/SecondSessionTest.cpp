// Two sessions in one process: the first host's quit stops the process-wide packet decoder, and a host installed
// after it connects, is keyed and logs in on the same decoder started again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/QoMain.h"
#include "client/ClientHost.h"
#include "devstack/Accounts.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "net/MessageService_Client.h"
#include "net/NetObject.h"
#include "net/NetPacketDispatcher.h"
#include "net/NetSignals.h"
#include "net/NetTcpConnection.h"

namespace client {
namespace {

class SecondSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto accounts = devstack::Accounts::Open("");
    ASSERT_TRUE(accounts) << accounts.error();
    accounts_ = std::move(accounts.value());
    ASSERT_TRUE(accounts_->Admit("wire2", "token-of-wire2-for-the-test"));
    auto world = devstack::GameWorld::Open("");
    ASSERT_TRUE(world) << world.error();
    server_ = std::make_unique<devstack::GameServer>(std::shared_ptr<devstack::GameWorld>(std::move(world.value())),
                                                     accounts_);
    auto port = server_->Start(0);
    ASSERT_TRUE(port) << port.error();
    port_ = port.value();
  }
  void TearDown() override {
    if (server_) server_->Stop();
    app::QoMain::gGlobal().gPlayer = core::Value();
    net::NetObject::ClearRegistry();
    net::NetTcpConnection::ClearSendQueue();
  }

  // One session on a fresh host: connect, wait for the key (decoded on the decode thread), log in until the
  // initial sync ends; then the application quits and the host is uninstalled.
  void Session(bool& keyed, bool& synced) {
    net::NetObject::ClearRegistry();
    net::NetTcpConnection::ClearSendQueue();
    net::NetSignals::Instance().isDisconnected = false;
    engine::ManualClock clock;
    auto engine = std::make_unique<engine::Engine>(clock);
    ClientHost host;
    host.Install(*engine);
    auto& global = app::QoMain::gGlobal();
    global.gServerHost = "127.0.0.1";
    global.gServerPort = port_;
    global.gPlayer = core::Value();
    host.RegisterRpcSecrets(global);
    auto pump = [&](const std::function<bool()>& until) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < end) {
        host.ProcessDecodedPackets();
        if (global.gConnection) global.gConnection->SendToService();
        if (until()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      return false;
    };
    global.gConnection = host.NewConnection(global);
    global.gConnection->Connect();
    keyed = pump([&] { return global.gConnection->aesReady(); });
    auto& signals = net::NetSignals::Instance();
    signals.waittingDataSynFromServer = true;
    if (keyed) net::MessageService_Client::StartLogin(0, "wire2", "token-of-wire2-for-the-test", false, 0, 1, 1234567);
    synced = keyed && pump([&] { return !global.gPlayer.IsNull() && !signals.waittingDataSynFromServer; });
    // What the entry object's quit does: the decoder stops, then the connection closes.
    host.StopPacketDispatcher();
    global.gConnection->Close();
    global.gConnection.reset();
    host.Uninstall();
    engine.reset();
  }

  std::shared_ptr<devstack::Accounts> accounts_;
  std::unique_ptr<devstack::GameServer> server_;
  int32_t port_ = 0;
};

TEST_F(SecondSessionTest, AHostAfterAQuitStillDecodes) {
  bool keyed = false, synced = false;
  Session(keyed, synced);
  ASSERT_TRUE(keyed);
  EXPECT_TRUE(synced);
  EXPECT_FALSE(net::NetPacketDispatcher::GetInstance().Running());  // the quit stopped the decode thread

  keyed = synced = false;
  Session(keyed, synced);
  EXPECT_TRUE(keyed);
  EXPECT_TRUE(synced);
  EXPECT_FALSE(net::NetPacketDispatcher::GetInstance().Running());
}

}  // namespace
}  // namespace client
