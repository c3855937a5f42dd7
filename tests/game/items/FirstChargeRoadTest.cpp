// From login to the first-charge gifts and a welfare card against the local stack on loopback, headless and
// in-process: the activity bar's entry opens the first charge, whose button leads to the charge shop; a pack
// charged through the desktop host reaches tier 1's threshold, its claim (3001) is granted by the stack once; the
// tiers panel claims tier 3; the VIP view's card button offers the card block, a card bought through the host runs
// thirty days and the welfare pop-up counts them. The world is checked after each; screenshots of the panels.
#include "devstack/Accounts.h"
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

// Walks one account through two dependent purchases and the claims they unlock, as a list of named
// steps that a Player runs in order. Widget state is read through small null-tolerant helpers,
// while grants are confirmed in the stack's own account record. The claim mask is remembered
// before paying, and later steps compare against it bit by bit. Several buttons change meaning
// with the account's state, so the same path is pressed more than once with a different result
// expected, and steps cannot be reordered freely.
constexpr std::string_view kFirst = "PanelFirstCharge", kTiers = "PanelFirstChargeTiers", kShop = "PanelChargeShop",
                           kBar = "ActivityBarPanel", kCards = "PanelWelfareCard", kWelfare = "PanelVipWelfare",
                           kActivities = "PanelHuoDongSystem";

struct FirstChargeRoadTest : roadtest::RoadFixture {
  std::string ShotsFolder() const override { return "items"; }
  // This server sells the welfare cards (bit 11 of its switches).
  void Arrange(devstack::LocalStackOptions& options) override {
    // 10240 is 8192 + 2048, so bit 13 is set together with bit 11.
    options.starter.serverMembers = net::JsonCodec::Decode(R"({"switchBits":10240})");
  }
};

std::string SpriteOf(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
  return sprite ? sprite->spriteName() : "<none>";
}
// Asks for visibility through the whole parent chain: an active child under a hidden parent is not
// shown. A missing object counts as not shown too, so the negated form also holds when the object
// does not exist.
bool ShownAt(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  return object && object->activeInHierarchy();
}

