// The host plug-in bridge: login results, payments, local prices, unique events, screenshots and leaving.
#include <gtest/gtest.h>

#include "boot/PlatformSdkBridge.h"
#include "boot/UserSystem.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"

namespace boot {
namespace {

// Plays the host plug-in's side of the bridge. Calls are stored with their arguments for later
// checks, and messages a test puts in the queue reach the bridge when it pumps. Two methods have
// fixed answers; the others return an empty value, which the bridge has to turn into a default.
class FakePlugin final : public engine::sdk::IHostPlugin {
 public:
  struct CallRecord {
    std::string method;
    std::vector<core::Value> args;
  };
  std::vector<CallRecord> calls;
  std::vector<engine::sdk::HostMessage> queued;
  core::Value Call(std::string_view method, std::span<const core::Value> args) override {
    // The arguments are copied because a span does not own its values, and the tests read them
    // after the call has returned.
    calls.push_back({std::string(method), {args.begin(), args.end()}});
    // Init takes this name as the package suffix, and Pay later uses it to pick a package's own
    // product column.
    if (method == "_GetPackageName") return core::Value("com.qo.test");
    if (method == "getQuitGame") return core::Value(false);
    return {};
  }
  // std::exchange empties the queue while handing it over, so a message is delivered once.
  std::vector<engine::sdk::HostMessage> TakeMessages() override { return std::exchange(queued, {}); }
  int Count(std::string_view method) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](auto& c) { return c.method == method; }));
  }
};

// Plays the game's side of the bridge. Actions go into one ordered list, while questions are
// answered from public fields that a test can change between calls, such as whether the login
// screen or an account exists.
class FakeHost final : public SdkBridgeHost {
 public:
  std::vector<std::string> events;
  bool loginScreen = true;
  bool loadingActive = false;
  bool account = true;
  // Starts at -1 so a test can see that a login result stored a type. AccountType reads the same
  // field back, which is how StartLogin gets the value it sends.
  int32_t accountType = -1;
  std::map<std::pair<int32_t, std::string>, std::string> shop;
  // The token is kept out of the event text and checked on its own.
  std::string sentPassword;

  void ShowWaiting() override { events.push_back("waiting"); }
  void CloseWaiting() override { events.push_back("close"); }
  void ShowTips(std::string_view text) override { events.push_back("tip " + std::string(text)); }
  bool HasLoginScreen() override { return loginScreen; }
  bool IsLoadingScreenActive() override { return loadingActive; }
  void ConfrimEnter() override { events.push_back("enter"); }
  void BackToLogin() override { events.push_back("back"); }
  void SendCommand(std::string_view json) override { events.push_back("cmd " + std::string(json)); }
  bool HasAccount() override { return account; }
  // Fields other than UID read as 0. The account log test relies on that for the creation time.
  int64_t AccountInt(std::string_view field) override { return field == "UID" ? 4242 : 0; }
  std::string ChargeShopCell(int32_t row, std::string_view column) override {
    // A cell that is not in the map reads as empty text, so a test lists just the cells its case
    // depends on.
    auto it = shop.find({row, std::string(column)});
    return it == shop.end() ? std::string() : it->second;
  }
  int32_t ServerId() override { return 3; }
  void SetAccountType(int32_t type) override { accountType = type; }
  int32_t AccountType() override { return accountType; }
  void SendStartLogin(std::string_view name, std::string_view password, int32_t type, int32_t server,
                      int32_t dump) override {
    sentPassword = std::string(password);
    // The last number is not dump itself but 1 or 0 for whether it lies from 1000000 up to, but
    // not including, 200000000.
    events.push_back("login " + std::string(name) + " " + std::to_string(type) + " " + std::to_string(server) + " " +
                     std::to_string(dump >= 1000000 && dump < 200000000));
  }
  void LoadAccountRecords(std::string_view uid) override { events.push_back("records " + std::string(uid)); }
  // Returning the lower bound makes random choices the same on each run.
  int32_t RandomInt(int32_t from, int32_t) override { return from; }
  void CallShareNotify(const core::Value& panel) override {
    // A null panel is told apart before AsString reads it as text.
    events.push_back(panel.IsNull() ? "notify none" : "notify " + panel.AsString());
  }
  std::pair<int32_t, int32_t> ScreenSize() override { return {1280, 960}; }
  core::Status SaveScreenArea(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& path,
                              int32_t quality) override {
    // No picture is written. The area and quality go into the event, and the path is kept
    // separately because it holds a data folder and a time.
    events.push_back("shot " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                     std::to_string(height) + " q" + std::to_string(quality));
    lastShot = path;
    return {};
  }
  std::string lastShot;
};

