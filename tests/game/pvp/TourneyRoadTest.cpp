// From login to the king's tournament against the local stack, headless and in-process: Friday's daily quest's go-to
// opens the entry in qualifying (its title, countdown and five stage rows), the qualifying row's line-up goes
// through the formation screen to the server's fight of battle type 7, which the world counts, and when the clock
// reaches the first round's set phase the open entry follows it: the seeded bracket arrives and the first round's
// row takes bets; once the later rounds and the final were fought the entry names the champion on its podium.
#include "app/QoMain.h"
#include "core/Clock.h"
#include "devstack/GameServer.h"
#include "devstack/PvpCommands.h"
#include "devstack/Tourney.h"
#include "devstack/TourneyBracket.h"
#include "engine/ui/Input.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "game/pvp/PvpPanels.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

constexpr std::string_view kEntry = "PanelKingTournamentEntry", kQuests = "PanelDailyQuest",
                           kFormation = "PanelFormation", kScene = "PanelBattle",
                           kSimpleResult = "PanelBattleResultSimple", kMatchResult = "PanelTourneyMatchResult",
                           kBetList = "PanelTourneyBet";
constexpr std::string_view kTourneyQuestRow = "DailyContent/DailyView/Rows/OneQuest09024/Button";
constexpr std::string_view kStageRows = "Overview/Rows/";
constexpr std::string_view kMatch1 = "RoundView/Rows/OneWanZheDaHuiGroup1";
// 7200 frames, a tenth of the 72000 that the whole run is given below.
constexpr int kFramesPerStep = 30 * 240;
// Monday 2027-01-04 10:00 of the game day (UTC+8): qualifying.
constexpr int64_t kMonday = 1'798'992'000;

class TourneyRoadTest : public RoadFixture {
 protected:
  // The starting money is tied to a later check: 500000 less a bet of 200000 must leave exactly
  // 300000, so change both together.
  void Arrange(devstack::LocalStackOptions& options) override {
    // The stack and the fixture share this one clock object, which is how a later SetUtcTicks
    // moves the world's time while it runs.
    options.clock = clock_;  // the world opens on Monday
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":25,"money":500000})");
  }
  std::string ShotsFolder() const override { return "pvp"; }
  // Gives -999 when the table is no map, the field is missing or it holds no number, a value that
  // none of the equality checks below expects.
  static int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // The player's entry of the world's qualifying (its group points; -1 while not entered).
  int WorldGroupPoints() {
    // The world may have no tournament record yet; that reads as -1, the same as a player who has
    // not entered, so the waiting step can poll from the start.
    auto record = stack().world->Record(devstack::kWorldOwner, devstack::kTourneyKind);
    if (!record || !record.value().IsMap()) return -1;
    // The entrant found is a pointer into this copy, so its points must be read before the copy
    // goes out of scope.
    Value copy = record.value().CloneDeep();
    const Value* me = devstack::tourney::Bracket::Entrant(copy, 1);
    return me ? Int(*me, devstack::tourney::kGroupPoints) : -1;
  }
  // Returns a deep copy, so callers hold one moment of the record while the world goes on. Without
  // a record it is an empty map, whose fields then read as missing.
  Value WorldRecord() {
    auto record = stack().world->Record(devstack::kWorldOwner, devstack::kTourneyKind);
    return record && record.value().IsMap() ? record.value().CloneDeep() : Value::MakeMap();
  }
  int WorldSettledRound() { return Int(WorldRecord(), devstack::tourney::kSettledRound); }
  // The player's bet: settled (1 won, 2 lost, 0 open) and the odds it was taken at.
  int WorldBetSettled() { return BetField(devstack::tourney::kSettled); }
  int WorldBetOdds() { return BetField(devstack::tourney::kOdds); }
  // Takes the first bet whose bettor is 1, the player's account id, which is enough because the
  // road places a single bet. Without a bet it gives -1.
  int BetField(std::string_view field) {
    // Held in a local so that the list walked below keeps its source for the whole loop.
    const Value record = WorldRecord();
    for (const Value& bet : devstack::tourney::ListOf(record, devstack::tourney::kBets))
      if (Int(bet, devstack::tourney::kBettor) == 1) return Int(bet, field);
    return -1;
  }
  // Set in the step that moves the clock to round 1's results and read two steps later, when the
  // payout is checked.
  int moneyBefore_ = 0;
  // Reads account 1 without a fallback, so it may be called only once the world holds that
  // account.
  int WorldMoney() {
    Value account = stack().world->Record(1, devstack::kind::Account).value();
    return Int(account, "money");
  }
  size_t WorldParticipants() {
    auto record = stack().world->Record(devstack::kWorldOwner, devstack::kTourneyKind);
    if (!record || !record.value().IsMap()) return 0;
    return devstack::tourney::ListOf(record.value(), devstack::tourney::kParticipantsField).size();
  }

  // Moves only when a step sets it, so phases change at chosen points however long the frames
  // take.
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kMonday + 10 * 3600));
};

