// From login through the arena's side panels and the ranked season against the local stack, headless and
// in-process: the day's score rewards and a best-rank reward are claimed into the world, the records and the rules
// open, the declaration is stored, and a ranked fight starts in the battle scene and moves the world's points.

#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "devstack/PvpCommands.h"
#include "devstack/RankedSeason.h"
#include "engine/ui/Input.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace roadtest;

constexpr std::string_view kArena = "PanelArena", kScore = "PanelArenaScoreReward", kRank = "PanelArenaRankReward",
                           kRecords = "ListBuilderTwoGrids", kDeclaration = "PanelArenaDeclarationEdit",
                           kRules = "PopupArenaRules", kRanked = "PanelRankedSeason", kLogs = "PanelRankedHistory",
                           kCard = "PopupInfoCard", kScene = "PanelBattle";
// 7200 frames for a single step, a tenth of the 72000 the whole run gets below.
constexpr int kFramesPerStep = 30 * 240;
// Unix seconds: 8:00 UTC, which is 16:00 in the game's UTC+8 day.
constexpr int64_t kStart = 1'800'000'000;

// Prepares the account the road needs and reads the results back from the stack's world, so that
// the steps can compare what a panel shows with what the server stored. No step here moves the
// clock, so the whole road stays on the day written into the account.
class ArenaRewardsRoadTest : public RoadFixture {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    options.clock = clock_;
    // A player who has fought today (score 5) and once reached rank 25.
    const int64_t day = (kStart + 8 * 3600) / 86400;
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":25,"arenaDay":)" + std::to_string(day) +
                                                            R"(,"buyToday":{"19":5},"values":{"21":25}})");
  }
  std::string ShotsFolder() const override { return "pvp"; }

  // Gives -999 when the table is no map, the entry is absent or its value is no number. No step
  // expects that value, so missing data cannot pass for a real 0.
  static int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // Reads player 1's account anew at each call, so a step that repeats the call sees the server's
  // changes. The pointer leads into the local copy and must not leave this method.
  int AccountEntry(std::string_view map, std::string_view entry) {
    Value account = stack().world->Record(1, devstack::kind::Account).value();
    const Value* m = account.AsMap().Get(map);
    return m && m->IsMap() ? Int(*m, entry) : -999;
  }
  // Finds the row of uid 1 in the ladder, which belongs to the world's owner and not to the
  // player. A missing ladder, row or declaration gives an empty text, which differs from the text
  // the road waits for, so the wait simply goes on.
  std::string WorldDeclaration() {
    auto ladder = stack().world->Record(devstack::kWorldOwner, devstack::kArenaLadderKind);
    if (!ladder || !ladder.value().IsMap()) return {};
    for (const Value& row : ladder.value().AsMap().Get("rows")->AsList())
      if (Int(row, "uid") == 1) {
        const Value* text = row.AsMap().Get("declaration");
        return text && text->IsString() ? text->AsString() : std::string();
      }
    return {};
  }

  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kStart));
};

// A missing grid counts as 0 children, so a step can ask for its rows before the panel exists and
// just gets a false answer.
size_t Children(std::string_view panel, std::string_view path) {
  auto* grid = Child(panel, path);
  return grid ? grid->children().size() : 0;
}

