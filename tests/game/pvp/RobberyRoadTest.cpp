// From login to the robbery against the local stack, headless and in-process: the development panel's awakening
// step that wants a second item offers the robbery; its targets arrive ordered by level with their teams; a target's
// fight (battle type 9) through the formation screen takes an attempt and, won, the item and coins; the logs list
// the robbery; a later robbery of the player leaves money to collect, and the collect pays it once.
#include <algorithm>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "devstack/RobberyShip.h"
#include "game/rules/ShipRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace rob = game::rules::robbery;

// Plays one robbery from the development panel to the collected money, pressing panels and
// checking both what they show and what the stack's world has stored. The starter leaves the
// player without the wanted item, so the fight's gain can be read from the world. A second
// robbery, with this player as the victim, is written straight into the world and reaches the
// panel through its refresh. The steps depend on one another: the first target's name, noted
// before the fight, is looked for in the log afterwards.
constexpr std::string_view kDevelop = "PanelPartnerDevelop", kRobbery = "PanelRobbery", kFormation = "PanelFormation",
                           kScene = "PanelBattle", kLogs = "PanelLogList", kResult = "PanelKind9Result";
// Absent from the starter's items, so a stored count of 1 after the fight is the item just taken.
constexpr int32_t kWanted = 4402;
constexpr int kFramesPerStep = 30 * 120;

class RobberyRoadTest : public GeneralsRoadFixture {
 protected:
  // The leader's pieces awakened once: their next step wants the second item, which the player lacks.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers =
        net::JsonCodec::Decode(R"({"LV":40,"money":1000,"gmoney":500,"gmoneyFree":0,"guideStep":99})");
    options.starter.records.emplace_back(
        devstack::kind::Partner,
        net::JsonCodec::Decode(R"({"partnerId":1003,"level":300,"equipsJueXings":[1,1,1,1,1,1]})"));
    // Five of 4401 and none of 4402: the awakening step has its first item and lacks the second,
    // which is what brings up the robbery button.
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(4401)}, {"count", Value(5)}}));
  }
  std::string ShotsFolder() const override { return "pvp"; }
  // Reads the stack's own account record, so a step using it waits for the stored change and not
  // for a redrawn label.
  int32_t WorldDaily(std::string_view entry) { return Nested(WorldAccount(), "buyToday", entry); }
  // A robbery of the player by another player of the world, as that player's fight would leave it.
  void RobbedByAnother(int32_t money) {
    // Reading and saving share one transaction. Count and money are set, not added to, so the sum
    // to collect is exactly the given one; the record's other members are kept.
    auto saved = stack().world->Transaction([&]() -> core::Status {
      Value record = stack().world->Record(1, devstack::kRobberyKind).value().CloneDeep();
      record.AsMap().Set("count", Value(1));
      record.AsMap().Set("money", Value(money));
      return stack().world->SaveRecord(1, devstack::kRobberyKind, record);
    });
    EXPECT_TRUE(saved) << saved.error();
  }
};

// Picks the row whose name sorts first as text, since the order of the children need not follow
// the names. A copy is sorted, leaving the grid alone; null when the panel or its rows are
// missing.
engine::GameObject* FirstTarget() {
  auto* grid = Child(kRobbery, "Rows/Grid");
  if (!grid || grid->children().empty()) return nullptr;
  std::vector<engine::GameObject*> rows = grid->children().Copy();
  std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
  return rows.front();
}

