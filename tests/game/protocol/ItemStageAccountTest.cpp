// ProcessNetwork's item, stage and account requests and their replies, the reward notice, the shared tables and
// the display and date helpers.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "core/Clock.h"
#include "core/Json.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/protocol/AccountCommands.h"
#include "game/protocol/DisplayHelpers.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ItemCommands.h"
#include "game/protocol/ItemsShops.h"
#include "game/protocol/PartnerDisplay.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProcessNetworkTables.h"
#include "game/protocol/QuestCommands.h"
#include "game/protocol/StageCommands.h"
#include "game/protocol/WorldBossCommands.h"
#include "net/DynNetGroup.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;

using prototest::Json;

// Tests here drive one ProcessNetwork in two ways: pn.Call runs an operation by its registered
// name, and Handle feeds in a server reply. Results are read from what the host recorded: `sent`
// holds the outgoing texts and `host.calls` the interface actions, both in order of occurrence.
class ItemStageAccountTest : public prototest::ProtocolFixture<> {
 protected:
  // The base set-up runs first, then the command groups are registered, so the operation names and
  // reply handlers exist before a test body starts. The GeneralProtocol and PartnerDisplay groups
  // are not registered here; a test that needs them must add them itself, as the last one does.
  void SetUp() override {
    ProtocolFixture::SetUp();
    // Puts a bare R where the "r" member's value would be, so expected texts can be compared as
    // whole strings. A masked text is no longer valid JSON: put a number back before parsing it.
    MaskSentR();
    game::protocol::RegisterItemCommands(pn);
    game::protocol::RegisterItemsShops(pn);
    game::protocol::RegisterStageCommands(pn);
    game::protocol::RegisterQuestCommands(pn);
    game::protocol::RegisterWorldBossCommands(pn);
    game::protocol::RegisterAccountCommands(pn);
    game::protocol::RegisterDisplayHelpers(pn);
  }
};

