// From login to the martial-soul panels against the local stack, headless and in-process: the general menu's soul
// button opens PanelHeroWuHun; the fourth beast activated (stock and coins spent, slot 4 opened by the level sum);
// the skill-book panel locks two skills (700 gold) and uses a book through the confirmation, the locked skills
// kept; the compound panel fills five tier-1 books by itself and makes one of tier 2; each checked in the world.
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "game/generals/PanelSupport.h"
#include "game/rules/SoulRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace soul = game::rules::soul;

// The lambdas below can name these constants without capturing them, because they live at
// namespace scope. The same names serve to press, to wait and, at the end, to list what the road
// went through.
constexpr std::string_view kPanel = "PanelHeroWuHun";
constexpr std::string_view kBook = "PanelWuHunSkillBook";
constexpr std::string_view kCompound = "PanelSoulSkillCompound";
constexpr std::string_view kCatalogue = "PanelSoulSkillBook";
// One id serves twice: as the partnerId of the seeded general, and as the row of ST_Char that the
// title is compared with.
constexpr int kLeader = 1003;

// Arrange seeds a world whose numbers the steps then count down from, so a changed seed means
// changed expectations further on. The helpers read either the world (LeaderEntry, Stock) or the
// screen (ActiveInHierarchy), which lets a step compare what the stack did with what the panel
// shows.
class SoulRoadTest : public GeneralsRoadFixture {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    // The amounts are chosen for the sums checked later: activating a beast takes a stock of 50
    // down to 45, and two locks take gmoney from 1000 to 300. With gmoneyFree at 0, reading gmoney
    // alone accounts for the full 700.
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"LV":30,"money":200000,"gmoney":1000,"gmoneyFree":0,"values":{"56":50,"57":50,"58":50,"59":50}})");
    // Entries 6 to 8 give three beasts level 3 and entry 9 leaves beast 3 at 0, so the level sum
    // starts at 3+3+3+0 = 9. Entries 10 to 12 fill skill slots 0 to 2; slots 3 and 4 start without
    // a skill.
    options.starter.records.emplace_back(
        devstack::kind::Partner,
        net::JsonCodec::Decode(
            R"({"partnerId":1003,"extraValues":{"6":3,"7":3,"8":3,"9":0,"10":5003,"11":5004,"12":5005}})"));
    // Seven tier-1 books cover both uses: one 5002 is spent on the skills (4 to 3), then the
    // compound takes three of 5001 and two of 5002, which leaves 0 and 1.
    for (auto [item, count] : {std::pair{5001, 3}, std::pair{5002, 4}})
      options.starter.records.emplace_back(devstack::kind::Item,
                                           devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}}));
    // A constant draw makes the outcome the same in each run. The compound step relies on it,
    // since it expects book 5101 and not just some book of tier 2.
    options.soulDraw = [] { return uint64_t{0}; };
  }
  std::string ShotsFolder() const override { return "gear"; }
  // The world is asked again on each call, so a step can use this as a condition to wait on after
  // a press.
  int LeaderEntry(std::string_view entry) { return Nested(WorldGeneral(kLeader), soul::kGeneralEntries, entry); }
  int Stock(int beast) { return Nested(WorldAccount(), soul::kAccountEntries, soul::StockEntry(beast)); }
  // False stands for a path that isn't found as well as for a hidden object, so a negated call is
  // true in both cases. It looks at activeInHierarchy, which also depends on the parents: an icon
  // inside a hidden slot counts as not shown.
  static bool ActiveInHierarchy(std::string_view panel, std::string_view path) {
    auto* object = Child(panel, path);
    return object && object->activeInHierarchy();
  }
};

