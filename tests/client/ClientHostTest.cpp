// The final host's seams (session hooks, delayed protocol calls, connection-less sends) and the command line.
#include <gtest/gtest.h>

#include <vector>

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "boot/AppLoginScreenHost.h"
#include "boot/LoginKeys.h"
#include "boot/LoginScreens.h"
#include "boot/PlatformSdkBridge.h"
#include "client/ClientHost.h"
#include "client/ClientMainScene.h"
#include "client/ClientRun.h"
#include "core/Log.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/sdk/DesktopHost.h"
#include "engine/ui/Template.h"
#include "game/protocol/ProtocolHost.h"
#include "net/MessageService_Client.h"
#include "net/SessionHooks.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace client {
namespace {

// Checks the command-line parser, then exercises a real ClientHost installed on an engine that the
// tests step by hand with engine->Run. The fixture installs the host before a test and uninstalls
// it after; in between, tests reach it through process-wide state such as the current AppHost,
// net::SessionHooks and app::QoMain::gGlobal. Delayed calls and the SDK's answer appear only once
// frames have run, so the order of call, Run and check matters. The template source and the URL
// opener are process-wide too; the tests that replace them put them back.
struct ParseCase {
  std::vector<const char*> args;
  bool ok;
};

TEST(ClientCommandLine, AcceptsTheDocumentedFlagsAndRefusesBadValues) {
  // Each row holds the words after the program name. The refused rows cover an unknown value, a
  // flag whose value is missing, a gateway with the wrong scheme, no host or a query, a number
  // with letters after it, a zero timeout and an unknown flag.
  const std::vector<ParseCase> cases = {
      {{"--headless", "--frames", "90"}, true},
      {{"--exit-when", "login-screen", "--timeout", "5"}, true},
      {{"--exit-when", "main-scene"}, true},
      {{"--new-account", "--headless"}, true},
      {{"--screenshot", "out.png", "--gateway", "http://127.0.0.1:4000/"}, true},
      {{"--exit-when", "lobby"}, false},
      {{"--exit-when"}, false},
      {{"--screenshot"}, false},
      {{"--gateway", "ftp://127.0.0.1"}, false},
      {{"--gateway", "http://"}, false},
      {{"--gateway", "http://127.0.0.1:4000/?x=1"}, false},
      {{"--frames", "12x"}, false},
      {{"--timeout", "0"}, false},
      {{"--fullscreen"}, false},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"qo-client"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    auto parsed = ParseRunOptions(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(parsed.has_value(), c.ok) << c.args.front() << " ... (" << c.args.size() << " words)";
  }
  const char* argv[] = {"qo-client",    "--gateway", "https://gw.example:8443//", "--exit-when", "main-scene",
                        "--screenshot", "shot.png"};
  auto parsed = ParseRunOptions(7, argv);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->gateway, "https://gw.example:8443");
  EXPECT_EQ(parsed->exitWhen, ExitWhen::MainScene);
  EXPECT_EQ(parsed->screenshot, "shot.png");
  EXPECT_FALSE(parsed->headless);
  EXPECT_FALSE(parsed->newAccount);
  const char* fresh[] = {"qo-client", "--new-account"};
  EXPECT_TRUE(ParseRunOptions(2, fresh)->newAccount);
}

// The fixture owns the engine and hands it to the host by reference, so TearDown uninstalls the
// host while the engine still exists.
class ClientHostFixture : public ::testing::Test {
 protected:
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(clock);
  ClientHost host;
  void SetUp() override { host.Install(*engine); }
  void TearDown() override {
    // A test may already have uninstalled the host itself, so this can be the second call and has
    // to do no harm then.
    host.Uninstall();
    engine.reset();
  }
};

TEST_F(ClientHostFixture, InstallsItselfAndFillsEverySessionHook) {
  EXPECT_EQ(&app::AppHost::Current(), &host);
  auto& hooks = net::SessionHooks::Instance();
  EXPECT_TRUE(hooks.send && hooks.isWaitingShown && hooks.resetNetClock && hooks.onServerReply && hooks.showTips &&
              hooks.closeWaitingForPlayer && hooks.stopHeartbeatTimeouts);
  // Starts from a non-zero value, so the zero read back can only come from the hook.
  app::QoMain::netIdleTime = 7;
  hooks.resetNetClock();
  EXPECT_EQ(app::QoMain::netIdleTime, 0);
  host.Uninstall();
  EXPECT_NE(&app::AppHost::Current(), &host);
  EXPECT_FALSE(hooks.send);
}

TEST_F(ClientHostFixture, RepliesReachTheProtocolDispatchTable) {
  std::vector<int> seen;
  // The number under func in a reply picks the handler: 9901 here, whose handler reads n and
  // records 4. It holds seen by reference, so it must not run after the test body ends.
  host.processNetwork().RegisterDirect(9901, "Probe", [&](const core::Value& reply) {
    seen.push_back(game::protocol::ProcessNetwork::IntMember(reply, "n"));
  });
  core::ValueMap reply;
  reply.Set("func", core::Value(int32_t{9901}));
  reply.Set("n", core::Value(int32_t{4}));
  net::SessionHooks::Instance().onServerReply(core::Value(std::move(reply)));
  EXPECT_EQ(seen, std::vector<int>({4}));
}

TEST_F(ClientHostFixture, DelayedOwnCallsRunOnTheFramesOnceTheirDelayHasPassed) {
  std::vector<std::string> calls;
  host.processNetwork().RegisterOperation("Later", [&](std::string text) { calls.push_back("Later " + text); });
  // Queued first but due last: the calls have to run by due time, not in the order they were made.
  host.processNetwork().CallDelayed("Later", 0.5f, {core::Value(std::string("b"))});
  host.processNetwork().CallDelayed("Later", 0.2f, {core::Value(std::string("a"))});
  // Not registered: logged once it is due, nothing else happens.
  host.processNetwork().CallDelayed("NobodyHasThis", 0.1f);
  engine->Run(3);  // 0.1 s
  EXPECT_TRUE(calls.empty());
  // Nine frames in all are 0.3 s, past the 0.2 s of a and short of the 0.5 s of b.
  engine->Run(6);
  EXPECT_EQ(calls, std::vector<std::string>({"Later a"}));
  // Eighteen frames are 0.6 s, so b is due too, and a must not run a second time.
  engine->Run(9);
  EXPECT_EQ(calls, std::vector<std::string>({"Later a", "Later b"}));
  EXPECT_EQ(host.pendingCalls(), 0u);
}

TEST_F(ClientHostFixture, APacketWithoutAConnectionIsDroppedNotCrashed) {
  // The login request before any connection was made: logged and dropped.
  net::MessageService_Client::GetServiceTime();
  auto& global = app::QoMain::gGlobal();
  global.gConnection = host.NewConnection(global);
  global.gServerPort = 0;
  global.gConnection->Connect();  // refused: no valid port, still no current connection
  // Now a connection object exists but is not connected, a different case from the first call,
  // made before there was one.
  net::MessageService_Client::GetServiceTime();
  EXPECT_FALSE(global.gConnection->aesReady());
  host.Uninstall();
  EXPECT_EQ(global.gConnection, nullptr);  // ours is not left behind pointing at the host
}

// The slashes of the scheme do not count as a path step: an address that ends at its port has
// nothing to cut and gives an empty text, as does a bare file name without a scheme.
TEST(ClientGatewayBase, IsTheAddressWithoutItsLastPathStep) {
  EXPECT_EQ(ClientHost::GatewayBase("http://127.0.0.1:4000/Gateway.php"), "http://127.0.0.1:4000");
  EXPECT_EQ(ClientHost::GatewayBase("https://gw.example/a/Gateway.php"), "https://gw.example/a");
  EXPECT_EQ(ClientHost::GatewayBase("http://127.0.0.1:4000"), "");
  EXPECT_EQ(ClientHost::GatewayBase("Gateway.php"), "");
}

TEST_F(ClientHostFixture, TheSdkStandInAnswersInitBetweenFrames) {
  // isInitOK is static, so a true left from an earlier test would defeat the check made before the
  // first frame.
  boot::PlatformSdkBridge::ResetClassState();
  host.InitSdk();
  EXPECT_FALSE(boot::PlatformSdkBridge::isInitOK);  // delivered on a frame, never inside the call
  engine->Run(2);
  EXPECT_TRUE(boot::PlatformSdkBridge::isInitOK);
  host.Uninstall();
  boot::PlatformSdkBridge::ResetClassState();
}

class ProbePanel final : public ui::PanelBase {};

// The main scene's root has the UI manager with its layers; the protocol object's pop-ups and battle panels go
// under their layers, and without a manager they are still shown (with a warning).
TEST_F(ClientHostFixture, TheMainSceneHasTheUiManagersLayersAndPanelsGoToTheirs) {
  ui::RegisterNativePanel<ProbePanel>("ProbePanel");
  auto saved = ui::QoScirptBehaviour::templateSource;
  // Answers every name with the same one-object template, whose scriptFileName has to equal the
  // name registered above. A text that does not parse gives null.
  ui::QoScirptBehaviour::templateSource = [](std::string_view name) -> std::shared_ptr<engine::ui::UiTemplate> {
    auto made = engine::ui::UiTemplate::Parse(
        R"({"root": {"name": "ProbePanel", "components": [{"type": "QoScirptBehaviour", "scriptFileName": "ProbePanel"}]}})",
        std::string(name), ".");
    return made ? made.value() : nullptr;
  };
  const game::protocol::PanelPosition at{0, 0, -5};
  {
    core::LogSink::Capture log;
    EXPECT_TRUE(host.ShowPanel("ProbePanel", game::protocol::PanelLayer::Popup, at));
    EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "no UI manager"));
    ui::QoScirptBehaviour::CloseHotUpdatePanel("ProbePanel", true);
    engine->Run(1);
  }

  auto* root = BuildMainSceneRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(BuildMainSceneRoot(), root);  // once
  auto* manager = ui::QoUIManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameObject(), root);
  using P = ui::QoUIManager::PanelType;
  for (auto type : {P::Main, P::Battle, P::Other, P::Pop, P::Turorial, P::Map})
    EXPECT_NE(manager->Layer(type), nullptr) << static_cast<int>(type);
  // The main city's three parts are in the main layer; full-screen panels and pop-ups are not, so hiding the
  // main layer leaves them up.
  for (auto* part :
       {manager->goPanelMainCenter.Get(), manager->goPanelMainLeft.Get(), manager->goPanelMainRight.Get()}) {
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->parent(), manager->goPanelMain.Get());
  }
  // activeInHierarchy also depends on the parents, so hiding one layer shows which objects hang
  // below it: the left part goes inactive, the full-screen and pop-up parents do not.
  ui::QoUIManager::HideLayer(P::Main);
  EXPECT_FALSE(manager->goPanelMainLeft.Get()->activeInHierarchy());
  EXPECT_TRUE(manager->goAllMainPanel.Get()->activeInHierarchy());
  EXPECT_TRUE(manager->goAllPopPanel.Get()->activeInHierarchy());
  ui::QoUIManager::ShowLayer(P::Main, false);

  const std::pair<game::protocol::PanelLayer, engine::GameObject*> layers[] = {
      {game::protocol::PanelLayer::Popup, manager->goAllPopPanel.Get()},
      {game::protocol::PanelLayer::Battle, manager->goPanelBattle.Get()}};
  for (const auto& [layer, parent] : layers) {
    core::LogSink::Capture log;
    ASSERT_TRUE(host.ShowPanel("ProbePanel", layer, at));
    auto* shown = ui::QoScirptBehaviour::FindHotUpdatePanel("ProbePanel");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->gameObject()->parent(), parent);
    EXPECT_EQ(log.Count(core::LogLevel::Warning), 0u);
    ui::QoScirptBehaviour::CloseHotUpdatePanel("ProbePanel", true);
    engine->Run(1);
  }
  engine::Destroy(root);
  // Destruction takes effect on a frame, so the check that the static instance is empty comes
  // after one has run.
  engine->Run(1);
  EXPECT_EQ(ui::QoUIManager::instance.Get(), nullptr);
  ui::QoScirptBehaviour::templateSource = saved;
}

