// Session services: message-service callbacks, player command channel and reply checks, chat groups.
#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "net/KTChat_Client.h"
#include "net/MessageService_Client.h"
#include "net/NetSignals.h"
#include "net/NetTcpConnection.h"
#include "net/Player_Client.h"
#include "net/ProtocolConstants.h"
#include "net/SessionHooks.h"

namespace {

using namespace net;

// Writes each callback down as a short text, so a test can compare which calls came, in what order
// and with what arguments. Player and group are kept as references for checks after the packet is
// gone.
struct Recorder : MessageService_Client {
  std::vector<std::string> calls;
  core::Ref<NetObject> player;
  core::Ref<NetGroup> group;
  void CB_LoginResult(uint16_t code) override { calls.push_back("login " + std::to_string(code)); }
  void CB_SynPlayer(core::Ref<NetObject> p, uint32_t t) override {
    player = p;
    calls.push_back("syn " + std::to_string(t));
  }
  void CB_ReciveMessage(const std::vector<std::string>& text, const std::vector<uint16_t>& types) override {
    calls.push_back("msg " + std::to_string(text.size()) + "/" + std::to_string(types.size()));
  }
  void CB_Logout(bool b) override { calls.push_back(std::string("logout ") + (b ? "1" : "0")); }
  void CB_GetServiceTime(uint32_t t) override { calls.push_back("time " + std::to_string(t)); }
  void CB_SendChatMessage(core::Ref<NetGroup> g) override {
    group = g;
    calls.push_back("chat");
  }
};

// A packet as the dispatcher hands it over: cursor at the first argument.
PacketPtr Incoming(uint16_t rpc, const std::function<void(PacketBuff&)>& args) {
  // The size is written after the arguments because it covers them. The cursor then goes back from
  // the end to the first byte after the header.
  PacketPtr p = PacketBuff::CreateInstance();
  p->WritePackHeader(rpc);
  args(*p);
  p->WritePackSize();
  p->SetCursor(PacketBuff::kPlainHeaderSize);
  return p;
}

// Installs hooks that record into the fixture's fields instead of reaching a connection or a
// screen. They capture the fixture itself, so TearDown has to reset them before it is destroyed.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NetObject::ClearRegistry();
    // Comes after the clearing, which would otherwise undo the registration.
    RegisterSessionClasses();
    SessionHooks::Instance().Reset();
    Player::Clear();
    auto& hooks = SessionHooks::Instance();
    hooks.send = [this](PacketPtr p) { sent.push_back(std::move(p)); };
    // Reads the field at each call, so a test can open or close the waiting panel between two
    // commands.
    hooks.isWaitingShown = [this] { return waiting; };
    hooks.onServerReply = [this](const core::Value& reply) { replies.push_back(reply); };
    hooks.showTips = [this](std::string_view key) { tips.emplace_back(key); };
    hooks.closeWaitingForPlayer = [this] { ++closes; };
    hooks.resetNetClock = [this] { ++clockResets; };
  }
  void TearDown() override {
    SessionHooks::Instance().Reset();
    NetObject::ClearRegistry();
    Player::Clear();
  }
  std::vector<PacketPtr> sent;
  std::vector<core::Value> replies;
  std::vector<std::string> tips;
  bool waiting = false;
  int closes = 0;
  int clockResets = 0;
};

TEST_F(SessionTest, MessageServiceDecodesEachCallback) {
  Recorder service;
  service.Process(2566, *Incoming(2566, [](PacketBuff& p) { p.Write(uint16_t{14}); }));
  service.Process(2306, *Incoming(2306, [](PacketBuff& p) { p.Write(uint32_t{1700000000}); }));
  service.Process(2862, *Incoming(2862, [](PacketBuff& p) { p.Write(true); }));
  service.Process(2450, *Incoming(2450, [](PacketBuff& p) {
                    p.WriteList(std::vector<std::string>{"a", "b"});
                    // The two lists have their own counts and need not match; the callback gets
                    // both as they came.
                    p.WriteList(std::vector<uint16_t>{1});
                  }));
  service.Process(2880, *Incoming(2880, [](PacketBuff& p) { p.Write(uint32_t{0}); }));  // a request id: nothing
  service.Process(2566, *Incoming(2566, [](PacketBuff&) {}));                           // too short: nothing
  // Six packets but four entries: a request id and a packet too short for its argument reach no
  // callback.
  EXPECT_EQ(service.calls, (std::vector<std::string>{"login 14", "time 1700000000", "logout 1", "msg 2/1"}));
}

