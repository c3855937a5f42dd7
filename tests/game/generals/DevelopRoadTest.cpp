// From login to the development panel against the local stack, headless and in-process: the bottom menu's gear
// entry pressed where it stands opens the panel; one step, one click to the cap and a promotion of the weapon; the
// special slot auto-filled and fed; an awakening and its reset through the confirmation box; labels against the
// records sent and the world after; screenshots of both tabs under the build folder.
#include <algorithm>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "engine/ui/Input.h"
#include "game/rules/EquipRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace eq = game::rules::equip;

constexpr std::string_view kPanel = "PanelPartnerDevelop";

// Sets up the account that the road below plays on. The expected counts, labels and balances in
// the steps follow from these starting values, so a change here has to be carried into them.
class DevelopRoadTest : public GeneralsRoadFixture {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    // The 500 diamonds in gmoney are the base of the later balance check, which expects 500 less
    // the price of one awakening reset.
    options.starter.accountMembers =
        net::JsonCodec::Decode(R"({"LV":30,"money":500000,"gmoney":500,"gmoneyFree":0,"values":{"20":100}})");
    auto add = [&](std::string_view kind, Value record) { options.starter.records.emplace_back(kind, record); };
    // General 1003 is the one whose world record the steps read. His record holds no equipment
    // lists, which is why the steps check a list's size before indexing it. With 1001 he makes up
    // the two entries expected in the panel's list.
    add(devstack::kind::Partner, net::JsonCodec::Decode(R"({"partnerId":1003,"level":30})"));
    add(devstack::kind::Partner, devstack::NewGeneralRecord(1001));
    add(devstack::kind::Chapter, net::JsonCodec::Decode(R"({"chapterId":2,"normalStage":10011,"eliteStage":20001})"));
    // The counts come back as expectations: 5 promotion stones become 4 after one promotion, 10
    // and 3 materials make 13 picker cells, and 5 awakening stones show as 5/1 for a step that
    // needs one.
    for (auto [item, count] : {std::pair{eq::kPromotionStone, 5}, {4201, 10}, {4203, 3}, {eq::kAwakenStone, 5}})
      add(devstack::kind::Item, devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}}));
  }
};

