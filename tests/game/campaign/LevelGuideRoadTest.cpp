// The first level guides on a player's own road against the local stack, on the manual clock: the player the guide
// road leaves at the new-player guide's end (its generals, line-up, level and stages all from that road) plays the
// campaign's stages on from the third chapter's fourth, chapter after chapter as the game opens them (each new
// chapter's page and card, its announcement). The victory that lifts the lord above level 12 closes with its level-up
// summary and the fifth chapter's announcement; once both are tapped away the first level guide starts: its story, the
// bottom menu's generals, the roster's growth entry and the leader's growth panel, whose level quest row is claimed
// (1407: the rewards, the quest's record, 1408), which ends the line (4020, the next mark in the stack's world);
// another reached quest of the panel claims the same way without the guide. Four stages more take the lord to level
// 15, where the arena's guide starts at the level-up summary's close: the city's arena, a rival on the screen, the
// formation's fight, its result (4020) and, over its story, the score rewards' claim (4020, the third gate's mark).
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "game/campaign/TutorialKeys.h"
#include "net/JsonCodec.h"
#include "tests/game/campaign/GuideRoadSupport.h"
#include "tests/game/campaign/GuideWorlds.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;
namespace tutorial = game::campaign::tutorial;

constexpr std::string_view kPages = "PanelCampaignChapters", kChapters = "PanelChapterSelect", kScene = "PanelBattle",
                           kLevelUp = "PopupLevelUp", kAnnouncement = "PanelNewChapterOpen",
                           kRoster = "PanelPartnerList", kGrowth = "PanelLeaderGrowth", kArena = "PanelArena",
                           kFormation = "PanelFormation", kPvpResult = "PanelPvpResult",
                           kScoreRewards = "PanelArenaScoreReward";
// The stages the guide road leaves to this player, in the order the campaign opens them: it played the third
// chapter's third stage last; the fourth chapter's end lifts the lord above level 12, the fifth's fourth to 15.
constexpr int32_t kFirstStageLeft = 10014, kLastStageBelowTheGate = 10020, kLastStageBelowTheSecondGate = 10024;

// The world the guide road leaves at the new-player guide's end.
constexpr guideworlds::SavedWorld kFromWorld{
    "guide-done", "GuideRoadFromLine15Test.TheThirdChaptersThirdStageLeadsIntoLineSixteensQuestsAndTheGuidesEnd",
    false};

class LevelGuideRoadTest : public RoadFixture {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    options.dataFolder = root_ / "stack";
    // One fight for every run: the stage fights' seed is fixed.
    options.stageFightDraw = [] { return uint64_t{0x5eed2}; };
    startProblem_ = guideworlds::CopyWorld(kFromWorld, root_);
  }
  std::string ShotsFolder() const override { return "level-guide"; }

  // The guide road left this player past the new-player guide (its last line stored) and before any level guide.
  void FromTheGuidesEnd() {
    ASSERT_EQ(IntOf(WorldAccount(), "guideStep"), 30);
    ASSERT_EQ(WorldMark(), 0);
  }

  Value WorldAccount() { return WorldAccountOf(stack()); }
  int WorldMark() {
    const Value account = WorldAccount();
    const Value* values = account.IsMap() ? account.AsMap().Get("values") : nullptr;
    return values ? IntOf(*values, "37") : -1;
  }
  std::string startProblem_;
  int64_t WorldItem(int32_t item) { return WorldItemOf(stack(), item); }
  // The world's state of a growth quest (its record's "questDone"), -1 without its record.
  int QuestState(int32_t quest) {
    const auto records = stack().world->Records(1, devstack::kind::QuestReward);
    for (const Value& record : records ? records.value() : std::vector<Value>{})
      if (IntOf(record, "questRewardId") == quest) return IntOf(record, "questDone");
    return -1;
  }
};

// The challenge of the first rival the arena shows on the screen, top to bottom and left to right (its list is
// scrolled to the player's own rank, the rows above and below it off the screen).
// Any rival on the screen the player can challenge will do (the list may scroll under the guide once it chose);
// the one nearest the guide's cut-out is the one it must point at.
guidetest::Control RivalOnScreen() {
  return {"a challengeable rival on the screen", []() -> engine::GameObject* {
            auto* grid = Child(kArena, "Rows/Grid");
            auto* cut = Child(guidetest::kGuide, "Step/CutOut");
            const engine::Vector3 aim = cut ? guidetest::DesignOf(cut) : engine::Vector3{};
            engine::GameObject* nearest = nullptr;
            float best = 0;
            for (auto* row : grid ? grid->children().Copy() : std::vector<engine::GameObject*>{}) {
              auto* action = row->FindChild("Action");
              if (!action || !action->activeInHierarchy()) continue;
              // A rival to challenge, not a top player to worship.
              auto* behaviour = row->GetComponent<ui::QoScirptBehaviour>();
              core::Value answer;
              if (!behaviour || !behaviour->InvokeMember("challengeable", {}, answer) || !answer.IsBool() ||
                  !answer.AsBool())
                continue;
              const engine::Vector3 at = guidetest::DesignOf(action);
              if (std::abs(at.x) > engine::ui::UIRoot::kDesignWidth / 2) continue;
              const float distance = std::abs(at.x - aim.x) + std::abs(at.y - aim.y);
              if (!nearest || distance < best) nearest = action, best = distance;
            }
            return guidetest::Pressable(nearest);
          }};
}

