// A claim and its payout are one unit of the world: where a save fails part-way (the payout's account save),
// nothing of the command stays, the reply is the server's refusal and the claim can be made again; a normal run
// pays once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "devstack/CampaignModes.h"
#include "devstack/HomeCommands.h"
#include "devstack/Mail.h"
#include "devstack/RewardClaims.h"
#include "devstack/StageFights.h"
#include "devstack/WorldBoss.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;
using devstack::CommandContext;

// 20:00 of a game day (UTC+8): the world boss's half hour has begun.
constexpr int64_t kEventStart = 1'800'000'000 + 4 * 3600;
// The account saves that change the player's coins: the payout's.
constexpr std::string_view kPayoutSave = "json_extract(NEW.data, '$.money') IS NOT json_extract(OLD.data, '$.money')";

class ClaimAsOneTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    devstack::RegisterHomeCommands(table);
    auto quests = std::make_shared<devstack::Quests>(tables.value());
    devstack::RegisterCampaignModes(table, quests);
    devstack::RegisterRewardClaims(table, [quests](CommandContext& c) { return quests->ClaimCounterQuest(c); });
    worldBoss = std::make_shared<devstack::WorldBoss>(tables.value());
    devstack::RegisterWorldBossCommands(table, worldBoss);
    devstack::RegisterMail(table);
  }
  // Each case's claims are made by a player of their own.
  void NewPlayer(const std::string& name) {
    player = world->PlayerFor(name).value();
    Account(R"({"LV":30,"vip":0,"gmoney":1000,"gmoneyFree":0,"money":0})");
  }
  // Everything a claim may store: the player's records of the claims' kinds, and the server's boss record.
  std::string WorldText() {
    std::string text = Snapshot({devstack::kind::Mail, devstack::kind::QuestReward, devstack::kind::WorldBoss});
    const auto server = world->Records(0, devstack::kind::WorldBoss).value();
    for (const Value& r : server) text += r.DebugString();
    return text;
  }
  void BossFelled() {
    const Value request = Value::MakeMap();
    CommandContext c{*world, player, request, "", {}, {}};
    ASSERT_TRUE(worldBoss->ApplyFightDamage(c, 1, 200000));
  }

  core::ManualWallClock clock{core::Ticks::FromUnixSeconds(kEventStart)};
  core::WallClock::ScopedDefault useClock{clock};
  std::shared_ptr<devstack::WorldBoss> worldBoss;
};

TEST_F(ClaimAsOneTest, AFailedPayoutStoresNothingAndTheClaimStaysOpen) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string command;
    int func, subFunc;  // the reply whose "result" 0 says the claim was made
    int coins;          // what it pays in coins
  };
  const std::vector<Case> cases = {
      {"a felled world boss's chest (the boss day saved first)", [this] { BossFelled(); },
       R"({"func":5230,"subFunc":5233,"bossId":1})", 5230, 5236, 5000},
      {"a done quest (its quest record saved first)",
       [this] {
         Run(R"({"func":4032,"settingType":12,"settingValue":0})");
         Run(R"({"func":1901,"buyType":1,"buyCount":1})");
       },
       R"({"func":1401,"questReward_type":10002})", 1400, 1402, 2000},
      {"a mail's attachment (the mail saved first)", [] {}, R"({"func":4008,"mailIdLst":"2","mailType":1})", 4000, 4009,
       5000},
      {"the activity chests (the items saved before the account)",
       [this] {
         Run(R"({"func":4032,"settingType":12,"settingValue":0})");
         Account(R"({"questCounters":{"24":60,"20":0}})");
       },
       R"({"func":1405,"questReward_type":1})", 1400, 1406, 6000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    NewPlayer(k.name);
    k.prepare();
    const std::string before = WorldText();
    const int coins = Int(Stored(), "money");

    BreakSaves(devstack::kind::Account, kPayoutSave);
    std::vector<Value> replies = RunAsServer(k.command);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(Int(replies[0], "ret"), devstack::kRetServerError);
    EXPECT_EQ(WorldText(), before) << "neither the claim nor any of its payout is kept";
    MendSaves();

    replies = RunAsServer(k.command);
    EXPECT_EQ(Int(Find(replies, k.func, k.subFunc), "result"), 0) << "the claim is still open";
    EXPECT_EQ(Int(Stored(), "money"), coins + k.coins);
    const std::string paid = WorldText();
    RunAsServer(k.command);
    EXPECT_EQ(WorldText(), paid) << "paid once";
  }
}

}  // namespace
