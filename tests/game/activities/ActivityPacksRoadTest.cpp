// The activities panel's own pages against the local stack on loopback, headless and in-process: the daily discount
// (a VIP-4 player is told the second pack needs more, buys the first), the VIP weekly packs (the VIP-3 pack bought),
// the daily recharge gift's day rows, the weekly welfare bought through the host and its first day claimed once the
// world clock moves a day on and the stack rolls the online player over, and the luxury pack bought from its entry
// on the activity bar; the investment plan's days by the clock, one claim resent after a dropped connection; the
// world is checked after each, and each page is screenshot.
#include "devstack/Accounts.h"
#include "game/items/ItemDisplay.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/ActivityRules.h"
#include "net/JsonCodec.h"
#include "tests/game/campaign/TipBoxes.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using core::Value;
using roadtest::Child;
using roadtest::Player;
using roadtest::Shown;
using roadtest::Step;

constexpr std::string_view kBar = "ActivityBarPanel", kPanel = "PanelHuoDongSystem", kLuxury = "PanelLuxuryGiftPack";
constexpr int64_t kStart = 1'800'000'000;

struct ActivityPacksRoadTest : roadtest::RoadFixture {
  void Arrange(devstack::LocalStackOptions& options) override {
    options.clock = clock_;
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"vip":4,"gmoney":1000,"gmoneyFree":0})");
  }
  std::string ShotsFolder() const override { return "activities"; }
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kStart));
};

bool ShownAt(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  return object && object->activeInHierarchy();
}
size_t ChildCount(std::string_view panel, std::string_view path) {
  auto* grid = Child(panel, path);
  return grid ? grid->children().size() : 0;
}
// Whether no floating tip is left on the main root (any text holds the empty one): a tip lives its seconds on the
// game clock, and a screenshot waits for it to fade.
bool TipsFaded() {
  return !campaigntest::TipShown("");
}
int EntryOf(const Value& record, std::string_view map, std::string_view entry) {
  const Value* m = record.IsMap() ? record.AsMap().Get(map) : nullptr;
  return m ? roadtest::IntOf(*m, entry) : 0;
}

