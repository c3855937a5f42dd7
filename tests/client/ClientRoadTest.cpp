// The client's whole road, headless and in-process, against the local stack on loopback: signed content and boot
// picture made for the run, the stack's gateway, content and game servers on free ports, the client started
// with --gateway and --exit-when main-scene; the log and the scene tree show how far it went. Past the main scene, on
// the stack's manual clock: red dots, music, the displayed general's name and the stored generals through a partial
// snapshot.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "WallClock.h"
#include "app/QoMain.h"
#include "boot/LoadingOverlays.h"
#include "boot/LoginPanels.h"
#include "boot/LoginScreens.h"
#include "boot/PlatformSdkBridge.h"
#include "client/CheckoutContent.h"
#include "client/ClientHost.h"
#include "client/ClientMainScene.h"
#include "client/ClientRun.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "devstack/Accounts.h"
#include "devstack/ContentServer.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "devstack/Gateway.h"
#include "devstack/LocalStack.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Label.h"
#include "game/home/MusicControl.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "net/DynNetObject.h"
#include "net/MessageService_Client.h"
#include "tests/client/LaterFeatures.h"
#include "tools/pack/ContentBuild.h"
#include "ui/MessageBoxes.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace client {
namespace {

namespace fs = std::filesystem;
using core::Value;

// Every object's path with its activity, depth first.
void CollectTree(engine::GameObject* object, std::vector<std::string>& out) {
  out.push_back(object->GetPath() + (object->activeInHierarchy() ? "" : " (inactive)"));
  for (auto* child : object->children()) CollectTree(child, out);
}

class ClientRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qo-client-road-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    key_.fill(9);
    auto built = clienttest::BuildCheckoutContent(root_, key_);
    ASSERT_TRUE(built) << built.error();

    devstack::LocalStackOptions stackOptions;
    stackOptions.packages = root_ / "packages";
    stackOptions.clock = WorldClock();
    devstack::FinishGuideForNewPlayers(stackOptions);
    auto stack = devstack::LocalStack::Start(stackOptions);
    ASSERT_TRUE(stack) << stack.error();
    stack_ = std::move(stack.value());
    // The client's settings for the run: the keys the content was signed with (the gateway comes by flag).
    auto trusted = devstack::WriteClientTrust(root_ / "data", key_);
    ASSERT_TRUE(trusted) << trusted.error();
  }
  void TearDown() override {
    stack_.reset();
    fs::remove_all(root_);
  }

  // The stack's world clock (also the client's in this process); the system clock when null.
  virtual std::shared_ptr<core::ManualWallClock> WorldClock() { return nullptr; }

  fs::path root_;
  engine::crypto::Ed25519Seed key_{};
  std::unique_ptr<devstack::LocalStack> stack_;
};

// The road's steps as the log shows them, in order.
struct Milestone {
  std::string_view name;
  std::function<bool(const core::LogSink::Capture&, const std::vector<std::string>&)> reached;
};

bool TreeHas(const std::vector<std::string>& tree, std::string_view fragment) {
  for (const auto& path : tree)
    if (path.find(fragment) != std::string::npos && path.find("(inactive)") == std::string::npos) return true;
  return false;
}

