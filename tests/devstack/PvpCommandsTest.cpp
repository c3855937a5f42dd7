// The arena on the stack: the ladder and the list, a challenge fought on the stack's engine and streamed, its
// outcome settled once, and the refusals that leave the world unchanged.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/Json.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/PvpCommands.h"
#include "devstack/ServerFight.h"
#include "devstack/StageFights.h"
#include "devstack/WorldBoss.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;

// Sends arena and fight commands as JSON through the command table and checks the replies, the
// account and the shared ladder. The list command 3201 puts the player on the ladder, so tests
// that need a rank send it first. A fight takes two commands: 3110 checks the request and prepares
// the fight, 3116 reports it loaded, which streams the records and settles the outcome. Both work
// on the one ServerFights object registered here, and the handlers read the time from now. The
// value list and declaration tests call their functions directly, and the world boss test builds
// its own world.
class PvpCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("arena").value();
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    // The generator keeps its own copy of next and steps it on each call, giving 8018, then 15937,
    // so the numbers handed to the fights are the same in every run. The local may go out of scope
    // once SetUp ends.
    uint64_t next = 99;
    fights = std::make_shared<devstack::ServerFights>(tables, devstack::ServerFightSettings{},
                                                      [next]() mutable { return next += 7919; });
    devstack::RegisterPvpCommands(table, tables, fights, [this] { return now; });
    devstack::RegisterServerFights(table, fights);
  }
  static int64_t Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // The request is parsed as strict JSON first and by the net codec only if that fails; the
  // replies are decoded with the codec. A refusal comes back as a reply with an ok status, so the
  // transaction does not fail on it, and a refused command leaves the world unchanged only because
  // its handler wrote nothing.
  std::vector<Value> Run(const std::string& json) {
    auto strict = core::ParseJson(json);
    Value request = strict ? strict.value() : net::JsonCodec::Decode(json);
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(static_cast<int32_t>(Int(request, "func")));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return {};
    auto status = world->Transaction([&] { return (*handler)(c); });
    EXPECT_TRUE(status) << status.error();
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  // Returns the first reply with that subFunc, or a null value when there is none, so IsMap on the
  // result tells whether the reply was sent.
  static Value Sub(const std::vector<Value>& replies, int subFunc) {
    for (const auto& r : replies)
      if (Int(r, "subFunc") == subFunc) return r;
    return Value();
  }
  // Looks at the first reply only, so a refusal has to come first to be seen; no replies or no ret
  // both give -999.
  static int Ret(const std::vector<Value>& replies) {
    return replies.empty() ? -999 : static_cast<int>(Int(replies[0], "ret"));
  }
  Value Account() { return world->Record(player, devstack::kind::Account).value(); }
  // The fallback stands for a missing map or entry, while an entry that does not read as an
  // integer gives -1.
  int Counter(std::string_view map, std::string_view entry, int fallback) {
    Value a = Account();
    const Value* m = a.AsMap().Get(map);
    const Value* v = m && m->IsMap() ? m->AsMap().Get(entry) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-1) : fallback;
  }
  // Writes the account's lineup as six comma-separated slots, filling the rest with 0: three
  // generals 1001, 1002, 1003 become 1001,1002,1003,0,0,0. Arena challenges append the target rank
  // as the seventh number.
  std::string Lineup() {
    std::string text;
    const Value account = Account();
    const Value* lineup = account.AsMap().Get(game::rules::account::lineup);
    int n = 0;
    if (lineup && lineup->IsList())
      for (const Value& id : lineup->AsList()) {
        text += (n++ ? "," : "") + std::to_string(net::DynNetObject::ToInt(id).value_or(0));
      }
    for (; n < 6; ++n) text += ",0";
    return text;
  }
  // The rank comes from the list reply and not from the ladder record, so it is the one the client
  // would see. It needs a 3202 reply among those passed in; -1 means the list has no entry for the
  // player.
  int OwnRank(const std::vector<Value>& listReplies) {
    Value reply = Sub(listReplies, 3202);
    for (const Value& entry : reply.AsMap().Get("NetGroup")->AsList())
      if (Int(entry, "uid") == player) return static_cast<int>(Int(entry, "rank"));
    return -1;
  }
  // Covers the player's account and the ladder, which is stored under the world owner and not
  // under a player. Tests take it after a list command, since joining the ladder would otherwise
  // show up as a change.
  std::string World() {
    std::string text = Account().DebugString();
    text += world->Record(devstack::kWorldOwner, devstack::kArenaLadderKind).value().DebugString();
    return text;
  }

  int64_t now = 1767225600;  // a Thursday, 08:00 UTC+8
  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::shared_ptr<devstack::ServerFights> fights;
  devstack::CommandTable table;
};

