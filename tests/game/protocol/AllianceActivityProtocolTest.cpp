// The bidding and alliance-activity families: exact request texts and which waits they show, and which panels the
// replies open, refresh or close by name; the patrol's members kept for the panel.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "game/alliance/AllianceKeys.h"
#include "game/protocol/AllianceActivity.h"
#include "game/protocol/Bidding.h"
#include "game/protocol/ProcessNetwork.h"
#include "net/DynNetGroup.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;
namespace wk = game::alliance::war;

// Runs both families without a server or real panels: operations are called by name on pn, replies
// are fed in as text, and the host writes down each panel call as a line the tests search for.
// Which panels count as shown is decided by the tests through host.shown, and this decides whether
// a reply refreshes, closes or does nothing.
class AllianceActivityProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  // The base set-up comes first; then both families register on the same pn, so that operations
  // and replies of either can be used in one test.
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterBiddingProtocol(pn);
    game::protocol::RegisterAllianceActivityProtocol(pn);
  }
};

TEST_F(AllianceActivityProtocolTest, RequestsCarryTheirMembersAndWaitWhereAnAnswerComes) {
  struct Case {
    const char* op;
    std::vector<Value> args;
    const char* text;
    bool waits;
  };
  // The same operation appears with three states because the wait depends on the argument: 255 and
  // 2 show it, 0 sends its request without one.
  const Case cases[] = {
      {"SendBiddingStateRequest", {Value(255)}, R"({"func":5251,"State":255})", true},
      {"SendBiddingStateRequest", {Value(2)}, R"({"func":5251,"State":2})", true},
      {"SendBiddingStateRequest", {Value(0)}, R"({"func":5251,"State":0})", false},
      {"SendBiddingInfoRequest", {}, R"({"func":5252})", false},
      {"SendBid", {Value(300), Value(2)}, R"({"func":5255,"gmoney":300,"pos":2})", true},
      {"SendAllyPatrolInfoRequest", {}, R"({"func":5271})", true},
      {"SendAllyQuizAnswer", {Value(10001), Value(7)}, R"({"func":5274,"id":10001,"answer":7})", true},
      {"SendAllyPatrolCheer", {}, R"({"func":5275})", true},
      {"SendAllyPatrolPopupRequest", {}, R"({"func":5277})", false},
      {"SendAllyPatrolSelect",
       {Value(2), Value(1800000000)},
       R"({"func":5278,"XunLuoId":2,"SelectTime":1800000000})",
       true},
      {"SendAllyPatrolDice", {}, R"({"func":5281})", true},
  };
  for (const auto& c : cases) {
    // Without this, a wait shown by an earlier operation would still be found and would hide a
    // missing one, or fail an operation that rightly shows none.
    host.calls.clear();
    pn.Call(c.op, c.args);
    EXPECT_EQ(LastWithoutR(), c.text) << c.op;
    // Compares with the expected flag instead of only asking for true, so a wait that appears
    // where no answer is due fails as well.
    EXPECT_EQ(host.Called("ShowWaiting 10 content"), c.waits) << c.op;
  }
}

TEST_F(AllianceActivityProtocolTest, BiddingRepliesOpenRefreshAndCloseThePanel) {
  // Left open on purpose: the text ends after a comma, and each reply adds its own State and the
  // closing brace, so the replies differ in nothing else.
  const std::string info = R"({"func":5250,"subFunc":5253,"pos":1,"JingBiaoState":6,"myRank":2,"TopGMoney":300,)"
                           R"("nextTime":1800000000,"JingBiaoGroup":[{"RPCNetID":"3,1","slot":1}],"NetGroup":[],)";
  // A lots page asked for refreshes only a shown panel.
  Reply(info + R"("State":2})");
  // The wait is closed even though no panel is there to take the data.
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  EXPECT_FALSE(host.Called("PanelJingBiao.SetData/7"));
  // The reply that follows is the same as the one above; only this entry makes the difference
  // between no call and a refresh.
  host.shown.insert(std::string(wk::PanelJingBiao));
  Reply(info + R"("State":2})");
  EXPECT_TRUE(host.Called("PanelJingBiao.SetData/7"));
  // State 255 opens it over the main city template, which learns its key.
  host.calls.clear();
  // With nothing marked as shown, the opening below can only come from State 255.
  host.shown.clear();
  Reply(info + R"("State":255})");
  EXPECT_TRUE(host.Called("Show PanelJingBiao z=-200"));
  EXPECT_TRUE(host.Called("PanelJingBiao.SetData/7"));
  EXPECT_TRUE(host.Called("MainCityPanel.SetData/1"));
  // The close: nothing when the panel is not shown, else it and the main city template close.
  host.calls.clear();
  // This rests on the host not marking the panel as shown by the Show above; the test does that by
  // hand before it sends the second close.
  Reply(R"({"func":5250,"subFunc":5254})");
  EXPECT_FALSE(host.Called("Close PanelJingBiao"));
  host.shown.insert(std::string(wk::PanelJingBiao));
  Reply(R"({"func":5250,"subFunc":5254})");
  EXPECT_TRUE(host.Called("Close PanelJingBiao"));
  EXPECT_TRUE(host.Called("Close MainCityPanel"));
}

