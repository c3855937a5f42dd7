// The player comes back: the client against the local stack, both stopped and started again over the same data
// folders, finds the same player (with what was changed) through the kept device credential; a new account, a
// damaged credential file and a credential of another stack each give a different player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "WallClock.h"
#include "app/QoMain.h"
#include "client/CheckoutContent.h"
#include "client/ClientHost.h"
#include "client/ClientRun.h"
#include "core/Log.h"
#include "devstack/LocalStack.h"
#include "engine/Engine.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"

namespace client {
namespace {

namespace fs = std::filesystem;

class ReturningPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qo-returning-player-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    key_.fill(5);
    auto built = clienttest::BuildCheckoutContent(root_, key_);
    ASSERT_TRUE(built) << built.error();
    auto trusted = devstack::WriteClientTrust(root_ / "data", key_);
    ASSERT_TRUE(trusted) << trusted.error();
  }
  void TearDown() override { fs::remove_all(root_); }

  struct Seen {
    int status = -1;
    int64_t playerId = 0;
    std::string nickName;
  };

  // Starts the stack over its data folder and the client over its own, plays until the main scene (and the
  // rename, when one is given, is confirmed by the stack), then stops both.
  Seen Session(bool newAccount, const std::string& rename = {}) {
    Seen seen;
    devstack::LocalStackOptions stackOptions;
    stackOptions.packages = root_ / "packages";
    stackOptions.dataFolder = root_ / "stack";
    devstack::FinishGuideForNewPlayers(stackOptions);
    auto stack = devstack::LocalStack::Start(stackOptions);
    EXPECT_TRUE(stack) << stack.error();
    if (!stack) return seen;
    RunOptions options;
    options.headless = true;
    options.timeoutSeconds = testclock::WallSeconds(30);  // a bound for a loaded machine; a session takes a few seconds
    options.dataFolder = (root_ / "data").string();
    options.streamingAssets = (root_ / "assets").string();
    options.gateway = (*stack)->gateway->BaseUrl();
    options.newAccount = newAccount;
    // The player presses enter and quits once the main scene shows what it came for.
    options.pressEnter = false;
    bool entered = false, renameSent = false;
    options.onFrame = [&](engine::Engine& engine, const RunOptions::SaveFrame&) {
      if (!entered) entered = ClientHost::EnterGameWhenReady();
      if (!ClientHost::MainSceneReached()) return;
      auto* account =
          net::AsRecord(app::QoMain::gGlobal().GetObject(game::protocol::store::AccountRecord, core::Value()));
      if (!account) return;
      seen.playerId = account->GetInt("playerId", 0);
      seen.nickName = account->GetString("nickName", "");
      if (rename.empty() || seen.nickName == rename) {
        engine.RequestQuit(0);
        return;
      }
      if (!renameSent) {
        renameSent = true;
        game::home::HomeServices::Instance().callNetwork("SendRename", {core::Value(rename)});
      }
    };
    seen.status = RunClient(options);
    return seen;
  }

  fs::path root_;
  engine::crypto::Ed25519Seed key_{};
};

TEST_F(ReturningPlayerTest, TheSamePlayerComesBackWithItsNewNameAndANewAccountIsAnotherPlayer) {
  core::LogSink::Capture log;
  const Seen first = Session(false, "Returner");
  ASSERT_EQ(first.status, 0);
  ASSERT_NE(first.playerId, 0);
  EXPECT_EQ(first.nickName, "Returner");
  EXPECT_TRUE(log.Contains("signed up as uid"));

  const Seen second = Session(false);
  ASSERT_EQ(second.status, 0);
  EXPECT_EQ(second.playerId, first.playerId);
  EXPECT_EQ(second.nickName, "Returner");

  const Seen fresh = Session(true);
  ASSERT_EQ(fresh.status, 0);
  EXPECT_NE(fresh.playerId, first.playerId);
  EXPECT_NE(fresh.nickName, "Returner");
  EXPECT_TRUE(log.Contains("a new account was asked for"));
  // The new account is the data folder's from now on.
  EXPECT_EQ(Session(false).playerId, fresh.playerId);
}

TEST_F(ReturningPlayerTest, ADamagedOrForeignCredentialFileGivesANewPlayerThatReachesTheMainScene) {
  const Seen first = Session(false);
  ASSERT_EQ(first.status, 0);
  const fs::path file = root_ / "data" / std::string(kDeviceCredentialFile);
  ASSERT_TRUE(fs::exists(file));

  std::ofstream(file, std::ios::trunc) << "{\"kind\": \"qo-device-cre";
  core::LogSink::Capture damagedLog;
  const Seen afterDamage = Session(false);
  EXPECT_EQ(afterDamage.status, 0);
  EXPECT_NE(afterDamage.playerId, first.playerId);
  EXPECT_TRUE(damagedLog.Contains(core::LogLevel::Warning, "device credential file")) << "no clear line";
  EXPECT_TRUE(damagedLog.Contains("is damaged"));

  // A credential another stack issued: well-formed, refused by this gateway.
  std::ofstream(file, std::ios::trunc) << R"({"kind": "qo-device-credential", "uid": "100001", "device": ")"
                                       << std::string(64, 'e') << "\"}";
  core::LogSink::Capture foreignLog;
  const Seen afterForeign = Session(false);
  EXPECT_EQ(afterForeign.status, 0);
  EXPECT_NE(afterForeign.playerId, afterDamage.playerId);
  EXPECT_TRUE(foreignLog.Contains(core::LogLevel::Warning, "refused the device credential"));
}

}  // namespace
}  // namespace client