TEST_F(SessionTest, SynPlayerRegistersThePlayerUnderItsNetId) {
  Recorder service;
  // The object comes first, as class id, net id and mask, and the time follows it. The time can be
  // read only if the object consumed exactly its own bytes.
  auto syn = [](uint32_t object) {
    return Incoming(2571, [object](PacketBuff& p) {
      p.Write(uint16_t{35000});
      p.Write(RPCNetID(3, object));
      p.Write(RPCMask());
      p.Write(uint32_t{99});
    });
  };
  service.Process(2571, *syn(77));
  ASSERT_TRUE(service.player);
  EXPECT_NE(dynamic_cast<Player*>(service.player.get()), nullptr);
  EXPECT_EQ(NetObject::FindNetObject(RPCNetID(3, 77)).get(), service.player.get());
  // Keeps the first player alive, so the second cannot be created at the same address and the
  // pointer comparison below means something.
  auto first = service.player;
  service.Process(2571, *syn(77));
  EXPECT_NE(service.player.get(), first.get());
  EXPECT_EQ(NetObject::FindNetObject(RPCNetID(3, 77)).get(), service.player.get());

  core::LogSink::Capture capture;
  // With an unknown class there is no object to pass on, so the callback is not made and the calls
  // stay at the two from above.
  service.Process(2571, *Incoming(2571, [](PacketBuff& p) { p.Write(uint16_t{12345}); }));
  EXPECT_TRUE(capture.Contains("ClassID:12345is not define"));
  EXPECT_EQ(service.calls.size(), 2u);
}

TEST_F(SessionTest, ChatGroupReachesTheReceiverInOrder) {
  Recorder service;
  service.Process(2214, *Incoming(2214, [](PacketBuff& p) {
                    // The group's own head with an empty id and mask, then the number of children.
                    p.Write(uint16_t{0});
                    p.Write(RPCNetID());
                    p.Write(RPCMask());
                    p.Write(uint16_t{4});
                    KTChat_Client::WriteChild(p, RPCNetID(1, 1), R"({"text":"one"})");
                    // Still a proper chat object on the wire; only its text does not decode.
                    KTChat_Client::WriteChild(p, RPCNetID(1, 2), "not json");
                    // A chat object whose mask lacks bit 2 keeps an empty text.
                    p.Write(uint16_t{40900});
                    p.Write(RPCNetID(1, 3));
                    p.Write(RPCMask());
                    KTChat_Client::WriteChild(p, RPCNetID(1, 4), R"({"text":"two"})");
                  }));
  ASSERT_TRUE(service.group);
  // All four children are in the group. Skipping those without a usable text is left to
  // DeliverChatGroup, which passes on two of them in their order.
  ASSERT_EQ(service.group->GetCount(), 4);
  EXPECT_EQ(service.group->GetChild<KTChat>(2)->json(), "");
  std::vector<std::string> texts;
  DeliverChatGroup(*service.group,
                   [&](const core::Value& chat) { texts.push_back(chat.AsMap().Get("text")->AsString()); });
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "two"}));
}

TEST_F(SessionTest, CommandMemoryFollowsTheWaitingPanel) {
  Player player;
  player.m_netId = RPCNetID(2, 5);
  player.SendComman(R"({"func":1203,"r":5})");
  // With no waiting panel shown, a command is sent but not remembered.
  EXPECT_FALSE(Player::LastJson());
  waiting = true;
  player.SendComman("first");
  player.SendComman("second");
  EXPECT_EQ(*Player::LastJson(), "second");
  player.ResendLastCommand();
  // One command without the panel, two with it and one resend.
  ASSERT_EQ(sent.size(), 4u);
  // The resent packet is the same command to the same object.
  PacketBuff& last = *sent.back();
  // The packet was left with its cursor at the end by the writing; the arguments are the id of the
  // target object and then the text.
  last.SetCursor(PacketBuff::kPlainHeaderSize);
  RPCNetID id;
  std::string text;
  last.Read(id);
  last.Read(text);
  EXPECT_EQ(last.header.RPCID, RPC_Player_SendComman);
  EXPECT_EQ(id, RPCNetID(2, 5));
  EXPECT_EQ(text, "second");
  // Each send resets the clock, the resend included.
  EXPECT_EQ(clockResets, 4);
  waiting = false;
  player.SendComman("third");
  // A command sent without the panel also wipes the remembered one, so a later resend cannot
  // repeat "second".
  EXPECT_FALSE(Player::LastJson());
}

