// The general protocol: request members, the 1500 family's replies, the promotion follow-up and the ranking pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Global.h"
#include "core/Log.h"
#include "engine/ui/Sprite.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/HomeReplies.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;
namespace gs = game::protocol::generalstore;

using prototest::Json;
// Makes a new record from the text on each call, so a test may change one without touching another
// built from the same text.
Value Record(std::string_view json) {
  return Value(core::MakeRef<net::DynNetObject>(Json(json)));
}

// Stands in for the layer host: it opens nothing and writes each request into the calls list of
// the RecordingHost, so that panel requests and protocol calls can be checked in one place.
class NoLayers : public game::protocol::HomeReplyHost {
 public:
  // Holds the host by reference, so the host has to outlive this object.
  explicit NoLayers(prototest::RecordingHost& host) : host_(host) {}
  void ClosePanel(std::string_view panel) override { host_.calls.push_back("Close " + std::string(panel)); }
  // Records the z value, which the ranking test compares exactly. Returning true reports the panel
  // as shown, so callers go on as after a successful opening.
  bool ShowUnderMain(std::string_view panel, game::protocol::PanelPosition p) override {
    host_.calls.push_back("Main " + std::string(panel) + " z=" + std::to_string(static_cast<int>(p.z)));
    return true;
  }
  bool ShowUnderPop(std::string_view panel, game::protocol::PanelPosition) override {
    host_.calls.push_back("Pop " + std::string(panel));
    return true;
  }

 private:
  prototest::RecordingHost& host_;
};

class GeneralProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  // Registration needs the pn of the base set-up. The store then gets the two generals the tests
  // work on: 1003 has a star value and an attribute text, while 1005 has just its id.
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterGeneralProtocol(pn, std::make_shared<NoLayers>(host));
    Value generals = Value::MakeMap();
    generals.AsMap().Set(int64_t{1003}, Record(R"({"partnerId":1003,"starValue":30004,"attributeText":"A"})"));
    generals.AsMap().Set(int64_t{1005}, Record(R"({"partnerId":1005})"));
    global.SetObject(game::protocol::store::PartnerMap, generals);
    // With leaderKind 0 the account's own leader is 1003. The promotion test relies on this when
    // it selects 1023 and expects no account update.
    global.SetObject(game::protocol::store::AccountRecord, Record(R"({"leaderKind":0})"));
  }
  void Reply(int32_t subFunc, const std::string& members) { ProtocolFixture::Reply(1500, subFunc, members); }
  // Returns the stored record itself, so changes made through it are seen by the protocol code.
  // The lookup result is dereferenced unchecked, so the id must be one that SetUp put into the
  // map.
  net::DynNetObject* General(int32_t id) {
    return net::AsRecord(*global.GetObject(game::protocol::store::PartnerMap, Value()).AsMap().Get(int64_t{id}));
  }
};

