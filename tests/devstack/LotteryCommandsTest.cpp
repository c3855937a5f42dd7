// The stack's draws (4001), wheels (4045, 4052) and vote (5501, 5503, 5505): payment first by the one price rule,
// outcomes from the seeded stream over the client's tables, refusals that leave the world as it was.
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "devstack/ActivityCommands.h"
#include "devstack/LotteryCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/LotteryRules.h"
#include "game/rules/StageRules.h"
#include "net/CsvTable.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using namespace devstacktest;
namespace lr = game::rules::lottery;

// Runs the draw, wheel and vote commands against the real tables with a clock and a random stream
// that the tests control. Both are members read at the time of each command, so a test can move
// the time or reseed the stream between two commands without registering again. Commands go out
// through one helper that hands back the reply of a command family, or null together with a
// negative code for a refusal. Tests then read counters, items and diamonds from the stored
// records. The schedule lives in the world, so a round must be added before the command that is to
// see it.
constexpr int kGeneralFamily = 4000, kVoteFamily = 5500;
constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC

class LotteryCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    // The two callbacks capture the fixture, not the present values: a later change of the clock
    // or a new seed reaches the handlers already registered.
    devstack::RegisterLotteryCommands(
        table, tables, [this] { return now; }, [this] { return random(); }, nullptr);
    // As at the login's sync: the day's rollover and the schedule's fields stand before the first command.
    const Value none = Value::MakeMap();
    CommandContext c{*world, player, none, "", {}, {}};
    ASSERT_TRUE(table.RunBefore(c));
  }
  // A refusal comes back as a null value with its code in ret; callers check for null or count the
  // records before they read fields.
  Value Draw(int kind, int count, int* ret = nullptr) {
    return RunFor(
        R"({"func":4001,"pmilkType":)" + std::to_string(kind) + R"(,"pmilkCount":)" + std::to_string(count) + "}",
        kGeneralFamily, ret);
  }
  void GiveItem(int item, int count) {
    ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                 devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}})));
  }
  // The counters sit in maps keyed by number written as text, so entry 96 is read under "96". This
  // one reads the lasting values, the next the daily counts.
  int Entry(int entry) { return Nested("values", std::to_string(entry)); }
  int Daily(int entry) { return Nested("dailyCounters", std::to_string(entry)); }
  // Paid and free diamonds together: a price may be taken from either, so only the sum shows what
  // a command cost.
  int Diamonds() { return Int(Stored(), "gmoney") + Int(Stored(), "gmoneyFree"); }
  // Gives -1 when the list is missing or is no list, which keeps a malformed reply apart from an
  // empty list.
  static int Records(const Value& reply) {
    const Value* group = reply.AsMap().Get("NetGroup");
    return group && group->IsList() ? static_cast<int>(group->AsList().size()) : -1;
  }
  // Takes the list and the index on trust, so the number of records has to be asserted first.
  static Value Record(const Value& reply, size_t i) { return reply.AsMap().Get("NetGroup")->AsList()[i]; }

  std::shared_ptr<devstack::CsvFolderTables> tables;
  int64_t now = kNow;
  // The fixed seed makes the outcomes repeat from run to run. They also depend on how many numbers
  // each command takes, so a change in that order can shift later results.
  std::mt19937_64 random{7};
};

TEST_F(LotteryCommandsTest, RefusedDrawsChangeNothing) {
  // Entries 17 and 18 hold a time far after the clock's, so that no free draw steps in for the
  // cases that are meant to fail on the price; a new player's first draw would be free.
  Account(R"({"money":5000,"gmoney":100,"gmoneyFree":0,"values":{"17":1999999999,"18":1999999999}})");
  const struct {
    const char* what;
    int kind, count, ret;
  } cases[] = {
      {"kind 4", 4, 1, devstack::kRetDrawBadKind},
      {"count 11", 2, 11, devstack::kRetDrawBadCount},
      {"kind 3 outside its instance", 3, 1, devstack::kRetDrawNoLimited},
      {"coins short", 1, 1, devstack::kRetDrawUnpaid},
      {"gold short for one", 2, 1, devstack::kRetDrawUnpaid},
      {"gold short for ten", 2, 10, devstack::kRetDrawUnpaid},
  };
  for (const auto& c : cases) {
    // The activity record is included because the limited draw depends on it. The snapshot is
    // taken anew for each case.
    const std::string before = Snapshot({devstack::kind::HuoDong});
    int ret = 0;
    EXPECT_TRUE(Draw(c.kind, c.count, &ret).IsNull()) << c.what;
    EXPECT_EQ(ret, c.ret) << c.what;
    EXPECT_EQ(Snapshot({devstack::kind::HuoDong}), before) << c.what;
  }
}

