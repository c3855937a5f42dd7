// From login to the shops against the local stack on loopback, headless and in-process, on the manual clocks: the
// shop entry on the main screen, the tabs the stack's list gives, a stack bought by typed count, by a held plus and
// by maximum, a general card by confirmation, a manual refresh, the reward tip, the countdown's one re-list, the
// rewards pop-up, a cost cell's item sources into the refreshing shop, a bulk sale, an item used, experience items
// bought through the general menu's item sources and chests opened with a missing key paid, each checked against
// the stack's world; screenshots of each.
#include <atomic>

#include "devstack/GameCommands.h"
#include "devstack/ItemCommands.h"
#include "engine/ui/Input.h"
#include "game/items/ItemDisplay.h"
#include "game/rules/CommandIds.h"
#include "game/rules/ItemRules.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/QoUIManager.h"

namespace {

namespace fs = std::filesystem;
using core::Value;
using roadtest::Child;
using roadtest::IntOf;
using roadtest::LabelText;
using roadtest::Player;
using roadtest::Shown;
using roadtest::Step;

// Unix seconds at which the shared manual clock starts. The steps work with differences from the
// stack's own times, so the value itself does not matter to them.
constexpr int64_t kWorldStart = 1'800'000'000;
constexpr std::string_view kSources = "PanelItemSource";

// The standard start with two chests of coins and one of their keys, so that one key is missing; the world and the
// client on one manual wall clock, so that the shop's restock time can be reached.
struct ItemsRoadTest : roadtest::RoadFixture {
  void Arrange(devstack::LocalStackOptions& options) override {
    // Opening both chests at the end of the road takes two keys; with one held, exactly one has to
    // be paid for. Changing either count changes the 25 diamonds and the 4000 coins checked there.
    for (auto [item, count] : {std::pair{3405, 2}, {3408, 1}})
      options.starter.records.emplace_back(devstack::kind::Item,
                                           devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}}));
    // The campaign past the general menu's level tab.
    options.starter.records.emplace_back(devstack::kind::Chapter,
                                         net::JsonCodec::Decode(R"({"chapterId":2,"normalStage":10010})"));
    // The test gets this same clock back through stack().clock and moves it forward to reach the
    // restock, instead of waiting hours for it.
    options.clock =
        std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kWorldStart), 8 * core::Ticks::kPerHour);
  }
  std::string ShotsFolder() const override { return "items"; }
};

