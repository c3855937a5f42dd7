// The weekly calendar from the activity bar against the local stack on loopback, by the stack's manual clock: the
// server's first day (the fixed order, the bidding of tomorrow), its second day on a Monday (the bidding's day tag),
// and its third day, a Tuesday evening, when the player picks the running hunt and joins it by the go button; and
// the target race from the bar: the own block, the first place and the race calendar with its fourteen races.
#include "devstack/GameWorld.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using core::Value;
using roadtest::Shown;
using roadtest::Step;

constexpr std::string_view kPanel = "PanelWeeklyEvents", kRace = "PanelDaBiao", kDays = "PanelServerOpenDayList";
// Sunday 2027-01-10 10:00 in the game's zone (UTC+8): the server opens.
constexpr int64_t kSunday = 1'799'546'400;
// In seconds. Since kSunday is at 10:00, adding whole days lands on 10:00 of a later day, and the
// steps add or subtract hours from there.
constexpr int64_t kDay = 86400;

// The stack runs on a clock that the test holds, so the server's day and weekday change when a
// step moves it and not with the real time the run takes.
struct WeeklyEventsRoadTest : roadtest::RoadFixture {
  std::string ShotsFolder() const override { return "weekly-events"; }
  void Arrange(devstack::LocalStackOptions& options) override {
    options.clock = clock_;
    // The server with the hunt's feature on beside the standard ones.
    options.starter.serverMembers = net::JsonCodec::Decode(R"({"switchBits":276325840})");
  }
  // Shared with the stack's options, so a step can move the time while the stack is running on it.
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kSunday));
};

// A missing object or sprite gives an empty name, so a step that asks too early is simply not
// fulfilled yet and does not fail on a null.
std::string SpriteOf(std::string_view panel, std::string_view path) {
  auto* object = roadtest::Child(panel, path);
  auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
  return sprite ? sprite->spriteName() : std::string();
}
// Gives 0 for a missing object, which keeps count conditions false while a panel is still being
// built.
size_t Children(std::string_view panel, std::string_view path) {
  auto* object = roadtest::Child(panel, path);
  return object ? object->children().size() : 0;
}
// Rows are named after their activity's number, so the first child's name tells which activity
// leads the list. It is empty while there are no rows.
std::string FirstRow() {
  auto* rows = roadtest::Child(kPanel, "RowView/Rows");
  return rows && !rows->children().empty() ? rows->children().front()->name() : std::string();
}
// Expected texts come from the store the panels read, so the steps check which message is shown
// and do not depend on its wording.
std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
// Calls the client's own network hook, as the panels' requests do. While no hook is set it does
// nothing.
void Send(std::string_view op, std::vector<Value> args = {}) {
  if (auto& call = game::home::HomeServices::Instance().callNetwork) call(op, std::move(args));
}
// Reads the client's copy of the server record, not the stack's. A missing record or field gives
// 0, which none of the expected times match, so the step waits until the stack's update has
// arrived.
int64_t ClientServerInt(std::string_view field) {
  auto* r = net::AsRecord(ui::GlobalStore().GetObject(game::protocol::store::GlobalRecord, Value()));
  return r ? r->GetInt(field, 0) : 0;
}

