// From login to the challenge tiers against the local stack: the city's challenge entry, the hub's tier card, the
// tiers opening on the first, a reached tier picked (its picture, drops and tries), a locked one refused, the
// difficulty pop-up with the rows the account's packed progress (values "11") makes cleared, next or locked, and a
// row entering the line-up; a cleared row's sweep and its result.
#include "game/campaign/ModeRules.h"
#include "game/protocol/PvpProtocol.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

constexpr std::string_view kTiers = "PanelChallengeTiers", kLevels = "PopupChallengeLevels";
// 1800 frames, handed to the player along with the steps in both roads.
constexpr int kFramesPerStep = 30 * 60;

class ChallengeTiersRoadTest : public RoadFixture {
 protected:
  // Level 30: tiers 1-3 reached (18, 25, 30), tier 4 (35) not; tier 1 cleared twice, one try used today.
  void Arrange(devstack::LocalStackOptions& options) override {
    // Level 30 is exactly what tier 3 asks, so the boundary is tested as well. The one try used
    // today is why the labels below must read "2/3", and the progress of 2 is why the first two
    // difficulties are cleared and the third is next.
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"LV":30,"vip":0,"gmoney":500,"values":{"12":200,"11":2},"buyToday":{"13":1},"guideStep":99})");
  }
  std::string ShotsFolder() const override { return "challenge"; }
};

// A row's look as drawn: the lock, the sweep button and the next marker.
game::campaign::ChallengeLevelLook RowLook(int index) {
  game::campaign::ChallengeLevelLook look;
  // Rows are numbered from 0 in their object names, so index 2 is the third difficulty. The lookup
  // is done afresh on each call, which lets a waiting step call this before the rows exist.
  auto* row = Child(kLevels, "Rows/OneChallengeLevel" + std::to_string(index));
  if (!row) return look;
  // A child that is missing counts as not shown, so an expected false says nothing about whether
  // the object exists.
  auto shown = [row](std::string_view path) {
    auto* o = row->FindChild(path);
    return o && o->activeSelf();
  };
  look.locked = shown("Lock");
  look.sweepable = shown("SweepButton");
  look.next = shown("Next");
  return look;
}