// Runs the senders from one table and compares the complete text, so member order and number
// formatting are part of the contract, not just the values. To cover a new sender, add a row with
// its operation name, arguments, exact text and waiting flag.
TEST_F(ItemStageAccountTest, EverySenderWritesItsTextAndWaitsOnlyWhereItShould) {
  struct Case {
    const char* op;
    std::vector<Value> args;
    std::string text;
    // Whether sending opens the waiting box. Both values are checked: a row with false fails if
    // the box does open.
    bool waits;
  };
  // SendSellItems joins its two parallel lists with commas, so 3001 and 3003 with counts 4 and 1
  // travel as "3001,3003" and "4,1". Empty lists still send the message, with two empty strings in
  // it.
  Value ids = Value::MakeList(), counts = Value::MakeList();
  for (int32_t i : {3001, 3003}) ids.AsList().push_back(Value(i));
  for (int32_t i : {4, 1}) counts.AsList().push_back(Value(i));
  // Raw literal, so the name really contains one quote and ends in one backslash. On the wire each
  // gets a backslash in front: Cao\"Cao\\.
  const std::string name = R"(Cao"Cao\)";
  // The world boss requests share func 5230 and are told apart by subFunc. Waiting can depend on
  // an argument: RequestWorldBossState waits for state 255 but not for state 0, which is why that
  // operation has two rows.
  const Case cases[] = {
      {"SendUseItem", {Value(2001), Value(3)}, R"({"func":1301,"r":R,"item_id":2001,"item_count":3})", false},
      {"SendSellItems", {ids, counts}, R"({"func":1305,"r":R,"items":"3001,3003","nums":"4,1"})", false},
      {"SendSellItems", {Value::MakeList(), Value::MakeList()}, R"({"func":1305,"r":R,"items":"","nums":""})", false},
      {"SendStageBattle", {Value(20001), Value(10)}, R"({"func":1201,"r":R,"battleId":20001,"atkCount":10})", true},
      {"SendResetStage", {Value(20001)}, R"({"func":1203,"r":R,"battleId":20001})", false},
      {"SendStageRequest", {Value(10002)}, R"({"func":1205,"r":R,"battleId":10002})", false},
      {"SendChapterGiftClaim",
       {Value(3), Value(1), Value(2)},
       R"({"func":1207,"r":R,"chapter_id":3,"chapter_type":1,"gift_pos":2})",
       false},
      {"SendChapterChestClaim", {Value(3), Value(2)}, R"({"func":1208,"r":R,"chapter_id":3,"chapter_type":2})", true},
      {"SendCreateRole",
       {Value(name), Value(1023), Value(1)},
       R"({"func":4003,"r":R,"nickName":"Cao\"Cao\\","actorId":1023,"area":1})",
       true},
      {"RequestServerOpenEvent", {}, R"({"func":4047,"r":R})", true},
      {"SendActivityDayRequest", {Value(12), Value(3)}, R"({"func":3419,"r":R,"id":12,"day":3})", true},
      {"SendExchangeItem",
       {Value(4104), Value(2301)},
       R"({"func":1308,"r":R,"useItemId":4104,"getItemId":2301})",
       true},
      {"RequestQuestReward", {Value(10004)}, R"({"func":1401,"r":R,"questReward_type":10004})", false},
      {"RequestActivityChest", {Value(2)}, R"({"func":1405,"r":R,"questReward_type":2})", false},
      {"RequestGrowthQuestReward", {Value(20003)}, R"({"func":1407,"r":R,"questReward_type":20003})", true},
      {"SendQuestClaim", {Value(401), Value(11)}, R"({"func":4042,"r":R,"id":401,"questType":11})", true},
      {"RequestWorldBossState", {Value(255)}, R"({"func":5230,"subFunc":5231,"r":R,"state":255})", true},
      {"RequestWorldBossState", {Value(0)}, R"({"func":5230,"subFunc":5231,"r":R,"state":0})", false},
      {"RequestWorldBossRefresh", {}, R"({"func":5230,"subFunc":5232,"r":R})", false},
      {"RequestWorldBossById", {Value(3)}, R"({"func":5230,"subFunc":5233,"r":R,"bossId":3})", true},
      {"RequestWorldBossRanks",
       {Value(255), Value(5)},
       R"({"func":5230,"subFunc":5234,"r":R,"state":255,"startRank":5})",
       true},
      {"RequestWorldBossRanks",
       {Value(0), Value(0)},
       R"({"func":5230,"subFunc":5234,"r":R,"state":0,"startRank":0})",
       false},
      {"RequestWorldBossChallenge", {Value(2)}, R"({"func":5230,"subFunc":5237,"r":R,"bossId":2})", true},
  };
  for (const Case& c : cases) {
    CallFresh(c.op, c.args);
    // ASSERT and not EXPECT, because sent[0] is read next and must exist. A failure here ends the
    // whole test, so the remaining rows are not run.
    ASSERT_EQ(sent.size(), 1u) << c.op;
    EXPECT_EQ(sent[0], c.text) << c.op;
    EXPECT_EQ(host.Called("ShowWaiting 10 content"), c.waits) << c.op;
  }
  // Any name decodes back to exactly what was typed.
  const std::string typed = R"(曹"操\)";
  // This name adds a multi-byte character to the quote and the backslash. The table pins the
  // escaped text; this part pins the round trip through a real parser.
  pn.Call("SendCreateRole", {Value(typed), Value(1003), Value(0)});
  // The bare R left by the masking would make the parser refuse the text, so it becomes 1 first.
  // back() picks the newest message, whatever the table loop left in `sent`.
  auto strict = core::ParseJson(std::regex_replace(sent.back(), std::regex(R"("r":R)"), R"("r":1)"));
  ASSERT_TRUE(strict && strict.value().IsMap()) << sent.back();
  EXPECT_EQ(strict.value().AsMap().Get("nickName")->AsString(), typed);
  // Lists that are not lists of numbers send nothing.
  sent.clear();
  // The first argument is the string "3001", not a list holding it. It is refused instead of being
  // treated as a list of one, even though the second argument is valid.
  pn.Call("SendSellItems", {Value("3001"), counts});
  EXPECT_TRUE(sent.empty());
}