TEST_F(SessionTest, ResendSkipsACommandStillQueued) {
  // The queues are static and outlive a connection, so the test starts and ends by emptying them.
  NetTcpConnection::ClearSendQueue();
  NetTcpConnection connection("127.0.0.1", 9);  // never connected: packets stay queued
  // Replaces the recording hook of the fixture. It refers to the local connection, so it may be
  // called only while this test body runs.
  SessionHooks::Instance().send = [&](PacketPtr p) { connection.Send(std::move(p)); };
  Player player;
  player.m_netId = RPCNetID(2, 5);
  waiting = true;
  player.SendComman(R"({"func":88889,"r":17})");
  NetTcpConnection::CacheSendQueue();  // the break keeps it for the next connection
  ASSERT_EQ(NetTcpConnection::OldSendQueueCount(), 1u);
  player.ResendLastCommand();
  // The sum covers both queues, wherever the command now sits: a second copy would make it 2, and
  // the server would get the command twice.
  EXPECT_EQ(NetTcpConnection::SendQueueCount() + NetTcpConnection::OldSendQueueCount(), 1u);
  NetTcpConnection::ClearSendQueue();
  EXPECT_FALSE(Player::LastJson());  // clearing the queues forgets the command too
  waiting = true;
  player.SendComman("other");
  NetTcpConnection::ClearSendQueue();
  Player::Clear();
}

TEST_F(SessionTest, ReplyChecks) {
  Player player;
  waiting = true;
  player.SendComman("cmd");
  struct Case {
    const char* json;
    bool dispatched;
    const char* tip;
  };
  // A reply goes to its handler if ret is 0 or absent. Otherwise the tip key ends in the number
  // without its sign or fraction: -12.0 gives ERROR12. A reply that is no object has no number to
  // add.
  const Case cases[] = {
      {R"({"func":3,"msg":"hi"})", true, nullptr},  // no ret: success
      {R"({"ret":0,"func":1000})", true, nullptr},
      {R"({"ret":-3,"func":1000})", false, "MSG_CB_SENDCOMMAN_ERROR3"},
      {R"({"ret":-12.0})", false, "MSG_CB_SENDCOMMAN_ERROR12"},
      {"[1,2]", false, "MSG_CB_SENDCOMMAN_ERROR"},
      {"garbage", false, "MSG_CB_SENDCOMMAN_ERROR"},
  };
  for (const auto& c : cases) {
    replies.clear();
    tips.clear();
    closes = 0;
    // A failed reply forgets the command, so each case sends a new one; otherwise the check on
    // LastJson would pass or fail because of the case before.
    player.SendComman("cmd");
    core::LogSink::Capture capture;
    player.Process(RPC_Player_CB_SendComman,
                   *Incoming(RPC_Player_CB_SendComman, [&](PacketBuff& p) { p.Write(std::string_view(c.json)); }));
    EXPECT_EQ(replies.size(), c.dispatched ? 1u : 0u) << c.json;
    if (c.tip) {
      EXPECT_EQ(tips, std::vector<std::string>{c.tip}) << c.json;
      EXPECT_EQ(closes, 1) << c.json;
      EXPECT_FALSE(Player::LastJson()) << c.json;
    } else {
      EXPECT_TRUE(tips.empty()) << c.json;
      EXPECT_EQ(closes, 0) << c.json;  // a good reply leaves the waiting panel to its handler
      EXPECT_TRUE(Player::LastJson()) << c.json;
    }
  }
}

TEST_F(SessionTest, HeartbeatAndIgnoredIds) {
  Player player;
  player.m_netId = RPCNetID(1, 9);
  int stops = 0;
  SessionHooks::Instance().stopHeartbeatTimeouts = [&] { ++stops; };
  player.Heartbeat();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->header.RPCID, RPC_Player_Heartbeat);
  // A heartbeat carries only the net id: 22 + 5 = 27 bytes.
  EXPECT_EQ(sent[0]->GetSize(), PacketBuff::kPlainHeaderSize + RPCNetID::kWireSize);
  player.Process(RPC_Player_CB_Heartbeat, *Incoming(RPC_Player_CB_Heartbeat, [](PacketBuff&) {}));
  EXPECT_EQ(stops, 1);
  player.Process(RPC_Player_UP_STATE, *Incoming(RPC_Player_UP_STATE, [](PacketBuff&) {}));
  EXPECT_TRUE(replies.empty());
  // One heartbeat sent and two packets received give two resets, not three.
  EXPECT_EQ(clockResets, 2);
}

TEST_F(SessionTest, StepNumbersEnteredForEveryServiceId) {
  std::map<uint16_t, uint32_t> secrets;
  EXPECT_EQ(MessageService_Client::RegisterRpcSecrets(secrets), 0);
  EXPECT_EQ(Player_Client::RegisterRpcSecrets(secrets), 0);
  EXPECT_EQ(KTChat_Client::RegisterRpcSecrets(secrets), 0);
  // The sum holds only if no id occurs twice, within a service or across them, because the map
  // would merge the two entries.
  EXPECT_EQ(secrets.size(), 13u + 6u + 2u);
  // Ties the registered numbers to the table the filter uses, checked on one id.
  EXPECT_EQ(secrets.at(RPC_Player_SendComman), ProtocolConstants::Current()->GetRpcSecret(RPC_Player_SendComman));
}

}  // namespace
