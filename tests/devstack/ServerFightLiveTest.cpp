// Server-run fights played live over loopback: the stack streams a fight on its pacing clock once the player has
// loaded it, a pause holds the stream, the player's ultimate sent during the fight reaches the stack's engine and
// shows in the records that follow, a duel's invited player names its own side's fighters by the orders its screen
// shows, and a fight given up half-way is settled as lost.
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "core/Json.h"
#include "devstack/Accounts.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "devstack/PvpCommands.h"
#include "game/battle/BattleKeys.h"
#include "game/protocol/PvpProtocol.h"
#include "game/rules/AccountKeys.h"
#include "tests/devstack/StackClient.h"
#include "tests/devstack/WirePeer.h"

namespace {

using core::Value;
namespace bkeys = game::battle::keys;

constexpr const char* kName = "live_fighter";
constexpr const char* kToken = "token-live-fight-0123456789";
constexpr const char* kInviter = "live_inviter";
constexpr const char* kInviterToken = "token-live-inviter-0123456789";
constexpr int kTower = 3, kArena = 2, kDuel = 0;

int64_t Int(const Value& table, std::string_view name) {
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt64(*v).value_or(-999) : -999;
}

class ServerFightLive : public ::testing::Test {
 protected:
  void SetUp() override {
    accounts = std::shared_ptr<devstack::Accounts>(devstack::Accounts::Open("").value());
    ASSERT_TRUE(accounts->Admit(kName, kToken));
    world = std::shared_ptr<devstack::GameWorld>(devstack::GameWorld::Open("").value());
    player = world->PlayerFor(kName).value();
    devstack::GameServerOptions options;
    options.fightClock = [this] { return seconds.load(); };
    // One seed: the fight then lasts long enough for every step, however the machine schedules the stream.
    options.fightDraw = [] { return uint64_t{0x5eed}; };
    server = std::make_unique<devstack::GameServer>(world, accounts, std::move(options));
    auto port = server->Start(0);
    ASSERT_TRUE(port) << port.error();
    client = std::make_unique<stacktest::StackClient>(static_cast<uint16_t>(port.value()));
    game::protocol::RegisterPvpProtocol(client->pn);
    ASSERT_TRUE(client->Login(kName, kToken));
  }
  void TearDown() override {
    client.reset();
    server.reset();
  }
  // The replies of the family's sub-function from the index on.
  std::vector<Value> Since(size_t from, int64_t subFunc) const {
    std::vector<Value> out;
    for (size_t i = from; i < client->replies.size(); ++i)
      if (Int(client->replies[i], "subFunc") == subFunc) out.push_back(client->replies[i]);
    return out;
  }
  // The records streamed from the index on.
  std::vector<Value> RecordsSince(size_t from) const {
    std::vector<Value> out;
    for (const Value& turns : Since(from, 3101))
      for (const Value& record : turns.AsMap().Get(bkeys::kNetGroup)->AsList()) out.push_back(record);
    return out;
  }
  bool Ended(size_t from) const { return !Since(from, 3104).empty(); }
  // Live commands have no reply: a reload of the running fight, sent after them on the same connection, answers once
  // they are in, so the clock is not moved before the stack has them.
  bool LiveCommandsTaken() {
    const size_t sent = client->replies.size();
    client->pn.Call("RequestPvpBattleEnd", {Value(kTower)});
    return client->Pump([&] { return !Since(sent, 3117).empty(); });
  }
  // Moves the pacing clock on in steps, letting the stack stream each, until `until` holds or the fight ends.
  bool Play(double stepSeconds, int steps, const std::function<bool()>& until) {
    for (int i = 0; i < steps; ++i) {
      seconds = seconds.load() + stepSeconds;
      client->Pump([] { return false; }, std::chrono::milliseconds(40));
      if (until()) return true;
    }
    return false;
  }
  // A daily count of the account ("buyToday" entry), -999 when absent.
  int64_t Daily(std::string_view entry) {
    const Value account = world->Record(player, devstack::kind::Account).value();
    const Value* daily = account.AsMap().Get("buyToday");
    return daily ? Int(*daily, entry) : -999;
  }
  int64_t WorldRank() {
    const Value ladder = world->Record(devstack::kWorldOwner, devstack::kArenaLadderKind).value();
    for (const Value& row : ladder.AsMap().Get("rows")->AsList())
      if (Int(row, "uid") == player) return Int(row, "rank");
    return -1;
  }
  Value Lineup(int target = 1) {
    Value list = Value::MakeList();
    const Value account = world->Record(player, devstack::kind::Account).value();
    for (const Value& id : account.AsMap().Get(game::rules::account::lineup)->AsList()) list.AsList().push_back(id);
    while (list.AsList().size() < 6) list.AsList().push_back(Value(0));
    list.AsList().push_back(Value(target));  // the tower's floor or the arena's rank
    return list;
  }