// The item replies differ in what happens before "result" is read. A sale reply (1306) closes the
// waiting box first, so even one without a result releases it, while use and arrival replies
// (1302, 1304) never touch it. A refused sale shows its tip and leaves both panels open.
TEST_F(ItemStageAccountTest, ItemRepliesShowTheirTipsAndCloseTheSalePanels) {
  struct Case {
    const char* reply;
    // The host calls expected, in exact order: for a granted sale the waiting box closes, then the
    // tip shows, then the panels close. An empty list means the reply must cause no call.
    std::vector<std::string> calls;
  } cases[] = {
      {R"({"func":1300,"subFunc":1302,"result":3})", {"Tips MSG_USE_ITEM_FAILD_3"}},
      {R"({"func":1300,"subFunc":1302,"result":0,"msg":"好"})", {"Tips 好"}},
      {R"({"func":1300,"subFunc":1302,"result":0,"msg":""})", {}},
      {R"({"func":1300,"subFunc":1302,"result":0})", {}},
      {R"({"func":1300,"subFunc":1304,"result":0,"msg":"到货"})", {"Tips 到货"}},
      {R"({"func":1300,"subFunc":1304,"result":0})", {}},
      {R"({"func":1300,"subFunc":1306,"result":2,"msg":"x"})", {"CloseWaiting player", "Tips MSG_SELL_ITEM_FAILD_2"}},
      // An empty text shows no empty tip box; the panels still close.
      {R"({"func":1300,"subFunc":1306,"result":0,"msg":""})",
       {"CloseWaiting player", "Close PanelItemSellOne", "Close PanelBatchSell"}},
      {R"({"func":1300,"subFunc":1306,"result":0,"msg":"卖出"})",
       {"CloseWaiting player", "Tips 卖出", "Close PanelItemSellOne", "Close PanelBatchSell"}},
      // Missing or mistyped members: logged, nothing shown.
      {R"({"func":1300,"subFunc":1302,"result":"3"})", {}},
      {R"({"func":1300,"subFunc":1302,"msg":"好"})", {}},
      {R"({"func":1300,"subFunc":1302,"result":0,"msg":5})", {}},
      {R"({"func":1300,"subFunc":1304,"msg":[1]})", {}},
      {R"({"func":1300,"subFunc":1306,"msg":"卖出"})", {"CloseWaiting player"}},
  };
  // Must exist before the loop, since the messages checked after it are written while the rows
  // run.
  core::LogSink::Capture log;
  for (const auto& c : cases) {
    // Set again for each row, so a row expecting the two Close calls does not depend on what an
    // earlier sale reply already closed.
    host.shown = {"PanelItemSellOne", "PanelBatchSell"};
    EXPECT_EQ(Handle(c.reply), c.calls) << c.reply;
  }
  // The message names the handler, the member and what is wrong with it. This one comes from the
  // row whose result is the string "3"; the next comes from the sale row that has no result.
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "CB_UseItem: \"result\" is not an integer"));
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "CB_SellItems: \"result\" is missing"));
}

