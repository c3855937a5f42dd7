// The final host's session wiring against the stack's game server on loopback: the connection it makes, the login
// service on the dispatcher, the sends through the session hooks and the initial sync into the protocol object.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/QoMain.h"
#include "client/ClientHost.h"
#include "core/Log.h"
#include "devstack/Accounts.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "net/MessageService_Client.h"
#include "net/NetObject.h"
#include "net/NetSignals.h"
#include "net/NetTcpConnection.h"
#include "net/Player_Client.h"

namespace client {
namespace {

class ClientSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto accounts = devstack::Accounts::Open("");
    ASSERT_TRUE(accounts) << accounts.error();
    accounts_ = std::move(accounts.value());
    ASSERT_TRUE(accounts_->Admit("wire1", "token-of-wire1-for-the-test"));
    auto world = devstack::GameWorld::Open("");
    ASSERT_TRUE(world) << world.error();
    server_ = std::make_unique<devstack::GameServer>(std::shared_ptr<devstack::GameWorld>(std::move(world.value())),
                                                     accounts_);
    auto port = server_->Start(0);
    ASSERT_TRUE(port) << port.error();
    net::NetObject::ClearRegistry();
    net::NetTcpConnection::ClearSendQueue();
    net::NetSignals::Instance().isDisconnected = false;
    host_.Install(*engine_);
    auto& global = app::QoMain::gGlobal();
    global.gServerHost = "127.0.0.1";
    global.gServerPort = port.value();
    host_.RegisterRpcSecrets(global);
  }
  void TearDown() override {
    host_.Uninstall();
    engine_.reset();
    if (server_) server_->Stop();
    app::QoMain::gGlobal().gPlayer = core::Value();
    net::NetObject::ClearRegistry();
    net::NetTcpConnection::ClearSendQueue();
  }

  // The entry object's network pass, run until the condition holds; false on time-out.
  bool Pump(const std::function<bool()>& until) {
    auto& global = app::QoMain::gGlobal();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      host_.ProcessDecodedPackets();
      if (global.gConnection) global.gConnection->SendToService();
      if (until()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(clock_);
  ClientHost host_;
  std::shared_ptr<devstack::Accounts> accounts_;
  std::unique_ptr<devstack::GameServer> server_;
};

TEST_F(ClientSessionTest, LoginThroughTheHostEndsWithThePlayerAndTheInitialSync) {
  auto& global = app::QoMain::gGlobal();
  global.gConnection = host_.NewConnection(global);
  global.gConnection->Connect();
  ASSERT_TRUE(Pump([&] { return global.gConnection->aesReady(); }));

  std::vector<int32_t> funcs;
  auto& signals = net::NetSignals::Instance();
  signals.waittingDataSynFromServer = true;
  net::MessageService_Client::StartLogin(0, "wire1", "token-of-wire1-for-the-test", false, 0, 1, 1234567);
  // Login result -> service time -> player -> the initial sync, whose end clears the wait.
  ASSERT_TRUE(Pump([&] { return !global.gPlayer.IsNull() && !signals.waittingDataSynFromServer; }));
  EXPECT_NE(global.gPlayer.ObjectAs<net::Player>(), nullptr);

  // A command goes out on the host's connection and its answer comes back to the player object: an unknown gift
  // code is refused by the stack, which the client logs and shows as a tip instead of dispatching.
  core::LogSink::Capture log;
  bool dispatched = false;
  host_.processNetwork().RegisterDirect(88889, "GiftCodeProbe", [&](const core::Value&) { dispatched = true; });
  host_.processNetwork().SendGiftCode("NO-SUCH-CODE");
  ASSERT_TRUE(Pump([&] { return log.Contains("CB_SendComman:ret=-"); }));
  EXPECT_FALSE(dispatched);
}

}  // namespace
}  // namespace client
