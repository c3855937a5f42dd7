// A new player against the local stack on the manual clock, led by the guide from the opening story on, in cases
// that each start from the world (the stack's data and the client's) the one before saved, through the same
// commands: the opening story typed and tapped through, the role created by pressing on screen, story 1 and line
// 0's first row with its box, hand and cut-out where ST_Tutorial puts them; then every row pressed where it points:
// line 0's recruit hall, coin draw, draw and result (the first recruit), line 1's campaign entry, chapter, stage and
// fight with the leader's ultimate, line 2's stage and fight with the combination, line 3's leader, follower (the
// first recruit, picked from the picker) and promotion with its showcase and comparison, into line 4 (the first
// case's world); line 4's campaign entry (dimmed around its cut-out), chapter, stage and boss fight (its level-up
// closed), line 5's star gift with the fragments of a general, line 6's summon of that general, line 7's line-up
// of both generals and line 8's fourth stage fought on auto, into line 9 (the second case's world); line 9's
// star-up of the leader (the fragments the fourth stage's victory brought) back to the campaign, where the first
// chapter's last stage raises the lord to the second chapter's level and its page.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Texture.h"
#include "game/campaign/TutorialKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/GeneralRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/campaign/GuideRoadSupport.h"
#include "tests/game/campaign/GuideWorlds.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;
namespace tutorial = game::campaign::tutorial;

constexpr std::string_view kOpening = "PanelOpeningStory", kRole = "RoleCreationPanel", kGuide = "TutorialGuide",
                           kStory = "PanelStoryDialog";

// The worlds the guide road's cases leave, each made by the case named with it.
using guideworlds::SavedWorld;
constexpr SavedWorld kLine4{"line-4", "GuideRoadTest.TheOpeningStoryTheRoleAndLinesZeroToThree"},
    kLine9{"line-9", "GuideRoadFromLine4Test.LinesFourToEightIntoLineNine"},
    kChapter2{"chapter-2", "GuideRoadFromLine9Test.LineNinesStarUpBackToTheCampaign", false},
    kLine10Done{"line-10-done", "GuideRoadFromChapter2Test.TheSecondChaptersFirstStageLeadsIntoLineTensSkills", false},
    kLine12Done{"line-12-done", "GuideRoadFromLine10Test.TheSecondChaptersStagesLeadIntoLineTwelvesLevelPage", false},
    kLine13Done{"line-13-done", "GuideRoadFromLine12Test.TheSecondChaptersLastStagesLeadIntoLineThirteensEquipment",
                false},
    kLine15Done{"line-15-done",
                "GuideRoadFromLine13Test.TheThirdChaptersStagesLeadIntoTheEliteStagesAndLineFifteensPromotion", false},
    kGuideDone{"guide-done",
               "GuideRoadFromLine15Test.TheThirdChaptersThirdStageLeadsIntoLineSixteensQuestsAndTheGuidesEnd", false};

class GuideRoadTest : public RoadFixture {
 protected:
  // The world a case starts from: none for the first (a real new player: no role yet, the guide at its line 0).
  virtual std::optional<SavedWorld> From() const { return std::nullopt; }

  void Arrange(devstack::LocalStackOptions& options) override {
    options.dataFolder = root_ / "stack";
    // One fight for every run: the stage fights' seed is fixed.
    options.stageFightDraw = [] { return uint64_t{0x5eed2}; };
    const auto from = From();
    if (!from) {
      options.starter.accountMembers = net::JsonCodec::Decode(R"({"guideStep":0})");
      options.starter.accountValues = net::JsonCodec::Decode(R"({"37":0,"38":0})");
      return;
    }
    startProblem_ = guideworlds::CopyWorld(*from, root_);
  }
  std::string ShotsFolder() const override { return "guide"; }

  // The world as the case leaves it, once its stack is stopped, for the next case.
  void SaveWorld(std::string_view name) {
    if (HasFailure()) return;
    stack_.reset();
    const std::string problem = guideworlds::SaveWorld(name, root_);
    EXPECT_TRUE(problem.empty()) << problem;
  }

