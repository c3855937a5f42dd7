// The activity senders' texts and the 3400 replies: each reaches the activities panel only while it is shown.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "game/activities/ActivityPanels.h"
#include "game/protocol/Activities.h"
#include "game/protocol/ItemCommands.h"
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

class ActivitiesProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  // The base fixture is set up first, since the commands are registered on its network object. The
  // expected texts below carry a bare R as the value of "r", which relies on the masking.
  void SetUp() override {
    ProtocolFixture::SetUp();
    MaskSentR();
    game::protocol::RegisterItemCommands(pn);
    game::protocol::RegisterActivityCommands(pn);
  }
};

TEST_F(ActivitiesProtocolTest, EverySenderWaitsAndWritesItsText) {
  struct Case {
    const char* op;
    std::vector<Value> args;
    std::string text;
  } cases[] = {
      {"SendActivityRewardClaim", {Value(3005), Value(1)}, R"({"func":3401,"r":R,"HuoDongId":3005,"HuoDongPos":1})"},
      {"SendActivityRequest3403", {}, R"({"func":3403,"r":R})"},
      {"RequestDailyDiscountCounts", {}, R"({"func":3404,"r":R})"},
      {"SendActivityClaimAll", {Value(12)}, R"({"func":3406,"r":R,"HuoDongType":12})"},
      {"RequestTargetRaceRanking", {}, R"({"func":3408,"r":R})"},
      {"SendTargetRaceTierClaim", {Value(3), Value(2)}, R"({"func":3410,"r":R,"DaBiaoType":3,"DaBiaoPos":2})"},
      // The same senders by the member names the templates call.
      {"_ywX2", {Value(3005), Value(0)}, R"({"func":3401,"r":R,"HuoDongId":3005,"HuoDongPos":0})"},
      {"_Zb6d", {}, R"({"func":3403,"r":R})"},
      {"_aBIP", {}, R"({"func":3404,"r":R})"},
      {"_g8pf", {Value(4)}, R"({"func":3406,"r":R,"HuoDongType":4})"},
      {"_b3vM", {}, R"({"func":3408,"r":R})"},
      {"_sCf2", {Value(1), Value(5)}, R"({"func":3410,"r":R,"DaBiaoType":1,"DaBiaoPos":5})"},
  };
  for (const Case& c : cases) {
    // Both records are emptied for each case; otherwise the count of one and the waiting call
    // could be met by an earlier sender.
    sent.clear();
    host.calls.clear();
    pn.Call(c.op, c.args);
    ASSERT_EQ(sent.size(), 1u) << c.op;
    EXPECT_EQ(sent[0], c.text) << c.op;
    EXPECT_TRUE(host.Called("ShowWaiting 10 content")) << c.op;
  }
}

TEST_F(ActivitiesProtocolTest, RepliesReachTheActivitiesPanelOnlyWhileShown) {
  const std::string counts = R"({"func":3400,"subFunc":3405,"MeiRiZheKouNums":[1,0,2,2],"isNewOpen":1})";
  EXPECT_EQ(Handle(counts), (std::vector<std::string>{"CloseWaiting player"}));
  host.shown.insert("PanelHuoDongSystem");
  // The same string is expected for a good list and for a broken one below, so it shows that the
  // panel is called, not which counts it receives.
  EXPECT_EQ(Handle(counts),
            (std::vector<std::string>{"CloseWaiting player", "PanelHuoDongSystem.ShowDailyDiscountCounts/2"}));
  // A broken list is logged and passed as empty; a missing flag reads as 0.
  EXPECT_EQ(Handle(R"({"func":3400,"subFunc":3405,"MeiRiZheKouNums":"x"})"),
            (std::vector<std::string>{"CloseWaiting player", "PanelHuoDongSystem.ShowDailyDiscountCounts/2"}));

  const auto ack = Handle(R"({"func":3400,"subFunc":3407,"reward_items":[2001],"reward_nums":[3]})");
  ASSERT_FALSE(ack.empty());
  // Hiding the button must come before the calls that show the reward, hence the check on the
  // first entry.
  EXPECT_EQ(ack[0], "PanelHuoDongSystem.HideClaimAll/0");
  host.shown.clear();
  const auto hidden = Handle(R"({"func":3400,"subFunc":3407,"reward_items":[2001],"reward_nums":[3]})");
  // Only the panel's own call has to be absent; other calls may still be made for the reward while
  // the panel is hidden.
  EXPECT_TRUE(std::find(hidden.begin(), hidden.end(), "PanelHuoDongSystem.HideClaimAll/0") == hidden.end());
  // The reward pop-up of a reply handed over by name: the single claim's.
  const Value reward = net::JsonCodec::Decode(R"({"reward_items":[2001],"reward_nums":[3]})");
  host.calls.clear();
  pn.Call("CB_ShowReward", {reward});
  const std::vector<std::string> popup = host.calls;
  // Without this, two empty call lists would compare equal and the loop below would prove nothing.
  ASSERT_FALSE(popup.empty());
  for (const char* name : {"CB_ActivityRewardPopup", "_lhmL"}) {
    host.calls.clear();
    pn.Call(name, {reward});
    EXPECT_EQ(host.calls, popup) << name;
  }
  // Replies of the family nobody handles reach no panel.
  host.shown.insert("PanelHuoDongSystem");
  // The panel is shown here, so its silence comes from the subFunc and not from visibility.
  for (const char* reply : {R"({"func":3400,"subFunc":3404})", R"({"func":3400,"subFunc":3411})"}) {
    for (const std::string& call : Handle(reply)) EXPECT_EQ(call.find("PanelHuoDongSystem"), std::string::npos) << call;
  }
}