// An engine on a manual clock runs the routines the bridge starts on its object.
class BridgeTest : public ::testing::Test {
 protected:
  // The bridge keeps its state in static members, so what an earlier test left must go first.
  // Attach has to come before Init, because Init already asks the plug-in for the package name.
  void SetUp() override {
    PlatformSdkBridge::ResetClassState();
    engine::Prefs::Close();
    PlatformSdkBridge::Attach(&plugin_, &host_);
    PlatformSdkBridge::Init();
  }
  void TearDown() override {
    // The class state is reset before the engine is destroyed, since the bridge's object lives in
    // that engine.
    PlatformSdkBridge::ResetClassState();
    engine_.reset();
  }
  void Frame(double seconds = 1.0 / 30) {
    // The clock moves first, so the frame that follows already sees the new time.
    clock_.Advance(seconds);
    engine_->RunFrame();
  }
  // Members are built in the order they are declared: the clock must stand before the engine,
  // which is constructed on it and keeps reading it.
  engine::ManualClock clock_;
  // Held by pointer so that TearDown can destroy the engine while the plug-in and host doubles
  // still exist.
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(clock_);
  FakePlugin plugin_;
  FakeHost host_;
};

TEST_F(BridgeTest, LoginResultSplitsFieldsAndNeverLogsTheToken) {
  core::LogSink::Capture capture;
  PlatformSdkBridge::Login();
  EXPECT_EQ(plugin_.Count("Login"), 1);
  // The fields are uid, token, channel and account type, split at '#'. The spaces around the 2 are
  // accepted, and the login name becomes channel, underscore, uid: "chan_u77".
  plugin_.queued.push_back({"OnLoginResult", "u77#tok-SECRET#chan# 2 "});
  PlatformSdkBridge::PumpMessages();
  EXPECT_EQ(PlatformSdkBridge::loginName, "chan_u77");
  EXPECT_EQ(PlatformSdkBridge::loginPassword, "tok-SECRET");
  EXPECT_EQ(host_.accountType, 2);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"close", "records chan_u77", "enter"}));
  // The log may name the uid but must not hold the token, neither here nor after StartLogin below.
  EXPECT_FALSE(capture.Contains("tok-SECRET"));
  EXPECT_TRUE(capture.Contains("uid=u77"));

  // The held account skips the plug-in; the game-server login carries the token.
  host_.events.clear();
  PlatformSdkBridge::Login();
  // The count stays at 1: with a login name held, Login enters directly without asking the plug-in
  // again.
  EXPECT_EQ(plugin_.Count("Login"), 1);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"enter"}));
  PlatformSdkBridge::StartLogin();
  // After the name come account type 2, server 3, and 1 because the last argument was in its
  // range.
  EXPECT_EQ(host_.events.back(), "login chan_u77 2 3 1");
  EXPECT_EQ(host_.sentPassword, "tok-SECRET");
  EXPECT_FALSE(capture.Contains("tok-SECRET"));
}

