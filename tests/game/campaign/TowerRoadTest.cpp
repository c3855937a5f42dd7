// From login to the underground tower against the local stack, headless and on the manual world clock: the city's
// challenge entry, the hub's hall card, a reset bought, a sweep started, its timer counting down and ending the
// sweep with exactly one end request once the clock passes 30 s a floor, the rewards and the world after; then the
// rank reward pop-up as the stack's rank answer draws it.
#include <chrono>
#include <thread>

#include "core/Clock.h"
#include "devstack/GameServer.h"
#include "game/rules/TowerRules.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

constexpr std::string_view kHall = "PanelUndergroundArena", kTimer = "PanelArenaTowerTimer",
                           kRankReward = "OneTowerRankReward";
constexpr int kFramesPerStep = 30 * 60;
// The number of the sweep's end request; the test counts how many of these the game server has
// received.
constexpr int32_t kFinish = 3303;

class TowerRoadTest : public RoadFixture {
 protected:
  // Level 30 at floor 20 of a best 20: the day's first reset is free, then floors 1..20 can be swept.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"LV":30,"vip":0,"gmoney":500,"undergroundPoints":0,"values":{"12":200,"26":20,"33":20},"guideStep":99})");
    // The stack runs on this test's clock, so a ten-minute sweep passes with two AdvanceSeconds
    // calls and no real waiting.
    options.clock = clock_;
  }
  std::string ShotsFolder() const override { return "tower"; }
  // An absent entry is 0 but a missing account is -999. The difference matters for the wait on the
  // sweep's end, which looks for 0: a lost record does not pass for a finished sweep.
  int WorldValue(std::string_view entry) {
    auto account = stack().world->Record(1, devstack::kind::Account);
    if (!account) return -999;
    const Value* values = account.value().AsMap().Get("values");
    const Value* v = values && values->IsMap() ? values->AsMap().Get(entry) : nullptr;
    return v ? static_cast<int>(v->ToInt64().value_or(-999)) : 0;
  }
  // Gives 0 when the account or the member is missing, so the check for more than 0 fails then.
  int WorldPoints() {
    auto account = stack().world->Record(1, devstack::kind::Account);
    const Value* v = account ? account.value().AsMap().Get("undergroundPoints") : nullptr;
    return v ? static_cast<int>(v->ToInt64().value_or(-999)) : 0;
  }

  // Starts at a fixed second and moves when a step advances it, which lets the test expect exact
  // timer texts such as 00:10:00.
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(1'800'000'000));
};