TEST_F(ClientRoadTest, HeadlessRoadFromStartTowardsTheMainScene) {
  RunOptions options;
  std::pair<float, std::string> loadingHalfway;
  std::vector<std::string> loadingTexts;  // the tip and the caption half-way
  options.headless = true;
  options.timeoutSeconds =
      testclock::WallSeconds(20);  // a bound for a loaded machine; the road takes about three seconds
  options.exitWhen = ExitWhen::MainScene;
  options.dataFolder = (root_ / "data").string();
  options.streamingAssets = (root_ / "assets").string();
  options.gateway = stack_->gateway->BaseUrl();
  options.screenshot = (root_ / "last.png").string();
  std::vector<std::string> tree;
  bool sawLoginScreen = false, sawLoadingScreen = false;
  // The first screen covers the login screen from its start until the first script is done with it.
  bool sawFirstScreen = false, firstScreenEnded = false, mainPanelUnderFirstScreen = false;
  int firstScreenFrames = 0;
  // The player: looks at the login screen, opens the server list and closes it, presses enter, and pictures each
  // screen on the way (the loading screen once its bar is half full).
  const fs::path shots = fs::path(QO_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  for (const char* name : {"road-first-screen.png", "road-login.png", "road-server-list.png", "road-loading.png"})
    fs::remove(shots / name);
  enum class Player { LoginScreen, ServerList, Enter, Loading, Done } player = Player::LoginScreen;
  int settle = 0;
  std::vector<std::string> shotErrors;
  auto shoot = [&](const RunOptions::SaveFrame& save, const char* name) {
    if (auto saved = save((shots / name).string()); !saved)
      shotErrors.push_back(std::string(name) + ": " + saved.error());
  };
  options.pressEnter = false;
  options.onFrame = [&](engine::Engine&, const RunOptions::SaveFrame& save) {
    sawLoginScreen |= ClientHost::LoginScreenReached();
    auto* loading = engine::GameObject::Find("LoginUIRoot/downloadAndLoading");
    sawLoadingScreen |= loading && loading->activeInHierarchy();
    auto* screen = boot::LoginScreenPanel::current();
    if (auto* first = screen && !firstScreenEnded ? screen->Widget("goFirst") : nullptr) {
      if (first->activeInHierarchy()) {
        // Taken when it first shows and again once faded in: a slow build may show it for fewer frames.
        if (++firstScreenFrames == 1 || firstScreenFrames == 10) shoot(save, "road-first-screen.png");
        sawFirstScreen = true;
      } else {
        firstScreenEnded = sawFirstScreen;
      }
    }
    switch (player) {
      case Player::LoginScreen: {
        auto* panel = screen ? screen->Widget("panelMainGo") : nullptr;
        if (!panel || !panel->activeInHierarchy() || !screen->login().selectServer()) break;
        if (!firstScreenEnded) {
          mainPanelUnderFirstScreen = true;
          break;
        }
        if (++settle < 10) break;  // the background and the server's name are drawn
        shoot(save, "road-login.png");
        screen->OpenServerList();
        settle = 0;
        player = Player::ServerList;
        break;
      }
      case Player::ServerList: {
        auto* list = boot::PanelServerList::instance();
        if (!list || list->filling() || ++settle < 10) break;
        shoot(save, "road-server-list.png");
        ui::QoScirptBehaviour::CloseHotUpdatePanel(boot::LoginUi::kServerListPanel, false);
        player = Player::Enter;
        break;
      }
      case Player::Enter:
        if (ClientHost::EnterGameWhenReady()) player = Player::Loading;
        break;
      case Player::Loading: {
        auto* loadingScreen = boot::PanelDownloadAndLoadingScreen::instance();
        auto* routine = loadingScreen ? loadingScreen->loading() : nullptr;
        // Half-way through the loading pass, whose label is the bar's percentage.
        if (!routine || routine->state == boot::PanelDownloadAndLoading::State::Download || routine->lastBar < 0.45f)
          break;
        shoot(save, "road-loading.png");
        loadingHalfway = {routine->lastBar, routine->lastLabel};
        for (const char* name : {"Tip", "Caption"}) {
          auto* object = boot::FindNamed(loadingScreen->gameObject(), name);
          auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
          loadingTexts.push_back(label ? label->text() : std::string(name) + " has no label");
        }
        player = Player::Done;
        break;
      }
      case Player::Done:
        break;
    }
  };
  options.beforeQuit = [&](engine::Engine& engine) {
    for (auto* object : engine.RootObjects()) CollectTree(object, tree);
  };

  core::LogSink::Capture log(/*forward_to_output=*/true);
  const int status = RunClient(options);

  const std::vector<Milestone> road = {
      {"entry object", [](auto& l, auto& t) { return l.Contains("entry object created") && TreeHas(t, "QoMain"); }},
      {"gateway from the flag",
       [&](auto& l, auto&) { return l.Contains("qo-client: gateway " + stack_->gateway->BaseUrl()); }},
      // The boot panel is asked for only once the verified script has compiled.
      {"boot script verified and compiled",
       [](auto& l, auto& t) {
         return !l.Contains("boot script refused") && !l.Contains(core::LogLevel::Error, "boot script") &&
                !l.Contains("can't load TestBgMap") && TreeHas(t, "TestBgMap");
       }},
      {"login screen with the gateway's server list",
       [&](auto& l, auto&) {
         return sawLoginScreen && !l.Contains("CorGetServerInfo error") && l.Contains("qo-client: entering the game");
       }},
      {"server state", [](auto& l, auto&) { return l.Contains("ServerState") || l.Contains("server state"); }},
      {"loading screen through to its hand-over",
       [&](auto& l, auto&) { return sawLoadingScreen && l.Contains("state=Download") && l.Contains("state=AllDone"); }},
      {"main scene", [](auto& l, auto& t) { return TreeHas(t, "MainMenuRoot") && l.Contains("reached main-scene"); }},
  };
  size_t reached = 0;
  while (reached < road.size() && road[reached].reached(log, tree)) ++reached;
  std::string where = reached == road.size() ? "the end" : "before: " + std::string(road[reached].name);
  std::cout << "road stopped " << where << "\n";
  for (const auto& path : tree) std::cout << "  " << path << "\n";

  ASSERT_EQ(reached, road.size()) << "road stopped " << where;
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(log.Contains(core::LogLevel::Error, "boot picture"));
  EXPECT_TRUE(boot::PlatformSdkBridge::isInitOK);  // the SDK stand-in came up at start
  // The first screen was up from the start, the first script ended it, and the login screen came out from under it.
  EXPECT_TRUE(sawFirstScreen);
  EXPECT_TRUE(firstScreenEnded);
  EXPECT_TRUE(mainPanelUnderFirstScreen);
  EXPECT_FALSE(log.Contains("the first screen ends without the first script"));
  EXPECT_TRUE(fs::exists(shots / "road-first-screen.png"));
  // The main scene holds the city screen from the downloaded interface package in its UI manager's main layer;
  // the login scene is gone.
  EXPECT_TRUE(TreeHas(tree, "MainMenuRoot/PanelMain/MainCityPanel"));
  EXPECT_FALSE(TreeHas(tree, "LoginUIRoot"));
  EXPECT_TRUE(log.Contains("OnEnterMainSence:"));
  // Entering the main scene opened the main screen's bars beside the city screen, under the scene's layers.
  const std::pair<std::string_view, std::string_view> mainScreen[] = {{"MainLeftRoot", "PanelMainLeft"},
                                                                      {"MainCenterRoot", "BottomMenuPanel"},
                                                                      {"MainCenterRoot", "FormationEntryPanel"},
                                                                      {"MainRightRoot", "ActivityBarPanel"}};
  for (const auto& [layer, panel] : mainScreen)
    EXPECT_TRUE(TreeHas(tree, "MainMenuRoot/PanelMain/" + std::string(layer) + "/" + std::string(panel))) << panel;
  // Entering fails nowhere.
  for (const auto& line : log.Lines())
    if (line.level == core::LogLevel::Error && line.text.find("OnEnterMainSence") != std::string::npos)
      ADD_FAILURE() << line.text;
  // The token never reaches the log: only the field count, uid and channel of the SDK's answer.
  EXPECT_TRUE(log.Contains("OnLoginResult:fields=4"));
  const std::string token = boot::PlatformSdkBridge::loginPassword;
  ASSERT_FALSE(token.empty());
  EXPECT_FALSE(log.Contains(token));
  EXPECT_TRUE(fs::exists(options.screenshot));
  // The gateway's script package came through the signed cache before the tables were loaded, and the
  // first-script panel runs on it.
  EXPECT_TRUE(log.Contains("start download donehttp://") && log.Contains("/Cs/scripts.pkg"));
  EXPECT_TRUE(log.Contains("scripts ready: TestBgMap"));
  EXPECT_FALSE(log.Contains(core::LogLevel::Error, "script package"));
  // The loading screen's background came from the stack's image server.
  EXPECT_FALSE(log.Contains(core::LogLevel::Error, "Loading/LoadingBg"));
  EXPECT_TRUE(log.Contains("/images/Loading/LoadingBg"));
  // The player saw every screen it meant to picture.
  EXPECT_EQ(player, Player::Done);
  EXPECT_TRUE(shotErrors.empty()) << shotErrors.front();
  for (const char* name : {"road-login.png", "road-server-list.png", "road-loading.png"})
    EXPECT_TRUE(fs::exists(shots / name)) << name;
  // The loading screen's label says what its bar shows.
  EXPECT_EQ(loadingHalfway.second, boot::PanelDownloadAndLoading::PercentLabel(loadingHalfway.first));
  // Its tip and caption are localised texts, never raw keys.
  ASSERT_EQ(loadingTexts.size(), 2u);
  for (const auto& text : loadingTexts) {
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("MSG_"), std::string::npos) << text;
  }
}

