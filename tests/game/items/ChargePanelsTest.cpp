// The charge features' rules as tables of cases, and their panels headless under the manual clock: the charge
// shop's digits, dots, editions and heights, the first-charge tier order and missing amount, welfare-card days and
// the VIP unlock rows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "game/items/ChargePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/rules/Purchases.h"
#include "tests/game/items/ItemsTestSupport.h"

namespace {

using core::Value;
using game::items::Edition;
using itemstest::ItemsFixture;

TEST(ChargeRules, VipPagesRunToThirteenOrOnePastThePlayer) {
  const std::tuple<int, int, int> cases[] = {{0, 15, 13},  {5, 15, 13},  {12, 15, 13}, {13, 15, 14},
                                             {14, 15, 15}, {15, 15, 15}, {20, 25, 21}, {25, 25, 25}};
  for (auto [vip, configured, pages] : cases)
    EXPECT_EQ(game::items::VipPageMaximum(vip, configured), pages) << vip << " of " << configured;
}

TEST(ChargeRules, PrivilegesHeightsByPage) {
  const std::pair<int, int> cases[] = {{0, 200},  {3, 360},  {7, 360}, {9, 360},  {10, 270}, {11, 400},
                                       {15, 400}, {13, 440}, {1, 300}, {12, 300}, {20, 300}};
  for (auto [level, height] : cases) EXPECT_EQ(game::items::PrivilegesTextHeight(level), height) << level;
}

TEST(ChargeRules, LevelDigitsLargeAndSmall) {
  struct Case {
    int level;
    bool small;
    const char *first, *second;
  } cases[] = {{12, false, "1", "2"},
               {7, false, "7", ""},
               {0, false, "0", ""},
               {10, true, "1_small", "0_small"},
               {9, true, "9_small", ""}};
  for (const Case& c : cases) {
    const auto digits = game::items::LevelDigits(c.level, c.small);
    EXPECT_EQ(digits.first, c.first) << c.level;
    EXPECT_EQ(digits.second, c.second) << c.level;
  }
}

TEST(ChargeRules, ArrowDotsFollowTheUnboughtGiftsOfReachedLevels) {
  // Bits 1 to 3 set: the gifts of levels 0, 1 and 2 bought.
  const int64_t bought012 = 0b1110;
  struct Case {
    int64_t bits;
    int vip, from, to;
    bool dot;
  } cases[] = {
      {bought012, 5, 3, 13, true},   // levels 3..5 reached and unbought
      {bought012, 2, 3, 13, false},  // nothing above 2 reached
      {bought012, 5, 0, 3, false},   // below page 3 all bought
      {0b0110, 5, 0, 3, true},       // level 2's gift (bit 3) unbought
      {0, 0, 0, 0, false},           // page 0 has nothing before it
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::items::UnboughtGiftBetween(c.bits, c.vip, c.from, c.to), c.dot)
        << c.bits << " vip " << c.vip << " [" << c.from << ", " << c.to << ")";
  EXPECT_TRUE(game::items::VipGiftBought(0b100, 1));
  EXPECT_FALSE(game::items::VipGiftBought(0b100, 2));
}

TEST(ChargeRules, EditionsListTheirPacksAndCards) {
  EXPECT_EQ(game::items::EditionOf("com.qo.editionA.editionB", "editionA", "editionB"), Edition::A);  // A first
  EXPECT_EQ(game::items::EditionOf("com.qo.editionB", "editionA", "editionB"), Edition::B);
  EXPECT_EQ(game::items::EditionOf("com.qo", "editionA", "editionB"), Edition::Default);
  EXPECT_EQ(game::items::EditionOf("com.qo", "", ""), Edition::Default);
  struct Case {
    int type;
    Edition edition;
    bool listed;
  } cases[] = {{0, Edition::Default, false}, {-1, Edition::B, false},      {1, Edition::Default, true},
               {1, Edition::B, false},       {2, Edition::Default, false}, {2, Edition::B, true},
               {3, Edition::A, true},        {3, Edition::B, true}};
  for (const Case& c : cases)
    EXPECT_EQ(game::items::ChargePackListed(c.type, c.edition), c.listed) << c.type << " " << int(c.edition);
  EXPECT_EQ(game::items::WelfareCardRows(Edition::Default).welfare, 104);
  EXPECT_EQ(game::items::WelfareCardRows(Edition::Default).supreme, 105);
  EXPECT_EQ(game::items::WelfareCardRows(Edition::A).welfare, 106);
  EXPECT_EQ(game::items::WelfareCardRows(Edition::B).supreme, 109);
}

TEST(ChargeRules, CardDaysRoundUpAndASecondIsNeeded) {
  const std::tuple<int64_t, bool, int64_t> cases[] = {
      {90000, true, 2}, {86400, true, 1}, {1, true, 1}, {0, false, 0}, {-5, false, 0}};
  for (auto [seconds, active, days] : cases) {
    EXPECT_EQ(game::items::CardActive(seconds), active) << seconds;
    EXPECT_EQ(game::items::CardDaysLeft(seconds), days) << seconds;
  }
}

TEST(ChargeRules, FirstChargeTiersInTheirOrderAndTheMissingAmount) {
  struct Case {
    std::vector<int> claimed;
    int shown;
  } cases[] = {{{}, 1}, {{1}, 3}, {{1, 3}, 4}, {{1, 3, 4}, 2}, {{1, 2, 3, 4}, 0}, {{3}, 1}};
  for (const Case& c : cases) {
    auto claimed = [&](int tier) { return std::find(c.claimed.begin(), c.claimed.end(), tier) != c.claimed.end(); };
    EXPECT_EQ(game::items::FirstUnclaimedTier(claimed), c.shown);
  }
  EXPECT_EQ(game::items::FirstChargeClaimBit(1), 5);
  EXPECT_EQ(game::items::FirstChargeMissing(300, 150), 15);
  EXPECT_EQ(game::items::FirstChargeMissing(300, 300), 0);
  EXPECT_EQ(game::items::FirstChargeMissing(305, 0), 30);  // whole units, rounded down
}

TEST(ChargeRules, TheWeeklyPackOfADay) {
  auto opens = [](int id) -> std::optional<int32_t> {
    if (id < 1000 || id > 1003) return std::nullopt;
    return (id - 999) * 7;  // 7, 14, 21, 28
  };
  const std::pair<int, int> cases[] = {{0, 1000}, {6, 1000}, {7, 1000}, {14, 1001}, {27, 1002}, {100, 1003}};
  for (auto [days, id] : cases) EXPECT_EQ(game::rules::WeeklyWelfareId(days, 1003, opens), id) << days;
  EXPECT_EQ(game::rules::WeeklyWelfareId(100, 1000000000, opens), 1003);  // a runaway maxid is not walked
  const std::pair<int64_t, int> spans[] = {{0, 0}, {-10, 0}, {1, 1}, {86400, 1}, {86401, 2}};
  for (auto [seconds, days] : spans) EXPECT_EQ(game::rules::DaysSinceOpen(seconds), days) << seconds;
}

TEST(ChargeRules, VipUnlockRowsAndTheirHeights) {
  auto all = [](int) { return true; };
  int maxLevel = 15;
  auto rows = game::items::VipUnlockRows(9, maxLevel, all);
  EXPECT_EQ(maxLevel, 10);  // kept for later refreshes
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows.front().level, 3);
  EXPECT_EQ(rows.back().level, 9);
  for (const auto& row : rows) EXPECT_TRUE(row.reached) << row.level;
  // Levels 3, 4 and 5 at 0, 50 and 80.
  EXPECT_EQ(rows[0].y, 0);
  EXPECT_EQ(rows[1].y, 50);
  EXPECT_EQ(rows[2].y, 80);
  EXPECT_EQ(rows[2].index, 2);

