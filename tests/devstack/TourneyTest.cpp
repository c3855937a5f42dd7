// The tournament's week on the stack: the phase at each boundary of the table (±1 s), the countdown ends, the
// server record written once a change and sent, the state request's replies, the shared rules of bet groups, odds
// indexes and the bracket, qualifying, the rounds fought by the clock, bets with their refusals and payout, watched
// matches and the qualifying group.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/Clock.h"
#include "core/Json.h"
#include "devstack/CommandHelpers.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/PvpCommands.h"
#include "devstack/ServerFight.h"
#include "devstack/StageFights.h"
#include "devstack/Tourney.h"
#include "devstack/TourneyBracket.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/TourneyRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace tourney = devstack::tourney;

// Monday 2027-01-04 00:00 UTC+8.
const int64_t kMonday = core::Ticks::ToUnixSeconds(core::FromCivil(2027, 1, 3, 16, 0, 0));

// Each phase begins on its own second and lasts until the second before the next one, so most
// boundaries are tried from both sides: rounds - 1 is still phase 1, rounds is phase 2. The last
// second of the week is 255, and the next one starts over at 1.
TEST(TourneyWeek, EachPhaseStartsAtItsTimeOfTheWeek) {
  ASSERT_EQ(tourney::WeekStart(kMonday), kMonday);
  // WeekStart rounds down to the Monday, so the last second of Sunday must still give the same
  // week.
  ASSERT_EQ(tourney::WeekStart(kMonday + 7 * 86400 - 1), kMonday);
  struct Case {
    int64_t at;
    int32_t phase;
  };
  const int64_t rounds = kMonday + tourney::kRoundsStart;
  // Rounds are an hour apart and take five phases each, starting 0, 300, 1500, 2100 and 2700
  // seconds into the hour. So rounds + 2 * 3600 + 2100 is the third round's fourth phase: 2 + 2 *
  // 5 + 3 = 15. After the fourth round, phase 21 holds until kOverStart.
  const Case cases[] = {
      {kMonday, 1},
      {rounds - 1, 1},
      {rounds, 2},
      {rounds + 300 - 1, 2},
      {rounds + 300, 3},
      {rounds + 1500, 4},
      {rounds + 2100, 5},
      {rounds + 2700, 6},
      {rounds + 3600, 7},
      {rounds + 2 * 3600 + 2100, 15},
      {rounds + 3 * 3600, 17},
      {rounds + 3 * 3600 + 1500, 19},
      {rounds + 3 * 3600 + 2700, 21},
      {kMonday + tourney::kOverStart - 1, 21},
      {kMonday + tourney::kOverStart, 22},
      {kMonday + tourney::kClosedStart - 1, 22},
      {kMonday + tourney::kClosedStart, 255},
      {kMonday + 7 * 86400 - 1, 255},
      {kMonday + 7 * 86400, 1},
  };
  // The message gives the offset from Monday, which can be compared directly with the constants in
  // the table.
  for (const Case& c : cases) EXPECT_EQ(tourney::PhaseAt(c.at), c.phase) << "at " << c.at - kMonday;
}

TEST(TourneyWeek, TheCountdownOfEachPhaseEndsWhereTheNextBegins) {
  // The ends are absolute Unix seconds, not seconds left, so the instant passed in only has to lie
  // within the week.
  const Value times = tourney::PhaseTimes(kMonday + 1000);
  auto at = [&](const char* phase) { return net::DynNetObject::ToInt(*times.AsMap().Get(phase)).value_or(-1); };
  const int64_t rounds = kMonday + tourney::kRoundsStart;
  EXPECT_EQ(at("1"), rounds);
  EXPECT_EQ(at("2"), rounds + 300);
  EXPECT_EQ(at("4"), rounds + 2100);
  // This one breaks the pattern: phase 6 begins at rounds + 2700, yet phase 5 ends its countdown
  // at rounds + 3600, the same end as phase 6.
  EXPECT_EQ(at("5"), rounds + 3600) << "the fighting phase counts down to its results' end";
  EXPECT_EQ(at("6"), rounds + 3600);
  EXPECT_EQ(at("21"), kMonday + tourney::kOverStart);
  EXPECT_EQ(at("22"), kMonday + tourney::kClosedStart);
  EXPECT_EQ(at("255"), kMonday + 7 * 86400);
}

