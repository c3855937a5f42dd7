// The login scene and its panels headless: the scene template loaded by name, the screen's widgets read back, the
// server list's tabs and rows, the account panel's checks and rows, the loading screen's widgets; screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/QoMain.h"
#include "boot/AppLoginScreenHost.h"
#include "boot/LoginAppHosts.h"
#include "boot/LoginKeys.h"
#include "boot/LoginScreens.h"
#include "boot/MessageService.h"
#include "boot/PanelServerList.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "boot/RenderTextureRoot.h"
#include "boot/UserSystem.h"
#include "core/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "fixtures/TestFiles.h"
#include "net/CsvTable.h"
#include "ui/MessageBoxes.h"
#include "ui/QoScirptBehaviour.h"
// The panel framework's fixture is compiled into this program too.
#include "tests/engine/ui/UiFixture.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using boot::FindNamed;
using boot::LoginScreenPanel;
using boot::ServerList;
using boot::ServerPtr;
using core::Value;

const std::string kBuiltin = std::string(QO_SOURCE_DIR) + "/content/builtin";

using testfiles::ReadFile;

// The SDK plug-in's stand-in: records the calls by name.
class RecordingPlugin final : public engine::sdk::IHostPlugin {
 public:
  core::Value Call(std::string_view methodName, std::span<const core::Value>) override {
    calls.emplace_back(methodName);
    return {};
  }
  std::vector<engine::sdk::HostMessage> TakeMessages() override { return {}; }
  std::vector<std::string> calls;
};

// The bridge's host: an account already known enters through the login screen.
class EnterHost final : public boot::SdkBridgeHost {
 public:
  void ConfrimEnter() override {
    ++enters;
    if (auto* screen = LoginScreenPanel::current()) screen->login().ConfrimEnter();
  }
  int enters = 0;
};

class LoginScreensTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    boot::RegisterLoginScreens();
    ASSERT_TRUE(engine::ui::AtlasLibrary::Instance().Load(kBuiltin + "/Login/login.atlas.json").ok());
    ui::QoScirptBehaviour::templateSource = [this](std::string_view name) {
      return host.LoadBuiltinTemplate("Interface/" + std::string(name));
    };
    app::QoMain::gGlobal().gLocalization =
        std::make_shared<net::CsvTable>(testfiles::ContentTable("ST_Localization", "MSG_KEY"));
    engine->SetSceneLoader(std::make_shared<engine::ui::TemplateSceneLoader>(kBuiltin));
    boot::QoPanelKTLogin::ResetClassState();
    boot::PlatformSdkBridge::ResetClassState();
    boot::PlatformSdkBridge::Attach(&plugin, &bridgeHost);
    boot::UserSystem::Clear();
    // No image server: head and background pictures stay local (and missing), nothing leaves the machine.
    savedImageServer = boot::QoResourceManager::url;
    boot::QoResourceManager::url.clear();
    boot::PanelUser::showTip = [this](std::string_view key) { tips.emplace_back(key); };
  }
  void TearDown() override {
    boot::PlatformSdkBridge::Attach(nullptr, nullptr);
    boot::QoResourceManager::url = savedImageServer;
    boot::PanelUser::showTip = nullptr;
    boot::LoginScreenPanel::configureHost = nullptr;
    boot::PanelDownloadAndLoadingScreen::environment = nullptr;
  }

  void AddServer(int32_t id, const std::string& name, int32_t state) {
    auto server = core::MakeRef<ServerList>();
    server->Id = id;
    server->HostName = name;
    server->state = state;
    server->Port = {9000 + id};
    app::QoMain::gGlobal().gServerList[id] = Value(server);
  }
  void FourServers() {
    AddServer(25, "赤壁", 1);
    AddServer(21, "官渡", 2);
    AddServer(12, "长坂", 0);
    AddServer(3, "虎牢", 2);
  }
  engine::GameObject* LoadLogin() {
    EXPECT_TRUE(engine->LoadScene("Login").ok());
    Frame();
    Frame();
    return engine::GameObject::Find(app::SceneName::kLoginUIRoot);
  }
  static std::string Text(engine::GameObject* root, std::string_view name) {
    auto* object = FindNamed(root, name);
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  static std::string SpriteOf(engine::GameObject* root, std::string_view name) {
    auto* object = FindNamed(root, name);
    auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
    return sprite ? sprite->spriteName() : "<none>";
  }
  void Click(engine::GameObject* root, std::string_view name) {
    auto* object = FindNamed(root, name);
    ASSERT_NE(object, nullptr) << name;
    auto* message = object->GetComponent<engine::ui::UIButtonMessage>();
    ASSERT_NE(message, nullptr) << name;
    message->OnClick();
    Frame();
  }
  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> ChildNames(engine::GameObject* object) {
    std::vector<std::string> names;
    if (!object) return names;
    auto* grid = object->GetComponent<engine::ui::UIGrid>();
    if (grid) grid->Reposition();
    for (auto* child : object->children()) {
      if (child->activeSelf()) names.push_back(child->name());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static bool Shown(engine::GameObject* root, std::string_view name) {
    auto* object = FindNamed(root, name);
    return object && object->activeSelf();
  }

  std::string savedImageServer;
  RecordingPlugin plugin;
  EnterHost bridgeHost;
  std::vector<std::string> tips;
};

TEST_F(LoginScreensTest, SceneShowsTheRememberedServerAndHandsOverToLoading) {
  FourServers();
  app::QoMain::ServerName = "长坂";
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(LoginScreenPanel::current(), nullptr);
  EXPECT_EQ(app::QoMain::panelKTLogin.Get(), root->GetComponent<ui::QoScirptBehaviour>());

  // The main panel shows half a second after the start; the SDK hears that the login screen is ready only once
  // it has reported its set-up.
  EXPECT_FALSE(Shown(root, "panelMainGo"));
  Seconds(0.6);
  EXPECT_TRUE(Shown(root, "panelMainGo"));
  EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "LoginReady"), 0);
  EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "OnInitGame"), 1);
  Seconds(1.0);
  EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "LoginReady"), 0);
  boot::PlatformSdkBridge::Dispatch({"OnInitOK", ""});
  Frame();
  EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "LoginReady"), 1);

  EXPECT_EQ(Text(root, "selectServerName"), "长坂");
  EXPECT_EQ(Text(root, "selectServerPrefixName"), "区12");
  EXPECT_EQ(SpriteOf(root, "selectServerStateIcon"), "stateLight0");
  EXPECT_EQ(app::QoMain::gGlobal().gServerPort, 9012);
  // Captions with message keys are localised at the start.
  EXPECT_EQ(Text(FindNamed(root, "AccountButton"), "Label"), "账号");

  // Selecting by id rewrites the box.
  EXPECT_TRUE(LoginScreenPanel::current()->SelectServerById(25));
  EXPECT_EQ(Text(root, "selectServerName"), "赤壁");
  EXPECT_EQ(SpriteOf(root, "selectServerStateIcon"), "stateLight1");
  EXPECT_FALSE(LoginScreenPanel::current()->SelectServerById(99));

  app::QoMain::gGlobal().serverStateURL.clear();
  // Enter with an account already known and a package table that needs no confirmation: the screen hands over.
  boot::PlatformSdkBridge::loginName = "u1";
  boot::AssetContent package;
  package.url = "http://127.0.0.1/p1";
  package.size = 100;
  package.isCached = true;
  boot::QoPanelKTLogin::abContents[boot::ContentPackageKind::Csv] = {package};
  Click(root, "EnterButton");
  EXPECT_EQ(bridgeHost.enters, 1);
  EXPECT_FALSE(Shown(root, "panelMainGo"));
  EXPECT_TRUE(Shown(root, "downloadAndLoading"));
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelDownloadAndLoading"));
  EXPECT_NE(FindNamed(FindNamed(root, "downloadAndLoading"), "PanelDownloadAndLoading"), nullptr);
}

