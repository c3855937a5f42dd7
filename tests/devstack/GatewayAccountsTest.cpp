// SDK accounts: password check, token issue and check, expiry, storage in digests only, orders credited once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Log.h"
#include "devstack/Accounts.h"
#include "fixtures/TestFiles.h"

namespace devstack {
namespace {

namespace fs = std::filesystem;

// The clock is held by pointer, so a test moves time by changing its own variable, and that
// variable must outlive every store opened with these options. Ten password rounds keep each login
// quick. The lifetime of 100 seconds is what the expiry steps below count against.
AccountsOptions FastOptions(int64_t* clock) {
  AccountsOptions options;
  options.passwordRounds = 10;
  options.tokenLifetimeSeconds = 100;
  options.now = [clock] { return *clock; };
  return options;
}

// A login name is the channel, an underscore and the uid, as in "desktop_100001". Uids in a new
// store count up from 100001 in order of first login, so the literals below hold only while alice
// logs in before bob.
TEST(GatewayAccounts, LoginIssuesAFreshTokenThatOnlyItsLoginNameAccepts) {
  int64_t clock = 1000;
  auto accounts = Accounts::Open("", FastOptions(&clock));
  ASSERT_TRUE(accounts) << accounts.error();
  auto& a = **accounts;
  auto first = a.Login("alice", "pw1", "desktop");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->uid, "100001");
  EXPECT_EQ(first->token.size(), 64u);
  auto bob = a.Login("bob", "pw2", "desktop");
  ASSERT_TRUE(bob);
  EXPECT_EQ(bob->uid, "100002");
  EXPECT_NE(bob->token, first->token);

  EXPECT_TRUE(a.CheckLogin("desktop_100001", first->token));
  struct Case {
    std::string loginName, token;
  };
  // Each row spoils one part of the pair accepted just above. Bob has already logged in, so
  // "desktop_100002" is a known name and its refusal comes from the token not being his.
  const Case refused[] = {
      {"desktop_100002", first->token},        // another account's name
      {"other_100001", first->token},          // another channel
      {"desktop_100001", bob->token},          // another account's token
      {"desktop_100001", first->token + "0"},  // longer
      {"desktop_100001", first->token.substr(1)},
      {"desktop_100001", ""},
      {"", first->token},
  };
  for (const auto& c : refused) EXPECT_FALSE(a.CheckLogin(c.loginName, c.token)) << c.loginName;

  // A second login replaces the token; the same uid comes back.
  auto second = a.Login("alice", "pw1", "desktop");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->uid, first->uid);
  // The clock still stands at 1000 here, so the first token is refused because it was replaced,
  // not because it ran out.
  EXPECT_FALSE(a.CheckLogin("desktop_100001", first->token));
  EXPECT_TRUE(a.CheckLogin("desktop_100001", second->token));

  // Tokens run out.
  clock += 99;
  // The second token was issued at 1000 and lives 100 seconds: it passes at 1099 and fails at
  // 1100, so the end of the lifetime is exclusive. The successful check at 1099 doesn't prolong
  // it.
  EXPECT_TRUE(a.CheckLogin("desktop_100001", second->token));
  clock += 1;
  EXPECT_FALSE(a.CheckLogin("desktop_100001", second->token));
}

TEST(GatewayAccounts, PasswordsAndNamesAreChecked) {
  int64_t clock = 0;
  auto options = FastOptions(&clock);
  auto accounts = Accounts::Open("", options);
  ASSERT_TRUE(accounts);
  // This first login registers alice with the password "right"; the attempts that follow are
  // measured against it.
  ASSERT_TRUE((*accounts)->Login("alice", "right", "desktop"));
  auto wrong = (*accounts)->Login("alice", "wrong", "desktop");
  ASSERT_FALSE(wrong);
  // The text is the same one an unknown name gets at the end of this test, so the answer doesn't
  // tell a caller which names exist.
  EXPECT_EQ(wrong.error(), "unknown account or wrong password");
  EXPECT_FALSE((*accounts)->Login("alice", "", "desktop"));
  // Registration on first login is still on, so a well-formed new name would be accepted with any
  // password such as "x". These refusals therefore rest on the form of the input: a space, a
  // quote, a slash in the channel (with the right password), and a name of 65 characters.
  EXPECT_FALSE((*accounts)->Login("al ice", "x", "desktop"));
  EXPECT_FALSE((*accounts)->Login("alice'--", "x", "desktop"));
  EXPECT_FALSE((*accounts)->Login("alice", "right", "desk/top"));
  EXPECT_FALSE((*accounts)->Login(std::string(65, 'a'), "x", "desktop"));

  // With registration off, the well-formed name "carol" is turned away instead of becoming a new
  // account.
  options.registerOnFirstLogin = false;
  auto closed = Accounts::Open("", options);
  ASSERT_TRUE(closed);
  auto unknown = (*closed)->Login("carol", "x", "desktop");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error(), "unknown account or wrong password");
}

