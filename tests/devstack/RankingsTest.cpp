// Rankings on the stack: a tab's first page, the next pages of load-more until the list ends, each reply in
// transport pages, the player's own entry, the types' orders, the general ranking and the alliances'.
#include <gtest/gtest.h>

#include <string>

#include "devstack/AllianceCommands.h"
#include "devstack/CountryWar.h"
#include "devstack/PvpCommands.h"
#include "devstack/Rankings.h"
#include "devstack/StageFights.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;

// Asks for ranking lists by type and checks their order, their paging and the player's own place.
// One request can bring several replies, which the helpers join into one list while handing back
// the last reply for its totals. A request carries no position: isNew 1 starts at the top and
// isNew 0 goes on from the page before, so the order of calls within a test matters. The data
// behind a list is written straight into the account, the general or the world before asking.
class RankingsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    devstack::RegisterRankings(table);
  }
  // The entries of one request's replies, and the last reply.
  std::vector<int> Ranks(int type, int isNew, Value* last) {
    const auto replies =
        Run(R"({"func":2901,"r":1,"rankType":)" + std::to_string(type) + R"(,"isNew":)" + std::to_string(isNew) + "}");
    std::vector<int> out;
    for (size_t i = 0; i < replies.size(); ++i) {
      // Every reply but the last announces another with next 1. With three replies the values are
      // 1, 1 and 0.
      EXPECT_EQ(Int(replies[i], "next"), i + 1 == replies.size() ? 0 : 1);
      // Despite the method's name, the collected numbers are the entries' levels; the paging test
      // uses only how many there are.
      for (const Value& e : replies[i].AsMap().Get("NetGroup")->AsList()) out.push_back(Int(e, "level"));
    }
    if (last && !replies.empty()) *last = replies.back();
    return out;
  }
  static std::string Text(const Value& table, std::string_view name) {
    const Value* v = table.AsMap().Get(name);
    return v && v->IsString() ? v->AsString() : std::string();
  }
  // The first page's entries of a type.
  std::vector<Value> Entries(int type, Value* last = nullptr) {
    std::vector<Value> out;
    for (const Value& reply : Run(R"({"func":2901,"r":1,"rankType":)" + std::to_string(type) + R"(,"isNew":1})")) {
      for (const Value& e : reply.AsMap().Get("NetGroup")->AsList()) out.push_back(e);
      // Overwritten by each reply, so the caller ends up with the last one.
      if (last) *last = reply;
    }
    return out;
  }
};

TEST_F(RankingsTest, ATabStartsAtTheTopAndLoadMoreContinuesUntilTheEnd) {
  Value last;
  EXPECT_EQ(Ranks(1, 1, &last).size(), 50u);
  EXPECT_EQ(Int(last, "startRank"), 1);
  EXPECT_EQ(Int(last, "endRank"), 50);
  const int count = Int(last, "maxCount");
  // The list holds the fixed number of rivals plus the player.
  EXPECT_EQ(count, devstack::kRankRivals + 1);
  EXPECT_EQ(Ranks(1, 0, &last).size(), 50u);
  EXPECT_EQ(Int(last, "startRank"), 51);
  // Two pages of 50 are already taken, so the third holds the remainder. This works only while the
  // list ends within that third page.
  EXPECT_EQ(Ranks(1, 0, &last).size(), static_cast<size_t>(count - 100));
  EXPECT_EQ(Int(last, "endRank"), count);
  // A new tab starts again.
  Ranks(1, 1, &last);
  EXPECT_EQ(Int(last, "startRank"), 1);
  // The player's own entry comes with every page.
  const Value* mine = last.AsMap().Get("MyGroup");
  ASSERT_TRUE(mine && mine->IsList() && mine->AsList().size() == 1u);
  EXPECT_EQ(Int(mine->AsList()[0], "playerId"), player);
  EXPECT_EQ(Int(last, "myRank"), count) << "a new player's power is the least";
}

TEST_F(RankingsTest, TheLevelRankingOrdersByLevel) {
  Account(R"({"LV":99})");
  Value last;
  const auto levels = Ranks(2, 1, &last);
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels[0], 99);
  // Sorted when read backwards means that the levels fall, or stay equal, from the top down.
  EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend()));
  EXPECT_EQ(Int(last, "myRank"), 1);
  int ret = 0;
  RunFor(R"({"func":2901,"r":1,"rankType":0,"isNew":1})", 2900, &ret);
  EXPECT_EQ(ret, devstack::kRetBadCommand);
}

TEST_F(RankingsTest, TheGeneralRankingShowsEachPlayersStrongestGeneral) {
  // Changes the general the player already has; its power becomes the entry's figure and its
  // shengPin the entry's grade.
  Merge(devstack::kind::Partner, R"({"power":900000,"starValue":50000,"shengPin":7,"level":33})");
  const Value general = world->Record(player, devstack::kind::Partner).value();
  const auto entries = Entries(4);
  ASSERT_FALSE(entries.empty());
  const Value& first = entries.front();
  EXPECT_EQ(Int(first, "playerId"), player);
  EXPECT_EQ(Int(first, "figure"), 900000);
  EXPECT_EQ(Int(first, "partnerId"), Int(general, "partnerId"));
  EXPECT_EQ(Int(first, "partnerStar"), 50000);
  EXPECT_EQ(Int(first, "partnerGrade"), 7);
  EXPECT_EQ(Int(first, "partnerLevel"), 33);
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_GE(Int(entries[i - 1], "figure"), Int(entries[i], "figure"));
}