// The test first builds a list of named steps and then lets a player work through them while the
// client runs. A step that returns a condition holds the road until the condition is true, so
// waiting for the stack or the panel needs no fixed delay. A step that only checks values returns
// true, so that one wrong label does not hide the later ones.
TEST_F(DevelopRoadTest, TheBottomMenuOpensTheDevelopmentPanelAndEveryActionReachesTheStack) {
  RoadRun run;
  RoadTools tools(run, shots_);
  // The outcome of a check is not returned to the step, so a step has to return its own result to
  // say whether the road may go on.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  // Unlike press, which acts when called inside a step, settle yields the step's function itself
  // and is therefore put into the list without a lambda around it.
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Reads one slot's level from the stack's record of general 1003, not from the panel. A list
  // that is too short gives -1, which equals no expected level, so the waiting step goes on
  // waiting and nothing is read past the end.
  auto slotLevel = [&](size_t slot) {
    const auto levels = Ints(WorldGeneral(1003), "equipsLvs");
    return slot < levels.size() ? levels[slot] : -1;
  };
  // The steps capture this by reference and run only inside run.Run, so it has to live in the test
  // body. It is taken twice: before the first level is bought and again just before the equipment
  // reset.
  int32_t coinsBefore = 0;

  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Develop", kPanel, 1);
  steps.push_back({"the list is built", [&] {
                     auto* list = Child(kPanel, "ListArea/ListPanel/List");
                     return list && list->children().size() == 2;
                   }});
  steps.push_back({"the panel settles", settle(30)});
  // The coins are noted before anything is pressed, because the later sum starts from level 1. The
  // cost label is compared with the rule for level 1 in column 0, so a change to the price table
  // needs no change here.
  steps.push_back({"the leader and his weapon are shown", [&] {
                     coinsBefore = WorldAccount("money");
                     check(LabelText(kPanel, "StrengthenView/LevelText") == "1/10",
                           "level " + LabelText(kPanel, "StrengthenView/LevelText"));
                     check(LabelText(kPanel, "StrengthenView/Cost/Amount") == std::to_string(eq::SlotLevelMoney(1, 0)),
                           "cost " + LabelText(kPanel, "StrengthenView/Cost/Amount"));
                     check(LabelText(kPanel, "StrengthenView/Attr0Now") == "+30",
                           "attack now " + LabelText(kPanel, "StrengthenView/Attr0Now"));
                     auto* holder = Child(kPanel, "ModelArea/ModelHolder");
                     check(holder && !holder->children().empty(), "no model");
                     auto* slots = Child(kPanel, "Slots");
                     check(slots && slots->children().size() == 6, "not six slot rows");
                     return true;
                   }});
  steps.push_back({"screenshot the strengthening tab", [&] { return tools.Shoot("develop-strengthen"); }});
  steps.push_back({"press strengthen", [&] { return press(kPanel, "StrengthenView/StrengthenButton"); }});
  // The world is asked first and the label in a step of its own, so a failure tells whether the
  // stack did not raise the level or the panel did not follow it.
  steps.push_back({"one level in the world", [&] { return slotLevel(0) == 2; }});
  steps.push_back({"the view follows", [&] { return LabelText(kPanel, "StrengthenView/LevelText") == "2/10"; }});
  steps.push_back({"the level's effect on the card", [&] {
                     auto* card = Child(kPanel, "StrengthenView/Card");
                     return card && card->FindChild("OneEquipLevelUpEffect") != nullptr;
                   }});
  steps.push_back({"settle after the power pop-up", settle(20)});
  steps.push_back({"press one click", [&] { return press(kPanel, "StrengthenView/OneClickButton"); }});
  // One click has to carry the weapon from level 2 through to level 10, the cap that the label
  // showed as 2/10.
  steps.push_back({"to the cap in the world", [&] { return slotLevel(0) == 10; }});
  // The promotion area is looked for only now, with the weapon at its cap. The activeInHierarchy
  // test also fails while a parent is hidden, so a true result means the button inside can be
  // reached.
  steps.push_back({"the promotion area", [&] {
                     auto* area = Child(kPanel, "StrengthenView/Promotion");
                     return area && area->activeInHierarchy();
                   }});
  steps.push_back(
      {"the coins paid", [&] {
         // Nine payments are summed, for levels 1 to 9: the first was made by the single press and
         // the other eight by one click. The promotion is not paid yet, so its price appears only
         // in the label check below.
         int64_t spent = 0;
         for (int level = 1; level < 10; ++level) spent += eq::SlotLevelMoney(level, 0);
         check(WorldAccount("money") == coinsBefore - spent, "coins " + std::to_string(WorldAccount("money")));
         check(LabelText(kPanel, "StrengthenView/Promotion/Price") == std::to_string(eq::shengPingNormMoney[0]),
               "price " + LabelText(kPanel, "StrengthenView/Promotion/Price"));
         return true;
       }});
  steps.push_back({"settle", settle(20)});
  steps.push_back({"press promote", [&] { return press(kPanel, "StrengthenView/Promotion/PromoteButton"); }});
  // The grades list is missing from the starting record, so an empty list counts as not promoted
  // yet. Entry 0 is the weapon's slot.
  steps.push_back({"promoted in the world", [&] {
                     const auto grades = Ints(WorldGeneral(1003), "equipsShengPins");
                     return !grades.empty() && grades[0] == 1;
                   }});
  // Promotion leaves the level at 10 and lifts the cap from 10 to 15, so the label goes from 10/10
  // to 10/15. One of the 5 stones is gone.
  steps.push_back({"a stone spent, the cap raised", [&] {
                     check(WorldItem(eq::kPromotionStone) == 4,
                           "stones " + std::to_string(WorldItem(eq::kPromotionStone)));
                     return LabelText(kPanel, "StrengthenView/LevelText") == "10/15";
                   }});
  steps.push_back({"the promotion result", [&] { return Shown("PopupEquipPromote"); }});
  steps.push_back({"settle the result", settle(20)});
  steps.push_back({"screenshot the promotion result", [&] { return tools.Shoot("develop-promote-result"); }});
  // This result has no button pressed for it: the touch goes to the panel object itself. The next
  // step waits until it is gone before the road returns to the development panel.
  steps.push_back(
      {"a touch closes it", [&] { return tools.PressObjectAt(PanelObject("PopupEquipPromote"), "the result"); }});
  steps.push_back({"the result closed", [&] { return !Shown("PopupEquipPromote"); }});
  steps.push_back({"settle after promotion", settle(30)});

  // Slot 4: auto-fill then feed.
  steps.push_back({"press slot 4", [&] { return press(kPanel, "Slots/Slot4"); }});
  // Slot 4 is fed with materials, not paid with coins, so the road waits for the auto-fill button
  // before it touches the material cells.
  steps.push_back({"auto-fill shown", [&] {
                     auto* b = Child(kPanel, "StrengthenView/AutoFillButton");
                     return b && b->activeInHierarchy();
                   }});
  // A touch on an empty material cell opens the experience picker: one unit ticked and confirmed comes back.
  steps.push_back({"touch the first material cell", [&] {
                     return tools.PressObjectAt(Child(kPanel, "StrengthenView/Materials/M0/OneEquipChoice"),
                                                "the first material cell");
                   }});
  steps.push_back({"the picker", [&] { return Shown("PanelEquipMaterialSelect"); }});
  steps.push_back({"its cells come one a frame", [&] {
                     auto* grid = Child("PanelEquipMaterialSelect", "Cells/Clip/Grid");
                     return grid && grid->children().size() == 13;  // every unit held: 10 and 3
                   }});
  steps.push_back({"settle the picker", settle(10)});
  steps.push_back({"screenshot the picker", [&] { return tools.Shoot("develop-material-picker"); }});
  steps.push_back({"tick a unit", [&] {
                     // The grid and its first child are used without a check because the earlier
                     // step waited for all 13 cells. Moving this step ahead of that one could read
                     // a null grid or an empty list.
                     auto* grid = Child("PanelEquipMaterialSelect", "Cells/Clip/Grid");
                     return tools.PressObjectAt(grid->children().front(), "the first unit");
                   }});
  steps.push_back({"confirm", [&] { return press("PanelEquipMaterialSelect", "ConfirmButton"); }});
  steps.push_back({"the picker closed", [&] { return !Shown("PanelEquipMaterialSelect"); }});
  steps.push_back({"the unit in the first cell",
                   [&] { return LabelText(kPanel, "StrengthenView/Materials/M0/OneEquipChoice/Count") == "1"; }});
  // Auto-fill is pressed with one unit already in the first cell. That unit must count as part of
  // the 10 held, so the cell has to show 10 and not 11.
  steps.push_back({"press auto-fill", [&] { return press(kPanel, "StrengthenView/AutoFillButton"); }});
  steps.push_back({"the materials chosen", [&] {
                     // Need to the cap: levels 1..9 of column 4, 2700 in all: every piece held (2300) is taken.
                     const std::string first = LabelText(kPanel, "StrengthenView/Materials/M0/OneEquipChoice/Count"),
                                       second = LabelText(kPanel, "StrengthenView/Materials/M1/OneEquipChoice/Count");
                     check(first == "10", "first material " + first);
                     check(second == "3", "second material " + second);
                     // The label foretells the result before anything is sent: 2300 points fall
                     // 400 short of the 2700 needed for level 10, so the slot stops at 9 of 10.
                     // The feeding step below expects the same 9 from the stack.
                     check(LabelText(kPanel, "StrengthenView/NextLevelText") == "9/10",
                           "simulated " + LabelText(kPanel, "StrengthenView/NextLevelText"));
                     return true;
                   }});
  steps.push_back({"press feed", [&] { return press(kPanel, "StrengthenView/FeedButton"); }});
  steps.push_back({"fed in the world", [&] { return slotLevel(4) == 9; }});
  // Everything held was fed, so both counts have to reach 0; a unit left over would mean that the
  // stack took less than the panel had chosen.
  steps.push_back({"the materials spent", [&] {
                     check(WorldItem(4201) == 0 && WorldItem(4203) == 0,
                           "materials left " + std::to_string(WorldItem(4201)) + " " + std::to_string(WorldItem(4203)));
                     return true;
                   }});
  steps.push_back({"settle after feeding", settle(30)});

  // Awakening of slot 4, then its reset through the box.
  steps.push_back({"press the awakening tab", [&] { return press(kPanel, "Tabs/TabAwaken"); }});
  steps.push_back({"the awakening view", [&] {
                     auto* v = Child(kPanel, "AwakenView");
                     return v && v->activeInHierarchy();
                   }});
  steps.push_back({"settle on the awakening tab", settle(20)});
  steps.push_back({"the step's stone", [&] {
                     // The label reads held over needed: the 5 awakening stones of the starting
                     // account against the one that this step takes.
                     check(LabelText(kPanel, "AwakenView/Requirements/Req0/Count") == "5/1",
                           "requirement " + LabelText(kPanel, "AwakenView/Requirements/Req0/Count"));
                     return true;
                   }});
  steps.push_back({"screenshot the awakening tab", [&] { return tools.Shoot("develop-awaken"); }});
  steps.push_back({"press awaken", [&] { return press(kPanel, "AwakenView/AwakenButton"); }});
  // The size is tested before entry 4 is read, because the list is absent from the starting
  // record. Slot 4 is still the chosen slot from the feeding.
  steps.push_back({"awakened in the world", [&] {
                     const auto a = Ints(WorldGeneral(1003), "equipsJueXings");
                     return a.size() == 6 && a[4] == 1;
                   }});
  steps.push_back({"the awakening result", [&] { return Shown("PopupEquipAwaken"); }});
  steps.push_back({"settle the awakening result", settle(20)});
  steps.push_back({"screenshot the awakening result", [&] { return tools.Shoot("develop-awaken-result"); }});
  steps.push_back({"close the awakening result", [&] { return press("PopupEquipAwaken", "Hint/CloseButton"); }});
  steps.push_back({"the awakening result closed", [&] { return !Shown("PopupEquipAwaken"); }});
  steps.push_back({"settle after awakening", settle(40)});
  // The first star lights up only after the panel has taken in the awakened record, so the reset
  // is pressed on a view that already shows the awakening.
  steps.push_back({"the view follows the record", [&] {
                     auto* star = Child(kPanel, "AwakenView/Now/Stars/S0");
                     return star && star->activeSelf();
                   }});
  steps.push_back({"press reset awakening", [&] { return press(kPanel, "AwakenView/ResetAwakenButton"); }});
  // The box is held by the application and not shown as a named panel, so it is found through
  // messageBoxGo and not through Shown.
  steps.push_back({"the confirmation box", [&] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"settle the box", settle(10)});
  steps.push_back({"press its OK", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     // With no box, a null object is passed on together with the problem list. The
                     // step returns true either way, and the wait for the reset in the world then
                     // shows whether the press had its effect.
                     PressObject(*run.screen, *run.ui, box ? box->FindChild("BtnOk") : nullptr, "box OK",
                                 tools.problems);
                     return true;
                   }});
  // The reset sets entry 4 back to 0 and keeps the list at six entries, so the size test still
  // holds here.
  steps.push_back({"reset in the world", [&] {
                     const auto a = Ints(WorldGeneral(1003), "equipsJueXings");
                     return a.size() == 6 && a[4] == 0;
                   }});
  // The awakening took one stone and the reset gives it back, so the count is 5 again. The
  // diamonds fall by the reset price alone, which also shows that the awakening itself cost none.
  steps.push_back({"the diamonds and the stone", [&] {
                     check(WorldAccount("gmoney") == 500 - eq::kResetAwakenDiamonds,
                           "diamonds " + std::to_string(WorldAccount("gmoney")));
                     check(WorldItem(eq::kAwakenStone) == 5,
                           "awakening stones " + std::to_string(WorldItem(eq::kAwakenStone)));
                     return true;
                   }});
  steps.push_back({"settle at the end", settle(20)});

  // The reset of the six pieces: the preview, the typed word, and the stack refunding exactly the preview.
  eq::EquipmentRefund preview;
  // The preview is worked out from the stack's record just before the press, since the reset wipes
  // the levels, experience and grades it is based on. By now the weapon is at level 10 with grade
  // 1 and slot 4 at level 9. Later steps read the preview by reference.
  steps.push_back({"press the equipment reset", [&] {
                     const Value g = WorldGeneral(1003);
                     preview = eq::ResetRefund(Ints(g, "equipsLvs"), Ints(g, "equipsExps"), Ints(g, "equipsShengPins"));
                     return press(kPanel, "ResetEquipButton");
                   }});
  steps.push_back({"the confirmation with one cell per refunded item", [&] {
                     auto* items = Child("PanelResetConfirm", "Refund/Cells/Items");
                     return Shown("PanelResetConfirm") && items && items->children().size() == preview.items.size();
                   }});
  steps.push_back({"settle the confirmation", settle(20)});
  // The price is searched for inside the label, so other text around the number does not matter.
  // It follows from the preview's total, not from a fixed figure.
  steps.push_back({"the price", [&] {
                     check(LabelText("PanelResetConfirm", "Price").find(std::to_string(eq::ResetGold(preview.total))) !=
                               std::string::npos,
                           "price " + LabelText("PanelResetConfirm", "Price"));
                     return tools.Shoot("develop-reset");
                   }});
  // The space in the typed word makes it differ from the ok used below, so this press must leave
  // the confirmation open.
  steps.push_back({"a wrong word sends nothing", [&] {
                     Child("PanelResetConfirm", "WordInput")->GetComponent<engine::ui::UIInput>()->SetText("o k");
                     return press("PanelResetConfirm", "ConfirmButton");
                   }});
  // Some frames have to pass before the next step looks at the confirmation. Checked at once, it
  // could still be open simply because an answer had not arrived.
  steps.push_back({"still open", settle(20)});
  steps.push_back({"type ok and confirm", [&] {
                     check(Shown("PanelResetConfirm"), "the wrong word closed the confirmation");
                     // The coins are read again because levels and the promotion have been paid
                     // since the first reading, and the refund is measured from this moment.
                     coinsBefore = WorldAccount("money");
                     Child("PanelResetConfirm", "WordInput")->GetComponent<engine::ui::UIInput>()->SetText("ok");
                     return press("PanelResetConfirm", "ConfirmButton");
                   }});
  // Level 1 is the lowest level of a piece, so a full reset gives six ones. The step also waits
  // for the confirmation to close, so the refund is looked at only after both have happened.
  steps.push_back({"the pieces back at level 1", [&] {
                     return Ints(WorldGeneral(1003), "equipsLvs") == std::vector<int32_t>{1, 1, 1, 1, 1, 1} &&
                            !Shown("PanelResetConfirm");
                   }});
  // The balance must rise by exactly the previewed coins. The step then holds until the rewards
  // panel is up, because the road closes it next.
  steps.push_back({"the refund equals the preview", [&] {
                     check(WorldAccount("money") == coinsBefore + preview.coins,
                           "coins " + std::to_string(WorldAccount("money")));
                     return Shown("PanelGetRewardsShow");
                   }});
  steps.push_back({"settle the refund", settle(60)});
  steps.push_back({"close the refund", [&] { return press("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"the refund closed", [&] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"settle before closing", settle(20)});
  steps.push_back({"close", [&] { return press(kPanel, "CloseButton"); }});
  steps.push_back({"closed", [&] { return !Shown(kPanel); }});
  // The list is moved into the player, so every step has to be added above this line.
  Player player(std::move(steps));

  run.timeoutSeconds = 120;
  // The capture has to be in place before the run to collect its log, which is searched at the
  // end. Only error lines that name the panel or contain the word argument after a space count as
  // failures, so unrelated errors do not fail the road.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  EXPECT_EQ(status, 0);
  // These expectations do not stop the test, so a road that broke off still reports the step it
  // reached, the problems noted on the way and the log errors.
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
  for (const auto& file : tools.saved) std::cout << "screenshot " << file << "\n";
  // Nor was an operation called by name with arguments that do not fit it (such a call draws nothing).
  for (const auto& line : log.Lines())
    if (line.level == core::LogLevel::Error && (line.text.find("PanelPartnerDevelop") != std::string::npos ||
                                                line.text.find(" argument") != std::string::npos))
      ADD_FAILURE() << line.text;
}

}  // namespace