// Whether some label under `root` (inactive ones too) shows `text`.
bool Says(engine::GameObject* root, const std::string& text) {
  if (!root) return false;
  for (auto* label : root->GetComponentsInChildren<engine::ui::UILabel>(true))
    if (label->text() == text) return true;
  return false;
}

// The message box now up and its text, or "" without one.
std::string BoxText() {
  auto* box = app::QoMain::messageBoxGo.Get();
  auto* component = box ? box->GetComponent<ui::MessageBox>() : nullptr;
  return component && component->labelContent() ? component->labelContent()->text() : std::string();
}

constexpr std::string_view kOneServer = R"(<ServerInfo><Version>1.0.0</Version><Servers><Server><Server_Id>7</Server_Id>
<Server_Name>赤壁</Server_Name><Server_IP>127.0.0.1</Server_IP><Server_Port>9007</Server_Port><Server_State>1</Server_State>
</Server></Servers></ServerInfo>)";
constexpr std::string_view kOpenState =
    R"(<ServerState><Csv><Content>http://127.0.0.1/Csv/t.pkg|1|0|1|100</Content></Csv></ServerState>)";

// The gateway down, its "faild" server state and a maintenance notice: each shows what it must, and (but for the
// maintenance, whose box quits) the login screen's enter button then works.
TEST_F(LoginScreensTest, GatewayFailuresLeaveAUsableLoginScreen) {
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  Seconds(0.6);
  auto& login = LoginScreenPanel::current()->login();
  auto& global = app::QoMain::gGlobal();
  boot::PlatformSdkBridge::loginName = "u1";

  // Gateway down: the connection box, whose OK asks again; the answer that then comes lists the server.
  login.initDone = false;
  int asked = 0;
  login.OnServerInfoReply(core::Fail("Couldn't connect to server"), [&] { ++asked; });
  Frame();
  EXPECT_EQ(BoxText(), global.GetMsg(boot::LoginMsg::kConnectFail));
  app::QoMain::messageBoxGo.Get()->GetComponent<ui::MessageBox>()->OnClickOK();
  EXPECT_EQ(asked, 1);
  login.OnServerInfoReply(std::string(kOneServer), {});
  EXPECT_TRUE(login.initDone);
  EXPECT_EQ(Text(root, "selectServerName"), "赤壁");
  app::QoMain::CloseMessageBox();
  Frame();

  // The server state answers "faild": the maintenance tip, no hand-over; the next answer lets the player in.
  login.OnServerStateReply(std::string("faild"));
  Frame();
  EXPECT_TRUE(Says(root, global.GetMsg(boot::LoginMsg::kServerMaintenance)));
  EXPECT_EQ(bridgeHost.enters, 0);
  EXPECT_TRUE(Shown(root, "panelMainGo"));
  boot::QoPanelKTLogin::abContents.clear();
  global.SetInt(boot::LoginStore::kNeedRemindDownloadSize, 50);  // a small download is not asked about
  login.OnServerStateReply(std::string(kOpenState));
  EXPECT_EQ(bridgeHost.enters, 1);
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelDownloadAndLoading"));

  // Maintenance: its own text in the box, and the screen stays without a server list.
  login.initDone = false;
  login.OnServerInfoReply(std::string("<ServerInfo><Maintain>停服维护至十点</Maintain></ServerInfo>"), {});
  Frame();
  EXPECT_EQ(BoxText(), "停服维护至十点");
  EXPECT_FALSE(login.initDone);
}