// Runs the tournament's commands without server fights. Run sends a command through the table
// inside a world transaction, as the handlers see it, and the clock stands still until a test
// assigns now.
class TourneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("bettor").value();
    // The clock captures the fixture, not a copy of the time, so assigning now between two
    // commands moves the tournament along.
    devstack::RegisterTourney(table, [this] { return now; });
  }
  std::vector<Value> Run(const std::string& json) {
    Value request = core::ParseJson(json).value();
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler =
        table.Find(static_cast<int32_t>(net::DynNetObject::ToInt(*request.AsMap().Get("func")).value()));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return {};
    // The replies are gathered in the context during the transaction and decoded after it has
    // ended; a failed transaction fails the test with its error.
    auto status = world->Transaction([&] { return table.Run(*handler, c); });
    EXPECT_TRUE(status) << status.error();
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  // A member that is missing or not a whole number reads as -999, so a comparison with an expected
  // value fails with a visible number instead of dereferencing null.
  static int64_t Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // The phase as stored in the server record, not as computed from the clock: the two differ until
  // a command has brought the record up to date.
  int64_t WorldPhase() {
    Value global = world->Record(player, devstack::kind::Global).value();
    return Int(global, tourney::kStateField);
  }

  // One hour into Monday, which is phase 1.
  int64_t now = kMonday + 3600;
  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  devstack::CommandTable table;
};

// The phase moves on when a command arrives, not by a timer: the first request stores phase 1, the
// second finds it stored and sends nothing, and the third sees the moved clock.
TEST_F(TourneyTest, APhaseChangeWritesTheServerRecordOnceAndSendsIt) {
  auto first = Run(R"({"func":5212,"r":1})");
  ASSERT_EQ(first.size(), 2u) << "the week's empty bet lists, then the record's update";
  EXPECT_EQ(first[0].AsMap().Get("subFunc")->AsString(), "Account");
  EXPECT_EQ(first[1].AsMap().Get("subFunc")->AsString(), "Global");
  EXPECT_EQ(WorldPhase(), 1);
  EXPECT_TRUE(Run(R"({"func":5212,"r":2})").empty()) << "no change, nothing sent";
  // The clock jumps over phase 2 altogether; the record must go straight from 1 to 3 with a single
  // update.
  now = kMonday + tourney::kRoundsStart + 300;  // round 1 set
  auto changed = Run(R"({"func":5212,"r":3})");
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(WorldPhase(), 3);
}

TEST_F(TourneyTest, TheOpeningStateRequestOpensTheEntryWithThePastWinners) {
  // Takes the week's first updates out of the way, so that the two replies counted below belong to
  // the state request alone.
  Run(R"({"func":5212,"r":1})");
  // The state sent by the client selects the answer: 255 gets the past winners and the opening
  // (5211, 5202), while the current phase, 1, gets just the closing update (5210).
  auto replies = Run(R"({"func":5201,"r":2,"wanZheDaHuiState":255})");
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(Int(replies[0], "subFunc"), 5211);
  EXPECT_EQ(Int(replies[1], "subFunc"), 5202);
  EXPECT_EQ(Int(replies[1], "next"), 0);
  EXPECT_EQ(Int(replies[1], "HideWait"), 1);
  EXPECT_EQ(Int(replies[1], "WanZheDaHuiState"), 1);
  // A phase's own request is answered with the closing update, no opening.
  auto update = Run(R"({"func":5201,"r":3,"wanZheDaHuiState":1})");
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(Int(update[0], "subFunc"), 5210);
  EXPECT_EQ(Int(update[0], "HideWait"), 0);
}

namespace rules = game::rules::tourney;