TEST_F(BridgeTest, FailedOrUnaskedResults) {
  struct Case {
    std::string result;
    bool clicked;
    bool loginScreen;
    std::vector<std::string> events;
  };
  // Text that does not parse counts as a failed login and also goes back when there is no login
  // screen. A valid result that nobody clicked for just closes the waiting display. A valid one
  // without a login screen keeps the account, goes back and waits.
  const Case cases[] = {
      {"cancel", true, true, {"close", "tip MSG_LOGIN_FAILD"}},
      {"cancel", true, false, {"close", "tip MSG_LOGIN_FAILD", "back"}},
      {"a#b#c", true, true, {"close", "tip MSG_LOGIN_FAILD"}},
      {"a#b#c#notanumber", true, true, {"close", "tip MSG_LOGIN_FAILD"}},
      {"u#t#c#1", false, true, {"close"}},
      {"u#t#c#1", true, false, {"close", "records c_u", "back", "waiting"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    host_.events.clear();
    host_.loginScreen = c.loginScreen;
    // The name is static and a successful case fills it, so it is emptied before the next one.
    PlatformSdkBridge::loginName.clear();
    PlatformSdkBridge::mIsClickLogin = c.clicked;
    PlatformSdkBridge::OnLoginResult(c.result);
    EXPECT_EQ(host_.events, c.events);
    // The click mark is used up whatever the outcome, so a second result without a new click would
    // count as unasked.
    EXPECT_FALSE(PlatformSdkBridge::mIsClickLogin);
  }
}

TEST_F(BridgeTest, LeavingTheAccount) {
  PlatformSdkBridge::loginName = "c_u";
  PlatformSdkBridge::Logout();
  EXPECT_TRUE(PlatformSdkBridge::loginName.empty());
  EXPECT_EQ(plugin_.Count("Logout"), 1);
  host_.loadingActive = false;
  PlatformSdkBridge::Back2Login();
  EXPECT_TRUE(host_.events.empty());  // the login screen is up: nothing more
  // The same call goes back once a loading screen is active.
  host_.loadingActive = true;
  PlatformSdkBridge::Back2Login();
  EXPECT_EQ(host_.events, (std::vector<std::string>{"back"}));
  // Filled again so that the empty name below can be put down to Switch.
  PlatformSdkBridge::loginName = "c_u";
  PlatformSdkBridge::Switch();
  EXPECT_TRUE(PlatformSdkBridge::loginName.empty());
  EXPECT_EQ(plugin_.Count("Switch"), 1);
}

TEST_F(BridgeTest, PaymentResults) {
  // The command goes out on "success" and also on a text the bridge does not know, which shows no
  // tip. "cancel" and "faild" show a tip and send no command.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"success", {"close", "tip MSG_PAY_SUCCESS", "cmd {\"func\":88888,\"money\":1}"}},
      {"cancel", {"close", "tip MSG_PAY_CANCEL"}},
      {"faild", {"close", "tip MSG_PAY_FAILD"}},
      {"pending?", {"close", "cmd {\"func\":88888,\"money\":1}"}},
  };
  for (const auto& [result, events] : cases) {
    host_.events.clear();
    PlatformSdkBridge::OnPayResult(result);
    EXPECT_EQ(host_.events, events) << result;
  }
}

TEST_F(BridgeTest, PayLooksUpTheChargeShopRow) {
  // The rows differ in which cells they fill. Row 3 has no name or money, row 2 has both and two
  // replacement product ids, and row 105 lies well past the small row numbers. Rows 3 and 25 have
  // a pid of 0.
  host_.shop = {{{1, "iap_productID"}, "p1"},
                {{2, "iap_productID"}, "p2"},
                {{3, "iap_productID"}, "p3"},
                {{3, "pid"}, "0"},
                {{2, "pid"}, "7"},
                {{2, "ExProductId"}, "ex2"},
                {{2, "ExProductIdcom.qo.test"}, "ex2pkg"},
                {{2, "name"}, "Gems"},
                {{2, "money"}, "3099"},
                {{25, "pid"}, "0"},
                {{105, "iap_productID"}, "card.supreme"},
                {{105, "pid"}, "105"},
                {{105, "money"}, "6800"}};
  // Reads the latest plug-in call, so it must run right after the Pay under test. It returns a
  // copy, which stays valid when later calls make the list grow.
  auto lastPay = [&] { return plugin_.calls.back().args; };
  PlatformSdkBridge::Pay("p3", "caller", 5);
  auto args = lastPay();
  EXPECT_EQ(args[0], core::Value("p3"));
  // Row 3 has no name or money cell, so the caller's own name and amount go through unchanged.
  EXPECT_EQ(args[1], core::Value("caller"));
  EXPECT_EQ(args[2], core::Value(5));
  EXPECT_EQ(args[3], core::Value(3));
  EXPECT_EQ(args[4], core::Value(int64_t{4242}));
  // A pid of 0 is replaced by the row number, here 3.
  EXPECT_EQ(args[5], core::Value(3));
  PlatformSdkBridge::Pay("p2", "caller", 5);
  args = lastPay();
  // The column with the package suffix wins over plain "ExProductId", which in turn holds a
  // different id than the one asked for. Without it the plug-in would not get "ex2pkg".
  EXPECT_EQ(args[0], core::Value("ex2pkg"));
  EXPECT_EQ(args[1], core::Value("Gems"));
  EXPECT_EQ(args[2], core::Value(3099));  // hundredths: 30.99, cents kept
  EXPECT_EQ(args[5], core::Value(7));
  // A welfare card's row past the packs is found, not charged as row 1.
  PlatformSdkBridge::Pay("card.supreme", "card", 68);
  args = lastPay();
  EXPECT_EQ(args[2], core::Value(6800));
  EXPECT_EQ(args[5], core::Value(105));
  // A product id that begins with this prefix carries its row number at the end: "com.qo.act.25"
  // is sent as "com.qo.act" with row 25, whose pid of 0 falls back to 25.
  PlatformSdkBridge::activityProductPrefix = "com.qo.act";
  PlatformSdkBridge::Pay("com.qo.act.25", "act", 6);
  args = lastPay();
  EXPECT_EQ(args[0], core::Value("com.qo.act"));
  EXPECT_EQ(args[5], core::Value(25));
  // Without an account nothing reaches the plug-in.
  host_.account = false;
  // Counted before the two calls, so an unchanged size shows that neither Pay nor LogAccount got
  // through.
  size_t before = plugin_.calls.size();
  PlatformSdkBridge::Pay("p1", "x", 1);
  PlatformSdkBridge::LogAccount("levelup");
  EXPECT_EQ(plugin_.calls.size(), before);
}

TEST_F(BridgeTest, LocalPricesKeepTheFirstEntry) {
  // Of four entries two remain: the second "a" does not overwrite 1.00, and "broken" has no '#' to
  // split at.
  PlatformSdkBridge::OnGetLocalPrices("a#1.00,b#2.00,a#9.99,broken");
  EXPECT_EQ(PlatformSdkBridge::mLocalPrices.size(), 2u);
  EXPECT_EQ(PlatformSdkBridge::GetLocalPriceByProductId("a"), "1.00");
  // An unknown product gives empty text rather than an error.
  EXPECT_EQ(PlatformSdkBridge::GetLocalPriceByProductId("zz"), "");
}

TEST_F(BridgeTest, UniqueEventsOncePerDevice) {
  PlatformSdkBridge::LogEvent("tutorial", true);
  PlatformSdkBridge::LogEvent("tutorial", true);
  PlatformSdkBridge::LogEvent("open", false);
  PlatformSdkBridge::LogEvent("open", false);
  // The two "tutorial" events with the unique flag count once and the two "open" events count
  // twice, which makes 3.
  EXPECT_EQ(plugin_.Count("LogEvent"), 3);
}

TEST_F(BridgeTest, HostMessagesAndInit) {
  EXPECT_EQ(PlatformSdkBridge::mPackageNameSuffix, "com.qo.test");
  EXPECT_FALSE(PlatformSdkBridge::isInitOK);
  // The unknown message comes last and must pass without an event; the tip is the only one the
  // host sees.
  plugin_.queued = {{"OnInitOK", ""}, {"OnShowTips", "MSG_X"}, {"NoSuchMessage", ""}};
  PlatformSdkBridge::PumpMessages();
  EXPECT_TRUE(PlatformSdkBridge::isInitOK);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"tip MSG_X"}));
  EXPECT_FALSE(PlatformSdkBridge::QuitGame());
  // The plug-in double answers these two questions with an empty value, which reads as false here
  // and as empty text below.
  EXPECT_FALSE(PlatformSdkBridge::IsLiuHai());
  EXPECT_EQ(PlatformSdkBridge::PushDeviceToken(), "");
}