TEST_F(ActivitiesProtocolTest, TheRaceRankingComesInChunksAndOpensItsPanel) {
  // The account's UID makes player 7 the own row, which the rank checks below depend on.
  global.SetObject(game::protocol::store::AccountRecord,
                   Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"UID":7})"))));
  // Builds one chunk's NetGroup text. For example, generals(5, 1, 2) gives ids "r,5001" and
  // "r,5002", partners 1 and 2, and race values 10 and 20. The factor 1000 keeps the ids of
  // different owners apart while the partner numbers stay below 1000.
  auto generals = [](int owner, int first, int count) {
    std::string group;
    for (int i = 0; i < count; ++i)
      group += (i ? "," : "") + std::string(R"({"RPCNetID":"r,)") + std::to_string(owner * 1000 + first + i) +
               R"(","ownerId":)" + std::to_string(owner) + R"(,"partnerId":)" + std::to_string(first + i) +
               R"(,"raceValue":)" + std::to_string(10 * (first + i)) + "}";
    return "[" + group + "]";
  };
  const std::string players =
      R"({"func":3400,"subFunc":3409,"finish":0,"dabiaoType":4,"MyGroup":[{"RPCNetID":"p,5","playerId":5},)"
      R"({"RPCNetID":"p,7","playerId":7},{"RPCNetID":"p,9","playerId":9}]})";
  // "finish" steers the sequence: 0 brings the players and starts a ranking, 1 adds generals, and
  // 2 adds the last ones and publishes the result. Nothing reaches the host before the 2.
  EXPECT_TRUE(Handle(players).empty()) << "the players alone change nothing";
  EXPECT_TRUE(Handle(R"({"func":3400,"subFunc":3409,"finish":1,"NetGroup":)" + generals(5, 1, 2) + "}").empty());
  const auto done =
      Handle(R"({"func":3400,"subFunc":3409,"finish":2,"myRank":12,"NetGroup":)" + generals(7, 3, 1) + "}");
  EXPECT_EQ(done, (std::vector<std::string>{"CloseWaiting player", "Show PanelDaBiao z=-350", "PanelDaBiao.SetData/2",
                                            "MainCityPanel.SetData/1"}));
  const Value list = pn.GetOwnObject("raceRanking");
  ASSERT_TRUE(list.IsList());
  ASSERT_EQ(list.AsList().size(), 3u);
  // A missing record or key gives an empty list, and an entry that is not a number becomes -1, so
  // bad data shows up as a mismatch.
  auto ints = [](const net::DynNetObject* p, std::string_view key) {
    std::vector<int32_t> out;
    const Value v = p ? p->GetObject(key, Value()) : Value();
    if (v.IsList())
      for (const Value& e : v.AsList()) out.push_back(static_cast<int32_t>(e.ToInt64().value_or(-1)));
    return out;
  };
  // Rows keep the order of MyGroup: players 5, 7 and 9.
  const auto* first = net::AsRecord(list.AsList()[0]);
  const auto* own = net::AsRecord(list.AsList()[1]);
  const auto* third = net::AsRecord(list.AsList()[2]);
  EXPECT_EQ(ints(first, "generalIds"), (std::vector<int32_t>{1, 2})) << "generals from the first chunk";
  EXPECT_EQ(ints(first, "generalValues"), (std::vector<int32_t>{10, 20}));
  EXPECT_EQ(ints(own, "generalIds"), (std::vector<int32_t>{3})) << "and from the last";
  EXPECT_TRUE(ints(third, "generalIds").empty());
  EXPECT_EQ(first->GetInt("rank", 0), 1);
  // Player 7 stands second in the list, but "myRank" 12 replaces the position; the other rows are
  // numbered 1 and 3 by their place.
  EXPECT_EQ(own->GetInt("rank", 0), 12) << "the own row keeps the server's place";
  EXPECT_EQ(third->GetInt("rank", 0), 3);
  // While the panel is shown it is given the ranking; a new ranking starts over.
  host.shown.insert("PanelDaBiao");
  // Sending the players again must drop the generals gathered before; the empty last chunk then
  // leaves player 5 with none.
  Handle(players);
  EXPECT_EQ(Handle(R"({"func":3400,"subFunc":3409,"finish":2,"NetGroup":[]})"),
            (std::vector<std::string>{"CloseWaiting player", "PanelDaBiao.SetData/2"}));
  EXPECT_TRUE(ints(net::AsRecord(pn.GetOwnObject("raceRanking").AsList()[0]), "generalIds").empty());
  // At most 300 generals are kept.
  Handle(players);
  // All 320 belong to player 5 and the closing chunk is empty, so the first row alone shows the
  // limit.
  Handle(R"({"func":3400,"subFunc":3409,"finish":1,"NetGroup":)" + generals(5, 1, 320) + "}");
  Handle(R"({"func":3400,"subFunc":3409,"finish":2,"NetGroup":[]})");
  EXPECT_EQ(ints(net::AsRecord(pn.GetOwnObject("raceRanking").AsList()[0]), "generalIds").size(), 300u);
}