TEST_F(PvpCommandsTest, TheListHoldsTheTopTenTheOpponentsInReachAndTheOwnEntry) {
  auto replies = Run(R"({"func":3201,"r":1,"refresh":0})");
  Value list = Sub(replies, 3202);
  ASSERT_TRUE(list.IsMap());
  const int own = OwnRank(replies);
  EXPECT_EQ(own, devstack::kArenaSeedPlayers + 1);
  int top = 0, others = 0;
  for (const Value& entry : list.AsMap().Get("NetGroup")->AsList()) {
    const int rank = static_cast<int>(Int(entry, "rank"));
    // The top ten are listed whatever the player's rank, so only the entries below them are held
    // to the reach rule. An opponent is in reach while the own rank is less than twice theirs:
    // from rank 31, rank 16 qualifies (31 < 32) and rank 15 does not (31 < 30 fails).
    if (rank <= 10)
      ++top;
    else if (rank != own) {
      ++others;
      EXPECT_LT(own, 2 * rank) << "rank " << rank << " out of reach";
    }
  }
  EXPECT_EQ(top, 10);
  EXPECT_EQ(others, 5);
}

TEST_F(PvpCommandsTest, TheTopListIsAnsweredAsTheArenaRankingInRankPages) {
  Run(R"({"func":3201,"r":1,"refresh":0})");  // the player joins the ladder below the seeded players
  const auto replies = Run(R"({"func":3205,"r":1,"top":50})");
  ASSERT_FALSE(replies.empty());
  EXPECT_EQ(Int(replies[0], "subFunc"), 3206) << "the ack comes first";
  // Collects player ids in the order listed, across however many 2902 pages arrive; last ends up
  // holding the final page, whose next of 0 says that no further page follows.
  std::vector<int64_t> ranks;
  Value last;
  for (const Value& r : replies) {
    if (Int(r, "subFunc") != 2902) continue;
    EXPECT_EQ(Int(r, "rankType"), 6);
    EXPECT_EQ(Int(r, "isNew"), 1);
    for (const Value& e : r.AsMap().Get("NetGroup")->AsList()) {
      EXPECT_GT(Int(e, "arenaValue"), 0);
      ranks.push_back(Int(e, "playerId"));
    }
    last = r;
  }
  const size_t listed = devstack::kArenaSeedPlayers + 1;  // the whole ladder, the player last
  ASSERT_EQ(ranks.size(), listed);
  EXPECT_EQ(Int(last, "next"), 0);
  EXPECT_EQ(Int(last, "startRank"), 1);
  EXPECT_EQ(Int(last, "endRank"), static_cast<int64_t>(listed));
  EXPECT_EQ(Int(last, "maxCount"), static_cast<int64_t>(listed)) << "no load-more row";
  EXPECT_EQ(ranks.back(), player);
  // A shorter top list leaves the player out of the rows but keeps its own row and rank; a count beyond the top
  // list's size is held to it.
  for (const auto& [top, rows] : std::vector<std::pair<int, size_t>>{{10, 10}, {5000, listed}}) {
    // Counted over all pages of this request. The first case cuts the rows at 10 and the second
    // asks for more than the ladder holds, so it gets every entry; in both the player's own row
    // comes separately in MyGroup.
    size_t entries = 0;
    for (const Value& r : Run(R"({"func":3205,"r":1,"top":)" + std::to_string(top) + "}"))
      if (Int(r, "subFunc") == 2902) {
        entries += r.AsMap().Get("NetGroup")->AsList().size();
        last = r;
      }
    EXPECT_EQ(entries, rows) << top;
    EXPECT_EQ(Int(last, "myRank"), devstack::kArenaSeedPlayers + 1) << top;
    const Value* mine = last.AsMap().Get("MyGroup");
    ASSERT_TRUE(mine && mine->IsList() && mine->AsList().size() == 1u);
    EXPECT_EQ(Int(mine->AsList()[0], "playerId"), player);
  }
}