TEST_F(RobberyRoadTest, TheDevelopmentPanelOpensTheRobberyAFightTakesTheItemAndTheMoneyIsCollected) {
  RoadRun run;
  run.frames = 30 * 900;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Declared outside the steps because one step fills it and a much later one reads it; the
  // lambdas hold it by reference until the run ends.
  std::string firstName;
  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Develop", kDevelop, 30);
  steps.push_back({"press the awakening tab", [&] { return tools.PressAt(kDevelop, "Tabs/TabAwaken"); }});
  steps.push_back({"the robbery offered", [] { return ObjectShown(kDevelop, "AwakenView/RobberyButton"); }});
  steps.push_back({"the tab settles", settle(20)});
  steps.push_back({"press the robbery", [&] { return tools.PressAt(kDevelop, "AwakenView/RobberyButton"); }});
  // Waits for the full number of rows, so that FirstTarget does not choose from a half-filled
  // grid.
  steps.push_back({"the robbery with its targets", OnStack([] {
                     auto* grid = Child(kRobbery, "Rows/Grid");
                     return Shown(kRobbery) && grid && grid->children().size() == rob::kTargets;
                   })});
  steps.push_back({"the robbery settles", settle(40)});
  steps.push_back({"targets, attempts and counts", [&] {
                     check(app::QoMain::gGlobal().GetInt("robberyTargetItem", 0) == kWanted, "wanted item");
                     // rfind with position 0 tests how the text begins, so whatever follows "5/5"
                     // on the label is ignored.
                     check(LabelText(kRobbery, "Attempts").rfind("5/5", 0) == 0,
                           "attempts " + LabelText(kRobbery, "Attempts"));
                     check(LabelText(kRobbery, "RobbedCount").find('0') != std::string::npos, "robbed count");
                     auto* first = FirstTarget();
                     check(first && first->name().rfind("OneRobberyTarget", 0) == 0, "a row's name");
                     if (first) firstName = LabelText(kRobbery, "Rows/Grid/" + first->name() + "/Name");
                     return true;
                   }});
  steps.push_back({"screenshot the robbery", [&] { return tools.Shoot("robbery"); }});
  steps.push_back({"press rob on the first target", [&] {
                     auto* first = FirstTarget();
                     return tools.PressObjectAt(first ? first->FindChild("RobButton") : nullptr, "rob");
                   }});
  // The battle type is checked too, so a formation screen opened for another kind of fight does
  // not pass.
  steps.push_back({"the formation screen with its fight", [&] {
                     auto* fight = Child(kFormation, "FightButton");
                     return Shown(kFormation) && fight && fight->activeSelf() &&
                            app::QoMain::gGlobal().GetInt("activeBattleType", 0) == rob::kBattleType;
                   }});
  steps.push_back({"the formation settles", settle(20)});
  steps.push_back({"press fight", [&] { return tools.PressAt(kFormation, "FightButton"); }});
  steps.push_back({"the robbery fight in the scene", OnStack([] { return Shown(kScene); })});
  // The entry holds the attempts left: 5 before the fight, 4 after it.
  steps.push_back({"the world takes an attempt", OnStack([&] { return WorldDaily(rob::attemptsEntry) == 4; })});
  // The road gets past this step once the world holds the item, so a fight that brings none stops
  // it here.
  steps.push_back({"the item taken", OnStack([&] { return WorldItem(kWanted) == 1; })});
  steps.push_back(
      {"the fight plays to its end", OnStack([] { return Shown(kResult) || ObjectShown(kScene, "DefeatWindow"); })});
  steps.push_back({"the end settles", settle(30)});
  steps.push_back({"screenshot the robbery fight", [&] { return tools.Shoot("robbery-fight"); }});
  // The two endings close differently: the defeat window has its own button inside the scene,
  // while the result panel is itself the object pressed.
  steps.push_back({"tap to continue", [&] {
                     if (ObjectShown(kScene, "DefeatWindow"))
                       return tools.PressAt(kScene, "DefeatWindow/CloseResultStay");
                     return tools.PressObjectAt(PanelObject(kResult), "the result");
                   }});
  // The scene must be gone as well, as the robbery panel is pressed again in the steps that
  // follow.
  steps.push_back({"the robbery again", OnStack([] { return !Shown(kScene) && Shown(kRobbery); })});
  steps.push_back({"the targets again", settle(40)});
  steps.push_back({"an attempt fewer", [&] {
                     check(LabelText(kRobbery, "Attempts").rfind("4/5", 0) == 0,
                           "attempts " + LabelText(kRobbery, "Attempts"));
                     return true;
                   }});
  // The logs list the won robbery.
  steps.push_back({"press the logs", [&] { return tools.PressAt(kRobbery, "LogButton"); }});
  steps.push_back({"the log rows", OnStack([] {
                     auto* rows = Child(kLogs, "Rows");
                     return Shown(kLogs) && rows && rows->childCount() == 1;
                   })});
  steps.push_back({"the logs settle", settle(20)});
  steps.push_back({"the log row", [&] {
                     auto* rows = Child(kLogs, "Rows");
                     auto* row = rows && rows->childCount() > 0 ? rows->children().front() : nullptr;
                     // "OneRobbedRank" has 13 characters, so a length of 23 means ten more follow
                     // it in the row's name.
                     check(row && row->name().rfind("OneRobbedRank", 0) == 0 && row->name().size() == 23,
                           "row name " + (row ? row->name() : std::string("none")));
                     // A missing object is handed on as null from lookup to lookup, so a broken
                     // row ends in a failed check and not in a crash.
                     auto* items = row ? row->FindChild("Items") : nullptr;
                     check(items && items->activeSelf(), "the items layout not shown");
                     auto* text = row ? row->FindChild("Items/Text") : nullptr;
                     auto* label = text ? text->GetComponent<engine::ui::UILabel>() : nullptr;
                     check(label && label->text().find(firstName) != std::string::npos,
                           "log text " + (label ? label->text() : std::string()));
                     return true;
                   }});
  steps.push_back({"screenshot the logs", [&] { return tools.Shoot("robbery-logs"); }});
  steps.push_back({"close the logs", [&] { return tools.PressAt(kLogs, "CloseButton"); }});
  steps.push_back({"the logs closed", [] { return !Shown(kLogs); }});
  // Robbed meanwhile: the refresh shows the money to collect, the collect pays it once.
  steps.push_back({"robbed by another player", [&] {
                     RobbedByAnother(3000);
                     return true;
                   }});
  // The robbery was written into the world behind the client's back, so the panel is made to ask
  // again before the money is looked for.
  steps.push_back({"press refresh", [&] { return tools.PressAt(kRobbery, "RefreshButton"); }});
  steps.push_back(
      {"the money to collect", OnStack([] { return app::QoMain::gGlobal().GetInt("robbedMoney", 0) == 3000; })});
  steps.push_back({"the refresh settles", settle(30)});
  steps.push_back({"press collect", [&] { return tools.PressAt(kRobbery, "CollectButton"); }});
  // The stored sum falling to 0 shows that the collect was booked, leaving nothing for a second
  // collect to pay.
  steps.push_back({"the world pays", OnStack([&] {
                     return Int(stack().world->Record(1, devstack::kRobberyKind).value(), "money") == 0;
                   })});
  steps.push_back({"the collected money shown", OnStack([] { return Shown("PanelGetItems"); })});
  // The default is -1 here, so a missing value is not mistaken for a count that was redrawn as 0.
  steps.push_back(
      {"the counts redrawn", OnStack([] { return app::QoMain::gGlobal().GetInt("robbedMoney", -1) == 0; })});
  steps.push_back({"the counts settle", settle(20)});
  steps.push_back({"nothing left to collect", [&] {
                     auto* caption = Child(kRobbery, "CollectButton/Caption");
                     auto* label = caption ? caption->GetComponent<engine::ui::UILabel>() : nullptr;
                     // Grey is judged by the red channel alone: a value below 0.7 passes, while a
                     // white caption with 1.0 fails.
                     check(label && label->color().r < 0.7f, "the collect caption not grey");
                     return true;
                   }});
  steps.push_back({"screenshot the collected robbery", [&] { return tools.Shoot("robbery-collected"); }});
  Player road(std::move(steps), kFramesPerStep);
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  // Problems noted by the checks are reported after the run, so one wrong label does not hide
  // those found later.
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
