// The relic dungeon headless on the content's templates and tables: a row per relic chapter with today's open
// chapters first, and a row's tick telling the panel the chapter and whether it is open today, which the panel shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/campaign/CampaignPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "tests/ui/UiTestSupport.h"

namespace game::campaign {
namespace {

using core::Value;

std::string Read(const std::string& path) {
  std::ifstream in(std::string(QO_SOURCE_DIR) + "/content/packages/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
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
  }
  ~RelicDungeonTest() override {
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
