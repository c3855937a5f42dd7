// A player whose guide stands at line 2, against the local stack on the manual clock: the chapter card, the story,
// the stage node and the stage's fight button, each pressed where the guide's cut-out lies (the press must land on
// that control), into the fight, whose opening dialogue moves the guide to its combination step; in the second wave
// the combination mark and then the victory are pressed where the guide points, and story 2 leads into line 3 at
// the leader standing on the city, the victory having brought the promotion's stone and coins.
#include "core/Log.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/campaign/TutorialKeys.h"
#include "net/JsonCodec.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/game/campaign/GuideRoadSupport.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/ClientTweens.h"
#include "ui/PanelInstance.h"

namespace {

using namespace roadtest;
namespace tutorial = game::campaign::tutorial;

constexpr std::string_view kGuide = guidetest::kGuide, kStory = "PanelStoryDialog", kScene = "PanelBattle",
                           kDialogue = "StoryDialoguePanel";

using guidetest::At;
using guidetest::Control;
using guidetest::FightControl;
using guidetest::Leader;

class GuideFightRoadTest : public RoadFixture {
 protected:
  // The guide saved at line 2: the first stage won, the second current; the generals recruited in line 0 stand
  // in the line-up around the leader, the pair of the combination at positions 1 and 3. Coins and items are a new
  // account's.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers =
        net::JsonCodec::Decode(R"({"LV":5,"guideStep":2,"values":{"12":100},"lineup":[1001,1003,1002]})");
    for (int32_t general : {1001, 1002})
      options.starter.records.emplace_back(devstack::kind::Partner, devstack::NewGeneralRecord(general));
    options.starter.accountValues = net::JsonCodec::Decode(R"({"37":0,"38":0})");
    // One fight for every run: the stage fight's seed is fixed.
    options.stageFightDraw = [] { return uint64_t{0x5eed2}; };
    options.starter.records.emplace_back(
        devstack::kind::Chapter,
        net::JsonCodec::Decode(R"({"chapterId":1000,"normalStage":10002,"stageStars":{"10001":3},"normalStars":3})"));
  }
  std::string ShotsFolder() const override { return "guide-fight"; }
};

