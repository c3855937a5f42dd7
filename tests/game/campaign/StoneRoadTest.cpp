// From login to the treasure seize against the local stack: the challenge hub's entry asks for the mode's rank and
// its answer opens the chapter line; the cleared first chapter's chest is opened from its node; the current chapter's
// page shows its map and positions, the next position is fought through the stage road and the world marks it; the
// tap on the victory goes back to the page; an attempt reset is bought through the confirmation.
#include "core/Clock.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

constexpr std::string_view kLine = "PanelStoneBattle", kPage = "PanelStoneChapter", kScene = "PanelBattle";
constexpr int kFramesPerStep = 30 * 60;

class StoneRoadTest : public RoadFixture {
 protected:
  // Chapter 1 done (five positions, bits 11-15 of entry 115), its chest not taken; VIP 5 buys one reset a day.
  void Arrange(devstack::LocalStackOptions& options) override {
    // 63488 is 2048 + 4096 + 8192 + 16384 + 32768, bits 11 to 15, and leaves bit 21, the chest's,
    // clear. Later steps count from these numbers: entries 114 and 91 go from 5 to 6 with the
    // fight, gold from 1000 to 400 with the reset, and entry 112 is left out and so reads as 0.
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"LV":30,"vip":5,"gmoney":1000,"values":{"12":200,"114":5,"91":5,"115":63488},"guideStep":99})");
  }
  std::string ShotsFolder() const override { return "stone"; }
  // Reads the stack's own record of account 1 and not what the panels show, so a step can tell
  // that the world has changed. An absent entry counts as 0, like an unset counter; -999 stands
  // for a missing account or a value that is no integer.
  int WorldValue(std::string_view entry) {
    auto account = stack().world->Record(1, devstack::kind::Account);
    if (!account) return -999;
    const Value* values = account.value().AsMap().Get("values");
    const Value* v = values && values->IsMap() ? values->AsMap().Get(entry) : nullptr;
    return v ? static_cast<int>(v->ToInt64().value_or(-999)) : 0;
  }
  // Unlike an absent entry in WorldValue, a missing gold member gives -999 here, so it cannot pass
  // for having no gold.
  int WorldGold() {
    auto account = stack().world->Record(1, devstack::kind::Account);
    const Value* v = account ? account.value().AsMap().Get("gmoney") : nullptr;
    return v ? static_cast<int>(v->ToInt64().value_or(-999)) : -999;
  }
};

// activeInHierarchy also needs the parents active, so a part under a hidden window is not shown. A
// path that finds nothing gives false, so a negated call holds for a removed object as well as for
// a hidden one.
bool ObjectShown(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  return object && object->activeInHierarchy();
}

