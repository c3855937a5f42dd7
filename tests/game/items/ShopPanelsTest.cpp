// The shop panel, its goods rows and tabs, and the buy dialogs headless under the manual clock: tab order, sold-out
// marks, the countdown's one re-list, refresh modes, count clamps and the held-plus schedule.
#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "tests/game/items/ItemsTestSupport.h"

namespace {

using core::Value;
using itemstest::ItemsFixture;

// Builds one shop record as parallel lists that share a slot index. The ids fill itemIds and the
// counts fill the other four lists, so both arguments must have the same length for the slots to
// line up. One cost type and one price serve every slot; next is in Unix seconds and refreshCount
// is the number of refreshes already used.
Value ShopTable(int shopId, std::initializer_list<int> ids, std::initializer_list<int> counts, int costType, int price,
                int64_t next = 0, int refreshCount = 0) {
  Value t = Value::MakeMap();
  t.AsMap().Set("shopId", Value(shopId));
  t.AsMap().Set("refreshCount", Value(refreshCount));
  t.AsMap().Set("nextRefreshTime", Value(next));
  Value i = Value::MakeList(), c = Value::MakeList(), o = Value::MakeList(), ct = Value::MakeList(),
        cv = Value::MakeList();
  for (int id : ids) i.AsList().push_back(Value(id));
  for (int n : counts) {
    c.AsList().push_back(Value(n));
    // The original stock is at least 5, so a count of 0 gives a sold-out slot out of 5 rather than
    // 0 out of 0, while a count of 20 would keep 20.
    o.AsList().push_back(Value(std::max(n, 5)));
    ct.AsList().push_back(Value(costType));
    cv.AsList().push_back(Value(price));
  }
  t.AsMap().Set("itemIds", i);
  t.AsMap().Set("itemCounts", c);
  t.AsMap().Set("itemOrgCounts", o);
  t.AsMap().Set("itemCostTypes", ct);
  t.AsMap().Set("itemCostValues", cv);
  return t;
}

struct ShopPanelsTest : ItemsFixture {
  // Countdown ends are built from this clock, as in Now() + 3600, because nextRefreshTime is an
  // absolute time and not a duration.
  int64_t Now() const { return core::WallClock::Default().NowUnixSeconds(); }
};

TEST_F(ShopPanelsTest, TabsPutTheBoxFirstLeaveTheDiamondShopOutAndMarkSoldOutSlots) {
  Account(R"({"LV":30,"vip":0,"money":1000,"gmoney":100})");
  // The shop id must be in the global store before the panel opens, since opening alone sends the
  // request for that shop's list.
  app::QoMain::gGlobal().SetInt("shopOpenId", 1);
  auto* shop = Open("PanelShop");
  ASSERT_NE(shop, nullptr);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back(), "RequestShopList 1");
  Value list = Value::MakeList();
  // The shops arrive as 1, 6, 2, 9 so that the expected tabs 6, 1, 2 prove both the reordering and
  // the dropped shop 9. The zero in the middle of shop 1's counts is the sold-out slot checked
  // below.
  list.AsList().push_back(ShopTable(1, {2101, 2102, 2103}, {5, 0, 2}, 1, 100));
  list.AsList().push_back(ShopTable(6, {3407}, {1}, 7, 10));
  list.AsList().push_back(ShopTable(2, {2102}, {3}, 3, 10));
  list.AsList().push_back(ShopTable(9, {2103}, {3}, 2, 10));
  Call(shop, "ShowShopList", {list});
  for (int i = 0; i < 6; ++i) Frame();
  auto* tabs = Child(shop, "Tabs");
  ASSERT_NE(tabs, nullptr);
  std::vector<std::string> names;
  for (auto* tab : tabs->children()) names.push_back(tab->name());
  EXPECT_EQ(names, (std::vector<std::string>{"ShopTab6", "ShopTab1", "ShopTab2"}));
  // Shop 1 is the one shown, although shop 6 has the first tab. The grid's number matches the
  // shop's place in the list sent, counted from one: shop 1 is Goods1 and shop 2, sent third, is
  // Goods3.
  auto* grid = Child(shop, "Goods/Scroll/Goods1");
  ASSERT_EQ(grid->childCount(), 3u);
  Frame();
  EXPECT_FALSE(grid->children()[0]->FindChild("SoldOut")->activeSelf());
  EXPECT_TRUE(grid->children()[1]->FindChild("SoldOut")->activeSelf());
  // No refresh is used yet and the limit at VIP 0 is 5, hence 5 of 5 left.
  EXPECT_EQ(Text(shop, "RefreshArea/RefreshLeft"), "今日可刷新5/5次");
  // Switching to shop 2 shows its grid and its currency.
  Call(shop, "OnShopTab", {Value(2), Value(true)});
  Frame();
  EXPECT_TRUE(ShownChild(shop, "Goods/Scroll/Goods3"));
  EXPECT_FALSE(ShownChild(shop, "Goods/Scroll/Goods1"));
  EXPECT_EQ(SpriteName(shop, "Currency/IconHolder/Icon"), "quanguan");
}

