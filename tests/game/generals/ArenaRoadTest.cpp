// From login to the underground arena against the local stack, headless and in-process: opened from the roster,
// it shows the floor, counters, resets and price, the sweep state and the floor rows from the account's values.
#include <string>
#include <vector>

#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;

constexpr std::string_view kPanel = "PanelUndergroundArena";

class ArenaRoadTest : public GeneralsRoadFixture {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"vip":4,"undergroundPoints":321,"values":{"26":12,"28":40,"33":15},"usedCounts":{"26":1}})");
  }
};

TEST_F(ArenaRoadTest, TheArenaShowsTheWorldsValues) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };

  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Generals", "PanelPartnerList", 10);
  steps.push_back({"press the arena", [&] { return tools.PressAt("PanelPartnerList", "ArenaButton"); }});
  steps.push_back({"the arena shown", [&] { return Shown(kPanel); }});
  steps.push_back({"the arena settles", settle(30)});
  steps.push_back({"the values", [&] {
                     check(LabelText(kPanel, "Floor") == "12", "floor " + LabelText(kPanel, "Floor"));
                     check(LabelText(kPanel, "Counter") == "40", "counter " + LabelText(kPanel, "Counter"));
                     check(LabelText(kPanel, "Points") == "321", "points " + LabelText(kPanel, "Points"));
                     check(LabelText(kPanel, "Price/Amount") == "216", "price " + LabelText(kPanel, "Price/Amount"));
                     check(LabelText(kPanel, "Resets").find("1/2") != std::string::npos,
                           "resets " + LabelText(kPanel, "Resets"));
                     auto* sweep = Child(kPanel, "SweepButton");
                     check(sweep && sweep->activeSelf(), "no sweep button below the best floor");
                     auto* rows = Child(kPanel, "Track/Rows");
                     check(rows && rows->children().size() == 2, "not two floor rows");
                     return true;
                   }});
  steps.push_back({"screenshot the arena", [&] { return tools.Shoot("underground-arena"); }});
  steps.push_back({"close", [&] { return tools.PressAt(kPanel, "CloseButton"); }});
  steps.push_back({"closed", [&] { return !Shown(kPanel); }});
  Player player(std::move(steps));

  run.timeoutSeconds = 90;
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
  for (const auto& file : tools.saved) std::cout << "screenshot " << file << "\n";
}

}  // namespace
