// The country war on the stack, on a world clock the test moves: the hour that opens the field, joins with the
// player's own generals, lines, marches at 120 units a second, a fight where enemies meet, the revival after the
// time out, the bases falling and the war's end told to both camps; hostile commands refused with the world kept;
// and two players of the two camps over loopback, each told of the other's march and both shown their fight.
#include <gtest/gtest.h>

#include <atomic>

#include "core/Json.h"
#include "devstack/Accounts.h"
#include "devstack/CountryWar.h"
#include "devstack/GameCommands.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "devstack/PvpCommands.h"
#include "devstack/ServerFight.h"
#include "devstack/StageFights.h"
#include "devstack/WorldBoss.h"
#include "game/protocol/CountryWarProtocol.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CountryWarRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/devstack/StackClient.h"
#include "tests/devstack/WirePeer.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace cw = game::rules::countrywar;
namespace cf = game::rules::countrywar::field;

// What one command or one step of the war sent out: own holds the caller's replies, pushed the
// messages for players by their id, both decoded and in the order they were sent.
struct Sent {
  std::vector<Value> own;
  std::vector<std::pair<int64_t, Value>> pushed;
  std::vector<Value> To(int64_t player) const {
    std::vector<Value> out;
    for (const auto& [who, message] : pushed)
      if (who == player) out.push_back(message);
    return out;
  }
};

// A table that is not a map, a missing member and a value that is no number all give -999, so an
// absent member cannot pass for an expected 0.
int64_t Int(const Value& t, std::string_view name) {
  const Value* v = t.IsMap() ? t.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt64(*v).value_or(-999) : -999;
}
// Needed beside Int because a message's subFunc can be a text, as in the player-state updates.
// Anything that is not a string gives an empty one.
std::string Text(const Value& t, std::string_view name) {
  const Value* v = t.IsMap() ? t.AsMap().Get(name) : nullptr;
  return v && v->IsString() ? v->AsString() : std::string();
}
double Number(const Value& t, std::string_view name) {
  const Value* v = t.IsMap() ? t.AsMap().Get(name) : nullptr;
  return v ? v->ToDouble().value_or(-999) : -999;
}

class CountryWarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    east = world->PlayerFor("war-east").value();
    west = world->PlayerFor("war-west").value();
    young = world->PlayerFor("war-young").value();
    // Two fighters of level 30 in opposite camps, and a third player of level 19 who is refused
    // for the level alone.
    for (auto [who, camp, level] : {std::tuple{east, 0, 30}, std::tuple{west, 1, 30}, std::tuple{young, 0, 19}}) {
      // The members are set on a deep copy, and SaveRecord then stores it as the player's account.
      Value account = world->Record(who, devstack::kind::Account).value().CloneDeep();
      account.AsMap().Set(game::rules::account::campSide, Value(camp));
      account.AsMap().Set(game::rules::account::LV, Value(level));
      ASSERT_TRUE(world->SaveRecord(who, devstack::kind::Account, account));
    }
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    // A repeatable sequence in place of random numbers: the first call gives 11 + 7919 = 7930, the
    // next 15849. Fights therefore draw the same numbers on each run.
    uint64_t next = 11;
    fights = std::make_shared<devstack::ServerFights>(tables, devstack::ServerFightSettings{},
                                                      [next]() mutable { return next += 7919; });
    // The war reads the time through the fixture's now, so a test moves the war's clock by setting
    // that member.
    war = std::make_shared<devstack::CountryWar>(
        fights, devstack::CountryWar::Settings{}, [this] { return now; }, [](int64_t) { return true; });
    devstack::RegisterCountryWarCommands(table, war);
    // Worked out once from the initial clock and the default opening second. Tests place now
    // relative to it.
    start = cw::WarStart(static_cast<int64_t>(now), devstack::CountryWar::Settings{}.startSecondOfDay);
  }
  // Runs one command inside a world transaction, picking the handler by the request's func. A
  // refused command still counts as a success here: the refusal is a reply with a negative ret,
  // while a failed status means that the handler itself broke down.
  Sent Run(int64_t player, const std::string& json) {
    Value request = core::ParseJson(json).value();
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(static_cast<int32_t>(Int(request, "func")));
    EXPECT_NE(handler, nullptr) << json;
    Sent sent;
    if (!handler) return sent;
    auto status = world->Transaction([&] { return table.Run(*handler, c); });
    EXPECT_TRUE(status) << status.error();
    return Collect(c);
  }
  static Sent Collect(CommandContext& c) {
    Sent sent;
    for (const auto& text : c.replies) sent.own.push_back(net::JsonCodec::Decode(text));
    for (const auto& [who, text] : c.pushes) sent.pushed.emplace_back(who, net::JsonCodec::Decode(text));
    return sent;
  }
  // The clock moved on by `seconds`, the war stepped as the stack's pump steps it.
  Sent Wait(double seconds) {
    // One call makes one step, however long the time. Tests that need to see what happens on the
    // way call it repeatedly with half a second.
    now += seconds;
    const Value request = Value::MakeMap();
    // The step runs under the server's own id and not under a player's, so what players hear of it
    // is found in pushed.
    CommandContext c{*world, devstack::kServerRecords, request, {}, {}, {}};
    auto status = world->Transaction([&] { return war->Step(c); });
    EXPECT_TRUE(status) << status.error();
    return Collect(c);
  }
  // The command's own answer among its replies (the server record's update may come ahead of it).
  static const Value* Answer(const Sent& s) {
    // Refusals are looked for first, so one is never hidden behind another message. The pointer
    // leads into s and is good only as long as s lives.
    for (const Value& m : s.own)
      if (Int(m, "ret") < 0) return &m;
    for (const Value& m : s.own)
      if (Int(m, "func") == 3280) return &m;
    return nullptr;
  }
  // Also -999 when the answer carries no ret, so only an actual refusal code can match an expected
  // one.
  static int64_t Ret(const Sent& s) { return Answer(s) ? Int(*Answer(s), "ret") : -999; }
  static int64_t Sub(const Sent& s) { return Answer(s) ? Int(*Answer(s), "subFunc") : -999; }
  // Follows both pointers unchecked: assert on Sub first, and keep the Sent in a variable, as the
  // result refers into it.
  static const Value& Actor(const Sent& s) { return *Answer(s)->AsMap().Get("CountryWarActor"); }
  std::string Lineup(int64_t player, size_t count = 6) {
    const Value account = world->Record(player, devstack::kind::Account).value();
    std::string text;
    size_t n = 0;
    // Only positive ids are taken, and n counts those alone, so an empty slot does not use up the
    // count: slots 0, 12, 0, 15 with a count of 1 give "12", with 2 "12,15".
    for (const Value& id : account.AsMap().Get(game::rules::account::lineup)->AsList())
      if (const int64_t v = net::DynNetObject::ToInt64(id).value_or(0); v > 0 && n++ < count)
        text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
  }
  Sent Join(int64_t player, const std::string& ids) {
    // The ids go into the JSON text as they are, so a test can send any malformed list that holds
    // no quotation mark or backslash.
    return Run(player, R"({"func":3281,"r":1,"partners":")" + ids + "\"}");
  }
  Sent Line(int64_t player, int line) {
    return Run(player, R"({"func":3283,"r":2,"line":)" + std::to_string(line) + "}");
  }
  Sent Enter(int64_t player) { return Run(player, R"({"func":3287,"r":3})"); }
  // The stack's own record of the war, as the world keeps it.
  std::string WarText() {
    // The whole record as text, so comparing two of them shows a change in any member.
    return core::ToJson(world->Record(devstack::kWorldOwner, devstack::kCountryWarKind).value());
  }
  // The actor records of a player in the pushes so far.
  static std::vector<Value> ActorsOf(const Sent& s, int64_t player, int64_t uid) {
    // Here player is the one who was told and uid the actor the records are about. The order of
    // sending is kept, so back() is the newest state.
    std::vector<Value> out;
    for (const Value& m : s.To(player)) {
      const Value* group = m.AsMap().Get("NetGroup");
      if (group && group->IsList())
        for (const Value& r : group->AsList())
          if (Int(r, cf::uid) == uid) out.push_back(r);
    }
    return out;
  }

  // A double, so that the war can be stepped by fractions of a second.
  double now = 1'800'000'000;
  int64_t start = 0;
  int64_t east = 0, west = 0, young = 0;
  std::unique_ptr<devstack::GameWorld> world;
  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::shared_ptr<devstack::ServerFights> fights;
  std::shared_ptr<devstack::CountryWar> war;
  devstack::CommandTable table;
};

