// From login to the ship voyage against the local stack, headless and in-process: the challenge hub's ship card
// opens stage 0 with its twelve figures, a first-row figure's fight (battle type 10) through the formation screen
// beats its slot in the world and the map opens its neighbour, the step beats the next open slot, a completed
// stage's chest pays once, and the day's free reset starts the map over.
#include "app/QoMain.h"
#include "devstack/GameServer.h"
#include "devstack/RobberyShip.h"
#include "engine/ui/Sprite.h"
#include "game/rules/ShipRules.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;
namespace ship = game::rules::ship;

constexpr std::string_view kShip = "PanelShipVoyage", kHub = "PanelChallengeHub", kFormation = "PanelFormation",
                           kScene = "PanelBattle", kReward = "PopupShipReward",
                           kFigureResult = "PopupBattleResultSimple";
// The limit handed to the Player for one step: 30 * 120 = 3600 frames. The whole run gets 30 * 900
// = 27000, so a step that never comes true ends the road long before the run's own limit.
constexpr int kFramesPerStep = 30 * 120;

// The fixture reads and writes the account record straight in the stack's world. The steps can so
// compare what the world holds with what the panels draw, and wait for the world before looking at
// the screen.
class ShipRoadTest : public RoadFixture {
 protected:
  // Later steps lean on these numbers: level 50 lets the step button work on stage 0, and the 1000
  // coins are the base to which the chest's payment is added in the money check.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers =
        net::JsonCodec::Decode(R"({"LV":50,"vip":0,"money":1000,"values":{"12":200},"guideStep":99})");
    // A strong leader, so that the figure fight is won.
    options.starter.records.emplace_back(devstack::kind::Partner,
                                         net::JsonCodec::Decode(R"({"partnerId":1003,"level":300})"));
  }
  std::string ShotsFolder() const override { return "pvp"; }
  // Gives -1 when the account can't be read or the entry is no number, but 0 when the map or the
  // entry is absent. A stage nobody has played therefore reads as 0, the same as one with nothing
  // beaten.
  int WorldEntry(std::string_view map, std::string_view entry) {
    auto account = stack().world->Record(1, devstack::kind::Account);
    if (!account || !account.value().IsMap()) return -1;
    const Value* m = account.value().AsMap().Get(map);
    const Value* v = m && m->IsMap() ? m->AsMap().Get(entry) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-1) : 0;
  }
  // The stage's state is a bit mask in which slot n is bit n - 1, with further bits for completed
  // and reward taken. Slots 1 and 2 beaten read as 1 | 2 = 3.
  int WorldState(int stage) { return WorldEntry("values", ship::StageEntry(stage)); }
  // Sets the player's own counters in the world, as earlier days of play left them.
  void SetWorldEntry(std::string_view map, std::string_view entry, int value) {
    // Reading, changing and saving happen in one transaction, so the record saved is built on the
    // record read. The change is made on a deep clone and reaches the world through SaveRecord.
    auto saved = stack().world->Transaction([&]() -> core::Status {
      Value account = stack().world->Record(1, devstack::kind::Account).value().CloneDeep();
      Value* m = account.AsMap().GetMutable(map);
      // A missing map, or a value of another type under that name, is replaced by an empty map.
      // The pointer is then fetched again, because the earlier one is null or points at the value
      // just replaced.
      if (!m || !m->IsMap()) {
        account.AsMap().Set(map, Value::MakeMap());
        m = account.AsMap().GetMutable(map);
      }
      // Only this entry changes; the other counters in the same map, such as the steps left, keep
      // their values.
      m->AsMap().Set(entry, Value(value));
      return stack().world->SaveRecord(1, devstack::kind::Account, account);
    });
    EXPECT_TRUE(saved) << saved.error();
  }
};

