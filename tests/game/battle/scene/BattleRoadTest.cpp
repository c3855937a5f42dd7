// Stage fights from login against the local stack, headless on the manual clock: `--battle` asks for the stage in
// the main scene, the scene loads and plays it, the HUD's buttons are pressed where they are drawn, and the result
// window and the world after match what the stack decided; a leave closes the fight, a lost stage shows defeat.
#include <algorithm>
#include <chrono>
#include <thread>

#include "devstack/GameWorld.h"
#include "devstack/StageFights.h"
#include "engine/ui/Widget.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/OneBattlePartnerIcon.h"
#include "game/home/MusicControl.h"
#include "game/protocol/BattleServerPanel.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/PanelInstance.h"

namespace {

using namespace roadtest;

// Serves both as the panel name for Shown and PanelObject and as the root that Child, LabelText
// and Press resolve their paths from, so paths in these tests start below the scene.
constexpr std::string_view kScene = "PanelBattle";
// 3600 frames, handed to each Player. The totals set on the runs are larger, 12000 frames in the
// shortest, because one run holds many steps.
constexpr int kFramesPerStep = 30 * 120;  // a whole fight at X1 fits in one step

// The fixtures below derive from this one and extend Arrange by calling it first. GearOpenRoadTest
// does not: it needs a different Chapter record in place of this one, not beside it.
class BattleRoadTest : public RoadFixture {
 protected:
  // The player has passed the stages that open the speed and auto buttons.
  void Arrange(devstack::LocalStackOptions& options) override {
    // The record is appended to the starter's list, so an override that calls this version and
    // adds its own Chapter would hand the stack two records for chapter 1000.
    Value chapter = Value::MakeMap();
    chapter.AsMap().Set("chapterId", Value(1000));
    chapter.AsMap().Set("normalStage", Value(10004));
    options.starter.records.emplace_back("Chapter", chapter);
  }
  std::string ShotsFolder() const override { return "battle"; }

