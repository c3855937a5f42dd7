// From login through the new-server events' commands against the local stack on loopback, headless and
// in-process, on the stack's manual clock: the client's own senders claim a seven-day task, the diamond rebate, a
// retention day and a board entry, and the daily login's list claims day 1 and, the clock's next day, day 2; the
// stack decides each from its records, and the world and the client's answer are checked after each.
#include "devstack/Accounts.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/rules/EventRules.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/QoUIManager.h"

namespace {

using core::Value;
using roadtest::Player;
using roadtest::Shown;
using roadtest::Step;
namespace ev = game::rules::event;

constexpr std::string_view kDayLogin = "PanelDayLoginList";

// The fixture keeps a pointer to the clock it hands to the stack, so a step can move the stack's
// day while the run is going on.
struct EventsRoadTest : roadtest::RoadFixture {
  std::string ShotsFolder() const override { return "events"; }
  void Arrange(devstack::LocalStackOptions& options) override { options.clock = clock_; }
  // The start is 08:00 UTC, so the steps that add 86400 seconds land at the same hour of the
  // following day, far from midnight on both sides.
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(1'800'000'000));
};

// The sprite name on a day row's plate, which tells its look. A missing row, plate or sprite gives
// an empty text, which equals none of the expected names, so a step asking too early is simply not
// done yet.
std::string PlateOf(std::string_view row) {
  auto* plate = roadtest::Child(kDayLogin, "Days/" + std::string(row) + "/Plate");
  auto* sprite = plate ? plate->GetComponent<engine::ui::UISprite>() : nullptr;
  return sprite ? sprite->spriteName() : std::string();
}
// A missing object counts as 0 children, the same as an empty one. A check for 0 therefore stands
// beside another check that proves the row is there.
size_t Children(std::string_view panel, std::string_view path) {
  auto* object = roadtest::Child(panel, path);
  return object ? object->children().size() : 0;
}

// Reads one number out of a map inside a record, such as entry "3" of "progress". A record that is
// no map, or one without the named map, gives 0, so progress not yet written reads as none.
int EntryOf(const Value& record, std::string_view map, std::string_view entry) {
  const Value* m = record.IsMap() ? record.AsMap().Get(map) : nullptr;
  return m ? roadtest::IntOf(*m, entry) : 0;
}
// A missing or mistyped list comes back empty. An element that is no integer becomes -1 instead of
// being dropped, so the length stays true and the comparison with an expected list fails.
std::vector<int> Ints(const Value& record, std::string_view name) {
  std::vector<int> out;
  const Value* list = record.IsMap() ? record.AsMap().Get(name) : nullptr;
  if (list && list->IsList())
    for (const Value& v : list->AsList()) out.push_back(static_cast<int>(v.ToInt64().value_or(-1)));
  return out;
}
constexpr int32_t kServerOpenClaimFunc = 4025, kRebateClaimFunc = 4026;  // the commands the stack refuses below
// Goes through the hook the home screens use for their commands. While the hook is not set nothing
// is sent and nothing is reported; the step that waits for the effect is then the one that does
// not finish.
void Send(std::string_view op, std::vector<Value> args = {}) {
  if (auto& call = game::home::HomeServices::Instance().callNetwork) call(op, std::move(args));
}
// A sender pressed once: the step that sends is done at once, the next one waits for the world.
std::function<bool()> Sends(std::string_view op, std::vector<Value> args = {}) {
  // The name is copied into a string because the step runs long after this call has returned, when
  // the viewed text might be gone. The arguments are held by value for the same reason and copied
  // again at each send.
  return [op = std::string(op), args = std::move(args)] {
    Send(op, args);
    return true;
  };
}
// Serves as a step of its own: false until the rewards panel is up, then it closes the panel and
// is done. It thus proves that the rewards were shown and clears them away before the next press.
bool CloseRewards() {
  if (!Shown("PanelGetRewardsShow")) return false;
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
  return true;
}

// The steps are only listed here and run later by the player, in order. Their lambdas refer to
// this function's locals, so tools, activity, account and the answer counter have to stay alive
// until the run returns.
TEST_F(EventsRoadTest, TheEventsCommandsThroughTheStack) {
  roadtest::RoadRun run;
  run.frames = 30 * 1200;
  run.timeoutSeconds = 300;
  roadtest::RoadTools tools(run, shots_);
  // Both helpers read the stack's record anew at each call. A value kept from the time the steps
  // were listed would never show what the commands changed.
  auto activity = [&] { return stack().world->Record(1, devstack::kind::HuoDong).value(); };
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  steps.push_back({"the stack lists the opening's tasks", [&] {
                     return Ints(activity(), "openingTasks") == std::vector<int>{101, 102, 103, 104, 105};
                   }});
  // Asks only that the client's own record holds the list; its contents were compared on the
  // stack's side in the step before. Until the client has the record the pointer is null and the
  // step waits.
  steps.push_back({"the client has them too", roadtest::OnStack([] {
                     auto* record =
                         net::AsRecord(app::QoMain::gGlobal().GetObject(game::protocol::store::HuoDongRecord, Value()));
                     return record && record->GetObject("openingTasks", Value()).IsList();
                   })});
  // Day 1's login-day task of the seven days: the stack counts the first login day.
  steps.push_back({"claim the seven-day login task", Sends("SendServerOpenRewardClaim", {Value(3000), Value(11)})});
  // The whole word is compared with 1, not just one bit, so a claim that also marked another task
  // in the same word would not pass.
  steps.push_back({"the stack sets its bit", roadtest::OnStack([&] {
                     return EntryOf(activity(), "progress", std::to_string(ev::SevenDayClaimedWord(11, 0))) == 1;
                   })});
  steps.push_back({"its rewards", roadtest::OnStack(CloseRewards)});
  // The rebate's first tier: the starting 100 diamonds pay it, the stack draws the amount back.
  steps.push_back({"the rebate", Sends("SendDiamondRebateClaim")});
  // Two things have to hold together: the tier is used, and the free diamonds are back at 100 or
  // more. The tier cost the starting 100, so a balance below that would mean the draw returned
  // less than was paid.
  steps.push_back({"the stack used tier 1", roadtest::OnStack([&] {
                     return EntryOf(activity(), "progress", "3") == 1 &&
                            roadtest::IntOf(account(), "gmoneyFree") >= 100;
                   })});
  // A refused command leaves the world as it was, so the world cannot show that the stack has
  // dealt with it. The counter is marked right before the send and the next step waits for the
  // answer; without it the check for tier 1 would pass before the request had even arrived.
  roadtest::AnswerCount rebates(*stack().game, kRebateClaimFunc);
  steps.push_back({"a second rebate the VIP level refuses", [&] {
                     rebates.Mark();
                     return Sends("SendDiamondRebateClaim")();
                   }});
  steps.push_back({"the stack answers it", rebates.Answered()});
  steps.push_back(
      {"the world keeps tier 1", roadtest::OnStack([&] { return EntryOf(activity(), "progress", "3") == 1; })});
  // The daily login's list: a row a day, day 1 to claim today; a press claims it, day 2 waits for the next day.
  steps.push_back({"the daily login", [] {
                     return ui::QoScirptBehaviour::ShowHotUpdatePanel(kDayLogin, ui::MainLayer(),
                                                                      engine::Vector3{0, 0, -400}) != nullptr;
                   }});
  steps.push_back({"a row a day", [] { return Children(kDayLogin, "Days") == 14; }});
  // Row names carry 1000 plus the day, so OneDayLogin1002 is day 2. The plate tells the look:
  // tuceng7 for the day to claim, row_bg for a day left alone, tuceng4 for a claimed one and
  // tuceng8 for an open second claim. The day to claim also carries one effect.
  steps.push_back({"day 1 to claim today", [] {
                     return PlateOf("OneDayLogin1001") == "tuceng7" && PlateOf("OneDayLogin1002") == "row_bg" &&
                            Children(kDayLogin, "Days/OneDayLogin1001/EffectHolder") == 1;
                   }});
  steps.push_back({"the list settles", tools.Settle(10)});
  steps.push_back({"screenshot the daily login", [&] { return tools.Shoot("daylogin"); }});
  steps.push_back({"press day 1", [&] { return tools.PressAt(kDayLogin, "Days/OneDayLogin1001"); }});
  // The list has one element per recorded day, and its value is how often that day was claimed:
  // {1} after day 1, {1, 1} after day 2, and {1, 2} once day 2's second claim is paid.
  steps.push_back({"the stack records it",
                   roadtest::OnStack([&] { return Ints(account(), "dayLoginList") == std::vector<int>{1}; })});
  steps.push_back({"the day's rewards", roadtest::OnStack(CloseRewards)});
  // The claimed look is a changed plate, a visible mark and no effect. The empty effect holder
  // would prove little by itself, since a missing row also counts 0 children.
  steps.push_back({"day 1 claimed, day 2 not today", roadtest::OnStack([] {
                     return PlateOf("OneDayLogin1001") == "tuceng4" &&
                            roadtest::ObjectShown(kDayLogin, "Days/OneDayLogin1001/Claimed") &&
                            Children(kDayLogin, "Days/OneDayLogin1001/EffectHolder") == 0;
                   })});
  // Today's claim is used up, so this press has to do nothing. There is no answer to wait for in
  // that case; the list is given time to settle and the record is then compared with the single
  // day it had.
  steps.push_back({"press day 2 the same day", [&] { return tools.PressAt(kDayLogin, "Days/OneDayLogin1002"); }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"the stack keeps one day", [&] { return Ints(account(), "dayLoginList") == std::vector<int>{1}; }});
  steps.push_back({"screenshot day 1 claimed", [&] { return tools.Shoot("daylogin-claimed"); }});
  // Moves the stack's clock on by one day and then sends a rank request, so that the stack has
  // something to answer on the new day. Day 2 is not pressed until the client has seen the change.
  steps.push_back({"the next day", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(1'800'000'000 + 86400));
                     Send("SendOpeningRankRequest", {Value(2)});
                     return true;
                   }});
  // While this flag is set the client treats today's claim as used, and a press on day 2 would do
  // nothing, as it did above. The step therefore waits for the client's copy of the account, not
  // for the stack's.
  steps.push_back({"the day's flag clears", roadtest::OnStack([] {
                     auto* a = roadtest::ClientAccount();
                     return a && !a->GetFlagInWords("Mask", ev::kDayLoginTodayBit, true);
                   })});
  steps.push_back({"press day 2", [&] { return tools.PressAt(kDayLogin, "Days/OneDayLogin1002"); }});
  // A second element is added and day 1 keeps its 1, so the press was booked as a new day and not
  // as another claim of the first.
  steps.push_back({"the stack records day 2", roadtest::OnStack([&] {
                     return Ints(account(), "dayLoginList") == std::vector<int>{1, 1};
                   })});
  steps.push_back({"day 2's rewards", roadtest::OnStack(CloseRewards)});
  // Day 2's second claim wants VIP 2: below it the row looks claimed and its box leads to the charge shop.
  steps.push_back({"day 2 claimed once", [] {
                     return PlateOf("OneDayLogin1002") == "tuceng4" &&
                            !roadtest::ObjectShown(kDayLogin, "Days/OneDayLogin1002/VipMark");
                   }});
  // The day is claimed once and the VIP level is too low, so this press opens a box instead of
  // sending a claim.
  steps.push_back({"press day 2 again", [&] { return tools.PressAt(kDayLogin, "Days/OneDayLogin1002"); }});
  steps.push_back({"the VIP box", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"the box settles", tools.Settle(10)});
  // The box is looked up when the step runs, because it does not exist yet while the steps are
  // being listed.
  steps.push_back({"go and charge", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "box OK");
                   }});
  // The box's OK has two effects, and both are awaited: the shop opens and the day list goes away.
  steps.push_back({"the charge shop, the list closed", [] { return Shown("PanelChargeShop") && !Shown(kDayLogin); }});
  steps.push_back({"the shop settles", tools.Settle(10)});
  steps.push_back({"close the shop", [&] { return tools.PressAt("PanelChargeShop", "CloseButton"); }});
  // Closing the shop has to bring the city back, not just remove the panel, so the main layer must
  // be active in the hierarchy. A missing manager or layer counts as not there yet.
  steps.push_back({"the city again", [] {
                     auto* city = ui::QoUIManager::instance.Get()
                                      ? ui::QoUIManager::instance->Layer(ui::QoUIManager::PanelType::Main)
                                      : nullptr;
                     return !Shown("PanelChargeShop") && city && city->activeInHierarchy();
                   }});
  // The way through the box and the shop must not book anything: {1, 2} here would mean that the
  // second claim was paid without the VIP level.
  steps.push_back({"the stack kept day 2's one claim", [&] {
                     return Ints(account(), "dayLoginList") == std::vector<int>{1, 1};
                   }});
  steps.push_back({"the retention's first login day", Sends("RequestRetentionLoginDay", {Value(1)})});
  // The value 2 is bit 1, the same number as the day sent, so the claimed bits start at bit 1 for
  // day 1 and bit 0 stays clear.
  steps.push_back({"the stack sets its bit", roadtest::OnStack([&] {
                     return EntryOf(account(), ev::retentionProgress, std::to_string(ev::kLoginClaimed)) == 2;
                   })});
  steps.push_back({"the retention's rewards", roadtest::OnStack(CloseRewards)});
  steps.push_back({"the board game", Sends("SendLuckyDogRequest")});
  steps.push_back({"settles", tools.Settle(10)});
  // These checks report through the tools and the step is done either way, so a wrong value is
  // noted at once instead of holding the run until its time is up.
  steps.push_back({"the world after", [&] {
                     tools.Check(Ints(account(), "dayLoginList") == std::vector<int>{1, 1}, "two login days");
                     tools.Check(EntryOf(activity(), "progress", "3") == 1, "one rebate tier");
                     return true;
                   }});
  Player player(std::move(steps));