// The list of member names runs parallel to the arguments: argument i must arrive under name i.
// Swapped members are caught wherever the values differ, as with 1003 and 7 in the skill request.
TEST_F(GeneralProtocolTest, SendersWriteTheirMembersInOrderAndOnlyExpFeedingSkipsTheWaitingPanel) {
  struct Case {
    const char* op;
    std::vector<Value> args;
    int32_t func;
    std::vector<const char*> members;
    bool waits;
  };
  const Case cases[] = {
      {"SendUsePartnerExpItems", {Value(1003), Value(0), Value(0)}, 1503, {"partnerId", "itemId", "itemCount"}, false},
      {"SendPartnerSkillUp", {Value(1003), Value(7)}, 1507, {"partnerId", "skillId"}, true},
      {"SendSetFollower", {Value(1003), Value(1005), Value(1)}, 1509, {"partnerId", "followerId", "pos"}, true},
      {"SendSummonPartner", {Value(1005)}, 1511, {"partnerId"}, true},
      {"SendItemRowPurchase", {Value(3801), Value(5)}, 1513, {"itemId", "itemCount"}, true},
      {"SendResetPartner", {Value(1003)}, 1517, {"partnerId"}, true},
      {"SendPartnerSkillLevelsRequest", {Value(1005)}, 1519, {"partnerId"}, true},
      {"SendStarSkillUp", {Value(1005), Value(7), Value(1)}, 1521, {"partnerId", "skillId", "modeType"}, true},
      {"SendRankListRequest", {Value(3), Value(1)}, 2901, {"rankType", "isNew"}, true},
      {"SendTutorialStep", {Value(5)}, 4014, {"Step"}, false},
      // The rank and growth requests under both their names.
      {"SendRankRewardRequest", {Value(7)}, 2903, {"rankType"}, true},
      {"SendGrowthUpgrade",
       {Value(1003), Value(2), Value(1)},
       4016,
       {"partner_id", "ChengZhangLevel", "ChengZhangType"},
       true},
      {"SendQuestChestClaim", {Value(2)}, 1411, {"questReward_type"}, true},
  };
  for (const Case& c : cases) {
    // The next line expects exactly one message for each operation, so the request of one case
    // cannot be taken for that of another.
    CallFresh(c.op, c.args);
    ASSERT_EQ(sent.size(), 1u) << c.op;
    const Value request = Json(sent[0]);
    const auto& members = request.AsMap();
    EXPECT_EQ(ProcessNetwork::IntMember(request, "func"), c.func) << c.op;
    // The request has two members beyond the listed ones, func among them. The exact count makes
    // an extra or a missing member fail.
    ASSERT_EQ(members.size(), c.members.size() + 2) << c.op;
    for (size_t i = 0; i < c.members.size(); ++i)
      EXPECT_EQ(ProcessNetwork::IntMember(request, c.members[i]), net::DynNetObject::ToInt(c.args[i]).value_or(-1))
          << c.op << " " << c.members[i];
    // Compared in both directions: the two quiet requests, 1503 and 4014, must not show the
    // waiting panel, and the others must.
    EXPECT_EQ(host.Called("ShowWaiting 10 content"), c.waits) << c.op;
  }
}

// Both senders copy the present state into the store before an answer arrives. The attribute text
// and the general's id kept here are what ShowPromoteAttributes later compares with the new
// record.
TEST_F(GeneralProtocolTest, StarUpRemembersTheValueBeforeAndPromotionTheTextBefore) {
  global.SetInt(gs::selectedGeneralId, 1003);
  pn.Call("SendStarUpPartner", {Value(1003)});
  EXPECT_EQ(global.GetInt(gs::starValueBefore, 0), 30004);
  pn.Call("SendPromotePartner", {Value(1003)});
  EXPECT_EQ(global.GetString(gs::attributeTextBefore, ""), "A");
  EXPECT_EQ(global.GetInt(gs::promotedGeneralId, 0), 1003);
}

// The star value splits into stars and fragments: 30040 is three stars and 40 fragments. The index
// is the stars less the initial ones, 3 - 1 = 2, so the need is 10 and the ratio 40 / 10 = 4. With
// 10040 and three initial stars the index would be 1 - 3 = -2, and with 70040 it would be 6 in a
// list of two. Both give 0.
TEST_F(GeneralProtocolTest, StarFragmentRatioGuardsItsIndexAndAZeroNeed) {
  struct Case {
    int32_t starValue, initial;
    std::vector<int32_t> counts;
    int32_t expected;
  } cases[] = {
      {30040, 1, {10, 20, 10}, 4},  // level 3, index 2
      {30040, 1, {10, 0, 0}, 0},    // a zero need divides nothing
      {10040, 3, {10, 20, 10}, 0},  // below the initial stars: no entry
      {70040, 1, {10, 20}, 0},      // past the list
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::protocol::StarFragmentRatio(c.starValue, c.initial, c.counts), c.expected) << c.starValue;
}

TEST_F(GeneralProtocolTest, PromotionFollowUpPicksTheWeaponOrTheAttributeStepAndRefreshesOnlyTheOwnLeader) {
  global.SetInt(gs::selectedGeneralId, 1003);
  // The reply does not show the result at once. It schedules ShowPromoteResult after 0.5, which
  // the loop below then calls by hand.
  Reply(1502, R"("ShengPin":10,"oldPower":5,"Power":9)");
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  EXPECT_TRUE(host.Called("PN.UpdateLoginAccountInfo/0 after 0.5"));
  EXPECT_TRUE(host.Called("PanelPartnerMenu.OnPromoteReply/0"));
  EXPECT_TRUE(host.Called("PN.ShowPromoteResult/2 after 0.5"));

  struct Case {
    int32_t grade;
    const char* next;
  } cases[] = {{10, "PN.ShowNewWeaponEffect/1 after 2.1"}, {2, "PN.ShowPromoteAttributes/2 after 2.0"}};
  for (const Case& c : cases) {
    // Emptied for each grade, so that a follow-up scheduled by the reply or by the previous grade
    // cannot satisfy the checks.
    host.calls.clear();
    pn.Call("ShowPromoteResult", {Json(R"({"ShengPin":)" + std::to_string(c.grade) + R"(,"oldPower":5,"Power":9})")});
    EXPECT_TRUE(host.Called("PN.ShowPowerChange/2 after 0.8")) << c.grade;
    EXPECT_TRUE(host.Called(c.next)) << c.grade;
  }

  // 1023 is a leader too, but not this account's, so its promotion leaves the account information
  // alone.
  global.SetInt(gs::selectedGeneralId, 1023);
  Reply(1502, R"("ShengPin":2)");
  EXPECT_FALSE(host.Called("PN.UpdateLoginAccountInfo/0 after 0.5"));
}

