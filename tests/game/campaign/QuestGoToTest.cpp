// The daily quest row's go-tos headless: the arena, the shop with the sale of the bag's sellable items, the challenge
// hub and the timed events, each behind its gates; an event whose screen this client lacks is logged and tipped.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Global.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "fixtures/TestFiles.h"
#include "game/campaign/CampaignPanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"

namespace game::campaign {
namespace {

using core::Value;

std::string Read(const std::string& name) {
  return testfiles::InterfaceTemplate("campaign", name);
}

Value Record(std::string_view json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}

constexpr const char* kScreens[] = {"PanelArena", "PanelShop", "PanelBatchSell", "PanelChallengeHub"};

struct QuestGoToTest : ui::test::UiFixture {
  QuestGoToTest() {
    RegisterCampaignPanels();
    protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("OneDailyQuestRow", Read("OneDailyQuestRow"));
    for (const char* screen : kScreens) {
      ui::test::RegisterRecordingPanel(std::string(screen) + "Rec");
      AddTemplate(screen, PanelJson(screen, std::string(screen) + "Rec"));
    }
    tables.files["ST_QuestReward"] =
        "QuestID,Quest_Type01,Quest_Type02,min_id,max_id,Quest_Num,Quest_Name,Quest_Go\n"
        "108,1,8,108,108,1,Arena,2\n110,1,10,110,110,1,Shop,2\n111,1,11,111,111,1,Hub,2\n"
        "120,1,20,120,120,1,Hunt,1\n121,1,21,121,121,1,War,1\n122,1,22,122,122,1,Bid,1\n"
        "124,1,24,124,124,1,War2,1\n125,1,25,125,125,1,King,1\n";
    tables.files["ST_Battle"] = "id,name,pos\n10014,Pass,1-14\n";
    tables.files["ST_Item"] = "id,Type\n2001,1\n2002,2\n";
    tables.files["ST_Localization"] =
        "MSG_KEY,MSG_CONTENT\nMSG_QUEST_LEVEL_LOCKED,level {0}\nMSG_QUEST_STAGE_FIRST,clear {0} {1}\n"
        "MSG_QUEST_NOT_OPEN_NOW,not now\nMSG_QUEST_FEATURE_NOT_OPEN,not open\n";
    ui::GlobalStore().loadCsv("ST_QuestReward", "QuestID");
    ui::GlobalStore().loadCsv("ST_Battle", "id");
    ui::GlobalStore().loadCsv("ST_Item", "id");
    ui::GlobalStore().LoadLocalization("ST_Localization");
    root = engine::GameObject::Create("MainMenuRoot");
    auto& services = home::HomeServices::Instance();
    services.tips = [this](std::string_view text) { tips.emplace_back(text); };
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      calls.emplace_back(op);
      lastArgs = std::move(args);
    };
    ui::test::RecordingPanel::Calls().clear();
  }
  ~QuestGoToTest() override {
    home::HomeServices::Instance() = saved;
    for (auto key : {protocol::store::AccountRecord, protocol::store::GlobalRecord, protocol::store::ItemMap})
      ui::GlobalStore().SetObject(key, Value());
  }

  // A level, an alliance, the server's feature bits and its event start (seconds from now), the highest stage.
  void Player(int level, int allyId = 0, int switchBits = 0, int64_t startFromNow = 0, int highestStage = 10020) {
    ui::GlobalStore().SetObject(protocol::store::AccountRecord, Record(R"({"LV":)" + std::to_string(level) +
                                                                       R"(,"allyId":)" + std::to_string(allyId) + "}"));
    const int64_t start = net::DynNetObject::Now() + startFromNow;
    ui::GlobalStore().SetObject(
        protocol::store::GlobalRecord,
        Record(R"({"switchBits":)" + std::to_string(switchBits) + R"(,"QuanMingJiXionStartTime":)" +
               std::to_string(start) + R"(,"AllyWarStartTime":)" + std::to_string(start) + R"(,"JingBiaoStartTime":)" +
               std::to_string(start) + "}"));
    ui::GlobalStore().SetInt("highestNormalStage", highestStage);
  }
  // The row of a daily quest of `type` (kind 10000 + type, on its own table row), pressed.
  void Press(int type) {
    auto* row = ui::QoScirptBehaviour::NewInstance("OneDailyQuestRow", root);
    ASSERT_NE(row, nullptr);
    Value record = Record(R"({"questType":)" + std::to_string(10000 + type) + R"(,"questRewardId":)" +
                          std::to_string(100 + type) + R"(,"questProgress":0})");
    row->MemberCall("SetData", std::span<const Value>(&record, 1));
    row->MemberCall("OnButton");
    Frame();
  }
  static bool Shown(std::string_view panel) { return ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel); }

  home::HomeServices saved = home::HomeServices::Instance();
  engine::GameObject* root = nullptr;
  std::vector<std::string> tips, calls;
  std::vector<Value> lastArgs;  // the arguments of the last request
};