TEST_F(CountryWarTest, TheHourOpensTheFieldWithBothBasesAheadOfTheOwnActor) {
  // One second before the opening, entry is still refused; at the start second itself it is
  // allowed.
  now = static_cast<double>(start) - 1;
  EXPECT_EQ(Ret(Enter(east)), devstack::kRetCountryWarClosed);
  // The server record names the war's start for the quest go-to.
  const Value global = world->Record(east, devstack::kind::Global).value();
  EXPECT_EQ(Int(global, cf::CountryWarStartTime), start);

  now = static_cast<double>(start);
  // Asked while the field is open, so the level is the only thing left to refuse.
  EXPECT_EQ(Ret(Enter(young)), devstack::kRetCountryWarLevel);
  Sent entered = Enter(east);
  ASSERT_EQ(Sub(entered), 3288);
  // Refers into entered, which is why the reply is kept in a variable and not used straight from
  // the call.
  const auto& actors = Answer(entered)->AsMap().Get("CountryWarActors")->AsList();
  ASSERT_EQ(actors.size(), 3u);
  EXPECT_EQ(Int(actors[0], cf::uid), cw::kEastBase);
  EXPECT_EQ(Int(actors[1], cf::uid), cw::kWestBase);
  EXPECT_EQ(Int(actors[2], cf::uid), east);
  EXPECT_EQ(Int(actors[2], cf::actorState), cw::kInCamp);
  // The field is laid out around 0: the east camp at -765.5, the west camp at 765.5.
  EXPECT_EQ(Number(actors[2], cf::posX), -765.5);
  EXPECT_EQ(Int(actors[0], cf::baseValue), Int(actors[0], cf::baseValueMax));
  // A west player's own actor stands at the other end, and both see each other.
  Sent other = Enter(west);
  const auto& seen = Answer(other)->AsMap().Get("CountryWarActors")->AsList();
  // Each player's list puts the own actor straight after the two bases and the other players
  // behind it, so index 2 is west here although east came first.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(Int(seen[2], cf::uid), west);
  EXPECT_EQ(Number(seen[2], cf::posX), 765.5);
  EXPECT_EQ(Int(seen[3], cf::uid), east);
  // An hour later the war is over: no entry.
  now = static_cast<double>(start + cw::kWarSeconds);
  // The end is exclusive: at start + kWarSeconds the field is already closed.
  EXPECT_EQ(Ret(Enter(east)), devstack::kRetCountryWarClosed);
}

