// The alliance-war family: exact request texts, the gathering of battlefield pages, what the replies keep and which
// panels they open, refresh or close, and the replace question.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "game/alliance/AllianceKeys.h"
#include "game/protocol/AllianceWar.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetGroup.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;
namespace wk = game::alliance::war;

// Follows the war requests and replies through three kinds of state: the battlefield actors
// gathered on pn, the current area in the global store, and the panels that the tests mark as
// shown or cached on the host. Entering an area starts a new gathering, pages add to it, and the
// page with the area opens the field; other replies reach a panel only when its state and the area
// fit.
class AllianceWarProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterAllianceWarProtocol(pn);
  }
  // Actors get net ids of their own, apart from the area's 1,90: actor 7 in area 4 is 1,507.
  static std::string Actor(int id, int area) {
    return R"({"RPCNetID":"1,)" + std::to_string(500 + id) + R"(","playerId":)" + std::to_string(id) + R"(,"areaId":)" +
           std::to_string(area) + "}";
  }
  // Only a page built with withArea carries the area record, which is what marks the gathering as
  // complete; the area number is also written into each of its actors.
  static std::string Page(std::vector<int> ids, bool withArea, int area = 4) {
    std::string actors;
    for (int id : ids) actors += (actors.empty() ? "" : ",") + Actor(id, area);
    std::string text = R"({"func":3250,"subFunc":3263,"AllyWarActors":[)" + actors + "]";
    if (withArea) text += R"(,"AllyWarArea":{"RPCNetID":"1,90","areaId":)" + std::to_string(area) + "}";
    return text + "}";
  }
  // No group yet and an empty group both read as 0, so a test can ask at any time.
  int Gathered() const { return pn.allyWarActorPages ? pn.allyWarActorPages->Count() : 0; }
};

TEST_F(AllianceWarProtocolTest, RequestsCarryTheirMembersInOrder) {
  struct Case {
    const char* op;
    std::vector<Value> args;
    const char* text;
  };
  const Case cases[] = {
      {"RequestAllyWarAreas", {}, R"({"func":3251})"},
      {"RequestAllyWarAreaInfo", {Value(4)}, R"({"func":3254,"area":4})"},
      {"RequestAllyWarJoin", {Value("11,12,13"), Value(4)}, R"({"func":3256,"partners":"11,12,13","area":4})"},
      // Only the ids reach the text.
      {"RequestAllyWarJoin", {Value("7\",\"x\":1"), Value(4)}, R"({"func":3256,"partners":"7,1","area":4})"},
      {"RequestAllyWarLine", {Value(4), Value(2)}, R"({"func":3258,"line":2,"area":4})"},
      {"RequestAllyWarReborn", {Value(4)}, R"({"func":3260,"area":4})"},
      {"RequestAllyWarEnterArea", {Value(4)}, R"({"func":3262,"area":4})"},
      {"RequestAllyWarLeaveArea", {Value(4)}, R"({"func":3264,"area":4})"},
      {"RequestAllyWarReturnToArea", {Value(4)}, R"({"func":3267,"area":4})"},
      {"RequestAllyWarAreaPing", {Value(4)}, R"({"func":3268,"area":4})"},
      {"RequestAllyWarReplace", {Value(4), Value(1)}, R"({"func":3269,"area":4,"replace":1})"},
  };
  for (const auto& c : cases) {
    // The wait is looked for anew for each operation; a record left over would make the check pass
    // for all that follow.
    host.calls.clear();
    pn.Call(c.op, c.args);
    EXPECT_EQ(LastWithoutR(), c.text) << c.op;
    EXPECT_TRUE(host.Called("ShowWaiting 10 content")) << c.op;
  }
}

