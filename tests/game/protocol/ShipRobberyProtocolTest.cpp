// The ship's and the robbery's families: exact request texts, the twelve slots (missing ones empty), the panels
// opened or redrawn, the targets' order keys and kept teams, and the collect's follow-up.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "core/Json.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ShipRobberyProtocol.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;
namespace robbery = game::protocol::robbery;

// Checks the ship's and the robbery's operations through the texts they send and the panel calls
// their replies cause. Reply clears the call record before it dispatches, so an assertion about
// host.calls speaks of the latest reply only. The sent texts, the host's panel sets and the values
// in global last for the whole test, which lets one reply prepare the state that the next one
// meets. Arguments handed to a panel are read from lastArgs, which holds those of the latest
// undelayed panel call.
class ShipRobberyProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterShipRobberyProtocol(pn);
  }
  // This hides both Reply forms of the base, including the one that takes func and subFunc. It
  // parses as strict JSON, and it leaves sent alone, so tests clear that themselves.
  void Reply(std::string_view json) {
    host.calls.clear();
    pn.CB_Dispatch(core::ParseJson(json).value());
  }
};

TEST_F(ShipRobberyProtocolTest, RequestsCarryTheirMembersAndShowTheWaitingPanel) {
  struct Case {
    const char* op;
    std::vector<Value> args;
    const char* text;
  };
  const Case cases[] = {
      {"RequestShipStage", {Value(2)}, R"({"func":5131,"guanKa":2})"},
      {"RequestShipReward", {}, R"({"func":5133})"},
      {"RequestShipReset", {}, R"({"func":5135})"},
      {"RequestShipStageStep", {}, R"({"func":5137})"},
      {"RequestRobberyTargets", {Value(1), Value(4201)}, R"({"func":5121,"refresh":1,"targetItemId":4201})"},
      {"RequestBuyRobberyCount", {}, R"({"func":5123})"},
      {"RequestRobberyLogs", {}, R"({"func":5124})"},
      {"RequestCollectRobbedMoney", {}, R"({"func":5126})"},
  };
  for (const Case& c : cases) {
    // Without this, the waiting panel of the first case would satisfy the check for all the later
    // ones.
    host.calls.clear();
    pn.Call(c.op, c.args);
    EXPECT_EQ(LastWithoutR(), c.text) << c.op;
    EXPECT_TRUE(host.Called("ShowWaiting 10 content")) << c.op;
  }
}

TEST_F(ShipRobberyProtocolTest, AStageReplyOpensThePanelOnceWithTwelveSlots) {
  // Only players 2 and 12 are given; the other ten slots have no member in the reply.
  Reply(R"({"func":5130,"subFunc":5132,"UID":1,"guanKa":1,
            "player2":{"RPCNetID":"30,7","uid":7,"nickName":"甲"},"player12":{"RPCNetID":"30,9","uid":9}})");
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  EXPECT_TRUE(host.Called("Show PanelShipVoyage z=-200"));
  EXPECT_TRUE(host.Called("MainCityPanel.SetData/1"));
  // Shown already: redrawn, the city not told again.
  host.shown.insert("PanelShipVoyage");
  // The nickname is left out on purpose, so that a name found later can only come from the first
  // reply's record with the same RPCNetID "30,7".
  Reply(R"({"func":5130,"subFunc":5132,"UID":1,"guanKa":1,"player2":{"RPCNetID":"30,7","uid":7}})");
  EXPECT_FALSE(host.Called("Show PanelShipVoyage z=-200"));
  EXPECT_FALSE(host.Called("MainCityPanel.SetData/1"));
  ASSERT_TRUE(host.Called("PanelShipVoyage.SetData/2"));
  // The city is not called this time, so the last panel call is the ship panel's own SetData.
  ASSERT_EQ(host.lastArgs.size(), 2u);
  const Value& slots = host.lastArgs[0];
  ASSERT_TRUE(slots.IsList());
  // Slots count from 0 and the reply's players from 1, so player2 is found at index 1.
  ASSERT_EQ(slots.AsList().size(), 12u);
  EXPECT_TRUE(slots.AsList()[0].IsNull()) << "a missing player is an empty slot";
  auto* two = net::AsRecord(slots.AsList()[1]);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->GetString("nickName", ""), "甲") << "merged into the record the registry holds";
  EXPECT_EQ(host.lastArgs[1].AsInt32(), 1);
}

TEST_F(ShipRobberyProtocolTest, TheOtherShipRepliesFollowUp) {
  Reply(R"({"func":5130,"subFunc":5134,"itemId":901,"itemCount":50000})");
  EXPECT_TRUE(host.Called("Show PanelGetItems z=-800"));
  // The popup is neither shown nor cached yet; the same reply is repeated below with it cached.
  EXPECT_FALSE(host.Called("PopupShipReward.OnRewardTaken/0 after 0.50")) << "no popup";
  host.cached.insert("PopupShipReward");
  Reply(R"({"func":5130,"subFunc":5134,"itemId":901,"itemCount":50000})");
  EXPECT_TRUE(host.Called("PopupShipReward.OnRewardTaken/0 after 0.50"));
  // With sent emptied, LastWithoutR would give an empty text unless the next reply itself sends
  // something.
  sent.clear();
  Reply(R"({"func":5130,"subFunc":5136})");
  // The reply 5136 is followed by a stage request with guanKa 0, without any call from the test.
  EXPECT_EQ(LastWithoutR(), R"({"func":5131,"guanKa":0})");
  Reply(R"({"func":5130,"subFunc":5138})");
  // The slots are redrawn only with the panel there, so the reply is sent once before it is shown
  // and once after.
  EXPECT_FALSE(host.Called("PanelShipVoyage.RefreshSlots/0 after 0.50"));
  host.shown.insert("PanelShipVoyage");
  Reply(R"({"func":5130,"subFunc":5138})");
  EXPECT_TRUE(host.Called("PanelShipVoyage.RefreshSlots/0 after 0.50"));
}