TEST_F(CountryWarTest, HostileJoinsAndLinesAreRefusedAndLeaveTheWorldAsItWas) {
  now = static_cast<double>(start) + 10;
  Enter(east);
  // Taken after east has entered, since the entry itself changes the record. West has not entered,
  // which one of the cases relies on.
  const std::string before = WarText();
  // The commands are held as functions so that each is sent in the loop, right before its check,
  // and not while the table is built.
  struct Case {
    std::string what;
    std::function<Sent()> send;
    int64_t ret;
  } cases[] = {
      {"a line before the join", [&] { return Line(east, 2); }, devstack::kRetCountryWarWrongState},
      {"a general not the player's", [&] { return Join(east, Lineup(east, 1) + ",9999"); },
       devstack::kRetCountryWarBadTeam},
      {"a general twice", [&] { return Join(east, Lineup(east, 1) + "," + Lineup(east, 1)); },
       devstack::kRetCountryWarBadTeam},
      {"seven generals", [&] { return Join(east, Lineup(east) + ",1,2,3,4,5,6,7"); }, devstack::kRetCountryWarBadTeam},
      {"no team", [&] { return Join(east, ""); }, devstack::kRetCountryWarBadTeam},
      {"not a list", [&] { return Join(east, "1;DROP TABLE"); }, devstack::kRetCountryWarBadTeam},
      {"a player without an actor", [&] { return Join(west, Lineup(west)); }, devstack::kRetCountryWarNotIn},
      {"a revival in the camp", [&] { return Run(east, R"({"func":3285,"r":4})"); },
       devstack::kRetCountryWarWrongState},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ret(c.send()), c.ret) << c.what;
    // Each case must leave the record as it was, which also gives the next case the same starting
    // state.
    EXPECT_EQ(WarText(), before) << c.what;
  }
  // Joined: choosing a line; a second join and bad lines are refused.
  Sent joined = Join(east, Lineup(east));
  ASSERT_EQ(Sub(joined), 3282);
  const Value& actor = Actor(joined);
  EXPECT_EQ(Int(actor, cf::actorState), cw::kChoosingLine);
  // State holds a time here: the clock stands at start + 10 and the player has 30 seconds to
  // choose a line.
  EXPECT_EQ(Int(actor, cf::State), start + 10 + 30);
  EXPECT_FALSE(actor.AsMap().Get(cf::teamGenerals)->AsList().empty());
  // The same line-up that was just accepted, so it is the actor's state and not the team that is
  // refused.
  EXPECT_EQ(Ret(Join(east, Lineup(east))), devstack::kRetCountryWarWrongState);
  // The lines are 1 to 3; the values tried lie just outside both ends, and one is negative.
  for (int line : {0, 4, -1}) EXPECT_EQ(Ret(Line(east, line)), devstack::kRetCountryWarBadLine) << line;
  // The refused attempts did not use up the choice: a valid line is still taken.
  Sent moved = Line(east, 1);
  ASSERT_EQ(Sub(moved), 3284);
  EXPECT_EQ(Int(Actor(moved), cf::actorState), cw::kMarching);
  EXPECT_EQ(Int(Actor(moved), cf::warLine), 1);
}