TEST_F(ActivityPacksRoadTest, DiscountVipPacksDailyRechargeAndWelfareByTheClock) {
  roadtest::RoadRun run;
  roadtest::RoadTools tools(run, shots_);
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  auto activity = [&] { return stack().world->Record(1, devstack::kind::HuoDong).value(); };
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };
  auto tab = [](int key) {
    char path[64];
    std::snprintf(path, sizeof(path), "TabScroll/Tabs/OneHuoDongSystemTitle%06d/Plate", key);
    return std::string(path);
  };

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  // An hour after the opening: the first day of every instance has begun.
  steps.push_back({"an hour on", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(stack().world->OpenTime() + 3600));
                     stack().game->RollOnlinePlayers();
                     return true;
                   }});
  steps.push_back({"the activities entry", [&] { return press(kBar, "Activities"); }});
  steps.push_back({"the tabs", roadtest::OnStack([&] { return ChildCount(kPanel, "TabScroll/Tabs") >= 14; })});
  steps.push_back({"tabs settle", settle(20)});
  // The daily discount: its stock comes from the stack before the page selects today.
  steps.push_back({"the discount", [&] { return press(kPanel, tab(60006)); }});
  steps.push_back({"its day buttons and stock", roadtest::OnStack([&] {
                     return ShownAt(kPanel, "DiscountView") && ChildCount(kPanel, "DiscountView/DayScroll/Days") == 7 &&
                            roadtest::LabelText(kPanel, "DiscountView/First/Left").find("50") != std::string::npos;
                   })});
  steps.push_back({"day 1 selected", [&] {
                     return roadtest::LabelText(kPanel, "DiscountView/First/Price") == "20" &&
                            roadtest::LabelText(kPanel, "DiscountView/Second/Price") == "60";
                   }});
  steps.push_back({"discount settles", settle(10)});
  steps.push_back({"screenshot the discount", [&] { return tools.Shoot("activities-discount"); }});
  steps.push_back({"the second pack at VIP 4", [&] { return press(kPanel, "DiscountView/Second/Buy"); }});
  steps.push_back({"tip settles", settle(10)});
  steps.push_back({"the tip names the VIP level, nothing sent", [&] {
                     return campaigntest::TipShown("VIP5") && EntryOf(activity(), "activityProgress6", "1") == 0;
                   }});
  steps.push_back({"the first pack", [&] { return press(kPanel, "DiscountView/First/Buy"); }});
  steps.push_back({"the stack sells it for 20", roadtest::OnStack([&] {
                     return EntryOf(activity(), "activityProgress6", "1") == 2 &&
                            roadtest::IntOf(account(), "gmoney") == 980;
                   })});
  steps.push_back({"the rewards pop-up", roadtest::OnStack([] { return Shown("PanelGetRewardsShow"); })});
  steps.push_back({"close it", [] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
                     return true;
                   }});
  steps.push_back({"the pack shows it bought", roadtest::OnStack([&] {
                     return ShownAt(kPanel, "DiscountView/First/Bought") && !ShownAt(kPanel, "DiscountView/First/Buy");
                   })});
  // Midnight passes with the page open: the roll's update opens day 2, whose packs sell at once.
  steps.push_back({"past midnight on the page", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(stack().world->OpenTime() + 86401));
                     stack().game->RollOnlinePlayers();
                     return true;
                   }});
  steps.push_back({"the rolled discount day", roadtest::OnStack([&] {
                     auto* record =
                         net::AsRecord(app::QoMain::gGlobal().GetObject(game::protocol::store::HuoDongRecord, Value()));
                     return record && record->GetMapInt("activityProgress12", "1", 0) == 2;
                   })});
  steps.push_back({"rolled settles", settle(10)});
  steps.push_back({"day 2", [&] { return press(kPanel, "DiscountView/DayScroll/Days/OneMeiRiZheKouDay2/Button"); }});
  steps.push_back({"its first pack on sale", roadtest::OnStack([&] {
                     return ShownAt(kPanel, "DiscountView/First/Buy") && !ShownAt(kPanel, "DiscountView/First/Bought");
                   })});
  // The VIP weekly packs: a row a VIP level, the player's own level bought.
  steps.push_back({"the VIP packs", [&] { return press(kPanel, tab(50005)); }});
  steps.push_back({"a row a level", [&] {
                     return ShownAt(kPanel, "VipPacksView") && ChildCount(kPanel, "VipPacksView/PackScroll/Packs") == 6;
                   }});
  steps.push_back({"packs settle", settle(10)});
  steps.push_back({"the tips fade", TipsFaded});
  steps.push_back({"screenshot the VIP packs", [&] { return tools.Shoot("activities-vip"); }});
  steps.push_back(
      {"buy VIP 3's pack", [&] { return press(kPanel, "VipPacksView/PackScroll/Packs/PanelHuoDongWeekGift003/Buy"); }});
  steps.push_back({"the stack sells it for 80", roadtest::OnStack([&] {
                     return EntryOf(activity(), "activityProgress5", "1") == 1 << 4 &&
                            roadtest::IntOf(account(), "gmoney") == 900;
                   })});
  steps.push_back({"its rewards", roadtest::OnStack([] { return Shown("PanelGetRewardsShow"); })});
  steps.push_back({"close them", [] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
                     return true;
                   }});
  steps.push_back({"the row shows it bought", roadtest::OnStack([&] {
                     return ShownAt(kPanel, "VipPacksView/PackScroll/Packs/PanelHuoDongWeekGift003/Bought");
                   })});
  // The daily recharge gift: its six days, none reached.
  steps.push_back({"the daily recharge gift", [&] { return press(kPanel, tab(40004)); }});
  steps.push_back({"its days", [&] {
                     return ShownAt(kPanel, "DailyChargeView") &&
                            ChildCount(kPanel, "DailyChargeView/RowScroll/Rows") == 6 &&
                            !ShownAt(kPanel, "DailyChargeView/RowScroll/Rows/OneHuoDongRewardRow1/Claim");
                   }});
  steps.push_back({"days settle", settle(10)});
  steps.push_back({"the tips fade", TipsFaded});
  steps.push_back({"screenshot the daily recharge", [&] { return tools.Shoot("activities-daily-charge"); }});
  // The weekly welfare: bought through the host, its first day claimable a day after the opening.
  steps.push_back({"the weekly welfare", [&] { return press(kPanel, tab(10102)); }});
  steps.push_back({"its seven days", [&] {
                     return ShownAt(kPanel, "WeekWelfareView") &&
                            ChildCount(kPanel, "WeekWelfareView/DayScroll/Days") == 7;
                   }});
  steps.push_back({"welfare settles", settle(10)});
  steps.push_back({"the tips fade", TipsFaded});
  steps.push_back({"screenshot the welfare", [&] { return tools.Shoot("activities-welfare"); }});
  steps.push_back({"buy the week", [&] { return press(kPanel, "WeekWelfareView/Buy"); }});
  steps.push_back(
      {"the stack holds the week", roadtest::OnStack([&] { return EntryOf(account(), "weekWelfare", "1") == 1000; })});
  steps.push_back({"a day and a second on", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(stack().world->OpenTime() + 86401));
                     stack().game->RollOnlinePlayers();
                     return true;
                   }});
  // The roll reaches the client without a command of its own: the second login day arrives.
  steps.push_back({"the rolled record", roadtest::OnStack([&] {
                     auto* record =
                         net::AsRecord(app::QoMain::gGlobal().GetObject(game::protocol::store::HuoDongRecord, Value()));
                     return record && record->GetMapInt("activityProgress12", "1", 0) == 2;
                   })});
  // The discount's second day has opened: its day flag and the new day's mark are up.
  steps.push_back({"the discount's new day", roadtest::OnStack([] {
                     auto flag = [](std::string key) {
                       const Value on = game::items::CallNetwork("GetBool", {Value(std::move(key)), Value(false)});
                       return on.IsBool() && on.AsBool();
                     };
                     return flag(std::string(game::protocol::reddot::discountDayFlagPrefix) + "2") &&
                            flag(std::string(game::protocol::reddot::discountNewDayFlag));
                   })});
  steps.push_back({"back to the welfare", [&] {
                     press(kPanel, tab(60006));
                     return true;
                   }});
  steps.push_back({"away settles", settle(10)});
  steps.push_back({"the welfare again", [&] { return press(kPanel, tab(10102)); }});
  steps.push_back({"day 1 open", roadtest::OnStack([&] {
                     return ShownAt(kPanel, "WeekWelfareView/DayScroll/Days/OneWeekFuLiDay1/Claim") &&
                            !ShownAt(kPanel, "WeekWelfareView/Buy");
                   })});
  steps.push_back({"open settles", settle(10)});
  steps.push_back(
      {"claim day 1", [&] { return press(kPanel, "WeekWelfareView/DayScroll/Days/OneWeekFuLiDay1/Claim"); }});
  steps.push_back(
      {"the stack sets day 1", roadtest::OnStack([&] { return EntryOf(account(), "weekWelfare", "2") == 2; })});
  steps.push_back({"the day's rewards", roadtest::OnStack([] { return Shown("PanelGetRewardsShow"); })});
  steps.push_back({"close them and the panel", [] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
                     return true;
                   }});
  steps.push_back({"the panel's close", [&] { return press(kPanel, "CloseButton"); }});
  // The luxury pack: its entry on the activity bar while one is on offer, bought once through the host.
  steps.push_back({"the luxury entry", [&] { return ShownAt(kBar, "Luxury") && !Shown(kPanel); }});
  steps.push_back({"open it", [&] { return press(kBar, "Luxury"); }});
  steps.push_back({"its cells and countdown", [&] {
                     return Shown(kLuxury) && ChildCount(kLuxury, "Cells") == 3 &&
                            !roadtest::LabelText(kLuxury, "Countdown").empty();
                   }});
  steps.push_back({"luxury settles", settle(10)});
  steps.push_back({"the tips fade", TipsFaded});
  steps.push_back({"screenshot the luxury pack", [&] { return tools.Shoot("activities-luxury"); }});
  steps.push_back({"buy it", [&] { return press(kLuxury, "Buy"); }});
  steps.push_back(
      {"the stack counts it bought", roadtest::OnStack([&] { return EntryOf(activity(), "luxuryBought", "1") == 1; })});
  steps.push_back({"its button greys", roadtest::OnStack([&] {
                     auto* buy = Child(kLuxury, "Buy");
                     auto* sprite = buy ? buy->GetComponent<engine::ui::UISprite>() : nullptr;
                     return sprite && sprite->color().r == 0.0f;
                   })});
  // A week on: the second welfare week is on sale from day 8, its countdown running to the week's end.
  steps.push_back({"close the luxury pack", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel(kLuxury, false);
                     return true;
                   }});
  steps.push_back({"day 8", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(stack().world->OpenTime() + 7 * 86400 + 1));
                     stack().game->RollOnlinePlayers();
                     return true;
                   }});
  steps.push_back({"day 8 settles", settle(20)});
  steps.push_back({"the activities again", [&] { return press(kBar, "Activities"); }});
  steps.push_back({"the new week on sale", roadtest::OnStack([&] {
                     return ShownAt(kPanel, "WeekWelfareView/Buy") &&
                            ShownAt(kPanel, "WeekWelfareView/CountdownBlock") &&
                            roadtest::LabelText(kPanel, "WeekWelfareView/CountdownBlock/Countdown").find("6") !=
                                std::string::npos;
                   })});
  Player player(std::move(steps), 30 * 240);

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  roadtest::ExpectRoadFinished(status, player, log, tools,
                               {"PanelDailyDiscount", "OneDailyDiscountDay", "OneEventDiscountItem",
                                "PanelWeeklyGiftPack", "PanelHuoDongWeekGift", "PanelDailyChargeGift",
                                "OneHuoDongRewardRow", "PanelWeekFuLi", "OneWeekFuLiDay", "PanelLuxuryGiftPack"});
}

}  // namespace

