// The bag headless under the manual clock: tabs by Type, cells one a frame, the detail of the chosen item, updates
// that add and remove cells, and the use router's table with its gates.
#include <gtest/gtest.h>

#include "game/items/BagRules.h"
#include "game/rules/ItemRules.h"
#include "net/DynNetGroup.h"
#include "tests/game/items/ItemsTestSupport.h"

namespace {

using core::Value;
using game::items::UseAction;
using itemstest::ItemsFixture;

TEST(BagRules, TabsOfTypes) {
  const std::pair<int, int> cases[] = {{0, 0}, {5, 0}, {6, 0}, {9, 0}, {1, 2},   {2, 2},
                                       {3, 3}, {4, 4}, {7, 7}, {8, 8}, {10, 10}, {12, 12}};
  for (auto [type, tab] : cases) EXPECT_EQ(game::items::TabOfType(type), tab) << type;
}

TEST(BagRules, UseRoutesAndTheirGates) {
  struct Case {
    int useType;
    UseAction action;
    int level, progress, tipStage, tab;
  };
  const Case cases[] = {{1, UseAction::UseDialog, 0, 0, 0, 0},
                        {2, UseAction::GeneralMenu, 0, 10009, 10008, 1},
                        {3, UseAction::UseDialog, 0, 0, 0, 0},
                        {4, UseAction::UseDialog, 0, 0, 0, 0},
                        {5, UseAction::None, 0, 0, 0, 0},
                        {8, UseAction::UniversalShard, 0, 10005, 10004, 2},
                        {9, UseAction::Development, 25, 10011, 10010, 1},
                        {10, UseAction::Shop, 25, 0, 0, 0},
                        {11, UseAction::Alliance, 20, 0, 0, 0},
                        {12, UseAction::ChestDialog, 0, 0, 0, 0},
                        {13, UseAction::SelectionChest, 0, 0, 0, 0},
                        {14, UseAction::None, 0, 0, 0, 0},
                        {16, UseAction::UseDialog, 0, 0, 0, 0},
                        {17, UseAction::None, 0, 0, 0, 0},
                        {0, UseAction::None, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    const auto route = game::items::UseRouteOf(c.useType);
    EXPECT_EQ(route.action, c.action) << c.useType;
    EXPECT_EQ(route.level, c.level) << c.useType;
    EXPECT_EQ(route.progress, c.progress) << c.useType;
    EXPECT_EQ(route.tipStage, c.tipStage) << c.useType;
    EXPECT_EQ(route.menuTab, c.tab) << c.useType;
  }
}

TEST(BagRules, UniversalShardsByAptitude) {
  const std::pair<int, int> cases[] = {{16, 4115}, {17, 4114}, {18, 4116}, {19, 4114},
                                       {20, 4102}, {22, 4114}, {0, 4114}};
  for (auto [aptitude, shard] : cases) EXPECT_EQ(game::rules::UniversalShardOfAptitude(aptitude), shard) << aptitude;
}

TEST(BagRules, DrawTokensLeadToTheRecruitHall) {
  const std::pair<int, std::string_view> cases[] = {
      {4100, "PanelHeroShowcase"}, {4101, "PanelHeroShowcase"}, {4112, ""}, {4109, ""}, {0, ""}};
  for (auto [item, hall] : cases) EXPECT_EQ(game::items::TokenHallOf(item), hall) << item;
}

struct BagPanelsTest : ItemsFixture {
  BagPanelsTest() {
    for (const char* table : {"ST_Battle", "ST_Chapter"}) {
      tables.files[table] =
          itemstest::ReadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/" + table + ".csv");
    }
    app::QoMain::gGlobal().loadCsv("ST_Battle", "id");
    app::QoMain::gGlobal().loadCsv("ST_Chapter", "Chapter_ID");
  }
  static std::vector<std::string> Cells(ui::QoScirptBehaviour* bag, bool shownOnly) {
    std::vector<std::string> names;
    for (auto* cell : Child(bag, "Scroll/Grid")->children())
      if (!shownOnly || cell->activeSelf()) names.push_back(cell->name());
    std::sort(names.begin(), names.end());
    return names;
  }
  static Value Group(std::initializer_list<std::pair<int, int>> changes) {
    auto group = core::MakeRef<net::DynNetGroup>();
    for (auto [id, count] : changes) {
      Value record = Value::MakeMap();
      record.AsMap().Set("itemId", Value(id));
      record.AsMap().Set("count", Value(count));
      group->Add(core::MakeRef<net::DynNetObject>(record));
    }
    return Value(group);
  }
};

TEST_F(BagPanelsTest, TabsShowTheirTypesCellsComeOneAFrameAndTheFirstIsChosen) {
  Account(R"({"LV":3})");
  Items({{2201, 1}, {2001, 3}, {4201, 5}, {1001, 10}, {1101, 1}, {3801, 0}});
  auto* bag = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBag", root);
  ASSERT_NE(bag, nullptr);
  Frame();
  // One cell a frame: usable goods first, then materials, then fragments; equipment (Type 8, no tab) and an item
  // held 0 times get none.
  EXPECT_LE(Cells(bag, false).size(), 2u);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(Cells(bag, false), (std::vector<std::string>{"OneBagItem00001001", "OneBagItem00002001",
                                                         "OneBagItem00002201", "OneBagItem00004201"}));
  EXPECT_EQ(Cells(bag, true), (std::vector<std::string>{"OneBagItem00002001", "OneBagItem00002201"}));
  Seconds(0.2, 0.05);
  // The first cell chosen: a usable item, its use button enabled at this level.
  EXPECT_TRUE(ShownChild(bag, "DetailHolder/PanelItemDetail"));
  EXPECT_EQ(Text(bag, "DetailHolder/PanelItemDetail/Name"), "铜钱袋");
  EXPECT_EQ(Text(bag, "DetailHolder/PanelItemDetail/Owned"), "拥有：3");
  EXPECT_TRUE(ShownChild(bag, "DetailHolder/PanelItemDetail/UseButton"));
  EXPECT_FALSE(ShownChild(bag, "DetailHolder/PanelItemDetail/SellButton"));
  EXPECT_TRUE(Child(bag, "DetailHolder/PanelItemDetail/UseButton")->GetComponent<engine::ui::BoxCollider>()->enabled());

  // Materials: not sellable, the sell button disabled with its text.
  Call(bag, "ShowMaterialTab", {Value(true)});
  Seconds(0.2, 0.05);
  EXPECT_EQ(Cells(bag, true), (std::vector<std::string>{"OneBagItem00004201"}));
  EXPECT_EQ(Text(bag, "DetailHolder/PanelItemDetail/Name"), "初级兵法残页");
  EXPECT_TRUE(ShownChild(bag, "DetailHolder/PanelItemDetail/SellButton"));
  EXPECT_FALSE(
      Child(bag, "DetailHolder/PanelItemDetail/SellButton")->GetComponent<engine::ui::BoxCollider>()->enabled());
  EXPECT_FALSE(ShownChild(bag, "DetailHolder/PanelItemDetail/PriceGroup"));
  // Fragments: the general's marker.
  Call(bag, "ShowFragmentTab", {Value(true)});
  Seconds(0.2, 0.05);
  EXPECT_EQ(Cells(bag, true), (std::vector<std::string>{"OneBagItem00001001"}));
  EXPECT_TRUE(ShownChild(bag, "Scroll/Grid/OneBagItem00001001/Fragment"));
  EXPECT_TRUE(ShownChild(bag, "DetailHolder/PanelItemDetail/Fragment"));
}

TEST_F(BagPanelsTest, UpdatesRemoveUsedUpCellsChooseTheNextAndAddNewOnes) {
  Account(R"({"LV":3})");
  Items({{2001, 3}, {2201, 1}});
  auto* bag = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBag", root);
  Seconds(0.3, 0.05);
  EXPECT_EQ(Text(bag, "DetailHolder/PanelItemDetail/Name"), "铜钱袋");
  // The chosen item sold out: its cell goes and the next is chosen; a new item gets a cell a frame later.
  Items({{2201, 1}, {2002, 2}});
  Call(bag, "ApplyItemChanges", {Group({{2001, 0}, {2002, 2}})});
  Seconds(0.2, 0.05);
  EXPECT_EQ(Cells(bag, true), (std::vector<std::string>{"OneBagItem00002002", "OneBagItem00002201"}));
  EXPECT_EQ(Text(bag, "DetailHolder/PanelItemDetail/Name"), "体力丹");
  // A count change redraws the cell; for the chosen item its detail too.
  Items({{2201, 4}, {2002, 2}});
  Call(bag, "ApplyItemChanges", {Group({{2201, 4}})});
  EXPECT_EQ(Text(bag, "Scroll/Grid/OneBagItem00002201/Count"), "4");
  EXPECT_EQ(Text(bag, "DetailHolder/PanelItemDetail/Owned"), "拥有：4");
  // Everything gone: no detail.
  Items({});
  Call(bag, "ApplyItemChanges", {Group({{2201, 0}, {2002, 0}})});
  Frame();
  EXPECT_TRUE(Cells(bag, false).empty());
  EXPECT_FALSE(ShownChild(bag, "DetailHolder"));
}

TEST_F(BagPanelsTest, TheUseButtonRoutesByUseTypeAfterItsGates) {
  ui::test::RegisterRecordingPanel("RecordingRoute");
  for (const char* name : {"PanelItemUse", "PanelShop", "PanelPartnerMenu"})
    AddTemplate(name, PanelJson(name, "RecordingRoute"));
  Account(R"({"LV":20})");
  Items({{2001, 3}, {3801, 2}, {2003, 1}});
  ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBag", root), nullptr);
  Seconds(0.3, 0.05);
  // The bag's detail panel; a closed bag is destroyed, so it is found again after each opening.
  auto findDetail = [] {
    auto* holder = Child(ui::QoScirptBehaviour::FindHotUpdatePanel("PanelBag"), "DetailHolder/PanelItemDetail");
    return holder ? holder->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  };
  ui::QoScirptBehaviour* detail = findDetail();
  ASSERT_NE(detail, nullptr);
  auto choose = [&](int id, int count) {
    Value record = Value::MakeMap();
    record.AsMap().Set("itemId", Value(id));
    record.AsMap().Set("count", Value(count));
    Call(detail, "SetItem", {Value(core::MakeRef<net::DynNetObject>(record))});
  };
  // useType 1: the item use dialog with the record.
  choose(2001, 3);
  ui::test::RecordingPanel::Calls().clear();
  Call(detail, "OnUse");
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelItemUse"));
  // useType 2 below its stage: the tip names the stage before the gate, nothing opens.
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelItemUse", false);
  app::QoMain::gGlobal().SetInt("highestNormalStage", 10004);
  choose(3801, 2);
  tips.clear();
  Call(detail, "OnUse");
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].rfind("通关第", 0), 0u) << tips[0];
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelPartnerMenu"));
  // Past it: the bag closes and the general menu opens on its level page.
  app::QoMain::gGlobal().SetInt("highestNormalStage", 10009);
  Call(detail, "OnUse");
  Frame();
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelBag"));
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelPartnerMenu"));
  // A level-gated use (useType 4 at level 30) shows a disabled use button.
  ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBag", root);
  Seconds(0.3, 0.05);
  detail = findDetail();
  ASSERT_NE(detail, nullptr);
  auto useEnabled = [&] {
    auto* button = Child(detail, "UseButton");
    auto* collider = button ? button->GetComponent<engine::ui::BoxCollider>() : nullptr;
    return collider && collider->enabled();
  };
  choose(2003, 1);
  EXPECT_FALSE(useEnabled());
  choose(2001, 3);
  EXPECT_TRUE(useEnabled());
}