TEST(GatewayAccounts, StoredFileHoldsNoTokenOrPasswordAndNothingIsLogged) {
  const fs::path file = fs::temp_directory_path() / ("qo-accounts-test-" + std::to_string(::getpid()) + ".sqlite");
  fs::remove(file);
  int64_t clock = 50;
  std::string token, secondToken;
  // The capture starts before the first store opens and stays alive until the last check, so it
  // covers both sessions.
  core::LogSink::Capture capture;
  {
    auto accounts = Accounts::Open(file.string(), FastOptions(&clock));
    ASSERT_TRUE(accounts) << accounts.error();
    auto login = (*accounts)->Login("alice", "hunter2-password", "desktop");
    ASSERT_TRUE(login);
    token = login->token;
    // Admit stores a token for a login name directly, without a password login; "test_7" never
    // signs in here.
    ASSERT_TRUE((*accounts)->Admit("test_7", "admitted-token-text"));
  }
  {
    // Reopened: the account, its token and the admitted one persist.
    auto accounts = Accounts::Open(file.string(), FastOptions(&clock));
    ASSERT_TRUE(accounts);
    EXPECT_TRUE((*accounts)->CheckLogin("desktop_100001", token));
    EXPECT_TRUE((*accounts)->CheckLogin("test_7", "admitted-token-text"));
    EXPECT_FALSE((*accounts)->CheckLogin("test_7", "admitted-token-tex"));
    auto again = (*accounts)->Login("alice", "hunter2-password", "desktop");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->uid, "100001");
    secondToken = again->token;
  }
  // The file is read only after both scopes have ended, so each store has been destroyed and its
  // writes are finished.
  const std::string bytes = testfiles::ReadFile(file);
  fs::remove(file);
  // A search in an empty string finds nothing, so without this line an unwritten file would pass
  // every check below.
  ASSERT_FALSE(bytes.empty());
  for (const std::string& secret :
       {token, secondToken, std::string("hunter2-password"), std::string("admitted-token-text")}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos);
    for (const auto& line : capture.Texts()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

TEST(GatewayAccounts, DeviceCredentialsSignInTheirAccountUntilRevokedAndAreStoredAsDigests) {
  const fs::path file = fs::temp_directory_path() / ("qo-accounts-device-" + std::to_string(::getpid()) + ".sqlite");
  fs::remove(file);
  int64_t clock = 50;
  std::string device, otherDevice, uid;
  {
    auto accounts = Accounts::Open(file.string(), FastOptions(&clock));
    ASSERT_TRUE(accounts) << accounts.error();
    auto signUp = (*accounts)->SignUpDevice("desktop");
    ASSERT_TRUE(signUp) << signUp.error();
    device = signUp->device;
    uid = signUp->login.uid;
    // The credential has the same length as a token, 64 characters, but is a separate value: it is
    // exchanged for a new token at each sign-in.
    EXPECT_EQ(device.size(), 64u);
    EXPECT_TRUE((*accounts)->CheckLogin("desktop_" + uid, signUp->login.token));
    auto other = (*accounts)->SignUpDevice("desktop");
    ASSERT_TRUE(other);
    EXPECT_NE(other->login.uid, uid);
    otherDevice = other->device;
    EXPECT_FALSE((*accounts)->SignUpDevice("bad channel"));
  }
  auto accounts = Accounts::Open(file.string(), FastOptions(&clock));
  ASSERT_TRUE(accounts);
  // Reopened: the credential signs its own account in again with a fresh token.
  auto again = (*accounts)->LoginDevice(device, "desktop");
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(again->uid, uid);
  EXPECT_TRUE((*accounts)->CheckLogin("desktop_" + uid, again->token));
  // The candidates are empty, one character short, one character long, and of the right length but
  // never issued.
  for (const std::string& refused : {std::string(), device.substr(1), device + "0", std::string(64, '0')})
    EXPECT_FALSE((*accounts)->LoginDevice(refused, "desktop")) << refused;
  // Revoked at the stack: that account's credential no longer signs in; another account's still does.
  EXPECT_EQ((*accounts)->RevokeDevices(std::stoll(uid)), 1);
  // The result counts credentials revoked by this very call, so repeating it gives 0.
  EXPECT_EQ((*accounts)->RevokeDevices(std::stoll(uid)), 0);
  auto revoked = (*accounts)->LoginDevice(device, "desktop");
  ASSERT_FALSE(revoked);
  // A revoked credential is still recognised and gets its own message, which sets it apart from an
  // unknown one.
  EXPECT_NE(revoked.error().find("revoked"), std::string::npos);
  EXPECT_TRUE((*accounts)->LoginDevice(otherDevice, "desktop"));
  // No inner scope closes this store, so it is destroyed by hand before its file is read and
  // removed.
  accounts->reset();
  const std::string bytes = testfiles::ReadFile(file);
  fs::remove(file);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find(device), std::string::npos);
  EXPECT_EQ(bytes.find(otherDevice), std::string::npos);
}