// Refused logins one after another, each from the login screen the last one left: banned (its box, confirmed,
// leads to a new login scene), a code the client has no box for (the same screen comes back), a wrong token (its
// box again); then the account is let in and the road reaches the main scene.
TEST_F(ClientRoadTest, RefusedLoginsLeaveAUsableLoginScreen) {
  const std::vector<uint16_t> refusals = {net::LOGIN_FAILED_BANNED, net::LOGIN_VERSION_WRONG,
                                          net::LOGIN_FAILED_WRONG_PASSWORD};
  RunOptions options;
  options.headless = true;
  options.timeoutSeconds = testclock::WallSeconds(40);  // four passes through the loading screen
  options.exitWhen = ExitWhen::MainScene;
  options.dataFolder = (root_ / "data").string();
  options.streamingAssets = (root_ / "assets").string();
  options.gateway = stack_->gateway->BaseUrl();
  options.pressEnter = false;
  enum class Player { Enter, Connecting, Outcome, Done } player = Player::Enter;
  size_t attempt = 0;
  std::vector<std::string> boxes;
  int restored = 0;
  options.onFrame = [&](engine::Engine&, const RunOptions::SaveFrame&) {
    auto* loadingScreen = boot::PanelDownloadAndLoadingScreen::instance();
    auto* routine = loadingScreen ? loadingScreen->loading() : nullptr;
    switch (player) {
      case Player::Enter:
        if (ClientHost::EnterGameWhenReady()) player = Player::Connecting;
        break;
      case Player::Connecting:
        // The game server answers this attempt's login with the next refusal, or lets the account in.
        if (!routine || routine->state != boot::PanelDownloadAndLoading::State::Connecting) break;
        ASSERT_TRUE(stack_->world->SetLoginResult(
            boot::PlatformSdkBridge::loginName,
            attempt < refusals.size() ? std::optional<uint16_t>(refusals[attempt]) : std::nullopt));
        player = attempt < refusals.size() ? Player::Outcome : Player::Done;
        break;
      case Player::Outcome: {
        if (auto* box = app::QoMain::messageBoxGo.Get()) {
          auto* component = box->GetComponent<ui::MessageBox>();
          if (!component || !component->labelContent()) break;
          boxes.push_back(component->labelContent()->text());
          component->OnClickOK();  // back to a new login scene
        } else {
          auto* screen = boot::LoginScreenPanel::current();
          auto* panel = screen ? screen->Widget("panelMainGo") : nullptr;
          if (!panel || !panel->activeInHierarchy() || (routine && routine->routineRunning())) break;
          ++restored;
        }
        ++attempt;
        player = Player::Enter;
        break;
      }
      case Player::Done:
        break;
    }
  };
  core::LogSink::Capture log;
  const int status = RunClient(options);

  EXPECT_EQ(status, 0);
  EXPECT_EQ(player, Player::Done);
  EXPECT_EQ(attempt, refusals.size());
  auto& global = app::QoMain::gGlobal();
  EXPECT_EQ(boxes, (std::vector<std::string>{global.GetMsg("MSG_LOGIN_ACCOUNT_BANNED"),
                                             global.GetMsg("MSG_CHAR_LOGIN_FAIL")}));
  EXPECT_EQ(restored, 1);
  EXPECT_TRUE(log.Contains("login screen restored after a refused login"));
  EXPECT_TRUE(log.Contains("reached main-scene"));
}

