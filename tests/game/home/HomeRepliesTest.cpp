// Reply handlers of the general, charge and purchase families: stores written, panels called, delays scheduled.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Log.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/HomeReplies.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::PanelPosition;
using game::protocol::ProcessNetwork;
namespace store = game::protocol::store;

using prototest::Json;

// Writes the framework calls into the same list as the protocol host, so the order of both shows.
class RecordingUi : public game::protocol::HomeReplyHost {
 public:
  // Holds a reference, not a copy, so the host must outlive this object. The fixture owns both
  // sides and passes in its own host.
  explicit RecordingUi(prototest::RecordingHost& host) : host_(host) {}
  void ClosePanel(std::string_view panel) override {
    host_.calls.push_back("Close " + std::string(panel));
    // Keeps the set of shown panels in step with the recorded call, so code that runs later in the
    // same test finds the panel closed.
    host_.shown.erase(std::string(panel));
  }
  // The replay flag becomes part of the recorded text, so "MainLayer replay" and "MainLayer" are
  // different entries to a test. The role creation test relies on this.
  void ShowMainLayer(bool replay) override { host_.calls.push_back(replay ? "MainLayer replay" : "MainLayer"); }
  void HideMainLayer() override { host_.calls.push_back("HideMainLayer"); }
  // Handlers that ask are told the main layer is up, so no test here covers the other answer.
  bool IsMainLayerActive() override { return true; }
  bool ShowUnderMain(std::string_view panel, PanelPosition p) override { return Show("Main", panel, p); }
  bool ShowUnderPop(std::string_view panel, PanelPosition p) override { return Show("Pop", panel, p); }

 private:
  // Both Show methods end here and differ only in the root word. The z value is cut to an int,
  // which gives entries such as "Pop PopupInfoCard z=-5". The panel also joins the shown set, and
  // the result is true, so a handler sees every opening as a success.
  bool Show(const char* root, std::string_view panel, PanelPosition p) {
    host_.calls.push_back(std::string(root) + " " + std::string(panel) + " z=" + std::to_string(static_cast<int>(p.z)));
    host_.shown.insert(std::string(panel));
    return true;
  }
  prototest::RecordingHost& host_;
};

// Ties the real handlers to recorders. Replies enter through pn, panel and framework calls land in
// host.calls, stored values are read back from global, and outgoing commands collect in sent.
class HomeRepliesTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    // Texts stay their keys, whatever ran before in this program.
    net::CsvTable::SetSources({}, {});
    // Drops any localization left by an earlier test. Without this and the empty table sources,
    // entries such as "Tips msgIdListDone" could show a translated text instead of the key.
    app::QoMain::gGlobal().gLocalization.reset();
    ProtocolFixture::SetUp();
    // Handlers are registered after the base set-up. The new RecordingUi writes to the fixture's
    // host, which is what lets one list prove the order across both interfaces.
    game::protocol::RegisterHomeReplies(pn, std::make_shared<RecordingUi>(host));
  }
  // Stores a record built from the JSON as the account and returns a reference to that same
  // record. A test can therefore change it after storing and see what a handler wrote without
  // fetching it again.
  core::Ref<net::DynNetObject> StoreAccount(std::string_view json) {
    auto record = core::MakeRef<net::DynNetObject>(Json(json));
    global.SetObject(store::AccountRecord, Value(record));
    return record;
  }
};