TEST_F(GeneralProtocolTest, APromotionOpeningTheNextWeaponStageLeavesItsGradeForTheWeaponPanel) {
  // Uses 1005, who is no leader, so the pending grade is shown not to depend on the leader rule of
  // the test above.
  global.SetInt(gs::selectedGeneralId, 1005);
  struct Case {
    // The pending value is the reached grade itself where a new weapon stage opens, as with 3 or
    // 10, and 0 where none does, as with 2 or 16.
    int32_t grade, pending;
  } cases[] = {{1, 1}, {2, 0}, {3, 3}, {9, 0}, {10, 10}, {11, 11}, {12, 12}, {14, 0}, {15, 15}, {16, 0}, {26, 0}};
  for (const Case& c : cases) {
    // Set back to 0 each time, since a grade that opens no stage is expected to leave the 0 in
    // place and a value from the previous row would hide that.
    global.SetInt(gs::pendingWeaponGrade, 0);
    Reply(1502, R"("ShengPin":)" + std::to_string(c.grade));
    EXPECT_EQ(global.GetInt(gs::pendingWeaponGrade, -1), c.pending) << c.grade;
  }
}

// With both panels open PanelRankReward is the one refreshed, as the third case shows.
TEST_F(GeneralProtocolTest, MyRankRefreshesTheRankRewardPanelThatIsOpen) {
  struct Case {
    std::vector<std::string> shown;
    const char* refreshed;
  } cases[] = {{{"OneTowerRankReward"}, "OneTowerRankReward.Refresh/1"},
               {{"PanelRankReward"}, "PanelRankReward.Refresh/1"},
               {{"PanelRankReward", "OneTowerRankReward"}, "PanelRankReward.Refresh/1"}};
  for (const Case& c : cases) {
    host.shown.clear();
    for (const auto& panel : c.shown) host.shown.insert(panel);
    host.calls.clear();
    // Dispatched directly, because the fixture's Reply is bound to the 1500 family and this answer
    // belongs to 2900.
    pn.CB_Dispatch(Json(R"({"func":2900,"subFunc":2904,"rankType":7,"rank":12})"));
    EXPECT_TRUE(host.Called(c.refreshed)) << c.refreshed;
    ASSERT_FALSE(host.lastArgs.empty());
    // The first argument handed to the panel is the rank from the reply, not its rankType of 7.
    EXPECT_EQ(host.lastArgs[0].ToInt64().value_or(0), 12);
  }
}

TEST_F(GeneralProtocolTest, AttributeComparisonPollsForTheNewRecordThenGivesUp) {
  // Sets by hand what SendPromotePartner would have stored, so the step can be tested without
  // sending a request.
  global.SetInt(gs::promotedGeneralId, 1003);
  global.SetString(gs::attributeTextBefore, "A");
  const Value reply = Json(R"({"ShengPin":2,"oldHP":10,"HP":20})");
  host.calls.clear();
  // The second argument is the time waited so far. The record still has the text "A" from before
  // the promotion, so the step schedules itself again after 0.1 and does not open the comparison.
  pn.Call("ShowPromoteAttributes", {reply, Value(0.0)});
  EXPECT_TRUE(host.Called("PN.ShowPromoteAttributes/2 after 0.1"));
  EXPECT_FALSE(host.Called("Show PopupAttributeCompare z=-5"));

  host.calls.clear();
  // After 3.0 the waiting ends although the text has not changed. Without such a limit a record
  // that never arrives would keep the step polling for ever.
  pn.Call("ShowPromoteAttributes", {reply, Value(3.0)});  // waited long enough: the current text is shown
  EXPECT_TRUE(host.Called("Show PopupAttributeCompare z=-5"));

  // A text that differs from the remembered one counts as the new record, so the comparison is
  // filled at once even with no time waited.
  General(1003)->SetString("attributeText", "B");
  host.calls.clear();
  pn.Call("ShowPromoteAttributes", {reply, Value(0.0)});
  EXPECT_TRUE(host.Called("PopupAttributeCompare.ShowGrade/1 after 1.50"));
  EXPECT_TRUE(host.Called("PopupAttributeCompare.SetBeforeValues/7"));
  EXPECT_TRUE(host.Called("PopupAttributeCompare.SetAfterValues/7"));
}