// A game server that never answers: the loading screen's connection budget runs out (the player hurries the
// routine's clock through its thirty seconds), its box leads back to a new login screen, and enter there starts
// the next attempt.
TEST_F(ClientRoadTest, AConnectionTimeOutLeadsBackToAUsableLoginScreen) {
  // A port nothing listens on.
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(probe, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ::close(probe);
  devstack::GatewayOptions options = stack_->gateway->options();
  options.servers.front().ports = {ntohs(address.sin_port)};
  stack_->gateway->SetOptions(options);

  RunOptions run;
  run.headless = true;
  run.timeoutSeconds = 30;
  run.dataFolder = (root_ / "data").string();
  run.streamingAssets = (root_ / "assets").string();
  run.gateway = stack_->gateway->BaseUrl();
  int enters = 0;
  std::vector<std::string> boxes;
  float hurried = 0;
  engine::Handle<boot::LoginScreenPanel> entered;  // the login screen the last enter was pressed on
  run.onFrame = [&](engine::Engine& engine, const RunOptions::SaveFrame&) {
    auto* screen = boot::LoginScreenPanel::current();
    if (screen && screen != entered.Get() && ClientHost::EnterGameWhenReady()) {
      entered = engine::Handle<boot::LoginScreenPanel>(screen);
      if (++enters == 2) engine.RequestQuit(0);  // the second attempt started: the screen is usable again
      return;
    }
    auto* loadingScreen = boot::PanelDownloadAndLoadingScreen::instance();
    auto* routine = loadingScreen ? loadingScreen->loading() : nullptr;
    if (routine && routine->routineRunning() && routine->state == boot::PanelDownloadAndLoading::State::Connecting) {
      for (int i = 0; i < 400 && routine->routineRunning(); ++i, hurried += 0.1f) routine->Update(0.1f);
      return;
    }
    // The loading screen's box goes back to the login screen with its one button; the entry object's box about
    // the refused connection with its second one.
    auto* shown = app::QoMain::messageBoxGo.Get();
    if (!shown || enters != 1) return;
    if (auto* one = shown->GetComponent<ui::MessageBox>(); one && one->labelContent()) {
      boxes.push_back(one->labelContent()->text());
      one->OnClickOK();
    } else if (auto* two = shown->GetComponent<ui::MessageBox2>(); two && two->labelContent()) {
      boxes.push_back(two->labelContent()->text());
      two->OnClickCancel();
    }
  };
  core::LogSink::Capture log;
  EXPECT_EQ(RunClient(run), 0);
  ASSERT_FALSE(boxes.empty());
  for (const auto& text : boxes) EXPECT_EQ(text.find("MSG_"), std::string::npos) << text;
  EXPECT_EQ(enters, 2);
  // The budget ran out after thirty seconds of the routine's waits, not before.
  EXPECT_GE(hurried, boot::PanelDownloadAndLoading::kNetBudget - 0.5f);
  EXPECT_LE(hurried, boot::PanelDownloadAndLoading::kNetBudget + 1.0f);
  EXPECT_FALSE(log.Contains("state=Done"));
}

// A package the stack's content server could not serve (its file gone): the client hears so when it asks for it,
// and its loading screen fails back to the login screen with the cause in the log; it never enters a world
// without that package.
TEST_F(ClientRoadTest, APackageTheContentServerLeftOutFailsTheLoadingWithItsCause) {
  fs::path removed;
  for (const auto& entry : fs::recursive_directory_iterator(root_ / "packages"))
    if (entry.path().extension() == ".pkg" && entry.path().parent_path().filename() == "Csv") removed = entry.path();
  ASSERT_FALSE(removed.empty());
  fs::remove(removed);
  devstack::LocalStackOptions stackOptions;
  stackOptions.packages = root_ / "packages";
  devstack::FinishGuideForNewPlayers(stackOptions);
  auto stack = devstack::LocalStack::Start(stackOptions);
  ASSERT_TRUE(stack) << stack.error();

  RunOptions options;
  options.headless = true;
  options.timeoutSeconds = testclock::WallSeconds(20);
  options.exitWhen = ExitWhen::MainScene;
  options.dataFolder = (root_ / "data").string();
  options.streamingAssets = (root_ / "assets").string();
  options.gateway = (*stack)->gateway->BaseUrl();
  std::string box;
  options.onFrame = [&](engine::Engine& engine, const RunOptions::SaveFrame&) {
    auto* shown = app::QoMain::messageBoxGo.Get();
    auto* one = shown ? shown->GetComponent<ui::MessageBox>() : nullptr;
    if (!one || !one->labelContent()) return;
    box = one->labelContent()->text();
    engine.RequestQuit(0);
  };
  core::LogSink::Capture log;
  EXPECT_EQ(RunClient(options), 0);
  EXPECT_EQ(box, app::QoMain::gGlobal().GetMsg("MSG_BACK2LOGIN"));
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, removed.filename().string())) << "the package is not named";
  EXPECT_TRUE(log.Contains("404"));
  EXPECT_FALSE(log.Contains("reached main-scene"));
}

