// From login to leader growth against the local stack, headless and in-process: the roster's growth button opens
// the panel on the stage after the one reached, with its quest rows from the world (one reached at login and
// claimed, 1407); the request (4016) raises the leader a stage and the growth result (4017) shows before and
// after; the world after.
#include <string>
#include <vector>

#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;

constexpr std::string_view kPanel = "PanelLeaderGrowth", kResult = "PanelChengZhangSuccessMenu";

class LeaderGrowthRoadTest : public GeneralsRoadFixture {
 protected:
  // A level 10 leader has reached the first stage's level quest (40001), which the stack marks claimable at
  // login; the other four are seeded done, one of them claimed.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":10})");
    for (int32_t n = 2; n <= 5; ++n)
      options.starter.records.emplace_back(
          devstack::kind::QuestReward,
          devstack::Table({{"questRewardId", Value(40000 + n)}, {"questDone", Value(n == 3 ? 2 : 1)}}));
  }
  // The world's state of a growth quest, -1 without its record.
  int32_t QuestState(int32_t questId) {
    auto records = stack().world->Records(1, devstack::kind::QuestReward);
    if (records)
      for (const Value& r : records.value())
        if (Int(r, "questRewardId") == questId) return Int(r, "questDone");
    return -1;
  }
  // The leader's growth stage (its "extraValues" "1"), -1 without the leader.
  int32_t LeaderStage() {
    const Value leader = WorldGeneral(1003);
    if (leader.IsNull()) return -1;
    const int32_t stage = Nested(leader, "extraValues", "1");
    return stage == -999 ? 0 : stage;
  }
};

TEST_F(LeaderGrowthRoadTest, TheLeaderGrowsAStageWhenItsQuestsAreDone) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };

  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Generals", "PanelPartnerList", 10);
  steps.push_back({"press leader growth", [&] { return tools.PressAt("PanelPartnerList", "GrowthButton"); }});
  steps.push_back({"the growth panel", [&] { return Shown(kPanel); }});
  steps.push_back({"the growth panel settles", settle(20)});
  steps.push_back({"stage 1 with its quests done", [&] {
                     check(LabelText(kPanel, "Stage/Done") == "5/5", "done " + LabelText(kPanel, "Stage/Done"));
                     auto* button = Child(kPanel, "Stage/RequestButton");
                     check(button && button->activeInHierarchy(), "no request button for the next stage");
                     auto* holder = Child(kPanel, "Preview/Holder");
                     check(holder && !holder->children().empty(), "no preview model");
                     return true;
                   }});
  auto active = [](std::string_view path) {
    auto* object = Child(kPanel, path);
    return object && object->activeInHierarchy();
  };
  // The rows are the quest rows of stage 1: the level quest offers its claim, the claimed one its mark.
  constexpr std::string_view kLevelRow = "Quests/40001", kStarRow = "Quests/40006";
  steps.push_back({"the stage's quest rows", [&] {
                     auto* grid = Child(kPanel, "Quests");
                     check(grid && grid->childCount() == 5, "five quest rows");
                     check(QuestState(40001) == 1, "the level quest is not claimable in the world");
                     check(active(std::string(kLevelRow) + "/Claim"), "the level quest offers no claim");
                     check(LabelText(kPanel, std::string(kLevelRow) + "/Name") == "主公历练[00ff00](10/10)[-]",
                           "level row " + LabelText(kPanel, std::string(kLevelRow) + "/Name"));
                     check(active(std::string(kStarRow) + "/Claimed"), "the claimed star quest has no mark");
                     return true;
                   }});
  steps.push_back({"screenshot leader growth", [&] { return tools.Shoot("leader-growth"); }});
  steps.push_back({"claim the level quest", [&] { return tools.PressAt(kPanel, std::string(kLevelRow) + "/Claim"); }});
  steps.push_back({"the level quest claimed in the world", [&] { return QuestState(40001) == 2; }});
  steps.push_back({"its row shows the claimed mark", [&] {
                     return active(std::string(kLevelRow) + "/Claimed") && !active(std::string(kLevelRow) + "/Claim");
                   }});
  steps.push_back({"its reward held", [&] { return WorldAccount("money") == 1000 + 5000 && WorldItem(2201) >= 1; }});
  steps.push_back({"press grow", [&] { return tools.PressAt(kPanel, "Stage/RequestButton"); }});
  steps.push_back({"the leader grew in the world", [&] { return LeaderStage() == 1; }});
  steps.push_back({"the growth result", [&] { return Shown(kResult); }});
  steps.push_back({"the result settles", settle(30)});
  steps.push_back({"before and after", [&] {
                     check(LabelText(kResult, "Before/V1") != LabelText(kResult, "After/V1"),
                           "hit points did not change: " + LabelText(kResult, "After/V1"));
                     return true;
                   }});
  steps.push_back({"screenshot the result", [&] { return tools.Shoot("leader-growth-result"); }});
  steps.push_back({"tap to close", [&] {
                     PressObject(*run.screen, *run.ui, PanelObject(kResult), "the result", tools.problems);
                     return true;
                   }});
  steps.push_back({"result closed", [&] { return !Shown(kResult); }});
  steps.push_back({"the panel shows the stage reached", [&] {
                     auto* reached = Child(kPanel, "Tabs/Tab1/Reached");
                     return reached && reached->activeSelf();
                   }});
  Player player(std::move(steps));

  run.timeoutSeconds = 120;
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
  for (const auto& file : tools.saved) std::cout << "screenshot " << file << "\n";
}

}  // namespace