  // One case's road: the steps it adds, then the run, its problems and the errors of the guide's own panels.
  struct Road {
    Road(const fs::path& shots, const fs::path& frames) : tools(run, shots), shots(shots), frames(frames) {}
    RoadRun run;
    RoadTools tools;
    std::vector<Step> steps;
    fs::path shots, frames;  // the shared screenshots and the frames this run compares
    // Runs the steps. A case calls it last in its body, so the locals its steps refer to live through the run.
    std::function<void()> go;
    bool ran = false;
    void Go() {
      ran = true;
      go();
    }
    void check(bool ok, const std::string& what) { tools.Check(ok, what); }
    bool press(std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); }
    bool tap(std::string_view panel) { return tools.PressObjectAt(PanelObject(panel), std::string(panel)); }
    // A screenshot that the case reads back: its frame is kept in the run's own folder too.
    bool shootAndKeep(const std::string& name) {
      std::error_code error;
      fs::create_directories(frames, error);
      if (run.save) (void)(*run.save)((frames / (name + ".png")).string());
      return tools.Shoot(name);
    }
    void guided(int32_t row, guidetest::Control control, bool placed = false) {
      guidetest::Guided(steps, run, tools, row, std::move(control), placed);
    }
    // A guided fight's scene and its opening dialogue.
    void fight(const std::string& what) {
      steps.push_back({what + ": the scene", OnStack([] { return Shown("PanelBattle"); })});
      steps.push_back({what + ": the opening dialogue", [] { return Shown("StoryDialoguePanel"); }});
      steps.push_back({what + ": the dialogue ends", [] { return !Shown("StoryDialoguePanel"); }});
    }
    // A campaign stage the guide leaves to the player.
    void stage(int32_t id) { guideworlds::Stage(steps, tools, id); }
    // A fight's level-up summary, shown a moment after its result closed, tapped away (the guide's row waits behind
    // it).
    void summaryClosed(const std::string& what) {
      steps.push_back({what + ": a summary shows", tools.Settle(30)});
      steps.push_back({what + ": the summary closed", [this, what] {
                         if (!Shown(kLevelUp)) return true;
                         auto* step = Child(kGuide, "Step");
                         check(!step || !step->activeInHierarchy(), what + ": a guide row drawn under the summary");
                         tap(kLevelUp);
                         return false;
                       }});
    }
    static constexpr std::string_view kLevelUp = "PopupLevelUp";
    // A row that keeps the mask: the city dimmed around its cut-out.
    void dimmed(int32_t row, guidetest::Control control) {
      guidetest::Drawn(steps, tools, row);
      guidetest::DimmedAround(steps, run, tools, frames, row);
      guidetest::Pressed(steps, run, tools, row, std::move(control));
    }
  };
  void Play(const std::function<void(Road&)>& build, std::optional<std::string_view> saveAs) {
    ASSERT_TRUE(startProblem_.empty()) << startProblem_;
    core::LogSink::Capture log(/*forward_to_output=*/false);
    Road r(shots_, root_ / "frames");
    r.run.frames = 30 * 1200;
    r.run.timeoutSeconds = 600;  // fights on the manual clock: slow under the sanitizers
    if (From()) ReachMainScreen(r.steps, r.tools);
    if (From() && From()->lineRuns) {
      r.steps.push_back(
          {"the saved line resumes", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 0) == 1; }});
    }
    r.go = [&] {
      // A step's frame budget bounds its wait on the stack's login (10 ms a frame): enough for a loaded machine.
      Player road(std::move(r.steps), 30 * 240);
      EXPECT_EQ(r.run.Run(*this, road), 0);
      EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
      if (!road.finished())
        for (const auto& line : log.Lines())
          if (line.level >= core::LogLevel::Warning) std::cout << line.text << "\n";
    };
    build(r);
    ASSERT_TRUE(r.ran) << "the case never ran its road";
    for (const auto& problem : r.tools.problems) ADD_FAILURE() << problem;
    for (const auto& file : r.tools.saved) std::cout << "screenshot " << file << "\n";
    for (const auto& line : log.Lines())
      if (line.level == core::LogLevel::Error &&
          (line.text.find("OnEnterMainSence") != std::string::npos || line.text.find("Tutorial") != std::string::npos ||
           line.text.find("Story") != std::string::npos))
        ADD_FAILURE() << line.text;
    if (saveAs) SaveWorld(*saveAs);
  }

  Value WorldAccount() { return WorldAccountOf(stack()); }
  // The account's guide line in the world (the line a login resumes at).
  int WorldLine() { return IntOf(WorldAccount(), "guideStep"); }
  int64_t WorldItem(int32_t item) { return WorldItemOf(stack(), item); }
  Value WorldGeneral(int32_t general) {
    const auto generals = stack().world->Records(1, devstack::kind::Partner);
    for (const Value& record : generals ? generals.value() : std::vector<Value>{})
      if (IntOf(record, "partnerId") == general) return record;
    return Value();
  }
  bool Owns(int32_t general) { return WorldGeneral(general).IsMap(); }

  std::string startProblem_;
};

class GuideRoadFromLine4Test : public GuideRoadTest {
  std::optional<SavedWorld> From() const override { return kLine4; }
};
class GuideRoadFromLine9Test : public GuideRoadTest {
  std::optional<SavedWorld> From() const override { return kLine9; }
};
class GuideRoadFromChapter2Test : public GuideRoadTest {
  std::optional<SavedWorld> From() const override { return kChapter2; }
};
class GuideRoadFromLine10Test : public GuideRoadTest {
  std::optional<SavedWorld> From() const override { return kLine10Done; }
};
class GuideRoadFromLine12Test : public GuideRoadTest {
  std::optional<SavedWorld> From() const override { return kLine12Done; }
};
class GuideRoadFromLine13Test : public GuideRoadTest {
  std::optional<SavedWorld> From() const override { return kLine13Done; }
};
class GuideRoadFromLine15Test : public GuideRoadTest {
  std::optional<SavedWorld> From() const override { return kLine15Done; }
};

bool Active(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  return object && object->activeInHierarchy();
}