 public:
  // Reads the coins from the stack's world, not from what the client displays, so a check against
  // it shows what was really saved. A missing account, a missing field or an unreadable number
  // gives -1, which cannot pass for the expected 1000. It is public because PlayToTheMainScreen, a
  // free function, calls it.
  int64_t Money() {
    auto account = stack_->world->Record(1, "Account");
    const Value* money = account && account.value().IsMap() ? account.value().AsMap().Get("money") : nullptr;
    return money ? money->ToInt64().value_or(-1) : -1;
  }
};

// An object counts as shown when it and its ancestors are active, so a label inside a closed
// window is hidden. A path that finds nothing also reads as hidden, which matters for checks that
// expect false.
bool ObjectShown(std::string_view path) {
  auto* object = Child(kScene, path);
  return object && object->activeInHierarchy();
}

// The shown partner icons of the scene's bottom row.
std::vector<engine::GameObject*> Icons() {
  // Rebuilt on each call from the grid's current children, skipping inactive ones. Without the
  // grid the list is empty, so a step can simply wait until it fills.
  std::vector<engine::GameObject*> icons;
  if (auto* grid = Child(kScene, "Bottom/Icons"))
    for (auto* child : grid->children())
      if (child->activeInHierarchy()) icons.push_back(child);
  return icons;
}

// Goes from the icon's script behaviour to its helper, to the native instance and to the panel
// object behind it. A link that is absent or of another type ends in null, so callers test the
// result before using it.
game::battle::scene::OneBattlePartnerIcon* PartnerIcon(engine::GameObject* icon) {
  auto* behaviour = icon->GetComponent<ui::QoScirptBehaviour>();
  auto* helper = behaviour ? behaviour->instanceHelper() : nullptr;
  auto* native = helper ? dynamic_cast<ui::NativePanelInstance*>(helper->instance()) : nullptr;
  return native ? dynamic_cast<game::battle::scene::OneBattlePartnerIcon*>(&native->panel()) : nullptr;
}

// The same walk as PartnerIcon, but starting from a panel found by name. Null means the panel is
// absent, is not run by a native instance, or is not a T.
template <typename T>
T* NativePanel(std::string_view name) {
  auto* object = PanelObject(name);
  auto* behaviour = object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  auto* helper = behaviour ? behaviour->instanceHelper() : nullptr;
  auto* native = helper ? dynamic_cast<ui::NativePanelInstance*>(helper->instance()) : nullptr;
  return native ? dynamic_cast<T*>(&native->panel()) : nullptr;
}

// Where the HP the scene shows differs from the engine's final records (the own team and the last wave).
std::vector<std::string> FinalHpMismatches() {
  // An empty list means agreement. When the scene or the engine cannot be reached, one entry is
  // returned instead, so a failed lookup cannot be mistaken for matching HP.
  std::vector<std::string> out;
  auto* scene = NativePanel<game::battle::scene::BattleField>(kScene);
  auto* engine = NativePanel<game::protocol::BattleServerPanel>("BattleServer");
  if (!scene || !engine || !engine->server()) return {"no scene or engine"};
  const game::battle::BattleEngine& fight = engine->server()->engine();
  // These point into the engine's own stores, which this function reads through a const reference.
  // They are used before it returns and must not be kept longer.
  std::vector<const game::battle::Actor*> finals;
  for (const auto& actor : fight.ownStore) finals.push_back(&actor);
  // Indexing with currentWave needs at least one wave, hence the test first. The waves before the
  // current one are left out of the comparison.
  if (!fight.waveStore.empty())
    for (const auto& actor : fight.waveStore[fight.currentWave]) finals.push_back(&actor);
  for (const auto* actor : finals) {
    // Fighters are matched by position. The comparison runs from the engine to the scene: an
    // engine actor missing from the roster is reported as "scene none", while an extra fighter in
    // the roster is not reported.
    const auto& shown = scene->roster().fighters();
    auto found = shown.find(actor->position);
    if (found == shown.end() || found->second.hp != actor->hp)
      out.push_back("position " + std::to_string(actor->position) + ": engine " + std::to_string(actor->hp) +
                    ", scene " + (found != shown.end() ? std::to_string(found->second.hp) : std::string("none")));
  }
  return out;
}

// Builds the steps of a run and gathers what goes wrong in them. The steps hold this object's
// address and read run.screen, run.ui and run.save only when they execute, so the Harness must
// stay in place until the run ends.
struct Harness {
  RoadRun run;
  // Failures are collected instead of asserted at once, so a wrong label does not stop the fight
  // and one run can report several faults. Each test turns them into test failures after Run.
  std::vector<std::string> problems;
  // One counter shared by the settling steps and the tapping of the story lines. This works
  // because a step that uses it starts from zero, so whoever leaves it at another value has to
  // reset it.
  int wait = 0;
  void Check(bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  }
  // Returns false until the given number of calls is reached, then clears the counter for the next
  // user: Settle(30) answers false 29 times and true on the 30th call.
  std::function<bool()> Settle(int frames) {
    return [this, frames] {
      if (++wait < frames) return false;
      wait = 0;
      return true;
    };
  }
  // Presses once and reports the step done whatever the outcome; nothing is retried. A step that
  // waits for the control to be ready therefore belongs before it. The free function is qualified
  // because this member hides its name.
  std::function<bool()> Press(std::string path) {
    return [this, path] {
      roadtest::Press(*run.screen, *run.ui, kScene, path, problems);
      return true;
    };
  }
  // The saver is looked up when the step runs, not when it is built. Without one, a failed result
  // stands in for the call, so the run records a problem and goes on instead of following a null
  // pointer.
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
    // The scene has to be gone before the main screen is looked for, and both the left menu and
    // the city panel must show before the settling frames are counted.
    steps.push_back({"the fight's scene gone", [] { return !Shown(kScene); }});
    steps.push_back({"the main screen back", [] { return Shown("PanelMainLeft") && Shown("MainCityPanel"); }});
    steps.push_back({"the main screen settles", Settle(30)});
  }
  // A step that waits on the stack: on the manual clock frames take no time, so each frame waits a little.
  static std::function<bool()> Stack(std::function<bool()> done) { return roadtest::OnStack(std::move(done)); }
  // From the main scene to the fight's first turn: the stage asked for, the loading screen, the icons.
  void Enter(std::vector<Step>& steps) {
    steps.push_back(
        {"main scene", Stack([] { return client::ClientHost::MainSceneReached() && Shown("PanelMainLeft"); })});
    steps.push_back({"the fight's scene shown", Stack([] { return Shown(kScene); })});
    // The scene can be visible before its icons are, so filling them is a wait of its own. Later
    // steps press or count the icons and rely on this.
    steps.push_back({"the icons filled", [] { return !Icons().empty(); }});
    steps.push_back({"the fight starts", Settle(90)});
    // The stage's opening lines, tapped through where they are drawn.
    steps.push_back({"the opening lines tapped through", [this, quiet = 0]() mutable {
                       if (!Shown("StoryDialoguePanel")) return ++quiet > 60;
                       quiet = 0;
                       auto* story = PanelObject("StoryDialoguePanel");
                       // Checked on each frame the lines are visible, so a wrong parent adds one
                       // problem per frame instead of a single one.
                       Check(story && story->parent() && story->parent()->name() == "AllPopPanel",
                             "the story lines are not under the pop-up layer");
                       // Taps on every tenth frame, not on each one: with the counter starting at
                       // zero, the presses fall on frames 10, 20, 30 and so on.
                       if (++wait % 10 == 0)
                         PressObject(*run.screen, *run.ui, PanelObject("StoryDialoguePanel"), "the story lines",
                                     problems);
                       return false;
                     }});
    // The tapping leaves the shared counter wherever it stopped. If that were 47, a following
    // Settle(90) would end after 43 frames instead of 90, so it is cleared here.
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
  // The coins of the starter account, which Arrange leaves alone. The reward is added to this to
  // get the balance expected afterwards.
  const int64_t moneyBefore = 1000;
  auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
  ASSERT_TRUE(tables) << tables.error();
  // The expected coins are worked out from the tables instead of being written here, so the test
  // follows a change in the table data. The stage number has to match h.run.battle.
  const devstack::StageRewards rewards = devstack::StageFights(tables.value()).Rewards(10001);

  // Has to exist before the run starts, because several steps search it for lines written while
  // the fight is going on.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  std::vector<Step> steps;
  h.Enter(steps);
  // The field as the fight starts: the fighters in place, the map behind them.
  auto started = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return s.what == "the fight starts"; });
  steps.insert(started + 1, {"screenshot the start", h.Shoot(shots_ / "fight-start.png")});
  // The side plates: the player with a level, the stage by its name with the stage caption instead of a level.
  steps.insert(started + 2,
               {"the side plates", [&] {
                  h.Check(!LabelText(kScene, "Top/Sides/Left/Name").empty(), "the player's plate has no name");
                  h.Check(ObjectShown("Top/Sides/Left/Level/Digits"), "the player's level is not shown");
                  h.Check(LabelText(kScene, "Top/Sides/Right/Name") == "黄巾之乱",
                          "the stage's plate shows " + LabelText(kScene, "Top/Sides/Right/Name"));
                  h.Check(ObjectShown("Top/Sides/Right/Caption") && !ObjectShown("Top/Sides/Right/Level/Digits"),
                          "the stage's plate shows a level");
                  return true;
                }});
  // Speed cycles X1, X2, X3 a press each, from where the fight starts, and is left at X3.
  int speed = 0;
  steps.push_back({"the starting speed", [&] {
                     const std::string shown = LabelText(kScene, "Bottom/SpeedButton/Label");
                     // Only a two-character label beginning with X is read: "X2" gives '2' - '0' =
                     // 2. Another form gives 0, which fails the range check on the next line.
                     speed = shown.size() == 2 && shown[0] == 'X' ? shown[1] - '0' : 0;
                     h.Check(speed >= 1 && speed <= 3, "speed label " + shown);
                     return true;
                   }});
  // Three presses go once round the three speeds, so a fight that starts at X3 passes X1 and X2
  // and ends at X3 again. The later check for X3 thus also depends on the speed the fight starts
  // with.
  for (int press = 0; press < 3; ++press) {
    steps.push_back({"press speed", h.Press("Bottom/SpeedButton")});
    steps.push_back({"the next speed shown", [&] {
                       // The remainder wraps the cycle: from 3 it gives 3 % 3 + 1 = 1, from 1 it
                       // gives 2.
                       const std::string wanted = "X" + std::to_string(speed % 3 + 1);
                       // The label may need some frames to follow the press, so the step waits for
                       // it. The picture is compared only once the text has changed, and its
                       // sprite must carry the same name.
                       if (LabelText(kScene, "Bottom/SpeedButton/Label") != wanted) return false;
                       auto* picture = Child(kScene, "Bottom/SpeedButton/LabelImg");
                       auto* sprite = picture ? picture->GetComponent<engine::ui::UISprite>() : nullptr;
                       h.Check(sprite && sprite->spriteName() == wanted,
                               "the speed picture shows " + (sprite ? sprite->spriteName() : std::string("nothing")));
                       // Advanced only after the new label was seen, since the next round works
                       // out its wanted speed from this value.
                       speed = speed % 3 + 1;
                       return true;
                     }});
  }
  steps.push_back({"speed at X3", [&] {
                     h.Check(speed == 3, "speed left at X" + std::to_string(speed));
                     return true;
                   }});
  // The check mark must appear after this press, so the fight is expected to start with auto off.
  // The second press puts it back before the cast by hand.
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
                     // Tried again on each frame until a general is ready. The first ready icon is
                     // pressed and the step ends there, so a single cast is asked for.
                     for (auto* icon : Icons()) {
                       auto* partner = PartnerIcon(icon);
                       if (!partner || !partner->ultimateReady()) continue;
                       PressObject(*h.run.screen, *h.run.ui, icon, "a ready icon", h.problems);
                       return true;
                     }
                     return false;
                   }});
  steps.push_back({"the cast taken by the engine", [&] {
                     // The press only shows that the icon was hit. That the cast reached the
                     // engine is read from the captured log, so the step waits for the line before
                     // it looks at the rage.
                     if (!log.Contains("QueueRageSkill")) return false;
                     h.Check(log.Contains(" rage 100"), "the hand cast reached the engine without full rage");
                     return true;
                   }});
  steps.push_back({"screenshot mid-fight", h.Shoot(shots_ / "mid-fight.png")});
  steps.push_back({"victory", Harness::Stack([] { return ObjectShown("VictoryWindow"); })});
  // Lets the window and the last HP changes come to rest, since the next steps compare HP and take
  // a screenshot once, without waiting.
  steps.push_back({"victory settles", h.Settle(90)});
  // Has to run before the tap that closes the window, while the scene still holds the fighters of
  // this fight.
  steps.push_back({"the HP shown is the engine's", [&] {
                     for (const auto& mismatch : FinalHpMismatches()) h.Check(false, "final HP " + mismatch);
                     return true;
                   }});
  steps.push_back({"screenshot victory", h.Shoot(shots_ / "victory.png")});
  steps.push_back({"the victory window shows the stack's result", [&] {
                     // The amount on the window and the saved balance are checked separately: the
                     // first shows what the player was told, the second what the stack wrote.
                     h.Check(LabelText(kScene, "VictoryWindow/Gain1/Amount") == std::to_string(rewards.coins),
                             "coins shown " + LabelText(kScene, "VictoryWindow/Gain1/Amount") + ", the stack gave " +
                                 std::to_string(rewards.coins));
                     h.Check(Money() == moneyBefore + rewards.coins, "coins saved " + std::to_string(Money()));
                     return true;
                   }});
  // The tap on the shade is made only once, so it has to wait until the window shows that it can
  // be closed.
  steps.push_back({"the continue hint", [] { return ObjectShown("VictoryWindow/Hint"); }});
  steps.push_back({"tap to continue", h.Press("VictoryWindow/Shade")});
  h.BackToMain(steps);
  steps.push_back({"the main screen shows the world after", [&] {
                     h.Check(LabelText("MainCityPanel", "ResourceBar/Coins") == std::to_string(Money()),
                             "coins on the main screen " + LabelText("MainCityPanel", "ResourceBar/Coins"));
                     return true;
                   }});
  // The steps are moved into the player, so they must be complete here; the vector is not to be
  // used afterwards.
  Player player(std::move(steps), kFramesPerStep);
  EXPECT_EQ(h.run.Run(*this, player), 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : h.problems) ADD_FAILURE() << problem;
  // Rewards saved once: the coins and the experience of the player and of the line-up's leader.
  EXPECT_EQ(Money(), moneyBefore + rewards.coins);
  auto account = stack_->world->Record(1, "Account");
  ASSERT_TRUE(account && account.value().IsMap());
  // Either value is enough, because experience can turn into a level: an account whose exp is back
  // at 0 still passes when LV has risen above 1.
  const Value* exp = account.value().AsMap().Get("exp");
  const Value* level = account.value().AsMap().Get("LV");
  EXPECT_TRUE((exp && exp->ToInt64().value_or(0) > 0) || (level && level->ToInt64().value_or(1) > 1))
      << "no player experience saved";
  auto partners = stack_->world->Records(1, "Partner");
  // Asserted and not just expected, because the next line indexes the first record, which stands
  // for the leader of the line-up.
  ASSERT_TRUE(partners && !partners.value().empty());
  const Value* generalExp = partners.value()[0].AsMap().Get("exp");
  const Value* generalLevel = partners.value()[0].AsMap().Get("level");
  EXPECT_TRUE((generalExp && generalExp->ToInt64().value_or(0) > 0) ||
              (generalLevel && generalLevel->ToInt64().value_or(1) > 1))
      << "no general experience saved";
  // This is the line the refusing stack's test waits for, so its absence means the stack did not
  // turn the report down.
  EXPECT_FALSE(log.Contains("stage fight report refused"));
}

