// From login through the new-server events' commands against the local stack on loopback, headless and
// in-process: the client's own senders claim a seven-day task, the diamond rebate, the daily login, a retention
// day and a board entry; the stack decides each from its records, and the world and the client's answer are
// checked after each.
#include "devstack/Accounts.h"
#include "game/home/HomePanels.h"
#include "game/rules/EventRules.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using core::Value;
using roadtest::Player;
using roadtest::Shown;
using roadtest::Step;
namespace ev = game::rules::event;

struct EventsRoadTest : roadtest::RoadFixture {
  std::string ShotsFolder() const override { return "events"; }
};

int EntryOf(const Value& record, std::string_view map, std::string_view entry) {
  const Value* m = record.IsMap() ? record.AsMap().Get(map) : nullptr;
  return m ? roadtest::IntOf(*m, entry) : 0;
}
std::vector<int> Ints(const Value& record, std::string_view name) {
  std::vector<int> out;
  const Value* list = record.IsMap() ? record.AsMap().Get(name) : nullptr;
  if (list && list->IsList())
    for (const Value& v : list->AsList()) out.push_back(static_cast<int>(v.ToInt64().value_or(-1)));
  return out;
}
void Send(std::string_view op, std::vector<Value> args = {}) {
  if (auto& call = game::home::HomeServices::Instance().callNetwork) call(op, std::move(args));
}
// A sender pressed once: the step that sends is done at once, the next one waits for the world.
std::function<bool()> Sends(std::string_view op, std::vector<Value> args = {}) {
  return [op = std::string(op), args = std::move(args)] {
    Send(op, args);
    return true;
  };
}
bool CloseRewards() {
  if (!Shown("PanelGetRewardsShow")) return false;
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
  return true;
}

TEST_F(EventsRoadTest, TheEventsCommandsThroughTheStack) {
  roadtest::RoadRun run;
  roadtest::RoadTools tools(run, shots_);
  auto activity = [&] { return stack().world->Record(1, devstack::kind::HuoDong).value(); };
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  steps.push_back({"the stack lists the opening's tasks", [&] {
                     return Ints(activity(), "openingTasks") == std::vector<int>{101, 102, 103, 104, 105};
                   }});
  steps.push_back({"the client has them too", roadtest::OnStack([] {
                     auto* record =
                         net::AsRecord(app::QoMain::gGlobal().GetObject(game::protocol::store::HuoDongRecord, Value()));
                     return record && record->GetObject("openingTasks", Value()).IsList();
                   })});
  // Day 1's login-day task of the seven days: the stack counts the first login day.
  steps.push_back({"claim the seven-day login task", Sends("SendServerOpenRewardClaim", {Value(3000), Value(11)})});
  steps.push_back({"the stack sets its bit", roadtest::OnStack([&] {
                     return EntryOf(activity(), "progress", std::to_string(ev::SevenDayClaimedWord(11, 0))) == 1;
                   })});
  steps.push_back({"its rewards", roadtest::OnStack(CloseRewards)});
  // The rebate's first tier: the starting 100 diamonds pay it, the stack draws the amount back.
  steps.push_back({"the rebate", Sends("SendDiamondRebateClaim")});
  steps.push_back({"the stack used tier 1", roadtest::OnStack([&] {
                     return EntryOf(activity(), "progress", "3") == 1 &&
                            roadtest::IntOf(account(), "gmoneyFree") >= 100;
                   })});
  steps.push_back({"a second rebate the VIP level refuses", Sends("SendDiamondRebateClaim")});
  steps.push_back(
      {"the world keeps tier 1", roadtest::OnStack([&] { return EntryOf(activity(), "progress", "3") == 1; })});
  steps.push_back({"the daily login's day 1", Sends("RequestDayLoginReward", {Value(1)})});
  steps.push_back({"the stack records it",
                   roadtest::OnStack([&] { return Ints(account(), "dayLoginList") == std::vector<int>{1}; })});
  steps.push_back({"the day's rewards", roadtest::OnStack(CloseRewards)});
  steps.push_back({"day 2 the same day", Sends("RequestDayLoginReward", {Value(2)})});
  steps.push_back({"the client's flag agrees", roadtest::OnStack([] {
                     auto* a = roadtest::ClientAccount();
                     return a && a->GetFlagInWords("Mask", ev::kDayLoginTodayBit, false);
                   })});
  steps.push_back({"the retention's first login day", Sends("RequestRetentionLoginDay", {Value(1)})});
  steps.push_back({"the stack sets its bit", roadtest::OnStack([&] {
                     return EntryOf(account(), ev::retentionProgress, std::to_string(ev::kLoginClaimed)) == 2;
                   })});
  steps.push_back({"the retention's rewards", roadtest::OnStack(CloseRewards)});
  steps.push_back({"the board game", Sends("SendLuckyDogRequest")});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"the world after", [&] {
                     tools.Check(Ints(account(), "dayLoginList") == std::vector<int>{1}, "one login day");
                     tools.Check(EntryOf(activity(), "progress", "3") == 1, "one rebate tier");
                     return true;
                   }});
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  roadtest::ExpectRoadFinished(status, player, log, tools, {});
}

}  // namespace
