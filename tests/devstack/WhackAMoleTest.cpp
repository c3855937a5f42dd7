// The stack's whack-a-mole (4101-4108): runs only in the event's hour and on a try, drawn turns, reports judged
// against the open run (foreign, repeated or surplus turns, wrong checks, late or second reports refused), the score,
// chests and coins from ST_DaDiShu, the tries bought by the price list, the day's ranks.
#include <random>
#include <string>
#include <vector>

#include "app/Global.h"
#include "devstack/StageFights.h"
#include "devstack/WhackAMole.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/WhackRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using namespace devstacktest;
namespace wr = game::rules::whack;
namespace acc = game::rules::account;

constexpr int kFamily = 4100;
constexpr int64_t kDayStart = 1767225600;  // 2026-01-01 08:00 UTC+8
// Every test time is set relative to this start of the event on the fixed day, so the tests do not
// depend on when they are run.
const int64_t kHour = wr::EventStartOf(kDayStart);

// Start opens a run and keeps its check inputs, Check derives a turn's check value from them, and
// Report builds the command that closes the run. Expected works out the outcome from the same
// table the commands read, so the tests hold no copied scores.
class WhackAMoleTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    // Both callbacks capture this, so a test moves time for the registered commands by assigning
    // now. The generator has a fixed seed, which makes the drawn turns repeatable.
    devstack::RegisterWhackAMoleCommands(
        table, tables, [this] { return now; }, [this] { return random(); });
    Account(R"({"gmoney":1000,"gmoneyFree":0,"money":0,"nickName":"Whacker"})");
  }
  struct Turn {
    int hole, kind, turn;
  };
  // A run's start: its check inputs and turns (empty when refused, `ret` then the refusal).
  std::vector<Turn> Start(int* ret = nullptr) {
    Value reply = RunFor(R"({"func":4101})", kFamily, ret);
    std::vector<Turn> turns;
    if (reply.IsNull()) return turns;
    // Later Check calls depend on these three values of the latest accepted run. A refused start
    // returns earlier and leaves the previous ones in place.
    charId = Int(reply, "charId");
    key = Int(reply, "key");
    timeout = Int(reply, "timeout");
    for (const Value& t : reply.AsMap().Get("turnInfo")->AsList())
      turns.push_back({Int(t, wr::turnfield::hole), Int(t, wr::turnfield::kind), Int(t, wr::turnfield::turn)});
    return turns;
  }
  // Ids and checks travel as two comma-joined strings paired by position, for example "3,4" beside
  // their two checks. The lists may differ in length, which the forged reports use.
  std::string Report(const std::vector<int>& ids, const std::vector<int>& checks) {
    return R"({"func":4103,"ids":")" + app::Global::JoinComma(ids) + R"(","results":")" +
           app::Global::JoinComma(checks) + R"("})";
  }
  int Check(int turn) const { return wr::CheckValue(turn, charId, key); }
  int Tries() { return Nested(acc::miniGameCounters, wr::entry::triesLeft); }
  // A price may be taken from either balance, so spending is measured on their sum.
  int Diamonds() { return Int(Stored(), "gmoney") + Int(Stored(), "gmoneyFree"); }
  // The score, chests and coins the table gives for hits on these turns.
  struct Outcome {
    int score = 0, chests = 0, chestCoins = 0;
  };
  // Hits must be given in the order reported: the score is held at zero after each mole, so a
  // negative row costs less when it comes early. With scores +5 and -10, for example, that order
  // ends at 0 and the reverse at 5.
  Outcome Expected(const std::vector<Turn>& turns, const std::vector<int>& hits) {
    Outcome o;
    for (int h : hits) {
      // Turns are numbered from one and the vector from zero, hence h - 1.
      const std::string row = std::to_string(turns[static_cast<size_t>(h - 1)].kind);
      const int64_t type = tables->GetInt(wr::ST_DaDiShu, row, "type");
      if (type == wr::kScoreMole)
        o.score = std::max<int>(0, o.score + static_cast<int>(tables->GetInt(wr::ST_DaDiShu, row, "score")));
      // The increment happens for chest rows alone. A fourth chest is still counted in chests but
      // adds no coins.
      if (type == wr::kChestMole && ++o.chests <= 3) {
        const auto ids = tables->GetIntList(wr::ST_DaDiShu, row, "rewardIds");
        const auto nums = tables->GetIntList(wr::ST_DaDiShu, row, "rewardNums");
        // Ids and counts pair by index, and the shorter list ends the loop. Item id 1 is coins;
        // other rewards are left out, as the tests compare just the money.
        for (size_t k = 0; k < ids.size() && k < nums.size(); ++k)
          if (ids[k] == 1) o.chestCoins += static_cast<int>(nums[k]);
      }
    }
    return o;
  }

  std::shared_ptr<devstack::CsvFolderTables> tables;
  int64_t now = kHour + 100;
  std::mt19937_64 random{11};
  int charId = 0, key = 0, timeout = 0;
};

