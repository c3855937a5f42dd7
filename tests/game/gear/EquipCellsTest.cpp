// The equipment cells headless: the material cells and the experience picker against a stand-in development panel
// that holds the slot and hears SetMaterials (cells one a frame, ticks on a copy handed over on Confirm only, the
// cost cell's looks), and the awakening summary cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/gear/GearKeys.h"
#include "game/home/HomePanels.h"
#include "game/protocol/EquipProtocol.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
namespace es = game::protocol::equipstore;

using testfiles::ReadFile;

// Stands for the development panel: what SetMaterials was handed.
struct DevelopStandIn : ui::PanelBase {
  // One list for the whole process, shared by every panel built on this class, so a test can read
  // it after the panel is gone. It outlives a single test, which is why the fixture empties it.
  static std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
  }
  // Turns one call into one string of "id x count" pairs, each followed by a space: ids [4202] and
  // nums [2] give "4202x2 ". An empty list still adds an entry, the empty string, so a call with
  // nothing chosen differs from no call. The two lists are read by the same index, so nums must be
  // at least as long as ids. An element that isn't a number is written as -1.
  void SetMaterials(const Value& ids, const Value& nums) {
    std::string text;
    for (size_t i = 0; ids.IsList() && i < ids.AsList().size(); ++i)
      text += std::to_string(net::DynNetObject::ToInt(ids.AsList()[i]).value_or(-1)) + "x" +
              std::to_string(net::DynNetObject::ToInt(nums.AsList()[i]).value_or(-1)) + " ";
    Heard().push_back(text);
  }
};

struct EquipCellsTest : ui::test::UiFixture {
  EquipCellsTest() {
    // The fixture is built anew for each test, but the class and its method are registered once
    // per process, through the static's initialiser.
    static const bool registered = [] {
      engine::binding::ClassBinding<DevelopStandIn>(ui::RegisterNativePanel<DevelopStandIn>("DevelopStandIn"))
          .Method("SetMaterials", &DevelopStandIn::SetMaterials);
      return true;
    }();
    (void)registered;
    DevelopStandIn::Heard().clear();
    game::home::RegisterHomePanels();
    game::gear::RegisterGearPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string content = std::string(QO_SOURCE_DIR) + "/content/packages/";
    for (const char* name : {"OneEquipChoice", "OneExpItem", "PanelEquipMaterialSelect", "OneGeneralEquipSummary"})
      AddTemplate(name, ReadFile(content + "Interface/gear/" + name + ".prefab.json"));
    AddTemplate("OneStateMarker", ReadFile(content + "Interface/home/OneStateMarker.prefab.json"));
    AddTemplate("PanelPartnerDevelop", PanelJson("PanelPartnerDevelop", "DevelopStandIn"));
    AddTemplate("PanelItemSource", PanelJson("PanelItemSource", "DevelopStandIn"));
    // The table texts must be in place before the loads below ask for them.
    for (const char* table : {"ST_Item", "ST_Char", "ST_Localization"})
      tables.files[table] = ReadFile(content + "Csv/tables/" + table + ".csv");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    global.loadCsv("ST_Item", "id");
    global.loadCsv("ST_Char", "id");
    layer = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
  }
  // Replaces the whole item map, so items from an earlier call are gone. A count of 0 still makes
  // a record with that count.
  void Items(std::initializer_list<std::pair<int, int>> held) {
    Value map = Value::MakeMap();
    for (auto [id, count] : held) {
      Value record = Value::MakeMap();
      record.AsMap().Set("itemId", Value(id));
      record.AsMap().Set("count", Value(count));
      map.AsMap().Set(int64_t{id}, Value(core::MakeRef<net::DynNetObject>(record)));
    }
    app::QoMain::gGlobal().SetObject(game::protocol::store::ItemMap, map);
  }
  // The development panel shown on a slot with a choice stored as it stores it.
  void Develop(int slot, std::initializer_list<std::pair<int, int>> chosen) {
    // The slot is stored on the panel itself and the choice in the global store, as a map from
    // item id to count. An empty list stores an empty map, so no earlier choice is left behind.
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelPartnerDevelop", layer);
    panel->SetInt(std::string(es::selectedSlot), slot);
    Value map = Value::MakeMap();
    for (auto [id, count] : chosen) map.AsMap().Set(int64_t{id}, Value(count));
    app::QoMain::gGlobal().SetObject(es::chosenEquipMaterials, map);
  }
  // Looks the picker up afresh on each call and gives null when it isn't open. Don't keep the
  // pointer across a close.
  ui::QoScirptBehaviour* Picker() { return ui::QoScirptBehaviour::FindHotUpdatePanel("PanelEquipMaterialSelect"); }
  // Opens the picker through a material cell, then lets it build its cells a frame each.
  void OpenThroughCell(int frames = 70) {
    // The cell is given item 0, an empty one, so that a click on it opens the picker. The default
    // of 70 frames leaves room for 50 cells at one a frame.
    auto* cell = ui::QoScirptBehaviour::NewInstance("OneEquipChoice", layer);
    std::vector<Value> args = {Value(0), Value(0)};
    cell->MemberCall("SetItem", args);
    cell->MemberCall("OnPanelClick");
    for (int i = 0; i < frames; ++i) Frame();
  }
  // Needs an open picker. The cells come in grid order, which the tests use as an index, and
  // children without a behaviour are skipped.
  std::vector<ui::QoScirptBehaviour*> Cells() {
    std::vector<ui::QoScirptBehaviour*> cells;
    if (auto* grid = Picker()->gameObject()->FindChild("Cells/Clip/Grid"))
      for (auto* child : grid->children())
        if (auto* b = child->GetComponent<ui::QoScirptBehaviour>()) cells.push_back(b);
    return cells;
  }
  static bool Ticked(ui::QoScirptBehaviour* cell) {
    auto* check = cell->gameObject()->FindChild("Check");
    return check && check->activeSelf();
  }
  // Reads a member or calls a method by name: "itemId" goes without arguments, "chosenUnits" with
  // an item id. The result is -1 when no number comes back, which sets it apart from a true 0.
  static int Int(ui::QoScirptBehaviour* panel, std::string_view member, std::vector<Value> args = {}) {
    Value out;
    app::QoMain::MemberCall(panel, member, args, &out);
    return static_cast<int>(net::DynNetObject::ToInt(out).value_or(-1));
  }
  std::string CountLine() {
    auto* label = Picker()->gameObject()->FindChild("CountLine")->GetComponent<engine::ui::UILabel>();
    return label ? label->text() : "";
  }