TEST_F(ActivitiesProtocolTest, HuntRepliesNumberTheirRankingsAndReachTheHuntPanel) {
  // A rank page: page 1 (shown as 2) from "startPos" 7, numbered from 6; the top alliances from 1.
  const auto page =
      Handle(R"({"func":3400,"subFunc":3415,"startPos":7,"myRank":3,"myAllyRank":2,"sumRank":40,"sumAllyRank":9,)"
             R"("myZhengJuCount":5,"allyZhengJuCount":8,"HP":10,"MaxHP":0,)"
             R"("MyNetGroup":[{"RPCNetID":"9,1","uid":1},{"RPCNetID":"9,2","uid":2}],)"
             R"("AllyNetGroup":[{"RPCNetID":"9,3"}],"AllyTop3Rank":[{"RPCNetID":"9,4"},{"RPCNetID":"9,5"}]})");
  // The rank page arrives although this test has not yet put the panel in the shown set, unlike
  // the attack result further down.
  EXPECT_TRUE(std::find(page.begin(), page.end(), "PanelAllServerHunt.ShowRankPage/7") != page.end());
  // Collects the "rank" of each record in the map's order. A value that is not a record gives -1,
  // and a missing map gives an empty list.
  auto ranks = [&](std::string_view key) {
    std::vector<int> out;
    const Value map = pn.GetOwnObject(key);
    if (map.IsMap())
      for (const auto& [rank, record] : map.AsMap())
        out.push_back(net::AsRecord(record) ? net::AsRecord(record)->GetInt("rank", -1) : -1);
    return out;
  };
  EXPECT_EQ(ranks("huntPlayerRanks"), (std::vector<int>{6, 7}));
  // The alliance group is numbered from the same start as the players, while the top alliances
  // ignore "startPos".
  EXPECT_EQ(ranks("huntAllyRanks"), (std::vector<int>{6}));
  EXPECT_EQ(ranks("huntTopAllies"), (std::vector<int>{1, 2}));
  // The -1 is the fallback passed in, so getting it back means no maximum was stored.
  EXPECT_EQ(pn.GetOwnInt("huntMaxHP", -1), -1) << "a MaxHP of 0 keeps the stored health";

  // An attack's result numbers every group from 1 and reaches the panel only while it is shown.
  const std::string attack =
      R"({"func":3400,"subFunc":3416,"myRank":1,"MyNetGroup":[{"RPCNetID":"9,6"}],"AllyNetGroup":[],)"
      R"("AllyTop3Rank":[]})";
  auto calls = Handle(attack);
  EXPECT_TRUE(std::find(calls.begin(), calls.end(), "PanelAllServerHunt.ShowAttackResult/9") == calls.end());
  // The ranking is stored even while the panel is hidden, and it replaces the earlier 6 and 7
  // instead of adding to them.
  EXPECT_EQ(ranks("huntPlayerRanks"), (std::vector<int>{1}));
  host.shown.insert("PanelAllServerHunt");
  calls = Handle(attack);
  EXPECT_TRUE(std::find(calls.begin(), calls.end(), "PanelAllServerHunt.ShowAttackResult/9") != calls.end());

  // A tier claimed: the reward pop-up, then its pop-up closes (kept).
  calls = Handle(R"({"func":3400,"subFunc":3413,"result":0,"reward_items":[2001],"reward_nums":[1]})");
  EXPECT_TRUE(std::find(calls.begin(), calls.end(), "Close OneQuanMingRewardRow") != calls.end());
}

}  // namespace

namespace {

// Each day runs from one second after a multiple of 86400 up to and including the next multiple:
// 86400 seconds after the purchase is still day 1, 86401 is day 2. A purchase time of zero or
// below gives day 0, as does the very second of the purchase. The count is not capped at the
// plan's seven days, as the last case gives 8.
TEST(ActivityPages, ThePlanCountsDaysFromTheFirstSecondAfterItsPurchase) {
  struct Case {
    int64_t purchase, now;
    int32_t day;
  } cases[] = {{0, 100000, 0},
               {-5, 100000, 0},
               {1000, 1000, 0},
               {1000, 1001, 1},
               {1000, 1000 + 86400, 1},
               {1000, 1000 + 86401, 2},
               {1000, 1000 + 7 * 86400 + 1, 8}};
  for (const Case& c : cases)
    EXPECT_EQ(game::activities::DaysSincePurchase(c.purchase, c.now), c.day) << c.purchase << " " << c.now;
}

}  // namespace
