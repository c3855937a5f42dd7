// The new player's panels headless on their templates, with tables of the test's own: the rank reward lists end at
// their first empty range and never read past their block, a top-three row filled again keeps one set of cells;
// the retention event's level rewards come five first, then one a tick while scrolled to the end, and switching
// types keeps the rows made.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "boot/RenderTextureRoot.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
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

class NewPlayerPanelsTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    boot::RegisterDisplayClasses();  // the claim button's effect
    game::activities::RegisterNewPlayerPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    for (const char* name :
         {"PanelHuoDongRankReward", "PanelHuoDongPersonalRankReward", "OneRankRewardLine", "OneRankRewardRow",
          "PanelRetentionEvent", "PanelRetentionEventPage", "OneRetentionTypeTab"})
      AddTemplate(name, Template(name));
    // Reward cells: a plain object whose behaviour takes any call.
    ui::test::RegisterRecordingPanel("TestItemCell");
    // The panels build their reward cells from PanelItemShow, so putting a recording behaviour
    // behind that name lets the tests count cells without the real item display.
    AddTemplate("PanelItemShow", PanelJson("PanelItemShow", "TestItemCell"));
    // These two texts are what the caption checks compare against: one rank gives "第20名", a range
    // gives "第4-10名".
    tables.files["ST_Localization"] =
        "MSG_KEY,MSG_CONTENT,MSG_CONTENT_EN\n_bKLJ,第{0}名,Rank {0}\n_Lp1Q,第{0}-{1}名,Ranks {0}-{1}\n";
    app::QoMain::gGlobal().LoadLocalization("ST_Localization");
    auto& services = game::items::ItemServices::Instance();
    // ItemServices is a singleton, so it is copied before the stubs below overwrite it; TearDown
    // puts this copy back. Stubbing first would save the stubs and leave them in place for later
    // tests.
    saved = services;
    services.callNetwork = [](std::string_view, std::vector<Value>) { return Value(); };
    services.tips = [](std::string_view) {};
    root = engine::GameObject::Create("Root");
  }
  void TearDown() override { game::items::ItemServices::Instance() = saved; }
  void Table(const std::string& name, const std::string& csv) {
    // The csv text must be in place before loadCsv looks it up by name. The rank list test calls
    // this once per case with the same table name and counts on the newer text being the one read.
    tables.files[name] = csv;
    app::QoMain::gGlobal().loadCsv(name, "id");
  }
  // Counts active children only, so rows that are kept but hidden do not count. A panel or path
  // that is not found gives 0 as well, the same as an empty list.
  size_t Shown(std::string_view panel, std::string_view path) const {
    auto* behaviour = ui::QoScirptBehaviour::FindHotUpdatePanel(panel);
    auto* object = behaviour ? behaviour->gameObject()->FindChild(path) : nullptr;
    size_t n = 0;
    if (object)
      for (auto* child : object->children()) n += child->activeSelf() ? 1 : 0;
    return n;
  }

  engine::GameObject* root = nullptr;
  game::items::ItemServices saved;
};

// Ranges 100 to 125 and 300 to 302, then an empty row at 303; the single ranks from 400.
std::string RankTable(bool huntStartsEmpty) {
  std::string csv = "id,rankStart,rankEnd,pesonal_rewardIds,pesonal_rewardNums\n";
  // These are 26 rows, six more than the 20 the hunt list may show, so a list that read on past id
  // 119 would be caught by its count.
  for (int id = 100; id <= 125; ++id) {
    // Id 100 covers rank 1 and id 125 rank 26, with start and end equal. With huntStartsEmpty, id
    // 100 gets start 0 but keeps end 1, so a start of 0 alone has to mark the range as empty.
    const int start = huntStartsEmpty && id == 100 ? 0 : id - 99;
    csv += std::to_string(id) + "," + std::to_string(start) + "," + std::to_string(id - 99) + ",2|3406,10|1\n";
  }
  // Row 304 is a filled range behind the empty 303: a list that skipped the empty row instead of
  // stopping there would show four rows, not three.
  csv += "300,1,1,2,5\n301,2,2,2,4\n302,4,10,2,3\n303,0,0,,\n304,11,50,2,1\n";
  // Row 400 has three ids and three counts; row 401 has two ids but one count, the uneven case the
  // top-three row must survive.
  csv += "400,1,1,2|3406|3001,9|1|1\n401,2,2,2|3406,5\n";
  return csv;
}