// The result number is appended to the tip's key, so result 2 looks up
// MSG_QUEST_REWARD_TYPE_FAILD_2. Subfunctions 1402 and 1406 share that prefix. A result of the
// wrong type shows no tip but still closes the waiting box.
TEST_F(ItemStageAccountTest, QuestClaimsShowTheirRefusalOrTheRewards) {
  struct Case {
    const char* reply;
    std::vector<std::string> calls;
  } cases[] = {
      {R"({"func":1400,"subFunc":1402,"result":2})", {"CloseWaiting player", "Tips MSG_QUEST_REWARD_TYPE_FAILD_2"}},
      {R"({"func":1400,"subFunc":1406,"result":4})", {"CloseWaiting player", "Tips MSG_QUEST_REWARD_TYPE_FAILD_4"}},
      {R"({"func":1400,"subFunc":1404,"result":"x"})", {"CloseWaiting player"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Handle(c.reply), c.calls) << c.reply;
  // A granted claim hands its lists to the reward notice, which shows them.
  const auto granted = Handle(R"({"func":1400,"subFunc":1402,"result":0,"reward_items":[1],"reward_nums":[500]})");
  // Looks for just this one call, because the notice's full sequence, with its panel refreshes, is
  // pinned by the reward notice test below.
  EXPECT_NE(std::find(granted.begin(), granted.end(), "PanelGetRewardsShow.SetData/2"), granted.end());
}

// These replies work on state kept in the session's global store under the `wb` keys, so the steps
// build on each other and their order matters: the second rank page is merged into the first, and
// the refresh needs the record the opening reply left.
TEST_F(ItemStageAccountTest, WorldBossRepliesKeepTheRanksAndTheRecordAndOpenTheScreen) {
  namespace wb = game::protocol::worldboss;
  auto& g = pn.global();
  // Two pages of ranks: each row kept under its rank position; a page with holes keeps what came.
  Handle(R"({"func":5230,"subFunc":5235,"state":0,"myRank":2,"startRank":0,"endRank":2,"maxCount":7,)"
         R"("BossSumDamage":900,"NetGroup":[{"RPCNetID":"0,1","ClassID":0,"damage":500},)"
         R"({"RPCNetID":"0,2","ClassID":0,"damage":300}]})");
  Handle(R"({"func":5230,"subFunc":5235,"state":0,"myRank":2,"startRank":5,"endRank":7,"maxCount":7,)"
         R"("BossSumDamage":900,"NetGroup":[{"RPCNetID":"0,6","ClassID":0,"damage":50}]})");
  const Value rows = g.GetObject(wb::RankRows, Value());
  // ASSERT, since AsMap is called on the value right after.
  ASSERT_TRUE(rows.IsMap());
  // Keys are startRank plus the row's place in its page: 0 and 1 from the first page, 5 from the
  // second. Finding 0 and 1 after the second page shows that a page is added to the stored rows
  // and does not replace them. The keys are 64-bit integers.
  EXPECT_TRUE(rows.AsMap().Get(int64_t{0}) && rows.AsMap().Get(int64_t{1}) && rows.AsMap().Get(int64_t{5}));
  // The second page announces ranks 5 to 7 but brings one row. The ranks that did not come get no
  // entry, so a reader of the map must expect gaps.
  EXPECT_FALSE(rows.AsMap().Get(int64_t{6}));
  // The end rank is that of the newest page: 2 after the first reply, 7 after the second.
  EXPECT_EQ(g.GetInt(wb::EndRank, 0), 7);
  EXPECT_EQ(g.GetInt(wb::SumDamage, 0), 900);
  // A page without its numbers changes nothing.
  Handle(R"({"func":5230,"subFunc":5235,"state":0,"NetGroup":[]})");
  // The reply had a state and an empty group but no rank numbers. The stored 7 must survive
  // instead of falling back to 0.
  EXPECT_EQ(g.GetInt(wb::EndRank, 0), 7);
  // State 255 opens the screen once; later records refresh it.
  const auto opened = Handle(R"({"func":5230,"subFunc":5236,"State":255,"WorldBossUpdateState":1,)"
                             R"("WorldBoss":[{"RPCNetID":"1,9","ClassID":16,"currentBoss":2}]})");
  EXPECT_NE(std::find(opened.begin(), opened.end(), "PanelWorldBoss.Open/0"), opened.end());
  auto* record = net::AsRecord(g.GetObject(wb::BossRecord, Value()));
  // AsRecord gives a pointer that is read on the next line, so a null must end the test here.
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetInt("currentBoss", 0), 2);
  // Marks the screen as open, so that the next reply takes the refresh path. That reply carries
  // State 0, which shows that the refresh does not need 255.
  host.shown = {"PanelWorldBoss"};
  const auto refreshed = Handle(R"({"func":5230,"subFunc":5236,"State":0,"WorldBossUpdateState":1,"WorldBoss":[]})");
  EXPECT_NE(std::find(refreshed.begin(), refreshed.end(), "PanelWorldBoss.ReloadBossRecord/0"), refreshed.end());
  // An empty WorldBoss list clears the stored record instead of keeping the old boss, and the open
  // screen is still told to reload. The default passed here is null as well, so a removed key and
  // a stored null both satisfy the check.
  EXPECT_TRUE(g.GetObject(wb::BossRecord, Value()).IsNull());
}

// Three commands (6, 1300/1307 and 3400/3402) end in the same notice. A valid result of 0 closes
// PanelGetItems and refreshes the event panels even when there is nothing to show; the popup
// additionally needs two usable lists of equal length.
TEST_F(ItemStageAccountTest, TheRewardNoticeOpensThePopupOnlyForRewards) {
  // What follows a successful notice, in this order. The Monopoly cells are refreshed after a
  // delay of 0.30, the others at once.
  const std::vector<std::string> refreshes = {"PanelRetentionEvent.Refresh/0", "PanelServerOpenEvent.Refresh/0",
                                              "PanelSevenDayEvent.Refresh/0",
                                              "PanelMonopoly.RefreshCells/0 after 0.30"};
  // Takes the head by value, so the temporary list built in a row can be extended and returned.
  auto withRefreshes = [&](std::vector<std::string> head) {
    head.insert(head.end(), refreshes.begin(), refreshes.end());
    return head;
  };
  // Lists that cannot be paired, such as ids [1,2] against the single count [5], lose the popup
  // but not the refreshes. A result that is missing, the string "0", or 1 stops the notice once
  // the waiting box is closed.
  struct Case {
    const char* reply;
    std::vector<std::string> calls;
  } cases[] = {
      {R"({"func":6,"result":0,"reward_items":[1,3001],"reward_nums":[500,2]})",
       withRefreshes({"CloseWaiting player", "Close PanelGetItems", "Show PanelGetRewardsShow z=-5",
                      "PanelGetRewardsShow.SetData/2"})},
      {R"({"func":1300,"subFunc":1307,"result":0,"reward_items":[],"reward_nums":[]})",
       withRefreshes({"CloseWaiting player", "Close PanelGetItems"})},
      {R"({"func":6,"result":0,"reward_nums":[5]})", withRefreshes({"CloseWaiting player", "Close PanelGetItems"})},
      {R"({"func":3400,"subFunc":3402,"result":1,"reward_items":[1],"reward_nums":[5]})", {"CloseWaiting player"}},
      // Bad lists: logged and dropped, the rest goes on.
      {R"({"func":6,"result":0,"reward_items":[1,2],"reward_nums":[5]})",
       withRefreshes({"CloseWaiting player", "Close PanelGetItems"})},
      {R"({"func":6,"result":0,"reward_items":"1","reward_nums":[5]})",
       withRefreshes({"CloseWaiting player", "Close PanelGetItems"})},
      // No result: nothing is shown.
      {R"({"func":6,"reward_items":[1],"reward_nums":[5]})", {"CloseWaiting player"}},
      {R"({"func":6,"result":"0","reward_items":[1],"reward_nums":[5]})", {"CloseWaiting player"}},
  };
  for (const auto& c : cases) {
    // Fresh panel state for each row: PanelGetItems is there to be closed and the event panels to
    // be refreshed, whatever the row before did.
    host.shown = {"PanelGetItems", "PanelRetentionEvent", "PanelServerOpenEvent", "PanelSevenDayEvent",
                  "PanelMonopoly"};
    host.cached.clear();
    EXPECT_EQ(Handle(c.reply), c.calls) << c.reply;
  }
  // Builds two lists of 101 entries. Their lengths match, so the refusal checked below comes from
  // the size and not from a mismatch.
  std::string many = R"({"func":6,"result":0,"reward_items":[)", nums = "[";
  // The comma operator makes both appends one loop body. The inner condition leaves out the
  // separator before the first entry, where i is 0.
  for (int i = 0; i < 101; ++i) many += std::string(i ? "," : "") + "1", nums += std::string(i ? "," : "") + "1";
  core::LogSink::Capture log;
  // With no panel shown there is nothing to close or refresh, so closing the waiting box is the
  // only call left.
  host.shown.clear();
  EXPECT_EQ(Handle(many + "],\"reward_nums\":" + nums + "]}"), (std::vector<std::string>{"CloseWaiting player"}));
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "dropped"));
  // Counts first, ids second: the popup gets them the other way round.
  host.calls.clear();
  Value counts = Json("[5,6]"), ids = Json("[3001,3003]");
  // The direct operation shows the same popup as the notice but at depth -300, where the notice
  // uses -5, and without closing or refreshing other panels.
  pn.Call("ShowRewardLists", {counts, ids});
  EXPECT_EQ(host.calls, (std::vector<std::string>{"Show PanelGetRewardsShow z=-300", "PanelGetRewardsShow.SetData/2"}));
  host.calls.clear();
  pn.Call("ShowRewardItems", {counts, ids});
  EXPECT_EQ(host.calls.size(), 2u);
}

