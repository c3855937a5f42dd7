// From login to the arena against the local stack, headless and in-process: the city's entry opens the ladder with
// the world's ranks, a challenge goes through the formation screen to the server's fight in the battle scene, its
// result shows both teams, and the arena opens again with the ranks the world now holds.
#include <cstdio>

#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "devstack/GameServer.h"
#include "devstack/PvpCommands.h"
#include "game/rules/CommandIds.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

// The same panel names serve both tests of this file, so a renamed panel is changed in one place.
constexpr std::string_view kArena = "PanelArena", kFormation = "PanelFormation", kScene = "PanelBattle",
                           kResult = "PanelPvpResult";
constexpr std::string_view kElection = "PanelKingElection";
constexpr int kFramesPerStep = 30 * 240;
// 32 hours after the start, which is a Friday at 16:00 in UTC+8. The election steps add seconds of
// the day to this value.
constexpr int64_t kSunday = 1800115200;  // Sunday 0:00 of the game day (UTC+8) after the road's start

// Gives both tests a world whose clock they can set, and reads ranks, votes and daily counters
// straight from the stack's records. The panels are measured against those records instead of
// fixed numbers wherever the outcome of a fight is open.
class ArenaRoadTest : public RoadFixture {
 protected:
  // The account gets no arena counters, so the day starts with all five challenges, which the
  // first test reads as "5/5". The options share the clock with the fixture, and that is how a
  // later step can move the server's time.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.clock = clock_;
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":25})");  // old enough to vote for a king
  }
  // The votes of a candidate in the world's election.
  int WorldVotes(int rank) {
    auto election = stack().world->Record(devstack::kWorldOwner, "KingElection");
    if (!election || !election.value().IsMap()) return -1;
    for (const Value& c : election.value().AsMap().Get("candidates")->AsList())
      if (Int(c, "rank") == rank) return Int(c, "votes");
    return -1;
  }
  std::string ShotsFolder() const override { return "pvp"; }

  // The value -999 stands for a missing or unreadable entry and matches none of the numbers the
  // steps ask for.
  static int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // The player's rank in the world's ladder (-1 when not on it).
  int WorldRank() {
    auto ladder = stack().world->Record(devstack::kWorldOwner, devstack::kArenaLadderKind);
    if (!ladder || !ladder.value().IsMap()) return -1;
    const Value* rows = ladder.value().AsMap().Get("rows");
    if (rows && rows->IsList())
      for (const Value& row : rows->AsList())
        if (Int(row, "uid") == 1) return Int(row, "rank");
    return -1;
  }
  // Reads one of the day's counters from player 1's account. Entry "17" counts down: it holds the
  // challenges left, 4 after the first one.
  int WorldDaily(std::string_view entry) {
    Value account = stack().world->Record(1, devstack::kind::Account).value();
    const Value* m = account.AsMap().Get("buyToday");
    return m && m->IsMap() ? Int(*m, entry) : -999;
  }

  // Created together with the fixture, so it is there when Arrange hands it on.
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(1'800'000'000));
};

// Returns 0 while the panel or its grid is missing, so the waits can call it from the first frame
// on.
size_t Rows() {
  auto* grid = Child(kArena, "Rows/Grid");
  return grid ? grid->children().size() : 0;
}
// Rows are named by 30000 minus the rank with five digits: rank 1 is 29999 and rank 25 is 29975,
// so a better rank has the larger number. The finished path has 33 characters and fits the buffer;
// a longer prefix would be cut off by snprintf and the row would not be found.
std::string RowPath(int rank) {
  char name[40];
  std::snprintf(name, sizeof name, "Rows/Grid/OneJingJiChangRank%05d", 30000 - rank);
  return name;
}

