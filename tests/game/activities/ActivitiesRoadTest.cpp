// From login to the activities panel against the local stack on loopback, headless and in-process: the activity
// bar's entry, its dot from the activities' type flags, opens the panel over the stack's default schedule; its
// tabs come in rank order, each titled and badged; today's login entry is claimed (the stack sets its bit, the row
// shows it claimed, the flags and dots follow); the fund and the plan bought through the host, their charges'
// recharge tiers claimed all at once and today's recharge claimed; the event view's go opens the chapters. The
// world is checked after each; screenshots of the panel and the event view.
#include "devstack/Accounts.h"
#include "engine/ui/Sprite.h"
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

constexpr std::string_view kBar = "ActivityBarPanel", kPanel = "PanelHuoDongSystem";

struct ActivitiesRoadTest : roadtest::RoadFixture {
  std::string ShotsFolder() const override { return "activities"; }
};

bool ShownAt(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  return object && object->activeInHierarchy();
}
// The names of a grid's children in their order.
std::vector<std::string> ChildNames(std::string_view panel, std::string_view path) {
  std::vector<std::string> names;
  if (auto* grid = Child(panel, path))
    for (auto* child : grid->children()) names.push_back(child->name());
  return names;
}
int EntryOf(const Value& record, std::string_view map, std::string_view entry) {
  const Value* m = record.IsMap() ? record.AsMap().Get(map) : nullptr;
  return m ? roadtest::IntOf(*m, entry) : 0;
}
// Whether no floating tip is left on the main root (any text holds the empty one): a purchase's tip lives its
// seconds on the game clock, and a screenshot waits for it to fade.
bool TipsFaded() {
  return !campaigntest::TipShown("");
}
// A kind's type flag in the client's network store, which the activity bar's dot and the tabs' dots show.
bool TypeFlag(int kind) {
  const Value on = game::items::CallNetwork(
      "GetBool",
      {Value(std::string(game::protocol::reddot::activityTypeFlagPrefix) + std::to_string(kind)), Value(false)});
  return on.IsBool() && on.AsBool();
}
// Whether any running kind's type flag is set: what the bar's own dot shows.
bool AnyTypeFlag() {
  for (const auto& kind : game::rules::activity::kKinds)
    if (TypeFlag(kind.kind)) return true;
  return false;
}