// Each row sets up the panels, sends one reply and compares the entire call list. A missing, extra
// or swapped call fails the row, so a handler that gains a call needs its row changed too.
TEST_F(HomeRepliesTest, RepliesCallPanelsInOrder) {
  struct Case {
    const char* name;
    // Panels that count as open when the reply arrives. With PanelFortuneWheel listed here, the
    // 4053 price reply only updates its numbers. With nothing listed, the same kind of reply first
    // opens the wheel and MainCityPanel.
    std::vector<std::string> shown;
    // Panels that are cached without being listed as shown. Some handlers reach these too: the
    // head icon reply updates PanelMainLeft and PanelMyPlayerInfo from here.
    std::vector<std::string> cached;
    const char* reply;
    // The complete expected list in order. An empty list is a real expectation: the recharge reply
    // must not even close the waiting panel.
    std::vector<std::string> calls;
  } cases[] = {
      {"draw refused",
       {"PanelDrawLotsEvent"},
       {},
       R"({"func":4000,"subFunc":4002,"result":3})",
       {"CloseWaiting player"}},
      {"draw",
       {"PanelDrawLotsEvent"},
       {},
       R"({"func":4000,"subFunc":4002,"result":0,"addItemId":77,"NetGroup":[]})",
       {"CloseWaiting player", "PanelDrawLotsEvent.OnDrawResult/4"}},
      {"id list done",
       {},
       {},
       R"({"func":4000,"subFunc":4007,"result":0})",
       {"CloseWaiting player", "Tips msgIdListDone"}},
      {"head icon to cached panels, no close-wait",
       {},
       {"PanelMainLeft", "PanelMyPlayerInfo"},
       R"({"func":4000,"subFunc":4011,"headID":1035})",
       {"PanelMainLeft.SetHeadIcon/1", "PanelMyPlayerInfo.SetHeadIcon/1"}},
      {"area",
       {},
       {"PanelMyPlayerInfo", "PanelChat"},
       R"({"func":4000,"subFunc":4013,"area":2})",
       {"CloseWaiting player", "PanelMyPlayerInfo.ShowAccount/0 after 0.50", "PanelChat.ClearMessages/0"}},
      {"growth",
       {},
       {},
       R"({"func":4000,"subFunc":4017,"oldPower":10,"Power":20,"partner_id":1003})",
       {"CloseWaiting player", "PN.ShowPowerChange/2 after 0.1", "PN.ShowGrowthResult/4 after 1.8"}},
      {"general ack", {}, {}, R"({"func":4000,"subFunc":4019})", {"CloseWaiting player"}},
      {"activity dots, no close-wait", {}, {}, R"({"func":4000,"subFunc":4022})", {"PN.RefreshActivityRedDots/0"}},
      {"glory throne",
       {},
       {},
       R"({"func":4000,"subFunc":4024,"RongYaoWangZuo":[]})",
       {"CloseWaiting player", "HideMainLayer", "Main PanelGloryThrone z=-50", "PanelGloryThrone.SetData/1"}},
      {"rebate closed", {}, {}, R"({"func":4000,"subFunc":4027,"addGMoney":5})", {"CloseWaiting player"}},
      {"ally without table", {}, {}, R"({"func":4000,"subFunc":4031})", {"CloseWaiting player"}},
      {"ally",
       {},
       {},
       R"({"func":4000,"subFunc":4031,"Ally":{"RPCNetID":"1,9","Name":"x"}})",
       {"CloseWaiting player", "Pop PopupInfoCard z=-5", "PopupInfoCard.ShowAlly/2"}},
      {"share",
       {"PanelDailyQuest"},
       {},
       R"({"func":4000,"subFunc":4034})",
       {"CloseWaiting player", "Close SharePanel", "PanelDailyQuest.Refresh/0", "PN.CB_ShowReward/1"}},
      {"mail delete empty", {"PanelMail"}, {}, R"({"func":4000,"subFunc":4036,"mailIds":[]})", {"CloseWaiting player"}},
      {"monopoly board",
       {"PanelServerOpenEvent"},
       {},
       R"({"func":4000,"subFunc":4038,"blocks":[]})",
       {"CloseWaiting player", "Main PanelMonopoly z=-300", "PanelMonopoly.SetData/1", "Close PanelServerOpenEvent"}},
      {"dice without block",
       {},
       {"PanelMonopoly"},
       R"({"func":4000,"subFunc":4040,"dice":3,"pos":7})",
       {"CloseWaiting player"}},
      {"lucky prices",
       {},
       {},
       R"({"func":4000,"subFunc":4046,"lotteryType":0,"sumGMoney":9,"oneGMoney":1})",
       {"CloseWaiting player", "Pop PanelLuckyWheel z=-5", "PanelLuckyWheel.ShowSumGMoney/3"}},
      {"lucky spin",
       {},
       {"PanelLuckyWheel"},
       R"({"func":4000,"subFunc":4046,"lotteryType":1,"getIds":[1]})",
       {"CloseWaiting player", "PanelLuckyWheel.SetData/3", "PanelLuckyWheel.ShowSumGMoney/3"}},
      {"opening panel later", {}, {}, R"({"func":4000,"subFunc":4048})", {"PN.OpenServerOpenEvent/0 after 1.0"}},
      {"fortune prices with the wheel open",
       {"PanelFortuneWheel"},
       {},
       R"({"func":4000,"subFunc":4053,"modeType":0})",
       {"CloseWaiting player", "PanelFortuneWheel.ShowDigitNumber/1"}},
      {"fortune prices",
       {},
       {},
       R"({"func":4000,"subFunc":4053,"modeType":0,"sumGMoney":5})",
       {"CloseWaiting player", "Main PanelFortuneWheel z=-200", "Main MainCityPanel z=-5", "MainCityPanel.SetData/1",
        "PanelFortuneWheel.ShowDigitNumber/1"}},
      {"fortune spin",
       {"PanelFortuneWheel"},
       {},
       R"({"func":4000,"subFunc":4053,"modeType":2,"getItemIds":[1]})",
       {"CloseWaiting player", "PanelFortuneWheel.StartSpin/4", "PanelFortuneWheel.ShowDigitNumber/1"}},
      // The dispatch closes the waiting panel for a code without a handler.
      {"unknown subFunc", {}, {}, R"({"func":4000,"subFunc":4999})", {"CloseWaiting player"}},
      {"first charge",
       {"PanelFirstChargeTiers"},
       {},
       R"({"func":3000,"subFunc":3002})",
       {"CloseWaiting player", "PN.CB_ShowReward/1", "PanelFirstChargeTiers.Refresh/0 after 0.50"}},
      {"vip reward", {}, {}, R"({"func":3000,"subFunc":3004})", {"CloseWaiting player", "PN.CB_ShowReward/1"}},
      {"recharge keeps the waiting panel", {}, {}, R"({"func":3000,"subFunc":3006})", {}},
      {"coins",
       {},
       {"PopupBuyCoins"},
       R"({"func":1900,"subFunc":1902,"ns":[0],"needGMoneys":[10],"getMoneys":[30800]})",
       {"CloseWaiting player", "PopupBuyCoins.ShowPurchaseResults/3"}},
      {"coins refused",
       {},
       {"PopupBuyCoins"},
       R"({"func":1900,"subFunc":1902,"result":1,"ns":[0]})",
       {"CloseWaiting player"}},
      {"coins lists of different lengths",
       {},
       {"PopupBuyCoins"},
       R"({"func":1900,"subFunc":1902,"ns":[0,1],"needGMoneys":[10],"getMoneys":[1,2]})",
       {"CloseWaiting player"}},
      {"stamina",
       {"PopupBuyStamina"},
       {},
       R"({"func":1900,"subFunc":1903,"result":0})",
       {"CloseWaiting player", "Close PopupBuyStamina"}},
      {"stamina refused",
       {"PopupBuyStamina"},
       {},
       R"({"func":1900,"subFunc":1903,"result":2})",
       {"CloseWaiting player"}},
  };
  // A named variable, so the capture lasts for the whole loop. A temporary would end at its own
  // semicolon.
  core::LogSink::Capture quiet;
  for (const auto& c : cases) {
    // All rows share one host and one pn, so calls from the row before must go. Values in global
    // are not reset, so what one row stores is still there for the next.
    host.calls.clear();
    // Assignment replaces the whole set, which also removes panels that the previous row's handler
    // opened through RecordingUi.
    host.shown = {c.shown.begin(), c.shown.end()};
    host.cached = {c.cached.begin(), c.cached.end()};
    pn.CB_Dispatch(Json(c.reply));
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row name
    // tells which one broke.
    EXPECT_EQ(host.calls, c.calls) << c.name;
  }
}