// Groups number the matches of all stages in one row: 1 to 8 are the first stage's pairs, 9 to 12
// span four slots, 13 and 14 eight, and 15 and 16 the whole bracket. Groups 0 and 17 lie outside
// and give stage 0 and first slot -1.
TEST(TourneyRules, BetGroupsStagesSlotsAndOddsIndexes) {
  struct Case {
    int32_t group, stage, firstSlot, slots;
  };
  const Case cases[] = {{0, 0, -1, 16}, {1, 1, 0, 2},  {8, 1, 14, 2},  {9, 2, 0, 4},   {12, 2, 12, 4},
                        {13, 3, 0, 8},  {14, 3, 8, 8}, {15, 4, 0, 16}, {16, 5, 0, 16}, {17, 0, -1, 16}};
  for (const Case& c : cases) {
    EXPECT_EQ(rules::StageOfGroup(c.group), c.stage) << c.group;
    EXPECT_EQ(rules::FirstSlotOfGroup(c.group), c.firstSlot) << c.group;
    // Stage 0 means no such group, so its slot count is not checked.
    if (c.stage) {
      EXPECT_EQ(rules::SlotsOfGroup(c.group), c.slots) << c.group;
    }
  }
  struct Odds {
    int32_t stage, slot, finalCode, index;
  };
  // The index runs on from stage to stage: one entry a slot in stage 1 (0 to 15), one for two
  // slots in stage 2 (slot 5: 16 + 5 / 2 = 18), one for four in stage 3 (slot 13: 24 + 13 / 4 =
  // 27) and one for eight in stage 4 (slot 8: 29). In stage 5 the final code decides between 30
  // and 31, not the slot. A bad slot, stage or code gives -1.
  const Odds odds[] = {{1, 0, 0, 0},   {1, 15, 0, 15}, {2, 5, 0, 18}, {3, 13, 0, 27}, {4, 7, 0, 28},
                       {4, 8, 0, 29},  {5, 2, 3, 30},  {5, 9, 4, 31}, {5, 9, 33, 30}, {5, 9, 1, -1},
                       {2, 16, 0, -1}, {1, -1, 0, -1}, {6, 0, 0, -1}};
  for (const Odds& o : odds)
    EXPECT_EQ(rules::OddsIndex(o.stage, o.slot, o.finalCode), o.index) << o.stage << "/" << o.slot;
  // The inverse of FirstSlotOfGroup: slot 5 lies in the third pair (group 3), in the second four
  // (9 + 1 = 10), and slot 9 in the second eight (13 + 1 = 14).
  EXPECT_EQ(rules::GroupOfSlot(1, 5), 3);
  EXPECT_EQ(rules::GroupOfSlot(2, 5), 10);
  EXPECT_EQ(rules::GroupOfSlot(3, 9), 14);
  // Bets of a stage are taken in its set phase and paid from its results.
  EXPECT_EQ(rules::BetPhase(1), 3);
  // There are five stages of bets but four rounds: stage 5 is bet on in the fourth round's set
  // phase, 18, and paid from that round's results, 21.
  EXPECT_EQ(rules::BetPhase(5), 18);
  EXPECT_EQ(rules::PayPhase(2), 11);
  EXPECT_EQ(rules::PayPhase(5), 21);
}

// Coins (type 1) are staked in whole units of 10000, from 1 to 1000 units; vouchers (type 19) from
// 10 to 10000 by the piece. Odds are in hundredths, so 175 turns 10000 into 17500, and odds of 0
// pay nothing.
TEST(TourneyRules, StakesOddsAndPayouts) {
  EXPECT_TRUE(rules::StakeInRange(1, 10000));
  EXPECT_TRUE(rules::StakeInRange(1, 10000000));
  EXPECT_FALSE(rules::StakeInRange(1, 10010000)) << "1001 units";
  EXPECT_FALSE(rules::StakeInRange(1, 1000)) << "not whole units: the amount before x 10000";
  EXPECT_FALSE(rules::StakeInRange(1, 0));
  EXPECT_TRUE(rules::StakeInRange(19, 10));
  EXPECT_TRUE(rules::StakeInRange(19, 10000));
  EXPECT_FALSE(rules::StakeInRange(19, 9));
  EXPECT_FALSE(rules::StakeInRange(2, 50)) << "vouchers are type 19";
  // The stronger the side, the lower its odds: even powers give 1.80, three to one gives 1.20, and
  // beyond that the floor of 1.10 holds.
  EXPECT_EQ(rules::OddsFromPower(1000, 1000), 180);
  EXPECT_EQ(rules::OddsFromPower(3000, 1000), 120);
  EXPECT_EQ(rules::OddsFromPower(100000, 1), 110) << "never below 1.10";
  EXPECT_EQ(rules::OddsFromPower(0, 1000), 1000) << "a side without power: no ratio";
  EXPECT_EQ(rules::Payout(10000, 175), 17500);
  EXPECT_EQ(rules::Payout(50, 0), 0);
}

// Sixteen different whole numbers with 0 as the lowest and 15 as the highest must fill each slot
// exactly once, so the three checks on the set prove that no seed shares a slot and none is left
// empty.
TEST(TourneyRules, SeedsFillTheBracketWithTheFirstTwoInOppositeHalves) {
  std::set<int32_t> slots;
  for (int32_t seed = 1; seed <= 16; ++seed) slots.insert(tourney::SlotOfSeed(seed));
  EXPECT_EQ(slots.size(), 16u);
  EXPECT_EQ(*slots.begin(), 0);
  EXPECT_EQ(*slots.rbegin(), 15);
  // Slots 0 to 7 and 8 to 15 are the two halves, which meet no earlier than the last round, so
  // seeds 1 and 2 cannot knock each other out before it.
  EXPECT_LT(tourney::SlotOfSeed(1), 8);
  EXPECT_GE(tourney::SlotOfSeed(2), 8);
  EXPECT_EQ(tourney::SlotOfSeed(17), -1);
  // Seeds 1 and 16 meet in the first round.
  EXPECT_EQ(rules::GroupOfSlot(1, tourney::SlotOfSeed(1)), rules::GroupOfSlot(1, tourney::SlotOfSeed(16)));
}