  maxLevel = 15;
  rows = game::items::VipUnlockRows(2, maxLevel, all);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].level, 3);
  EXPECT_FALSE(rows[0].reached);
  for (int vip : {0, 1}) {
    maxLevel = 15;
    EXPECT_TRUE(game::items::VipUnlockRows(vip, maxLevel, all).empty()) << vip;
  }
  // At the top: 10 and 23 to 25 never listed, a level without text skipped, 11 13 15 20 21 22 tall.
  maxLevel = 26;
  rows = game::items::VipUnlockRows(26, maxLevel, [](int level) { return level != 12; });
  std::vector<int> levels, heights;
  for (const auto& row : rows) levels.push_back(row.level), heights.push_back(row.height);
  EXPECT_EQ(levels, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 26}));
  EXPECT_EQ(heights, (std::vector<int>{50, 30, 30, 30, 30, 30, 30, 50, 50, 30, 50, 30, 30, 30, 30, 50, 50, 50, 30}));
}

TEST(ChargeRules, CatalogueGroupsAndTheirHeights) {
  const std::pair<int, int> cases[] = {{1, 255},  {2, 510},  {3, 770},  {4, 1020}, {5, 1290},
                                       {6, 1530}, {7, 1785}, {8, 2040}, {0, 255}};
  for (auto [rows, height] : cases) EXPECT_EQ(game::items::CatalogueGroupHeight(rows), height) << rows;
  EXPECT_EQ(game::items::CatalogueGroupKey(1003, 1), 6);
  EXPECT_EQ(game::items::CatalogueGroupKey(1023, 5), 6);
  EXPECT_EQ(game::items::CatalogueGroupKey(1001, 3), 7);
}

