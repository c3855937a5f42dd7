// Stage fights from login against the local stack, headless on the manual clock: `--battle` asks for the stage in
// the main scene, the scene loads and plays it, the HUD's buttons are pressed where they are drawn, and the result
// window and the world after match what the stack decided; a leave closes the fight, a lost stage shows defeat.
#include <chrono>
#include <thread>

#include "devstack/StageFights.h"
#include "game/battle/scene/OneBattlePartnerIcon.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/PanelInstance.h"

namespace {

using namespace roadtest;

constexpr std::string_view kScene = "PanelBattle";
constexpr int kFramesPerStep = 30 * 120;  // a whole fight at X1 fits in one step

class BattleRoadTest : public RoadFixture {
 protected:
  // The player has passed the stages that open the speed and auto buttons.
  void Arrange(devstack::LocalStackOptions& options) override {
    Value chapter = Value::MakeMap();
    chapter.AsMap().Set("chapterId", Value(2));
    chapter.AsMap().Set("normalStage", Value(10003));
    options.starter.records.emplace_back("Chapter", chapter);
  }
  std::string ShotsFolder() const override { return "battle"; }

 public:
  int64_t Money() {
    auto account = stack_->world->Record(1, "Account");
    const Value* money = account && account.value().IsMap() ? account.value().AsMap().Get("money") : nullptr;
    return money ? money->ToInt64().value_or(-1) : -1;
  }
};

bool ObjectShown(std::string_view path) {
  auto* object = Child(kScene, path);
  return object && object->activeInHierarchy();
}

// The shown partner icons of the scene's bottom row.
std::vector<engine::GameObject*> Icons() {
  std::vector<engine::GameObject*> icons;
  if (auto* grid = Child(kScene, "Bottom/Icons"))
    for (auto* child : grid->children())
      if (child->activeInHierarchy()) icons.push_back(child);
  return icons;
}

game::battle::scene::OneBattlePartnerIcon* PartnerIcon(engine::GameObject* icon) {
  auto* behaviour = icon->GetComponent<ui::QoScirptBehaviour>();
  auto* helper = behaviour ? behaviour->instanceHelper() : nullptr;
  auto* native = helper ? dynamic_cast<ui::NativePanelInstance*>(helper->instance()) : nullptr;
  return native ? dynamic_cast<game::battle::scene::OneBattlePartnerIcon*>(&native->panel()) : nullptr;
}

struct Harness {
  RoadRun run;
  std::vector<std::string> problems;
  int wait = 0;
  void Check(bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  }
  std::function<bool()> Settle(int frames) {
    return [this, frames] {
      if (++wait < frames) return false;
      wait = 0;
      return true;
    };
  }
  std::function<bool()> Press(std::string path) {
    return [this, path] {
      roadtest::Press(*run.screen, *run.ui, kScene, path, problems);
      return true;
    };
  }
  std::function<bool()> Shoot(const fs::path& file) {
    return [this, file] {
      if (auto written = run.save ? (*run.save)(file.string()) : core::Fail("no frame saver"); !written)
        problems.push_back("screenshot " + file.string() + ": " + written.error());
      else
        std::cout << "screenshot " << file.string() << "\n";
      return true;
    };
  }
  // The fight's scene gone and the main screen shown again.
  void BackToMain(std::vector<Step>& steps) {
    steps.push_back({"the fight's scene gone", [] { return !Shown(kScene); }});
    steps.push_back({"the main screen back", [] { return Shown("PanelMainLeft") && Shown("MainCityPanel"); }});
    steps.push_back({"the main screen settles", Settle(30)});
  }
  // A step that waits on the stack: on the manual clock frames take no time, so each frame waits a little.
  static std::function<bool()> Stack(std::function<bool()> done) {
    return [done] {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return false;
    };
  }
  // From the main scene to the fight's first turn: the stage asked for, the loading screen, the icons.
  void Enter(std::vector<Step>& steps) {
    steps.push_back(
        {"main scene", Stack([] { return client::ClientHost::MainSceneReached() && Shown("PanelMainLeft"); })});
    steps.push_back({"the fight's scene shown", Stack([] { return Shown(kScene); })});
    steps.push_back({"the icons filled", [] { return !Icons().empty(); }});
    steps.push_back({"the fight starts", Settle(90)});
    // The stage's opening lines, tapped through where they are drawn.
    steps.push_back({"the opening lines tapped through", [this, quiet = 0]() mutable {
                       if (!Shown("StoryDialoguePanel")) return ++quiet > 60;
                       quiet = 0;
                       if (++wait % 10 == 0)
                         PressObject(*run.screen, *run.ui, PanelObject("StoryDialoguePanel"), "the story lines",
                                     problems);
                       return false;
                     }});
    steps.push_back({"the lines gone", [this] {
                       wait = 0;
                       return true;
                     }});
  }
};

TEST_F(BattleRoadTest, AStageFightIsPlayedAndWonFromLogin) {
  Harness h;
  h.run.battle = 10001;
  h.run.frames = 30 * 400;
  const int64_t moneyBefore = 1000;
  auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
  ASSERT_TRUE(tables) << tables.error();
  const devstack::StageRewards rewards = devstack::StageFights(tables.value()).Rewards(10001);

  core::LogSink::Capture log(/*forward_to_output=*/false);
  std::vector<Step> steps;
  h.Enter(steps);
  // Speed cycles X1, X2, X3 a press each, from where the fight starts, and is left at X3.
  int speed = 0;
  steps.push_back({"the starting speed", [&] {
                     const std::string shown = LabelText(kScene, "Bottom/SpeedButton/Label");
                     speed = shown.size() == 2 && shown[0] == 'X' ? shown[1] - '0' : 0;
                     h.Check(speed >= 1 && speed <= 3, "speed label " + shown);
                     return true;
                   }});
  for (int press = 0; press < 3; ++press) {
    steps.push_back({"press speed", h.Press("Bottom/SpeedButton")});
    steps.push_back({"the next speed shown", [&] {
                       const std::string wanted = "X" + std::to_string(speed % 3 + 1);
                       if (LabelText(kScene, "Bottom/SpeedButton/Label") != wanted) return false;
                       speed = speed % 3 + 1;
                       return true;
                     }});
  }
  steps.push_back({"speed at X3", [&] {
                     h.Check(speed == 3, "speed left at X" + std::to_string(speed));
                     return true;
                   }});
  steps.push_back({"auto on", h.Press("Bottom/AutoButton")});
  steps.push_back({"auto shown on", [&] {
                     h.Check(ObjectShown("Bottom/AutoButton/Check"), "auto check not shown after a press");
                     return true;
                   }});
  steps.push_back({"auto off", h.Press("Bottom/AutoButton")});
  steps.push_back({"auto shown off", [&] {
                     h.Check(!ObjectShown("Bottom/AutoButton/Check"), "auto check still shown after a second press");
                     return true;
                   }});
  // A hand cast: the first icon whose general is ready, pressed where it is drawn.
  steps.push_back({"a ready icon pressed", [&] {
                     for (auto* icon : Icons()) {
                       auto* partner = PartnerIcon(icon);
                       if (!partner || !partner->ultimateReady()) continue;
                       PressObject(*h.run.screen, *h.run.ui, icon, "a ready icon", h.problems);
                       return true;
                     }
                     return false;
                   }});
  steps.push_back({"the cast taken by the engine", [&] {
                     if (!log.Contains("QueueRageSkill")) return false;
                     h.Check(log.Contains(" rage 100"), "the hand cast reached the engine without full rage");
                     return true;
                   }});
  steps.push_back({"screenshot mid-fight", h.Shoot(shots_ / "mid-fight.png")});
  steps.push_back({"victory", Harness::Stack([] { return ObjectShown("VictoryWindow"); })});
  steps.push_back({"victory settles", h.Settle(90)});
  steps.push_back({"screenshot victory", h.Shoot(shots_ / "victory.png")});
  steps.push_back({"the victory window shows the stack's result", [&] {
                     h.Check(LabelText(kScene, "VictoryWindow/Gain1/Amount") == std::to_string(rewards.coins),
                             "coins shown " + LabelText(kScene, "VictoryWindow/Gain1/Amount") + ", the stack gave " +
                                 std::to_string(rewards.coins));
                     h.Check(Money() == moneyBefore + rewards.coins, "coins saved " + std::to_string(Money()));
                     return true;
                   }});
  steps.push_back({"the continue hint", [] { return ObjectShown("VictoryWindow/Hint"); }});
  steps.push_back({"tap to continue", h.Press("VictoryWindow/Shade")});
  h.BackToMain(steps);
  steps.push_back({"the main screen shows the world after", [&] {
                     h.Check(LabelText("MainCityPanel", "ResourceBar/Coins") == std::to_string(Money()),
                             "coins on the main screen " + LabelText("MainCityPanel", "ResourceBar/Coins"));
                     return true;
                   }});
  Player player(std::move(steps), kFramesPerStep);
  EXPECT_EQ(h.run.Run(*this, player), 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : h.problems) ADD_FAILURE() << problem;
  // Rewards saved once: the coins and the experience of the player and of the line-up's leader.
  EXPECT_EQ(Money(), moneyBefore + rewards.coins);
  auto account = stack_->world->Record(1, "Account");
  ASSERT_TRUE(account && account.value().IsMap());
  const Value* exp = account.value().AsMap().Get("exp");
  const Value* level = account.value().AsMap().Get("LV");
  EXPECT_TRUE((exp && exp->ToInt64().value_or(0) > 0) || (level && level->ToInt64().value_or(1) > 1))
      << "no player experience saved";
  auto partners = stack_->world->Records(1, "Partner");
  ASSERT_TRUE(partners && !partners.value().empty());
  const Value* generalExp = partners.value()[0].AsMap().Get("exp");
  const Value* generalLevel = partners.value()[0].AsMap().Get("level");
  EXPECT_TRUE((generalExp && generalExp->ToInt64().value_or(0) > 0) ||
              (generalLevel && generalLevel->ToInt64().value_or(1) > 1))
      << "no general experience saved";
  EXPECT_FALSE(log.Contains("stage fight report refused"));
}

// A fight left by its leave button, or a stage the new line-up loses: nothing is rewarded, the main screen returns.
struct EndCase {
  const char* what;
  int64_t stage;
  bool leave;  // else played to its end
};

void PlayToTheMainScreen(BattleRoadTest& fixture, const EndCase& c, const fs::path& shots) {
  SCOPED_TRACE(c.what);
  Harness h;
  h.run.battle = c.stage;
  h.run.frames = 30 * 600;
  core::LogSink::Capture log(/*forward_to_output=*/false);
  std::vector<Step> steps;
  h.Enter(steps);
  if (c.leave) {
    steps.push_back({"press leave", h.Press("Top/LeaveButton")});
    steps.push_back(
        {"the stack closes the fight", Harness::Stack([&] { return log.Contains("player 1 left the stage fight"); })});
  } else {
    steps.push_back({"defeat", Harness::Stack([] { return ObjectShown("DefeatWindow"); })});
    steps.push_back({"defeat settles", h.Settle(60)});
    steps.push_back({"screenshot defeat", h.Shoot(shots / "defeat.png")});
    steps.push_back({"press the defeat's confirm", h.Press("DefeatWindow/CloseResultStay")});
  }
  h.BackToMain(steps);
  Player player(std::move(steps), kFramesPerStep);
  EXPECT_EQ(h.run.Run(fixture, player), 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : h.problems) ADD_FAILURE() << problem;
  EXPECT_FALSE(log.Contains("stage fight report refused"));
  EXPECT_EQ(fixture.Money(), 1000);
}

TEST_F(BattleRoadTest, ALeftFightGivesNothingAndReturnsToTheMainScreen) {
  PlayToTheMainScreen(*this, {"leave", 10001, true}, shots_);
}

TEST_F(BattleRoadTest, ALostStageShowsDefeatGivesNothingAndReturnsToTheMainScreen) {
  PlayToTheMainScreen(*this, {"defeat", 10004, false}, shots_);
}

}  // namespace