  engine::GameObject* layer = nullptr;
};

// Slot 4 takes 4201 and 4202 but not 4211. The 60 units of 4201 fill the limit of 50 by
// themselves, so no 4202 cell may appear.
TEST_F(EquipCellsTest, SixtyUnitsGiveFiftyCellsOneAFrame) {
  Items({{4201, 60}, {4202, 4}, {4211, 9}});
  Develop(4, {});
  OpenThroughCell(3);
  ASSERT_NE(Picker(), nullptr);
  // After three frames there must be some cells but fewer than ten, which shows that they aren't
  // all built at once.
  const size_t early = Cells().size();
  EXPECT_GT(early, 0u);
  EXPECT_LT(early, 10u);
  for (int i = 0; i < 70; ++i) Frame();
  const auto cells = Cells();
  ASSERT_EQ(cells.size(), 50u);
  for (auto* cell : cells) EXPECT_EQ(Int(cell, "itemId"), 4201);
  EXPECT_NE(CountLine().find("50"), std::string::npos) << CountLine();
}

TEST_F(EquipCellsTest, TheChoiceOpenedWithIsTickedAndOnlyConfirmHandsItOver) {
  Items({{4202, 5}, {4204, 1}});
  Develop(4, {{4202, 2}});
  OpenThroughCell();
  auto cells = Cells();
  // One cell stands for one unit: five of 4202 and one of 4204 make six, with 4204 at index 5. The
  // stored choice of two ticks the first two cells.
  ASSERT_EQ(cells.size(), 6u);
  std::vector<bool> ticks;
  for (auto* cell : cells) ticks.push_back(Ticked(cell));
  EXPECT_EQ(ticks, (std::vector<bool>{true, true, false, false, false, false}));
  // Ticking the 4204 unit and closing hands nothing over: the panel keeps its choice.
  cells[5]->MemberCall("OnPanelClick");
  EXPECT_EQ(Int(Picker(), "chosenUnits", {Value(4204)}), 1);
  Picker()->MemberCall("Close");
  EXPECT_TRUE(DevelopStandIn::Heard().empty());
  // Opened again, the cancelled tick is gone; a tick confirmed reaches the panel.
  OpenThroughCell();
  // The cells are fetched again because the earlier pointers belong to the picker that was closed.
  cells = Cells();
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_FALSE(Ticked(cells[5]));
  cells[2]->MemberCall("OnPanelClick");
  cells[0]->MemberCall("OnPanelClick");  // unticked: the entry goes down, not away
  Picker()->MemberCall("Confirm");
  ASSERT_EQ(DevelopStandIn::Heard().size(), 1u);
  // Two units were ticked, cell 2 made three and cell 0 took one away, so 4202 goes over with a
  // count of 2. The cancelled 4204 must not be in the text.
  EXPECT_EQ(DevelopStandIn::Heard()[0], "4202x2 ");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelEquipMaterialSelect"));
}