// A week of the tournament with the server fights: two players, the clock moved phase by phase.
class TourneyWeekTest : public ::testing::Test {
 protected:
  // Both registrations get the same fights object, so the tournament and the fight commands work
  // on shared state. The random source is a fixed sequence starting from 5, which keeps the
  // fights' draws the same from run to run.
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("bettor").value();
    other = world->PlayerFor("rival").value();
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    uint64_t next = 5;
    fights = std::make_shared<devstack::ServerFights>(tables, devstack::ServerFightSettings{},
                                                      [next]() mutable { return next += 7919; });
    devstack::RegisterServerFights(table, fights);
    devstack::RegisterTourney(
        table, [this] { return now; }, fights);
  }
  std::vector<Value> RunAs(int64_t who, const std::string& json) {
    Value request = core::ParseJson(json).value();
    CommandContext c{*world, who, request, json, {}, {}};
    const auto* handler = table.Find(static_cast<int32_t>(Int(request, "func")));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return {};
    auto status = world->Transaction([&] { return table.Run(*handler, c); });
    EXPECT_TRUE(status) << status.error();
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  std::vector<Value> Run(const std::string& json) { return RunAs(player, json); }
  static int64_t Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // The first reply with this subFunc, or a null Value when there is none; callers test the result
  // with IsMap before reading members.
  static Value Sub(const std::vector<Value>& replies, int subFunc) {
    for (const auto& r : replies)
      if (r.IsMap() && r.AsMap().Get("subFunc") && Int(r, "subFunc") == subFunc) return r;
    return Value();
  }
  static int64_t Ret(const std::vector<Value>& replies) {
    for (const auto& r : replies)
      if (Int(r, "ret") < 0) return Int(r, "ret");
    return 0;
  }
  Value Account(int64_t who) { return world->Record(who, devstack::kind::Account).value(); }
  // The line-up as the fight request carries it: six ids parted by commas, empty places as 0. A
  // leader alone, 1003, becomes "1003,0,0,0,0,0".
  std::string Lineup(int64_t who) {
    std::string text;
    int n = 0;
    for (int32_t id : devstack::IntsOf(Account(who), game::rules::account::lineup))
      text += (n++ ? "," : "") + std::to_string(id);
    for (; n < 6; ++n) text += ",0";
    return text;
  }
  // A qualifying fight: asked for, then loaded, which plays it to its end.
  std::vector<Value> Qualify(int64_t who) {
    auto asked = RunAs(who, R"({"func":3110,"r":1,"battleType":7,"value":")" + Lineup(who) + "\"}");
    // A refused request comes back as it is, without a load after it, so the caller sees the
    // refusal's own code.
    if (Ret(asked) != 0) return asked;
    auto loaded = RunAs(who, R"({"func":3116,"r":2,"battleType":7,"srcUID":0,"desUID":0})");
    asked.insert(asked.end(), loaded.begin(), loaded.end());
    return asked;
  }
  // Moves the clock to the start of a phase (an hour in for phase 1) and does nothing else: the
  // record follows with the next command, which is why the tests send a 5212 after it.
  void At(int32_t phase) {
    const int64_t rounds = kMonday + tourney::kRoundsStart;
    if (phase == 1) now = kMonday + 3600;
    if (phase >= 2 && phase <= 21) {
      // Undoes the numbering of the rounds' phases, five a round from phase 2. Phase 15 gives
      // round 18 / 5 = 3 and step 18 % 5 = 3, the fighting step; phase 21 gives round 4, step 4.
      const int32_t round = (phase + 3) / 5, step = (phase + 3) % 5;
      now = rounds + (round - 1) * tourney::kRoundSeconds + tourney::kStepStarts[step];
    }
    if (phase == 22) now = kMonday + tourney::kOverStart;
    if (phase == 255) now = kMonday + tourney::kClosedStart;
    // Checks the arithmetic above against the code under test. A failure here ends this helper and
    // marks the test failed, but the test body runs on.
    ASSERT_EQ(tourney::PhaseAt(now), phase);
  }
  // Writes the account directly, past the commands. The clone keeps the change off the value that
  // was read until it is saved.
  void SetMoney(int64_t who, int32_t money) {
    Value account = Account(who).CloneDeep();
    account.AsMap().Set(game::rules::account::money, Value(money));
    ASSERT_TRUE(world->SaveRecord(who, devstack::kind::Account, account));
  }
  // The tournament's record belongs to the world, not to a player, so both players' commands
  // change the same one.
  Value Record() { return world->Record(devstack::kWorldOwner, devstack::kTourneyKind).value(); }
  // The participants a state request sends, one a reply.
  std::vector<Value> Participants() {
    std::vector<Value> out;
    // The state sent stays 3 whatever the clock says. Replies with next set to 1 carry a
    // participant each; the closing update has the same subFunc and is left out by that test.
    for (const Value& r : Run(R"({"func":5201,"r":9,"wanZheDaHuiState":3})"))
      if (Int(r, "subFunc") == 5210 && Int(r, "next") == 1) out.push_back(r.AsMap().Get("WanZheDaHui")->AsList()[0]);
    return out;
  }

  int64_t now = kMonday + 3600;
  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0, other = 0;
  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::shared_ptr<devstack::ServerFights> fights;
  devstack::CommandTable table;
};

