// The tournament's family: exact request texts, participants kept one a reply, the bets written into the account's
// lists (never grown), the odds padded to 32, the past winners, and what opens the entry panel.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "core/Json.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TourneyProtocol.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;
namespace tourney = game::protocol::tourney;

// Feeds the tournament's replies to the protocol object and checks what they leave behind: the
// participant map, odds and past winners among its own objects, the bets in the account's lists,
// and the calls made to the entry panel. Its Json and Reply take the place of the base's. Reply
// does not clear the call record, so a check that something was not called covers every reply of
// the test so far. State builds up from one reply to the next, and several tests depend on that
// order.
class TourneyProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterTourneyProtocol(pn);
  }
  // The texts here span lines: read as strict JSON.
  static Value Json(std::string_view json) { return core::ParseJson(json).value(); }
  // This hides both Reply forms of the base and goes through the strict reader above, as its Json
  // is the one found in this class.
  void Reply(std::string_view json) { pn.CB_Dispatch(Json(json)); }
  // The map does not exist until a participant has arrived, so a missing map counts as 0, just
  // like an empty one.
  size_t Participants() {
    Value map = pn.GetOwnObject(tourney::participants);
    return map.IsMap() ? map.AsMap().size() : 0;
  }
  // The whole account record is replaced, so the JSON must hold each list that the test means to
  // read or have written.
  void SetAccount(std::string_view json) {
    global.SetObject(game::protocol::store::AccountRecord, Value(core::MakeRef<net::DynNetObject>(Json(json))));
  }
  // A missing account or a member that is not a list gives an empty vector; at(15) on it then
  // throws and fails the test instead of reading past the end.
  std::vector<int32_t> AccountList(std::string_view name) {
    auto* account = net::AsRecord(global.GetObject(game::protocol::store::AccountRecord, Value()));
    std::vector<int32_t> out;
    const Value v = account ? account->GetObject(name, Value()) : Value();
    // An entry that cannot be read as a number becomes -1, which keeps it apart from a true 0.
    if (v.IsList())
      for (const Value& e : v.AsList()) out.push_back(net::DynNetObject::ToInt(e).value_or(-1));
    return out;
  }
};

TEST_F(TourneyProtocolTest, RequestsCarryTheirMembersInOrder) {
  struct Case {
    const char* op;
    std::vector<Value> args;
    const char* text;
  };
  const Case cases[] = {
      {"RequestTourneyBet",
       {Value(3), Value(1234), Value(tourney::kVoucherBet), Value(50)},
       R"({"func":5203,"touzhuGroup":3,"targetId":1234,"touzhuType":19,"touzhuValue":50})"},
      {"RequestTourneyGroupBattle", {Value(7)}, R"({"func":5205,"battleGroup":7})"},
      {"RequestTourneyMyGroup", {}, R"({"func":5207})"},
      {"RequestTourneyLeave", {}, R"({"func":5212})"},
      {"RequestQuestReward1412", {}, R"({"func":1412})"},
  };
  // As each case has its own func, a sender that stayed silent would leave the previous text in
  // place and fail the comparison.
  for (const Case& c : cases) {
    pn.Call(c.op, c.args);
    EXPECT_EQ(LastWithoutR(), c.text) << c.op;
  }
}

TEST_F(TourneyProtocolTest, ParticipantsComeOneAReplyAndTheClosingOneOpensTheEntry) {
  // "next" 1 with no participant changes nothing and opens nothing.
  Reply(R"({"func":5200,"subFunc":5210,"next":1,"WanZheDaHui":[]})");
  // The check is for null, not for an empty map: a reply without participants must not even create
  // one.
  EXPECT_TRUE(pn.GetOwnObject(tourney::participants).IsNull());
  // Two participants, one with a team; a second record of a stored id keeps the stored record.
  Reply(R"({"func":5200,"subFunc":5210,"next":1,"PlayerDetailTeamsCount":1,
            "WanZheDaHui":[{"RPCNetID":"20,5","participantId":5,"uid":105,"nickName":"甲"}],
            "playerDeatil1s":[{"RPCNetID":"21,5","uid":105,"nickName":"甲","level":40}],
            "team1s":[{"RPCNetID":"22,5","partnerId":1001}]})");
  // Id 2 arrives after id 5 on purpose, so the order checked below cannot be the order of arrival.
  Reply(R"({"func":5200,"subFunc":5210,"next":1,"PlayerDetailTeamsCount":0,
            "WanZheDaHui":[{"RPCNetID":"20,2","participantId":2,"uid":102,"nickName":"乙"}]})");
  EXPECT_EQ(Participants(), 2u);
  Value map = pn.GetOwnObject(tourney::participants);
  ASSERT_TRUE(map.IsMap());
  EXPECT_EQ(map.AsMap().begin()->first.AsInt(), 2) << "ascending ids";
  // Participants are keyed by participantId, not by uid: this one is found under 5, while its uid
  // is 105.
  auto* five = net::AsRecord(*map.AsMap().Get(int64_t{5}));
  ASSERT_NE(five, nullptr);
  // The detail came in a list of its own beside the participant and now hangs on that
  // participant's record.
  EXPECT_NE(net::AsRecord(five->GetObject("playerDetail1", Value())), nullptr);
  // The closing reply of an opening request opens the entry over the city.
  Reply(R"({"func":5200,"subFunc":5202,"next":0,"HideWait":1,"WanZheDaHuiState":1,"WanZheDaHui":[]})");
  // The closing reply carries an empty list, which must add nothing and also must not wipe the two
  // gathered before.
  EXPECT_EQ(Participants(), 2u);
  EXPECT_TRUE(host.Called("Show PanelKingTournamentEntry z=-180"));
  EXPECT_TRUE(host.Called("MainCityPanel.SetData/1"));
}

