// From login to the dice board against the local stack: the main screen's board entry asks the stack (4037), whose
// cells open the board with the leader on cell 1; the day's free roll and the dice walk the model leg by leg to the
// stack's step total under the manual clock (the stack's stream throws the dice the test names: the leg turning at 8
// mirrors the model, the leg past the start refills the cells with the next lap's), each landing's reward in the
// get-items pop-up whose closing frees the roll; with no die left a roll is told off and not sent; the first lap's
// chest opens in its pop-up and is claimed; the world after each.
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "devstack/SqlStatement.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/rules/BoardGameRules.h"
#include "net/JsonCodec.h"
#include "tests/game/campaign/TipBoxes.h"
#include "tests/game/generals/GeneralsRoad.h"
#include "ui/QoUIManager.h"

namespace {

using namespace generalsroad;
namespace bd = game::rules::board;

constexpr std::string_view kBoard = "PanelMonopoly", kPrize = "PanelGetRewardsShow", kChest = "PanelLapChest";
// The free roll, then one die each: 1 -> 5, 5 -> 11 turning at 8, 11 -> 17 turning at 12, 17 -> 20, 20 -> 25 past
// the start (cell 1 of the next lap) onto cell 3.
constexpr int kThrows[] = {4, 6, 6, 3, 5};
constexpr int kDice = 4;

// The stack's draws: the faces queued by the test come first, a fixed stream after them (the board's cells).
class ScriptedStream {
 public:
  void Throw(int face) {
    std::lock_guard lock(mutex_);
    queued_.push_back(static_cast<uint64_t>(face - 1));  // a die shows draw % 6 + 1
  }
  uint64_t Next() {
    std::lock_guard lock(mutex_);
    if (queued_.empty()) return random_();
    const uint64_t v = queued_.front();
    queued_.pop_front();
    return v;
  }

 private:
  std::mutex mutex_;
  std::deque<uint64_t> queued_;
  std::mt19937_64 random_{40};
};

class BoardRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20})");
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(bd::kDie)}, {"count", Value(kDice)}}));
    options.lotteryDraw = [stream = stream_] { return stream->Next(); };
  }
  int32_t Steps() {
    const int32_t s = generalsroad::Nested(WorldAccount(), "values", std::to_string(bd::entry::steps));
    return s < 1 ? 1 : s;
  }
  // The stack's cells of a lap: reward count by board cell (1..22), 0 for a cell without a reward.
  std::map<int, int> StackLap(int lap) {
    std::map<int, int> counts;
    std::lock_guard lock(stack().world->Lock());
    devstack::SqlStatement s(stack().world->Database(),
                             "SELECT position, kind, item, count FROM board_cells WHERE player_id = 1 AND position "
                             ">= ?1 AND position < ?2");
    s.Bind(1, int64_t{lap} * bd::kCells).Bind(2, int64_t{lap + 1} * bd::kCells);
    while (s.Step() == SQLITE_ROW) {
      const bool reward = s.Int(1) != bd::kNoRewardKind && s.Int(2) > 0 && s.Int(3) > 0;
      counts[static_cast<int>(s.Int(0)) - lap * bd::kCells + 1] = reward ? static_cast<int>(s.Int(3)) : 0;
    }
    return counts;
  }

  std::shared_ptr<ScriptedStream> stream_ = std::make_shared<ScriptedStream>();
};

// The token, which stands under the cell it is on (and under the cell a leg goes to while it walks).
engine::GameObject* Token() {
  for (int n = 1; n <= bd::kCells; ++n)
    if (auto* token = Child(kBoard, "Cells/Cell" + std::to_string(n) + "/Token")) return token;
  return Child(kBoard, "Token");
}
int CellUnder(const engine::GameObject* token) {
  if (!token || !token->parent()) return 0;
  const std::string name = token->parent()->name();
  return name.rfind("Cell", 0) == 0 ? std::stoi(name.substr(4)) : 0;
}
bool Walking(engine::GameObject* token) {
  auto* tween = token ? token->GetComponent<engine::ui::TweenPosition>() : nullptr;
  return tween && tween->enabled();
}
// The cell the token stands on, 0 while it walks.
int TokenCell() {
  auto* token = Token();
  return Walking(token) ? 0 : CellUnder(token);
}
// A cell's reward count as shown, 0 when it shows none.
int ShownCount(int cell) {
  const std::string path = "Cells/Cell" + std::to_string(cell) + "/Count";
  const std::string text = LabelText(kBoard, path);
  return ObjectShown(kBoard, path) ? std::atoi(text.c_str()) : 0;
}