TEST_F(GuideRoadTest, TheOpeningStoryTheRoleAndLinesZeroToThree) {
  ASSERT_TRUE(stack().world->SetNewPlayersCreateRole(true));
  Play(
      [&](Road& r) {
        auto& steps = r.steps;
        auto& tools = r.tools;
        auto& run = r.run;
        using guidetest::At;
        double shownAt = 0;
        // The story opens on the stack's login replies, which take wall time while the manual clock's frames take none.
        steps.push_back({"the opening story", OnStack([&] {
                           if (!Shown(kOpening)) return false;
                           shownAt = engine::Time::time();
                           return true;
                         })});
        steps.push_back({"a tap while it types does nothing", [&] {
                           if (engine::Time::time() - shownAt < 1.0) return false;
                           r.tap(kOpening);
                           return true;
                         }});
        steps.push_back({"typing goes on", [&] {
                           const std::string typed = LabelText(kOpening, "Typed");
                           r.check(!typed.empty() && !Active(kOpening, "Step1"), "typing " + typed);
                           return true;
                         }});
        steps.push_back({"screenshot the opening story", [&] { return tools.Shoot("opening-story"); }});
        // Typed at 0.07 s a character (a delayed call fires on the first frame past its delay), then step 0 at 13 s
        // less the typing delays.
        steps.push_back({"step 0 at 13 s", [&] {
                           if (!Active(kOpening, "Step1")) return false;
                           const double at = engine::Time::time() - shownAt;
                           r.check(at > 12.9 && at < 14.6, "step 0 after " + std::to_string(at) + " s");
                           return true;
                         }});
        // Each step's picture comes from the served image package: a missing one leaves the story on black. (A shown
        // picture's object takes the picture's name, so they are counted rather than found by name.)
        auto pictured = [&](size_t wanted) {
          auto* panel = PanelObject(kOpening);
          size_t shown = 0;
          if (panel)
            for (auto* texture : panel->GetComponentsInChildren<engine::ui::UITexture>())
              shown += texture->mainTexture() != nullptr;
          r.check(shown == wanted, std::to_string(shown) + " opening pictures shown, not " + std::to_string(wanted));
          return true;
        };
        steps.push_back({"story settles", tools.Settle(4)});
        steps.push_back({"the first picture", [&] { return pictured(1); }});
        steps.push_back({"screenshot the first picture", [&] { return tools.Shoot("opening-picture"); }});
        for (int tap_ = 1; tap_ <= 10; ++tap_) {
          steps.push_back({"story settles", tools.Settle(4)});
          if (tap_ == 10) {
            steps.push_back({"the two final pictures", [&] { return pictured(2); }});
            steps.push_back({"screenshot the final pictures", [&] { return tools.Shoot("opening-final"); }});
          }
          steps.push_back({"tap the story", [&] { return !Shown(kOpening) || r.tap(kOpening); }});
        }
        steps.push_back({"the role creation after the last step", [&] { return !Shown(kOpening) && Shown(kRole); }});
        steps.push_back({"role creation settles", tools.Settle(10)});
        steps.push_back({"name the role", [&] {
                           r.press(kRole, "NameInput");
                           auto* input = Child(kRole, "NameInput");
                           auto* field = input ? input->GetComponent<engine::ui::UIInput>() : nullptr;
                           r.check(field != nullptr, "no name field");
                           if (field) field->SetText("LiuBei");
                           return true;
                         }});
        steps.push_back({"press create", [&] { return r.press(kRole, "CreateButton"); }});
        steps.push_back({"story 1 plays", OnStack([&] { return Shown(kGuide) && Shown(kStory); })});
        steps.push_back({"story settles", tools.Settle(10)});
        steps.push_back({"the first line", [&] {
                           r.check(!LabelText(kStory, "Line/Bubble/Text").empty(), "story line text");
                           return true;
                         }});
        steps.push_back({"screenshot a story line", [&] { return tools.Shoot("story-line"); }});
        steps.push_back({"tap to the second line", [&] { return r.tap(kStory); }});
        steps.push_back({"story settles", tools.Settle(10)});
        steps.push_back({"tap past the last line", [&] { return r.tap(kStory); }});
        steps.push_back({"row 10 drawn", [&] { return !Shown(kStory) && Active(kGuide, "Step/Hand"); }});
        steps.push_back({"step settles", tools.Settle(15)});
        // The voices came from the served sound packages: the opening story's spoken line, story 1's two lines,
        // row 10's.
        steps.push_back(
            {"the voices played", [&] {
               std::vector<std::string> played;
               for (const auto& event : engine::audio::AudioSystem::Instance().events())
                 if (event.kind == engine::audio::AudioEvent::Kind::Play) played.push_back(event.clip);
               for (const char* voice : {"firstMove6", "voice_story_1_1", "voice_story_1_2", "voice_tutorial_10"})
                 r.check(std::any_of(played.begin(), played.end(),
                                     [&](const std::string& clip) { return clip.rfind(voice, 0) == 0; }),
                         std::string(voice) + " not played");
               return true;
             }});
        // Row 10 points at the recruit hall's entry on the city.
        auto cell = [](std::string_view column) {
          return ui::GlobalStore().GetCsvFloat("ST_Tutorial", "10", column).value_or(0);
        };
        steps.push_back({"the step where its row puts it", [&] {
                           auto* hand = Child(kGuide, "Step/Hand");
                           auto* cut = Child(kGuide, "Step/CutOut");
                           r.check(hand && std::abs(hand->localPosition().x - cell("HandX")) < 0.5f &&
                                       std::abs(hand->localPosition().y - cell("HandY")) < 0.5f,
                                   "hand of row 10");
                           r.check(cut && std::abs(cut->localScale().x - cell("CPWidth")) < 0.5f &&
                                       std::abs(cut->localPosition().x - cell("CPX")) < 0.5f,
                                   "cut-out of row 10");
                           auto* recruit = Child("MainCityPanel", "Recruit");
                           r.check(recruit && std::abs(recruit->localPosition().x - cell("CPX")) < 0.5f &&
                                       std::abs(recruit->localPosition().y - cell("CPY")) < 0.5f,
                                   "row 10 over the recruit hall's entry");
                           r.check(
                               Active(kGuide, "Step/MessageBox") && !LabelText(kGuide, "Step/MessageBox/Text").empty(),
                               "message box of row 10");
                           r.check(app::QoMain::gGlobal().GetInt("guideActive", 0) == 1, "guide running");
                           // The mask dims all but the target's rectangle: its top piece ends at the cut-out's top.
                           const float holeTop = cell("CPY") + cell("CPHeight") / 2;
                           auto* top = Child(kGuide, "Mask/Top");
                           auto* piece = top ? top->GetComponent<engine::ui::UISprite>() : nullptr;
                           r.check(piece && top->activeInHierarchy() &&
                                       std::abs(top->localPosition().y - (holeTop + 800) / 2.0f) < 1 &&
                                       std::abs(piece->height() - (800 - holeTop)) < 1,
                                   "mask around row 10's target");

                           return true;
                         }});
        steps.push_back({"screenshot the guide step", [&] { return r.shootAndKeep("guide-step"); }});
        // The same frame without the step's dark layer, then without the guide's blocking mask too, for a look at what
        // each draws; both come back after the shots.
        auto hide = [](std::string_view path, bool hidden) {
          return [path, hidden] {
            if (auto* mask = Child(kGuide, path)) mask->SetActive(!hidden);
            return true;
          };
        };
        steps.push_back({"the step's mask hidden", hide("Step/StepMask", true)});
        steps.push_back({"frame drawn", tools.Settle(2)});
        steps.push_back({"screenshot without the step's mask", [&] { return r.shootAndKeep("guide-step-unmasked"); }});
        steps.push_back({"the guide's mask hidden", hide("Mask", true)});
        steps.push_back({"frame drawn", tools.Settle(2)});
        steps.push_back({"screenshot without either mask", [&] { return r.shootAndKeep("guide-step-unblocked"); }});
        steps.push_back({"the guide's mask back", hide("Mask", false)});
        steps.push_back({"the step's mask back", hide("Step/StepMask", false)});
        steps.push_back(
            {"the city dims around the hole", [&] {
               auto masked = engine::render::LoadImageFile((r.frames / "guide-step.png").string());
               auto plain = engine::render::LoadImageFile((r.frames / "guide-step-unmasked.png").string());
               auto unblocked = engine::render::LoadImageFile((r.frames / "guide-step-unblocked.png").string());
               if (!masked || !plain || !unblocked) return r.check(false, "screenshots of the guide step"), true;
               // Sums of a square patch of the city floor, clear of the step's box and hand, and of a smaller one
               // in the hole (the recruit hall's entry the hand points at), inside the frame drawn round it, in the
               // 960 x 640 frame.
               auto sum = [](const engine::render::Image& image, int x0, int y0, int side = 40) {
                 int64_t total = 0;
                 for (int y = y0; y < y0 + side; ++y)
                   for (int x = x0; x < x0 + side; ++x) {
                     const engine::render::Color32 p = image.At(x, y);
                     total += p.r + p.g + p.b;
                   }
                 return static_cast<double>(total);
               };
               const double floor = sum(*masked, 600, 330) / sum(*plain, 600, 330);
               r.check(floor > 0.25 && floor < 0.35, "city under the step's mask at " + std::to_string(floor));
               const int holeX = 480 + static_cast<int>(cell("CPX")) - 12,
                         holeY = 320 - static_cast<int>(cell("CPY")) - 12;
               r.check(sum(*masked, holeX, holeY, 24) == sum(*plain, holeX, holeY, 24),
                       "the hole keeps the target's pixels");
               // The guide's mask blocks unseen: it stays over fights and stories while a step is hidden.
               r.check(sum(*plain, 600, 330) == sum(*unblocked, 600, 330), "the guide's mask is drawn");
               return true;
             }});

        // Line 0 on the stack: the recruit hall's entry, its coin draw, one draw and its result closed, each pressed
        // where the guide points, into line 1 at the campaign's entry.
        struct Guided {
          int32_t row;
          std::string_view panel, path;
        };
        for (const Guided& g :
             {Guided{10, "MainCityPanel", "Recruit"}, Guided{11, "PanelHeroShowcase", "Kinds/Coin"},
              Guided{12, "PanelDrawLotsEvent", "Once"}, Guided{13, "PanelRecruit", "AgainBar/Close"}}) {
          const std::string name = "row " + std::to_string(g.row);
          steps.push_back({name + " drawn", OnStack([g] { return guidetest::RowDrawn(g.row, false); })});
          steps.push_back({name + " settles", tools.Settle(15)});
          steps.push_back({"screenshot " + name, [&tools, g] { return tools.Shoot("row-" + std::to_string(g.row)); }});
          steps.push_back({"press where " + name + " points", [&, g] {
                             guidetest::PressWherePointed(run, tools, g.row, Child(g.panel, g.path),
                                                          std::string(g.panel) + "/" + std::string(g.path));
                             return true;
                           }});
        }
        // The first recruit: a general the game opens first, who is not in the line-up.
        steps.push_back({"the first recruit", OnStack([&] { return Owns(1001); })});

        // Line 1: the campaign's entry, the first chapter's card and stage, its fight with the leader's ultimate at
        // position 2 (the guide's team: the leader between the first generals the game opens), the victory.
        r.dimmed(20, At("MainCityPanel", "Campaign"));
        r.guided(21, At("PanelChapterSelect", "Strip/Cards/OneChapter1000"));
        r.guided(22, At("PanelCampaignChapters", "Drag/Pages/OneChapter1000/Normal/OneFuBen10001"));
        r.guided(23, At("PanelStageDetail", "Fight"));
        r.fight("the first fight");
        r.guided(24, guidetest::FightControl("OneBattlePartnerIcon", 2), /*placed=*/true);
        r.guided(25, At("PanelBattle", "VictoryWindow/Shade"));
        guidetest::PlayStory(steps, tools, "story 10");
        // Line 2 from the first fight's end: the second stage and its fight, whose combination stands at position 1.
        steps.push_back({"line 2 runs", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 2; }});
        r.guided(31, At("PanelCampaignChapters", "Drag/Pages/OneChapter1000/Normal/OneFuBen10002"));
        r.guided(32, At("PanelStageDetail", "Fight"));
        r.fight("the second fight");
        r.guided(33, guidetest::FightControl("OneComboSkillButton", 1), /*placed=*/true);
        r.guided(34, At("PanelBattle", "VictoryWindow/Shade"));
        guidetest::PlayStory(steps, tools, "story 2");
        // Line 3: the leader, the follower tab, the follower picked from the picker (the first recruit), the promotion.
        constexpr std::string_view kMenu = "PanelPartnerMenu", kPicker = "PanelMainPartnerMenuFollower";
        steps.push_back({"line 3 runs", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 3; }});
        r.guided(40, guidetest::Leader(), /*placed=*/true);
        steps.push_back({"the generals menu", [=] { return Shown(kMenu); }});
        r.guided(41, At(kMenu, "Tabs/Tab4"));
        steps.push_back({"the follower page", [=] { return ObjectShown(kMenu, "FollowerPage/Slot0"); }});
        steps.push_back({"open the first slot", [&] { return r.press(kMenu, "FollowerPage/Slot0"); }});
        steps.push_back({"the picker", [=] { return Shown(kPicker); }});
        const guidetest::Control firstCandidate = guidetest::BuiltRow(kPicker, "ListArea/ListPanel/List", "");
        steps.push_back(
            {"the picker lists the first recruit", OnStack([=] { return firstCandidate.find() != nullptr; })});
        steps.push_back({"screenshot the picker", [&] { return tools.Shoot("follower-picker"); }});
        steps.push_back({"choose the first general", [&, firstCandidate] {
                           return tools.PressObjectAt(guidetest::Pressable(firstCandidate.find()), firstCandidate.name);
                         }});
        steps.push_back({"the picker closed", OnStack([=] { return !Shown(kPicker); })});
        r.guided(42, At(kMenu, "Tabs/Tab0"));
        guidetest::PlayStory(steps, tools, "story 3");
        r.guided(43, At(kMenu, "PromotionPage/PromoteButton"));
        guidetest::ClosePromotion(steps, tools);
        // Line 4 at the campaign's entry; the world resumes there, the leader with his follower and his grade.
        steps.push_back(
            {"line 4 saved", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 4; }});
        steps.push_back({"the menu closed", [=] { return !Shown(kMenu); }});
        guidetest::Drawn(steps, tools, 50);
        guidetest::DimmedAround(steps, run, tools, r.frames, 50);
        steps.push_back({"the world resumes at line 4", OnStack([&] { return WorldLine() == 4; })});
        steps.push_back(
            {"the world's leader", [&] {
               const auto generals = stack().world->Records(1, devstack::kind::Partner);
               const auto lineup = stack().world->Record(1, devstack::kind::Account);
               for (const Value& general : generals ? generals.value() : std::vector<Value>{}) {
                 if (IntOf(general, "partnerId") != 1003) continue;
                 const std::string text = net::JsonCodec::Encode(general).value_or("");
                 r.check(text.find(R"("followerIds":[1001,)") != std::string::npos, "the leader's follower: " + text);
                 r.check(IntOf(general, "shengPin") == 1, "the leader's grade: " + text);
               }
               // The guide's fights left the account's line-up as it was: the leader alone.
               const Value* ids = lineup && lineup.value().IsMap() ? lineup.value().AsMap().Get("lineup") : nullptr;
               r.check(ids && net::JsonCodec::Encode(*ids).value_or("") == "[1003]", "the world's line-up");
               return true;
             }});
        r.Go();
      },
      kLine4.name);
}

