// The game server under a hostile peer on a raw loopback socket: wrong-typed command fields, forged log lines,
// a peer that never reads, idle and trickling connections, and accept errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/Json.h"
#include "core/Log.h"
#include "devstack/Accounts.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "game/home/HomeRules.h"
#include "net/DynNetObject.h"
#include "tests/devstack/WirePeer.h"

namespace {

using core::Value;
using namespace std::chrono_literals;

constexpr const char* kName = "wire_tester";
constexpr const char* kToken = "token-wire-0123456789";

class HostilePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    accounts = std::shared_ptr<devstack::Accounts>(devstack::Accounts::Open("").value());
    ASSERT_TRUE(accounts->Admit(kName, kToken));
    ASSERT_TRUE(accounts->Admit("other_player", kToken));
    world = std::shared_ptr<devstack::GameWorld>(devstack::GameWorld::Open("").value());
    player = world->PlayerFor(kName).value();
    Value account = world->Record(player, devstack::kind::Account).value();
    account.AsMap().Set("LV", Value(20));
    account.AsMap().Set("gmoney", Value(1000));
    account.AsMap().Set("money", Value(0));
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  }
  void Start(devstack::GameServerOptions options = {}) {
    server = std::make_unique<devstack::GameServer>(world, accounts, std::move(options));
    auto started = server->Start(0);
    ASSERT_TRUE(started) << started.error();
    port = started.value();
  }
  void TearDown() override { server.reset(); }

  std::unique_ptr<stacktest::WirePeer> LoggedIn(const char* name = kName) {
    auto peer = std::make_unique<stacktest::WirePeer>(port);
    EXPECT_TRUE(peer->Connected());
    EXPECT_TRUE(peer->Handshake());
    EXPECT_TRUE(peer->Login(name, kToken));
    return peer;
  }
  net::RPCNetID Target(const char* name = kName) {
    return net::RPCNetID(1, static_cast<uint32_t>(world->FindPlayer(name).value_or(0)));
  }
  int32_t AccountInt(std::string_view member) {
    auto account = world->Record(player, devstack::kind::Account).value();
    const Value* value = account.AsMap().Get(member);
    return value ? net::DynNetObject::ToInt(*value).value_or(-1) : -1;
  }
  // Printable letters at random (no quote or backslash), so that the wire's compression keeps them large.
  static std::string RandomLetters(size_t count) {
    std::string letters(count, ' ');
    uint32_t seed = 12345;
    for (char& c : letters) c = static_cast<char>('!' + (seed = seed * 1103515245u + 12345u) % 90 / 2 * 2);
    return letters;
  }
  // The "ret" of a reply text.
  static int64_t Ret(const std::string& reply) {
    auto parsed = core::ParseJson(reply);
    if (!parsed || !parsed->IsMap() || !parsed->AsMap().Get("ret")) return 999;
    return parsed->AsMap().Get("ret")->ToInt64().value_or(999);
  }

  std::shared_ptr<devstack::Accounts> accounts;
  std::shared_ptr<devstack::GameWorld> world;
  std::unique_ptr<devstack::GameServer> server;
  int64_t player = 0;
  int port = 0;
};

TEST_F(HostilePeer, CommandsWithWrongTypedFieldsAreRefusedAndChangeNothing) {
  Start();
  auto peer = LoggedIn();
  const std::string coins = std::to_string(game::home::kBuyTypeCoins);
  const char* refused[] = {
      R"({"func":"4032","settingType":12,"settingValue":1})",  // a text where the command number goes
      R"({"func":4032,"settingType":12,"settingValue":true})",
      R"({"func":4032,"settingType":"12","settingValue":1})",
      R"({"func":4032,"settingType":12.5,"settingValue":1})",
      R"({"func":4032,"settingType":12,"settingValue":4294967297})",
      R"({"func":4032,"settingType":12,"settingValue":[1]})",
      R"({"func":4032,"settingType":12,"settingValue":1,"r":"7"})",
      R"({"func":4005,"nickName":12345})",
      R"({"func":88889,"SN":{"code":"x"}})",
  };
  for (const char* command : refused) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(peer->Command(Target(), command));
    auto reply = peer->NextReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(Ret(*reply), devstack::kRetBadCommand) << *reply;
  }
  // A fraction of a purchase count buys nothing; the whole count buys.
  const std::pair<std::string, bool> purchases[] = {
      {R"({"func":1901,"buyType":)" + coins + R"(,"buyCount":10.4})", false},
      {R"({"func":1901,"buyType":)" + coins + R"(,"buyCount":"10"})", false},
      {R"({"func":1901,"buyType":)" + coins + R"(,"buyCount":1})", true},
  };
  for (const auto& [command, accepted] : purchases) {
    SCOPED_TRACE(command);
    const int32_t diamondsBefore = AccountInt("gmoney");
    ASSERT_TRUE(peer->Command(Target(), command));
    auto reply = peer->NextReply();
    ASSERT_TRUE(reply);
    if (accepted) {
      EXPECT_EQ(Ret(*reply), 0) << *reply;
      EXPECT_LT(AccountInt("gmoney"), diamondsBefore);
    } else {
      EXPECT_EQ(Ret(*reply), devstack::kRetBadCommand) << *reply;
      EXPECT_EQ(AccountInt("gmoney"), diamondsBefore);
    }
  }
  // The well-typed setting goes through: the server still answers this connection.
  ASSERT_TRUE(peer->Command(Target(), R"({"func":4032,"settingType":12,"settingValue":1})"));
  auto reply = peer->NextReply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(Ret(*reply), 0) << *reply;
}