TEST_F(GuideFightRoadTest, TheGuideLeadsFromTheChapterCardIntoTheSecondStagesFight) {
  core::LogSink::Capture log(/*forward_to_output=*/false);
  RoadRun run;
  run.frames = 30 * 1200;
  run.timeoutSeconds = 600;  // a fight on the manual clock: slow under the sanitizers
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };

  auto drawn = [](int32_t row, bool placed) { return [row, placed] { return guidetest::RowDrawn(row, placed); }; };
  auto guided = [&](std::vector<Step>& steps, int32_t row, Control control, bool placed = false) {
    guidetest::Guided(steps, run, tools, row, std::move(control), placed);
  };
  auto playStory = [&](std::vector<Step>& steps, const std::string& what) { guidetest::PlayStory(steps, tools, what); };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"line 2 runs", [&] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 2; }});
  guided(steps, 30, At("PanelChapterSelect", "Strip/Cards/OneChapter1000"));
  playStory(steps, "story 10");
  guided(steps, 31, At("PanelCampaignChapters", "Drag/Pages/OneChapter1000/Normal/OneFuBen10002"));
  guided(steps, 32, At("PanelStageDetail", "Fight"));
  steps.push_back({"the fight's scene", OnStack([] { return Shown(kScene); })});
  steps.push_back({"the guide waits hidden over the fight", [&] {
                     check(!ObjectShown(kGuide, "Step"), "the step shown over the fight");
                     return true;
                   }});
  // The fight's opening dialogue, a step of the guide: it moves on at the dialogue's end.
  steps.push_back({"the opening dialogue", [] { return Shown(kDialogue); }});
  steps.push_back({"screenshot the opening dialogue", [&] { return tools.Shoot("fight-opening"); }});
  steps.push_back({"the dialogue ends", [] { return !Shown(kDialogue); }});
  steps.push_back(
      {"the combination step stored", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialStep, 0) == 16; }});
  steps.push_back({"screenshot the fight", [&] { return tools.Shoot("fight"); }});
  // The second wave: the combination mark over the fighter at position 1, the fight paused under the guide.
  guided(steps, 33, FightControl("OneComboSkillButton", 1), /*placed=*/true);
  steps.push_back(
      {"the combination answered", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialStep, 0) == 18; }});
  steps.push_back({"the guide hidden while the combination plays", [&] {
                     check(!ObjectShown(kGuide, "Step") && !ObjectShown(kGuide, "Mask"),
                           "the guide stays over the fight");
                     return true;
                   }});
  // The fight won: behind the victory every standing fighter is drawn again after the combination's fades, and
  // the guide points at the victory, whose press closes the fight into story 2 and line 3.
  steps.push_back({"the victory over the standing fighters", [&] {
                     if (!ObjectShown(kScene, "VictoryWindow")) return false;
                     std::vector<ui::QoScirptBehaviour*> fighters;
                     for (auto* fighter : PanelObject(kScene)->GetComponentsInChildren<ui::QoScirptBehaviour>())
                       if (fighter->scriptFileName == "BattleActor" &&
                           !fighter->GetBool(std::string(game::battle::scene::fighter::kDead), false))
                         fighters.push_back(fighter);
                     // Once their fades have run.
                     for (auto* fighter : fighters)
                       for (auto* fade : fighter->gameObject()->GetComponentsInChildren<engine::ui::UITweener>())
                         if (fade->enabled() &&
                             (dynamic_cast<engine::ui::TweenAlpha*>(fade) || dynamic_cast<ui::TweenActorAlpha*>(fade)))
                           return false;
                     int standing = 0;
                     for (auto* fighter : fighters) {
                       ++standing;
                       for (auto* model :
                            fighter->gameObject()->GetComponentsInChildren<engine::anim::SkeletonAnimation>())
                         check(engine::anim::testing::DrawnAlpha(*model) > 0.99f,
                               "fighter " + fighter->gameObject()->name() + " drawn at alpha " +
                                   std::to_string(engine::anim::testing::DrawnAlpha(*model)));
                     }
                     check(standing > 0, "standing fighters behind the victory");
                     return true;
                   }});
  guided(steps, 34, At(kScene, "VictoryWindow/Shade"));
  playStory(steps, "story 2");
  steps.push_back({"line 3 runs", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 3; }});
  // The won stage moved the line the stack keeps: a login from here resumes at line 3, not at the fight again.
  steps.push_back({"the world resumes at line 3", [&] {
                     auto account = stack().world->Record(1, devstack::kind::Account);
                     const Value* line =
                         account && account.value().IsMap() ? account.value().AsMap().Get("guideStep") : nullptr;
                     check(line && net::DynNetObject::ToInt(*line).value_or(0) == 3, "the world's guide line");
                     return true;
                   }});
  guided(steps, 40, Leader(), /*placed=*/true);
  steps.push_back({"the generals menu moves the guide on",
                   [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialStep, 0) == 23; }});
  // The follower tab's row stands without the mask.
  steps.push_back({"row 41 without the mask", [&] { return drawn(41, false)() && !ObjectShown(kGuide, "Mask"); }});
  // The victory that opened line 3 brought its promotion's stone and coins: 1000 to start, 200 and 3000 won.
  steps.push_back({"the world holds the promotion's stone and coins", [&] {
                     const auto account = stack().world->Record(1, devstack::kind::Account);
                     const auto items = stack().world->Records(1, devstack::kind::Item);
                     if (!account || !items) return check(false, "the world's account and items"), true;
                     int stones = 0;
                     for (const Value& item : items.value())
                       if (IntOf(item, "itemId") == 3901) stones += IntOf(item, "count");
                     check(stones == 1, "the promotion's stone");
                     check(IntOf(account.value(), "money") == 4200, "the world's coins");
                     return true;
                   }});

  Player road(std::move(steps), 30 * 120);
  const int status = run.Run(*this, road);
  ExpectRoadFinished(status, road, log, tools, {kGuide, kStory});
}

}  // namespace
