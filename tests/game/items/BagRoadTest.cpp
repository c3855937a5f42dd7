// From login to the bag against the local stack on loopback, headless and in-process: the bag entry on the main
// screen, the tabs and their cells built a cell a frame, the chosen item's detail, an item used through the use
// dialog, a level-gated use refused, an item sold until its cell goes, an experience item routed to the general
// menu, and a selection chest's choice exchanged, each checked against the stack's world; screenshots of the bag
// with its detail and of the chest's choice.
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using core::Value;
using roadtest::Child;
using roadtest::IntOf;
using roadtest::LabelText;
using roadtest::Player;
using roadtest::Shown;
using roadtest::Step;

constexpr std::string_view kBag = "PanelBag";

// The standard start (coin pouches, iron, tallies) with an experience item, the box key, a material and a general's
// fragments; the campaign past the general menu's level page.
struct BagRoadTest : roadtest::RoadFixture {
  void Arrange(devstack::LocalStackOptions& options) override {
    // Spelling out the first element as std::pair fixes the list's type, so the others can be
    // plain braces. Each record is appended, which leaves the standard start's own records in
    // place.
    for (auto [item, count] : {std::pair{3801, 2}, {4104, 1}, {4201, 5}, {1001, 10}})
      options.starter.records.emplace_back(devstack::kind::Item,
                                           devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}}));
    options.starter.records.emplace_back(devstack::kind::Chapter,
                                         net::JsonCodec::Decode(R"({"chapterId":2,"normalStage":10010})"));
  }
  std::string ShotsFolder() const override { return "items"; }
};

// Lists the active cells alone, because a tab hides the other tabs' cells and leaves them in the
// grid. Without a grid the list is empty, so a comparison fails instead of dereferencing null.
std::vector<std::string> ShownCells() {
  std::vector<std::string> names;
  if (auto* grid = Child(kBag, "Scroll/Grid"))
    for (auto* cell : grid->children())
      if (cell->activeSelf()) names.push_back(cell->name());
  // Sorting makes the result independent of the build order. The ids in the names are padded with
  // zeros, so name order is also id order.
  std::sort(names.begin(), names.end());
  return names;
}