TEST_F(HostilePeer, ACommandNestedThirtyThousandDeepIsRefusedAndTheServerGoesOn) {
  Start();
  auto peer = LoggedIn();
  // 30,000 levels are 60 KB on the wire (texts travel as UTF-16), inside one frame.
  std::string deep = R"({"func":4032,"x":)" + std::string(30000, '[');
  ASSERT_TRUE(peer->Command(Target(), deep));
  auto reply = peer->NextReply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(Ret(*reply), devstack::kRetBadCommand) << *reply;
  ASSERT_TRUE(peer->Command(Target(), R"({"func":4032,"settingType":12,"settingValue":0})"));
  reply = peer->NextReply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(Ret(*reply), 0) << *reply;
}

TEST_F(HostilePeer, ALoginNameCannotForgeLogLines) {
  Start();
  core::LogSink::Capture capture;
  stacktest::WirePeer peer(port);
  ASSERT_TRUE(peer.Handshake());
  EXPECT_FALSE(peer.Login("x\nINFO game server: login admin -> 0\r\x1b[1A", "wrong"));
  bool seen = false;
  for (const std::string& text : capture.Texts()) {
    EXPECT_EQ(text.find_first_of("\n\r\x1b"), std::string::npos) << text;
    if (text.find("login x\\nINFO game server: login admin -> 0\\r\\x1b[1A") != std::string::npos) seen = true;
  }
  EXPECT_TRUE(seen);
}

TEST_F(HostilePeer, APeerThatNeverReadsIsClosedWithoutBlockingOthers) {
  devstack::GameServerOptions options;
  options.outgoingQueueBytes = 256 * 1024;
  options.sendTimeout = 500ms;
  Start(options);
  core::LogSink::Capture capture;
  stacktest::WirePeer stalled(port, 4096);
  ASSERT_TRUE(stalled.Handshake());
  ASSERT_TRUE(stalled.Login(kName, kToken));
  auto other = LoggedIn("other_player");
  // Pushes to the stalled player return at once however much piles up: some 10 MB of chat it never reads.
  const std::string text = R"({"content":")" + RandomLetters(10000) + R"("})";
  const auto began = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) {
    server->SendChat(player, {text});
    if (i == 500) {
      // Meanwhile the other player is answered.
      ASSERT_TRUE(other->Command(Target("other_player"), R"({"func":4032,"settingType":12,"settingValue":1})"));
      auto reply = other->NextReply(2s);
      ASSERT_TRUE(reply);
      EXPECT_EQ(Ret(*reply), 0) << *reply;
    }
  }
  // Generous for sanitized builds on a loaded machine; a blocking push would take the send time-out per message.
  EXPECT_LT(std::chrono::steady_clock::now() - began, 15s);
  EXPECT_TRUE(stalled.ClosedByServer(10s));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "does not read"));
  ASSERT_TRUE(other->Command(Target("other_player"), R"({"func":4032,"settingType":12,"settingValue":0})"));
  auto reply = other->NextReply(2s);
  ASSERT_TRUE(reply);
  EXPECT_EQ(Ret(*reply), 0) << *reply;
}

