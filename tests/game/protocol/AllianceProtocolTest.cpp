// The alliance family: exact request texts, the gathering of member pages, what the replies keep and which panels
// they open, refresh or close.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "game/alliance/AllianceKeys.h"
#include "game/protocol/Alliance.h"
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
namespace ak = game::alliance;

// Requests are called by name on pn and their texts read back, while replies go in as text built
// by Page or written out in place. Their effects are looked up in two places: the host's record of
// panel calls, and the store that keeps the alliance, its members and the player's own member. The
// tests set host.shown and host.cached themselves to choose between opening and refreshing.
class AllianceProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterAllianceProtocol(pn);
    // The player's id is 7, so in these tests member 7 is the one the family must pick out as the
    // player's own.
    auto account = net::DynNetObject::MergeOrCreate(net::JsonCodec::Decode(R"({"RPCNetID":"1,1","playerId":7})"));
    global.SetObject(game::protocol::store::AccountRecord, Value(account));
  }
  // The net id is derived from the uid, so that each member is a record of its own: uid 9 becomes
  // 1,109 and uid 10 becomes 1,110.
  static std::string Member(int uid) {
    return R"({"RPCNetID":"1,)" + std::to_string(100 + uid) + R"(","memberPlayerId":)" + std::to_string(uid) +
           R"(,"position":5})";
  }
  // Builds one page of a member list. needWait 1 announces further pages and 0 the last one, which
  // normally carries the alliance too; Page({7}, 0, true) is thus a complete answer in a single
  // page.
  std::string Page(std::vector<int> uids, int needWait, bool withAlly) {
    std::string members;
    // A comma goes in only between members, so an empty list still gives valid JSON with empty
    // brackets.
    for (int uid : uids) members += (members.empty() ? "" : ",") + Member(uid);
    std::string text =
        R"({"func":5000,"subFunc":5002,"needWait":)" + std::to_string(needWait) + R"(,"AllyMembers":[)" + members + "]";
    if (withAlly) text += R"(,"Ally":{"RPCNetID":"1,50","Name":"Tigers","allyUID":1})";
    return text + "}";
  }
};

TEST_F(AllianceProtocolTest, RequestsCarryTheirMembersInOrder) {
  struct Case {
    const char* op;
    std::vector<Value> args;
    const char* text;
  };
  // Text members are cleaned before they are sent: spaces around a number go, and a comma, quotes
  // or braces become their full-width forms, while a backslash stays. Flag, name, notice, contacts
  // and auto-accept share func 5017, and each sends only its own members, so that the others are
  // left alone.
  const Case cases[] = {
      {"RequestMyAlly", {}, R"({"func":5001})"},
      {"RequestAllySkillLearn", {Value(803), Value(10)}, R"({"func":5003,"skillId":803,"useMoney":10})"},
      {"RequestAllyLogs", {}, R"({"func":5005})"},
      {"RequestJoinAlly", {Value(4)}, R"({"func":5007,"allyUID":4})"},
      {"RequestAllyApplicants", {}, R"({"func":5009})"},
      {"RequestChangeAllyPosition", {Value(9), Value(2)}, R"({"func":5011,"memberUID":9,"newPosition":2})"},
      {"RequestAllyList", {}, R"({"func":5013})"},
      {"AnswerAllyApplication", {Value(9), Value(1), Value(0)}, R"({"func":5015,"UID":9,"accept":1,"clearList":0})"},
      {"SetAllyAutoAccept", {Value(true)}, R"({"func":5017,"bAuto":1})"},
      {"SetAllyFlag", {Value(3)}, R"({"func":5017,"flag":3})"},
      {"SetAllyContacts",
       {Value(" 123 "), Value("w,x"), Value("say \"hi\"\\")},
       R"({"func":5017,"QQ":"123","WX":"w\uff0cx","NoticeInside":"say \u201chi\u201c\\"})"},
      {"SetAllyName", {Value("Tiger{s}")}, R"({"func":5017,"Name":"Tiger\uff5bs\uff5d"})"},
      {"SetAllyNotice", {Value("ok")}, R"({"func":5017,"Notice":"ok"})"},
      {"RequestKickAllyMember", {Value(9)}, R"({"func":5019,"memberUID":9})"},
      {"SendAllyMessage", {Value("hi")}, R"({"func":5021,"strContext":"hi"})"},
      {"RequestCreateAlly",
       {Value("Tiger"), Value(""), Value(3)},
       R"({"func":5022,"strName":"Tiger","strNotice":"","flag":3})"},
      {"RequestLeaveAlly", {}, R"({"func":5023})"},
      {"RequestAllyBossDamageReward", {Value(0)}, R"({"func":5025,"damage":0})"},
      {"RequestAllyBossKillReward", {Value(2)}, R"({"func":5027,"bossId":2})"},
      {"RequestAppointAllyOffice", {Value(9), Value(4)}, R"({"func":5029,"memberUID":9,"zuoGuan":4})"},
      {"RequestAllyCityRecall", {}, R"({"func":5031})"},
      {"RequestAllyLeaderTakeover", {}, R"({"func":5032})"},
      {"RequestAllyCard", {Value(4)}, R"({"func":4030,"allyUID":4})"},
      {"RequestAllyQuestRefresh", {}, R"({"func":1409})"},
  };
  for (const auto& c : cases) {
    host.calls.clear();
    // The arguments are given in the operation's order, which the row's text must show under the
    // right member names; swapped ids would fail here.
    pn.Call(c.op, c.args);
    // Text members: the sent form once decoded (the encoder's escapes aside).
    EXPECT_EQ(net::JsonCodec::Decode(LastWithoutR()).DebugString(), net::JsonCodec::Decode(c.text).DebugString())
        << c.op;
    EXPECT_TRUE(host.Called("ShowWaiting 10 content")) << c.op;
  }
}

