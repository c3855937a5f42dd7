// The special-purpose item cells headless under the manual clock: what each draws, and what a touch tells the panel
// it serves (the battle scene, the skill-book compound, the gem panel, the item sources).
#include <gtest/gtest.h>

#include "engine/Binding.h"
#include "engine/ui/Texture.h"
#include "tests/game/items/ItemsTestSupport.h"

namespace {

using core::Value;
using itemstest::ItemsFixture;

// Stands in for the panels the cells tell, and hears what they are told.
class CellListener : public ui::PanelBase {
 public:
  static std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
  }
  void ShowItemTip(int32_t id) { Heard().push_back("ShowItemTip " + std::to_string(id)); }
  void CollectDropIcon(const Value& icon) {
    Heard().push_back(std::string("CollectDropIcon ") + (icon.ObjectAs<ui::QoScirptBehaviour>() ? "icon" : "none"));
  }
  void AddBook(int32_t id, int32_t count) {
    Heard().push_back("AddBook " + std::to_string(id) + " " + std::to_string(count));
  }
  void SelectGem(const Value& record) {
    auto* gem = net::AsRecord(record);
    Heard().push_back("SelectGem " + std::to_string(gem ? gem->GetInt("itemId", 0) : 0));
  }
};

struct ItemCellsTest : ItemsFixture {
  ItemCellsTest() {
    static const bool registered = [] {
      engine::binding::ClassBinding<CellListener>(ui::RegisterNativePanel<CellListener>("CellListener"))
          .Method("ShowItemTip", &CellListener::ShowItemTip)
          .Method("CollectDropIcon", &CellListener::CollectDropIcon)
          .Method("AddBook", &CellListener::AddBook)
          .Method("SelectGem", &CellListener::SelectGem);
      return true;
    }();
    (void)registered;
    for (const char* name : {"PanelBattle", "PanelSoulSkillCompound", "PanelHeroGems"})
      AddTemplate(name, PanelJson(name, "CellListener"));
    CellListener::Heard().clear();
  }
  ui::QoScirptBehaviour* Cell(std::string_view name) {
    auto* cell = ui::QoScirptBehaviour::NewInstance(name, root);
    Frame();
    return cell;
  }
  static engine::ui::Widget* WidgetAt(ui::QoScirptBehaviour* cell, std::string_view path) {
    auto* object = Child(cell, path);
    return object ? object->GetComponent<engine::ui::Widget>() : nullptr;
  }
  static std::vector<std::string> Heard() { return CellListener::Heard(); }
};

TEST_F(ItemCellsTest, RewardIconsShowItemsWithCountsAndGeneralsByName) {
  Account(R"({"nickName":"Lord[1]","leaderKind":0})");
  auto* icon = Cell("OneRewardIcon");
  ASSERT_NE(icon, nullptr);
  // Kind 1: an item with its count; the fourth value is passed along and not shown.
  Call(icon, "SetReward", {Value(1), Value(2103), Value(0), Value(99), Value(123456)});
  EXPECT_EQ(Text(icon, "Count"), "12万");
  EXPECT_EQ(Text(icon, "Name"), "玄玉");
  EXPECT_EQ(SpriteName(icon, "Frame"), "kuang4");
  EXPECT_FALSE(ShownChild(icon, "General"));
  // A general's shard as an item marks the general.
  Call(icon, "SetReward", {Value(3), Value(1001), Value(0), Value(0), Value(2)});
  EXPECT_TRUE(ShownChild(icon, "General"));
  // Kind 2: a general by name, no count; the own lord is the player, escaped for the label's colour tags.
  Call(icon, "SetReward", {Value(2), Value(1001), Value(0), Value(0), Value(1)});
  EXPECT_EQ(Text(icon, "Name"), "关羽");
  EXPECT_FALSE(ShownChild(icon, "Count"));
  Call(icon, "SetReward", {Value(2), Value(1000), Value(0), Value(0), Value(1)});
  EXPECT_EQ(Text(icon, "Name"), "Lord[[1]");
}