// A player one point short of level 2: the stage's experience raises the level, the pop-up waits while the fight's
// scene shows and follows it on the main screen with the levels before and after.
// The music the music control plays now (its source's clip, once a fade has switched over).
bool MusicIs(core::Ref<engine::audio::AudioClip> game::home::MusicControl::*music) {
  // The member pointer lets one function ask about either piece of music. Clips are compared by
  // identity, and the music must be loaded first, so an empty source and an unloaded piece do not
  // count as a match.
  auto* control = dynamic_cast<game::home::MusicControl*>(app::QoMain::gMusicControl.Get());
  auto* source = control ? control->musicSource.Get() : nullptr;
  return source && control->*music && source->clip().get() == (control->*music).get();
}

class BattleLevelUpRoadTest : public BattleRoadTest {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    BattleRoadTest::Arrange(options);
    // Replaces the account members as a whole, so members that an earlier Arrange had set would be
    // lost. The base version sets none.
    options.starter.accountMembers = Value::MakeMap();
    options.starter.accountMembers.AsMap().Set("exp", Value(99));
  }
};

TEST_F(BattleLevelUpRoadTest, TheLevelUpPopupFollowsTheFightThatRaisedTheLevel) {
  Harness h;
  h.run.battle = 10001;
  h.run.frames = 30 * 400;
  std::vector<Step> steps;
  h.Enter(steps);
  steps.push_back({"victory", Harness::Stack([] { return ObjectShown("VictoryWindow"); })});
  // Checked once and not waited for: the battle music must still be playing when the victory
  // window appears.
  steps.push_back({"the fight's music", [&] {
                     h.Check(MusicIs(&game::home::MusicControl::battleBGM), "the battle music is not playing");
                     return true;
                   }});
  // Waits for the client's own copy of the account while the window is still open. With the level
  // known before the tap, the following check really shows the pop-up being held back.
  steps.push_back({"the raised level synchronised", [] {
                     auto* account = ClientAccount();
                     return account && account->GetInt("LV", 0) == 2;
                   }});
  steps.push_back({"victory settles", h.Settle(60)});
  steps.push_back({"the continue hint", [] { return ObjectShown("VictoryWindow/Hint"); }});
  steps.push_back({"tap to continue", h.Press("VictoryWindow/Shade")});
  // Looks at each frame until the scene is gone. Only both being visible together is a problem; a
  // pop-up that opens in the frame where the scene has left is accepted.
  steps.push_back({"no pop-up over the fight's scene", [&] {
                     h.Check(!Shown("PopupLevelUp") || !Shown(kScene), "the level-up pop-up opened over the fight");
                     return !Shown(kScene);
                   }});
  steps.push_back({"the level-up pop-up follows", [] { return Shown("PopupLevelUp"); }});
  steps.push_back({"the pop-up settles", h.Settle(15)});
  steps.push_back(
      {"the pop-up shows the levels", [&] {
         h.Check(LabelText("PopupLevelUp", "OldLevel") == "1" && LabelText("PopupLevelUp", "NewLevel") == "2",
                 "levels " + LabelText("PopupLevelUp", "OldLevel") + " -> " + LabelText("PopupLevelUp", "NewLevel"));
         h.Check(Shown("MainCityPanel"), "the pop-up is not over the main screen");
         // A new player's 60 and the level's 12 less the stage's 6: the summary counts back from it, the resource
         // bar shows it.
         h.Check(
             LabelText("PopupLevelUp", "OldStamina") == "54" && LabelText("PopupLevelUp", "NewStamina") == "66",
             "stamina " + LabelText("PopupLevelUp", "OldStamina") + " -> " + LabelText("PopupLevelUp", "NewStamina"));
         // Worked through: 60 less 6 for the stage is 54, the old value, and 54 plus 12 for the
         // level is 66, the new one. The bar must agree with the latter.
         h.Check(LabelText("MainCityPanel", "ResourceBar/Stamina") == "66",
                 "stamina on the bar " + LabelText("MainCityPanel", "ResourceBar/Stamina"));
         return true;
       }});
  // A wait and not a check, because the source changes its clip only once the fade has switched
  // over.
  steps.push_back({"the main screen's music back", [] { return MusicIs(&game::home::MusicControl::normalBGM); }});
  steps.push_back({"screenshot level-up after the fight", h.Shoot(shots_ / "level-up-after-fight.png")});
  Player player(std::move(steps), kFramesPerStep);
  EXPECT_EQ(h.run.Run(*this, player), 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : h.problems) ADD_FAILURE() << problem;
  auto account = stack_->world->Record(1, "Account");
  ASSERT_TRUE(account && account.value().IsMap());
  const Value* level = account.value().AsMap().Get("LV");
  // A missing level counts as 0, so it fails the comparison like a wrong one.
  EXPECT_EQ(level ? level->ToInt64().value_or(0) : 0, 2);
}