TEST_F(HomeRepliesTest, DrawStoresTheAddedItem) {
  pn.CB_Dispatch(Json(R"({"func":4000,"subFunc":4002,"result":0,"addItemId":77})"));
  // The fallback of -1 differs from both expected values, so a reply that stored nothing could not
  // pass.
  EXPECT_EQ(global.GetInt(game::home::global::lastDrawAddedItem, -1), 77);
  pn.CB_Dispatch(Json(R"({"func":4000,"subFunc":4002,"result":0,"addItemId":-4})"));
  // A negative id is stored as 0. Since 77 was there before, this also shows that the second reply
  // overwrites the first.
  EXPECT_EQ(global.GetInt(game::home::global::lastDrawAddedItem, -1), 0);
}

TEST_F(HomeRepliesTest, RoleCreationSetsNameLeaderAndGuide) {
  struct Case {
    // Decides leaderKind in these cases: 1023 gives 1 and 1003 gives 0.
    int head;
    // Works together with highestStage. Steps 0 and 8 start the guide at stage 0, step 9 starts it
    // at stage 10005 but not at 10003, and step 12 does not start it even at 10005.
    int guideStep;
    int highestStage;
    int leaderKind;
    bool guide;
  } cases[] = {
      {1023, 0, 0, 1, true},      {1003, 8, 0, 0, true},       {1003, 9, 10005, 0, true},
      {1003, 9, 10003, 0, false}, {1003, 12, 10005, 0, false},
  };
  for (const auto& c : cases) {
    // A fresh account for every case, so the name is "old" again and leaderKind is unset.
    // Otherwise a value from the previous case could satisfy the checks.
    auto account = StoreAccount(R"({"LV":3,"nickName":"old"})");
    account->SetInt("guideStep", c.guideStep);
    global.SetInt(game::home::global::highestNormalStage, c.highestStage);
    host.calls.clear();
    // The raw string stops right after the headIcon colon, and the number and closing brace are
    // appended, giving for example "headIcon":1023}.
    std::string reply =
        R"({"func":4000,"subFunc":4004,"nickname":"<b>[new]</b>","headIcon":)" + std::to_string(c.head) + "}";
    pn.CB_Dispatch(Json(reply));
    // The name is stored exactly as received, with markup and brackets untouched.
    EXPECT_EQ(account->GetString("nickName", ""), "<b>[new]</b>");
    EXPECT_EQ(account->GetInt("leaderKind", -1), c.leaderKind) << c.head;
    EXPECT_EQ(host.Called("Pop TutorialGuide z=-300"), c.guide) << c.guideStep << " " << c.highestStage;
    EXPECT_EQ(host.Called("TutorialGuide.StartLine/1"), c.guide);
    EXPECT_TRUE(host.Called("Close RoleCreationPanel"));
    EXPECT_TRUE(host.Called("MainLayer replay"));
    // The 3 is the LV of the stored account, while the head comes from the reply, so the entry
    // joins old and new data.
    EXPECT_TRUE(host.Called("AccountList 3 " + std::to_string(c.head)));
    // Checks the last entry, so any call added after this delayed one fails here.
    EXPECT_EQ(host.calls.back(), "PN.LogCreateRole/0 after 1.0");
  }
  // The guide switch off: no guide at all.
  global.SetInt(game::home::global::guideOff, 1);
  host.calls.clear();
  pn.CB_Dispatch(Json(R"({"func":4000,"subFunc":4004,"headIcon":1003,"nickname":"n"})"));
  EXPECT_FALSE(host.Called("Pop TutorialGuide z=-300"));
}