TEST_F(RankingsTest, TheTowerTreasureAndChallengeRankingsReadThePlayersProgress) {
  // 114: treasure stages cleared; 11: the challenge tiers' cleared levels, a digit a tier.
  Account(R"({"values":{"114":40,"11":3040},"undergroundPoints":5000})");
  Value tower;
  EXPECT_EQ(Int(Entries(7, &tower).front(), "playerId"), player) << "the tower's score leads";
  EXPECT_EQ(Int(tower, "myRank"), 1);
  const auto stones = Entries(22);
  ASSERT_FALSE(stones.empty());
  EXPECT_EQ(Int(stones.front(), "playerId"), player);
  // The cleared stages count in millions of the figure, so the division leaves 40 whatever the
  // lower digits hold.
  EXPECT_EQ(Int(stones.front(), "figure") / 1000000, 40);
  struct Case {
    int type, cleared;
  } cases[] = {{8, 0}, {9, 4}, {10, 0}, {11, 3}};
  for (const Case& c : cases) {
    Value last;
    Entries(c.type, &last);
    const Value* mine = last.AsMap().Get("MyGroup");
    ASSERT_TRUE(mine && mine->IsList() && mine->AsList().size() == 1u) << c.type;
    const int own = Int(mine->AsList()[0], "rankValue");
    // The value packs the cleared levels above a percentage: 4 of 6 levels give 4 * 100000 + 66 *
    // 100, so dividing by 100000 gives 4 and the rest gives 66.
    EXPECT_EQ(own / 100000, c.cleared) << c.type;
    EXPECT_EQ(own % 100000 / 100, c.cleared * 100 / 6) << c.type << ": the share of the tier's six levels";
  }
}

TEST_F(RankingsTest, TheAllianceRankingsListTheWorldsAlliancesWithTheirLeaders) {
  // Without the alliances' tables the lists are empty and the player unranked.
  Value last;
  EXPECT_TRUE(Entries(5, &last).empty());
  EXPECT_EQ(Int(last, "myRank"), 0);
  auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
  ASSERT_TRUE(tables) << tables.error();
  auto alliances = std::make_shared<devstack::Alliances>(tables.value(), devstack::Alliances::Settings{},
                                                         [](int64_t) { return false; });
  // The alliance commands join the table only now, after the rankings were registered in SetUp and
  // after the empty lists were checked.
  devstack::RegisterAllianceCommands(table, alliances, nullptr);
  Account(R"({"LV":30,"gmoney":600,"gmoneyFree":0,"money":100000,"nickName":"Boss","campSide":1})");
  Run(R"({"func":5013})");
  Run(R"({"func":5022,"r":1,"strName":"Tigers","strNotice":"","flag":3})");
  // With a single alliance in the world, all three types must list the same entry and place the
  // player's alliance first.
  for (int type : {5, 12, 255}) {
    const auto entries = Entries(type, &last);
    ASSERT_EQ(entries.size(), 1u) << type;
    EXPECT_EQ(Text(entries[0], "allyName"), "Tigers");
    EXPECT_EQ(Text(entries[0], "playerName"), "Boss") << "the leader";
    EXPECT_EQ(Int(entries[0], "playerId"), player);
    EXPECT_EQ(Int(entries[0], "side"), 1);
    EXPECT_EQ(Int(entries[0], "flagId"), 3) << "the banner";
    EXPECT_EQ(Int(last, "myRank"), 1) << "the player's alliance";
  }
}

TEST_F(RankingsTest, TheCountryWarRankingsListEachCampsActorsByWhatTheyTookFromTheOtherBase) {
  // No war stored: both lists are empty.
  Value last;
  EXPECT_TRUE(Entries(15, &last).empty());
  EXPECT_EQ(Int(last, "maxCount"), 0);
  const int64_t second = world->PlayerFor("second").value();
  // The player comes first in the stored war with 250 and the second player follows with 500, so
  // the expected order can only come from sorting by damage.
  const std::string war = R"({"start":1,"stepped":0,"closed":0,"east":500,"west":250,"actors":[)"
                          R"({"uid":)" +
                          std::to_string(player) +
                          R"(,"net":"a1","camp":0,"damage":250},)"
                          R"({"uid":)" +
                          std::to_string(second) +
                          R"(,"net":"a2","camp":0,"damage":500},)"
                          R"({"uid":99,"net":"a3","camp":1,"damage":750}]})";
  ASSERT_TRUE(world->AddRecord(devstack::kWorldOwner, devstack::kCountryWarKind, net::JsonCodec::Decode(war)));
  Account(R"({"campSide":0})");
  // Type 15 lists camp 0 and type 16 camp 1. The player's 250 stands behind the other's 500, hence
  // rank 2.
  const auto east = Entries(15, &last);
  ASSERT_EQ(east.size(), 2u) << "the east camp's players only, no rivals";
  EXPECT_EQ(Int(east[0], "playerId"), second);
  EXPECT_EQ(Int(east[0], "rankValue"), 500);
  EXPECT_EQ(Int(east[1], "rankValue"), 250);
  EXPECT_EQ(Int(last, "myRank"), 2);
  // The west's only actor has no account in this world: nobody is listed.
  EXPECT_TRUE(Entries(16, &last).empty());
  EXPECT_EQ(Int(last, "myRank"), 0);
}

}  // namespace