// Every login result code from the game server: the boxed refusals show their box, every refusal stops and hides
// the loading screen and brings the main panel back, and enter then starts the next attempt.
TEST_F(LoginScreensTest, RefusedLoginsRestoreTheMainPanel) {
  struct Case {
    uint16_t code;
    std::string_view box;  // empty: no box
  };
  const Case cases[] = {
      {net::LOGIN_SUCCESSED_NEED_KICK, boot::LoginMsg::kCharLoginKick},
      {net::LOGIN_FAILED_WRONG_PASSWORD, boot::LoginMsg::kCharLoginFail},
      {net::LOGIN_FAILED_ACC_NOT_EXISTS, boot::LoginMsg::kCharLoginFail},
      {net::LOGIN_FAILED_BANNED, boot::LoginMsg::kAccountBanned},
      {net::LOGIN_FAILED_ANTIHACK_TIMEOUT, {}},
      {net::LOGIN_WAITING_CHANGESTATE, {}},
      {net::LOGIN_VERSION_WRONG, {}},
      {net::LOGIN_ANTIHACKING, {}},
      {net::LOGIN_FAILED_KICKED, {}},
      {net::LOGIN_REACTIVATE_ACCOUNT, {}},
      {net::LOGIN_REACTIVATE_SUCCESSED, {}},
      {net::LOGIN_REACTIVATE_FAILED, {}},
      {net::LOGIN_SESSION_INVALID, {}},
      {net::LOGIN_OFFLINE_CACHE_MISSING, {}},
  };
  FourServers();
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  Seconds(0.6);
  // The client's binding: a refusal restores the screen.
  boot::AppMessageServiceHost messageHost;
  messageHost.restoreLoginScreen = [] { LoginScreenPanel::current()->RestoreMainPanel(); };
  boot::MessageService service(messageHost);
  app::QoMain::gGlobal().serverStateURL.clear();
  boot::PlatformSdkBridge::loginName = "u1";
  boot::AssetContent package;
  package.url = "http://127.0.0.1/p1";
  package.size = 100;
  package.isCached = true;
  boot::QoPanelKTLogin::abContents[boot::ContentPackageKind::Csv] = {package};
  int enters = 0;
  for (const auto& c : cases) {
    Click(root, "EnterButton");
    ASSERT_EQ(bridgeHost.enters, ++enters) << c.code;  // enter works, again and again
    ASSERT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelDownloadAndLoading")) << c.code;
    Seconds(0.3);
    EXPECT_TRUE(boot::PanelDownloadAndLoadingScreen::instance()->loading()->routineRunning()) << c.code;
    service.CB_LoginResult(c.code);
    Frame();
    EXPECT_EQ(BoxText(), c.box.empty() ? std::string() : app::QoMain::gGlobal().GetMsg(c.box)) << c.code;
    EXPECT_TRUE(Shown(root, "panelMainGo")) << c.code;
    EXPECT_FALSE(Shown(root, "downloadAndLoading")) << c.code;
    EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelDownloadAndLoading")) << c.code;
    // The routine no longer runs: the screen is gone, or hidden with its routine reset.
    if (auto* screen = boot::PanelDownloadAndLoadingScreen::instance()) {
      EXPECT_FALSE(screen->loading()->routineRunning()) << c.code;
      EXPECT_EQ(screen->loading()->state, boot::PanelDownloadAndLoading::State::Start) << c.code;
    }
    app::QoMain::CloseMessageBox();
    Frame();
  }
}

TEST_F(LoginScreensTest, SceneWithAnEmptyTableAsksTheServerStateInsteadOfHandingOver) {
  FourServers();
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  Seconds(0.6);
  // No server chosen by name: the largest id is.
  EXPECT_EQ(Text(root, "selectServerName"), "赤壁");
  boot::PlatformSdkBridge::loginName = "u1";
  app::QoMain::gGlobal().serverStateURL.clear();
  Click(root, "EnterButton");
  EXPECT_EQ(bridgeHost.enters, 1);
  EXPECT_TRUE(Shown(root, "panelMainGo"));
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelDownloadAndLoading"));
  EXPECT_EQ(LoginScreenPanel::current()->login().emptyStateRounds(), 1);
}