TEST_F(LotteryCommandsTest, FreeGoldDrawThenTokensGiveTheGuaranteeAndTheMilestone) {
  Account(R"({"gmoney":0,"gmoneyFree":0})");
  // With no gold and no tokens on the account, success here can only come from the free draw.
  Value one = Draw(2, 1);
  ASSERT_FALSE(one.IsNull());
  EXPECT_EQ(Int(one, "result"), 0);
  EXPECT_EQ(Records(one), 1);
  // The next free draw is timed from the moment this one was used.
  EXPECT_EQ(Entry(lr::entry::goldFreeTime), kNow + lr::kGoldFreeInterval);
  EXPECT_EQ(Entry(lr::entry::goldDraws), 1);
  int ret = 0;
  EXPECT_TRUE(Draw(2, 1, &ret).IsNull());  // the free draw is used, no gold, no tokens
  EXPECT_EQ(ret, devstack::kRetDrawUnpaid);

  GiveItem(lr::kGoldToken, 10);
  Value ten = Draw(2, 10);
  ASSERT_EQ(Records(ten), 10);
  EXPECT_EQ(Held(lr::kGoldToken), 0);
  // One free draw and ten on tokens make 11; the refused draw between them is not counted.
  EXPECT_EQ(Entry(lr::entry::goldDraws), 11);
  // Draw 10 of the counter is the ninth of this run: a general by the guarantee, the run's marked position.
  EXPECT_EQ(Int(ten, "pmilkPos"), 8);
  // Positions count from 0. One draw stood before this run, so position i is draw i + 2, and
  // position 8 is draw 10. The result may be the general himself (2) or his pieces (3).
  const int kind = Int(Record(ten, 8), "kind");
  EXPECT_TRUE(kind == 2 || kind == 3) << kind;
  EXPECT_EQ(Int(ten, "addItemId"), 3450);
  EXPECT_EQ(Held(3450), 1);
}

TEST_F(LotteryCommandsTest, CoinDrawsPayFreeThenCoinsAndTheFreeTimeComesBack) {
  Account(R"({"money":25000})");
  ASSERT_FALSE(Draw(1, 1).IsNull());  // due at once for a new player: free
  EXPECT_EQ(Entry(lr::entry::coinFreeLeft), lr::kCoinFreePerDay - 1);
  EXPECT_EQ(Int(Stored(), "money"), 25000);
  ASSERT_FALSE(Draw(1, 1).IsNull());  // the next free one waits: coins
  // The paid draw costs one single price and leaves the free time where the first draw set it, as
  // the next check shows.
  EXPECT_EQ(Int(Stored(), "money"), 25000 - lr::kCoinSingle);
  EXPECT_EQ(Entry(lr::entry::coinFreeTime), kNow + lr::kCoinFreeInterval);
  // The clock stands exactly on the free time, so the draw must be due at that second and not one
  // later.
  now += lr::kCoinFreeInterval;
  ASSERT_FALSE(Draw(1, 1).IsNull());
  EXPECT_EQ(Entry(lr::entry::coinFreeLeft), lr::kCoinFreePerDay - 2);
  // Of three draws one was paid: the free ones lower the count of free draws left, the paid one
  // lowers the money.
  EXPECT_EQ(Int(Stored(), "money"), 25000 - lr::kCoinSingle);
}

TEST_F(LotteryCommandsTest, GoldTenDrawsChargeTheOnePriceRule) {
  // The half price of 990 must come from one reason at a time: entry 141 at 1 closes the first
  // ten-draw's offer, so the first row can owe its price only to the VIP rank. The second row has
  // its VIP use spent and pays the full 1980.
  const struct {
    const char* what;
    const char* account;
    int charged;
  } cases[] = {
      {"VIP 24, none used", R"({"vip":24,"gmoney":5000,"gmoneyFree":0,"dailyCounters":{"141":1}})", 990},
      {"VIP 22, one used", R"({"vip":22,"gmoney":5000,"gmoneyFree":0,"dailyCounters":{"110":1,"141":1}})", 1980},
      {"first ten-draw open", R"({"vip":0,"gmoney":5000,"gmoneyFree":0,"dailyCounters":{"141":0}})", 990},
      {"plain", R"({"vip":0,"gmoney":5000,"gmoneyFree":0,"dailyCounters":{"110":0,"141":1}})", 1980},
  };
  for (const auto& c : cases) {
    Account(c.account);
    ASSERT_FALSE(Draw(2, 10).IsNull()) << c.what;
    // Pool rewards may add gold (reward id 2) only from the wheels: a draw's change is its price.
    EXPECT_EQ(5000 - Diamonds(), c.charged) << c.what;
    // The third case takes this count from 0 to 1, while the others start at 1 and must not go
    // beyond it.
    EXPECT_EQ(Daily(lr::entry::firstTenUsed), 1) << c.what;
  }
}