// The loading overlay on the running client: made from its built-in template on the first showing, its bar runs
// towards the limit scripts raise and it hides itself when full, with a new background ready; shown again, the
// same overlay comes back with another picture.
TEST_F(ClientRoadTest, TheLoadingOverlayShowsRunsItsBarAndHidesItself) {
  RunOptions options;
  options.headless = true;
  options.timeoutSeconds = testclock::WallSeconds(20);
  options.dataFolder = (root_ / "data").string();
  options.streamingAssets = (root_ / "assets").string();
  options.gateway = stack_->gateway->BaseUrl();
  options.pressEnter = false;
  options.screenshot = (root_ / "last.png").string();  // frames are drawn
  const fs::path shot = fs::path(QO_BINARY_DIR) / "screenshots" / "loading-overlay.png";
  fs::create_directories(shot.parent_path());
  fs::remove(shot);
  enum class Step { WaitLogin, Shown, Half, Hidden, Again } step = Step::WaitLogin;
  std::vector<int32_t> pictures;
  engine::GameObject* first = nullptr;
  int settle = 0;
  options.onFrame = [&](engine::Engine& engine, const RunOptions::SaveFrame& save) {
    switch (step) {
      case Step::WaitLogin:
        if (!ClientHost::LoginScreenReached()) return;
        boot::PanelKTLoadingPanel::ShowLoading();
        ASSERT_TRUE(boot::PanelKTLoadingPanel::instance());
        first = boot::PanelKTLoadingPanel::instance()->gameObject();
        pictures.push_back(boot::PanelKTLoading::lastRandomIndex);
        boot::PanelKTLoading::setLoadingStepIn(0.5f);
        step = Step::Shown;
        return;
      case Step::Shown:
        EXPECT_TRUE(boot::PanelKTLoadingPanel::activeSelf());
        if (boot::PanelKTLoading::loadingStep < 0.45f || ++settle < 15) return;
        (void)save(shot.string());
        boot::PanelKTLoading::setLoadingStepIn(0.5f);
        step = Step::Half;
        return;
      case Step::Half:
        if (boot::PanelKTLoadingPanel::activeSelf()) return;
        EXPECT_EQ(boot::PanelKTLoading::loadingStep, 0.0f);
        EXPECT_EQ(boot::PanelKTLoading::loadingStepLimit, 0.0f);
        pictures.push_back(boot::PanelKTLoading::lastRandomIndex);
        boot::PanelKTLoadingPanel::ShowLoading();
        step = Step::Hidden;
        return;
      case Step::Hidden:
        EXPECT_EQ(boot::PanelKTLoadingPanel::instance()->gameObject(), first);  // made once
        EXPECT_TRUE(boot::PanelKTLoadingPanel::activeSelf());
        boot::PanelKTLoadingPanel::HideLoading();
        EXPECT_FALSE(boot::PanelKTLoadingPanel::activeSelf());
        step = Step::Again;
        engine.RequestQuit(0);
        return;
      case Step::Again:
        return;
    }
  };
  core::LogSink::Capture log;
  EXPECT_EQ(RunClient(options), 0);
  EXPECT_EQ(step, Step::Again);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_NE(pictures[0], pictures[1]);
  EXPECT_FALSE(log.Contains(core::LogLevel::Error, "loading overlay"));
  EXPECT_FALSE(log.Contains(core::LogLevel::Error, "LoginBg")) << "the overlay's picture was not found";
  EXPECT_TRUE(fs::exists(shot));
}

