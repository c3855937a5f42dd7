// Item use (plain and chests with keys), sale of one item and in bulk, experience items and item sources headless.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/ui/Grid.h"
#include "game/items/RewardIds.h"
#include "tests/game/items/ItemsTestSupport.h"

namespace {

using core::Value;
using itemstest::ItemsFixture;

// Builds one held-item record, a map of item id and count wrapped in a net object, which is the
// form the dialogs' SetData and SetChestData are given here.
Value ItemRecord(int id, int count) {
  Value r = Value::MakeMap();
  r.AsMap().Set("itemId", Value(id));
  r.AsMap().Set("count", Value(count));
  return Value(core::MakeRef<net::DynNetObject>(r));
}

struct ItemDialogsTest : ItemsFixture {};

// Walks the chosen count through both ends of its range, 1 to the 7 held. From 1, AddTen would
// give 11 and stops at 7; from 6, a step of minus ten would give -4 and stops at 1.
TEST_F(ItemDialogsTest, PlainUseKeepsTheCountWithinWhatIsHeld) {
  auto* use = Open("PanelItemUse");
  ASSERT_NE(use, nullptr);
  Call(use, "SetData", {ItemRecord(2201, 7)});
  struct Step {
    const char* member;
    int by;
    const char* count;
  };
  const Step steps[] = {{"SubtractOne", 0, "1"}, {"AddTen", 0, "7"},   {"AddOne", 0, "7"},  {"SubtractOne", 0, "6"},
                        {"StepTen", -1, "1"},    {"StepOne", -1, "1"}, {"StepTen", 1, "7"}, {"SetMax", 0, "7"}};
  for (const Step& s : steps) {
    // The members without a direction are handed a 0 they do not depend on: SubtractOne is called
    // below with no argument and works the same.
    Call(use, s.member, {Value(s.by)});
    EXPECT_EQ(Text(use, "CountPlate/Chosen"), s.count) << s.member << " " << s.by;
  }
  // SetMax left the count at 7, so four subtractions bring it to 3, the number the request has to
  // carry.
  Call(use, "SubtractOne");
  Call(use, "SubtractOne");
  Call(use, "SubtractOne");
  Call(use, "SubtractOne");
  requests.clear();
  Call(use, "OnUse");
  EXPECT_EQ(requests, (std::vector<std::string>{"SendUseItem 2201 3"}));
}

TEST_F(ItemDialogsTest, ChestsNeedKeysAndMissingKeysAreOfferedForDiamonds) {
  Account(R"({"gmoney":50,"gmoneyFree":0})");
  Items({{3405, 5}, {3408, 2}});
  auto* use = Open("PanelItemUse");
  Call(use, "SetChestData", {ItemRecord(3408, 2)});  // opened from the key: its chest is used
  Call(use, "SetMax");
  // The record handed over is the key, of which two are held, but the count runs to the 5 chests:
  // the limit comes from the chests, not the keys.
  EXPECT_EQ(Text(use, "CountPlate/Chosen"), "5");
  // The line reads keys needed over keys held. The needed number is wrapped in red colour markup
  // while it exceeds the held one, 5 against 2, and is plain again at 2/2 below.
  EXPECT_EQ(Text(use, "KeySection/KeyLine"), "[ff0000]5[-]/2");
  EXPECT_EQ(SpriteName(use, "UseButton"), "use1");
  // Three missing keys at 25 are 75 diamonds: 50 is too little, nothing is sent.
  requests.clear();
  Call(use, "OnUse");
  EXPECT_TRUE(requests.empty());
  ASSERT_FALSE(tips.empty());
  EXPECT_NE(tips.back().find("75"), std::string::npos);
  // Two chests with two keys go at once.
  Call(use, "SubtractOne");
  // From 5 chests, three subtractions leave 2, which the two held keys cover, so the button's
  // sprite changes from use1 to use2.
  Call(use, "SubtractOne");
  Call(use, "SubtractOne");
  EXPECT_EQ(Text(use, "KeySection/KeyLine"), "2/2");
  EXPECT_EQ(SpriteName(use, "UseButton"), "use2");
  Call(use, "OnUse");
  // The request names the chest, 3405, although the dialog was opened with the key, 3408.
  EXPECT_EQ(requests, (std::vector<std::string>{"SendUseItem 3405 2"}));
  // No chest held: count 0, the tip, and nothing sent on use.
  Items({{3409, 4}});
  use = Open("PanelItemUse");
  tips.clear();
  Call(use, "SetChestData", {ItemRecord(3409, 4)});
  EXPECT_EQ(Text(use, "CountPlate/Chosen"), "0");
  EXPECT_EQ(Text(use, "KeySection/KeyLine"), "0/4");
  // One tip comes from SetChestData itself. Using at count 0 adds a second one further down, so
  // the sizes 1 and 2 tell the two apart.
  EXPECT_EQ(tips.size(), 1u);
  requests.clear();
  Call(use, "OnUse");
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(tips.size(), 2u);
}

TEST_F(ItemDialogsTest, SaleOfOneShowsTheValueAndSendsCommaLists) {
  auto* sell = Open("PanelItemSellOne");
  Call(sell, "SetData", {ItemRecord(2101, 5)});
  Call(sell, "AddOne");
  Call(sell, "AddOne");
  // The count starts at 1 and is 3 after two additions, so 60 coins means 20 for one piece of
  // 2101.
  EXPECT_EQ(Text(sell, "Value"), "可获得60铜钱");
  Call(sell, "StepTen", {Value(1)});
  EXPECT_EQ(Text(sell, "CountPlate/Chosen"), "5");
  Call(sell, "StepTen", {Value(-1)});
  EXPECT_EQ(Text(sell, "CountPlate/Chosen"), "1");
  requests.clear();
  Call(sell, "Sell");
  // Ids and counts travel as two parallel lists, even for a single item.
  EXPECT_EQ(requests, (std::vector<std::string>{"SendSellItems [2101] [1]"}));
}

TEST_F(ItemDialogsTest, BatchSaleListsTheRecordsOnceAndSendsThemAll) {
  auto* batch = Open("PanelBatchSell");
  Value list = Value::MakeList();
  list.AsList().push_back(ItemRecord(2101, 3));
  list.AsList().push_back(ItemRecord(2102, 2));
  // ShowSellList takes its records from the object's sellList, so the list has to be set before
  // the call.
  batch->SetObject("sellList", list);
  Call(batch, "ShowSellList");
  Call(batch, "ShowSellList");  // a second fill shows only the new list
  Frame();
  EXPECT_EQ(Child(batch, "Scroll/Rows")->childCount(), 2u);
  // Three of 2101 at 20 make 60; the other 120 come from the two of 2102, at 60 apiece.
  EXPECT_EQ(Text(batch, "Total"), "180");
  requests.clear();
  Call(batch, "Sell");
  EXPECT_EQ(requests, (std::vector<std::string>{"SendSellItems [2101, 2102] [3, 2]"}));
  // An empty list totals 0 and only closes.
  batch = Open("PanelBatchSell");
  batch->SetObject("sellList", Value::MakeList());
  Call(batch, "ShowSellList");
  EXPECT_EQ(Text(batch, "Total"), "0");
  requests.clear();
  Call(batch, "Sell");
  EXPECT_TRUE(requests.empty());
}

// Covers both limits on a purchase. With 45 diamonds item 3801 goes up to 45, one diamond apiece;
// with 1000 it stops at 100. Ten diamonds do not pay for one 3806: the count still shows 1, but
// Buy sends nothing.
TEST_F(ItemDialogsTest, ExperienceItemsAreBoundedByDiamondsAndAHundred) {
  struct Case {
    int diamonds, item;
    const char* maximum;
    bool sends;
  };
  const Case cases[] = {
      {45, 3806, "1", true}, {45, 3801, "45", true}, {1000, 3801, "100", true}, {10, 3806, "1", false}};
  for (const Case& c : cases) {
    Account("{\"gmoney\":" + std::to_string(c.diamonds) + "}");
    auto* row = Open("OneItemInfoRow");
    Call(row, "SetData", {Value(c.item)});
    Call(row, "SetMax");
    EXPECT_EQ(Text(row, "CountPlate/Chosen"), c.maximum) << c.item << " " << c.diamonds;
    // Adding ten at the maximum must leave the count where it is, whichever of the two limits set
    // it.
    Call(row, "AddTen");
    EXPECT_EQ(Text(row, "CountPlate/Chosen"), c.maximum) << c.item << " " << c.diamonds;
    requests.clear();
    Call(row, "Buy");
    EXPECT_EQ(requests.size(), c.sends ? 1u : 0u) << c.item << " " << c.diamonds;
    if (c.sends) {
      EXPECT_EQ(requests[0], "SendBuyExpItems " + std::to_string(c.item) + " " + c.maximum);
    }
  }
}

TEST_F(ItemDialogsTest, SourcesListStagesAndFeaturesWithTheirState) {
  // The table text has to be in place before loadCsv reads it by name. The chapter column counts
  // from 1000, so 1000 shows as chapter one and 1011 as chapter twelve.
  tables.files["ST_Battle"] =
      "id,name,chapter,pos,lv,Map_Type\n10001,黄巾之乱,1000,1,1,1\n10003,虎牢关,1000,3,5,1\n20001,精英一,1000,1,8,2\n"
      "20002,精英二,1011,2,8,2\n35001,地狱一,1024,1,60,3\n";
  app::QoMain::gGlobal().loadCsv("ST_Battle", "id");
  // Progress 10002 lies between the two normal stages of the table: 10001 is open and 10003 is
  // locked.
  app::QoMain::gGlobal().SetInt("highestNormalStage", 10002);
  app::QoMain::gGlobal().SetInt("highestEliteStage", 20002);
  Account(R"({"LV":20})");
  Value chapter = Value::MakeMap();
  Value attacks = Value::MakeMap();
  // Two attacks already made on elite stage 20001 leave one of three, which its row shows as 1/3.
  attacks.AsMap().Set("20001", Value(2));
  chapter.AsMap().Set("stageAttacks", attacks);
  Value chapters = Value::MakeMap();
  chapters.AsMap().Set("1000", Value(core::MakeRef<net::DynNetObject>(chapter)));
  app::QoMain::gGlobal().SetObject(game::protocol::store::ChapterMap, chapters);
  auto* sources = Open("PanelItemSource");
  ASSERT_NE(sources, nullptr);
  Call(sources, "ShowItem", {Value(2101)});  // sources 10001|20001|36018
  Frame();
  auto* rows = Child(sources, "Scroll/Rows");
  ASSERT_EQ(rows->childCount(), 3u);
  auto row = [&](size_t i, const char* label) {
    auto* object = rows->children()[i]->FindChild(label);
    return object ? object->GetComponent<engine::ui::UILabel>()->text() : std::string("<none>");
  };
  EXPECT_EQ(row(0, "Main"), "第一章 1.黄巾之乱");
  EXPECT_EQ(row(0, "State"), "可前往");
  EXPECT_EQ(row(1, "Title"), "精英关卡");
  EXPECT_EQ(row(1, "State"), "剩余次数1/3");
  EXPECT_EQ(row(2, "Title"), "商城");
  EXPECT_FALSE(rows->children()[2]->FindChild("State")->activeSelf());
  // A stage past the progress is locked and its row disabled; chapter 12 is ten-word + two.
  Call(sources, "ShowItem", {Value(2102)});  // sources 10002|36021
  // Follows the previous ShowItem with no frame between. Both items have two sources, so rows left
  // over from the first would make the count 4 instead of 2.
  Call(sources, "ShowItem", {Value(1001)});  // 10003|36018
  Frame();
  ASSERT_EQ(rows->childCount(), 2u);
  EXPECT_EQ(row(0, "State"), "未开启");
  EXPECT_FALSE(rows->children()[0]->FindChild("GoButton")->GetComponent<engine::ui::BoxCollider>()->enabled());
  Call(sources, "ShowItem", {Value(2103)});  // 20002|35001
  Frame();
  EXPECT_EQ(row(0, "Main"), "第十二章 2.精英二");
  EXPECT_EQ(row(1, "State"), "未开启");
}

TEST_F(ItemDialogsTest, UniversalShardsShowWhatIsHeldAndSendOneOrUpToTen) {
  Items({{4102, 25}, {1001, 3}});
  auto* panel = Open("PanelUniversalShardUse");
  ASSERT_NE(panel, nullptr);
  Call(panel, "SetData", {Value(1001), Value(30)});  // aptitude 20: shard 4102
  EXPECT_EQ(Text(panel, "Shards"), "25");
  EXPECT_EQ(Text(panel, "Fragments"), "3");
  EXPECT_EQ(Text(panel, "Progress"), "3/30");
  // The bar's width is read after half a second of small time steps, not straight after SetData.
  // Three of 30 fragments on a full width of 300 give 30.
  Seconds(0.5, 0.05);
  EXPECT_FLOAT_EQ(Child(panel, "BarHolder/Bar")->localScale().x, 30);
  requests.clear();
  Call(panel, "UseOne");
  Call(panel, "UseMany");
  EXPECT_EQ(requests, (std::vector<std::string>{"SendUseUniversalShards 1001 1", "SendUseUniversalShards 1001 10"}));
}

// The full width is 300 and the least is 3, so an empty bar still shows a sliver: 3 of 30 gives
// 30, 45 of 30 is cut to 300. A need of 0 must not divide: nothing held gives 3, something held
// gives 300.
TEST(ShardBar, WidthOfTheHeldFragmentsAgainstTheNeed) {
  const std::tuple<int, int, float> cases[] = {{3, 30, 30}, {0, 30, 3}, {45, 30, 300}, {0, 0, 3}, {2, 0, 300}};
  for (auto [held, needed, width] : cases)
    EXPECT_FLOAT_EQ(game::items::ShardBarWidth(held, needed), width) << held << "/" << needed;
}

}  // namespace