// The entry that asks for the alliance names the tab it opens on (the bag's use 1, the quest's boss 255); the main
// panel's first opening reads it once, and a later plain entry opens on the members.
TEST_F(AllianceProtocolTest, TheMainPanelOpensOnTheTabItsEntryChoseOnce) {
  for (int tab : {1, 255, 0}) {
    // A cached panel would be refreshed instead of opened, and arguments left from the round
    // before would spoil the count of one below.
    host.cached.clear();
    host.delayedArgs.clear();
    global.SetInt(ak::store::AllyStartTab, tab);
    pn.Call("RequestMyAlly");
    Reply(Page({7}, 0, true));
    // The recorded call reads the same for all three tabs, so the tab itself has to be taken from
    // the delayed arguments.
    ASSERT_TRUE(host.Called("PanelAllyMain.ShowTab/1 after 0.00")) << tab;
    ASSERT_EQ(host.delayedArgs.size(), 1u) << tab;
    EXPECT_EQ(host.delayedArgs[0][0].ToInt64().value_or(-1), tab);
    // The choice is used up by the opening: it is back at 0, and the default of -1 would show if
    // the entry had been removed instead.
    EXPECT_EQ(global.GetInt(ak::store::AllyStartTab, -1), 0) << tab;
  }
}

TEST_F(AllianceProtocolTest, MemberPagesGatherIntoOneGroupAndTheMainPanelOpensOnce) {
  pn.Call("RequestMyAlly");
  // No page here carries the alliance until the last, so the first two only add to the group and
  // must not open the panel.
  Reply(Page({1, 2}, 1, false));
  Reply(Page({7, 3}, 1, false));
  EXPECT_EQ(host.Count("Show PanelAllyMain z=-200"), 0);
  Reply(Page({4}, 0, true));
  EXPECT_EQ(host.Count("Show PanelAllyMain z=-200"), 1);
  EXPECT_TRUE(host.Called("PanelAllyMain.SetData/2"));
  auto members = pn.StoredGroup(ak::store::MyAllyMembers);
  ASSERT_TRUE(members);
  std::vector<int> uids;
  for (const auto& m : members->mDatas) uids.push_back(m->GetInt("memberPlayerId", 0));
  // Members stay in the order in which their pages arrived, with no sorting by id: 1, 2, then 7,
  // 3, then 4.
  EXPECT_EQ(uids, (std::vector<int>{1, 2, 7, 3, 4}));
  // The own member came in the middle page, so it has to be found in the gathered group and not
  // just in the last page.
  EXPECT_EQ(pn.StoredRecord(ak::store::MyAllyMember)->GetInt("memberPlayerId", 0), 7);
  EXPECT_EQ(pn.StoredRecord(ak::store::MyAlly)->GetString("Name", ""), "Tigers");
  // A second request starts a fresh gathering; a list without the player keeps the stored own record.
  pn.Call("RequestMyAlly");
  host.cached.insert(std::string(ak::panel::PanelAllyMain));
  Reply(Page({5}, 0, true));
  // One member, not six: the second request dropped the five gathered before.
  EXPECT_EQ(pn.StoredGroup(ak::store::MyAllyMembers)->Count(), 1);
  EXPECT_EQ(pn.StoredRecord(ak::store::MyAllyMember)->GetInt("memberPlayerId", 0), 7);
  EXPECT_TRUE(host.Called("PanelAllyMain.Refresh/0")) << "a cached panel is refreshed, not opened again";
  // The record of calls is not cleared in this test, so the count of 1 covers both answers.
  EXPECT_EQ(host.Count("Show PanelAllyMain z=-200"), 1);
}

TEST_F(AllianceProtocolTest, GatheringStopsAtTenPages) {
  pn.Call("RequestMyAlly");
  // Twelve pages of one member each and a closing page make 13, of which the first ten are kept;
  // the limit stops a server that keeps announcing more.
  for (int page = 0; page < 12; ++page) Reply(Page({page + 10}, 1, false));
  Reply(Page({99}, 0, true));
  EXPECT_EQ(pn.StoredGroup(ak::store::MyAllyMembers)->Count(), 10);
}

