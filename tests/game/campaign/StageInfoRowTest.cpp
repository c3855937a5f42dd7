// The compact stage entry headless: its texts from the stage tables, bright and in place while the stage is
// available, dark and shifted left while it is not (a widget left invisible keeps its colour), and a closed stage's
// tap opening nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/campaign/CampaignPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "tests/ui/UiTestSupport.h"

namespace game::campaign {
namespace {

using core::Value;

std::string Read(const std::string& name) {
  return testfiles::InterfaceTemplate("campaign", name);
}

// The constructor's order matters: panels, atlases and the template are registered first, then the
// two tables are loaded, and only then is the row made, as it is built from the one and gets its
// texts from the other.
struct StageInfoRowTest : ui::test::UiFixture {
  StageInfoRowTest() {
    RegisterCampaignPanels();
    protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("PanelStageInfo", Read("PanelStageInfo"));
    // Stage 10001 has a row in both tables, and its desc and costVp are the very texts the test
    // expects on the labels. The contents are set before loadCsv asks for them.
    tables.files["ST_Battle"] = "id,desc,costVp\n10001,The yellow pass,6\n";
    tables.files["ST_NpcTeam"] = "id,dropItemIds,lv\n10001,,12\n";
    ui::GlobalStore().loadCsv("ST_Battle", "id");
    ui::GlobalStore().loadCsv("ST_NpcTeam", "id");
    root = engine::GameObject::Create("MainMenuRoot");
    row = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelStageInfo", root, {0, 0, 0});
  }
  engine::GameObject* At(std::string_view path) { return row->gameObject()->FindChild(path); }
  template <typename T>
  T* Widget(std::string_view path) {
    // A wrong path and an object without a T both end as null, so the test asserts its widgets
    // before using them.
    auto* object = At(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  void Set(bool available) {
    // The middle argument is the stage id and has to match the id in both tables.
    const Value args[] = {Value(0), Value(10001), Value(available)};
    row->MemberCall("SetData", args);
  }

  engine::GameObject* root = nullptr;
  ui::QoScirptBehaviour* row = nullptr;
};

// Channels are floats from 0 to 1, compared after scaling to 255 with a slack of less than one:
// 0.5 gives 127.5 and passes for 128. Alpha is not compared.
bool Near(engine::render::Color c, int r, int g, int b) {
  auto near = [](float v, int want) { return std::abs(v * 255 - static_cast<float>(want)) < 1; };
  return near(c.r, r) && near(c.g, g) && near(c.b, b);
}

TEST_F(StageInfoRowTest, AClosedStageIsDarkShiftedAndDeafAndAnOpenOneBright) {
  ASSERT_NE(row, nullptr);
  auto* description = Widget<engine::ui::UILabel>("Body/Description");
  auto* cost = Widget<engine::ui::UILabel>("Body/Cost");
  auto* background = Widget<engine::ui::UISprite>("Bg");
  auto* stamina = Widget<engine::ui::UISprite>("Body/Stamina");
  ASSERT_TRUE(description && cost && background && stamina);
  stamina->SetColor({0.5f, 0.5f, 0.5f, 0});  // left invisible: no tint reaches it

  Set(false);
  EXPECT_EQ(description->text(), "The yellow pass");
  EXPECT_EQ(cost->text(), "6");
  EXPECT_FLOAT_EQ(At("Body")->localPosition().x, -20);
  EXPECT_FALSE(At("Available")->activeSelf());
  EXPECT_TRUE(Near(description->color(), 143, 141, 141));
  EXPECT_TRUE(Near(description->effectColor(), 80, 80, 80));
  EXPECT_TRUE(Near(background->color(), 0, 0, 0));
  EXPECT_TRUE(Near(stamina->color(), 128, 128, 128));
  row->MemberCall("OnTap");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelStageDetail"));

  // The same row is set again, so the open state has to undo the shift and the dark colours left
  // by the first call.
  Set(true);
  EXPECT_FLOAT_EQ(At("Body")->localPosition().x, 0);
  EXPECT_TRUE(At("Available")->activeSelf());
  EXPECT_TRUE(Near(description->color(), 240, 191, 95));
  EXPECT_TRUE(Near(description->effectColor(), 70, 51, 53));
  EXPECT_TRUE(Near(background->color(), 255, 255, 255));
  // Still the grey set at the start, so neither state's tint was written to it.
  EXPECT_TRUE(Near(stamina->color(), 128, 128, 128));
}

}  // namespace
}  // namespace game::campaign