TEST_F(ShopPanelsTest, TheCountdownAsksForTheListOnceTwoSecondsAfterItEnds) {
  Account(R"({"LV":5,"vip":0})");
  app::QoMain::gGlobal().SetInt("shopOpenId", 1);
  auto* shop = Open("PanelShop");
  Value list = Value::MakeList();
  list.AsList().push_back(ShopTable(1, {2101}, {5}, 1, 100, Now() + 2));
  Call(shop, "ShowShopList", {list});
  for (int i = 0; i < 4; ++i) Frame();
  // Only the first eight characters, the clock itself, are compared; whatever text follows them is
  // ignored.
  EXPECT_EQ(Text(shop, "CountdownArea/Countdown").substr(0, 8), "00:00:01");
  // Opening the panel has already sent one request, so it is dropped here to leave only what the
  // countdown asks for.
  requests.clear();
  Seconds(3.5, 0.1);
  EXPECT_TRUE(requests.empty());  // about 3 s until a whole second has passed, then 2 s more
  Seconds(2.0, 0.1);
  EXPECT_EQ(requests, (std::vector<std::string>{"RequestShopList 1"}));
  // A second list that has run out too asks nothing more.
  Call(shop, "ShowShopList", {list});
  Seconds(4.0, 0.1);
  // The requests were not cleared after the first re-list, so a size still at 1 means that the
  // repeated, already expired list added none.
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(ShopPanelsTest, TheRefreshingShopKeepsItsOwnTableAndOnlyTheDiamondShopCountsDown) {
  // The diamonds 150 and 50 add up to the balance of 200, value 96 is the score of 12, and value
  // 24 is the coin balance of 70 that shop 6 shows later.
  Account(R"({"LV":30,"gmoney":150,"gmoneyFree":50,"values":{"24":70,"96":12}})");
  app::QoMain::gGlobal().SetInt("refreshShopId", 9);
  auto* shop = Open("PanelRefreshShop");
  ASSERT_NE(shop, nullptr);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back(), "RequestShopList 9");
  EXPECT_EQ(SpriteName(shop, "Currency/Icon"), "gmoney");
  EXPECT_EQ(SpriteName(shop, "Banner"), "title9");
  EXPECT_TRUE(ShownChild(shop, "DiamondOnly"));
  EXPECT_FALSE(ShownChild(shop, "BoxOnly"));
  Value list = Value::MakeList();
  list.AsList().push_back(ShopTable(1, {2101}, {5}, 1, 100));
  // Shop 9 comes second in the list, so the two rows below show that the panel picks its table by
  // shop id and not by position.
  list.AsList().push_back(ShopTable(9, {2103, 3407}, {3, 0}, 2, 50, Now() + 3600));
  Call(shop, "SetData", {list});
  for (int i = 0; i < 3; ++i) Frame();
  auto* grid = Child(shop, "Scroll/Goods");
  ASSERT_EQ(grid->childCount(), 2u);
  EXPECT_FALSE(grid->children()[0]->FindChild("SoldOut")->activeSelf());
  EXPECT_TRUE(grid->children()[1]->FindChild("SoldOut")->activeSelf());
  EXPECT_EQ(Text(shop, "Currency/Balance"), "200");  // the two diamond balances
  EXPECT_EQ(Text(shop, "Score"), "12");
  EXPECT_EQ(Text(shop, "Countdown").substr(0, 5), "00:59");
  // A list without this shop keeps the table drawn before.
  Value other = Value::MakeList();
  other.AsList().push_back(ShopTable(1, {2101}, {5}, 1, 100));
  Call(shop, "SetData", {other});
  Frame();
  ASSERT_EQ(grid->childCount(), 2u);
  EXPECT_EQ(Text(shop, "Scroll/Goods/ShopGoodsRow/Name"), "玄玉");
  // After a purchase the rows take the new counts; the diamond shop gives no currency tip.
  Call(shop, "AfterBuy", {ShopTable(9, {2103, 3407}, {1, 0}, 2, 50, Now() + 3600)});
  Seconds(0.1, 0.02);
  // The new count is 1 and ShopTable raises the original stock to 5, which gives 1/5.
  EXPECT_EQ(grid->children()[0]->FindChild("Stock")->GetComponent<engine::ui::UILabel>()->text(), "剩余1/5");
  Call(shop, "OnPanelClick");
  EXPECT_TRUE(tips.empty());
  // The panel is closed and given a frame before it opens again, so that the second opening starts
  // from the new refreshShopId.
  Call(shop, "Close");
  Frame();

  // The awakening-box shop: its own coin, no countdown, a tip naming the coin.
  app::QoMain::gGlobal().SetInt("refreshShopId", 6);
  shop = Open("PanelRefreshShop");
  EXPECT_EQ(requests.back(), "RequestShopList 6");
  Value boxes = Value::MakeList();
  // The refresh time lies an hour ahead here too, so the hidden countdown depends on the shop and
  // not on a missing time.
  boxes.AsList().push_back(ShopTable(6, {3407}, {2}, 7, 50, Now() + 3600));
  Call(shop, "SetData", {boxes});
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(SpriteName(shop, "Currency/Icon"), "juexingBox");
  EXPECT_EQ(Text(shop, "Currency/Balance"), "70");
  EXPECT_FALSE(ShownChild(shop, "Countdown"));
  EXPECT_TRUE(ShownChild(shop, "BoxOnly"));
  Call(shop, "OnPanelClick");
  EXPECT_EQ(tips, (std::vector<std::string>{"觉醒币可在觉醒宝箱中获得"}));
}