TEST_F(PvpCommandsTest, AWonChallengeSwapsTheRanksOnceAndAResentLoadedReplaysTheResult) {
  const int own = OwnRank(Run(R"({"func":3201,"r":1,"refresh":0})"));
  // The rank directly above is a valid target within reach, and beating it moves the player up by
  // exactly one.
  const int target = own - 1;
  const int triesBefore = Counter("buyToday", "17", -1);
  auto replies =
      Run(R"({"func":3110,"r":2,"battleType":2,"value":")" + Lineup() + "," + std::to_string(target) + "\"}");
  ASSERT_TRUE(Sub(replies, 3111).IsMap()) << (replies.empty() ? "" : replies[0].DebugString());
  Value start = Sub(replies, 3102);
  ASSERT_TRUE(start.IsMap());
  EXPECT_EQ(Int(start, "battleType"), 2);
  EXPECT_EQ(Int(start, "rightActorCount"), 1);
  // The fight plays once loaded: nothing streamed or settled yet.
  EXPECT_FALSE(Sub(replies, 3101).IsMap());
  EXPECT_EQ(Counter("buyToday", "17", -1), triesBefore);

  // The loaded report is what makes the fight play, and the records, the result and the spent
  // challenge all follow from it. A challenge that was only prepared costs nothing, which the
  // unchanged counter 17 has just shown.
  auto loaded = Run(R"({"func":3116,"r":3,"battleType":2,"srcUID":0,"desUID":0})");
  ASSERT_TRUE(Sub(loaded, 3117).IsMap());
  size_t records = 0;
  for (const Value& r : loaded)
    if (Int(r, "subFunc") == 3101) {
      ASSERT_LE(r.AsMap().Get("NetGroup")->AsList().size(), 2000u);
      records += r.AsMap().Get("NetGroup")->AsList().size();
    }
  EXPECT_GT(records, 0u);
  EXPECT_EQ(Counter("buyToday", "17", -1), 4);
  Value result = Sub(loaded, 3104);
  ASSERT_TRUE(result.IsMap());
  Value info = *result.AsMap().Get("resultInfo");
  // The test does not assume who wins. After a win the player holds the target's rank and counter
  // 19 stands at 2; after a loss the rank stays and the counter is 1. Either way the result's
  // leftFigure must match the rank the list then shows.
  const bool won = Int(info, "pvpLost") == 0;
  const int after = OwnRank(Run(R"({"func":3201,"r":4,"refresh":0})"));
  EXPECT_EQ(after, won ? target : own);
  EXPECT_EQ(Int(info, "leftFigure"), after);
  // The result's heads: the own generals with their stars, the listed opponent's without.
  const auto& ids = info.AsMap().Get("leftGeneralIds")->AsList();
  const auto& stars = info.AsMap().Get("leftGeneralStars")->AsList();
  ASSERT_EQ(stars.size(), ids.size());
  EXPECT_GT(net::DynNetObject::ToInt(stars[0]).value_or(0), 0);
  EXPECT_EQ(info.AsMap().Get("rightGeneralQualities")->AsList().size(),
            info.AsMap().Get("rightGeneralIds")->AsList().size());
  EXPECT_EQ(Counter("buyToday", "19", -1), won ? 2 : 1);
  // The loaded report again: the fighters as they ended and the same result, nothing settled twice.
  auto again = Run(R"({"func":3116,"r":5,"battleType":2,"srcUID":0,"desUID":0})");
  // A client that reports loaded twice still gets an answer, but the spent counter stays at 4, so
  // repeating the command cannot use up a second challenge.
  EXPECT_TRUE(Sub(again, 3122).IsMap());
  EXPECT_TRUE(Sub(again, 3104).IsMap());
  EXPECT_EQ(Counter("buyToday", "17", -1), 4);
}