// The whole road is first written down as named steps and then played. A step is called until it
// returns true: waits return their condition, while the checking steps note a problem and return
// true anyway, so one wrong label does not hide the later findings.
TEST_F(ChallengeTiersRoadTest, ATierItsDifficultiesAndTheLineupFromTheCity) {
  RoadRun run;
  run.timeoutSeconds = 120;
  RoadTools tools(run, shots_);
  // The steps keep references to these helpers and to tools, so all of them must be declared
  // before the player and live until the run is over.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  std::vector<Step> steps;
  steps.push_back(
      {"main scene", OnStack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back({"press the challenge entry", [&] { return tools.PressAt("MainCityPanel", "Challenge"); }});
  steps.push_back({"the hub", [] { return Shown("PanelChallengeHub"); }});
  steps.push_back({"the hub settles", settle(20)});
  // One of three tries is used, so two are left and the tier card must show its dot.
  steps.push_back({"the tier card's dot", [&] {
                     auto* dot = Child("PanelChallengeHub", "Cards/OneChallengeEntry0/RedDot");
                     check(dot && dot->activeSelf(), "no red dot with tries left");
                     // The ship card asks for its dot every frame: at level 30 with every step left it shows.
                     auto* ship = Child("PanelChallengeHub", "Cards/OneChallengeEntry2/RedDot");
                     check(ship && ship->activeSelf(), "no ship dot with steps left");
                     return true;
                   }});
  steps.push_back(
      {"press the tier card", [&] { return tools.PressAt("PanelChallengeHub", "Cards/OneChallengeEntry0"); }});
  steps.push_back({"the tiers", [] { return Shown(kTiers); }});
  steps.push_back({"the tiers settle", settle(20)});
  // The first tier's checkbox starts ticked and says so: the tiers open on it, its look and tries drawn.
  steps.push_back({"the first tier chosen", [&] {
                     auto* chosen = Child(kTiers, "Tiers/Tier1/Selected");
                     check(chosen && chosen->activeSelf(), "tier 1 not drawn chosen");
                     check(LabelText(kTiers, "Challenge/Tries/Value") == "2/3",
                           "tries on opening " + LabelText(kTiers, "Challenge/Tries/Value"));
                     return true;
                   }});
  // The covers follow the level: tier 4 needs 35 and stays covered, while tier 3 needs 30 and the
  // account has just that. Cover3 must exist and be hidden; a missing object fails the check.
  steps.push_back({"the locks", [&] {
                     auto* cover4 = Child(kTiers, "Cover4");
                     check(cover4 && cover4->activeSelf(), "tier 4 not covered");
                     auto* cover3 = Child(kTiers, "Cover3");
                     check(cover3 && !cover3->activeSelf(), "tier 3 covered at its level");
                     return true;
                   }});
  // Tier 1 is already ticked, so this press also shows that choosing the chosen tier again does
  // not untick it.
  steps.push_back({"press tier 1", [&] { return tools.PressAt(kTiers, "Tiers/Tier1"); }});
  steps.push_back({"tier 1 shown", settle(10)});
  steps.push_back({"its drops and tries", [&] {
                     auto* drops = Child(kTiers, "Drops");
                     check(drops && drops->children().size() == 3, "not three drops");
                     check(LabelText(kTiers, "Challenge/Tries/Value") == "2/3",
                           "tries " + LabelText(kTiers, "Challenge/Tries/Value"));
                     auto* selected = Child(kTiers, "Tiers/Tier1/Selected");
                     check(selected && selected->activeSelf(), "tier 1 not marked");
                     return true;
                   }});
  steps.push_back({"press the locked tier 4", [&] { return tools.PressAt(kTiers, "Tiers/Tier4"); }});
  steps.push_back({"refused", settle(10)});
  steps.push_back({"tier 1 still chosen", [&] {
                     auto* one = Child(kTiers, "Tiers/Tier1/Selected");
                     auto* four = Child(kTiers, "Tiers/Tier4/Selected");
                     // Both sides are needed: tier 1 keeps its mark and tier 4 gets none, so
                     // neither a moved nor a doubled selection passes.
                     check(one && one->activeSelf() && four && !four->activeSelf(), "selection moved");
                     return true;
                   }});
  steps.push_back({"screenshot the tiers", [&] { return tools.Shoot("challenge-tiers"); }});
  steps.push_back({"press challenge", [&] { return tools.PressAt(kTiers, "Challenge/ChallengeButton"); }});
  // The pop-up may be shown before its rows are there, so the step waits for all six; the row
  // checks that follow read indexes 0 to 5.
  steps.push_back({"the difficulties", [] {
                     auto* rows = Child(kLevels, "Rows");
                     return Shown(kLevels) && rows && rows->children().size() == 6;
                   }});
  steps.push_back({"the difficulties settle", settle(20)});
  steps.push_back({"rows by the packed progress", [&] {
                     // With a progress of 2, rows 0 and 1 are cleared and can be swept, row 2 is
                     // the next one to fight, and rows 3 to 5 are locked. Each row has exactly one
                     // of the three marks.
                     struct Want {
                       bool locked, sweepable, next;
                     } want[] = {{false, true, false}, {false, true, false}, {false, false, true},
                                 {true, false, false}, {true, false, false}, {true, false, false}};
                     for (int i = 0; i < 6; ++i) {
                       const auto look = RowLook(i);
                       check(look.locked == want[i].locked && look.sweepable == want[i].sweepable &&
                                 look.next == want[i].next,
                             "row " + std::to_string(i));
                     }
                     return true;
                   }});
  steps.push_back({"screenshot the difficulties", [&] { return tools.Shoot("challenge-difficulties"); }});
  // Presses the row itself, which enters the line-up. The sweep road presses the button inside a
  // row instead.
  steps.push_back({"press the next difficulty", [&] { return tools.PressAt(kLevels, "Rows/OneChallengeLevel2"); }});
  steps.push_back({"the line-up", [] { return Shown("PanelFormation") && !Shown(kLevels); }});
  steps.push_back({"the fight it prepares", [&] {
                     auto& g = app::QoMain::gGlobal();
                     check(g.GetInt(game::protocol::pvp::pendingTeamBattleType, 0) == 1, "battle type");
                     check(g.GetInt("challengeLevelId", 0) == 12, "level id");
                     // The expected tier mode is 0, so the fallback is -1: a key that was never
                     // written then fails instead of passing as the right value. The two checks
                     // above can fall back to 0 because they expect 1 and 12.
                     check(g.GetInt("challengeTierMode", -1) == 0, "tier mode");
                     return true;
                   }});
  Player road(std::move(steps), kFramesPerStep);
  // EXPECT rather than ASSERT, so after a failed run the lines below still report the step it
  // stopped at and every problem noted on the way.
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

// A cleared difficulty's sweep: the server's result opens the close-only result pop-up over the tiers, its tap
// closes it, and the difficulty pop-up goes with the sweep.
TEST_F(ChallengeTiersRoadTest, ASweepFromTheDifficultiesShowsItsResult) {
  RoadRun run;
  run.timeoutSeconds = 120;
  RoadTools tools(run, shots_);
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // A local constant, so the lambdas that pass it on have to capture it, unlike kTiers and kLevels
  // at namespace scope.
  constexpr std::string_view kResult = game::protocol::pvp::PanelChallengeResult;
  std::vector<Step> steps;
  steps.push_back(
      {"main scene", OnStack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back({"press the challenge entry", [&] { return tools.PressAt("MainCityPanel", "Challenge"); }});
  steps.push_back({"the hub", OnStack([] { return Shown("PanelChallengeHub"); })});
  steps.push_back({"the hub settles", settle(20)});
  steps.push_back(
      {"press the tier card", [&] { return tools.PressAt("PanelChallengeHub", "Cards/OneChallengeEntry0"); }});
  steps.push_back({"the tiers", OnStack([] { return Shown(kTiers); })});
  steps.push_back({"the tiers settle", settle(20)});
  steps.push_back({"press tier 1", [&] { return tools.PressAt(kTiers, "Tiers/Tier1"); }});
  steps.push_back({"tier 1 shown", settle(10)});
  steps.push_back({"press challenge", [&] { return tools.PressAt(kTiers, "Challenge/ChallengeButton"); }});
  // Waits for the sweep button of row 0, not just for the pop-up, because that button is what gets
  // pressed next. It appears since the account has cleared the first difficulty.
  steps.push_back({"the difficulties", OnStack([] { return Shown(kLevels) && RowLook(0).sweepable; })});
  steps.push_back({"the difficulties settle", settle(20)});
  steps.push_back({"sweep the first difficulty",
                   [&] { return tools.PressAt(kLevels, "Rows/OneChallengeLevel0/SweepButton/Button"); }});
  // Both conditions belong to one step: the result must be up and the difficulty pop-up gone at
  // the same time.
  steps.push_back({"the sweep's result", OnStack([kResult] { return Shown(kResult) && !Shown(kLevels); })});
  steps.push_back({"the result settles", settle(30)});
  // A sweep repeats a won clear: the whole score, three letters.
  steps.push_back({"the sweep's score", [&] {
                     // The share is compared exactly, while the score needs only to differ from
                     // "0", so the road does not depend on the scoring numbers.
                     tools.Check(LabelText(kResult, "Percent") == "100%", "share " + LabelText(kResult, "Percent"));
                     tools.Check(LabelText(kResult, "Score/Value") != "0", "score 0");
                     return true;
                   }});
  steps.push_back({"screenshot the sweep's result", [&] { return tools.Shoot("challenge-sweep"); }});
  // The panel is looked up when the step runs, as it does not exist yet while the steps are being
  // listed. The press goes to the panel's own object, since the pop-up has no other action than
  // closing.
  steps.push_back({"tap the result", [&] { return tools.PressObjectAt(PanelObject(kResult), std::string(kResult)); }});
  steps.push_back({"the tiers again", [kResult] { return !Shown(kResult) && Shown(kTiers); }});
  Player road(std::move(steps), kFramesPerStep);
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
