// The arena's score-rewards guide against the local stack on the manual clock: a login at its level gate opens the
// arena under its story, the guide points at the score rewards and then at their claim, each press landing where the
// cut-out lies; at its end the guide is over and the world's level-guide mark moved on.
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/GuideRules.h"
#include "net/JsonCodec.h"
#include "tests/game/campaign/GuideRoadSupport.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/PanelInstance.h"

namespace {

using namespace roadtest;
namespace guide = game::rules::guide;

constexpr std::string_view kArena = "PanelArena", kScoreRewards = "PanelArenaScoreReward";
constexpr int32_t kScoreLine = 52;

class GuideScoreRewardsRoadTest : public guidetest::GuideRoadFixture {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    const int32_t gate = guide::LevelGuideGate(kScoreLine).value_or(1);
    options.starter.accountMembers =
        net::JsonCodec::Decode(R"({"LV":)" + std::to_string(gate) + R"(,"values":{"12":100},"guideStep":30})");
    options.starter.accountValues = net::JsonCodec::Decode(R"({"37":)" + std::to_string(kScoreLine) + "}");
  }
  std::string ShotsFolder() const override { return "guide-score-rewards"; }
};

TEST_F(GuideScoreRewardsRoadTest, TheScoreRewardsLineGoesFromTheArenaToTheClaim) {
  PlayFromCity(
      [this](std::vector<Step>& steps, RoadRun& run, RoadTools& tools) {
        steps.push_back({"the line runs", [] { return guidetest::LineRuns(kScoreLine); }});
        steps.push_back({"the arena under the story", OnStack([] { return Shown(kArena); })});
        guidetest::PlayStory(steps, tools, "story 13");
        guidetest::Guided(steps, run, tools, 180, guidetest::At(kArena, "ScoreRewardsButton"));
        steps.push_back({"the score rewards", OnStack([] { return Shown(kScoreRewards); })});
        steps.push_back({"the rewards settle", tools.Settle(30)});
        guidetest::Guided(steps, run, tools, 181, guidetest::At(kScoreRewards, "ClaimButton"));
        steps.push_back({"the guide finished", [] { return !guidetest::Running(); }});
        steps.push_back({"the world's level-guide mark",
                         OnStack([this] { return WorldAccountValue(guide::kLevelGuideMarkEntry) == kScoreLine + 1; })});
      },
      {guidetest::kGuide, kArena, kScoreRewards});
}

}  // namespace