std::string SpriteName(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
  return sprite ? sprite->spriteName() : "<none>";
}

// Stage 0 is qualifying and 1 to 4 are the rounds: StageRow(0) is
// "Overview/Rows/OneTourneyStage0".
std::string StageRow(int stage) {
  return std::string(kStageRows) + "OneTourneyStage" + std::to_string(stage);
}

// The body first only collects steps; nothing is played until run.Run at the end. Steps that wait
// return their condition. Steps that inspect report through check and return true, so one wrong
// text is recorded without holding up the rest of the road. The order matters throughout, as each
// phase builds on what the world recorded in the one before.
TEST_F(TourneyRoadTest, TheQuestOpensTheEntryQualifyingIsFoughtAndTheEntryFollowsThePhases) {
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };

  std::vector<Step> steps;
  // Puts the steps from login to the main screen in front, since the first press below needs
  // MainCityPanel.
  ReachMainScreen(steps, tools);
  // Friday 10:00 of the game day, still qualifying: the day's quests list the tournament's.
  steps.push_back({"Friday morning", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kMonday + 4 * 86400 + 10 * 3600));
                     // A request follows each move of the clock, so the server is addressed at the
                     // new time and not left at the old phase.
                     game::home::HomeServices::Instance().callNetwork("RequestTourneyLeave", {});
                     return true;
                   }});
  steps.push_back({"the day's records", settle(30)});
  steps.push_back({"press the quest entry", [&] { return tools.PressAt("MainCityPanel", "Quests"); }});
  steps.push_back({"the tournament's quest row", [&] { return ObjectShown(kQuests, kTourneyQuestRow); }});
  steps.push_back({"the rows settle", settle(20)});
  steps.push_back({"the quest goes to the tournament", [&] { return tools.PressAt(kQuests, kTourneyQuestRow); }});
  steps.push_back({"the entry shown", OnStack([] { return Shown(kEntry); })});
  // Row 4 is the last of the five, so its presence shows that the rows below can be inspected.
  steps.push_back({"its rows", OnStack([] { return Child(kEntry, StageRow(4)) != nullptr; })});
  steps.push_back({"the entry settles", settle(40)});
  steps.push_back({"the entry names qualifying", [&] {
                     // The title reads "qualifying in progress".
                     check(LabelText(kEntry, "Title") == "海选进行中", "title " + LabelText(kEntry, "Title"));
                     // Only the colour tag around the time is looked for here; the exact remaining
                     // time is checked later, in round 1.
                     check(ObjectShown(kEntry, "Countdown") &&
                               LabelText(kEntry, "Countdown").find("[FFAA00]") != std::string::npos,
                           "countdown " + LabelText(kEntry, "Countdown"));
                     // In qualifying only row 0 offers its action. Row 1 must not, and row 2
                     // carries the mark of a stage that is not open.
                     check(ObjectShown(kEntry, StageRow(0) + "/Action"), "the qualifying row offers no line-up");
                     check(!ObjectShown(kEntry, StageRow(1) + "/Action"), "round 1 is open in qualifying");
                     check(ObjectShown(kEntry, StageRow(2) + "/StateSprite"), "round 2 not marked as not open");
                     check(ObjectShown(kEntry, "NoChampion"), "a champion before any tournament");
                     return true;
                   }});
  steps.push_back({"screenshot the entry", [&] { return tools.Shoot("tourney-entry"); }});
  steps.push_back({"set the qualifying line-up", [&] { return tools.PressAt(kEntry, StageRow(0) + "/Action/Enter"); }});
  steps.push_back({"the formation screen with its fight", [&] {
                     // The screen alone is not enough: the fight button must be active and the
                     // pending battle type must be 7, the tournament's line-up fight, or the next
                     // press could start another kind of fight.
                     auto* fight = Child(kFormation, "FightButton");
                     return Shown(kFormation) && fight && fight->activeSelf() &&
                            app::QoMain::gGlobal().GetInt("pendingTeamBattleType", 0) == 7;
                   }});
  steps.push_back({"the formation settles", settle(20)});
  steps.push_back({"press fight", [&] { return tools.PressAt(kFormation, "FightButton"); }});
  steps.push_back({"the qualifying fight in the scene", OnStack([] { return Shown(kScene); })});
  // Starts at -1 while the player is not entered. The road accepts a win or a loss, so either
  // result has to bring at least one point for this wait to end.
  steps.push_back({"the world counts the fight", OnStack([&] { return WorldGroupPoints() >= 1; })});
  steps.push_back({"the fight settles in", settle(200)});
  steps.push_back({"screenshot the qualifying fight", [&] { return tools.Shoot("tourney-qualifying"); }});
  // A win ends in the simple result, a loss in the scene's defeat window.
  steps.push_back({"the fight plays to its result",
                   OnStack([] { return Shown(kSimpleResult) || ObjectShown(kScene, "DefeatWindow"); })});
  steps.push_back({"the result settles", settle(40)});
  steps.push_back({"screenshot the result", [&] { return tools.Shoot("tourney-qualifying-result"); }});
  steps.push_back({"close the result", [&] {
                     // The two endings close differently: the simple result is pressed as a whole
                     // panel, while the defeat window belongs to the scene and has its own close
                     // button.
                     if (Shown(kSimpleResult)) return tools.PressObjectAt(PanelObject(kSimpleResult), "the result");
                     return tools.PressAt(kScene, "DefeatWindow/CloseResultStay");
                   }});
  // Both conditions count, because the entry could be shown while the scene is still closing.
  steps.push_back({"the entry again", OnStack([] { return !Shown(kScene) && Shown(kEntry); })});
  steps.push_back({"the entry settles again", settle(30)});
  // Friday 20:05 of the game day: the first round's set phase.
  steps.push_back({"the first round's bets open", [&] {
                     // 20 hours and 300 seconds into Friday is 20:05.
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kMonday + 4 * 86400 + 20 * 3600 + 300));
                     game::home::HomeServices::Instance().callNetwork("RequestTourneyLeave", {});
                     return true;
                   }});
  // The world is awaited first and the client after it, so a stop here tells whether the seeding
  // or its delivery is at fault.
  steps.push_back({"the bracket seeded in the world", OnStack([&] { return WorldParticipants() == 16; })});
  steps.push_back({"the client has the participants", OnStack([&] {
                     // Asks the client's own store. An unset handler gives an empty Value, which
                     // is no map, so the step simply waits on.
                     auto& ask = game::home::HomeServices::Instance().askNetwork;
                     Value stored =
                         ask ? ask("GetTourneyObject", {Value(std::string("tourneyParticipants"))}) : Value();
                     return stored.IsMap() && stored.AsMap().size() == 16;
                   })});
  steps.push_back({"the entry follows the phase", settle(40)});
  steps.push_back({"round 1 takes bets", [&] {
                     // The title now reads "round of sixteen, bets open", and row 1's word says
                     // that bets are being taken.
                     check(LabelText(kEntry, "Title") == "十六强下注中", "title " + LabelText(kEntry, "Title"));
                     check(ObjectShown(kEntry, StageRow(1) + "/StateWord") &&
                               LabelText(kEntry, StageRow(1) + "/StateWord") == "下注中",
                           "round 1's word " + LabelText(kEntry, StageRow(1) + "/StateWord"));
                     check(ObjectShown(kEntry, StageRow(0) + "/StateSprite"), "qualifying not marked over");
                     // The time can be compared exactly because the clock stands still between
                     // steps: from 20:05, twenty minutes are left until the bets close at 20:25.
                     check(LabelText(kEntry, "Countdown") == "下注截止：[FFAA00]00:20:00[-]",
                           "countdown " + LabelText(kEntry, "Countdown"));
                     return true;
                   }});
  steps.push_back({"screenshot the entry in round 1", [&] { return tools.Shoot("tourney-round1"); }});
  // The bracket of round 1, a bet on match 1's west side by hit-testing, and its marker.
  steps.push_back({"open round 1", [&] { return tools.PressAt(kEntry, StageRow(1) + "/Action/Enter"); }});
  // Sixteen participants make eight matches, and all rows must exist before single ones are looked
  // up.
  steps.push_back({"the round's eight matches", [&] {
                     auto* rows = Child(kEntry, "RoundView/Rows");
                     return ObjectShown(kEntry, "RoundView") && rows && rows->children().size() == 8;
                   }});
  steps.push_back({"the bracket settles", settle(30)});
  steps.push_back({"the matches show both sides and their odds", [&] {
                     check(ObjectShown(kEntry, std::string(kMatch1) + "/WestBet"), "no bet button");
                     check(!LabelText(kEntry, std::string(kMatch1) + "/West/Name").empty(), "no west name");
                     // The odds depend on the seeded bracket, so the check asks only that they are
                     // not zero.
                     check(LabelText(kEntry, std::string(kMatch1) + "/West/MoneyOdds") != "0.00",
                           "west odds " + LabelText(kEntry, std::string(kMatch1) + "/West/MoneyOdds"));
                     return true;
                   }});
  steps.push_back({"screenshot the bracket", [&] { return tools.Shoot("tourney-bracket"); }});
  steps.push_back(
      {"bet on the west side", [&] { return tools.PressAt(kEntry, std::string(kMatch1) + "/WestBet/Button"); }});
  steps.push_back({"the bet popup", [&] { return ObjectShown(kEntry, "BetPopup"); }});
  steps.push_back({"enter 20 units", [&] {
                     // Without the input the step returns false and does not go on, since
                     // confirming would then stake the starting amount of 1 unit.
                     auto* field = Child(kEntry, "BetPopup/Amount");
                     auto* input = field ? field->GetComponent<engine::ui::UIInput>() : nullptr;
                     check(input && input->text() == "1", "the amount starts at 1");
                     if (input) input->SetText("20");
                     return input != nullptr;
                   }});
  steps.push_back({"screenshot the bet", [&] { return tools.Shoot("tourney-bet"); }});
  steps.push_back({"confirm the bet", [&] { return tools.PressAt(kEntry, "BetPopup/ConfirmButton"); }});
  // A unit is 10000, so 20 units take 200000 from the 500000 of the start. Waiting on the world's
  // account shows that the server took the bet, not just the popup.
  steps.push_back({"the bet in the world", OnStack([&] { return WorldMoney() == 300000; })});
  steps.push_back({"the popup goes and the marker shows", [&] {
                     return !ObjectShown(kEntry, "BetPopup") && ObjectShown(kEntry, std::string(kMatch1) + "/Stake");
                   }});
  steps.push_back({"the marker settles", settle(20)});
  steps.push_back({"the marker reads the stake", [&] {
                     // The label means 20 times ten thousand, the 200000 just staked.
                     check(LabelText(kEntry, std::string(kMatch1) + "/Stake/Amount") == "20万",
                           "stake " + LabelText(kEntry, std::string(kMatch1) + "/Stake/Amount"));
                     // With a bet placed, the match must no longer offer its west button.
                     check(!ObjectShown(kEntry, std::string(kMatch1) + "/WestBet"), "a second bet offered");
                     return true;
                   }});
  steps.push_back({"screenshot the marker", [&] { return tools.Shoot("tourney-bet-marker"); }});
  // 20:35, the first round fights: its matches are watched live.
  steps.push_back({"round 1 fights", [&] {
                     // 2100 seconds after 20:00 is 20:35, when the bets are closed.
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kMonday + 4 * 86400 + 20 * 3600 + 2100));
                     game::home::HomeServices::Instance().callNetwork("RequestTourneyLeave", {});
                     return true;
                   }});
  // The world has already settled the round while its matches are shown live; the bet is awaited
  // only after the next move of the clock.
  steps.push_back({"the round fought in the world", OnStack([&] { return WorldSettledRound() == 1; })});
  // The same button serves both ways of watching, and its face tells them apart: "zhibo" while the
  // round fights, "replayer" once the results are in.
  steps.push_back({"the live watch offered", [&] {
                     return ObjectShown(kEntry, std::string(kMatch1) + "/Watch") &&
                            SpriteName(kEntry, std::string(kMatch1) + "/Watch/Face") == "zhibo";
                   }});
  steps.push_back({"the rows settle in the fighting phase", settle(20)});
  steps.push_back({"screenshot the live watch", [&] { return tools.Shoot("tourney-live"); }});
  steps.push_back({"watch match 1 live", [&] { return tools.PressAt(kEntry, std::string(kMatch1) + "/Watch"); }});
  steps.push_back({"the match in the scene", OnStack([] { return Shown(kScene); })});
  steps.push_back({"the match settles in", settle(200)});
  steps.push_back({"screenshot the watched match", [&] { return tools.Shoot("tourney-live-fight"); }});
  // A live match leads straight back to the entry, while the replay further below stops at a match
  // result that has to be closed.
  steps.push_back({"the match ends back at the entry", OnStack([] { return !Shown(kScene) && Shown(kEntry); })});
  // 20:45, its results: the bet is paid once in the world, and the match is replayed.
  steps.push_back({"round 1's results", [&] {
                     // Must be read before the clock moves: once the results phase begins the
                     // payout may already be in the account, and the comparison would count it
                     // twice.
                     moneyBefore_ = WorldMoney();
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kMonday + 4 * 86400 + 20 * 3600 + 2700));
                     game::home::HomeServices::Instance().callNetwork("RequestTourneyLeave", {});
                     return true;
                   }});
  steps.push_back({"the bet settled in the world", OnStack([&] { return WorldBetSettled() != 0; })});
  steps.push_back({"the payout is the odds' share of the stake", [&] {
                     // Who wins is left to the fight, so both outcomes are covered. The odds are
                     // in hundredths: at 150, a stake of 200000 pays 200000 * 150 / 100 = 300000.
                     // A lost bet pays nothing, as the stake was taken when it was placed.
                     const bool won = WorldBetSettled() == 1;
                     check(WorldMoney() == moneyBefore_ + (won ? 200000 * WorldBetOdds() / 100 : 0),
                           "money " + std::to_string(WorldMoney()) + " after " + std::to_string(moneyBefore_));
                     return true;
                   }});
  steps.push_back({"the entry settles in the results", settle(30)});
  // The entry is back on its overview after the watched match, so the round has to be opened
  // again.
  steps.push_back({"open round 1 again", [&] { return tools.PressAt(kEntry, StageRow(1) + "/Action/Enter"); }});
  steps.push_back({"the replay offered", [&] {
                     return ObjectShown(kEntry, std::string(kMatch1) + "/Watch") &&
                            SpriteName(kEntry, std::string(kMatch1) + "/Watch/Face") == "replayer";
                   }});
  steps.push_back({"the rows settle in the results", settle(20)});
  steps.push_back({"the winner is marked", [&] {
                     // Comparing the two flags for inequality demands exactly one mark: it fails
                     // when neither side is marked and also when both are.
                     check(ObjectShown(kEntry, std::string(kMatch1) + "/West/Won") !=
                               ObjectShown(kEntry, std::string(kMatch1) + "/East/Won"),
                           "one winner mark");
                     return true;
                   }});
  steps.push_back({"replay match 1", [&] { return tools.PressAt(kEntry, std::string(kMatch1) + "/Watch"); }});
  steps.push_back({"the replay in the scene", OnStack([] { return Shown(kScene); })});
  steps.push_back({"the replay settles in", settle(200)});
  steps.push_back({"screenshot the replay", [&] { return tools.Shoot("tourney-replay"); }});
  steps.push_back({"the replay's result", OnStack([] { return Shown(kMatchResult); })});
  steps.push_back({"the result settles", settle(30)});
  steps.push_back({"screenshot the match result", [&] { return tools.Shoot("tourney-match-result"); }});
  steps.push_back({"close the match result", [&] { return tools.PressAt(kMatchResult, "CloseButton"); }});
  steps.push_back({"the entry after the replay", OnStack([] { return !Shown(kScene) && Shown(kEntry); })});
  steps.push_back({"the overview settles", settle(30)});
  // The lists: the own qualifying group from the stack, then the own bets with their outcome.
  steps.push_back(
      {"open the qualifying ranking", [&] { return tools.PressAt(kEntry, StageRow(0) + "/OverGroup/Bets"); }});
  // Asks for at least six rows, so the size of the group is not pinned down.
  steps.push_back({"the group's rows", OnStack([] {
                     auto* rows = Child(kBetList, "Rows");
                     return Shown(kBetList) && rows && rows->children().size() >= 6;
                   })});
  steps.push_back({"the list settles", settle(20)});
  steps.push_back({"screenshot the group", [&] { return tools.Shoot("tourney-group"); }});
  steps.push_back({"show the own bets", [&] { return tools.PressAt(kBetList, "MyBetsButton"); }});
  steps.push_back({"the own bet's row", [&] {
                     // Exactly one row, for the one bet placed. As the group filled at least six,
                     // this also shows that the list was rebuilt for the new view.
                     auto* rows = Child(kBetList, "Rows");
                     return rows && rows->children().size() == 1;
                   }});
  steps.push_back({"the bet row reads the world", [&] {
                     // The expected word, won or lost, comes from the world's own settled value,
                     // so the row is held against the server whichever side won.
                     const std::string outcome = LabelText(kBetList, "Rows/OneWanZheDaHuiRank000/L4");
                     check(outcome == (WorldBetSettled() == 1 ? "胜利" : "失败"), "outcome " + outcome);
                     // The stake again as 20 times ten thousand, here with the coin's name behind
                     // it.
                     check(LabelText(kBetList, "Rows/OneWanZheDaHuiRank000/L2") == "20万铜币",
                           "stake " + LabelText(kBetList, "Rows/OneWanZheDaHuiRank000/L2"));
                     return true;
                   }});
  steps.push_back({"screenshot the own bets", [&] { return tools.Shoot("tourney-my-bets"); }});
  steps.push_back({"close the list", [&] { return tools.PressAt(kBetList, "CloseButton"); }});
  // Saturday morning: the later rounds and the final were fought at their phases; the entry asked anew names the
  // champion and stands the first three on its podium.
  steps.push_back({"the tournament is over", [&] {
                     // One jump from Friday 20:45 to Saturday 10:00 passes all the remaining
                     // phases, so the world has to catch up on rounds 2 to 4 without the client
                     // stepping through them.
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kMonday + 5 * 86400 + 10 * 3600));
                     game::home::HomeServices::Instance().callNetwork("RequestTourneyState", {Value(255), Value(true)});
                     return true;
                   }});
  // Round 4 is the last one settled, and the winners read below depend on it.
  steps.push_back({"the final fought in the world", OnStack([&] { return WorldSettledRound() == 4; })});
  steps.push_back({"the champion on the entry", OnStack([] { return ObjectShown(kEntry, "Champion"); })});
  steps.push_back({"the podium settles", settle(40)});
  steps.push_back({"the champion and the podium are the world's first three", [&] {
                     // The copy stays in a local because winners refers to a list taken from it.
                     const Value record = WorldRecord();
                     const auto& winners = devstack::tourney::ListOf(record, devstack::tourney::kWinners);
                     check(winners.size() == 3, "winners " + std::to_string(winners.size()));
                     // A failed check does not end the step, so the guard keeps winners[0] from
                     // being read on an empty list. The name goes through EscapeTags before the
                     // comparison, as the label holds the escaped form.
                     if (!winners.empty())
                       check(LabelText(kEntry, "Champion/Name") ==
                                 game::pvp::EscapeTags(winners[0].AsMap().Get("nickName")->AsString()),
                             "champion " + LabelText(kEntry, "Champion/Name"));
                     auto* podium = Child(kEntry, "Overview/Podium");
                     // Counts only active figures, so one that exists but is hidden does not pass
                     // for a winner. A missing podium leaves 0 and fails the check.
                     size_t shown = 0;
                     if (podium)
                       for (auto* figure : podium->children()) shown += figure->activeSelf();
                     check(shown == 3, "podium figures " + std::to_string(shown));
                     return true;
                   }});
  steps.push_back({"screenshot the champion", [&] { return tools.Shoot("tourney-champion"); }});

  // Takes over the whole list of steps; steps must not be used after this.
  Player road(std::move(steps), kFramesPerStep);
  // Opened before the run so that it holds the log of the whole road, which the final check
  // receives; the lines are not passed on to the output.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  // The road is played here, while the arguments are evaluated. The steps refer to run, tools,
  // check and settle by reference, so it has to happen before this scope ends.
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kEntry, kMatchResult, kBetList});
}

}  // namespace