TEST_F(WhackAMoleTest, ARunOnlyInTheHourOnATryAndItsTurnsNumberedOneToAHundred) {
  int ret = 0;
  now = kHour - 10;
  EXPECT_TRUE(Start(&ret).empty());
  EXPECT_EQ(ret, devstack::kRetWhackClosed);
  // The end is exclusive: the first second after kEventSeconds is already closed.
  now = kHour + wr::kEventSeconds;
  EXPECT_TRUE(Start(&ret).empty());
  EXPECT_EQ(ret, devstack::kRetWhackClosed);
  now = kHour + 100;
  const std::vector<Turn> turns = Start(&ret);
  ASSERT_EQ(turns.size(), static_cast<size_t>(wr::kCountedTurns));
  for (size_t i = 0; i < turns.size(); ++i) {
    EXPECT_EQ(turns[i].turn, static_cast<int>(i) + 1);
    EXPECT_GE(turns[i].hole, 1);
    EXPECT_LE(turns[i].hole, wr::kHoles);
    // A row with zero weight must not be drawn, and an unknown kind would fail here as well.
    EXPECT_GT(tables->GetInt(wr::ST_DaDiShu, std::to_string(turns[i].kind), "weight"), 0);
  }
  EXPECT_EQ(timeout, now + wr::kRunSeconds);
  EXPECT_EQ(Tries(), wr::kMaxTries - 1);
  // A second start while the run is open is refused and must not use up another try.
  EXPECT_TRUE(Start(&ret).empty());
  EXPECT_EQ(ret, devstack::kRetWhackRunOpen);
  EXPECT_EQ(Tries(), wr::kMaxTries - 1);
}