// The request 1503 shows no waiting panel, so its reply must not close one either, as that could
// belong to another request. The reply is kept in the store with a pending mark of 1, for the menu
// to collect.
TEST_F(GeneralProtocolTest, ExpFeedingLeavesTheReplyForTheMenuWithoutTouchingTheWaitingPanel) {
  global.SetInt(gs::selectedGeneralId, 1003);
  Reply(1504, R"("Lv":3,"oldPower":1,"Power":2)");
  EXPECT_EQ(global.GetInt(gs::expFeedPending, 0), 1);
  EXPECT_TRUE(global.GetObject(gs::expFeedReply, Value()).IsMap());
  EXPECT_FALSE(host.Called("CloseWaiting player"));
}

// The list is the general's id followed by four values, and the first of those goes under key
// "19". Four or six entries, id 0 and the unknown general 1999 must all leave the records
// unchanged.
TEST_F(GeneralProtocolTest, TallyListsApplyOnlyWithTheirExactSizeAndAKnownGeneral) {
  struct Case {
    const char* values;
    int32_t expected19;
  } cases[] = {
      {"[1003,7,1,2,3]", 7}, {"[1003,7,1,2]", 0}, {"[1003,7,1,2,3,4]", 0}, {"[0,7,1,2,3]", 0}, {"[1999,7,1,2,3]", 0},
  };
  for (const Case& c : cases) {
    // Cleared before each reply, otherwise the 7 written by the first case would still be there
    // for the refused ones.
    General(1003)->SetMapInt("extraValues", "19", 0);
    Reply(1528, std::string(R"("values":)") + c.values);
    EXPECT_EQ(General(1003)->GetMapInt("extraValues", "19", 0), c.expected19) << c.values;
  }
}

TEST_F(GeneralProtocolTest, ResetShowsRewardsOnlyForItems) {
  // The panel is marked as shown before the reply, which is then expected to refresh its model
  // even when the reset gives nothing back.
  host.shown.insert("PanelPartnerMenu");
  Reply(1518, R"("itemIds":[],"itemCounts":[])");
  EXPECT_TRUE(host.Called("PanelPartnerMenu.RefreshModel/0 after 0.30"));
  EXPECT_FALSE(host.Called("Show PanelGetRewardsShow z=-100"));
  Reply(1518, R"("itemIds":[3801],"itemCounts":[2])");
  EXPECT_TRUE(host.Called("Show PanelGetRewardsShow z=-100"));
}

TEST_F(GeneralProtocolTest, AnItemRowPurchaseClosesTheWaitingPanelAndTheRow) {
  Reply(1514, "");
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  // This entry has the form that NoLayers::ClosePanel records, so it shows that the row is closed
  // through the layer host.
  EXPECT_TRUE(host.Called("Close PanelItemRowInfo"));
}

