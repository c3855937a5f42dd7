// A growth quest row's stage jumps headless: a normal stage opens the campaign on the highest normal chapter, an elite
// one waits with a tip until the stage that opens elite stages is reached, a stage above the player's level only tips.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures/TestFiles.h"
#include "game/campaign/CampaignKeys.h"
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

struct QuestRowTest : ui::test::UiFixture {
  QuestRowTest() {
    RegisterCampaignPanels();
    protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("OneQuestRow", testfiles::InterfaceTemplate("campaign", "OneQuestRow"));
    // Quests 30001 to 30003 (stage 0): jumps to a normal stage, an elite stage and a normal stage of level 30.
    tables.files["ST_QuestReward"] =
        "QuestID,Quest_Type01,Quest_Type02,Quest_Name,Quest_Go,Quest_GoID\n"
        "30001,0,1,Normal,1,10003\n30002,0,1,Elite,1,20001\n30003,0,1,High,1,10009\n";
    tables.files["ST_Battle"] =
        "id,name,pos,Map_Type,lv\n10003,Third,1-3,1,1\n20001,Elite,J1-1,2,1\n10009,Ninth,2-4,1,30\n"
        "10013,Gate,3-3,1,1\n";
    ui::GlobalStore().loadCsv("ST_QuestReward", "QuestID");
    ui::GlobalStore().loadCsv("ST_Battle", "id");
    ui::GlobalStore().SetObject(protocol::store::AccountRecord,
                                Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"LV":20})"))));
    ui::GlobalStore().SetInt(store::highestNormalChapter, 1002);
    ui::GlobalStore().SetInt(store::highestEliteChapter, 1001);
    home::HomeServices::Instance().tips = [this](std::string_view text) { tips.emplace_back(text); };
    root = engine::GameObject::Create("MainMenuRoot");
  }
  ~QuestRowTest() override { home::HomeServices::Instance().tips = nullptr; }
  // A row of quest `index` of stage 0, pressed.
  void Press(int32_t index) {
    auto* row = ui::QoScirptBehaviour::NewInstance("OneQuestRow", root);
    ASSERT_NE(row, nullptr);
    row->MemberCall("SetGrowthQuest", std::vector<Value>{Value(0), Value(index)});
    row->MemberCall("OnPanelClick");
  }
  int32_t Int(std::string_view key) { return ui::GlobalStore().GetInt(key, 0); }

  engine::GameObject* root = nullptr;
  std::vector<std::string> tips;
};

TEST_F(QuestRowTest, StageJumpsOpenTheHighestChapterOfTheirModeBehindTheirGates) {
  ui::GlobalStore().SetInt(store::highestNormalStage, 10012);
  const struct {
    const char* what;
    int32_t index, stage;
    size_t tips;
    int32_t mode, normalChapter, eliteChapter;
  } cases[] = {
      {"a normal stage", 1, 10012, 0, 1, 1002, 0},
      {"an elite stage before 10013", 2, 10012, 1, 0, 0, 0},
      {"a stage above the level", 3, 10012, 1, 0, 0, 0},
      {"an elite stage from 10013", 2, 10013, 0, 2, 0, 1001},
  };
  for (const auto& c : cases) {
    tips.clear();
    for (auto key : {store::CampaignMode, store::JumpChapterNormal, store::JumpChapterElite})
      ui::GlobalStore().SetInt(key, 0);
    ui::GlobalStore().SetInt(store::highestNormalStage, c.stage);
    Press(c.index);
    EXPECT_EQ(tips.size(), c.tips) << c.what;
    EXPECT_EQ(Int(store::CampaignMode), c.mode) << c.what;
    EXPECT_EQ(Int(store::JumpChapterNormal), c.normalChapter) << c.what;
    EXPECT_EQ(Int(store::JumpChapterElite), c.eliteChapter) << c.what;
  }
}

}  // namespace
}  // namespace game::campaign