// Share and SavePhoto start their routines on the bridge's object: the screenshot at the end of the frame they
// were asked in, the plug-in call one frame later; "img" shares the picture's path, other message types their text;
// the notify panel hears of the host's success.
TEST_F(BridgeTest, ShareAndSavePhotoTakeTheScreenshotThenCallThePluginAFrameLater) {
  core::ManualWallClock clock(core::FromCivil(2026, 3, 4, 15, 6, 7), 0);
  core::WallClock::ScopedDefault installed(clock);
  // The fractions are there on purpose: the expected picture of 600x450 comes from 400x300, the
  // whole parts, at scale 1.5.
  const PlatformSdkBridge::PhotoRect rect{0, 10, 400.7f, 300.2f};
  PlatformSdkBridgeObject* bridge = PlatformSdkBridge::BridgeObject();
  ASSERT_NE(bridge, nullptr);
  Frame();  // the object starts
  PlatformSdkBridge::Share("scene", "img", "ignored", rect, core::Value("panel"), 80);
  PlatformSdkBridge::Share("scene", "text", "hello", rect, core::Value("panel"), 80);
  PlatformSdkBridge::SavePhoto(rect, 150);
  // Three routines have started, yet the plug-in has heard nothing, because the work waits for the
  // coming frames.
  EXPECT_EQ(bridge->RunningRoutineCount(), 3u);
  EXPECT_EQ(plugin_.Count("Share") + plugin_.Count("SavePhoto"), 0);
  Frame();  // the end of the frame: two pictures, no plug-in call yet
  // Three requests make two pictures, since the text share needs none. The quality of 150 asked
  // for by SavePhoto is limited to 100.
  EXPECT_EQ(host_.events, (std::vector<std::string>{"shot 340,15 600x450 q80", "shot 340,15 600x450 q100"}));
  EXPECT_EQ(plugin_.Count("Share") + plugin_.Count("SavePhoto"), 0);
  // 15:06:07 appears as 030607. An afternoon time is chosen because a morning one could not tell
  // 12-hour from 24-hour names.
  EXPECT_TRUE(host_.lastShot.ends_with("/ScreenShot20260304030607.jpg")) << host_.lastShot;  // 12-hour hours
  Frame();
  // ASSERT stops the test here if a call is missing; otherwise shared[2] below would read past the
  // end of the list.
  ASSERT_EQ(plugin_.Count("Share"), 2);
  ASSERT_EQ(plugin_.Count("SavePhoto"), 1);
  std::vector<std::vector<core::Value>> shared;
  for (const auto& call : plugin_.calls)
    if (call.method == "Share" || call.method == "SavePhoto") shared.push_back(call.args);
  // The text "ignored" is replaced by the picture's path because the type is "img".
  EXPECT_EQ(shared[0],
            (std::vector<core::Value>{core::Value("scene"), core::Value("img"), core::Value(host_.lastShot)}));
  EXPECT_EQ(shared[1], (std::vector<core::Value>{core::Value("scene"), core::Value("text"), core::Value("hello")}));
  EXPECT_EQ(shared[2], (std::vector<core::Value>{core::Value(host_.lastShot)}));
  // One more frame shows that finished routines do not call the plug-in again.
  Frame();
  EXPECT_EQ(plugin_.Count("Share"), 2);  // once each
  EXPECT_EQ(bridge->RunningRoutineCount(), 0u);
  // The panel passed to Share is remembered until the host reports success, and only then is it
  // told.
  plugin_.queued = {{"OnShareSuccess", ""}};
  PlatformSdkBridge::PumpMessages();
  EXPECT_EQ(host_.events.back(), "notify panel");
  // The object survives the scene loads, so a share asked just before one still ends.
  EXPECT_TRUE(bridge->gameObject()->survivesSceneChange());
}