// The panels with the content's templates, tables and texts.
struct ChargePanelsTest : ItemsFixture {
  ChargePanelsTest() {
    const std::string content = std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/";
    auto& global = app::QoMain::gGlobal();
    for (auto [table, key] : {std::pair{"ST_ChargeShop", "id"}, std::pair{"ST_VipList", "vip"},
                              std::pair{"ST_ShouChong", "mask"}, std::pair{"ST_WeekFuLiReward", "id"}}) {
      tables.files[table] = itemstest::ReadFile(content + table + ".csv");
      global.loadCsv(table, key);
    }
  }
};

TEST_F(ChargePanelsTest, TheShopsHeaderAndPagesShowDigitsDotsAndTheTitleCell) {
  Account(R"({"vip":12,"vipExp":9000,"LV":30,"gmoney":100,"values":{"34":6}})");
  auto* shop = Open("PanelChargeShop");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(SpriteName(shop, "Header/Vip1"), "1");
  EXPECT_EQ(SpriteName(shop, "Header/Vip2"), "2");
  Call(shop, "OpenAtVipPage", {Value(7)});
  EXPECT_EQ(SpriteName(shop, "VipView/Large1"), "7");
  EXPECT_FALSE(ShownChild(shop, "VipView/Large2"));
  EXPECT_EQ(SpriteName(shop, "VipView/Small1"), "7_small");
  // Gifts 0 and 1 bought (bits 1, 2): the previous arrow's dot for levels 2..6, the next one's for 8..12.
  EXPECT_TRUE(ShownChild(shop, "VipView/PrevArrow/PrevDot"));
  EXPECT_TRUE(ShownChild(shop, "VipView/NextArrow/NextDot"));
  Call(shop, "OpenAtVipPage", {Value(2)});
  EXPECT_FALSE(ShownChild(shop, "VipView/PrevArrow/PrevDot"));
  auto* desc = Child(shop, "VipView/DescScroll/Desc");
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc->GetComponent<engine::ui::UILabel>()->height(), 300);
  Call(shop, "NextVipPage");
  EXPECT_EQ(desc->GetComponent<engine::ui::UILabel>()->height(), 360);
  // Page 1: bought; its gift button hidden, the mark shown.
  Call(shop, "OpenAtVipPage", {Value(1)});
  EXPECT_FALSE(ShownChild(shop, "VipView/GiftButton"));
  EXPECT_TRUE(ShownChild(shop, "VipView/Bought"));
}

TEST_F(ChargePanelsTest, PageTwentyHasOneCellMoreThanItsItems) {
  Account(R"({"vip":22,"vipExp":90000,"LV":60})");
  app::QoMain::gGlobal().SetInt("maxVipLevel", 25);
  auto* shop = Open("PanelChargeShop");
  ASSERT_NE(shop, nullptr);
  auto* cells = Child(shop, "VipView/Rewards");
  ASSERT_NE(cells, nullptr);
  Call(shop, "OpenAtVipPage", {Value(10)});
  EXPECT_EQ(cells->childCount(), 2u);  // its two items
  Call(shop, "OpenAtVipPage", {Value(20)});
  // ST_VipList has no row 20: no item cells, the title cell alone.
  EXPECT_EQ(cells->childCount(), 1u);
  app::QoMain::gGlobal().SetInt("maxVipLevel", game::rules::kDefaultVipCap);
}