TEST_F(TourneyWeekTest, QualifyingFightsScoreGroupPointsOnlyInQualifyingAndWithinTheWeeksFights) {
  auto fought = Qualify(player);
  ASSERT_EQ(Ret(fought), 0);
  ASSERT_TRUE(Sub(fought, 3102).IsMap()) << "the fight streamed";
  Value record = Record();
  const Value* me = tourney::Bracket::Entrant(record, player);
  ASSERT_NE(me, nullptr);
  // A qualifying fight scores whether it is won or lost, so the test accepts 1 or 2 and does not
  // depend on how the fight goes.
  const int32_t points = devstack::IntOf(*me, tourney::kGroupPoints);
  EXPECT_TRUE(points == 1 || points == 2) << points;
  // The entrant keeps the generals it fought with, which must match the account's line-up.
  EXPECT_EQ(devstack::IntsOf(*me, tourney::kGenerals), devstack::IntsOf(Account(player), "lineup"));
  // The group lists the player at its rank.
  auto group = Sub(Run(R"({"func":5207,"r":2})"), 5208);
  ASSERT_TRUE(group.IsMap());
  EXPECT_GE(Int(group, "myRank"), 1);
  EXPECT_EQ(group.AsMap().Get("MyGroup")->AsList().size(), 1u);
  // Ranks count from 1 and the list from 0, hence the subtraction.
  EXPECT_EQ(Int(group.AsMap().Get("NetGroup")->AsList()[static_cast<size_t>(Int(group, "myRank") - 1)], "uid"), player);
  // Starts at 1 because one fight has been fought above; after the loop the week's allowance is
  // used up and the next request must be refused.
  for (int i = 1; i < tourney::kQualifyingFights; ++i) ASSERT_EQ(Ret(Qualify(player)), 0);
  const std::string before = core::ToJson(Record());
  EXPECT_EQ(Ret(Qualify(player)), devstack::kRetTourneyNoFightsLeft);
  // Another player's generals, or the rounds' phases: refused, nothing changed.
  EXPECT_EQ(Ret(RunAs(other, R"({"func":3110,"r":1,"battleType":7,"value":"2101,0,0,0,0,0"})")),
            devstack::kRetFightNotOwned);
  At(3);
  // This command seeds the bracket. The snapshot is taken after it, so that the comparison below
  // shows the refused fight's effect alone and not the seeding's.
  Run(R"({"func":5212,"r":3})");
  const std::string seeded = core::ToJson(Record());
  EXPECT_EQ(Ret(Qualify(other)), devstack::kRetTourneyNotQualifying);
  EXPECT_EQ(core::ToJson(Record()), seeded);
  EXPECT_NE(before, seeded) << "seeded at qualifying's end";
}

