// From login to a treasure position's bout against the local stack: the treasure seize's chapter page offers its
// next position, a rock-paper-scissors game, which opens the bout panel with the position's rewards; a hand is
// picked and the free try sent; the stack's answer shows both hands, and 2 s later the result; the world keeps the
// free try used, and a second challenge asks for the paid try (or tells the position is won).
#include "app/QoMain.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

constexpr std::string_view kLine = "PanelStoneBattle", kPage = "PanelStoneChapter", kBout = "PanelYongDuoQiBao",
                           kPrize = "PanelGetRewardsShow";
constexpr int kFramesPerStep = 30 * 60;

class TreasureBoutRoadTest : public RoadFixture {
 protected:
  // Chapter 1 done and its chest taken; chapter 2's first position won, so its second (a hands game) is next.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"LV":30,"vip":5,"gmoney":1000,"values":{"12":200,"114":6,"91":6,"115":2160640,"116":2048},)"
        R"("guideStep":99})");
  }
  std::string ShotsFolder() const override { return "minigames"; }
  int WorldValue(std::string_view entry) {
    auto account = stack().world->Record(1, devstack::kind::Account);
    if (!account) return -999;
    const Value* values = account.value().AsMap().Get("values");
    const Value* v = values && values->IsMap() ? values->AsMap().Get(entry) : nullptr;
    return v ? static_cast<int>(v->ToInt64().value_or(-999)) : 0;
  }
};

bool ObjectShown(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  return object && object->activeInHierarchy();
}

TEST_F(TreasureBoutRoadTest, AHandsPositionsFreeTryShowsTheStacksHandsAndTheResult) {
  RoadRun run;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  const std::string node2 = "Line/Nodes/OneStoneChapter302000";
  const std::string level1 = "Page/PanelStoneChapterMap/Anchors/A2/OneStoneLevel1";
  int result = 0;
  std::vector<Step> steps;
  steps.push_back({"main screen", OnStack([] { return Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back({"press the challenge entry", [&] { return tools.PressAt("MainCityPanel", "Challenge"); }});
  steps.push_back({"the hub", [] { return Shown("PanelChallengeHub"); }});
  steps.push_back({"the hub settles", settle(20)});
  steps.push_back({"press the treasure seize", [&] { return tools.PressAt("PanelChallengeHub", "SeizeButton"); }});
  steps.push_back({"the chapter line", OnStack([&] { return Child(kLine, node2) != nullptr; })});
  steps.push_back({"the line settles", settle(20)});
  steps.push_back({"open chapter 2", [&] { return tools.PressAt(kLine, node2); }});
  steps.push_back({"its page", [&] { return Shown(kPage) && Child(kPage, level1) != nullptr; }});
  steps.push_back({"the page settles", settle(30)});
  steps.push_back({"press the game position", [&] { return tools.PressAt(kPage, level1); }});
  steps.push_back({"the bout", [] { return Shown(kBout) && ObjectShown(kBout, "Hands/Choices"); }});
  steps.push_back({"the bout settles", settle(20)});
  steps.push_back({"the position's rewards and the hands view", [&] {
                     auto* rewards = Child(kBout, "Rewards");
                     check(rewards && rewards->children().size() == 2,
                           "reward cells " + std::to_string(rewards ? rewards->children().size() : 0));
                     check(!ObjectShown(kBout, "Dice"), "the dice view on a hands game");
                     check(LabelText(kBout, "Hands/Prompt") == app::QoMain::gGlobal().GetMsg("MSG_TREASURE_PICK_HAND"),
                           LabelText(kBout, "Hands/Prompt"));
                     return true;
                   }});
  steps.push_back({"pick stone", [&] { return tools.PressAt(kBout, "Hands/Choices/Stone"); }});
  steps.push_back({"screenshot the choice", [&] { return tools.Shoot("treasure-hands"); }});
  steps.push_back({"challenge", [&] { return tools.PressAt(kBout, "Challenge"); }});
  steps.push_back({"the free try used in the world", OnStack([&] { return (WorldValue("116") >> 2 & 1) == 1; })});
  steps.push_back({"both hands shown", [&] { return ObjectShown(kBout, "Hands/Answer"); }});
  steps.push_back({"the player's hand as the stack took it", [&] {
                     auto* mine = Child(kBout, "Hands/Answer/Mine");
                     auto* sprite = mine ? mine->GetComponent<engine::ui::UISprite>() : nullptr;
                     check(sprite && sprite->spriteName() == "stone", "the hand shown");
                     check(!ObjectShown(kBout, "Hands/Prompt"), "the prompt during the answer");
                     return true;
                   }});
  steps.push_back(
      {"the result 2 s later", [&] {
         const std::string text = LabelText(kBout, "Hands/Prompt");
         for (int r = 1; r <= 3; ++r) {
           const char* keys[] = {"", "MSG_TREASURE_RESULT_WON", "MSG_TREASURE_RESULT_LOST", "MSG_TREASURE_RESULT_TIE"};
           if (ObjectShown(kBout, "Hands/Prompt") && text == app::QoMain::gGlobal().GetMsg(keys[r])) result = r;
         }
         return result != 0;
       }});
  steps.push_back({"screenshot the result", [&] { return tools.Shoot("treasure-result"); }});
  steps.push_back({"the world after", [&] {
                     const bool won = (WorldValue("116") >> 12 & 1) == 1;
                     check(won == (result == 1),
                           "won in the world " + std::to_string(won) + ", shown " + std::to_string(result));
                     return true;
                   }});
  steps.push_back({"close a prize", [&] {
                     if (!Shown(kPrize)) return true;
                     tools.PressAt(kPrize, "CloseButton");
                     return false;
                   }});
  steps.push_back({"challenge again", [&] { return tools.PressAt(kBout, "Challenge"); }});
  steps.push_back({"a paid try is asked for, or the won tip", [&] {
                     auto* box = engine::GameObject::Find("MessageBox2");
                     return result == 1 || (box && box->activeInHierarchy());
                   }});
  Player road(std::move(steps), kFramesPerStep);
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
