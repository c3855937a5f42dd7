// Forged and out-of-turn mini-game commands against one world where every game is under way: a board two laps in
// with its free roll taken and no die, a stone chapter with a won position, an open whack-a-mole run, a guarded
// protection fee chapter, the day's tries bought, and a hunt with its first tier claimed. Each is refused with its code
// and leaves the whole database as it was.
#include <sqlite3.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/Global.h"
#include "devstack/HuntCommands.h"
#include "devstack/MiniGameCommands.h"
#include "devstack/ProtectionFee.h"
#include "devstack/StageFights.h"
#include "devstack/StoneChapterCommands.h"
#include "devstack/WhackAMole.h"
#include "game/rules/HuntRules.h"
#include "game/rules/StoneChapterRules.h"
#include "game/rules/WhackRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using namespace devstacktest;
namespace hr = game::rules::hunt;
namespace sc = game::rules::stonechapter;
namespace wr = game::rules::whack;

constexpr int64_t kDayStart = 1767225600;  // 2026-01-01 08:00 UTC+8
const int64_t kHour = wr::EventStartOf(kDayStart);

// The registered handlers read the clock and the generator through this fixture, so assigning now
// moves the time for the whack-a-mole and protection fee commands at once. A fatal assertion in
// SetUp keeps the test body from running on a half-built world.
class MiniGameHostileTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    devstack::RegisterMiniGameCommands(table, tables, [this] { return random(); });
    devstack::RegisterStoneChapterCommands(table, tables, [this] { return random(); });
    devstack::RegisterWhackAMoleCommands(
        table, tables, [this] { return now; }, [this] { return random(); });
    devstack::RegisterProtectionFeeCommands(table, tables, [this] { return now; });
    devstack::RegisterHuntCommands(table, tables, nullptr);
    // Two laps walked, the second's chest opened, the day's free roll taken; chapter 301000 reached with its
    // second position (a rock-paper-scissors game) won.
    const int64_t stoneFlags = sc::FreeTryBit(1) | sc::WonBit(1);
    // Entry 65 is the steps walked, and entry 66 the mask of opened chests, where 4 is the bit of
    // lap 2. Daily counter 62 marks the free roll as used. The stone flags count positions from 0,
    // so index 1 is the position that commands call 2.
    Account(R"({"LV":35,"gmoney":1000,"gmoneyFree":0,"money":0,"nickName":"Hostile","dailyCounters":{"62":1},)"
            R"("values":{"65":45,"66":4,"114":10,"115":)" +
            std::to_string(stoneFlags) + "}}");
    // Draws the board during set-up, so that its creation cannot show up as a change in a later
    // comparison.
    Run(R"({"func":4037})");
    for (int id : {1001, 1002, 1003}) {
      // Generals the player already has are left alone, which avoids a second record for the same
      // id.
      if (RecordWith(devstack::kind::Partner, "partnerId", id).IsNull()) {
        ASSERT_TRUE(world->AddRecord(player, devstack::kind::Partner, devstack::NewGeneralRecord(id)));
      }
    }
    // The clock must stand in the event's hour before the whack-a-mole run is opened below. The
    // cases run at this same moment, so no time has passed for the guards set next and a collect
    // is too early.
    now = kHour + 100;
    // Generals 1001 and 1003 are now busy in chapter 1. 1002 stays free, so the cases for chapter
    // 2 can pair it with one bad choice at a time.
    ASSERT_EQ(Refusal(R"({"func":4113,"chapterId":1,"partnerIds":"1001,1003"})"), 0);
    // The hunt: the player's evidence between the first and the second tier, the first tier claimed.
    Run(R"({"func":3414,"startPage":0})");
    const int64_t first = Zhengju(hr::kFirstTier);
    // One more than the first tier's evidence must still fall short of the second tier, or the
    // case for an unreached tier would lose its meaning. Both thresholds come from the table, so a
    // table change is noticed here.
    ASSERT_LT(first + 1, Zhengju(hr::kFirstTier + 1));
    const std::string score =
        "INSERT OR REPLACE INTO hunt_scores(player_id, name, ally_id, ally_name, ally_flag, "
        "evidence) VALUES(" +
        std::to_string(player) + ", 'Hostile', 0, '', 0, " + std::to_string(first + 1) + ")";
    // The score is written straight into the database, replacing any row already there for the
    // player. The merge that follows puts the same evidence, first + 1, into the player's own hunt
    // map so that the two agree.
    ASSERT_EQ(sqlite3_exec(world->Database(), score.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    Merge(devstack::kind::HuoDong, R"({")" + std::string(hr::huntMap) +
                                       R"(":{"1":110001,"2":2,"3":0,"6":5000,)"
                                       R"("7":5000,"8":)" +
                                       std::to_string(first + 1) + "}}");
    // A whack-a-mole run open in the event's hour.
    const Value start = RunFor(R"({"func":4101})", 4100);
    ASSERT_FALSE(start.IsNull());
    // These come from the start reply and belong to this run alone. Check needs the first two to
    // build valid reports, and the late case counts from the third.
    charId = Int(start, "charId"), key = Int(start, "key"), runEnd = Int(start, "timeout");
    // The day's six purchases made.
    Account(R"({"miniGameCounters":{"59":2,"58":6}})");
  }
  // Looks up the evidence a tier asks for, with the tier number as the row key.
  int64_t Zhengju(int32_t tier) {
    return tables->GetInt(hr::ST_QuanMingJiXionReward, std::to_string(tier), hr::column::zhengju);
  }
  // The refusal a command met (0 when none).
  int Refusal(std::string_view json) {
    // Returns the first negative code among the replies. Replies with no ret, or with one of zero
    // or more, are passed over, so 0 means that nothing was refused.
    for (const Value& r : Run(json))
      if (r.AsMap().Get("ret") && Int(r, "ret") < 0) return Int(r, "ret");
    return 0;
  }
  // Every table of the world, row by row.
  std::string Dump() {
    // The table names are read from the database itself, so a newly added table is covered without
    // a change here. Names and rows are sorted to make two dumps comparable as text.
    std::vector<std::string> names;
    sqlite3_exec(
        world->Database(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
        [](void* out, int, char** values, char**) {
          // SQLite's callback is a plain function pointer, so the lambda captures nothing and
          // receives its target through the void pointer. The value is copied because SQLite's
          // buffer does not outlast the callback, and returning 0 lets the query go on.
          static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "");
          return 0;
        },
        &names, nullptr);
    std::string text;
    for (const std::string& name : names) {
      text += "[" + name + "]\n";
      const std::string select = "SELECT * FROM \"" + name + "\" ORDER BY 1, 2";
      sqlite3_exec(
          world->Database(), select.c_str(),
          [](void* out, int n, char** values, char**) {
            auto& s = *static_cast<std::string*>(out);
            for (int k = 0; k < n; ++k) s += std::string(values[k] ? values[k] : "NULL") + "|";
            s += "\n";
            return 0;
          },
          &text, nullptr);
    }
    return text;
  }
  // Joins the turns hit and their checks separately, without requiring equal lengths. That lets a
  // case send two turns with a single check.
  std::string Report(const std::vector<int>& ids, const std::vector<int>& checks) {
    return R"({"func":4103,"ids":")" + app::Global::JoinComma(ids) + R"(","results":")" +
           app::Global::JoinComma(checks) + R"("})";
  }
  // The check value the open run expects for a turn. Cases forge one by adding 1 to it or by
  // computing it for another charId.
  int Check(int turn) const { return wr::CheckValue(turn, charId, key); }

  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::mt19937_64 random{5};
  int64_t now = kDayStart;
  int charId = 0, key = 0, runEnd = 0;
};