TEST_F(LotteryCommandsTest, LimitedDrawRunsOnlyInItsInstanceAndItsGuaranteeIsTheFeaturedGeneral) {
  // The counter in entry 94 starts at 9, so that the next limited draw is the one the guarantee
  // decides, whatever the stream gives.
  Account(R"({"gmoney":0,"gmoneyFree":3000,"values":{"94":9}})");
  // The period runs from 1767000000 to 1767300000 and so holds the test's starting time,
  // 1767225600.
  Merge(devstack::kind::HuoDong, R"({"activity40":4001,"activityPeriod40":{"0":1767000000,"1":1767300000}})");
  Value one = Draw(3, 1);
  ASSERT_EQ(Records(one), 1);
  EXPECT_EQ(Int(Record(one, 0), "id"), 1023);
  EXPECT_EQ(Diamonds(), 3000 - lr::kGoldSingle);
  // Exactly the end of the period: the instance is over at that second, so the end does not belong
  // to it.
  now = 1767300000;
  int ret = 0;
  EXPECT_TRUE(Draw(3, 1, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetDrawNoLimited);
}

// 10,000 coin draws on the seeded stream, a thousand ten-draws paid in tokens, against the weights of the coin pool
// the catalogue shows: chi-square under the 0.1 % critical value for its degrees of freedom. (Coin draws know no
// guarantee or luck meter, so nothing but the weights shapes them.)
TEST_F(LotteryCommandsTest, TenThousandSeededCoinDrawsFollowThePoolWeights) {
  std::map<int32_t, double> weight;
  // The pool is spread over five rows, with keys made of the draw kind and the row. An id found in
  // more than one row gets the sum of its weights, because the draws are counted by id as well.
  for (int row = 0; row < 5; ++row) {
    const std::string key = std::to_string(lr::kCoinDraw) + "_" + std::to_string(row);
    const auto ids = tables->GetIntList(lr::ST_PmilkLst, key, "itemIDs");
    const auto weights = tables->GetIntList(lr::ST_PmilkLst, key, "weights");
    ASSERT_EQ(ids.size(), weights.size()) << key;
    for (size_t k = 0; k < ids.size(); ++k)
      if (weights[k] > 0) weight[static_cast<int32_t>(ids[k])] += static_cast<double>(weights[k]);
  }
  // At least six ids leave five or more degrees of freedom for the test below.
  ASSERT_GT(weight.size(), 5u);
  constexpr int kRuns = 1000, kDraws = kRuns * 10;
  // One token for each of the 10,000 draws, so no run depends on coins or on free draws.
  GiveItem(lr::kCoinToken, kDraws);
  std::map<int32_t, int> seen;
  for (int run = 0; run < kRuns; ++run) {
    int ret = 0;
    const Value reply = Draw(lr::kCoinDraw, 10, &ret);
    ASSERT_EQ(Records(reply), 10) << "run " << run << " ret " << ret;
    for (size_t i = 0; i < 10; ++i) ++seen[Int(Record(reply, i), "id")];
  }
  double total = 0, chi = 0;
  for (const auto& [id, w] : weight) total += w;
  for (const auto& [id, w] : weight) {
    // An id with weight 5 in a total of 100 is expected 500 times in 10,000 draws.
    const double expected = kDraws * w / total;
    // An id that was not drawn reads as 0 here and adds its whole expected count to the sum, so a
    // missing entry weighs against the result.
    chi += (seen[id] - expected) * (seen[id] - expected) / expected;
    // What is left in the map after this loop was drawn without being in the pool.
    seen.erase(id);
  }
  EXPECT_TRUE(seen.empty()) << seen.size() << " drawn ids outside the pool";
  // The 0.1 % point of chi-square with k degrees of freedom (Wilson and Hilferty).
  const double k = static_cast<double>(weight.size() - 1), z = 3.09;
  // With 10 degrees of freedom the bracket is about 0.978 + 0.461 = 1.438; its cube times 10 gives
  // a limit of about 29.8.
  const double critical = k * std::pow(1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k)), 3);
  EXPECT_LT(chi, critical) << k << " degrees of freedom";
}

