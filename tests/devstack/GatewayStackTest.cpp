// The login side of the stack together: packed content listed by the gateway and fetched from the content server,
// and the desktop host's login and payment checked by the accounts the game server uses.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/Crc32.h"
#include "devstack/Gateway.h"
#include "devstack/TinyContent.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/HttpFetcher.h"
#include "engine/assets/PackageCache.h"
#include "engine/crypto/Ed25519.h"
#include "engine/sdk/DesktopHost.h"
#include "engine/xml/XmlDocument.h"

namespace devstack {
namespace {

namespace fs = std::filesystem;

// Empty pieces are kept, so n separators always give n + 1 parts: "a||b" becomes "a", "", "b".
// Empty text gives one empty part, which means back() is valid on any result.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The host answers later than the call, so this polls every 2 milliseconds. It returns the first
// batch that isn't empty and doesn't wait for more messages. After ten seconds it returns an empty
// list, which makes the caller's comparison fail instead of hanging the run.
std::vector<engine::sdk::HostMessage> Await(engine::sdk::DesktopHost& host) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    auto messages = host.TakeMessages();
    if (!messages.empty()) return messages;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return {};
}

class GatewayStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name are both in the path, so tests running side by side don't
    // share a folder.
    root_ = fs::temp_directory_path() / ("qo-login-stack-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    auto packed = stacktest::PackTinyContent(root_, 3, 4711);
    ASSERT_TRUE(packed) << packed.error();
    publicKey_ = packed.value();

    LoginServicesOptions options;
    options.contentFolder = root_ / "packages";
    options.dataFolder = (root_ / "data").string();
    // Server id 5 and port 9005 come back in the tests: in the gateway's answers, in the payment
    // and in the order lookup.
    options.gateway.servers = {{5, "Local", "127.0.0.1", {9005}, 1, false}};
    options.gateway.num = 4711;
    options.accounts.passwordRounds = 10;
    auto services = StartLoginServices(std::move(options));
    ASSERT_TRUE(services) << services.error();
    services_ = std::move(*services);
  }
  void TearDown() override {
    // The services go first, because they serve from and store into the folder that is deleted
    // next.
    services_ = {};
    fs::remove_all(root_);
  }

  // This reads the running gateway's address, so it works only after SetUp has succeeded. The
  // request timeout of 5 seconds is shorter than the ten that Await allows, so a stalled request
  // ends before the wait does.
  engine::sdk::DesktopHostOptions HostOptions() const {
    engine::sdk::DesktopHostOptions options;
    options.gatewayUrl = services_.gateway->BaseUrl();
    options.accountName = "player1";
    options.password = "correct horse";
    options.requestTimeoutSeconds = 5;
    return options;
  }

  fs::path root_;
  engine::crypto::Ed25519PublicKey publicKey_{};
  LoginServices services_;
};

TEST_F(GatewayStackTest, ServerStateDescriptorsLeadToTheServedPackages) {
  httplib::Client gateway("127.0.0.1", std::stoi(Split(services_.gateway->BaseUrl(), ':').back()));
  auto info = gateway.Get("/Gateway.php?platform=android&ver=1.0.0&bundleID=x&memory=1&lastServerId=0");
  ASSERT_TRUE(info);
  auto infoXml = engine::xml::XmlDocument::Parse(info->body);
  ASSERT_TRUE(infoXml);
  EXPECT_EQ(infoXml->DocumentNode().FirstElementByTagName("Num").InnerText(), "4711");
  EXPECT_EQ(infoXml->DocumentNode().FirstElementByTagName("Server_Port").InnerText(), "9005");

  auto state = gateway.Get("/ServerState.php?platform=android&serverId=5&ver=1.0.0&bundleID=x&memory=1");
  ASSERT_TRUE(state);
  auto xml = engine::xml::XmlDocument::Parse(state->body);
  ASSERT_TRUE(xml) << state->body;
  int checked = 0;
  for (const char* kind : {"Cs", "Interface"}) {
    auto group = xml->DocumentNode().FirstElementByTagName(kind);
    ASSERT_FALSE(group.IsNull()) << kind;
    for (const auto& child : group.ChildElements()) {
      const auto fields = Split(child.InnerText(), '|');
      ASSERT_GE(fields.size(), 5u);
      // rfind with position 0 tests for a prefix. The request below cuts that prefix off to get
      // the path, so an address on another host must stop the test here.
      ASSERT_EQ(fields[0].rfind(services_.content->BaseUrl(), 0), 0u) << fields[0];
      httplib::Client content("127.0.0.1", std::stoi(Split(services_.content->BaseUrl(), ':').back()));
      auto package = content.Get(fields[0].substr(services_.content->BaseUrl().size()));
      ASSERT_TRUE(package);
      EXPECT_EQ(package->status, 200);
      // Field 4 is the package's size in bytes and field 3 its CRC-32 in decimal; both are
      // compared with the body as served.
      EXPECT_EQ(std::to_string(package->body.size()), fields[4]);
      EXPECT_EQ(std::to_string(core::Crc32(package->body)), fields[3]);
      // The sixth field is optional. Only six fields ending in "1" mean scrambled, which must hold
      // for "Cs" and must not hold for "Interface".
      EXPECT_EQ(fields.size() == 6 && fields[5] == "1", std::string(kind) == "Cs") << "scrambled flag of " << kind;
      ++checked;
    }
  }
  // An empty group would skip the inner loop without failing, so the count proves that both
  // packages were really fetched.
  EXPECT_EQ(checked, 2);
}

