// The command envelope and the reply dispatch table.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "core/Log.h"
#include "core/Random.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;

using prototest::Json;

// Tests both directions of the command channel: the JSON text built for requests, and the way a
// decoded reply is routed to its handler by func and subFunc. Requests are checked as text where
// member order matters and decoded again where the content matters. Replies go through
// CB_Dispatch, and the recording host shows which panels, messages and battle steps follow and in
// what order. Operations called by name are covered too, with their argument checks. Calls and
// sent messages pile up in the fixture, so loops over cases clear the recorded calls before each
// reply.
class ProtocolTest : public prototest::ProtocolFixture<> {};

TEST_F(ProtocolTest, EnvelopeMembersInOrderWithoutSpaces) {
  std::string empty = pn.MakeFuncJsonEmpty(1203);
  Value decoded = Json(empty);
  ASSERT_TRUE(decoded.IsMap()) << empty;
  EXPECT_EQ(decoded.AsMap().size(), 2u);
  EXPECT_EQ(empty.find(' '), std::string::npos);
  // Decoding would hide the order of the members, so the start of the raw text is compared; the
  // text after "r": is random and is left open.
  EXPECT_EQ(empty.rfind("{\"func\":1203,\"r\":", 0), 0u) << empty;

  std::string sub = pn.MakeSubFuncJson(3400, 3414, {{"page", Value(2)}, {"name", Value("x")}});
  EXPECT_EQ(sub.rfind("{\"func\":3400,\"subFunc\":3414,\"r\":", 0), 0u) << sub;
  // The payload follows the envelope in the order it was given, page before name, and ends the
  // object.
  EXPECT_NE(sub.find(",\"page\":2,\"name\":\"x\"}"), std::string::npos) << sub;
}

TEST_F(ProtocolTest, RandomIsFromOneBelowOneHundredMillionAndNewEachTime) {
  core::Random seeded(7);
  // Makes the seeded generator the default while the scope lives, so the 200 draws are the same in
  // each run.
  core::Random::ScopedDefault scope(seeded);
  std::set<int32_t> seen;
  for (int i = 0; i < 200; ++i) {
    int32_t r = ProcessNetwork::IntMember(Json(pn.MakeFuncJsonEmpty(1)), "r");
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 99999999);
    seen.insert(r);
  }
  // Up to nine repeats are allowed; with almost a hundred million possible values, a working
  // generator stays far below that in 200 draws.
  EXPECT_GT(seen.size(), 190u);
}

TEST_F(ProtocolTest, TypedTextCannotAddOrChangeMembers) {
  // The first text tries to close its string and add two members. The others try a trailing
  // backslash, control characters, a quote with a brace, and multi-byte UTF-8.
  const char* texts[] = {R"(a","ret":1,"x":")", "back\\", "line\nbreak\ttab\x01", "quote\"}",
                         "\xE4\xB8\xAD\xE6\x96\x87"};
  for (const char* text : texts) {
    std::string json = pn.MakeFuncJson(5018, {{"notice", Value(text)}});
    Value decoded = Json(json);
    ASSERT_TRUE(decoded.IsMap()) << json;
    // The three members are func, r and notice; a fourth would mean that the text had broken out
    // of its string.
    EXPECT_EQ(decoded.AsMap().size(), 3u) << json;
    EXPECT_EQ(ProcessNetwork::IntMember(decoded, "func"), 5018);
  }
  // Members of the envelope itself cannot be replaced by a payload.
  core::LogSink::Capture capture;
  Value decoded = Json(pn.MakeFuncJson(7, {{"r", Value(5)}, {"func", Value(8)}}));
  EXPECT_EQ(ProcessNetwork::IntMember(decoded, "func"), 7);
  // Both payload members clash with the envelope and are dropped, which leaves func and r alone.
  EXPECT_EQ(decoded.AsMap().size(), 2u);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "payload member r"));
}

