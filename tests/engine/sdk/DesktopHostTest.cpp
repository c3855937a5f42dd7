// Desktop host stand-in: answers by message after the call, login and payment through a gateway, no secrets logged.
#include <SDL.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/Json.h"
#include "core/Log.h"
#include "engine/sdk/DesktopHost.h"
#include "fixtures/TestFiles.h"

namespace engine::sdk {
namespace {

using core::Value;

// The device credential the fake gateway issues at sign-up.
constexpr const char* kDevice = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// A gateway whose answers each test sets; it records the last form it received.
class FakeGateway {
 public:
  // The routes are registered and the port is bound before the server thread starts, so url() is
  // complete as soon as the constructor ends. The closing loop waits until the server runs, so a
  // test's first request cannot arrive too early.
  FakeGateway() {
    // Each handler passes its reply member by reference and Answer reads it under the mutex. A
    // reply set between two logins therefore takes effect on the next request without registering
    // the route again.
    server_.Post("/sdk/login", [this](const httplib::Request& q, httplib::Response& r) { Answer(q, r, login_); });
    server_.Post("/sdk/pay", [this](const httplib::Request& q, httplib::Response& r) { Answer(q, r, pay_); });
    server_.Post("/sdk/signup", [this](const httplib::Request& q, httplib::Response& r) {
      // Counted before the answer is written, so a test that has seen the login result also sees
      // the new count.
      ++signUps_;
      Answer(q, r, signUp_);
    });
    server_.Post("/sdk/device", [this](const httplib::Request& q, httplib::Response& r) { Answer(q, r, device_); });
    // The system picks a free port, so gateways of tests running side by side do not collide.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  // stop() makes listen_after_bind() return, which lets join() finish. Without the join the
  // std::thread would be destroyed while joinable, which ends the process, and handlers could
  // still be using the members.
  ~FakeGateway() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // A bare Reply{} means status 200 with an empty body.
  struct Reply {
    int status = 200;
    std::string body;
  };
  // The setters lock because the server thread may be reading the same reply inside Answer.
  void SetLogin(Reply reply) {
    std::lock_guard lock(mutex_);
    login_ = std::move(reply);
  }
  void SetDevice(Reply reply) {
    std::lock_guard lock(mutex_);
    device_ = std::move(reply);
  }
  void SetSignUp(Reply reply) {
    std::lock_guard lock(mutex_);
    signUp_ = std::move(reply);
  }
  int signUps() const { return signUps_; }
  void SetPay(Reply reply) {
    std::lock_guard lock(mutex_);
    pay_ = std::move(reply);
  }
  // Gives a copy of a field of the latest request, whichever route took it. A field that was not
  // sent and one sent empty both come back as "".
  std::string Field(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = lastForm_.find(name);
    return it == lastForm_.end() ? "" : it->second;
  }
  int requests() const { return requests_; }

 private:
  // Runs on the server's side for the four routes. The form is stored before the answer goes out,
  // so once a host has its result, Field() shows the request that led to it.
  void Answer(const httplib::Request& request, httplib::Response& response, const Reply& reply) {
    std::lock_guard lock(mutex_);
    ++requests_;
    // Without clearing, a field sent by an earlier request would still be found after a later
    // request that left it out.
    lastForm_.clear();
    // If a name occurs twice in the form, the value that comes last in the iteration is kept.
    for (const auto& [k, v] : request.params) lastForm_[k] = v;
    response.status = reply.status;
    response.set_content(reply.body, "application/json");
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Guards the four replies and lastForm_. The two counters are atomic instead, so they can be
  // read without it.
  std::mutex mutex_;
  // The default tokens differ by route: f00dcafe for an account login, 5eed for a sign-up and feed
  // for a device login. The token inside a login result thus tells a test which route answered.
  Reply login_{200, R"({"uid":"100001","token":"f00dcafe","channel":"desktop"})"};
  Reply pay_{200, R"({"orderId":"DS1-1","state":"paid"})"};
  // Pieced together around kDevice so that the tests can compare the stored credential with the
  // same constant.
  Reply signUp_{200, std::string(R"({"uid":"100007","token":"5eed","channel":"desktop","device":")") + kDevice + "\"}"};
  Reply device_{200, R"({"uid":"100007","token":"feed","channel":"desktop"})"};
  std::atomic<int> signUps_{0};
  std::map<std::string, std::string> lastForm_;
  std::atomic<int> requests_{0};
};

// Takes messages until one arrives (gateway answers come from another thread) or a generous bound passes.
std::vector<HostMessage> Await(DesktopHost& host) {
  // The steady clock does not jump when the system time is changed, so the bound stays ten
  // seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // Taking empties the host's queue, so the whole batch is returned and nothing is dropped when
    // several messages arrive together.
    auto messages = host.TakeMessages();
    if (!messages.empty()) return messages;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // On a timeout the caller gets an empty list and its comparison fails, rather than the test run
  // hanging.
  return {};
}

// Lets tests without arguments write Call(host, "Init"). The list is a parameter of its own, so it
// lives until host.Call returns.
Value Call(DesktopHost& host, std::string_view name, std::vector<Value> args = {}) {
  return host.Call(name, args);
}

// A complete setup for an account login; tests change single fields for their case. The account
// type 3 comes back as the fourth field of the login result.
DesktopHostOptions Options(const std::string& gatewayUrl) {
  DesktopHostOptions options;
  options.gatewayUrl = gatewayUrl;
  options.accountName = "alice";
  // The space and the # need escaping in a form body, so the password checks that the encoding
  // survives the round trip.
  options.password = "pa ss#word";
  options.accountType = 3;
  options.versionName = "1.4.2";
  options.packageName = "com.example.desk";
  options.channelInfo = "desk-channel";
  options.language = "en";
  options.requestTimeoutSeconds = 5;
  return options;
}

// The order is the contract of Pay: product id, product name, price, server id, player uid, charge
// id. The payment test checks that each value arrives under its own form name.
const std::vector<Value> kPayArgs = {Value("gold.60"), Value("60 gold"),       Value(6),
                                     Value(3),         Value(int64_t{900001}), Value(2)};

TEST(DesktopHost, AnswersQueriesAtOnceAndCallbacksOnlyBetweenFrames) {
  // Nothing listens on port 1. None of the calls in this test needs a gateway, so the address
  // merely fills the option.
  DesktopHost host(Options("http://127.0.0.1:1"));
  EXPECT_TRUE(Call(host, "Init").IsNull());
  // The answer to Init waits in the queue until it is taken and is not part of the call's return
  // value. The second take on the next line shows that it is delivered once.
  EXPECT_EQ(host.TakeMessages(), (std::vector<HostMessage>{{"OnInitOK", ""}}));
  EXPECT_TRUE(host.TakeMessages().empty());

  const std::pair<const char*, Value> queries[] = {
      {"_GetVersionName", Value("1.4.2")},
      {"_GetPackageName", Value("com.example.desk")},
      {"getChannelInfo", Value("desk-channel")},
      {"getLanguage", Value("en")},
      {"getQuitGame", Value(false)},
      {"IsLiuHai", Value(false)},
      {"PushDeviceToken", Value("")},
  };
  for (const auto& [name, expected] : queries) EXPECT_EQ(Call(host, name), expected) << name;

  // These calls are known to the host but return null and queue no message.
  for (const char* quiet : {"LoginReady", "OnInitGame", "HideNavigation"}) EXPECT_TRUE(Call(host, quiet).IsNull());
  EXPECT_TRUE(host.TakeMessages().empty());
  Call(host, "QuitGame");
  EXPECT_EQ(host.TakeMessages(), (std::vector<HostMessage>{{"OnQuitGame", ""}}));

  // Created this late so that the capture covers just the unknown call that follows.
  core::LogSink::Capture capture;
  EXPECT_TRUE(Call(host, "NoSuchMethod").IsNull());
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "unknown method NoSuchMethod"));
  // The call record keeps names in order from the first call on, and an unknown method is entered
  // too.
  EXPECT_EQ(host.calls().front(), "Init");
  EXPECT_EQ(host.calls().back(), "NoSuchMethod");
}

TEST(DesktopHost, LoginGivesTheFourFieldResultAndLogsNoSecret) {
  FakeGateway gateway;
  DesktopHost host(Options(gateway.url()));
  // The capture starts before Login, so the lines logged while the request runs are among those
  // searched below.
  core::LogSink::Capture capture;
  Call(host, "Login");
  // The request runs in the background: the call returns while the login is still pending, and its
  // result has to be awaited.
  EXPECT_TRUE(host.busy());
  auto messages = Await(host);
  ASSERT_EQ(messages.size(), 1u);
  // The fields are uid, token, channel and account type joined by #. The first three come from the
  // gateway's answer and the 3 comes from the options.
  EXPECT_EQ(messages[0], (HostMessage{"OnLoginResult", "100001#f00dcafe#desktop#3"}));
  EXPECT_EQ(gateway.Field("account"), "alice");
  EXPECT_EQ(gateway.Field("password"), "pa ss#word");
  EXPECT_TRUE(host.loggedIn());
  for (const auto& line : capture.Texts()) {
    EXPECT_EQ(line.find("f00dcafe"), std::string::npos) << line;
    // Searching for the first part of the password also catches a line that shows it cut off after
    // those characters.
    EXPECT_EQ(line.find("pa ss"), std::string::npos) << line;
  }

  // Switch and Logout forget the account and send the client back to its login screen.
  for (const char* leave : {"Switch", "Logout"}) {
    // In the second pass the host is already logged out by Switch, so this also shows that Logout
    // answers with Back2Login when no account is held.
    Call(host, leave);
    EXPECT_EQ(host.TakeMessages(), (std::vector<HostMessage>{{"Back2Login", ""}})) << leave;
    EXPECT_FALSE(host.loggedIn());
  }
}

// A failure is recognised by its shape: a client that splits the text at # finds one part instead
// of four. The spelling "faild" is part of the compared text and must stay as it is.
TEST(DesktopHost, FailedLoginsAnswerWithATextThatIsNotFourFields) {
  struct Case {
    const char* what;
    FakeGateway::Reply reply;
  };
  // Each answer breaks one condition of a usable login. With the token "a#b" the result would read
  // 1#a#b#desktop#3, five fields instead of four; a numeric uid is refused rather than turned into
  // text.
  const Case cases[] = {
      {"refused", {403, R"({"error":"unknown account or wrong password"})"}},
      {"not json", {200, "<html>"}},
      {"no token", {200, R"({"uid":"1","channel":"desktop"})"}},
      {"separator in a field", {200, R"({"uid":"1","token":"a#b","channel":"desktop"})"}},
      {"number uid", {200, R"({"uid":1,"token":"a","channel":"desktop"})"}},
  };
  FakeGateway gateway;
  for (const auto& c : cases) {
    gateway.SetLogin(c.reply);
    // A new host for each case, so neither a message nor a login state carries over from the one
    // before.
    DesktopHost host(Options(gateway.url()));
    Call(host, "Login");
    EXPECT_EQ(Await(host), (std::vector<HostMessage>{{"OnLoginResult", "faild"}})) << c.what;
    EXPECT_FALSE(host.loggedIn()) << c.what;
  }

  // Nothing listening, an address off this machine over plain http, and the player cancelling.
  DesktopHost closed(Options("http://127.0.0.1:1"));
  Call(closed, "Login");
  EXPECT_EQ(Await(closed), (std::vector<HostMessage>{{"OnLoginResult", "faild"}}));
  // The count is taken here because the three hosts that follow must answer without sending the
  // gateway a request.
  const int before = gateway.requests();
  DesktopHost remote(Options("http://example.invalid"));
  Call(remote, "Login");
  // TakeMessages is used without waiting: the refusal is queued during the call itself, before a
  // connection is tried.
  EXPECT_EQ(remote.TakeMessages(), (std::vector<HostMessage>{{"OnLoginResult", "faild"}}));
  auto cancelOptions = Options(gateway.url());
  // The gateway address and the account stay valid here, so the cancel option alone decides the
  // result.
  cancelOptions.cancelLogin = true;
  DesktopHost cancelling(cancelOptions);
  Call(cancelling, "Login");
  EXPECT_EQ(cancelling.TakeMessages(), (std::vector<HostMessage>{{"OnLoginResult", "cancel"}}));
  auto unset = Options(gateway.url());
  // An account name without a password, and with no credential file set, leaves nothing to log in
  // with.
  unset.password.clear();
  DesktopHost unconfigured(unset);
  Call(unconfigured, "Login");
  EXPECT_EQ(unconfigured.TakeMessages(), (std::vector<HostMessage>{{"OnLoginResult", "faild"}}));
  EXPECT_EQ(gateway.requests(), before);
}

// A data folder of its own for each test that keeps a credential file.
class DesktopHostCredentialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and the fixture's tests out of each
    // other's files.
    folder_ =
        std::filesystem::temp_directory_path() / ("qo-desktop-credential-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can be used again, so leftovers of an aborted run under the same name are
    // removed first.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Account name and password are cleared so that the login goes through the device credential in
  // the file. With newAccount set, a sign-up is made even if the file holds a credential.
  DesktopHostOptions KeepingOptions(bool newAccount = false) {
    auto options = Options(gateway_.url());
    options.accountName.clear();
    options.password.clear();
    options.credentialFile = file().string();
    options.newAccount = newAccount;
    return options;
  }
  std::filesystem::path file() const { return folder_ / "device-credential.json"; }
  std::string FileText() const { return testfiles::ReadFile(file()); }
  void WriteFile(const std::string& text) const { std::ofstream(file(), std::ios::trunc) << text; }
  // Each call builds and destroys a host, as one run of the program would. What one login leaves
  // for the next is therefore the credential file, not the host's memory.
  std::vector<HostMessage> LoginOnce(const DesktopHostOptions& options) {
    DesktopHost host(options);
    Call(host, "Login");
    return Await(host);
  }

  std::filesystem::path folder_;
  // Built anew with the fixture for each test, so the sign-up counter starts at zero.
  FakeGateway gateway_;
};

TEST_F(DesktopHostCredentialTest, FirstLoginSignsUpAndKeepsThePrivateCredentialThatLaterLoginsUse) {
  core::LogSink::Capture capture;
  EXPECT_EQ(LoginOnce(KeepingOptions()), (std::vector<HostMessage>{{"OnLoginResult", "100007#5eed#desktop#3"}}));
  EXPECT_EQ(gateway_.signUps(), 1);
  EXPECT_TRUE(capture.Contains("no device credential yet"));
  auto kept = core::ParseJson(FileText());
  ASSERT_TRUE(kept && kept->IsMap()) << FileText();
  EXPECT_EQ(kept->AsMap().Get("device")->AsString(), kDevice);
  // The mask drops bits outside the permission set; what remains must be exactly read and write
  // for the owner, mode 0600.
  EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Later runs sign in with it; the credential never reaches the log.
  EXPECT_EQ(LoginOnce(KeepingOptions()), (std::vector<HostMessage>{{"OnLoginResult", "100007#feed#desktop#3"}}));
  EXPECT_EQ(gateway_.Field("device"), kDevice);
  // Still one sign-up after two logins: the second run used the kept credential and did not create
  // another account.
  EXPECT_EQ(gateway_.signUps(), 1);
  for (const auto& line : capture.Texts()) EXPECT_EQ(line.find(kDevice), std::string::npos) << line;

  // A file made readable by others is made private again before use.
  std::filesystem::permissions(file(), std::filesystem::perms::others_read, std::filesystem::perm_options::add);
  // The content does not matter here. The login is run because reading the credential is what puts
  // the file's mode right.
  EXPECT_EQ(LoginOnce(KeepingOptions()).size(), 1u);
  EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);

  // A new account is asked for: signed up although the file holds a credential.
  EXPECT_EQ(LoginOnce(KeepingOptions(true)), (std::vector<HostMessage>{{"OnLoginResult", "100007#5eed#desktop#3"}}));
  EXPECT_EQ(gateway_.signUps(), 2);
}

TEST_F(DesktopHostCredentialTest, DamagedOrRefusedCredentialsMeanANewAccountSaidInTheLog) {
  struct Case {
    const char* what;
    std::string file;
  };
  // The cases cover text that breaks off, a wrong kind, a device value that is not hex, a value of
  // the wrong JSON type and a file of 10000 spaces. Each must lead to a sign-up, not to a failed
  // login.
  const Case damaged[] = {
      {"not JSON", "{\"kind\": \"qo-device"},
      {"another program's file", R"({"kind":"something-else","device":")" + std::string(kDevice) + "\"}"},
      {"no credential", R"({"kind":"qo-device-credential","device":"not hex!"})"},
      {"a number", R"({"kind":"qo-device-credential","device":5})"},
      {"too large", std::string(10000, ' ')},
  };
  int signUps = gateway_.signUps();
  for (const auto& c : damaged) {
    WriteFile(c.file);
    core::LogSink::Capture capture;
    EXPECT_EQ(LoginOnce(KeepingOptions()).size(), 1u) << c.what;
    EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "is damaged")) << c.what;
    // The expected count rises by one per case, so a case that signs up twice or not at all is
    // noticed. After the five cases it stands at 5.
    EXPECT_EQ(gateway_.signUps(), ++signUps) << c.what;
    // The new credential has replaced the damaged text, so the next run can sign in with it.
    EXPECT_NE(FileText().find(kDevice), std::string::npos) << c.what;
    EXPECT_TRUE(std::filesystem::exists(file().string() + ".refused")) << c.what;
  }