TEST_F(TourneyProtocolTest, ARoundPhaseMovesTheShownEntrysRoundView) {
  // This first reply arrives before the entry is shown; the second is identical but finds it
  // shown.
  Reply(R"({"func":5200,"subFunc":5210,"next":0,"HideWait":0,"WanZheDaHuiState":3,"WanZheDaHui":[]})");
  host.shown.insert("PanelKingTournamentEntry");
  Reply(R"({"func":5200,"subFunc":5210,"next":0,"HideWait":0,"WanZheDaHuiState":3,"WanZheDaHui":[]})");
  // Phase 3 must not move the round view even with the entry shown, so being shown is not enough
  // by itself.
  EXPECT_FALSE(host.Called("PanelKingTournamentEntry.SetRound/1"));
  Reply(R"({"func":5200,"subFunc":5210,"next":0,"HideWait":0,"WanZheDaHuiState":13,"WanZheDaHui":[]})");
  // Only the phase differs from the previous reply, 13 in place of 3, so it is the phase that
  // brings the SetRound call.
  EXPECT_TRUE(host.Called("PanelKingTournamentEntry.SetRound/1"));
}

TEST_F(TourneyProtocolTest, ABetIsWrittenIntoItsGroupsEntryAndAGroupOutsideTheListsIsRefused) {
  // Three lists of sixteen zeros, one entry for each group; a bet fills the same index in all
  // three.
  SetAccount(R"({"UID":1,"tourneyBetTargets":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
                 "tourneyBetValues":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
                 "tourneyBetTypes":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
  Reply(R"({"func":5200,"subFunc":5204,"touzhuGroup":16,"touzhuId":1000000105,"touzhuValue":50,"touzhuType":19})");
  // Groups count from 1, so group 16 lands at index 15, the last entry.
  EXPECT_EQ(AccountList(tourney::betTargets).at(15), 1000000105);
  EXPECT_EQ(AccountList(tourney::betValues).at(15), 50);
  EXPECT_EQ(AccountList(tourney::betTypes).at(15), tourney::kVoucherBet);
  // These lie just outside 1 to 16: group 17 would be index 16, one past the end, while 0 and -1
  // would give negative indexes.
  for (const char* group : {"17", "0", "-1"}) {
    Reply(std::string(R"({"func":5200,"subFunc":5204,"touzhuGroup":)") + group +
          R"(,"touzhuId":7,"touzhuValue":9,"touzhuType":1})");
    EXPECT_EQ(AccountList(tourney::betTargets).size(), 16u) << "group " << group << " grew the lists";
  }
  // The refused bets carried the value 9, so finding 50 here shows that none of them was moved
  // into the last entry.
  EXPECT_EQ(AccountList(tourney::betValues).at(15), 50);
}

TEST_F(TourneyProtocolTest, OddsAreThirtyTwoEntriesAMissingOrShortListReadingZero) {
  // One list is short and the other is null, so padding and a missing list are tried in one reply.
  Reply(R"({"func":5200,"subFunc":5209,"TouZhuMoneyPeiLvs":[150,250],"TouZhuGMoneyPeiLvs":null})");
  Value money = pn.GetOwnObject(tourney::moneyOdds), vouchers = pn.GetOwnObject(tourney::voucherOdds);
  ASSERT_TRUE(money.IsList() && vouchers.IsList());
  EXPECT_EQ(money.AsList().size(), 32u);
  EXPECT_EQ(net::DynNetObject::ToInt(money.AsList()[1]).value_or(-1), 250);
  // Index 2 is the first padded entry. The fallback of -1 makes sure that the 0 was really stored
  // and is not a failed conversion.
  EXPECT_EQ(net::DynNetObject::ToInt(money.AsList()[2]).value_or(-1), 0);
  EXPECT_EQ(vouchers.AsList().size(), 32u);
}

TEST_F(TourneyProtocolTest, PastWinnersAreKeptAndAMissingPlaceKeepsTheEarlierOne) {
  Reply(R"({"func":5200,"subFunc":5211,"winplayer1":{"RPCNetID":"23,1","uid":9,"nickName":"王"},
            "winplayer2":{"RPCNetID":"23,2","uid":8,"nickName":"侯"},"winteams1":[{"RPCNetID":"24,1","partnerId":1001}]})");
  // Only the first place is given, with a new RPCNetID, so it is a different record and not an
  // update of the earlier winner's.
  Reply(R"({"func":5200,"subFunc":5211,"winplayer1":{"RPCNetID":"23,3","uid":7,"nickName":"新"}})");
  // Each place is kept under its own name, the common prefix followed by the place's number.
  auto* first = net::AsRecord(pn.GetOwnObject(std::string(tourney::pastWinner) + "1"));
  auto* second = net::AsRecord(pn.GetOwnObject(std::string(tourney::pastWinner) + "2"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetInt("uid", 0), 7);
  // The second reply did not mention this place, so uid 8 from the first one must still be there.
  EXPECT_EQ(second->GetInt("uid", 0), 8);
}

}  // namespace