// A fight left by its leave button, or a stage the new line-up loses: nothing is rewarded, the main screen returns.
struct EndCase {
  // Names the case in the trace of a failure. The cases are written as positional initialisers, so
  // the order of these members must be kept, and the two with defaults have to stay last.
  const char* what;
  int64_t stage;
  bool leave;                                    // else played to its end
  // A name below DefeatWindow, to which the press step adds that prefix. Cases that leave the
  // fight do not use it.
  const char* defeatButton = "CloseResultStay";  // pressed on the defeat window
  // Null means that the main screen is expected. Otherwise the run ends as soon as this panel
  // shows, without looking for the main screen.
  const char* opens = nullptr;                   // the panel it opens instead of the main screen
};

// Runs one EndCase from login to its end and then checks that the balance has not moved. The steps
// refer to the case and to local variables, which is sound because the run finishes before this
// function returns.
void PlayToTheMainScreen(BattleRoadTest& fixture, const EndCase& c, const fs::path& shots) {
  SCOPED_TRACE(c.what);
  Harness h;
  h.run.battle = c.stage;
  h.run.frames = 30 * 600;
  core::LogSink::Capture log(/*forward_to_output=*/false);
  std::vector<Step> steps;
  h.Enter(steps);
  // On leaving, the stack's log line is awaited before the main screen, so the test covers the
  // closing on the stack's side and not only the scene disappearing.
  if (c.leave) {
    steps.push_back({"press leave", h.Press("Top/LeaveButton")});
    steps.push_back(
        {"the stack closes the fight", Harness::Stack([&] { return log.Contains("player 1 left the stage fight"); })});
  } else {
    steps.push_back({"defeat", Harness::Stack([] { return ObjectShown("DefeatWindow"); })});
    steps.push_back({"defeat settles", h.Settle(60)});
    steps.push_back({"screenshot defeat", h.Shoot(shots / "defeat.png")});
    steps.push_back({"press the defeat's button", h.Press(std::string("DefeatWindow/") + c.defeatButton)});
  }
  // The opened panel takes the place of the main screen here, so BackToMain, which waits for the
  // menu and the city panel, is not used.
  if (c.opens) {
    steps.push_back({"the fight's scene gone", [] { return !Shown(kScene); }});
    steps.push_back({"the shortcut's panel", [&c] { return Shown(c.opens); }});
  } else {
    h.BackToMain(steps);
  }
  Player player(std::move(steps), kFramesPerStep);
  EXPECT_EQ(h.run.Run(fixture, player), 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : h.problems) ADD_FAILURE() << problem;
  EXPECT_FALSE(log.Contains("stage fight report refused"));
  // The untouched starting balance, read from the stack: neither a left nor a lost fight may add
  // or take coins.
  EXPECT_EQ(fixture.Money(), 1000);
}

