// From login to the gem panels against the local stack, headless and in-process: the main screen's general opens the
// menu, its gem button the gem panel; an empty slot shows the bag, a material row marks its gem there, a bag row puts
// its gem on (5301: the world's gem gets the general and the slot), the slot's tip takes it off again; a refine kept, a
// compose by auto-fill and the decompose of a kind, each checked in the world.
#include <cmath>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "devstack/GameCommands.h"
#include "engine/ui/UiSystem.h"
#include "net/DynNetObject.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace roadtest;

constexpr std::string_view kMenu = "PanelPartnerMenu";
constexpr std::string_view kPanel = "PanelHeroGems";

// The fixture sets up the starting account and reads results back from the stack's world rather
// than from the client's panels. A step can therefore compare what a label shows with what the
// world holds. The helpers read account 1, the one account this road plays.
class GemRoadTest : public RoadFixture {
 protected:
  // The balances are chosen so that the later steps can pay: refining takes 1600 of the 5000 under
  // key "90", which this test calls dust, and composing takes 10000 of the 100000 money.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers =
        devstack::Table({{"money", Value(100000)}, {"values", devstack::Table({{"90", Value(5000)}})}});
    // A second general beside the leader, who is 1003 in the checks below. The general list is
    // expected to hold two rows, and the refine panel's list needs another general to switch to.
    options.starter.records.emplace_back(devstack::kind::Partner, devstack::NewGeneralRecord(1001));
  }
  // Counts loose gems only: a record with a partnerId other than 0 is worn and left out, so
  // putting a gem on lowers the count of its kind. Records that cannot be read count as 0.
  int CountKind(int kind) {
    int n = 0;
    auto stones = stack().world->Records(1, devstack::kind::Stone);
    if (stones)
      for (const Value& s : stones.value()) n += IntOf(s, "itemId") == kind && IntOf(s, "partnerId") == 0 ? 1 : 0;
    return n;
  }
  // Gives -1 when the account cannot be read, which keeps a failed read apart from a real balance
  // of 0.
  int WorldAccountInt(std::string_view name) {
    auto account = stack().world->Record(1, devstack::kind::Account);
    return account ? IntOf(account.value(), name) : -1;
  }
  // The dust sits one level deeper than the money, under "90" in the account's "values" map. An
  // account that cannot be read, is no map or has no such entry gives 0.
  int WorldDust() {
    auto account = stack().world->Record(1, devstack::kind::Account);
    const Value* values = account && account.value().IsMap() ? account.value().AsMap().Get("values") : nullptr;
    return values ? IntOf(*values, "90") : 0;
  }
  std::string ShotsFolder() const override { return "gear"; }
  // Searches the stones by instanceId, the uid that stays with a gem while its partnerId and pos
  // change. An empty Value comes back when no gem has that uid.
  Value WorldStone(int uid) {
    auto stones = stack().world->Records(1, devstack::kind::Stone);
    if (stones)
      for (const Value& s : stones.value())
        if (IntOf(s, "instanceId") == uid) return s;
    return Value();
  }
};

// The index counts from 0, while the world's "pos" counts from 1: Slot(1) is the slot whose gem
// has pos 2. Steps that press a slot and then check the world have to keep this shift in mind.
engine::GameObject* Slot(int i) {
  return Child(kPanel, "Middle/Slots/OneWuXingBaoShiMidGem" + std::to_string(i));
}
// Picks the active row with the smallest name, not the first child, so the order of the grid's
// children does not matter. Names are compared as text. Without a grid or an active row the result
// is nullptr.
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
  // Hidden rows are still children of the grid, so only active ones count. A grid that does not
  // exist yet gives 0, which lets a step use this as a condition before the bag has been opened.
  auto* grid = Child(kPanel, "Bag/List/Clip/Grid");
  int n = 0;
  if (grid)
    for (auto* row : grid->children()) n += row->activeSelf() ? 1 : 0;
  return n;
}