TEST_F(GuideRoadFromLine4Test, LinesFourToEightIntoLineNine) {
  Play(
      [&](Road& r) {
        auto& steps = r.steps;
        auto& tools = r.tools;
        auto& run = r.run;
        using guidetest::At;
        steps.push_back({"line 4 runs", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 4; }});
        guidetest::Drawn(steps, tools, 50);
        // Line 4: the campaign's entry, the first chapter's card, its third stage and the boss fight, the victory.
        guidetest::Pressed(steps, run, tools, 50, At("MainCityPanel", "Campaign"));
        r.guided(51, At("PanelChapterSelect", "Strip/Cards/OneChapter1000"));
        r.guided(52, At("PanelCampaignChapters", "Drag/Pages/OneChapter1000/Normal/OneFuBen10003"));
        r.guided(53, At("PanelStageDetail", "Fight"));
        r.fight("the third fight");
        r.guided(54, At("PanelBattle", "VictoryWindow/Shade"));
        // The victory raised the player's level: its summary stands over the story and the guide, closed by a tap.
        constexpr std::string_view kLevelUp = "PopupLevelUp";
        steps.push_back({"the level-up over the story", [=] { return Shown(kLevelUp) && Shown(kStory); }});
        steps.push_back({"the level-up settles", tools.Settle(10)});
        steps.push_back({"screenshot the level-up", [&] { return tools.Shoot("level-up"); }});
        steps.push_back({"tap the level-up", [&] { return r.tap(kLevelUp); }});
        steps.push_back({"the level-up closed", [=] { return !Shown(kLevelUp); }});
        guidetest::PlayStory(steps, tools, "story 4");
        // Line 5: the chapter's star gift, claimed, its rewards closed; the world holds the fragments of a general.
        r.guided(60, At("PanelCampaignChapters", "Gift3/GiftSprite3"));
        r.guided(61, At("PopupChestRewards", "Claim"));
        // The rewards come in one by one (a press before they are all in only hurries them): the coins and the
        // fragments.
        steps.push_back({"the gift's rewards in", [] {
                           auto* cells = Child("PanelGetRewardsShow", "Box/Cells");
                           return cells && cells->children().size() >= 2;
                         }});
        r.guided(62, At("PanelGetRewardsShow", "CloseButton"));
        steps.push_back({"the gift's fragments in the world", OnStack([&] { return WorldItem(1002) >= 30; })});
        guidetest::PlayStory(steps, tools, "story 5");
        // Line 6: the generals list, the general the fragments summon, his showcase closed, the list closed.
        constexpr std::string_view kList = "PanelPartnerList";
        steps.push_back({"line 6 runs", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 6; }});
        r.dimmed(70, At("BottomMenuPanel", "Generals"));
        r.guided(71, guidetest::BuiltRow(kList, "Scroll/NotOwned", ""), /*placed=*/true);
        r.guided(72, At("PanelGeneralObtained", "CloseButton"));
        r.guided(73, At(kList, "CloseButton"));
        steps.push_back(
            {"the summoned general in the world", OnStack([&] { return Owns(1002) && WorldItem(1002) == 0; })});
        steps.push_back({"the world resumes at line 7", OnStack([&] { return WorldLine() == 7; })});
        guidetest::PlayStory(steps, tools, "story 6");
        // Line 7: the formation, the two generals not in the line-up put in it.
        r.dimmed(80, At("BottomMenuPanel", "Formation"));
        r.guided(81, guidetest::PickerCard(1001), /*placed=*/true);
        r.guided(82, guidetest::PickerCard(1002), /*placed=*/true);
        steps.push_back({"the line-up kept, the formation closed", OnStack([&] {
                           const Value account = WorldAccount();
                           const Value* ids = account.IsMap() ? account.AsMap().Get("lineup") : nullptr;
                           return !Shown("PanelFormation") && ids &&
                                  net::JsonCodec::Encode(*ids).value_or("") == "[1003,1001,1002]";
                         })});
        steps.push_back({"the world resumes at line 8", OnStack([&] { return WorldLine() == 8; })});
        // Line 8: the campaign's entry, the chapter's card, its fourth stage, its fight on auto.
        r.dimmed(90, At("MainCityPanel", "Campaign"));
        r.guided(91, At("PanelChapterSelect", "Strip/Cards/OneChapter1000"));
        r.guided(92, At("PanelCampaignChapters", "Drag/Pages/OneChapter1000/Normal/OneFuBen10004"));
        r.guided(93, At("PanelStageDetail", "Fight"));
        r.fight("the fourth fight");
        r.guided(94, At("PanelBattle", "Bottom/AutoButton"));
        steps.push_back({"line 9 saved, the guide finished", [] {
                           auto& global = app::QoMain::gGlobal();
                           return global.GetInt(tutorial::kTutorialLine, 0) == 9 &&
                                  global.GetInt(tutorial::kTutorialRunning, 1) == 0;
                         }});
        steps.push_back(
            {"the fourth fight won: the world resumes at line 9", OnStack([&] { return WorldLine() == 9; })});
        // Its result closed, line 9 starts on the city: its story, then the leader.
        steps.push_back({"the continue hint", [] { return ObjectShown("PanelBattle", "VictoryWindow/Hint"); }});
        steps.push_back({"tap to continue", [&] { return r.press("PanelBattle", "VictoryWindow/Shade"); }});
        guidetest::PlayStory(steps, tools, "story 7");
        steps.push_back({"line 9 runs", [] {
                           auto& global = app::QoMain::gGlobal();
                           return global.GetInt(tutorial::kTutorialRunning, 0) == 1 &&
                                  global.GetInt(tutorial::kTutorialLine, 0) == 9;
                         }});
        guidetest::Drawn(steps, tools, 100, /*placed=*/true);
        r.Go();
      },
      kLine9.name);
}