// Slots count from 1 here, as in the template: Slot(4, "Face") gives "Map/Slot4/Face". The bits in
// the world count from 0.
std::string Slot(int slot, std::string_view part) {
  return "Map/Slot" + std::to_string(slot) + "/" + std::string(part);
}
// A locked slot is told by its face's tint, red below one half. A missing face or sprite gives
// false, the same answer as an open slot.
bool Dark(int slot) {
  auto* face = Child(kShip, Slot(slot, "Face"));
  auto* sprite = face ? face->GetComponent<engine::ui::UISprite>() : nullptr;
  return sprite && sprite->color().r < 0.5f;
}

// Each step is a label and a callable that returns true once it is done. Steps that only inspect
// return true whatever they found, so one wrong mark doesn't hide the checks after it; the
// problems gathered on the way become test failures after the run.
TEST_F(ShipRoadTest, TheHubOpensTheMapAFigureFightAStepTheChestAndAReset) {
  RoadRun run;
  run.frames = 30 * 900;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  // This runs while the list is being built and hands back the step's callable, which is why
  // settle(30) stands bare where the presses are wrapped in lambdas.
  auto settle = [&](int frames) { return tools.Settle(frames); };
  std::vector<Step> steps;
  steps.push_back(
      {"main scene", OnStack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back({"press the challenge entry", [&] { return tools.PressAt("MainCityPanel", "Challenge"); }});
  steps.push_back({"the hub", [] { return Shown(kHub); }});
  steps.push_back({"the hub settles", settle(20)});
  steps.push_back({"press the ship card", [&] { return tools.PressAt(kHub, "Cards/OneChallengeEntry2"); }});
  // The figure in slot 12 is awaited along with the panel, since the next steps read the slots and
  // press a figure.
  steps.push_back({"the map with its figures",
                   OnStack([] { return Shown(kShip) && Child(kShip, Slot(12, "Anchor/Model")) != nullptr; })});
  steps.push_back({"the map settles", settle(45)});
  steps.push_back(
      {"stage 0 as the state draws it", [&] {
         // At the start the first row is open and the rest is locked: slot 3 must be bright, slot
         // 4 dark.
         for (int slot = 1; slot <= 12; ++slot)
           check(Dark(slot) == (slot > 3), "slot " + std::to_string(slot) + " lock");
         check(ObjectShown(kShip, "Tabs/Tab0/Chosen") && !ObjectShown(kShip, "Tabs/Tab1/Chosen"), "tab 0 not chosen");
         // 16 is the count before any step is taken. After one step the label must read 15 and the
         // world must hold kDefaultSteps - 1.
         check(LabelText(kShip, "Steps").find("16") != std::string::npos, "steps " + LabelText(kShip, "Steps"));
         check(!ObjectShown(kShip, Slot(1, "Beaten")), "slot 1 beaten at the start");
         return true;
       }});
  steps.push_back({"screenshot the map", [&] { return tools.Shoot("ship-stage0"); }});
  steps.push_back({"press the first figure", [&] { return tools.PressAt(kShip, Slot(1, "Anchor/Model")); }});
  // An open formation screen is not enough: its fight button must be active and the global battle
  // type must be the ship's, or the press that follows would not start this map's fight.
  steps.push_back({"the formation screen with its fight", [&] {
                     auto* fight = Child(kFormation, "FightButton");
                     return Shown(kFormation) && fight && fight->activeSelf() &&
                            app::QoMain::gGlobal().GetInt("activeBattleType", 0) == ship::kBattleType;
                   }});
  steps.push_back({"the formation settles", settle(20)});
  steps.push_back({"press fight", [&] { return tools.PressAt(kFormation, "FightButton"); }});
  steps.push_back({"the figure fight in the scene", OnStack([] { return Shown(kScene); })});
  // Bit 0 is slot 1. The wait comes before the result is closed, so the win has to reach the world
  // without the player dismissing anything.
  steps.push_back({"the world beats slot 1", OnStack([&] { return (WorldState(0) & 1) != 0; })});
  steps.push_back({"the fight settles in", settle(150)});
  steps.push_back({"screenshot the fight", [&] { return tools.Shoot("ship-fight"); }});
  // Either window ends the wait, and the closing step then presses the one that is up.
  steps.push_back({"the fight plays to its result",
                   OnStack([] { return Shown(kFigureResult) || ObjectShown(kScene, "DefeatWindow"); })});
  steps.push_back({"the result settles", settle(40)});
  steps.push_back({"close the result", [&] {
                     if (Shown(kFigureResult)) return tools.PressObjectAt(PanelObject(kFigureResult), "the result");
                     return tools.PressAt(kScene, "DefeatWindow/CloseResultStay");
                   }});
  // Both conditions are needed: the battle scene must be gone as well as the map shown before the
  // marks are read.
  steps.push_back({"the map again", OnStack([] { return !Shown(kScene) && Shown(kShip); })});
  steps.push_back({"the map redraws", settle(30)});
  // Beating a slot opens the one three further on, directly in the next row. Slot 1 opens slot 4,
  // while slot 5 stays dark because slot 2 is not beaten yet.
  steps.push_back({"slot 1 beaten, slot 4 open", [&] {
                     check(ObjectShown(kShip, Slot(1, "Beaten")), "slot 1 not marked beaten");
                     check(!Dark(4), "slot 4 still locked");
                     check(Dark(5), "slot 5 opened");
                     return true;
                   }});
  // The step beats the next open slot (2): level 50 meets stage 0's requirement.
  steps.push_back({"press the step", [&] { return tools.PressAt(kShip, "StepButton"); }});
  // Bit 1, value 2, is slot 2: slot 1 is already beaten and the step takes the next open one.
  steps.push_back({"the world steps", OnStack([&] { return (WorldState(0) & 2) != 0; })});
  steps.push_back({"the step redraws", settle(40)});
  steps.push_back({"slot 2 beaten by the step", [&] {
                     // One step costs exactly one from the counter, checked in the world here and
                     // on the label below.
                     check(WorldEntry("values", ship::stepsEntry) == ship::kDefaultSteps - 1, "steps not taken");
                     check(ObjectShown(kShip, Slot(2, "Beaten")), "slot 2 not marked beaten");
                     check(!Dark(5), "slot 5 still locked");
                     check(LabelText(kShip, "Steps").find("15") != std::string::npos,
                           "steps " + LabelText(kShip, "Steps"));
                     return true;
                   }});
  steps.push_back({"screenshot the stepped map", [&] { return tools.Shoot("ship-step"); }});
  // The first three rows beaten by earlier play: the step beats slot 10 of the last row, completing the stage,
  // and the exit opens.
  steps.push_back({"three rows beaten in the world", [&] {
                     // 511 is bits 0 to 8, which are slots 1 to 9, so slot 10 is the lowest one
                     // left. The write replaces the whole mask, including the two bits won so far.
                     SetWorldEntry("values", ship::StageEntry(0), 511);
                     return true;
                   }});
  steps.push_back({"press the step again", [&] { return tools.PressAt(kShip, "StepButton"); }});
  // 512 is bit 9, slot 10. The exact comparison also proves that slots 11 and 12 are not needed to
  // complete the stage and that the reward is not yet marked as taken.
  steps.push_back({"the stage completed in the world",
                   OnStack([&] { return WorldState(0) == (511 | 512 | ship::kCompletedBit); })});
  steps.push_back({"the completed map", settle(45)});
  steps.push_back({"the exit open", [&] {
                     check(ObjectShown(kShip, "Map/Path10"), "the exit's path hidden");
                     check(ObjectShown(kShip, Slot(10, "Beaten")), "slot 10 not beaten");
                     check(!ObjectShown(kShip, "Map/Exit/GateLeft"), "the completed stage's gate shown");
                     return true;
                   }});
  steps.push_back({"screenshot the completed map", [&] { return tools.Shoot("ship-completed"); }});
  steps.push_back({"press the exit", [&] { return tools.PressAt(kShip, "Map/Exit"); }});
  steps.push_back({"the chest popup", [] { return Shown(kReward); }});
  steps.push_back({"the popup settles", settle(20)});
  steps.push_back({"screenshot the chest", [&] { return tools.Shoot("ship-reward"); }});
  steps.push_back({"press take", [&] { return tools.PressAt(kReward, "TakeButton"); }});
  steps.push_back(
      {"the reward taken in the world", OnStack([&] { return (WorldState(0) & ship::kRewardTakenBit) != 0; })});
  steps.push_back({"the items shown", OnStack([] { return Shown("PanelGetItems"); })});
  steps.push_back({"the reward settles", settle(40)});
  // Read from the client's own account, not the world. The equality is exact, so the fight and the
  // steps before must have paid no coins. A missing account shows as -1 in the message.
  steps.push_back({"the money paid", [&] {
                     auto* a = ClientAccount();
                     check(a && a->GetInt("money", 0) == 1000 + devstack::ship::RewardCoins(0),
                           "money " + std::to_string(a ? a->GetInt("money", 0) : -1));
                     return true;
                   }});
  steps.push_back({"close the items", [&] { return tools.PressAt("PanelGetItems", "CloseButton"); }});
  steps.push_back({"the items closed", [] { return !Shown("PanelGetItems"); }});
  // The popup may already have closed by itself, so it is pressed only if it is still shown, and
  // the step passes either way.
  steps.push_back({"close the popup", [&] {
                     if (Shown(kReward)) tools.PressAt(kReward, "CloseButton");
                     return true;
                   }});
  steps.push_back({"the popup gone", settle(20)});
  // The day's free reset: confirmed in the box, the map starts over at stage 0.
  steps.push_back({"press reset", [&] { return tools.PressAt(kShip, "ResetButton"); }});
  steps.push_back({"the confirmation", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"the box settles", settle(15)});
  // The box is looked up afresh when the step runs, and its button is searched for only if the box
  // still exists.
  steps.push_back({"confirm", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "the reset's OK");
                   }});
  // The reset counts in the "buyToday" map, apart from the stage masks in "values". A mask of 0
  // and a removed entry both read as 0, so either way of clearing the stage is accepted.
  steps.push_back({"the world resets",
                   OnStack([&] { return WorldEntry("buyToday", ship::resetsEntry) == 1 && WorldState(0) == 0; })});
  steps.push_back({"the new map", settle(60)});
  steps.push_back({"the map starts over", [&] {
                     check(!ObjectShown(kShip, Slot(1, "Beaten")) && !ObjectShown(kShip, Slot(2, "Beaten")),
                           "beaten marks after the reset");
                     // Slot 4 had been opened by the first fight, so finding it dark again shows
                     // that the locks were redrawn along with the marks.
                     check(Dark(4), "slot 4 open after the reset");
                     return true;
                   }});
  steps.push_back({"screenshot the reset map", [&] { return tools.Shoot("ship-reset"); }});
  // The voyage's shop opens over the map, whatever depth the map's template stands at.
  steps.push_back({"press the shop", [&] { return tools.PressAt(kShip, "ShopButton"); }});
  steps.push_back({"the shop shown", OnStack([] { return Shown("PanelRefreshShop"); })});
  steps.push_back({"the shop settles", settle(30)});
  steps.push_back({"the shop draws over the map", [&] {
                     tools.DrawsAbove("PanelRefreshShop", kShip);
                     return tools.Shoot("ship-shop");
                   }});
  steps.push_back({"close the shop", [&] { return tools.PressAt("PanelRefreshShop", "CloseButton"); }});
  steps.push_back({"the shop closed", [] { return !Shown("PanelRefreshShop"); }});
  Player road(std::move(steps), kFramesPerStep);
  // The steps hold references to the locals above, so the road has to play out here, while those
  // are alive.
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