// The whole road is first written down as a list of named steps and only then played by Player
// near the end. Nothing in the lambdas runs while the list is built. They capture the locals by
// reference, so values found by one step, such as the worn gem's uid, reach the later ones, and
// these locals must outlive the run.
TEST_F(GemRoadTest, GemsGoOnAndOffAreRefinedComposedAndDecomposed) {
  RoadRun run;
  RoadTools tools(run, shots_);
  // The outcome is not passed back, so a failed check is noted without holding its step up. A
  // condition that a step has to wait for belongs in its return value instead.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Each of these is set by one step and read by later ones, so moving a step ahead of the one
  // that sets its value would compare against 0 or an older figure.
  int wornUid = 0, loose4250 = 0, coinsBefore = 0, dustBefore = 0;
  std::string rolledText, leaderName;

  std::vector<Step> steps;
  // Both are needed: the host must have reached the main scene and its panel must be shown before
  // anything on it can be pressed.
  steps.push_back({"main scene", [&] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); }});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back(
      {"press the displayed leader", [&] { return tools.PressAt("MainCityPanel", "Generals/OneMainShowPartner0"); }});
  steps.push_back({"the menu shown", [&] { return Shown(kMenu); }});
  steps.push_back({"the menu settles", settle(30)});
  steps.push_back({"press the gem button", [&] { return tools.PressAt(kMenu, "ModelArea/GemButton"); }});
  // Index 5 is the sixth slot. Waiting for it as well as for the panel keeps the next steps from
  // running before the slots exist.
  steps.push_back({"the gem panel shown", [&] { return Shown(kPanel) && Slot(5) != nullptr; }});
  steps.push_back({"the panel settles", settle(90)});
  steps.push_back({"the summary shows, the general listed", [&] {
                     auto* summary = Child(kPanel, "Summary");
                     check(summary && summary->activeSelf(), "the summary is not shown");
                     auto* list = Child(kPanel, "Generals/Clip/Grid");
                     // Two rows: the leader 1003 and the general 1001 added in Arrange.
                     check(list && list->children().size() == 2, "the general list");
                     // The leader wears no gem while loose ones are held: his row's gem dot is on.
                     auto* dot = list && !list->children().empty() ? list->children()[0]->FindChild("Hint") : nullptr;
                     check(dot && dot->activeSelf(), "the general row's gem dot");
                     // No gem is worn yet, so the total must read "x0". The totals are numbered by
                     // element; Total3, read after the gem is put on, is the fire one.
                     check(LabelText(kPanel, "Summary/Total0/Value") == "x0", "metal total before");
                     return tools.Shoot("gems-summary");
                   }});
  // Pressing an empty slot opens the bag for that slot, so the gem chosen next must end up at pos
  // 2.
  steps.push_back({"press the empty slot 2", [&] { return tools.PressObjectAt(Slot(1), "slot 2"); }});
  steps.push_back({"the bag shows its first page", [&] {
                     auto* bag = Child(kPanel, "Bag");
                     // The count has to be exactly ten active rows, so a bag that is open but
                     // still filling does not end the step.
                     return bag && bag->activeSelf() && BagRowCount() == 10;
                   }});
  steps.push_back({"the bag settles", settle(20)});
  steps.push_back({"screenshot the bag", [&] { return tools.Shoot("gems-bag"); }});
  steps.push_back({"a material row's click marks its gem in the bag", [&] {
                     // The client's record of the second-best gem (uid 9), shown in a material row under the panel.
                     const Value stones = app::QoMain::gGlobal().GetObject(game::protocol::store::StoneMap, Value());
                     const Value* stone = stones.IsMap() ? stones.AsMap().Get(int64_t{9}) : nullptr;
                     // The row is made by the test and driven by name, since only its click
                     // handling matters here. It hangs under the gem panel while it does its work.
                     auto* material = ui::QoScirptBehaviour::NewInstance("OneMaterialRow", PanelObject(kPanel));
                     // The comma makes the step return true after noting the failure, so the road
                     // goes on, and the null pointers are not used below.
                     if (!stone || !material) return tools.Check(false, "no gem 9 or material row"), true;
                     // The record goes in before the click, because the click has to know which
                     // gem to look for. The span covers just the one Value that stone points to.
                     material->MemberCall("SetData", std::span<const Value>(stone, 1));
                     material->MemberCall("OnPanelClick");
                     // The helper row is removed again so that it does not stay behind on the
                     // panel for the presses and screenshots that follow.
                     engine::Destroy(material->gameObject());
                     int marked = 0;
                     for (auto* row : Child(kPanel, "Bag/List/Clip/Grid")->children())
                       if (auto* on = row->FindChild("On"); on && on->activeSelf()) ++marked;
                     // Exactly one mark is wanted: 0 would mean that the click did not reach the
                     // bag, 2 or more that an earlier mark was left on.
                     check(marked == 1, "rows marked " + std::to_string(marked));
                     // The top row is gem 10, so its mark must be off. Together with the count of
                     // one this shows that the click marked some other row than simply the first.
                     auto* best = FirstBagRow() ? FirstBagRow()->FindChild("On") : nullptr;
                     check(best && !best->activeSelf(), "the best gem's row is marked, not gem 9's");
                     return true;
                   }});
  steps.push_back({"press the first row", [&] {
                     // The bag's top row holds the best gem: kind 4253, uid 10 of the starting gems.
                     wornUid = 10;
                     return tools.PressObjectAt(FirstBagRow(), "the first bag row");
                   }});
  // Both fields must agree: partnerId 1003 is the leader who was shown when the slot was pressed,
  // and pos 2 is the slot at index 1.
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
  // Index 3 is fire, the element whose amount is 3 on this gem. The refine panel shows the same
  // "x3" under Value3 before the roll.
  steps.push_back({"the fire total counts the gem", [&] { return LabelText(kPanel, "Summary/Total3/Value") == "x3"; }});
  steps.push_back({"press the filled slot", [&] { return tools.PressObjectAt(Slot(1), "slot 2 filled"); }});
  // The tip carries the slot's index from 0, so Tip1 belongs to Slot(1), the slot at pos 2.
  steps.push_back({"its tip shows", [&] {
                     auto* tip = Child(kPanel, "Middle/Tips/Tip1");
                     return tip && tip->activeSelf();
                   }});
  steps.push_back({"the tip settles", settle(10)});
  steps.push_back({"screenshot the tip", [&] { return tools.Shoot("gems-tip"); }});
  steps.push_back({"take it off", [&] { return tools.PressAt(kPanel, "Middle/Tips/Tip1/TakeOff"); }});
  steps.push_back(
      {"the world's gem is loose again", OnStack([&] { return IntOf(WorldStone(wornUid), "partnerId") == 0; })});
  // The "Filled" child must exist and be inactive. A slot that cannot be found does not pass for
  // an empty one.
  steps.push_back({"the slot is empty", [&] {
                     auto* filled = Slot(1) ? Slot(1)->FindChild("Filled") : nullptr;
                     return filled && !filled->activeSelf();
                   }});
  steps.push_back({"the take-off settles", settle(60)});

  // Refine a worn gem and keep the roll: put the best gem on slot 1 first.
  steps.push_back({"press the empty slot 1", [&] { return tools.PressObjectAt(Slot(0), "slot 1"); }});
  steps.push_back({"the bag shows again", [&] { return BagRowCount() > 0; }});
  steps.push_back({"the bag settles again", settle(20)});
  steps.push_back(
      {"press the best gem again", [&] { return tools.PressObjectAt(FirstBagRow(), "the first bag row"); }});
  // The same gem now has to be at pos 1, the slot at index 0. Only the position is compared, since
  // the leader is still the general shown.
  steps.push_back({"worn on slot 1", OnStack([&] { return IntOf(WorldStone(wornUid), "pos") == 1; })});
  steps.push_back({"settle before refining", settle(60)});
  steps.push_back({"open the refine panel", [&] { return tools.PressAt(kPanel, "RefineButton"); }});
  // The name alone could belong to some other gem; the fire amount "x3" ties the panel to the gem
  // just put on.
  steps.push_back({"the refine panel shows the worn gem", [&] {
                     return Shown("PanelGemRefine") && LabelText("PanelGemRefine", "GemName") != "" &&
                            LabelText("PanelGemRefine", "Compare/Now/Value3") == "x3";
                   }});
  steps.push_back({"the refine panel settles", settle(30)});
  steps.push_back({"press refine", [&] { return tools.PressAt("PanelGemRefine", "RefineButton"); }});
  steps.push_back({"the question", [&] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"settle the question", settle(10)});
  // The box is fetched again at the moment of the press instead of being kept from the step that
  // waited for it, so no pointer to it is held across frames.
  steps.push_back({"answer OK", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "question OK");
                   }});
  steps.push_back({"the comparison opens", [&] {
                     auto* rolled = Child("PanelGemRefine", "Compare/Rolled");
                     return rolled && rolled->activeSelf();
                   }});
  // One refine costs 1600, so 5000 - 1600 = 3400 must be left. The world is asked because the open
  // comparison alone does not prove that the price was paid.
  steps.push_back({"the dust is spent in the world", OnStack([&] {
                     auto account = stack().world->Record(1, devstack::kind::Account);
                     const Value* values =
                         account && account.value().IsMap() ? account.value().AsMap().Get("values") : nullptr;
                     return values && IntOf(*values, "90") == 5000 - 1600;
                   })});
  // The comparison's columns slide to their open places (and back when it closes).
  auto columnsAt = [&](std::initializer_list<std::pair<const char*, float>> places) {
    // Each column's x must be within half a unit of its place. A column that is missing or
    // elsewhere is noted as a failure, yet the step still ends, so the columns must have stopped
    // moving before this is called.
    for (const auto& [column, x] : places) {
      auto* object = Child("PanelGemRefine", std::string("Compare/") + column);
      tools.Check(object && std::abs(object->localPosition().x - x) < 0.5f,
                  std::string(column) + " at " + (object ? std::to_string(object->localPosition().x) : "none"));
    }
    return true;
  };
  // This wait gives the slide time to finish, since the check after it looks once and does not
  // wait.
  steps.push_back({"settle the comparison", settle(20)});
  // Opening moves Names from -130 to -185, Now from 45 to -110 and Arrow from 230 to 110, which
  // makes room for Rolled at 155. The closed places are checked after the roll is kept.
  steps.push_back({"the columns slid open", [&] {
                     return columnsAt({{"Names", -185}, {"Now", -110}, {"Arrow", 110}, {"Rolled", 155}});
                   }});
  steps.push_back({"screenshot the refine", [&] { return tools.Shoot("gems-refine"); }});
  // The rolled amount is read before Keep is pressed, because the comparison closes afterwards.
  // The world's gem and the "Now" column are both held against this text.
  steps.push_back({"keep it", [&] {
                     rolledText = LabelText("PanelGemRefine", "Compare/Rolled/Value3");
                     return tools.PressAt("PanelGemRefine", "KeepButtons/Keep");
                   }});
  // Keeping the roll raises a second box, separate from the one that asked before refining, and
  // nothing is stored until it is answered.
  steps.push_back({"a high amount asks first", [&] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"settle the warning", settle(10)});
  steps.push_back({"confirm the keep", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "keep OK");
                   }});
  // The label has the form "x" plus the number, so the world's figure is put in the same form: a
  // fire amount of 7 is compared as "x7".
  steps.push_back({"the world keeps the roll",
                   OnStack([&] { return "x" + std::to_string(IntOf(WorldStone(wornUid), "fire")) == rolledText; })});
  // Hiding the rolled column is not enough: the "Now" column must also have taken over the kept
  // amount.
  steps.push_back({"the comparison closes with the new amounts", [&] {
                     auto* rolled = Child("PanelGemRefine", "Compare/Rolled");
                     return rolled && !rolled->activeSelf() &&
                            LabelText("PanelGemRefine", "Compare/Now/Value3") == rolledText;
                   }});
  steps.push_back({"settle after keeping", settle(40)});
  // Rolled is left out here because it is hidden once the comparison has closed.
  steps.push_back({"the columns slid back", [&] { return columnsAt({{"Names", -130}, {"Now", 45}, {"Arrow", 230}}); }});
  // The refine panel's own general list: a touch on the other general shows that general there.
  auto refineRow = [&](int general) -> engine::GameObject* {
    // Rows are found by the generalId their script holds, so the result does not depend on their
    // order or on label text. A row without that value reads 0 and matches neither general.
    // Without a match the result is nullptr.
    auto* grid = Child("PanelGemRefine", "Generals/Clip/Grid");
    if (grid)
      for (auto* row : grid->children())
        if (auto* b = row->GetComponent<ui::QoScirptBehaviour>(); b && b->GetInt("generalId", 0) == general) return row;
    return nullptr;
  };
  steps.push_back({"settle the kept roll", settle(20)});
  // The leader's name is taken before the press, so that the next step can tell a changed label
  // from one that has not been redrawn.
  steps.push_back({"press the other general in the refine list", [&] {
                     leaderName = LabelText("PanelGemRefine", "GeneralName");
                     return tools.PressObjectAt(refineRow(1001), "the refine list's second general");
                   }});
  // The label and the shared selectedGeneralId must both have moved to 1001, with the refine panel
  // still open.
  steps.push_back({"the refine panel shows that general", [&] {
                     const std::string name = LabelText("PanelGemRefine", "GeneralName");
                     return Shown("PanelGemRefine") && !name.empty() && name != leaderName &&
                            app::QoMain::gGlobal().GetInt("selectedGeneralId", 0) == 1001;
                   }});
  // Going back to 1003 restores the selection the gem panel had when the refine panel was opened.
  steps.push_back({"press the leader again", [&] { return tools.PressObjectAt(refineRow(1003), "the leader"); }});
  steps.push_back(
      {"the leader is shown again", [&] { return app::QoMain::gGlobal().GetInt("selectedGeneralId", 0) == 1003; }});
  steps.push_back({"close the refine panel", [&] { return tools.PressAt("PanelGemRefine", "CloseButton"); }});
  steps.push_back({"back on the gem panel", [&] { return !Shown("PanelGemRefine") && Shown(kPanel); }});
  steps.push_back({"settle back", settle(30)});

  // Compose by auto-fill: four gems of kind 4250 (uids 1..6 but two worn? none worn: six loose) into one 4251.
  steps.push_back({"open compose", [&] { return tools.PressAt(kPanel, "ComposeButton"); }});
  // Nine targets stand against the ten kinds of the decompose panel: the lowest kind, 4250, cannot
  // be made from anything lower, so the targets begin at 4251.
  steps.push_back({"the compose panel lists the bag", [&] {
                     auto* grid = Child("PanelGemCompose", "Bag/List/Clip/Grid");
                     auto* targets = Child("PanelGemCompose", "Targets/Grid");
                     return Shown("PanelGemCompose") && grid && !grid->children().empty() && targets &&
                            targets->children().size() == 9;
                   }});
  steps.push_back({"settle compose", settle(30)});
  // The tick comes before the target is chosen, because it is the choice that then fills the
  // slots.
  steps.push_back({"tick auto-fill", [&] { return tools.PressAt("PanelGemCompose", "AutoFill"); }});
  steps.push_back({"choose the second kind as target", [&] {
                     auto* targets = Child("PanelGemCompose", "Targets/Grid");
                     return tools.PressObjectAt(targets ? targets->children()[0] : nullptr, "target 4251");
                   }});
  // All four slots must look filled in the same pass. A slot that cannot be found counts as empty
  // and keeps the step waiting.
  steps.push_back({"four slots filled", [&] {
                     int filled = 0;
                     for (int i = 0; i < 4; ++i) {
                       auto* slot = Child("PanelGemCompose", "Middle/Slots/OneWuXingBaoShiMidGem" + std::to_string(i));
                       auto* look = slot ? slot->FindChild("Filled") : nullptr;
                       filled += look && look->activeSelf() ? 1 : 0;
                     }
                     return filled == 4;
                   }});
  steps.push_back({"settle the choice", settle(20)});
  steps.push_back({"screenshot compose", [&] {
                     // The count and the money are taken just before composing, so the next check
                     // measures the change made by this one press. The gem worn by the leader is
                     // of another kind and does not disturb the count.
                     loose4250 = CountKind(4250);
                     // The target cell's count by name: the loose gems one quality below kind 4251.
                     Value counted;
                     const Value kind(4251);
                     app::QoMain::MemberCall(ui::QoScirptBehaviour::FindHotUpdatePanel("PanelGemCompose"),
                                             "CountMaterials", std::span<const Value>(&kind, 1), &counted);
                     // An answer that is no number turns into -1, which can never equal a count,
                     // so it fails the check instead of passing as 0.
                     check(net::DynNetObject::ToInt(counted).value_or(-1) == loose4250,
                           "CountMaterials " + counted.DebugString() + " of " + std::to_string(loose4250));
                     coinsBefore = WorldAccountInt("money");
                     return tools.Shoot("gems-compose");
                   }});
  steps.push_back({"compose", [&] { return tools.PressAt("PanelGemCompose", "ComposeButton"); }});
  // With six loose gems before, two must remain, and the money must have dropped by exactly 10000.
  steps.push_back({"four gone, one of the next kind, coins spent", OnStack([&] {
                     return CountKind(4250) == loose4250 - 4 && WorldAccountInt("money") == coinsBefore - 10000;
                   })});
  steps.push_back({"the made gem's rewards", [&] { return Shown("PanelGetRewardsShow"); }});
  steps.push_back({"settle the rewards", settle(60)});
  // The rewards have to be closed before the road goes on with the compose panel's rows and its
  // close button.
  steps.push_back({"close the rewards", [&] { return tools.PressAt("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"rewards closed", [&] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"the rows follow", settle(300)});
  steps.push_back({"the used gems' rows are gone, the new one listed", [&] {
                     auto* grid = Child("PanelGemCompose", "Bag/List/Clip/Grid");
                     int kind4250 = 0;
                     // The children are copied into a vector so that both branches of the choice
                     // have one type. A missing grid then gives an empty loop and a count of 0.
                     for (auto* row : grid ? grid->children().Copy() : std::vector<engine::GameObject*>{})
                       kind4250 +=
                           row->activeSelf() &&
                           LabelText("PanelGemCompose", "Bag/List/Clip/Grid/" + row->name() + "/Name") == "一品五行石";
                     // Rows are recognised by the name they show, as a player would see them, and
                     // hidden rows are skipped. The bag must follow the world: four fewer than
                     // before.
                     return kind4250 == loose4250 - 4;
                   }});
  steps.push_back({"close compose", [&] { return tools.PressAt("PanelGemCompose", "CloseButton"); }});
  steps.push_back({"compose closed", [&] { return !Shown("PanelGemCompose"); }});
  steps.push_back({"settle after compose", settle(20)});

  // Decompose a kind: every loose gem of kind 4250 into dust.
  steps.push_back({"open decompose", [&] { return tools.PressAt(kPanel, "DecomposeButton"); }});
  steps.push_back({"the decompose panel lists the kinds", [&] {
                     auto* kinds = Child("PanelGemDecompose", "Kinds/Grid");
                     return Shown("PanelGemDecompose") && kinds && kinds->children().size() == 10;
                   }});
  steps.push_back({"settle decompose", settle(30)});
  steps.push_back({"choose the first kind", [&] {
                     auto* kinds = Child("PanelGemDecompose", "Kinds/Grid");
                     // Both figures are taken anew, since the compose used up four gems. The yield
                     // and the final dust are worked out from them.
                     dustBefore = WorldDust();
                     loose4250 = CountKind(4250);
                     Value counted;
                     const Value kind(4250);
                     app::QoMain::MemberCall(ui::QoScirptBehaviour::FindHotUpdatePanel("PanelGemDecompose"),
                                             "CountKind", std::span<const Value>(&kind, 1), &counted);
                     check(net::DynNetObject::ToInt(counted).value_or(-1) == loose4250,
                           "CountKind " + counted.DebugString() + " of " + std::to_string(loose4250));
                     return tools.PressObjectAt(kinds ? kinds->children()[0] : nullptr, "kind 4250");
                   }});
  // Each gem of this kind gives 400, so two of them give 800. The number is searched for within
  // the label, which may hold other text.
  steps.push_back({"its yield", [&] {
                     return LabelText("PanelGemDecompose", "Yield").find(std::to_string(400 * loose4250)) !=
                            std::string::npos;
                   }});
  steps.push_back({"settle the kind", settle(10)});
  steps.push_back({"screenshot decompose", [&] { return tools.Shoot("gems-decompose"); }});
  steps.push_back({"decompose the kind", [&] { return tools.PressAt("PanelGemDecompose", "BatchButton"); }});
  // Both halves must hold at once: no loose gem of the kind is left, and the dust has grown by the
  // yield shown. From 3400 with two gems it would reach 4200.
  steps.push_back({"the dust counter rises, the kind is gone",
                   OnStack([&] { return CountKind(4250) == 0 && WorldDust() == dustBefore + 400 * loose4250; })});
  steps.push_back({"the result shows", settle(120)});
  steps.push_back({"screenshot the decompose result", [&] { return tools.Shoot("gems-decompose-result"); }});
  steps.push_back({"close decompose", [&] { return tools.PressAt("PanelGemDecompose", "CloseButton"); }});
  steps.push_back({"decompose closed", [&] { return !Shown("PanelGemDecompose"); }});
  steps.push_back({"settle after decompose", settle(20)});

  // The rules panel, opened from its button and closed again.
  steps.push_back({"open the rules", [&] { return tools.PressAt(kPanel, "RulesButton"); }});
  steps.push_back({"the rules panel shown", [&] { return Shown("PanelGemRules"); }});
  steps.push_back({"settle the rules", settle(30)});
  steps.push_back({"screenshot the rules", [&] { return tools.Shoot("gems-rules"); }});
  steps.push_back({"close the rules", [&] { return tools.PressAt("PanelGemRules", "CloseButton"); }});
  steps.push_back({"the rules closed", [&] { return !Shown("PanelGemRules"); }});
  // The list is moved into the player, so steps added after this line would not be played.
  Player player(std::move(steps));

  run.timeoutSeconds = 240;
  // The capture must stand before the run starts, or the lines logged during the road would be
  // missing from the final judgement.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  // Everything is judged here at the end: the run's status, how far the player came, the captured
  // log and the checks noted along the way.
  ExpectRoadFinished(status, player, log, tools,
                     {"PanelHeroGems", "OneGemSlot", "OneGemRow", "OneGemKindCell", "PanelGemRefine", "PanelGemCompose",
                      "PanelGemDecompose", "Baoshi"});
}

}  // namespace