TEST_F(GuideRoadFromLine9Test, LineNinesStarUpBackToTheCampaign) {
  Play(
      [&](Road& r) {
        auto& steps = r.steps;
        auto& tools = r.tools;
        using guidetest::At;
        constexpr std::string_view kMenu = "PanelPartnerMenu", kStarResult = "PopupStarUpResult";
        guidetest::PlayStory(steps, tools, "story 7");
        r.guided(100, guidetest::Leader(), true);
        steps.push_back({"the generals menu", [=] { return Shown(kMenu); }});
        r.guided(101, At(kMenu, "Tabs/Tab2"));
        r.guided(102, At(kMenu, "StarPage/StarUpButton"));
        steps.push_back({"the star-up's result", OnStack([=] { return Shown(kStarResult); })});
        r.guided(103, At(kStarResult, "CloseButton"));
        r.guided(104, At(kMenu, "CloseButton"));
        r.guided(105, At("MainCityPanel", "Campaign"));
        steps.push_back({"the chapter selection", [] { return Shown("PanelChapterSelect"); }});
        steps.push_back(
            {"line 9 finished", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 1) == 0; }});
        // One press is one star step: the leader's stars and one step's fragments, the fourth stage's gift spent.
        steps.push_back({"the world's leader a step on", OnStack([this] {
                           namespace gk = game::rules::general;
                           const auto step = static_cast<size_t>(gk::kLeaderStars - gk::kInitialStars);
                           return IntOf(WorldGeneral(1003), "starValue") ==
                                      gk::kLeaderStars * gk::kStarUnit + gk::kStarStepFragments[step] &&
                                  WorldItem(1003) == 0;
                         })});
        // The first chapter's last stage raises the lord to the second chapter's level; its page opens.
        r.stage(10005);
        r.Go();
      },
      kChapter2.name);
}