TEST_F(CountryWarTest, EnemiesMeetingFightTheLoserRevivesAndTheFallenBasesEndTheWar) {
  now = static_cast<double>(start) + 5;
  Enter(east);
  Enter(west);
  ASSERT_EQ(Sub(Join(east, Lineup(east))), 3282);
  ASSERT_EQ(Sub(Join(west, Lineup(west))), 3282);
  // Each sees the other's change.
  Sent eastLine = Line(east, 2);
  ASSERT_EQ(Sub(eastLine), 3284);
  // Exactly one update about east reaches west: a march must not be told twice.
  EXPECT_EQ(ActorsOf(eastLine, west, east).size(), 1u);
  ASSERT_EQ(Sub(Line(west, 2)), 3284);

  // Down the middle both meet near the field's centre after about 765.5 / 120 s: one fight, streamed to both.
  Sent met;
  // Half-second steps until something is pushed, ten seconds at most. The meeting is due after
  // about 6.4 seconds, so the limit is reached only if the two pass each other or never move.
  for (int i = 0; i < 20 && met.pushed.empty(); ++i) {
    Sent step = Wait(0.5);
    for (auto& p : step.pushed) met.pushed.push_back(p);
  }
  ASSERT_FALSE(met.pushed.empty()) << "nobody met";
  // Both actors are read from the messages sent to east, so this also shows that east was told of
  // west's state.
  std::vector<Value> eastSeen = ActorsOf(met, east, east), westSeen = ActorsOf(met, east, west);
  ASSERT_FALSE(eastSeen.empty());
  ASSERT_FALSE(westSeen.empty());
  const int64_t eastState = Int(eastSeen.back(), cf::actorState), westState = Int(westSeen.back(), cf::actorState);
  // Comparing the two truth values with != means that exactly one is out: neither both nor none.
  EXPECT_TRUE((eastState == cw::kOut) != (westState == cw::kOut)) << eastState << " " << westState;
  EXPECT_LT(std::abs(Number(eastSeen.back(), cf::posX)), 100.0);
  bool streamed = false;
  for (const Value& m : met.To(east)) streamed = streamed || (Int(m, "func") == 3100 && Int(m, "subFunc") == 3104);
  EXPECT_TRUE(streamed) << "the fight was not played for its owner";

  // The loser revives once its time is served, not before.
  const int64_t loser = eastState == cw::kOut ? east : west, winner = loser == east ? west : east;
  // For an actor that is out, State holds a time, from which the wait below is worked out.
  const int64_t outUntil = Int(loser == east ? eastSeen.back() : westSeen.back(), cf::State);
  // Asked at once after the fight, without moving the clock, so the refusal can only come from the
  // time not yet served.
  EXPECT_EQ(Ret(Run(loser, R"({"func":3285,"r":5})")), devstack::kRetCountryWarNotYet);
  // Moves the clock to ten seconds short of the time in State, where the revival is already
  // expected to be taken.
  Wait(static_cast<double>(outUntil - 10) - now);
  Sent revived = Run(loser, R"({"func":3285,"r":6})");
  ASSERT_EQ(Sub(revived), 3286);
  EXPECT_EQ(Int(Actor(revived), cf::actorState), cw::kInCamp);

  // The winner marches on into the other base, again and again: four times take its whole value and end the war.
  Sent ended;
  // 400 half-second steps are 200 seconds. Crossing the whole field, 1531 units at 120 a second,
  // takes about 12.8, so four marches fit well within the limit.
  for (int i = 0; i < 400 && ended.To(winner).empty(); ++i) {
    Sent step = Wait(0.5);
    // Collects the end messages of both camps. When the winner is told that its actor is choosing
    // a line again, the middle line is ordered anew; without that order it would not set out for
    // the base another time.
    for (auto& [who, m] : step.pushed)
      if (Int(m, "subFunc") == 3291)
        ended.pushed.emplace_back(who, m);
      else if (who == winner && !ActorsOf(step, winner, winner).empty() &&
               Int(ActorsOf(step, winner, winner).back(), cf::actorState) == cw::kChoosingLine)
        Line(winner, 2);
  }
  // One message and no more: the end must not be told again by a later push of the same step.
  ASSERT_EQ(ended.To(winner).size(), 1u) << "no end";
  EXPECT_EQ(Int(ended.To(winner).front(), "win"), 1);
  EXPECT_EQ(Int(ended.To(winner).front(), "endType"), 1);
  ASSERT_EQ(ended.To(loser).size(), 1u);
  EXPECT_EQ(Int(ended.To(loser).front(), "win"), 0);
  // After the end nothing moves and nothing is taken.
  const std::string over = WarText();
  EXPECT_TRUE(Wait(5).pushed.empty());
  // The hour is not over yet, so it is the fallen base that closes the war here.
  EXPECT_EQ(Ret(Line(winner, 1)), devstack::kRetCountryWarClosed);
  EXPECT_EQ(WarText(), over);
}

