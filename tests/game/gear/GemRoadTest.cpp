// From login to the gem panel against the local stack, headless and in-process: the main screen's general opens the
// menu, its gem button the gem panel; an empty slot shows the bag, a bag row puts its gem on (5301: the world's gem
// gets the general and the slot), the slot's tip takes it off again.
#include <string>
#include <vector>

#include "devstack/GameCommands.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

constexpr std::string_view kMenu = "PanelPartnerMenu";
constexpr std::string_view kPanel = "PanelHeroGems";

class GemRoadTest : public RoadFixture {
 protected:
  std::string ShotsFolder() const override { return "gear"; }
  Value WorldStone(int uid) {
    auto stones = stack().world->Records(1, devstack::kind::Stone);
    if (stones)
      for (const Value& s : stones.value())
        if (IntOf(s, "instanceId") == uid) return s;
    return Value();
  }
};

engine::GameObject* Slot(int i) {
  return Child(kPanel, "Middle/Slots/OneWuXingBaoShiMidGem" + std::to_string(i));
}
engine::GameObject* FirstBagRow() {
  auto* grid = Child(kPanel, "Bag/List/Clip/Grid");
  if (!grid) return nullptr;
  engine::GameObject* first = nullptr;
  for (auto* row : grid->children())
    if (row->activeSelf() && (!first || row->name() < first->name())) first = row;
  return first;
}
// The uid of a bag row's gem: the one the first row shows is the highest quality (the bag is sorted descending).
int BagRowCount() {
  auto* grid = Child(kPanel, "Bag/List/Clip/Grid");
  int n = 0;
  if (grid)
    for (auto* row : grid->children()) n += row->activeSelf() ? 1 : 0;
  return n;
}

TEST_F(GemRoadTest, AGemGoesOnAnEmptySlotFromTheBagAndComesOffThroughItsTip) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  int wornUid = 0;

  std::vector<Step> steps;
  steps.push_back({"main scene", [&] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); }});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back(
      {"press the displayed leader", [&] { return tools.PressAt("MainCityPanel", "Generals/OneMainShowPartner0"); }});
  steps.push_back({"the menu shown", [&] { return Shown(kMenu); }});
  steps.push_back({"the menu settles", settle(30)});
  steps.push_back({"press the gem button", [&] { return tools.PressAt(kMenu, "ModelArea/GemButton"); }});
  steps.push_back({"the gem panel shown", [&] { return Shown(kPanel) && Slot(5) != nullptr; }});
  steps.push_back({"the panel settles", settle(90)});
  steps.push_back({"the summary shows, the general listed", [&] {
                     auto* summary = Child(kPanel, "Summary");
                     check(summary && summary->activeSelf(), "the summary is not shown");
                     auto* list = Child(kPanel, "Generals/Clip/Grid");
                     check(list && list->children().size() == 1, "the general list");
                     check(LabelText(kPanel, "Summary/Total0/Value") == "x0", "metal total before");
                     return tools.Shoot("gems-summary");
                   }});
  steps.push_back({"press the empty slot 2", [&] { return tools.PressObjectAt(Slot(1), "slot 2"); }});
  steps.push_back({"the bag shows its first page", [&] {
                     auto* bag = Child(kPanel, "Bag");
                     return bag && bag->activeSelf() && BagRowCount() == 10;
                   }});
  steps.push_back({"the bag settles", settle(20)});
  steps.push_back({"screenshot the bag", [&] { return tools.Shoot("gems-bag"); }});
  steps.push_back({"press the first row", [&] {
                     // The bag's top row holds the best gem: kind 4253, uid 10 of the starting gems.
                     wornUid = 10;
                     return tools.PressObjectAt(FirstBagRow(), "the first bag row");
                   }});
  steps.push_back({"the world's gem is worn on slot 2", OnStack([&] {
                     const Value stone = WorldStone(wornUid);
                     return IntOf(stone, "partnerId") == 1003 && IntOf(stone, "pos") == 2;
                   })});
  steps.push_back({"the slot shows it and the summary comes back", [&] {
                     auto* filled = Slot(1) ? Slot(1)->FindChild("Filled") : nullptr;
                     auto* summary = Child(kPanel, "Summary");
                     return filled && filled->activeSelf() && summary && summary->activeSelf();
                   }});
  steps.push_back({"the summary refreshes", settle(90)});
  steps.push_back({"the fire total counts the gem", [&] { return LabelText(kPanel, "Summary/Total3/Value") == "x3"; }});
  steps.push_back({"press the filled slot", [&] { return tools.PressObjectAt(Slot(1), "slot 2 filled"); }});
  steps.push_back({"its tip shows", [&] {
                     auto* tip = Child(kPanel, "Middle/Tips/Tip1");
                     return tip && tip->activeSelf();
                   }});
  steps.push_back({"the tip settles", settle(10)});
  steps.push_back({"screenshot the tip", [&] { return tools.Shoot("gems-tip"); }});
  steps.push_back({"take it off", [&] { return tools.PressAt(kPanel, "Middle/Tips/Tip1/TakeOff"); }});
  steps.push_back(
      {"the world's gem is loose again", OnStack([&] { return IntOf(WorldStone(wornUid), "partnerId") == 0; })});
  steps.push_back({"the slot is empty", [&] {
                     auto* filled = Slot(1) ? Slot(1)->FindChild("Filled") : nullptr;
                     return filled && !filled->activeSelf();
                   }});
  Player player(std::move(steps));

  run.timeoutSeconds = 120;
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  ExpectRoadFinished(status, player, log, tools, {"PanelHeroGems", "OneGemSlot", "OneGemRow"});
}

}  // namespace