// The body first builds the list of steps and runs nothing until run.Run at the end. The lambdas
// hold references to the locals declared here, so those locals must stay in scope until Run
// returns.
TEST_F(SoulRoadTest, BeastsSkillsAndBooksGoThroughTheStack) {
  RoadRun run;
  RoadTools tools(run, shots_);
  // A step's own result is separate from its checks: most value steps call check several times and
  // then return true, so one wrong value doesn't hide the ones after it.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  // Unlike press, which runs inside a step, settle is called while the list is being built, and
  // what it returns becomes the body of the step.
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Expected texts come from the same message table the panel uses, so a reworded message doesn't
  // break the test.
  auto msg = [](std::string_view key) { return ui::GlobalStore().GetMsg(key); };
  // Written by the step that reads the panel's first values and read by the step after the
  // activation, so those two have to keep their order.
  int moneyBefore = 0;

  std::vector<Step> steps;
  OpenMenuFromMainScreen(steps, tools);
  steps.push_back({"press the soul button", [&] { return press("PanelPartnerMenu", "ModelArea/SoulButton"); }});
  steps.push_back({"the soul panel shown", [&] { return Shown(kPanel); }});
  steps.push_back({"the panel settles", settle(60)});
  steps.push_back({"four beasts and eight slots", [&] {
                     // The 9 is the sum of the four seeded levels, 3+3+3+0.
                     check(LabelText(kPanel, "LevelSum") ==
                               game::generals::Format(msg("MSG_WUHUN_TOTAL_LEVEL_FMT"), {"9"}),
                           "level sum " + LabelText(kPanel, "LevelSum"));
                     auto* slots = Child(kPanel, "Skills");
                     check(slots && slots->children().size() == 8, "eight slots");
                     check(LabelText(kPanel, "Beasts/Beast3/OneWuHunBeast/Value0") == msg("MSG_WUHUN_NOT_ACTIVE"),
                           "beast 3 " + LabelText(kPanel, "Beasts/Beast3/OneWuHunBeast/Value0"));
                     // Slot 4 is the one to watch because the sum is one short: beast 3 going from
                     // 0 to 1 makes it 10, and a later step expects the lock gone.
                     check(ActiveInHierarchy(kPanel, "Skills/Slot4/LockIcon"), "slot 4 closed at a sum of 9");
                     const std::string soulTitle = ui::GlobalStore().GetCsvString("ST_Char", "1003", "WenshenSkill");
                     const std::string title = LabelText(kPanel, "Title");
                     // The title has to end with the general's soul title and have something
                     // before it. The size comparison must come first: with a title shorter than
                     // soulTitle the unsigned subtraction would wrap round and compare would throw
                     // for a position past the end.
                     check(!soulTitle.empty() && title.size() > soulTitle.size() &&
                               title.compare(title.size() - soulTitle.size(), soulTitle.size(), soulTitle) == 0,
                           "title " + title);
                     // Taken before the activation is pressed, so the difference measured later is
                     // the price of that one press.
                     moneyBefore = WorldAccount("money");
                     return tools.Shoot("soul-panel");
                   }});
  steps.push_back({"activate beast 3", [&] { return press(kPanel, "Beasts/Beast3/OneWuHunBeast/LevelUp"); }});
  // Waiting for the level comes before looking at stock and coins, because the next step reads
  // those once and returns true whatever it finds.
  steps.push_back({"beast 3 at level 1 in the world", [&] { return LeaderEntry(soul::LevelEntry(3)) == 1; }});
  steps.push_back({"the stock and coins spent", [&] {
                     // 50 seeded less 5 for the activation.
                     check(Stock(3) == 45, "stock " + std::to_string(Stock(3)));
                     check(WorldAccount("money") == moneyBefore - 1000, "coins");
                     return true;
                   }});
  steps.push_back({"the panel refreshes", settle(60)});
  steps.push_back({"slot 4 opens", [&] {
                     // The pop-up is closed by a call and not by a press, and on each try of this
                     // step, so that one which appears late is still gone before the next buttons
                     // are pressed.
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return !ActiveInHierarchy(kPanel, "Skills/Slot4/LockIcon");
                   }});

  // The skill book: lock 5003 and 5004, use book 5002.
  steps.push_back({"open the skill books", [&] { return press(kPanel, "SkillBook"); }});
  steps.push_back({"the skill-book panel", [&] { return Shown(kBook); }});
  steps.push_back({"the book panel settles", settle(30)});
  steps.push_back({"the catalogue and slots", [&] {
                     auto* grid = Child(kBook, "Catalogue/Clip/Grid");
                     // The same number of books is expected again in the catalogue panel. Here a
                     // wrong count is noted and the road goes on; the step's result depends on the
                     // lock toggle of slot 0, which the next step presses.
                     check(grid && grid->children().size() == 33, "33 books");
                     return ActiveInHierarchy(kBook, "Slots/Slot0/LockToggle");
                   }});
  // Slots 0 and 1 hold 5003 and 5004, the two skills that must still be there after the book is
  // used.
  steps.push_back({"lock slot 0", [&] { return press(kBook, "Slots/Slot0/LockToggle"); }});
  steps.push_back({"lock slot 1", [&] { return press(kBook, "Slots/Slot1/LockToggle"); }});
  // The label is compared as a whole, with both the number of locks and their price, so it also
  // shows that both toggles were taken.
  steps.push_back({"the lock cost", [&] {
                     return LabelText(kBook, "LockCost/Label") ==
                            game::generals::Format(msg("MSG_WUHUN_LOCK_COST_FMT"), {"2", "700"});
                   }});
  // Cells are numbered from 0, so Book01 is 5002, the second book. By the same numbering Book12 is
  // 5102 in the catalogue further down.
  steps.push_back({"choose book 5002", [&] { return press(kBook, "Catalogue/Clip/Grid/Book01"); }});
  steps.push_back({"settle the choice", settle(10)});
  steps.push_back({"screenshot the skill books", [&] { return tools.Shoot("soul-skill-book"); }});
  steps.push_back({"use it", [&] { return press(kBook, "UseButton"); }});
  steps.push_back({"the confirmation", [&] { return Shown("PanelItemUseConfirm"); }});
  steps.push_back({"settle the confirmation", settle(10)});
  steps.push_back({"confirm", [&] { return press("PanelItemUseConfirm", "ConfirmButton"); }});
  // Both costs are awaited together: one book gone (4 to 3) and the locks paid (1000 - 700 = 300).
  // The skills are compared only after this, since the next step doesn't wait.
  steps.push_back(
      {"the skills refreshed in the world", [&] { return WorldItem(5002) == 3 && WorldAccount("gmoney") == 300; }});
  steps.push_back({"the locked skills kept, the open ones taught", [&] {
                     check(LeaderEntry(soul::SkillEntry(0)) == 5003, "slot 0");
                     check(LeaderEntry(soul::SkillEntry(1)) == 5004, "slot 1");
                     // The tier is checked and not the exact skill: a tier-1 book must leave
                     // tier-1 skills in the unlocked slots. Slots 3 and 4 had no skill in the
                     // seed, so a value there comes from this use, and slot 4 can take one because
                     // the activation opened it.
                     for (int slot : {2, 3, 4})
                       check(
                           soul::BookTier(LeaderEntry(soul::SkillEntry(slot))) == 1,
                           "slot " + std::to_string(slot) + " " + std::to_string(LeaderEntry(soul::SkillEntry(slot))));
                     return true;
                   }});
  steps.push_back({"the slots redrawn", settle(60)});
  // Locks hold for one use: once the book is spent, the cost line is expected to disappear along
  // with them.
  steps.push_back({"no lock is left", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return !ActiveInHierarchy(kBook, "LockCost");
                   }});
  steps.push_back({"close the skill books", [&] { return press(kBook, "CloseButton"); }});
  steps.push_back({"closed", [&] { return !Shown(kBook); }});
  steps.push_back({"settle", settle(20)});

  // The compound: five tier-1 books by the automatic fill.
  steps.push_back({"open the compound", [&] { return press(kPanel, "CompoundButton"); }});
  steps.push_back({"the compound panel", [&] { return Shown(kCompound); }});
  steps.push_back({"the compound panel settles", settle(30)});
  steps.push_back({"fill", [&] { return press(kCompound, "AutoFillButton"); }});
  // The ready message stands for a full set of five, so the counts in the next step are read after
  // the fill is complete.
  steps.push_back({"five placed", [&] { return LabelText(kCompound, "Status") == msg("MSG_WUHUN_COMPOUND_READY"); }});
  // The rows show what is left to place, not what the player owns. The fill empties 5001 first (3
  // - 3 = 0) and takes the other two from 5002 (3 - 2 = 1).
  steps.push_back({"the rows count the placed copies", [&] {
                     check(LabelText(kCompound, "Lists/List0/Clip/Grid/Book5001/Count") == "0",
                           "5001 shows " + LabelText(kCompound, "Lists/List0/Clip/Grid/Book5001/Count"));
                     check(LabelText(kCompound, "Lists/List0/Clip/Grid/Book5002/Count") == "1",
                           "5002 shows " + LabelText(kCompound, "Lists/List0/Clip/Grid/Book5002/Count"));
                     return true;
                   }});
  steps.push_back({"settle the fill", settle(10)});
  steps.push_back({"screenshot the compound", [&] { return tools.Shoot("soul-compound"); }});
  steps.push_back({"compound", [&] { return press(kCompound, "CompoundButton"); }});
  // These are the same remainders the rows showed, now in the world, together with the one new
  // book. The world is asked again here because the rows alone don't show that anything was spent.
  steps.push_back({"the books spent, one of tier 2 made",
                   [&] { return WorldItem(5001) == 0 && WorldItem(5002) == 1 && WorldItem(5101) == 1; }});
  steps.push_back({"the result shows", [&] { return ActiveInHierarchy(kCompound, "Result/Name"); }});
  steps.push_back({"settle the result", settle(20)});
  steps.push_back({"screenshot the result", [&] { return tools.Shoot("soul-compound-result"); }});
  steps.push_back({"close the compound", [&] { return press(kCompound, "CloseButton"); }});
  steps.push_back({"settle the panel", settle(20)});

  // The catalogue: every book, one chosen shows its detail.
  steps.push_back({"open the catalogue", [&] { return press(kPanel, "CatalogueButton"); }});
  steps.push_back({"the catalogue shown", [&] { return Shown(kCatalogue); }});
  steps.push_back({"the catalogue settles", settle(30)});
  // The count is the step's own result here, so the road can't go on to choose a book from a grid
  // that isn't filled.
  steps.push_back({"33 books", [&] {
                     auto* grid = Child(kCatalogue, "Catalogue/Clip/Grid");
                     return grid && grid->children().size() == 33;
                   }});
  steps.push_back({"choose book 5102", [&] { return press(kCatalogue, "Catalogue/Clip/Grid/Book12"); }});
  steps.push_back({"its detail", [&] {
                     return LabelText(kCatalogue, "Detail/Name") ==
                            ui::GlobalStore().GetCsvString("ST_Item", "5102", "name");
                   }});
  steps.push_back({"settle the choice", settle(10)});
  steps.push_back({"screenshot the catalogue", [&] { return tools.Shoot("soul-catalogue"); }});
  steps.push_back({"close the catalogue", [&] { return press(kCatalogue, "CloseButton"); }});
  steps.push_back({"the catalogue closed", [&] { return !Shown(kCatalogue); }});
  steps.push_back({"settle before closing", settle(10)});
  steps.push_back({"close", [&] { return press(kPanel, "CloseButton"); }});
  steps.push_back({"closed", [&] { return !Shown(kPanel); }});
  // The list is moved into the player, so steps must not be used after this line.
  Player player(std::move(steps));

  run.timeoutSeconds = 120;
  // The capture has to exist before Run starts in order to hold what is logged during it;
  // ExpectRoadFinished receives it afterwards.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  // Besides the panels, the list names the beast and skill cells, which the steps reach only as
  // parts of a panel.
  ExpectRoadFinished(
      status, player, log, tools,
      {kPanel, kBook, kCompound, kCatalogue, "OneWuHunBeast", "OneSoulSkillCell", "PanelItemUseConfirm"});
}

}  // namespace