TEST_F(ShopPanelsTest, ManualRefreshPicksItsModeByLimitDiamondsAndVip) {
  // The refresh dialog is the main screen's; a recording stand-in shows what the shop asks of it.
  ui::test::RegisterRecordingPanel("RecordingRefreshDialog");
  AddTemplate("PopupShopRefreshConfirm", PanelJson("PopupShopRefreshConfirm", "RecordingRefreshDialog"));
  auto* shop = Open("PanelShop");
  struct Case {
    int vip, diamonds, used;
    int mode, cost;  // mode 0: the tip, no dialog
  };
  // The first three cases at VIP 0 give mode 3 when 100 diamonds cover the cost of 50, mode 2 when
  // 10 do not, and mode 1 once 5 refreshes are used, even with enough diamonds. The price grows
  // with use: 50 at 0 and 5 used, 100 at 6, 150 at 22. The fifth case is one diamond short of its
  // 100.
  const Case cases[] = {{0, 100, 0, 3, 50},   {0, 10, 0, 2, 50},  {0, 100, 5, 1, 50},
                        {15, 1000, 13, 0, 0}, {3, 99, 6, 2, 100}, {25, 1000, 22, 3, 150}};
  for (const Case& c : cases) {
    Account("{\"LV\":5,\"vip\":" + std::to_string(c.vip) + ",\"gmoney\":" + std::to_string(c.diamonds) + "}");
    Value list = Value::MakeList();
    list.AsList().push_back(ShopTable(1, {2101}, {5}, 1, 100, Now() + 3600, c.used));
    app::QoMain::gGlobal().SetInt("shopOpenId", 1);
    Call(shop, "ShowShopList", {list});
    for (int i = 0; i < 4; ++i) Frame();
    tips.clear();
    // The recorded calls are shared by all cases, so they are cleared each time; otherwise the tip
    // case would find the arguments of an earlier dialog.
    ui::test::RecordingPanel::Calls().clear();
    Call(shop, "OnRefreshClicked");
    Seconds(0.1, 0.02);
    std::vector<Value> asked;
    // The last SetData wins, and asked stays empty if the dialog was never filled, which is what
    // the tip case expects.
    for (const auto& call : ui::test::RecordingPanel::Calls())
      if (call.name == "SetData") asked = call.args;
    if (c.mode == 0) {
      EXPECT_EQ(tips, (std::vector<std::string>{"今日刷新次数已用完"})) << c.vip;
      EXPECT_TRUE(asked.empty()) << c.vip;
      continue;
    }
    ASSERT_EQ(asked.size(), 3u) << c.vip;
    // The dialog receives the shop id, the mode and the cost in this order; an argument that is no
    // integer becomes -1 and fails the comparison.
    EXPECT_EQ(asked[0].ToInt32().value_or(-1), 1) << c.vip;
    EXPECT_EQ(asked[1].ToInt32().value_or(-1), c.mode) << c.vip << " used " << c.used;
    EXPECT_EQ(asked[2].ToInt32().value_or(-1), c.cost) << c.vip << " used " << c.used;
    // The dialog is closed before the next case opens it again. The tip case skips this because it
    // opened none.
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupShopRefreshConfirm", true);
  }
}

