// Friend duels on the stack between two players: the invitation reaches both, the answer is taken from the invited
// player only, both line-ups make one fight streamed to both with each side's own result, and refusals and
// time-outs end the duel for both.
#include <gtest/gtest.h>

#include "core/Json.h"
#include "devstack/Duels.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/ServerFight.h"
#include "devstack/StageFights.h"
#include "game/pvp/ArenaLooks.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;

struct Sent {
  std::vector<Value> own;                         // the sender's replies
  std::vector<std::pair<int64_t, Value>> pushed;  // to other players
  std::vector<Value> To(int64_t player) const {
    std::vector<Value> out;
    for (const auto& [who, message] : pushed)
      if (who == player) out.push_back(message);
    return out;
  }
};

class DuelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    a = world->PlayerFor("duel-a").value();
    b = world->PlayerFor("duel-b").value();
    stranger = world->PlayerFor("duel-c").value();
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}})
      ASSERT_TRUE(world->AddRecord(x, devstack::kind::Friend,
                                   Value(core::ValueMap{{"playerId", Value(y)}, {"friendState", Value(2)}})));
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    uint64_t next = 5;
    fights = std::make_shared<devstack::ServerFights>(tables, devstack::ServerFightSettings{},
                                                      [next]() mutable { return next += 104729; });
    devstack::RegisterServerFights(table, fights);
    duels = std::make_shared<devstack::Duels>(
        fights, [this] { return now; }, [this](int64_t p) { return p != offline; });
    devstack::RegisterDuels(table, duels);
  }
  static int64_t Int(const Value& t, std::string_view name) {
    const Value* v = t.IsMap() ? t.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  Sent Run(int64_t player, const std::string& json) {
    Value request = core::ParseJson(json).value();
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(static_cast<int32_t>(Int(request, "func")));
    EXPECT_NE(handler, nullptr) << json;
    Sent sent;
    if (!handler) return sent;
    auto status = world->Transaction([&] { return (*handler)(c); });
    EXPECT_TRUE(status) << status.error();
    for (const auto& text : c.replies) sent.own.push_back(net::JsonCodec::Decode(text));
    for (const auto& [who, text] : c.pushes) sent.pushed.emplace_back(who, net::JsonCodec::Decode(text));
    return sent;
  }
  static std::vector<int64_t> SubFuncs(const std::vector<Value>& messages) {
    std::vector<int64_t> out;
    for (const auto& m : messages) out.push_back(Int(m, "ret") < 0 ? Int(m, "ret") : Int(m, "subFunc"));
    return out;
  }
  std::string Lineup(int64_t player) {
    const Value account = world->Record(player, devstack::kind::Account).value();
    std::string text;
    for (const Value& id : account.AsMap().Get(game::rules::account::lineup)->AsList())
      text += (text.empty() ? "" : ",") + std::to_string(net::DynNetObject::ToInt(id).value_or(0));
    return text;
  }
  std::string Pair() const { return R"("srcUID":)" + std::to_string(a) + R"(,"desUID":)" + std::to_string(b); }
  Sent Invite() { return Run(a, R"({"func":3110,"r":1,"battleType":0,"value":")" + std::to_string(b) + "\"}"); }
  Sent Answer(int64_t who, int agree) {
    return Run(who, R"({"func":3114,"r":2,"battleType":0,)" + Pair() + R"(,"agree":)" + std::to_string(agree) + "}");
  }
  Sent SendLineup(int64_t who) {
    return Run(who, R"({"func":3119,"r":3,"battleType":0,"value":")" + Lineup(who) + "\"," + Pair() + "}");
  }

  int64_t now = 1'800'000'000;
  int64_t a = 0, b = 0, stranger = 0, offline = -1;
  std::unique_ptr<devstack::GameWorld> world;
  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::shared_ptr<devstack::ServerFights> fights;
  std::shared_ptr<devstack::Duels> duels;
  devstack::CommandTable table;
};

