// From login to a general's relations against the local stack, headless and in-process: the main screen's leader
// pressed where it stands opens the general menu, its relation strip the relations view; the six rows, built one a
// frame, show the levels, bands, bonuses and cells the records sent make.
#include <string>
#include <vector>

#include "devstack/GameCommands.h"
#include "engine/ui/Label.h"
#include "game/generals/PanelSupport.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;

constexpr std::string_view kMenu = "PanelPartnerMenu", kView = "PanelPartnerRelations";

// Relies on Arrange, the row helpers below and one test: the two general records and the awakening
// list decide what the six rows must show, so a change to a record has to be matched in the checks
// of the steps.
class RelationsRoadTest : public GeneralsRoadFixture {
 protected:
  // The leader at grade 4 with two awakened pieces; its first partner owned at grade 2, the others not.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":30})");
    Value leader = devstack::NewGeneralRecord(1003);
    leader.AsMap().Set("shengPin", Value(4));
    // Six entries, one per equipment slot. The equipment step expects Lv.2, Lv.1 and Lv.0 in rows
    // 3 to 5, so the 2, the 1 and a 0 here are what it reads back.
    leader.AsMap().Set("equipsJueXings", net::JsonCodec::Decode("[2,0,0,0,1,0]"));
    options.starter.records.emplace_back(devstack::kind::Partner, leader);
    // The second and last general record added here. Row 1 must stay unlit for want of a general,
    // so owning further partners could light it and fail that step.
    Value partner = devstack::NewGeneralRecord(1001);
    partner.AsMap().Set("shengPin", Value(2));
    options.starter.records.emplace_back(devstack::kind::Partner, partner);
  }
};

// Looks the text up in the client's own message table, so a reworded message does not break the
// checks. Each use sits inside a step's lambda, so the lookup happens while the steps play and not
// while the list is built.
std::string Msg(std::string_view key) {
  return app::QoMain::gGlobal().GetMsg(key);
}
// Row n of the view, in the order built.
engine::GameObject* Row(int n) {
  // Returns null while the view or the row does not exist yet, which lets a step poll for a row
  // still to be built. Only the upper bound is tested, so n must not be negative.
  auto* rows = Child(kView, "Rows");
  return rows && n < static_cast<int>(rows->childCount()) ? rows->children()[static_cast<size_t>(n)] : nullptr;
}
engine::GameObject* RowChild(int row, std::string_view path) {
  auto* r = Row(row);
  return r ? r->FindChild(path) : nullptr;
}
std::string RowText(int row, std::string_view path) {
  auto* o = RowChild(row, path);
  auto* label = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
  return label ? label->text() : "<none>";
}
// The general's own text from the client's record, which the rows put in front of their bonuses.
// Without a record it is empty, and the expected bonus then loses its prefix.
std::string AttributeText(int32_t id) {
  auto* r = ClientGeneral(id);
  return r ? r->GetString("attributeText", "") : std::string();
}