  // A credential of another stack: the gateway refuses it; a new account follows.
  gateway_.SetDevice({403, R"({"error":"unknown or revoked device credential"})"});
  // The last damaged case left a valid credential in the file, so the login first tries the device
  // route, receives the 403 and then signs up.
  core::LogSink::Capture capture;
  EXPECT_EQ(LoginOnce(KeepingOptions()), (std::vector<HostMessage>{{"OnLoginResult", "100007#5eed#desktop#3"}}));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "refused the device credential"));
  EXPECT_TRUE(capture.Contains("unknown or revoked device credential"));
  EXPECT_EQ(gateway_.signUps(), ++signUps);

  // An unreachable gateway is no refusal: the login fails and the credential is kept for the next run.
  const std::string before = FileText();
  auto closed = KeepingOptions();
  closed.gatewayUrl = "http://127.0.0.1:1";
  EXPECT_EQ(LoginOnce(closed), (std::vector<HostMessage>{{"OnLoginResult", "faild"}}));
  EXPECT_EQ(FileText(), before);
  // A sign-up answer without a credential is a failed login, not an account nobody can sign in to again.
  std::filesystem::remove(file());
  gateway_.SetSignUp({200, R"({"uid":"100008","token":"5eed","channel":"desktop"})"});
  EXPECT_EQ(LoginOnce(KeepingOptions()), (std::vector<HostMessage>{{"OnLoginResult", "faild"}}));
  // The failed sign-up must leave no file behind, so the next run starts with a sign-up again.
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST(DesktopHost, LogoutDuringALoginDropsIt) {
  FakeGateway gateway;
  DesktopHost host(Options(gateway.url()));
  Call(host, "Login");
  // Called while the request may still be on its way. Logout clears the busy state at once and
  // queues its own message without waiting for the gateway.
  Call(host, "Logout");
  EXPECT_FALSE(host.busy());
  EXPECT_EQ(host.TakeMessages(), (std::vector<HostMessage>{{"Back2Login", ""}}));
  // Gives the gateway's late answer time to arrive. If it were still accepted, the next line would
  // find an OnLoginResult.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(host.TakeMessages().empty());
  EXPECT_FALSE(host.loggedIn());
}

