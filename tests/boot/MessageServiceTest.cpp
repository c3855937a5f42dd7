// The login service's callbacks: every login result code's branch, the player sync, logout and the clock offset.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/MessageService.h"
#include "core/Clock.h"
#include "core/Log.h"

namespace boot {
namespace {

// Turns the service's outgoing calls into short strings in one list, so a test can compare what
// was asked for and in what order. HasLoadingScreen and LoginRootExists add nothing to that list;
// they answer from flags that a test sets before the callback runs, and those answers pick the
// service's branch.
class RecordingHost final : public MessageServiceHost {
 public:
  std::vector<std::string> events;
  bool loading = true;
  bool loginRoot = true;
  // Holds the callback of the latest message box so a test can press the button when it chooses.
  // It is empty until a box has been shown, and calling an empty std::function throws.
  std::function<void()> confirm;
  void SendGetServiceTime() override { events.push_back("time?"); }
  bool HasLoadingScreen() override { return loading; }
  // std::to_string writes six decimals, so three characters keep "1.1" out of "1.100000" and leave
  // float noise out of the comparison.
  void RaiseLoadingLimit(float v) override { events.push_back("limit+" + std::to_string(v).substr(0, 3)); }
  void RestartDelayedWarning() override { events.push_back("warning"); }
  void ClearSendQueue() override { events.push_back("clear queue"); }
  void Reconnect() override { events.push_back("reconnect"); }
  void CloseConnection() override { events.push_back("close conn"); }
  // The flag is folded into the text: "close+" stands for true and "close" for false.
  void CloseWaiting(bool clear) override { events.push_back(clear ? "close+" : "close"); }
  void ShowMessageBox(std::string_view key, std::function<void()> onConfirm) override {
    events.push_back("box " + std::string(key));
    confirm = std::move(onConfirm);
  }
  void BackToLogin() override { events.push_back("back"); }
  void RestoreLoginScreen() override { events.push_back("restore"); }
  void SetServerTime(uint32_t t) override { events.push_back("server time " + std::to_string(t)); }
  bool LoginRootExists() override { return loginRoot; }
  void LoadMainMenu() override { events.push_back("main menu"); }
  void SdkLogout() override { events.push_back("sdk logout"); }
};

TEST(MessageServiceTest, LoginResultBranches) {
  using V = std::vector<std::string>;
  // Codes 6 and 13 restore the login screen without a box, and 14 is the one case that reconnects.
  // The unknown code 999 takes the same steps as 2 and 3.
  const std::pair<uint16_t, V> cases[] = {
      {0, {"time?", "limit+1.1", "warning"}},
      {1, {"close+", "box MSG_CHAR_LOGIN_KICK", "close conn", "restore"}},
      {2, {"close+", "box MSG_CHAR_LOGIN_FAIL", "close conn", "restore"}},
      {3, {"close+", "box MSG_CHAR_LOGIN_FAIL", "close conn", "restore"}},
      {6, {"restore"}},
      {13, {"restore"}},
      {14, {"clear queue", "reconnect"}},
      {15, {"close+", "box MSG_LOGIN_ACCOUNT_BANNED", "close conn", "restore"}},
      {999, {"close+", "box MSG_CHAR_LOGIN_FAIL", "close conn", "restore"}},
  };
  for (const auto& [code, events] : cases) {
    SCOPED_TRACE(code);
    // The flag is static and outlives the host. Without this reset code 3 would leave it true for
    // code 6, which expects false.
    app::QoMain::isClickBackToLogin = false;
    RecordingHost host;
    auto service = core::MakeRef<MessageService>(host);
    core::LogSink::Capture capture;
    service->CB_LoginResult(code);
    EXPECT_EQ(host.events, events);
    EXPECT_TRUE(capture.Contains("CB_LoginResult" + std::to_string(code)));
    // A leading "close+" marks the cases that show a box. The empty check has to come first
    // because events[0] needs an element.
    bool boxed = !events.empty() && events[0] == "close+";
    EXPECT_EQ(app::QoMain::isClickBackToLogin, boxed);
    if (boxed) {
      // Confirming appends "back" to the list, so it must follow the full comparison above.
      host.confirm();
      EXPECT_EQ(host.events.back(), "back");
    }
  }
  app::QoMain::isClickBackToLogin = false;
}

// Refusals that put the login screen back say why in the log, by the code's name; an unknown code says so.
TEST(MessageServiceTest, RefusedAndUnknownLoginResultsAreLoggedByName) {
  const std::pair<uint16_t, std::string> cases[] = {
      {6, "login refused by the game server: code 6 (LOGIN_VERSION_WRONG)"},
      {12, "login refused by the game server: code 12 (LOGIN_SESSION_INVALID)"},
      {999, "login refused by the game server: unknown result code 999"},
  };
  for (const auto& [code, line] : cases) {
    RecordingHost host;
    MessageService service(host);
    core::LogSink::Capture capture;
    service.CB_LoginResult(code);
    EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, line)) << code;
  }
  // Code 999 shows a box and so sets this static flag; it is cleared for the tests that run later.
  app::QoMain::isClickBackToLogin = false;
}