TEST_F(ArenaRewardsRoadTest, RewardsRecordsDeclarationAndARankedFightReachTheWorld) {
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Filled by steps while the road runs. The lambdas hold these by reference, so they must stay
  // alive until the run has ended.
  int coinsBefore = 0;
  int pointsBefore = 0;

  std::vector<Step> steps;
  // Adds the steps from login to the city first; each press below relies on the city being on
  // screen.
  ReachMainScreen(steps, tools);
  steps.push_back({"press the arena entry", [&] { return tools.PressAt("MainCityPanel", "Arena"); }});
  steps.push_back({"the arena's rows", OnStack([&] { return Shown(kArena) && Children(kArena, "Rows/Grid") >= 10; })});
  steps.push_back({"the arena settles", settle(30)});
  // The day's score: thresholds 2 and 4 reached.
  steps.push_back({"open the score rewards", [&] { return tools.PressAt(kArena, "ScoreRewardsButton"); }});
  // The exact count matters: it tells that the list is complete before anything is read or
  // pressed, where the arena's own rows need only a minimum.
  steps.push_back({"the score rows", [&] { return Shown(kScore) && Children(kScore, "Rows/Grid") == 11; }});
  steps.push_back({"the score rows settle", settle(20)});
  steps.push_back({"screenshot the score rewards", [&] {
                     check(LabelText(kScore, "Score") == "5", "score shown " + LabelText(kScore, "Score"));
                     // The coins must be read before the claim, as this is the base for the later
                     // difference.
                     coinsBefore = Int(stack().world->Record(1, devstack::kind::Account).value(), "money");
                     return tools.Shoot("arena-score-rewards");
                   }});
  steps.push_back({"claim them", [&] { return tools.PressAt(kScore, "ClaimButton"); }});
  // The claimed thresholds are kept as bits: the first two, 1 and 2, make 3. One press of the
  // button claims both, and a third bit would mean that a threshold above the score of 5 was paid.
  steps.push_back({"both claimed in the world", OnStack([&] { return AccountEntry("buyToday", "25") == 3; })});
  steps.push_back({"the coins paid", [&] {
                     const int coins = Int(stack().world->Record(1, devstack::kind::Account).value(), "money");
                     // 3000 is the sum of both rewards. The coins are compared once and not waited
                     // for, which relies on the payment being in the world as soon as the claimed
                     // bits are.
                     check(coins == coinsBefore + 3000,
                           "coins " + std::to_string(coinsBefore) + " -> " + std::to_string(coins));
                     return true;
                   }});
  steps.push_back({"the reward popup", OnStack([] { return Shown("PanelGetItems"); })});
  steps.push_back({"the popup settles", settle(20)});
  // Closed by a direct call instead of a press, so the road does not depend on the popup's own
  // button. The score panel beneath stays open for the next step.
  steps.push_back({"close the reward popup", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetItems", false);
                     return true;
                   }});
  steps.push_back({"close the score rewards", [&] { return tools.PressAt(kScore, "CloseButton"); }});
  // Best rank 25: the thresholds from 30 on are reached.
  steps.push_back({"open the rank rewards", [&] { return tools.PressAt(kArena, "RankRewardsButton"); }});
  // Twenty rows, and the mask checked after the claim has a bit for the last of them.
  steps.push_back({"the rank rows", [&] { return Shown(kRank) && Children(kRank, "Rows/Grid") == 20; }});
  steps.push_back({"the rank rows settle", settle(20)});
  steps.push_back({"screenshot the rank rewards", [&] { return tools.Shoot("arena-rank-rewards"); }});
  // The row's name holds 100000 minus the threshold, padded to six digits: 100000 - 3000 = 097000.
  // A smaller rank is a better one, so the best rank 25 satisfies the threshold of 3000.
  steps.push_back(
      {"claim the reward of rank 3000", [&] { return tools.PressAt(kRank, "Rows/Grid/OneJingJiChangReward097000"); }});
  // Bit 19 alone, 524288, belongs to the twentieth row. Comparing the whole value also proves that
  // the other reached thresholds were left unclaimed, unlike the score panel, where one press
  // takes all that are reached.
  steps.push_back({"claimed in the world", OnStack([&] { return AccountEntry("values", "22") == (1 << 19); })});
  // The mark's object can exist while it is inactive, so finding it is not enough; it has to be
  // active.
  steps.push_back({"its claimed mark", OnStack([&] {
                     auto* mark = Child(kRank, "Rows/Grid/OneJingJiChangReward097000/Claimed");
                     return mark && mark->activeSelf();
                   })});
  steps.push_back({"close the reward popup again", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetItems", false);
                     return true;
                   }});
  steps.push_back({"close the rank rewards", [&] { return tools.PressAt(kRank, "CloseButton"); }});
  steps.push_back({"open the records", [&] { return tools.PressAt(kArena, "HistoryButton"); }});
  steps.push_back({"the records' list", OnStack([] { return Shown(kRecords); })});
  steps.push_back({"close the records", [&] { return tools.PressAt(kRecords, "CloseButton"); }});
  steps.push_back({"open the rules", [&] { return tools.PressAt(kArena, "HelpButton"); }});
  steps.push_back({"the rules", [] { return Shown(kRules); }});
  steps.push_back({"close the rules", [&] { return tools.PressAt(kRules, "CloseButton"); }});
  steps.push_back({"open the declaration", [&] { return tools.PressAt(kArena, "DeclarationButton"); }});
  steps.push_back({"the declaration dialog", [] { return Shown(kDeclaration); }});
  // The text is set straight on the input component, without key presses. It mixes the characters
  // of colour tags and of JSON, which the next check expects to be replaced. When the component is
  // missing, the problem is recorded and the road goes on.
  steps.push_back({"type a declaration", [&] {
                     auto* input = Child(kDeclaration, "Input");
                     auto* field = input ? input->GetComponent<engine::ui::UIInput>() : nullptr;
                     check(field != nullptr, "no declaration input");
                     if (field) field->SetText("Come, [red]all{of}you: \"now\"");
                     return true;
                   }});
  steps.push_back({"confirm it", [&] { return tools.PressAt(kDeclaration, "ConfirmButton"); }});
  // The comma and the colon become their full-width forms, square brackets and braces become
  // parentheses, and the blank after the comma stays. Both straight quotes turn into the same
  // opening mark, so the expected text must not be given a closing one.
  steps.push_back(
      {"stored cleaned in the world", OnStack([&] { return WorldDeclaration() == "Come， (red)all(of)you： “now“"; })});
  steps.push_back({"close the arena", [&] { return tools.PressAt(kArena, "CloseButton"); }});
  steps.push_back({"the city again", [] { return !Shown(kArena) && Shown("MainCityPanel"); }});
  // The ranked season: the top ten, a fight on the stack, the points and the logs.
  steps.push_back({"press the ranked entry", [&] { return tools.PressAt("MainCityPanel", "RankedSeason"); }});
  steps.push_back({"the ranked season's top ten",
                   OnStack([] { return Shown(kRanked) && Children(kRanked, "Top/View/Grid") == 10; })});
  steps.push_back({"the ranked panel settles", settle(30)});
  steps.push_back({"screenshot the ranked season", [&] {
                     // The starter account has no entry "80", and a missing entry would read as
                     // -999. The check for 0 therefore also shows that the season has created the
                     // entry by the time its panel is filled.
                     pointsBefore = AccountEntry("values", "80");
                     check(pointsBefore == 0, "points before " + std::to_string(pointsBefore));
                     check(!LabelText(kRanked, "SeasonEnd").empty(), "no season end");
                     return tools.Shoot("ranked-season");
                   }});
  // A top-ten row's card: the player's title and, from the stack, the line-up's heads.
  steps.push_back({"tap the first of the top ten", [&] {
                     auto* grid = Child(kRanked, "Top/View/Grid");
                     return grid && !grid->children().empty() &&
                            tools.PressObjectAt(grid->children().front(), "the first of the top ten");
                   }});
  // The card can be open before its line-up has arrived from the stack, so the step waits for at
  // least one head.
  steps.push_back({"the card with the line-up",
                   OnStack([] { return Shown(kCard) && Children(kCard, "LineupView/LineupBar/Lineup") > 0; })});
  steps.push_back({"the card settles", settle(20)});
  steps.push_back({"the card's title", [&] {
                     check(LabelText(kCard, "RankedView/TitleText") != "" &&
                               LabelText(kCard, "RankedView/TitleText") != "<none>",
                           "no title on the card");
                     check(LabelText(kCard, "Name") != "", "no name on the card");
                     return tools.Shoot("ranked-card");
                   }});
  steps.push_back({"close the card", [&] { return tools.PressAt(kCard, "CloseButton"); }});
  steps.push_back({"the card closed", [] { return !Shown(kCard); }});
  steps.push_back({"fight", [&] { return tools.PressAt(kRanked, "FightButton"); }});
  steps.push_back({"the ranked fight in the scene", OnStack([] { return Shown(kScene); })});
  // Lets the fight run for 200 frames so that the picture shows fighters in action and not the
  // moment the scene opens.
  steps.push_back({"the fight settles in", settle(200)});
  steps.push_back({"screenshot the ranked fight", [&] { return tools.Shoot("ranked-fight"); }});
  // The fight's end settled in the world, its result closed, and the season's panel with the points the world holds.
  steps.push_back({"the fight's result", OnStack([] {
                     return ObjectShown(kScene, "VictoryWindow/Hint") || ObjectShown(kScene, "DefeatWindow");
                   })});
  steps.push_back({"the result settles", settle(30)});
  steps.push_back({"the points and the logs in the world once it ended", [&] {
                     const int after = AccountEntry("values", "80");
                     // Starting from 0, a win brings 2 points and a defeat leaves the total at 0,
                     // so no other total may appear.
                     check(after == 2 || after == 0, "points after " + std::to_string(after));
                     auto logs = stack().world->Record(1, devstack::kRankedLogsKind);
                     const Value* list = logs && logs.value().IsMap() ? logs.value().AsMap().Get("Logs") : nullptr;
                     // Exactly one entry: none would mean the fight was not recorded, two that it
                     // was settled twice. The list points into the record held by logs, which
                     // therefore has to stay alive through the check.
                     check(list && list->IsList() && list->AsList().size() == 1, "no log of the fight");
                     return true;
                   }});
  // Each outcome has its own window with its own way out, so the visible one decides what is
  // pressed.
  steps.push_back({"close the result", [&] {
                     return ObjectShown(kScene, "VictoryWindow/Hint")
                                ? tools.PressAt(kScene, "VictoryWindow/Shade")
                                : tools.PressAt(kScene, "DefeatWindow/CloseResultStay");
                   }});
  // No step closed the season's panel before the fight, so its being shown says little by itself;
  // the scene must be gone as well.
  steps.push_back({"the season's panel again", OnStack([] { return !Shown(kScene) && Shown(kRanked); })});
  steps.push_back({"the panel settles again", settle(30)});
  steps.push_back({"the points the world holds", [&] {
                     const std::string want = std::to_string(AccountEntry("values", "80"));
                     // The number is searched for inside the label, so words around it do not
                     // matter.
                     check(LabelText(kRanked, "Own/Points").find(want) != std::string::npos,
                           "points shown " + LabelText(kRanked, "Own/Points") + " against the world's " + want);
                     return true;
                   }});
  steps.push_back({"open the logs", [&] { return tools.PressAt(kRanked, "LogsButton"); }});
  steps.push_back({"the logs", OnStack([] { return Shown(kLogs); })});
  steps.push_back({"the logs settle", settle(20)});
  steps.push_back({"the fight in the logs", [&] {
                     // The panel must list the same single fight that the world's log was found to
                     // hold.
                     check(Children(kLogs, "Rows/Grid") == 1,
                           "log rows " + std::to_string(Children(kLogs, "Rows/Grid")));
                     return true;
                   }});
  steps.push_back({"screenshot the logs", [&] { return tools.Shoot("ranked-logs"); }});
  steps.push_back({"close the logs", [&] { return tools.PressAt(kLogs, "CloseButton"); }});
  steps.push_back({"the logs closed", [] { return !Shown(kLogs); }});

  Player road(std::move(steps), kFramesPerStep);
  // The capture must exist before the run starts, or the first messages would be missed. The run
  // is an argument of the next call, so it has finished before the results are judged.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools,
                     {kArena, kScore, kRank, kRecords, kDeclaration, kRules, kRanked, kLogs, kCard});
}

}  // namespace