// The whole route is a list of steps built first and played at the end. A step returns true when
// it is done, so most of them are conditions that become true after some frames. The order
// matters: the clock moves from Sunday to Monday to Tuesday, and the race at the end depends on
// the server being in its third day.
TEST_F(WeeklyEventsRoadTest, TheCalendarByTheClockAndTheRaceFromTheBar) {
  roadtest::RoadRun run;
  run.frames = 30 * 600;
  run.timeoutSeconds = 240;
  roadtest::RoadTools tools(run, shots_);
  // The clock moved on, and any command for the stack to keep the server record by it.
  auto moveTo = [&](int64_t unixSeconds) {
    // The time is captured by value, because the step runs long after moveTo has returned.
    return [this, unixSeconds] {
      // The clock is set before the command is sent, so that the stack handles the command at the
      // new time and brings the server record up to it.
      clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(unixSeconds));
      Send("SendOpeningRankRequest", {Value(2)});
      return true;
    };
  };
  // The hunt is activity 2. The step that presses its row refers to this string, so it has to live
  // until the run is over.
  const std::string hunt = "RowView/Rows/OneWeekHuoDongDay2";

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  steps.push_back({"screenshot the city's entries", [&] { return tools.Shoot("weekly-city-entries"); }});
  // The first day: the fixed week from the bidding, which is tomorrow's.
  steps.push_back({"the calendar's entry", [&] { return tools.PressAt("ActivityBarPanel", "Weekly"); }});
  // Activity 4, the bidding, leads the fixed week and is held on the second day. On the first day
  // both the calendar's own tag and the row's tag therefore say tomorrow, and the row is marked as
  // the current one.
  steps.push_back({"day 1: seven rows from the bidding, tomorrow's", [&] {
                     return Shown(kPanel) && Children(kPanel, "RowView/Rows") == 7 &&
                            FirstRow() == "OneWeekHuoDongDay4" && SpriteOf(kPanel, "DayTag") == "tomorrow" &&
                            roadtest::LabelText(kPanel, "CurrentName") == Msg("MSG_MAIN_WEEKHUODONG4") &&
                            roadtest::ObjectShown(kPanel, "RowView/Rows/OneWeekHuoDongDay4/DayTag") &&
                            SpriteOf(kPanel, "RowView/Rows/OneWeekHuoDongDay4/DayTag") == "tomorrowTag" &&
                            roadtest::ObjectShown(kPanel, "RowView/Rows/OneWeekHuoDongDay4/Current");
                   }});
  // The bidding has no block of ranking rewards, so its title appears with the block hidden; the
  // world boss and the hunt below show the block.
  steps.push_back({"the bidding's details, without the detail block", [&] {
                     return roadtest::LabelText(kPanel, "Detail/DetailView/Title") == Msg("MSG_MAIN_WEEKHUODONG4") &&
                            !roadtest::ObjectShown(kPanel, "Detail/DetailView/Block");
                   }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot day 1", [&] { return tools.Shoot("weekly-day1"); }});
  // With no activity running, the go button must neither close the calendar nor open the hunt. The
  // same press on Tuesday does both.
  steps.push_back({"go while nothing runs", [&] { return tools.PressAt(kPanel, "Go"); }});
  steps.push_back({"the calendar stays", [&] { return Shown(kPanel) && !Shown("PanelAllServerHunt"); }});
  steps.push_back({"close it", [&] { return tools.PressAt(kPanel, "Close"); }});
  steps.push_back({"closed", [] { return !Shown(kPanel); }});
  // The second day, a Monday: the bidding's tag says today; the list is still the fixed one.
  steps.push_back({"Monday", moveTo(kSunday + kDay)});
  // Leaves some frames for the stack's answer to the command, so the calendar opens on the new
  // record.
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"open it on Monday", [&] { return tools.PressAt("ActivityBarPanel", "Weekly"); }});
  // Same list as the day before, still seven rows, but both tags turn from tomorrow to today.
  steps.push_back({"day 2: today's tag, the bidding today", [&] {
                     return Shown(kPanel) && Children(kPanel, "RowView/Rows") == 7 &&
                            SpriteOf(kPanel, "DayTag") == "today" &&
                            SpriteOf(kPanel, "RowView/Rows/OneWeekHuoDongDay4/DayTag") == "todayTag" &&
                            roadtest::ObjectShown(kPanel, "RowView/Rows/OneWeekHuoDongDay4/DayTag");
                   }});
  steps.push_back({"pick the world boss", [&] { return tools.PressAt(kPanel, "RowView/Rows/OneWeekHuoDongDay1"); }});
  // The rewards are added one a frame, so the condition asks for at least three and does not wait
  // for an exact count.
  steps.push_back({"its details and ranking rewards one a frame", [&] {
                     return roadtest::LabelText(kPanel, "Detail/DetailView/Title") == Msg("MSG_MAIN_WEEKHUODONG1") &&
                            roadtest::ObjectShown(kPanel, "Detail/DetailView/Block") &&
                            Children(kPanel, "Detail/DetailView/Block/Rewards") >= 3;
                   }});
  steps.push_back({"settles", tools.Settle(20)});
  steps.push_back({"screenshot Monday", [&] { return tools.Shoot("weekly-monday"); }});
  steps.push_back({"close it again", [&] { return tools.PressAt(kPanel, "Close"); }});
  steps.push_back({"closed again", [] { return !Shown(kPanel); }});
  // The third day, Tuesday 21:10: the list follows the next start times, the hunt running first.
  steps.push_back({"Tuesday evening", moveTo(kSunday + 2 * kDay + 11 * 3600 + 600)});
  steps.push_back({"the server record by the clock", roadtest::OnStack([] {
                     // Tuesday's midnight for the tournament; every next start ahead of the clock.
                     return ClientServerInt("WanZheDaHuiStartTime") == kSunday + 2 * kDay - 10 * 3600 &&
                            ClientServerInt("QuanMingJiXionStartTime") == kSunday + 2 * kDay + 11 * 3600 &&
                            ClientServerInt("WorldBossNextTime") > kSunday + 2 * kDay + 11 * 3600;
                   })});
  steps.push_back({"open it on Tuesday", [&] { return tools.PressAt("ActivityBarPanel", "Weekly"); }});
  // From the third day the rows are ordered by start time and there are six instead of seven. The
  // hunt leads the list, while the current activity named at the top is number 5, the tournament,
  // which has been running since midnight.
  steps.push_back({"day 3: rows by their starts, the hunt first; the tournament runs all day", [&] {
                     return Shown(kPanel) && FirstRow() == "OneWeekHuoDongDay2" &&
                            Children(kPanel, "RowView/Rows") == 6 && SpriteOf(kPanel, "DayTag") == "today" &&
                            roadtest::LabelText(kPanel, "CurrentName") == Msg("MSG_MAIN_WEEKHUODONG5") &&
                            roadtest::LabelText(kPanel, "Status") == Msg("_59X_");
                   }});
  steps.push_back({"pick the hunt", [&] { return tools.PressAt(kPanel, hunt); }});
  steps.push_back({"the hunt's details", [&] {
                     return roadtest::LabelText(kPanel, "Detail/DetailView/Title") == Msg("MSG_MAIN_WEEKHUODONG2") &&
                            roadtest::LabelText(kPanel, "Detail/DetailView/Info") == Msg("_iACd") &&
                            Children(kPanel, "Detail/DetailView/Block/Rewards") >= 3;
                   }});
  steps.push_back({"settles", tools.Settle(20)});
  steps.push_back({"screenshot Tuesday", [&] { return tools.Shoot("weekly-tuesday-hunt"); }});
  steps.push_back({"go", [&] { return tools.PressAt(kPanel, "Go"); }});
  // Both halves are needed: the hunt has opened and the calendar has closed itself, without a
  // press on its close button.
  steps.push_back({"the hunt over the city, the calendar closed",
                   roadtest::OnStack([] { return Shown("PanelAllServerHunt") && !Shown(kPanel); })});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"leave the hunt", [&] { return tools.PressAt("PanelAllServerHunt", "CloseButton"); }});
  steps.push_back({"back on the city", [] { return !Shown("PanelAllServerHunt"); }});
  steps.push_back({"settles", tools.Settle(10)});
  // The target race from the bar: the own block and the first place; its calendar.
  steps.push_back({"the race's entry", [&] { return tools.PressAt("ActivityBarPanel", "Race"); }});
  // The player's own record fills two places at once, the podium's first place and the own block,
  // so both are checked before the figure and the buttons are used.
  steps.push_back({"the race with the player first and in the own block", roadtest::OnStack([] {
                     return Shown(kRace) && roadtest::ObjectShown(kRace, "Place1/Body") &&
                            !roadtest::LabelText(kRace, "Place1/Body/Name").empty() &&
                            roadtest::LabelText(kRace, "Own/Rank") == "1" &&
                            !roadtest::LabelText(kRace, "Own/Title").empty() &&
                            !roadtest::LabelText(kRace, "Own/Tier").empty() && Children(kRace, "Own/Reward") == 1;
                   })});
  // A step of its own, because the model may join the first place later than the name does.
  steps.push_back({"the first player's general stands in the first place",
                   roadtest::OnStack([] { return Children(kRace, "Place1/Body/Model") == 1; })});
  steps.push_back({"settles", tools.Settle(20)});
  steps.push_back({"screenshot the race", [&] { return tools.Shoot("race-rewards"); }});
  // The first place's preview: its tier's rewards over the race, closed by a click.
  steps.push_back({"the first place's preview", [&] { return tools.PressAt(kRace, "Place1/Preview"); }});
  steps.push_back({"the tier's rewards shown", [] {
                     return Shown("PanelHuoDongRewardPreview") &&
                            Children("PanelHuoDongRewardPreview", "Body/Cells") >= 1;
                   }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the race's preview", [&] { return tools.Shoot("race-preview"); }});
  // The preview is closed by pressing its plate; the next step makes sure that the race panel
  // beneath stayed open.
  steps.push_back({"close the preview", [&] { return tools.PressAt("PanelHuoDongRewardPreview", "Body/Plate"); }});
  steps.push_back({"the race again", [] { return !Shown("PanelHuoDongRewardPreview") && Shown(kRace); }});
  // Race 3 (the generals collected) runs on the third day: its first tier is reached, claimed from the block.
  steps.push_back({"claim the first tier from the own block", [&] { return tools.PressAt(kRace, "Own/Claim"); }});
  // Read from the stack's world, so it shows that the claim was accepted there and not just drawn
  // by the client. Race 3 keeps its claimed word under 2 * 3 = 6, and bit 1 is tier 1. The record
  // is held in a local because race points into it.
  steps.push_back({"the stack pays it", roadtest::OnStack([&] {
                     const Value a = stack().world->Record(1, devstack::kind::HuoDong).value();
                     const Value* race = a.IsMap() ? a.AsMap().Get("targetRace") : nullptr;
                     return race && roadtest::IntOf(*race, "29") == 3 && (roadtest::IntOf(*race, "6") >> 1 & 1) == 1;
                   })});
  // The rewards panel opens after the payment, so the step returns false until it is there, then
  // closes it and goes on.
  steps.push_back({"its rewards", roadtest::OnStack([] {
                     if (!Shown("PanelGetRewardsShow")) return false;
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
                     return true;
                   })});
  // With tier 1 claimed the own block moves to the next one: the tier prefix followed by "2:".
  steps.push_back({"the block on to tier 2",
                   roadtest::OnStack([] { return roadtest::LabelText(kRace, "Own/Tier") == Msg("_hvPy") + "2:"; })});
  steps.push_back({"the race calendar", [&] { return tools.PressAt(kRace, "Calendar"); }});
  steps.push_back({"fourteen races, the running one marked", [&] {
                     return Shown(kDays) && Children(kDays, "RowView/Rows") == 14 &&
                            !roadtest::LabelText(kDays, "RowView/Rows/OneDaBiaoRewardRow01/Date").empty() &&
                            Children(kDays, "RowView/Rows/OneDaBiaoRewardRow01/Tier1") >= 1;
                   }});
  steps.push_back({"settles", tools.Settle(20)});
  steps.push_back({"screenshot the race calendar", [&] { return tools.Shoot("race-calendar"); }});
  steps.push_back({"close the calendar", [&] { return tools.PressAt(kDays, "Close"); }});
  steps.push_back({"open it again", [&] { return tools.PressAt(kRace, "Calendar"); }});
  // The calendar was closed and opened again, and a second filling on top of the first would give
  // 28 rows.
  steps.push_back({"still fourteen", [&] { return Shown(kDays) && Children(kDays, "RowView/Rows") == 14; }});
  roadtest::Player player(std::move(steps), 30 * 300);

  // Capturing starts before the run, so the messages of every step are in the log that is examined
  // at the end.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  roadtest::ExpectRoadFinished(status, player, log, tools,
                               {"PanelWeeklyEvents", "OneWeekHuoDongDay", "PanelDaBiaoRankReward", "PanelTargetReward",
                                "PanelHuoDongRewardPreview", "OneDaBiaoRewardRow", "PanelServerOpenDayList"});
}

}  // namespace
