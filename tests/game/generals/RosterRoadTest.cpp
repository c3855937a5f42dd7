// From login to the roster against the local stack, headless and in-process: the bottom menu's generals entry
// pressed where it stands opens the list of the catalogue with owned and recruitable cells; a recruit pressed on its
// cell (1511) shows the obtained showcase, which closes once its skill played; the world after.
#include <string>
#include <vector>

#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;

constexpr std::string_view kList = "PanelPartnerList", kShow = "PanelGeneralObtained";

class RosterRoadTest : public GeneralsRoadFixture {
 protected:
  // Sets up one general in each state: 1001 is owned, and 1002 is not but has fragments, stored as
  // an item under the general's own id. The count of 30 matters, since the showcase step expects 0
  // left after the recruit.
  void Arrange(devstack::LocalStackOptions& options) override {
    // The 77 comes back as the header's diamonds, and the level 20 is given again to
    // OpenFromBottomMenu in the test, so change them together.
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20,"money":12345,"gmoney":77})");
    options.starter.records.emplace_back(devstack::kind::Partner, devstack::NewGeneralRecord(1001));
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(1002)}, {"count", Value(30)}}));
  }
};

// Finds a general's cell by the name it displays, since nothing else read here ties a cell to an
// id. Null while the grid or the cell is missing, so steps can wait on it. Hidden cells and
// children of other names are passed over.
engine::GameObject* CellOf(std::string_view grid, int32_t id) {
  auto* g = Child(kList, grid);
  if (!g) return nullptr;
  for (auto* cell : g->children())
    if (cell->name().rfind("OneMainPartner", 0) == 0) {
      if (auto* name = cell->FindChild("Name"); name && cell->activeSelf()) {
        // The match is by containment and the first hit wins: the id needs a row with a name in
        // ST_Char, and a name that is part of another general's could pick the wrong cell.
        const std::string want = app::QoMain::gGlobal().GetCsvString("ST_Char", std::to_string(id), "name");
        if (auto* l = name->GetComponent<engine::ui::UILabel>(); l && l->text().find(want) != std::string::npos)
          return cell;  // an owned general's name comes in its grade's colour
      }
    }
  return nullptr;
}

TEST_F(RosterRoadTest, TheBottomMenuOpensTheRosterAndARecruitShowsItsShowcase) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };

  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Generals", kList, 20);
  // Waits for both cells, as the two grids need not be filled at the same moment and the later
  // steps press one of them.
  steps.push_back({"the owned and the recruitable cell", [&] {
                     return CellOf("Scroll/Owned", 1001) != nullptr && CellOf("Scroll/NotOwned", 1002) != nullptr;
                   }});
  steps.push_back(
      {"the header and the recruit state", [&] {
         check(LabelText(kList, "Header/Diamonds") == "77", "diamonds " + LabelText(kList, "Header/Diamonds"));
         // Neither number is set in Arrange, so a change to the stack's starting stamina or to the
         // level can show up here.
         check(LabelText(kList, "Header/Stamina") == "60/98", "stamina " + LabelText(kList, "Header/Stamina"));
         auto* cell = CellOf("Scroll/NotOwned", 1002);
         auto* recruit = cell ? cell->FindChild("Recruit") : nullptr;
         check(recruit && recruit->activeSelf(), "the recruitable cell shows no recruit block");
         return true;
       }});
  steps.push_back({"screenshot the roster", [&] { return tools.Shoot("roster"); }});
  steps.push_back({"press the recruitable cell", [&] {
                     // The cell is looked up at the moment of the press and not kept from an
                     // earlier step, so no pointer goes stale if the list is rebuilt.
                     PressObject(*run.screen, *run.ui, CellOf("Scroll/NotOwned", 1002), "recruit cell", tools.problems);
                     return true;
                   }});
  // The world is checked before the showcase, so a recruit the stack did not carry out stops at
  // this step and one that is merely not displayed stops at the next.
  steps.push_back({"recruited in the world", [&] { return WorldHas(1002); }});
  steps.push_back({"the showcase", [&] { return Shown(kShow); }});
  // The panel can be shown before its model is there, so this waits until the holder has a child.
  steps.push_back({"its model", [&] {
                     auto* holder = Child(kShow, "Stage/Holder");
                     return holder && !holder->children().empty();
                   }});
  // The close button appears late, and activeInHierarchy also requires its parents to be active.
  // Pressing close further down depends on this wait.
  steps.push_back({"closable once the skill started", [&] {
                     auto* close = Child(kShow, "CloseButton");
                     return close && close->activeInHierarchy();
                   }});
  steps.push_back({"the showcase settles", settle(20)});
  steps.push_back({"the showcase shows the record", [&] {
                     // An exact comparison, unlike the one in CellOf: the showcase gives the plain
                     // name without a colour code.
                     check(LabelText(kShow, "Name") == app::QoMain::gGlobal().GetCsvString("ST_Char", "1002", "name"),
                           "name " + LabelText(kShow, "Name"));
                     check(WorldItem(1002) == 0, "fragments left " + std::to_string(WorldItem(1002)));
                     auto* mark = Child(kShow, "NewMark");
                     check(mark && mark->activeInHierarchy(), "a recruit carries no new mark");
                     return true;
                   }});
  steps.push_back({"screenshot the showcase", [&] { return tools.Shoot("showcase-obtained"); }});
  steps.push_back({"press share", [&] { return tools.PressAt(kShow, "ShareButton"); }});
  steps.push_back({"the share panel", [&] { return Shown("SharePanel"); }});
  steps.push_back({"close the share panel", [&] { return tools.PressAt("SharePanel", "CloseButton"); }});
  // The share panel must be gone before the showcase's own close button is pressed, or the press
  // could land on the panel above it.
  steps.push_back({"the share panel closed", [&] { return !Shown("SharePanel"); }});
  steps.push_back({"press close", [&] { return tools.PressAt(kShow, "CloseButton"); }});
  steps.push_back({"closed", [&] { return !Shown(kShow); }});
  // The cell has to turn up in the other grid, which shows that the open roster followed the
  // recruit without being opened again.
  steps.push_back({"the recruit now owned on the roster", [&] { return CellOf("Scroll/Owned", 1002) != nullptr; }});
  steps.push_back({"close the roster", [&] { return tools.PressAt(kList, "CloseButton"); }});
  steps.push_back({"roster closed", [&] { return !Shown(kList); }});
  Player player(std::move(steps));

  run.timeoutSeconds = 120;
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  // The run's status and the player's state are checked apart, and the step reached tells where a
  // stalled road stopped. Problems gathered on the way are reported only now, each as its own
  // failure.
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
  for (const auto& file : tools.saved) std::cout << "screenshot " << file << "\n";
  // Only error lines that name one of the two panels fail the test; errors from elsewhere in the
  // client do not count here.
  for (const auto& line : log.Lines())
    if (line.level == core::LogLevel::Error &&
        (line.text.find(kList) != std::string::npos || line.text.find(kShow) != std::string::npos))
      ADD_FAILURE() << line.text;
}

}  // namespace