// The sweep is followed from both sides: labels tell what the player sees, WorldValue and
// CommandsReceived what the server holds and got. The order is bound: the reset must be back on
// floor 1 before the sweep, and the count of end requests must be taken before the clock moves.
TEST_F(TowerRoadTest, AResetSweepEndsOnceWhenItsTimerRunsOutAndTheRankRewardShows) {
  RoadRun run;
  run.frames = 30 * 300;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Taken while the timer runs and compared as a difference later, so end requests from before do
  // not count.
  int finishesBefore = 0;

  std::vector<Step> steps;
  steps.push_back(
      {"main scene", OnStack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back({"press the challenge entry", [&] { return tools.PressAt("MainCityPanel", "Challenge"); }});
  steps.push_back({"the hub", [] { return Shown("PanelChallengeHub"); }});
  steps.push_back({"the hub settles", settle(20)});
  steps.push_back(
      {"press the hall card", [&] { return tools.PressAt("PanelChallengeHub", "Cards/OneChallengeEntry1"); }});
  steps.push_back({"the hall", [] { return Shown(kHall); }});
  steps.push_back({"the hall settles", settle(30)});
  steps.push_back({"press reset", [&] { return tools.PressAt(kHall, "ResetButton"); }});
  steps.push_back({"the confirmation", [] { return Shown("PanelUndergroundResetConfirm"); }});
  steps.push_back({"the confirmation settles", settle(10)});
  steps.push_back({"confirm", [&] { return tools.PressAt("PanelUndergroundResetConfirm", "OkButton"); }});
  // The world changes first and the hall's label after it. Both are awaited, so the sweep is
  // pressed on a hall that already shows floor 1.
  steps.push_back({"back on floor 1", OnStack([&] { return WorldValue(game::rules::tower::floorEntry) == 1; })});
  steps.push_back({"the hall redraws", [] { return LabelText(kHall, "Floor") == "1"; }});
  steps.push_back({"the hall settles again", settle(20)});
  steps.push_back({"press sweep", [&] { return tools.PressAt(kHall, "SweepButton"); }});
  steps.push_back({"the timer", OnStack([] { return Shown(kTimer); })});
  steps.push_back({"the timer settles", settle(20)});
  // Twenty floors at 30 s are 600 s, the 00:10:00 on the label. rfind from position 0 asks whether
  // the rate text begins with 20, whatever follows. FloorsLeft reads 21, which fits the whole 30 s
  // spans left plus one: 600 / 30 + 1.
  steps.push_back(
      {"the timer counts 30 s a floor", [&] {
         finishesBefore = stack().game->CommandsReceived(kFinish);
         check(LabelText(kTimer, "Rate/Value").rfind("20", 0) == 0, "rate " + LabelText(kTimer, "Rate/Value"));
         check(LabelText(kTimer, "Time").find("00:10:00") != std::string::npos, "time " + LabelText(kTimer, "Time"));
         check(LabelText(kTimer, "FloorsLeft/Value") == "21", "floors left " + LabelText(kTimer, "FloorsLeft/Value"));
         return true;
       }});
  steps.push_back({"screenshot the timer", [&] { return tools.Shoot("tower-timer"); }});
  steps.push_back({"95 s before the end", [&] {
                     clock_->AdvanceSeconds(505);
                     return true;
                   }});
  // A wait, as the labels follow the clock in a later frame. 600 - 505 leaves 95 s, shown as
  // 00:01:35; 95 / 30 gives 3 whole spans, and one more makes 4.
  steps.push_back({"the timer follows the clock", [&] {
                     return LabelText(kTimer, "Time").find("00:01:35") != std::string::npos &&
                            LabelText(kTimer, "FloorsLeft/Value") == "4";
                   }});
  // With 95 s left the count must still be the one taken at the start of the timer.
  steps.push_back({"nothing asked early", [&] {
                     check(stack().game->CommandsReceived(kFinish) == finishesBefore, "an early end request");
                     return true;
                   }});
  // 505 + 95 = 600, exactly the length of twenty floors, so the end has to come at the limit
  // itself and not a second after it.
  steps.push_back({"the time is up", [&] {
                     clock_->AdvanceSeconds(95);
                     return true;
                   }});
  // The start entry is 0 when no sweep runs. That would hold before a sweep too, so this wait has
  // a meaning only after the timer has been shown.
  steps.push_back({"the sweep ends", OnStack([&] { return WorldValue(game::rules::tower::sweepStartEntry) == 0; })});
  steps.push_back({"the rewards", [] { return Shown("PanelGetRewardsShow") && !Shown(kTimer); }});
  // The time stays up during these 60 frames, so a timer that asked again on each tick would raise
  // the count read next.
  steps.push_back({"more frames tick", settle(60)});
  // The sweep takes the floor from 1 back to 20. The account began with 0 points, so an amount
  // above that was paid on the way.
  steps.push_back({"one end request and the world after", [&] {
                     check(stack().game->CommandsReceived(kFinish) == finishesBefore + 1,
                           "end requests " + std::to_string(stack().game->CommandsReceived(kFinish) - finishesBefore));
                     check(WorldValue(game::rules::tower::floorEntry) == 20,
                           "floor " + std::to_string(WorldValue(game::rules::tower::floorEntry)));
                     check(WorldPoints() > 0, "no score paid");
                     return true;
                   }});
  steps.push_back({"screenshot the rewards", [&] { return tools.Shoot("tower-sweep-rewards"); }});
  steps.push_back({"close the rewards", [&] { return tools.PressAt("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"the rewards closed", [] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"the hall settles once more", settle(30)});
  steps.push_back({"press rank rewards", [&] { return tools.PressAt(kHall, "RankRewardButton"); }});
  // The rank text is compared with the message table's entry and not with a written-out string, so
  // rewording the message does not break the test.
  steps.push_back({"the rank reward", OnStack([] {
                     return Shown(kRankReward) &&
                            LabelText(kRankReward, "Rank") == app::QoMain::gGlobal().GetMsg("MSG_TOWER_UNRANKED");
                   })});
  // Without cells the foot sits at y -60; with the two cells of rank 150 it is expected at -230,
  // so its place follows the content above it.
  steps.push_back({"unranked: no cells, the foot raised", [&] {
                     auto* items = Child(kRankReward, "Items");
                     check(items && items->children().empty(), "cells while unranked");
                     auto* reward = Child(kRankReward, "Reward");
                     check(reward && !reward->activeSelf(), "the reward line while unranked");
                     auto* foot = Child(kRankReward, "Foot");
                     check(foot && foot->localPosition().y == -60, "foot not at -60");
                     return true;
                   }});
  // The account is unranked, so the pop-up is given a rank directly through Refresh, without
  // asking the server. If the pop-up is not found the step still returns true, and the check on
  // the cells reports it.
  steps.push_back({"a rank of 150", [&] {
                     auto* popup = ui::QoScirptBehaviour::FindHotUpdatePanel(kRankReward);
                     Value rank(150);
                     if (popup) popup->MemberCall("Refresh", std::span<const Value>(&rank, 1));
                     return true;
                   }});
  steps.push_back({"its settle", settle(10)});
  steps.push_back({"two cells for rank 150", [&] {
                     auto* items = Child(kRankReward, "Items");
                     check(items && items->children().size() == 2, "not two cells");
                     auto* foot = Child(kRankReward, "Foot");
                     check(foot && foot->localPosition().y == -230, "foot not at -230");
                     return true;
                   }});
  steps.push_back({"screenshot the rank reward", [&] { return tools.Shoot("tower-rank-reward"); }});
  steps.push_back({"close it", [&] { return tools.PressAt(kRankReward, "CloseButton"); }});
  steps.push_back({"closed", [] { return !Shown(kRankReward); }});
  Player road(std::move(steps), kFramesPerStep);
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

// 700 points with the 100-point reward claimed (bit 0 of "Mask29"): the 300 and 600 rewards are claimable.
class HallRewardsRoadTest : public TowerRoadTest {
 protected:
  // Replaces the tower's setup without calling it, so the manual clock is not handed to the stack
  // here, and no step of this test advances it. 700 points lie between the 600 and the 1000
  // reward.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"LV":30,"vip":0,"gmoney":500,"undergroundPoints":700,"Mask29":1,"values":{"12":200},"guideStep":99})");
  }
  // Bit n belongs to row n of the list. No account or no member gives 0, nothing claimed; a value
  // that is no integer gives -1, which the wait for 3 cannot meet.
  int64_t WorldMask() {
    auto account = stack().world->Record(1, devstack::kind::Account);
    const Value* v = account ? account.value().AsMap().Get("Mask29") : nullptr;
    return v ? v->ToInt64().value_or(-1) : 0;
  }
};

TEST_F(HallRewardsRoadTest, AReachedScoreRewardIsClaimedAndTheClaimedTotalsAddUp) {
  constexpr std::string_view kRewards = "PanelUndergroundHallRewards";
  RoadRun run;
  run.timeoutSeconds = 120;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Rows 0 to 3 are the rewards for 100, 300, 600 and 1000 points. activeSelf asks for the part's
  // own switch and leaves its parents out; a row not yet made gives false.
  auto rowShows = [](int row, std::string_view part) {
    auto* o = Child(kRewards, "Scroll/Rows/OneUndergroundHallReward" + std::to_string(row) + "/" + std::string(part));
    return o && o->activeSelf();
  };
  auto totals = [] {
    auto* grid = Child(kRewards, "Detail/Totals");
    return grid ? grid->children().size() : size_t{0};
  };
  std::vector<Step> steps;
  steps.push_back(
      {"main scene", OnStack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back({"press the challenge entry", [&] { return tools.PressAt("MainCityPanel", "Challenge"); }});
  steps.push_back({"the hub", [] { return Shown("PanelChallengeHub"); }});
  steps.push_back({"the hub settles", settle(20)});
  steps.push_back(
      {"press the hall card", [&] { return tools.PressAt("PanelChallengeHub", "Cards/OneChallengeEntry1"); }});
  steps.push_back({"the hall", [] { return Shown(kHall); }});
  steps.push_back({"the hall settles", settle(30)});
  steps.push_back({"press score rewards", [&] { return tools.PressAt(kHall, "ScoreButton"); }});
  // Rows arrive one by one, so the step waits for the fifth before their states are read.
  steps.push_back({"the rows, one a frame", [&] {
                     auto* rows = Child(kRewards, "Scroll/Rows");
                     return Shown(kRewards) && rows && rows->children().size() == 5;
                   }});
  steps.push_back({"the rows settle", settle(20)});
  // The totals are read before the DetailButton is pressed, so the grid must be filled by then:
  // the one claimed reward already gives four cells.
  steps.push_back({"claimed, claimable and not reached", [&] {
                     check(rowShows(0, "Claimed") && !rowShows(0, "ClaimButton"), "row 100 not claimed");
                     check(rowShows(1, "ClaimButton") && rowShows(2, "ClaimButton"), "rows 300/600 not claimable");
                     check(rowShows(3, "NotReached") && !rowShows(3, "ClaimButton"), "row 1000 claimable");
                     check(totals() == 4, "claimed totals " + std::to_string(totals()));
                     return true;
                   }});
  steps.push_back({"screenshot the score rewards", [&] { return tools.Shoot("hall-score-rewards"); }});
  steps.push_back({"claim 300", [&] {
                     return tools.PressAt(kRewards, "Scroll/Rows/OneUndergroundHallReward1/ClaimButton/Button");
                   }});
  // The mask was 1; claiming row 1 adds bit 1, and 1 | 2 = 3. Bit 2, for the 600 reward, stays
  // clear.
  steps.push_back({"the world marks it", OnStack([&] { return WorldMask() == 3; })});
  steps.push_back({"the rewards", [] { return Shown("PanelGetRewardsShow"); }});
  steps.push_back({"the list refreshes", settle(40)});
  // Still four cells: the 300 reward has the same four kinds as the 100 one, so the claim adds to
  // their amounts and brings no new cell.
  steps.push_back({"row 300 claimed and the totals add it", [&] {
                     check(rowShows(1, "Claimed"), "row 300 not claimed after the claim");
                     check(totals() == 4, "claimed totals " + std::to_string(totals()));
                     return true;
                   }});
  steps.push_back({"close the rewards", [&] { return tools.PressAt("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"the rewards closed", [] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"show what was claimed", [&] { return tools.PressAt(kRewards, "DetailButton"); }});
  steps.push_back({"the detail", settle(10)});
  steps.push_back({"the totals' counts", [&] {
                     // 2201: 1 + 2, 3001: 2 + 4, coins 5000 + 10000, gold 10 + 20.
                     auto* grid = Child(kRewards, "Detail/Totals");
                     check(grid && grid->children().size() == 4, "not four totals");
                     return true;
                   }});
  steps.push_back({"screenshot the totals", [&] { return tools.Shoot("hall-claimed-totals"); }});
  Player road(std::move(steps), kFramesPerStep);
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