TEST_F(ProtocolTest, GiftCodeIsTrimmedAndFullWidthReplaced) {
  // The expected text is split before the b because b is a hex digit and would otherwise be read
  // as part of the escape in front of it.
  EXPECT_EQ(ProcessNetwork::SafeJsonText("  a,b  "),
            "a\xEF\xBC\x8C"
            "b");
  // Each of the eight ASCII characters becomes one three-byte character, in the same order.
  EXPECT_EQ(ProcessNetwork::SafeJsonText("{}'\"[]()"),
            "\xEF\xBD\x9B\xEF\xBD\x9D\xE2\x80\x98\xE2\x80\x9C\xEF\xBC\xBB\xEF\xBC\xBD\xEF\xBC\x88\xEF\xBC\x89");
  pn.SendGiftCode("  a,b ");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(host.Called("ShowWaiting 10 content"));
  Value decoded = Json(sent[0]);
  EXPECT_EQ(ProcessNetwork::IntMember(decoded, "func"), 88889);
  // The encoder writes the full-width comma as a \u escape, which the dialect's decoder keeps as an entity.
  EXPECT_EQ(decoded.AsMap().Get("SN")->AsString(), "a&#xff0c;b") << sent[0];
  // The gift-code pop-up sends it by name.
  pn.Call("SendGiftCode", {Value("XYZ")});
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Json(sent[1]).AsMap().Get("SN")->AsString(), "XYZ");
}

TEST_F(ProtocolTest, DispatchTable) {
  std::vector<std::string> handled;
  // The handlers only note a word, so the list shows which one ran and that it ran once.
  pn.RegisterSubFunc(3400, 3402, "CB_ShowReward", [&](const Value&) { handled.push_back("reward"); });
  pn.RegisterSubFunc(1000, 1002, "CB_ShopList", [&](const Value&) { handled.push_back("shop"); });
  struct Case {
    const char* json;
    const char* handledAs;  // nullptr: no handler
    const char* familyLog;  // the family's own log line, or nullptr
  };
  const Case cases[] = {
      {R"({"func":3400,"subFunc":3402})", "reward", nullptr},  // this family logs nothing
      {R"({"func":1000,"subFunc":1002})", "shop", "CB_ShopSystem:1002"},
      {R"({"func":1000,"subFunc":1003})", nullptr, "CB_ShopSystem:1003"},
      {R"({"func":6})", nullptr, nullptr},       // known, its feature has not registered yet
      {R"({"func":424242})", nullptr, nullptr},  // unknown
      {R"({"subFunc":1002})", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    handled.clear();
    host.calls.clear();
    core::LogSink::Capture capture;
    pn.CB_Dispatch(Json(c.json));
    // The general log line is written for each of these replies, even for the one that has no func
    // member.
    EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "func=")) << c.json;
    if (c.familyLog) {
      EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, c.familyLog)) << c.json;
    }
    if (c.handledAs) {
      EXPECT_EQ(handled, std::vector<std::string>{c.handledAs}) << c.json;
      // Closing the waiting panel is left to the handler. The ones registered here do not close
      // it, so a recorded call would have come from the dispatcher.
      EXPECT_FALSE(host.Called("CloseWaiting player")) << c.json;
    } else {
      EXPECT_TRUE(handled.empty()) << c.json;
      // A reply nobody handles must not leave the waiting panel to its time-out (a forced disconnect).
      EXPECT_TRUE(host.Called("CloseWaiting player")) << c.json;
      EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "no handler")) << c.json;
    }
  }
  // These two are present without being registered in this test. Number 6 is known to the dispatch
  // table, but that alone does not count as having a handler.
  EXPECT_TRUE(pn.HasHandler(1));
  EXPECT_TRUE(pn.HasHandler(88888, 88891));
  EXPECT_FALSE(pn.HasHandler(6));
}

TEST_F(ProtocolTest, ServerMessages) {
  struct Case {
    const char* json;
    std::vector<std::string> calls;
  };
  // msgType picks the form: 0 a tip, 1 a top tip, 2 a box. Type 3 shows nothing but still obeys
  // hideWaitting, and an empty text shows nothing either.
  const Case cases[] = {
      {R"({"func":3,"msg":"hi","msgType":0})", {"Tips hi"}},
      {R"({"func":3,"msg":"hi","msgType":1})", {"TopTips hi"}},
      {R"({"func":3,"msg":"hi","msgType":2,"hideWaitting":1})", {"CloseWaiting player", "Box hi"}},
      {R"({"func":3,"msg":"hi","msgType":3,"hideWaitting":1})", {"CloseWaiting player"}},
      {R"({"func":3,"msg":"","msgType":0})", {}},
  };
  for (const auto& c : cases) {
    host.calls.clear();
    pn.CB_Dispatch(Json(c.json));
    EXPECT_EQ(host.calls, c.calls) << c.json;
  }
}