// The update box's OK opens the gateway's installer address through the desktop only when it is https or http
// to this machine; any other address is refused and logged, and the client quits either way.
TEST_F(ClientHostFixture, TheInstallerAddressIsOpenedOnlyWhenSafe) {
  std::vector<std::string> opened;
  // Records the address in place of opening it and reports success, so the test starts nothing on
  // the desktop.
  engine::sdk::SetUrlOpener([&](const std::string& url) -> core::Status {
    opened.push_back(url);
    return {};
  });
  boot::AppLoginScreenHost screen(boot::AppLoginScreenHost::Device{});
  ASSERT_TRUE(boot::LoginScreenPanel::configureHost);
  boot::LoginScreenPanel::configureHost(screen);
  // Https to another host and plain http to this machine open; http elsewhere, a file address and
  // an https address with a user name before the host do not.
  const struct {
    std::string_view url;
    bool opens;
  } cases[] = {
      {"https://downloads.example.com/qo/setup-1.2.exe", true}, {"http://127.0.0.1:8080/setup.exe", true},
      {"http://downloads.example.com/setup.exe", false},        {"file:///tmp/setup.exe", false},
      {"https://user@downloads.example.com/setup.exe", false},
  };
  auto& global = app::QoMain::gGlobal();
  for (const auto& c : cases) {
    opened.clear();
    core::LogSink::Capture log;
    global.SetString(boot::LoginStore::kLatestInstaller, std::string(c.url));
    screen.login().OnDownloadConfrimOK();
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{std::string(c.url)} : std::vector<std::string>{}) << c.url;
    EXPECT_EQ(log.Contains(core::LogLevel::Warning, "not opened"), !c.opens) << c.url;
  }
  global.SetString(boot::LoginStore::kLatestInstaller, "");
  // The opener holds a reference to the local list opened, so it has to be removed before that
  // list goes out of scope.
  engine::sdk::SetUrlOpener({});
}

}  // namespace
}  // namespace client
