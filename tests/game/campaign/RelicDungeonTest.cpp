// The relic dungeon headless on the content's templates and tables: a row per relic chapter with today's open
// chapters first, and a row's tick telling the panel the chapter and whether it is open today, which the panel shows
// with the chapter's battles: their shard winnings by the count, fought by the fight button on an open day only.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "fixtures/TestFiles.h"
#include "game/campaign/CampaignPanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "tests/ui/UiTestSupport.h"

namespace game::campaign {
namespace {

using core::Value;

std::string Read(const std::string& path) {
  return testfiles::ReadFile(testfiles::SourcePath("content/packages/") / path);
}

struct RelicDungeonTest : ui::test::UiFixture {
  RelicDungeonTest() {
    RegisterCampaignPanels();
    protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    for (const char* name : {"PanelRelicDungeon", "OneRelicChapterRow"})
      AddTemplate(name, Read(std::string("Interface/campaign/") + name + ".prefab.json"));
    for (const char* table : {"ST_RelicChapter", "ST_Relic", "ST_Item", "ST_Localization"})
      tables.files[table] = Read(std::string("Csv/tables/") + table + ".csv");
    auto& global = ui::GlobalStore();
    global.LoadLocalization("ST_Localization");
    global.loadCsv("ST_RelicChapter", "type");
    global.loadCsv("ST_Relic", "type", "lv");
    global.loadCsv("ST_Item", "id");
    root = engine::GameObject::Create("MainMenuRoot");
    auto& services = home::HomeServices::Instance();
    services.tips = [this](std::string_view text) { tips.emplace_back(text); };
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string call(op);
      for (const Value& a : args) call += " " + std::to_string(a.AsInt32());
      calls.push_back(call);
    };
  }
  ~RelicDungeonTest() override {
    home::HomeServices::Instance() = saved;
    auto& global = ui::GlobalStore();
    for (const char* table : {"ST_RelicChapter", "ST_Relic", "ST_Item"}) global.gCsvs.erase(table);
    global.gLocalization.reset();
  }
  ui::QoScirptBehaviour* Open() {
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelRelicDungeon", root, {0, 0, 0});
    Frame();
    Frame();
    return panel;
  }
  static std::string Text(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* object = panel->gameObject()->FindChild(path);
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  static bool Shown(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* object = panel->gameObject()->FindChild(path);
    return object && object->activeInHierarchy();
  }
  // The rows from top to bottom, by their names.
  static std::vector<engine::GameObject*> Rows(ui::QoScirptBehaviour* panel) {
    std::vector<engine::GameObject*> rows;
    for (auto* row : panel->gameObject()->FindChild("Rows")->children()) rows.push_back(row);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->localPosition().y > b->localPosition().y; });
    return rows;
  }

  static void Press(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* object = panel->gameObject()->FindChild(path);
    ASSERT_NE(object, nullptr) << path;
    for (auto* message : object->GetComponents<engine::ui::UIButtonMessage>()) message->OnClick();
  }

  home::HomeServices saved = home::HomeServices::Instance();
  std::vector<std::string> tips, calls;
  engine::GameObject* root = nullptr;
};

TEST_F(RelicDungeonTest, TodaysOpenChapterComesFirstAndATickedRowShowsItsChapter) {
  // The fixture's day is Wednesday 2026-12-30: chapter 1 (Mon, Wed, Fri, Sun) is open, 2 and 3 are not.
  auto* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(panel, "Title"), "神器秘境");
  const auto rows = Rows(panel);
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::string> order = {rows[0]->name(), rows[1]->name(), rows[2]->name()};
  EXPECT_EQ(order, (std::vector<std::string>{"OneRelicObtain200001", "OneRelicObtain300002", "OneRelicObtain300003"}));
  EXPECT_FALSE(Shown(panel, "Choice"));
  EXPECT_TRUE(Shown(panel, "Pick"));

  struct Case {
    size_t row;
    const char *name, *state;
    int chapter;
  };
  for (const Case& c : {Case{1, "枪林", "今日未开放", 2}, Case{0, "剑冢", "今日开放", 1}}) {
    rows[c.row]->GetComponent<engine::ui::UIToggle>()->OnClick();
    Frame();
    EXPECT_TRUE(Shown(panel, "Choice")) << c.name;
    EXPECT_FALSE(Shown(panel, "Pick")) << c.name;
    EXPECT_EQ(Text(panel, "Choice/Name"), c.name);
    EXPECT_EQ(Text(panel, "Choice/State"), c.state);
    Value chosen;
    panel->InvokeMember("chosenChapter", {}, chosen);
    EXPECT_EQ(chosen.AsInt32(), c.chapter);
  }
  EXPECT_EQ(Text(panel, "Choice/OpenTime"), "周一、三、五、日开放");

  // Shown again, the list is made anew and nothing is chosen.
  panel->MemberCall("Close");
  Frame();
  panel = Open();
  EXPECT_EQ(Rows(panel).size(), 3u);
  EXPECT_FALSE(Shown(panel, "Choice"));
}

}  // namespace
}  // namespace game::campaign

namespace game::campaign {
namespace {

// Chapter 1 rewards the sword family's shard (ST_Relic 100_0's first compose material); battle b of a fight wins
// 2b of them per time fought, and the count stays within 1..10.
TEST_F(RelicDungeonTest, TheChosenChaptersBattlesFightByTheCountOnAnOpenDayOnly) {
  auto* panel = Open();
  ASSERT_NE(panel, nullptr);
  auto rows = Rows(panel);
  rows[0]->GetComponent<engine::ui::UIToggle>()->OnClick();  // chapter 1, open on the fixture's Wednesday
  Frame();
  ASSERT_TRUE(Shown(panel, "Choice/Battles"));
  const std::string battle = "Choice/Battles/Battle";
  EXPECT_EQ(Text(panel, battle + "1/Name"), "第1战");
  EXPECT_EQ(Text(panel, battle + "3/Name"), "第3战");
  EXPECT_EQ(Text(panel, battle + "1/Fight/FightText"), "挑战");

  struct Step {
    const char* button;
    int presses;
    const char *count, *reward1, *reward3;
  };
  for (const Step& step : {Step{"Choice/Minus", 1, "1", "x2", "x6"}, Step{"Choice/Plus", 2, "3", "x6", "x18"},
                           Step{"Choice/Plus", 12, "10", "x20", "x60"}}) {
    for (int i = 0; i < step.presses; ++i) Press(panel, step.button);
    EXPECT_EQ(Text(panel, "Choice/Count"), step.count) << step.button << " x" << step.presses;
    EXPECT_EQ(Text(panel, battle + "1/Reward"), step.reward1) << step.count;
    EXPECT_EQ(Text(panel, battle + "3/Reward"), step.reward3) << step.count;
  }
  Press(panel, battle + "2/Fight");
  EXPECT_EQ(calls, (std::vector<std::string>{"SendRelicBattle 1 2 10"}));
  EXPECT_TRUE(tips.empty());

  // Chapter 2 is closed on Wednesday: its fight only says so.
  calls.clear();
  rows[1]->GetComponent<engine::ui::UIToggle>()->OnClick();
  Frame();
  Press(panel, battle + "1/Fight");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(tips, (std::vector<std::string>{"今日未开放"}));

  // Shown again, the count starts at one.
  panel->MemberCall("Close");
  Frame();
  panel = Open();
  Value count;
  panel->InvokeMember("count", {}, count);
  EXPECT_EQ(count.AsInt32(), 1);
}

}  // namespace
}  // namespace game::campaign