// The battle loading screens on the main scene of the running client: the duel screen shows both names, powers
// and general heads from the duel reply's table and its bar; the stage screen shows a background for the account,
// hides itself when its bar is full and has another background ready the next time.
TEST_F(ClientRoadTest, TheBattleLoadingScreensShowTheDuelAndTheStageBackground) {
  RunOptions options;
  options.headless = true;
  options.timeoutSeconds = testclock::WallSeconds(30);
  options.dataFolder = (root_ / "data").string();
  options.streamingAssets = (root_ / "assets").string();
  options.gateway = stack_->gateway->BaseUrl();
  options.pressEnter = false;
  options.screenshot = (root_ / "last.png").string();
  const fs::path shots = fs::path(QO_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  auto table = core::Value::MakeMap();
  auto ints = [](std::initializer_list<int> values) {
    auto list = core::Value::MakeList();
    for (int v : values) list.AsList().push_back(core::Value(v));
    return list;
  };
  table.AsMap().Set("selfName", core::Value("Liu Bei"));
  table.AsMap().Set("targetName", core::Value("Cao Cao"));
  table.AsMap().Set("selfPower", core::Value(12345));
  table.AsMap().Set("targetPower", core::Value(23456));
  table.AsMap().Set("selfPartnerIds", ints({1003, 1003, 1003}));
  table.AsMap().Set("selfPartnerLvs", ints({5, 6, 7}));
  table.AsMap().Set("selfPartnerShengXings", ints({1, 2, 3}));
  table.AsMap().Set("selfPartnerShengPins", ints({0, 1, 2}));
  table.AsMap().Set("targetPartnerIds", ints({1003, 1003}));
  table.AsMap().Set("targetPartnerLvs", ints({8, 9}));
  table.AsMap().Set("targetPartnerShengXings", ints({4, 5}));
  table.AsMap().Set("targetPartnerShengPins", ints({3, 4}));
  enum class Step { Enter, Duel, DuelShown, Stage, Done } step = Step::Enter;
  bool entered = false;
  int frames = 0;
  std::vector<std::string> duelLabels;
  std::pair<size_t, size_t> heads{0, 0};
  std::vector<int32_t> backgrounds;
  bool stageHid = false;
  // Under the main scene's pop-up layer (the battle layer waits for the battle scene).
  auto battleLayer = [] {
    auto* manager = ui::QoUIManager::instance.Get();
    return manager ? manager->goAllPopPanel.Get() : nullptr;
  };
  auto panelObject = [](std::string_view name) {
    auto* behaviour = ui::QoScirptBehaviour::FindHotUpdatePanel(name);
    return behaviour ? behaviour->gameObject() : nullptr;
  };
  auto labelText = [&](std::string_view panel, std::string_view path) {
    auto* object = panelObject(panel);
    auto* child = object ? object->FindChild(path) : nullptr;
    auto* label = child ? child->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : std::string("<none>");
  };
  options.onFrame = [&](engine::Engine& engine, const RunOptions::SaveFrame& save) {
    auto& global = app::QoMain::gGlobal();
    switch (step) {
      case Step::Enter:
        if (!entered) entered = ClientHost::EnterGameWhenReady();
        if (!ClientHost::MainSceneReached() || ++frames < 10) return;
        ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBattleLoadingPvp", battleLayer(), {0, 0, -5000});
        if (auto* duel = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelBattleLoadingPvp")) {
          const core::Value args[] = {table};
          app::QoMain::MemberCall(duel, "SetData", args);
          const core::Value progress[] = {core::Value(0.6)};
          app::QoMain::MemberCall(duel, "AddProgress", progress);
        }
        frames = 0;
        step = Step::Duel;
        return;
      case Step::Duel: {
        if (++frames < 20) return;
        for (const char* path : {"SelfName", "SelfPower", "TargetName", "TargetPower", "Percent"})
          duelLabels.push_back(labelText("PanelBattleLoadingPvp", path));
        auto* object = panelObject("PanelBattleLoadingPvp");
        auto count = [&](const char* grid) {
          auto* child = object ? object->FindChild(grid) : nullptr;
          return child ? child->children().size() : 0u;
        };
        heads = {count("SelfHeads"), count("TargetHeads")};
        (void)save((shots / "battle-loading-duel.png").string());
        ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelBattleLoadingPvp", false);
        step = Step::DuelShown;
        return;
      }
      case Step::DuelShown:
        global.SetInt("lastLoadingBg", 0);
        ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBattleLoading", battleLayer(), {0, 0, -5000});
        frames = 0;
        step = Step::Stage;
        return;
      case Step::Stage:
        if (++frames == 15) {
          backgrounds.push_back(global.GetInt("lastLoadingBg", 0));  // picked at the screen's start
          (void)save((shots / "battle-loading-stage.png").string());
          if (auto* stage = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelBattleLoading")) {
            const core::Value progress[] = {core::Value(1.0)};
            app::QoMain::MemberCall(stage, "AddProgress", progress);
          }
        }
        if (frames > 15 && !ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelBattleLoading")) {
          stageHid = true;
          backgrounds.push_back(global.GetInt("lastLoadingBg", 0));
          step = Step::Done;
          engine.RequestQuit(0);
        }
        if (frames > 300) engine.RequestQuit(0);
        return;
      default:
        return;
    }
  };
  core::LogSink::Capture log;
  EXPECT_EQ(RunClient(options), 0);
  ASSERT_EQ(step, Step::Done);
  EXPECT_EQ(duelLabels, (std::vector<std::string>{"Liu Bei", "12345", "Cao Cao", "23456", duelLabels.back()}));
  EXPECT_NE(duelLabels.back(), "0%");  // the bar moved
  EXPECT_EQ(heads, (std::pair<size_t, size_t>{3, 2}));
  EXPECT_TRUE(stageHid);
  ASSERT_EQ(backgrounds.size(), 2u);
  EXPECT_GE(backgrounds[0], 1);
  EXPECT_NE(backgrounds[0], backgrounds[1]);  // a new one ready when hidden
  EXPECT_FALSE(log.Contains(core::LogLevel::Error, "LoadingBg"));
  EXPECT_FALSE(log.Contains(core::LogLevel::Error, "PanelBattleLoading"));
}

// ---- the game after the main scene: red dots, music and a partial snapshot on the stack's manual clock ----

constexpr int64_t kWorldStart = 1'800'000'000;  // the stack's world opens on its clock's first second

// The stack's world opens on a manual clock's first second, in UTC+8; the client reads the same clock.
class GameRoadTest : public ClientRoadTest {
 protected:
  std::shared_ptr<core::ManualWallClock> WorldClock() override {
    return std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kWorldStart),
                                                   8 * core::Ticks::kPerHour);
  }
};