TEST_F(LoginScreensTest, LargeDownloadAsksFirstAndItsOkContinuesTheLogin) {
  FourServers();
  auto* root = LoadLogin();
  Seconds(0.6);
  app::QoMain::gGlobal().serverStateURL.clear();
  app::QoMain::gGlobal().SetInt(boot::LoginStore::kNeedRemindDownloadSize, 50);
  boot::PlatformSdkBridge::loginName = "u1";
  boot::AssetContent package;
  package.url = "http://127.0.0.1/p1";
  package.size = 52428800;
  boot::QoPanelKTLogin::abContents[boot::ContentPackageKind::Csv] = {package};
  Click(root, "EnterButton");
  // Exactly the threshold: the confirmation shows the size and nothing has gone to the SDK yet.
  EXPECT_EQ(bridgeHost.enters, 0);
  ASSERT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelConfrimUpdate"));
  auto* confirm = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelConfrimUpdate")->gameObject();
  EXPECT_EQ(Text(confirm, "Question"), "需要下载50MB资源，是否继续？");
  Click(confirm, "OkButton");
  EXPECT_EQ(bridgeHost.enters, 1);
  EXPECT_FALSE(Shown(root, "panelMainGo"));
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelDownloadAndLoading"));

  // One byte below the threshold enters without asking.
  boot::QoPanelKTLogin::abContents[boot::ContentPackageKind::Csv][0].size = 52428799;
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelConfrimUpdate", true);
  Frame();
  LoginScreenPanel::current()->login().CheckEnterGame();
  EXPECT_EQ(bridgeHost.enters, 2);
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelConfrimUpdate"));
}

TEST_F(LoginScreensTest, LargeDownloadWithoutThePopUpStillAsks) {
  ui::QoScirptBehaviour::templateSource = [this](std::string_view name) -> std::shared_ptr<engine::ui::UiTemplate> {
    if (name == "PanelConfrimUpdate") return nullptr;
    return host.LoadBuiltinTemplate("Interface/" + std::string(name));
  };
  FourServers();
  auto* root = LoadLogin();
  Seconds(0.6);
  app::QoMain::gGlobal().serverStateURL.clear();
  boot::PlatformSdkBridge::loginName = "u1";
  boot::AssetContent package;
  package.url = "http://127.0.0.1/p1";
  package.size = 1;
  boot::QoPanelKTLogin::abContents[boot::ContentPackageKind::Csv] = {package};
  Click(root, "EnterButton");
  EXPECT_EQ(bridgeHost.enters, 0);
  EXPECT_TRUE(Shown(root, "panelMainGo"));
}

TEST_F(LoginScreensTest, ReturnToTheLoginScreenShowsTheNoticeAndSkipsTheFirstStart) {
  FourServers();
  boot::QoPanelKTLogin::inited = true;
  boot::PlatformSdkBridge::isInitOK = true;
  app::QoMain::isClickBackToLogin = true;
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  // The notice and the main panel come half a second after the start, then the SDK hears the screen is ready.
  EXPECT_FALSE(Shown(root, "noticeGo"));
  EXPECT_FALSE(Shown(root, "panelMainGo"));
  Seconds(0.6);
  EXPECT_TRUE(Shown(root, "noticeGo"));
  EXPECT_TRUE(Shown(root, "panelMainGo"));
  EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "LoginReady"), 1);
  EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "OnInitGame"), 0);
  app::QoMain::isClickBackToLogin = false;
}

// The notice board's tweens play again from their start: the shown ones when the gateway's list brings a notice,
// every one and the board itself when the host asks for the notice.
TEST_F(LoginScreensTest, TheNoticeBoardsTweensReplayForANewNoticeAndTheHostsRequest) {
  FourServers();
  boot::QoPanelKTLogin::inited = true;
  boot::PlatformSdkBridge::isInitOK = true;
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  Seconds(0.6);
  engine::GameObject* notice = FindNamed(root, "noticeGo");
  ASSERT_NE(notice, nullptr);
  notice->SetActive(true);
  auto* shownPart = engine::GameObject::Create("Shown", notice);
  auto* hiddenPart = engine::GameObject::Create("Hidden", notice);
  auto* shown = engine::ui::TweenScale::Begin(shownPart, 0.2f, {2, 2, 1});
  auto* hidden = engine::ui::TweenScale::Begin(hiddenPart, 0.2f, {2, 2, 1});
  Seconds(0.5);
  hiddenPart->SetActive(false);
  ASSERT_EQ(shown->tweenFactor(), 1.0f);

  auto& login = LoginScreenPanel::current()->login();
  login.initDone = false;
  login.OnServerInfoReply(std::string("<ServerInfo><Notice>今晚维护</Notice><Servers><Server><Server_Id>7</Server_Id>"
                                      "<Server_Name>赤壁</Server_Name><Server_IP>127.0.0.1</Server_IP><Server_Port>9007"
                                      "</Server_Port><Server_State>1</Server_State></Server></Servers></ServerInfo>"),
                          {});
  EXPECT_EQ(Text(root, "notice"), "今晚维护");
  EXPECT_EQ(shown->tweenFactor(), 0.0f) << "the shown tween did not start again";
  EXPECT_EQ(hidden->tweenFactor(), 1.0f) << "a hidden tween was played";
  app::QoMain::CloseMessageBox();

  Seconds(0.5);
  notice->SetActive(false);
  boot::AppSdkBridgeHost host;
  host.ShowNotice();
  EXPECT_TRUE(Shown(root, "noticeGo"));
  EXPECT_EQ(shown->tweenFactor(), 0.0f);
  EXPECT_EQ(hidden->tweenFactor(), 0.0f) << "the host's request plays the hidden tweens too";
}

