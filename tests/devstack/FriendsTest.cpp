// Friends on the stack between two players on loopback: search, application, acceptance on both sides, one gift a
// friend a day collected once for its stamina, removal from both lists, and the refusals of what was never sent.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/Json.h"
#include "devstack/Accounts.h"
#include "devstack/Friends.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/devstack/WirePeer.h"

namespace {

using core::Value;
using namespace std::chrono_literals;

// Runs a game server and two logged-in peers in one process and checks the friend commands by
// their answers and by the records left in the world. A command goes out through Send on one peer,
// and FriendOf then reads the relation from either player's side, since the two sides are separate
// records. The tests also read and write the shared world directly, for instance to change an
// account without any command.
constexpr const char* kToken = "token-friends-0123456789";

class FriendsStack : public ::testing::Test {
 protected:
  void SetUp() override {
    accounts = std::shared_ptr<devstack::Accounts>(devstack::Accounts::Open("").value());
    world = std::shared_ptr<devstack::GameWorld>(devstack::GameWorld::Open("").value());
    // The nicknames are saved before any friend command runs, so a friend record made later copies
    // a known name such as Nick_friend_b.
    for (const char* name : {"friend_a", "friend_b"}) {
      ASSERT_TRUE(accounts->Admit(name, kToken));
      const int64_t player = world->PlayerFor(name).value();
      Value account = world->Record(player, devstack::kind::Account).value();
      account.AsMap().Set("nickName", Value(std::string("Nick_") + name));
      ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
    }
    a = world->FindPlayer("friend_a").value();
    b = world->FindPlayer("friend_b").value();
    devstack::GameServerOptions options;
    // The clock stands still, which keeps the whole test in one day; the refusal of a second gift
    // depends on that.
    options.now = [] { return int64_t{1700000000}; };
    server = std::make_unique<devstack::GameServer>(world, accounts, std::move(options));
    // Port 0 lets the system pick a free port, which the peers then ask the server for.
    ASSERT_TRUE(server->Start(0));
    peerA = LoggedIn("friend_a");
    peerB = LoggedIn("friend_b");
  }
  // The handshake has to come before the login. EXPECT is used because ASSERT cannot stand in a
  // function that returns a value, so the peer is returned even after a failure.
  std::unique_ptr<stacktest::WirePeer> LoggedIn(const char* name) {
    auto peer = std::make_unique<stacktest::WirePeer>(server->port());
    EXPECT_TRUE(peer->Handshake());
    EXPECT_TRUE(peer->Login(name, kToken));
    return peer;
  }
  // The answer to a command of family 2700 or its refusal; the record updates before it are kept.
  Value Send(stacktest::WirePeer& peer, int64_t player, const std::string& json) {
    EXPECT_TRUE(peer.Command(net::RPCNetID(1, static_cast<uint32_t>(player)), json));
    // The three seconds start anew for each reply, so the whole wait can be longer.
    while (auto reply = peer.NextReply(3s)) {
      Value table = core::ParseJson(*reply).value_or(Value());
      if (Int(table, "func") == 2700 || Int(table, "ret") < 0) return table;
    }
    // With no reply in time the caller gets a null value, which Int reads as -999, so its
    // comparison fails without touching absent members.
    return Value();
  }
  // A value that is no table, a missing member and a member that is no number all give -999.
  static int64_t Int(const Value& t, std::string_view name) {
    const Value* v = t.IsMap() ? t.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // Looks at one direction of the relation. A null value means that `owner` holds no record for
  // `other`, which the tests use to show that a side is empty.
  Value FriendOf(int64_t owner, int64_t other) {
    const std::vector<Value> records = world->Records(owner, "Friend").value();
    for (const Value& r : records)
      if (Int(r, "playerId") == other) return r;
    return Value();
  }

  std::shared_ptr<devstack::Accounts> accounts;
  std::shared_ptr<devstack::GameWorld> world;
  std::unique_ptr<devstack::GameServer> server;
  // Declared after the server so that they are destroyed before it; the server in turn goes before
  // the test's hold on the world and accounts.
  std::unique_ptr<stacktest::WirePeer> peerA, peerB;
  int64_t a = 0, b = 0;
};

TEST_F(FriendsStack, ASearchedPlayerIsAppliedToAcceptedGiftedAndRemovedOnBothSides) {
  const Value found = Send(*peerA, a, R"({"func":2701,"r":1,"target_name":"friend_b"})");
  EXPECT_EQ(Int(found, "subFunc"), 2702);
  const Value* group = found.AsMap().Get("NetGroup");
  ASSERT_TRUE(group && group->IsList() && group->AsList().size() == 1u);
  EXPECT_EQ(Int(group->AsList()[0], "playerId"), b);
  EXPECT_FALSE(group->AsList()[0].AsMap().Contains("gmoney"));  // public fields only

  // target_ids is a text even for a single id, and the answer's subFunc is the command's number
  // plus one.
  EXPECT_EQ(Int(Send(*peerA, a, R"({"func":2705,"r":2,"target_ids":")" + std::to_string(b) + R"("})"), "subFunc"),
            2706);
  // An application is kept by its receiver alone, in state 1. The applicant's side stays empty
  // until the acceptance puts state 2 on both.
  EXPECT_EQ(Int(FriendOf(b, a), "friendState"), 1);
  EXPECT_TRUE(FriendOf(a, b).IsNull());
  // The applicant cannot accept for the other.
  EXPECT_EQ(Int(Send(*peerA, a, R"({"func":2707,"r":3,"target_ids":")" + std::to_string(b) + R"("})"), "ret"),
            devstack::kRetFriendNotListed);
  EXPECT_EQ(Int(Send(*peerB, b, R"({"func":2707,"r":4,"target_ids":")" + std::to_string(a) + R"("})"), "subFunc"),
            2708);
  EXPECT_EQ(Int(FriendOf(a, b), "friendState"), 2);
  EXPECT_EQ(Int(FriendOf(b, a), "friendState"), 2);

  // One gift a day; collected once for its stamina.
  EXPECT_EQ(Int(Send(*peerA, a, R"({"func":2715,"r":5,"uid":0,"modeType":1})"), "subFunc"), 2716);
  EXPECT_EQ(Int(FriendOf(b, a), "giftState"), 1);
  EXPECT_EQ(Int(Send(*peerA, a, R"({"func":2715,"r":6,"uid":0,"modeType":1})"), "ret"),
            devstack::kRetFriendGiftsUsedUp);
  // Reads the stored account on each call, so the checks see what was saved and not just what the
  // answer says.
  auto stamina = [&] {
    const Value account = world->Record(b, devstack::kind::Account).value();
    return Int(*account.AsMap().Get("values"), "12");
  };
  const int64_t before = stamina();
  const Value collected = Send(*peerB, b, R"({"func":2713,"r":7,"uids":")" + std::to_string(a) + R"("})");
  EXPECT_EQ(Int(collected, "subFunc"), 2714);
  EXPECT_EQ(Int(collected, "vp"), 2);
  EXPECT_EQ(stamina(), before + 2);
  EXPECT_EQ(Int(Send(*peerB, b, R"({"func":2713,"r":8,"uids":")" + std::to_string(a) + R"("})"), "ret"),
            devstack::kRetFriendGiftsUsedUp);
  EXPECT_EQ(stamina(), before + 2);

  // One player's removal has to clear both records, or the other would keep a friend who no longer
  // lists them.
  EXPECT_EQ(Int(Send(*peerB, b, R"({"func":2709,"r":9,"target_ids":")" + std::to_string(a) + R"("})"), "subFunc"),
            2710);
  EXPECT_TRUE(FriendOf(a, b).IsNull());
  EXPECT_TRUE(FriendOf(b, a).IsNull());
}

// A friend's name, level and head change on that friend's account after the record was made; the login's friends
// carry them as they are now.
TEST_F(FriendsStack, TheLoginSendsFriendsWithTheirCurrentNameLevelAndHead) {
  Send(*peerA, a, R"({"func":2705,"r":1,"target_ids":")" + std::to_string(b) + R"("})");
  Send(*peerB, b, R"({"func":2707,"r":2,"target_ids":")" + std::to_string(a) + R"("})");
  ASSERT_EQ(Int(FriendOf(a, b), "friendState"), 2);
  // Changes the account alone, so the name copied into the friend record is now out of date.
  Value account = world->Record(b, devstack::kind::Account).value();
  account.AsMap().Set("nickName", Value("Renamed"));
  account.AsMap().Set("LV", Value(42));
  account.AsMap().Set("headIcon", Value(10230000));
  ASSERT_TRUE(world->SaveRecord(b, devstack::kind::Account, account));

  Value friends;
  // Calls the sync directly instead of logging in again; its messages come back as encoded texts.
  const std::vector<std::string> replies = devstack::InitialSync(*world, a, 0).value();
  for (const std::string& text : replies) {
    const Value reply = net::JsonCodec::Decode(std::string_view(text));
    // subFunc is a text for record kinds but a number in command answers, so its type is checked
    // before it is compared.
    const Value* sub = reply.IsMap() ? reply.AsMap().Get("subFunc") : nullptr;
    if (sub && sub->IsString() && sub->AsString() == "Friend") friends = *reply.AsMap().Get("NetGroup");
  }
  ASSERT_TRUE(friends.IsList() && friends.AsList().size() == 1u);
  const Value& record = friends.AsList()[0];
  EXPECT_EQ(record.AsMap().Get("nickName")->AsString(), "Renamed");
  EXPECT_EQ(Int(record, "LV"), 42);
  EXPECT_EQ(Int(record, "headIcon"), 10230000);
  EXPECT_EQ(Int(record, "friendState"), 2);                                        // the relation's own fields kept
  EXPECT_FALSE(record.AsMap().Contains("gmoney"));                                 // public fields only
  EXPECT_EQ(FriendOf(a, b).AsMap().Get("nickName")->AsString(), "Nick_friend_b");  // nothing rewritten in store
}

TEST_F(FriendsStack, ApplicationsToNobodyOrOneselfAreRefused) {
  // Two refusals are told apart: numbers that name no other player, the sender's own id included,
  // and lists without a usable number.
  struct Case {
    std::string ids;
    int64_t ret;
  } cases[] = {
      {std::to_string(a), devstack::kRetFriendNoPlayer}, {"987654", devstack::kRetFriendNoPlayer},
      {"100000001", devstack::kRetFriendNoPlayer},       {"", devstack::kRetFriendBadRequest},
      {"x,y", devstack::kRetFriendBadRequest},
  };
  // The cases reuse r 1 with different ids, so an answer repeated from an earlier case would show
  // up where the expected code changes.
  for (const Case& c : cases)
    EXPECT_EQ(Int(Send(*peerA, a, R"({"func":2705,"r":1,"target_ids":")" + c.ids + R"("})"), "ret"), c.ret) << c.ids;
  EXPECT_TRUE(world->Records(a, "Friend").value().empty());
}

}  // namespace
