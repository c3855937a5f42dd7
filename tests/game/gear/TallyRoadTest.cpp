// From login to the tally panel against the local stack, headless and in-process: the development panel's tally
// slot opens PanelHuFu over three tallies; its skill catalogue numbered and closed; a free tally put on, a tally worn
// by another general taken over after the confirmation (the rows trade places), its skills rerolled and applied, then
// taken off; each checked in the world.
#include <string>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "game/generals/PanelSupport.h"
#include "game/rules/TallyRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace tr = game::rules::tally;

constexpr std::string_view kPanel = "PanelHuFu";
constexpr std::string_view kDevelop = "PanelPartnerDevelop";
constexpr std::string_view kReroll = "PanelTallySkillReroll";
constexpr std::string_view kCatalogue = "PanelFixedIdGrid";
// The steps act for kLeader, who starts without a tally; kOther exists so that there is a worn
// tally to take over.
constexpr int kLeader = 1003, kOther = 1001;

// The helpers look at two sides: WorldTally and Worn read the records of the stack, Selected and
// RowUid ask the open panel. Steps wait for the world first and then for the rows to follow.
class TallyRoadTest : public GeneralsRoadFixture {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":45,"money":200000})");
    auto add = [&](std::string_view kind, Value record) { options.starter.records.emplace_back(kind, record); };
    add(devstack::kind::Partner, net::JsonCodec::Decode(R"({"partnerId":1003,"level":45})"));
    Value other = devstack::NewGeneralRecord(kOther);
    // A worn tally is written down twice: here, with entry 19 as its uid and 20 to 22 as its
    // skills, and in the tally's own record through ownerId. The seed must keep both in agreement,
    // so these values repeat those of tally 2 below.
    other.AsMap().Set("extraValues", net::JsonCodec::Decode(R"({"19":2,"20":6101,"21":6102,"22":6103})"));
    add(devstack::kind::Partner, other);
    // Each tuple is uid, owner and first skill, with owner 0 for a free tally. The two skills
    // after the first are counted up from it: tally 2 gets 6101, 6102 and 6103, matching the
    // entries of the general who wears it.
    for (auto [uid, owner, first] : {std::tuple{1, 0, 6001}, std::tuple{2, kOther, 6101}, std::tuple{3, 0, 6004}})
      add(devstack::kind::HuFu, devstack::Table({{"instanceId", Value(uid)},
                                                 {"ownerId", Value(owner)},
                                                 {"tallyValue2", Value(first)},
                                                 {"tallyValue3", Value(first + 1)},
                                                 {"tallyValue4", Value(first + 2)}}));
    // Two items, so that the cost reads 2/1 before the reroll and one is left after it.
    add(devstack::kind::Item, devstack::Table({{"itemId", Value(tr::kRerollItem)}, {"count", Value(2)}}));
    // The counter lives in the closure, which is why the lambda is mutable. Draws run 0, 1, 2 and
    // so on: they differ from one another, yet come in the same order in each run.
    options.tallyDraw = [n = uint64_t{0}]() mutable { return n++; };
  }
  std::string ShotsFolder() const override { return "gear"; }
  // Searches the tally records for the uid and gives back an empty Value if the records can't be
  // read or none matches.
  Value WorldTally(int uid) {
    auto records = stack().world->Records(1, devstack::kind::HuFu);
    if (records)
      for (const Value& r : records.value())
        if (Int(r, "instanceId") == uid) return r;
    return Value();
  }
  // Entry 19 holds the uid of the tally the general wears; after a tally is taken off or taken
  // over it reads 0.
  int Worn(int general) { return Nested(WorldGeneral(general), "extraValues", "19"); }
  static bool Active(std::string_view panel, std::string_view path) {
    auto* object = Child(panel, path);
    return object && object->activeInHierarchy();
  }
  // Asks the panel's own member which tally is selected. A closed panel, a failed call and a
  // result that isn't an integer give 0, which can't be mistaken for a tally because the seeded
  // uids start at 1.
  static int Selected() {
    auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanel);
    Value result;
    if (!panel || !panel->InvokeMember("selectedUid", {}, result)) return 0;
    return result.ToInt32().value_or(0);
  }
  // Takes the object name of a row and asks the panel which tally that row stands for, with 0 on
  // failure as in Selected. The name is passed as a span over one local Value, which stays alive
  // for the length of the call.
  static int RowUid(const std::string& name) {
    auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanel);
    Value arg(name);
    Value result;
    if (!panel || !panel->InvokeMember("rowUid", std::span<const Value>(&arg, 1), result)) return 0;
    return result.ToInt32().value_or(0);
  }
};