// Without the storage permission the first start asks for it and tells the SDK the game is set up only once it
// is granted.
TEST_F(LoginScreensTest, FirstStartWaitsForTheStoragePermission) {
  const std::string permission(boot::LoginScreenContent::kStoragePermission);
  host.deniedPermissions.insert(permission);
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(host.permissionRequests, std::vector<std::string>{permission});
  Seconds(1.0);
  EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "OnInitGame"), 0);
  host.deniedPermissions.clear();
  Seconds(0.1);
  EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "OnInitGame"), 1);
}

// The music starts when the SDK has set up and the login screen is ready, and stops when the login goes on.
TEST_F(LoginScreensTest, MusicPlaysFromTheOpeningUntilTheLogin) {
  boot::QoResourceManager::SetBuiltinFolder(kBuiltin);
  // Under the entry object, which outlives the scene loads, as the client has it.
  auto* music = engine::GameObject::Create("bgm", main->gameObject());
  auto* source = music->AddComponent<engine::audio::AudioSource>();
  auto clip = boot::QoResourceManager::LoadSound("St_kaiju");
  ASSERT_NE(clip, nullptr);
  source->SetClip(clip);
  source->SetLoop(true);
  app::QoMain::musicSource = engine::Handle<engine::audio::AudioSource>(source);
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  Seconds(0.6);
  EXPECT_FALSE(source->isPlaying());
  boot::PlatformSdkBridge::Dispatch({"OnInitOK", ""});
  Frame();
  EXPECT_TRUE(source->isPlaying());
  app::QoMain::gGlobal().serverStateURL.clear();
  Click(root, "EnterButton");
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "Login"), 1);
}

// The screen's creation resets the render-texture rigs and loads the picture-name table; the first screen, up from
// the start, closes backwards when the first script is done and the opening starts again.
TEST_F(LoginScreensTest, CreationLoadsThePictureTableAndTheFirstScreenCloses) {
  boot::RenderTextureRoot::alls[3] = 1;
  tables.files["ST_Image"] = "orgName,path\nLoginBg0.jpg,Login\n";
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(boot::RenderTextureRoot::alls.empty());
  EXPECT_EQ(app::QoMain::gGlobal().GetCsvString("ST_Image", "LoginBg0.jpg", "path"), "Login");

  // The first start shows the first screen until the first script is done with it.
  auto* first = FindNamed(root, "goFirst");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  Seconds(0.5);
  auto* behaviour = root->GetComponent<ui::QoScirptBehaviour>();
  Value ignored;
  ASSERT_TRUE(behaviour->InvokeMember("OnPanelFirstDone", {}, ignored));
  Seconds(1.0);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(Shown(root, "panelMainGo"));
  // Told again (a first-script panel made anew), the screen has no first screen left to end.
  ASSERT_TRUE(behaviour->InvokeMember("OnPanelFirstDone", {}, ignored));
  Seconds(1.0);
  EXPECT_FALSE(first->activeSelf());
}

// The diagnostic requests reach only https or this machine through the HTTP client: a local file, another
// scheme or plain http elsewhere is refused and logged, never fetched. A missing splash picture only logs.
TEST_F(LoginScreensTest, DiagnosticRequestsAndTheSplashPictureLogTheirFailures) {
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  auto* behaviour = root->GetComponent<ui::QoScirptBehaviour>();
  core::LogSink::Capture log;
  Value ignored;
  for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://example.invalid/x"}) {
    log.Clear();
    Value get[] = {Value(std::string(address))};
    ASSERT_TRUE(behaviour->InvokeMember("httpGet", get, ignored));
    auto form = core::MakeRef<core::ValueMap>();
    form->Set(core::MapKey("device"), Value(std::string("desktop")));
    Value post[] = {Value(std::string(address)), Value(form)};
    ASSERT_TRUE(behaviour->InvokeMember("httpPost", post, ignored));
    Frame();
    EXPECT_TRUE(log.Contains("QoPanelKTLogin:httpGet" + std::string(address))) << address;
    EXPECT_TRUE(log.Contains("QoPanelKTLogin:httpGet error=refused")) << address;
    EXPECT_TRUE(log.Contains("QoPanelKTLogin:httpPost error=refused")) << address;
    EXPECT_FALSE(log.Contains("cb=")) << address;
  }
  ASSERT_TRUE(behaviour->InvokeMember("CorLoadSplashPicture", {}, ignored));
  Seconds(0.2);
  EXPECT_TRUE(log.Contains("Splash/loading_logo2.jpg faild due to"));
  EXPECT_FALSE(Shown(root, "texFirst"));
}

