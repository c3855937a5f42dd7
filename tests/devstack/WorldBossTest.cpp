// The stack's world boss: the event's half hour on the world clock, a fight's damage with its wait and pushes, the
// boss felled and the next one open, the ranking's pages, the paid skip and the boss chest, each refusal leaving
// the world as it was.
#include <gtest/gtest.h>

#include <string>

#include "core/Clock.h"
#include "devstack/StageFights.h"
#include "devstack/WorldBoss.h"
#include "game/rules/WorldBossRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace boss = game::rules::boss;

// 1,800,000,000 is 16:00 of a game day (UTC+8); the event starts at 20:00.
constexpr int64_t kSixteen = 1'800'000'000, kStart = kSixteen + 4 * 3600;

class WorldBossTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    worldBoss = std::make_shared<devstack::WorldBoss>(tables.value());
    devstack::RegisterWorldBossCommands(table, worldBoss);
    Account(R"({"LV":30,"gmoney":100,"gmoneyFree":0})");
    other = world->PlayerFor("other").value();
  }
  // A server-run fight of the fixture's player doing `damage` to boss `index`.
  std::vector<Value> Fight(int32_t index, int64_t damage, int64_t playerId = 0) {
    const Value request = Value::MakeMap();
    CommandContext c{*world, playerId ? playerId : player, request, "", {}, {}};
    auto done = worldBoss->ApplyFightDamage(c, index, damage);
    EXPECT_TRUE(done) << done.error();
    lastPushes = c.pushes;
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  bool May(int32_t index) {
    const Value request = Value::MakeMap();
    CommandContext c{*world, player, request, "", {}, {}};
    return worldBoss->MayChallenge(c, index).value_or(false);
  }
  // The boss record of a 5236 among the replies.
  Value Record(const std::vector<Value>& replies) {
    const Value state = Find(replies, 5230, 5236);
    const Value* group = state.IsMap() ? state.AsMap().Get("WorldBoss") : nullptr;
    return group && group->IsList() && !group->AsList().empty() ? group->AsList()[0] : Value();
  }
  int64_t Long(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? v->ToInt64().value_or(-999) : -999;
  }
  std::string WorldText() {
    std::string text = Snapshot();
    for (int64_t id : {int64_t{0}, player}) {
      const auto records = world->Records(id, devstack::kind::WorldBoss).value();
      for (const Value& r : records) text += r.DebugString();
    }
    return text;
  }
  // A refused request: the result in its 5236, and nothing stored changed.
  void ExpectRefused(std::string_view command, int result) {
    const std::string before = WorldText();
    auto replies = Run(command);
    EXPECT_EQ(Int(Find(replies, 5230, 5236), "result"), result) << command;
    EXPECT_EQ(WorldText(), before) << command;
  }

  core::ManualWallClock clock{core::Ticks::FromUnixSeconds(kSixteen)};
  core::WallClock::ScopedDefault useClock{clock};
  std::shared_ptr<devstack::WorldBoss> worldBoss;
  int64_t other = 0;
  std::vector<std::pair<int64_t, std::string>> lastPushes;
};

TEST_F(WorldBossTest, TheChallengeWindowIsTheStartsHalfHour) {
  EXPECT_EQ(worldBoss->StartTime(kSixteen), kStart);
  // Every command first keeps the server record's schedule at today's start (the client's windows read it).
  Run(R"({"func":5230,"subFunc":5232})");
  EXPECT_EQ(Long(world->Record(player, devstack::kind::Global).value(), boss::startTimeMember), kStart);
  struct Case {
    int64_t at;
    bool open;
  } cases[] = {{kStart - 1, false}, {kStart, true}, {kStart + 1800, true}, {kStart + 1801, false}};
  for (const auto& c : cases) {
    clock.SetUtcTicks(core::Ticks::FromUnixSeconds(c.at));
    EXPECT_EQ(May(1), c.open) << c.at - kStart;
  }
  clock.SetUtcTicks(core::Ticks::FromUnixSeconds(kStart));
  EXPECT_FALSE(May(2));  // a boss still to come
  EXPECT_FALSE(May(0));
  Account(R"({"LV":19})");
  EXPECT_FALSE(May(1));
}