// The three tallies change hands from step to step, so the steps depend on each other: tally 1
// must be worn before tally 2 can replace it, and tally 2 must be worn by the leader before its
// reroll can show up in the leader's entries.
TEST_F(TallyRoadTest, TalliesArePutOnTakenOverRerolledAndTakenOff) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  auto msg = [](std::string_view key) { return ui::GlobalStore().GetMsg(key); };
  // Prefix of the row paths. Joining it with a row name makes a temporary string, which lives
  // until the press call it is passed to has returned.
  const std::string list = "List/Clip/Grid/";

  std::vector<Step> steps;
  // This appends the steps that lead to the development panel, so it must run before any other
  // step is added.
  OpenFromBottomMenu(steps, tools, "Develop", kDevelop, 30);
  steps.push_back({"press the tally slot", [&] { return press(kDevelop, "Side/TallySlot"); }});
  steps.push_back({"the tally panel shown", [&] { return Shown(kPanel); }});
  steps.push_back({"the rows settle", settle(30)});
  steps.push_back({"three rows: the other general's, then the free ones", [&] {
                     auto* grid = Child(kPanel, "List/Clip/Grid");
                     check(grid && grid->children().size() == 3, "three rows");
                     // The digits in a row's name give its place: 00000 for the tally of the
                     // general being dressed, 02001 for the one worn by 1001, and 10000 upwards
                     // for free ones. With nothing worn by the leader, tally 2 therefore comes
                     // first.
                     check(RowUid("OneHuFu02001") == 2, "tally 2 under 02001");
                     check(RowUid("OneHuFu10000") == 1, "tally 1 under 10000");
                     check(RowUid("OneHuFu10002") == 3, "tally 3 under 10002");
                     check(Active(kPanel, "Worn/None"), "no tally worn");
                     return tools.Shoot("tally-panel");
                   }});
  // The skill catalogue: the three tiers' skills in order, then empty cells.
  steps.push_back({"open the skill catalogue", [&] { return press(kPanel, "CatalogueButton"); }});
  steps.push_back({"the catalogue shown", [&] { return Shown(kCatalogue); }});
  steps.push_back({"the catalogue settles", settle(5)});
  steps.push_back(
      {"each cell told its skill", [&] {
         auto desc = [](int id) { return ui::GlobalStore().GetCsvString("ST_Buff", std::to_string(id), "desc"); };
         // The pairs are the ends of the three runs of skills: cells 0 to 7 hold 6001 to 6008,
         // cells 8 to 15 hold 6101 to 6108, and cells 16 to 20 hold 6203 to 6207. That is 8 + 8 +
         // 5 = 21 filled cells.
         for (auto [cell, id] : {std::pair{0, 6001}, {7, 6008}, {8, 6101}, {15, 6108}, {16, 6203}, {20, 6207}}) {
           // Cell names have two digits, so cell 7 becomes Grid/Cell07/Desc while cell 15 needs no
           // zero.
           const std::string name = std::string("Grid/Cell") + (cell < 10 ? "0" : "") + std::to_string(cell) + "/Desc";
           // The text from the table must not be empty, or a missing row and a blank label would
           // count as a match.
           check(!desc(id).empty() && LabelText(kCatalogue, name) == desc(id), name);
         }
         // Cell 21 is the first one after the 21 skills, and it has to say that it is empty
         // instead of staying blank.
         check(LabelText(kCatalogue, "Grid/Cell21/Desc") == msg("MSG_HUFU_SKILL_EMPTY"), "cell 21 empty");
         check(LabelText(kCatalogue, "Grid/Cell23/Desc") == msg("MSG_HUFU_SKILL_EMPTY"), "cell 23 empty");
         return tools.Shoot("tally-catalogue");
       }});
  steps.push_back({"close the catalogue", [&] { return press(kCatalogue, "CloseButton"); }});
  steps.push_back({"the catalogue closed", [&] { return !Shown(kCatalogue) && Shown(kPanel); }});
  // A free tally put on: no question.
  steps.push_back({"choose tally 1", [&] { return press(kPanel, list + "OneHuFu10000"); }});
  // Caption and button text go together: a free tally offers to be equipped, while one worn by
  // another general offers to replace.
  steps.push_back({"its owner caption", [&] {
                     return LabelText(kPanel, "EquipPage/Details/OwnerCaption") == msg("MSG_HUFU_FREE") &&
                            LabelText(kPanel, "EquipPage/Details/EquipButton/EquipButtonText") == msg("MSG_HUFU_EQUIP");
                   }});
  steps.push_back({"wear it", [&] { return press(kPanel, "EquipPage/Details/EquipButton"); }});
  // Both sides of the link are awaited, the uid in the general's entries and the owner in the
  // tally's record.
  steps.push_back(
      {"worn in the world", [&] { return Worn(kLeader) == 1 && Int(WorldTally(1), "ownerId") == kLeader; }});
  // The row of tally 1 has moved from 10000 to 00000, so from here on the old name no longer leads
  // to it.
  steps.push_back({"its row goes first", [&] { return RowUid("OneHuFu00000") == 1 && Active(kPanel, "Worn/Tally"); }});
  // The wait stands before the close so that the pop-up has had time to appear; closing too early
  // would leave it over the rows pressed next.
  steps.push_back({"the power pop-up", settle(30)});
  steps.push_back({"close the power pop-up", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return true;
                   }});
  // Another general's tally taken over after the question.
  steps.push_back({"choose tally 2", [&] { return press(kPanel, list + "OneHuFu02001"); }});
  steps.push_back({"worn by the other general", [&] {
                     return LabelText(kPanel, "EquipPage/Details/OwnerCaption") == msg("MSG_HUFU_WORN_BY") &&
                            LabelText(kPanel, "EquipPage/Details/EquipButton/EquipButtonText") ==
                                msg("MSG_HUFU_REPLACE");
                   }});
  steps.push_back({"screenshot the equip view", [&] { return tools.Shoot("tally-equip"); }});
  steps.push_back({"replace", [&] { return press(kPanel, "EquipPage/Details/EquipButton"); }});
  // The question is a message box and not a named panel, so it is found through messageBoxGo and
  // not through Shown.
  steps.push_back({"the question", [&] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"settle the question", settle(10)});
  steps.push_back({"answer OK", [&] {
                     // The box is looked up again here, because nothing is carried over from the
                     // step that waited for it.
                     auto* box = app::QoMain::messageBoxGo.Get();
                     return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "take-over OK");
                   }});
  // A general wears one tally at a time. When the leader takes tally 2, the other general is left
  // with none, and tally 1 becomes free instead of passing to that general.
  steps.push_back({"taken over in the world", [&] {
                     return Worn(kLeader) == 2 && Worn(kOther) == 0 && Int(WorldTally(2), "ownerId") == kLeader &&
                            Int(WorldTally(1), "ownerId") == 0;
                   }});
  // The rows keep their names and swap their contents. The selection stays on row 02001, which now
  // stands for tally 1, and that is why tally 2 has to be chosen again before its skills are
  // rerolled.
  steps.push_back({"the rows trade tallies, the old one selected",
                   [&] { return RowUid("OneHuFu00000") == 2 && RowUid("OneHuFu02001") == 1 && Selected() == 1; }});
  steps.push_back({"the swap settles", settle(20)});
  steps.push_back({"close the second power pop-up", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return true;
                   }});
  // The worn tally's skills rerolled and applied.
  steps.push_back({"choose tally 2 again", [&] { return press(kPanel, list + "OneHuFu00000"); }});
  steps.push_back({"the skill tab", [&] { return press(kPanel, "Tabs/TabSkill"); }});
  steps.push_back({"the skill view", [&] { return Active(kPanel, "SkillPage/Details"); }});
  // The format gets the number held and the number needed: 2 seeded, 1 per reroll.
  steps.push_back({"the reroll cost", [&] {
                     return LabelText(kPanel, "SkillPage/Details/RerollCost") ==
                            game::generals::Format(msg("MSG_HUFU_REROLL_COST_FMT"), {"2/1"});
                   }});
  steps.push_back({"screenshot the skill view", [&] { return tools.Shoot("tally-skills"); }});
  steps.push_back({"reroll", [&] { return press(kPanel, "SkillPage/Details/RerollButton"); }});
  // The item is spent by the roll itself, before anything is applied: the count is already down
  // from 2 to 1 while the result is still on show.
  steps.push_back({"the rolled skills", [&] { return Shown(kReroll) && WorldItem(tr::kRerollItem) == 1; }});
  steps.push_back({"the roll settles", settle(20)});
  steps.push_back({"screenshot the roll", [&] { return tools.Shoot("tally-reroll"); }});
  steps.push_back({"apply", [&] { return press(kReroll, "ApplyButton"); }});
  steps.push_back({"applied in the world", [&] {
                     // One reading of the record serves both comparisons, so they can't fall on
                     // either side of a change. The first skill must have left 6101, and entry 20
                     // of the wearer must follow it, as the skills are kept in both places.
                     const Value t = WorldTally(2);
                     return !Shown(kReroll) && Int(t, "tallyValue2") != 6101 &&
                            Nested(WorldGeneral(kLeader), "extraValues", "20") == Int(t, "tallyValue2");
                   }});
  steps.push_back({"the view redraws", settle(30)});
  // Taken off.
  steps.push_back({"the equip tab", [&] { return press(kPanel, "Tabs/TabEquip"); }});
  steps.push_back({"the worn tally's message",
                   [&] { return LabelText(kPanel, "EquipPage/Message") == msg("MSG_HUFU_WORN_HERE"); }});
  // Tally 3 is selected first to show that taking off goes by what the general wears and not by
  // the selection: the next check finds tally 2 free again.
  steps.push_back({"choose tally 3", [&] { return press(kPanel, list + "OneHuFu10002"); }});
  steps.push_back({"take off", [&] { return press(kPanel, "EquipPage/Details/TakeOffButton"); }});
  steps.push_back({"taken off in the world", [&] { return Worn(kLeader) == 0 && Int(WorldTally(2), "ownerId") == 0; }});
  // Tally 2 doesn't return to 02001, the row it had at the start. It is free now and gets a name
  // after tally 3's 10002, which puts it at the end.
  steps.push_back({"its row sorts last, no tally worn",
                   [&] { return RowUid("OneHuFu10003") == 2 && Active(kPanel, "Worn/None"); }});
  steps.push_back({"settle", settle(20)});
  // Taking off may raise the power pop-up as well, so it is closed just before the press that must
  // reach the panel's close button.
  steps.push_back({"close", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return press(kPanel, "CloseButton");
                   }});
  steps.push_back({"closed", [&] { return !Shown(kPanel); }});
  Player player(std::move(steps));

  run.timeoutSeconds = 120;
  // Set up ahead of Run so that what is logged during the road is there for ExpectRoadFinished to
  // look at.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  ExpectRoadFinished(status, player, log, tools, {kPanel, kReroll, kCatalogue, "OneHuFuItem", "OneHuFuSkills"});
}

}  // namespace