TEST_F(ShopPanelsTest, BuyCountKeepsEveryCountInRangeAndSendsTheSlot) {
  Account(R"({"money":1000})");
  Items({{2101, 3}});
  auto* dialog = Open("PanelBuyCount");
  ASSERT_NE(dialog, nullptr);
  // Room 999 - 3 held, stock 20, 1000 coins at 300: three affordable.
  Call(dialog, "SetData", {Value(1), Value(2101), Value(20), Value(1), Value(300), Value(4), Value(3)});
  EXPECT_EQ(Text(dialog, "Held"), "已拥有：3");
  EXPECT_EQ(Text(dialog, "CountInput/Count"), "1");
  auto* input = Child(dialog, "CountInput")->GetComponent<engine::ui::UIInput>();
  ASSERT_NE(input, nullptr);
  struct Typed {
    const char* text;
    const char* count;
  };
  // Zero is raised to 1, while 7 and a number too long for 64 bits are both cut to the limit of 3.
  const Typed typed[] = {{"0", "1"}, {"2", "2"}, {"99999999999999999999", "3"}, {"7", "3"}};
  for (const Typed& t : typed) {
    input->SetText(t.text);
    Frame();
    Frame();
    EXPECT_EQ(Text(dialog, "CountInput/Count"), t.count) << t.text;
  }
  // Three pieces at 300 each.
  EXPECT_EQ(Text(dialog, "Price"), "900");
  Call(dialog, "OnMinus");
  Call(dialog, "OnMinus");
  // From 3, two presses reach 1 and the third must leave it there.
  Call(dialog, "OnMinus");
  EXPECT_EQ(Text(dialog, "CountInput/Count"), "1");
  // Ten more than 1 would be 11, so the count stops at the limit of 3.
  Call(dialog, "OnPlusTen");
  EXPECT_EQ(Text(dialog, "CountInput/Count"), "3");
  requests.clear();
  Call(dialog, "OnBuy");
  // The request carries shop, item, count, cost type and slot.
  EXPECT_EQ(requests, (std::vector<std::string>{"RequestShopBuy 1 2101 3 1 4"}));
  // Held plus: room for 3 and money for 2 adds 2, at 1.5 s and 1.95 s.
  Call(dialog, "SetData", {Value(1), Value(2101), Value(3), Value(1), Value(300), Value(4), Value(2)});
  Call(dialog, "OnHoldPlus");
  // The readings bracket the first step: 1.4 s is just before it and 1.6 s just after. Two seconds
  // later the count still stands at the affordable 2, although the stock is 3 and the button is
  // still held.
  Seconds(1.4, 0.05);
  EXPECT_EQ(Text(dialog, "CountInput/Count"), "1");
  Seconds(0.2, 0.05);
  EXPECT_EQ(Text(dialog, "CountInput/Count"), "2");
  Seconds(2.0, 0.05);
  EXPECT_EQ(Text(dialog, "CountInput/Count"), "2");
  // Nothing affordable: the coin box instead of a request.
  Call(dialog, "SetData", {Value(1), Value(2101), Value(3), Value(1), Value(300), Value(4), Value(0)});
  requests.clear();
  Call(dialog, "OnBuy");
  EXPECT_TRUE(requests.empty());
}

TEST_F(ShopPanelsTest, BuyConfirmShowsAGeneralCardHeldWhenOwned) {
  Value partners = Value::MakeMap();
  // The partner map is keyed by the general's id, 1002, while the goods are the card 11002, so the
  // dialog has to map the card to its general to show 1 held.
  partners.AsMap().Set("1002", Value(1));
  app::QoMain::gGlobal().SetObject(game::protocol::store::PartnerMap, partners);
  auto* confirm = Open("PanelBuyConfirm");
  ASSERT_NE(confirm, nullptr);
  Call(confirm, "SetData",
       {Value(1), Value(11002), Value(1), Value(2), Value(500), Value(7), Value(1), Value(1.0), Value("gmoney")});
  EXPECT_EQ(Text(confirm, "Held"), "已拥有：1");
  EXPECT_EQ(Text(confirm, "Name"), "张飞武将卡");
  EXPECT_EQ(Text(confirm, "Price"), "500");
  requests.clear();
  Call(confirm, "OnConfirm");
  EXPECT_EQ(requests, (std::vector<std::string>{"RequestShopBuy 1 11002 1 2 7"}));
  // With shop id 123321 the confirmation sends SendVoteBuy instead of RequestShopBuy. It carries
  // the slot, 3, and the general's id 1002 in place of the card's 11002.
  Call(confirm, "SetData",
       {Value(123321), Value(11002), Value(1), Value(2), Value(500), Value(3), Value(1), Value(1.0), Value("gmoney")});
  requests.clear();
  Call(confirm, "OnConfirm");
  EXPECT_EQ(requests, (std::vector<std::string>{"SendVoteBuy 3 1002"}));
}

}  // namespace