TEST_F(NewPlayerPanelsTest, RankRewardListsEndAtTheirFirstEmptyRangeOrTheirBlock) {
  // The list number goes into "_IReJ": 0 is the hunt, 1 the world boss. The personal panel has no
  // rows for the world boss, hence the 0 beside the popup's 3. The last caption follows from the
  // table: id 119 minus 99 is rank 20.
  struct Case {
    const char* what;
    bool huntStartsEmpty;
    int32_t list;
    size_t popupRows, personalRows;
    const char* lastCaption;
  } cases[] = {
      {"the hunt reads rows 100 to 119 only", false, 0, 20, 20, "第20名"},
      {"a hunt list starting empty shows nothing", true, 0, 0, 0, ""},
      {"the world boss stops at its first empty range", false, 1, 3, 0, "第4-10名"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table("ST_HuoDongRankReward", RankTable(c.huntStartsEmpty));
    // Set before the two panels are made, so both open with this case's list.
    app::QoMain::gGlobal().SetInt("_IReJ", c.list);
    ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelHuoDongRankReward", root);
    auto* personal = ui::QoScirptBehaviour::NewInstance("PanelHuoDongPersonalRankReward", root);
    ASSERT_NE(personal, nullptr);
    // Rows are not all there on the opening frame; two seconds in steps of a thirtieth leave about
    // 60 frames for at most 20 rows.
    Seconds(2, 1.0 / 30);
    EXPECT_EQ(Shown("PanelHuoDongRankReward", "RowView/Rows"), c.popupRows);
    size_t personalRows = 0;
    for (auto* row : personal->gameObject()->FindChild("RowView/Rows")->children()) personalRows += row->activeSelf();
    EXPECT_EQ(personalRows, c.personalRows);
    // The case with no rows must skip this block, since back() and front() on an empty list are
    // undefined.
    if (c.popupRows > 0) {
      auto rows = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelHuoDongRankReward")
                      ->gameObject()
                      ->FindChild("RowView/Rows")
                      ->children();
      EXPECT_EQ(rows.back()->FindChild("Caption")->GetComponent<engine::ui::UILabel>()->text(), c.lastCaption);
      EXPECT_EQ(rows.front()->FindChild("Caption")->GetComponent<engine::ui::UILabel>()->text(), "第1名");
    }
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelHuoDongRankReward", true);
    engine::Destroy(personal->gameObject());
    // A frame runs after both panels are dropped, so the next case does not start among the rows
    // of this one.
    Frame();
  }
}

TEST_F(NewPlayerPanelsTest, TopThreeRowFilledAgainKeepsOneSetOfCells) {
  Table("ST_HuoDongRankReward", RankTable(false));
  auto* row = ui::QoScirptBehaviour::NewInstance("OneRankRewardRow", root);
  ASSERT_NE(row, nullptr);
  auto record = Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"_sUt7":"Zhang","_UA8q":88})")));
  // Unlike Shown, this counts inactive children too, so old cells that were merely hidden would
  // still raise the number.
  auto cells = [&] { return row->gameObject()->FindChild("Cells")->children().size(); };
  auto text = [&](const char* path) {
    return row->gameObject()->FindChild(path)->GetComponent<engine::ui::UILabel>()->text();
  };
  row->MemberCall("SetData", std::vector<Value>{record, Value(1)});
  Frame();
  EXPECT_EQ(cells(), 3u);
  // The same rank again: cells added to the old ones would make six here.
  row->MemberCall("SetData", std::vector<Value>{record, Value(1)});
  Frame();
  EXPECT_EQ(cells(), 3u);
  // Rank 2's lists differ in length: no cells, but its name, value and picture.
  row->MemberCall("SetData", std::vector<Value>{record, Value(2)});
  Frame();
  EXPECT_EQ(cells(), 0u);
  EXPECT_EQ(text("Name"), "Zhang");
  EXPECT_EQ(text("Value"), "88");
  EXPECT_EQ(text("Rank"), "2");
  EXPECT_EQ(row->gameObject()->FindChild("Medal")->GetComponent<engine::ui::UISprite>()->spriteName(), "rank2");
}

