// From login to the fortune wheel against the local stack: the main screen's entry asks the stack (4052 with 0),
// whose answer opens the wheel with the jackpot in digit sprites; the day's free spin runs the three reels until each
// stops with the stack's digit's cell at the top; the prizes follow; a ticket spin skipped stops at once; the world
// after; the rules window opens over the wheel and closes back to it.
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "game/rules/LotteryRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace generalsroad;
namespace lr = game::rules::lottery;

constexpr std::string_view kWheel = "PanelFortuneWheel", kPrize = "PanelGetRewardsShow",
                           kRules = "PanelFortuneWheelRules";

class FortuneRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  // The player starts with exactly one ticket, which is why a count of zero later proves that the
  // second spin took it.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20})");
    options.starter.records.emplace_back(
        devstack::kind::Item, devstack::Table({{"itemId", Value(lr::kFortuneTicket2)}, {"count", Value(1)}}));
  }
  // Reads the counter from the stack's own account and not from the client, so the step that uses
  // it is wrapped in OnStack.
  int32_t Daily(int32_t entry) { return generalsroad::Nested(WorldAccount(), "dailyCounters", std::to_string(entry)); }
};

// Looks the wheel up afresh on each call, so no step holds a pointer to a panel that may have
// closed. Without a panel the result is a default Value, which the numeric callers cover with
// value_or.
Value Member(std::string_view member, std::vector<Value> args = {}) {
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kWheel);
  Value result;
  if (panel) panel->InvokeMember(member, args, result);
  return result;
}

// Answers false after a press so that the step is tried again, and is done only once the panel is
// no longer shown. It is therefore done at once if no prize panel is up. The step keeps a
// reference to tools, which must outlive the list of steps.
Step ClosePrize(RoadTools& tools) {
  return {"close the prize", [&tools] {
            if (!Shown(kPrize)) return true;
            tools.PressAt(kPrize, "CloseButton");
            return false;
          }};
}