// The headless player's steps: each runs once a frame until it says it is done; one that takes too long fails.
struct Step {
  std::string what;
  std::function<bool()> done;
};

app::Global& GameG() {
  return app::QoMain::gGlobal();
}

std::vector<int64_t> OpenGenerals() {
  std::vector<int64_t> ids;
  Value list = GameG().GetObject(game::protocol::reddot::openPartnerIds, Value());
  if (list.IsList())
    for (const Value& id : list.AsList()) ids.push_back(id.ToInt64().value_or(-1));
  return ids;
}

bool StoredGeneral(int64_t id) {
  Value map = GameG().GetObject(game::protocol::store::PartnerMap, Value());
  return map.IsMap() && map.AsMap().Get(id) && net::AsRecord(*map.AsMap().Get(id));
}

bool ShownChild(std::string_view panel, std::string_view path) {
  auto* behaviour = ui::QoScirptBehaviour::FindHotUpdatePanel(panel);
  auto* object = behaviour && behaviour->gameObject() ? behaviour->gameObject()->FindChild(path) : nullptr;
  return object && object->activeInHierarchy();
}

engine::GameObject* FindByName(engine::GameObject* object, std::string_view name) {
  if (object->name() == name) return object;
  for (auto* child : object->children())
    if (auto* found = FindByName(child, name)) return found;
  return nullptr;
}

// The name plate of the first displayed general on the main screen.
std::string PlateText() {
  auto* engine = engine::Engine::Current();
  if (!engine) return {};
  for (auto* root : engine->RootObjects()) {
    auto* row = FindByName(root, "OneMainShowPartner0");
    auto* plate = row ? row->FindChild("Name") : nullptr;
    auto* label = plate ? plate->GetComponent<engine::ui::UILabel>() : nullptr;
    if (label) return label->text();
  }
  return {};
}