TEST_F(NewPlayerPanelsTest, LevelRewardsComeFiveFirstThenOneATickWhileScrolledToTheEnd) {
  // Eight level rewards, two login days; level 30 reaches them all.
  std::string csv = "id,type,value,itemIDs,itemNums,minID,maxID\n1000,1,1,2|2001,5|1,1000,1001\n1001,1,2,2,5,,\n";
  csv += "2000,2,5,2,5,2000,2000\n";
  for (int i = 0; i < 8; ++i)
    csv += std::to_string(4000 + i) + ",4," + std::to_string(i + 2) + ",2|3001,10|1," +
           (i == 0 ? std::string("4000,4007") : std::string(",")) + "\n";
  Table("ST_LiuCunHuoDon", csv);
  app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord,
                                   Value(core::MakeRef<net::DynNetObject>(
                                       net::JsonCodec::Decode(R"({"UID":1,"LV":30,"retentionProgress":{"7":2}})"))));
  app::QoMain::gGlobal().SetInt("__PVI", 4);
  ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelRetentionEvent", root);
  Seconds(1, 1.0 / 30);
  constexpr std::string_view kPanel = "PanelRetentionEvent", kRows = "EntryHolder/EntryView/Entries";
  // The table has rows for types 1, 2 and 4 only, yet there are five tabs: the tabs do not depend
  // on a type having rewards.
  EXPECT_EQ(Shown(kPanel, "TypeTabs"), 5u);
  EXPECT_EQ(Shown(kPanel, kRows), 5u);
  Seconds(1, 1.0 / 30);
  EXPECT_EQ(Shown(kPanel, kRows), 5u) << "no more rows while the list is not scrolled";
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanel)->gameObject();
  auto* bar = panel->FindChild("EntryHolder/ScrollBar")->GetComponent<engine::ui::UIScrollBar>();
  // Three rows are missing after the first five, so ten ticks are ample, and the limit ends the
  // loop if none come. The bar is put back to its end before each tick, because a longer list may
  // leave it short of the end.
  for (int tick = 0; tick < 10 && Shown(kPanel, kRows) < 8; ++tick) {
    bar->SetValue(1);
    Frame(0.1);
  }
  EXPECT_EQ(Shown(kPanel, kRows), 8u);
  // Every row to claim, in id order; the cells made once.
  auto* first = panel->FindChild(std::string(kRows) + "/OneHuoDongInfo104000");
  ASSERT_NE(first, nullptr);
  // The row's name is its id plus 100000, here 4000, level 2 against the account's 30, so it has a
  // claim button. Its two cells match the two items in "2|3001".
  EXPECT_TRUE(first->FindChild("Button")->activeSelf());
  EXPECT_EQ(first->FindChild("Cells")->children().size(), 2u);
  // The login days and back: the level rows kept, hidden and shown again, their cells not made twice.
  auto* script = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanel);
  script->MemberCall("ShowType", std::vector<Value>{Value(1)});
  Seconds(0.5, 1.0 / 30);
  // Only the login rows 1000 and 1001 are active now; level rows left showing would make this ten.
  EXPECT_EQ(Shown(kPanel, kRows), 2u);
  script->MemberCall("ShowType", std::vector<Value>{Value(4)});
  Seconds(0.5, 1.0 / 30);
  EXPECT_EQ(Shown(kPanel, kRows), 8u);
  // The pointer taken before the switch is used again, which holds only because the row was hidden
  // and not destroyed. Four cells here would mean the row was filled a second time without
  // clearing.
  EXPECT_EQ(first->FindChild("Cells")->children().size(), 2u);
}

}  // namespace