// Every entry of every pool of the content is a row of the table its kind names: a general's ST_Char row and his
// pieces' ST_Item row, an item's ST_Item row.
TEST_F(LotteryCommandsTest, EveryPoolEntryIsARowOfTheTableItsKindNames) {
  const net::CsvTable* pools = tables->Table(lr::ST_PmilkLst);
  ASSERT_NE(pools, nullptr);
  // A table that cannot be found counts as a missing row, so a wrong table name fails the check as
  // well.
  const auto hasRow = [this](std::string_view table, int32_t id) {
    const net::CsvTable* t = tables->Table(table);
    return t && t->HasRow(std::to_string(id));
  };
  // An absent row gives no value instead of a number, so the rule under test can tell it from a
  // cell that holds 0.
  const lr::TableCell cell = [&](std::string_view table, int32_t id,
                                 std::string_view column) -> std::optional<int64_t> {
    if (!hasRow(table, id)) return std::nullopt;
    return tables->GetInt(table, std::to_string(id), column);
  };
  int entries = 0;
  std::map<lr::PoolEntryKind, int> kinds;
  for (const std::string& key : pools->RowKeys()) {
    // The kind follows from the row part of the key: for "1_3" the cut is at 1 and the kind is
    // looked up for row 3.
    const size_t cut = key.find('_');
    ASSERT_NE(cut, std::string::npos) << key;
    const auto kind = lr::PoolEntryKindOf(std::stoi(key.substr(cut + 1)));
    ASSERT_TRUE(kind.has_value()) << key;
    const auto ids = tables->GetIntList(lr::ST_PmilkLst, key, "itemIDs");
    // Ids, levels and weights are parallel lists matched by position, so a shorter one would leave
    // an entry without its partner.
    EXPECT_EQ(ids.size(), tables->GetIntList(lr::ST_PmilkLst, key, "itemLv").size()) << key;
    EXPECT_EQ(ids.size(), tables->GetIntList(lr::ST_PmilkLst, key, "weights").size()) << key;
    for (int64_t id : ids) {
      const auto n = static_cast<int32_t>(id);
      EXPECT_TRUE(hasRow(lr::PoolEntryTable(*kind), n)) << key << ": " << id << " in " << lr::PoolEntryTable(*kind);
      // A general's id is used in two tables: his own row, checked above, and the item row of his
      // pieces, which must carry the pieces' type.
      if (*kind == lr::PoolEntryKind::General) {
        EXPECT_EQ(cell(lr::PoolEntryTable(lr::PoolEntryKind::Pieces), n, "Type"), lr::kPiecesItemType)
            << key << ": pieces of " << id;
      }
      EXPECT_TRUE(lr::EntryResolves(*kind, n, cell)) << key << ": " << id;
      ++kinds[*kind];
      ++entries;
    }
  }
  // These counts guard the loop itself: had it passed over nothing, or over one kind alone, the
  // checks inside would have proved too little.
  EXPECT_GT(kinds[lr::PoolEntryKind::General], 0);
  EXPECT_GT(kinds[lr::PoolEntryKind::Item], 0);
  EXPECT_GT(entries, 30);
}

// Draws of every kind on an unseeded stream: every result is a row of the table its kind names, so the result
// panel never falls back to naming a drawn item by its id; generals, pieces and items all come up.
TEST_F(LotteryCommandsTest, UnseededDrawsOfEveryKindGiveOnlyWhatTheTablesHold) {
  // The seed differs from run to run and is printed with each failure; putting that number in its
  // place repeats the same draws.
  const uint64_t seed = std::random_device{}();
  random.seed(seed);
  // Opens the limited draw at the test's time; without it the third kind would be refused.
  Merge(devstack::kind::HuoDong, R"({"activity40":4001,"activityPeriod40":{"0":1767000000,"1":1767300000}})");
  // Thirty rounds take 300 of the 1000 coin tokens. Thirty gold ten-draws at 1980 or less take at
  // most 59,400 of the 200,000 diamonds, and the rest is there for the limited draws.
  Account(R"({"money":0,"gmoney":0,"gmoneyFree":200000,"values":{"17":1999999999,"18":1999999999}})");
  GiveItem(lr::kCoinToken, 1000);
  std::map<int, int> kinds;
  for (int run = 0; run < 30; ++run)
    for (int drawKind : {lr::kCoinDraw, lr::kGoldDraw, lr::kLimitedDraw}) {
      int ret = 0;
      const Value reply = Draw(drawKind, 10, &ret);
      ASSERT_EQ(Records(reply), 10) << "kind " << drawKind << " ret " << ret << " seed " << seed;
      for (size_t i = 0; i < 10; ++i) {
        const Value r = Record(reply, i);
        const int kind = Int(r, "kind"), id = Int(r, "id");
        ++kinds[kind];
        const std::string_view table = kind == 2 ? std::string_view("ST_Char") : std::string_view("ST_Item");
        ASSERT_TRUE(kind >= 1 && kind <= 3) << kind << " seed " << seed;
        const net::CsvTable* t = tables->Table(table);
        EXPECT_TRUE(t && t->HasRow(std::to_string(id))) << "kind " << kind << " id " << id << " seed " << seed;
        // A general and his pieces share one id, so for kinds 2 and 3 the id must be found in both
        // tables, and its item row must be of the pieces' type.
        if (kind != 1) {
          EXPECT_TRUE(tables->Table("ST_Char")->HasRow(std::to_string(id))) << id << " seed " << seed;
          EXPECT_EQ(tables->GetInt("ST_Item", std::to_string(id), "Type"), lr::kPiecesItemType) << id << " " << seed;
        }
      }
    }
  EXPECT_GT(kinds[1], 0) << seed;
  EXPECT_GT(kinds[2], 0) << seed;
  EXPECT_GT(kinds[3], 0) << seed;
}