// The investment plan on the stack's clock: bought through the host, day 1 claimed a second later, day 2 opened
// once the clock has moved 86401 s past the purchase and the stack has rolled the online player over. Day 2's claim
// is carried out by the stack while the connection drops before its answer: after the reconnection the client sends
// it again under its first "r", and the stack answers from memory, so the day is paid once.
TEST_F(ActivityPacksRoadTest, ThePlansSecondDayAndAClaimResentAfterADrop) {
  namespace command = game::rules::activity::command;
  roadtest::RoadRun run;
  run.timeoutSeconds = 180;
  roadtest::RoadTools tools(run, shots_);
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };
  auto moveTo = [&](int64_t unix) {
    clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(unix));
    stack().game->RollOnlinePlayers();
  };
  const std::string rows = "InvestView/Rows/";
  // A day's button usable: its face white, as the row shows it.
  auto usable = [&](std::string_view row) {
    auto* button = Child(kPanel, rows + std::string(row) + "/Button");
    auto* sprite = button ? button->GetComponent<engine::ui::UISprite>() : nullptr;
    return sprite && sprite->color().r == 1.0f;
  };
  auto daysText = [&] { return roadtest::LabelText(kPanel, "InvestView/Status"); };
  auto closeRewards = [] {
    if (!Shown("PanelGetRewardsShow")) return false;
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
    return true;
  };
  int64_t purchase = 0;
  int claimsBefore = 0, moneyBefore = 0, rewardsShown = 0;

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  steps.push_back({"an hour on", [&] {
                     moveTo(stack().world->OpenTime() + 3600);
                     return true;
                   }});
  steps.push_back({"the activities entry", [&] { return press(kBar, "Activities"); }});
  steps.push_back({"the tabs", roadtest::OnStack([&] { return ChildCount(kPanel, "TabScroll/Tabs") >= 14; })});
  steps.push_back({"tabs settle", settle(20)});
  steps.push_back({"the plan", [&] { return press(kPanel, "TabScroll/Tabs/OneHuoDongSystemTitle120036/Plate"); }});
  steps.push_back({"its seven days, none usable",
                   [&] { return ChildCount(kPanel, "InvestView/Rows") == 7 && !usable("OneTouZhiJiHuaHuoDong001"); }});
  steps.push_back({"plan settles", settle(10)});
  steps.push_back({"buy the plan", [&] { return press(kPanel, "InvestView/Recharge"); }});
  steps.push_back({"the stack records its purchase", roadtest::OnStack([&] {
                     purchase = EntryOf(account(), "values", "68");
                     return purchase > 0;
                   })});
  steps.push_back({"a second on", [&] {
                     moveTo(purchase + 1);
                     return true;
                   }});
  steps.push_back({"bought settles", settle(10)});
  steps.push_back({"claim day 1", [&] { return press(kPanel, rows + "OneTouZhiJiHuaHuoDong001/Button"); }});
  steps.push_back(
      {"the stack claims day 1", roadtest::OnStack([&] { return EntryOf(account(), "values", "69") == 2; })});
  steps.push_back({"day 1's rewards", roadtest::OnStack(closeRewards)});
  // A day and a second after the purchase, on the stack's clock: the roll's update refreshes the page.
  steps.push_back({"86401 s after the purchase", [&] {
                     moveTo(purchase + 86401);
                     return true;
                   }});
  // Day 1 claimed: its row renamed past the others and laid out last.
  auto below = [&](std::string_view lower, std::string_view upper) {
    auto* a = Child(kPanel, rows + std::string(lower));
    auto* b = Child(kPanel, rows + std::string(upper));
    return a && b && a->localPosition().y < b->localPosition().y;
  };
  steps.push_back({"day 2 open on the client", roadtest::OnStack([&] {
                     return usable("OneTouZhiJiHuaHuoDong002") && daysText().find('2') != std::string::npos &&
                            below("OneTouZhiJiHuaHuoDong101", "OneTouZhiJiHuaHuoDong007");
                   })});
  steps.push_back({"day 2 settles", settle(10)});
  steps.push_back({"the tips fade", TipsFaded});
  steps.push_back({"screenshot day 2", [&] { return tools.Shoot("activities-plan-day2"); }});
  steps.push_back({"claim day 2, the connection dropped before its answer", [&] {
                     claimsBefore = stack().game->CommandsReceived(command::kClaim);
                     moneyBefore = roadtest::IntOf(account(), "money");
                     stack().game->DropConnectionBeforeReply(command::kClaim);
                     return press(kPanel, rows + "OneTouZhiJiHuaHuoDong002/Button");
                   }});
  steps.push_back({"the stack has carried it out", roadtest::OnStack([&] {
                     return EntryOf(account(), "values", "69") == 6 &&
                            roadtest::IntOf(account(), "money") == moneyBefore + 20000;
                   })});
  steps.push_back(
      {"the offer to reconnect", roadtest::OnStack([] { return app::QoMain::messageBoxGo.Get() != nullptr; })});
  steps.push_back({"the offer settles", settle(10)});
  steps.push_back({"reconnect", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "the reconnection");
                   }});
  steps.push_back({"the claim sent again", roadtest::OnStack([&] {
                     return stack().game->CommandsReceived(command::kClaim) == claimsBefore + 2;
                   })});
  steps.push_back({"its first answer's rewards", roadtest::OnStack([&] {
                     if (!closeRewards()) return false;
                     ++rewardsShown;
                     return true;
                   })});
  steps.push_back({"answers settle", settle(30)});
  steps.push_back({"answered and paid once", [&] {
                     if (closeRewards()) ++rewardsShown;
                     tools.Check(rewardsShown == 1, "rewards shown " + std::to_string(rewardsShown) + " times");
                     tools.Check(stack().game->CommandsReceived(command::kClaim) == claimsBefore + 2,
                                 "the claim sent more than twice");
                     tools.Check(EntryOf(account(), "values", "69") == 6, "the claimed days");
                     tools.Check(roadtest::IntOf(account(), "money") == moneyBefore + 20000, "day 2's coins");
                     return true;
                   }});
  steps.push_back({"day 2 claimed on the client", roadtest::OnStack([&] {
                     return Child(kPanel, rows + "OneTouZhiJiHuaHuoDong102") && !usable("OneTouZhiJiHuaHuoDong102");
                   })});
  Player player(std::move(steps), 30 * 240);

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  roadtest::ExpectRoadFinished(status, player, log, tools, {"PanelInvestFund", "PanelInvestPlan"});
}
