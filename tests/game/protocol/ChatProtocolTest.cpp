// The chat's client protocol: the 1800 text, the routing of received tables by type, the event logs, and the
// ordinary messages held (boundedly) until the chat panel and the account exist.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "core/Log.h"
#include "game/protocol/Chat.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;

// Drives the chat protocol through its registered operations and checks what comes out: text in
// `sent`, recorded panel calls on the fake host, and log lists stored on `pn`. The fixture
// registers the chat operations on `pn` and replaces the marquee operation with one that collects
// its text. Ordinary messages reach the panels only after Ready() has run; before that they are
// held, so each test chooses when to call it.
class ChatProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterChatProtocol(pn);
    pn.RegisterOperation("AddHorseLight", [this](std::string text) { marquee.push_back(text); });
  }
  // Supplies both things delivery waits for: an account record in the Global and the two chat
  // panels in the host's cache.
  void Ready() {
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"RPCNetID":"acc"})"))));
    host.cached.insert("PanelChat");
    host.cached.insert("OneChatMessage");
  }
  // Builds a received table with record id "c<id>". The text is pasted into the JSON unescaped, so
  // it must hold no quotes or backslashes.
  void Receive(int id, int type, const std::string& text) {
    pn.Call("CB_SendChat",
            {net::JsonCodec::Decode(R"({"RPCNetID":"c)" + std::to_string(id) + R"(","ClassID":2,"msgType":)" +
                                    std::to_string(type) + R"(,"msg":")" + text + R"("})")});
  }
  // A key that holds no list reads as an empty log.
  std::vector<std::string> Log(std::string_view key) const {
    std::vector<std::string> out;
    const Value list = pn.GetOwnObject(key);
    if (list.IsList())
      for (const Value& v : list.AsList()) out.push_back(v.AsString());
    return out;
  }

  std::vector<std::string> marquee;
};

TEST_F(ChatProtocolTest, TheSentLineIsCleanedAndEncoded) {
  pn.Call("SendChat", {Value("say \"hi\", \\friend\n"), Value(2), Value(int64_t{42}), Value("Nick\"x")});
  ASSERT_EQ(sent.size(), 1u);
  // The digits of "r" are cut out first, so the comparison does not depend on their value. In
  // "msg" double quotes become single, the comma becomes U+FF0C and the newline goes; the nickname
  // keeps its quote, merely escaped.
  EXPECT_EQ(std::regex_replace(sent[0], std::regex(R"("r":\d+,)"), ""),
            R"({"func":1800,"msg":"say 'hi'\uff0c \\friend","msgType":2,"targetUID":42,"toNickName":"Nick\"x"})");
  EXPECT_FALSE(host.Called("ShowWaiting 10 content"));
  pn.Call("SendChat", {Value("\x01\n"), Value(0), Value(0), Value("")});
  EXPECT_EQ(sent.size(), 1u);  // nothing left to send
}

TEST_F(ChatProtocolTest, TypesGoToTheirDestinations) {
  Ready();
  host.shown.insert("PanelLuckyWheel");
  // `chatCalls` is expected of both chat panels alike; a null `panelCall` means no further panel
  // is checked.
  struct Case {
    int type;
    int chatCalls, marquees;
    const char* panelCall;
  };
  const Case cases[] = {{0, 1, 0, nullptr}, {1, 1, 0, nullptr},  {2, 1, 0, nullptr},
                        {3, 1, 0, nullptr}, {4, 0, 1, nullptr},  {5, 1, 0, nullptr},
                        {6, 1, 0, nullptr}, {7, 0, 0, nullptr},  {8, 0, 0, "PanelLuckyWheel.ReceiveBroadcastText/1"},
                        {9, 0, 0, nullptr}, {10, 1, 0, nullptr}, {12, 1, 0, nullptr}};
  int id = 0;
  for (const Case& c : cases) {
    host.calls.clear();
    marquee.clear();
    Receive(++id, c.type, "line");
    EXPECT_EQ(host.Count("PanelChat.AddMessage/1"), c.chatCalls) << c.type;
    EXPECT_EQ(host.Count("OneChatMessage.SetData/1"), c.chatCalls) << c.type;
    EXPECT_EQ(static_cast<int>(marquee.size()), c.marquees) << c.type;
    if (c.panelCall) {
      EXPECT_EQ(host.Count(c.panelCall), 1) << c.type;
    }
  }
  // Twelve messages came in, yet each log holds one line: type 7 alone fed the first and type 8
  // alone the second.
  EXPECT_EQ(Log("ChatLogServerOpen"), std::vector<std::string>{"line"});
  EXPECT_EQ(Log("ChatLogLuckyWheel"), std::vector<std::string>{"line"});
}

TEST_F(ChatProtocolTest, EventLogsKeepTheLastTwentyOne) {
  // With room for 21 entries, the 22nd message pushes out "t1".
  for (int i = 1; i <= 22; ++i) Receive(i, 7, "t" + std::to_string(i));
  const auto log = Log("ChatLogServerOpen");
  ASSERT_EQ(log.size(), 21u);
  EXPECT_EQ(log.front(), "t2");
  EXPECT_EQ(log.back(), "t22");
  // A stored value that is no list is replaced by a new list instead of failing the append.
  pn.SetOwnObject("ChatLogLuckyWheel", Value("not a list"));
  pn.Call("LogLuckyWheelMessage", {Value("fresh")});
  EXPECT_EQ(Log("ChatLogLuckyWheel"), std::vector<std::string>{"fresh"});
}

TEST_F(ChatProtocolTest, MessagesBeforeThePanelAreHeldBoundedAndFlushedInOrder) {
  core::LogSink::Capture capture;
  // 105 messages against a limit of 100 drop m1 to m5, which leaves the 100 deliveries counted
  // below.
  for (int i = 1; i <= 105; ++i) Receive(i, 0, "m" + std::to_string(i));
  EXPECT_EQ(host.Count("PanelChat.AddMessage/1"), 0);
  // One timer for all of them, not one retry per message.
  EXPECT_EQ(host.Count("PN.FlushHeldChatMessages/0 after 1.0"), 1);
  pn.Call("FlushHeldChatMessages");  // still not ready: tries again later
  EXPECT_EQ(host.Count("PN.FlushHeldChatMessages/0 after 1.0"), 2);
  Ready();
  pn.Call("FlushHeldChatMessages");
  EXPECT_EQ(host.Count("PanelChat.AddMessage/1"), 100);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "oldest held message dropped"));
  // Once ready, a message goes straight to the panel, giving 101 calls and no new timer.
  Receive(200, 0, "later");
  EXPECT_EQ(host.Count("PanelChat.AddMessage/1"), 101);
  EXPECT_EQ(host.Count("PN.FlushHeldChatMessages/0 after 1.0"), 2);
  // The drop warning must not carry the text of the dropped message.
  EXPECT_FALSE(capture.Contains("m5"));
}

TEST_F(ChatProtocolTest, ATableWithoutItsRecordIdIsDroppedWithAWarning) {
  // Being ready first matters: otherwise a count of zero could just mean the messages were held.
  Ready();
  core::LogSink::Capture capture;
  pn.Call("CB_SendChat", {net::JsonCodec::Decode(R"({"msgType":0,"msg":"x"})")});
  pn.Call("CB_SendChat", {Value(5)});
  EXPECT_EQ(host.Count("PanelChat.AddMessage/1"), 0);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "CB_SendChat"));
}

}  // namespace