TEST_F(GuideRoadFromChapter2Test, TheSecondChaptersFirstStageLeadsIntoLineTensSkills) {
  Play(
      [&](Road& r) {
        auto& steps = r.steps;
        using guidetest::At;
        constexpr std::string_view kMenu = "PanelPartnerMenu";
        steps.push_back({"the city's campaign entry", [&] { return r.press("MainCityPanel", "Campaign"); }});
        r.stage(10006);
        // Line 10 from the second chapter's first victory: the leader's skill, raised twice.
        steps.push_back({"line 10 runs", [] {
                           return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 0) == 1 &&
                                  app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 10;
                         }});
        r.guided(110, guidetest::Leader(), true);
        steps.push_back({"the generals menu", [=] { return Shown(kMenu); }});
        r.guided(111, At(kMenu, "Tabs/Tab3"));
        r.guided(112, At(kMenu, "SkillPage/SkillUpButton"));
        r.guided(113, At(kMenu, "SkillPage/SkillUpButton"));
        // No seven-day interlude on this server: the line's end is sent to the stack and the guide finishes.
        steps.push_back(
            {"line 10 over", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 1) == 0; }});
        steps.push_back({"the world resumes at line 12", OnStack([this] { return WorldLine() == 12; })});
        r.Go();
      },
      kLine10Done.name);
}