// A player who may skip (VIP 5) with 1001 and 1002 in the line-up, whom ST_Char pairs for a combination skill.
class SkippingPlayerRoadTest : public BattleRoadTest {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    BattleRoadTest::Arrange(options);
    Value account = Value::MakeMap();
    account.AsMap().Set("vip", Value(5));
    Value lineup = Value::MakeList();
    // General 1003 leads and has no part in the pair, which leaves the line-up with exactly two
    // icons that should find a partner.
    for (int general : {1003, 1001, 1002}) lineup.AsList().push_back(Value(general));
    account.AsMap().Set("lineup", lineup);
    options.starter.accountMembers = account;
    for (int general : {1001, 1002})
      options.starter.records.emplace_back("Partner", devstack::NewGeneralRecord(general));
  }
};

// The pair's icons find their partners standing (the scene's), the skip button ends the fight at once, the
// stack's re-run of the skipped fight agrees, and the HP shown at the end is the engine's.
TEST_F(SkippingPlayerRoadTest, ASkippedFightEndsAtOnceWithTheEnginesHpAndIsAccepted) {
  Harness h;
  h.run.battle = 10001;
  h.run.frames = 30 * 400;
  core::LogSink::Capture log(/*forward_to_output=*/false);
  std::vector<Step> steps;
  h.Enter(steps);
  steps.push_back({"the pair's partners stand", [&] {
                     int paired = 0;
                     // Of the icons of 1003, 1001 and 1002 only the last two may count, so the sum
                     // must be 2. A count of 3 would mean that 1003 was given a partner as well.
                     for (auto* icon : Icons())
                       if (auto* partner = PartnerIcon(icon); partner && partner->AreComboPartnersAlive()) ++paired;
                     h.Check(paired == 2, std::to_string(paired) + " icons with their partners standing");
                     return true;
                   }});
  steps.push_back({"the skip offered", [] { return ObjectShown("Bottom/SkipButton"); }});
  steps.push_back({"press skip", h.Press("Bottom/SkipButton")});
  // Counts the frames the next step runs, from the press on skip to the result window, including
  // the frame that first sees it.
  int framesAfter = 0;
  steps.push_back({"the fight ends", Harness::Stack([&] {
                     ++framesAfter;
                     // Either result is accepted: the test is about how soon the end comes and
                     // whether the HP agrees, not about who wins.
                     return ObjectShown("VictoryWindow") || ObjectShown("DefeatWindow");
                   })});
  steps.push_back({"at once, as the engine ended it", [&] {
                     // A bound of 150 frames, against the 3600 set aside for a whole fight, tells
                     // a real skip from a fight that was merely played on.
                     h.Check(framesAfter <= 150, "the end shown " + std::to_string(framesAfter) + " frames after");
                     for (const auto& mismatch : FinalHpMismatches()) h.Check(false, "final HP " + mismatch);
                     return true;
                   }});
  Player player(std::move(steps), kFramesPerStep);
  EXPECT_EQ(h.run.Run(*this, player), 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : h.problems) ADD_FAILURE() << problem;
  EXPECT_FALSE(log.Contains("stage fight report refused"));
}

