// From login to the experience picker of slot 4 against the local stack: units ticked and the picker closed feed
// nothing (the world keeps every unit and the piece its experience); opened again nothing is ticked, and a unit
// ticked and confirmed is what the feed spends.
#include <string>
#include <vector>

#include "core/Log.h"
#include "game/rules/EquipRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace eq = game::rules::equip;

constexpr std::string_view kPanel = "PanelPartnerDevelop", kPicker = "PanelEquipMaterialSelect";

class MaterialPickerRoadTest : public GeneralsRoadFixture {
 protected:
  // Twelve units in all, ten of 4201 and two of 4202, give the picker its twelve cells. The cell
  // index 10 and the world counts checked later rest on these numbers, so they have to change
  // together.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":30,"money":500000})");
    auto add = [&](std::string_view kind, Value record) { options.starter.records.emplace_back(kind, record); };
    add(devstack::kind::Partner, net::JsonCodec::Decode(R"({"partnerId":1003,"level":30})"));
    for (auto [item, count] : {std::pair{4201, 10}, {4202, 2}})
      add(devstack::kind::Item, devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}}));
  }
  std::string ShotsFolder() const override { return "gear"; }
};

// Hands back a copy of the child pointers, empty while the picker has no grid. Indexing into it is
// therefore valid only after a step has seen the expected size.
std::vector<engine::GameObject*> PickerCells() {
  auto* grid = Child(kPicker, "Cells/Clip/Grid");
  return grid ? grid->children().Copy() : std::vector<engine::GameObject*>{};
}
// Adds activeSelf as 0 or 1 per cell. A missing picker also gives 0, so a count of zero means
// something only once the cells are known to be there.
int TickedCells() {
  int n = 0;
  for (auto* cell : PickerCells())
    if (auto* check = cell->FindChild("Check")) n += check->activeSelf();
  return n;
}

// The whole road is first written down as a list of named steps and then run by the player. The
// lambdas hold references to the locals above them, which is why run and tools are declared before
// the player that uses them.
TEST_F(MaterialPickerRoadTest, ACancelledPickFeedsNothingAndAConfirmedOneIsWhatTheFeedSpends) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Level and experience of slot 4, read from index 4 of the two arrays. If either holds fewer
  // than five entries the result is {-1, -1}, which matches none of the expected pairs.
  auto slotExp = [&] {
    const auto exps = Ints(WorldGeneral(1003), "equipsExps");
    const auto levels = Ints(WorldGeneral(1003), "equipsLvs");
    return exps.size() > 4 && levels.size() > 4 ? std::pair{levels[4], exps[4]} : std::pair{-1, -1};
  };
  auto touchCell = [&] {
    return tools.PressObjectAt(Child(kPanel, "StrengthenView/Materials/M0/OneEquipChoice"), "the first material cell");
  };

  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Develop", kPanel, 1);
  // settle(40) is called while the list is being built and its result is the step's action. A
  // press has to be wrapped in a lambda instead, or it would happen before the road starts.
  steps.push_back({"the panel settles", settle(40)});
  steps.push_back({"press slot 4", [&] { return press(kPanel, "Slots/Slot4"); }});
  steps.push_back({"slot 4 settles", settle(20)});
  steps.push_back({"touch the first material cell", touchCell});
  steps.push_back({"the picker, a cell a held unit", [&] { return Shown(kPicker) && PickerCells().size() == 12; }});
  steps.push_back({"settle the picker", settle(10)});
  steps.push_back({"screenshot the picker", [&] { return tools.Shoot("material-picker"); }});
  // Cells 0 to 9 stand for the ten units of 4201, so index 10 is the first 4202. The step returns
  // the result of the second press; the count of two in the next step covers the first.
  steps.push_back({"tick a page and a manual", [&] {
                     const auto cells = PickerCells();
                     tools.PressObjectAt(cells[0], "a page");
                     return tools.PressObjectAt(cells[10], "a manual");
                   }});
  steps.push_back({"two ticked", [&] { return TickedCells() == 2; }});
  steps.push_back({"close the picker", [&] { return press(kPicker, "CloseButton"); }});
  steps.push_back({"the picker closed, the cell still empty", [&] {
                     return !Shown(kPicker) &&
                            LabelText(kPanel, "StrengthenView/Materials/M0/OneEquipChoice/Count") == "0";
                   }});
  steps.push_back({"press feed", [&] { return press(kPanel, "StrengthenView/FeedButton"); }});
  // Nothing is expected to change, so there is no new state to wait for. A fixed number of frames
  // gives a wrong spend time to show up before the world is compared with its seeded values.
  steps.push_back({"the feed's answer", settle(40)});
  steps.push_back({"nothing spent in the world", OnStack([&] {
                     return WorldItem(4201) == 10 && WorldItem(4202) == 2 && slotExp() == std::pair{1, 0};
                   })});
  steps.push_back({"touch the cell again", touchCell});
  // Has to come before the tick count: with no cells at all, that count would be 0 as well.
  steps.push_back({"the picker anew", [&] { return Shown(kPicker) && PickerCells().size() == 12; }});
  steps.push_back({"no tick was kept", [&] { return TickedCells() == 0; }});
  steps.push_back({"tick one manual", [&] { return tools.PressObjectAt(PickerCells()[10], "a manual"); }});
  steps.push_back({"confirm", [&] { return press(kPicker, "ConfirmButton"); }});
  steps.push_back({"the manual in the first cell", [&] {
                     return !Shown(kPicker) &&
                            LabelText(kPanel, "StrengthenView/Materials/M0/OneEquipChoice/Count") == "1";
                   }});
  steps.push_back({"press feed again", [&] { return press(kPanel, "StrengthenView/FeedButton"); }});
  // One manual: 200 experience, past level 1's 100 toward level 2's 150.
  steps.push_back({"exactly the manual spent", OnStack([&] {
                     // With the figures above, 200 - 100 leaves 100 experience, short of the 150
                     // for another level, so the slot stops at {2, 100}. The untouched ten of 4201
                     // show that the cancelled page was not spent.
                     return WorldItem(4202) == 1 && WorldItem(4201) == 10 &&
                            slotExp() == std::pair{2, eq::MaterialExp(4202) - eq::SlotLevelMoney(1, 4)};
                   })});
  Player player(std::move(steps));

  run.timeoutSeconds = 120;
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, player), player, log, tools, {kPanel, kPicker, "OneExpItem", "OneEquipChoice"});
}

}  // namespace