TEST_F(ItemCellsTest, RewardRowCellsSpellTheirNumberAndShowStarsByKind) {
  auto* cell = Cell("OneRewardItemCell");
  ASSERT_NE(cell, nullptr);
  Call(cell, "SetData", {Value(7), Value(1001), Value(25), Value(4), Value(3), Value("关羽"), Value(0)});
  EXPECT_EQ(Text(cell, "Number"), "25");
  EXPECT_EQ(Text(cell, "Name"), "关羽");
  EXPECT_TRUE(ShownChild(cell, "Stars/Star2"));
  EXPECT_FALSE(ShownChild(cell, "Stars/Star3"));
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().rfind("SetQualityFrame 4", 0), 0u) << requests.back();
  // Two digits sit at (3 - 2) x 5 + 11, then the digit writer moves them past the two unused places of ten.
  EXPECT_FLOAT_EQ(Child(cell, "Digits")->localPosition().x, 16 + 2 * 10);
  // Kind 6 shows the level in its colour; an item kind draws its border through the session instead.
  Call(cell, "SetData", {Value(6), Value(1001), Value(1), Value(4), Value(0), Value(""), Value(12)});
  EXPECT_EQ(Text(cell, "Level"), "[EC8905]12[-]");
  Call(cell, "SetData", {Value(2), Value(2103), Value(5), Value(4), Value(0), Value(""), Value(0)});
  EXPECT_EQ(requests.back().rfind("SetQualityBorder 4", 0), 0u) << requests.back();
  EXPECT_FLOAT_EQ(Child(cell, "ItemDigits")->localPosition().x, 21 + 3 * 10);
}

TEST_F(ItemCellsTest, BattleIconsTellTheSceneTheirTipAndFlyToTheDropsASecondAfterTheyAppear) {
  auto* field = Open("PanelBattle");
  ASSERT_NE(field, nullptr);
  auto* icon = Cell("OneItemIconQuality");
  Call(icon, "SetData", {Value(1001), Value(3), Value(0)});
  EXPECT_EQ(Text(icon, "Count"), "3");
  EXPECT_TRUE(ShownChild(icon, "General"));
  Call(icon, "OnPanelPress", {Value(true)});
  Call(icon, "OnPanelPress", {Value(false)});
  EXPECT_EQ(Heard(), (std::vector<std::string>{"ShowItemTip 1001", "ShowItemTip 0"}));
  CellListener::Heard().clear();
  auto* drop = Cell("OneItemIconClick");
  Call(drop, "SetData", {Value(2101)});
  Seconds(0.9, 0.05);
  EXPECT_TRUE(Heard().empty());
  Seconds(0.2, 0.05);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"CollectDropIcon icon"}));
}

TEST_F(ItemCellsTest, SkillBookCellsAddToTheCompoundByWhatIsHeld) {
  auto* simple = Cell("OneItemIconSimple");
  Call(simple, "SetData", {Value(2103), Value(4)});
  EXPECT_EQ(SpriteName(simple, "Frame"), "kuang4");
  EXPECT_TRUE(ShownChild(simple, "Bg"));
  // The compound hears a click only while it is shown.
  Call(simple, "OnPanelClick");
  EXPECT_TRUE(Heard().empty());
  Open("PanelSoulSkillCompound");
  Call(simple, "OnPanelClick");
  Call(simple, "Clear");
  EXPECT_FALSE(ShownChild(simple, "Icon"));
  EXPECT_FALSE(ShownChild(simple, "Bg"));
  Call(simple, "OnPanelClick");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"AddBook 2103 4", "AddBook 0 0"}));
  CellListener::Heard().clear();

  // The held book: ten asked when none is held, one given back otherwise; quality 4 reads purple.
  Items({});
  auto* book = Cell("OneItemCell");
  Call(book, "SetData", {Value(2103)});
  EXPECT_EQ(Text(book, "Count"), "0");
  EXPECT_TRUE(ShownChild(book, "Empty"));
  EXPECT_EQ(SpriteName(book, "Frame"), "frame1");
  EXPECT_EQ(WidgetAt(book, "Name")->color(), engine::ui::Color::FromBytes(202, 100, 255));
  Call(book, "OnPanelClick");
  Items({{2103, 3}});
  Call(book, "ReloadCount", {Value(2102)});  // another book's count: unchanged
  EXPECT_EQ(Text(book, "Count"), "0");
  Call(book, "ReloadCount", {Value(2103)});
  EXPECT_EQ(Text(book, "Count"), "3");
  EXPECT_FALSE(ShownChild(book, "Empty"));
  Call(book, "ChangeCount", {Value(true)});
  EXPECT_EQ(Text(book, "Count"), "4");
  Call(book, "OnPanelClick");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"AddBook 2103 10", "AddBook 2103 -1"}));
}

