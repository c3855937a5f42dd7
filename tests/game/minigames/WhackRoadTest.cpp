// From login to whack-a-mole against the local stack in the event's hour: the main screen's entry asks the stack
// (4108), whose ranks open the panel; a run's turns pop as moles that are hit by presses on their heads; at the
// run's end the hits go to the stack, whose score, coins and chests come back in the score panel; a run without
// hits ends with nothing; a try is bought through its confirmation; the logs list both runs in their own rows; the
// world after each. A mole is masked below its hole: its cell clips at the pit's rim, under which its sunk head is.
#include <functional>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/WhackRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace generalsroad;
namespace wr = game::rules::whack;

constexpr std::string_view kPanel = "PanelWhackAMole", kScore = "PanelScoreGradeResult", kLogs = "ListBuilderTwoGrids";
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
// The head of the first mole up, null when none is or it has not risen out of its hole far enough to be tapped
// (below the rim it is masked).
engine::GameObject* UpHead() {
  const int32_t hole = Member("UpHole").ToInt32().value_or(-1);
  auto* cellHole = hole >= 0 ? Child(kPanel, "Board/Hole" + std::to_string(hole)) : nullptr;
  if (!cellHole) return nullptr;
  for (auto* child : cellHole->children())
    if (auto* head = child->FindChild("Holder/Head")) return head->parent()->localPosition().y > -60 ? head : nullptr;
  return nullptr;
}
// Whether a mole cell shows its head only above its hole: the cell clips, the risen head inside the clip, the sunk
// one (its holder down at -150) wholly below it.
bool MaskedBelowHole(engine::GameObject* head) {
  auto* holder = head ? head->parent() : nullptr;
  auto* cell = holder ? holder->parent() : nullptr;
  auto* panel = cell ? cell->GetComponent<engine::ui::Panel>() : nullptr;
  if (!panel || !panel->clips()) return false;
  const engine::ui::LocalRect clip = panel->clipRect();
  constexpr float kHalfHead = 48, kUp = -5, kDown = -150;
  const float headY = head->localPosition().y;
  return kDown + headY + kHalfHead <= clip.bottom && kUp + headY - kHalfHead >= clip.bottom &&
         kUp + headY + kHalfHead <= clip.top;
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
  std::string score;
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
  steps.push_back({"press help", [&] { return tools.PressAt(kPanel, "HelpButton"); }});
  steps.push_back({"the rules over the panel", [] { return Shown("PanelWhackAMoleHelp") && Shown(kPanel); }});
  steps.push_back({"the rules settle", tools.Settle(10)});
  steps.push_back({"close the rules", [&] { return tools.PressAt("PanelWhackAMoleHelp", "CloseButton"); }});
  steps.push_back({"the panel again", [] { return !Shown("PanelWhackAMoleHelp"); }});
  steps.push_back({"press start", [&] {
                     coins = WorldAccount("money");
                     return tools.PressAt(kPanel, "StartGroup/Controls/StartButton");
                   }});
  steps.push_back({"the stack takes a try", OnStack([&] { return Tries() == wr::kMaxTries - 1; })});
  steps.push_back({"the run begins after the ready pause", [] { return Member("running").AsBool(); }});
  int hits = 0;
  steps.push_back({"hit five moles", running([&] {
                     if (auto* head = UpHead()) {
                       if (hits == 0) check(MaskedBelowHole(head), "a mole not masked below its hole");
                       tools.PressObjectAt(head, "a mole's head");
                       hits = Member("hits").ToInt32().value_or(0);
                     }
                     return hits >= 5;
                   })});
  steps.push_back({"screenshot the run", [&] { return tools.Shoot("whack-run"); }});
  steps.push_back({"the run's clock ends and the stack's score comes", running([] { return Shown(kScore); })});
  steps.push_back({"the score settles", tools.Settle(20)});
  steps.push_back({"the stack paid the score's coins", [&] {
                     score = LabelText(kScore, "Score");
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
  // The leave box stops the engine's time; cancelled three seconds later (within the stack's grace for the
  // report), the run ends three seconds later.
  int64_t runEnd = 0;
  steps.push_back({"press leave", [&] {
                     runEnd = Member("runEnd").ToInt64().value_or(0);
                     return tools.PressAt(kPanel, "LeaveButton");
                   }});
  steps.push_back({"the leave box stops the time", [] {
                     auto* box = engine::GameObject::Find("MessageBox2");
                     return box && box->activeInHierarchy() && engine::Time::timeScale() == 0;
                   }});
  steps.push_back({"three seconds in the box", [&] {
                     clock_->AdvanceSeconds(3);
                     return true;
                   }});
  steps.push_back({"cancel", [&] {
                     auto* box = engine::GameObject::Find("MessageBox2");
                     return box && tools.PressObjectAt(box->FindChild("BtnCancel"), "MessageBox2/BtnCancel");
                   }});
  steps.push_back({"the run goes on, its end moved by the pause", [&] {
                     check(Member("runEnd").ToInt64().value_or(0) == runEnd + 3,
                           "run end " + std::to_string(Member("runEnd").ToInt64().value_or(0)) + " after " +
                               std::to_string(runEnd));
                     return engine::Time::timeScale() == 1 && Member("running").AsBool();
                   }});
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
  steps.push_back({"press the logs", [&] { return tools.PressAt(kPanel, "StartGroup/Controls/LogsButton"); }});
  steps.push_back({"the logs list both runs", [] {
                     auto* grid = Child(kLogs, "Rows/Grid");
                     return Shown(kLogs) && grid && grid->children().size() == 2;
                   }});
  steps.push_back({"the logs settle", tools.Settle(15)});
  steps.push_back({"in the run log's rows, newest first", [&] {
                     auto* grid = Child(kLogs, "Rows/Grid");
                     check(LabelText(kLogs, "TitleBar/Caption") == app::QoMain::gGlobal().GetMsg("MSG_WHACK_LOG_TITLE"),
                           "caption " + LabelText(kLogs, "TitleBar/Caption"));
                     std::vector<std::string> scores;
                     for (auto* row : grid->children()) {
                       auto* b = row->GetComponent<ui::QoScirptBehaviour>();
                       check(b && b->scriptFileName == "OneWhackAMoleLog", "a row of another template");
                       auto* label = row->FindChild("Score");
                       auto* text = label ? label->GetComponent<engine::ui::UILabel>() : nullptr;
                       scores.push_back(text ? text->text() : "");
                     }
                     auto endsWith = [](const std::string& text, const std::string& end) {
                       return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
                     };
                     check(scores.size() == 2 && endsWith(scores[0], "0") && endsWith(scores[1], score),
                           "scores " + (scores.empty() ? "" : scores[0] + " / " + scores.back()) + " for " + score);
                     return true;
                   }});
  steps.push_back({"screenshot the logs", [&] { return tools.Shoot("whack-logs"); }});
  Player player(steps, 4000);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