// The steps are first collected as closures and then played in order by run.Run. A step whose
// function returns false is asked again, so a returned condition is a wait, while a check followed
// by return true looks once and moves on. The closures capture the locals by reference, so the run
// has to end before this function does.
TEST_F(BagRoadTest, ThePlayerUsesSellsAndFollowsItemsFromTheBag) {
  roadtest::RoadRun run;
  roadtest::RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  // Settle hands back the step's function itself, so it goes into a step directly. A press acts at
  // once and has to be wrapped in a lambda, or it would fire while the list is still being built.
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Reads the stack's record, not what the client shows, so a change seen here has really reached
  // the world.
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };
  // Adds up the counts of every record with this id, so an item split over several records is
  // counted whole and one without a record gives 0.
  auto held = [&](int itemId) {
    int n = 0;
    // The list is put in a local before the loop, so the iteration does not hang on the temporary
    // that Records returned.
    const auto items = stack().world->Records(1, devstack::kind::Item).value();
    for (const Value& r : items)
      if (IntOf(r, "itemId") == itemId) n += IntOf(r, "count");
    return n;
  };
  auto detail = [](std::string_view path) { return "DetailHolder/PanelItemDetail/" + std::string(path); };
  auto chooseCell = [&](int itemId) {
    const std::string id = std::to_string(itemId);
    // Pads the id to eight digits: 2001 has four, so four zeros go in front and the name is
    // OneBagItem00002001. An id of more than eight digits would wrap the unsigned subtraction.
    return press(kBag, "Scroll/Grid/OneBagItem" + std::string(8 - id.size(), '0') + id);
  };
  // Shared between steps: one step stores the value and a later call compares with it, so both
  // variables live outside the closures.
  int moneyBefore = 0;
  size_t cellsSeen = 0;

  std::vector<Step> steps;
  steps.push_back({"main scene", [&] { return client::ClientHost::MainSceneReached() && Shown("BottomMenuPanel"); }});
  steps.push_back({"main screen settles", settle(15)});
  steps.push_back({"press the bag entry", [&] { return press("BottomMenuPanel", "Bag"); }});
  steps.push_back({"the bag shown", [&] { return Shown(kBag); }});
  // Cells come one a frame: never more than one new in a frame.
  steps.push_back({"the cells come one a frame", [&] {
                     // childCount includes hidden cells, so this counts the cells of every tab:
                     // five usable, one material and one fragment make seven. The grid is used
                     // without a null check because the step before waited for the bag.
                     const size_t now = Child(kBag, "Scroll/Grid")->childCount();
                     // The count may go from 0 to 1, then 2, and so on up to 7. The first look
                     // allows one cell at most, so a settling step placed before this one would
                     // make the check fail.
                     check(now <= cellsSeen + 1, "cells in one frame: " + std::to_string(now - cellsSeen));
                     cellsSeen = now;
                     return now == 7;  // 2001, 3001, 3002, 3801, 4104 usable; 4201; 1001
                   }});
  steps.push_back({"the bag settles", settle(15)});
  // No cell has been pressed yet, so the detail shown here is the bag's own choice of its first
  // cell, with the three pouches of the start.
  steps.push_back({"the usable goods and the first chosen", [&] {
                     check(ShownCells() == std::vector<std::string>{"OneBagItem00002001", "OneBagItem00003001",
                                                                    "OneBagItem00003002", "OneBagItem00003801",
                                                                    "OneBagItem00004104"},
                           "usable goods shown " + std::to_string(ShownCells().size()));
                     check(LabelText(kBag, detail("Name")) == "铜钱袋", "detail of " + LabelText(kBag, detail("Name")));
                     check(LabelText(kBag, detail("Owned")) == "拥有：3", "owned " + LabelText(kBag, detail("Owned")));
                     return true;
                   }});
  steps.push_back({"screenshot bag", [&] { return tools.Shoot("bag-detail"); }});
  // useType 1: the item use dialog.
  steps.push_back({"press use", [&] { return press(kBag, detail("UseButton")); }});
  steps.push_back({"the item use dialog", [&] { return Shown("PanelItemUse"); }});
  steps.push_back({"item use settles", settle(10)});
  steps.push_back({"use one pouch", [&] {
                     // The baseline is taken in the same step as the press, so nothing that pays
                     // money can come between them.
                     moneyBefore = IntOf(account(), "money");
                     return press("PanelItemUse", "UseButton");
                   }});
  // Waits for a gain of exactly 1000, the worth of one pouch. Any other amount leaves the step
  // unfinished.
  steps.push_back({"the world paid the pouch", [&] { return IntOf(account(), "money") - moneyBefore == 1000; }});
  // The world has already changed; this waits for the client to catch up. One of three pouches is
  // gone, so both the cell and the detail have to read 2.
  steps.push_back({"the cell and the detail follow the update", [&] {
                     return LabelText(kBag, "Scroll/Grid/OneBagItem00002001/Count") == "2" &&
                            LabelText(kBag, detail("Owned")) == "拥有：2";
                   }});
  steps.push_back({"pouch rewards settle", settle(45)});
  // Passes whether or not the pop-up came: if it is not shown, the press is skipped. The decision
  // falls at the first look, so the 45 frames before it have to be enough for a pop-up to appear.
  steps.push_back({"close the pouch rewards",
                   [&] { return !Shown("PanelGetRewardsShow") || press("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"pouch rewards closed", [&] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"pouch rewards gone", settle(6)});
  // useType 10 below level 25: only the level tip.
  steps.push_back({"choose the box key", [&] { return chooseCell(4104); }});
  // The use button acts on the item in the detail, so the key's name has to be there before the
  // press; otherwise the pouch could be used again.
  steps.push_back({"the key's detail", [&] { return LabelText(kBag, detail("Name")) == "觉醒钥匙"; }});
  steps.push_back({"press use on the key", [&] { return press(kBag, detail("UseButton")); }});
  // A refusal gives no event to wait for. These ten frames give a wrongly opened shop time to show
  // before the next step looks.
  steps.push_back({"the key's use refused", settle(10)});
  steps.push_back({"no shop for the key below level 25", [&] {
                     check(!Shown("PanelShop") && Shown(kBag), "the box shop opened below level 25");
                     return true;
                   }});
  // A sellable item sold whole: its cell goes and the first remaining is chosen.
  steps.push_back({"choose the iron", [&] { return chooseCell(3001); }});
  steps.push_back({"the iron's detail sells", [&] {
                     auto* sell = Child(kBag, detail("SellButton"));
                     return LabelText(kBag, detail("Name")) == "玄铁" && sell && sell->activeInHierarchy();
                   }});
  steps.push_back({"press sell", [&] { return press(kBag, detail("SellButton")); }});
  steps.push_back({"the sale dialog", [&] { return Shown("PanelItemSellOne"); }});
  steps.push_back({"sale dialog settles", settle(8)});
  // The following steps wait for no iron to be left, so the amount has to be raised to the whole
  // stack of ten first.
  steps.push_back({"press max", [&] { return press("PanelItemSellOne", "MaxButton"); }});
  steps.push_back({"sell them all", [&] {
                     moneyBefore = IntOf(account(), "money");
                     return press("PanelItemSellOne", "SellButton");
                   }});
  steps.push_back({"the world took the iron and paid", [&] { return held(3001) == 0; }});
  // Looks at the money after the iron has left the world. Ten pieces at 100 each have to bring
  // exactly 1000.
  steps.push_back({"the sale paid", [&] {
                     check(IntOf(account(), "money") - moneyBefore == 10 * 100,
                           "sale paid " + std::to_string(IntOf(account(), "money") - moneyBefore));
                     return true;
                   }});
  steps.push_back({"the sold-out cell goes",
                   [&] { return !Child(kBag, "Scroll/Grid/OneBagItem00003001") && !Shown("PanelItemSellOne"); }});
  steps.push_back({"the first remaining chosen", [&] { return LabelText(kBag, detail("Name")) == "铜钱袋"; }});
  // The other tabs.
  steps.push_back({"press the materials tab", [&] { return press(kBag, "Tabs/MaterialTab"); }});
  // Switching the tab also moves the choice: the detail has to show the material without any cell
  // being pressed.
  steps.push_back({"materials shown", [&] {
                     return ShownCells() == std::vector<std::string>{"OneBagItem00004201"} &&
                            LabelText(kBag, detail("Name")) == "初级兵法残页";
                   }});
  steps.push_back({"press the fragments tab", [&] { return press(kBag, "Tabs/FragmentTab"); }});
  steps.push_back({"fragments shown", [&] {
                     auto* marker = Child(kBag, "Scroll/Grid/OneBagItem00001001/Fragment");
                     return ShownCells() == std::vector<std::string>{"OneBagItem00001001"} && marker &&
                            marker->activeSelf();
                   }});
  steps.push_back({"fragments settle", settle(6)});
  steps.push_back({"screenshot fragments", [&] { return tools.Shoot("bag-fragments"); }});
  // useType 2: the bag closes and the general menu opens on its level page.
  steps.push_back({"press the usable goods tab", [&] { return press(kBag, "Tabs/UseTab"); }});
  steps.push_back({"usable goods again", [&] { return LabelText(kBag, detail("Name")) == "铜钱袋"; }});
  steps.push_back({"choose the experience item", [&] { return chooseCell(3801); }});
  steps.push_back({"its detail", [&] { return LabelText(kBag, detail("Name")) == "武将经验丹"; }});
  steps.push_back({"press use on it", [&] { return press(kBag, detail("UseButton")); }});
  steps.push_back({"the general menu instead of the bag", [&] { return Shown("PanelPartnerMenu") && !Shown(kBag); }});
  // activeInHierarchy also needs the page's parents to be active, so a page switched on inside a
  // hidden menu does not pass.
  steps.push_back({"on its level page", [&] {
                     auto* page = Child("PanelPartnerMenu", "LevelPage");
                     return page && page->activeInHierarchy();
                   }});
  steps.push_back({"the menu settles", settle(20)});
  steps.push_back({"close the menu", [&] { return press("PanelPartnerMenu", "CloseButton"); }});
  steps.push_back({"menu closed", [&] { return !Shown("PanelPartnerMenu"); }});
  Player player(std::move(steps));

  // The capture starts before the run, so that what is logged along the road is in it when the
  // result is judged.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  roadtest::ExpectRoadFinished(status, player, log, tools,
                               {"PanelBag", "OneBagItemCell", "PanelItemDetail", "PanelItemUse", "PanelItemSellOne"});
}

// A selection chest held: the bag's use opens its choice, a cell is chosen and the exchange gives that item.
struct SelectionChestRoadTest : roadtest::RoadFixture {
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(kChest)}, {"count", Value(1)}}));
  }
  // The same folder as the other road's, so the names of the shots have to differ between the two
  // tests.
  std::string ShotsFolder() const override { return "items"; }
  static constexpr int kChest = 2301;  // two general cards or five of item 2103
};