// A stack that refuses every report (its digest prefix is not the client's).
class RefusingStackRoadTest : public BattleRoadTest {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    BattleRoadTest::Arrange(options);
    // Only the stack's option is changed. The client keeps its own prefix, so the fight plays as
    // usual and the digest of its report fails to match.
    options.stageFights.digestPrefix = "not the client's";
  }
};

// The refusal is answered at once: the fight ends in defeat with the server's message, nothing is given.
TEST_F(RefusingStackRoadTest, ARefusedReportEndsTheFightInDefeatAtOnce) {
  Harness h;
  h.run.battle = 10001;
  h.run.frames = 30 * 600;
  core::LogSink::Capture log(/*forward_to_output=*/false);
  std::vector<Step> steps;
  h.Enter(steps);
  steps.push_back(
      {"the stack refuses the report", Harness::Stack([&] { return log.Contains("stage fight report refused"); })});
  // Starts counting only after the refusal was seen in the log, so the 90 frames checked below
  // measure the client's reaction and not the length of the fight.
  int framesAfter = 0;
  steps.push_back({"defeat", [&] {
                     ++framesAfter;
                     return ObjectShown("DefeatWindow");
                   }});
  steps.push_back({"shown at once", [&] {
                     h.Check(framesAfter <= 90, "defeat shown " + std::to_string(framesAfter) + " frames after");
                     h.Check(log.Contains("CB_SendComman:ret=-2"), "the refusal's message not shown");
                     h.Check(!ObjectShown("VictoryWindow"), "a victory shown for a refused fight");
                     return true;
                   }});
  steps.push_back({"press the defeat's confirm", h.Press("DefeatWindow/CloseResultStay")});
  h.BackToMain(steps);
  Player player(std::move(steps), kFramesPerStep);
  EXPECT_EQ(h.run.Run(*this, player), 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : h.problems) ADD_FAILURE() << problem;
  EXPECT_EQ(Money(), 1000);
}

// What a fight leaves on the reused scene that the next one must not show: the first fight's fighter objects, any
// number or pop-up under the scene, the result windows, the HUD's state.
std::vector<std::string> Leftovers(const std::vector<engine::Handle<engine::GameObject>>& earlier) {
  // Each entry describes one thing found, and an empty list means a clean start. The caller passes
  // the fighters it noted during the first fight.
  std::vector<std::string> out;
  // The handles can be asked after their objects are gone: one that yields nothing belongs to a
  // destroyed fighter, one that still yields an object is a leftover.
  for (const auto& handle : earlier)
    if (handle.Get()) out.push_back("a fighter of the first fight is still there: " + handle.Get()->name());
  for (std::string_view window : {"VictoryWindow", "DefeatWindow", "VictoryWindow/Hint", "VictoryWindow/Exp",
                                  "VictoryWindow/Exp/LevelUp", "ItemTip", "ComboTip", "BossBanner"})
    if (ObjectShown(window)) out.push_back(std::string(window) + " shown");
  // The opposite of the loop above: these parts may have been hidden when the first fight ended
  // and must be visible again.
  for (std::string_view hud : {"Top", "Bottom", "Top/Sides", "Top/LeaveButton", "Bottom/SpeedButton"})
    if (!ObjectShown(hud)) out.push_back(std::string(hud) + " hidden");
  if (auto* root = PanelObject(kScene)) {
    // Names are matched by substring, so an object with something added to its name is found too.
    // Only direct children that are active count, so one kept inactive for later use is not
    // reported.
    for (auto* child : root->children())
      for (std::string_view popup : {"OneHurtNumber", "HealNumberPopup", "OneBattleStatBar", "OneBuffNamePopup"})
        if (child->activeSelf() && child->name().find(popup) != std::string::npos)
          out.push_back("a " + std::string(popup) + " under the scene");
  }
  if (auto* share = PanelObject("SharePanel"); share && share->activeInHierarchy())
    out.push_back("the share panel of the first result");
  auto* map = Child(kScene, "Map");
  auto* picture = map ? map->GetComponent<engine::ui::Widget>() : nullptr;
  // The threshold allows for rounding: a red part of 1.0 passes, one of 0.5 is reported. A map
  // without a widget is passed over.
  if (picture && picture->color().r < 0.99f) out.push_back("the map is tinted");
  return out;
}