// First builds a list of named steps, then plays it in a single run at the end. A step that waits
// returns false until its condition holds; a step that acts returns true once it is done. The
// lambdas capture the locals by reference and read them when the step is played, not when it is
// added, so those locals have to stay alive until the run is over.
TEST_F(ItemsRoadTest, ThePlayerShopsFromTheMainScreen) {
  roadtest::RoadRun run;
  // At 30 frames a second this is a budget of 1500 seconds, or 45000 frames, for the whole road.
  // Steps added with long settles draw on it.
  run.frames = 30 * 1500;  // the engine on the manual clock: a held button steps at the schedule's times
  roadtest::RoadTools tools(run, shots_);
  // Failures inside steps are gathered here instead of stopping the test, so that one wrong number
  // does not hide the results of later steps. The tools go to ExpectRoadFinished at the end.
  auto& problems = tools.problems;
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  // With release set to false the button stays pressed across the following steps until one calls
  // tools.Release(). The held plus and the held goods row depend on this.
  auto pressAt = [&](engine::GameObject* button, const std::string& what, bool release = true) {
    return tools.PressObjectAt(button, what, release);
  };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto shoot = [&](const std::string& name) { return tools.Shoot(name); };
  // Unlike press and shoot, which act when called and so are wrapped in a lambda, settle(n) is
  // called while the list is built and its result is itself the function of the step.
  auto settle = [&](int frames) { return tools.Settle(frames); };
  core::ManualWallClock& clock = *stack().clock;
  // The shop lists the stack is asked for, counted as its handler runs.
  auto shopLists = std::make_shared<std::atomic<int>>(0);
  {
    auto& table = stack().game->commands();
    // The stack's own handler is copied out before the wrapper is registered under the same
    // command id. The wrapper counts the request and then forwards to that copy, so the client
    // still gets the usual answer. The counter is shared with the wrapper, which keeps it alive as
    // long as the handler itself.
    const devstack::CommandHandler list = *table.Find(game::rules::Func::kRequestShopList);
    table.Register(game::rules::Func::kRequestShopList, [list, shopLists](devstack::CommandContext& c) {
      ++*shopLists;
      return list(c);
    });
  }
  // Gives the player's record of one shop as the world holds it now, or an empty Value when there
  // is none with that id.
  auto worldShop = [&](int shopId) {
    const auto shops = stack().world->Records(1, devstack::kShopKind).value();
    for (const Value& r : shops)
      if (IntOf(r, "shopId") == shopId) return r;
    return Value();
  };
  // Reads the account from the stack's world anew at each call, not from the client. Differences
  // between two calls therefore show what the stack really took or paid.
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };
  // Adds up the counts of all records with the id, so the result is right even if an item is
  // spread over several records; with no record it is 0.
  auto held = [&](int itemId) {
    int n = 0;
    const auto items = stack().world->Records(1, devstack::kind::Item).value();
    for (const Value& r : items)
      if (IntOf(r, "itemId") == itemId) n += IntOf(r, "count");
    return n;
  };
  // Filled by the steps that press a button and compared by later ones. They are reused from
  // purchase to purchase, so a new purchase has to store its own values before its press, or it is
  // measured against an older one.
  int moneyBefore = 0, diamondsBefore = 0, heldBefore = 0;

  std::vector<Step> steps;
  steps.push_back({"main scene", [&] { return client::ClientHost::MainSceneReached() && Shown("BottomMenuPanel"); }});
  steps.push_back({"main screen settles", settle(15)});
  // Writes the money straight into the world by reading the record, changing two fields and saving
  // it whole, so the other fields keep their values. The client is not told, which the first
  // purchase below relies on.
  steps.push_back({"the stack pays the player", [&] {
                     Value a = account();
                     a.AsMap().Set("money", Value(100000));
                     a.AsMap().Set("gmoney", Value(3000));
                     check(bool(stack().world->SaveRecord(1, devstack::kind::Account, a)), "account not saved");
                     return true;
                   }});
  steps.push_back({"press the shop entry", [&] { return press("BottomMenuPanel", "Shop"); }});
  // Waits for the goods as well as the tabs, since later steps take the grid's first child without
  // asking whether it exists.
  steps.push_back({"shop shown with its tabs", [&] {
                     auto* tabs = Child("PanelShop", "Tabs");
                     return Shown("PanelShop") && tabs && tabs->childCount() >= 6 &&
                            Child("PanelShop", "Goods/Scroll/Goods1") &&
                            Child("PanelShop", "Goods/Scroll/Goods1")->childCount() > 0;
                   }});
  steps.push_back({"shop settles", settle(10)});
  steps.push_back({"the shop draws over the main screen and under its notices", [&] {
                     tools.DrawsAbove("PanelShop", "MainCityPanel");
                     tools.DrawsAbove("PanelShop", "BottomMenuPanel");
                     for (std::string_view notice : {"HorseLightContent", "WorldHorseLightContentnt"})
                       roadtest::DrawnAbove(engine::GameObject::Find(notice), roadtest::PanelObject("PanelShop"),
                                            std::string(notice) + " over the shop", problems);
                     return true;
                   }});
  // The diamond shop has no tab here; the road reaches it further down through an item's sources.
  // The refresh line is the starting point for the 4/5 expected after the manual refresh.
  steps.push_back({"tabs: the box first, no diamond shop", [&] {
                     auto* tabs = Child("PanelShop", "Tabs");
                     check(tabs->children().front()->name() == "ShopTab6",
                           "first tab " + tabs->children().front()->name());
                     for (auto* tab : tabs->children()) check(tab->name() != "ShopTab9", "the diamond shop has a tab");
                     check(LabelText("PanelShop", "RefreshArea/RefreshLeft") == "今日可刷新5/5次",
                           "refresh line " + LabelText("PanelShop", "RefreshArea/RefreshLeft"));
                     return true;
                   }});
  steps.push_back({"screenshot shop", [&] { return shoot("shop"); }});
  // A stack by count: typed 0 and an overlong number are held in range.
  steps.push_back({"press the first goods", [&] {
                     // Goods are picked by their place in the grid, so the road depends on the
                     // order of the stack's goods: place 0 is the stack of 2101 and place 7 the
                     // general's card.
                     auto* grid = Child("PanelShop", "Goods/Scroll/Goods1");
                     return pressAt(grid->children()[0], "goods 0");
                   }});
  steps.push_back({"buy count shown", [&] { return Shown("PanelBuyCount"); }});
  steps.push_back({"buy count settles", settle(6)});
  // Returns true even when the field is missing. The fault then shows in the next step, whose
  // expected count never appears.
  auto type = [&](const std::string& text) {
    auto* input = Child("PanelBuyCount", "CountInput");
    auto* field = input ? input->GetComponent<engine::ui::UIInput>() : nullptr;
    if (field) field->SetText(text);
    return true;
  };
  steps.push_back({"type 0", [&] { return type("0"); }});
  steps.push_back({"typed 0 shows 1", [&] { return LabelText("PanelBuyCount", "CountInput/Count") == "1"; }});
  // Twenty nines do not fit in 64 bits, so this also covers a text that cannot be turned into a
  // number directly, besides one that is merely too large.
  steps.push_back({"type an overlong number", [&] { return type("99999999999999999999"); }});
  // The client knows 1000 coins until the stack's next account update: three at 300.
  steps.push_back({"held to what can be paid", [&] { return LabelText("PanelBuyCount", "CountInput/Count") == "3"; }});
  steps.push_back({"screenshot buy count", [&] { return shoot("buy-count"); }});
  steps.push_back({"press buy", [&] {
                     // The balance is stored before the press, because the purchase may reach the
                     // world as soon as the button is let go.
                     moneyBefore = IntOf(account(), "money");
                     return press("PanelBuyCount", "BuyButton");
                   }});
  // Asks for both signs of a finished purchase, the pop-up shown and the dialog gone, before the
  // world is looked at.
  steps.push_back({"rewards pop-up", [&] { return Shown("PanelGetRewardsShow") && !Shown("PanelBuyCount"); }});
  steps.push_back({"the world took the coins and gave the pieces", [&] {
                     check(moneyBefore - IntOf(account(), "money") == 3 * 300,
                           "coins taken " + std::to_string(moneyBefore - IntOf(account(), "money")));
                     check(held(2101) == 3, "held 2101: " + std::to_string(held(2101)));
                     return true;
                   }});
  steps.push_back({"rewards settle", settle(45)});
  steps.push_back({"screenshot rewards", [&] { return shoot("rewards"); }});
  steps.push_back({"close the first rewards", [&] { return press("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"first rewards closed", [&] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"first rewards gone", settle(20)});
  // The rest of the stock at the maximum, now that the client knows the coins: the slot is sold out.
  steps.push_back({"press the first goods again", [&] {
                     auto* grid = Child("PanelShop", "Goods/Scroll/Goods1");
                     return pressAt(grid->children()[0], "goods 0");
                   }});
  steps.push_back({"buy count again", [&] { return Shown("PanelBuyCount"); }});
  steps.push_back({"buy count settles again", settle(6)});
  // Plus held for 80 frames (2.67 s): steps at 1.5, 1.95 and 2.35 s, the next not before 2.7 s.
  steps.push_back({"hold plus", [&] { return pressAt(Child("PanelBuyCount", "PlusButton"), "plus", false); }});
  steps.push_back({"plus held", settle(80)});
  // The count started at 1, so three steps make 4. It is read before the release within the same
  // step, because letting go counts as a click and adds one more.
  steps.push_back({"three steps while held", [&] {
                     check(LabelText("PanelBuyCount", "CountInput/Count") == "4",
                           "count while held " + LabelText("PanelBuyCount", "CountInput/Count"));
                     return tools.Release();
                   }});
  // The gaps between the held steps had shrunk from 0.45 to 0.4 seconds and would shrink further.
  // Two seconds without a press are long enough for a step that wrongly kept running to show in
  // the count.
  steps.push_back({"released", settle(60)});
  steps.push_back({"the release stops the steps (its click adds one)", [&] {
                     check(LabelText("PanelBuyCount", "CountInput/Count") == "5",
                           "count after the hold " + LabelText("PanelBuyCount", "CountInput/Count"));
                     return true;
                   }});
  steps.push_back({"press max", [&] { return press("PanelBuyCount", "MaxButton"); }});
  // Twenty in stock less the three already bought leave 17. The coins would pay for far more,
  // 99100 at 300 apiece, so here the stock is the limit, where the first purchase was limited by
  // money.
  steps.push_back({"the rest of the stock", [&] { return LabelText("PanelBuyCount", "CountInput/Count") == "17"; }});
  steps.push_back({"press buy again", [&] { return press("PanelBuyCount", "BuyButton"); }});
  steps.push_back({"second rewards", [&] { return Shown("PanelGetRewardsShow") && !Shown("PanelBuyCount"); }});
  // The 3 from the first purchase and the 17 from this one add up to the slot's whole stock of 20.
  steps.push_back({"the world holds the whole stock", [&] {
                     check(held(2101) == 20, "held 2101: " + std::to_string(held(2101)));
                     return true;
                   }});
  // Waits instead of checking, since the mark appears when the list is updated. A grid that is
  // missing at that moment just means another try.
  steps.push_back({"the sold-out slot is marked", [&] {
                     auto* grid = Child("PanelShop", "Goods/Scroll/Goods1");
                     auto* mark = grid ? grid->children()[0]->FindChild("SoldOut") : nullptr;
                     return mark && mark->activeSelf();
                   }});
  steps.push_back({"second rewards settle", settle(40)});
  steps.push_back({"close the rewards", [&] { return press("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"rewards closed", [&] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"rewards gone", settle(6)});
  // A general card by confirmation.
  steps.push_back({"press the card", [&] {
                     auto* grid = Child("PanelShop", "Goods/Scroll/Goods1");
                     return pressAt(grid->children()[7], "goods 7");
                   }});
  steps.push_back({"buy confirm shown", [&] { return Shown("PanelBuyConfirm"); }});
  steps.push_back({"buy confirm settles", settle(6)});
  steps.push_back({"screenshot buy confirm", [&] { return shoot("buy-confirm"); }});
  steps.push_back({"press confirm", [&] {
                     // Diamonds are held in two fields, and the sum is compared so that the check
                     // holds whichever of them the stack draws on. The later diamond purchases do
                     // the same.
                     diamondsBefore = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     return press("PanelBuyConfirm", "ConfirmButton");
                   }});
  steps.push_back({"card bought", [&] { return Shown("PanelGetRewardsShow") && !Shown("PanelBuyConfirm"); }});
  // Looks for the general among the player's partner records as well as checking the price of 500,
  // so a card that is paid for but not delivered is noticed.
  steps.push_back({"the world gave the general", [&] {
                     const int diamonds = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     check(diamondsBefore - diamonds == 500,
                           "diamonds taken " + std::to_string(diamondsBefore - diamonds));
                     bool general = false;
                     const auto partners = stack().world->Records(1, devstack::kind::Partner).value();
                     for (const Value& p : partners) general = general || IntOf(p, "partnerId") == 1002;
                     check(general, "no general 1002 in the world");
                     return true;
                   }});
  steps.push_back({"card rewards settle", settle(30)});
  steps.push_back({"close the card rewards", [&] { return press("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"card rewards closed", [&] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"card rewards gone", settle(6)});
  // The card's general is shown off; its showcase closes once the general's skill has started.
  steps.push_back({"the general's showcase closable", [&] {
                     // The panel being shown is not enough: its close button turns active later,
                     // and a press before that would not close it.
                     auto* close = Child("PanelGeneralObtained", "CloseButton");
                     return Shown("PanelGeneralObtained") && close && close->activeInHierarchy();
                   }});
  steps.push_back({"close the showcase", [&] { return press("PanelGeneralObtained", "CloseButton"); }});
  steps.push_back({"showcase closed", [&] { return !Shown("PanelGeneralObtained"); }});
  // A manual refresh for diamonds.
  steps.push_back({"press refresh", [&] {
                     diamondsBefore = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     return press("PanelShop", "RefreshArea/RefreshButton");
                   }});
  steps.push_back({"refresh dialog", [&] { return Shown("PopupShopRefreshConfirm"); }});
  steps.push_back({"refresh dialog settles", settle(6)});
  steps.push_back({"confirm refresh", [&] { return press("PopupShopRefreshConfirm", "ConfirmButton"); }});
  // The line going from 5/5 to 4/5 is the sign that the stack has answered. The diamonds are
  // compared after that, not right after the confirmation.
  steps.push_back(
      {"refreshed", [&] { return LabelText("PanelShop", "RefreshArea/RefreshLeft") == "今日可刷新4/5次"; }});
  steps.push_back({"the world took 50 diamonds", [&] {
                     const int diamonds = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     check(diamondsBefore - diamonds == 50,
                           "refresh cost " + std::to_string(diamondsBefore - diamonds));
                     return true;
                   }});
  steps.push_back({"refreshed goods settle", settle(10)});
  // The reward tip while a goods row is held.
  steps.push_back({"hold a goods row", [&] {
                     // The press is left held, since the tip shows during the hold. The second row
                     // is used; a later step lets go.
                     auto* grid = Child("PanelShop", "Goods/Scroll/Goods1");
                     return pressAt(grid->children()[1], "goods 1", false);
                   }});
  steps.push_back({"tip shown", [&] { return Shown("RewardTipText"); }});
  steps.push_back({"tip settles", settle(8)});
  steps.push_back({"screenshot reward tip", [&] { return shoot("reward-tip"); }});
  steps.push_back({"release", [&] { return tools.Release(); }});
  steps.push_back({"tip closed", [&] { return !Shown("RewardTipText"); }});
  // The release ends a press as a click: the row's buy dialog opens, and is put away.
  steps.push_back({"the release's buy dialog", [&] { return Shown("PanelBuyCount"); }});
  steps.push_back({"release's dialog settles", settle(6)});
  steps.push_back({"close the buy dialog", [&] { return press("PanelBuyCount", "CloseButton"); }});
  steps.push_back({"buy dialog closed", [&] { return !Shown("PanelBuyCount"); }});
  // The restock time comes: the countdown runs out and the shop asks for its list once, two seconds later.
  int listsBefore = 0, firstGoodsBefore = 0;
  // Moves the clock to two seconds before the shop's stored restock time: with 100 seconds to go
  // it would advance by 98. The time comes from the world's record, so the step does not depend on
  // how long the road has taken so far.
  steps.push_back({"the world's clock two seconds before the restock", [&] {
                     const int64_t next = IntOf(worldShop(1), "nextRefreshTime");
                     clock.AdvanceSeconds(static_cast<double>(next - clock.NowUnixSeconds() - 2));
                     // The count of list requests is taken here, before the restock, so the lists
                     // asked for when the shop was opened do not matter to the comparison.
                     listsBefore = shopLists->load();
                     // Despite its name this holds the shop record's seed, not a goods id. The
                     // seed going up by one is the proof that the stack restocked.
                     firstGoodsBefore = IntOf(worldShop(1), "seed");
                     return true;
                   }});
  steps.push_back({"the countdown shows the last seconds", [&] {
                     return LabelText("PanelShop", "CountdownArea/Countdown").find("00:00:02") != std::string::npos;
                   }});
  // Three seconds from two before the restock put the clock one second past it.
  steps.push_back({"the restock time passes", [&] {
                     clock.AdvanceSeconds(3);
                     return true;
                   }});
  // Compares for exactly one more request. A larger number would never satisfy the step, so a shop
  // that asks twice at once is caught here, and one that asks again later is caught by the check
  // after the settle.
  steps.push_back({"the shop asks again", [&] { return shopLists->load() == listsBefore + 1; }});
  // Needs the new seed in the world and a first slot without its sold-out mark on screen. The grid
  // may be empty while it is refilled, so the child count is asked before the first child is
  // taken.
  steps.push_back({"the restocked goods", [&] {
                     auto* grid = Child("PanelShop", "Goods/Scroll/Goods1");
                     auto* mark = grid && grid->childCount() > 0 ? grid->children()[0]->FindChild("SoldOut") : nullptr;
                     return IntOf(worldShop(1), "seed") == firstGoodsBefore + 1 && mark && !mark->activeSelf();
                   }});
  // Five seconds in which a second request would have time to arrive, before the count is looked
  // at again.
  steps.push_back({"the countdown runs again", settle(150)});
  // The countdown has started over from three hours, so shortly after the restock it reads 02:59
  // and some seconds. The seconds are left out of the comparison because they depend on the frames
  // played.
  steps.push_back({"asked once", [&] {
                     check(shopLists->load() == listsBefore + 1,
                           "shop lists after the restock " + std::to_string(shopLists->load() - listsBefore));
                     check(LabelText("PanelShop", "CountdownArea/Countdown").find("02:59:") != std::string::npos,
                           "countdown " + LabelText("PanelShop", "CountdownArea/Countdown"));
                     return true;
                   }});
  steps.push_back({"close the shop", [&] { return press("PanelShop", "CloseButton"); }});
  steps.push_back({"shop closed", [&] { return !Shown("PanelShop"); }});
  steps.push_back({"shop gone", settle(10)});
  // A cost cell, as the cost lists of the development panels show one: a press opens the item's sources, whose
  // refreshing-shop row goes there.
  engine::Handle<engine::GameObject> costList;
  steps.push_back({"a cost cell of 2102", [&] {
                     // The cell needs a parent with a panel, so a bare one is made by hand on the
                     // pop-up layer. It is remembered through a handle and not a plain pointer,
                     // because a later step destroys it and the steps between ask the handle
                     // first.
                     auto* list = engine::GameObject::Create("CostList", ui::PopLayer());
                     list->SetLocalPosition({0, 0, -500});
                     list->AddComponent<engine::ui::Panel>()->SetDepth(200);
                     costList = engine::Handle<engine::GameObject>(list);
                     auto* cost = ui::QoScirptBehaviour::NewInstance("OneItemCost", list, {0, 0, 0});
                     if (cost) cost->MemberCall("SetItemNeed", std::vector<Value>{Value(2102), Value(5)});
                     return cost != nullptr;
                   }});
  steps.push_back({"cost cell settles", settle(6)});
  // None of 2102 has been bought, so the line shows 0 held of the 5 asked for by SetItemNeed.
  steps.push_back({"the cost cell counts the held pieces", [&] {
                     auto* cell =
                         costList.Get() && costList.Get()->childCount() > 0 ? costList.Get()->children()[0] : nullptr;
                     auto* count = cell ? cell->FindChild("Count") : nullptr;
                     auto* text = count ? count->GetComponent<engine::ui::UILabel>() : nullptr;
                     check(text && text->text() == "0/5", "cost line " + (text ? text->text() : "<none>"));
                     return true;
                   }});
  steps.push_back({"press the cost cell", [&] {
                     return pressAt(
                         costList.Get() && costList.Get()->childCount() > 0 ? costList.Get()->children()[0] : nullptr,
                         "the cost cell");
                   }});
  // The two rows are the two sources of 2102: the stage first, the refreshing shop second. The
  // steps below pick them by that order.
  steps.push_back({"sources shown", [&] {
                     auto* rows = Child("PanelItemSource", "Scroll/Rows");
                     return Shown("PanelItemSource") && rows && rows->childCount() == 2;
                   }});
  // The list the cell stood in is covered by the sources; it goes with the panel that showed it.
  steps.push_back({"put the cost list away", [&] {
                     engine::Destroy(costList.Get());
                     return true;
                   }});
  steps.push_back({"sources settle", settle(6)});
  // Stage 2 of chapter one is open because the starting records put the campaign at 10010. The row
  // must say so, and its button must also take presses, which depends on the collider and not on
  // the text.
  steps.push_back({"the stage row within the progress can be gone to", [&] {
                     check(LabelText(kSources, "Scroll/Rows/OneItemSource10000/Main") == "第一章 2.颍川之战",
                           "stage row " + LabelText(kSources, "Scroll/Rows/OneItemSource10000/Main"));
                     check(LabelText("PanelItemSource", "Name") == "精铁",
                           "source name " + LabelText("PanelItemSource", "Name"));
                     auto* rows = Child("PanelItemSource", "Scroll/Rows");
                     auto* state = rows->children()[0]->FindChild("State");
                     auto* text = state ? state->GetComponent<engine::ui::UILabel>() : nullptr;
                     check(text && text->text() == "可前往", "stage row state " + (text ? text->text() : "<none>"));
                     auto* go = rows->children()[0]->FindChild("GoButton");
                     auto* collider = go ? go->GetComponent<engine::ui::BoxCollider>() : nullptr;
                     check(collider && collider->enabled(), "the open stage's go button takes no presses");
                     return true;
                   }});
  steps.push_back({"screenshot item sources", [&] { return shoot("item-sources"); }});
  // Going to the shop has to close the sources and open the shop with its four goods; the next
  // step waits for all of that together.
  steps.push_back({"press the refreshing shop's go", [&] {
                     auto* rows = Child("PanelItemSource", "Scroll/Rows");
                     return pressAt(rows->children()[1]->FindChild("GoButton"), "the refreshing shop row");
                   }});
  steps.push_back({"the refreshing shop", [&] {
                     auto* goods = Child("PanelRefreshShop", "Scroll/Goods");
                     return !Shown("PanelItemSource") && Shown("PanelRefreshShop") && goods && goods->childCount() == 4;
                   }});
  steps.push_back({"refreshing shop settles", settle(10)});
  // The balance must equal the world's paid and free diamonds together, which shows that the
  // client has caught up with the purchases made so far.
  steps.push_back({"the diamond shop's balance and countdown", [&] {
                     const int diamonds = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     check(LabelText("PanelRefreshShop", "Currency/Balance") == std::to_string(diamonds),
                           "refreshing shop balance " + LabelText("PanelRefreshShop", "Currency/Balance"));
                     check(!LabelText("PanelRefreshShop", "Countdown").empty(), "no countdown in the diamond shop");
                     return true;
                   }});
  steps.push_back({"screenshot refreshing shop", [&] { return shoot("refreshing-shop"); }});
  // One of the diamond shop's stacks bought: the world takes its price and the row shows the stock left.
  // The diamond shop's row of an item by its name.
  auto diamondRow = [&](const std::string& name) -> engine::GameObject* {
    auto* goods = Child("PanelRefreshShop", "Scroll/Goods");
    // Walks over a copy of the child list, empty when the panel has no goods, and compares the
    // text of each Name label. With no match the result is null, which the stock step takes as not
    // ready yet.
    for (auto* row : goods ? goods->children().Copy() : std::vector<engine::GameObject*>{}) {
      auto* label = row->FindChild("Name");
      auto* text = label ? label->GetComponent<engine::ui::UILabel>() : nullptr;
      if (text && text->text() == name) return row;
    }
    return nullptr;
  };
  steps.push_back({"press the diamond shop's stack", [&] {
                     diamondsBefore = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     // The pieces of 2103 already held are stored too, so the next wait is for one
                     // more and not for a fixed number.
                     heldBefore = held(2103);
                     return pressAt(diamondRow("玄玉"), "the diamond shop's stack");
                   }});
  steps.push_back({"its buy count", [&] { return Shown("PanelBuyCount"); }});
  steps.push_back({"diamond buy count settles", settle(6)});
  steps.push_back({"buy one", [&] { return press("PanelBuyCount", "BuyButton"); }});
  steps.push_back(
      {"bought from the diamond shop", [&] { return held(2103) == heldBefore + 1 && !Shown("PanelBuyCount"); }});
  steps.push_back({"the world took one price", [&] {
                     const int diamonds = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     check(diamondsBefore - diamonds == 50,
                           "diamond shop price " + std::to_string(diamondsBefore - diamonds));
                     return true;
                   }});
  // One bought out of ten leaves 9/10. The row is looked up again here instead of being kept from
  // the press, as the goods may have been rebuilt since.
  steps.push_back({"the row shows the stock left", [&] {
                     auto* row = diamondRow("玄玉");
                     auto* stock = row ? row->FindChild("Stock") : nullptr;
                     auto* text = stock ? stock->GetComponent<engine::ui::UILabel>() : nullptr;
                     return text && text->text() == "剩余9/10";
                   }});
  steps.push_back({"diamond rewards settle", settle(45)});
  // Passes at once when no rewards pop-up is open and otherwise closes it, so the road goes on in
  // either case.
  steps.push_back({"close the diamond rewards",
                   [&] { return !Shown("PanelGetRewardsShow") || press("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"diamond rewards closed", [&] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"diamond rewards gone", settle(6)});
  steps.push_back({"close the refreshing shop", [&] { return press("PanelRefreshShop", "CloseButton"); }});
  steps.push_back({"refreshing shop closed", [&] { return !Shown("PanelRefreshShop"); }});
  steps.push_back({"refreshing shop gone", settle(6)});
  // The held materials sold in bulk, as the quest panel's selling go-to hands them over.
  steps.push_back({"open the batch sale with the held materials", [&] {
                     // The panel is opened directly, without the quest panel. If it cannot be
                     // shown yet the step returns false, before anything is built.
                     auto* sale = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBatchSell", ui::PopLayer(),
                                                                            engine::Vector3{0, 0, -600});
                     if (!sale) return false;
                     Value list = Value::MakeList();
                     // The records come from the client's own item map, not from the world, so the
                     // sale also depends on the client having received the two purchases.
                     const Value items = app::QoMain::gGlobal().GetObject("ItemMap", Value());
                     if (items.IsMap())
                       for (const auto& [key, record] : items.AsMap()) {
                         auto* item = net::AsRecord(record);
                         if (item && item->GetInt("itemId", 0) == 2101 && item->GetInt("count", 0) > 0)
                           list.AsList().push_back(record);
                       }
                     // Expects one record, since the purchases of 3 and 17 should have ended up in
                     // one stack of 20.
                     check(list.AsList().size() == 1, "held 2101 records: " + std::to_string(list.AsList().size()));
                     // The list must be set before ShowSellList, which reads it from the panel.
                     sale->SetObject("sellList", list);
                     sale->MemberCall("ShowSellList");
                     return true;
                   }});
  steps.push_back({"batch sale settles", settle(10)});
  // Twenty pieces at 20 coins make 400, the same unit price at which the world has to pay below.
  steps.push_back({"batch sale shows the total", [&] {
                     check(LabelText("PanelBatchSell", "Total") == "400",
                           "sale total " + LabelText("PanelBatchSell", "Total"));
                     return true;
                   }});
  steps.push_back({"screenshot batch sale", [&] { return shoot("batch-sale"); }});
  steps.push_back({"press sell", [&] {
                     moneyBefore = IntOf(account(), "money");
                     return press("PanelBatchSell", "SellButton");
                   }});
  steps.push_back({"sold", [&] { return held(2101) == 0 && !Shown("PanelBatchSell"); }});
  steps.push_back({"the world paid for the sale", [&] {
                     check(IntOf(account(), "money") - moneyBefore == 20 * 20,
                           "sale paid " + std::to_string(IntOf(account(), "money") - moneyBefore));
                     return true;
                   }});
  steps.push_back({"sale settles", settle(30)});
  // A held coin pouch used.
  steps.push_back({"open the item use with a coin pouch", [&] {
                     const Value items = app::QoMain::gGlobal().GetObject("ItemMap", Value());
                     // The map may be keyed by text or by number, so both forms of the id are
                     // tried. The pointer leads into the map held by items and is used within this
                     // step alone.
                     const Value* pouch = items.IsMap() ? items.AsMap().Get("2001") : nullptr;
                     if (!pouch && items.IsMap()) pouch = items.AsMap().Get(int64_t{2001});
                     if (!pouch) {
                       // A missing pouch is noted and the step counts as done, since waiting would
                       // not bring one. The press on the dialog that follows then has no panel to
                       // find.
                       problems.push_back("no coin pouch held");
                       return true;
                     }
                     auto* use = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelItemUse", ui::PopLayer(),
                                                                           engine::Vector3{0, 0, -600});
                     // The pointer and a length of 1 form the argument list, so the record is the
                     // call's single argument.
                     if (use) use->MemberCall("SetData", std::span<const Value>(pouch, 1));
                     return use != nullptr;
                   }});
  steps.push_back({"item use settles", settle(10)});
  steps.push_back({"screenshot item use", [&] { return shoot("item-use"); }});
  steps.push_back({"press use", [&] {
                     moneyBefore = IntOf(account(), "money");
                     return press("PanelItemUse", "UseButton");
                   }});
  // Waits for exactly 1000 coins more in the world, the content of one pouch. A different amount
  // would leave the step unfinished.
  steps.push_back({"used", [&] { return IntOf(account(), "money") - moneyBefore == 1000; }});
  // The pouch's coins come back as a reward pop-up: closed before the next dialog.
  steps.push_back({"pouch rewards settle", settle(45)});
  steps.push_back({"close the pouch rewards",
                   [&] { return !Shown("PanelGetRewardsShow") || press("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"pouch rewards closed", [&] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"pouch rewards gone", settle(6)});
  // Experience items for diamonds: the general menu's one-key levelling finds none held and opens their sources,
  // whose diamond-purchase row opens the purchase; eleven of the suggested kind.
  const int expItem = 3801;  // what the menu suggests at level 1
  steps.push_back(
      {"press the displayed leader", [&] { return press("MainCityPanel", "Generals/OneMainShowPartner0"); }});
  steps.push_back({"the general menu", [&] { return Shown("PanelPartnerMenu"); }});
  steps.push_back({"the general menu settles", settle(30)});
  steps.push_back({"press the level tab", [&] { return press("PanelPartnerMenu", "Tabs/Tab1"); }});
  steps.push_back({"level page settles", settle(20)});
  steps.push_back({"press one-key level-up", [&] { return press("PanelPartnerMenu", "LevelPage/AutoLevelButton"); }});
  // With no experience item held, levelling leads to the sources instead. The second of the two
  // rows is the purchase for diamonds and is pressed next.
  steps.push_back({"the experience item's sources", [&] {
                     auto* rows = Child("PanelItemSource", "Scroll/Rows");
                     return Shown("PanelItemSource") && rows && rows->childCount() == 2;
                   }});
  steps.push_back({"experience sources settle", settle(6)});
  steps.push_back({"press the diamond purchase's go", [&] {
                     auto* rows = Child("PanelItemSource", "Scroll/Rows");
                     return pressAt(rows->children()[1]->FindChild("GoButton"), "the diamond purchase row");
                   }});
  steps.push_back({"the purchase opens", [&] { return Shown("OneItemInfoRow") && !Shown("PanelItemSource"); }});
  steps.push_back({"purchase settles", settle(10)});
  steps.push_back({"the purchase shows the suggested item", [&] {
                     check(LabelText("OneItemInfoRow", "Name") == "武将经验丹",
                           "purchase of " + LabelText("OneItemInfoRow", "Name"));
                     return true;
                   }});
  // Plus ten on the starting count of 1 gives 11. That is below both the limit of a hundred and
  // what the remaining diamonds can pay for, so nothing cuts it.
  steps.push_back({"press plus ten", [&] { return press("OneItemInfoRow", "PlusTenButton"); }});
  steps.push_back({"eleven chosen", [&] {
                     check(LabelText("OneItemInfoRow", "CountPlate/Chosen") == "11",
                           "experience items chosen " + LabelText("OneItemInfoRow", "CountPlate/Chosen"));
                     return true;
                   }});
  steps.push_back({"screenshot experience purchase", [&] { return shoot("exp-purchase"); }});
  steps.push_back({"press buy", [&] {
                     diamondsBefore = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     heldBefore = held(expItem);
                     return press("OneItemInfoRow", "BuyButton");
                   }});
  // Waits for some increase, not for eleven. A wrong number is then reported by the next step with
  // its value, instead of leaving the road stuck here.
  steps.push_back(
      {"bought and the row closed", [&] { return held(expItem) > heldBefore && !Shown("OneItemInfoRow"); }});
  steps.push_back({"the world sold eleven at their price", [&] {
                     const int diamonds = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     check(held(expItem) - heldBefore == 11, "bought " + std::to_string(held(expItem) - heldBefore));
                     // The expected cost comes from the shared price rule and not from a number
                     // written here. An item without a price counts as 0, so the check would then
                     // fail as soon as diamonds had been taken.
                     check(diamondsBefore - diamonds == 11 * game::rules::ExpItemPrice(expItem).value_or(0),
                           "experience items cost " + std::to_string(diamondsBefore - diamonds));
                     return true;
                   }});
  steps.push_back({"bought items settle", settle(10)});
  steps.push_back({"close the general menu", [&] { return press("PanelPartnerMenu", "CloseButton"); }});
  steps.push_back({"general menu closed", [&] { return !Shown("PanelPartnerMenu"); }});
  steps.push_back({"general menu gone", settle(10)});
  // Two chests opened with one key: the missing key is paid in diamonds after a confirmation.
  steps.push_back({"open the item use with the chests", [&] {
                     const Value items = app::QoMain::gGlobal().GetObject("ItemMap", Value());
                     // The chest is looked up by text key and then by number, as the pouch was,
                     // and a missing one is noted without stopping the road.
                     const Value* chest = items.IsMap() ? items.AsMap().Get("3405") : nullptr;
                     if (!chest && items.IsMap()) chest = items.AsMap().Get(int64_t{3405});
                     if (!chest) {
                       problems.push_back("no chest held");
                       return true;
                     }
                     auto* use = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelItemUse", ui::PopLayer(),
                                                                           engine::Vector3{0, 0, -600});
                     // Here the dialog is handed the chest's record; ItemDialogsTest hands it the
                     // key's. Both lead to the same chest dialog.
                     if (use) use->MemberCall("SetChestData", std::span<const Value>(chest, 1));
                     return use != nullptr;
                   }});
  steps.push_back({"chest use settles", settle(10)});
  // The key is a cost cell: its held count, and a press lists where keys are found.
  steps.push_back({"the key's cost cell", [&] {
                     // The key's cell shows the plain held count, 1, unlike the cost list above,
                     // which showed held over needed.
                     auto* count = Child("PanelItemUse", "KeySection/KeyCost/OneItemCost/Count");
                     auto* text = count ? count->GetComponent<engine::ui::UILabel>() : nullptr;
                     return text && text->text() == "1";
                   }});
  steps.push_back({"press the key", [&] { return press("PanelItemUse", "KeySection/KeyCost/OneItemCost"); }});
  steps.push_back({"the key's sources", [&] { return Shown(kSources) && LabelText(kSources, "Name") == "铜钥匙"; }});
  steps.push_back({"key sources settle", settle(6)});
  steps.push_back({"close the key's sources", [&] { return press(kSources, "CloseButton"); }});
  // Closing the sources must lead back to the chest dialog still open beneath, since the following
  // steps go on with it.
  steps.push_back({"back at the chests", [&] { return !Shown(kSources) && Shown("PanelItemUse"); }});
  // The maximum is the two chests held, not the single key, so one key is missing when they are
  // used.
  steps.push_back({"press max", [&] { return press("PanelItemUse", "MaxButton"); }});
  steps.push_back({"screenshot chest use", [&] { return shoot("chest-use"); }});
  steps.push_back({"press use on the chests", [&] {
                     diamondsBefore = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     moneyBefore = IntOf(account(), "money");
                     return press("PanelItemUse", "UseButton");
                   }});
  // The confirmation is a message box found by its object name, not one of the panels that Shown
  // is asked about, so its visibility is read from the object itself.
  steps.push_back({"key confirmation shown", [&] {
                     auto* box = engine::GameObject::Find("MessageBox2");
                     return box && box->activeInHierarchy();
                   }});
  steps.push_back({"key confirmation settles", settle(6)});
  steps.push_back({"confirm the key purchase", [&] {
                     auto* box = engine::GameObject::Find("MessageBox2");
                     return pressAt(box ? box->FindChild("BtnOk") : nullptr, "MessageBox2/BtnOk");
                   }});
  steps.push_back({"chests opened", [&] { return held(3405) == 0; }});
  // Two chests need two keys: the held one is used up and the other costs 25 diamonds. The chests
  // pay 2000 coins each, 4000 together.
  steps.push_back({"the world took the key, one key's diamonds and paid the chests", [&] {
                     const int diamonds = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     check(held(3408) == 0, "keys left " + std::to_string(held(3408)));
                     check(diamondsBefore - diamonds == 25,
                           "missing key cost " + std::to_string(diamondsBefore - diamonds));
                     check(IntOf(account(), "money") - moneyBefore == 2 * 2000,
                           "chests paid " + std::to_string(IntOf(account(), "money") - moneyBefore));
                     return true;
                   }});
  // On the manual clock every step may wait on the stack; the waits cost the frame budget nothing.
  for (Step& step : steps) step.done = roadtest::OnStack(std::move(step.done), 5);
  // The steps are moved out of the list here, already wrapped for waiting on the stack. A step
  // added to the list after this line would not be played.
  Player player(std::move(steps), 30 * 60);

  // Has to exist before the run starts, so that it gathers what is logged during the road; the
  // closing check receives it together with the run's status.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  roadtest::ExpectRoadFinished(
      status, player, log, tools,
      {"PanelShop", "ShopGoodsRow", "ShopTabButton", "PanelBuyCount", "PanelBuyConfirm", "PanelGetRewardsShow",
       "PanelItemShow", "RewardTipText", "PopupShopRefreshConfirm", "PanelItemSource", "OneItemSourceRow",
       "OneItemCost", "PanelRefreshShop", "OneItemInfoRow"});
}

}  // namespace