TEST_F(MiniGameHostileTest, EveryForgedOrOutOfTurnCommandIsRefusedAndTheWorldStaysAsItWas) {
  std::vector<int> hundredAndOne, checks;
  // Every check here is correct, so the only thing wrong with this report is that it runs one turn
  // past the counted ones.
  for (int t = 1; t <= wr::kCountedTurns + 1; ++t) hundredAndOne.push_back(t), checks.push_back(Check(t));
  const int64_t late = runEnd + 3600;
  struct Case {
    std::string what, json;
    int ret;
    int64_t at = 0;                  // the stack's clock for the command, the run's hour when 0
    std::function<void()> before{};  // what the player did first, outside the comparison
  };
  // The list is built inside the test because Check reads charId and key, which SetUp has filled
  // by then. The cases share one world: as a refusal must change nothing, the run stays open for
  // the reports and for the attempt at a second run, until the last case closes it.
  const std::vector<Case> cases = {
      {"a roll without dice or the free roll", R"({"func":4039})", devstack::kRetBoardNoDice},
      {"a lap's chest twice", R"({"func":4041,"quan":2})", devstack::kRetChestClaimed},
      {"an unfinished lap's chest", R"({"func":4041,"quan":3})", devstack::kRetChestLocked},
      {"no such lap", R"({"func":4041,"quan":0})", devstack::kRetChestBadLap},
      {"past the last lap", R"({"func":4041,"quan":11})", devstack::kRetChestBadLap},
      {"a won position", R"({"func":5312,"chapterId":301000,"pos":2,"caiQuan":1})", devstack::kRetStoneWon},
      {"a fight position", R"({"func":5314,"chapterId":301000,"pos":1})", devstack::kRetStoneNoGame},
      {"a position before the first", R"({"func":5314,"chapterId":301000,"pos":-4})", devstack::kRetStoneNoGame},
      {"a position past the chapter", R"({"func":5312,"chapterId":301000,"pos":9,"caiQuan":1})",
       devstack::kRetStoneNoGame},
      {"a chapter not reached", R"({"func":5314,"chapterId":304000,"pos":2})", devstack::kRetStoneNoChapter},
      {"a turn of no run", Report({wr::kCountedTurns + 1}, {Check(wr::kCountedTurns + 1)}),
       devstack::kRetWhackBadReport},
      {"turn zero", Report({0}, {Check(0)}), devstack::kRetWhackBadReport},
      {"a turn twice", Report({3, 3}, {Check(3), Check(3)}), devstack::kRetWhackBadReport},
      {"more hits than turns", Report(hundredAndOne, checks), devstack::kRetWhackBadReport},
      {"more hits than checks", Report({3, 4}, {Check(3)}), devstack::kRetWhackBadReport},
      {"a wrong check", Report({3}, {Check(3) + 1}), devstack::kRetWhackBadReport},
      {"a check of another run", Report({3}, {wr::CheckValue(3, charId + 1, key)}), devstack::kRetWhackBadReport},
      {"a report past the run's end", Report({1}, {Check(1)}), devstack::kRetWhackLate, late},
      {"a second run while one is open", R"({"func":4101})", devstack::kRetWhackRunOpen},
      {"a seventh try bought", R"({"func":4107})", devstack::kRetWhackNoMoreBuys},
      {"an unowned general", R"({"func":4113,"chapterId":2,"partnerIds":"1002,1999"})", devstack::kRetFeeBadGuards},
      {"a general guarding elsewhere", R"({"func":4113,"chapterId":2,"partnerIds":"1001,1002"})",
       devstack::kRetFeeBadGuards},
      {"a general twice", R"({"func":4113,"chapterId":2,"partnerIds":"1002,1002"})", devstack::kRetFeeBadGuards},
      {"eight generals", R"({"func":4113,"chapterId":2,"partnerIds":"1002,1004,1005,1006,1007,1008,1009,1010"})",
       devstack::kRetFeeBadGuards},
      {"nobody", R"({"func":4113,"chapterId":2,"partnerIds":""})", devstack::kRetFeeBadGuards},
      {"a guarded chapter", R"({"func":4113,"chapterId":1,"partnerIds":"1002"})", devstack::kRetFeeGuarded},
      {"a chapter above the level", R"({"func":4113,"chapterId":5,"partnerIds":"1002"})", devstack::kRetFeeLocked},
      {"no such chapter", R"({"func":4113,"chapterId":6,"partnerIds":"1002"})", devstack::kRetFeeBadChapter},
      {"an early collect", R"({"func":4115,"chapterId":1})", devstack::kRetFeeTooEarly},
      {"a collect where nobody guards", R"({"func":4115,"chapterId":2})", devstack::kRetFeeNotGuarded},
      {"a tier claimed before", R"({"func":3412,"battleId":110001})", devstack::kRetHuntTierClaimed},
      {"a tier not reached", R"({"func":3412,"battleId":110002})", devstack::kRetHuntTierUnreached},
      {"no such tier", R"({"func":3412,"battleId":110011})", devstack::kRetHuntNoTier},
      {"an extra attack with attacks left", R"({"func":3417})", devstack::kRetHuntAttacksLeft},
      // Last, as it closes the run: the true report once, then again.
      {"a second report", Report({1}, {Check(1)}), devstack::kRetWhackNoRun, 0,
       [this] { ASSERT_EQ(Refusal(Report({1}, {Check(1)})), 0); }},
  };
  for (const Case& c : cases) {
    // Reset on each pass, because the late report moves the clock an hour past the run's end and
    // the following cases need the event's hour again.
    now = kHour + 100;
    // Runs after the clock is reset and before the dump. The last case's true report is thus
    // accepted in time, and what it writes is already part of the state to compare with.
    if (c.before) c.before();
    const std::string before = Dump();
    if (c.at != 0) now = c.at;
    // An accepted command yields 0, which differs from the refusal expected, so a forged command
    // that gets through fails here even if it changes no table.
    EXPECT_EQ(Refusal(c.json), c.ret) << c.what;
    EXPECT_EQ(Dump(), before) << c.what;
  }
}

}  // namespace