TEST_F(ProtocolTest, PlayerDetailChoosesThePanelAndStoresTheLists) {
  const char* reply =
      R"({"func":5,"player":{"RPCNetID":"2,9","ClassID":1,"name":"x"},"teams":[{"RPCNetID":"2,10"}],"partnerIds":[1,2],"partnerShengXins":["a"]})";
  struct Case {
    std::set<std::string, std::less<>> shown;
    const char* call;
  };
  // The order of precedence shows in the pairs: the ranking panel wins over the alliance panel,
  // and an open chat panel turns the alliance view back into the full detail panel.
  const Case cases[] = {
      {{"PanelRanking", "PanelAllyMain"}, "PopupInfoCard.SetData/2"},
      {{}, "PanelPlayerDetail.SetData/2"},
      {{"PanelAllyMain", "PanelChat"}, "PanelPlayerDetail.SetData/2"},
      {{"PanelAllyMain"}, "PanelPlayerInfo.SetDataInAlliance/2"},
  };
  for (const auto& c : cases) {
    host.calls.clear();
    host.shown = c.shown;
    pn.CB_Dispatch(Json(reply));
    // The waiting panel is closed before anything else, and the chosen panel gets its data last;
    // calls in between are not fixed here.
    EXPECT_EQ(host.calls.front(), "CloseWaiting player");
    EXPECT_EQ(host.calls.back(), c.call);
  }
  auto record = pn.StoredRecord(game::protocol::store::OtherPlayerRecord);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->RPCNetID, "2,9");
  EXPECT_EQ(pn.StoredGroup(game::protocol::store::OtherPlayerTeams)->Count(), 1);
  EXPECT_TRUE(global.GetObject(game::protocol::store::OtherPlayerPartnerIds, Value()).IsList());
  // The default passed in is 1, so a null result proves that null was really stored for the list
  // holding a text.
  EXPECT_TRUE(global.GetObject(game::protocol::store::OtherPlayerPartnerStars, Value(1)).IsNull());  // not ints

  host.calls.clear();
  // Without a player the reply still closes the waiting panel, but no panel is given data.
  pn.CB_Dispatch(Json(R"({"func":5})"));
  EXPECT_EQ(host.calls, std::vector<std::string>{"CloseWaiting player"});
}

TEST_F(ProtocolTest, StageBattleStartAndResult) {
  // A count of 2 announces the lists rightActors0 and rightActors1. The second one is empty, and
  // the fight still starts because the first has a fighter. The panels are shown before the battle
  // is set up, and starting it comes last.
  pn.CB_Dispatch(Json(
      R"({"func":1101,"battleId":1001,"num":3,"leftActors":[{"RPCNetID":"5,1"}],"rightActorCount":2,"rightActors0":[{"RPCNetID":"6,1"}],"rightActors1":[]})"));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"CloseWaiting player", "Show PanelBattleLoading z=-5000",
                                                  "Show PanelBattle z=-5", "Show BattleServer z=-5",
                                                  "PanelBattle.SetupPveBattle/2", "BattleServer.StartBattle/3"}));
  EXPECT_EQ(global.GetInt(game::protocol::store::PveBattleNum, 0), 3);

  // A count far beyond the reply cannot make the handler loop.
  host.calls.clear();
  core::LogSink::Capture capture;
  pn.CB_Dispatch(Json(R"({"func":1101,"rightActorCount":2000000000})"));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "rightActorCount"));

  host.calls.clear();
  pn.CB_Dispatch(Json(R"({"func":1103,"resultInfo":{"RPCNetID":"7,1","star":3}})"));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"CloseWaiting player", "PanelBattle.OnPveResult/1",
                                                  "StopRoutines BattleServer"}));
  host.calls.clear();
  pn.CB_Dispatch(Json(R"({"func":1103})"));
  // Without resultInfo a tip takes the place of the battle panel's result call, and the battle
  // routines are stopped all the same.
  EXPECT_EQ(host.calls[1].rfind("Tips ", 0), 0u);
  EXPECT_EQ(host.calls.back(), "StopRoutines BattleServer");
}

