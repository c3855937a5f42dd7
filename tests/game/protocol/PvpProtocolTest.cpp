// The server-run fight and arena families: exact request texts, the resend of the last fight request, and what the
// replies open or leave alone.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "core/Json.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/PvpProtocol.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;

using prototest::Json;

// Drives the protocol object from both ends. Operations called by name are judged by the texts
// that the fixture collects in sent, and replies fed through Reply are judged by the calls the
// host records and by records kept in global. The host's shown and cached sets decide which panels
// a reply finds, so a test changes them between two equal replies. The one-argument Reply used
// here does not clear the call record, so a test that expects a call to be absent must mind what
// earlier replies left there.
class PvpProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    // The base step installs the recorder that fills sent and empties the record registry, so no
    // record of an earlier test is merged into this one's replies.
    ProtocolFixture::SetUp();
    game::protocol::RegisterPvpProtocol(pn);
  }
};

TEST_F(PvpProtocolTest, RequestsCarryTheirMembersInOrder) {
  struct Case {
    const char* op;
    std::vector<Value> args;
    const char* text;
  };
  // The eight numbers go in as a list but leave as one string joined with commas,
  // "1012,0,0,0,0,0,0,1", not as a JSON array.
  Value sweep = Value::MakeList();
  for (int v : {1012, 0, 0, 0, 0, 0, 0, 1}) sweep.AsList().push_back(Value(v));
  // Whole texts are compared, so the order of members counts as much as their values. Some members
  // have no argument behind them: srcUID and desUID are written as 0 by the sender itself.
  const Case cases[] = {
      {"RequestServerBattle", {Value(1), sweep}, R"({"func":3110,"battleType":1,"value":"1012,0,0,0,0,0,0,1"})"},
      {"SendPvpSpeed", {Value(2), Value(3)}, R"({"func":3108,"battleType":2,"x":3})"},
      {"SendPvpPause", {Value(3), Value(1)}, R"({"func":3109,"battleType":3,"isPause":1})"},
      {"SendPvpAuto", {Value(0), Value(1)}, R"({"func":3107,"battleType":0,"isAuto":1,"srcUID":0,"desUID":0})"},
      {"SendPvpUltimate", {Value(0), Value(4)}, R"({"func":3105,"battleType":0,"order":4,"srcUID":0,"desUID":0})"},
      {"SendPvpSkip", {Value(2)}, R"({"func":3118,"battleType":2})"},
      {"RequestPvpBattleEnd", {Value(2)}, R"({"func":3116,"battleType":2,"srcUID":0,"desUID":0})"},
      {"RequestPvpQuit", {Value(13)}, R"({"func":3112,"battleType":13,"srcUID":0,"desUID":0})"},
      {"RequestArenaList", {Value(1)}, R"({"func":3201,"refresh":1})"},
      {"RequestArenaWorship", {Value(0)}, R"({"func":3203,"rank":0})"},
      {"RequestArenaTopList", {Value(50)}, R"({"func":3205,"top":50})"},
      {"RequestArenaRankReward", {Value(3000)}, R"({"func":3209,"rank":3000})"},
      {"RequestArenaHistory", {}, R"({"func":3211,"p":0})"},
      {"RequestPlayerDetail", {Value(77)}, R"({"func":4,"targetId":77})"},
  };
  // sent is not cleared between cases. An operation that sent nothing would be compared with the
  // previous case's text and still fail, because each case has its own func.
  for (const Case& c : cases) {
    pn.Call(c.op, c.args);
    EXPECT_EQ(LastWithoutR(), c.text) << c.op;
  }
  // The declaration: the reserved characters replaced, the rest escaped as JSON text; the server reads it back.
  pn.Call("RequestArenaDeclaration", {Value(std::string("a,b:{c}[d]\"e\\f"))});
  // Parsing undoes the JSON escaping, so what remains is the replacement alone. Both kinds of
  // bracket become round ones, the quote becomes a curly one, and the backslash comes back as a
  // single character.
  Value sentDeclaration = core::ParseJson(sent.back()).value();
  EXPECT_EQ(sentDeclaration.AsMap().Get("msg")->AsString(), "a，b：(c)(d)“e\\f");
}

TEST_F(PvpProtocolTest, TheLastFightRequestIsResentByteForByte) {
  // The two requests differ in their list, 1001 against 1002, so a resend of the first one could
  // not pass for the last.
  Value first = Value::MakeList(), second = Value::MakeList();
  first.AsList().push_back(Value(1001));
  second.AsList().push_back(Value(1002));
  pn.Call("RequestServerBattle", {Value(2), first});
  pn.Call("RequestServerBattle", {Value(2), second});
  // A copy is taken before the resend, because sent.back() names a different element once another
  // text is appended.
  const std::string last = sent.back();
  pn.Call("ResendServerBattleRequest");
  ASSERT_EQ(sent.size(), 3u);
  // The raw texts are compared with their "r" left in, so a resend that took a new running number
  // would fail here.
  EXPECT_EQ(sent.back(), last);
}