TEST_F(GatewayStackTest, TheClientPackageCacheAcceptsEveryListedPackage) {
  engine::http::HttpClient http;
  engine::assets::PackageCacheOptions cacheOptions;
  cacheOptions.folder = root_ / "cache";
  cacheOptions.fetcher = std::make_shared<engine::assets::HttpFetcher>(http);
  // The key is the one returned when SetUp packed the content, so the signatures are checked
  // against the matching pair.
  cacheOptions.verify = engine::assets::Ed25519SignatureCheck(publicKey_);
  engine::assets::PackageCache cache(cacheOptions);
  const auto descriptors = services_.gateway->options().packages;
  ASSERT_EQ(descriptors.size(), 2u);
  for (const auto& descriptor : descriptors) {
    const auto f = Split(descriptor.text, '|');
    auto request =
        cache.Fetch(f[0], descriptor.kind, std::stoi(f[1]), static_cast<uint32_t>(std::stoul(f[3])), std::stoull(f[4]));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop drives the cache from this thread by calling Update between checks. The deadline
    // turns a fetch that never ends into a failed assertion.
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
      cache.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->IsDone()) << descriptor.text;
    EXPECT_EQ(request->Error(), "") << descriptor.text;
    EXPECT_TRUE(request->GetPackage()) << descriptor.text;
  }
}

TEST_F(GatewayStackTest, HostLoginGivesATokenTheGameServerAcceptsAndPaysIntoAnOrder) {
  engine::sdk::DesktopHost host(HostOptions());
  std::vector<core::Value> none;
  host.Call("Login", none);
  auto messages = Await(host);
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(messages[0].method, "OnLoginResult");
  // A successful login carries four parts joined by '#', starting with uid, token and channel. A
  // refused one is a single word, so the count tells them apart before any part is used.
  const auto fields = Split(messages[0].argument, '#');
  ASSERT_EQ(fields.size(), 4u) << "not a successful login";
  const std::string loginName = fields[2] + "_" + fields[0];
  EXPECT_TRUE(services_.accounts->CheckLogin(loginName, fields[1]));
  EXPECT_FALSE(services_.accounts->CheckLogin(loginName, fields[1] + "x"));

  // The arguments go by position: product, title, price, server 5, player 900001 and charge 2.
  // Server and player must match the lookup below.
  const std::vector<core::Value> pay = {core::Value("gold.60"), core::Value("60 gold"),       core::Value(6),
                                        core::Value(5),         core::Value(int64_t{900001}), core::Value(2)};
  // The payment names no account. The order takes it from this host's earlier login, as the
  // comparison of login names confirms.
  host.Call("Pay", pay);
  EXPECT_EQ(Await(host), (std::vector<engine::sdk::HostMessage>{{"OnPayResult", "success"}}));
  auto orders = services_.accounts->UndeliveredOrders(5, 900001);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].loginName, loginName);

  // Another password for the same account is refused.
  auto options = HostOptions();
  // The first host's login already created "player1", so this attempt meets an existing account
  // and can't register a new one with the wrong password.
  options.password = "wrong";
  engine::sdk::DesktopHost intruder(options);
  intruder.Call("Login", none);
  EXPECT_EQ(Await(intruder), (std::vector<engine::sdk::HostMessage>{{"OnLoginResult", "faild"}}));
}

}  // namespace
}  // namespace devstack