TEST_F(RelationsRoadTest, TheMenusRelationStripOpensSixRowsFromTheRecords) {
  RoadRun run;
  RoadTools tools(run, shots_);
  // This lambda and the steps hold references to run and tools, so both must outlive the player
  // that runs the steps.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back(
      {"press the displayed leader", [&] { return tools.PressAt("MainCityPanel", "Generals/OneMainShowPartner0"); }});
  steps.push_back({"the menu", [&] { return Shown(kMenu); }});
  steps.push_back({"the menu settles", tools.Settle(40)});
  steps.push_back({"press the relation strip", [&] { return tools.PressAt(kMenu, "Relations"); }});
  steps.push_back({"the relations view", [&] { return Shown(kView); }});
  // Index 5 is the sixth row. As the rows come one a frame in order, its name being there means
  // the five before it were built too.
  steps.push_back({"six rows, one a frame", [&] { return RowChild(5, "Name") != nullptr; }});
  steps.push_back({"the rows settle", tools.Settle(20)});
  // The checking steps return true whatever they find, so one wrong label does not stop the road
  // and the later rows are still looked at.
  steps.push_back({"a relation lit at the lower grade", [&] {
                     // Partner 1001 at grade 2 beside the leader's 4: level 2, the second band without a plus.
                     check(RowText(0, "Name") == "五虎", "row 0 name " + RowText(0, "Name"));
                     check(RowText(0, "Level") == "Lv.3", "row 0 level " + RowText(0, "Level"));
                     check(RowText(0, "State") == Msg("MSG_RELATION_ACTIVE"), "row 0 state " + RowText(0, "State"));
                     check(RowText(0, "Condition") == Msg("MSG_RELATION_BAND2"),
                           "row 0 band " + RowText(0, "Condition"));
                     check(RowText(0, "Next") == Msg("MSG_RELATION_NEXT2") + "4", "row 0 next " + RowText(0, "Next"));
                     // Compared as one string, so the order (hit points, then physical attack),
                     // the comma and the two decimals all count.
                     const std::string bonus = AttributeText(1003) + "生命+6.00%,物攻+3.60%";
                     check(RowText(0, "Bonus") == bonus, "row 0 bonus " + RowText(0, "Bonus"));
                     auto* heads = RowChild(0, "Cells/Heads");
                     check(heads && heads->childCount() == 2, "row 0 shows no two heads");
                     return true;
                   }});
  steps.push_back({"a relation with a general not owned", [&] {
                     check(RowText(1, "Level") == "Lv.0", "row 1 level " + RowText(1, "Level"));
                     check(RowText(1, "State") == Msg("MSG_RELATION_INACTIVE"), "row 1 state " + RowText(1, "State"));
                     // An unlit relation shows this message alone, while the lit row 0 has a
                     // number after its own.
                     check(RowText(1, "Next") == Msg("MSG_RELATION_NEXT"), "row 1 next " + RowText(1, "Next"));
                     // The bonus is listed even at level 0, so an empty text here would be wrong.
                     check(RowText(1, "Bonus") == AttributeText(1003) + "物防+4.00%",
                           "row 1 bonus " + RowText(1, "Bonus"));
                     return true;
                   }});
  steps.push_back({"equipment relations by the pieces' awakening", [&] {
                     check(RowText(3, "Level") == "Lv.2", "row 3 level " + RowText(3, "Level"));
                     // Both the condition and the next line name 3, one above the level 2 shown in
                     // this row.
                     check(RowText(3, "Condition") == game::generals::Format(Msg("MSG_RELATION_EQUIP_LEVEL"), {"3"}),
                           "row 3 condition " + RowText(3, "Condition"));
                     check(RowText(3, "Next") == Msg("MSG_RELATION_EQUIP_NEXT") + "3",
                           "row 3 next " + RowText(3, "Next"));
                     check(RowText(4, "Level") == "Lv.1", "row 4 level " + RowText(4, "Level"));
                     check(RowText(5, "Level") == "Lv.0", "row 5 level " + RowText(5, "Level"));
                     auto* items = RowChild(3, "Cells/Items");
                     check(items && items->childCount() == 1, "row 3 shows no piece");
                     auto* name = RowChild(5, "Name");
                     auto* label = name ? name->GetComponent<engine::ui::UILabel>() : nullptr;
                     // Colour parts run from 0 to 1. Red and green below 0.6 count as grey, so the
                     // exact shade may change, and a missing label fails the check instead of
                     // crashing.
                     check(label && label->color().r < 0.6f && label->color().g < 0.6f, "row 5 is not grey");
                     return true;
                   }});
  steps.push_back({"screenshot the relations", [&] { return tools.Shoot("relations"); }});
  steps.push_back({"close the view", [&] { return tools.PressAt(kView, "CloseButton"); }});
  // Both halves matter: the view must go and the menu beneath it must stay.
  steps.push_back({"closed", [&] { return !Shown(kView) && Shown(kMenu); }});
  Player player(std::move(steps));

  run.timeoutSeconds = 90;
  // Has to exist before the run to catch its lines, and to live until ExpectRoadFinished has read
  // them.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  ExpectRoadFinished(status, player, log, tools, {kView, "OneRelationDetail", "OneGeneralHead"});
}

}  // namespace
