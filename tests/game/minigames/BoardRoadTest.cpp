// From login to the dice board against the local stack: the main screen's board entry asks the stack (4037), whose
// cells open the board with the leader on cell 1; the day's free roll and dice walk the model leg by leg to the
// stack's step total, each landing's reward in the get-items pop-up whose closing frees the roll; past the start the
// next lap's cells come, and the first lap's chest opens in its pop-up and is claimed; the world after each.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/rules/BoardGameRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace bd = game::rules::board;

constexpr std::string_view kBoard = "PanelMonopoly", kPrize = "PanelGetRewardsShow", kChest = "PanelLapChest";
constexpr int kDice = 20;

class BoardRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20})");
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(bd::kDie)}, {"count", Value(kDice)}}));
  }
  int32_t Steps() {
    const int32_t s = generalsroad::Nested(WorldAccount(), "values", std::to_string(bd::entry::steps));
    return s < 1 ? 1 : s;
  }
};

// The token, which stands under the cell it is on.
engine::GameObject* Token() {
  for (int n = 1; n <= bd::kCells; ++n)
    if (auto* token = Child(kBoard, "Cells/Cell" + std::to_string(n) + "/Token")) return token;
  return Child(kBoard, "Token");
}
// The cell the token stands on, 0 while it walks.
int TokenCell() {
  auto* token = Token();
  if (!token || !token->parent()) return 0;
  if (auto* tween = token->GetComponent<engine::ui::TweenPosition>(); tween && tween->enabled()) return 0;
  const std::string name = token->parent()->name();
  return name.rfind("Cell", 0) == 0 ? std::stoi(name.substr(4)) : 0;
}

TEST_F(BoardRoadTest, RollsWalkTheLeaderToTheStacksCellsAndAFinishedLapsChestIsClaimed) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the board's entry", [&] { return tools.PressAt("MainCityPanel", "Monopoly"); }});
  steps.push_back({"the board opens with the stack's cells", [] { return Shown(kBoard); }});
  steps.push_back({"the board settles", tools.Settle(20)});
  steps.push_back({"the leader on cell 1, the lap's rewards, the free roll", [&] {
                     check(TokenCell() == 1, "token on cell " + std::to_string(TokenCell()));
                     int rewards = 0;
                     for (int n = 1; n <= bd::kCells; ++n)
                       rewards += !LabelText(kBoard, "Cells/Cell" + std::to_string(n) + "/Count").empty() &&
                                  ObjectShown(kBoard, "Cells/Cell" + std::to_string(n) + "/Count");
                     check(rewards > 5, std::to_string(rewards) + " reward cells");
                     check(ObjectShown(kBoard, "FreeText"), "the free roll's text");
                     check(LabelText(kBoard, "Info/Dice") == std::to_string(kDice), LabelText(kBoard, "Info/Dice"));
                     return true;
                   }});
  steps.push_back({"screenshot the board", [&] { return tools.Shoot("board"); }});
  int walked = 1;
  bool shotMidWalk = false;
  // Each round: a roll, its walk to the stack's cell, its reward closed; rounds past the first lap do nothing.
  for (int round = 0; round <= kDice; ++round) {
    steps.push_back({"roll " + std::to_string(round), [&] {
                       if (walked > bd::kCells) return true;
                       return tools.PressAt(kBoard, "Roll");
                     }});
    steps.push_back({"the stack walks " + std::to_string(round),
                     OnStack([&] { return walked > bd::kCells || Steps() != walked; })});
    steps.push_back({"the model walks to the stack's cell " + std::to_string(round), [&] {
                       if (walked > bd::kCells) return true;
                       if (!shotMidWalk && TokenCell() == 0) {
                         shotMidWalk = true;
                         tools.Shoot("board-walking");
                       }
                       if (Shown(kPrize)) {
                         tools.PressAt(kPrize, "CloseButton");
                         return false;
                       }
                       const int steps = Steps();
                       if (TokenCell() != bd::PlaceOf(steps).cell || !ObjectShown(kBoard, "Die")) return false;
                       walked = steps;
                       return true;
                     }});
  }
  steps.push_back({"the first lap walked, the free roll used", [&] {
                     check(walked > bd::kCells, "steps " + std::to_string(walked));
                     check(!ObjectShown(kBoard, "FreeText"), "the free roll's text after it was used");
                     check(Nested(WorldAccount(), "dailyCounters", std::to_string(bd::entry::freeRollUsed)) == 1,
                           "the free roll not taken");
                     return true;
                   }});
  // The last landing's reward may come up over the board after the walk (a slow frame) and the board takes no
  // press until it is closed: closed, then the chest pressed again until its pop-up is up.
  int chestFrames = 0;
  steps.push_back({"open the first lap's chest", [&] {
                     if (Shown(kChest) && ObjectShown(kChest, "Claim")) return true;
                     if (Shown(kPrize)) {
                       tools.PressAt(kPrize, "CloseButton");
                       return false;
                     }
                     if (chestFrames++ % 60 == 0) tools.PressAt(kBoard, "Chests/Chest1");
                     return false;
                   }});
  steps.push_back({"screenshot the chest", [&] { return tools.Shoot("board-chest"); }});
  steps.push_back({"claim it", [&] { return tools.PressAt(kChest, "Claim"); }});
  steps.push_back({"the stack opens it", OnStack([&] {
                     return Nested(WorldAccount(), "values", std::to_string(bd::entry::chestsClaimed)) == 1 << 1;
                   })});
  steps.push_back({"the rewards shown", [] { return Shown(kPrize); }});
  steps.push_back({"close the rewards", [&] {
                     if (!Shown(kPrize)) return true;
                     tools.PressAt(kPrize, "CloseButton");
                     return false;
                   }});
  steps.push_back({"the chest shows open", [&] {
                     auto* box = Child(kBoard, "Chests/Chest1/Box");
                     auto* sprite = box ? box->GetComponent<engine::ui::UISprite>() : nullptr;
                     return sprite && sprite->spriteName() == "bx1_2";
                   }});
  Player player(steps);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
