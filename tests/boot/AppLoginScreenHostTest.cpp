// The login screen in the client: gateway requests through the application host, replies polled per frame,
// delayed server-state requests.
#include "BootTestSupport.h"
#include "boot/AppLoginScreenHost.h"
#include "boot/LoginKeys.h"
#include "boot/PlatformSdkBridge.h"
#include "engine/PreferenceStore.h"

namespace boot::test {
namespace {

// QoPanelKTLogin and PlatformSdkBridge keep static state that outlives a test, so both are reset
// before and after it. BootFixture's constructor runs first and resets QoMain, so the two URLs set
// here stay in force for the test body.
struct AppLoginTest : BootFixture {
  core::LogSink::Capture quiet;
  AppLoginTest() {
    engine::Prefs::Close();
    QoPanelKTLogin::ResetClassState();
    PlatformSdkBridge::ResetClassState();
    app::QoMain::gGlobal().serverURL = "http://gw.test/Gateway.php";
    app::QoMain::gGlobal().serverStateURL = "http://gw.test/ServerState.php";
  }
  ~AppLoginTest() override {
    QoPanelKTLogin::ResetClassState();
    PlatformSdkBridge::ResetClassState();
    engine::Prefs::Close();
  }
};

TEST_F(AppLoginTest, ServerInfoThenStateThroughTheHost) {
  AppLoginScreenHost screen({"2.1.0", "com.qo.test", 2048, "Desk Top"});
  int handOvers = 0;
  screen.handOver = [&] { ++handOvers; };
  engine::Prefs::SetInt(LoginPref::kLastLoginServerId, 7);
  screen.GetServerInfo();
  ASSERT_EQ(host.requested.size(), 1u);
  // The query carries the stored last server id, 7, and the space in "Desk Top" is encoded as a
  // plus sign.
  EXPECT_EQ(host.requested[0],
            "http://gw.test/Gateway.php?platform=android&ver=2.1.0&bundleID=com.qo.test&memory=2048&lastServerId=7"
            "&deviceModel=Desk+Top");
  screen.Update(0.03f);
  EXPECT_FALSE(screen.login().initDone);
  // The reply starts with the three bytes of a UTF-8 byte order mark, which reading it must
  // tolerate. Its Server_Id 7 equals the stored id, and its port 9007 must end up in gServerPort
  // after the next Update has polled the reply.
  ASSERT_TRUE(
      host.Serve(host.requested[0],
                 "\xEF\xBB\xBF<r><Server><Server_Id>7</Server_Id><Server_Name>Seven</Server_Name>"
                 "<Server_Port>9007</Server_Port></Server><needRemindDownloadSize>50</needRemindDownloadSize></r>"));
  screen.Update(0.03f);
  ASSERT_TRUE(screen.login().initDone);
  EXPECT_EQ(app::QoMain::gGlobal().gServerPort, 9007);

  screen.login().OnClickEnterGame(true);
  ASSERT_EQ(host.requested.size(), 2u);
  EXPECT_EQ(host.requested[1],
            "http://gw.test/ServerState.php?platform=android&serverId=7&ver=2.1.0&bundleID=com.qo.test&memory=2048");
  ASSERT_TRUE(host.Serve(host.requested[1], "<s><Interface><p>http://c/ui.pkg|1|0|5|100</p></Interface></s>"));
  screen.Update(0.03f);
  // A small download goes straight to the SDK login; with an account held it enters at once.
  EXPECT_TRUE(PlatformSdkBridge::mIsClickLogin);
  screen.login().ConfrimEnter();
  EXPECT_EQ(handOvers, 1);
}

TEST_F(AppLoginTest, DelayedServerStateAndFailures) {
  AppLoginScreenHost screen({});
  screen.StartCheckServerState(1.0f);
  EXPECT_TRUE(host.requested.empty());
  // 20 frames of 0.03 s make 0.6 s, short of the 1.0 s delay; the second 20 bring it to 1.2 s, by
  // which time exactly one request must be out.
  for (int i = 0; i < 20; ++i) screen.Update(0.03f);
  EXPECT_TRUE(host.requested.empty());
  for (int i = 0; i < 20; ++i) screen.Update(0.03f);
  ASSERT_EQ(host.requested.size(), 1u);
  ASSERT_TRUE(host.Fail(host.requested[0], "timeout"));
  screen.Update(0.03f);
  EXPECT_FALSE(screen.busy());
  screen.GetServerInfo();
  // requested keeps finished addresses too, so this request is entry 1, after the failed state
  // request in entry 0.
  ASSERT_TRUE(host.Fail(host.requested[1], "refused"));
  screen.Update(0.03f);
  EXPECT_FALSE(screen.login().initDone);
}

}  // namespace
}  // namespace boot::test
