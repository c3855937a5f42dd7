// The login road against the stack's gateway and content server: server info -> selection -> enter -> server
// state -> SDK login through the desktop host -> loading screen fetching the listed packages into the client's
// cache -> game-server login with a token the accounts accept.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/QoMain.h"
#include "boot/PanelDownloadAndLoading.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoPanelKTLogin.h"
#include "devstack/Gateway.h"
#include "devstack/TinyContent.h"
#include "engine/PreferenceStore.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/HttpFetcher.h"
#include "engine/assets/PackageCache.h"
#include "engine/crypto/Ed25519.h"
#include "engine/sdk/DesktopHost.h"

namespace devstack {
namespace {

namespace fs = std::filesystem;

std::string Get(const std::string& url) {
  auto rest = url.substr(std::string("http://").size());
  auto slash = rest.find('/');
  auto hostPort = rest.substr(0, slash);
  // With "h:8080/info?a=1" left after the scheme, the port is 8080 and the path sent is
  // "/info?a=1". The host part is dropped in favour of the loopback.
  httplib::Client client("127.0.0.1", std::stoi(hostPort.substr(hostPort.find(':') + 1)));
  auto reply = client.Get(rest.substr(slash));
  // A failed connection and any status but 200 both become an empty text, which the login screen
  // then receives as its reply.
  return reply && reply->status == 200 ? reply->body : std::string();
}

// The login screen's surroundings: gateway requests answered at once through HTTP, the SDK through the bridge.
class RoadScreen final : public boot::LoginScreenHost {
 public:
  boot::QoPanelKTLogin* login = nullptr;
  std::string stateUrl;
  std::vector<std::string> events;
  // The reply is delivered before this call returns, so the login screen is re-entered from inside
  // its own request and the later steps happen within the same click.
  void StartCheckServerState(float) override {
    events.push_back("state");
    login->OnServerStateReply(
        Get(boot::QoPanelKTLogin::ServerStateUrl(stateUrl, app::QoMain::ServerId, "1.0.0", "com.qo.desktop", 4096)));
  }
  void LoadScriptPackage(const boot::AssetContent& content) override { events.push_back("script " + content.fileName); }
  void SdkLogin() override { boot::PlatformSdkBridge::Login(); }
  void HandOverToLoading() override { events.push_back("loading"); }
  void ShowTips(std::string_view key) override { events.push_back("tip " + std::string(key)); }
  // The continuation is dropped, so a flow that waits for the box to be closed stops here and
  // leaves the box's text as its last trace.
  void ShowMessageBox(std::string_view text, std::function<void()>) override {
    events.push_back("box " + std::string(text));
  }
};

// Stands between the SDK bridge and the login screen. The login pointer must be set before the
// bridge is attached, since the confirmation is passed on through it unchecked.
class RoadBridge final : public boot::SdkBridgeHost {
 public:
  boot::QoPanelKTLogin* login = nullptr;
  int32_t type = 0;
  std::string sentName, sentToken;
  bool HasLoginScreen() override { return true; }
  void ConfrimEnter() override { login->ConfrimEnter(); }
  void SetAccountType(int32_t t) override { type = t; }
  int32_t AccountType() override { return type; }
  int32_t ServerId() override { return app::QoMain::gGlobal().gServerId; }
  // Nothing is sent: the name and token are kept for the test, whose loading loop takes a filled
  // name as the sign that the road has reached its end.
  void SendStartLogin(std::string_view name, std::string_view token, int32_t, int32_t, int32_t) override {
    sentName = name;
    sentToken = token;
  }
};

// Lets the loading screen work on a real package cache. The cache pointer must be set before the
// screen is enabled, and one request is held at a time, replaced by the next fetch.
class RoadLoading final : public boot::LoadingEnvironment {
 public:
  engine::assets::PackageCache* cache = nullptr;
  std::shared_ptr<engine::assets::PackageRequest> request;
  std::vector<std::string> fetched;
  bool failed = false;
  void StartFetch(boot::ContentPackageKind kind, const boot::AssetContent& content) override {
    request = cache->Fetch(content.url, kind, content.ver, content.crc, static_cast<uint64_t>(content.size));
  }
  // Three answers: nothing while the fetch runs, an empty text when it succeeded, and the error
  // text when it failed. The cache is given its turn first, so polling is what moves the download
  // on. A fetch must have been started, because the request is used unchecked.
  std::optional<std::string> PollFetch() override {
    cache->Update();
    if (!request->IsDone()) return std::nullopt;
    if (request->Error().empty()) fetched.push_back(request->Url());
    return request->Error();
  }
  float FetchProgress() override { return request ? request->Progress() : 0; }
  bool IsCached(std::string_view url, int32_t version) override { return cache->IsVersionCached(url, version); }
  void StartLogin() override { boot::PlatformSdkBridge::StartLogin(); }
  // Going back to the login means the loading gave up; the flag ends the test's loop at once
  // instead of letting it run to the deadline.
  void ShowBackToLogin(std::string_view) override { failed = true; }
};

class LoginRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder;
    // clearing it first removes what an earlier process with the same id may have left.
    root_ = fs::temp_directory_path() / ("qo-login-road-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    auto packed = stacktest::PackTinyContent(root_, 5, 77);
    ASSERT_TRUE(packed) << packed.error();
    // The packer hands back the public key that goes with this content; the package cache later
    // checks signatures with it.
    publicKey_ = packed.value();
    LoginServicesOptions options;
    options.contentFolder = root_ / "packages";
    // Two servers with different ids, names and ports, so that the id and port found after the
    // selection show which one was taken.
    options.gateway.servers = {{4, "Four", "127.0.0.1", {9004}, 1, false}, {6, "Six", "127.0.0.1", {9006}, 0, false}};
    options.gateway.num = 77;
    options.accounts.passwordRounds = 10;
    auto services = StartLoginServices(std::move(options));
    ASSERT_TRUE(services) << services.error();
    services_ = std::move(*services);
    // These classes keep their state in static members, which would otherwise carry over from
    // another test in the same process.
    app::QoMain::ResetClassState();
    engine::Prefs::Close();
    boot::QoPanelKTLogin::ResetClassState();
    boot::PlatformSdkBridge::ResetClassState();
  }
  void TearDown() override {
    boot::PlatformSdkBridge::ResetClassState();
    boot::QoPanelKTLogin::ResetClassState();
    engine::Prefs::Close();
    // The services go before the folder whose packages they serve.
    services_ = {};
    fs::remove_all(root_);
  }
  fs::path root_;
  engine::crypto::Ed25519PublicKey publicKey_{};
  LoginServices services_;
};

TEST_F(LoginRoadTest, GatewayToGameServerLogin) {
  RoadScreen screen;
  boot::QoPanelKTLogin login(screen);
  screen.login = &login;
  screen.stateUrl = services_.gateway->ServerStateUrl();
  // The remembered name has to be in place before the server info arrives, since the selection is
  // made while that reply is handled.
  engine::Prefs::SetString("ktLastLoginServer", "Four");
  app::QoMain::ServerName = engine::Prefs::GetString("ktLastLoginServer");

  login.OnServerInfoReply(Get(boot::QoPanelKTLogin::ServerInfoUrl(services_.gateway->ServerInfoUrl(), "1.0.0",
                                                                  "com.qo.desktop", 4096, 0, "Desk Top")),
                          {});
  ASSERT_TRUE(login.initDone);
  ASSERT_TRUE(login.selectServer());
  EXPECT_EQ(login.selectServer()->Id, 4);  // remembered by name, although 6 is larger
  EXPECT_EQ(app::QoMain::gGlobal().gServerPort, 9004);
  EXPECT_EQ(app::QoMain::gGlobal().GetInt("Num", 0), 77);
  // The whole list is compared, so a tip or a message box on the way here would fail the test too.
  EXPECT_EQ(screen.events, (std::vector<std::string>{"script boot.pkg"}));

  engine::sdk::DesktopHostOptions hostOptions;
  hostOptions.gatewayUrl = services_.gateway->BaseUrl();
  hostOptions.accountName = "road1";
  hostOptions.password = "long enough secret";
  hostOptions.requestTimeoutSeconds = 5;
  engine::sdk::DesktopHost host(hostOptions);
  RoadBridge bridge;
  bridge.login = &login;
  // The bridge keeps the addresses of two locals from here on, which is why the test detaches them
  // before it ends.
  boot::PlatformSdkBridge::Attach(&host, &bridge);

  login.OnClickEnterGame(true);
  // The server state listed the Interface package; a tiny download logs in without asking.
  ASSERT_EQ(boot::QoPanelKTLogin::abContents.size(), 1u);
  // The click has already gone through the server state and started the SDK login; what is left
  // runs in the host and comes forward as messages are pumped.
  ASSERT_TRUE(host.busy());
  // A steady clock is used so that a change of the system time can neither cut the wait short nor
  // stretch it. If the time runs out, the check after the loop fails on the missing event.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::find(screen.events.begin(), screen.events.end(), "loading") == screen.events.end() &&
         std::chrono::steady_clock::now() < deadline) {
    boot::PlatformSdkBridge::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(screen.events.back(), "loading");
  ASSERT_FALSE(boot::PlatformSdkBridge::loginName.empty());

  // Declared before the cache, and so destroyed after it, as the cache's fetcher is built on this
  // client.
  engine::http::HttpClient http;
  engine::assets::PackageCacheOptions cacheOptions;
  cacheOptions.folder = root_ / "cache";
  cacheOptions.fetcher = std::make_shared<engine::assets::HttpFetcher>(http);
  cacheOptions.verify = engine::assets::Ed25519SignatureCheck(publicKey_);
  engine::assets::PackageCache cache(cacheOptions);
  RoadLoading env;
  env.cache = &cache;
  boot::PanelDownloadAndLoading loading(env);
  // The loading screen works on the login screen's own table, not on a copy, so the cached mark it
  // sets can be read there afterwards.
  loading.table = &boot::QoPanelKTLogin::abContents;
  boot::PanelDownloadAndLoading::waittingDataSynFromServer = true;
  loading.OnEnable();
  const auto loadDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The loop ends when the login has been sent, when the loading gave up, or at the deadline. The
  // checks below tell the three apart.
  while (bridge.sentName.empty() && !env.failed && std::chrono::steady_clock::now() < loadDeadline) {
    loading.Update(0.1f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(env.failed);
  // One package was listed and one fetch finished, so nothing was loaded twice.
  ASSERT_EQ(env.fetched.size(), 1u);
  EXPECT_TRUE(boot::QoPanelKTLogin::abContents.begin()->second[0].isCached);
  EXPECT_EQ(loading.state, boot::PanelDownloadAndLoading::State::Connecting);
  // The game server would accept the login the loading screen sent.
  EXPECT_EQ(bridge.sentName, boot::PlatformSdkBridge::loginName);
  // The account service itself judges the token, so a token that merely reached the bridge is not
  // enough.
  EXPECT_TRUE(services_.accounts->CheckLogin(bridge.sentName, bridge.sentToken));
  // Host and bridge are locals of this test; the static bridge must let go of them before they are
  // destroyed.
  boot::PlatformSdkBridge::Attach(nullptr, nullptr);
}

}  // namespace
}  // namespace devstack