TEST_F(AllianceProtocolTest, AReplyWithoutAllyKeepsTheStoreAndOpensNothing) {
  // Sent without a request before it: a player with no alliance gets an empty list and no Ally,
  // and the wait must still end.
  Reply(Page({}, 0, false));
  EXPECT_FALSE(pn.StoredRecord(ak::store::MyAlly));
  EXPECT_FALSE(host.Called("Show PanelAllyMain z=-200"));
  EXPECT_TRUE(host.Called("CloseWaiting player"));
}

TEST_F(AllianceProtocolTest, TheKickRemovesTheNamedMembersRow) {
  pn.Call("RequestMyAlly");
  Reply(Page({7, 8, 9}, 0, true));
  host.shown.insert(std::string(ak::panel::PanelAllyMain));
  // Another member was clicked last; the reply names 9.
  global.SetObject(ak::store::SelectedAllyMember, Value(pn.StoredGroup(ak::store::MyAllyMembers)->GetChild(1)));
  Reply(R"({"func":5000,"subFunc":5020,"memberUID":9})");
  EXPECT_TRUE(host.Called("PanelAllyMain.RemoveMemberRow/1"));
  // Clears the first removal from the record, or the check for the unknown member 44 would find
  // it.
  host.calls.clear();
  Reply(R"({"func":5000,"subFunc":5020,"memberUID":44})");
  EXPECT_FALSE(host.Called("PanelAllyMain.RemoveMemberRow/1")) << "an unknown member removes no row";
}

TEST_F(AllianceProtocolTest, AnswersAddTheAcceptedMemberOnly) {
  host.cached.insert(std::string(ak::panel::PanelAllyMain));
  // A refusal still brings the alliance's current data, which is merged into the registered record
  // 1,50 although no member is added.
  Reply(R"({"func":5000,"subFunc":5016,"UID":9,"accept":0,"clearList":0,"Ally":{"RPCNetID":"1,50","memberCount":1}})");
  EXPECT_FALSE(host.Called("PanelAllyMain.AddMember/1"));
  EXPECT_EQ(net::DynNetObject::FindRegistered("1,50")->GetInt("memberCount", 0), 1);
  Reply(R"({"func":5000,"subFunc":5016,"UID":9,"accept":1,"clearList":0,"Ally":{"RPCNetID":"1,50","memberCount":2},)"
        R"("AllyMember":{"RPCNetID":"1,109","memberPlayerId":9}})");
  EXPECT_TRUE(host.Called("PanelAllyMain.AddMember/1"));
}

TEST_F(AllianceProtocolTest, RepliesReachTheirPanels) {
  struct Case {
    const char* reply;
    std::vector<std::string> shown;
    const char* call;
  };
  // Each row checks a single call, so the list reply appears twice, once for each of its two
  // effects. The shown column names the panel that must be open for the call to happen; where it
  // is empty, the reply has to work with nothing shown.
  const Case cases[] = {
      {R"({"func":5000,"subFunc":5006,"AllyLogs":[]})", {}, "PanelAllyLogs.SetData/1"},
      {R"({"func":5000,"subFunc":5010,"AllyApplicants":[]})",
       {"PanelAllyApplications"},
       "PanelAllyApplications.SetData/2"},
      {R"({"func":5000,"subFunc":5014,"done":1,"Allys":[]})", {}, "PanelAllyList.SetData/2"},
      {R"({"func":5000,"subFunc":5014,"done":1,"Allys":[]})", {}, "MainCityPanel.NoteSubPanel/1"},
      {R"({"func":5000,"subFunc":5024})", {}, "MainCityPanel.ReturnToMainScreen/0"},
      {R"({"func":5000,"subFunc":5026,"itemIds":[1],"itemCounts":[5]})", {}, "PanelGetRewardsShow.SetData/2"},
      {R"({"func":5000,"subFunc":5028,"itemIds":[1],"itemCounts":[5]})", {}, "PanelGetRewardsShow.SetData/2"},
      {R"({"func":1400,"subFunc":1410,"newIdLst":[7001]})",
       {"PanelAllyQuest"},
       "PanelAllyQuest.PanelAllyQuest.ShowQuests/1"},
      {R"({"func":5000,"subFunc":5033,"Ally":{"RPCNetID":"1,50"}})", {"PanelAllyMain"}, "PanelAllyMain.OnLeaderName/1"},
  };
  for (const auto& c : cases) {
    // Calls and panel states are reset for each row, so no row passes on what an earlier one left
    // behind.
    host.calls.clear();
    host.shown.clear();
    host.cached.clear();
    for (const auto& s : c.shown) host.shown.insert(s);
    Reply(c.reply);
    EXPECT_TRUE(host.Called(c.call)) << c.reply;
  }
}

}  // namespace