TEST_F(HostilePeer, APeerSendingCommandsWithoutReadingDoesNotHoldTheCommandsOfOthers) {
  devstack::GameServerOptions options;
  options.outgoingQueueBytes = 64 * 1024;
  Start(options);
  core::LogSink::Capture capture;
  stacktest::WirePeer stalled(port, 4096);
  ASSERT_TRUE(stalled.Handshake());
  ASSERT_TRUE(stalled.Login(kName, kToken));
  // Each command answers with the whole account record, made large here; none of the answers is read.
  Value account = world->Record(player, devstack::kind::Account).value();
  account.AsMap().Set("notes", Value(RandomLetters(8000)));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  auto other = LoggedIn("other_player");
  std::thread flood([&] {
    for (int i = 0; i < 3000; ++i) {
      const std::string command = R"({"func":4032,"settingType":12,"settingValue":)" + std::to_string(i % 2) + "}";
      if (!stalled.Command(Target(), command)) break;
    }
  });
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(other->Command(Target("other_player"), R"({"func":4032,"settingType":12,"settingValue":1})"));
  auto reply = other->NextReply(3s);
  flood.join();
  ASSERT_TRUE(reply) << "the other player's command waited on the stalled one";
  EXPECT_EQ(Ret(*reply), 0) << *reply;
  // The server gives up on the stalled peer once enough unread answers pile up, which a sanitized build reaches
  // slowly; the peer must not read before that, or it would drain what the server is waiting on.
  for (int i = 0; i < 600 && !capture.Contains(core::LogLevel::Warning, "does not read"); ++i)
    std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "does not read"));
  EXPECT_TRUE(stalled.ClosedByServer(5s));
}

TEST_F(HostilePeer, IdleAndTricklingConnectionsAreClosed) {
  devstack::GameServerOptions options;
  options.idleTimeout = 500ms;
  options.packetTimeout = 500ms;
  Start(options);
  stacktest::WirePeer silent(port);  // never greets
  auto idle = LoggedIn();            // greets, logs in, then says nothing
  stacktest::WirePeer trickling(port);
  ASSERT_TRUE(trickling.Handshake());
  auto busy = LoggedIn("other_player");
  // The trickling peer sends a login a byte at a time, slower than any real client; the busy one keeps talking.
  auto login = net::MessageService_Client::BuildStartLogin(0, kName, kToken, false, 0, 1, 0);
  const auto began = std::chrono::steady_clock::now();
  bool trickleRefused = false;
  for (size_t i = 0; std::chrono::steady_clock::now() - began < 1500ms; ++i) {
    if (!trickleRefused && i < login->GetSize()) trickleRefused = !trickling.SendRaw(login->GetData() + i, 1);
    ASSERT_TRUE(busy->Command(Target("other_player"), R"({"func":4032,"settingType":12,"settingValue":1})"));
    auto reply = busy->NextReply(1s);
    ASSERT_TRUE(reply) << "the active connection was closed";
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(silent.ClosedByServer(1s));
  EXPECT_TRUE(idle->ClosedByServer(1s));
  EXPECT_TRUE(trickling.ClosedByServer(1s));
}

TEST_F(HostilePeer, AcceptingGoesOnAfterRunningOutOfDescriptors) {
#ifdef QO_SANITIZED
  GTEST_SKIP() << "with every descriptor taken, the sanitizer runtimes cannot read what their checks need";
#endif
  Start();
  core::LogSink::Capture capture;
  rlimit original{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
  int open = 0;
  for (int fd = 0; fd < 4096; ++fd) open += ::fcntl(fd, F_GETFD) != -1;
  rlimit tight = original;
  tight.rlim_cur = static_cast<rlim_t>(open + 16);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  // The peer's socket is made first, then every descriptor taken: the server has none left to accept it with. (Freeing
  // one for the peer raced with the server's own threads, which could take it first.)
  stacktest::WirePeer waiting(stacktest::WirePeer::Unconnected{});
  ASSERT_TRUE(waiting.Connected());
  std::vector<int> fillers;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) fillers.push_back(fd);
  ASSERT_FALSE(fillers.empty());
  ASSERT_TRUE(waiting.Connect(port));
  // Long bounds: a loaded machine can take seconds to schedule the server's accept loop.
  for (int i = 0; i < 500 && !capture.Contains(core::LogLevel::Warning, "accept failed"); ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "accept failed"));
  for (int fd : fillers) ::close(fd);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &original), 0);
  // Descriptors are free again: the waiting peer is taken in, and so is a new one.
  EXPECT_TRUE(waiting.Handshake(15s));
  EXPECT_TRUE(waiting.Login(kName, kToken));
  stacktest::WirePeer late(port);
  ASSERT_TRUE(late.Connected());
  EXPECT_TRUE(late.Handshake(15s));
}

}  // namespace