TEST_F(LotteryCommandsTest, LuckyWheelSpinsFreeThenOnTokensAndRefusesTheRest) {
  int ret = 0;
  EXPECT_TRUE(RunFor(R"({"func":4045,"lotteryType":5})", kGeneralFamily, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetWheelBadType);
  // Type 0 opens the wheel and does not spin: the free spin is still there for the next command.
  Value open = RunFor(R"({"func":4045,"lotteryType":0})", kGeneralFamily);
  EXPECT_EQ(Int(open, "sumGMoney"), devstack::kLuckyWheelPoolStart);
  Value free = RunFor(R"({"func":4045,"lotteryType":1})", kGeneralFamily);
  ASSERT_EQ(Ints(free, "getIds").size(), 1u);
  EXPECT_EQ(Int(free, "useFreeItemCount"), 1);
  // Taken after the free spin, so it holds the used count that the refusal must leave alone.
  const std::string before = Snapshot({devstack::kind::HuoDong});
  EXPECT_TRUE(RunFor(R"({"func":4045,"lotteryType":1})", kGeneralFamily, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetWheelNoTokens);
  EXPECT_EQ(Snapshot({devstack::kind::HuoDong}), before);
  // Ten tokens pay for exactly ten spins, and none may be left over.
  GiveItem(lr::kWheelToken, 10);
  Value ten = RunFor(R"({"func":4045,"lotteryType":10})", kGeneralFamily);
  const auto slots = Ints(ten, "getIds");
  ASSERT_EQ(slots.size(), 10u);
  // Slots are numbered from 1 to 12, not from 0.
  for (int s : slots) EXPECT_TRUE(s >= 1 && s <= 12) << s;
  EXPECT_EQ(Ints(ten, "getNums").size(), 10u);
  EXPECT_EQ(Held(lr::kWheelToken), 0);
}

TEST_F(LotteryCommandsTest, FortuneWheelDrawsThreeDigitsOnTheFreeSpinOrATicket) {
  int ret = 0;
  EXPECT_TRUE(RunFor(R"({"func":4052,"modeType":3})", kGeneralFamily, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetFortuneBadMode);
  Value spin = RunFor(R"({"func":4052,"modeType":1})", kGeneralFamily);
  // The three reels come packed in one number and are taken apart into digits again; each digit
  // lies between 1 and 7.
  for (int d : lr::ReelDigits(Int(spin, "getNum"))) EXPECT_TRUE(d >= 1 && d <= 7) << Int(spin, "getNum");
  EXPECT_FALSE(Ints(spin, "getItemIds").empty());
  EXPECT_TRUE(RunFor(R"({"func":4052,"modeType":1})", kGeneralFamily, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetFortuneNoTicket);
  // The free spin is gone, as the refusal above shows, so the second mode has to be paid with this
  // ticket.
  GiveItem(lr::kFortuneTicket2, 1);
  EXPECT_FALSE(RunFor(R"({"func":4052,"modeType":2})", kGeneralFamily).IsNull());
  EXPECT_EQ(Held(lr::kFortuneTicket2), 0);
  EXPECT_GE(Entry(lr::entry::fortuneScore), 20);
}

TEST_F(LotteryCommandsTest, VotesOnePerTierInTheVotingPhaseAndBuysAWinnerOnce) {
  Account(R"({"gmoney":2000,"gmoneyFree":0})");
  int ret = 0;
  // No round has been added yet, so the vote is refused for its phase although the candidate is
  // one accepted later.
  EXPECT_TRUE(RunFor(R"({"func":5503,"touPiaoId":1,"touPiaoItemId":1001})", kVoteFamily, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetVoteWrongPhase);
  // A round of three 5000 s phases whose gift phase has just ended.
  ASSERT_TRUE(devstack::AddActivityInstance(*world, {lr::kVoteKind, kNow - 5000, kNow + 10000, {}}));
  Value info = RunFor(R"({"func":5501})", kVoteFamily);
  EXPECT_EQ(Int(info, "touPiaoType"), 1);
  EXPECT_EQ(Ints(info, "touPiaoIds"), (std::vector<int>{1, 2, 3, 4}));
  // The rows build on each other and must keep their order: the second XR vote is refused only
  // because the row before it has voted. The last number is the stored vote entry after the row,
  // which a refusal leaves as it was.
  const struct {
    const char* what;
    const char* command;
    int ret, entry96;
  } votes[] = {
      {"a candidate not open to recruit", R"({"func":5503,"touPiaoId":4,"touPiaoItemId":1004})",
       devstack::kRetVoteBadCandidate, 0},
      {"a general not the row's", R"({"func":5503,"touPiaoId":1,"touPiaoItemId":1002})", devstack::kRetVoteBadCandidate,
       0},
      {"the XR vote", R"({"func":5503,"touPiaoId":1,"touPiaoItemId":1001})", 0, 1},
      {"a second XR vote", R"({"func":5503,"touPiaoId":2,"touPiaoItemId":1002})", devstack::kRetVoteCast, 1},
      {"the SSR vote", R"({"func":5503,"touPiaoId":3,"touPiaoItemId":1003})", 0, 1003},
      {"a third vote", R"({"func":5503,"touPiaoId":3,"touPiaoItemId":1003})", devstack::kRetVoteCast, 1003},
  };
  for (const auto& v : votes) {
    RunFor(v.command, kVoteFamily, &ret);
    EXPECT_EQ(ret, v.ret) << v.what;
    EXPECT_EQ(Entry(lr::entry::votes), v.entry96) << v.what;
  }
  // Buying belongs to the results phase, so even the candidate just voted for is refused here.
  EXPECT_TRUE(RunFor(R"({"func":5505,"buyId":1,"buyItemId":1001})", kVoteFamily, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetVoteWrongPhase);
  now = kNow + 5000;  // the results
  info = RunFor(R"({"func":5501})", kVoteFamily);
  EXPECT_EQ(Int(info, "touPiaoType"), 2);
  // The candidates the player voted for, 1 and 3, are the ones now listed as winners; 2 is
  // therefore refused below.
  EXPECT_EQ(Ints(info, "touPiaoIds"), (std::vector<int>{1, 3}));
  EXPECT_TRUE(RunFor(R"({"func":5505,"buyId":2,"buyItemId":1002})", kVoteFamily, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetVoteNotWinner);
  Value bought = RunFor(R"({"func":5505,"buyId":1,"buyItemId":1001})", kVoteFamily);
  ASSERT_FALSE(bought.IsNull());
  // The flag has one bit for each bought candidate at the place of his id: candidate 1 gives 2.
  EXPECT_EQ(Int(bought, "newBuyFlag"), 1 << 1);
  EXPECT_EQ(Diamonds(), 2000 - 500);
  const std::string before = Snapshot();
  EXPECT_TRUE(RunFor(R"({"func":5505,"buyId":1,"buyItemId":1001})", kVoteFamily, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetVoteBought);
  EXPECT_EQ(Snapshot(), before);
}

// The vote's gifts are bought through the activities' claim (3401) in the gift phase, each once a round.
TEST_F(LotteryCommandsTest, VoteGiftsAreBoughtOnceARoundInTheGiftPhase) {
  // The claim command gets the same clock as the vote, so both see the same phase when the test
  // moves the time.
  devstack::RegisterActivityCommands(table, tables, [this] { return now; });
  Account(R"({"gmoney":100,"gmoneyFree":0})");
  // The round of 3000 s falls into three phases of 1000 s: gifts until kNow + 900, votes until
  // kNow + 1900, results until kNow + 2900.
  ASSERT_TRUE(devstack::AddActivityInstance(*world, {lr::kVoteKind, kNow - 100, kNow + 2900, {4201, 4202}}));
  RunFor(R"({"func":5501})", kVoteFamily);
  // Reads the stored word anew at each call. Gift 4201, the first of the round, is kept as bit 1,
  // so the word is 2 once it is bought.
  auto claimedWord = [&] {
    return EntryOf(world->Record(player, devstack::kind::HuoDong).value(), devstack::votefield::giftClaimed, "1");
  };
  // The rows share one account, so their order matters: the first gift takes 60 of 100 diamonds,
  // and the 40 left are too few for the second. The last row has those same 40 but expects the
  // phase's code, so the phase is checked before the price.
  const struct {
    const char* what;
    int64_t at;
    const char* command;
    int ret, diamonds, word;
  } claims[] = {
      {"a gift of no round", kNow, R"({"func":3401,"HuoDongId":4203,"HuoDongPos":0})", devstack::kRetActivityNotRunning,
       100, 0},
      {"a position the gift has not", kNow, R"({"func":3401,"HuoDongId":4201,"HuoDongPos":1})",
       devstack::kRetActivityBadPosition, 100, 0},
      {"the first gift", kNow, R"({"func":3401,"HuoDongId":4201,"HuoDongPos":0})", 0, 40, 1 << 1},
      {"the first gift again", kNow, R"({"func":3401,"HuoDongId":4201,"HuoDongPos":0})", devstack::kRetActivityClaimed,
       40, 1 << 1},
      {"a gift above the diamonds held", kNow, R"({"func":3401,"HuoDongId":4202,"HuoDongPos":0})",
       devstack::kRetActivityDiamonds, 40, 1 << 1},
      {"a gift in the voting phase", kNow + 900, R"({"func":3401,"HuoDongId":4202,"HuoDongPos":0})",
       devstack::kRetActivityNotRunning, 40, 1 << 1},
  };
  for (const auto& c : claims) {
    now = c.at;
    const std::string before = Snapshot();
    int ret = 0;
    Value reply = RunFor(c.command, 3400, &ret);
    EXPECT_EQ(ret, c.ret) << c.what;
    EXPECT_EQ(Diamonds(), c.diamonds) << c.what;
    EXPECT_EQ(claimedWord(), c.word) << c.what;
    if (c.ret != 0) {
      EXPECT_EQ(Snapshot(), before) << c.what;
    } else {
      EXPECT_EQ(Ints(reply, "reward_items"), (std::vector<int>{1001, 3802})) << c.what;
      EXPECT_EQ(Held(1001), 10) << c.what;
    }
  }
  // The next round's gifts are bought again.
  ASSERT_TRUE(devstack::AddActivityInstance(*world, {lr::kVoteKind, kNow + 3000, kNow + 6000, {4201}}));
  // The clock is moved to the very start of the second round, which lists gift 4201 again.
  now = kNow + 3000;
  Account(R"({"gmoney":200})");
  // The vote screen's command lets the player's record take up the new round; the claimed word is
  // read from that record and must now be empty.
  RunFor(R"({"func":5501})", kVoteFamily);
  EXPECT_EQ(claimedWord(), 0);
  int ret = 0;
  RunFor(R"({"func":3401,"HuoDongId":4201,"HuoDongPos":0})", 3400, &ret);
  EXPECT_EQ(ret, 0);
  // The same gift costs the same 60 diamonds as in the round before: 200 become 140.
  EXPECT_EQ(Diamonds(), 140);
}

TEST_F(LotteryCommandsTest, TheGameDayRestartsTheDailyCountsAndTheFreeCoinDraws) {
  const int64_t today = game::rules::GameDay(kNow);
  // The account is dated one game day back, with counts used and no free coin draw left, so the
  // next command has to find a new day and start them over.
  Account(R"({"lotteryDay":)" + std::to_string(today - 1) +
          R"(,"dailyCounters":{"72":3,"110":1,"141":1,"142":2},"values":{"16":0}})");
  RunFor(R"({"func":4045,"lotteryType":0})", kGeneralFamily);
  for (int entry :
       {lr::entry::luckyWheelUses, lr::entry::vipHalfUsed, lr::entry::firstTenUsed, lr::entry::fortuneWheelUses})
    EXPECT_EQ(Daily(entry), 0) << entry;
  EXPECT_EQ(Entry(lr::entry::coinFreeLeft), lr::kCoinFreePerDay);
  // The same day again changes nothing: the counts made today stand.
  RunFor(R"({"func":4045,"lotteryType":1})", kGeneralFamily);
  // A spin made today must be counted once and then outlast the next command, or the daily limit
  // would be lost with each request.
  EXPECT_EQ(Daily(lr::entry::luckyWheelUses), 1);
  RunFor(R"({"func":4045,"lotteryType":0})", kGeneralFamily);
  EXPECT_EQ(Daily(lr::entry::luckyWheelUses), 1);
  // 86,400 s are one day, so the game day has moved on by one whatever hour it begins at.
  now = kNow + 86400;
  RunFor(R"({"func":4045,"lotteryType":0})", kGeneralFamily);
  EXPECT_EQ(Daily(lr::entry::luckyWheelUses), 0);
}

TEST_F(LotteryCommandsTest, TheScheduleSetsTheWheelPeriodAndTheVotePhasesTheMainScreenReads) {
  ASSERT_TRUE(devstack::AddActivityInstance(*world, {lr::kFortuneWheelKind, kNow - 100, kNow + 900, {}}));
  ASSERT_TRUE(devstack::AddActivityInstance(*world, {lr::kVoteKind, kNow - 100, kNow + 2900, {4101, 4102}}));
  // Read from the world at each call, because the commands in between rewrite the record.
  auto event = [&] { return world->Record(player, devstack::kind::HuoDong).value(); };
  auto entry = [&](std::string_view field) {
    const Value record = event();
    const Value* m = record.AsMap().Get(field);
    // A missing field gives -999, which can be mistaken neither for a time nor for the 0 of an
    // idle state.
    return m && m->IsMap() ? Int(*m, "1") : -999;
  };
  // Each time after the first is the exact second at which a phase ends, so the rows also show
  // that a border belongs to what follows it. The gifts are listed in their own phase and gone in
  // the others.
  const struct {
    const char* what;
    int64_t at;
    int state, resultState;
    std::vector<int> gifts;
  } phases[] = {
      {"gifts", kNow, 0, 0, {4101, 4102}},
      {"voting", kNow + 900, 1, 0, {}},
      {"results", kNow + 1900, 0, 2, {}},
      {"over", kNow + 2900, 0, 0, {}},
  };
  for (const auto& p : phases) {
    now = p.at;
    RunFor(R"({"func":5501})", kVoteFamily);
    EXPECT_EQ(Int(event(), devstack::votefield::voteState), p.state) << p.what;
    EXPECT_EQ(Int(event(), devstack::votefield::voteResultState), p.resultState) << p.what;
    EXPECT_EQ(Ints(event(), devstack::votefield::giftIds), p.gifts) << p.what;
  }
  // The stored periods are the end times of the phases. They are read after the round is over, so
  // they must outlast it.
  EXPECT_EQ(entry(lr::fortuneWheelPeriod), kNow + 900);
  EXPECT_EQ(entry(devstack::votefield::giftPeriod), kNow + 900);
  EXPECT_EQ(entry(devstack::votefield::votePeriod), kNow + 1900);
  EXPECT_EQ(entry(devstack::votefield::resultPeriod), kNow + 2900);
  // A new round starts the player's votes and buys over.
  Account(R"({"values":{"96":1003,"97":2}})");
  ASSERT_TRUE(devstack::AddActivityInstance(*world, {lr::kVoteKind, kNow + 3000, kNow + 6000, {}}));
  now = kNow + 3000;
  RunFor(R"({"func":5501})", kVoteFamily);
  EXPECT_EQ(Entry(lr::entry::votes), 0);
  EXPECT_EQ(Entry(lr::entry::voteBought), 0);
}

}  // namespace

namespace {

TEST_F(LotteryCommandsTest, TheGuidesDrawRecruitsTheFirstOpenedGeneralThePlayerLacks) {
  // The recruit line (0): each single gold draw brings the next opened general not owned.
  Account(R"({"guideStep":0,"gmoney":5000,"gmoneyFree":0})");
  // The second pass relies on the first: 1001 now belongs to the player, so the next general in
  // the order is 1002.
  for (int expected : {1001, 1002}) {
    Value one = Draw(2, 1);
    ASSERT_EQ(Records(one), 1);
    EXPECT_EQ(Int(Record(one, 0), "id"), expected);
    EXPECT_EQ(Int(Record(one, 0), "kind"), 2);  // a general, not his pieces
  }
}

TEST_F(LotteryCommandsTest, OtherDrawsAreThePoolsChance) {
  // Another line, a ten-draw or a coin draw: the pool's draw, which the fixed stream shows apart from the recruit.
  const struct {
    const char* what;
    const char* account;
    int kind, count;
  } cases[] = {{"a later line", R"({"guideStep":1,"gmoney":5000})", 2, 1},
               {"a ten-draw", R"({"guideStep":0,"gmoney":5000})", 2, 10},
               {"a coin draw", R"({"guideStep":0,"money":50000})", 1, 1}};
  for (const auto& c : cases) {
    Account(c.account);
    Value drawn = Draw(c.kind, c.count);
    ASSERT_EQ(Records(drawn), c.count) << c.what;
    // The first record alone is compared with the general the guide would have given. The pool
    // could yield him by chance too, so the result holds for the fixed seed and this order of
    // cases.
    EXPECT_NE(Int(Record(drawn, 0), "id"), 1001) << c.what;
  }
}

}  // namespace
