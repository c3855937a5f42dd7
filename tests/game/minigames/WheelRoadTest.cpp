// From login to the lucky wheel against the local stack: the main screen's wheel entry asks the stack (4045 with 0),
// whose answer opens the wheel; the day's free spin turns the wheel to the stack's slot and shows its prize, whose
// closing brings the idle view back; ten spins on tokens, skipped, show the rest at once; the world after.
#include <string>
#include <vector>

#include "devstack/LotteryCommands.h"
#include "engine/GameObject.h"
#include "game/rules/LotteryRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace lr = game::rules::lottery;

constexpr std::string_view kWheel = "PanelLuckyWheel", kPrize = "PanelGetRewardsShow";

class WheelRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20})");
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(lr::kWheelToken)}, {"count", Value(10)}}));
  }
  int32_t Daily(int32_t entry) { return generalsroad::Nested(WorldAccount(), "dailyCounters", std::to_string(entry)); }
};

// Presses the prize pop-up's close until it is gone (the first press may only hurry its cells).
Step ClosePrize(RoadTools& tools) {
  return {"close the prize", [&tools] {
            if (!Shown(kPrize)) return true;
            tools.PressAt(kPrize, "CloseButton");
            return false;
          }};
}

TEST_F(WheelRoadTest, TheFreeSpinTurnsToTheStacksSlotAndTenSpinsSkipToOnePopup) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the wheel's entry", [&] { return tools.PressAt("MainCityPanel", "LuckyWheel"); }});
  steps.push_back({"the wheel opens with the stack's answer", [] { return Shown(kWheel); }});
  steps.push_back({"the wheel settles", tools.Settle(20)});
  steps.push_back({"its slots and the free price", [&] {
                     auto* slots = Child(kWheel, "Wheel/Slots");
                     int cells = 0;
                     if (slots)
                       for (auto* slot : slots->children()) cells += slot->children().empty() ? 0 : 1;
                     check(cells == 12, std::to_string(cells) + " slot cells");
                     check(LabelText(kWheel, "Idle/Once/Price") == app::QoMain::gGlobal().GetMsg("_aWst"),
                           "price " + LabelText(kWheel, "Idle/Once/Price"));
                     check(LabelText(kWheel, "Jackpot/Text") == std::to_string(devstack::kLuckyWheelPoolStart),
                           "jackpot " + LabelText(kWheel, "Jackpot/Text"));
                     return true;
                   }});
  steps.push_back({"screenshot the wheel", [&] { return tools.Shoot("lucky-wheel"); }});
  steps.push_back({"press the single spin", [&] { return tools.PressAt(kWheel, "Idle/Once"); }});
  steps.push_back({"the day's free spin used", OnStack([&] { return Daily(lr::entry::luckyWheelUses) == 1; })});
  steps.push_back({"the spinning view", [&] { return ObjectShown(kWheel, "Spinning"); }});
  steps.push_back({"the highlight after the turn", [&] { return ObjectShown(kWheel, "Highlight"); }});
  steps.push_back({"the wheel stands on a slot", [&] {
                     auto* wheel = Child(kWheel, "Wheel");
                     const float z = wheel ? wheel->localEulerAngles().z : 0;
                     bool onSlot = false;
                     for (int s = 1; s <= 12; ++s) onSlot = onSlot || std::abs(z - lr::WheelAngle(s)) < 0.5f;
                     check(onSlot, "the wheel stopped at " + std::to_string(z));
                     return true;
                   }});
  steps.push_back({"the prize", [] { return Shown(kPrize); }});
  steps.push_back({"the prize settles", tools.Settle(40)});
  steps.push_back({"screenshot the prize", [&] { return tools.Shoot("lucky-wheel-prize"); }});
  steps.push_back(ClosePrize(tools));
  steps.push_back(
      {"the idle view again", [&] { return ObjectShown(kWheel, "Idle") && !ObjectShown(kWheel, "Spinning"); }});
  steps.push_back({"press ten spins", [&] { return tools.PressAt(kWheel, "Idle/Ten"); }});
  steps.push_back({"the tokens taken", OnStack([&] { return WorldItem(lr::kWheelToken) == 0; })});
  steps.push_back({"the run's first spin", [&] { return ObjectShown(kWheel, "Spinning/Ordinal"); }});
  steps.push_back({"press skip", [&] { return tools.PressAt(kWheel, "Spinning/Skip"); }});
  steps.push_back({"one pop-up for the rest", [] { return Shown(kPrize); }});
  steps.push_back({"the pop-up settles", tools.Settle(60)});
  steps.push_back(ClosePrize(tools));
  steps.push_back(
      {"idle after the skip", [&] { return ObjectShown(kWheel, "Idle") && !ObjectShown(kWheel, "Spinning"); }});
  steps.push_back({"the world after", [&] {
                     check(Daily(lr::entry::luckyWheelUses) == 11,
                           "uses " + std::to_string(Daily(lr::entry::luckyWheelUses)));
                     return true;
                   }});
  Player player(steps);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