TEST_F(ActivitiesRoadTest, TabsInRankOrderAClaimAndAnEventsWay) {
  roadtest::RoadRun run;
  roadtest::RoadTools tools(run, shots_);
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  auto activity = [&] { return stack().world->Record(1, devstack::kind::HuoDong).value(); };
  const std::vector<std::string> tabs = {
      "OneHuoDongSystemTitle010102", "OneHuoDongSystemTitle020001", "OneHuoDongSystemTitle030002",
      "OneHuoDongSystemTitle040004", "OneHuoDongSystemTitle050005", "OneHuoDongSystemTitle060006",
      "OneHuoDongSystemTitle070007", "OneHuoDongSystemTitle080012", "OneHuoDongSystemTitle090013",
      "OneHuoDongSystemTitle100026", "OneHuoDongSystemTitle110035", "OneHuoDongSystemTitle120036",
      "OneHuoDongSystemTitle130027", "OneHuoDongSystemTitle140040", "OneHuoDongSystemTitle150003",
      "OneHuoDongSystemTitle160008", "OneHuoDongSystemTitle170015", "OneHuoDongSystemTitle180016",
      "OneHuoDongSystemTitle190017", "OneHuoDongSystemTitle200022", "OneHuoDongSystemTitle210023",
      "OneHuoDongSystemTitle220024", "OneHuoDongSystemTitle230038", "OneHuoDongSystemTitle240039"};
  const std::string login = "TabScroll/Tabs/OneHuoDongSystemTitle080012/Plate";
  const std::string firstRow = "RowsView/Scroll/Rows/OneHuoDongSystemInfo0100100001201";

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  steps.push_back({"today's login on the stack", [&] { return EntryOf(activity(), "activityProgress12", "1") == 1; }});
  // Today's login day is claimable: its kind's flag is set, and the bar's own dot with it.
  steps.push_back({"the bar's dot from the type flags",
                   roadtest::OnStack([&] { return TypeFlag(12) && ShownAt(kBar, "ActivityDot"); })});
  steps.push_back({"the activities entry", [&] { return press(kBar, "Activities"); }});
  steps.push_back(
      {"every running activity as a tab", [&] { return ChildNames(kPanel, "TabScroll/Tabs").size() == tabs.size(); }});
  steps.push_back({"tabs settle", settle(20)});
  steps.push_back({"in rank order", [&] {
                     tools.Check(ChildNames(kPanel, "TabScroll/Tabs") == tabs, "tab order");
                     return true;
                   }});
  steps.push_back({"the weekly welfare first", [&] { return roadtest::LabelText(kPanel, "Title") == "每周福利"; }});
  // Each tab titled by its activity's name (the welfare by its message), its badge and the badge's word by its kind.
  steps.push_back({"the tabs' titles and badges", [&] {
                     struct Tab {
                       std::string key, title, badge;
                     } looks[] = {
                         {"010102", "每周福利", "hot"},    {"020001", "累计充值", "hot"}, {"030002", "累计消费", "xs"},
                         {"040004", "每日充值送礼", "xs"}, {"080012", "累计登录", "xs"},  {"110035", "今日充值", "xs"},
                         {"120036", "投资计划", "hot"},    {"240039", "连抽奖励", "hot"},
                     };
                     for (const Tab& tab : looks) {
                       const std::string path = "TabScroll/Tabs/OneHuoDongSystemTitle" + tab.key;
                       auto* badge = Child(kPanel, path + "/Badge");
                       auto* sprite = badge ? badge->GetComponent<engine::ui::UISprite>() : nullptr;
                       tools.Check(roadtest::LabelText(kPanel, path + "/Name") == tab.title, tab.key + "'s title");
                       tools.Check(sprite && sprite->spriteName() == tab.badge, tab.key + "'s badge");
                       tools.Check(
                           roadtest::LabelText(kPanel, path + "/Badge/Text") == (tab.badge == "xs" ? "新" : "热"),
                           tab.key + "'s badge word");
                     }
                     return true;
                   }});
  steps.push_back({"the login days", [&] { return press(kPanel, login); }});
  steps.push_back({"their seven rows", [&] { return ChildNames(kPanel, "RowsView/Scroll/Rows").size() == 7; }});
  // The period, then the time left in brackets: "...-...[剩余27天23:59:59]".
  steps.push_back({"with a countdown", [&] {
                     const std::string period = roadtest::LabelText(kPanel, "Period");
                     return ShownAt(kPanel, "Period") && period.find("[剩余") != std::string::npos &&
                            period.back() == ']';
                   }});
  steps.push_back({"rows settle", settle(10)});
  steps.push_back({"screenshot the panel", [&] { return tools.Shoot("activities"); }});
  steps.push_back({"day 1 claimable first", [&] { return ShownAt(kPanel, firstRow + "/Claim"); }});
  steps.push_back({"claim day 1", [&] { return press(kPanel, firstRow + "/Claim"); }});
  steps.push_back({"the stack sets its bit", [&] { return EntryOf(activity(), "activityProgress12", "2") == 2; }});
  steps.push_back({"the reward pop-up", [] { return Shown("PanelGetRewardsShow"); }});
  steps.push_back({"close it", [] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
                     return true;
                   }});
  steps.push_back({"claimed settles", settle(20)});
  steps.push_back({"its tab's dot off", roadtest::OnStack([&] {
                     return !ShownAt(kPanel, "TabScroll/Tabs/OneHuoDongSystemTitle080012/Dot");
                   })});
  steps.push_back({"the row shows it claimed",
                   [&] { return ShownAt(kPanel, firstRow + "/Claimed") && !ShownAt(kPanel, firstRow + "/Claim"); }});
  // Chosen again, the claimed day's row comes after the days still to claim.
  steps.push_back({"the login days again", [&] { return press(kPanel, login); }});
  steps.push_back({"the claimed day moved last", [&] {
                     const auto names = ChildNames(kPanel, "RowsView/Scroll/Rows");
                     return names.size() == 7 && names.back() == "OneHuoDongSystemInfo0140100001201" &&
                            ShownAt(kPanel, "RowsView/Scroll/Rows/" + names.back() + "/Claimed");
                   }});
  // The login kind's flag is down; the bar's dot stays exactly while another kind's flag is up.
  steps.push_back({"the bar's dot follows the flags",
                   [&] { return !TypeFlag(12) && ShownAt(kBar, "ActivityDot") == AnyTypeFlag(); }});
  // The band under the title: full height over a rows kind, narrower over the packs' pages.
  auto bandIs = [](float height, float y) {
    // The band's object is named by the picture it loads: the holder's only child.
    auto* holder = Child(kPanel, "BandHolder");
    auto* band = holder && holder->childCount() == 1 ? holder->children()[0] : nullptr;
    return band && band->localScale().x == 604 && band->localScale().y == height && band->localPosition().y == y;
  };
  steps.push_back({"the band over the rows", [&] { return bandIs(74, 4); }});
  // The growth fund not bought: its offer stands where the rows would.
  steps.push_back(
      {"the growth fund", [&] { return press(kPanel, "TabScroll/Tabs/OneHuoDongSystemTitle070007/Plate"); }});
  steps.push_back({"its offer, not its rows", roadtest::OnStack([&] {
                     return ShownAt(kPanel, "FundOfferView") && !ShownAt(kPanel, "RowsView");
                   })});
  // Bought through the host: the stack marks it bought and the page turns to its rows.
  steps.push_back({"buy the fund", [&] { return press(kPanel, "FundOfferView/Buy"); }});
  steps.push_back({"the stack records the fund", roadtest::OnStack([&] {
                     const Value a = stack().world->Record(1, devstack::kind::Account).value();
                     return EntryOf(a, "values", "39") == 1;
                   })});
  steps.push_back({"its rows instead", roadtest::OnStack([&] {
                     return !ShownAt(kPanel, "FundOfferView") && ShownAt(kPanel, "RowsView");
                   })});
  steps.push_back({"the VIP packs", [&] { return press(kPanel, "TabScroll/Tabs/OneHuoDongSystemTitle050005/Plate"); }});
  steps.push_back({"the narrow band", [&] { return ShownAt(kPanel, "VipPacksView") && bandIs(56, 16); }});
  // Today's recharge: nothing charged yet, its button goes to the recharge panel.
  steps.push_back(
      {"today's recharge", [&] { return press(kPanel, "TabScroll/Tabs/OneHuoDongSystemTitle110035/Plate"); }});
  steps.push_back({"its page", [&] {
                     // Its period once, on the page itself.
                     return ShownAt(kPanel, "TodayChargeView") && !ShownAt(kPanel, "Period") &&
                            roadtest::LabelText(kPanel, "TodayChargeView/Target") == "60";
                   }});
  steps.push_back({"the payment's tip fades", tools.TipsFaded()});
  steps.push_back({"today settles", settle(10)});
  steps.push_back({"the tips fade", TipsFaded});
  steps.push_back({"its period still once", [&] { return !ShownAt(kPanel, "Period"); }});
  steps.push_back({"screenshot today's recharge", [&] { return tools.Shoot("activities-today"); }});
  // The investment plan: a day row each, bought through the host, day 1 claimed at once.
  steps.push_back({"the plan", [&] { return press(kPanel, "TabScroll/Tabs/OneHuoDongSystemTitle120036/Plate"); }});
  steps.push_back({"its seven days", [&] { return ChildNames(kPanel, "InvestView/Rows").size() == 7; }});
  steps.push_back({"plan settles", settle(10)});
  steps.push_back({"the tips fade", TipsFaded});
  steps.push_back({"screenshot the plan", [&] { return tools.Shoot("activities-plan"); }});
  steps.push_back({"buy the plan", [&] { return press(kPanel, "InvestView/Recharge"); }});
  steps.push_back({"the stack records its purchase", [&] {
                     const Value a = stack().world->Record(1, devstack::kind::Account).value();
                     return EntryOf(a, "values", "68") > 0;
                   }});
  // Day 1 opens the first second after the purchase.
  steps.push_back({"a second after the purchase", roadtest::OnStack([&] {
                     const Value a = stack().world->Record(1, devstack::kind::Account).value();
                     return net::DynNetObject::Now() > EntryOf(a, "values", "68");
                   })});
  steps.push_back({"bought settles", settle(20)});
  steps.push_back({"claim day 1", [&] { return press(kPanel, "InvestView/Rows/OneTouZhiJiHuaHuoDong001/Button"); }});
  steps.push_back({"the stack claims day 1 only", [&] {
                     const Value a = stack().world->Record(1, devstack::kind::Account).value();
                     return EntryOf(a, "values", "69") == 2;
                   }});
  // The world has the claim before the client has its answer: the rewards pop-up comes with the answer.
  steps.push_back({"the plan's rewards", roadtest::OnStack([] { return Shown("PanelGetRewardsShow"); })});
  steps.push_back({"close them", [] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
                     return true;
                   }});
  // The plan's charge counts toward the cumulative recharge: its reached tiers taken all at once.
  steps.push_back(
      {"the cumulative recharge", [&] { return press(kPanel, "TabScroll/Tabs/OneHuoDongSystemTitle020001/Plate"); }});
  steps.push_back({"its claim-all", roadtest::OnStack([&] { return ShownAt(kPanel, "ClaimAll"); })});
  steps.push_back({"claim-all settles", settle(10)});
  steps.push_back({"claim them all", [&] { return press(kPanel, "ClaimAll"); }});
  steps.push_back({"the stack sets the reached tiers' bits",
                   roadtest::OnStack([&] { return (EntryOf(activity(), "activityProgress1", "2") & 6) == 6; })});
  steps.push_back({"their rewards, the button gone",
                   roadtest::OnStack([&] { return Shown("PanelGetRewardsShow") && !ShownAt(kPanel, "ClaimAll"); })});
  steps.push_back({"close the rewards", [] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
                     return true;
                   }});
  // Today's recharge after the charge: reached, claimed once.
  steps.push_back(
      {"today's recharge again", [&] { return press(kPanel, "TabScroll/Tabs/OneHuoDongSystemTitle110035/Plate"); }});
  steps.push_back({"reached settles", settle(10)});
  steps.push_back({"claim today's", [&] { return press(kPanel, "TodayChargeView/Button"); }});
  steps.push_back({"the stack claims today's", roadtest::OnStack([&] {
                     const Value a = stack().world->Record(1, devstack::kind::Account).value();
                     return EntryOf(a, "chargeToday", "101") == 2;
                   })});
  steps.push_back({"today's rewards", roadtest::OnStack([] { return Shown("PanelGetRewardsShow"); })});
  steps.push_back({"close today's", [] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
                     return true;
                   }});
  steps.push_back({"the event", [&] { return press(kPanel, "TabScroll/Tabs/OneHuoDongSystemTitle090013/Plate"); }});
  steps.push_back({"its view", [&] { return ShownAt(kPanel, "EventView") && !ShownAt(kPanel, "RowsView"); }});
  // The view's title is the activity's period, as the panel's period line begins.
  steps.push_back({"titled by its period", roadtest::OnStack([&] {
                     const std::string title = roadtest::LabelText(kPanel, "EventView/EventTitle");
                     return !title.empty() && title.find('-') != std::string::npos &&
                            roadtest::LabelText(kPanel, "Period").rfind(title, 0) == 0;
                   })});
  steps.push_back({"event settles", settle(10)});
  steps.push_back({"the tips fade", TipsFaded});
  steps.push_back({"screenshot the event", [&] { return tools.Shoot("activities-event"); }});
  steps.push_back({"go", [&] { return press(kPanel, "EventView/Go"); }});
  // The chapters open on the stack's answer: waited for in real time, as a slow build may take a while.
  steps.push_back(
      {"the chapters instead", roadtest::OnStack([&] { return Shown("PanelCampaignChapters") && !Shown(kPanel); })});
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  roadtest::ExpectRoadFinished(status, player, log, tools,
                               {"PanelHuoDongSystem", "OneHuoDongTab", "OneHuoDongSystemInfo", "OneEventGotoRow"});
}

}  // namespace