  // The capture has to be in place before the run and live until the final check, which reads the
  // lines logged in between.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  roadtest::ExpectRoadFinished(status, player, log, tools, {kDayLogin, "PanelDayLogin"});
}

// A VIP 2 player: day 2's reward, claimed once the next day, offers its VIP second claim, which the stack pays.
struct VipEventsRoadTest : EventsRoadTest {
  // The base goes first so that the manual clock stays in the options; the starter account then
  // gets VIP 2, exactly the level day 2's second claim asks for.
  void Arrange(devstack::LocalStackOptions& options) override {
    EventsRoadTest::Arrange(options);
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"vip":2})");
  }
};

TEST_F(VipEventsRoadTest, TheDailyLoginsVipSecondClaim) {
  roadtest::RoadRun run;
  run.frames = 30 * 600;
  run.timeoutSeconds = 200;
  roadtest::RoadTools tools(run, shots_);
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };
  // One step for the record and its rewards. The record is compared first, so a rewards panel is
  // closed only once the expected days are there. The days are captured by value because the
  // parameter is gone by the time the step runs.
  auto claimed = [&](std::vector<int> days) {
    return roadtest::OnStack([&, days] { return Ints(account(), "dayLoginList") == days && CloseRewards(); });
  };

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  // Opens the list by a press on the activity bar, where the test above shows the panel directly,
  // so the entry itself is covered as well.
  steps.push_back({"the daily login entry", [&] { return tools.PressAt("ActivityBarPanel", "DayLogin"); }});
  steps.push_back({"its days", [] { return Children(kDayLogin, "Days") == 14; }});
  steps.push_back({"the list settles", tools.Settle(10)});
  steps.push_back({"press day 1", [&] { return tools.PressAt(kDayLogin, "Days/OneDayLogin1001"); }});
  steps.push_back({"the stack records day 1", claimed({1})});
  steps.push_back({"the next day", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(1'800'000'000 + 86400));
                     Send("SendOpeningRankRequest", {Value(2)});
                     return true;
                   }});
  steps.push_back({"the day's flag clears", roadtest::OnStack([] {
                     auto* a = roadtest::ClientAccount();
                     return a && !a->GetFlagInWords("Mask", ev::kDayLoginTodayBit, true);
                   })});
  steps.push_back({"press day 2", [&] { return tools.PressAt(kDayLogin, "Days/OneDayLogin1002"); }});
  steps.push_back({"the stack records day 2 once", claimed({1, 1})});
  // Day 2 was claimed today and still offers more: the used-up daily claim does not block a second
  // claim once the VIP level is reached. Day 1 keeps the claimed plate for the same player.
  steps.push_back({"day 2 offers its second claim", roadtest::OnStack([] {
                     return PlateOf("OneDayLogin1002") == "tuceng8" &&
                            roadtest::ObjectShown(kDayLogin, "Days/OneDayLogin1002/VipMark") &&
                            PlateOf("OneDayLogin1001") == "tuceng4";
                   })});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the VIP second claim", [&] { return tools.Shoot("daylogin-vip"); }});
  steps.push_back({"press day 2 again", [&] { return tools.PressAt(kDayLogin, "Days/OneDayLogin1002"); }});
  // The second claim raises day 2's own number from 1 to 2 and adds no third element, so it does
  // not count as another login day.
  steps.push_back({"the stack pays the second claim", claimed({1, 2})});
  steps.push_back({"day 2 claimed in full", roadtest::OnStack([] {
                     return PlateOf("OneDayLogin1002") == "tuceng4" &&
                            !roadtest::ObjectShown(kDayLogin, "Days/OneDayLogin1002/VipMark") &&
                            roadtest::ObjectShown(kDayLogin, "Days/OneDayLogin1002/Claimed");
                   })});
  // The second claim must not open the following day either. Day 3 is pressed on day 2's date, and
  // after settling the list must still be {1, 2}.
  steps.push_back({"press day 3 the same day", [&] { return tools.PressAt(kDayLogin, "Days/OneDayLogin1003"); }});
  steps.push_back({"settles", tools.Settle(20)});
  steps.push_back({"the world after: two days, the second twice", [&] {
                     return Ints(account(), "dayLoginList") == std::vector<int>{1, 2};
                   }});
  steps.push_back({"close the list", [&] { return tools.PressAt(kDayLogin, "Close"); }});
  steps.push_back({"closed", [] { return !Shown(kDayLogin); }});
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  roadtest::ExpectRoadFinished(status, player, log, tools, {kDayLogin, "PanelDayLogin"});
}