TEST(DesktopHost, PaymentGoesThroughTheGatewayWithTheHeldToken) {
  FakeGateway gateway;
  DesktopHost host(Options(gateway.url()));
  // Without a login there is no token to send, so the failure is queued at once and needs no wait.
  host.Call("Pay", kPayArgs);
  EXPECT_EQ(host.TakeMessages(), (std::vector<HostMessage>{{"OnPayResult", "faild"}}));  // no account yet

  Call(host, "Login");
  // The login result is taken here; left in the queue, it would mix with the payment's message.
  ASSERT_EQ(Await(host).size(), 1u);
  host.Call("Pay", kPayArgs);
  EXPECT_EQ(Await(host), (std::vector<HostMessage>{{"OnPayResult", "success"}}));
  // The login name is the channel and the uid joined by an underscore, and the token is the one
  // the login returned. The numbers of kPayArgs arrive as decimal text.
  const std::pair<const char*, const char*> sent[] = {
      {"loginName", "desktop_100001"}, {"token", "f00dcafe"}, {"productId", "gold.60"},
      {"productName", "60 gold"},      {"price", "6"},        {"serverId", "3"},
      {"playerUid", "900001"},         {"chargeId", "2"}};
  for (const auto& [name, value] : sent) EXPECT_EQ(gateway.Field(name), value) << name;

  // The default reply is replaced while the host stays logged in, so the failure comes from the
  // gateway's answer alone.
  gateway.SetPay({403, R"({"error":"not logged in"})"});
  host.Call("Pay", kPayArgs);
  EXPECT_EQ(Await(host), (std::vector<HostMessage>{{"OnPayResult", "faild"}}));

  // Two arguments instead of six: the call still answers with a result message, so a client
  // waiting for one is not left hanging.
  const std::vector<Value> wrongArgs = {Value("gold.60"), Value(6)};
  host.Call("Pay", wrongArgs);
  EXPECT_EQ(host.TakeMessages(), (std::vector<HostMessage>{{"OnPayResult", "faild"}}));

  auto cancelOptions = Options(gateway.url());
  cancelOptions.payResult = "cancel";
  DesktopHost cancelling(cancelOptions);
  // This host has not logged in. The configured result is given first, so the missing account does
  // not turn it into a failure.
  cancelling.Call("Pay", kPayArgs);
  EXPECT_EQ(cancelling.TakeMessages(), (std::vector<HostMessage>{{"OnPayResult", "cancel"}}));
}

