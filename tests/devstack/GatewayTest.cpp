// Gateway: server info and server state XML as the client reads them, query checks, SDK login and payment.
#include <gtest/gtest.h>
#include <httplib.h>

#include "core/Json.h"
#include "core/Log.h"
#include "devstack/Gateway.h"
#include "engine/xml/XmlDocument.h"

namespace devstack {
namespace {

using engine::assets::ContentPackageKind;
using engine::xml::XmlDocument;

// Builds the configuration that the tests share. They copy it and change one field, so an edit
// here can move expectations in several of them. Server 3 has two ports and markup characters in
// its name; server 2 has no port, and its last flag marks it as under maintenance.
GatewayOptions SampleOptions() {
  GatewayOptions options;
  // The ids run 1, 3, 2 on purpose for the checks below: the server info is expected to keep this
  // order, so index 1 of the parsed list is server 3.
  options.servers = {{1, "S1", "127.0.0.1", {9001}, 0, false},
                     {3, "S3 <new> & \"best\"", "127.0.0.1", {9003, 9004}, 1, false},
                     {2, "S2", "127.0.0.1", {}, 2, true}};
  // The kinds are listed as Image, Cs, Csv, Csv, while the server state is expected as Cs, Csv,
  // Image, so passing the list through unchanged would fail. The size 4000000000 is above
  // 2147483647, the top of a signed 32-bit integer, and has to come out with the same digits.
  options.packages = {{ContentPackageKind::Image, "http://127.0.0.1:1/Image/ui.pkg|3|0|4000000000|1048576"},
                      {ContentPackageKind::Cs, "http://127.0.0.1:1/Cs/boot.pkg|7|1|12|34|1"},
                      {ContentPackageKind::Csv, "http://127.0.0.1:1/Csv/a.pkg|1|0|1|2"},
                      {ContentPackageKind::Csv, "http://127.0.0.1:1/Csv/b.pkg|1|0|3|4"}};
  options.noticeVersion = 4;
  // The markup in the notice has to be escaped in the XML, otherwise the parser would see a b
  // element instead of the text.
  options.notice = "Welcome <b>&</b> enjoy";
  options.horseLights = {"first", "second"};
  options.version = "2.3.1";
  options.minimumClientVersion = "1.2";
  options.latestInstaller = "https://127.0.0.1/installer";
  options.needRemindDownloadSize = 20;
  options.num = 31415;
  options.cacheMiB = 256;
  options.imagePath = "http://127.0.0.1:1/img";
  return options;
}

// Reads the first element of that name found from the document node. It suits names that occur
// once; repeated ones such as HorseLight are read as a list.
std::string Text(const XmlDocument& document, std::string_view name) {
  return document.DocumentNode().FirstElementByTagName(name).InnerText();
}

// Collects the text of each direct child in document order, so one comparison with a vector checks
// count, order and content together.
std::vector<std::string> Children(const engine::xml::XmlNode& node) {
  std::vector<std::string> texts;
  for (const auto& child : node.ChildNodes()) texts.push_back(child.InnerText());
  return texts;
}

// Parses the generated XML instead of comparing strings, so escaping is tested as a round trip and
// layout doesn't matter.
TEST(Gateway, ServerInfoHoldsEveryElementTheLoginScreenReads) {
  auto document = XmlDocument::Parse(Gateway::ServerInfoXml(SampleOptions(), "1.2.0"));
  ASSERT_TRUE(document) << document.error();
  const auto& d = *document;
  // SampleOptions sets no maintenance text, and then the element has to be absent altogether, not
  // present and blank.
  EXPECT_TRUE(d.DocumentNode().FirstElementByTagName("Maintain").IsNull());
  // Some element names differ from the option behind them: Num2 carries cacheMiB, here 256.
  // needUpdate is 0 because client 1.2.0 meets the minimum 1.2.
  const std::pair<const char*, const char*> expected[] = {
      {"NoticeVersion", "4"},
      {"Notice", "Welcome <b>&</b> enjoy"},
      {"Version", "2.3.1"},
      {"ShowLoginName", "0"},
      {"needUpdate", "0"},
      {"needRemindDownloadSize", "20"},
      {"Num", "31415"},
      {"Num2", "256"},
      {"LatestInstaller", "https://127.0.0.1/installer"},
      {"ImagePath", "http://127.0.0.1:1/img"},
  };
  for (const auto& [name, text] : expected) EXPECT_EQ(Text(d, name), text) << name;
  auto lights = d.DocumentNode().ElementsByTagName("HorseLight");
  // The size is asserted, not merely expected, because the next line indexes the list and must not
  // run on a shorter one.
  ASSERT_EQ(lights.size(), 2u);
  EXPECT_EQ(lights[1].InnerText(), "second");

  auto servers = d.DocumentNode().ElementsByTagName("Server");
  ASSERT_EQ(servers.size(), 3u);
  EXPECT_EQ(servers[1].FirstElementByTagName("Server_Id").InnerText(), "3");
  EXPECT_EQ(servers[1].FirstElementByTagName("Server_Name").InnerText(), "S3 <new> & \"best\"");
  EXPECT_EQ(servers[1].FirstElementByTagName("Server_IP").InnerText(), "127.0.0.1");
  // Several ports travel as one comma-separated text, so 9003 and 9004 become "9003,9004". A
  // server without ports still has the element, with no text in it, as server 2 shows below.
  EXPECT_EQ(servers[1].FirstElementByTagName("Server_Port").InnerText(), "9003,9004");
  EXPECT_EQ(servers[1].FirstElementByTagName("Server_State").InnerText(), "1");
  EXPECT_EQ(servers[2].FirstElementByTagName("Server_Port").InnerText(), "");

  // Only the script package is in the server info.
  auto scripts = d.DocumentNode().ElementsByTagName("Cs");
  // The sample also holds one Image and two Csv packages. One Cs element here and no Image element
  // below show that the server info picks by kind.
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(Children(scripts[0]), std::vector<std::string>{"http://127.0.0.1:1/Cs/boot.pkg|7|1|12|34|1"});
  EXPECT_TRUE(d.DocumentNode().FirstElementByTagName("Image").IsNull());
}

// Pins the version rule case by case: needUpdate is 1 exactly when the client's version is below
// the minimum.
TEST(Gateway, OldClientsAreToldToUpdate) {
  struct Case {
    const char* client;
    const char* minimum;
    const char* needUpdate;
  };
  // Parts compare as numbers, from the left: 1.10 is newer than 1.9 because 10 > 9, although a
  // text comparison would say the opposite. A missing part counts as zero, so 1.2 equals 1.2.0. An
  // empty minimum asks nobody to update, and a version that is no number, such as x, is told to.
  const Case cases[] = {{"1.1.9", "1.2", "1"}, {"1.2", "1.2.0", "0"}, {"1.10", "1.9", "0"},
                        {"1.9", "1.10", "1"},  {"0", "", "0"},        {"x", "1", "1"}};
  for (const auto& c : cases) {
    // Each case starts from a new copy of the options, so no minimum carries over to the next one.
    auto options = SampleOptions();
    options.minimumClientVersion = c.minimum;
    auto document = XmlDocument::Parse(Gateway::ServerInfoXml(options, c.client));
    ASSERT_TRUE(document);
    EXPECT_EQ(Text(*document, "needUpdate"), c.needUpdate) << c.client << " vs " << c.minimum;
  }
}

TEST(Gateway, MaintenanceAnswersWithTheTextAloneAndRefusesEveryServerState) {
  auto options = SampleOptions();
  options.maintain = "Back at 10:00";
  auto document = XmlDocument::Parse(Gateway::ServerInfoXml(options, "2.0"));
  ASSERT_TRUE(document);
  EXPECT_EQ(Text(*document, "Maintain"), "Back at 10:00");
  // One child means that Maintain stands alone: no servers, notice or version are given out during
  // maintenance.
  EXPECT_EQ(document->DocumentNode().FirstElementByTagName("ServerInfo").ChildElements().size(), 1u);
  // Server 3 is answered normally in the next test with the same sample, so this refusal comes
  // from the maintenance text alone.
  EXPECT_EQ(Gateway::ServerStateXml(options, 3), "faild");
}

// Covers the three outcomes for one server id: closed, unknown and served.
TEST(Gateway, ServerStateListsThePackagesByKindOrRefuses) {
  const auto options = SampleOptions();
  // The spelling "faild" is part of the protocol. It must match letter for letter, so don't
  // correct it on one side only.
  EXPECT_EQ(Gateway::ServerStateXml(options, 2), "faild");   // under maintenance
  EXPECT_EQ(Gateway::ServerStateXml(options, 99), "faild");  // not listed
  auto document = XmlDocument::Parse(Gateway::ServerStateXml(options, 3));
  ASSERT_TRUE(document) << document.error();
  const auto root = document->DocumentNode().FirstElementByTagName("ServerState");
  std::vector<std::string> kinds;
  for (const auto& child : root.ChildElements()) kinds.emplace_back(child.Name());
  EXPECT_EQ(kinds, (std::vector<std::string>{"Cs", "Csv", "Image"}));
  // Within one kind the packages keep the order of the options: a.pkg before b.pkg.
  EXPECT_EQ(Children(root.FirstElementByTagName("Csv")),
            (std::vector<std::string>{"http://127.0.0.1:1/Csv/a.pkg|1|0|1|2", "http://127.0.0.1:1/Csv/b.pkg|1|0|3|4"}));
  EXPECT_EQ(Children(root.FirstElementByTagName("Image")),
            std::vector<std::string>{"http://127.0.0.1:1/Image/ui.pkg|3|0|4000000000|1048576"});
}

// Runs a real gateway on the loopback address for each test. The fixture keeps its own pointer to
// the accounts, so a test can send a request over HTTP and then ask the same accounts directly
// what it changed.
class GatewayHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AccountsOptions accountOptions;
    accountOptions.passwordRounds = 10;
    auto accounts = Accounts::Open("", accountOptions);
    ASSERT_TRUE(accounts);
    accounts_ = std::move(*accounts);
    gateway_ = std::make_unique<Gateway>(SampleOptions(), accounts_);
    // Port 0 lets the system pick a free port, so the client must be built from the port that
    // Start returns.
    auto port = gateway_->Start(0);
    ASSERT_TRUE(port) << port.error();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", *port);
  }