TEST_F(SelectionChestRoadTest, TheBagsChestOffersItsChoiceAndGivesTheChosenItem) {
  roadtest::RoadRun run;
  roadtest::RoadTools tools(run, shots_);
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  auto held = [&](int itemId) {
    int n = 0;
    const auto items = stack().world->Records(1, devstack::kind::Item).value();
    for (const Value& r : items)
      if (IntOf(r, "itemId") == itemId) n += IntOf(r, "count");
    return n;
  };
  int pieces = 0;

  std::vector<Step> steps;
  steps.push_back({"main scene", [&] { return client::ClientHost::MainSceneReached() && Shown("BottomMenuPanel"); }});
  steps.push_back({"main screen settles", settle(15)});
  steps.push_back({"press the bag entry", [&] { return press("BottomMenuPanel", "Bag"); }});
  // Replaces the cell count of the other road: at one cell a frame, thirty frames are ample for
  // the few kinds of item held here, the chest's cell among them.
  steps.push_back({"the bag settles", settle(30)});
  steps.push_back({"choose the chest", [&] { return press(kBag, "Scroll/Grid/OneBagItem00002301"); }});
  steps.push_back({"press use on it", [&] { return press(kBag, "DetailHolder/PanelItemDetail/UseButton"); }});
  steps.push_back({"its choice of three", [&] {
                     auto* rows = Child("PanelGetItems", "Rows");
                     return Shown("PanelGetItems") && rows && rows->childCount() == 3;
                   }});
  steps.push_back({"the choice settles", settle(10)});
  steps.push_back({"confirm with nothing chosen", [&] {
                     // The pieces held before the exchange are the baseline for the later check,
                     // so it does not matter whether the start already has some.
                     pieces = held(2103);
                     return press("PanelGetItems", "ConfirmButton");
                   }});
  // Time for a wrongly sent exchange to reach the world, so that the check after it would notice
  // the missing chest.
  steps.push_back({"still open, nothing sent", settle(10)});
  steps.push_back({"the chest kept", [&] {
                     tools.Check(held(kChest) == 1 && Shown("PanelGetItems"),
                                 "a confirm without a choice changed something");
                     return true;
                   }});
  steps.push_back({"choose the pieces", [&] {
                     auto* rows = Child("PanelGetItems", "Rows");
                     // The cell is taken by its position, index 2 being the last of the three. The
                     // earlier wait for three children makes the index valid.
                     return tools.PressObjectAt(rows->children()[2], "the third cell");
                   }});
  steps.push_back({"the choice marked", settle(4)});
  steps.push_back({"screenshot selection chest", [&] { return tools.Shoot("selection-chest"); }});
  steps.push_back({"confirm the choice", [&] { return press("PanelGetItems", "ConfirmButton"); }});
  // Both halves of the exchange have to hold at the same look: the single chest gone and five
  // pieces more than the baseline, so 0 before means 5 now.
  steps.push_back(
      {"the world gave the pieces for the chest", [&] { return held(kChest) == 0 && held(2103) == pieces + 5; }});
  steps.push_back({"the rewards pop-up", [&] { return Shown("PanelGetRewardsShow"); }});
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  roadtest::ExpectRoadFinished(
      status, player, log, tools,
      {"PanelBag", "PanelItemDetail", "PanelGetItems", "OneShowItemCell", "PanelItemShow", "PanelGetRewardsShow"});
}

}  // namespace