// The arena from level 15 once stage 10013 is behind the player; the challenge hub at 24.
TEST_F(QuestGoToTest, TheArenaAndTheHubOpenBehindTheirGates) {
  struct Case {
    int type, level, highest;
    const char* tip;     // empty: no tip
    const char* screen;  // empty: nothing opened
  };
  const Case cases[] = {
      {8, 14, 10020, "level 15", ""},  {8, 20, 10013, "clear 1-14 Pass", ""},    {8, 20, 10014, "", "PanelArena"},
      {11, 23, 10020, "level 24", ""}, {11, 24, 10020, "", "PanelChallengeHub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " level " + std::to_string(c.level));
    for (const char* screen : kScreens)
      if (Shown(screen)) ui::QoScirptBehaviour::CloseHotUpdatePanel(screen, false);
    tips.clear();
    Player(c.level, 0, 0, 0, c.highest);
    Press(c.type);
    EXPECT_EQ(tips.empty() ? "" : tips.back(), std::string(c.tip));
    for (const char* screen : kScreens) EXPECT_EQ(Shown(screen), std::string(screen) == c.screen) << screen;
  }
}

// The shop opens on its first shop; the bag's items of "Type" 1 go to the batch sale, the others stay.
TEST_F(QuestGoToTest, TheShopGoToSellsTheBagsSellableItems) {
  Player(12);
  Press(10);
  EXPECT_EQ(tips, std::vector<std::string>{"level 13"});
  EXPECT_FALSE(Shown("PanelShop"));

  Player(20);
  Value bag = Value::MakeMap();
  bag.AsMap().Set("2001", Record(R"({"itemId":2001,"count":4})"));
  bag.AsMap().Set("2002", Record(R"({"itemId":2002,"count":2})"));
  ui::GlobalStore().SetObject(protocol::store::ItemMap, bag);
  Press(10);
  EXPECT_TRUE(Shown("PanelShop"));
  EXPECT_EQ(ui::GlobalStore().GetInt("shopOpenId", 0), 1);
  ASSERT_TRUE(Shown("PanelBatchSell"));
  auto* sale = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelBatchSell");
  const Value list = sale->GetObject("sellList");
  ASSERT_TRUE(list.IsList());
  ASSERT_EQ(list.AsList().size(), 1u);
  EXPECT_EQ(net::AsRecord(list.AsList()[0])->GetInt("itemId", 0), 2001);
}

// The timed events: level, feature bit, alliance (without one, the alliance list), open window, then the event's
// request; the hunt's screen is not in this client, so it is logged and tipped instead of sent.
TEST_F(QuestGoToTest, TimedEventsPassTheirGatesInOrder) {
  struct Case {
    int type, level, allyId, bits;
    int64_t startFromNow;
    const char* tip;
    const char* request;
    int argument = -1;    // the request's one argument; -1: none
    int screenFlag = -1;  // the alliance screen flag left; -1: untouched
  };
  const Case cases[] = {
      {25, 19, 0, 0, 0, "level 20", ""},
      {25, 20, 0, 0, 0, "", "RequestKingCandidates"},
      {20, 20, 0, 0, -10, "not open", ""},
      {20, 20, 0, 1 << 4, -3600, "not now", ""},
      {20, 20, 0, 1 << 4, -3599, "not open", ""},
      {21, 20, 0, 0, -10, "", "RequestAllyList"},
      {21, 20, 5, 0, 10, "not now", ""},
      {21, 20, 5, 0, -10, "", "RequestAllyWarAreas", -1, 1},
      {24, 20, 5, 0, -3599, "", "RequestAllyWarAreas", -1, 1},
      {24, 20, 5, 0, -3600, "not now", ""},
      {22, 20, 5, 0, -10, "not open", ""},
      {22, 20, 0, 1 << 14, -10, "", "RequestAllyList"},
      {22, 20, 5, 1 << 14, -10, "", "SendBiddingStateRequest", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " start " + std::to_string(c.startFromNow));
    tips.clear();
    calls.clear();
    lastArgs.clear();
    ui::GlobalStore().SetInt("AllyStartTab", -1);
    Player(c.level, c.allyId, c.bits, c.startFromNow);
    core::LogSink::Capture log;
    Press(c.type);
    EXPECT_EQ(tips.empty() ? "" : tips.back(), std::string(c.tip));
    EXPECT_EQ(calls.empty() ? "" : calls.back(), std::string(c.request));
    if (c.argument >= 0) {
      ASSERT_EQ(lastArgs.size(), 1u);
      EXPECT_EQ(lastArgs[0].AsInt32(), c.argument);
    } else if (*c.request) {
      EXPECT_TRUE(lastArgs.empty());
    }
    EXPECT_EQ(ui::GlobalStore().GetInt("AllyStartTab", -1), c.screenFlag);
    if (c.type == 20 && c.bits && c.startFromNow == -3599) {
      EXPECT_TRUE(log.Contains("has no screen in this client"));
    }
  }
}

}  // namespace
}  // namespace game::campaign