TEST_F(HomeRepliesTest, MailReadAndDeleteChangeTheMailMap) {
  Value mails = Value::MakeMap();
  for (int id : {1, 2, 3}) {
    auto mail = core::MakeRef<net::DynNetObject>(Json(R"({"mailId":)" + std::to_string(id) + "}"));
    // The key is an int64_t, the same type the lookup below uses.
    mails.AsMap().Set(int64_t{id}, Value(mail));
  }
  global.SetObject(store::MailMap, mails);
  // Reads through the store on every call, so it sees what the handlers left there. It
  // dereferences the lookup result, so use it only for ids still in the map.
  auto mail = [&](int id) { return net::AsRecord(*pn.StoredMap(store::MailMap).AsMap().Get(int64_t{id})); };

  // Closed mailbox: the reward shows and the claimed mails are marked all the same.
  pn.CB_Dispatch(Json(R"({"func":4000,"subFunc":4009,"result":0,"mailType":1,"mailIdLst":[1,2]})"));
  EXPECT_TRUE(host.Called("PN.CB_ShowReward/1"));
  EXPECT_FALSE(host.Called("PanelMail.RefreshMails/1"));
  EXPECT_EQ(mail(1)->GetInt("read", 0), 1);
  EXPECT_EQ(mail(2)->GetInt("claimed", 0), 1);

  // From here on the mailbox counts as open, which the refresh and the later RemoveMails entry
  // depend on.
  host.shown.insert("PanelMail");
  host.calls.clear();
  pn.CB_Dispatch(Json(R"({"func":4000,"subFunc":4009,"result":0,"mailType":0,"mailIdLst":[3,9,"x"]})"));
  // A list with a non-number is refused as a whole.
  EXPECT_EQ(mail(3)->GetInt("read", 0), 0);
  // Id 9 is not in the map. It is passed over and mail 3 is still marked, unlike the list with a
  // non-number above.
  pn.CB_Dispatch(Json(R"({"func":4000,"subFunc":4009,"result":0,"mailType":0,"mailIdLst":[3,9]})"));
  // Read is not claimed: its attachments still wait.
  EXPECT_EQ(mail(3)->GetInt("read", 0), 1);
  EXPECT_EQ(mail(3)->GetInt("claimed", 0), 0);
  EXPECT_FALSE(host.Called("PN.CB_ShowReward/1"));
  EXPECT_TRUE(host.Called("PanelMail.RefreshMails/1"));
  host.calls.clear();
  pn.CB_Dispatch(Json(R"({"func":4000,"subFunc":4009,"result":5,"mailType":1,"mailIdLst":[3]})"));
  EXPECT_EQ(mail(3)->GetInt("claimed", 0), 0) << "a refused claim changes nothing";
  EXPECT_FALSE(host.Called("PanelMail.RefreshMails/1"));

  host.calls.clear();
  pn.CB_Dispatch(Json(R"({"func":4000,"subFunc":4036,"mailIds":[2,3,44]})"));
  // Three mails less ids 2 and 3 leaves one. The unknown id 44 does not stop the others from being
  // removed.
  EXPECT_EQ(pn.StoredMap(store::MailMap).AsMap().size(), 1u);
  EXPECT_TRUE(host.Called("PanelMail.RemoveMails/1 after 0.10"));
}