TEST_F(LoginScreensTest, ServerListTabsRowsAndSelection) {
  FourServers();
  boot::UserSystem::loginedAccountLvAndHeadicon = {{12, "7:5:5:3"}, {3, "123:2:9:7"}};
  app::QoMain::ServerName = "虎牢";
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  Seconds(0.6);
  Click(root, "ServerBox");
  auto* list = boot::PanelServerList::instance();
  ASSERT_NE(list, nullptr);
  Seconds(0.3);

  // My servers, groups 2, 1, 0 and recommended; the recommended one is ticked and lists the state-1 server.
  const int32_t top = 2147483647;
  EXPECT_EQ(ChildNames(list->tabGrid()),
            Sorted({"OneServerSelect" + std::to_string(top), "OneServerSelect" + std::to_string(top - 1),
                    "OneServerSelect" + std::to_string(top - 2), "OneServerSelect_0", "OneServerSelect_1"}));
  auto* tabs = list->tabGrid();
  auto* groupTwo = FindNamed(tabs, "OneServerSelect" + std::to_string(top - 2));
  auto* groupZero = FindNamed(tabs, "OneServerSelect" + std::to_string(top));
  EXPECT_EQ(Text(groupTwo, "Caption"), "区20-29");
  EXPECT_EQ(Text(groupZero, "Caption"), "区1-9");
  EXPECT_EQ(ChildNames(list->rowGrid()), (std::vector<std::string>{"OneServerInfo" + std::to_string(top - 25)}));
  EXPECT_EQ(Text(list->gameObject(), "Header"), "推荐服务器");

  // My servers: 12 and 3, with the player's block filled from the record.
  Click(tabs, "OneServerSelect_1");
  Seconds(0.3);
  EXPECT_EQ(ChildNames(list->rowGrid()), (std::vector<std::string>{"OneServerInfo" + std::to_string(top - 12),
                                                                   "OneServerInfo" + std::to_string(top - 3)}));
  EXPECT_EQ(Text(list->gameObject(), "Header"), "我的服务器");
  auto* row12 = FindNamed(list->rowGrid(), "OneServerInfo" + std::to_string(top - 12));
  ASSERT_NE(row12, nullptr);
  EXPECT_EQ(Text(row12, "Id"), "区12");
  EXPECT_EQ(Text(row12, "Name"), "长坂");
  EXPECT_EQ(SpriteOf(row12, "StateIcon"), "stateLight0");
  EXPECT_TRUE(Shown(row12, "SelfInfo"));
  EXPECT_EQ(SpriteOf(row12, "Frame"), "Frame2");
  EXPECT_TRUE(Shown(row12, "zuan01"));
  EXPECT_TRUE(Shown(row12, "zuan02"));
  EXPECT_FALSE(Shown(row12, "zuan03"));
  EXPECT_EQ(SpriteOf(row12, "zuan02"), "zuan2");
  auto* stars = FindNamed(row12, "Star");
  int starsShown = 0;
  for (auto* star : stars->children()) starsShown += star->activeSelf() ? 1 : 0;
  EXPECT_EQ(starsShown, 3);
  auto* level = FindNamed(row12, "LvGrid");
  EXPECT_FLOAT_EQ(level->localPosition().x, 27.5f);
  EXPECT_EQ(SpriteOf(level, "d0"), "number7");
  EXPECT_FALSE(Shown(level, "d1"));
  auto* row3 = FindNamed(list->rowGrid(), "OneServerInfo" + std::to_string(top - 3));
  EXPECT_FLOAT_EQ(FindNamed(row3, "LvGrid")->localPosition().x, 12.5f);
  EXPECT_EQ(SpriteOf(FindNamed(row3, "LvGrid"), "d2"), "number3");
  // The row of the selected server is ticked when its tab opens.
  EXPECT_TRUE(FindNamed(row3, "Select")->GetComponent<engine::ui::UIToggle>()->value());
  EXPECT_FALSE(FindNamed(row12, "Select")->GetComponent<engine::ui::UIToggle>()->value());

  // A group tab switches the rows; a server without a record hides the block.
  Click(tabs, "OneServerSelect" + std::to_string(top - 2));
  Seconds(0.3);
  auto* row21 = FindNamed(list->rowGrid(), "OneServerInfo" + std::to_string(top - 21));
  ASSERT_NE(row21, nullptr);
  EXPECT_FALSE(Shown(row21, "SelfInfo"));
  EXPECT_EQ(Text(list->gameObject(), "Header"), "20-29区");

  // A row's click selects its server on the login screen and closes the pop-up.
  Click(row21, "OneServerInfo" + std::to_string(top - 21));
  EXPECT_EQ(Text(root, "selectServerName"), "官渡");
  EXPECT_EQ(app::QoMain::gGlobal().gServerId, 21);
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelServerList"));
}

TEST_F(LoginScreensTest, ServerListWithoutRecommendedOrRecordsHasOnlyGroups) {
  AddServer(12, "长坂", 2);
  AddServer(3, "虎牢", 0);
  auto* root = LoadLogin();
  Seconds(0.6);
  Click(root, "ServerBox");
  auto* list = boot::PanelServerList::instance();
  ASSERT_NE(list, nullptr);
  Seconds(0.2);
  const int32_t top = 2147483647;
  EXPECT_EQ(ChildNames(list->tabGrid()),
            Sorted({"OneServerSelect" + std::to_string(top), "OneServerSelect" + std::to_string(top - 1)}));
  EXPECT_TRUE(ChildNames(list->rowGrid()).empty());
  for (auto* tab : list->tabGrid()->children()) {
    EXPECT_FALSE(FindNamed(tab, "Select")->GetComponent<engine::ui::UIToggle>()->value()) << tab->name();
  }
}