TEST_F(GameRoadTest, RedDotsMusicAndAPartialSnapshotOnTheRoad) {
  std::vector<std::string> problems;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  };
  int wait = 0;
  auto frames = [&wait](int count) {
    return [&wait, count] {
      if (++wait < count) return false;
      wait = 0;
      return true;
    };
  };
  core::LogSink::Capture log(/*forward_to_output=*/false);
  // The sync's handler logs the kind of each snapshot it takes.
  auto partnerSnapshots = [&log] {
    const auto lines = log.Lines();
    return std::count_if(lines.begin(), lines.end(),
                         [](const auto& line) { return line.text.starts_with("CB_Init:Partner "); });
  };
  std::ptrdiff_t snapshotsBefore = 0;
  std::vector<Step> steps;
  steps.push_back({"main scene", [] { return ClientHost::MainSceneReached(); }});
  // The server's record brings its opening moment: the open generals are listed and the red-dot pass, which waits
  // for them, lights the VIP reward dot of a new VIP-0 account on the activity bar.
  steps.push_back(
      {"the red-dot pass has run", [] { return GameG().GetInt(game::protocol::reddot::vipRewardRedDot, -1) == 1; }});
  steps.push_back({"the VIP dot shows", [] { return ShownChild("ActivityBarPanel", "VipDot"); }});
  steps.push_back({"open generals of the opening day", [&] {
                     // Row 1 of the opening table; row 2 opens on the third day, not yet on the world's clock.
                     check(OpenGenerals() == std::vector<int64_t>({1001, 1002}), "open generals not those of day one");
                     return true;
                   }});
  // The music control of the main scene turned the one music source to the main screen's music.
  steps.push_back({"the main screen's music plays", [] {
                     auto* source = app::QoMain::musicSource.Get();
                     return source && source->clip() && source->clip()->name() == game::home::music::kNormal &&
                            source->isPlaying();
                   }});
  steps.push_back({"the chat parents stand beside the full-screen layer", [&] {
                     check(engine::GameObject::Find("MainMenuRoot/" + std::string(MainScreen::kChatParent) + "/" +
                                                    std::string(MainScreen::kChatMiniParent)) != nullptr,
                           "no chat parents under the main scene's root");
                     return true;
                   }});
  // The stack sends a snapshot of the generals without its group: the stored generals stay.
  steps.push_back({"the stack's first general is stored", [] { return StoredGeneral(1003); }});
  // The displayed leader's plate carries the player's name in the colour of its grade.
  steps.push_back({"the displayed general's plate shows the player's name", [&] {
                     auto player = stack_->world->FindPlayer(boot::PlatformSdkBridge::loginName);
                     const std::string name = player ? "Player" + std::to_string(*player) : "?";
                     return PlateText() == "[E6FFFF]" + engine::render::EscapeMarkup(name) + "[-]";
                   }});
  steps.push_back({"a partial snapshot from the stack", [&] {
                     snapshotsBefore = partnerSnapshots();
                     auto player = stack_->world->FindPlayer(boot::PlatformSdkBridge::loginName);
                     check(player && stack_->game->SendReply(*player, R"({"ret":0,"func":1,"subFunc":"Partner"})"),
                           "the stack could not send the snapshot");
                     return true;
                   }});
  steps.push_back({"the snapshot arrives", [&] { return partnerSnapshots() > snapshotsBefore; }});
  steps.push_back({"the generals survive it", [&] {
                     check(StoredGeneral(1003), "the stored general went with the partial snapshot");
                     return true;
                   }});
  // The back key on the main screen with nothing over the city keeps the player in the game.
  steps.push_back({"the back key is pressed on the main screen", [] {
                     app::QoMain::backKeyProbe = [] { return true; };
                     return true;
                   }});
  steps.push_back({"the back key is released", [] {
                     app::QoMain::backKeyProbe = nullptr;
                     return true;
                   }});
  steps.push_back({"the back key's action has run", frames(60)});
  steps.push_back({"the player is still in the game", [&] {
                     check(engine::GameObject::Find("LoginUIRoot") == nullptr && ClientHost::MainSceneReached() &&
                               ShownChild("MainCityPanel", "Generals"),
                           "the back key on the main screen left the game");
                     return true;
                   }});

  size_t next = 0;
  int stepFrames = 0;
  std::string failure;
  bool entered = false;
  RunOptions options;
  options.headless = true;
  options.timeoutSeconds = testclock::WallSeconds(40);
  options.dataFolder = (root_ / "data").string();
  options.streamingAssets = (root_ / "assets").string();
  options.gateway = stack_->gateway->BaseUrl();
  options.pressEnter = false;
  options.onFrame = [&](engine::Engine&, const RunOptions::SaveFrame&) {
    if (!entered) entered = ClientHost::EnterGameWhenReady();
    if (next >= steps.size() || !failure.empty()) return;
    if (++stepFrames > 900) {
      failure = "timed out: " + steps[next].what;
      return;
    }
    if (steps[next].done()) {
      ++next;
      stepFrames = 0;
    }
  };
  const int status = RunClient(options, [&] { return next >= steps.size() || !failure.empty(); });

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(failure.empty()) << failure;
  EXPECT_EQ(next, steps.size());
  for (const auto& problem : problems) ADD_FAILURE() << problem;
  // Every delayed or named call the road made found its operation, or is one of a later feature.
  const std::set<std::string> later = clienttest::LaterFeatureOperations();
  constexpr std::string_view kMissing = "ProcessNetwork has no operation ";
  for (const auto& line : log.Lines()) {
    const size_t at = line.text.find(kMissing);
    if (at == std::string::npos) continue;
    const std::string name =
        line.text.substr(at + kMissing.size(), line.text.find(' ', at + kMissing.size()) - at - kMissing.size());
    if (!later.count(name)) ADD_FAILURE() << line.text;
  }
}

}  // namespace
}  // namespace client