// The server-opening event opened from the city: a tab per offered type with the daily gift first, the rank tab
// asking the stack for the player's rank and showing it, and each tab's content view.
TEST_F(EventsRoadTest, TheServerOpeningPanelThroughTheStack) {
  constexpr std::string_view kPanel = "PanelServerOpenEvent";
  roadtest::RoadRun run;
  run.frames = 30 * 600;
  run.timeoutSeconds = 200;
  roadtest::RoadTools tools(run, shots_);
  auto activity = [&] { return stack().world->Record(1, devstack::kind::HuoDong).value(); };
  // A tab's row is named by its type number, and the Selected child under it shows whether the tab
  // is the current one.
  auto tab = [](int type) { return "TabView/Tabs/OneServerOpenTab" + std::to_string(type); };
  auto tabOn = [&](int type) { return roadtest::ObjectShown(kPanel, tab(type) + "/Selected"); };

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  steps.push_back({"open the event", Sends("OpenServerOpenEvent")});
  // At least eight rows are asked for, not exactly eight, because level group tabs may follow the
  // eight types. The panel opens on type 7 although type 2 is offered too, and with the gift page
  // in place of the task view.
  steps.push_back({"a tab per offered type, the daily gift selected", [&] {
                     if (!Shown(kPanel) || Children(kPanel, "TabView/Tabs") < 8) return false;
                     for (int type = 1; type <= 8; ++type)
                       if (!roadtest::Child(kPanel, tab(type))) return false;
                     return tabOn(7) && !tabOn(2) && roadtest::ObjectShown(kPanel, "DailyGiftPage") &&
                            !roadtest::ObjectShown(kPanel, "TaskHolder/TaskView");
                   }});
  // The tab rows in the order the event collects its types: 7, 6, 8, 2, then 1, 3, 4, 5; level groups after.
  steps.push_back({"the tabs in their order", [&] {
                     auto* tabs = roadtest::Child(kPanel, "TabView/Tabs");
                     std::vector<std::string> names;
                     for (auto* row : tabs->children()) names.push_back(row->name());
                     std::vector<std::string> types;
                     for (int type : {7, 6, 8, 2, 1, 3, 4, 5})
                       types.push_back("OneServerOpenTab" + std::to_string(type));
                     // The size check comes first for two reasons: it keeps begin() + 8 within the
                     // list, and by asking for more than eight names it makes sure there is a
                     // level group to test, since all_of is true for an empty range.
                     tools.Check(
                         names.size() > types.size() && std::equal(types.begin(), types.end(), names.begin()) &&
                             std::all_of(names.begin() + 8, names.end(),
                                         [](const std::string& n) { return n.starts_with("OneServerOpenTab9"); }),
                         "tab order");
                     return true;
                   }});
  // The charge event: its rows lead to the charge shop until the player reaches them.
  steps.push_back({"press the charge event", [&] { return tools.PressAt(kPanel, tab(6) + "/Plate"); }});
  // Reward rows are named by 100000 plus the entry's id, so 100601 is entry 601 of type 6. A
  // claimed entry moves to 200000 plus its id, as 503 does further down.
  const std::string chargeRow = "TaskHolder/TaskView/Tasks/OneKaiFuReward100601";
  // A charge entry not yet reached shows its button, which leads to the shop. A task not yet
  // reached shows the stamp and no button, as the tasks tab does below.
  steps.push_back({"its rows with the shop's button", [&] {
                     return tabOn(6) && !tabOn(7) && Children(kPanel, "TaskHolder/TaskView/Tasks") == 3 &&
                            roadtest::ObjectShown(kPanel, chargeRow + "/Button") &&
                            !roadtest::ObjectShown(kPanel, chargeRow + "/Stamp") &&
                            !roadtest::LabelText(kPanel, chargeRow + "/Progress").empty();
                   }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the charge event", [&] { return tools.Shoot("serveropen-charge"); }});
  steps.push_back({"press its button", [&] { return tools.PressAt(kPanel, chargeRow + "/Button"); }});
  steps.push_back({"the charge shop", [] { return Shown("PanelChargeShop"); }});
  steps.push_back({"close the shop", [] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelChargeShop", false);
                     return !Shown("PanelChargeShop");
                   }});
  // The power ranking: the stack's 4029 for type 3 selects its tab and sets the rank.
  steps.push_back({"press the power ranking", [&] { return tools.PressAt(kPanel, tab(3) + "/Plate"); }});
  // A rank that is neither empty nor "0" shows that the stack's answer has reached the panel. The
  // rank part has to match the type as well: the power part for type 3, the level part for type 2.
  steps.push_back({"its rank from the stack", roadtest::OnStack([&] {
                     const std::string rank = roadtest::LabelText(kPanel, "RankPart/MyRank");
                     return tabOn(3) && !tabOn(6) && roadtest::ObjectShown(kPanel, "PowerRankPart") &&
                            !roadtest::ObjectShown(kPanel, "LevelRankPart") && !rank.empty() && rank != "0" &&
                            Children(kPanel, "RankHolder/RankView/Ranks") == 5 &&
                            roadtest::Child(kPanel, "RankHolder/RankView/Ranks/OneKaiFuRank301");
                   })});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the power ranking", [&] { return tools.Shoot("serveropen-power-rank"); }});
  steps.push_back({"press the level ranking", [&] { return tools.PressAt(kPanel, tab(2) + "/Plate"); }});
  // The rank label could still hold the power ranking's number from before, so it proves nothing
  // alone; the selected tab and the swapped rank parts are checked together with it.
  steps.push_back({"its rank from the stack", roadtest::OnStack([&] {
                     const std::string rank = roadtest::LabelText(kPanel, "RankPart/MyRank");
                     return tabOn(2) && !tabOn(3) && roadtest::ObjectShown(kPanel, "RankHolder/RankView") &&
                            roadtest::ObjectShown(kPanel, "LevelRankPart") &&
                            !roadtest::ObjectShown(kPanel, "PowerRankPart") && !rank.empty() && rank != "0";
                   })});
  // A row for a single place shows a medal and hides the rank text, while a row for several places
  // spells out its range: 201 has the medal, 204 reads "4-10".
  steps.push_back({"the rank reward rows", [&] {
                     const std::string rows = "RankHolder/RankView/Ranks/";
                     return Children(kPanel, "RankHolder/RankView/Ranks") == 5 &&
                            roadtest::ObjectShown(kPanel, rows + "OneKaiFuRank201/Medal") &&
                            !roadtest::ObjectShown(kPanel, rows + "OneKaiFuRank201/RankHolder") &&
                            roadtest::LabelText(kPanel, rows + "OneKaiFuRank204/RankHolder/Rank") == "4-10";
                   }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the ranking tab", [&] { return tools.Shoot("serveropen-rank"); }});
  steps.push_back({"press the tasks", [&] { return tools.PressAt(kPanel, tab(1) + "/Plate"); }});
  // The expected label is built from the stack's own record, so the row must show what the stack
  // counted: an entry of 1 has to read "1/5".
  steps.push_back({"the task rows by the stack's progress", [&] {
                     const std::string row = "TaskHolder/TaskView/Tasks/OneKaiFuReward100101";
                     const std::string progress = roadtest::LabelText(kPanel, row + "/Progress");
                     return Children(kPanel, "TaskHolder/TaskView/Tasks") == 5 &&
                            roadtest::ObjectShown(kPanel, row + "/Stamp") &&
                            !roadtest::ObjectShown(kPanel, row + "/Button") &&
                            progress == std::to_string(EntryOf(activity(), "progress", "1")) + "/5";
                   }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the tasks tab", [&] { return tools.Shoot("serveropen-tasks"); }});
  steps.push_back({"the task view and its time", [&] {
                     return roadtest::ObjectShown(kPanel, "TaskHolder/TaskView") &&
                            !roadtest::ObjectShown(kPanel, "RankHolder/RankView") &&
                            roadtest::ObjectShown(kPanel, "Info") && !roadtest::LabelText(kPanel, "TimeLeft").empty();
                   }});
  // The sub-tasks: the second login day, by the clock, reaches the two-day task; a press claims it.
  const std::string subTask = "TaskHolder/TaskView/Tasks/OneKaiFuReward";
  steps.push_back({"press the sub-tasks", [&] { return tools.PressAt(kPanel, tab(5) + "/Plate"); }});
  steps.push_back(
      {"the two-day task not reached", [&] { return roadtest::ObjectShown(kPanel, subTask + "100503/Stamp"); }});
  // The new day makes the second login day. The request is sent for type 5, the sub-tasks, whose
  // rows are open at this moment.
  steps.push_back({"the next day", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(1'800'000'000 + 86400));
                     Send("SendOpeningRankRequest", {Value(5)});
                     return true;
                   }});
  // Entry "5" holds the login days counted and has to reach 2 before the stamp gives way to the
  // button.
  steps.push_back({"the task can be claimed", roadtest::OnStack([&] {
                     return EntryOf(activity(), "progress", "5") >= 2 &&
                            roadtest::ObjectShown(kPanel, subTask + "100503/Button");
                   })});
  steps.push_back({"claim it", [&] { return tools.PressAt(kPanel, subTask + "100503/Button"); }});
  // Entry "6" holds the sub-tasks' claimed bits, and 8 is bit 3. The row is looked up under its
  // new name, 200503, because the claim changed its prefix.
  steps.push_back({"the stack sets its bit and the row its stamp", roadtest::OnStack([&] {
                     return (EntryOf(activity(), "progress", "6") & 8) != 0 &&
                            roadtest::ObjectShown(kPanel, subTask + "200503/Stamp") &&
                            !roadtest::ObjectShown(kPanel, subTask + "200503/Button");
                   })});
  steps.push_back({"its rewards", roadtest::OnStack(CloseRewards)});
  // As with the rebate, the refusal can only be seen by its answer, so the counter is marked just
  // before the same claim is sent again.
  roadtest::AnswerCount claims(*stack().game, kServerOpenClaimFunc);
  steps.push_back({"a second claim the stack refuses", [&] {
                     claims.Mark();
                     return Sends("SendServerOpenRewardClaim", {Value(503), Value(5)})();
                   }});
  steps.push_back({"the stack answers it", claims.Answered()});
  steps.push_back({"settles", tools.Settle(10)});
  // The whole word is compared this time, so no further bit may be set. The settling before it
  // gave a rewards panel time to appear, which makes its absence count.
  steps.push_back({"the world keeps one claim",
                   [&] { return EntryOf(activity(), "progress", "6") == 8 && !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"press the rebate", [&] { return tools.PressAt(kPanel, tab(4) + "/Plate"); }});
  // The rebate has a page of its own: the task view has to go, and so does the info part that the
  // tasks tab showed.
  steps.push_back({"the rebate page alone", [&] {
                     return roadtest::ObjectShown(kPanel, "RebatePage") &&
                            !roadtest::ObjectShown(kPanel, "TaskHolder/TaskView") &&
                            !roadtest::ObjectShown(kPanel, "Info");
                   }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the rebate tab", [&] { return tools.Shoot("serveropen-rebate"); }});
  steps.push_back({"close", [&] { return tools.PressAt(kPanel, "Close"); }});
  steps.push_back({"closed", [&] { return !Shown(kPanel); }});
  steps.push_back({"open it again", Sends("OpenServerOpenEvent")});
  // Closing does not reset the panel: it comes back on type 4, the last tab pressed, and not on
  // type 7, where it first opened. The tabs are also there again, not left empty.
  steps.push_back({"reopened on the tab it had",
                   [&] { return Shown(kPanel) && tabOn(4) && !tabOn(7) && Children(kPanel, "TabView/Tabs") >= 8; }});
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  roadtest::ExpectRoadFinished(status, player, log, tools, {"OneServerOpenTab", "PanelKaiFuReward", "OneKaiFuRankRow"});
}

}  // namespace