// In the battle reply (1202), atkCount picks the path: 0 closes the stage panels, while 3 opens
// the sweep result. The steps share the host's state, so the second reply below depends on the
// first having deleted the panels.
TEST_F(ItemStageAccountTest, StageRepliesCloseThePanelsOrOpenTheSweepResult) {
  // The two stage panels are looked up among the cached panels; `shown` is not set here.
  // MainCityPanel is listed because it receives the OnPanelClosed call after each deletion.
  host.cached = {"PanelStageDetail", "PanelChapterStages", "MainCityPanel"};
  EXPECT_EQ(Handle(R"({"func":1200,"subFunc":1202,"result":0,"battleId":20001,"atkCount":0})"),
            (std::vector<std::string>{"CloseWaiting player", "Delete PanelStageDetail", "MainCityPanel.OnPanelClosed/1",
                                      "Delete PanelChapterStages", "MainCityPanel.OnPanelClosed/1"}));
  // The same reply again. Both stage panels are already gone from the cache, so nothing is deleted
  // and MainCityPanel is not called a second time.
  EXPECT_EQ(Handle(R"({"func":1200,"subFunc":1202,"result":0,"battleId":20001,"atkCount":0})"),
            (std::vector<std::string>{"CloseWaiting player"}));
  // A sweep needs its battle id, both total lists and a NetGroup. The group may be empty, as here,
  // but leaving it out is refused by a row below.
  EXPECT_EQ(
      Handle(R"({"func":1200,"subFunc":1202,"result":0,"battleId":20001,"atkCount":3,"rewardItems":[1],)"
             R"("rewardNums":[900],"NetGroup":[]})"),
      (std::vector<std::string>{"CloseWaiting player", "Show PanelStageSweep z=-450", "PanelStageSweep.SetData/5"}));
  // Replies that may only release the waiting box: a refused battle, a missing battleId, item
  // totals without their counts, and the other stage subfunctions, which open no panel and show no
  // tip.
  for (const char* bad : {R"({"func":1200,"subFunc":1202,"result":4,"battleId":20001,"atkCount":3})",
                          R"({"func":1200,"subFunc":1202,"result":0,"atkCount":3})",
                          R"({"func":1200,"subFunc":1202,"result":0,"battleId":1,"atkCount":3,"rewardItems":[1]})",
                          // A sweep without its battles, or with totals whose lists differ in length.
                          R"({"func":1200,"subFunc":1202,"result":0,"battleId":20001,"atkCount":3,"rewardItems":[1],)"
                          R"("rewardNums":[900]})",
                          R"({"func":1200,"subFunc":1202,"result":0,"battleId":20001,"atkCount":3,)"
                          R"("rewardItems":[1,3001],"rewardNums":[900],"NetGroup":[]})",
                          R"({"func":1200,"subFunc":1204,"result":0})", R"({"func":1200,"subFunc":1209})",
                          R"({"func":1200,"subFunc":1206})", R"({"func":1200,"subFunc":1208,"result":9})"}) {
    EXPECT_EQ(Handle(bad), (std::vector<std::string>{"CloseWaiting player"})) << bad;
  }
  // The campaign chapter panel's depth is kept for the battle scene only while that panel is shown.
  global.SetFloat(game::protocol::stages::battleOriginDepth, -7);
  // The panel has a depth now but is not shown, so the stored -7 must stay. Once it is shown, the
  // same request stores -350. The read's default of 0 equals neither, so a lost key would fail
  // both checks.
  host.depths["PanelCampaignChapters"] = -350;
  pn.Call("SendStageBattle", {Value(10001), Value(0)});
  EXPECT_EQ(global.GetFloat(game::protocol::stages::battleOriginDepth, 0), -7);
  host.shown.insert("PanelCampaignChapters");
  pn.Call("SendStageBattle", {Value(10001), Value(0)});
  EXPECT_EQ(global.GetFloat(game::protocol::stages::battleOriginDepth, 0), -350);
}

