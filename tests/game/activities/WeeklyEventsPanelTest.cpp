// The weekly calendar headless on its templates: without the server record it lists nothing and shows the world
// boss; a calendar hidden and shown again lists the week once; selecting shows the details 0.2 s later, and the
// same activity twice does nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Label.h"
#include "fixtures/TestFiles.h"
#include "game/activities/ActivityPanels.h"
#include "game/activities/NewPlayerPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

std::string Template(const std::string& name) {
  return testfiles::InterfaceTemplate("activities", name);
}

// Each test opens the calendar itself, because one needs it without a server record and the other
// stores that record first. Selection and listing take time, so the tests advance frames before
// they read the rows and the detail view.
class WeeklyEventsPanelTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::activities::RegisterNewPlayerPanels();
    game::activities::RegisterWeeklyEventPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    for (const char* name : {"PanelWeeklyEvents", "OneWeekHuoDongDay", "OneRankRewardLine"})
      AddTemplate(name, Template(name));
    // The reward cells' template holds a recording panel, so the details can be built without the
    // real item display.
    ui::test::RegisterRecordingPanel("TestItemCell");
    AddTemplate("PanelItemShow", PanelJson("PanelItemShow", "TestItemCell"));
    tables.files["ST_Localization"] =
        "MSG_KEY,MSG_CONTENT,MSG_CONTENT_EN\nMSG_MAIN_WEEKHUODONG1,世界BOSS,World boss\n"
        "MSG_MAIN_WEEKHUODONG2,全民缉凶,Hunt\n";
    app::QoMain::gGlobal().LoadLocalization("ST_Localization");
    // The ids come in blocks, each ending in a row with the empty range 0 to 0. The block from 300
    // has three ranges before its end and is the world boss's; the block from 100 has two and is
    // the hunt's. The tests' counts of 3 and 2 come from here.
    tables.files["ST_HuoDongRankReward"] =
        "id,rankStart,rankEnd,pesonal_rewardIds,pesonal_rewardNums\n100,1,1,2,5\n101,2,2,2,4\n102,0,0,,\n"
        "300,1,1,2,5\n301,2,5,2,4\n302,6,10,2,3\n303,0,0,,\n";
    app::QoMain::gGlobal().loadCsv("ST_HuoDongRankReward", "id");
    auto& services = game::items::ItemServices::Instance();
    // Kept for TearDown, because the services are a singleton shared with other tests in the
    // process.
    saved = services;
    services.callNetwork = [](std::string_view, std::vector<Value>) { return Value(); };
    services.tips = [](std::string_view) {};
    root = engine::GameObject::Create("Root");
  }
  void TearDown() override { game::items::ItemServices::Instance() = saved; }
  ui::QoScirptBehaviour* Panel() const { return ui::QoScirptBehaviour::FindHotUpdatePanel("PanelWeeklyEvents"); }
  size_t Count(std::string_view path) const { return Panel()->gameObject()->FindChild(path)->children().size(); }
  std::string Text(std::string_view path) const {
    return Panel()->gameObject()->FindChild(path)->GetComponent<engine::ui::UILabel>()->text();
  }

  engine::GameObject* root = nullptr;
  game::items::ItemServices saved;
};

TEST_F(WeeklyEventsPanelTest, WithoutTheServerRecordNothingIsListedAndTheWorldBossShown) {
  ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelWeeklyEvents", root);
  // Longer than the 0.2 s after which a selection shows its details, so the title and rewards are
  // in place.
  Seconds(0.5, 1.0 / 30);
  EXPECT_EQ(Count("RowView/Rows"), 0u);
  EXPECT_EQ(Text("Detail/DetailView/Title"), "世界BOSS");
  EXPECT_EQ(Count("Detail/DetailView/Block/Rewards"), 3u) << "the world boss's ranges up to the first empty one";
}

TEST_F(WeeklyEventsPanelTest, ShownAgainListsTheWeekOnceAndSelectsAfterAFifthOfASecond) {
  // The opening is set an hour before the real time. Even across midnight this is at most the
  // server's second day, and the full week of seven rows is listed on both.
  const int64_t now = net::DynNetObject::Now();
  app::QoMain::gGlobal().SetObject(
      game::protocol::store::GlobalRecord,
      Value(core::MakeRef<net::DynNetObject>(
          net::JsonCodec::Decode(R"({"switchBits":16720,"serverOpenTime":)" + std::to_string(now - 3600) + "}"))));
  // The close with false followed by a new showing must not add a second set of rows, which would
  // make 14.
  for (int shown = 0; shown < 2; ++shown) {
    ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelWeeklyEvents", root);
    Seconds(0.3, 1.0 / 30);
    EXPECT_EQ(Count("RowView/Rows"), 7u) << "shown " << shown + 1 << " times";
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelWeeklyEvents", false);
    Frame();
  }
  ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelWeeklyEvents", root);
  Seconds(0.3, 1.0 / 30);
  Panel()->MemberCall("SelectActivity", std::vector<Value>{Value(2)});
  // Half of the delay: the selection has been made, yet the title must still be the former one.
  // The 0.3 s that follow bring the total to 0.4 s, well past it.
  Frame(0.1);
  EXPECT_NE(Text("Detail/DetailView/Title"), "全民缉凶") << "not before 0.2 s";
  Seconds(0.3, 1.0 / 30);
  EXPECT_EQ(Text("Detail/DetailView/Title"), "全民缉凶");
  EXPECT_EQ(Count("Detail/DetailView/Block/Rewards"), 2u);
  // The same activity again: nothing is rebuilt.
  auto* first = Panel()->gameObject()->FindChild("Detail/DetailView/Block/Rewards")->children().front();
  // Selecting the shown activity again and waiting longer than the delay gives a rebuild time to
  // happen. If the first reward object is still the same one, nothing was rebuilt.
  Panel()->MemberCall("SelectActivity", std::vector<Value>{Value(2)});
  Seconds(0.3, 1.0 / 30);
  EXPECT_EQ(Panel()->gameObject()->FindChild("Detail/DetailView/Block/Rewards")->children().front(), first);
}

}  // namespace
