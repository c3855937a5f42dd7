// The reset confirmation headless, called by name: the lines and the explanation's place follow the mode.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "fixtures/TestFiles.h"
#include "game/generals/GeneralPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "net/DynNetObject.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
// Used both as the template's name and to open and close the panel, so these agree by
// construction.
constexpr const char* kPanel = "PanelResetConfirm";

using testfiles::ReadFile;

// Stands for the item cell of the refund grid.
struct RefundCell : ui::PanelBase {};

// A record whose only variable is the grade: six equipment slots at level 1 with no experience and
// grade 0. Two panels filled with the same grade can therefore differ only by the fill called. The
// map is wrapped in a DynNetObject before it is handed over.
Value General(int32_t grade) {
  Value map = Value::MakeMap();
  map.AsMap().Set("partnerId", Value(1003));
  map.AsMap().Set("shengPin", Value(grade));
  Value lists[3] = {Value::MakeList(), Value::MakeList(), Value::MakeList()};
  for (int slot = 0; slot < 6; ++slot) {
    lists[0].AsList().push_back(Value(1));
    lists[1].AsList().push_back(Value(0));
    lists[2].AsList().push_back(Value(0));
  }
  map.AsMap().Set("equipsLvs", lists[0]);
  map.AsMap().Set("equipsExps", lists[1]);
  map.AsMap().Set("equipsShengPins", lists[2]);
  return Value(core::MakeRef<net::DynNetObject>(map));
}

struct ResetConfirmTest : ui::test::UiFixture {
  ResetConfirmTest() {
    // A function-local static runs once per process, while the test framework builds a new fixture
    // for each test. The stub is thus registered a single time however many tests are added.
    static const bool registered = [] {
      // Accepts any arguments and returns an empty value, so the grid can fill its cells without
      // the real item cell.
      ui::RegisterNativePanel<RefundCell>("RefundCell")
          .AddMember<RefundCell>("ShowItemInfoNoEffect", [](RefundCell&, std::span<const Value>) { return Value(); });
      return true;
    }();
    (void)registered;
    game::generals::RegisterGeneralPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    // The panel comes from the shipped prefab, so the positions checked below depend on that file
    // as well as on the code. The cell template is a generated one carrying the stub.
    AddTemplate(kPanel, ReadFile(std::string(QO_SOURCE_DIR) +
                                 "/content/packages/Interface/generals/PanelResetConfirm.prefab.json"));
    AddTemplate("PanelItemShow", PanelJson("PanelItemShow", "RefundCell"));
    layer = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
  }
  // Opens the panel and fills it in a mode.
  ui::QoScirptBehaviour* Open(const char* fill, int32_t grade) {
    // Null when the panel cannot be shown, which the test asserts on before it goes on. The fill
    // method is called by its name, so renaming it is not caught when compiling.
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanel, layer);
    if (!panel) return nullptr;
    const Value record = General(grade);
    panel->MemberCall(fill, std::span<const Value>(&record, 1));
    return panel;
  }
  static engine::GameObject* At(ui::QoScirptBehaviour* panel, const char* path) {
    return panel ? panel->gameObject()->FindChild(path) : nullptr;
  }
  static size_t Cells(ui::QoScirptBehaviour* panel) {
    auto* grid = At(panel, "Refund/Cells/Items");
    // Gives 0 for a missing grid as well as for an empty one, so expecting at least one cell
    // covers both.
    return grid ? grid->children().size() : 0;
  }

  engine::GameObject* layer = nullptr;
};

TEST_F(ResetConfirmTest, TheExplanationTakesTheHiddenGradeLinesPlaceInEquipmentMode) {
  auto* general = Open("FillGeneralRefund", 2);
  ASSERT_NE(general, nullptr);
  EXPECT_GE(Cells(general), 1u);  // the promotion's money at least
  EXPECT_TRUE(At(general, "Grade")->activeSelf());
  EXPECT_FLOAT_EQ(At(general, "Explain")->localPosition().y, -4);  // under the refund strip
  // The second mode opens a panel of the same name, so the first is closed beforehand; its pointer
  // is not used after this.
  ui::QoScirptBehaviour::CloseHotUpdatePanel(kPanel, true);

  auto* equipment = Open("FillEquipRefund", 2);
  ASSERT_NE(equipment, nullptr);
  EXPECT_FALSE(At(equipment, "Grade")->activeSelf());
  // With the grade line hidden the explanation sits 130 units higher than in the first mode, at
  // 126 instead of -4. Both modes use grade 2, so the mode alone moves it.
  EXPECT_FLOAT_EQ(At(equipment, "Explain")->localPosition().y, 126);
}

}  // namespace