TEST_F(HomeRepliesTest, DiceStoresRewardsAndCell) {
  // Being cached is enough for the ShowDiceRoll call checked below.
  host.cached.insert("PanelMonopoly");
  pn.CB_Dispatch(Json(R"({"func":4000,"subFunc":4040,"dice":4,"pos":12,"itemIds":[5,6],"itemCounts":[1,2],)"
                      R"("block":{"RPCNetID":"1,70","kind":3,"blockType":4}})"));
  EXPECT_EQ(global.GetInt(game::home::global::monopolyPos, 0), 12);
  // The paid reward waits for a cell of the landed kind.
  EXPECT_EQ(global.GetInt(game::home::global::monopolyPendingKind, 0), 4);
  // Compares contents and order through the printed form, so the ids must still line up with the
  // counts: 5 with 1 and 6 with 2.
  EXPECT_EQ(global.GetObject(game::home::global::monopolyPendingIds, Value()).DebugString(), "[5, 6]");
  EXPECT_EQ(global.GetObject(game::home::global::monopolyPendingCounts, Value()).DebugString(), "[1, 2]");
  Value ids = global.GetObject(game::home::global::monopolyRewardIds, Value());
  ASSERT_TRUE(ids.IsList());
  EXPECT_EQ(ids.AsList().size(), 2u);
  auto* block = net::AsRecord(global.GetObject(game::home::global::monopolyBlock, Value()));
  ASSERT_NE(block, nullptr);
  // The block keeps its own kind, 3, while the pending kind above is 4. That one follows
  // blockType, so the two must not be mixed up.
  EXPECT_EQ(block->GetInt("kind", 0), 3);
  EXPECT_TRUE(host.Called("PanelMonopoly.ShowDiceRoll/1"));
  // A landing that paid nothing leaves the waiting reward as it was.
  pn.CB_Dispatch(Json(R"({"func":4000,"subFunc":4040,"dice":1,"pos":13,"itemIds":[],"itemCounts":[],)"
                      R"("block":{"RPCNetID":"1,71","blockType":1}})"));
  // The second landing has blockType 1 and empty lists, so a pending kind of 1 here would mean it
  // had overwritten the waiting reward.
  EXPECT_EQ(global.GetInt(game::home::global::monopolyPendingKind, 0), 4);
}