// Without a running engine there is no object: nothing is shared, and the log says why.
TEST(BridgeWithoutEngineTest, ShareWithoutTheBridgeObjectIsLoggedAndDoesNothing) {
  // This test does not use the fixture, so no engine is made for it and it has to clear the static
  // state itself, both here and at the end.
  PlatformSdkBridge::ResetClassState();
  FakePlugin plugin;
  FakeHost host;
  PlatformSdkBridge::Attach(&plugin, &host);
  PlatformSdkBridge::Init();
  core::LogSink::Capture log;
  PlatformSdkBridge::SavePhoto({0, 0, 100, 100}, 80);
  EXPECT_TRUE(log.Contains("no bridge object to run CorSavePhoto"));
  EXPECT_TRUE(host.events.empty());
  // The plug-in and host attached above are locals, so the bridge's state is reset before they are
  // destroyed.
  PlatformSdkBridge::ResetClassState();
}

// A login result with no login screen goes back to it and waits, looking every half second, then enters.
TEST_F(BridgeTest, ALoginWithoutTheLoginScreenWaitsForItThenEnters) {
  host_.loginScreen = false;
  Frame();
  PlatformSdkBridge::Login();
  plugin_.queued.push_back({"OnLoginResult", "u#t#c#1"});
  PlatformSdkBridge::PumpMessages();
  EXPECT_EQ(host_.events, (std::vector<std::string>{"close", "records c_u", "back", "waiting"}));
  // Thirty frames of 0.1 s make 3 s, long enough for several half-second looks, and none of them
  // may enter.
  for (int i = 0; i < 30; ++i) Frame(0.1);
  EXPECT_EQ(host_.events.back(), "waiting") << "entered without a login screen";
  host_.loginScreen = true;
  // 0.6 s is longer than the half-second interval, so at least one look falls after the screen has
  // come back.
  for (int i = 0; i < 6; ++i) Frame(0.1);
  EXPECT_EQ(host_.events, (std::vector<std::string>{"close", "records c_u", "back", "waiting", "enter", "close"}));
  EXPECT_EQ(PlatformSdkBridge::BridgeObject()->RunningRoutineCount(), 0u);
}

