// From login to the underground arena against the local stack, headless and in-process: opened from the roster,
// it shows the floor, counters, resets and price, the sweep state and the floor rows from the account's values; a
// tap on the current floor leads through the formation screen to the floor's fight on the stack; its shop and the
// charge shop reached from a reset open over it.
#include <string>
#include <vector>

#include "devstack/GameWorld.h"
#include "engine/ui/Label.h"
#include "game/generals/PanelSupport.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;

// The confirmation is a panel of its own, so each step has to name which of the two its path
// belongs to.
constexpr std::string_view kPanel = "PanelUndergroundArena", kConfirm = "PanelUndergroundResetConfirm";

class ArenaRoadTest : public GeneralsRoadFixture {
 protected:
  // Each value seeded here turns up on the panel: entry 26 is the floor (12), 28 the counter (40)
  // and 33 the best floor (15). One reset in buyToday makes the resets read 1/2 and sets the price
  // to that of the second.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"vip":4,"gmoney":300,"undergroundPoints":321,"values":{"26":12,"28":40,"33":15},"buyToday":{"26":1}})");
  }
};

// This road only looks. It opens the reset's confirmation and cancels it, so the seeded values
// hold from the first step to the last.
TEST_F(ArenaRoadTest, TheArenaShowsTheWorldsValues) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };

  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Generals", "PanelPartnerList", 10);
  steps.push_back({"press the arena", [&] { return tools.PressAt("PanelPartnerList", "ArenaButton"); }});
  steps.push_back({"the arena shown", [&] { return Shown(kPanel); }});
  steps.push_back({"the arena settles", settle(30)});
  // The checks don't decide the step's result, so several wrong values are reported from a single
  // run. Each message carries the text that was found.
  steps.push_back({"the values", [&] {
                     check(LabelText(kPanel, "Floor") == "12", "floor " + LabelText(kPanel, "Floor"));
                     check(LabelText(kPanel, "Counter") == "40", "counter " + LabelText(kPanel, "Counter"));
                     check(LabelText(kPanel, "Points") == "321", "points " + LabelText(kPanel, "Points"));
                     check(LabelText(kPanel, "Price/Amount") == "216", "price " + LabelText(kPanel, "Price/Amount"));
                     // The label may hold words around the count, so the count is searched for and
                     // the text isn't compared as a whole.
                     check(LabelText(kPanel, "Resets").find("1/2") != std::string::npos,
                           "resets " + LabelText(kPanel, "Resets"));
                     // The sweep is offered because the current floor, 12, is below the best one,
                     // 15.
                     auto* sweep = Child(kPanel, "SweepButton");
                     check(sweep && sweep->activeSelf(), "no sweep button below the best floor");
                     auto* rows = Child(kPanel, "Track/Rows");
                     check(rows && rows->children().size() == 2, "not two floor rows");
                     return true;
                   }});
  steps.push_back({"screenshot the arena", [&] { return tools.Shoot("underground-arena"); }});
  // VIP 4 buys two resets a day; the second costs 216 and the player holds 300.
  steps.push_back({"press reset", [&] { return tools.PressAt(kPanel, "ResetButton"); }});
  steps.push_back({"the confirmation", [&] { return Shown(kConfirm); }});
  steps.push_back({"the confirmation settles", settle(10)});
  steps.push_back(
      {"the price to confirm", [&] {
         // The expected sentence is put together from the message table and the price, so a
         // reworded message still matches while a wrong price doesn't.
         const std::string want =
             game::generals::Format(app::QoMain::gGlobal().GetMsg("MSG_UNDERGROUND_RESET_CONFIRM"), {"216"});
         check(LabelText(kConfirm, "Message") == want, "message " + LabelText(kConfirm, "Message"));
         check(LabelText(kConfirm, "Price/Amount") == "216", "price " + LabelText(kConfirm, "Price/Amount"));
         auto* price = Child(kConfirm, "Price");
         check(price && price->activeSelf(), "no price shown");
         return true;
       }});
  steps.push_back({"screenshot the confirmation", [&] { return tools.Shoot("underground-reset"); }});
  // Cancelling leaves the reset unbought, although the 300 held would cover the 216.
  steps.push_back({"cancel", [&] { return tools.PressAt(kConfirm, "CancelButton"); }});
  steps.push_back({"the confirmation closed", [&] { return !Shown(kConfirm); }});
  steps.push_back({"close", [&] { return tools.PressAt(kPanel, "CloseButton"); }});
  steps.push_back({"closed", [&] { return !Shown(kPanel); }});
  Player player(std::move(steps));

  run.timeoutSeconds = 90;
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  // These are expectations and not assertions, so a road that stops early still reports the step
  // it reached, the problems collected on the way and the screenshots saved.
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
  for (const auto& file : tools.saved) std::cout << "screenshot " << file << "\n";
}