TEST_F(CountryWarTest, TheCampChangesBackAndForthButNotWhileTheActorIsInTheWar) {
  // Reads the account from the world on each call, so the checks see what was stored and not just
  // what was answered.
  auto camp = [&] { return Int(world->Record(east, devstack::kind::Account).value(), game::rules::account::campSide); };
  auto change = [&] { return Run(east, R"({"func":4012,"r":7})"); };
  now = static_cast<double>(start) - 100;
  // East starts in camp 0, so the first change leads to 1 and the second back to 0.
  for (int64_t expected : {1, 0}) {
    const Sent changed = change();
    const Value* answer = nullptr;
    // Searched by hand because Answer looks only for refusals and the war's own family 3280, while
    // this reply belongs to 4000.
    for (const Value& m : changed.own)
      if (Int(m, "subFunc") == 4013) answer = &m;
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(Int(*answer, "func"), 4000);
    EXPECT_EQ(Int(*answer, "area"), expected);
    EXPECT_EQ(camp(), expected);
  }
  now = static_cast<double>(start) + 1;
  // Entering is enough to bar the change; the actor has not joined with a team or chosen a line.
  ASSERT_EQ(Sub(Enter(east)), 3288);
  EXPECT_EQ(Ret(change()), devstack::kRetCountryWarInWar);
  EXPECT_EQ(camp(), 0);
}