TEST_F(AllianceWarProtocolTest, BattlefieldPagesGatherUntilTheAreaPageOpensTheFieldOnce) {
  // Makes the home panel known to the host, so that opening the field has something to close.
  host.cached.insert(std::string(wk::PanelAllyWarHome));
  pn.Call("RequestAllyWarEnterArea", {Value(4)});
  Reply(Page({1, 2}, false));
  Reply(Page({3}, false));
  EXPECT_FALSE(host.Called("CloseWaiting player")) << "the waiting panel stays up between pages";
  Reply(Page({4, 5}, true));
  // Two, one and two actors add up to 5: the page with the area adds its own actors before the
  // field opens.
  EXPECT_EQ(Gathered(), 5);
  EXPECT_EQ(host.Count("Show PanelAllyWarBattlefield z=-800"), 1);
  EXPECT_TRUE(host.Called("PanelAllyWarBattlefield.SetData/2"));
  EXPECT_TRUE(host.Called("Close PanelAllyWarHome"));
  // A further page with its area and no entry before it adds to the same group.
  Reply(Page({6}, true));
  EXPECT_EQ(Gathered(), 6);
  // A new entry starts afresh.
  pn.Call("RequestAllyWarEnterArea", {Value(4)});
  // The old group is dropped by the request itself, before any page has come, so actors of the
  // last visit cannot mix with the new ones.
  EXPECT_EQ(Gathered(), 0);
  // A broken page (actors not a list) is logged and adds nothing; the area still opens the field.
  Reply(R"({"func":3250,"subFunc":3263,"AllyWarActors":7,"AllyWarArea":{"RPCNetID":"1,90","areaId":4}})");
  EXPECT_EQ(Gathered(), 0);
  // Past twenty pages the rest of the actors are left out.
  pn.Call("RequestAllyWarEnterArea", {Value(4)});
  // Twenty-five pages of one actor each leave 20, which shows that the limit counts pages and that
  // those past it are dropped without emptying the group.
  for (int page = 0; page < 25; ++page) Reply(Page({page + 10}, false));
  EXPECT_EQ(Gathered(), 20);
}

TEST_F(AllianceWarProtocolTest, RepliesReachTheirPanels) {
  // Nothing open: the records are kept, no panel is called.
  Reply(R"({"func":3250,"subFunc":3257,"AllyWarActor":)" + Actor(7, 4) + "}");
  // The counts in this test run over its whole length, as the calls are never cleared; each later
  // number includes what came before.
  EXPECT_EQ(host.Count("PanelAllyWarBattlefield.PanelAllyWarBattlefield.OnJoined/0"), 0);
  // Being cached is enough for the field to be told of the join; it need not be marked as shown.
  host.cached.insert(std::string(wk::PanelAllyWarBattlefield));
  Reply(R"({"func":3250,"subFunc":3257,"AllyWarActor":)" + Actor(7, 4) + "}");
  EXPECT_EQ(host.Count("PanelAllyWarBattlefield.PanelAllyWarBattlefield.OnJoined/0"), 1);
  Reply(R"({"func":3250,"subFunc":3259})");
  EXPECT_TRUE(host.Called("PanelAllyWarBattlefield.PanelAllyWarBattlefield.HideCommandPanels/0"));
  Reply(R"({"func":3250,"subFunc":3257})");  // without its record: nothing
  EXPECT_EQ(host.Count("PanelAllyWarBattlefield.PanelAllyWarBattlefield.OnJoined/0"), 1);

  // A revival of another area's troop leaves the shown field alone.
  auto area = net::DynNetObject::MergeOrCreate(net::JsonCodec::Decode(R"({"RPCNetID":"1,90","areaId":4})"));
  // Revivals are compared with this area: with area 4 current, the actor of area 5 adds nothing
  // and the same actor in area 4 is added.
  global.SetObject(game::protocol::store::AllyWarCurrentArea, Value(area));
  Reply(R"({"func":3250,"subFunc":3261,"AllyWarActor":)" + Actor(8, 5) + "}");
  EXPECT_EQ(host.Count("PanelAllyWarBattlefield.PanelAllyWarBattlefield.AddActor/1"), 0);
  Reply(R"({"func":3250,"subFunc":3261,"AllyWarActor":)" + Actor(8, 4) + "}");
  EXPECT_EQ(host.Count("PanelAllyWarBattlefield.PanelAllyWarBattlefield.AddActor/1"), 1);
  EXPECT_TRUE(host.Called("PanelAllyWarBattlefield.PanelAllyWarBattlefield.ResetReviveTime/0"));

  // The end closes a running battle scene (hidden) and tells the field.
  host.shown.insert(std::string(wk::PanelBattleScene));
  host.cached.insert(std::string(wk::PanelBattleLoading));
  Reply(R"({"func":3250,"subFunc":3266,"area":4,"win":1,"endType":2})");
  EXPECT_TRUE(host.Called("Close PanelBattleScene"));
  EXPECT_TRUE(host.Called("Close PanelBattleLoading"));
  EXPECT_TRUE(host.Called("PanelAllyWarBattlefield.PanelAllyWarBattlefield.OnBattleEnd/2"));

  // The areas open the home panel over the alliance main panel.
  host.shown.insert("PanelAllyMain");
  Reply(R"({"func":3250,"subFunc":3252,"AllyWarAreas":[{"RPCNetID":"1,91","areaId":1}]})");
  EXPECT_TRUE(host.Called("Show PanelAllyWarHome z=-650"));
  EXPECT_TRUE(host.Called("Close PanelAllyMain"));
  EXPECT_TRUE(global.GetObject(wk::AllyWarAreas, Value()).IsObject());
}