bool Running(int32_t line) {
  auto& global = app::QoMain::gGlobal();
  return global.GetInt(tutorial::kTutorialRunning, 0) == 1 && global.GetInt(tutorial::kTutorialLine, 0) == line;
}
bool Active(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  return object && object->activeInHierarchy();
}

TEST_F(LevelGuideRoadTest, TheCampaignsLevelsReachTheGrowthQuestAndArenaGuidesAtTheirGates) {
  core::LogSink::Capture log(/*forward_to_output=*/false);
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 900;  // eleven stage fights and an arena fight on the manual clock
  RoadTools tools(run, shots_);
  std::vector<Step> steps;
  ASSERT_TRUE(startProblem_.empty()) << startProblem_;
  FromTheGuidesEnd();
  constexpr std::string_view kLevelRow = "Quests/40001", kStarRow = "Quests/40006";
  int64_t coins = 0, gems = 0;

  ReachMainScreen(steps, tools);
  steps.push_back({"the city's campaign entry", [&] { return tools.PressAt("MainCityPanel", "Campaign"); }});
  for (int32_t id = kFirstStageLeft; id <= kLastStageBelowTheGate; ++id) {
    guideworlds::Stage(steps, tools, id);
    if (id < kLastStageBelowTheGate)
      steps.push_back({"no level guide below the gate", [&tools] {
                         tools.Check(app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 0) == 0,
                                     "a guide line runs below the first gate");
                         return true;
                       }});
  }
  // The first four chapters' stages take the lord above level 12: the victory's level-up summary, then the guide.
  steps.push_back({"the lord at level 13 in the world", OnStack([&] { return IntOf(WorldAccount(), "LV") == 13; })});
  steps.push_back({"the level-up summary", [] { return Shown(kLevelUp); }});
  steps.push_back({"the summary settles", tools.Settle(20)});
  steps.push_back({"no guide yet under the summary",
                   [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 0) == 0; }});
  steps.push_back({"screenshot the level-up", [&] { return tools.Shoot("level-up-13"); }});
  steps.push_back({"tap the summary", [&] { return tools.PressObjectAt(PanelObject(kLevelUp), "the summary"); }});
  // The victory also opened the fifth chapter: its announcement stands over the screen until tapped, the guide after.
  steps.push_back({"the new chapter's announcement", [] { return Shown(kAnnouncement); }});
  steps.push_back({"the announcement settles", tools.Settle(20)});
  steps.push_back({"no guide under the announcement",
                   [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 0) == 0; }});
  steps.push_back({"screenshot the announcement", [&] { return tools.Shoot("new-chapter"); }});
  steps.push_back(
      {"tap the announcement", [&] { return tools.PressObjectAt(PanelObject(kAnnouncement), "the announcement"); }});
  steps.push_back({"the first level guide runs", OnStack([] { return Running(50); })});
  guidetest::PlayStory(steps, tools, "story 35");
  guidetest::Guided(steps, run, tools, 310, guidetest::At("BottomMenuPanel", "Generals"));
  steps.push_back({"the roster", OnStack([] { return Shown(kRoster); })});
  guidetest::Guided(steps, run, tools, 311, guidetest::At(kRoster, "GrowthButton"));
  steps.push_back({"the growth panel", OnStack([] { return Shown(kGrowth); })});
  steps.push_back({"the growth panel settles", tools.Settle(20)});
  steps.push_back({"the level quest reached and claimable", [&] {
                     tools.Check(Active(kGrowth, std::string(kLevelRow) + "/Claim"), "the level quest offers no claim");
                     tools.Check(!Active(kGrowth, std::string(kLevelRow) + "/Go"), "the level quest offers a jump");
                     coins = IntOf(WorldAccount(), "money");
                     gems = WorldItem(2201);
                     return true;
                   }});
  steps.push_back({"screenshot the growth panel under the guide", [&] { return tools.Shoot("growth-guided"); }});
  steps.push_back({"claim the level quest", [&] { return tools.PressAt(kGrowth, std::string(kLevelRow) + "/Claim"); }});
  steps.push_back({"the level quest claimed in the world", OnStack([&] { return QuestState(40001) == 2; })});
  steps.push_back({"its rewards held", OnStack([&] {
                     return IntOf(WorldAccount(), "money") == coins + 5000 && WorldItem(2201) == gems + 1;
                   })});
  steps.push_back({"its row shows the claimed mark", OnStack([&] {
                     return Active(kGrowth, std::string(kLevelRow) + "/Claimed") &&
                            !Active(kGrowth, std::string(kLevelRow) + "/Claim");
                   })});
  steps.push_back(
      {"the guide finished", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 1) == 0; }});
  steps.push_back({"the line's end stored: the next level guide's mark", OnStack([&] { return WorldMark() == 51; })});
  steps.push_back({"the growth panel settles again", tools.Settle(20)});
  steps.push_back({"screenshot the claimed quest", [&] { return tools.Shoot("growth-claimed"); }});
  // Two generals at a star each: the star quest (its row named by its kind and family) is reached too.
  steps.push_back({"the star quest claimable", [&] {
                     tools.Check(Active(kGrowth, std::string(kStarRow) + "/Claim"), "the star quest offers no claim");
                     coins = IntOf(WorldAccount(), "money");
                     return true;
                   }});
  steps.push_back({"claim the star quest", [&] { return tools.PressAt(kGrowth, std::string(kStarRow) + "/Claim"); }});
  steps.push_back({"the star quest claimed in the world", OnStack([&] { return QuestState(40003) == 2; })});
  steps.push_back({"its coins held", OnStack([&] { return IntOf(WorldAccount(), "money") == coins + 5000; })});
  steps.push_back({"its row claimed", OnStack([&] { return Active(kGrowth, std::string(kStarRow) + "/Claimed"); })});
  steps.push_back({"no guide line started again",
                   [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 1) == 0; }});
  steps.push_back({"screenshot both claimed", [&] { return tools.Shoot("growth-both-claimed"); }});

  // On to the next gate: back to the city and the fifth chapter's stages until the lord is at level 15.
  steps.push_back({"close the growth panel", [&] { return tools.PressAt(kGrowth, "CloseButton"); }});
  steps.push_back({"the growth panel closed", [] { return !Shown(kGrowth); }});
  steps.push_back({"close the roster", [&] { return tools.PressAt(kRoster, "CloseButton"); }});
  steps.push_back({"the city", [] { return !Shown(kRoster) && Shown("MainCityPanel"); }});
  steps.push_back({"the city settles", tools.Settle(20)});
  steps.push_back({"the city's campaign entry again", [&] { return tools.PressAt("MainCityPanel", "Campaign"); }});
  for (int32_t id = kLastStageBelowTheGate + 1; id <= kLastStageBelowTheSecondGate; ++id)
    guideworlds::Stage(steps, tools, id);
  steps.push_back({"the lord at level 15 in the world", OnStack([&] { return IntOf(WorldAccount(), "LV") == 15; })});
  steps.push_back({"the second level-up summary", [] { return Shown(kLevelUp); }});
  steps.push_back({"the second summary settles", tools.Settle(20)});
  steps.push_back(
      {"tap the second summary", [&] { return tools.PressObjectAt(PanelObject(kLevelUp), "the summary"); }});
  // The arena's level guide: its story, the city's arena, a rival's challenge, the fight and its result.
  steps.push_back({"the arena's level guide runs", OnStack([] { return Running(51); })});
  guidetest::PlayStory(steps, tools, "story 12");
  guidetest::Guided(steps, run, tools, 170, guidetest::At("MainCityPanel", "Arena"));
  steps.push_back({"the arena", OnStack([] { return Shown(kArena); })});
  guidetest::Guided(steps, run, tools, 171, RivalOnScreen(), /*placed=*/true);
  steps.push_back({"the formation", OnStack([] { return Shown(kFormation); })});
  guidetest::Guided(steps, run, tools, 172, guidetest::At(kFormation, "FightButton"));
  steps.push_back({"the arena fight", OnStack([] { return Shown(kScene); })});
  steps.push_back({"its result", OnStack([] { return Shown(kPvpResult); })});
  steps.push_back({"the result settles", tools.Settle(30)});
  steps.push_back({"screenshot the result", [&] { return tools.Shoot("arena-result"); }});
  guidetest::Guided(steps, run, tools, 173, guidetest::At(kPvpResult, "CloseButton"));
  steps.push_back({"the line's end stored", OnStack([&] { return WorldMark() == 52; })});
  // It runs into the arena's score rewards (line 52), over its story.
  guidetest::PlayStory(steps, tools, "story 13");
  guidetest::Guided(steps, run, tools, 180, guidetest::At(kArena, "ScoreRewardsButton"));
  steps.push_back({"the score rewards", OnStack([] { return Shown(kScoreRewards); })});
  guidetest::Guided(steps, run, tools, 181, guidetest::At(kScoreRewards, "ClaimButton"));
  steps.push_back(
      {"the arena's guides over", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 1) == 0; }});
  steps.push_back({"their end stored: the third gate's mark", OnStack([&] { return WorldMark() == 53; })});
  steps.push_back({"screenshot the score rewards", [&] { return tools.Shoot("score-rewards"); }});

  Player road(std::move(steps), 30 * 240);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {"TutorialGuide", "PanelStoryDialog", kGrowth});
  for (const auto& line : log.Lines())
    if (line.level == core::LogLevel::Error &&
        (line.text.find("Tutorial") != std::string::npos || line.text.find("Story") != std::string::npos))
      ADD_FAILURE() << line.text;
}

}  // namespace