// The pushes below only queue the steps; nothing is played until run.Run at the end. The lambdas
// capture run, tools and the helpers by reference, which works because the player runs inside this
// same function.
TEST_F(FortuneRoadTest, TheReelsStopOnTheStacksDigitsAndASkippedTicketSpinStopsAtOnce) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  // Splits the panel's current number into digits and compares each reel's top cell with the cell
  // for its digit. Reels count from 1 and digits from 0, hence r - 1. It returns true even on a
  // mismatch: check notes the problem and the road goes on, so one run can report all three reels.
  // It must run after the reels stop and before another spin replaces the number.
  auto stopsOnTheDigits = [&](const std::string& what) {
    const int32_t number = Member("number").ToInt32().value_or(0);
    const std::vector<int32_t> digits = lr::ReelDigits(number);
    for (int r = 1; r <= 3; ++r) {
      const int32_t top = Member("TopCell", {Value(r)}).ToInt32().value_or(-2);
      check(top == lr::ReelStopCell(digits[static_cast<size_t>(r - 1)]),
            what + ": reel " + std::to_string(r) + " of " + std::to_string(number) + " stopped with cell " +
                std::to_string(top) + " on top");
    }
    return true;
  };
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the wheel's entry", [&] { return tools.PressAt("MainCityPanel", "FortuneWheel"); }});
  steps.push_back({"the wheel opens with the stack's answer", [] { return Shown(kWheel); }});
  steps.push_back({"the wheel settles", tools.Settle(20)});
  steps.push_back({"the jackpot's digits", [&] { return Digits(kWheel, "WheelView/Jackpot/Digits") == "5000"; }});
  steps.push_back({"screenshot the wheel", [&] { return tools.Shoot("fortune-wheel"); }});
  steps.push_back({"press the free spin", [&] { return tools.PressAt(kWheel, "WheelView/Spin1"); }});
  // Waits for the stack's count of uses to reach 1, which shows that the spin was booked there and
  // not just animated by the client.
  steps.push_back({"the free spin used", OnStack([&] { return Daily(lr::entry::fortuneWheelUses) == 1; })});
  // The running state has to be seen before the stop is awaited; otherwise the later step would
  // pass at once on reels that had not started yet.
  steps.push_back({"the reels run", [&] { return Member("spinning").AsBool(); }});
  steps.push_back({"screenshot the running reels", [&] { return tools.Shoot("fortune-wheel-spinning"); }});
  steps.push_back({"the reels stop", [&] { return !Member("spinning").AsBool(); }});
  steps.push_back({"on the digits", [&] { return stopsOnTheDigits("the free spin"); }});
  steps.push_back({"the prizes", [] { return Shown(kPrize); }});
  steps.push_back({"the prizes settle", tools.Settle(40)});
  steps.push_back(ClosePrize(tools));
  steps.push_back({"press the gold ticket's spin", [&] { return tools.PressAt(kWheel, "WheelView/Spin2"); }});
  steps.push_back({"the ticket taken", OnStack([&] { return WorldItem(lr::kFortuneTicket2) == 0; })});
  steps.push_back({"the reels run again", [&] { return Member("spinning").AsBool(); }});
  steps.push_back({"press skip", [&] { return tools.PressAt(kWheel, "WheelView/Skip"); }});
  steps.push_back({"stopped soon after", [&] { return !Member("spinning").AsBool(); }});
  // A skip may shorten the run but not change its outcome, so the same digit check applies as for
  // the full spin.
  steps.push_back({"on its digits", [&] { return stopsOnTheDigits("the skipped spin"); }});
  // Checked apart from spinning, because stopped reels alone do not show that the buttons accept
  // presses again.
  steps.push_back({"the buttons usable again", [&] { return Member("unlocked").AsBool(); }});
  steps.push_back(ClosePrize(tools));
  steps.push_back({"press the prizes", [&] { return tools.PressAt(kWheel, "PrizeTab"); }});
  steps.push_back({"the showcase's rows: the jackpot row and one per prize", [&] {
                     auto* rows = Child(kWheel, "Showcase/Rows");
                     return ObjectShown(kWheel, "Showcase") && rows && rows->children().size() >= 2;
                   }});
  steps.push_back({"the showcase settles", tools.Settle(10)});
  steps.push_back({"screenshot the prizes", [&] { return tools.Shoot("fortune-wheel-prizes"); }});
  steps.push_back({"close the prizes", [&] { return tools.PressAt(kWheel, "Showcase/Close"); }});
  steps.push_back({"press the ranking", [&] { return tools.PressAt(kWheel, "RankTab"); }});
  // Returns false until the view is shown with at least one row, so the checks below it run on a
  // filled list.
  steps.push_back({"the ranking's rows by score, the player's score", [&] {
                     auto* rows = Child(kWheel, "RankView/List/Rows");
                     if (!ObjectShown(kWheel, "RankView") || !rows || rows->children().empty()) return false;
                     check(!ObjectShown(kWheel, "WheelView"), "the wheel shown with the ranking");
                     // Starting from the largest value lets the first row pass whatever its score.
                     // Later rows may equal the one before but not exceed it: 90, 90, 40 passes,
                     // 40, 90 is reported.
                     int last = INT32_MAX;
                     for (auto* row : rows->children()) {
                       // Inactive rows are not on screen, so they take no part in the order.
                       if (!row->activeSelf()) continue;
                       auto* score = row->FindChild("Score");
                       auto* label = score ? score->GetComponent<engine::ui::UILabel>() : nullptr;
                       // The leading "0" lets stoi read an empty label as 0 instead of throwing,
                       // and leaves "120" as 120 because the base is decimal. A row without a
                       // label counts as -1, so a scored row after it is reported as out of order.
                       const int value = label ? std::stoi("0" + label->text()) : -1;
                       check(value <= last, "rank rows out of order at " + std::to_string(value));
                       last = value;
                     }
                     const int score =
                         generalsroad::Nested(WorldAccount(), "values", std::to_string(lr::entry::fortuneScore));
                     // The label may hold other text around the number, so the account's score is
                     // only searched for within it.
                     check(LabelText(kWheel, "RankView/MyScore").find(std::to_string(score)) != std::string::npos,
                           LabelText(kWheel, "RankView/MyScore"));
                     return true;
                   }});
  steps.push_back({"the ranking settles", tools.Settle(10)});
  steps.push_back({"screenshot the ranking", [&] { return tools.Shoot("fortune-wheel-ranking"); }});
  steps.push_back({"back to the wheel", [&] { return tools.PressAt(kWheel, "RankView/Back"); }});
  steps.push_back(
      {"the wheel again", [&] { return !ObjectShown(kWheel, "RankView") && ObjectShown(kWheel, "WheelView"); }});
  steps.push_back({"press the rules", [&] { return tools.PressAt(kWheel, "HelpButton"); }});
  // The expected texts come from the game's own messages, so the step holds no wording of its own.
  // The step ends only when the rules draw above the wheel, and the text checks are repeated on
  // each try until then.
  steps.push_back({"the wheel's rules over it", [&] {
                     if (!Shown(kRules)) return false;
                     check(LabelText(kRules, "TitleBar/Caption") ==
                               app::QoMain::gGlobal().GetMsg("MSG_HELP_FORTUNE_TITLE"),
                           "the rules' title " + LabelText(kRules, "TitleBar/Caption"));
                     check(LabelText(kRules, "Body/Text") == app::QoMain::gGlobal().GetMsg("MSG_HELP_FORTUNE_TEXT"),
                           "the rules' text");
                     return tools.DrawsAbove(kRules, kWheel);
                   }});
  steps.push_back({"the rules settle", tools.Settle(10)});
  steps.push_back({"screenshot the rules", [&] { return tools.Shoot("fortune-wheel-rules"); }});
  steps.push_back({"close the rules", [&] { return tools.PressAt(kRules, "CloseButton"); }});
  steps.push_back({"the wheel usable again", [&] { return !Shown(kRules) && Shown(kWheel); }});
  // Built once the list of steps is complete, since it plays the steps pushed so far.
  Player player(steps);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  // A clean exit code does not by itself show that the last step was reached, so this is asserted
  // separately and names the step where the road stopped.
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  // Mismatches noted by check do not stop the road, so they have to be turned into test failures
  // here.
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