// A player short of diamonds for the second reset: the arena's shop and its reset's way to the charge shop open
// both shops over the arena (deeper than either shop's own depth), whose close buttons take the presses.
class ArenaShopsRoadTest : public GeneralsRoadFixture {
 protected:
  // The floor and reset values are those of the first road, but 100 diamonds don't cover the 216
  // of the second reset. That is what makes the confirmation's OK lead to the charge shop and not
  // to a reset.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"LV":30,"vip":4,"gmoney":100,"values":{"26":12,"28":40,"33":15},"buyToday":{"26":1}})");
  }
};

TEST_F(ArenaShopsRoadTest, BothShopsOpenOverTheArenaAndCloseByTheirButtons) {
  RoadRun run;
  RoadTools tools(run, shots_);
  // A way is data, and the loop below turns it into steps. The views point at literals and
  // constants, which outlive the test body.
  struct Way {
    std::string_view shop;
    std::vector<std::string_view> presses;  // panel, path pairs leading from the arena to the shop
  };
  // The first way is a single press. The second takes two pairs: the reset button on the arena,
  // then OK on the confirmation that it opens.
  const Way ways[] = {{"PanelShop", {kPanel, "ShopButton"}},
                      {"PanelChargeShop", {kPanel, "ResetButton", kConfirm, "OkButton"}}};
  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Generals", "PanelPartnerList", 10);
  steps.push_back({"press the arena", [&] { return tools.PressAt("PanelPartnerList", "ArenaButton"); }});
  steps.push_back({"the arena shown", [&] { return Shown(kPanel); }});
  steps.push_back({"the arena settles", tools.Settle(30)});
  // Both ways run in one session, one after the other, so each has to end with the arena in view,
  // where the next one starts.
  for (const Way& way : ways) {
    const std::string shop(way.shop);
    // Walks the list two at a time, panel then path: four entries give passes at 0 and 2. Testing
    // i + 1 keeps the second read inside the list.
    for (size_t i = 0; i + 1 < way.presses.size(); i += 2) {
      const std::string_view panel = way.presses[i], path = way.presses[i + 1];
      // The panel is captured by value, as are path and shop below. They are locals of the loop
      // and are gone by the time Run calls the step; a reference to them would dangle. Only tools,
      // which outlives the loop, is held by reference.
      steps.push_back({"shown: " + std::string(panel), [panel] { return Shown(panel); }});
      steps.push_back({"settle before " + std::string(path), tools.Settle(10)});
      steps.push_back({"press " + std::string(path), [&tools, panel, path] { return tools.PressAt(panel, path); }});
    }
    steps.push_back({shop + " shown", [shop] { return Shown(shop); }});
    steps.push_back({shop + " settles", tools.Settle(20)});
    // Being shown isn't enough: a shop drawn behind the arena would also pass Shown, so the
    // drawing order is checked separately.
    steps.push_back({shop + " drawn over the arena", [&tools, shop] { return tools.DrawsAbove(shop, kPanel); }});
    steps.push_back({"screenshot " + shop, [&tools, shop] { return tools.Shoot("underground-arena-" + shop); }});
    steps.push_back({"close " + shop, [&tools, shop] { return tools.PressAt(shop, "CloseButton"); }});
    steps.push_back({shop + " closed", [shop] { return !Shown(shop); }});
    // Closing the shop must not take the arena with it, and the following way begins with a press
    // on the arena.
    steps.push_back({"the arena again after " + shop, [] { return Shown(kPanel); }});
  }
  Player player(std::move(steps));
  run.timeoutSeconds = 90;
  const int status = run.Run(*this, player);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

// A player on the first floor without a reset today: the current floor's row starts its fight.
class TowerFloorRoadTest : public GeneralsRoadFixture {
 protected:
  // Entry 33 is left out, so the best floor reads 0 until the first floor is won.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"vip":0,"values":{"26":1}})");
  }
  // Reads one of the account's values from the world: 0 if the entry is absent, -1 if it is there
  // but isn't a number. The record is kept in a local because the two pointers look into it.
  int WorldEntry(std::string_view entry) {
    Value account = stack().world->Record(1, devstack::kind::Account).value();
    const Value* values = account.AsMap().Get("values");
    const Value* v = values && values->IsMap() ? values->AsMap().Get(entry) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-1) : 0;
  }
};

