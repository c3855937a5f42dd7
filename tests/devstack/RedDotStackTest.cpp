// The red dots after a login against the stack: the first sync's friend, quest-reward and alliance records reach
// the computations, which write their counters and flags.
#include <gtest/gtest.h>

#include "devstack/Accounts.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "game/protocol/RedDotPass.h"
#include "net/CsvTable.h"
#include "tests/devstack/StackClient.h"

namespace {

using core::Value;
namespace store = game::protocol::store;
namespace reddot = game::protocol::reddot;

constexpr const char* kName = "reddot_tester";
constexpr const char* kToken = "token-reddot-0123456789";

Value Record(std::initializer_list<std::pair<const char*, Value>> members) {
  Value v = Value::MakeMap();
  for (const auto& [k, m] : members) v.AsMap().Set(k, m);
  return v;
}

class RedDotStack : public ::testing::Test {
 protected:
  void SetUp() override {
    accounts = std::shared_ptr<devstack::Accounts>(devstack::Accounts::Open("").value());
    ASSERT_TRUE(accounts->Admit(kName, kToken));
    world = std::shared_ptr<devstack::GameWorld>(devstack::GameWorld::Open("").value());
    player = world->PlayerFor(kName).value();
    server = std::make_unique<devstack::GameServer>(world, accounts);
    auto port = server->Start(0);
    ASSERT_TRUE(port) << port.error();
    port_ = static_cast<uint16_t>(port.value());
  }
  void Login() {
    client = std::make_unique<stacktest::StackClient>(port_);
    game::protocol::RedDotClock clock;
    clock.written = [this](std::string_view key, int32_t value) {
      writes.push_back(std::string(key) + "=" + std::to_string(value));
    };
    game::protocol::RegisterRedDotPass(client->pn, clock);
    ASSERT_TRUE(client->Login(kName, kToken));
  }
  void TearDown() override {
    client.reset();
    server.reset();
  }

  std::shared_ptr<devstack::Accounts> accounts;
  std::shared_ptr<devstack::GameWorld> world;
  std::unique_ptr<devstack::GameServer> server;
  std::unique_ptr<stacktest::StackClient> client;
  std::vector<std::string> writes;
  int64_t player = 0;
  uint16_t port_ = 0;
};

TEST_F(RedDotStack, ANewPlayersFirstSyncComputesItsDots) {
  Login();
  auto account = client->pn.StoredRecord(store::AccountRecord);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->GetInt(reddot::accountUid, 0), player) << "the preference prefix needs the account's uid";
  Value partners = client->pn.StoredMap(store::PartnerMap);
  ASSERT_TRUE(partners.IsMap());
  const Value* leader = partners.AsMap().Get(int64_t{1003});
  ASSERT_TRUE(leader && net::AsRecord(*leader));
  EXPECT_EQ(net::AsRecord(*leader)->GetInt("partnerId", 0), 1003);
  // A new account is on its first day (the second when the test runs across midnight in the server's zone).
  int32_t day = client->pn.Call("GetAccountDayNumber").ToInt32().value_or(0);
  EXPECT_TRUE(day == 1 || day == 2) << day;
  // No friends yet: the four counters are written as 0; the quest rewards went to the quest computation.
  EXPECT_EQ(client->global.GetInt(reddot::friendApplicationCount, -1), 0);
  EXPECT_EQ(client->global.GetInt(reddot::giftWaitingCount, -1), 0);
  EXPECT_EQ(client->global.GetInt("QuestRedDotDaily", -1), 0);
  EXPECT_EQ(client->global.GetInt("QuestRedDotChest", -1), 0);
  // Without an alliance no alliance record comes, and no alliance dot is computed.
  EXPECT_EQ(client->global.GetInt(store::AllyRedDot, -1), -1);
  // The pass itself is scheduled once the account is stored.
  EXPECT_TRUE(client->host.Called("PN.RefreshAllRedDots/0 after 0.1"));
}

TEST_F(RedDotStack, AReachedLeaderGrowthQuestLightsItsKindsDot) {
  // A level 10 account has reached the first growth stage's level quest (40001): the stack marks its record
  // claimable at login and the sync's quest pass lights kind 4, and no other kind.
  Value account = world->Record(player, devstack::kind::Account).value();
  ASSERT_TRUE(account.IsMap());
  account.AsMap().Set("LV", Value(10));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  Login();
  EXPECT_EQ(client->global.GetInt("QuestRedDotKind4", -1), 1);
  for (const char* other : {"QuestRedDotKind5", "QuestRedDotKind6", "QuestRedDotKind7", "QuestRedDotKind8"})
    EXPECT_EQ(client->global.GetInt(other, -1), 0) << other;
}

TEST_F(RedDotStack, FriendAndAllianceRecordsLightTheirDots) {
  ASSERT_TRUE(
      world->AddRecord(player, devstack::kind::Friend, Record({{"playerId", Value(901)}, {"friendState", Value(1)}})));
  ASSERT_TRUE(world->AddRecord(player, devstack::kind::Friend,
                               Record({{"playerId", Value(902)}, {"friendState", Value(2)}, {"giftState", Value(1)}})));
  Value bosses = Value::MakeList();
  for (int v : {1, 1, 0}) bosses.AsList().push_back(Value(v));
  ASSERT_TRUE(world->AddRecord(player, devstack::kind::Ally,
                               Record({{"allyFlags", Value(1)}, {"bosses", bosses}, {"LV", Value(3)}})));
  ASSERT_TRUE(world->AddRecord(player, devstack::kind::AllyMember, Record({{"position", Value(0)}})));
  Login();
  EXPECT_EQ(client->global.GetInt(reddot::friendApplicationCount, -1), 1);
  EXPECT_EQ(client->global.GetInt(reddot::giftWaitingCount, -1), 1);
  // Applicants to handle: the sync stops at the first check.
  EXPECT_EQ(client->global.GetInt(store::AllyRedDot, -1), 1);
  EXPECT_TRUE(client->pn.GetBool(reddot::allyApplicantsRedDot, false));
  EXPECT_EQ(std::count(writes.begin(), writes.end(), "allyBossRedDot=1"), 0);
  // The boss dot needs the boss table: without it no boss counts as open.
  EXPECT_FALSE(client->pn.Call("CheckAllyBossRedDot", {Value(0)}).AsBool());
  auto bossTable = net::CsvTable::FromText("ST_AllyBoss", "id\n1\n2\n", "id");
  ASSERT_TRUE(bossTable);
  client->global.gCsvs["ST_AllyBoss"] = std::make_shared<net::CsvTable>(bossTable.value());
  EXPECT_TRUE(client->pn.Call("CheckAllyBossRedDot", {Value(0)}).AsBool()) << "boss 1 is open";
}

}  // namespace