// The battle scene and engine are made on entering the main scene and kept: the first fight shows that very scene,
// and a second fight, asked for from the campaign, reuses it again and starts clean.
TEST_F(BattleRoadTest, TwoFightsInARowReuseThePreMadeSceneAndTheSecondStartsClean) {
  Harness h;
  h.run.battle = 10001;
  h.run.frames = 30 * 900;
  h.run.timeoutSeconds = 600;  // two fights: slow under the sanitizers
  auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
  ASSERT_TRUE(tables) << tables.error();
  const devstack::StageRewards rewards = devstack::StageFights(tables.value()).Rewards(10001);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  // These raw pointers serve only to compare identity later and are not followed. The fighters are
  // kept as handles instead, because they are expected to be destroyed between the fights.
  engine::GameObject* premade = nullptr;
  engine::GameObject* premadeEngine = nullptr;
  std::vector<engine::Handle<engine::GameObject>> firstFighters;
  const std::string page = "Drag/Pages/OneChapter1000/Normal/";
  std::vector<Step> steps;
  // Enter waits for the main scene again, but this separate step lets the next one look at the
  // panels while they should still be hidden.
  steps.push_back({"main scene", Harness::Stack([] { return client::ClientHost::MainSceneReached(); })});
  steps.push_back({"the scene and the engine made and hidden", [&] {
                     // PanelObject also finds a panel that is hidden, whereas Shown does not. The
                     // pair together tells "made but hidden" from "not made".
                     premade = PanelObject(kScene);
                     premadeEngine = PanelObject("BattleServer");
                     h.Check(premade && !Shown(kScene), "no hidden battle scene kept after entering the main scene");
                     h.Check(premadeEngine && !Shown("BattleServer"), "no hidden battle engine kept");
                     return true;
                   }});
  h.Enter(steps);
  steps.push_back({"the first fight in the pre-made scene", [&] {
                     // The pointer is tested first, since two missing scenes would otherwise
                     // compare as equal.
                     h.Check(premade && PanelObject(kScene) == premade, "the first fight made another scene");
                     h.Check(premadeEngine && PanelObject("BattleServer") == premadeEngine,
                             "the first fight made another engine");
                     if (auto* scene = NativePanel<game::battle::scene::BattleField>(kScene))
                       for (const auto& [position, fighter] : scene->actorsByPos()) firstFighters.push_back(fighter);
                     h.Check(!firstFighters.empty(), "no fighters in the first fight");
                     return true;
                   }});
  steps.push_back({"the first victory", Harness::Stack([] { return ObjectShown("VictoryWindow"); })});
  steps.push_back({"the first victory settles", h.Settle(90)});
  // The day's first victory offers the share panel once; the hub's share switch shows the share button.
  steps.push_back({"the day's share prompt", [&] {
                     h.Check(Shown("SharePanel"), "no share panel after the day's first victory");
                     h.Check(LabelText("SharePanel", "Text") == "分享给好友可获得奖励",
                             "the share panel reads " + LabelText("SharePanel", "Text"));
                     h.Check(ObjectShown("VictoryWindow/Share"), "no share button with the share switch on");
                     return true;
                   }});
  steps.push_back({"the first continue hint", [] { return ObjectShown("VictoryWindow/Hint"); }});
  steps.push_back({"tap to continue", h.Press("VictoryWindow/Shade")});
  h.BackToMain(steps);
  // The second fight from the campaign: the city's gate, the chapter, a won stage's node, its fight button.
  steps.push_back({"press the campaign gate", [&] {
                     // The free function is used from here on because the harness's own Press is
                     // tied to the battle scene.
                     roadtest::Press(*h.run.screen, *h.run.ui, "MainCityPanel", "Campaign", h.problems);
                     return true;
                   }});
  // The campaign may open on the choice of chapters or directly on a chapter's page. The step
  // after next presses the chapter's card only in the first case.
  steps.push_back({"the campaign", [] { return Shown("PanelChapterSelect") || Shown("PanelCampaignChapters"); }});
  steps.push_back({"the campaign settles", h.Settle(30)});
  steps.push_back({"the chapter's page", [&] {
                     if (!Shown("PanelCampaignChapters"))
                       roadtest::Press(*h.run.screen, *h.run.ui, "PanelChapterSelect", "Strip/Cards/OneChapter1000",
                                       h.problems);
                     return true;
                   }});
  steps.push_back({"the page shown", [] { return Shown("PanelCampaignChapters"); }});
  steps.push_back({"the page settles", h.Settle(30)});
  // The stage won a moment ago is chosen again, so the rewards worked out at the top hold for the
  // second fight too.
  steps.push_back({"press the won stage", [&] {
                     roadtest::Press(*h.run.screen, *h.run.ui, "PanelCampaignChapters", page + "OneFuBen10001",
                                     h.problems);
                     return true;
                   }});
  steps.push_back({"the stage pop-up", [] { return Shown("PanelStageDetail"); }});
  steps.push_back({"the pop-up settles", h.Settle(30)});
  steps.push_back({"press fight", [&] {
                     roadtest::Press(*h.run.screen, *h.run.ui, "PanelStageDetail", "Fight", h.problems);
                     return true;
                   }});
  // Enter is not used here: it begins at the main scene and taps through opening lines that must
  // not come this time.
  steps.push_back({"the second fight's scene", Harness::Stack([] { return Shown(kScene); })});
  steps.push_back({"the second fight reuses the scene and starts clean", [&] {
                     h.Check(PanelObject(kScene) == premade, "the second fight made another scene");
                     h.Check(PanelObject("BattleServer") == premadeEngine, "the second fight made another engine");
                     // Taken in the first step after the scene shows, before any settling, because
                     // the running fight could soon cover up what the first one left behind.
                     for (const auto& leftover : Leftovers(firstFighters)) h.Check(false, "at the start: " + leftover);
                     if (auto* scene = NativePanel<game::battle::scene::BattleField>(kScene)) {
                       h.Check(!scene->resultRecord().IsMap(), "the first fight's result is still kept");
                       h.Check(!scene->victoryShown() && !scene->defeatShown(), "the first fight's end is still kept");
                       h.Check(scene->intake().queue().empty(), "records of the first fight are still queued");
                     }
                     return true;
                   }});
  steps.push_back({"the second fight's icons", [] { return !Icons().empty(); }});
  // The stage's opening lines were seen in the first fight: the second plays none.
  steps.push_back({"the second fight starts without its seen opening lines", [&, frames = 0]() mutable {
                     if (Shown("StoryDialoguePanel")) {
                       h.Check(false, "the opening lines seen in the first fight play again");
                       return true;
                     }
                     // With no dialogue the step passes on its 150th frame. If one opens, it
                     // records the problem and ends at once, instead of waiting for lines that
                     // nobody taps away.
                     return ++frames >= 150;
                   }});
  steps.push_back({"the second fight's field", [&] {
                     for (const auto& fighter : firstFighters)
                       h.Check(!fighter.Get(), "a fighter of the first fight in the second");
                     auto* scene = NativePanel<game::battle::scene::BattleField>(kScene);
                     auto* field = Child(kScene, "Fighters");
                     size_t fighters = 0;
                     // Only children whose script is BattleActor are counted, so other objects on
                     // the field do not disturb the number. One object too many would be a fighter
                     // left over or made twice.
                     if (field)
                       for (auto* child : field->children())
                         if (auto* behaviour = child->GetComponent<ui::QoScirptBehaviour>();
                             behaviour && behaviour->scriptFileName == "BattleActor")
                           ++fighters;
                     h.Check(scene && fighters == scene->actorsByPos().size(),
                             std::to_string(fighters) + " fighter objects on the field for " +
                                 std::to_string(scene ? scene->actorsByPos().size() : 0) + " fighters");
                     size_t own = 0;
                     // Positions below 10 are the player's side, and each true comparison adds
                     // one: positions 1, 2 and 11 would give 2. The icon row must have exactly as
                     // many entries.
                     if (scene)
                       for (const auto& [position, fighter] : scene->roster().fighters()) own += position < 10;
                     h.Check(Icons().size() == own,
                             std::to_string(Icons().size()) + " icons for " + std::to_string(own) + " own fighters");
                     h.Check(MusicIs(&game::home::MusicControl::battleBGM), "the second fight has no battle music");
                     return true;
                   }});
  steps.push_back({"screenshot the second fight", h.Shoot(shots_ / "second-fight.png")});
  steps.push_back({"the second victory", Harness::Stack([] { return ObjectShown("VictoryWindow"); })});
  steps.push_back({"the second victory settles", h.Settle(90)});
  // Both fights fall on the same day, so the prompt has been used up. The button in the window
  // does not depend on it and must still be there.
  steps.push_back({"no second share prompt the same day", [&] {
                     h.Check(!Shown("SharePanel"), "the share panel offered twice in a day");
                     h.Check(ObjectShown("VictoryWindow/Share"), "no share button in the second victory");
                     return true;
                   }});
  steps.push_back({"the second result is the stack's", [&] {
                     h.Check(LabelText(kScene, "VictoryWindow/Gain1/Amount") == std::to_string(rewards.coins),
                             "coins shown " + LabelText(kScene, "VictoryWindow/Gain1/Amount"));
                     return true;
                   }});
  steps.push_back({"the second continue hint", [] { return ObjectShown("VictoryWindow/Hint"); }});
  steps.push_back({"tap to continue again", h.Press("VictoryWindow/Shade")});
  h.BackToMain(steps);
  steps.push_back({"the main screen's music back", [] { return MusicIs(&game::home::MusicControl::normalBGM); }});
  Player player(std::move(steps), kFramesPerStep);
  EXPECT_EQ(h.run.Run(*this, player), 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : h.problems) ADD_FAILURE() << problem;
  // These lines would show that a kept panel failed to open again, which the identity checks alone
  // might not reveal.
  EXPECT_FALSE(log.Contains("stage fight report refused"));
  EXPECT_FALSE(log.Contains("BattleServer not shown") || log.Contains("PanelBattle not shown") ||
               log.Contains("PanelBattle could not be shown") || log.Contains("BattleServer could not be shown"));
}