TEST_F(LoginScreensTest, AccountPanelPagesChecksAndRows) {
  auto* root = LoadLogin();
  Seconds(0.6);
  Click(root, "AccountButton");
  auto* user = boot::PanelUser::instance();
  ASSERT_NE(user, nullptr);
  auto* panel = user->gameObject();
  EXPECT_EQ(user->page(), boot::AccountPage::Login);
  EXPECT_FALSE(Shown(panel, "goBack"));
  auto* accountInput = FindNamed(panel, "ipLoginAccount")->GetComponent<engine::ui::UIInput>();
  EXPECT_EQ(accountInput->defaultText(), "请输入账号");

  struct Case {
    const char* account;
    const char* password1;
    const char* password2;
    const char* tip;  // nullptr: passes
  } cases[] = {
      {"abcdef", "123456", "123456", nullptr},
      {"abcde", "123456", "123456", "MSG_USER_LOGIN_ACCOUNT_LENGTH"},
      {"abcdefghijklmnopq", "123456", "123456", "MSG_USER_LOGIN_ACCOUNT_LENGTH"},
      {"abcdef", "12345", "12345", "MSG_USER_LOGIN_PASSWORD_LENGTH"},
      {"abcdef", "123456", "654321", "MSG_USER_REGISTER_PASSWORD_NOT_MATCH"},
  };
  Click(panel, "goLoginButtonAuto");
  EXPECT_EQ(user->page(), boot::AccountPage::Register);
  EXPECT_TRUE(Shown(panel, "goBack"));
  for (const auto& c : cases) {
    tips.clear();
    user->SetInputText("ipRegisterAccount", c.account);
    user->SetInputText("ipRegisterPW1", c.password1);
    user->SetInputText("ipRegisterPW2", c.password2);
    Click(panel, "RegisterButton");
    if (c.tip) {
      EXPECT_EQ(tips, std::vector<std::string>{c.tip}) << c.account;
    } else {
      EXPECT_TRUE(tips.empty()) << c.account;
    }
  }
  Click(panel, "goBack");
  EXPECT_EQ(user->page(), boot::AccountPage::Login);

  // The change-password page never opens for a guest or an empty account.
  tips.clear();
  Click(panel, "goLoginButtonChangePW");
  EXPECT_EQ(tips, std::vector<std::string>{"MSG_USER_LOGIN_ACCOUNT_EMPTY"});
  user->SetInputText("ipLoginAccount", "游客123");
  Click(panel, "goLoginButtonChangePW");
  EXPECT_EQ(user->page(), boot::AccountPage::Login);
  user->SetInputText("ipLoginAccount", "player01");
  Click(panel, "goLoginButtonChangePW");
  EXPECT_EQ(user->page(), boot::AccountPage::ChangePassword);
  Click(panel, "ChangeButton");
  EXPECT_EQ(user->InputText("ipPasswordAccount"), "player01");
  EXPECT_EQ(tips.back(), "MSG_USER_LOGIN_PASSWORD_LENGTH");

  // The notice toggle: the first press shows the board, the next hides it.
  Click(panel, "goLoginButtonLogin");
  EXPECT_TRUE(Shown(root, "noticeGo"));
  Click(panel, "goLoginButtonLogin");
  EXPECT_FALSE(Shown(root, "noticeGo"));

  // Account rows: a click fills the account input and closes the list; delete removes the row.
  FindNamed(panel, "cbLoginSelect")->GetComponent<engine::ui::UIToggle>()->Set(true);
  EXPECT_TRUE(Shown(panel, "goAccountListbox"));
  auto* grid = FindNamed(panel, "gridAccountList");
  auto* guest = boot::OneAccountHis::NewInstance(grid, "游客42");
  auto* named = boot::OneAccountHis::NewInstance(grid, "zhaoyun88");
  ASSERT_NE(guest, nullptr);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(guest->loginName(), "游客42");
  Click(guest->gameObject(), "OneAccountHis");
  EXPECT_EQ(user->InputText("ipLoginAccount"), "游客42");
  EXPECT_EQ(FindNamed(panel, "ipLoginPassword")->GetComponent<engine::ui::UIInput>()->defaultText(),
            "游客账号无需密码");
  EXPECT_FALSE(Shown(panel, "goAccountListbox"));
  Click(named->gameObject(), "Delete");
  Frame();
  EXPECT_EQ(grid->children().size(), 1u);
}

// A loading environment with one package fetched over a few frames.
class SlowFetch final : public boot::LoadingEnvironment {
 public:
  void StartFetch(boot::ContentPackageKind, const boot::AssetContent&) override { polls = 0; }
  std::optional<std::string> PollFetch() override {
    if (++polls < 20) return std::nullopt;
    return std::string();
  }
  float FetchProgress() override { return std::min(1.0f, polls / 20.0f); }
  int32_t RandomRange(int32_t from, int32_t) override { return from + 3; }
  int polls = 0;
};