TEST_F(ArenaRoadTest, AChallengeIsFoughtOnTheStackAndTheArenaComesBackWithTheWorldsRanks) {
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Holds the rank before the challenge. The steps see it by reference and read it when they run,
  // not when they are added to the list, so the step that fills it has to come before those that
  // use it.
  int rankBefore = 0;

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the arena entry", [&] { return tools.PressAt("MainCityPanel", "Arena"); }});
  steps.push_back({"the arena shown", [&] { return Shown(kArena); }});
  // The panel appears before its rows do, so the rows are waited for separately.
  steps.push_back({"the ladder's rows", OnStack([&] { return Rows() >= 16; })});
  // A row's figure comes once its model has loaded: on a slow build that takes more than a fixed number of frames.
  steps.push_back({"the figures load", OnStack([this] {
                     auto* model = Child(kArena, RowPath(WorldRank() - 1) + "/ModelFrame");
                     return model && model->activeSelf();
                   })});
  steps.push_back({"the figures settle", settle(20)});
  steps.push_back({"the arena shows the world", [&] {
                     rankBefore = WorldRank();
                     // The player has to start below the top ten. The row of rank 1 and the
                     // player's own row are both checked further down, which shows that the list
                     // covers the top and the player's surroundings.
                     check(rankBefore > 10, "own rank in the world " + std::to_string(rankBefore));
                     check(Digits(kArena, "OwnRank/Digits") == std::to_string(rankBefore),
                           "own rank shown " + Digits(kArena, "OwnRank/Digits"));
                     check(LabelText(kArena, "Counters/Left") == "5/5",
                           "challenges " + LabelText(kArena, "Counters/Left"));
                     check(Child(kArena, RowPath(1)) != nullptr, "no row of rank 1");
                     // The own mark and the figure may exist while inactive, so each is checked
                     // for being active too.
                     auto* own = Child(kArena, RowPath(rankBefore) + "/Own");
                     check(own && own->activeSelf(), "the own row has no own mark");
                     auto* model = Child(kArena, RowPath(rankBefore - 1) + "/ModelFrame");
                     check(model && model->activeSelf(), "the opponent's figure is not shown");
                     return true;
                   }});
  steps.push_back({"screenshot the arena", [&] { return tools.Shoot("arena"); }});
  // The opponent is the next better rank, the own rank minus one. The button is looked up only
  // now, when rankBefore has its value.
  steps.push_back({"challenge the rank above", [&] {
                     return tools.PressObjectAt(Child(kArena, RowPath(rankBefore - 1) + "/Action"), "the challenge");
                   }});
  // The formation screen counts as ready only when its fight button is active, as the press that
  // follows needs the button and not just the panel.
  steps.push_back({"the formation screen with its fight", [&] {
                     auto* fight = Child(kFormation, "FightButton");
                     return Shown(kFormation) && fight && fight->activeSelf();
                   }});
  steps.push_back({"the formation settles", settle(20)});
  steps.push_back({"press fight", [&] { return tools.PressAt(kFormation, "FightButton"); }});
  steps.push_back({"the server's fight in the scene", OnStack([] { return Shown(kScene); })});
  // Gives the fight 300 frames before the picture. The step after the picture waits for the result
  // however long the fight takes, within the limit of frames for a step.
  steps.push_back({"the fight settles in", settle(300)});
  steps.push_back({"screenshot the fight", [&] { return tools.Shoot("arena-fight"); }});
  steps.push_back({"the fight plays to its result", OnStack([] { return Shown(kResult); })});
  steps.push_back({"the result settles", settle(40)});
  // One of five challenges is used up, so the counter stands at 4. It is checked before the result
  // is read, when the server must already have settled the fight.
  steps.push_back({"the challenge counted in the world", [&] { return WorldDaily("17") == 4; }});
  steps.push_back({"the result shows both sides", [&] {
                     const int after = WorldRank();
                     // The winner is taken from the world, not assumed. A smaller number is
                     // better, so moving from 20 to 19 would be a win, while an unchanged rank is
                     // a defeat. The word on the panel has to agree with that.
                     const bool won = after < rankBefore;
                     auto* word = Child(kResult, "Word");
                     auto* sprite = word ? word->GetComponent<engine::ui::UISprite>() : nullptr;
                     check(sprite && sprite->spriteName() == (won ? "win" : "lose"),
                           "the result word does not match the world's ranks");
                     // The figure on the left is the player's rank after the fight, so a win must
                     // already show the new one.
                     check(LabelText(kResult, "LeftFigure") == std::to_string(after),
                           "own rank on the result " + LabelText(kResult, "LeftFigure"));
                     auto* left = Child(kResult, "LeftTeam");
                     auto* right = Child(kResult, "RightTeam");
                     check(left && !left->children().empty(), "no own team heads");
                     check(right && !right->children().empty(), "no opponent team heads");
                     return true;
                   }});
  steps.push_back({"screenshot the result", [&] { return tools.Shoot("pvp-result"); }});
  steps.push_back({"close the result", [&] { return tools.PressAt(kResult, "CloseButton"); }});
  // Closing the result leads back to the arena without another press. The step asks for both, so
  // it does not pass while the result still covers the panel.
  steps.push_back({"the arena opens again", OnStack([] { return !Shown(kResult) && Shown(kArena); })});
  // The rows are awaited again, since the reopened panel has to fill its list before its numbers
  // are compared.
  steps.push_back({"its rows again", OnStack([&] { return Rows() >= 16; })});
  steps.push_back({"the arena settles again", settle(40)});
  steps.push_back({"the arena shows the changed world", [&] {
                     // Compares with the world's current rank and not with rankBefore, so the
                     // check holds for a win and for a defeat.
                     check(Digits(kArena, "OwnRank/Digits") == std::to_string(WorldRank()),
                           "own rank after the fight " + Digits(kArena, "OwnRank/Digits") + " against the world's " +
                               std::to_string(WorldRank()));
                     check(LabelText(kArena, "Counters/Left") == "4/5",
                           "challenges after the fight " + LabelText(kArena, "Counters/Left"));
                     return true;
                   }});
  steps.push_back({"screenshot the arena after the fight", [&] { return tools.Shoot("arena-after-fight"); }});
  steps.push_back({"close the arena", [&] { return tools.PressAt(kArena, "CloseButton"); }});
  steps.push_back({"the city again", [] { return !Shown(kArena) && Shown("MainCityPanel"); }});
  // The king election on a Sunday of the game's day: a vote one second before 19:00 counts, one at 19:00 does not.
  steps.push_back({"Sunday 18:59:50 of the game day", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kSunday + 68390));
                     return true;
                   }});
  // A few frames pass so that the client works with the new time before the next press.
  steps.push_back({"the clock settles", settle(5)});
  steps.push_back({"press the election's entry", [&] { return tools.PressAt("MainCityPanel", "KingElection"); }});
  // Each camp must have its five candidates before a vote, as the vote buttons are found by the
  // names of the rows.
  steps.push_back({"the election with both camps", OnStack([] {
                     auto* east = Child(kElection, "East/Grid");
                     auto* west = Child(kElection, "West/Grid");
                     return Shown(kElection) && east && west && east->children().size() == 5 &&
                            west->children().size() == 5;
                   })});
  steps.push_back({"the election settles", settle(30)});
  steps.push_back({"screenshot the election", [&] { return tools.Shoot("election"); }});
  // The rows are numbered from 0 while the world ranks candidates from 1, so row 0000 is the
  // candidate read by WorldVotes(1) and row 0001 the one read by WorldVotes(2).
  steps.push_back({"vote for the east's first",
                   [&] { return tools.PressAt(kElection, "East/Grid/OneKingCandidate0000/VoteButton"); }});
  steps.push_back({"the confirmation box", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"the box settles", settle(10)});
  // The clock is moved in the same step as the press, so no frame lies between them and the
  // confirmation happens at the last second allowed. A missing box leads to a null target for
  // PressObject instead of a lookup on nothing.
  steps.push_back({"confirm the vote at 18:59:59", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kSunday + 68399));
                     auto* box = app::QoMain::messageBoxGo.Get();
                     PressObject(*run.screen, *run.ui, box ? box->FindChild("BtnOk") : nullptr, "box OK",
                                 tools.problems);
                     return true;
                   }});
  // One confirmed vote is expected to count as 5 in the world, not as 1.
  steps.push_back({"the vote counted in the world", OnStack([&] { return WorldVotes(1) == 5; })});
  steps.push_back({"the lists again", settle(30)});
  // 68400 seconds are exactly 19:00. With the vote at 68399 this pins the limit: the second before
  // it is inside, the full hour is already outside.
  steps.push_back({"19:00 of the game day", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kSunday + 68400));
                     return true;
                   }});
  steps.push_back({"the clock settles again", settle(5)});
  steps.push_back({"vote for the east's second",
                   [&] { return tools.PressAt(kElection, "East/Grid/OneKingCandidate0001/VoteButton"); }});
  // The first box must be gone by now, or it would be taken for a new one. The votes are compared
  // for both candidates: the second stays at 0 and the first keeps its 5, so the late press
  // neither adds a vote nor moves one.
  steps.push_back({"no box, the world unchanged", [&] {
                     check(app::QoMain::messageBoxGo.Get() == nullptr, "a confirmation after 19:00");
                     check(WorldVotes(2) == 0 && WorldVotes(1) == 5, "the world's votes changed after 19:00");
                     return true;
                   }});
  steps.push_back({"close the election", [&] { return tools.PressAt(kElection, "CloseButton"); }});

  Player road(std::move(steps), kFramesPerStep);
  // Collects the log for the judgement after the run, so it is created before the road starts and
  // has to outlive it.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kArena, kResult, kElection});
}