// Seconds from the local 1970-01-01 00:00 UTC to a local date-time, rounded; the account log sends its creation.
TEST_F(BridgeTest, DateTimeToTimestampCountsFromTheLocalEpoch) {
  core::ManualWallClock clock(core::Ticks::kUnixEpoch, 8 * core::Ticks::kPerHour);
  core::WallClock::ScopedDefault installed(clock);
  // With a local zone of eight hours, the local date-time of the epoch is eight hours past the UTC
  // one, and it has to map to 0.
  const int64_t localEpoch = core::Ticks::kUnixEpoch + 8 * core::Ticks::kPerHour;
  EXPECT_EQ(PlatformSdkBridge::DateTimeToTimestamp(localEpoch), 0);
  // Part seconds round to the nearest: 6'000'000 extra ticks lift 90 to 91, while 4'000'000 on the
  // next line stay at 0.
  EXPECT_EQ(PlatformSdkBridge::DateTimeToTimestamp(localEpoch + 90 * core::Ticks::kPerSecond + 6'000'000), 91);
  EXPECT_EQ(PlatformSdkBridge::DateTimeToTimestamp(localEpoch + 4'000'000), 0);
  // Dates before the epoch give negative seconds; one day earlier is -86400.
  EXPECT_EQ(PlatformSdkBridge::DateTimeToTimestamp(localEpoch - core::Ticks::kPerDay), -86400);
  PlatformSdkBridge::LogAccount("levelup");
  ASSERT_EQ(plugin_.Count("LogAccount"), 1);
  EXPECT_EQ(plugin_.calls.back().args[9], core::Value(int64_t{0}));  // createTime 0 reads back as 0
}

