// From login to the shops against the local stack on loopback, headless and in-process: the shop entry on the main
// screen, the tabs the stack's list gives, a stack bought by count and by maximum, a general card by confirmation,
// a manual refresh, the rewards pop-up, the reward tip, a bulk sale, an item used, experience items bought and
// chests opened with a missing key paid, each checked against the stack's world; screenshots of each.
#include "engine/ui/Input.h"
#include "game/items/ItemDisplay.h"
#include "game/rules/ItemRules.h"
#include "tests/game/home/RoadSupport.h"

namespace {

namespace fs = std::filesystem;
using core::Value;
using roadtest::Child;
using roadtest::LabelText;
using roadtest::Player;
using roadtest::Shown;
using roadtest::Step;

// The standard start with two chests of coins and one of their keys, so that one key is missing.
struct ItemsRoadTest : roadtest::RoadFixture {
  void Arrange(devstack::LocalStackOptions& options) override {
    for (auto [item, count] : {std::pair{3405, 2}, {3408, 1}})
      options.starter.records.emplace_back(devstack::kind::Item,
                                           devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}}));
  }
};

int IntOf(const Value& table, std::string_view name) {
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
}

TEST_F(ItemsRoadTest, ThePlayerShopsFromTheMainScreen) {
  roadtest::RoadRun run;
  const fs::path shots = fs::path(QO_BINARY_DIR) / "screenshots" / "items";
  fs::create_directories(shots);
  std::vector<std::string> problems, saved;
  engine::ui::Vec2 lastPixel{};
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  };
  auto pressAt = [&](engine::GameObject* button, const std::string& what, bool release = true) {
    if (!button || !button->activeInHierarchy()) {
      problems.push_back(what + ": no shown button");
      return true;
    }
    engine::GameObject* uiRoot = button;
    while (uiRoot && !uiRoot->GetComponent<engine::ui::UIRoot>()) uiRoot = uiRoot->parent();
    engine::Vector3 design = uiRoot ? uiRoot->InverseTransformPoint(button->position()) : button->position();
    engine::ui::Vec2 pixel = engine::ui::UIRoot::DesignToScreen(run.screen->OutputSize(), {design.x, design.y});
    auto* hit = run.ui->events().Raycast(pixel);
    if (hit != button) problems.push_back(what + ": the press lands on " + (hit ? hit->GetPath() : "nothing"));
    run.ui->events().PointerDown(pixel);
    if (release) run.ui->events().PointerUp(pixel);
    lastPixel = pixel;
    return true;
  };
  auto press = [&](std::string_view panel, std::string_view path) {
    return pressAt(Child(panel, path), std::string(panel) + "/" + std::string(path));
  };
  auto shoot = [&](const std::string& name) {
    const fs::path file = shots / (name + ".png");
    if (auto written = run.save ? (*run.save)(file.string()) : core::Fail("no frame saver"); !written)
      problems.push_back("screenshot " + name + ": " + written.error());
    else
      saved.push_back(file.string());
    return true;
  };
  int wait = 0;
  auto settle = [&wait](int frames) {
    return [&wait, frames] {
      if (++wait < frames) return false;
      wait = 0;
      return true;
    };
  };
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };
  auto held = [&](int itemId) {
    int n = 0;
    const auto items = stack().world->Records(1, devstack::kind::Item).value();
    for (const Value& r : items)
      if (IntOf(r, "itemId") == itemId) n += IntOf(r, "count");
    return n;
  };
  int moneyBefore = 0, diamondsBefore = 0, heldBefore = 0;

  std::vector<Step> steps;
  steps.push_back({"main scene", [&] { return client::ClientHost::MainSceneReached() && Shown("BottomMenuPanel"); }});
  steps.push_back({"main screen settles", settle(15)});
  steps.push_back({"the stack pays the player", [&] {
                     Value a = account();
                     a.AsMap().Set("money", Value(100000));
                     a.AsMap().Set("gmoney", Value(3000));
                     check(bool(stack().world->SaveRecord(1, devstack::kind::Account, a)), "account not saved");
                     return true;
                   }});
  steps.push_back({"press the shop entry", [&] { return press("BottomMenuPanel", "Shop"); }});
  steps.push_back({"shop shown with its tabs", [&] {
                     auto* tabs = Child("PanelShop", "Tabs");
                     return Shown("PanelShop") && tabs && tabs->childCount() >= 6 &&
                            Child("PanelShop", "Goods/Scroll/Goods1") &&
                            Child("PanelShop", "Goods/Scroll/Goods1")->childCount() > 0;
                   }});
  steps.push_back({"shop settles", settle(10)});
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
                     auto* grid = Child("PanelShop", "Goods/Scroll/Goods1");
                     return pressAt(grid->children()[0], "goods 0");
                   }});
  steps.push_back({"buy count shown", [&] { return Shown("PanelBuyCount"); }});
  steps.push_back({"buy count settles", settle(6)});
  auto type = [&](const std::string& text) {
    auto* input = Child("PanelBuyCount", "CountInput");
    auto* field = input ? input->GetComponent<engine::ui::UIInput>() : nullptr;
    if (field) field->SetText(text);
    return true;
  };
  steps.push_back({"type 0", [&] { return type("0"); }});
  steps.push_back({"typed 0 shows 1", [&] { return LabelText("PanelBuyCount", "CountInput/Count") == "1"; }});
  steps.push_back({"type an overlong number", [&] { return type("99999999999999999999"); }});
  // The client knows 1000 coins until the stack's next account update: three at 300.
  steps.push_back({"held to what can be paid", [&] { return LabelText("PanelBuyCount", "CountInput/Count") == "3"; }});
  steps.push_back({"screenshot buy count", [&] { return shoot("buy-count"); }});
  steps.push_back({"press buy", [&] {
                     moneyBefore = IntOf(account(), "money");
                     return press("PanelBuyCount", "BuyButton");
                   }});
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
  steps.push_back({"press max", [&] { return press("PanelBuyCount", "MaxButton"); }});
  steps.push_back({"the rest of the stock", [&] { return LabelText("PanelBuyCount", "CountInput/Count") == "17"; }});
  steps.push_back({"press buy again", [&] { return press("PanelBuyCount", "BuyButton"); }});
  steps.push_back({"second rewards", [&] { return Shown("PanelGetRewardsShow") && !Shown("PanelBuyCount"); }});
  steps.push_back({"the world holds the whole stock", [&] {
                     check(held(2101) == 20, "held 2101: " + std::to_string(held(2101)));
                     return true;
                   }});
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
                     diamondsBefore = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     return press("PanelBuyConfirm", "ConfirmButton");
                   }});
  steps.push_back({"card bought", [&] { return Shown("PanelGetRewardsShow") && !Shown("PanelBuyConfirm"); }});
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
  // A manual refresh for diamonds.
  steps.push_back({"press refresh", [&] {
                     diamondsBefore = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     return press("PanelShop", "RefreshArea/RefreshButton");
                   }});
  steps.push_back({"refresh dialog", [&] { return Shown("PopupShopRefreshConfirm"); }});
  steps.push_back({"refresh dialog settles", settle(6)});
  steps.push_back({"confirm refresh", [&] { return press("PopupShopRefreshConfirm", "ConfirmButton"); }});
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
                     auto* grid = Child("PanelShop", "Goods/Scroll/Goods1");
                     return pressAt(grid->children()[1], "goods 1", false);
                   }});
  steps.push_back({"tip shown", [&] { return Shown("RewardTipText"); }});
  steps.push_back({"tip settles", settle(8)});
  steps.push_back({"screenshot reward tip", [&] { return shoot("reward-tip"); }});
  steps.push_back({"release", [&] {
                     run.ui->events().PointerUp(lastPixel);
                     return true;
                   }});
  steps.push_back({"tip closed", [&] { return !Shown("RewardTipText"); }});
  steps.push_back({"close the shop", [&] { return press("PanelShop", "CloseButton"); }});
  steps.push_back({"shop closed", [&] { return !Shown("PanelShop"); }});
  steps.push_back({"shop gone", settle(10)});
  // The held materials sold in bulk, as the quest panel's selling go-to hands them over.
  steps.push_back({"open the batch sale with the held materials", [&] {
                     auto* sale = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBatchSell", game::items::PopRoot(),
                                                                            engine::Vector3{0, 0, -600});
                     if (!sale) return false;
                     Value list = Value::MakeList();
                     const Value items = app::QoMain::gGlobal().GetObject("ItemMap", Value());
                     if (items.IsMap())
                       for (const auto& [key, record] : items.AsMap()) {
                         auto* item = net::AsRecord(record);
                         if (item && item->GetInt("itemId", 0) == 2101 && item->GetInt("count", 0) > 0)
                           list.AsList().push_back(record);
                       }
                     check(list.AsList().size() == 1, "held 2101 records: " + std::to_string(list.AsList().size()));
                     sale->SetObject("sellList", list);
                     sale->MemberCall("ShowSellList");
                     return true;
                   }});
  steps.push_back({"batch sale settles", settle(10)});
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
                     const Value* pouch = items.IsMap() ? items.AsMap().Get("2001") : nullptr;
                     if (!pouch && items.IsMap()) pouch = items.AsMap().Get(int64_t{2001});
                     if (!pouch) {
                       problems.push_back("no coin pouch held");
                       return true;
                     }
                     auto* use = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelItemUse", game::items::PopRoot(),
                                                                           engine::Vector3{0, 0, -600});
                     if (use) use->MemberCall("SetData", std::span<const Value>(pouch, 1));
                     return use != nullptr;
                   }});
  steps.push_back({"item use settles", settle(10)});
  steps.push_back({"screenshot item use", [&] { return shoot("item-use"); }});
  steps.push_back({"press use", [&] {
                     moneyBefore = IntOf(account(), "money");
                     return press("PanelItemUse", "UseButton");
                   }});
  steps.push_back({"used", [&] { return IntOf(account(), "money") - moneyBefore == 1000; }});
  // The pouch's coins come back as a reward pop-up: closed before the next dialog.
  steps.push_back({"pouch rewards settle", settle(45)});
  steps.push_back({"close the pouch rewards",
                   [&] { return !Shown("PanelGetRewardsShow") || press("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"pouch rewards closed", [&] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"pouch rewards gone", settle(6)});
  // Experience items bought for diamonds: eleven of the second kind.
  steps.push_back({"open the experience item row", [&] {
                     auto* row = ui::QoScirptBehaviour::ShowHotUpdatePanel("OneItemInfoRow", game::items::PopRoot(),
                                                                           engine::Vector3{0, 0, -600});
                     const Value item(3802);
                     if (row) row->MemberCall("SetData", std::span<const Value>(&item, 1));
                     return row != nullptr;
                   }});
  steps.push_back({"experience item row settles", settle(10)});
  steps.push_back({"press plus ten", [&] { return press("OneItemInfoRow", "PlusTenButton"); }});
  steps.push_back({"eleven chosen", [&] {
                     check(LabelText("OneItemInfoRow", "CountPlate/Chosen") == "11",
                           "experience items chosen " + LabelText("OneItemInfoRow", "CountPlate/Chosen"));
                     return true;
                   }});
  steps.push_back({"press buy", [&] {
                     diamondsBefore = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     heldBefore = held(3802);
                     return press("OneItemInfoRow", "BuyButton");
                   }});
  steps.push_back({"bought and the row closed", [&] { return held(3802) > heldBefore && !Shown("OneItemInfoRow"); }});
  steps.push_back({"the world sold eleven at their price", [&] {
                     const int diamonds = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     check(held(3802) - heldBefore == 11, "bought " + std::to_string(held(3802) - heldBefore));
                     check(diamondsBefore - diamonds == 11 * game::rules::ExpItemPrice(3802).value_or(0),
                           "experience items cost " + std::to_string(diamondsBefore - diamonds));
                     return true;
                   }});
  steps.push_back({"purchase settles", settle(10)});
  // Two chests opened with one key: the missing key is paid in diamonds after a confirmation.
  steps.push_back({"open the item use with the chests", [&] {
                     const Value items = app::QoMain::gGlobal().GetObject("ItemMap", Value());
                     const Value* chest = items.IsMap() ? items.AsMap().Get("3405") : nullptr;
                     if (!chest && items.IsMap()) chest = items.AsMap().Get(int64_t{3405});
                     if (!chest) {
                       problems.push_back("no chest held");
                       return true;
                     }
                     auto* use = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelItemUse", game::items::PopRoot(),
                                                                           engine::Vector3{0, 0, -600});
                     if (use) use->MemberCall("SetChestData", std::span<const Value>(chest, 1));
                     return use != nullptr;
                   }});
  steps.push_back({"chest use settles", settle(10)});
  steps.push_back({"press max", [&] { return press("PanelItemUse", "MaxButton"); }});
  steps.push_back({"screenshot chest use", [&] { return shoot("chest-use"); }});
  steps.push_back({"press use on the chests", [&] {
                     diamondsBefore = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     moneyBefore = IntOf(account(), "money");
                     return press("PanelItemUse", "UseButton");
                   }});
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
  steps.push_back({"the world took the key, one key's diamonds and paid the chests", [&] {
                     const int diamonds = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     check(held(3408) == 0, "keys left " + std::to_string(held(3408)));
                     check(diamondsBefore - diamonds == 25,
                           "missing key cost " + std::to_string(diamondsBefore - diamonds));
                     check(IntOf(account(), "money") - moneyBefore == 2 * 2000,
                           "chests paid " + std::to_string(IntOf(account(), "money") - moneyBefore));
                     return true;
                   }});
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  if (!player.finished())
    for (const auto& line : log.Lines())
      if (line.level >= core::LogLevel::Warning) std::cout << line.text << "\n";
  for (const auto& problem : problems) ADD_FAILURE() << problem;
  for (const auto& file : saved) std::cout << "screenshot " << file << "\n";
  // No template of these features fails (other features' panels are asked for by name and may be missing).
  const std::string_view ours[] = {"PanelShop",     "ShopGoodsRow",    "ShopTabButton",
                                   "PanelBuyCount", "PanelBuyConfirm", "PanelGetRewardsShow",
                                   "PanelItemShow", "RewardTipText",   "PopupShopRefreshConfirm"};
  for (const auto& line : log.Lines())
    if (line.level == core::LogLevel::Error && line.text.find("template") != std::string::npos)
      for (std::string_view name : ours)
        if (line.text.find(name) != std::string::npos) ADD_FAILURE() << line.text;
}

}  // namespace