TEST_F(ChargePanelsTest, TheFirstChargeShowsTheFirstUnclaimedTierAndWhatIsMissing) {
  // Tiers 1 and 3 claimed (bits 5 and 7 of Mask1): tier 4, 98 to charge, 15 charged.
  Account(R"({"Mask1":160,"values":{"106":150}})");
  auto* panel = Open("PanelFirstCharge");
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(Text(panel, "Missing").find("83"), std::string::npos) << Text(panel, "Missing");
  EXPECT_EQ(SpriteName(panel, "Button"), "chongzhi");
  Call(panel, "ClaimOrCharge");
  EXPECT_TRUE(requests.empty());  // not reached: the charge shop instead
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelFirstCharge"));

  Account(R"({"Mask1":0,"values":{"106":60}})");
  panel = Open("PanelFirstCharge");
  EXPECT_EQ(SpriteName(panel, "Button"), "lingqu");
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Child(panel, "Rewards")->childCount(), 4u);
  Call(panel, "ClaimOrCharge");
  EXPECT_EQ(requests, (std::vector<std::string>{"SendFirstChargeClaim 1"}));
}

TEST_F(ChargePanelsTest, EveryTierClaimedClosesTheFirstCharge) {
  Account(R"({"Mask1":480,"values":{"106":5000}})");  // bits 5 to 8
  Open("PanelFirstCharge");
  Frame();
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelFirstCharge"));
}

TEST_F(ChargePanelsTest, TheTiersPanelClaimsAReachedTierAndHidesAClaimedOnesButton) {
  Account(R"({"Mask1":32,"values":{"106":300}})");  // tier 1 claimed
  auto* tiers = Open("PanelFirstChargeTiers");
  ASSERT_NE(tiers, nullptr);
  EXPECT_FALSE(ShownChild(tiers, "ButtonHolder"));  // tier 1's tab is on at opening
  core::LogSink::Capture log(false);
  Call(tiers, "SetData", {Value(5), Value(1)});
  bool dataError = false;
  for (const auto& line : log.Lines()) dataError = dataError || line.text.find("Data error") != std::string::npos;
  EXPECT_TRUE(dataError);
  Call(tiers, "ShowTier3", {Value(true)});
  EXPECT_TRUE(ShownChild(tiers, "ButtonHolder"));
  EXPECT_EQ(SpriteName(tiers, "ButtonHolder/Button"), "lingqu");
  EXPECT_EQ(SpriteName(tiers, "Title"), "title3");
  EXPECT_EQ(SpriteName(tiers, "TitleSmall"), "title3_1");
  Call(tiers, "ClaimOrCharge");
  EXPECT_EQ(requests, (std::vector<std::string>{"SendFirstChargeClaim 3"}));
  auto* chosen = Child(tiers, "TabBar/Tier3/Text")->GetComponent<engine::ui::UILabel>();
  EXPECT_EQ(chosen->fontSize(), 20);
  EXPECT_EQ(Child(tiers, "TabBar/Tier1/Text")->GetComponent<engine::ui::UILabel>()->fontSize(), 18);
}

TEST_F(ChargePanelsTest, TheWelfarePopUpCountsDaysOfARunningCard) {
  const int64_t now = net::DynNetObject::Now();
  struct Case {
    int64_t left;
    const char* state;
    const char* days;  // in the text; empty: not activated
  } cases[] = {{90000, "jh", "2"}, {86400, "jh", "1"}, {0, "wjh", ""}};
  for (const Case& c : cases) {
    Account("{\"vipFLTime\":" + std::to_string(now + c.left) + "}");
    auto* welfare = Open("PanelVipWelfare");
    ASSERT_NE(welfare, nullptr);
    Call(welfare, "SetData", {Value(1)});
    EXPECT_EQ(SpriteName(welfare, "State"), c.state) << c.left;
    EXPECT_EQ(SpriteName(welfare, "Card"), "fl");
    if (*c.days) {
      EXPECT_NE(Text(welfare, "Text").find(c.days), std::string::npos) << Text(welfare, "Text");
    } else {
      EXPECT_EQ(Text(welfare, "Text"), app::QoMain::gGlobal().GetMsg("MSG_WELFARE_CARD_NOT_ACTIVATED"));
    }
  }
}

