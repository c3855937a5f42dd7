// From login to the recruit hall against the local stack, headless and in-process: the main screen's hall entry
// pressed where it stands; the featured general; the gold kind's free draw through the result's steps; a ten-draw
// on tokens whose reveal pauses the game on the guaranteed general's showcase and goes on when it closes; back to
// the hall; the world after.
#include <string>
#include <vector>

#include "engine/Time.h"
#include "game/protocol/TextFormat.h"
#include "game/rules/LotteryRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace lr = game::rules::lottery;

constexpr std::string_view kHall = "PanelHeroShowcase", kDraw = "PanelDrawLotsEvent", kResult = "PanelRecruit",
                           kShowcase = "PanelGeneralObtained";

class DrawRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20,"money":50000,"gmoney":0})");
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(lr::kGoldToken)}, {"count", Value(10)}}));
  }
  int32_t Entry(int32_t entry) { return generalsroad::Nested(WorldAccount(), "values", std::to_string(entry)); }
};

TEST_F(DrawRoadTest, TheHallDrawsFreeThenTenOnTokensWithTheRevealPausedOnAGeneral) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  int showcases = 0;
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the hall's entry", [&] { return tools.PressAt("MainCityPanel", "Recruit"); }});
  steps.push_back({"the hall shown", [] { return Shown(kHall); }});
  steps.push_back({"the hall settles", tools.Settle(30)});
  steps.push_back({"the featured general", [&] {
                     const std::string name = app::QoMain::gGlobal().GetCsvString("ST_Char", "1006", "name");
                     check(ObjectShown(kHall, "Featured"), "no featured group");
                     check(LabelText(kHall, "Featured/Name") == name, "featured " + LabelText(kHall, "Featured/Name"));
                     check(ObjectShown(kHall, "Kinds/Gold/Mark"), "the gold kind's free mark is hidden");
                     auto* model = Child(kHall, "Featured/Model");
                     return model && !model->children().empty();
                   }});
  steps.push_back({"screenshot the hall", [&] { return tools.Shoot("hall"); }});
  steps.push_back({"press the gold kind", [&] { return tools.PressAt(kHall, "Kinds/Gold"); }});
  steps.push_back({"the draw panel", [] { return Shown(kDraw); }});
  steps.push_back({"the draw panel settles", tools.Settle(10)});
  steps.push_back(
      {"the free single and the token ten-draw", [&] {
         check(LabelText(kDraw, "Once/Price/Text") == app::QoMain::gGlobal().GetMsg("_aWst"),
               "single " + LabelText(kDraw, "Once/Price/Text"));
         check(ObjectShown(kDraw, "Ten/Token"), "the ten-draw shows no tokens");
         check(!ObjectShown(kDraw, "Countdown"), "a countdown while the free draw is due");
         check(LabelText(kDraw, "Guarantee") ==
                   game::protocol::FormatMsg(app::QoMain::gGlobal().GetMsg("_J__1"), std::vector<std::string>{"10"}),
               "guarantee " + LabelText(kDraw, "Guarantee"));
         return true;
       }});
  steps.push_back({"screenshot the draw panel", [&] { return tools.Shoot("draw-gold"); }});
  steps.push_back({"press the single draw", [&] { return tools.PressAt(kDraw, "Once"); }});
  steps.push_back({"drawn in the world", OnStack([&] { return Entry(lr::entry::goldDraws) == 1; })});
  steps.push_back({"the result panel", [] { return Shown(kResult); }});
  steps.push_back({"the result after its steps",
                   [&] { return ObjectShown(kResult, "ItemResult") || ObjectShown(kResult, "GeneralResult"); }});
  steps.push_back({"the skip button gone", [&] { return !ObjectShown(kResult, "SkipButton"); }});
  steps.push_back({"the draw-again bar", [&] { return ObjectShown(kResult, "AgainBar"); }});
  steps.push_back({"screenshot the result", [&] { return tools.Shoot("result-single"); }});
  steps.push_back({"the free time in the world", [&] {
                     check(Entry(lr::entry::goldFreeTime) > 0, "no next free time");
                     return true;
                   }});
  steps.push_back({"close the result", [&] { return tools.PressAt(kResult, "AgainBar/Close"); }});
  steps.push_back({"back to the hall", [] { return !Shown(kResult) && !Shown(kDraw) && Shown(kHall); }});
  steps.push_back({"press the gold kind again", [&] { return tools.PressAt(kHall, "Kinds/Gold"); }});
  steps.push_back({"the draw panel again", [] { return Shown(kDraw); }});
  steps.push_back({"the countdown runs now", [&] { return ObjectShown(kDraw, "Countdown"); }});
  steps.push_back({"press the ten-draw", [&] { return tools.PressAt(kDraw, "Ten"); }});
  steps.push_back({"the tokens taken", OnStack([&] { return WorldItem(lr::kGoldToken) == 0; })});
  steps.push_back({"the reels", [&] { return ObjectShown(kResult, "Reels"); }});
  steps.push_back({"the guaranteed general's showcase pauses the game",
                   [&] { return Shown(kShowcase) && engine::Time::timeScale() == 0; }});
  steps.push_back({"screenshot the reveal", [&] { return tools.Shoot("reveal-showcase"); }});
  // Every general turned up pauses the reveal on its showcase; each is closed once it may be.
  steps.push_back({"close each showcase until the finish buttons", [&] {
                     if (ObjectShown(kResult, "Reels/Finish")) return true;
                     if (Shown(kShowcase) && ObjectShown(kShowcase, "CloseButton")) {
                       check(engine::Time::timeScale() == 0, "a showcase without the pause");
                       tools.PressAt(kShowcase, "CloseButton");
                       ++showcases;
                     }
                     return false;
                   }});
  steps.push_back({"the game goes on", [&] {
                     check(showcases >= 1, "no showcase closed");
                     return !Shown(kShowcase) && engine::Time::timeScale() == 1;
                   }});
  steps.push_back({"ten cards turned up", [&] {
                     int shown = 0;
                     for (int n = 1; n <= 10; ++n)
                       shown += ObjectShown(kResult, "Reels/Cards/Card" + std::to_string(n));
                     check(shown == 10, std::to_string(shown) + " cards shown");
                     return true;
                   }});
  steps.push_back({"screenshot the ten cards", [&] { return tools.Shoot("result-ten"); }});
  steps.push_back({"press done", [&] { return tools.PressAt(kResult, "Reels/Finish/Done"); }});
  steps.push_back({"the hall again", [] { return !Shown(kResult) && Shown(kHall); }});
  steps.push_back({"the world after", [&] {
                     check(Entry(lr::entry::goldDraws) == 11,
                           "gold draws " + std::to_string(Entry(lr::entry::goldDraws)));
                     check(WorldItem(3450) == 1, "the ten-draw milestone's chest not given");
                     return true;
                   }});
  Player player(steps);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
