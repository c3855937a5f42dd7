// The login screen's decisions and flow: reply handling, server selection with stored preferences, the update
// and download-size check, the bounded wait for packages, the login result codes and installer addresses.
#include <gtest/gtest.h>

#include "app/QoMain.h"
#include "boot/LoginKeys.h"
#include "boot/LoginRules.h"
#include "boot/QoPanelKTLogin.h"
#include "core/Log.h"
#include "engine/PreferenceStore.h"

namespace boot {
namespace {

class RecordingHost final : public LoginScreenHost {
 public:
  std::vector<std::string> events;
  std::map<std::string, std::string> labels;
  std::function<void()> boxConfirm;
  std::function<void()> okAction;
  std::vector<float> stateDelays;

  void ShowWaiting(float timeout, bool) override { events.push_back("wait " + std::to_string(int(timeout))); }
  void CloseWaiting(bool clear) override { events.push_back(clear ? "close+" : "close"); }
  void ShowTips(std::string_view key) override { events.push_back("tip " + std::string(key)); }
  void ShowMessageBox(std::string_view text, std::function<void()> onConfirm) override {
    events.push_back("box " + std::string(text));
    boxConfirm = std::move(onConfirm);
  }
  void ShowConfirmBox(std::string_view, std::string_view text, std::string_view, std::string_view,
                      std::function<void()> onOk, std::function<void()>) override {
    events.push_back("confirm " + std::string(text));
    okAction = std::move(onOk);
  }
  void QuitGame() override { events.push_back("quit"); }
  void OpenUrl(std::string_view url) override { events.push_back("open " + std::string(url)); }
  void SetLabel(std::string_view field, std::string_view text) override { labels[std::string(field)] = text; }
  void SetSprite(std::string_view field, std::string_view sprite) override { labels[std::string(field)] = sprite; }
  void StartCheckServerState(float delay) override {
    events.push_back("state");
    stateDelays.push_back(delay);
  }
  void LoadScriptPackage(const AssetContent& content) override { events.push_back("script " + content.url); }
  void SdkLogin() override { events.push_back("sdk login"); }
  void SdkSwitch() override { events.push_back("sdk switch"); }
  void ShowDownloadConfirm(float mib) override { events.push_back("download? " + std::to_string(int(mib))); }
  void HandOverToLoading() override { events.push_back("loading"); }
  int32_t RandomIndex(int32_t count) override { return count - 1; }