TEST_F(FirstChargeRoadTest, TiersAreClaimedOnceChargedAndACardCountsItsDays) {
  roadtest::RoadRun run;
  roadtest::RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };
  // The claim bits, read anew from the world on each call: bit 5 is tier 1 and bit 7 is tier 3 in
  // the steps below.
  auto mask = [&] { return IntOf(account(), "Mask1"); };
  // Used as a step twice. It succeeds whether or not the pop-up is there, so the road goes on in
  // both cases.
  auto closeRewards = [] {
    if (Shown("PanelGetRewardsShow")) ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
    return true;
  };
  // Written by the paying step and read by both claim steps, so it has to outlive the run.
  int maskBefore = 0;

  std::vector<Step> steps;
  steps.push_back({"main scene", [&] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); }});
  steps.push_back({"main screen settles", settle(20)});
  steps.push_back({"the first-charge entry", [&] { return press(kBar, "FirstCharge"); }});
  // The button's sprite and text together tell its state: "chongzhi" sends the player to charge,
  // "lingqu" further down claims. The missing amount is only searched for a 6, leaving the rest of
  // the wording free.
  steps.push_back({"tier 1 with 6 to charge", [&] {
                     return Shown(kFirst) && LabelText(kFirst, "Missing").find('6') != std::string::npos &&
                            SpriteOf(kFirst, "Button") == "chongzhi" && LabelText(kFirst, "Button/Text") == "去充值";
                   }});
  steps.push_back({"first charge settles", settle(15)});
  steps.push_back({"its gift", [&] { return Child(kFirst, "Rewards")->childCount() == 4; }});
  steps.push_back({"screenshot first charge", [&] { return tools.Shoot("first-charge"); }});
  steps.push_back({"charge instead", [&] { return press(kFirst, "Button"); }});
  steps.push_back({"the charge shop over the city", [&] { return Shown(kShop) && !Shown(kFirst); }});
  steps.push_back({"charge shop settles", settle(10)});
  // The mask is taken before paying, so a bit set by the charge itself would show up as a
  // difference in the claim steps.
  steps.push_back({"pay the 30 pack", [&] {
                     maskBefore = mask();
                     return press(kShop, "ChargeView/Scroll/Packs/OneChargePack00002/BuyButton");
                   }});
  // The total under key 106 counts in tenths: the 30 pack makes 300, well past tier 1's 6, which
  // is 60 tenths.
  steps.push_back({"the stack credits 300 tenths", [&] {
                     const Value a = account();
                     const Value* values = a.AsMap().Get("values");
                     return values && IntOf(*values, "106") == 300;
                   }});
  // Gives the client frames to take in the account update before the entry is opened again; the
  // world alone having the credit does not redraw a panel.
  steps.push_back({"credited settles", settle(20)});
  steps.push_back({"close the shop", [&] { return press(kShop, "CloseButton"); }});
  steps.push_back({"the entry again", [&] { return press(kBar, "FirstCharge"); }});
  // Same panel and same button as before the charge, now in its claiming state.
  steps.push_back({"tier 1 reached", [&] {
                     return Shown(kFirst) && SpriteOf(kFirst, "Button") == "lingqu" &&
                            LabelText(kFirst, "Button/Text") == "领取";
                   }});
  steps.push_back({"claim it", [&] { return press(kFirst, "Button"); }});
  // Equality with the whole mask, not a test of one bit: starting from 0 it must be exactly 32, so
  // granting another tier along with it would not match.
  steps.push_back({"the stack grants tier 1 once", [&] { return mask() == (maskBefore | (1 << 5)); }});
  steps.push_back({"the panel closed", [&] { return !Shown(kFirst); }});
  steps.push_back({"claim settles", settle(30)});
  steps.push_back({"close the rewards", closeRewards});
  steps.push_back({"the tiers entry", [&] { return press(kBar, "FirstChargeTiers"); }});
  // A claimed tier hides the button's holder. The panel itself is required first, because the
  // holder also counts as not shown while the panel is closed.
  steps.push_back({"tier 1 claimed: no button", [&] { return Shown(kTiers) && !ShownAt(kTiers, "ButtonHolder"); }});
  steps.push_back({"tiers settle", settle(10)});
  steps.push_back({"tier 3's tab", [&] { return press(kTiers, "TabBar/Tier3"); }});
  // The title is checked along with the button, so a claimable button belonging to another tier's
  // page does not pass.
  steps.push_back({"tier 3 reached", [&] {
                     return ShownAt(kTiers, "ButtonHolder") && SpriteOf(kTiers, "ButtonHolder/Button") == "lingqu" &&
                            LabelText(kTiers, "ButtonHolder/Button/Text") == "领取" &&
                            SpriteOf(kTiers, "Title") == "title3";
                   }});
  steps.push_back({"tier 3 settles", settle(15)});
  steps.push_back({"screenshot tiers", [&] { return tools.Shoot("first-charge-tiers"); }});
  steps.push_back({"claim tier 3", [&] { return press(kTiers, "ButtonHolder/Button"); }});
  // Starting from 0 the mask is now 32 + 128 = 160. Bit 6 between them must stay as it was: tier 3
  // is claimed without tier 2.
  steps.push_back({"the stack grants tier 3", [&] { return mask() == (maskBefore | (1 << 5) | (1 << 7)); }});
  // Guards the premise of the road: 300 tenths are charged, below the 980 used here for tier 4.
  steps.push_back({"tier 4 is out of reach", [&] {
                     const Value a = account();
                     const Value* values = a.AsMap().Get("values");
                     check(values && IntOf(*values, "106") < 980, "charged below tier 4");
                     return true;
                   }});
  // The grant is seen in the world first; the panel needs time to redraw before its button can be
  // expected to be gone.
  steps.push_back({"the tiers panel redraws", settle(60)});
  steps.push_back({"tier 3 now claimed", [&] { return !ShownAt(kTiers, "ButtonHolder"); }});
  steps.push_back({"close the rewards again", closeRewards});
  steps.push_back({"close the tiers", [&] { return press(kTiers, "CloseButton"); }});
  steps.push_back({"the diamonds' +", [&] { return press("MainCityPanel", "ResourceBar/DiamondsButton"); }});
  steps.push_back({"shop again", [&] { return Shown(kShop); }});
  steps.push_back({"shop settles", settle(10)});
  steps.push_back({"the VIP view", [&] { return press(kShop, "Switch"); }});
  steps.push_back({"the card button of an inactive card", [&] { return press(kShop, "VipView/WelfareCard"); }});
  // Two panels are open at once, the activities and the card block, which is why they are closed
  // one after the other later on.
  steps.push_back({"the card block among the activities",
                   [&] { return Shown(kActivities) && Shown(kCards) && ShownAt(kCards, "WelfareBlock"); }});
  steps.push_back({"card block settles", settle(10)});
  steps.push_back({"not active yet", [&] { return SpriteOf(kCards, "WelfareBlock/State") == "activen"; }});
  // While the card is inactive this button buys it; once it runs, the same button opens the
  // welfare pop-up, as the second press below relies on.
  steps.push_back({"buy the welfare card", [&] { return press(kCards, "WelfareBlock/BuyButton"); }});
  // The record holds the end time, so the remaining seconds shrink as the test runs. The range
  // allows for that: 3 seconds after buying, 2591997 lies between 2505600 and 2592000. A card
  // credited twice would exceed the upper end.
  steps.push_back({"the stack runs it thirty days", [&] {
                     const int64_t left = IntOf(account(), "vipFLTime") - net::DynNetObject::Now();
                     return left > 29 * 86400 && left <= 30 * 86400;
                   }});
  steps.push_back({"card settles", settle(20)});
  steps.push_back({"the card's days", [&] { return press(kCards, "WelfareBlock/BuyButton"); }});
  // Slightly less than thirty full days remain by now, yet the text has to say 30, so a started
  // day must count as a whole one.
  steps.push_back({"thirty days left", [&] {
                     return Shown(kWelfare) && SpriteOf(kWelfare, "State") == "jh" &&
                            LabelText(kWelfare, "Text").find("30") != std::string::npos;
                   }});
  steps.push_back({"welfare settles", settle(10)});
  steps.push_back({"screenshot welfare", [&] { return tools.Shoot("welfare"); }});
  steps.push_back({"close the pop-up", [&] { return press(kWelfare, "OkButton"); }});
  // The block was drawn before the purchase with "activen"; "activey" shows that it followed the
  // account.
  steps.push_back({"the block shows it running", [&] { return SpriteOf(kCards, "WelfareBlock/State") == "activey"; }});
  steps.push_back({"screenshot welfare cards", [&] { return tools.Shoot("welfare-cards"); }});
  steps.push_back({"close the card block", [&] { return press(kCards, "CloseButton"); }});
  steps.push_back({"card block closed", [&] { return !Shown(kCards); }});
  steps.push_back({"close the activities", [&] { return press(kActivities, "CloseButton"); }});
  steps.push_back({"activities closed", [&] { return !Shown(kActivities); }});
  // The weekly welfare pack from the charge list: the stack records the week it was bought in.
  steps.push_back(
      {"the shop for the weekly pack", [&] { return press("MainCityPanel", "ResourceBar/DiamondsButton"); }});
  // Lets the reopened shop finish drawing before its current view is looked at, since the next
  // step decides by that view whether to press anything.
  steps.push_back({"weekly shop settles", settle(10)});
  // The shop keeps the view it was left in.
  steps.push_back({"back to the charge list", [&] { return !ShownAt(kShop, "VipView") || press(kShop, "Switch"); }});
  // Holds for both ways through the step before. Switch toggles between the views, so it is
  // pressed only when the VIP view is open; pressing it on the charge list would leave that list.
  steps.push_back({"the charge list", [&] { return ShownAt(kShop, "ChargeView"); }});
  steps.push_back(
      {"pay the weekly pack", [&] { return press(kShop, "ChargeView/Scroll/Packs/OneChargePack00004/BuyButton"); }});
  // The proof is the value under key 1, not the charged total, so this step tells the weekly pack
  // apart from an ordinary charge.
  steps.push_back({"the stack records its week", [&] {
                     const Value a = account();
                     const Value* values = a.AsMap().Get("values");
                     return values && IntOf(*values, "1") == 1000;
                   }});
  steps.push_back({"close the shop at last", [&] { return press(kShop, "CloseButton"); }});
  // The list is moved into the player, so no step can be added to it after this point.
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  roadtest::ExpectRoadFinished(status, player, log, tools,
                               {"PanelFirstCharge", "PanelFirstChargeTiers", "PanelWelfareCard", "PanelVipWelfare"});
}

}  // namespace