TEST_F(GuideRoadFromLine10Test, TheSecondChaptersStagesLeadIntoLineTwelvesLevelPage) {
  Play(
      [&](Road& r) {
        auto& steps = r.steps;
        using guidetest::At;
        constexpr std::string_view kMenu = "PanelPartnerMenu";
        steps.push_back({"the city's campaign entry", [&] { return r.press("MainCityPanel", "Campaign"); }});
        r.stage(10007);
        r.stage(10008);
        guidetest::PlayStory(steps, r.tools, "story 8");
        steps.push_back(
            {"line 12 runs", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 12; }});
        r.guided(120, guidetest::Leader(), true);
        steps.push_back({"the generals menu", [=] { return Shown(kMenu); }});
        r.guided(121, At(kMenu, "Tabs/Tab1"));
        r.guided(122, At(kMenu, "LevelPage/AutoLevelButton"));
        // The line's victory brought the pills the page spends: no pop-up of where to get them stands over the menu.
        steps.push_back({"the pills in the world", OnStack([this] { return WorldItem(3801) > 0; })});
        steps.push_back({"no pop-up over the menu", [] { return !Shown("PanelItemSource"); }});
        r.guided(123, At(kMenu, "CloseButton"));
        steps.push_back({"the guide finished at line 13", [] {
                           return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 1) == 0 &&
                                  app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 13;
                         }});
        // The level page's tap ended the line with the stack too: a login does not play it again.
        steps.push_back({"the world resumes past line 12", OnStack([this] { return WorldLine() == 13; })});
        r.Go();
      },
      kLine12Done.name);
}

TEST_F(GuideRoadFromLine12Test, TheSecondChaptersLastStagesLeadIntoLineThirteensEquipment) {
  Play(
      [&](Road& r) {
        auto& steps = r.steps;
        using guidetest::At;
        constexpr std::string_view kDevelop = "PanelPartnerDevelop";
        steps.push_back({"the city's campaign entry", [&] { return r.press("MainCityPanel", "Campaign"); }});
        r.stage(10009);
        r.stage(10010);
        r.summaryClosed("the tenth stage's level-up");
        // Line 13 from the second chapter's last victory: back on the city, the equipment strengthened.
        steps.push_back({"line 13 runs", [] {
                           return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 0) == 1 &&
                                  app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 13;
                         }});
        r.dimmed(130, At("BottomMenuPanel", "Develop"));
        steps.push_back({"the development panel", OnStack([=] { return Shown(kDevelop); })});
        r.guided(131, At(kDevelop, "StrengthenView/StrengthenButton"));
        r.guided(132, At(kDevelop, "StrengthenView/OneClickButton"));
        steps.push_back({"line 13 over", [] {
                           return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 1) == 0 &&
                                  app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 14;
                         }});
        steps.push_back({"the world resumes past line 13", OnStack([this] { return WorldLine() == 14; })});
        r.Go();
      },
      kLine13Done.name);
}