TEST_F(ItemCellsTest, NameIconsAndCostCellsDrawTheHeldCountAndCostsOpenTheSources) {
  auto* named = Cell("OneItemNameIcon");
  for (const char* member : {"SetItem", "ShowItem"}) {
    Call(named, member, {Value(2102), Value(123456)});
    EXPECT_EQ(Text(named, "Name"), "精铁") << member;
    EXPECT_EQ(Text(named, "Count"), "12万") << member;
    EXPECT_EQ(SpriteName(named, "Frame"), "kuang3") << member;
  }
  // Not held: black frame and icon, the held count over the need.
  Items({});
  auto* cost = Cell("OneItemCost");
  Call(cost, "SetItemNeed", {Value(2102), Value(5)});
  EXPECT_EQ(Text(cost, "Count"), "0/5");
  EXPECT_EQ(WidgetAt(cost, "Frame")->color(), engine::ui::Color::Black());
  Call(cost, "SetItem", {Value(2102)});
  EXPECT_EQ(Text(cost, "Count"), "");
  Items({{2102, 7}});
  Call(cost, "Refresh");
  EXPECT_EQ(Text(cost, "Count"), "7");
  EXPECT_EQ(WidgetAt(cost, "Icon")->color(), engine::ui::Color::White());
  Call(cost, "OnPanelClick");
  Frame();
  auto* sources = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelItemSource");
  ASSERT_NE(sources, nullptr);
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelItemSource"));
  EXPECT_EQ(Text(sources, "Name"), "精铁");
  EXPECT_EQ(app::QoMain::gGlobal().GetInt("itemSourceHeld", -1), 7);
}

TEST_F(ItemCellsTest, GemMaterialRowsFadeInAndSelectTheirRecordInTheShownGemPanel) {
  auto* row = Cell("OneMaterialRow");
  Value record = Value::MakeMap();
  for (auto [name, value] : {std::pair{"itemId", 2103}, {"level", 3}, {"exp", 40}, {"count", 2}, {"power", 900}})
    record.AsMap().Set(name, Value(value));
  const Value gem(core::MakeRef<net::DynNetObject>(record));
  Call(row, "SetData", {gem});
  EXPECT_EQ(Text(row, "Name"), "玄玉");
  EXPECT_EQ(Text(row, "Level"), "3");
  EXPECT_EQ(Text(row, "Power"), "900");
  EXPECT_FLOAT_EQ(WidgetAt(row, "Name")->alpha(), 0);
  Seconds(0.5);
  for (const char* widget : {"Bg", "Name", "Power"}) EXPECT_FLOAT_EQ(WidgetAt(row, widget)->alpha(), 1) << widget;
  Call(row, "OnPanelClick");
  EXPECT_TRUE(Heard().empty());  // no gem panel shown
  Open("PanelHeroGems");
  Call(row, "OnPanelClick");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"SelectGem 2103"}));
}

}  // namespace