TEST_F(TourneyWeekTest, TheRoundsAreFoughtByTheClockAndTheChampionIsKeptForTheEntry) {
  // One player qualifies, yet the bracket below must still have all sixteen places taken.
  Qualify(player);
  At(2);
  auto participants = Participants();
  ASSERT_EQ(participants.size(), 16u);
  std::set<int64_t> slots;
  for (const Value& p : participants) {
    slots.insert(Int(p, "bracketSlot"));
    EXPECT_EQ(Int(p, "round1Result"), 0);
    EXPECT_EQ(p.AsMap().Get("generals"), nullptr) << "the line-up stays on the stack";
  }
  EXPECT_EQ(slots.size(), 16u);
  auto odds = Sub(Run(R"({"func":5201,"r":2,"wanZheDaHuiState":2})"), 5209);
  ASSERT_TRUE(odds.IsMap());
  const auto money = devstack::IntsOf(odds, "TouZhuMoneyPeiLvs");
  // One entry for each odds index, 0 to 31. The first sixteen are the first stage's, one a slot,
  // and index 16 is the first of the second stage.
  ASSERT_EQ(money.size(), 32u);
  for (int i = 0; i < 16; ++i) EXPECT_GE(money[static_cast<size_t>(i)], 110) << i;
  EXPECT_EQ(money[16], 0) << "the second stage's odds wait for the first round";
  // Each round is fought once at its fighting phase: one winner a match.
  for (int32_t round = 1; round <= 4; ++round) {
    // Phases 4, 9, 14 and 19 come just before the fighting: a command there must leave the settled
    // round where it was, and the one at 5, 10, 15 or 20 must raise it by one.
    At(5 * round - 1);
    Run(R"({"func":5212,"r":3})");
    EXPECT_EQ(devstack::IntOf(Record(), tourney::kSettledRound), round - 1);
    At(5 * round);
    Run(R"({"func":5212,"r":4})");
    EXPECT_EQ(devstack::IntOf(Record(), tourney::kSettledRound), round);
    int winners = 0;
    // A round result of 2 marks the winner, so counting them gives the number of matches fought in
    // the round.
    for (const Value& p : Participants()) winners += Int(p, tourney::RoundResultField(round)) == 2;
    EXPECT_EQ(winners, round == 1 ? 8 : round == 2 ? 4 : 2) << round;  // round 4: the final and third place
  }
  // Taken after the last round; moving on to phase 21 and sending another command must leave the
  // record the same to the letter.
  const std::string settled = core::ToJson(Record());
  At(21);
  Run(R"({"func":5212,"r":5})");
  EXPECT_EQ(core::ToJson(Record()), settled) << "nothing fought twice";
  std::map<int64_t, int> codes;
  for (const Value& p : Participants()) ++codes[Int(p, "finalCode")];
  EXPECT_EQ(codes[1], 1);
  EXPECT_EQ(codes[2], 1);
  // Either code of a pair will do, as long as one participant in all holds one of them; the same
  // goes for 43 and 44.
  EXPECT_EQ(codes[33] + codes[34], 1);
  EXPECT_EQ(codes[43] + codes[44], 1);
  // The next week's entry shows the champion; its participants start empty.
  now = kMonday + 7 * 86400 + 60;
  auto entry = Run(R"({"func":5201,"r":6,"wanZheDaHuiState":255})");
  auto winners = Sub(entry, 5211);
  ASSERT_TRUE(winners.IsMap());
  const Value* champion = winners.AsMap().Get("winplayer1");
  ASSERT_TRUE(champion && champion->IsMap());
  EXPECT_GT(Int(*champion, "uid"), 0);
  EXPECT_TRUE(winners.AsMap().Get("winplayer3")->IsMap());
  // Each of the three stands on the entry's podium: its look and its place's figure slot.
  for (int place = 1; place <= 3; ++place) {
    const Value& w = *winners.AsMap().Get("winplayer" + std::to_string(place));
    // The figure slots for places 1 to 3 are 100, 101 and 102.
    EXPECT_EQ(Int(w, "figureSlot"), 99 + place);
    EXPECT_EQ(Int(w, "appearance"), Int(w, "headCode"));
    EXPECT_GT(Int(w, "appearance"), 0);
  }
  EXPECT_EQ(Sub(entry, 5210).IsMap(), false) << "no participants in a new week";
  EXPECT_EQ(Int(Sub(entry, 5202), "HideWait"), 1);
}

