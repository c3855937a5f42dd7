// The country-war family: exact request texts, the records the replies merge, the field opened fresh for each
// entry and told each change only while it is open, and the war's end closing a fight that is being watched.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "game/protocol/CountryWarProtocol.h"
#include "game/protocol/ProcessNetwork.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;

class CountryWarProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterCountryWarProtocol(pn);
  }
  static std::string Actor(int uid, int state) {
    return R"({"RPCNetID":"0,)" + std::to_string(700 + uid) + R"(","uid":)" + std::to_string(uid) +
           R"(,"actorState":)" + std::to_string(state) + R"(,"PRCMask":"5"})";
  }
  void OpenField() { host.shown.insert("PanelCountryWarField"); }
};

TEST_F(CountryWarProtocolTest, RequestsCarryTheirMembersInOrder) {
  Value ids = Value::MakeList();
  for (const Value& v : {Value(1003), Value(0), Value(1005), Value("x\",\"y")}) ids.AsList().push_back(v);
  const struct {
    const char* op;
    std::vector<Value> args;
    const char* text;
  } cases[] = {
      // Zero and what is no id stay out of the joined text.
      {"RequestCountryWarJoin", {ids}, R"({"func":3281,"partners":"1003,1005"})"},
      {"RequestCountryWarLine", {Value(3)}, R"({"func":3283,"line":3})"},
      {"RequestCountryWarReborn", {}, R"({"func":3285})"},
      {"RequestCountryWarEnter", {}, R"({"func":3287})"},
      {"RequestCountryWarLeave", {}, R"({"func":3289})"},
      {"RequestCountryWarReturn", {}, R"({"func":3292})"},
  };
  for (const auto& c : cases) {
    host.calls.clear();
    pn.Call(c.op, c.args);
    EXPECT_EQ(LastWithoutR(), c.text) << c.op;
    EXPECT_TRUE(host.Called("ShowWaiting 10 content")) << c.op;
    // Leaving closes the field, kept.
    EXPECT_EQ(host.Called("Close PanelCountryWarField"), std::string_view(c.op) == "RequestCountryWarLeave") << c.op;
  }
}

TEST_F(CountryWarProtocolTest, RepliesMergeTheirRecordsAndTellOnlyAnOpenField) {
  struct Case {
    int subFunc;
    std::vector<std::string> calls;  // with the field open
  } cases[] = {
      {3282, {"PanelCountryWarField.BeginLineChoice/0"}},
      {3284, {"PanelCountryWarField.OnActorMoved/1"}},
      {3286, {"PanelCountryWarField.MergeActor/1", "PanelCountryWarField.ResetReviveCountdown/0"}},
  };
  for (const Case& c : cases) {
    for (bool open : {false, true}) {
      host.calls.clear();
      host.shown.clear();
      if (open) OpenField();
      Reply(R"({"func":3280,"subFunc":)" + std::to_string(c.subFunc) + R"(,"CountryWarActor":)" + Actor(c.subFunc, 1) +
            "}");
      EXPECT_TRUE(host.Called("CloseWaiting player")) << c.subFunc;
      EXPECT_TRUE(net::DynNetObject::FindRegistered("0," + std::to_string(700 + c.subFunc))) << c.subFunc;
      for (const std::string& call : c.calls) EXPECT_EQ(host.Count(call), open ? 1 : 0) << c.subFunc << " " << call;
      // Without its record only the waiting panel closes.
      host.calls.clear();
      Reply(R"({"func":3280,"subFunc":)" + std::to_string(c.subFunc) + "}");
      EXPECT_TRUE(host.Called("CloseWaiting player"));
      for (const std::string& call : c.calls) EXPECT_EQ(host.Count(call), 0) << c.subFunc << " " << call;
    }
  }
  // A later record of the same actor changes the object the field already holds.
  Reply(R"({"func":3280,"subFunc":3284,"CountryWarActor":)" + Actor(1, 2) + "}");
  auto first = net::DynNetObject::FindRegistered("0,701");
  ASSERT_TRUE(first);
  Reply(R"({"func":3280,"subFunc":3284,"CountryWarActor":)" + Actor(1, 10) + "}");
  EXPECT_EQ(net::DynNetObject::FindRegistered("0,701").get(), first.get());
  EXPECT_EQ(first->GetInt("actorState", 0), 10);
  // The answer to 3292 has no handler of its own; 3290 only closes the waiting panel.
  host.calls.clear();
  Reply(R"({"func":3280,"subFunc":3290})");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"CloseWaiting player"}));
}

TEST_F(CountryWarProtocolTest, EachEntryOpensAFreshFieldAndTheEndClosesAWatchedFight) {
  host.shown.insert("PanelCountryWarMenu");
  const std::string entry = R"({"func":3280,"subFunc":3288,"CountryWarActors":[)" + Actor(100000001, 0) + "," +
                            Actor(100000002, 0) + "," + Actor(5, 0) + "]}";
  Reply(entry);
  EXPECT_TRUE(host.Called("Close PanelCountryWarMenu"));
  EXPECT_TRUE(host.Called("Show PanelCountryWarField z=-500"));
  EXPECT_TRUE(host.Called("PanelCountryWarField.SetData/1"));
  EXPECT_FALSE(host.Called("Delete PanelCountryWarField"));
  // Entered again: the kept field goes first, so nothing of the last entry is drawn twice.
  host.calls.clear();
  Reply(entry);
  ASSERT_GE(host.calls.size(), 3u);
  EXPECT_TRUE(host.Called("Delete PanelCountryWarField"));
  EXPECT_TRUE(host.Called("Show PanelCountryWarField z=-500"));

  // The end without the field: nothing; during a fight: the scene and its loading panels close first.
  host.shown.clear();
  host.calls.clear();
  Reply(R"({"func":3280,"subFunc":3291,"win":1,"endType":1})");
  EXPECT_EQ(host.Count("PanelCountryWarField.OnWarEnd/2"), 0);
  OpenField();
  host.shown.insert("PanelBattleScene");
  host.cached.insert("PanelBattleLoadingPvp");
  Reply(R"({"func":3280,"subFunc":3291,"win":1,"endType":1})");
  EXPECT_TRUE(host.Called("Close PanelBattleScene"));
  EXPECT_TRUE(host.Called("Close PanelBattleLoadingPvp"));
  EXPECT_EQ(host.Count("PanelCountryWarField.OnWarEnd/2"), 1);
}

}  // namespace
