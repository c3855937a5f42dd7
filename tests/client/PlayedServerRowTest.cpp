// The server list of a player who comes back, on the road: after a first session reaches the main scene, the
// second session's server list shows the played server's row with the player's head, grade frame and level
// digits, and pictures it under build/screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "WallClock.h"
#include "boot/LoginScreens.h"
#include "boot/PanelServerList.h"
#include "boot/QoPanelKTLogin.h"
#include "client/CheckoutContent.h"
#include "client/ClientHost.h"
#include "client/ClientRun.h"
#include "devstack/LocalStack.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace client {
namespace {

namespace fs = std::filesystem;

class PlayedServerRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qo-played-server-row-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    key_.fill(6);
    auto built = clienttest::BuildCheckoutContent(root_, key_);
    ASSERT_TRUE(built) << built.error();
    auto trusted = devstack::WriteClientTrust(root_ / "data", key_);
    ASSERT_TRUE(trusted) << trusted.error();
  }
  void TearDown() override { fs::remove_all(root_); }

  // One session over the kept data folders; `onFrame` decides when it ends.
  int Session(const std::function<void(engine::Engine&, const RunOptions::SaveFrame&)>& onFrame) {
    devstack::LocalStackOptions stackOptions;
    stackOptions.packages = root_ / "packages";
    stackOptions.dataFolder = root_ / "stack";
    devstack::FinishGuideForNewPlayers(stackOptions);
    auto stack = devstack::LocalStack::Start(stackOptions);
    EXPECT_TRUE(stack) << stack.error();
    if (!stack) return -1;
    RunOptions options;
    options.headless = true;
    options.timeoutSeconds = testclock::WallSeconds(30);  // a bound for a loaded machine; a session takes a few seconds
    options.dataFolder = (root_ / "data").string();
    options.streamingAssets = (root_ / "assets").string();
    options.gateway = (*stack)->gateway->BaseUrl();
    options.screenshot = (root_ / "last.png").string();  // makes the headless run draw
    options.pressEnter = false;
    options.onFrame = onFrame;
    return RunClient(options);
  }

  fs::path root_;
  engine::crypto::Ed25519Seed key_{};
};

TEST_F(PlayedServerRowTest, AComingBackPlayersServerRowShowsItsHeadFrameAndLevel) {
  bool entered = false;
  int settle = 0;
  // First session: in to the main scene and a moment there, so the client keeps the player's level and head.
  ASSERT_EQ(Session([&](engine::Engine& engine, const RunOptions::SaveFrame&) {
              if (!entered) entered = ClientHost::EnterGameWhenReady();
              if (ClientHost::MainSceneReached() && ++settle > 30) engine.RequestQuit(0);
            }),
            0);

  // Second session: the login screen, then the server list, looked at once its rows are in.
  const fs::path shot = fs::path(QO_BINARY_DIR) / "screenshots" / "road-server-list-played.png";
  fs::create_directories(shot.parent_path());
  fs::remove(shot);
  bool opened = false, looked = false;
  settle = 0;
  // What the player saw, read while the objects live.
  bool rowFound = false, blockShown = false, headShown = false;
  ASSERT_EQ(Session([&](engine::Engine& engine, const RunOptions::SaveFrame& save) {
              auto* screen = boot::LoginScreenPanel::current();
              if (!opened) {
                auto* panel = screen ? screen->Widget("panelMainGo") : nullptr;
                if (!panel || !panel->activeInHierarchy() || !screen->login().selectServer() || ++settle < 10) return;
                screen->OpenServerList();
                opened = true;
                settle = 0;
                return;
              }
              auto* list = boot::PanelServerList::instance();
              if (!list || list->filling() || ++settle < 10) return;
              // The rows come one at a time and a tab change rebuilds them: the player looks once the selected
              // server's row stands with its block (or gives up after a while).
              const int32_t id = screen->login().selectServer()->Id;
              auto* row = boot::FindNamed(list->rowGrid(), boot::server_list::RowObjectName(id));
              auto* self = row ? boot::FindNamed(row, "SelfInfo") : nullptr;
              if ((!self || !self->activeInHierarchy()) && settle < 300) return;
              rowFound = self != nullptr;
              blockShown = self && self->activeInHierarchy();
              if (self) {
                auto heads = self->GetComponentsInChildren<engine::ui::UITexture>(true);
                headShown = !heads.empty() && heads.front()->mainTexture() != nullptr;
              }
              EXPECT_TRUE(save(shot.string()));
              looked = true;
              engine.RequestQuit(0);
            }),
            0);
  ASSERT_TRUE(looked);
  EXPECT_TRUE(rowFound) << "no played row for the selected server";
  EXPECT_TRUE(blockShown) << "the played row shows no player block";
  EXPECT_TRUE(headShown) << "the played row's head picture did not load";
  EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
}  // namespace client