TEST_F(PvpProtocolTest, RepliesReachTheSceneAndTheArenaOnlyWhenTheyAreThere) {
  // An acknowledgement of a fight request only closes the waiting panel.
  Reply(R"({"func":3100,"subFunc":3111,"ret":0,"srcUID":5,"desUID":0,"timeout":0,"battleType":2})");
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  // This reply has a timeout of 0 and battle type 2; the duel's waiting popup must stay closed for
  // it.
  EXPECT_FALSE(host.Called("Show PopupDuelWaiting z=-5"));
  // A result without "resultInfo", or without the scene, reaches nothing.
  host.calls.clear();
  // The first reply lacks the result and the second has it while PanelBattle is not shown, so each
  // condition is tried alone.
  Reply(R"({"func":3100,"subFunc":3104,"ret":0})");
  Reply(R"({"func":3100,"subFunc":3104,"ret":0,"resultInfo":{"pvpLost":0}})");
  // The search looks for the member's name anywhere in a recorded call, so a hand-over to another
  // panel or with another argument count is caught too.
  for (const auto& call : host.calls) EXPECT_EQ(call.find("OnPvpResult"), std::string::npos) << call;
  // With the scene shown the result is handed over.
  host.shown.insert("PanelBattle");
  // The text is the same as the one before; only the shown set has changed.
  Reply(R"({"func":3100,"subFunc":3104,"ret":0,"resultInfo":{"pvpLost":0}})");
  EXPECT_TRUE(host.Called("PanelBattle.OnPvpResult/1"));
  // The arena's list reaches the arena only while it is cached.
  host.calls.clear();
  Reply(R"({"func":3200,"subFunc":3202,"ret":0,"NetGroup":[]})");
  EXPECT_FALSE(host.Called("PanelArena.SetData/1"));
  // Being cached is enough here: the arena is never put into the shown set.
  host.cached.insert("PanelArena");
  Reply(R"({"func":3200,"subFunc":3202,"ret":0,"NetGroup":[]})");
  EXPECT_TRUE(host.Called("PanelArena.SetData/1"));
  Reply(R"({"func":3200,"subFunc":3216,"ret":0})");
  // The host notes a delayed call at once, with the first four characters of its delay, so nothing
  // here waits for half a second.
  EXPECT_TRUE(host.Called("PanelArena.Refresh/0 after 0.50"));
}

TEST_F(PvpProtocolTest, ResendSetLeavesOutDuelsAllianceAndCountryWars) {
  // The loop covers types 0 to 14 and expects exactly 0, 5 and 12 to be left out; 4 is in the set,
  // for example, and 5 is not.
  for (int t = 0; t <= 14; ++t) EXPECT_EQ(game::protocol::pvp::InResendSet(t), t != 0 && t != 5 && t != 12) << t;
  // A value far outside the tested types must be refused too, so the check cannot be just a list
  // of exclusions.
  EXPECT_FALSE(game::protocol::pvp::InResendSet(255));
}

}  // namespace

namespace {

TEST_F(PvpProtocolTest, ADuelInvitationIsTakenOnlyByThePlayerItNames) {
  // The account's UID of 5 is what the replies' desUID is measured against.
  global.SetObject(game::protocol::store::AccountRecord,
                   Value(core::MakeRef<net::DynNetObject>(Json(R"({"RPCNetID":"1,5","UID":5})"))));
  Value friends = Value::MakeMap();
  auto inviter = core::MakeRef<net::DynNetObject>(Json(R"({"RPCNetID":"3,7","nickName":"Seven","PvpTimeout":0})"));
  // The friend is stored under the integer key 7, the inviter's srcUID. The map and the local
  // reference share one record, so the test reads through inviter what the handler writes.
  friends.AsMap().Set(int64_t{7}, Value(inviter));
  global.SetObject(game::protocol::store::FriendMap, friends);
  // Another player's pair: no tip, the friend's invitation untouched.
  Reply(R"({"func":3100,"subFunc":3111,"ret":0,"srcUID":7,"desUID":9,"timeout":1800000000,"battleType":0})");
  // rfind with position 0 matches only at the start of the call, so the result is 0 exactly when
  // the call begins with TopTips.
  for (const auto& call : host.calls) EXPECT_NE(call.rfind("TopTips", 0), 0u) << call;
  EXPECT_EQ(inviter->GetInt("PvpTimeout", -1), 0);
  // This player's invitation: the tip and the time-out on the friend.
  Reply(R"({"func":3100,"subFunc":3111,"ret":0,"srcUID":7,"desUID":5,"timeout":1800000000,"battleType":0})");
  // Only desUID changed, from 9 to 5, and now the reply's timeout replaces the friend's 0.
  EXPECT_EQ(inviter->GetInt("PvpTimeout", -1), 1800000000);
}

}  // namespace

namespace {

// Both line-ups chosen: each side keeps its opponent for the scene's right plate.
TEST_F(PvpProtocolTest, TheAgreedDuelKeepsEachViewersOpponentForTheRightPlate) {
  // One text serves both viewers: the members ending in L belong to srcUID 5 and those ending in R
  // to desUID 7.
  const char* both = R"({"func":3100,"subFunc":3120,"ret":0,"srcUID":5,"desUID":7,"srcDone":1,"desDone":1,)"
                     R"("timeout":0,"nameL":"Five","nameR":"Seven","lvL":12,"lvR":34,"appearanceL":1003,)"
                     R"("appearanceR":1021})";
  struct Case {
    int own;
    const char* name;
    int level, appearance;
  } cases[] = {{5, "Seven", 34, 1021}, {7, "Five", 12, 1003}};
  // Both passes share one global, so the second also proves that the kept opponent is replaced:
  // viewer 5 leaves "Seven" at level 34, and viewer 7 must then find "Five" at level 12.
  for (const auto& c : cases) {
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(Json(R"({"RPCNetID":"1,)" + std::to_string(c.own) +
                                                                 R"(","UID":)" + std::to_string(c.own) + "}"))));
    Reply(both);
    auto* record = net::AsRecord(global.GetObject(game::protocol::pvp::duelBannerRecord, Value()));
    ASSERT_NE(record, nullptr) << c.own;
    EXPECT_EQ(record->GetString("nickName", ""), c.name);
    EXPECT_EQ(record->GetInt("level", 0), c.level);
    EXPECT_EQ(record->GetInt("appearance", 0), c.appearance);
  }
}

}  // namespace