  // Members are destroyed in reverse order: the client first, then the gateway, and last the
  // fixture's hold on the accounts. Keep this order, so that the gateway goes while the accounts
  // are still held here.
  std::shared_ptr<Accounts> accounts_;
  std::unique_ptr<Gateway> gateway_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(GatewayHttpTest, QueriesAreCheckedBeforeAnswering) {
  // Both base queries leave out one required parameter: info lacks lastServerId and state lacks
  // memory. Sent bare they are the missing-parameter cases; the others append what they need.
  const std::string info = "/Gateway.php?platform=android&ver=1.2.0&bundleID=com.example.game&memory=4096";
  const std::string state = "/ServerState.php?platform=android&serverId=3&ver=1.2.0&bundleID=com.example.game";
  struct Case {
    std::string target;
    int status;
  };
  // Accepted values include a negative lastServerId and a device name with both + and %20 as
  // spaces. Refusals judge the decoded value: ver=1%2F2 arrives as 1/2, and a%0Ab holds a line
  // feed. A bad query gives 400, an unknown path 404.
  const Case cases[] = {
      {info + "&lastServerId=0&deviceModel=Desk+Top%20PC", 200},
      {info + "&lastServerId=-5", 200},
      {info, 400},                                     // lastServerId missing
      {info + "&lastServerId=1&lastServerId=2", 400},  // twice
      {info + "&lastServerId=abc", 400},
      {info + "&lastServerId=99999999999", 400},          // beyond 32 bits
      {info + "&lastServerId=1&extra=1", 400},            // unknown
      {info + "&lastServerId=1&deviceModel=a%0Ab", 400},  // control character
      {info + "&lastServerId=1&deviceModel=" + std::string(129, 'x'), 400},
      {"/Gateway.php?platform=android&ver=1%2F2&bundleID=x&memory=1&lastServerId=1", 400},
      {"/Gateway.php?platform=android&ver=1&bundleID=x&memory=-1&lastServerId=1", 400},
      {state + "&memory=4096", 200},
      {state, 400},
      {"/ServerState.php?platform=android&serverId=&ver=1&bundleID=x&memory=1", 400},
      {"/Other.php", 404},
  };
  for (const auto& c : cases) {
    auto reply = client_->Get(c.target);
    // The result converts to false when no response arrived at all, so this separates a broken
    // connection from an unexpected status.
    ASSERT_TRUE(reply) << c.target;
    EXPECT_EQ(reply->status, c.status) << c.target << ": " << reply->body;
    if (c.status == 200) {
      EXPECT_TRUE(XmlDocument::Parse(reply->body)) << c.target;
    }
  }
  // A refused server state is the plain text the client compares.
  auto refused = client_->Get("/ServerState.php?platform=android&serverId=2&ver=1&bundleID=x&memory=1");
  ASSERT_TRUE(refused);
  // A refusal still has status 200; only the body tells it from an answer. Server 2 is the one
  // under maintenance in the sample.
  EXPECT_EQ(refused->status, 200);
  EXPECT_EQ(refused->body, "faild");
}

TEST_F(GatewayHttpTest, OptionsCanChangeWhileServing) {
  // Starts from the options in use, so only the maintenance text differs. The request that follows
  // has to show it without a restart of the gateway.
  auto options = gateway_->options();
  options.maintain = "later";
  gateway_->SetOptions(options);
  auto reply = client_->Get("/Gateway.php?platform=android&ver=1&bundleID=x&memory=1&lastServerId=0");
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->body.find("<Maintain>later</Maintain>"), std::string::npos);
}