TEST_F(TourneyWeekTest, HostileBetsAreRefusedAndTheWorldStaysAsItWas) {
  Qualify(player);
  At(3);
  auto participants = Participants();
  ASSERT_EQ(participants.size(), 16u);
  // The uids of one first-stage match, found through the bracket slots: group 1 holds slots 0 and
  // 1.
  auto inGroup = [&](int32_t group) {
    std::vector<int64_t> uids;
    for (const Value& p : participants)
      if (rules::GroupOfSlot(1, static_cast<int32_t>(Int(p, "bracketSlot"))) == group) uids.push_back(Int(p, "uid"));
    return uids;
  };
  const auto one = inGroup(1), two = inGroup(2);
  ASSERT_EQ(one.size(), 2u);
  // Enough for the 30000 bet further down but not for the 60000 one in the table.
  SetMoney(player, 50000);
  auto bet = [&](int group, int64_t target, int type, int64_t value) {
    return Run(R"({"func":5203,"r":1,"touzhuGroup":)" + std::to_string(group) + R"(,"targetId":)" +
               std::to_string(target) + R"(,"touzhuType":)" + std::to_string(type) + R"(,"touzhuValue":)" +
               std::to_string(value) + "}");
  };
  struct Case {
    const char* what;
    int group;
    int64_t target;
    int type;
    int64_t value;
    int32_t ret;
  };
  // Each case is meant to fail for a single reason. The 1001 units are also more than the coins
  // held, yet the answer is the bad stake, so the range is checked before the money. 50 vouchers
  // are within range and fail for not being held. Group 9 spans slots 0 to 3, so the target does
  // belong to it and the phase alone is wrong.
  const Case cases[] = {
      {"group 17", 17, one[0], 1, 10000, devstack::kRetTourneyBadGroup},
      {"group 0", 0, one[0], 1, 10000, devstack::kRetTourneyBadGroup},
      {"a participant of another match", 1, two[0], 1, 10000, devstack::kRetTourneyNotInMatch},
      {"nobody", 1, 12345, 1, 10000, devstack::kRetTourneyNotInMatch},
      {"the amount before x 10000", 1, one[0], 1, 3, devstack::kRetTourneyBadStake},
      {"1001 units", 1, one[0], 1, 10010000, devstack::kRetTourneyBadStake},
      {"an unknown type", 1, one[0], 2, 50, devstack::kRetTourneyBadStake},
      {"over the coins held", 1, one[0], 1, 60000, devstack::kRetTourneyNoMoney},
      {"vouchers not held", 1, one[0], 19, 50, devstack::kRetTourneyNoVouchers},
      {"a round not yet set", 9, one[0], 1, 10000, devstack::kRetTourneyBetsClosed},
  };
  // Compared after each case and not just at the end, so a refusal that took coins or wrote a bet
  // is pinned to its case.
  const std::string record = core::ToJson(Record()), account = core::ToJson(Account(player));
  for (const Case& c : cases) {
    EXPECT_EQ(Ret(bet(c.group, c.target, c.type, c.value)), c.ret) << c.what;
    EXPECT_EQ(core::ToJson(Record()), record) << c.what;
    EXPECT_EQ(core::ToJson(Account(player)), account) << c.what;
  }
  auto placed = Sub(bet(1, one[1], 1, 30000), 5204);
  ASSERT_TRUE(placed.IsMap());
  EXPECT_EQ(Int(placed, "touzhuGroup"), 1);
  EXPECT_EQ(Int(placed, "touzhuId"), one[1]);
  EXPECT_EQ(Int(placed, "touzhuValue"), 30000);
  EXPECT_EQ(devstack::IntOf(Account(player), "money"), 20000);
  // The account keeps its bets by group, group 1 at index 0.
  EXPECT_EQ(devstack::IntsOf(Account(player), rules::betValues)[0], 30000);
  // 20000 coins are left, so this bet could be paid for; it is refused for the bet already
  // standing on the group, even though it names the other side.
  EXPECT_EQ(Ret(bet(1, one[0], 1, 10000)), devstack::kRetTourneyAlreadyBet) << "one bet a group";
  At(4);
  // Group 2 has no bet yet and the coins would do, so the phase is what refuses it.
  EXPECT_EQ(Ret(bet(2, two[0], 1, 10000)), devstack::kRetTourneyBetsClosed) << "the set phase is over";
}

// The bet goes through three moments: taken in phase 3, left unpaid in phase 5 although the match
// is already fought, and paid in phase 6. A bettor on each side makes the test hold whoever wins.
TEST_F(TourneyWeekTest, AWinningBetIsPaidOnceAtTheResultsAtItsOdds) {
  Qualify(player);
  At(3);
  auto participants = Participants();
  ASSERT_EQ(participants.size(), 16u);
  // The odds are read while bets are open, and the payout is worked out from them at the end.
  const Value odds = Sub(Run(R"({"func":5201,"r":2,"wanZheDaHuiState":3})"), 5209);
  const auto money = devstack::IntsOf(odds, "TouZhuMoneyPeiLvs");
  // Both sides of match 1: one bettor on each, so exactly one is paid.
  std::vector<const Value*> one;
  // The pointers reach into participants, which must stay unchanged for the rest of the test.
  for (const Value& p : participants)
    if (rules::GroupOfSlot(1, static_cast<int32_t>(Int(p, "bracketSlot"))) == 1) one.push_back(&p);
  ASSERT_EQ(one.size(), 2u);
  // Each player stakes all it has, so the balance afterwards is exactly the payout: 0 for the
  // loser, and at odds of 180, for example, 180000 for the winner.
  SetMoney(player, 100000);
  SetMoney(other, 100000);
  auto bet = [&](int64_t who, const Value& target) {
    return RunAs(who, R"({"func":5203,"r":1,"touzhuGroup":1,"targetId":)" + std::to_string(Int(target, "uid")) +
                          R"(,"touzhuType":1,"touzhuValue":100000})");
  };
  ASSERT_TRUE(Sub(bet(player, *one[0]), 5204).IsMap());
  ASSERT_TRUE(Sub(bet(other, *one[1]), 5204).IsMap());
  At(5);
  Run(R"({"func":5212,"r":3})");
  EXPECT_EQ(devstack::IntOf(Account(player), "money"), 0) << "not paid while the round fights";
  At(6);
  Run(R"({"func":5212,"r":4})");
  // Both bettors send a command in the results phase before either balance is read.
  RunAs(other, R"({"func":5212,"r":4})");
  const Value record = Record();
  const Value* match = tourney::Bracket::Match(record, 1);
  ASSERT_NE(match, nullptr);
  const bool mine = devstack::IntOf(*match, tourney::kWinner) == Int(*one[0], "uid");
  const Value& won = mine ? *one[0] : *one[1];
  // In the first stage the odds index equals the bracket slot, so the winner's slot picks its odds
  // directly.
  const int64_t paid = rules::Payout(100000, money[static_cast<size_t>(Int(won, "bracketSlot"))]);
  EXPECT_EQ(devstack::IntOf(Account(mine ? player : other), "money"), paid);
  EXPECT_EQ(devstack::IntOf(Account(mine ? other : player), "money"), 0);
  // A second command from each in the same phase must not pay again.
  Run(R"({"func":5212,"r":5})");
  RunAs(other, R"({"func":5212,"r":5})");
  EXPECT_EQ(devstack::IntOf(Account(mine ? player : other), "money"), paid) << "paid once";
}

