// From login to a charge against the local stack on loopback, headless and in-process: the "+" by the diamonds
// opens the charge shop, a pack's row pays through the desktop host, whose gateway records the order as paid, the
// pay check that follows has the game server credit it from its own table once, and the header follows the
// account update; the world checked, screenshots of the charge and VIP views.
#include "devstack/Accounts.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using core::Value;
using roadtest::Child;
using roadtest::IntOf;
using roadtest::LabelText;
using roadtest::Player;
using roadtest::Shown;
using roadtest::Step;

constexpr std::string_view kShop = "PanelChargeShop";

struct ChargeRoadTest : roadtest::RoadFixture {
  std::string ShotsFolder() const override { return "items"; }
};

TEST_F(ChargeRoadTest, APackIsChargedThroughTheHostAndCreditedByTheStack) {
  roadtest::RoadRun run;
  roadtest::RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };
  int diamondsBefore = 0;

  std::vector<Step> steps;
  steps.push_back({"main scene", [&] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); }});
  steps.push_back({"main screen settles", settle(20)});
  steps.push_back({"press the diamonds' +", [&] { return press("MainCityPanel", "ResourceBar/DiamondsButton"); }});
  steps.push_back({"the charge shop with its packs", [&] {
                     auto* packs = Child(kShop, "ChargeView/Scroll/Packs");
                     return Shown(kShop) && packs && packs->childCount() == 3;
                   }});
  steps.push_back({"charge shop settles", settle(10)});
  steps.push_back({"the header of a new player", [&] {
                     check(LabelText(kShop, "Header/Vip") == "VIP0", "vip " + LabelText(kShop, "Header/Vip"));
                     check(LabelText(kShop, "Header/Exp") == "0/60", "experience " + LabelText(kShop, "Header/Exp"));
                     check(LabelText(kShop, "ChargeView/Scroll/Packs/OneChargePack00002/Price") == "￥30",
                           "price " + LabelText(kShop, "ChargeView/Scroll/Packs/OneChargePack00002/Price"));
                     return true;
                   }});
  steps.push_back({"screenshot charge view", [&] { return tools.Shoot("charge"); }});
  steps.push_back({"press the 300 pack", [&] {
                     diamondsBefore = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     return press(kShop, "ChargeView/Scroll/Packs/OneChargePack00002/BuyButton");
                   }});
  steps.push_back({"the stack credits the order", [&] {
                     return IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree") - diamondsBefore == 300;
                   }});
  steps.push_back({"the world has the pack's row", [&] {
                     const Value a = account();
                     check(IntOf(a, "vipExp") == 300, "vip experience " + std::to_string(IntOf(a, "vipExp")));
                     check(IntOf(a, "vip") == 2, "vip " + std::to_string(IntOf(a, "vip")));
                     const Value* values = a.AsMap().Get("values");
                     check(values && IntOf(*values, "106") == 30, "charged amount");
                     check(stack().accounts->UndeliveredOrders(1, 1).empty(), "the order is still undelivered");
                     return true;
                   }});
  steps.push_back({"the header follows the account", [&] { return LabelText(kShop, "Header/Vip") == "VIP2"; }});
  steps.push_back({"charged settles", settle(20)});
  steps.push_back({"the VIP view", [&] { return press(kShop, "Switch"); }});
  steps.push_back({"its page", [&] {
                     auto* view = Child(kShop, "VipView");
                     return view && view->activeInHierarchy() && LabelText(kShop, "VipView/Page") == "VIP2特权";
                   }});
  steps.push_back({"VIP view settles", settle(10)});
  steps.push_back({"screenshot VIP view", [&] { return tools.Shoot("vip"); }});
  steps.push_back({"the next page", [&] { return press(kShop, "VipView/NextArrow"); }});
  steps.push_back({"page 3 with a disabled gift", [&] {
                     auto* gift = Child(kShop, "VipView/GiftButton");
                     auto* collider = gift ? gift->GetComponent<engine::ui::BoxCollider>() : nullptr;
                     return LabelText(kShop, "VipView/Page") == "VIP3特权" && collider && !collider->enabled();
                   }});
  steps.push_back({"close the shop", [&] { return press(kShop, "CloseButton"); }});
  steps.push_back({"shop closed", [&] { return !Shown(kShop); }});
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  roadtest::ExpectRoadFinished(status, player, log, tools, {"PanelChargeShop", "OneChargePackRow"});
}

}  // namespace