TEST_F(GeneralProtocolTest, RankDetailReachesAShownCardAndBackgroundColoursComeFromTheirList) {
  const Value reply = Json(R"({"NetGroup":[{"RPCNetID":"1,77","ClassID":1,"rank":3}]})");
  host.calls.clear();
  pn.Call("CB_RankDetail", {reply});
  // The waiting panel is closed before it matters whether the card can take the answer, so a card
  // closed in the meantime does not leave the player waiting.
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  EXPECT_FALSE(host.Called("PopupInfoCard.ShowRankDetail/1")) << "the card is not shown";
  host.shown.insert("PopupInfoCard");
  pn.Call("CB_RankDetail", {reply});
  EXPECT_TRUE(host.Called("PopupInfoCard.ShowRankDetail/1"));
  // The card is still shown and the earlier call would still be in the list, so the list is
  // emptied before checking that an empty group calls nothing.
  host.calls.clear();
  pn.Call("CB_RankDetail", {Json(R"({"NetGroup":[]})")});
  EXPECT_FALSE(host.Called("PopupInfoCard.ShowRankDetail/1")) << "no first record";

  // The local Ref owns the sprite and the command gets just a weak value, so widget has to stay
  // alive through both calls.
  auto widget = core::MakeRef<engine::ui::UISprite>();
  pn.Call("SetBackgroundColor", {Value(3), Value::Weak(widget.get())});
  EXPECT_FLOAT_EQ(widget->color().b, 1);
  EXPECT_FLOAT_EQ(widget->color().r, 0.05f);
  // Capturing starts before the call with the bad index, so that its one warning is counted. The
  // colour must stay as index 3 left it.
  core::LogSink::Capture log;
  pn.Call("SetBackgroundColor", {Value(12), Value::Weak(widget.get())});
  EXPECT_FLOAT_EQ(widget->color().b, 1) << "past the list: unchanged";
  EXPECT_EQ(log.Count(core::LogLevel::Warning), 1u);
}

TEST_F(GeneralProtocolTest, RankingPagesReachThePanelAsOneListAndANewRequestDropsABrokenOne) {
  host.shown.insert("PanelRanking");
  // Sends one page with a single record whose rank equals its id. A next of 1 announces another
  // page and 0 ends the list.
  auto page = [&](int next, int id) {
    pn.CB_Dispatch(Json(R"({"func":2900,"subFunc":2902,"next":)" + std::to_string(next) +
                        R"(,"NetGroup":[{"RPCNetID":"1,)" + std::to_string(id) + R"(","ClassID":1,"rank":)" +
                        std::to_string(id) + "}]}"));
  };
  host.calls.clear();
  page(1, 1);
  page(1, 2);
  EXPECT_FALSE(host.Called("PanelRanking.FillRanking/8"));
  page(0, 3);
  ASSERT_TRUE(host.Called("PanelRanking.FillRanking/8"));
  // Reads the list out of the last call: it is the fifth of the eight arguments given to
  // FillRanking.
  auto ranks = [&] {
    std::vector<int32_t> out;
    for (const Value& r : host.lastArgs[4].AsList()) out.push_back(net::AsRecord(r)->GetInt("rank", 0));
    return out;
  };
  // The pages are joined in the order they arrived, and the panel is filled once, after the last
  // of them.
  EXPECT_EQ(ranks(), (std::vector<int32_t>{1, 2, 3}));

  // Page 4 is left waiting for a successor. If the new request did not drop it, the next result
  // would be {4, 5} instead of {5}.
  page(1, 4);                                            // a list that never ends
  pn.Call("SendRankListRequest", {Value(1), Value(0)});  // the next request starts afresh
  host.calls.clear();
  page(0, 5);
  ASSERT_TRUE(host.Called("PanelRanking.FillRanking/8"));
  EXPECT_EQ(ranks(), (std::vector<int32_t>{5}));
  // Closed, the panel stays cached: the next list shows it again under the main root.
  host.shown.clear();
  // The panel is now cached but not shown, so the list has to bring it back before filling it. The
  // exact entry with z=-350 comes from NoLayers::ShowUnderMain.
  host.cached.insert("PanelRanking");
  host.calls.clear();
  page(0, 6);
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "Main PanelRanking z=-350"), host.calls.end());
  EXPECT_TRUE(host.Called("PanelRanking.FillRanking/8"));
}

}  // namespace