// A connection lost while the arena fight loads: after the reconnection the client asks for the fight once more
// (3110 again, the same text), the stack answers it from memory, and the fight is settled and played once.
TEST_F(ArenaRoadTest, AReconnectionDuringTheFightsLoadingAsksForItOnceAndItIsFoughtOnce) {
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Filled by the challenge step itself, as this test has no earlier step that compares the arena
  // with the world.
  int rankBefore = 0;

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the arena entry", [&] { return tools.PressAt("MainCityPanel", "Arena"); }});
  steps.push_back({"the ladder's rows", OnStack([&] { return Shown(kArena) && Rows() >= 16; })});
  steps.push_back({"the arena settles", settle(30)});
  steps.push_back({"challenge the rank above", [&] {
                     rankBefore = WorldRank();
                     return tools.PressObjectAt(Child(kArena, RowPath(rankBefore - 1) + "/Action"), "the challenge");
                   }});
  steps.push_back({"the formation screen", [&] { return Shown(kFormation); }});
  steps.push_back({"the formation settles", settle(20)});
  steps.push_back({"press fight", [&] { return tools.PressAt(kFormation, "FightButton"); }});
  // The stack drops the connection at the next command, the end of the loading, before it answers.
  steps.push_back({"the connection breaks when the loading ends", OnStack([&] {
                     if (stack().game->CommandsReceived(game::rules::Func::kRequestServerBattle) != 1) return false;
                     stack().game->DropConnectionBeforeReply(game::rules::Func::kRequestPvpBattleEnd);
                     return true;
                   })});
  // The box is the sign that the client has noticed the loss; without this wait the next press
  // would have no button.
  steps.push_back({"the offer to reconnect", OnStack([] { return app::QoMain::messageBoxGo.Get() != nullptr; })});
  steps.push_back({"the offer settles", settle(10)});
  steps.push_back({"reconnect", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     PressObject(*run.screen, *run.ui, box ? box->FindChild("BtnOk") : nullptr, "reconnect",
                                 tools.problems);
                     return true;
                   }});
  // The count goes from 1 to 2 when the client repeats its request. It has to be seen before the
  // result, as it proves that the fight on screen comes after the reconnection.
  steps.push_back(
      {"the fight asked for again after the reconnection",
       OnStack([&] { return stack().game->CommandsReceived(game::rules::Func::kRequestServerBattle) == 2; }, 20)});
  steps.push_back({"the fight plays to its result", OnStack([] { return Shown(kResult); })});
  steps.push_back({"the result settles", settle(40)});
  // Three counts show that the repeated request had no second effect. The request count is still
  // 2, so nothing asked a third time. The challenges left are 4, where a second settlement would
  // leave 3. The history holds a single fight.
  steps.push_back(
      {"fought once", [&] {
         check(stack().game->CommandsReceived(game::rules::Func::kRequestServerBattle) == 2,
               "3110 sent " + std::to_string(stack().game->CommandsReceived(game::rules::Func::kRequestServerBattle)) +
                   " times");
         check(WorldDaily("17") == 4, "challenges left " + std::to_string(WorldDaily("17")));
         auto history = stack().world->Record(1, devstack::kArenaHistoryKind);
         // The list points into the record held by history, so that variable has to live until the
         // size is checked. A missing record or list fails the check like a wrong count does.
         const Value* list = history && history.value().IsMap() ? history.value().AsMap().Get("historys") : nullptr;
         check(list && list->IsList() && list->AsList().size() == 1, "the history holds another count");
         return true;
       }});
  steps.push_back({"close the result", [&] { return tools.PressAt(kResult, "CloseButton"); }});
  // The road ends in the arena, which shows that the way back from the result also works after a
  // lost connection.
  steps.push_back({"the arena opens again", OnStack([] { return !Shown(kResult) && Shown(kArena); })});

  Player road(std::move(steps), kFramesPerStep);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kArena, kResult});
}

}  // namespace