  std::atomic<double> seconds{0};
  std::shared_ptr<devstack::Accounts> accounts;
  std::shared_ptr<devstack::GameWorld> world;
  std::unique_ptr<devstack::GameServer> server;
  std::unique_ptr<stacktest::StackClient> client;
  int64_t player = 0;
};

TEST_F(ServerFightLive, TheStreamFollowsThePacingClockAndAnUltimateSentDuringTheFightShowsInIt) {
  const size_t begin = client->replies.size();
  client->pn.Call("RequestServerBattle", {Value(kTower), Lineup()});
  ASSERT_TRUE(client->Pump([&] { return !Since(begin, 3102).empty(); })) << "no start";
  const Value start = Since(begin, 3102).front();
  std::map<int64_t, int64_t> rageSkills;  // own position -> its ultimate
  for (const Value& actor : start.AsMap().Get("leftActors")->AsList())
    rageSkills[Int(actor, bkeys::kPosition)] = Int(actor, bkeys::kRageSkillId);
  ASSERT_FALSE(rageSkills.empty());
  auto ownUltimates = [&](size_t from) {
    std::set<int64_t> casters;
    for (const Value& record : RecordsSince(from)) {
      auto skill = rageSkills.find(Int(record, bkeys::kActorPosition));
      if (skill != rageSkills.end() && Int(record, bkeys::kSkillId) == skill->second) casters.insert(skill->first);
    }
    return casters;
  };

  // Loaded: playback starts, but nothing streams while the pacing clock stands.
  client->pn.Call("RequestPvpBattleEnd", {Value(kTower)});
  ASSERT_TRUE(client->Pump([&] { return !Since(begin, 3117).empty(); })) << "no playback";
  client->Pump([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(RecordsSince(begin).empty()) << "records before the clock moved";
  EXPECT_FALSE(Ended(begin));

  // The player plays by hand: its own side casts no ultimate by itself.
  client->pn.Call("SendPvpAuto", {Value(kTower), Value(0)});
  ASSERT_TRUE(LiveCommandsTaken()) << "no answer after auto off";
  ASSERT_TRUE(Play(0.25, 40, [&] { return !RecordsSince(begin).empty(); })) << "the stream did not follow the clock";
  Play(0.5, 40, [&] { return Ended(begin); });
  ASSERT_FALSE(Ended(begin)) << "the fight ended before the player acted";
  EXPECT_TRUE(ownUltimates(begin).empty()) << "an own ultimate without the player";

  // A pause holds the stream however far the clock moves.
  client->pn.Call("SendPvpPause", {Value(kTower), Value(1)});
  ASSERT_TRUE(LiveCommandsTaken()) << "no answer after the pause";
  const size_t paused = client->replies.size();
  Play(1.0, 10, [] { return false; });
  EXPECT_TRUE(RecordsSince(paused).empty()) << "records while paused";
  client->pn.Call("SendPvpPause", {Value(kTower), Value(0)});

  // The ultimates tapped during the fight: the stack casts the first that is ready, and the stream shows it.
  const size_t tapped = client->replies.size();
  const bool cast = Play(0.25, 200, [&] {
    for (const auto& [position, skill] : rageSkills)
      client->pn.Call("SendPvpUltimate", {Value(kTower), Value(position)});
    return !ownUltimates(tapped).empty() || Ended(tapped);
  });
  ASSERT_TRUE(cast) << "no ultimate and no end";
  EXPECT_FALSE(ownUltimates(tapped).empty()) << "the tapped ultimate never showed in the stream";

  // Skipped: the rest at once, the fighters as they end, and one result.
  client->pn.Call("SendPvpSkip", {Value(kTower)});
  ASSERT_TRUE(client->Pump([&] { return Ended(begin); })) << "no result after the skip";
  EXPECT_EQ(Since(begin, 3104).size(), 1u);
  EXPECT_FALSE(Since(tapped, 3122).empty()) << "no refreshed fighters after the skip";
}

// The invited player of a duel plays the right side, which its own screen shows on the left: its orders 1..6 are
// the right side's fighters 11..16. With its side played by hand, the right side casts an ultimate only once the
// invited player taps the orders, and the ultimate is its own side's.
TEST_F(ServerFightLive, ADuelsInvitedPlayerCastsTheRightSidesUltimatesByItsOrders) {
  ASSERT_TRUE(accounts->Admit(kInviter, kInviterToken));
  stacktest::WirePeer inviter(server->port());
  ASSERT_TRUE(inviter.Connected() && inviter.Handshake() && inviter.Login(kInviter, kInviterToken));
  const int64_t other = world->FindPlayer(kInviter).value_or(0);
  ASSERT_GT(other, 0);
  for (auto [x, y] : {std::pair{player, other}, std::pair{other, player}})
    ASSERT_TRUE(world->AddRecord(x, devstack::kind::Friend,
                                 Value(core::ValueMap{{"playerId", Value(y)}, {"friendState", Value(2)}})));
  auto inviterSends = [&](const std::string& json) { return inviter.Command(net::RPCNetID(1, other), json); };
  // The inviter's replies are read as they come, so its connection never stalls the stream.
  auto drainInviter = [&] {
    while (inviter.NextReply(std::chrono::milliseconds(1))) {
    }
  };
  const std::string pair = R"("srcUID":)" + std::to_string(other) + R"(,"desUID":)" + std::to_string(player);

  size_t begin = client->replies.size();
  ASSERT_TRUE(inviterSends(R"({"func":3110,"r":1,"battleType":0,"value":")" + std::to_string(player) + "\"}"));
  ASSERT_TRUE(client->Pump([&] { return !Since(begin, 3111).empty(); })) << "no invitation";
  client->pn.Call("AnswerPvpInvite", {Value(kDuel), Value(other), Value(player), Value(1)});
  ASSERT_TRUE(client->Pump([&] { return !Since(begin, 3120).empty(); })) << "no acceptance";
  Value ownLineup = Value::MakeList();
  const Value lineup = Lineup();
  for (const Value& id : lineup.AsList())
    if (ownLineup.AsList().size() < 6) ownLineup.AsList().push_back(id);
  client->pn.Call("SendPvpLineup", {Value(kDuel), ownLineup});
  std::string otherLineup;
  const Value otherAccount = world->Record(other, devstack::kind::Account).value();
  const Value* otherIds = otherAccount.IsMap() ? otherAccount.AsMap().Get(game::rules::account::lineup) : nullptr;
  ASSERT_TRUE(otherIds && otherIds->IsList()) << "the inviter has no line-up";
  for (const Value& id : otherIds->AsList())
    otherLineup += (otherLineup.empty() ? "" : ",") + std::to_string(net::DynNetObject::ToInt(id).value_or(0));
  ASSERT_TRUE(inviterSends(R"({"func":3119,"r":2,"battleType":0,"value":")" + otherLineup + "\"," + pair + "}"));
  ASSERT_TRUE(client->Pump([&] { return !Since(begin, 3102).empty(); })) << "no start";
  const Value start = Since(begin, 3102).front();
  EXPECT_EQ(Int(start, "srcUID"), other);     // the inviter on the left
  std::map<int64_t, int64_t> rightUltimates;  // the invited player's positions -> their ultimates
  const Value* right = start.AsMap().Get("rightActors0");
  ASSERT_TRUE(right && right->IsList()) << core::ToJson(start);
  for (const Value& actor : right->AsList())
    rightUltimates[Int(actor, bkeys::kPosition)] = Int(actor, bkeys::kRageSkillId);
  ASSERT_FALSE(rightUltimates.empty());
  for (const auto& [position, skill] : rightUltimates) EXPECT_TRUE(position >= 11 && position <= 16) << position;
  auto rightCasts = [&](size_t from) {
    std::set<int64_t> casters;
    for (const Value& record : RecordsSince(from)) {
      auto skill = rightUltimates.find(Int(record, bkeys::kActorPosition));
      if (skill != rightUltimates.end() && Int(record, bkeys::kSkillId) == skill->second) casters.insert(skill->first);
    }
    return casters;
  };

  // Both have loaded; the invited player plays by hand: its side waits for its orders.
  ASSERT_TRUE(inviterSends(R"({"func":3116,"r":3,"battleType":0,)" + pair + "}"));
  client->pn.Call("RequestPvpBattleEnd", {Value(kDuel)});
  ASSERT_TRUE(client->Pump([&] { return !Since(begin, 3117).empty(); })) << "no playback";
  client->pn.Call("SendPvpAuto", {Value(kDuel), Value(0)});
  const size_t autoOff = client->replies.size();
  client->pn.Call("RequestPvpBattleEnd", {Value(kDuel)});
  ASSERT_TRUE(client->Pump([&] { return !Since(autoOff, 3117).empty(); })) << "auto off not taken";
  Play(0.5, 30, [&] {
    drainInviter();
    return Ended(begin);
  });
  ASSERT_FALSE(Ended(begin)) << "the duel ended before the invited player acted";
  EXPECT_TRUE(rightCasts(begin).empty()) << "a right-side ultimate without the invited player";

  // The orders its screen shows, 1..6: the stack casts its own side's ultimates.
  const size_t tapped = client->replies.size();
  const bool cast = Play(0.25, 240, [&] {
    drainInviter();
    for (int order = 1; order <= 6; ++order) client->pn.Call("SendPvpUltimate", {Value(kDuel), Value(order)});
    return !rightCasts(tapped).empty() || Ended(tapped);
  });
  ASSERT_TRUE(cast) << "no ultimate and no end";
  EXPECT_FALSE(rightCasts(tapped).empty()) << "the invited player's orders cast nothing of its side";
}

// The arena's fight is watched, and a player who leaves it half-way has lost it: the challenge spent, the cool-down
// running, the ranks as they were, the loss in the history; nothing streams after it.
TEST_F(ServerFightLive, AnArenaFightGivenUpHalfWayIsSettledAsLost) {
  size_t begin = client->replies.size();
  client->pn.Call("RequestArenaList", {Value(0)});
  ASSERT_TRUE(client->Pump([&] { return !Since(begin, 3202).empty(); })) << "no ladder";
  const int64_t rank = WorldRank();
  ASSERT_GT(rank, 1);
  const int64_t challenges = Daily("17");
  begin = client->replies.size();
  client->pn.Call("RequestServerBattle", {Value(kArena), Lineup(static_cast<int>(rank - 1))});
  ASSERT_TRUE(client->Pump([&] { return !Since(begin, 3102).empty(); })) << "no start";
  client->pn.Call("RequestPvpBattleEnd", {Value(kArena)});
  ASSERT_TRUE(client->Pump([&] { return !Since(begin, 3117).empty(); })) << "no playback";
  ASSERT_TRUE(Play(0.25, 40, [&] { return !RecordsSince(begin).empty(); })) << "nothing streamed";
  ASSERT_FALSE(Ended(begin));
  EXPECT_EQ(Daily("17"), challenges) << "settled before its end";

  client->pn.Call("RequestPvpQuit", {Value(kArena)});
  ASSERT_TRUE(client->Pump([&] { return Daily("17") != challenges; })) << "the fight given up was not settled";
  EXPECT_EQ(Daily("17"), (challenges < 0 ? 5 : challenges) - 1);
  EXPECT_EQ(WorldRank(), rank);
  const Value history = world->Record(player, devstack::kArenaHistoryKind).value();
  ASSERT_TRUE(history.IsMap());
  EXPECT_EQ(Int(history.AsMap().Get("historys")->AsList()[0], "pvpLost"), 1);
  const size_t left = client->replies.size();
  Play(1.0, 10, [] { return false; });
  EXPECT_TRUE(Since(left, 3101).empty() && Since(left, 3104).empty()) << "the stream went on after the player left";
}

}  // namespace