// These operations send no request that is checked here; their effect is on the host.
// OpenServerOpenEvent closes the waiting box before it shows the panel, and the order is part of
// the check.
TEST_F(ItemStageAccountTest, AccountOperations) {
  host.calls.clear();
  pn.Call("LogCreateRole");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"LogAccount createrole"}));
  host.calls.clear();
  pn.Call("OpenServerOpenEvent");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"CloseWaiting player", "Show PanelServerOpenEvent z=-150"}));
}

// Pins values near the ends of the tables, where an entry added or dropped by mistake would shift
// the index.
TEST_F(ItemStageAccountTest, TheSharedTablesHoldTheirValues) {
  namespace t = game::protocol::tables;
  EXPECT_EQ(t::maxLV[0], 10);
  EXPECT_EQ(t::maxLV[24], 130);
  EXPECT_EQ(t::maxLV[25], 140);
  // Index 25 holds the same huge price in these four tables, a thousand million, which keeps that
  // last step out of reach.
  for (const auto* table :
       {&t::shengPinNeedMoneys, &t::shengPingNormMoney, &t::shengPingSpeicalMoney, &t::shengPingSpeicalJiFeng}) {
    EXPECT_EQ((*table)[25], 1000000000);
  }
  EXPECT_EQ(t::shengPinNeedMoneys[24], 2000000);
  EXPECT_EQ(t::shengPingNormMoney[12], 100000);
  EXPECT_EQ(t::shengPingSpeicalMoney[12], 195000);
  EXPECT_EQ(t::shengPingSpeicalJiFeng[12], 1800);
  EXPECT_EQ(t::JingJiChang_Tops[19], 3000);
  EXPECT_EQ(t::stepRewardThresholds[15], 100);
  // The result depends on both arguments, and an empty string is the answer when there is no
  // effect, so callers have to check for it before using the name.
  EXPECT_EQ(t::WeaponLightEffect(1023, 2), "mob_023_1b_eff.P");
  EXPECT_EQ(t::WeaponLightEffect(1003, 0), "");
  EXPECT_EQ(t::WeaponLightEffect(1005, 1), "");
  // A float comparison with tolerance, since 0.8 has no exact binary form.
  EXPECT_FLOAT_EQ(t::BgColors[11].b, 0.8f);
  // A new session's state.
  EXPECT_EQ(pn.tenDrawPrice, 1980);
  EXPECT_EQ(pn.lastTargetRaceNumber, 1);
  EXPECT_EQ(pn.lastTourneyState, 0);
  EXPECT_EQ(pn.unloadCallCount, 0);
  EXPECT_TRUE(pn.lastServerBattleRequest.empty());
}