// An inactive card is bought among the activities: the activities panel by its name once the content has it, the
// card block itself while it has not.
TEST_F(ChargePanelsTest, TheCardButtonsOpenTheActivitiesPanelByNameOrElseTheCardBlock) {
  Account(R"({"vip":1,"vipFLTime":0,"vipZZFLTime":0})");
  for (bool activities : {false, true}) {
    if (activities) AddTemplate("PanelHuoDongSystem", R"({"root":{"name":"PanelHuoDongSystem","components":[]}})");
    for (const char* button : {"OpenWelfareCard", "OpenSupremeCard"}) {
      for (const char* open : {"PanelWelfareCard", "PanelHuoDongSystem"})
        if (auto* shown = engine::GameObject::Find(open)) shown->SetActive(false);
      auto* shop = Open("PanelChargeShop");
      ASSERT_NE(shop, nullptr);
      Call(shop, button);
      auto* events = engine::GameObject::Find("PanelHuoDongSystem");
      EXPECT_EQ(events && events->activeInHierarchy(), activities) << button;
      EXPECT_EQ(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelWelfareCard"), !activities) << button;
      EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelChargeShop")) << button;
    }
  }
}

TEST_F(ChargePanelsTest, TheCardBlockIsHiddenWhileTheServerSellsNoCards) {
  for (auto [bits, shown] : {std::pair{0, false}, std::pair{2048, true}}) {
    app::QoMain::gGlobal().SetObject(game::protocol::store::GlobalRecord,
                                     Value(core::MakeRef<net::DynNetObject>(
                                         net::JsonCodec::Decode("{\"switchBits\":" + std::to_string(bits) + "}"))));
    Account(R"({"vipFLTime":0})");
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelWelfareCard", true);
    auto* block = Open("PanelWelfareCard");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ShownChild(block, "WelfareBlock"), shown) << bits;
    EXPECT_EQ(ShownChild(block, "SupremeBlock"), shown) << bits;
    if (shown) {
      EXPECT_EQ(SpriteName(block, "WelfareBlock/State"), "activen");
    }
  }
}

TEST_F(ChargePanelsTest, TheUnlockListStartsEmptyOnEveryShow) {
  Account(R"({"vip":5})");
  auto* list = Open("PanelVipUnlocks");
  ASSERT_NE(list, nullptr);
  auto* rows = Child(list, "Scroll/Rows");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->childCount(), 4u);  // 3, 4, 5 reached, 6 not
  Call(list, "Refresh");
  EXPECT_EQ(rows->childCount(), 4u);
}