TEST(GatewayAccounts, OrdersAreListedPerPlayerAndDeliveredOnce) {
  int64_t clock = 10;
  auto accounts = Accounts::Open("", FastOptions(&clock));
  ASSERT_TRUE(accounts);
  auto& a = **accounts;
  // The values are, in order, product, title, price 6, server 3, player 900001 and charge 2. The
  // same request is altered and reused below, so each later order differs in only the changed
  // fields.
  OrderRequest request{"gold.60", "60 gold", 6, 3, 900001, 2};
  auto first = a.RecordPaidOrder("desktop_100001", request);
  ASSERT_TRUE(first) << first.error();
  request.productId = "gold.300";
  auto second = a.RecordPaidOrder("desktop_100001", request);
  ASSERT_TRUE(second);
  request.serverId = 4;
  ASSERT_TRUE(a.RecordPaidOrder("desktop_100001", request));
  EXPECT_NE(first->orderId, second->orderId);

  // Three orders were recorded, but the last one went to server 4, so server 3 lists two. The
  // clock never moved between them, so their order in the list can't rest on the time alone.
  auto open = a.UndeliveredOrders(3, 900001);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].orderId, first->orderId);
  EXPECT_EQ(open[0].productId, "gold.60");
  EXPECT_EQ(open[0].price, 6);
  EXPECT_EQ(open[0].chargeId, 2);
  EXPECT_EQ(open[1].productId, "gold.300");
  EXPECT_TRUE(a.UndeliveredOrders(3, 900002).empty());

  EXPECT_TRUE(a.MarkDelivered(first->orderId));
  // Only the call that changes the order's state returns true. A caller that credits the player on
  // true alone therefore credits once, even when a delivery is repeated.
  EXPECT_FALSE(a.MarkDelivered(first->orderId));
  EXPECT_FALSE(a.MarkDelivered("no-such-order"));
  ASSERT_EQ(a.UndeliveredOrders(3, 900001).size(), 1u);

  // An empty product and a negative price are each refused although the other fields are
  // acceptable.
  EXPECT_FALSE(a.RecordPaidOrder("desktop_100001", OrderRequest{"", "x", 1, 1, 1, 1}));
  EXPECT_FALSE(a.RecordPaidOrder("desktop_100001", OrderRequest{"p", "x", -1, 1, 1, 1}));
}

}  // namespace
}  // namespace devstack