TEST_F(ItemStageAccountTest, NumbersBadgesAndDates) {
  // Plays the text lookup: ten thousand has its own key, and any other key gives the unit for a
  // hundred million.
  auto msg = [](std::string_view key) { return key == "unitTenThousand" ? std::string("万") : std::string("亿"); };
  // Units start at 100000, not at 10000: 99999 stays in full and 100000 becomes 10万. Division
  // drops the remainder instead of rounding, so 99999999 / 10000 gives 9999万, and 123456789 /
  // 100000000 gives 1亿. A small negative number is written as it is.
  struct Case {
    int64_t value;
    const char* text;
  } numbers[] = {{99999, "99999"}, {100000, "10万"}, {99999999, "9999万"}, {123456789, "1亿"}, {-5, "-5"}};
  for (const auto& c : numbers) EXPECT_EQ(game::protocol::ShortNumberText(c.value, msg), c.text) << c.value;

  engine::ManualClock clock;
  // The engine is created before the object and outlives it, as the object is destroyed at the end
  // of this block's work while `running` is still in scope.
  engine::Engine running(clock);
  auto* object = engine::GameObject::Create("Badge");
  auto* sprite = object->AddComponent<engine::ui::UISprite>();
  // 19 and 20 stand on the two sides of the badge's limit. Below it the whole game object is
  // switched off; from 20 on it is switched back on and the picture's name is "vip" plus the
  // level.
  pn.Call("SetVipBadge", {Value::Weak(sprite), Value(19), Value(true)});
  EXPECT_FALSE(object->activeSelf());
  pn.Call("SetVipBadge", {Value::Weak(sprite), Value(20), Value(true)});
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(sprite->spriteName(), "vip20");
  pn.Call("SetVipBadge", {Value(), Value(20), Value(true)});  // no sprite: nothing
  // The short number has two names for its callers, both one rule.
  auto* label = object->AddComponent<engine::ui::UILabel>();
  for (const char* name : {"SetShortNumberLabel", "SetBigNumberLabel"}) {
    // Emptied before each name, so the second operation cannot pass on the text the first one
    // wrote.
    label->SetText("");
    pn.Call(name, {Value::Weak(label), Value(99999)});
    EXPECT_EQ(label->text(), "99999") << name;
  }
  // Ends the life of the object and its components. `object`, `sprite` and `label` must not be
  // used after this.
  engine::DestroyImmediate(object);

  // Civil dates are read as UTC+8 time: 08:00 on 1 January 1970 is second 0, and midnight of that
  // day is 8 * 3600 = 28800 seconds earlier. The negative result is returned as it is, not cut to
  // 0.
  EXPECT_EQ(pn.Call("ToUnixSeconds", {Value(core::FromCivil(1970, 1, 1, 8))}).ToInt64().value(), 0);
  EXPECT_EQ(pn.Call("ToUnixSeconds", {Value(core::FromCivil(1970, 1, 1))}).ToInt64().value(), -28800);
}

}  // namespace