TEST(MessageServiceTest, SuccessWithoutLoginScreenOnlyStartsTheTimeExchange) {
  RecordingHost host;
  host.loading = false;
  MessageService service(host);
  service.CB_LoginResult(0);
  // Against code 0 in the table above, just the "limit" step is gone, because there is no loading
  // screen whose limit could be raised.
  EXPECT_EQ(host.events, (std::vector<std::string>{"time?", "warning"}));
}

TEST(MessageServiceTest, PlayerSyncInAndOutsideTheLoginScene) {
  RecordingHost host;
  MessageService service(host);
  service.CB_SynPlayer({}, 1700000000u);
  EXPECT_EQ(host.events, (std::vector<std::string>{"server time 1700000000", "main menu", "close+"}));
  // Emptied so that the second comparison sees the second sync alone.
  host.events.clear();
  host.loginRoot = false;  // after a reconnect: the last command is kept for resending
  service.CB_SynPlayer({}, 5u);
  EXPECT_EQ(host.events, (std::vector<std::string>{"server time 5", "close"}));
}

TEST(MessageServiceTest, LogoutByTheServer) {
  RecordingHost host;
  MessageService service(host);
  app::QoMain::isKickedOut = false;
  service.CB_Logout(true);
  // The flag is already set before the box is confirmed, while the SDK logout waits for the
  // confirm callback.
  EXPECT_TRUE(app::QoMain::isKickedOut);
  host.confirm();
  EXPECT_EQ(host.events, (std::vector<std::string>{"box MSG_RELOGIN_KICK", "sdk logout"}));
  app::QoMain::isKickedOut = false;
}

TEST(MessageServiceTest, ClockOffsetAgainstTheLoginTime) {
  RecordingHost host;
  MessageService service(host);
  // The server's 1700000000 seconds moved 28800 seconds (eight hours) on, in ticks: the login time
  // at which client and server agree.
  const int64_t display = core::Ticks::kUnixEpoch + (int64_t{1700000000} + 28800) * core::Ticks::kPerSecond;
  app::Global::gLoginClientTime = display;
  // A start value other than zero proves that the callback wrote the 0 expected below.
  app::Global::gClockOffsetTicks = 123;
  service.CB_GetServiceTime(1700000000u);
  EXPECT_EQ(app::Global::gClockOffsetTicks, 0);
  // A client clock 90 s ahead at the login gives an offset of 90 s.
  app::Global::gLoginClientTime = display + 90 * core::Ticks::kPerSecond;
  service.CB_GetServiceTime(1700000000u);
  EXPECT_EQ(app::Global::gClockOffsetTicks, 90 * core::Ticks::kPerSecond);
  app::Global::gClockOffsetTicks = 0;
}

}  // namespace
}  // namespace boot