TEST_F(WorldBossTest, AFightsDamageWaitsPushesAndFellsTheBossIntoTheNext) {
  clock.SetUtcTicks(core::Ticks::FromUnixSeconds(kStart + 60));
  auto opened = Run(R"({"func":5230,"subFunc":5231,"state":255})");
  EXPECT_EQ(Int(Find(opened, 5230, 5236), "State"), 255);
  EXPECT_EQ(Int(Find(opened, 5230, 5235), "maxCount"), 0);
  Value record = Record(opened);
  EXPECT_EQ(Long(record, "currentBoss"), 1);
  EXPECT_EQ(Long(record, "bossHealth"), 200000);
  // The other player watches: their screen gets the pushes of this player's fights.
  {
    const Value request = net::JsonCodec::Decode(R"({"func":5230,"subFunc":5231,"state":255})");
    CommandContext c{*world, other, request, "", {}, {}};
    ASSERT_TRUE(table.Run(*table.Find(5230), c));
  }

  record = Record(Fight(1, 150000));
  EXPECT_EQ(Long(record, "bossHealth"), 50000);
  EXPECT_EQ(Long(record, "myDamage"), 150000);
  EXPECT_EQ(Long(record, "nextTime"), kStart + 60 + boss::kChallengeWaitSeconds);
  ASSERT_EQ(lastPushes.size(), 2u);  // the record and the rank page, to the watcher only
  for (const auto& [to, text] : lastPushes) EXPECT_EQ(to, other);
  EXPECT_FALSE(May(1));  // the wait runs

  // The wait paid off: 20 gold once; with no wait there is nothing to pay for.
  auto paid = Run(R"({"func":5230,"subFunc":5237,"bossId":1})");
  EXPECT_EQ(Int(Find(paid, 5230, 5236), "result"), 0);
  EXPECT_EQ(Int(Stored(), "gmoney"), 80);
  ExpectRefused(R"({"func":5230,"subFunc":5237,"bossId":1})", devstack::kBossNoWait);
  EXPECT_TRUE(May(1));

  // The other player fells it: more damage than it has left counts only what it had; the next boss opens.
  Fight(1, 999999, other);
  bool killed = false;
  for (const auto& [to, text] : lastPushes) killed = killed || (to == player && text.find("5239") != std::string::npos);
  EXPECT_TRUE(killed);  // the watcher's running fight of it ends
  auto state = Run(R"({"func":5230,"subFunc":5231,"state":0})");
  record = Record(state);
  EXPECT_EQ(Long(record, "currentBoss"), 2);
  EXPECT_EQ(Long(record, "bossHealth"), 400000);
  auto ranks = Run(R"({"func":5230,"subFunc":5234,"state":255,"startRank":0})");
  const Value page = Find(ranks, 5230, 5235);
  EXPECT_EQ(Int(page, "maxCount"), 2);
  EXPECT_EQ(Int(page, "myRank"), 1);  // 150,000 against the other's 50,000
  EXPECT_EQ(Int(page, "BossSumDamage"), 200000);
  EXPECT_EQ(Int(page, "endRank"), 2);

  // A fight of boss 1 that ends after it fell counts nothing.
  record = Record(Fight(1, 5000));
  EXPECT_EQ(Long(record, "myDamage"), 150000);
}

TEST_F(WorldBossTest, TheChestOfABeatenBossIsClaimedOnceByWhoHitIt) {
  clock.SetUtcTicks(core::Ticks::FromUnixSeconds(kStart));
  ExpectRefused(R"({"func":5230,"subFunc":5233,"bossId":1})", devstack::kBossNotBeaten);
  Fight(1, 200000);
  ExpectRefused(R"({"func":5230,"subFunc":5233,"bossId":2})", devstack::kBossNotBeaten);
  ExpectRefused(R"({"func":5230,"subFunc":5233,"bossId":8})", devstack::kBossUnknown);
  const int money = Int(Stored(), "money");
  auto claimed = Run(R"({"func":5230,"subFunc":5233,"bossId":1})");
  EXPECT_EQ(Int(Find(claimed, 5230, 5236), "result"), 0);
  EXPECT_TRUE(Find(claimed, 6).IsMap());  // the reward notice
  EXPECT_EQ(Int(Stored(), "money"), money + 5000);
  const Value marks = Record(claimed);
  const Value* marked = marks.IsMap() ? marks.AsMap().Get("bossMarks") : nullptr;
  EXPECT_TRUE(marked && marked->IsMap() && Long(*marked, "1") == 1);
  ExpectRefused(R"({"func":5230,"subFunc":5233,"bossId":1})", devstack::kBossClaimed);
  // The other player never hit it: no chest for them.
  const Value request = net::JsonCodec::Decode(R"({"func":5230,"subFunc":5233,"bossId":1})");
  CommandContext c{*world, other, request, "", {}, {}};
  ASSERT_TRUE(table.Run(*table.Find(5230), c));
  std::vector<Value> replies;
  for (const auto& text : c.replies) replies.push_back(net::JsonCodec::Decode(text));
  EXPECT_EQ(Int(Find(replies, 5230, 5236), "result"), devstack::kBossNotBeaten);
}

TEST_F(WorldBossTest, TheRankPagesHoldFiveRowsAndANewDayStartsAgain) {
  clock.SetUtcTicks(core::Ticks::FromUnixSeconds(kStart));
  for (int i = 0; i < 7; ++i) {
    const int64_t id = world->PlayerFor("p" + std::to_string(i)).value();
    Fight(1, 1000 * (i + 1), id);
  }
  auto second = Run(R"({"func":5230,"subFunc":5234,"state":255,"startRank":5})");
  const Value page = Find(second, 5230, 5235);
  EXPECT_EQ(Int(page, "startRank"), 5);
  EXPECT_EQ(Int(page, "endRank"), 7);
  EXPECT_EQ(Int(page, "maxCount"), 7);
  EXPECT_EQ(Ints(page, "NetGroup").size(), 2u);
  EXPECT_EQ(Int(page, "myRank"), 0);  // the fixture's player did no damage
  auto past = Run(R"({"func":5230,"subFunc":5234,"state":255,"startRank":-3})");
  EXPECT_EQ(Int(Find(past, 5230, 5235), "startRank"), 0);
  // The next day's event: the first boss whole, nobody ranked.
  clock.AdvanceSeconds(86400);
  auto next = Run(R"({"func":5230,"subFunc":5234,"state":255,"startRank":0})");
  EXPECT_EQ(Int(Find(next, 5230, 5235), "maxCount"), 0);
  EXPECT_EQ(Long(Record(Run(R"({"func":5230,"subFunc":5231,"state":0})")), "bossHealth"), 200000);
}

}  // namespace