TEST_F(PvpCommandsTest, HostileFightRequestsAreRefusedAndChangeNothing) {
  const int own = OwnRank(Run(R"({"func":3201,"r":1,"refresh":0})"));
  const std::string before = World();
  struct Case {
    const char* what;
    std::string command;
    int ret;
  };
  const std::string target = std::to_string(own - 1);
  // Apart from its one fault each fight request is well formed, so the code returned belongs to
  // the check named. Rank 11 is out of reach once the player stands at 22 or lower on the ladder,
  // as 22 < 2 * 11 fails. One snapshot serves every row because no row may change anything.
  const Case cases[] = {
      {"type 255", R"({"func":3110,"r":2,"battleType":255,"value":")" + Lineup() + "," + target + "\"}",
       devstack::kRetFightUnknownType},
      {"another player's generals", R"({"func":3110,"r":3,"battleType":2,"value":"1006,1005,0,0,0,0,)" + target + "\"}",
       devstack::kRetFightNotOwned},
      {"a general twice",
       R"({"func":3110,"r":4,"battleType":2,"value":")" + Lineup().substr(0, Lineup().find(',')) + "," +
           Lineup().substr(0, Lineup().find(',')) + ",0,0,0,0," + target + "\"}",
       devstack::kRetFightNotOwned},
      {"no such rank", R"({"func":3110,"r":5,"battleType":2,"value":")" + Lineup() + ",99999\"}",
       devstack::kRetFightNoTarget},
      {"own rank", R"({"func":3110,"r":6,"battleType":2,"value":")" + Lineup() + "," + std::to_string(own) + "\"}",
       devstack::kRetFightNoTarget},
      {"out of reach", R"({"func":3110,"r":7,"battleType":2,"value":")" + Lineup() + ",11\"}",
       devstack::kRetArenaOutOfReach},
      {"not a number list", R"({"func":3110,"r":8,"battleType":2,"value":"1001,x"})", devstack::kRetFightBadValue},
      {"rank reward not reached", R"({"func":3209,"r":9,"rank":1})", devstack::kRetArenaNotDue},
      {"buy while challenges remain", R"({"func":3213,"r":10,"p":0})", devstack::kRetArenaNotDue},
      {"clear without cool-down", R"({"func":3215,"r":11,"p":0})", devstack::kRetArenaNotDue},
      {"worship from the bottom is fine but rank 11 is no top ten", R"({"func":3203,"r":12,"rank":11})",
       devstack::kRetArenaNotDue},
  };
  for (const Case& c : cases) {
    auto replies = Run(c.command);
    EXPECT_EQ(Ret(replies), c.ret) << c.what;
    EXPECT_EQ(World(), before) << c.what;
  }
}

TEST_F(PvpCommandsTest, AWorshipIsGivenOnceAndRefusedTheSecondTime) {
  Run(R"({"func":3201,"r":1,"refresh":0})");
  const int coins = static_cast<int>(Int(Account(), "money"));
  auto first = Run(R"({"func":3203,"r":2,"rank":3})");
  Value result = Sub(first, 3217);
  ASSERT_TRUE(result.IsMap());
  EXPECT_EQ(Int(result, "realCount"), 1);
  EXPECT_EQ(Int(Account(), "money"), coins + 2000);
  // Taken after the first worship, so the comparison shows that the refused second one adds
  // neither coins nor any other change to the account or the ladder.
  const std::string before = World();
  auto second = Run(R"({"func":3203,"r":3,"rank":3})");
  EXPECT_EQ(Ret(second), devstack::kRetArenaNotDue);
  EXPECT_EQ(World(), before);
}

