// The wheels' broadcasts from the stack to the event panels: the lucky wheel's jackpot (type 8) and the fortune
// wheel's three alike (type 9) go to every player as system chat objects, and the client's chat receiver logs the
// first and hands each to its panel while that panel is shown.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/Global.h"
#include "devstack/Chat.h"
#include "devstack/LotteryCommands.h"
#include "devstack/StageFights.h"
#include "game/protocol/Chat.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/rules/LotteryRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/devstack/CommandFixture.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
namespace lr = game::rules::lottery;

// Follows a wheel broadcast from a spin on the server side to the client's panels within one
// process. SpinUntilBroadcast repeats a lottery command until the chat's delivery callback has put
// something in `delivered`, then decodes the text addressed to the spinning player. The test hands
// that object to the client's CB_SendChat and reads the outcome from the recording host and the
// client's own log list. SetUp must register the lottery commands with this chat before the first
// spin, since the callback is the only thing that fills `delivered`.
class WheelBroadcastTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // Net objects and session hooks outlive a single test, so both are cleared here and again in
    // TearDown; otherwise one test's objects would still be there for the next.
    net::DynNetObject::ClearAll();
    net::SessionHooks::Instance().Reset();
    other = world->PlayerFor("other").value();
    // The clock is fixed and delivery only records the receiver and the text, so nothing goes over
    // a socket. Returning true reports each delivery as done.
    chat = std::make_shared<devstack::Chat>([] { return int64_t{1767225600}; },
                                            [this](int64_t to, const std::vector<std::string>& texts) {
                                              for (const auto& t : texts) delivered.emplace_back(to, t);
                                              return true;
                                            });
    devstack::RegisterLotteryCommands(
        table, devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value(),
        [] { return int64_t{1767225600}; }, [this] { return random(); }, chat);
    Account(R"({"nickName":"Lucky","LV":30})");
    // The stock has to last through as many as 400 requests, and a request with lotteryType 10
    // counts as ten spins in the failure message below (400 x 10 = 4000).
    for (int item : {lr::kWheelToken, lr::kFortuneTicket1})
      ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                   devstack::Table({{"itemId", Value(item)}, {"count", Value(5000)}})));
    global.gPlayer = Value(core::MakeRef<net::Player>());
    game::protocol::RegisterChatProtocol(pn);
  }
  void TearDown() override {
    net::SessionHooks::Instance().Reset();
    net::DynNetObject::ClearAll();
  }
  // Spins with `json` (bounded) until a broadcast is delivered; the chat object the player got.
  Value SpinUntilBroadcast(const std::string& json) {
    for (int run = 0; run < 400 && delivered.empty(); ++run) Run(json);
    // One broadcast yields an entry per receiver, so the player's own is picked by id. If there is
    // none, the empty Value returned fails the caller's IsMap check.
    for (const auto& [to, text] : delivered)
      if (to == player) return net::JsonCodec::Decode(text);
    return Value();
  }
  bool OtherGot() const {
    for (const auto& [to, text] : delivered)
      if (to == other) return true;
    return false;
  }

  int64_t other = 0;
  std::shared_ptr<devstack::Chat> chat;
  std::vector<std::pair<int64_t, std::string>> delivered;
  // The fixed seed makes the spins repeat from run to run, so reaching a broadcast within the
  // bound does not vary by chance.
  std::mt19937_64 random{11};
  // `global` and `host` must stay declared before `pn`, which is constructed from both of them.
  app::Global global;
  prototest::RecordingHost host;
  game::protocol::ProcessNetwork pn{global, host};
};

TEST_F(WheelBroadcastTest, TheJackpotReachesTheLuckyWheelAndItsLog) {
  const Value message = SpinUntilBroadcast(R"({"func":4045,"lotteryType":10})");
  ASSERT_TRUE(message.IsMap()) << "no jackpot in 4000 spins";
  EXPECT_EQ(Int(message, "msgType"), 8);
  EXPECT_EQ(Int(message, "isSystem"), 1);
  EXPECT_TRUE(OtherGot()) << "every player hears of it";
  const std::string text = message.AsMap().Get("msg")->AsString();
  EXPECT_NE(text.find("Lucky"), std::string::npos) << text;
  // Closed panel: logged only; shown: handed over too.
  pn.Call("CB_SendChat", {message});
  EXPECT_FALSE(host.Called("PanelLuckyWheel.ReceiveBroadcastText/1"));
  host.shown.insert("PanelLuckyWheel");
  Value again = message;
  again.AsMap().Set("RPCNetID", Value("again"));
  pn.Call("CB_SendChat", {again});
  EXPECT_TRUE(host.Called("PanelLuckyWheel.ReceiveBroadcastText/1"));
  const Value log = pn.GetOwnObject("ChatLogLuckyWheel");
  ASSERT_TRUE(log.IsList());
  // Two entries, one from the closed panel and one from the shown panel: logging does not depend
  // on whether the panel is open.
  EXPECT_EQ(log.AsList().size(), 2u);
  EXPECT_FALSE(host.Called("PanelChat.AddMessage/1")) << "not a chat line";
}

TEST_F(WheelBroadcastTest, ThreeAlikeReachTheFortuneWheelUnlogged) {
  const Value message = SpinUntilBroadcast(R"({"func":4052,"modeType":1})");
  ASSERT_TRUE(message.IsMap()) << "no three alike in 400 spins";
  EXPECT_EQ(Int(message, "msgType"), 9);
  host.shown.insert("PanelFortuneWheel");
  pn.Call("CB_SendChat", {message});
  EXPECT_TRUE(host.Called("PanelFortuneWheel.ReceiveBroadcastText/1"));
  // The log object is not even a list here, because nothing of type 9 was ever written to it.
  EXPECT_FALSE(pn.GetOwnObject("ChatLogLuckyWheel").IsList());
  EXPECT_FALSE(host.Called("PanelChat.AddMessage/1"));
}

}  // namespace