// The east player on the client's own connection and protocol, the west one on a bare wire, one stack between them
// on a world clock the test moves.
TEST(CountryWarLoopback, TwoCampsEachSeeTheOtherMarchAndBothAreShownTheirFight) {
  // The test keeps its share of both stores and goes on reading line-ups from the world while the
  // server uses it.
  auto accounts = std::shared_ptr<devstack::Accounts>(devstack::Accounts::Open("").value());
  auto world = std::shared_ptr<devstack::GameWorld>(devstack::GameWorld::Open("").value());
  ASSERT_TRUE(accounts->Admit("cw_east", "token-country-east-0123456789"));
  ASSERT_TRUE(accounts->Admit("cw_west", "token-country-west-0123456789"));
  const int64_t east = world->PlayerFor("cw_east").value(), west = world->PlayerFor("cw_west").value();
  // Camps and levels are stored before the server starts, so both logins already find them.
  for (auto [who, camp] : {std::pair{east, 0}, std::pair{west, 1}}) {
    Value account = world->Record(who, devstack::kind::Account).value().CloneDeep();
    account.AsMap().Set(game::rules::account::campSide, Value(camp));
    account.AsMap().Set(game::rules::account::LV, Value(30));
    ASSERT_TRUE(world->SaveRecord(who, devstack::kind::Account, account));
  }
  // Atomic, so that the server can read the time while the test moves it. It begins 60 seconds
  // into the war.
  std::atomic<int64_t> clock{cw::WarStart(1'800'000'000, devstack::CountryWar::Settings{}.startSecondOfDay) + 60};
  devstack::GameServerOptions options;
  // Holds clock by reference, so clock has to outlive the server. Being declared first, it is
  // destroyed after it.
  options.now = [&clock] { return clock.load(); };
  devstack::GameServer server(world, accounts, std::move(options));
  auto port = server.Start(0);
  ASSERT_TRUE(port) << port.error();
  stacktest::StackClient client(static_cast<uint16_t>(port.value()));
  game::protocol::RegisterCountryWarProtocol(client.pn);
  ASSERT_TRUE(client.Login("cw_east", "token-country-east-0123456789"));
  stacktest::WirePeer peer(port.value());
  ASSERT_TRUE(peer.Connected() && peer.Handshake() && peer.Login("cw_west", "token-country-west-0123456789"));
  std::vector<Value> peerGot;
  // Takes all that has arrived on the bare wire and stops once nothing comes for 5 ms. It adds to
  // peerGot, so earlier messages stay available to later checks.
  auto peerReads = [&] {
    while (auto text = peer.NextReply(std::chrono::milliseconds(5))) peerGot.push_back(net::JsonCodec::Decode(*text));
  };
  auto peerSends = [&](const std::string& json) { return peer.Command(net::RPCNetID(1, west), json); };
  // Looks only at replies from index from on. Taking the list's size before a call and passing it
  // here keeps an older reply from answering for a new one.
  auto since = [&](size_t from, int64_t subFunc) {
    std::vector<Value> out;
    for (size_t i = from; i < client.replies.size(); ++i)
      if (Int(client.replies[i], "subFunc") == subFunc) out.push_back(client.replies[i]);
    return out;
  };
  // The marching states of `uid` in the player-state updates of `messages`.
  auto marchesOf = [](const std::vector<Value>& messages, int64_t uid) {
    int n = 0;
    for (const Value& m : messages) {
      const Value* group = m.IsMap() ? m.AsMap().Get("NetGroup") : nullptr;
      if (!group || !group->IsList() || Text(m, "subFunc") != "CountryWarActor") continue;
      // Each comparison adds 0 or 1, so n counts the records that show this actor marching.
      for (const Value& r : group->AsList()) n += Int(r, cf::uid) == uid && Int(r, cf::actorState) == cw::kMarching;
    }
    return n;
  };

  // Both enter: the client's field opens with its list.
  client.pn.Call("RequestCountryWarEnter", {});
  ASSERT_TRUE(client.Pump([&] { return !since(0, 3288).empty(); })) << "no field";
  EXPECT_TRUE(client.host.Called("Show PanelCountryWarField z=-500"));
  EXPECT_TRUE(client.host.Called("PanelCountryWarField.SetData/1"));
  // The west side's commands are only sent here and below. Their answers are read later by
  // peerReads, and the server takes them in order: enter, join, line.
  ASSERT_TRUE(peerSends(R"({"func":3287,"r":1})"));
  // Both join with their own line-ups and go down the middle.
  auto lineup = [&](int64_t who) {
    const Value account = world->Record(who, devstack::kind::Account).value();
    Value ids = Value::MakeList();
    for (const Value& id : account.AsMap().Get(game::rules::account::lineup)->AsList())
      if (net::DynNetObject::ToInt64(id).value_or(0) > 0) ids.AsList().push_back(id);
    return ids;
  };
  const size_t joined = client.replies.size();
  client.pn.Call("RequestCountryWarJoin", {lineup(east)});
  ASSERT_TRUE(client.Pump([&] { return !since(joined, 3282).empty(); })) << "no join";
  std::string westIds;
  // Kept in a variable because the loop below runs over the list inside it.
  const Value westLineup = lineup(west);
  for (const Value& id : westLineup.AsList())
    westIds += (westIds.empty() ? "" : ",") + std::to_string(net::DynNetObject::ToInt64(id).value_or(0));
  ASSERT_TRUE(peerSends(R"({"func":3281,"r":2,"partners":")" + westIds + "\"}"));
  ASSERT_TRUE(peerSends(R"({"func":3283,"r":3,"line":2})"));
  client.pn.Call("RequestCountryWarLine", {Value(2)});
  // Waits for three things at once: the client's own line answer, west's march told to the client
  // and east's march told to the wire. The wire is read inside the condition, as Pump serves only
  // the client.
  ASSERT_TRUE(client.Pump([&] {
    peerReads();
    return !since(joined, 3284).empty() && marchesOf(client.replies, west) > 0 && marchesOf(peerGot, east) > 0;
  })) << "the marches were not told to the other camp";

  // The clock moves on: they meet in the middle and each is shown the fight.
  auto shownFight = [](const std::vector<Value>& messages) {
    // The same message the fixture's fight test looks for: func 3100 with subFunc 3104.
    for (const Value& m : messages)
      if (Int(m, "func") == 3100 && Int(m, "subFunc") == 3104) return true;
    return false;
  };
  bool both = false;
  // Twelve seconds of world time at most; the two meet after about 6.4, so the fight should show
  // near the seventh.
  for (int second = 0; second < 12 && !both; ++second) {
    clock += 1;
    // Gives each world second up to 300 ms of real time for the messages to arrive. Running out is
    // no failure here: the result is worked out again below, and the next second follows.
    client.Pump(
        [&] {
          peerReads();
          return shownFight(client.replies) && shownFight(peerGot);
        },
        std::chrono::milliseconds(300));
    both = shownFight(client.replies) && shownFight(peerGot);
  }
  EXPECT_TRUE(both) << "the fight was not shown to both";
}

}  // namespace
