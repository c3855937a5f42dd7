// Chat on the stack between two players on loopback: a line reaches its channel's recipients with the sender and
// addressee the stack's records name, refusals and floods are answered to the sender alone, and no line is logged.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "core/Json.h"
#include "core/Log.h"
#include "devstack/Accounts.h"
#include "devstack/Chat.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "net/DynNetObject.h"
#include "net/KTChat_Client.h"
#include "net/MessageService_Client.h"
#include "tests/devstack/WirePeer.h"

namespace {

using core::Value;
using namespace std::chrono_literals;

// SetUp admits both players with this token, and LoggedIn has to present the same one.
constexpr const char* kToken = "token-chat-0123456789";

// Runs a real GameServer with one logged-in connection for each of two players. Tests send lines
// through Say, read deliveries with NextChats and refusals with NextAnswer, and change the world's
// records directly to set up a case.
class ChatStack : public ::testing::Test {
 protected:
  void SetUp() override {
    accounts = std::shared_ptr<devstack::Accounts>(devstack::Accounts::Open("").value());
    world = std::shared_ptr<devstack::GameWorld>(devstack::GameWorld::Open("").value());
    for (const char* name : {"chat_a", "chat_b"}) {
      ASSERT_TRUE(accounts->Admit(name, kToken));
      const int64_t player = world->PlayerFor(name).value();
      Value account = world->Record(player, devstack::kind::Account).value();
      // The nickname differs from the login name, so a test can tell that a delivered name was
      // taken from the record. Level 10 is enough for the world channel, which refuses level 0.
      account.AsMap().Set("nickName", Value(std::string("Nick_") + name));
      account.AsMap().Set("LV", Value(10));
      ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
    }
    a = world->FindPlayer("chat_a").value();
    b = world->FindPlayer("chat_b").value();
    devstack::GameServerOptions options;
    // The server asks for the time through this lambda while the test thread moves it, which is
    // why now is atomic.
    options.now = [this] { return now.load(); };
    server = std::make_unique<devstack::GameServer>(world, accounts, std::move(options));
    // Port 0 lets the system pick a free port; LoggedIn asks the server which one it got.
    auto started = server->Start(0);
    ASSERT_TRUE(started) << started.error();
    peerA = LoggedIn("chat_a");
    peerB = LoggedIn("chat_b");
  }
  void TearDown() override {
    // The connections are closed before the server they talk to is destroyed.
    peerA.reset();
    peerB.reset();
    server.reset();
  }
  // Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value. A
  // failed login is reported, and the peer is returned all the same.
  std::unique_ptr<stacktest::WirePeer> LoggedIn(const char* name) {
    auto peer = std::make_unique<stacktest::WirePeer>(server->port());
    EXPECT_TRUE(peer->Handshake());
    EXPECT_TRUE(peer->Login(name, kToken));
    return peer;
  }
  // True says only that the command was sent: the refused lines below return true as well. Whether
  // a line was accepted shows in NextChats or NextAnswer.
  bool Say(stacktest::WirePeer& peer, int64_t player, const std::string& json) {
    return peer.Command(net::RPCNetID(1, static_cast<uint32_t>(player)), json);
  }
  // The text is escaped by core::ToJson, so quotes, backslashes and line breaks arrive intact. The
  // addressee's name is always "Forged", which a delivered line must not repeat. extra is pasted
  // in as it is and has to start with a comma.
  static std::string Line(int type, const std::string& text, int64_t target = 0, const std::string& extra = "") {
    return R"({"func":1800,"r":0,"msg":)" + core::ToJson(Value(text)) + R"(,"msgType":)" + std::to_string(type) +
           R"(,"targetUID":)" + std::to_string(target) + R"(,"toNickName":"Forged")" + extra + "}";
  }
  // The chat objects of the next chat group the peer receives.
  static std::vector<Value> NextChats(stacktest::WirePeer& peer, std::chrono::milliseconds wait = 3s) {
    std::vector<Value> out;
    // An empty list means that no chat packet came within the wait. Tests use that with a short
    // wait to show that a line reached nobody.
    auto packet = peer.NextPacket(net::RPC_MessageService_CB_SendChatMessage, wait);
    if (!packet) return out;
    uint16_t zero = 0, count = 0;
    net::RPCNetID id;
    net::RPCMask mask;
    (*packet)->Read(zero);
    (*packet)->Read(id);
    (*packet)->Read(mask);
    (*packet)->Read(count);
    // The fields have to be read in the order they were written: class id, object id, mask, JSON.
    // Reading stops at the first failed read or foreign class. JSON that doesn't parse still adds
    // an empty Value, so the count stays right and the field checks fail.
    for (uint16_t i = 0; i < count; ++i) {
      uint16_t classId = 0;
      std::string json;
      (*packet)->Read(classId);
      (*packet)->Read(id);
      (*packet)->Read(mask);
      (*packet)->Read(json);
      if ((*packet)->Failed() || classId != net::KTChat_CLASSID) break;
      out.push_back(core::ParseJson(json).value_or(Value()));
    }
    return out;
  }
  // The next reply that is a refusal or a tip (the login's sync replies are passed over).
  static Value NextAnswer(stacktest::WirePeer& peer) {
    // The three seconds apply to each reply, not to the whole search. When no further reply comes,
    // an empty Value is returned, for which Int gives -999 and matches no expected code.
    while (auto reply = peer.NextReply(3s)) {
      Value table = core::ParseJson(*reply).value_or(Value());
      if (Int(table, "ret") < 0 || Int(table, "func") == 3) return table;
    }
    return Value();
  }
  static int64_t Int(const Value& t, std::string_view name) {
    const Value* v = t.IsMap() ? t.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // A missing field and one that isn't a string both give "", so a check for non-empty text also
  // proves the type.
  static std::string Text(const Value& t, std::string_view name) {
    const Value* v = t.IsMap() ? t.AsMap().Get(name) : nullptr;
    return v && v->IsString() ? v->AsString() : "";
  }

  std::atomic<int64_t> now{1700000000};
  std::shared_ptr<devstack::Accounts> accounts;
  std::shared_ptr<devstack::GameWorld> world;
  std::unique_ptr<devstack::GameServer> server;
  std::unique_ptr<stacktest::WirePeer> peerA, peerB;
  int64_t a = 0, b = 0;
};

TEST_F(ChatStack, AWorldLineReachesBothPlayersWithTheSenderTheStackKnows) {
  core::LogSink::Capture capture;
  // Mixes quotes, a backslash, a multi-byte UTF-8 character, colour tags and a leading-slash word,
  // all of which have to come through unchanged.
  const std::string text = "hi 'there'\xEF\xBC\x8C [ff0000]red[-] /g01 \\ \"q\"";
  // The request claims another sender's id and name; the checks below expect those of player a's
  // record instead.
  ASSERT_TRUE(Say(*peerA, a, Line(0, text, 0, R"(,"senderId":99,"senderName":"Admin")")));
  // The sender gets its own line back through the same delivery as everyone else.
  for (auto* peer : {peerA.get(), peerB.get()}) {
    const auto chats = NextChats(*peer);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(Text(chats[0], "msg"), text);
    EXPECT_EQ(Int(chats[0], "msgType"), 0);
    EXPECT_EQ(Int(chats[0], "senderId"), a);
    EXPECT_EQ(Text(chats[0], "senderName"), "Nick_chat_a");
    EXPECT_EQ(Int(chats[0], "sendTime"), now.load());
    EXPECT_FALSE(Text(chats[0], "RPCNetID").empty());
  }
  // The stack logs the delivery after handing the line to the connections, so the peers may read it first.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!capture.Contains(core::LogLevel::Info, "chat: channel 0") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Info, "chat: channel 0"));
  // Checked only once the delivery has been logged. Earlier, the text could be absent merely
  // because nothing had been written yet.
  EXPECT_FALSE(capture.Contains(core::LogLevel::Info, "red[-]"));
}

TEST_F(ChatStack, APrivateLineNamesTheTargetFromItsRecordAndReachesOnlyThePair) {
  auto third = LoggedIn("chat_a");  // a second connection of the sender sees its own line too
  ASSERT_TRUE(Say(*peerA, a, Line(2, "psst", b)));
  for (auto* peer : {peerA.get(), peerB.get(), third.get()}) {
    const auto chats = NextChats(*peer);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(Int(chats[0], "targetId"), b);
    // The request said "Forged", so this name can only come from the target's record.
    EXPECT_EQ(Text(chats[0], "targetName"), "Nick_chat_b");
  }
}

TEST_F(ChatStack, RefusedLinesAreAnsweredToTheSenderAloneAndReachNobody) {
  struct Case {
    std::string line;
    int64_t ret;
  };
  // Types 3, 4 and 7 can't be sent by a player. Empty text, a line break and 121 characters are
  // refused as text. A private line fails when aimed at oneself, at an unknown id or at 0.
  const Case cases[] = {
      {Line(4, "marquee"), devstack::kRetChatBadChannel}, {Line(3, "system"), devstack::kRetChatBadChannel},
      {Line(7, "event"), devstack::kRetChatBadChannel},   {Line(0, ""), devstack::kRetChatBadText},
      {Line(0, "two\nlines"), devstack::kRetChatBadText}, {Line(0, std::string(121, 'x')), devstack::kRetChatBadText},
      {Line(2, "me", a), devstack::kRetChatNoTarget},     {Line(2, "nobody", 987654), devstack::kRetChatNoTarget},
      {Line(2, "nobody", 0), devstack::kRetChatNoTarget}, {Line(1, "ally"), devstack::kRetChatNoAlliance},
  };
  // The clock stands still through all ten lines, yet each gets its own code and not the tip for
  // sending too fast.
  for (const Case& c : cases) {
    ASSERT_TRUE(Say(*peerA, a, c.line));
    EXPECT_EQ(Int(NextAnswer(*peerA), "ret"), c.ret) << c.line;
  }
  // Silence can only be shown by waiting it out, so the wait is shorter than the usual three
  // seconds.
  EXPECT_TRUE(NextChats(*peerB, 300ms).empty());
}

TEST_F(ChatStack, TheWorldChannelWaitsForItsLevel) {
  Value account = world->Record(a, devstack::kind::Account).value();
  // The player is already logged in, so the level has to be read from the record when the line
  // arrives, not remembered from the login.
  account.AsMap().Set("LV", Value(0));
  ASSERT_TRUE(world->SaveRecord(a, devstack::kind::Account, account));
  ASSERT_TRUE(Say(*peerA, a, Line(0, "hello")));
  EXPECT_EQ(Int(NextAnswer(*peerA), "ret"), devstack::kRetChatLowLevel);
  EXPECT_TRUE(NextChats(*peerB, 300ms).empty());
}

TEST_F(ChatStack, OneLineEveryTwoSecondsTheRestGetATip) {
  ASSERT_TRUE(Say(*peerA, a, Line(0, "first")));
  // Both peers' copies are read here, so that a later NextChats can't pick up this line in place
  // of a new one.
  ASSERT_EQ(NextChats(*peerA).size(), 1u);
  ASSERT_EQ(NextChats(*peerB).size(), 1u);
  now += 1;
  ASSERT_TRUE(Say(*peerA, a, Line(0, "flood")));
  const Value tip = NextAnswer(*peerA);
  EXPECT_EQ(Int(tip, "func"), 3);
  EXPECT_EQ(Text(tip, "msg"), devstack::kMsgChatTooFast);
  EXPECT_TRUE(NextChats(*peerB, 300ms).empty());
  // The other player is not held back by the first one's pace.
  ASSERT_TRUE(Say(*peerB, b, Line(0, "mine")));
  ASSERT_EQ(NextChats(*peerA).size(), 1u);
  ASSERT_EQ(NextChats(*peerB).size(), 1u);
  // Now two seconds after the first line and one after the flood. The line passes, so a held-back
  // line doesn't start the wait again.
  now += 1;
  ASSERT_TRUE(Say(*peerA, a, Line(0, "second")));
  const auto chats = NextChats(*peerB);
  ASSERT_EQ(chats.size(), 1u);
  EXPECT_EQ(Text(chats[0], "msg"), "second");
}

// The day's twenty free world lines, then five diamonds each (free ones first), refused without them; free chat
// (the timed effect) counts but costs nothing.
TEST_F(ChatStack, WorldLinesPastTheDaysFreeOnesCostTheirPrice) {
  // Row one sends the twentieth line, still free. Row two pays 5 with the 3 free diamonds and 2 of
  // the 10 paid ones, leaving 8 and 0. Row three has only 4, so nothing is taken. Row four is past
  // the free lines, but its free chat is still running.
  struct Case {
    int32_t sent, paid, free;
    int64_t freeChatEnd;
    int64_t ret;
    int32_t paidAfter, freeAfter;
  } cases[] = {
      {19, 0, 0, 0, 0, 0, 0},
      {20, 10, 3, 0, 0, 8, 0},
      {20, 4, 0, 0, devstack::kRetChatNoDiamonds, 4, 0},
      {25, 0, 0, 1700000000 + 100, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Five seconds between rows keep the two-second pace from interfering. Row four runs 20
    // seconds after the start, well before its free chat ends at 100.
    now += 5;
    Value account = world->Record(a, devstack::kind::Account).value().CloneDeep();
    Value daily = Value::MakeMap(), times = Value::MakeMap();
    // Entry 6 counts the day's world lines and entry 140 holds the end of free chat. Both maps are
    // replaced whole, so each row starts from its own numbers.
    daily.AsMap().Set("6", Value(c.sent));
    times.AsMap().Set("140", Value(c.freeChatEnd));
    account.AsMap().Set("buyToday", daily);
    account.AsMap().Set("times", times);
    account.AsMap().Set("gmoney", Value(c.paid));
    account.AsMap().Set("gmoneyFree", Value(c.free));
    ASSERT_TRUE(world->SaveRecord(a, devstack::kind::Account, account));
    ASSERT_TRUE(Say(*peerA, a, Line(0, "paid line")));
    if (c.ret < 0) {
      EXPECT_EQ(Int(NextAnswer(*peerA), "ret"), c.ret) << c.sent;
      EXPECT_TRUE(NextChats(*peerB, 300ms).empty());
    } else {
      EXPECT_EQ(NextChats(*peerB).size(), 1u) << c.sent;
    }
    // Read as soon as peer B has the line, so this relies on the charge being stored before the
    // line goes out.
    const Value after = world->Record(a, devstack::kind::Account).value();
    EXPECT_EQ(Int(after, "gmoney"), c.paidAfter) << c.sent;
    EXPECT_EQ(Int(after, "gmoneyFree"), c.freeAfter) << c.sent;
    const Value* counters = after.AsMap().Get("buyToday");
    // A delivered line adds one even under free chat, 25 to 26, while a refused one leaves the
    // count alone. -1 stands for a missing map and can't match.
    EXPECT_EQ(counters ? Int(*counters, "6") : -1, c.ret < 0 ? c.sent : c.sent + 1) << c.sent;
  }
}

// The server's marquee notice reaches every online player as a system line of type 4, its text not logged.
TEST_F(ChatStack, TheStacksNoticeReachesEveryOnlinePlayerAsAMarqueeLine) {
  core::LogSink::Capture capture;
  // Two is the number reached here, with one connection for each of the two players.
  EXPECT_EQ(server->Announce("[ff0000]Maintenance[-] at noon"), 2u);
  for (auto* peer : {peerA.get(), peerB.get()}) {
    const auto chats = NextChats(*peer);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(Int(chats[0], "msgType"), 4);
    // No player stands behind the notice: it carries the system mark and sender id 0.
    EXPECT_EQ(Int(chats[0], "isSystem"), 1);
    EXPECT_EQ(Int(chats[0], "senderId"), 0);
    EXPECT_EQ(Text(chats[0], "msg"), "[ff0000]Maintenance[-] at noon");
  }
  // Both peers have received the notice by now, so its sending lies within the capture.
  EXPECT_FALSE(capture.Contains(core::LogLevel::Info, "Maintenance"));
}

}  // namespace