TEST_F(GuideRoadFromLine13Test, TheThirdChaptersStagesLeadIntoTheEliteStagesAndLineFifteensPromotion) {
  Play(
      [&](Road& r) {
        auto& steps = r.steps;
        auto& tools = r.tools;
        using guidetest::At;
        constexpr std::string_view kDevelop = "PanelPartnerDevelop", kPages = "PanelCampaignChapters",
                                   kStages = "PanelChapterStages", kScene = "PanelBattle";
        steps.push_back({"the city's campaign entry", [&] { return r.press("MainCityPanel", "Campaign"); }});
        r.stage(10011);
        r.stage(10012);
        // Line 14 from the third chapter's second victory: the elite stages from the chapter selection, the first
        // elite stage's pop-up and its fight.
        guidetest::PlayStory(steps, tools, "story 9");
        steps.push_back({"line 14 runs", [] {
                           return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 0) == 1 &&
                                  app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 14;
                         }});
        r.guided(140, At("PanelChapterSelect", "Buttons/Elite"));
        steps.push_back({"the elite pages", OnStack([=] { return Shown(kPages); })});
        r.guided(141, At(kPages, "Drag/Pages/OneChapter1000/EliteLayer/Nodes/OneFuBen20001"));
        steps.push_back({"the elite stage's pop-up", OnStack([=] { return Shown(kStages); })});
        r.guided(142, At(kStages, "Info/Open/Fight"));
        steps.push_back({"the elite fight", OnStack([=] { return Shown(kScene); })});
        steps.push_back({"the elite victory", [=] { return ObjectShown(kScene, "VictoryWindow/Hint"); }});
        steps.push_back({"screenshot the elite victory", [&] { return tools.Shoot("elite-victory"); }});
        steps.push_back({"the elite victory closed", [&] { return r.press(kScene, "VictoryWindow/Shade"); }});
        // Line 15 from there: back on the city, the equipment promoted with what the elite stage dropped.
        guidetest::PlayStory(steps, tools, "story 11");
        steps.push_back({"line 15 runs", [] {
                           return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 0) == 1 &&
                                  app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 15;
                         }});
        r.guided(150, At("BottomMenuPanel", "Develop"));
        steps.push_back({"the development panel", OnStack([=] { return Shown(kDevelop); })});
        r.guided(151, At(kDevelop, "StrengthenView/Promotion/PromoteButton"));
        steps.push_back(
            {"line 15 over", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 1) == 0; }});
        // The elite stage's first victory brought what the promotion spends: the leader's first piece is promoted.
        steps.push_back({"the leader's first piece promoted in the world", OnStack([this] {
                           const Value leader = WorldGeneral(1003);
                           const Value* grades =
                               leader.IsMap() ? leader.AsMap().Get(game::rules::general::equipsShengPins) : nullptr;
                           return grades && grades->IsList() && !grades->AsList().empty() &&
                                  net::DynNetObject::ToInt(grades->AsList()[0]).value_or(0) == 1;
                         })});
        steps.push_back({"the world resumes past line 15", OnStack([this] { return WorldLine() == 16; })});
        r.Go();
      },
      kLine15Done.name);
}

TEST_F(GuideRoadFromLine15Test, TheThirdChaptersThirdStageLeadsIntoLineSixteensQuestsAndTheGuidesEnd) {
  Play(
      [&](Road& r) {
        auto& steps = r.steps;
        using guidetest::At;
        constexpr std::string_view kQuests = "PanelDailyQuest";
        steps.push_back({"the city's campaign entry", [&] { return r.press("MainCityPanel", "Campaign"); }});
        r.stage(10013);
        r.summaryClosed("the thirteenth stage's level-up");
        // Line 16, the new-player guide's last: back on the city, the daily quests opened and closed.
        steps.push_back({"line 16 runs", [] {
                           return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 0) == 1 &&
                                  app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 16;
                         }});
        r.dimmed(160, At("MainCityPanel", "Quests"));
        steps.push_back({"the daily quests", OnStack([=] { return Shown(kQuests); })});
        // Its last row points at the quests' close, its voice then leaving the box alone: any tap ends the guide.
        steps.push_back(
            {"row 161 drawn", [] {
               auto* cut = Child(kGuide, "Step/CutOut");
               return cut && cut->activeInHierarchy() &&
                      std::abs(cut->localPosition().x - guidetest::RowCell(161, tutorial::column::CPX)) < 0.5f &&
                      std::abs(cut->localPosition().y - guidetest::RowCell(161, tutorial::column::CPY)) < 0.5f &&
                      Active(kGuide, "Step/MessageBox");
             }});
        steps.push_back({"row 161 settles", r.tools.Settle(15)});
        steps.push_back({"screenshot row 161", [&] { return r.tools.Shoot("row-161"); }});
        guidetest::Pressed(steps, r.run, r.tools, 161, At(kQuests, "CloseButton"));
        steps.push_back({"the guide finished", [] {
                           return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 1) == 0 &&
                                  app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 30;
                         }});
        steps.push_back({"the quests closed", [=] { return !Shown(kQuests); }});
        // The stack keeps the guide finished: no login leads the player again.
        steps.push_back({"the world's guide finished", OnStack([this] { return WorldLine() == 30; })});
        r.Go();
      },
      kGuideDone.name);
}

}  // namespace