TEST_F(LoginScreensTest, LoadingScreenDrivesItsBarTipAndSizeLabel) {
  core::LogSink::Capture log;
  SlowFetch environment;
  boot::PanelDownloadAndLoadingScreen::environment = &environment;
  boot::AssetContent package;
  package.url = "http://127.0.0.1/p1";
  package.size = 3 * 1048576;
  boot::QoPanelKTLogin::abContents[boot::ContentPackageKind::Csv] = {package};
  auto* root = LoadLogin();
  auto* screen = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelDownloadAndLoading", root);
  ASSERT_NE(screen, nullptr);
  auto* loading = boot::PanelDownloadAndLoadingScreen::instance();
  ASSERT_NE(loading, nullptr);
  for (int i = 0; i < 24; ++i) Frame();
  auto* panel = screen->gameObject();
  EXPECT_EQ(loading->loading()->state, boot::PanelDownloadAndLoading::State::Download);
  EXPECT_EQ(Text(panel, "Tip"), "加入联盟与好友并肩作战");
  EXPECT_NE(Text(panel, "ProgressLabel").find("MB/3.00MB"), std::string::npos) << Text(panel, "ProgressLabel");
  auto* bar = FindNamed(panel, "Bar")->GetComponent<engine::ui::UIProgressBar>();
  EXPECT_GT(bar->value(), 0.0f);
  EXPECT_LT(bar->value(), 1.0f);
  // The fill drawn is the share its label gives of the whole bar.
  auto* fill = FindNamed(panel, "BarFill")->GetComponent<engine::ui::UISprite>();
  EXPECT_EQ(fill->width(), std::lround(712 * bar->value()));
  // No image server answers here: the background picture's fetch fails, logged, and the built-in one stays.
  auto* background = FindNamed(panel, "Background")->GetComponent<engine::ui::UITexture>();
  ASSERT_NE(background->mainTexture(), nullptr);
  EXPECT_EQ(background->textureSize().width, 480);
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "Loading/LoadingBg"));
}

// The login screen, the server list and the loading screen drawn offscreen into build/screenshots/.
class LoginScreenshotTest : public LoginScreensTest {
 protected:
  void SetUp() override {
    LoginScreensTest::SetUp();
    auto backend = engine::render::OffscreenBackend::Create(960, 640);
    ASSERT_TRUE(backend.ok()) << backend.error();
    screen = std::move(backend).value();
    system = std::make_unique<engine::ui::UiSystem>(*engine, *screen);
  }
  void TearDown() override {
    system.reset();
    LoginScreensTest::TearDown();
  }
  void Shot(const std::string& name) {
    Frame();
    engine::ui::testing::SaveScreenshot(*screen, name);
  }
  std::unique_ptr<engine::render::OffscreenBackend> screen;
  std::unique_ptr<engine::ui::UiSystem> system;
};

TEST_F(LoginScreenshotTest, LoginServerListAndLoadingDrawn) {
  FourServers();
  for (int id = 4; id <= 9; ++id) AddServer(id, "新区" + std::to_string(id), id % 3);
  boot::UserSystem::loginedAccountLvAndHeadicon = {{12, "37:1023:5:3"}, {3, "123:1003:9:7"}};
  app::QoMain::ServerName = "长坂";
  auto* root = LoadLogin();
  ASSERT_NE(root, nullptr);
  Seconds(0.2);
  Shot("login_first_screen.png");
  Value ignored;
  ASSERT_TRUE(root->GetComponent<ui::QoScirptBehaviour>()->InvokeMember("OnPanelFirstDone", {}, ignored));
  Seconds(0.6);
  FindNamed(root, "verNew")->GetComponent<engine::ui::UILabel>()->SetText("V1.0.0");
  Shot("login_screen.png");

  Click(root, "ServerBox");
  Seconds(0.3);
  Click(boot::PanelServerList::instance()->tabGrid(), "OneServerSelect2147483647");
  Seconds(0.6);
  Shot("login_server_list.png");
  // The played server's row shows the player's head from the built-in pictures (no package is loaded yet).
  auto* played = FindNamed(root, boot::server_list::RowObjectName(3));
  ASSERT_NE(played, nullptr);
  auto* self = FindNamed(played, "SelfInfo");
  ASSERT_NE(self, nullptr);
  auto heads = self->GetComponentsInChildren<engine::ui::UITexture>(true);  // a shown image renames its object
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_NE(heads[0]->mainTexture(), nullptr);
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelServerList", false);
  Frame();

  Click(root, "AccountButton");
  Seconds(0.3);
  Shot("login_account.png");
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelUser", false);
  Frame();

  SlowFetch environment;
  boot::PanelDownloadAndLoadingScreen::environment = &environment;
  boot::AssetContent package;
  package.url = "http://127.0.0.1/p1";
  package.size = 3 * 1048576;
  boot::QoPanelKTLogin::abContents[boot::ContentPackageKind::Csv] = {package};
  FindNamed(root, "panelMainGo")->SetActive(false);
  ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelDownloadAndLoading", root), nullptr);
  for (int i = 0; i < 24; ++i) Frame();
  Shot("login_loading.png");
}

// The installer-update box has both its buttons, each answering with its own callback.
TEST_F(LoginScreensTest, InstallerUpdateBoxHasBothButtons) {
  boot::AppLoginScreenHost screen({"2.1.0", "com.qo.test", 2048, "Desk Top"});
  std::vector<std::string> answers;
  for (bool cancel : {false, true}) {
    screen.ShowConfirmBox(
        "Tips", "update", "OK", "Cancel", [&] { answers.push_back("ok"); }, [&] { answers.push_back("cancel"); });
    engine::GameObject* box = app::QoMain::messageBoxGo.Get();
    ASSERT_NE(box, nullptr);
    auto* component = box->GetComponent<ui::MessageBox2>();
    ASSERT_NE(component, nullptr) << "a one-button box";
    if (cancel) {
      component->OnClickCancel();
    } else {
      component->OnClickOK();
    }
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"ok", "cancel"}));
}

}  // namespace