TEST_F(GatewayHttpTest, SdkLoginIssuesATokenTheGameServerAcceptsAndNeverLogsIt) {
  // The capture has to exist before the login, or lines logged during that request would be missed
  // by the search below.
  core::LogSink::Capture capture;
  auto reply = client_->Post("/sdk/login", "account=alice&password=s3cret%21", "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->status, 200) << reply->body;
  auto json = core::ParseJson(reply->body);
  ASSERT_TRUE(json && json->IsMap());
  const std::string uid = json->AsMap().Get("uid")->AsString();
  const std::string token = json->AsMap().Get("token")->AsString();
  EXPECT_EQ(json->AsMap().Get("channel")->AsString(), "desktop");
  // The uid in the reply has no prefix; the login name is the channel, an underscore and the uid.
  // The token is checked against the same accounts that the gateway uses.
  EXPECT_TRUE(accounts_->CheckLogin("desktop_" + uid, token));
  // Searching for s3cret without its last character finds the password both as sent, s3cret%21,
  // and decoded, s3cret!.
  for (const auto& line : capture.Texts()) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
  }

  struct Case {
    std::string target, body;
    int status;
  };
  // The order matters: the wrong password gives 403 because alice exists since the login above.
  // The other three are malformed requests and give 400, among them an account name whose %20
  // decodes to a space.
  const Case refused[] = {
      {"/sdk/login", "account=alice&password=wrong", 403},
      {"/sdk/login", "account=alice", 400},
      {"/sdk/login", "account=al%20ice&password=x", 400},
      {"/sdk/login?password=s3cret%21", "account=alice", 400},  // never in the address
  };
  for (const auto& c : refused) {
    auto r = client_->Post(c.target, c.body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << c.target << " " << c.body;
  }
  auto get = client_->Get("/sdk/login?account=alice&password=s3cret%21");
  ASSERT_TRUE(get);
  EXPECT_NE(get->status, 200);

  // Payment with the token records a paid order for the game server; without it nothing is recorded.
  const std::string order = "&productId=gold.60&productName=60+gold&price=6&serverId=3&playerUid=900001&chargeId=2";
  auto paid = client_->Post("/sdk/pay", "loginName=desktop_" + uid + "&token=" + token + order,
                            "application/x-www-form-urlencoded");
  ASSERT_TRUE(paid);
  ASSERT_EQ(paid->status, 200) << paid->body;
  auto receipt = core::ParseJson(paid->body);
  ASSERT_TRUE(receipt && receipt->IsMap());
  EXPECT_EQ(receipt->AsMap().Get("state")->AsString(), "paid");
  // The arguments are the serverId and playerUid from the order text, so both have to change
  // together with it.
  auto open = accounts_->UndeliveredOrders(3, 900001);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].orderId, receipt->AsMap().Get("orderId")->AsString());
  EXPECT_EQ(open[0].productName, "60 gold");
  EXPECT_EQ(open[0].loginName, "desktop_" + uid);

  auto forged = client_->Post("/sdk/pay", "loginName=desktop_" + uid + "&token=" + std::string(64, 'a') + order,
                              "application/x-www-form-urlencoded");
  ASSERT_TRUE(forged);
  EXPECT_EQ(forged->status, 403);
  // The one order left is the paid one from above; the forged payment added none.
  EXPECT_EQ(accounts_->UndeliveredOrders(3, 900001).size(), 1u);
}