namespace {

// The equipment hint check over a general with six pieces, one table per case's change.
class EquipHintsTest : public GeneralProtocolTest {
 protected:
  // Sets up a general who can do nearly everything, so that each case removes one condition and
  // the lost flag points at the rule.
  void SetUp() override {
    GeneralProtocolTest::SetUp();
    // The position in equipsIds is the slot: piece 501 is slot 0 and piece 506 slot 5.
    Table("ST_Char", "id,equipsIds\n1003,501|502|503|504|505|506\n", "id");
    // Awakening: two entries a level; promotion: four a grade (item 9 twice at grade 1).
    Table("ST_Item",
          "id,jueXingItemIds,jueXingItemCounts,shengPinItemIds,shengPinItemCounts\n"
          "501,7|0,2|0,0|0|0|0|9|0|0|0,0|0|0|0|3|0|0|0\n502,7|0,2|0,9|0|0|0,1|0|0|0\n503,7|0,2|0,9|0|0|0,1|0|0|0\n"
          "504,7|0,2|0,9|0|0|0,1|0|0|0\n505,7|0,2|0,9,1\n506,7|0,2|0,9,1\n",
          "id");
    // This table has two keys, the level and the type. Its rows cover level 14 alone, the level at
    // which the cases strengthen.
    Table("ST_EquipMoney", "lv,Type,money\n14,0,100\n14,1,100\n14,2,100\n14,4,100\n", "lv", "Type");
    global.SetInt("highestNormalStage", 10011);
    // Replaces the account record of the base set-up. Level 40 lies above the limits for awakening
    // and tallies, which other tests then undercut.
    global.SetObject(game::protocol::store::AccountRecord, Record(R"({"LV":40})"));
    // The counts are exactly enough: 2 of item 7 for the first awakening and 3 of item 9 for slot
    // 0's promotion at grade 1, whose entries are 4 to 7 of the list.
    Value bag = Value::MakeMap();
    bag.AsMap().Set(int64_t{7}, Record(R"({"itemId":7,"count":2})"));
    bag.AsMap().Set(int64_t{9}, Record(R"({"itemId":9,"count":3})"));
    inputs.bag = bag;
    inputs.money = 1000000;
    inputs.generalId = 1003;
    // The fifth and the sixth slot draw on materials of their own. At 100 and 99 one passes and
    // the other just fails, so mixing the two up would show.
    inputs.fifthSlotMaterial = 100;
    inputs.sixthSlotMaterial = 99;
    inputs.fifthSlotPoints = 100;
    inputs.sixthSlotPoints = 100;
  }
  // Parses the text and puts it in place of any table of the same name, which the last test uses
  // to swap ST_Item. A parse error ends this helper alone, so the test goes on with the table that
  // was there before.
  void Table(const char* name, const char* text, const char* key, const char* key2 = "") {
    auto table = net::CsvTable::FromText(name, text, key, key2);
    ASSERT_TRUE(table) << table.error();
    global.gCsvs[name] = std::make_shared<net::CsvTable>(table.value());
  }
  // Runs the check over pieces of these levels, grades and awakenings; the flags as "E"/"-" and "A"/"-" a slot.
  std::string Check(std::string levels, std::string grades, std::string awakenings, int generalLevel = 30) {
    // The three lists are inserted as JSON text, which lets a test pass one of a wrong length. The
    // experience stays at 0 for all slots.
    inputs.general = Record(R"({"partnerId":1003,"level":)" + std::to_string(generalLevel) + R"(,"equipsLvs":)" +
                            levels + R"(,"equipsExps":[0,0,0,0,0,0],"equipsShengPins":)" + grades +
                            R"(,"equipsJueXings":)" + awakenings + "}");
    // The flags live in pn and outlast a check. Clearing them first means that a slot the check
    // never reaches reads as "-" and not as the result of an earlier run.
    for (int slot = 0; slot < 6; ++slot) {
      pn.SetBool(game::protocol::EquipHintKey("equipHint", 1003, slot), false);
      pn.SetBool(game::protocol::EquipHintKey("awakenHint", 1003, slot), false);
    }
    game::protocol::CheckEquipHints(pn, inputs);
    std::string out;
    // Two characters a slot give twelve in all. "EAEAEAEAEA-A" means that slot 5 may awaken but
    // not be strengthened, while the others may do both.
    for (int slot = 0; slot < 6; ++slot) {
      out += pn.GetBool(game::protocol::EquipHintKey("equipHint", 1003, slot), false) ? "E" : "-";
      out += pn.GetBool(game::protocol::EquipHintKey("awakenHint", 1003, slot), false) ? "A" : "-";
    }
    return out;
  }
  // Kept between calls of Check, which replaces the general alone. Bag, money and materials stay
  // as SetUp or the test left them.
  game::protocol::EquipHintInputs inputs;
};

// The first two cases differ only in the general's level, 30 against 14, so every lost "E" comes
// from that limit.
TEST_F(EquipHintsTest, StrengthenPromoteAndAwakenByTheirRules) {
  struct Case {
    const char *levels, *grades, *awakenings;
    int generalLevel;
    std::string expected;
  } cases[] = {
      // Level 14 below the general's: strengthen (slot 5's material 99 is short of 100).
      {"[14,14,14,14,14,14]", "[0,0,0,0,0,0]", "[0,0,0,0,0,0]", 30, "EAEAEAEAEA-A"},
      // Level 14 is the general's own level: nothing to strengthen.
      {"[14,14,14,14,14,14]", "[0,0,0,0,0,0]", "[0,0,0,0,0,0]", 14, "-A-A-A-A-A-A"},
      // Level 15 at grade 1 is the cap: promotion (slot 0 needs 3 of item 9, held 3; the others' lists end
      // before grade 1; slots 4 and 5 by coins and points); awakening level 5 never.
      {"[15,15,15,15,15,15]", "[1,1,1,1,1,1]", "[5,5,5,5,5,5]", 30, "E-E-E-E-E-E-"},
      // Grade 25 never upgrades; awakening 1's entries lie outside the lists and pass.
      {"[14,14,14,14,14,14]", "[25,25,25,25,25,25]", "[1,1,1,1,1,1]", 30, "-A-A-A-A-A-A"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check(c.levels, c.grades, c.awakenings, c.generalLevel), c.expected) << c.levels << c.grades;
}

TEST_F(EquipHintsTest, TheStageAndThePlayersLevelGateTheFlags) {
  // At this stage the strengthening flags are gone while awakening stays, so the stage gates just
  // the first kind.
  global.SetInt("highestNormalStage", 10010);
  EXPECT_EQ(Check("[14,14,14,14,14,14]", "[0,0,0,0,0,0]", "[0,0,0,0,0,0]"), "-A-A-A-A-A-A");
  global.SetInt("highestNormalStage", 10011);
  // The reverse case: with the stage restored, a player of level 24 loses the awakening flags and
  // keeps the strengthening ones.
  global.SetObject(game::protocol::store::AccountRecord, Record(R"({"LV":24})"));
  EXPECT_EQ(Check("[14,14,14,14,14,14]", "[0,0,0,0,0,0]", "[0,0,0,0,0,0]"), "E-E-E-E-E---");
}

TEST_F(EquipHintsTest, AFreeTallyShowsForAGeneralWithoutOneFromLevel40) {
  Value tallies = Value::MakeMap();
  // An ownerId of 0 marks the tally as free. The record built by Check names no tally, so this
  // general counts as having none.
  tallies.AsMap().Set(int64_t{77}, Record(R"({"hufuId":77,"ownerId":0})"));
  global.SetObject(game::protocol::store::HuFuMap, tallies);
  Check("[14,14,14,14,14,14]", "[0,0,0,0,0,0]", "[0,0,0,0,0,0]");
  EXPECT_TRUE(pn.GetBool("tallyHint1003", false));
  global.SetObject(game::protocol::store::AccountRecord, Record(R"({"LV":39})"));
  // Check does not clear the tally flag, so this run has to write false over the true of the run
  // before.
  Check("[14,14,14,14,14,14]", "[0,0,0,0,0,0]", "[0,0,0,0,0,0]");
  EXPECT_FALSE(pn.GetBool("tallyHint1003", true));
}

TEST_F(EquipHintsTest, MalformedListsStopTheCheckAndKeepEarlierFlags) {
  // A five-entry list: nothing is judged.
  EXPECT_EQ(Check("[14,14,14,14,14]", "[0,0,0,0,0,0]", "[0,0,0,0,0,0]"), "------------");
  // Slot 2's awakening lists differ in length: slots 0 and 1 are judged, the rest keep their flags.
  Table("ST_Item",
        "id,jueXingItemIds,jueXingItemCounts,shengPinItemIds,shengPinItemCounts\n"
        "501,7|0,2|0,9|0|0|0,1|0|0|0\n502,7|0,2|0,9|0|0|0,1|0|0|0\n503,7|0|8,2|0,9,1\n504,7,2,9,1\n505,7,2,9,1\n"
        "506,7,2,9,1\n",
        "id");
  // Piece 503 now has three awakening ids, 7|0|8, against two counts, 2|0. The check stops there
  // before it writes either flag of slot 2, and slots 3 to 5 are not reached, so their cleared
  // flags remain.
  EXPECT_EQ(Check("[14,14,14,14,14,14]", "[0,0,0,0,0,0]", "[0,0,0,0,0,0]"), "EAEA--------");
}

}  // namespace