  bool Has(std::string_view event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

class LoginFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::QoMain::ResetClassState();
    engine::Prefs::Close();
    QoPanelKTLogin::ResetClassState();
  }
  void TearDown() override {
    QoPanelKTLogin::ResetClassState();
    engine::Prefs::Close();
  }
  app::Global& global() { return app::QoMain::gGlobal(); }
  core::LogSink::Capture capture_;
  RecordingHost host_;
  QoPanelKTLogin login_{host_};
};

const char* kServers = R"(<r>
<Server><Server_Id>1</Server_Id><Server_Name>S1</Server_Name><Server_IP>10.0.0.1</Server_IP><Server_Port>9001</Server_Port></Server>
<Server><Server_Id>3</Server_Id><Server_Name>S3</Server_Name><Server_IP>10.0.0.3</Server_IP><Server_Port>9031,9032</Server_Port><Server_State>1</Server_State></Server>
<Server><Server_Id>2</Server_Id><Server_Name>S2</Server_Name><Server_IP>10.0.0.2</Server_IP><Server_Port>9002</Server_Port></Server>
<needRemindDownloadSize>50</needRemindDownloadSize><Notice>news</Notice><Version>2.0</Version>
<Cs><x>cs/a.pack|1|1|1|1</x></Cs>
</r>)";

TEST_F(LoginFlowTest, ServerInfoSelectsTheRememberedServerAndStoresIt) {
  app::QoMain::ServerName = "S2";
  login_.OnServerInfoReply(std::string(kServers), {});
  ASSERT_TRUE(login_.selectServer());
  EXPECT_EQ(login_.selectServer()->Id, 2);
  EXPECT_EQ(global().gServerHost, "10.0.0.2");
  EXPECT_EQ(global().gServerPort, 9002);
  EXPECT_EQ(global().gServerId, 2);
  EXPECT_EQ(global().GetInt(LoginStore::kServerID, 0), 2);
  EXPECT_EQ(global().GetInt(LoginStore::kNeedRemindDownloadSize, 0), 50);
  EXPECT_EQ(global().GetString(LoginStore::kGameNotice, ""), "news");
  EXPECT_EQ(engine::Prefs::GetString(LoginPref::kLastLoginServer), "S2");
  EXPECT_EQ(engine::Prefs::GetInt(LoginPref::kLastLoginServerId), 2);
  EXPECT_EQ(engine::Prefs::GetInt(LoginPref::kLoginServerId), 2);
  EXPECT_EQ(host_.labels["verNew"], "V2.0");
  EXPECT_EQ(host_.labels["selectServerName"], "S2");
  EXPECT_EQ(host_.labels["selectServerStateIcon"], "stateLight0");
  EXPECT_TRUE(host_.Has("script cs/a.pack"));
  EXPECT_EQ(host_.events.back(), "close+");
  EXPECT_TRUE(login_.initDone);
  // The table walks largest id first.
  ASSERT_EQ(global().gServerList.size(), 3u);
  EXPECT_EQ(global().gServerList.rbegin()->first, 3);
}

TEST_F(LoginFlowTest, UnknownRememberedNamePicksTheLargestIdAndARandomPort) {
  app::QoMain::ServerName = "gone";
  login_.OnServerInfoReply(std::string(kServers), {});
  EXPECT_EQ(login_.selectServer()->Id, 3);
  EXPECT_EQ(app::QoMain::ServerName, "S3");
  EXPECT_EQ(global().gServerPort, 9032);  // the host's draw picked the last port
}

TEST_F(LoginFlowTest, GatewayFailuresShowTheirBoxesAndCloseTheWait) {
  struct Case {
    core::Result<std::string> body;
    std::string box;
    bool done;
  };
  const Case cases[] = {
      {core::Fail("connection refused"), "box MSG_CONNECT_FAIL", false},
      {std::string("<r><Server>"), "box MSG_CONNECT_FAIL", false},
      {std::string("<r><Maintain>back at noon</Maintain></r>"), "box back at noon", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    RecordingHost host;
    QoPanelKTLogin login(host);
    int retries = 0;
    login.OnServerInfoReply(c.body, [&] { ++retries; });
    EXPECT_TRUE(host.Has(c.box));
    EXPECT_TRUE(host.Has("close+"));
    EXPECT_EQ(login.initDone, c.done);
    ASSERT_TRUE(host.boxConfirm);
    host.boxConfirm();
    if (c.box == "box MSG_CONNECT_FAIL") {
      EXPECT_EQ(retries, 1);
    } else {
      EXPECT_TRUE(host.Has("quit"));
    }
  }
}

TEST_F(LoginFlowTest, ServerStateFailuresGiveTheMaintenanceTip) {
  for (auto body : {core::Result<std::string>(core::Fail("timeout")), core::Result<std::string>(std::string("faild")),
                    core::Result<std::string>(std::string("<broken"))}) {
    RecordingHost host;
    QoPanelKTLogin login(host);
    login.OnServerStateReply(body);
    EXPECT_EQ(host.events, (std::vector<std::string>{"close+", "tip MSG_SERVER_MAINTENANCE"}));
  }
}

TEST_F(LoginFlowTest, DownloadConfirmationThreshold) {
  struct Case {
    int32_t needUpdate;
    int32_t threshold;
    std::vector<std::pair<int64_t, bool>> packages;  // size, cached
    EnterDecision::Kind kind;
  };
  const int32_t mib = 1048576;
  const int64_t nearTwoGiB = 2000 * int64_t{mib};
  const Case cases[] = {
      {0, 50, {{50 * mib - 1, false}}, EnterDecision::Kind::Login},
      {0, 50, {{50 * mib, false}}, EnterDecision::Kind::ConfirmDownload},
      {0, 50, {{30 * mib, false}, {20 * mib, false}}, EnterDecision::Kind::ConfirmDownload},
      {0, 50, {{80 * mib, true}}, EnterDecision::Kind::Login},
      {0, 0, {{1, false}}, EnterDecision::Kind::ConfirmDownload},
      {0, 0, {}, EnterDecision::Kind::Login},
      {1, 0, {{80 * mib, true}}, EnterDecision::Kind::InstallerUpdate},
      // Two packages near 2 GiB each: 4000 MiB to confirm, never a negative sum that skips the question.
      {0, 50, {{nearTwoGiB, false}, {nearTwoGiB, false}}, EnterDecision::Kind::ConfirmDownload},
      {0, 50, {{5 * int64_t{1024} * mib, false}}, EnterDecision::Kind::ConfirmDownload},
  };
  for (const auto& c : cases) {
    PackageTable table;
    for (auto [size, cached] : c.packages) {
      AssetContent content;
      content.size = size;
      content.isCached = cached;
      table[ContentPackageKind::Image].push_back(content);
    }
    auto decision = DecideEnter(c.needUpdate, c.threshold, table);
    EXPECT_EQ(decision.kind, c.kind);
    int64_t total = 0;
    for (auto [size, cached] : c.packages) total += cached ? 0 : size;
    if (c.kind == EnterDecision::Kind::ConfirmDownload) {
      EXPECT_EQ(decision.downloadBytes, total);
      EXPECT_FLOAT_EQ(decision.downloadMiB, static_cast<float>(total) / mib);
    }
  }
}

TEST_F(LoginFlowTest, StateReplyLeadsToSdkLoginOrSwitch) {
  global().SetInt(LoginStore::kNeedRemindDownloadSize, 50);
  const std::string state = "<s><Image><p>img/a.pack|1|0|1|100</p></Image></s>";
  login_.OnClickSwitchAccount(true);
  EXPECT_TRUE(host_.Has("state"));
  login_.OnServerStateReply(state);
  EXPECT_TRUE(host_.Has("sdk switch"));
  EXPECT_FALSE(login_.isSwitchAccount);
  host_.events.clear();
  login_.OnClickEnterGame(false);  // no server-state address: straight to the check
  EXPECT_TRUE(host_.Has("sdk login"));
  login_.ConfrimEnter();
  EXPECT_EQ(host_.events.back(), "loading");
}

TEST_F(LoginFlowTest, EmptyPackageTableAsksAgainWithBackOffThenGivesUp) {
  login_.OnClickEnterGame(false);
  for (int i = 0; i < QoPanelKTLogin::kMaxEmptyStateRounds; ++i) login_.ConfrimEnter();
  EXPECT_EQ(host_.stateDelays, (std::vector<float>{0.0f, 1.0f, 2.0f}));
  EXPECT_FALSE(host_.Has("box MSG_SERVER_MAINTENANCE"));
  login_.ConfrimEnter();
  EXPECT_TRUE(host_.Has("box MSG_SERVER_MAINTENANCE"));
  EXPECT_FALSE(host_.Has("loading"));
  // A new press of enter starts the count again.
  login_.OnClickEnterGame(false);
  EXPECT_EQ(login_.emptyStateRounds(), 0);
}

TEST_F(LoginFlowTest, InstallerUpdateOpensOnlySafeAddresses) {
  global().SetInt(LoginStore::kNeedUpdate, 1);
  for (auto [url, opened] : std::vector<std::pair<std::string, bool>>{{"https://dl.example/qo.apk", true},
                                                                      {"http://127.0.0.1:8080/qo.apk", true},
                                                                      {"http://dl.example/qo.apk", false},
                                                                      {"file:///etc/passwd", false},
                                                                      {"", false},
                                                                      {"http://127.0.0.1.evil/x", false},
                                                                      {"https://user@host/x", false}}) {
    SCOPED_TRACE(url);
    RecordingHost host;
    QoPanelKTLogin login(host);
    global().SetString(LoginStore::kLatestInstaller, url);
    login.CheckEnterGame();
    ASSERT_TRUE(host.okAction);
    host.okAction();
    EXPECT_EQ(host.Has("open " + url), opened);
    EXPECT_EQ(host.events.back(), "quit");
  }
}

TEST(LoginRulesTest, LoginResultCodes) {
  using Kind = LoginResultReaction::Kind;
  struct Case {
    uint16_t code;
    Kind kind;
    std::string_view key;
  };
  const Case cases[] = {
      {0, Kind::Success, {}},
      {1, Kind::BoxBackToLogin, "MSG_CHAR_LOGIN_KICK"},
      {2, Kind::BoxBackToLogin, "MSG_CHAR_LOGIN_FAIL"},
      {3, Kind::BoxBackToLogin, "MSG_CHAR_LOGIN_FAIL"},
      {14, Kind::Reconnect, {}},
      {15, Kind::BoxBackToLogin, "MSG_LOGIN_ACCOUNT_BANNED"},
      // A code no version of the server sends: a failed login the player is told of, not a silent return.
      {16, Kind::BoxBackToLogin, "MSG_CHAR_LOGIN_FAIL"},
      {999, Kind::BoxBackToLogin, "MSG_CHAR_LOGIN_FAIL"},
  };
  for (const auto& c : cases) {
    auto reaction = ReactToLoginResult(c.code);
    EXPECT_EQ(reaction.kind, c.kind) << c.code;
    EXPECT_EQ(reaction.messageKey, c.key) << c.code;
  }
  for (uint16_t code = 4; code <= 13; ++code) EXPECT_EQ(ReactToLoginResult(code).kind, Kind::RestoreLoginScreen);
}

TEST(LoginRulesTest, AccountPanelChecks) {
  EXPECT_EQ(CheckRegisterInputs("abcdef", "123456", "123456"), std::nullopt);
  EXPECT_EQ(CheckRegisterInputs("abcde", "123456", "123456"), LoginMsg::kAccountLength);
  EXPECT_EQ(CheckRegisterInputs("abcdefghijklmnopq", "123456", "123456"), LoginMsg::kAccountLength);
  EXPECT_EQ(CheckRegisterInputs("六个汉字账号", "123456", "123456"), std::nullopt);  // six UTF-16 units
  EXPECT_EQ(CheckRegisterInputs("abcdef", "12345", "12345"), LoginMsg::kPasswordLength);
  EXPECT_EQ(CheckRegisterInputs("abcdef", "123456", "1234567"), LoginMsg::kPasswordNotMatch);
  EXPECT_EQ(CheckPasswordChangeInputs("", "123456", "654321", "654321"), LoginMsg::kAccountEmpty);
  EXPECT_EQ(CheckPasswordChangeInputs("abc", "12345", "654321", "654321"), LoginMsg::kPasswordLength);
  EXPECT_EQ(CheckPasswordChangeInputs("abc", "123456", "654321", "654320"), LoginMsg::kPasswordNotMatch);
  EXPECT_EQ(CheckPasswordChangeInputs("abc", "123456", "654321", "654321"), std::nullopt);
  EXPECT_EQ(CheckOpenPasswordPage("", "游客"), LoginMsg::kAccountEmpty);
  EXPECT_EQ(CheckOpenPasswordPage("游客123", "游客"), LoginMsg::kPasswordAccountAuto);
  EXPECT_EQ(CheckOpenPasswordPage("player", "游客"), std::nullopt);
}

TEST(LoginRulesTest, AccountPagesAndNoticeToggle) {
  EXPECT_EQ(AccountPageFor(AccountPage::Login).title, "load");
  EXPECT_FALSE(AccountPageFor(AccountPage::Login).backShown);
  EXPECT_EQ(AccountPageFor(AccountPage::Register).stripX, 500);
  EXPECT_EQ(AccountPageFor(AccountPage::Bind).title, "bangding");
  EXPECT_EQ(AccountPageFor(AccountPage::ChangePassword).stripX, -500);
  EXPECT_TRUE(AccountPageFor(AccountPage::ChangePassword).backShown);
  bool isInit = true;
  EXPECT_TRUE(ToggleNotice(isInit));
  EXPECT_FALSE(ToggleNotice(isInit));
  EXPECT_FALSE(isInit);
}

TEST(LoginRulesTest, AddressesAreEncoded) {
  EXPECT_EQ(
      QoPanelKTLogin::ServerInfoUrl("http://g/info", "1.0", "com.qo", 2048, 7, "Desk Top&1"),
      "http://g/info?platform=android&ver=1.0&bundleID=com.qo&memory=2048&lastServerId=7&deviceModel=Desk+Top%261");
  EXPECT_EQ(QoPanelKTLogin::ServerStateUrl("http://g/state", 3, "1.0", "com.qo", 512),
            "http://g/state?platform=android&serverId=3&ver=1.0&bundleID=com.qo&memory=512");
}

}  // namespace
}  // namespace boot