TEST_F(GatewayHttpTest, SignUpIssuesADeviceCredentialThatSignsTheSameAccountInAgain) {
  core::LogSink::Capture capture;
  auto signUp = client_->Post("/sdk/signup", "", "application/x-www-form-urlencoded");
  ASSERT_TRUE(signUp);
  ASSERT_EQ(signUp->status, 200) << signUp->body;
  auto json = core::ParseJson(signUp->body);
  ASSERT_TRUE(json && json->IsMap());
  const std::string uid = json->AsMap().Get("uid")->AsString();
  const std::string device = json->AsMap().Get("device")->AsString();
  EXPECT_TRUE(accounts_->CheckLogin("desktop_" + uid, json->AsMap().Get("token")->AsString()));

  // Signs in with the credential alone, without a uid. Getting the same uid back proves that it
  // leads to the account made by the sign-up.
  auto login = client_->Post("/sdk/device", "device=" + device, "application/x-www-form-urlencoded");
  ASSERT_TRUE(login);
  ASSERT_EQ(login->status, 200) << login->body;
  auto answer = core::ParseJson(login->body);
  ASSERT_TRUE(answer && answer->IsMap());
  EXPECT_EQ(answer->AsMap().Get("uid")->AsString(), uid);
  // Get gives a null pointer for a key that isn't there: a device login doesn't hand the
  // credential out again.
  EXPECT_EQ(answer->AsMap().Get("device"), nullptr);
  for (const auto& line : capture.Texts()) EXPECT_EQ(line.find(device), std::string::npos) << line;

  struct Case {
    std::string target, body;
    int status;
  };
  // A well-formed credential that was never issued gives 403, a malformed request 400. The valid
  // credential is refused too when it stands in the address, and sign-up accepts no parameter at
  // all.
  const Case refused[] = {
      {"/sdk/device", "device=" + std::string(64, 'a'), 403},  // never issued
      {"/sdk/device", "", 400},
      {"/sdk/device", "device=a%0Ab", 400},
      {"/sdk/device?device=" + device, "", 400},  // never in the address
      {"/sdk/signup", "extra=1", 400},
      {"/sdk/signup?x=1", "", 400},
  };
  for (const auto& c : refused) {
    auto r = client_->Post(c.target, c.body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << c.target << " " << c.body;
  }
  // Revoked at the stack: refused with the gateway's reason.
  accounts_->RevokeDevices(std::stoll(uid));
  // The same credential signed in above, so the refusal is due to the revocation. A credential
  // never issued also gives 403, hence the look for the reason in the body.
  auto revoked = client_->Post("/sdk/device", "device=" + device, "application/x-www-form-urlencoded");
  ASSERT_TRUE(revoked);
  EXPECT_EQ(revoked->status, 403);
  EXPECT_NE(revoked->body.find("revoked"), std::string::npos);
}

}  // namespace
}  // namespace devstack