// The steps are only collected here and played inside run.Run at the end. A step whose condition
// is still false is a wait; one that calls check returns true whatever it finds, so the road goes
// on and the problems come out together after the run. The lambdas hold references to tools and
// the paths below, which must outlive the run.
TEST_F(StoneRoadTest, TheChapterLineAChestAFightThroughTheStageRoadAndAResetBought) {
  RoadRun run;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Node names end in the chapter's id: 301000 for chapter 1, 302000 for chapter 2.
  const std::string node1 = "Line/Nodes/OneStoneChapter301000", node2 = "Line/Nodes/OneStoneChapter302000";
  const std::string level0 = "Page/PanelStoneChapterMap/Anchors/A1/OneStoneLevel0";
  std::vector<Step> steps;
  steps.push_back(
      {"main scene", OnStack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back({"press the challenge entry", [&] { return tools.PressAt("MainCityPanel", "Challenge"); }});
  steps.push_back({"the hub", [] { return Shown("PanelChallengeHub"); }});
  steps.push_back({"the hub settles", settle(20)});
  steps.push_back({"press the treasure seize", [&] { return tools.PressAt("PanelChallengeHub", "SeizeButton"); }});
  // Nodes are added over several frames, so a shown panel is not enough; the step waits for all
  // ten.
  steps.push_back({"the chapter line, a node a frame", OnStack([] {
                     auto* nodes = Child(kLine, "Line/Nodes");
                     return Shown(kLine) && nodes && nodes->children().size() == 10;
                   })});
  steps.push_back({"the line settles", settle(20)});
  // The stars count from 0, so S4 is the fifth, for the five positions won. The price of 600 is
  // what the gold check near the end rests on.
  steps.push_back({"the nodes' states", [&] {
                     check(ObjectShown(kLine, node1 + "/Chest"), "chapter 1's chest not offered");
                     check(ObjectShown(kLine, node1 + "/Stars/S4"), "chapter 1's fifth star");
                     check(ObjectShown(kLine, node2 + "/Current"), "chapter 2 not current");
                     check(LabelText(kLine, "Reset/Price/Value") == "600",
                           "price " + LabelText(kLine, "Reset/Price/Value"));
                     return true;
                   }});
  steps.push_back({"screenshot the line", [&] { return tools.Shoot("stone-line"); }});
  steps.push_back({"open chapter 1's chest", [&] { return tools.PressAt(kLine, node1); }});
  // The shift binds tighter than the mask, so this reads bit 21 alone: (value >> 21) & 1.
  steps.push_back({"the chest taken in the world", OnStack([&] { return (WorldValue("115") >> 21 & 1) == 1; })});
  steps.push_back({"its rewards", [] { return Shown("PanelGetRewardsShow"); }});
  steps.push_back({"the rewards settle", settle(70)});
  steps.push_back({"close the rewards", [&] { return tools.PressAt("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"the line again", [] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"the chest no longer offered", [&] { return !ObjectShown(kLine, node1 + "/Chest"); }});
  steps.push_back({"open chapter 2", [&] { return tools.PressAt(kLine, node2); }});
  // The map's first cell is awaited along with the page, as the next steps look below that cell
  // and press it.
  steps.push_back({"its page", [&] { return Shown(kPage) && Child(kPage, level0) != nullptr; }});
  steps.push_back({"the page settles", settle(30)});
  // The cells hang under separate anchors, so they are added up over all of them; with no Anchors
  // object the sum stays 0 and the check fails.
  steps.push_back({"five positions, the first next", [&] {
                     auto* anchors = Child(kPage, "Page/PanelStoneChapterMap/Anchors");
                     int cells = 0;
                     if (anchors)
                       for (auto* a : anchors->children()) cells += static_cast<int>(a->children().size());
                     check(cells == 5, "cells " + std::to_string(cells));
                     check(ObjectShown(kPage, level0 + "/Next"), "the first position not next");
                     return true;
                   }});
  steps.push_back({"screenshot the page", [&] { return tools.Shoot("stone-page"); }});
  steps.push_back({"fight the first position", [&] { return tools.PressAt(kPage, level0); }});
  steps.push_back({"the fight's scene", OnStack([] { return Shown(kScene); })});
  steps.push_back({"victory", OnStack([] { return ObjectShown(kScene, "VictoryWindow"); })});
  steps.push_back({"the world marks the position", OnStack([&] { return WorldValue("114") == 6; })});
  // Chapter 2 has its bits in the next entry, 116, with its first position at bit 11 just as
  // chapter 1 has in 115.
  steps.push_back({"its bit", [&] {
                     check((WorldValue("116") >> 11 & 1) == 1, "position 1 of chapter 2 not won");
                     check(WorldValue("91") == 6, "marker count " + std::to_string(WorldValue("91")));
                     return true;
                   }});
  steps.push_back({"screenshot the victory", [&] { return tools.Shoot("stone-victory"); }});
  // The tap on the result goes back to the page the fight was opened from; its close shows the line for the reset.
  steps.push_back({"victory settles", settle(60)});
  steps.push_back({"the continue hint", [] { return ObjectShown(kScene, "VictoryWindow/Hint"); }});
  steps.push_back({"tap to continue", [&] { return tools.PressAt(kScene, "VictoryWindow/Shade"); }});
  steps.push_back({"the fight's scene gone", [] { return !Shown(kScene); }});
  steps.push_back({"the page again", [] { return Shown(kPage); }});
  steps.push_back({"the page settles again", settle(20)});
  steps.push_back({"the page shows the win", [&] {
                     check(!ObjectShown(kPage, level0 + "/Next"), "the won position still next");
                     return true;
                   }});
  steps.push_back({"screenshot the return", [&] { return tools.Shoot("stone-return"); }});
  steps.push_back({"close the page", [&] { return tools.PressAt(kPage, "CloseButton"); }});
  steps.push_back({"the line shown again", [] { return !Shown(kPage) && Shown(kLine); }});
  steps.push_back({"the line settles again", settle(20)});
  steps.push_back({"ask for a reset", [&] { return tools.PressAt(kLine, "Reset/ResetButton"); }});
  // The confirmation is looked up by its object's name in the scene, while the panels are asked
  // for through Shown.
  steps.push_back({"the confirmation", [] {
                     auto* box = engine::GameObject::Find("MessageBox2");
                     return box && box->activeInHierarchy();
                   }});
  steps.push_back({"the confirmation settles", settle(10)});
  steps.push_back({"confirm", [&] {
                     auto* box = engine::GameObject::Find("MessageBox2");
                     return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "MessageBox2/BtnOk");
                   }});
  // Waiting for the world to count the reset first means that the gold is read after the purchase:
  // 1000 - 600 = 400.
  steps.push_back({"the reset bought", OnStack([&] { return WorldValue("112") == 1; })});
  steps.push_back({"paid", [&] {
                     check(WorldGold() == 400, "gold " + std::to_string(WorldGold()));
                     return true;
                   }});
  Player road(std::move(steps), kFramesPerStep);
  // Run's result, the road's end and the collected problems are judged apart: a road may reach its
  // end and still have failed checks.
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
