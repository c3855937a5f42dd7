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

// Builds one ordered list of named steps, moves it into a Player and lets RoadRun drive it against
// the fixture's stack. Steps either act on a panel, report a condition on the client's widgets, or
// read the account record straight from the stack's world, so each purchase is seen from both
// sides. The order matters: later steps rely on the balance, VIP level and open view that earlier
// ones left behind. Mismatches noted through the tools and the captured log are judged together at
// the end.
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
  // Reads the record anew on each call, so a step sees the world as it is at that moment; a step
  // that compares several members keeps one copy instead.
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };
  // Shared between two steps by reference: the pack's press fills it and the crediting step
  // subtracts it.
  int diamondsBefore = 0;
  // The shown digit sprites of a level's pair (prefix + "1", prefix + "2").
  auto digits = [](const std::string& prefix) {
    // Missing or hidden digits add nothing, so a one-digit level spells just "2", two shown
    // sprites "1" and "2" spell "12", and a header that is not there gives an empty string that
    // matches no expected level.
    std::string spelled;
    for (const char* n : {"1", "2"})
      if (auto* object = Child(kShop, prefix + n); object && object->activeSelf())
        if (auto* sprite = object->GetComponent<engine::ui::UISprite>()) spelled += sprite->spriteName();
    return spelled;
  };

  // The lambdas capture the locals above by reference, so those must stay alive until the run has
  // ended.
  std::vector<Step> steps;
  steps.push_back({"main scene", [&] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); }});
  steps.push_back({"main screen settles", settle(20)});
  steps.push_back({"press the diamonds' +", [&] { return press("MainCityPanel", "ResourceBar/DiamondsButton"); }});
  steps.push_back({"the charge shop with its packs", [&] {
                     auto* packs = Child(kShop, "ChargeView/Scroll/Packs");
                     return Shown(kShop) && packs && packs->childCount() == 4;
                   }});
  steps.push_back({"charge shop settles", settle(10)});
  // These checks record a mismatch and the step still returns true, so one wrong label does not
  // hide the others. They must come before the purchase, which changes the level.
  steps.push_back({"the header of a new player", [&] {
                     check(digits("Header/Vip") == "0", "vip " + digits("Header/Vip"));
                     check(LabelText(kShop, "Header/Exp") == "0/60", "experience " + LabelText(kShop, "Header/Exp"));
                     check(LabelText(kShop, "ChargeView/Scroll/Packs/OneChargePack00002/Price") == "￥30",
                           "price " + LabelText(kShop, "ChargeView/Scroll/Packs/OneChargePack00002/Price"));
                     return true;
                   }});
  steps.push_back({"screenshot charge view", [&] { return tools.Shoot("charge"); }});
  // The balance is taken before the press in the same step, so the credit cannot already be part
  // of it. Paid and free diamonds are summed, which keeps the test independent of how the stack
  // splits them.
  steps.push_back({"press the 300 pack", [&] {
                     diamondsBefore = IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree");
                     return press(kShop, "ChargeView/Scroll/Packs/OneChargePack00002/BuyButton");
                   }});
  // The exact difference is required: a balance of 50 must become 350, and a pack credited twice
  // would give 600 and not match.
  steps.push_back({"the stack credits the order", [&] {
                     return IntOf(account(), "gmoney") + IntOf(account(), "gmoneyFree") - diamondsBefore == 300;
                   }});
  // One purchase has to show in several places: 300 experience, level 2, 300 under key 106 of the
  // values, and no order left waiting for delivery.
  steps.push_back({"the world has the pack's row", [&] {
                     const Value a = account();
                     check(IntOf(a, "vipExp") == 300, "vip experience " + std::to_string(IntOf(a, "vipExp")));
                     check(IntOf(a, "vip") == 2, "vip " + std::to_string(IntOf(a, "vip")));
                     const Value* values = a.AsMap().Get("values");
                     check(values && IntOf(*values, "106") == 300, "charged amount");
                     check(stack().accounts->UndeliveredOrders(1, 1).empty(), "the order is still undelivered");
                     return true;
                   }});
  // The world changes before the client hears of it, so the header is a condition of its own,
  // separate from the checks on the record.
  steps.push_back({"the header follows the account", [&] { return digits("Header/Vip") == "2"; }});
  steps.push_back({"charged settles", settle(20)});
  steps.push_back({"the VIP view", [&] { return press(kShop, "Switch"); }});
  // The view opens on the player's own level. The small digits use sprites with a suffix, hence
  // "2_small" beside "2" for the same page.
  steps.push_back({"its page", [&] {
                     auto* view = Child(kShop, "VipView");
                     return view && view->activeInHierarchy() && digits("VipView/Large") == "2" &&
                            digits("VipView/Small") == "2_small";
                   }});
  steps.push_back({"VIP view settles", settle(10)});
  steps.push_back({"screenshot VIP view", [&] { return tools.Shoot("vip"); }});
  steps.push_back({"the next page", [&] { return press(kShop, "VipView/NextArrow"); }});
  // Page 3 lies above the reached level 2. The button is still there, but its collider is off, so
  // the collider is what tells a locked gift from an open one.
  steps.push_back({"page 3 with a disabled gift", [&] {
                     auto* gift = Child(kShop, "VipView/GiftButton");
                     auto* collider = gift ? gift->GetComponent<engine::ui::BoxCollider>() : nullptr;
                     return digits("VipView/Large") == "3" && collider && !collider->enabled();
                   }});
  steps.push_back({"back to page 2", [&] { return press(kShop, "VipView/PrevArrow"); }});
  steps.push_back({"page 2's gift is open", [&] {
                     auto* dot = Child(kShop, "VipView/GiftButton/GiftDot");
                     return digits("VipView/Large") == "2" && dot && dot->activeSelf();
                   }});
  steps.push_back({"buy page 2's gift", [&] { return press(kShop, "VipView/GiftButton"); }});
  // Page 2's gift is bit 3 of the value under key 34, so the test is against 8; the other bits are
  // masked out and may hold anything.
  steps.push_back({"the stack sells it once", [&] {
                     const Value a = account();
                     const Value* values = a.AsMap().Get("values");
                     return values && (IntOf(*values, "34") & (1 << 3)) != 0;
                   }});
  steps.push_back({"the page shows it bought", [&] {
                     auto* bought = Child(kShop, "VipView/Bought");
                     return bought && bought->activeSelf() && !Child(kShop, "VipView/GiftButton")->activeSelf();
                   }});
  steps.push_back({"gift settles", settle(30)});
  // Closing is conditional and the step succeeds either way, so the road does not depend on the
  // pop-up; the settling before it gives one time to appear.
  steps.push_back({"close the reward pop-up", [&] {
                     if (Shown("PanelGetRewardsShow"))
                       ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
                     return true;
                   }});
  steps.push_back({"the unlock list", [&] { return press(kShop, "VipView/UnlocksButton"); }});
  steps.push_back({"its one row, level 3 not reached", [&] {
                     auto* rows = Child("PanelVipUnlocks", "Scroll/Rows");
                     return Shown("PanelVipUnlocks") && rows && rows->childCount() == 1;
                   }});
  steps.push_back({"unlocks settle", settle(10)});
  steps.push_back({"screenshot VIP unlocks", [&] { return tools.Shoot("vip-unlocks"); }});
  steps.push_back({"close the unlock list", [&] { return press("PanelVipUnlocks", "CloseButton"); }});
  steps.push_back({"close the shop", [&] { return press(kShop, "CloseButton"); }});
  steps.push_back({"shop closed", [&] { return !Shown(kShop); }});
  Player player(std::move(steps));

  // Capturing starts before the run, so what is logged during the steps reaches the final
  // expectation.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  roadtest::ExpectRoadFinished(status, player, log, tools,
                               {"PanelChargeShop", "OneChargePackRow", "PanelVipUnlocks", "OneVipUnlockRow"});
}

}  // namespace