// A draw token's source button closes the bag and opens the recruit hall; another item's lists its sources.
TEST_F(BagPanelsTest, ADrawTokensSourceIsTheRecruitHall) {
  ui::test::RegisterRecordingPanel("RecordingSource");
  for (const char* name : {"PanelHeroShowcase", "PanelItemSource"})
    AddTemplate(name, PanelJson(name, "RecordingSource"));
  Account(R"({"LV":20})");
  Items({{4100, 2}, {2001, 3}});
  struct Case {
    int item;
    const char* opened;
    bool bagStays;
  };
  for (const Case c : {Case{2001, "PanelItemSource", true}, Case{4100, "PanelHeroShowcase", false}}) {
    ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBag", root), nullptr);
    Seconds(0.3, 0.05);
    auto* holder = Child(ui::QoScirptBehaviour::FindHotUpdatePanel("PanelBag"), "DetailHolder/PanelItemDetail");
    auto* detail = holder ? holder->GetComponent<ui::QoScirptBehaviour>() : nullptr;
    ASSERT_NE(detail, nullptr);
    Value record = Value::MakeMap();
    record.AsMap().Set("itemId", Value(c.item));
    record.AsMap().Set("count", Value(2));
    Call(detail, "SetItem", {Value(core::MakeRef<net::DynNetObject>(record))});
    Call(detail, "OpenSources");
    Frame();
    EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown(c.opened)) << c.item;
    EXPECT_EQ(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelBag"), c.bagStays) << c.item;
    ui::QoScirptBehaviour::CloseHotUpdatePanel(c.opened, false);
  }
}

}  // namespace