TEST_F(WhackAMoleTest, ForgedReportsAreRefusedAndTheRunStandsForTheTrueOne) {
  const std::vector<Turn> turns = Start();
  ASSERT_FALSE(turns.empty());
  // Each entry breaks one rule and keeps the rest valid. Turn 101, for instance, carries a
  // correctly computed check, so the refusal comes from the turn number.
  const struct {
    const char* what;
    std::vector<int> ids, checks;
  } forged[] = {
      {"a turn the run has not", {101}, {Check(101)}}, {"turn zero", {0}, {Check(0)}},
      {"a turn twice", {3, 3}, {Check(3), Check(3)}},  {"a wrong check", {3}, {Check(3) + 1}},
      {"fewer checks than turns", {3, 4}, {Check(3)}},
  };
  for (const auto& f : forged) {
    const std::string before = Snapshot();
    int ret = 0;
    EXPECT_TRUE(RunFor(Report(f.ids, f.checks), kFamily, &ret).IsNull()) << f.what;
    EXPECT_EQ(ret, devstack::kRetWhackBadReport) << f.what;
    EXPECT_EQ(Snapshot(), before) << f.what;
  }
  int ret = 0;
  // An id that is not a number refuses the whole report, even though the first id is a real turn.
  EXPECT_TRUE(RunFor(R"({"func":4103,"ids":"1,a","results":"1"})", kFamily, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetWhackBadReport);

  std::vector<int> hits, checks;
  // Hits turns 1, 4, 7 and so on to 40, fourteen in all. The true report is accepted after six bad
  // ones, which shows that those did not close the run.
  for (int t = 1; t <= 40; t += 3) hits.push_back(t), checks.push_back(Check(t));
  const Outcome expected = Expected(turns, hits);
  now = timeout;  // at its end, still in time
  Value result = RunFor(Report(hits, checks), kFamily, &ret);
  ASSERT_FALSE(result.IsNull());
  EXPECT_EQ(Int(result, "sumScore"), expected.score);
  EXPECT_EQ(Int(result, "countBaoXiang"), expected.chests);
  EXPECT_EQ(Int(result, "money"), expected.score * wr::kScoreCoins);
  // The reply's money covers the score coins alone, while the stored balance, which began at 0,
  // also holds the coins from chests.
  EXPECT_EQ(Int(Stored(), "money"), expected.score * wr::kScoreCoins + expected.chestCoins);
  EXPECT_EQ(Ints(result, "itemIds1").empty(), expected.chests < 1);
  const Value* ranks = result.AsMap().Get("RankGroup");
  ASSERT_TRUE(ranks && ranks->IsList());
  ASSERT_EQ(ranks->AsList().size(), 1u);
  EXPECT_EQ(Int(ranks->AsList()[0], "score"), expected.score);
  // The run is closed: a second report has no run.
  EXPECT_TRUE(RunFor(Report(hits, checks), kFamily, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetWhackNoRun);
}

TEST_F(WhackAMoleTest, LateReportsAreRefusedANoHitRunScoresNothingAndAnUnreportedRunLapses) {
  Start();
  int ret = 0;
  // One second past the last moment allowed, which is the timeout plus the ready time and the
  // grace. The check value is right, so lateness is the one reason to refuse.
  now = timeout + static_cast<int64_t>(wr::kReadySeconds) + wr::kReportGrace + 1;
  EXPECT_TRUE(RunFor(Report({1}, {Check(1)}), kFamily, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetWhackLate);
  // The lapsed run no longer blocks a new one.
  now += 10;
  ASSERT_FALSE(Start(&ret).empty()) << ret;
  Value empty = RunFor(Report({}, {}), kFamily, &ret);
  ASSERT_FALSE(empty.IsNull()) << ret;
  EXPECT_EQ(Int(empty, "sumScore"), 0);
  EXPECT_EQ(Int(empty, "money"), 0);
  // Both the lapsed run and the run without hits used a try.
  EXPECT_EQ(Tries(), wr::kMaxTries - 2);
  Value logs = RunFor(R"({"func":4105})", kFamily);
  ASSERT_FALSE(logs.IsNull());
  // The lapsed run is logged too, although its report was refused.
  EXPECT_EQ(logs.AsMap().Get("Logs")->AsList().size(), 2u);
}

TEST_F(WhackAMoleTest, TriesAreBoughtByThePriceListBelowTheMostAndComeBackTheNextDay) {
  int ret = 0;
  RunFor(R"({"func":4107})", kFamily, &ret);
  EXPECT_EQ(ret, devstack::kRetWhackTriesFull);
  int spent = 0;
  // Each round first spends a try, because a purchase at the full count is refused. The empty
  // report closes the run so that the next round can start one.
  for (int bought = 0; bought < 6; ++bought) {
    ASSERT_FALSE(Start(&ret).empty()) << bought << " " << ret;
    RunFor(Report({}, {}), kFamily);
    const int before = Diamonds();
    ASSERT_FALSE(RunFor(R"({"func":4107})", kFamily, &ret).IsNull()) << bought << " " << ret;
    // The price index is the number already bought that day, so the first purchase takes entry 0
    // and the sixth entry 5.
    spent += *wr::TryPrice(bought);
    EXPECT_EQ(before - Diamonds(), *wr::TryPrice(bought)) << bought;
    EXPECT_EQ(Tries(), wr::kMaxTries) << bought;
  }
  EXPECT_EQ(Diamonds(), 1000 - spent);
  // Spends one try again. Without it the refusal would be for full tries and not for the end of
  // the price list.
  Start();
  RunFor(Report({}, {}), kFamily);
  const std::string before = Snapshot();
  RunFor(R"({"func":4107})", kFamily, &ret);
  EXPECT_EQ(ret, devstack::kRetWhackNoMoreBuys);
  EXPECT_EQ(Snapshot(), before);
  // A full day later is the same time of day, so the event is open again and the bought count
  // starts over.
  now += 86400;
  RunFor(R"({"func":4108})", kFamily);
  EXPECT_EQ(Nested(acc::miniGameCounters, wr::entry::triesBought), -999);
  Account(R"({"gmoney":0})");
  RunFor(R"({"func":4108})", kFamily);
  Start();
  RunFor(Report({}, {}), kFamily);
  RunFor(R"({"func":4107})", kFamily, &ret);
  // With a try spent and the count renewed, the empty balance is what stops the purchase. A kept
  // count of six would have given kRetWhackNoMoreBuys.
  EXPECT_EQ(ret, devstack::kRetWhackDiamonds);
}

}  // namespace