TEST_F(ProtocolTest, PaymentOrder) {
  pn.CB_Dispatch(Json(R"({"func":88888,"subFunc":88891,"orderId":"o1","data":"receipt-1"})"));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"CloseWaiting player", "RemovePayRetry receipt-1"}));
  host.calls.clear();
  // The retry entry is removed by the receipt text in data, not by the order id, so an empty text
  // removes nothing.
  pn.CB_Dispatch(Json(R"({"func":88888,"subFunc":88891,"data":""})"));
  EXPECT_EQ(host.calls, std::vector<std::string>{"CloseWaiting player"});
}

TEST_F(ProtocolTest, OperationsByNameConvertTheirArgumentsByTheBindingRules) {
  std::vector<std::string> seen;
  // The returned number comes back from Call as a Value, so a count of 3 gives 6. The single
  // default belongs to the last parameter, flag.
  pn.RegisterOperation("Typed", [&](int32_t count, std::string name, bool flag) {
      seen.push_back(std::to_string(count) + name + (flag ? "+" : "-"));
      return count * 2;
    }).defaults = {Value(false)};
  pn.RegisterOperation("AnyValues", [&](engine::binding::Rest rest) {
    seen.push_back("untyped/" + std::to_string(rest.values.size()));
  });
  EXPECT_EQ(pn.Call("Typed", {Value(3), Value("a"), Value(true)}), Value(6));
  EXPECT_EQ(pn.Call("Typed", {Value(4), Value("b")}), Value(8)) << "the last parameter takes its default";
  {
    // A wrong kind or too few arguments: one logged error, and the operation does not run.
    core::LogSink::Capture log;
    // Kinds are not converted: the text "3" is no number, and 2.5 is not cut down to 2. With one
    // argument the name stays open, since only flag has a default.
    EXPECT_EQ(pn.Call("Typed", {Value("3"), Value("a")}), Value());
    EXPECT_EQ(pn.Call("Typed", {Value(2.5), Value("a")}), Value());
    EXPECT_EQ(pn.Call("Typed", {Value(1)}), Value());
    EXPECT_EQ(log.Count(core::LogLevel::Error), 3u);
  }
  // Rest takes the arguments as they come, and the null one counts as well, which makes three.
  EXPECT_EQ(pn.Call("AnyValues", {Value(1), Value("x"), Value()}), Value());
  EXPECT_EQ(seen, (std::vector<std::string>{"3a+", "4b-", "untyped/3"}));
  EXPECT_TRUE(host.calls.empty()) << "registered operations never fall through to the host";
}

}  // namespace

// A stage reply whose records the registry cannot take (no network ids) or without enemies starts no fight: the
// engine would report a lost fight at once.
TEST_F(ProtocolTest, StageReplyWithoutFightersStartsNoFight) {
  // In the first reply the left fighter has no RPCNetID; in the second the enemy count is 0.
  for (
      const char* reply :
      {R"({"func":1101,"battleId":1001,"num":3,"leftActors":[{"charId":1003}],"rightActorCount":1,"rightActors0":[{"RPCNetID":"6,1"}]})",
       R"({"func":1101,"battleId":1001,"num":3,"leftActors":[{"RPCNetID":"5,1"}],"rightActorCount":0})"}) {
    host.calls.clear();
    core::LogSink::Capture log;
    pn.CB_Dispatch(Json(reply));
    EXPECT_TRUE(log.Contains(core::LogLevel::Error, "the fight is not started")) << reply;
    EXPECT_TRUE(std::find(host.calls.begin(), host.calls.end(), "BattleServer.StartBattle/3") == host.calls.end())
        << reply;
    // The last step closes BattleServer again, so a refused fight does not leave it open.
    EXPECT_EQ(host.calls.back(), "Close BattleServer") << reply;
  }
}