TEST(DesktopHost, SharingAndLogsAreRecordedWithoutTheirTexts) {
  DesktopHost host(Options("http://127.0.0.1:1"));
  core::LogSink::Capture capture;
  const std::vector<Value> share = {Value("scene"), Value("text"), Value("private message 123")};
  host.Call("Share", share);
  EXPECT_EQ(host.TakeMessages(), (std::vector<HostMessage>{{"OnShareSuccess", ""}}));
  // Names and numbers of a player, eleven in total. The log may show the method and the count, as
  // in "LogAccount (11 arguments)", but not the values.
  const std::vector<Value> account = {Value(900001),
                                      Value("NickOfPlayer"),
                                      Value(5),
                                      Value(3),
                                      Value("S3"),
                                      Value(1),
                                      Value(10),
                                      Value(20),
                                      Value("Alliance"),
                                      Value(1700000000),
                                      Value("enterServer")};
  host.Call("LogAccount", account);
  const std::vector<Value> topic = {Value("topic-secret"), Value(true)};
  host.Call("PushTopic", topic);
  // Unlike Share, the two calls above produce no message.
  EXPECT_TRUE(host.TakeMessages().empty());
  EXPECT_TRUE(capture.Contains("LogAccount (11 arguments)"));
  for (const char* payload : {"private message", "NickOfPlayer", "topic-secret"}) {
    EXPECT_FALSE(capture.Contains(payload)) << payload;
  }
}

