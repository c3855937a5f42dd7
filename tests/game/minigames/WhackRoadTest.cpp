// From login to whack-a-mole against the local stack in the event's hour: the main screen's entry asks the stack
// (4108), whose ranks open the panel; a run's turns pop as moles that are hit by presses on their heads; at the
// run's end the hits go to the stack, whose score, coins and chests come back in the score panel; a run without
// hits ends with nothing; a try is bought through its confirmation; the world after each.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/WhackRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace generalsroad;
namespace wr = game::rules::whack;

constexpr std::string_view kPanel = "PanelWhackAMole", kScore = "PanelScoreGradeResult";
const int64_t kInTheHour = wr::EventStartOf(1'800'000'000) + 120;

class WhackRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  void Arrange(devstack::LocalStackOptions& options) override {
    options.clock = clock_;
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20,"gmoney":500})");
  }
  int32_t Tries() {
    return generalsroad::Nested(WorldAccount(), game::rules::account::miniGameCounters, wr::entry::triesLeft);
  }
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kInTheHour));
};

Value Member(std::string_view member, std::vector<Value> args = {}) {
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanel);
  Value result;
  if (panel) panel->InvokeMember(member, args, result);
  return result;
}
// The head of the first mole up, null when none is.
engine::GameObject* UpHead() {
  const int32_t hole = Member("UpHole").ToInt32().value_or(-1);
  auto* cellHole = hole >= 0 ? Child(kPanel, "Board/Hole" + std::to_string(hole)) : nullptr;
  if (!cellHole) return nullptr;
  for (auto* child : cellHole->children())
    if (auto* head = child->FindChild("Holder/Head")) return head;
  return nullptr;
}
Step CloseScore(RoadTools& tools) {
  return {"close the score", [&tools] {
            if (!Shown(kScore)) return true;
            tools.PressAt(kScore, "CloseButton");
            return false;
          }};
}

TEST_F(WhackRoadTest, MolesHitInARunAreScoredByTheStackAndARunWithoutHitsEndsEmpty) {
  RoadRun run;
  run.timeoutSeconds = 400;  // two runs of a minute each, on the client's clock
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  int32_t coins = 0;
  // The world clock moves with the frames while a run is on (the run's clock reads it).
  auto running = [this](std::function<bool()> done) {
    return [this, done = std::move(done)] {
      clock_->AdvanceSeconds(1.0 / 30);
      return done();
    };
  };
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the whack-a-mole entry", [&] { return tools.PressAt("MainCityPanel", "WhackAMole"); }});
  steps.push_back({"the panel opens with the stack's ranks", [] { return Shown(kPanel); }});
  steps.push_back({"the panel settles", tools.Settle(15)});
  steps.push_back({"the tries shown", [&] {
                     check(LabelText(kPanel, "Tries") == "3/3", "tries " + LabelText(kPanel, "Tries"));
                     return true;
                   }});
  steps.push_back({"screenshot the panel", [&] { return tools.Shoot("whack-panel"); }});
  steps.push_back({"press start", [&] {
                     coins = WorldAccount("money");
                     return tools.PressAt(kPanel, "StartGroup/Controls/StartButton");
                   }});
  steps.push_back({"the stack takes a try", OnStack([&] { return Tries() == wr::kMaxTries - 1; })});
  steps.push_back({"the run begins after the ready pause", [] { return Member("running").AsBool(); }});
  int hits = 0;
  steps.push_back({"hit five moles", running([&] {
                     if (auto* head = UpHead()) {
                       tools.PressObjectAt(head, "a mole's head");
                       hits = Member("hits").ToInt32().value_or(0);
                     }
                     return hits >= 5;
                   })});
  steps.push_back({"screenshot the run", [&] { return tools.Shoot("whack-run"); }});
  steps.push_back({"the run's clock ends and the stack's score comes", running([] { return Shown(kScore); })});
  steps.push_back({"the score settles", tools.Settle(20)});
  steps.push_back({"the stack paid the score's coins", [&] {
                     const int32_t paid = WorldAccount("money") - coins;
                     check(paid % wr::kScoreCoins == 0, "coins paid " + std::to_string(paid));
                     return true;
                   }});
  steps.push_back({"screenshot the result", [&] { return tools.Shoot("whack-result"); }});
  steps.push_back(CloseScore(tools));
  steps.push_back({"the board gives way to the start controls",
                   [] { return !Member("running").AsBool() && ObjectShown(kPanel, "StartGroup/Controls"); }});
  steps.push_back({"the start settles", tools.Settle(30)});
  steps.push_back({"start a run left alone", [&] { return tools.PressAt(kPanel, "StartGroup/Controls/StartButton"); }});
  steps.push_back({"another try taken", OnStack([&] { return Tries() == wr::kMaxTries - 2; })});
  steps.push_back({"it runs", [] { return Member("running").AsBool(); }});
  steps.push_back({"it ends with nothing", running([] { return Shown(kScore); })});
  steps.push_back({"scored nothing", [&] {
                     check(LabelText(kScore, "Score").find_first_not_of("0") == std::string::npos,
                           "score " + LabelText(kScore, "Score"));
                     return true;
                   }});
  steps.push_back(CloseScore(tools));
  steps.push_back({"the panel again", tools.Settle(30)});
  steps.push_back({"press buy a try", [&] { return tools.PressAt(kPanel, "StartGroup/Controls/BuyTryButton"); }});
  steps.push_back({"confirm the price", [&] {
                     auto* box = engine::GameObject::Find("MessageBox2");
                     return box && box->activeInHierarchy() &&
                            tools.PressObjectAt(box->FindChild("BtnOk"), "MessageBox2/BtnOk");
                   }});
  steps.push_back({"the stack adds the try", OnStack([&] { return Tries() == wr::kMaxTries - 1; })});
  steps.push_back({"the panel shows it", [] { return LabelText(kPanel, "Tries") == "2/3"; }});
  Player player(steps, 4000);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