TEST_F(ShipRobberyProtocolTest, TargetsGetTheirOrderKeysAndKeepTheirOwnTeams) {
  // The teams come in lists apart from the players: team1s goes with the first target, team2s with
  // the second.
  Reply(R"({"func":5120,"subFunc":5122,"beRobbedCount":3,"beRobbedMoney":700,
            "players":[{"RPCNetID":"31,1","uid":1,"level":80},{"RPCNetID":"31,2","uid":2,"level":95}],
            "team1s":[{"RPCNetID":"32,1","partnerId":1001}],
            "team2s":[{"RPCNetID":"32,2","partnerId":1002},{"RPCNetID":"32,3","partnerId":1004}]})");
  EXPECT_EQ(global.GetInt(robbery::robbedCount, 0), 3);
  EXPECT_EQ(global.GetInt(robbery::robbedMoney, 0), 700);
  EXPECT_TRUE(host.Called("Show PanelRobbery z=-400"));
  ASSERT_TRUE(host.Called("MainCityPanel.SetData/1"));
  // The robbery's SetData came before the city's: its arguments were the targets and the five teams.
  host.calls.clear();
  // The host's ShowPanel adds a panel to cached but never to shown, so a test has to mark it as
  // shown itself.
  host.shown.insert("PanelRobbery");
  // This reply drops team1s, although the one before had it, to show that an earlier team is not
  // carried over.
  Reply(R"({"func":5120,"subFunc":5122,"beRobbedCount":3,"beRobbedMoney":700,
            "players":[{"RPCNetID":"31,1","uid":1,"level":80},{"RPCNetID":"31,2","uid":2,"level":95}],
            "team2s":[{"RPCNetID":"32,2","partnerId":1002},{"RPCNetID":"32,3","partnerId":1004}]})");
  ASSERT_TRUE(host.Called("PanelRobbery.SetData/2"));
  auto* players = net::AsGroup(host.lastArgs[0]);
  ASSERT_NE(players, nullptr);
  ASSERT_EQ(players->mDatas.size(), 2u);
  // The key is 1000000000 less the level, padded to ten digits: level 80 gives 0999999920 and
  // level 95 gives 0999999905. Compared as text, the higher level therefore comes first, and the
  // padding keeps text order equal to number order.
  EXPECT_EQ(players->mDatas[0]->GetString(robbery::sortKey, ""), "0999999920");
  EXPECT_EQ(players->mDatas[1]->GetString(robbery::sortKey, ""), "0999999905");
  // The group itself stays in the reply's order, so the level 95 target is still second and has
  // list index 1.
  EXPECT_EQ(players->mDatas[1]->GetInt(robbery::listIndex, -1), 1);
  const Value& teams = host.lastArgs[1];
  // There are five teams whatever the reply holds, one place for each possible target.
  ASSERT_EQ(teams.AsList().size(), 5u);
  EXPECT_EQ(net::AsGroup(teams.AsList()[0])->mDatas.size(), 0u) << "a missing team stays empty";
  EXPECT_EQ(net::AsGroup(teams.AsList()[1])->mDatas.size(), 2u) << "target 2 keeps its own team";
  // After a collect the next reply only redraws the counters.
  global.SetInt(robbery::robberyTargetItem, 4201);
  sent.clear();
  Reply(R"({"func":5120,"subFunc":5127,"beRobbedMoney":0})");
  EXPECT_FALSE(host.Called("Show PanelGetItems z=-5")) << "nothing to show for 0";
  EXPECT_EQ(LastWithoutR(), R"({"func":5121,"refresh":1,"targetItemId":4201})");
  // This is the same kind of reply that called SetData above; the collect just before it makes the
  // difference.
  Reply(R"({"func":5120,"subFunc":5122,"beRobbedCount":3,"beRobbedMoney":0,"players":[]})");
  EXPECT_TRUE(host.Called("PanelRobbery.RefreshCounts/0"));
  EXPECT_FALSE(host.Called("PanelRobbery.SetData/2"));
  Reply(R"({"func":5120,"subFunc":5127,"beRobbedMoney":900})");
  // With 900 collected the items panel opens, where 0 opened nothing.
  EXPECT_TRUE(host.Called("Show PanelGetItems z=-5"));
}

TEST_F(ShipRobberyProtocolTest, LogsOpenTheListAndTheBuyAnswerOnlyClosesTheWait) {
  Reply(R"({"func":5120,"subFunc":5125,"Logs":[{"RPCNetID":"33,1","logKind":1}]})");
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  EXPECT_TRUE(host.Called("Show PanelLogList z=-700"));
  EXPECT_TRUE(host.Called("PanelLogList.SetData/1"));
  // The number 5124 has two uses: sent as func it asks for the logs, and here, as subFunc under
  // 5120, it answers the purchase.
  Reply(R"({"func":5120,"subFunc":5124})");
  // The space after "Show" matters: it matches the opening of a panel but not a ShowWaiting entry.
  for (const std::string& call : host.calls) EXPECT_EQ(call.find("Show "), std::string::npos) << call;
}

}  // namespace