// At scale 1.5 the width 400.7 is cut to 400 and becomes 600, 300.2 becomes 450, and y 10 becomes
// 15. The picture is centred, so x is (1280 - 600) / 2 = 340. A width of 2000 would scale to 3000
// and is limited to 1280.
TEST(PhotoAreaTest, ScaledRectangle) {
  using Area = PlatformSdkBridge::PhotoArea;
  // 1280x960 screen: scale 1.5.
  EXPECT_EQ(PlatformSdkBridge::TakePhotoArea(10, 400.7f, 300.2f, 1280, 960), (Area{340, 15, 600, 450}));
  // Wider than the screen: the full width, read from x 0.
  EXPECT_EQ(PlatformSdkBridge::TakePhotoArea(0, 2000, 100, 1280, 960), (Area{0, 0, 1280, 150}));
}

TEST(SdkRecords, LoginResultsParseOnlyWhenWhole) {
  struct Case {
    std::string_view result;
    bool ok;
    std::string_view uid, channel;
    int32_t type;
  };
  // The type must be a whole number that fits int32_t: the lowest value passes, while 2147483648,
  // one above the highest, is refused. An empty uid, a fifth field and a fraction are refused too.
  for (const Case& c : std::initializer_list<Case>{{"u77#tok#chan# 2 ", true, "u77", "chan", 2},
                                                   {"u#t#c#-2147483648", true, "u", "c", INT32_MIN},
                                                   {"u#t#c#2147483648", false, "", "", 0},
                                                   {"#t#c#1", false, "", "", 0},
                                                   {"u#t#c#1#extra", false, "", "", 0},
                                                   {"u#t#c#1.5", false, "", "", 0},
                                                   {"cancel", false, "", "", 0}}) {
    SCOPED_TRACE(c.result);
    auto login = ParseSdkLoginResult(c.result);
    // ASSERT rather than EXPECT, because the lines below read the result's value or error
    // according to this outcome.
    ASSERT_EQ(login.ok(), c.ok);
    if (!login) {
      EXPECT_FALSE(login.error().empty());
      continue;
    }
    EXPECT_EQ(login->uid, c.uid);
    EXPECT_EQ(login->channel, c.channel);
    EXPECT_EQ(login->accountType, c.type);
  }
  // "c#d#e" has one separator too many, and the trailing comma leaves an empty entry; both are
  // dropped along with "broken".
  EXPECT_EQ(ParseLocalPrices("a#1.00,b#2.00,a#9.99,broken,c#d#e,"),
            (std::map<std::string, std::string, std::less<>>{{"a", "1.00"}, {"b", "2.00"}}));
}

TEST(SdkRecords, AccountRecordsSkipBrokenAndRepeatedServers) {
  size_t skipped = 0;
  // Three entries are skipped: the second record for server 7, the id "x" that is no number, and
  // "5:1:2" with too few fields. The first record for a server wins.
  auto records = ParseAccountRecords("7:35:1003:2:4,7:1:1:1:1,x:1:2:3:4,5:1:2,9:1:2:3:4", skipped);
  EXPECT_EQ(records, (AccountRecords{{7, "35:1003:2:4"}, {9, "1:2:3:4"}}));
  EXPECT_EQ(skipped, 3u);
  // Writing the kept records gives back the same text form, so it can be parsed again.
  EXPECT_EQ(AccountRecordsText(records), "7:35:1003:2:4,9:1:2:3:4");
  EXPECT_TRUE(ParseAccountRecords("", skipped).empty());
  // The count is set anew on each parse: the 3 from above is gone.
  EXPECT_EQ(skipped, 0u);
}

}  // namespace
}  // namespace boot