// What a walk looked like frame by frame: the cell the token went to and whether the model faced back, each change.
struct Pose {
  int cell;
  bool mirrored;
  bool operator==(const Pose&) const = default;
};
std::string PosesText(const std::vector<Pose>& poses) {
  std::string text;
  for (const Pose& p : poses) text += " " + std::to_string(p.cell) + (p.mirrored ? "m" : "");
  return text;
}

TEST_F(BoardRoadTest, RollsWalkTheLeaderToTheStacksCellsAndAFinishedLapsChestIsClaimed) {
  RoadRun run;
  run.frames = 30 * 900;  // the manual clock: a frame is 1/30 s of the walk
  run.timeoutSeconds = 300;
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
  // Each throw: the roll pressed, the stack's step total, the model's walk to it frame by frame, its reward closed.
  const std::vector<std::vector<Pose>> expectedWalks = {
      {{1, false}, {5, false}},
      {{5, false}, {8, false}, {11, true}},  // the leg to 8 faces on, the leg on from 8 faces back
      {{11, true}, {12, true}, {17, true}},
      {{17, true}, {19, true}, {20, false}},  // turning at 19 faces on again
      {{20, false}, {1, false}, {3, false}},  // past the start to the next lap's cell 1, a pause, then cell 3
  };
  int walked = 1;
  bool shotMidWalk = false;
  std::vector<Pose> poses;
  // Each frame of a walk: the pose when it changed.
  auto track = [&] {
    auto* token = Token();
    const Pose pose{CellUnder(token), token && token->localScale().x < 0};
    if (!poses.empty() && !(poses.back() == pose)) poses.push_back(pose);
    return token;
  };
  std::map<int, int> lapOneShown;  // the first lap's rewards shown before the roll that passes the start
  int at = 1;
  for (size_t round = 0; round < std::size(kThrows); ++round) {
    const int target = at += kThrows[round];
    steps.push_back({"throw " + std::to_string(kThrows[round]) + " and roll", [&, round] {
                       if (round == 4)
                         for (int n = 1; n <= bd::kCells; ++n) lapOneShown[n] = ShownCount(n);
                       stream_->Throw(kThrows[round]);
                       poses.clear();
                       auto* token = Token();
                       poses.push_back({CellUnder(token), token && token->localScale().x < 0});
                       return tools.PressAt(kBoard, "Roll");
                     }});
    steps.push_back({"the stack walks to " + std::to_string(target), OnStack([&, target] {
                       track();
                       return Steps() == target;
                     })});
    steps.push_back({"the model walks to the stack's cell " + std::to_string(target), [&, target, round] {
                       auto* token = track();
                       if (!shotMidWalk && Walking(token)) shotMidWalk = tools.Shoot("board-walking");
                       if (Shown(kPrize)) {
                         tools.PressAt(kPrize, "CloseButton");
                         return false;
                       }
                       if (TokenCell() != bd::PlaceOf(target).cell || !ObjectShown(kBoard, "Die")) return false;
                       walked = target;
                       check(poses == expectedWalks[round], "walk " + std::to_string(round) + ":" + PosesText(poses) +
                                                                " instead of" + PosesText(expectedWalks[round]));
                       return true;
                     }});
    if (round == 1) steps.push_back({"screenshot the far side", [&] { return tools.Shoot("board-mirrored"); }});
  }
  steps.push_back({"the next lap's cells after the start", [&] {
                     const std::map<int, int> lap = StackLap(1);
                     check(lap.size() == static_cast<size_t>(bd::kCells), "the stack's second lap cells");
                     int differing = 0;
                     for (int n = 1; n <= bd::kCells; ++n) {
                       if (n == 3) continue;  // landed: taken
                       const auto it = lap.find(n);
                       check(it != lap.end() && ShownCount(n) == it->second,
                             "cell " + std::to_string(n) + " shows " + std::to_string(ShownCount(n)) +
                                 ", the stack's next lap holds " + std::to_string(it == lap.end() ? -1 : it->second));
                       differing += n > 3 && lapOneShown[n] != ShownCount(n);
                     }
                     check(ShownCount(3) == 0, "the landed cell still shows its reward");
                     check(differing > 0, "the cells past the landing show the first lap's rewards still");
                     return true;
                   }});
  steps.push_back({"the first lap walked, the free roll used", [&] {
                     check(bd::PlaceOf(walked).lap == 1, "steps " + std::to_string(walked));
                     check(!ObjectShown(kBoard, "FreeText"), "the free roll's text after it was used");
                     check(Nested(WorldAccount(), "dailyCounters", std::to_string(bd::entry::freeRollUsed)) == 1,
                           "the free roll not taken");
                     return true;
                   }});
  // The cells may have paid dice: each left is thrown as a one until none is.
  for (int extra = 0; extra < 8; ++extra) {
    steps.push_back({"close the reward, throw a die left", [&] {
                       if (Shown(kPrize)) {
                         tools.PressAt(kPrize, "CloseButton");
                         return false;
                       }
                       if (WorldItem(bd::kDie) == 0) return true;
                       stream_->Throw(1);
                       return tools.PressAt(kBoard, "Roll");
                     }});
    steps.push_back({"its walk", OnStack([&] {
                       if (Steps() == walked) return WorldItem(bd::kDie) == 0 && !Shown(kPrize);
                       if (Shown(kPrize)) tools.PressAt(kPrize, "CloseButton");
                       if (TokenCell() != bd::PlaceOf(Steps()).cell || !ObjectShown(kBoard, "Die") || Shown(kPrize))
                         return false;
                       walked = Steps();
                       return true;
                     })});
  }
  steps.push_back({"no die left", [&] {
                     check(WorldItem(bd::kDie) == 0, "dice left " + std::to_string(WorldItem(bd::kDie)));
                     check(LabelText(kBoard, "Info/Dice") == "0", "dice shown " + LabelText(kBoard, "Info/Dice"));
                     return true;
                   }});
  steps.push_back({"close the last reward", [&] {
                     if (!Shown(kPrize)) return true;
                     tools.PressAt(kPrize, "CloseButton");
                     return false;
                   }});
  steps.push_back({"the board settles", tools.Settle(10)});
  steps.push_back({"roll without a die", [&] { return tools.PressAt(kBoard, "Roll"); }});
  steps.push_back({"told there is no die", [] { return campaigntest::TipShown("骰子不足"); }});
  steps.push_back({"nothing sent", tools.Settle(30)});
  steps.push_back({"the world unchanged", OnStack([&] {
                     check(Steps() == walked, "steps after a roll without dice " + std::to_string(Steps()));
                     check(TokenCell() == bd::PlaceOf(walked).cell, "the model moved");
                     return true;
                   })});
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
  // The charge shop over the board: the city under them hidden while it is shown.
  steps.push_back({"the charge button", [&] { return tools.PressAt(kBoard, "Charge"); }});
  steps.push_back({"the shop over the board, the city hidden", [] {
                     auto* manager = ui::QoUIManager::instance.Get();
                     auto* city = manager ? manager->Layer(ui::QoUIManager::PanelType::Main) : nullptr;
                     return Shown("PanelChargeShop") && Shown(kBoard) && city && !city->activeSelf();
                   }});
  steps.push_back({"the shop settles", tools.Settle(10)});
  steps.push_back({"screenshot the shop", [&] { return tools.Shoot("board-charge-shop"); }});
  steps.push_back({"close the shop", [&] { return tools.PressAt("PanelChargeShop", "CloseButton"); }});
  steps.push_back({"the shop closed", [] { return !Shown("PanelChargeShop"); }});
  steps.push_back({"the board again", [] { return Shown(kBoard); }});
  Player player(steps);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