TEST(DesktopHost, ClipboardWorksWithAndWithoutSdlVideo) {
  DesktopHost host(Options("http://127.0.0.1:1"));
  const std::vector<Value> text = {Value("copied 文字")};
  // SDL video has not been started in this test yet, so the text has to come back without SDL's
  // clipboard.
  host.Call("CopyTextToClipboard", text);
  EXPECT_EQ(Call(host, "GetTextFromClipboard"), Value("copied 文字"));

  // The hint is read when video starts, so it must be set before SDL_InitSubSystem. The dummy
  // driver needs no display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const std::vector<Value> other = {Value("through SDL")};
  host.Call("CopyTextToClipboard", other);
  // SDL hands over a copy owned by the caller, which has to be released with SDL_free.
  char* raw = SDL_GetClipboardText();
  EXPECT_STREQ(raw, "through SDL");
  SDL_free(raw);
  EXPECT_EQ(Call(host, "GetTextFromClipboard"), Value("through SDL"));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);

  const std::vector<Value> bad = {Value(5)};
  core::LogSink::Capture capture;
  host.Call("CopyTextToClipboard", bad);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "CopyTextToClipboard takes one text"));
}

TEST(DesktopHost, OnlyWebAddressesReachTheDesktop) {
  std::vector<std::string> opened;
  // The opener is replaced so that no browser starts. It holds a reference to opened, so it must
  // be replaced before this test returns.
  SetUrlOpener([&](const std::string& url) -> core::Status {
    opened.push_back(url);
    return {};
  });
  // The upper-case HTTP shows that the scheme is compared without regard to case. The refused
  // addresses include other schemes, an empty host, a user part before an empty name, a space and
  // a bare path.
  const struct {
    std::string_view url;
    bool opens;
  } cases[] = {
      {"https://store.example.com/qo/setup.exe", true},
      {"HTTP://127.0.0.1:8080/installer", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https:///no-host", false},
      {"https://@example.com", false},
      {"https://example.com/a b", false},
      {"", false},
      {"/usr/bin/installer", false},
  };
  for (const auto& c : cases) {
    opened.clear();
    core::LogSink::Capture log;
    // The three checks belong together: an accepted address reaches the opener once and logs no
    // warning, while a refused one does not reach it and is logged.
    EXPECT_EQ(OpenUrl(c.url).ok(), c.opens) << c.url;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    EXPECT_EQ(log.Contains(core::LogLevel::Warning, "not a web address"), !c.opens) << c.url;
  }
  // Control characters never reach the opener.
  opened.clear();
  EXPECT_FALSE(OpenUrl(std::string("https://example.com/") + '\n' + "x").ok());
  // The zero is appended as a character because a string literal would end there when turned into
  // a std::string. The check therefore has to look at the full length, not at a C string.
  EXPECT_FALSE(OpenUrl(std::string("https://example.com/") + '\0' + "x").ok());
  EXPECT_TRUE(opened.empty());
  // An opener that fails is reported as a failure, with its reason logged.
  SetUrlOpener([](const std::string&) -> core::Status { return core::Fail("no browser"); });
  core::LogSink::Capture log;
  EXPECT_FALSE(OpenUrl("https://example.com/").ok());
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "no browser"));
  // The opener outlives the test, so it is cleared here rather than left in place for tests that
  // run later in the same process.
  SetUrlOpener({});
}

}  // namespace
}  // namespace engine::sdk