TEST_F(AllianceActivityProtocolTest, PatrolRepliesReachThePatrolPanelAndTheDice) {
  // The lists differ in length, three item ids against two counts, with a 0 among the ids, and the
  // panel must still open and get its data.
  Reply(
      R"({"func":5270,"subFunc":5272,"XunLuoId":1,"AllyHuoDongState":3,"GuWu":4,"StartTime":1800000000,)"
      R"("AnswerTimes":[600,300,360,300],"AllyAnswerIds":[3,10001],"dropItemIds":[2201,0,3001],)"
      R"("dropItemNums":[2,5],"SayIds":[],"SayTypes":[],"OfflineIds":[],"sumAnswer":20,"IsShowSaiZi":0,)"
      R"("lastAnswerId":3,"lastAnswer":2,"NetGroup":[{"RPCNetID":"4,1","memberId":7},{"RPCNetID":"4,2","memberId":8}]})");
  EXPECT_TRUE(host.Called("Show PanelAllyPatrol z=-900"));
  EXPECT_TRUE(host.Called("PanelAllyPatrol.PanelAllyPatrol.SetData/9"));
  EXPECT_TRUE(host.Called("PanelAllyPatrol.PanelAllyPatrol.SetCurrentPatrol/2"));
  EXPECT_TRUE(host.Called("PanelAllyPatrol.PanelAllyPatrol.ForwardSaying/2"));
  auto* members = net::AsGroup(global.GetObject(wk::AllyEventMembers, Value()));
  // Stops the test here when no group was stored, since the next line reads through the pointer.
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(members->Count(), 2);

  // Pushes and answers reach only a shown patrol panel.
  host.calls.clear();
  // Both replies are sent once with the panel not shown and again, unchanged, after it is marked
  // as shown, so the panel's state alone explains the different outcome.
  Reply(R"({"func":5270,"subFunc":5273,"AllyHuoDongState":4,"NewNetGroup":[]})");
  Reply(R"({"func":5270,"subFunc":5280,"OK":1,"AnswerId":3,"Answer":2,"sumAnswer":25})");
  EXPECT_FALSE(host.Called("PanelAllyPatrol.PanelAllyPatrol.RefreshPatrolState/5"));
  EXPECT_FALSE(host.Called("PanelAllyPatrol.PanelAllyPatrol.ForwardAnswerResult/4"));
  host.shown.insert(std::string(wk::PanelAllyPatrol));
  Reply(R"({"func":5270,"subFunc":5273,"AllyHuoDongState":4,"NewNetGroup":[]})");
  Reply(R"({"func":5270,"subFunc":5280,"OK":1,"AnswerId":3,"Answer":2,"sumAnswer":25})");
  // Msg carries a message key, not the text itself; the tip must show what the key stands for in
  // the message table.
  Reply(R"({"func":5270,"subFunc":5276,"GuWu":5,"Msg":"MSG_ALLY_PATROL_CHEERED"})");
  EXPECT_TRUE(host.Called("PanelAllyPatrol.PanelAllyPatrol.RefreshPatrolState/5"));
  EXPECT_TRUE(host.Called("PanelAllyPatrol.PanelAllyPatrol.ForwardAnswerResult/4"));
  EXPECT_TRUE(host.Called("PanelAllyPatrol.PanelAllyPatrol.SetPatrolProgress/1"));
  EXPECT_TRUE(host.Called("Tips " + global.GetMsg("MSG_ALLY_PATROL_CHEERED")));

  // The dice: the popup opens for the throw and rolls to the server's face.
  host.calls.clear();
  // Nothing is marked as shown for the dice, so the reply itself has to open the popup before it
  // starts the roll.
  Reply(R"({"func":5270,"subFunc":5282,"saizi":4,"sumAnswer":25,"reward_items":[2201],"reward_nums":[3]})");
  EXPECT_TRUE(host.Called("Show OneDiceRoll z=-5"));
  EXPECT_TRUE(host.Called("OneDiceRoll.OneDiceRoll.StartRoll/4"));
}

}  // namespace