// The same request has three answers by phase: refused before the round is fought, a live fight
// that waits for the client's load while it fights, and a replay once the results are out.
TEST_F(TourneyWeekTest, AMatchIsWatchedLiveWhileItsRoundFightsAndAsAReplayAfter) {
  Qualify(player);
  At(3);
  EXPECT_EQ(Ret(Run(R"({"func":5205,"r":1,"battleGroup":1})")), devstack::kRetTourneyNoMatch);
  EXPECT_EQ(Ret(Run(R"({"func":5205,"r":1,"battleGroup":17})")), devstack::kRetTourneyBadGroup);
  At(5);
  auto live = Run(R"({"func":5205,"r":2,"battleGroup":1})");
  ASSERT_TRUE(Sub(live, 5206).IsMap());
  Value start = Sub(live, 3102);
  ASSERT_TRUE(start.IsMap());
  // Type 8 marks a watched match, where qualifying fights use 7; the load request below must name
  // the same type.
  EXPECT_EQ(Int(start, "battleType"), 8);
  // Played live once loaded.
  auto loaded = Run(R"({"func":3116,"r":3,"battleType":8,"srcUID":0,"desUID":0})");
  Value turns = Sub(loaded, 3101);
  ASSERT_TRUE(turns.IsMap());
  // The turns of a live fight carry no replay member at all, which is how they differ from the
  // replay's further down.
  EXPECT_EQ(turns.AsMap().Get("replay"), nullptr);
  Value result = Sub(loaded, 3104);
  ASSERT_TRUE(result.IsMap());
  const Value record = Record();
  const Value* match = tourney::Bracket::Match(record, 1);
  ASSERT_NE(match, nullptr);
  // The result's pvpLost is told from the west side, so 0 must go with the recorded winner being
  // the west participant. This ties the streamed fight to the one that settled the round.
  const bool westWon = devstack::IntOf(*match, tourney::kWinner) == devstack::IntOf(*match, tourney::kWest);
  EXPECT_EQ(Int(*result.AsMap().Get("resultInfo"), "pvpLost"), westWon ? 0 : 1) << "the fight the round settled";
  At(6);
  // No load request follows here: the turns and the result must both come in the answer to this
  // one command.
  auto replay = Run(R"({"func":5205,"r":4,"battleGroup":1})");
  Value replayed = Sub(replay, 3101);
  ASSERT_TRUE(replayed.IsMap());
  EXPECT_NE(replayed.AsMap().Get("replay"), nullptr);
  ASSERT_TRUE(Sub(replay, 3104).IsMap()) << "the result follows a replay at once";
}

TEST_F(TourneyWeekTest, TheCloseTellsAnOpenEntryToGo) {
  At(22);
  // Stores phase 22 first, so that the next command sees the change to 255 and not a record that
  // is being filled for the first time.
  Run(R"({"func":5212,"r":1})");
  At(255);
  auto closed = Run(R"({"func":5212,"r":2})");
  Value close = Sub(closed, 5238);
  ASSERT_TRUE(close.IsMap());
  EXPECT_EQ(Int(close, "func"), 5230);
  EXPECT_EQ(Int(close, "CloseWanZheDaHui"), 255);
  // The phase is already stored as 255, so a further command brings no second closing notice.
  EXPECT_FALSE(Sub(Run(R"({"func":5212,"r":3})"), 5238).IsMap()) << "once";
}

TEST_F(TourneyWeekTest, TheQuestRewardCommandIsAnswered) {
  auto replies = Run(R"({"func":1412,"r":1})");
  ASSERT_FALSE(replies.empty());
  // The answer to look for is the last reply, since updates may come before it.
  EXPECT_EQ(Int(replies.back(), "func"), 1400);
  EXPECT_EQ(Ret(replies), 0);
}

}  // namespace