// Operations by name take their declared arguments by the binding's rules: the right ones run, a wrong kind, an
// out-of-range number or a missing argument is one logged error naming the operation and the argument, and the
// operation sends and changes nothing.
TEST_F(ItemStageAccountTest, OperationsRunWithTheirDeclaredArgumentsAndRefuseOthersWithOneError) {
  // The fixture's SetUp leaves these two groups out, so they are added before the first call by
  // name.
  game::protocol::RegisterGeneralProtocol(pn);
  game::protocol::RegisterPartnerDisplay(pn);
  // The promotion money table by name: grade 24 the last price, grade 25 out of reach.
  const Value coins = pn.Call("shengPinNeedMoneys");
  ASSERT_TRUE(coins.IsList());
  // Grades 0 to 25 make 26 entries. The assertion guards the reads of [24] and [25] below.
  ASSERT_EQ(coins.AsList().size(), 26u);
  // An entry that is not an integer turns into 0 here and fails the comparison, so an empty result
  // is never read.
  EXPECT_EQ(coins.AsList()[24].ToInt32().value_or(0), 2000000);
  EXPECT_EQ(coins.AsList()[25].ToInt32().value_or(0), 1000000000);
  engine::ManualClock clock;
  engine::Engine running(clock);
  // One object carries both components, so the label can serve as an object of the wrong class
  // while the sprite shows whether anything changed.
  auto* object = engine::GameObject::Create("Badge");
  auto* sprite = object->AddComponent<engine::ui::UISprite>();
  auto* label = object->AddComponent<engine::ui::UILabel>();
  // A marker value: if a refused SetVipBadge call still ran, the name would be "vip20" at the end.
  sprite->SetSpriteName("before");
  // Both are proper lists of a single kind. `words` is refused because it holds strings where
  // SendSellItems takes numbers.
  Value ints = Value::MakeList(), words = Value::MakeList();
  ints.AsList().push_back(Value(3001));
  words.AsList().push_back(Value("x"));
  struct Case {
    const char* op;
    std::vector<Value> args;
    std::string text;   // what is sent; empty for a refused call
    std::string error;  // the refusal's message
  };
  // Arguments are not converted: "2001" is not parsed, 2.5 is not rounded and true is not taken as
  // 1. The number 1 << 40 is an integer but does not fit in 32 bits; cutting it would leave 0, so
  // it is refused too. Error texts are matched as parts of the logged line, which lets some rows
  // give only its beginning.
  const Case cases[] = {
      {"SendUseItem", {Value(2001), Value(3)}, R"({"func":1301,"r":R,"item_id":2001,"item_count":3})", ""},
      {"SendUseItem", {Value("2001"), Value(3)}, "", "SendUseItem: argument 1: an integer expected, String given"},
      {"SendUseItem", {Value(2001), Value(2.5)}, "", "SendUseItem: argument 2: an integer expected, Double given"},
      {"SendUseItem", {Value(2001)}, "", "SendUseItem: takes 2 argument(s), 1 given"},
      {"SendStageBattle", {Value(int64_t{1} << 40), Value(1)}, "", "SendStageBattle: argument 1: an integer expected"},
      {"SendSellItems", {ints, ints}, R"({"func":1305,"r":R,"items":"3001","nums":"3001"})", ""},
      {"SendSellItems", {ints, words}, "", "SendSellItems: argument 2: a list of one kind expected, List given"},
      {"SendCreateRole", {Value(7), Value(1003), Value(0)}, "", "SendCreateRole: argument 1: a string expected"},
      // Senders whose payload members are their arguments, all of one type.
      {"SendHuntRewardClaim", {Value(3)}, R"({"func":3412,"r":R,"battleId":3})", ""},
      {"SendHuntRewardClaim", {Value(true)}, "", "SendHuntRewardClaim: argument 1: an integer expected, Bool given"},
      {"SendServerOpenRewardClaim", {Value(1)}, "", "SendServerOpenRewardClaim: takes 2 argument(s), 1 given"},
      {"SendRankListRequest", {Value(2), Value(1)}, R"({"func":2901,"r":R,"rankType":2,"isNew":1})", ""},
      {"SendRankListRequest", {Value(2), Value("new")}, "", "SendRankListRequest: argument 2: an integer expected"},
      // Objects: a sprite or null; a label where a sprite is wanted is refused and the sprite keeps its picture.
      {"SetVipBadge",
       {Value::Weak(label), Value(20), Value(true)},
       "",
       "SetVipBadge: argument 1: an object of the right class or null expected"},
      {"SetVipBadge", {Value::Weak(sprite), Value(20), Value("yes")}, "", "SetVipBadge: argument 3: a bool expected"},
  };
  for (const Case& c : cases) {
    sent.clear();
    // A new capture per row, so the counts below cover this one call.
    core::LogSink::Capture log;
    pn.Call(c.op, c.args);
    if (c.error.empty()) {
      EXPECT_EQ(log.Count(core::LogLevel::Error), 0u) << c.op;
      ASSERT_EQ(sent.size(), 1u) << c.op;
      EXPECT_EQ(sent[0], c.text) << c.op;
    } else {
      // Exactly one error: a refusal must not be reported a second time further down the call.
      EXPECT_EQ(log.Count(core::LogLevel::Error), 1u) << c.op << " " << c.error;
      EXPECT_TRUE(log.Contains(core::LogLevel::Error, "ProcessNetwork." + c.error)) << c.op << " " << c.error;
      EXPECT_TRUE(sent.empty()) << c.op << " " << c.error;
    }
  }
  // Both SetVipBadge rows were refused, so the picture and the object's active state are as they
  // were before the loop.
  EXPECT_EQ(sprite->spriteName(), "before");
  EXPECT_TRUE(object->activeSelf());
  // The badge's last parameter has its default; an object that carries the sprite stands for it.
  pn.Call("SetVipBadge", {Value::Weak(object), Value(21)});
  EXPECT_EQ(sprite->spriteName(), "vip21");
  engine::DestroyImmediate(object);
}