TEST_F(PvpCommandsTest, TheDeclarationIsStoredCleaned) {
  struct Case {
    std::string in, out;
  };
  // Commas, colons and quotes turn into full-width or curly forms, brackets and braces into round
  // parentheses, and the tab is dropped. The full-width forms take three bytes in UTF-8, so a,b:c
  // grows from 5 bytes to 9, while the limit checked below is on the byte size.
  const Case cases[] = {{"a,b:c", "a，b：c"}, {"{x}[y]", "(x)(y)"}, {"q\"uote", "q“uote"}, {"tab\there", "tabhere"}};
  for (const Case& c : cases) EXPECT_EQ(devstack::CleanDeclaration(c.in), c.out) << c.in;
  EXPECT_LE(devstack::CleanDeclaration(std::string(500, 'x')).size(), devstack::kDeclarationLimit);
}

TEST_F(PvpCommandsTest, ValueListsReadOnlyDecimalIntegers) {
  EXPECT_EQ(devstack::ReadValueList("1,0,-3").value(), (std::vector<int32_t>{1, 0, -3}));
  // One bad item refuses the whole list instead of being skipped. Empty items fail at the middle
  // and at the end, and 99999999999 fails because it is beyond the 32-bit maximum of 2147483647.
  for (const char* bad : {"1,,2", "1,a", ",", "1,", "99999999999", "1.5"})
    EXPECT_FALSE(devstack::ReadValueList(bad).has_value()) << bad;
}

}  // namespace