TEST_F(ChargePanelsTest, TheCatalogueGroupsGeneralsByStarsAndBuildsACellAPass) {
  const std::string content = std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/";
  tables.files["ST_PmilkLst"] = itemstest::ReadFile(content + "ST_PmilkLst.csv");
  app::QoMain::gGlobal().loadCsv("ST_PmilkLst", "gmoneyType", "Type");
  Account(R"({"LV":8})");
  auto* catalogue = Open("PanelTreasureCatalog");
  ASSERT_NE(catalogue, nullptr);
  Call(catalogue, "SetData", {Value(1)});
  // Tab 0: the leaders 1003 and 1023 in the four-star group (first, highest), the other five one-star.
  for (int i = 0; i < 40; ++i) Frame();
  auto* four = Child(catalogue, "GeneralScroll/Header4/Grid");
  auto* one = Child(catalogue, "GeneralScroll/Header1/Grid");
  ASSERT_NE(four, nullptr);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(four->childCount(), 2u);
  EXPECT_EQ(one->childCount(), 5u);
  EXPECT_TRUE(ShownChild(catalogue, "GeneralScroll/Header4"));
  EXPECT_FALSE(ShownChild(catalogue, "GeneralScroll/Header2"));
  // Five generals use two rows: a background of 510; the four-star group's first, at 110.
  auto* background = Child(catalogue, "GeneralScroll/Header1/Bg")->GetComponent<engine::ui::UISprite>();
  EXPECT_EQ(background->height(), 510);
  EXPECT_EQ(Child(catalogue, "GeneralScroll/Header4")->localPosition().y, 110);
  EXPECT_EQ(Child(catalogue, "GeneralScroll/Header1")->localPosition().y, 95 - 255 - 20);
  // Cells are named in build order; a general above the player's level (1006 at 10) is locked.
  EXPECT_NE(four->FindChild("OneDanAnShiPartner10000"), nullptr);
  bool someLocked = false;
  for (auto* cell : one->children()) someLocked = someLocked || cell->FindChild("Lock")->activeSelf();
  EXPECT_TRUE(someLocked);
  // The items tab: its own scroll, one cell per item in ascending id, five a row.
  Call(catalogue, "ShowItems", {Value(true)});
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(ShownChild(catalogue, "GeneralScroll"));
  auto* items = Child(catalogue, "ItemScroll/Items");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->childCount(), 15u);
  // Each item cell is named by its id; a currency (an id below 50) takes its display item's name.
  for (auto* cell : items->children()) {
    EXPECT_EQ(cell->name().rfind("OneDanAnShiItem", 0), 0u) << cell->name();
    const int id = std::stoi(cell->name().substr(15));
    auto* name = cell->FindChild("Name");
    auto* label = name ? name->GetComponent<engine::ui::UILabel>() : nullptr;
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->text().empty()) << id;
  }
  // Back to defence: one cell a pass again, the earlier tab's cells gone.
  Call(catalogue, "PrevTab");
  Call(catalogue, "PrevTab");
  Call(catalogue, "PrevTab");
  Frame();
  Frame();
  EXPECT_LE(four->childCount() + one->childCount(), 2u);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(one->childCount(), 1u);  // 1002
  EXPECT_EQ(four->childCount(), 0u);
}

// The catalogue shows an entry as the kind its row gives in the draws: a general row's entries as generals only
// when they are generals of the tables, the item row's as items even when an id has an ST_Char row too; an entry
// that is no row of its kind's tables is left out.
TEST_F(ChargePanelsTest, TheCatalogueShowsGeneralsOnlyForGeneralEntries) {
  tables.files["ST_PmilkLst"] =
      "gmoneyType,Type,itemIDs,itemLv,desc,weights\n"
      "7,0,1001|3801|4001,1|1|1,a,1|1|1\n"               // an item and a general without pieces in a general row
      "7,1,1023|2101,1|1,b,1|1\n"                        // an item that is also an ST_Char row, in a general row
      "7,4,2101|3801|1002|999001,1|5|10|1,c,1|1|1|1\n";  // items, a general's pieces and an unknown id
  app::QoMain::gGlobal().loadCsv("ST_PmilkLst", "gmoneyType", "Type");
  Account(R"({"LV":12})");
  auto* catalogue = Open("PanelTreasureCatalog");
  ASSERT_NE(catalogue, nullptr);
  Call(catalogue, "SetData", {Value(7)});
  for (int i = 0; i < 20; ++i) Frame();
  std::multiset<std::string> generals;
  for (const char* group : {"GeneralScroll/Header4/Grid", "GeneralScroll/Header1/Grid"})
    for (auto* cell : Child(catalogue, group)->children()) {
      auto* name = cell->FindChild("Name");
      ASSERT_NE(name, nullptr);
      generals.insert(name->GetComponent<engine::ui::UILabel>()->text());
    }
  EXPECT_EQ(generals,
            (std::multiset<std::string>{game::items::CharText(1001, "name"), game::items::CharText(1023, "name")}));
  Call(catalogue, "ShowItems", {Value(true)});
  for (int i = 0; i < 5; ++i) Frame();
  std::vector<std::string> items;
  for (auto* cell : Child(catalogue, "ItemScroll/Items")->children()) items.push_back(cell->name());
  EXPECT_EQ(items, (std::vector<std::string>{"OneDanAnShiItem1002", "OneDanAnShiItem2101", "OneDanAnShiItem3801"}));
}

}  // namespace