TEST_F(HomeRepliesTest, SendersBuildTheirCommands) {
  pn.Call("SendSettingChange", {Value(12), Value(1)});
  // ASSERT stops the test before sent[0] is read from an empty list.
  ASSERT_EQ(sent.size(), 1u);
  Value setting = Json(sent[0]);
  EXPECT_EQ(ProcessNetwork::IntMember(setting, "func"), 4032);
  EXPECT_EQ(ProcessNetwork::IntMember(setting, "settingType"), 12);
  EXPECT_EQ(ProcessNetwork::IntMember(setting, "settingValue"), 1);
  // A setting change goes out without the waiting panel, whereas the purchase below must show it.
  EXPECT_FALSE(host.Called("ShowWaiting 10 content"));

  pn.Call("RequestBuyCurrency", {Value(2), Value(10)});
  ASSERT_EQ(sent.size(), 2u);
  Value buy = Json(sent[1]);
  EXPECT_EQ(ProcessNetwork::IntMember(buy, "func"), 1901);
  EXPECT_EQ(ProcessNetwork::IntMember(buy, "buyType"), 2);
  EXPECT_EQ(ProcessNetwork::IntMember(buy, "buyCount"), 10);
  EXPECT_TRUE(host.Called("ShowWaiting 10 content"));

  // A typed name is one JSON string, whatever it holds.
  const std::string name = R"(a"b\c","ret":1,"x":")";
  pn.Call("SendRename", {Value(name)});
  Value rename = Json(sent.back());
  ASSERT_TRUE(rename.IsMap()) << sent.back();
  // Exactly three members: the "ret" and "x" typed inside the name stayed text and did not become
  // fields of the command.
  EXPECT_EQ(rename.AsMap().size(), 3u);
  EXPECT_EQ(rename.AsMap().Get("nickName")->AsString(), name);

  // No head chosen: nothing is sent.
  size_t before = sent.size();
  pn.Call("RequestChangeHeadIcon", {Value(0)});
  EXPECT_EQ(sent.size(), before);
  pn.Call("RequestChangeHeadIcon", {Value(1035)});
  // Counted against the size before the refused call, so exactly one command came from the two
  // calls.
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(ProcessNetwork::IntMember(Json(sent.back()), "headID"), 1035);
}

}  // namespace