TEST_F(DuelsTest, ANegotiatedDuelIsOneFightOnBothSides) {
  Sent invite = Invite();
  EXPECT_EQ(SubFuncs(invite.own), std::vector<int64_t>{3111});
  ASSERT_EQ(SubFuncs(invite.To(b)), std::vector<int64_t>{3111});
  EXPECT_EQ(Int(invite.To(b)[0], "srcUID"), a);
  EXPECT_EQ(Int(invite.To(b)[0], "timeout"), now + 30);

  Sent accepted = Answer(b, 1);
  EXPECT_EQ(SubFuncs(accepted.own), std::vector<int64_t>{3120});
  ASSERT_EQ(SubFuncs(accepted.To(a)), std::vector<int64_t>{3120});
  EXPECT_EQ(Int(accepted.To(a)[0], "srcDone"), 0);

  Sent chosen = SendLineup(a);
  ASSERT_EQ(SubFuncs(chosen.To(b)), std::vector<int64_t>{3120});
  EXPECT_EQ(Int(chosen.To(b)[0], "srcDone"), 1);
  EXPECT_EQ(Int(chosen.To(b)[0], "desDone"), 0);

  Sent second = SendLineup(b);
  EXPECT_EQ(SubFuncs(second.To(a)), (std::vector<int64_t>{3120, 3102}));
  EXPECT_EQ(SubFuncs(second.own), (std::vector<int64_t>{3120, 3102}));
  EXPECT_EQ(Int(second.To(a)[1], "srcUID"), a);  // the inviter on the left for both
  // Each plate's player: the level and the figure of both sides come with the agreed line-ups.
  EXPECT_EQ(Int(second.own[0], "lvL"), Int(second.own[1], "lvL"));
  EXPECT_EQ(Int(second.own[0], "lvR"), Int(second.own[1], "lvR"));
  // The figure as a packed appearance: the first general of each line-up.
  for (auto [side, who] : {std::pair{"appearanceL", a}, std::pair{"appearanceR", b}}) {
    const std::string lineup = Lineup(who);
    EXPECT_EQ(game::pvp::DecodeArenaAppearance(static_cast<int32_t>(Int(second.own[0], side))).general,
              std::stoi(lineup.substr(0, lineup.find(','))))
        << side;
  }

  // The fight plays once both have loaded: the first to load waits.
  Sent first = Run(a, R"({"func":3116,"r":4,"battleType":0,)" + Pair() + "}");
  EXPECT_TRUE(first.own.empty());
  EXPECT_TRUE(first.pushed.empty());
  Sent both = Run(b, R"({"func":3116,"r":4,"battleType":0,)" + Pair() + "}");
  const auto toA = SubFuncs(both.To(a)), toB = SubFuncs(both.own);
  EXPECT_EQ(toA, toB);  // the same stream on both
  ASSERT_GE(toA.size(), 3u);
  EXPECT_EQ(toA.front(), 3117);
  EXPECT_EQ(toA[1], 3101);
  EXPECT_EQ(toA.back(), 3104);
  // Each side's result from its own side.
  const int64_t lostA = Int(*both.To(a).back().AsMap().Get("resultInfo"), "pvpLost");
  const int64_t lostB = Int(*both.own.back().AsMap().Get("resultInfo"), "pvpLost");
  EXPECT_EQ(lostA + lostB, 1);
  // An ended fight keeps nobody busy: the two may duel again.
  EXPECT_EQ(SubFuncs(Invite().own), std::vector<int64_t>{3111});
}

TEST_F(DuelsTest, RefusedTimedOutAndStrangersAnswersEndOrChangeNothing) {
  // A stranger's answer for the pair is refused and the invitation stays.
  Invite();
  EXPECT_EQ(SubFuncs(Answer(stranger, 1).own), std::vector<int64_t>{devstack::kRetDuelUnknown});
  // The inviter cannot answer its own invitation.
  EXPECT_EQ(SubFuncs(Answer(a, 1).own), std::vector<int64_t>{devstack::kRetDuelUnknown});
  // Refused: 3113 to both, the pair free again.
  Sent refused = Answer(b, 0);
  EXPECT_EQ(SubFuncs(refused.own), std::vector<int64_t>{3113});
  EXPECT_EQ(SubFuncs(refused.To(a)), std::vector<int64_t>{3113});
  EXPECT_FALSE(duels->InDuel(a));
  // Timed out: one second past the answer's time.
  Invite();
  now += 31;
  EXPECT_EQ(SubFuncs(Answer(b, 1).To(a)), std::vector<int64_t>{3113});
  EXPECT_FALSE(duels->InDuel(b));
}

TEST_F(DuelsTest, InvitationsOnlyGoToOnlineFriendsWhoAreFree) {
  EXPECT_EQ(SubFuncs(Run(a, R"({"func":3110,"r":1,"battleType":0,"value":")" + std::to_string(stranger) + "\"}").own),
            std::vector<int64_t>{devstack::kRetDuelNotFriend});
  EXPECT_EQ(SubFuncs(Run(a, R"({"func":3110,"r":1,"battleType":0,"value":")" + std::to_string(a) + "\"}").own),
            std::vector<int64_t>{devstack::kRetDuelNotFriend});
  offline = b;
  EXPECT_EQ(SubFuncs(Invite().own), std::vector<int64_t>{devstack::kRetDuelOffline});
  offline = -1;
  Invite();
  EXPECT_EQ(SubFuncs(Invite().own), std::vector<int64_t>{devstack::kRetDuelBusy});
  // Leaving during the negotiation ends it for both.
  Sent quit = Run(b, R"({"func":3112,"r":5,"battleType":0,)" + Pair() + "}");
  EXPECT_EQ(SubFuncs(quit.To(a)), std::vector<int64_t>{3113});
  EXPECT_FALSE(duels->InDuel(a));
}

}  // namespace