namespace {

// The world boss's fight: the stack runs it and the health the boss's side lost comes off the shared boss.
TEST(WorldBossFightTest, AServerFightTakesItsDamageOffTheSharedBoss) {
  auto world = devstack::GameWorld::Open("").value();
  const int64_t player = world->PlayerFor("boss").value();
  auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
  auto boss = std::make_shared<devstack::WorldBoss>(tables);
  core::ManualWallClock clock{core::Ticks::FromUnixSeconds(1'800'000'000)};
  // The boss is given no clock, so its time is set through the default wall clock for as long as
  // this scope lives. The clock is declared before the scope and therefore outlives it.
  core::WallClock::ScopedDefault useClock{clock};
  // Puts the time one minute after the start the boss reports for that day, so that the fight is
  // asked for while the boss is open.
  clock.SetUtcTicks(core::Ticks::FromUnixSeconds(boss->StartTime(1'800'000'000) + 60));
  uint64_t next = 5;
  auto fights = std::make_shared<devstack::ServerFights>(tables, devstack::ServerFightSettings{},
                                                         [next]() mutable { return next += 7919; });
  devstack::CommandTable table;
  devstack::RegisterServerFights(table, fights);
  devstack::RegisterWorldBossCommands(table, boss);
  // Ties battle type 11 of the 3110 and 3116 commands to the boss; the mode shares the boss object
  // with the boss commands.
  fights->RegisterMode(11, devstack::WorldBossFightMode(boss, fights));
  Value account = world->Record(player, devstack::kind::Account).value().CloneDeep();
  account.AsMap().Set("LV", Value(30));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  auto run = [&](const std::string& json) {
    Value request = core::ParseJson(json).value();
    CommandContext c{*world, player, request, json, {}, {}};
    const devstack::CommandHandler* handler = table.Find(c.Int("func"));
    EXPECT_NE(handler, nullptr) << json;
    // The empty vector is spelled out because the lambda deduces its return type, which a bare
    // pair of braces would not allow.
    if (!handler) return std::vector<Value>{};
    auto status = world->Transaction([&] { return (*handler)(c); });
    EXPECT_TRUE(status) << status.error();
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  };
  run(R"({"func":5230,"subFunc":5231,"r":1,"state":255})");
  std::string lineup;
  const Value* ids = account.AsMap().Get("lineup");
  ASSERT_TRUE(ids && ids->IsList());
  size_t slots = 0;
  for (const Value& id : ids->AsList()) {
    lineup += std::to_string(net::DynNetObject::ToInt(id).value_or(0)) + ",";
    ++slots;
  }
  // Each slot brings its own trailing comma, so the 1 appended in the request becomes the seventh
  // number.
  for (; slots < 6; ++slots) lineup += "0,";
  auto replies = run(R"({"func":3110,"r":2,"battleType":11,"value":")" + lineup + "1\"}");
  Value result;
  for (const Value& r : replies)
    if (r.AsMap().Get("subFunc") && net::DynNetObject::ToInt(*r.AsMap().Get("subFunc")).value_or(0) == 3102) result = r;
  ASSERT_TRUE(result.IsMap()) << (replies.empty() ? "" : replies[0].DebugString());
  auto loaded = run(R"({"func":3116,"r":3,"battleType":11,"srcUID":0,"desUID":0})");
  Value info;
  for (const Value& r : loaded)
    if (const Value* i = r.AsMap().Get("resultInfo")) info = *i;
  ASSERT_TRUE(info.IsMap());
  const int64_t damage = net::DynNetObject::ToInt(*info.AsMap().Get("damage")).value_or(-1);
  EXPECT_GT(damage, 0);
  // A second fight at once is refused: the wait after a fight runs.
  auto again = run(R"({"func":3110,"r":4,"battleType":11,"value":")" + lineup + "1\"}");
  // The manual clock has not moved since the first fight, so the wait is still running in full
  // when this request arrives.
  bool refused = false;
  for (const Value& r : again)
    refused |= r.AsMap().Get("ret") &&
               net::DynNetObject::ToInt(*r.AsMap().Get("ret")).value_or(0) == devstack::kRetFightRefused;
  EXPECT_TRUE(refused);
}

}  // namespace

namespace {

TEST_F(PvpCommandsTest, AKingVoteCountsOnSundayBefore19OfTheGameDayOnce) {
  const int64_t sunday = 1767456000;  // Sunday 2026-01-04 0:00 UTC+8
  // Searches the candidates of both camps and returns the votes of the first with that rank; -1
  // means no reply lists it, which differs from a candidate with 0 votes.
  auto votesOf = [](const std::vector<Value>& replies, int rank) {
    for (const Value& r : replies)
      for (const char* side : {"EastKingCandidates", "WestKingCandidates"})
        if (const Value* list = r.AsMap().Get(side))
          for (const Value& c : list->AsList())
            if (Int(c, "rank") == rank) return static_cast<int>(Int(c, "votes"));
    return -1;
  };
  EXPECT_EQ(votesOf(Run(R"({"func":5101,"r":1})"), 1), 0);
  Value account = Account().CloneDeep();
  account.AsMap().Set("LV", Value(19));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  struct Case {
    const char* what;
    int64_t at;
    int level, rank, ret;
  };
  // The order matters: the refused rows come first and must not use up the vote, then the accepted
  // one, then its repeat at the same second. The cut-off is 19 * 3600 = 68400 seconds into Sunday,
  // so 68399 still counts and 68400 does not. Saturday 18:00 has an allowed hour but the wrong
  // day.
  const Case cases[] = {
      {"level 19", sunday + 68399, 19, 1, devstack::kRetArenaNotDue},
      {"the other camp", sunday + 68399, 47, 6, devstack::kRetArenaNotDue},
      {"Sunday 19:00", sunday + 68400, 47, 1, devstack::kRetArenaNotDue},
      {"Saturday 18:00", sunday - 6 * 3600, 47, 1, devstack::kRetArenaNotDue},
      {"Sunday 18:59:59", sunday + 68399, 47, 1, 0},
      {"a second vote", sunday + 68399, 47, 1, devstack::kRetArenaNotDue},
  };
  int r = 10;
  for (const Case& c : cases) {
    now = c.at;
    Value a = Account().CloneDeep();
    a.AsMap().Set("LV", Value(c.level));
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, a));
    auto replies = Run(R"({"func":5103,"r":)" + std::to_string(++r) + R"(,"rank":)" + std::to_string(c.rank) + "}");
    if (c.ret == 0) {
      EXPECT_TRUE(Sub(replies, 5104).IsMap()) << c.what;
      EXPECT_EQ(votesOf(replies, 1), 9) << c.what;  // level 47 votes 9
    } else {
      EXPECT_EQ(Ret(replies), c.ret) << c.what;
    }
  }
  // A fresh query still shows 9, so the repeated vote was refused without being added; counted
  // twice it would read 18.
  EXPECT_EQ(votesOf(Run(R"({"func":5105,"r":30})"), 1), 9);
}

}  // namespace
