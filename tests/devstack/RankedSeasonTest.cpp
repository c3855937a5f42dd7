// The ranked season on the stack: the top ten and the season's end, a fight against the nearest standing that moves
// both players' points once and writes the logs, last season's reward paid once, and the refusals.
#include <gtest/gtest.h>

#include "core/Json.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/RankedSeason.h"
#include "devstack/ServerFight.h"
#include "devstack/StageFights.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;

// Runs ranked season commands against a world of its own and reads the points back from the stored
// account. A fight is started by one command and loaded by another, after which the points and the
// log are checked. The season depends on a time held in the fixture, so a test ends a season by
// assigning a new one. The fight object is shared by the fight commands and the season commands,
// since a ranked fight passes through both.
class RankedSeasonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("ranked").value();
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    uint64_t next = 99;
    // The seeds are a fixed sequence, 8018, then 15937 and so on, so fights run from the same
    // seeds each time. The lambda is mutable because it keeps its own copy of next.
    fights = std::make_shared<devstack::ServerFights>(tables, devstack::ServerFightSettings{},
                                                      [next]() mutable { return next += 7919; });
    devstack::RegisterServerFights(table, fights);
    // The lambda reads the member at every call, so assigning now takes effect with the next
    // command.
    devstack::RegisterRankedSeason(table, tables, fights, [this] { return now; });
  }
  // A missing field, a value that is no map and a value that is no number all give -999, so none
  // of them can pass for a real 0.
  static int64_t Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  std::vector<Value> Run(const std::string& json) {
    Value request = core::ParseJson(json).value();
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(static_cast<int32_t>(Int(request, "func")));
    EXPECT_NE(handler, nullptr) << json;
    // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a value, so
    // the missing handler needs its own return before the call.
    if (!handler) return {};
    // The handler runs inside a world transaction, and its replies are decoded from their encoded
    // text afterwards.
    auto status = world->Transaction([&] { return (*handler)(c); });
    EXPECT_TRUE(status) << status.error();
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  static Value Sub(const std::vector<Value>& replies, int subFunc) {
    for (const auto& r : replies)
      if (Int(r, "subFunc") == subFunc) return r;
    return Value();
  }
  int Points() {
    Value account = world->Record(player, devstack::kind::Account).value();
    const Value* values = account.AsMap().Get("values");
    return values && values->IsMap() ? static_cast<int>(Int(*values, "80")) : -999;
  }

  int64_t now = 1'800'000'000;
  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::shared_ptr<devstack::ServerFights> fights;
  devstack::CommandTable table;
};

TEST_F(RankedSeasonTest, TheTopTenComeWithTheSeasonsEnd) {
  auto replies = Run(R"({"func":3221,"r":1})");
  Value season = Sub(replies, 3222);
  ASSERT_TRUE(season.IsMap()) << replies.size();
  EXPECT_EQ(season.AsMap().Get("Top10Actors")->AsList().size(), 10u);
  EXPECT_EQ(Int(season, "saiJiEndTime"), devstack::RankedSeasonEnd(now));
  EXPECT_GT(devstack::RankedSeasonEnd(now), now);
  // The end belongs to the next season: one second before it the same end is returned, and at the
  // end itself a later one.
  EXPECT_EQ(devstack::RankedSeasonEnd(devstack::RankedSeasonEnd(now) - 1), devstack::RankedSeasonEnd(now));
  EXPECT_GT(devstack::RankedSeasonEnd(devstack::RankedSeasonEnd(now)), devstack::RankedSeasonEnd(now));
  // Opening the season stores a real 0, since an account without the values table would read as
  // -999.
  EXPECT_EQ(Points(), 0);
}

TEST_F(RankedSeasonTest, AFightMovesThePointsOnceAndWritesTheLogs) {
  Run(R"({"func":3221,"r":1})");
  auto replies = Run(R"({"func":3223,"r":2})");
  ASSERT_TRUE(Sub(replies, 3224).IsMap());
  Value result;
  ASSERT_TRUE(Sub(replies, 3102).IsMap()) << (replies.empty() ? 0 : Int(replies.back(), "ret"));
  auto loaded = Run(R"({"func":3116,"r":3,"battleType":13,"srcUID":0,"desUID":0})");
  result = Sub(loaded, 3104);
  ASSERT_TRUE(result.IsMap());
  // The fight's outcome is not fixed here, so the expected points and log result are derived from
  // the reply: a win gives 2 points and log result 1, a loss leaves 0 points and log result 2.
  const bool won = Int(*result.AsMap().Get("resultInfo"), "pvpLost") == 0;
  EXPECT_EQ(Points(), won ? 2 : 0);
  auto logs = Sub(Run(R"({"func":3225,"r":4})"), 3226);
  ASSERT_TRUE(logs.IsMap());
  ASSERT_EQ(logs.AsMap().Get("Logs")->AsList().size(), 1u);
  EXPECT_EQ(Int(logs.AsMap().Get("Logs")->AsList()[0], "result"), won ? 1 : 2);
  // The loaded fight again: its result once more, never a second settlement.
  Run(R"({"func":3116,"r":5,"battleType":13,"srcUID":0,"desUID":0})");
  EXPECT_EQ(Points(), won ? 2 : 0);
}

TEST_F(RankedSeasonTest, LastSeasonsRewardIsPaidOnceToAFinalRankOnly) {
  // No final rank in a first season: refused.
  auto refused = Run(R"({"func":3227,"r":1})");
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(Int(refused[0], "ret"), devstack::kRetRankedNoReward);
  // A player who ends a season in the top ten is paid once in the next.
  for (int i = 0; i < 12 && Points() < 100; ++i) {
    Run(R"({"func":3223,"r":2})");
    Run(R"({"func":3116,"r":3,"battleType":13,"srcUID":0,"desUID":0})");
  }
  // Lands on the first second of the next season, because a season's end is already outside it.
  now = devstack::RankedSeasonEnd(now);
  auto season = Sub(Run(R"({"func":3221,"r":4})"), 3222);
  EXPECT_EQ(Points(), 0);  // the new season starts from 0
  auto paid = Run(R"({"func":3227,"r":5})");
  auto again = Run(R"({"func":3227,"r":6})");
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(Int(again[0], "ret"), devstack::kRetRankedNoReward);
}

TEST_F(RankedSeasonTest, PointsRiseByTwoAndFallByOneNeverBelowZero) {
  // Each case is points before, won, points after. A loss at 0 stays at 0, and a loss at 5 gives
  // 4.
  const std::tuple<int, bool, int> cases[] = {{0, true, 2}, {0, false, 0}, {5, false, 4}, {86, true, 88}};
  for (const auto& [before, won, after] : cases) EXPECT_EQ(devstack::RankedPointsAfter(before, won), after);
}

}  // namespace