TEST_F(AllianceWarProtocolTest, AreaResultShowsTheHolderASecondLater) {
  // Fills the first {0} of a message as the tip is expected to do; a message without the mark
  // comes back as it is.
  auto formatted = [this](std::string_view key, const std::string& value) {
    std::string text = global.GetMsg(key);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
  };
  host.cached.insert(std::string(wk::PanelAllyWarHome));
  Reply(R"({"func":3250,"subFunc":3255,"AllyWarArea":{"RPCNetID":"1,90","areaId":4,"ownerAllyName":"Cranes"}})");
  std::vector<std::string> seen;
  // rfind with position 0 tests how a line begins. Only tips, delayed calls on PN and calls to the
  // home panel are kept, so their order can be compared without the other calls in between.
  for (const auto& c : host.calls)
    if (c.rfind("Tips", 0) == 0 || c.rfind("PN.", 0) == 0 || c.rfind("PanelAllyWarHome", 0) == 0) seen.push_back(c);
  // Area 4 is looked up under a key with two digits, ending in 04. The tip with the result comes
  // first, then the selection is cleared and the area redrawn, and the holder follows one second
  // later.
  const std::vector<std::string> expected = {
      "Tips " + formatted("MSG_ALLYWAR_AREA_RESULT", global.GetMsg("MSG_ALLYWAR_AREA_04")),
      "PanelAllyWarHome.PanelAllyWarHome.ClearAreaSelection/0", "PanelAllyWarHome.PanelAllyWarHome.RefreshArea/1",
      "PN.ShowAllyWarHolderTip/1 after 1.0"};
  EXPECT_EQ(seen, expected);
  host.calls.clear();
  // The host only notes the delayed call and does not run it, so the test makes it by hand to see
  // the tip.
  pn.Call("ShowAllyWarHolderTip", {Value("Cranes holds it")});
  EXPECT_TRUE(host.Called("Tips Cranes holds it"));
}

TEST_F(AllianceWarProtocolTest, ReplaceQuestionAnswersForTheCurrentArea) {
  Reply(R"({"func":3250,"subFunc":3270,"msg":"Move your troop?"})");
  // The question is put off by three seconds, and the waiting panel must stay up for now.
  EXPECT_TRUE(host.Called("PN.ShowReplaceConfirm/1 after 3.0"));
  EXPECT_FALSE(host.Called("CloseWaiting player"));
  Reply(R"({"func":3250,"subFunc":3270,"msg":5})");  // no text: nothing
  // Still 1 after the second reply, whose msg is a number: without a text there is no question to
  // ask.
  EXPECT_EQ(host.Count("PN.ShowReplaceConfirm/1 after 3.0"), 1);
  // Without a current area neither answer sends.
  pn.Call("ConfirmReplace");
  pn.Call("CancelReplace");
  EXPECT_TRUE(sent.empty());
  auto area = net::DynNetObject::MergeOrCreate(net::JsonCodec::Decode(R"({"RPCNetID":"1,90","areaId":6})"));
  global.SetObject(game::protocol::store::AllyWarCurrentArea, Value(area));
  pn.Call("ConfirmReplace");
  // The area comes from the stored record, not from the question's reply, which holds none; the
  // two answers differ only in replace, 1 to move and 0 to stay.
  EXPECT_EQ(LastWithoutR(), R"({"func":3269,"area":6,"replace":1})");
  pn.Call("CancelReplace");
  EXPECT_EQ(LastWithoutR(), R"({"func":3269,"area":6,"replace":0})");
}

TEST_F(AllianceWarProtocolTest, LeavingShowsTheAlliancePanelsAgainAndHidesTheField) {
  // Assigning replaces the whole set, so exactly these two panels are cached, while the field
  // alone is marked as shown.
  host.cached = {"PanelAllyMain", std::string(wk::PanelAllyWarHome)};
  host.shown.insert(std::string(wk::PanelAllyWarBattlefield));
  pn.Call("RequestAllyWarLeaveArea", {Value(4)});
  EXPECT_EQ(LastWithoutR(), R"({"func":3264,"area":4})");
  // No reply is fed in here: the panels change with the request itself, without waiting for the
  // server's answer.
  EXPECT_TRUE(host.Called("Close PanelAllyWarBattlefield"));
  EXPECT_EQ(host.Count("Show PanelAllyMain z=-200"), 1);
}

}  // namespace