TEST_F(EquipCellsTest, ClearAllEmptiesTheChoiceAndOneTouchTicksAgain) {
  Items({{4211, 2}});
  Develop(5, {{4211, 2}});
  OpenThroughCell();
  auto cells = Cells();
  ASSERT_EQ(cells.size(), 2u);
  Picker()->MemberCall("ClearAll");
  EXPECT_FALSE(Ticked(cells[0]));
  EXPECT_EQ(Int(Picker(), "chosenUnits", {Value(4211)}), 0);
  // ClearAll hands over at once, without Confirm: one call was heard, with an empty list.
  ASSERT_EQ(DevelopStandIn::Heard().size(), 1u);
  EXPECT_EQ(DevelopStandIn::Heard()[0], "");
  cells[0]->MemberCall("OnPanelClick");
  EXPECT_TRUE(Ticked(cells[0]));
  EXPECT_EQ(Int(Picker(), "chosenUnits", {Value(4211)}), 1);
}

TEST_F(EquipCellsTest, NoItemOfTheSlotOpensItsItemSourceInstead) {
  Items({{4211, 3}});
  Develop(4, {});
  // Item 4211 doesn't belong to slot 4, so there is nothing to pick from and the item source panel
  // opens in the picker's place.
  OpenThroughCell(2);
  EXPECT_EQ(Picker(), nullptr);
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelItemSource"));
  // The default of -1 tells a stored 0 from a value that was never set.
  EXPECT_EQ(app::QoMain::gGlobal().GetInt(es::itemSourceWantCount, -1), 0);
}

TEST_F(EquipCellsTest, ACostCellShowsHeldAgainstNeeded) {
  struct Case {
    int held, needed;
    std::string count;
    bool plus;
  };
  // Holding exactly enough counts as paid, so 3 of 3 has no plus, while 2 of 3 and 0 of 1 do. A
  // need of 0 shows a bare "0" and no plus, whatever is held.
  const Case cases[] = {{3, 3, "3/3", false}, {2, 3, "2/3", true}, {0, 1, "0/1", true}, {5, 0, "0", false}};
  for (const Case& c : cases) {
    Items({{4301, c.held}});
    auto* cell = ui::QoScirptBehaviour::NewInstance("OneEquipChoice", layer);
    std::vector<Value> args = {Value(4301), Value(c.needed)};
    cell->MemberCall("SetCost", args);
    auto* object = cell->gameObject();
    EXPECT_EQ(object->FindChild("Count")->GetComponent<engine::ui::UILabel>()->text(), c.count) << c.held;
    EXPECT_EQ(object->FindChild("Plus")->activeSelf(), c.plus) << c.held;
    const auto colour = object->FindChild("Icon")->GetComponent<engine::ui::Widget>()->color();
    // The icon's red part is 0 when the items fall short and 1 when they suffice, so the colour
    // and the plus must agree.
    EXPECT_EQ(colour.r, c.plus ? 0.0f : 1.0f) << c.held;
  }
  // A cost of no item shows neither icon nor marker.
  auto* empty = ui::QoScirptBehaviour::NewInstance("OneEquipChoice", layer);
  std::vector<Value> none = {Value(0), Value(2)};
  empty->MemberCall("SetCost", none);
  EXPECT_FALSE(empty->gameObject()->FindChild("Icon")->activeSelf());
  EXPECT_FALSE(empty->gameObject()->FindChild("Plus")->activeSelf());
}

TEST_F(EquipCellsTest, TheAwakeningSummaryShowsTheSlotsPieceAtBothLevels) {
  auto* summary = ui::QoScirptBehaviour::NewInstance("OneGeneralEquipSummary", layer);
  ASSERT_NE(summary, nullptr);
  Frame();
  std::vector<Value> args = {Value(1003), Value(0), Value(1), Value(3)};
  summary->MemberCall("Show", args);
  auto* object = summary->gameObject();
  const std::string name = app::QoMain::gGlobal().GetCsvString("ST_Item", "1101", "name");
  // Without this, an unknown item would give an empty name that an empty label could match.
  ASSERT_FALSE(name.empty());
  for (const char* side : {"Before", "After"}) {
    EXPECT_EQ(object->FindChild(std::string(side) + "/Name")->GetComponent<engine::ui::UILabel>()->text(), name);
    // Has to come before shownStars, which takes the first child without looking whether there is
    // one.
    ASSERT_EQ(object->FindChild(std::string(side) + "/Stars")->children().size(), 1u) << side;
  }
  // Counts the sprites that are switched on in the star row; those switched off stay among the
  // children.
  auto shownStars = [&](const char* side) {
    int n = 0;
    for (auto* sprite : object->FindChild(std::string(side) + "/Stars")->children()[0]->children())
      n += sprite->activeSelf();
    return n;
  };
  EXPECT_LT(shownStars("Before"), shownStars("After"));
}

}  // namespace