TEST_F(BattleRoadTest, ALeftFightGivesNothingAndReturnsToTheMainScreen) {
  // Stage 10001 is one the starting line-up wins in the tests above, so the missing reward comes
  // from leaving and not from losing.
  PlayToTheMainScreen(*this, {"leave", 10001, true}, shots_);
}

TEST_F(BattleRoadTest, ALostStageShowsDefeatGivesNothingAndReturnsToTheMainScreen) {
  // The two defaults apply: the plain close button is pressed and the main screen is expected.
  PlayToTheMainScreen(*this, {"defeat", 10004, false}, shots_);
}

TEST_F(BattleRoadTest, TheDefeatsLevelShortcutOpensTheGeneralMenu) {
  // The same lost stage, but the press goes to a shortcut, and the general menu must show once the
  // fight's scene has gone.
  PlayToTheMainScreen(*this, {"defeat, then levelling", 10004, false, "GoToPartnerLevel", "PanelPartnerMenu"}, shots_);
}

TEST_F(BattleRoadTest, TheDefeatsRecruitShortcutOpensTheRecruitHall) {
  PlayToTheMainScreen(*this, {"defeat, then recruiting", 10004, false, "GoToRecruit", "PanelHeroShowcase"}, shots_);
}

// A player past stage 10011, which opens the gear shortcut.
class GearOpenRoadTest : public BattleRoadTest {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    Value chapter = Value::MakeMap();
    chapter.AsMap().Set("chapterId", Value(1000));
    // Further on than the 10004 of the base fixture, whose progress does not reach the stage that
    // opens this shortcut.
    chapter.AsMap().Set("normalStage", Value(10011));
    options.starter.records.emplace_back("Chapter", chapter);
  }
};

TEST_F(GearOpenRoadTest, TheDefeatsGearShortcutOpensTheGearPanel) {
  // The lost stage stays 10004, although the chapter's progress is already beyond it, so only the
  // shortcut differs from the other defeats.
  PlayToTheMainScreen(*this, {"defeat, then gear", 10004, false, "GoToGear", "PanelPartnerDevelop"}, shots_);
}

}  // namespace