// Finds a row by the number written on it and not by its place in the list. The whole text is
// compared, so floor 1 doesn't match 10 or 12. Null covers a panel that isn't there yet as well as
// a floor that isn't listed, so the result can be waited on.
engine::GameObject* FloorRow(int floor) {
  auto* rows = Child(kPanel, "Track/Rows");
  if (!rows) return nullptr;
  for (auto* row : rows->children()) {
    auto* label = row->FindChild("Floor");
    auto* text = label ? label->GetComponent<engine::ui::UILabel>() : nullptr;
    if (text && text->text() == std::to_string(floor)) return row;
  }
  return nullptr;
}

TEST_F(TowerFloorRoadTest, TheCurrentFloorsRowLeadsToItsFightOnTheStack) {
  RoadRun run;
  // That is 36000 frames. This road goes on into a fight, and its time limit below is raised to
  // 300 seconds for the same reason, against 90 for the roads that stay in the menus.
  run.frames = 30 * 1200;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };

  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Generals", "PanelPartnerList", 10);
  steps.push_back({"press the arena", [&] { return tools.PressAt("PanelPartnerList", "ArenaButton"); }});
  // Waiting for the panel alone wouldn't do: the next press needs the row itself, so both listed
  // floors have to be found first.
  steps.push_back({"the floor rows", [&] { return Shown(kPanel) && FloorRow(1) && FloorRow(2); }});
  steps.push_back({"the arena settles", settle(30)});
  // The row is looked up when the step runs, since no row exists yet while the list is being
  // built.
  steps.push_back({"tap the current floor", [&] { return tools.PressObjectAt(FloorRow(1), "the current floor"); }});
  steps.push_back({"the formation with its fight", [&] {
                     auto* fight = Child("PanelFormation", "FightButton");
                     // The formation screen serves the tower only if it was told the floor. The
                     // value falls back to 0 when none is set, so 1 shows that the tap passed its
                     // floor on.
                     return Shown("PanelFormation") && fight && fight->activeSelf() &&
                            app::QoMain::gGlobal().GetInt("towerBattleFloor", 0) == 1;
                   }});
  steps.push_back({"the formation settles", settle(20)});
  steps.push_back({"press fight", [&] { return tools.PressAt("PanelFormation", "FightButton"); }});
  steps.push_back({"the floor's fight in the scene", [&] { return Shown("PanelBattle"); }});
  steps.push_back({"the fight settles in", settle(200)});
  steps.push_back({"screenshot the floor's fight", [&] { return tools.Shoot("tower-floor-fight"); }});
  steps.push_back({"the world's floor", [&] {
                     // By now the fight may or may not be settled in the world, so two states are
                     // accepted, but floor and best must fit together: floor 1 with a best of 0,
                     // or floor 2 with a best of 1.
                     const int floor = WorldEntry("26");
                     check(floor == 1 || floor == 2, "floor " + std::to_string(floor));
                     check(WorldEntry("33") == (floor == 2 ? 1 : 0), "highest " + std::to_string(WorldEntry("33")));
                     return true;
                   }});
  Player player(std::move(steps));

  run.timeoutSeconds = 300;
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  // A failed step is named together with its position, which tells whether the road broke off in
  // the menus or in the fight.
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
  for (const auto& file : tools.saved) std::cout << "screenshot " << file << "\n";
}

}  // namespace
