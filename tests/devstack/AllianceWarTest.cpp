// The stack's alliance war on its clock: the schedule on the server record, attackers assigned in the hour before,
// entering, joining, lines, the march and the meeting fight, the base's strength, revival, the close at the hour's
// end with the holder and held bits; refusals leave the world as it was.
#include <gtest/gtest.h>

#include <string>

#include "core/Clock.h"
#include "devstack/AllianceWar.h"
#include "devstack/ItemCommands.h"
#include "tests/devstack/AllianceFixture.h"

namespace {

using core::Value;
using devstack::CommandContext;

// The war starts at 20:00, four hours after the fixture's clock.
constexpr int64_t kMorning = devstacktest::kAllianceMorning, kStart = kMorning + 4 * 3600;

class AllianceWarTest : public devstacktest::AllianceFixture {
 protected:
  void SetUp() override {
    AllianceFixture::SetUp();
    war = std::make_shared<devstack::AllianceWar>(tables, nullptr, devstack::AllianceWar::Settings{},
                                                  [](int64_t) { return true; });
    devstack::RegisterAllianceWarCommands(table, war);
    devstack::RegisterItemCommands(table, tables, [] { return core::WallClock::Default().NowUnixSeconds(); });
    attacker = player;
    defender = world->PlayerFor("peer").value();
    for (int64_t id : {attacker, defender}) Raise(id, {{"LV", 30}, {"gmoney", 600}});
    As(attacker, R"({"func":5022,"strName":"Tigers","strNotice":"","flag":3})");
    As(defender, R"({"func":5022,"strName":"Cranes","strNotice":"","flag":5})");
    tigers = Int(world->Record(attacker, devstack::kind::Account).value(), "allyId");
    cranes = Int(world->Record(defender, devstack::kind::Account).value(), "allyId");
    ASSERT_GT(tigers, 0);
    ASSERT_GT(cranes, 0);
    // The areas exist from the first war command on; the cranes hold area 1 from an earlier war.
    As(attacker, R"({"func":3251})");
    Sql("UPDATE ally_war_areas SET owner = " + std::to_string(cranes) + " WHERE area_id = 1");
    general = Int(world->Record(attacker, devstack::kind::Partner).value(), "partnerId");
  }
  // Moves the clock and lets the war catch up (a refusal then changes nothing the step would have).
  std::vector<Value> At(int64_t unix) {
    SetClock(unix);
    return As(attacker, R"({"func":3251})");
  }
  // The war's tables as text.
  std::string World() {
    return Rows({"SELECT * FROM ally_war", "SELECT * FROM ally_war_areas", "SELECT * FROM ally_war_troops"});
  }
  void ExpectRefused(int64_t who, const std::string& json, int ret) {
    const std::string before = World();
    int got = 0;
    As(who, json, &got);
    EXPECT_EQ(got, ret) << json;
    EXPECT_EQ(World(), before) << json;
  }
  int64_t TroopInt(int64_t who, const char* column) {
    return Cell(std::string("SELECT ") + column + " FROM ally_war_troops WHERE player_id = ?", who);
  }
  int64_t AreaInt(int area, const char* column) {
    return Cell(std::string("SELECT ") + column + " FROM ally_war_areas WHERE area_id = ?", area);
  }
  std::string Enter(int area) { return R"({"func":3262,"area":)" + std::to_string(area) + "}"; }
  std::string Joining(const std::string& partners) {
    return R"({"func":3256,"partners":")" + partners + R"(","area":1})";
  }

  std::shared_ptr<devstack::AllianceWar> war;
  int64_t attacker = 0, defender = 0, tigers = 0, cranes = 0;
  int general = 0;
};

TEST_F(AllianceWarTest, ScheduleAndPhasesGateTheBattlefield) {
  EXPECT_EQ(war->StartTime(kMorning), kStart);
  EXPECT_EQ(war->StartTime(kStart + 3599), kStart);
  EXPECT_EQ(war->StartTime(kStart + 3600), kStart + 86400);
  const Value global = world->Record(attacker, devstack::kind::Global).value();
  EXPECT_EQ(Int(global, "AllyWarStartTime"), kStart);
  // No war near: nothing to enter; in the hour before the attackers are known but the field is closed.
  ExpectRefused(attacker, Enter(1), devstack::kRetWarNotRunning);
  At(kStart - 1800);
  EXPECT_EQ(AreaInt(1, "attacker"), tigers);
  EXPECT_EQ(AreaInt(1, "state"), 1);
  EXPECT_EQ(AreaInt(2, "attacker"), cranes);
  EXPECT_EQ(AreaInt(2, "owner"), 0);
  ExpectRefused(attacker, Enter(1), devstack::kRetWarNotRunning);
  At(kStart + 10);
  ExpectRefused(attacker, Enter(0), devstack::kRetWarBadArea);
  ExpectRefused(attacker, Enter(13), devstack::kRetWarBadArea);
  ExpectRefused(attacker, Enter(3), devstack::kRetWarBadArea);  // nobody fights for it
  ExpectRefused(attacker, Enter(2), devstack::kRetWarNotSide);  // the cranes attack it, nobody holds it
}

TEST_F(AllianceWarTest, TroopsJoinMarchFightAndTheAreaCloses) {
  At(kStart - 1800);
  At(kStart + 10);
  int ret = 0;
  auto pages = As(attacker, Enter(1), &ret);
  ASSERT_EQ(ret, 0);
  const Value last = Find(pages, 3250, 3263);
  ASSERT_TRUE(last.IsMap());
  const Value* area = last.AsMap().Get("AllyWarArea");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(Int(*area, "ownerAllyId"), cranes);
  EXPECT_EQ(Int(*area, "attackerAllyId"), tigers);
  const Value* actors = last.AsMap().Get("AllyWarActors");
  ASSERT_NE(actors, nullptr);
  ASSERT_EQ(actors->AsList().size(), 3u);  // the two bases and the player's waiting troop
  EXPECT_EQ(Int(actors->AsList()[0], "playerId"), 100000001);
  EXPECT_EQ(Int(actors->AsList()[2], "actorState"), 0);
  As(defender, Enter(1), &ret);
  ASSERT_EQ(ret, 0);

  // A team of a general the player does not own, twice the same, or of seven is refused.
  ExpectRefused(attacker, Joining("999999"), devstack::kRetWarBadTeam);
  ExpectRefused(attacker, Joining(std::to_string(general) + "," + std::to_string(general)), devstack::kRetWarBadTeam);
  ExpectRefused(attacker, Joining("1,2,3,4,5,6,7"), devstack::kRetWarBadTeam);
  ExpectRefused(attacker, Joining("1,x"), devstack::kRetWarBadTeam);
  ExpectRefused(attacker, R"({"func":3258,"line":1,"area":1})", devstack::kRetWarWrongState);
  for (int64_t who : {attacker, defender}) {
    const int own = Int(world->Record(who, devstack::kind::Partner).value(), "partnerId");
    auto joined = As(who, Joining(std::to_string(own)), &ret);
    ASSERT_EQ(ret, 0);
    EXPECT_TRUE(Find(joined, 3250, 3257).IsMap());
    EXPECT_EQ(TroopInt(who, "state"), 1);
  }
  ExpectRefused(attacker, R"({"func":3258,"line":4,"area":1})", devstack::kRetWarBadLine);
  ExpectRefused(attacker, R"({"func":3258,"line":0,"area":1})", devstack::kRetWarBadLine);
  for (int64_t who : {attacker, defender}) {
    auto moved = As(who, R"({"func":3258,"line":2,"area":1})", &ret);
    ASSERT_EQ(ret, 0);
    EXPECT_TRUE(Find(moved, 3250, 3259).IsMap());
  }
  // The other side's viewer heard of the march.
  EXPECT_FALSE(PushesTo(attacker).empty());

  // Both march the middle line at 120 a second from x = -645 and 645: they meet near the middle after some 5 s.
  At(kStart + 14);
  EXPECT_EQ(TroopInt(attacker, "state"), 2);
  EXPECT_NEAR(TroopInt(attacker, "x") / 1000.0, -645 + 4 * 120, 1);
  At(kStart + 17);
  const int64_t fallen = TroopInt(attacker, "state") >= 10 ? attacker : defender;
  const int64_t winner = fallen == attacker ? defender : attacker;
  EXPECT_GE(TroopInt(fallen, "state"), 10);
  EXPECT_EQ(TroopInt(winner, "state"), 4);
  EXPECT_EQ(TroopInt(winner, "figure_a"), 1);
  EXPECT_EQ(TroopInt(fallen, "figure_b"), 1);

  // The winner reaches the enemy base: that side's strength falls and the troop is home again choosing a line.
  At(kStart + 24);
  EXPECT_EQ(TroopInt(winner, "state"), 1);
  const char* hit = winner == attacker ? "d_strength" : "a_strength";
  EXPECT_EQ(AreaInt(1, hit), 1000 - 250);
  EXPECT_EQ(TroopInt(winner, "score"), 10 + 250);

  // Revival once the fallen time is over (its last ten seconds hidden by the client).
  const std::string revive = R"({"func":3260,"area":1})";
  ExpectRefused(winner, revive, devstack::kRetWarWrongState);
  const int64_t end = TroopInt(fallen, "state_end");
  At(end - 11);
  ExpectRefused(fallen, revive, devstack::kRetWarNotYet);
  At(end - 10);
  auto revived = As(fallen, revive, &ret);
  ASSERT_EQ(ret, 0);
  EXPECT_TRUE(Find(revived, 3250, 3261).IsMap());
  EXPECT_EQ(TroopInt(fallen, "state"), 1);

  // The hour ends: the side with more strength left holds the area; both hear the end.
  auto closing = At(kStart + 3600);
  const Value endReply = Find(closing, 3250, 3266);
  ASSERT_TRUE(endReply.IsMap());
  EXPECT_EQ(Int(endReply, "endType"), 2);
  const bool tigersWon = winner == attacker;
  EXPECT_EQ(Int(endReply, "win"), tigersWon ? 1 : 0);
  EXPECT_EQ(AreaInt(1, "state"), 2);
  EXPECT_EQ(AreaInt(1, "owner"), tigersWon ? tigers : cranes);
  EXPECT_EQ(devstack::HeldAreaBits(*world, tigersWon ? tigers : cranes) & 2, 2);
  const Value copy = world->Record(attacker, devstack::kind::Ally).value();
  EXPECT_EQ(Int(copy, "heldAreaBits") & 2, tigersWon ? 2 : 0);
  ExpectRefused(attacker, Enter(1), devstack::kRetWarNotRunning);
}

TEST_F(AllianceWarTest, AFieldOfOneSideOnlyFallsToItsBaseHits) {
  At(kStart - 1800);
  At(kStart + 10);
  int ret = 0;
  As(attacker, Enter(1), &ret);
  As(attacker, Joining(std::to_string(general)), &ret);
  ASSERT_EQ(ret, 0);
  // Four unopposed marches of the top line take the defenders' 1000.
  int64_t now = kStart + 10;
  for (int run = 0; run < 4; ++run) {
    As(attacker, R"({"func":3258,"line":1,"area":1})", &ret);
    ASSERT_EQ(ret, 0) << run;
    now += 20;
    At(now);
  }
  EXPECT_EQ(AreaInt(1, "owner"), tigers);
  EXPECT_EQ(AreaInt(1, "state"), 2);
  EXPECT_EQ(AreaInt(1, "attacker"), 0);
  // The troop's owner is posted to the city it took.
  EXPECT_EQ(Int(world->Record(attacker, devstack::kind::AllyMember).value(), "cityArea"), 1);

  // The war shop: a row of two goods for the held area, its discount (70 for area 1) on the list prices, paid in
  // the member's war currency.
  const Value list = Find(As(attacker, R"({"func":1001,"shopId":100})"), 1000, 1002);
  EXPECT_EQ(Ints(list, "allyWarAreas"), (std::vector<int>{1}));
  EXPECT_EQ(Ints(list, "AllyWarShopItemIds"), (std::vector<int>{2201, 3002}));
  EXPECT_EQ(Ints(list, "AllyWarShopItemPrices"), (std::vector<int>{40, 100}));
  // The four base hits (1000) and the holder's bonus were earned as war currency; 100 of it is kept for the buys.
  Value member = world->Record(attacker, devstack::kind::AllyMember).value();
  EXPECT_EQ(Int(member, "warShopCurrency"), 1000 + 50);
  member.AsMap().Set("warShopCurrency", Value(100));
  ASSERT_TRUE(world->SaveRecord(attacker, devstack::kind::AllyMember, member));
  const int held = Held(2201);
  auto buy = [](int item, int count, int index) {
    return R"({"func":1004,"shopId":100,"itemId":)" + std::to_string(item) + R"(,"itemCount":)" +
           std::to_string(count) + R"(,"itemCostType":8,"itemIndex":)" + std::to_string(index) + "}";
  };
  const std::tuple<int, int, int, int> refused[] = {{2201, 1, 2, 4},   // row 1: no second held area
                                                    {3002, 1, 0, 4},   // not the goods of that position
                                                    {2201, 4, 0, 6}};  // 4 x 28 is more than 100
  for (const auto& [item, count, index, result] : refused) {
    const std::string before = World() + Snapshot({devstack::kind::AllyMember});
    EXPECT_EQ(Int(Find(As(attacker, buy(item, count, index)), 1000, 1005), "result"), result) << index;
    EXPECT_EQ(World() + Snapshot({devstack::kind::AllyMember}), before);
  }
  EXPECT_EQ(Int(Find(As(attacker, buy(2201, 3, 0)), 1000, 1005), "result"), 0);
  EXPECT_EQ(Held(2201), held + 3);
  EXPECT_EQ(Int(world->Record(attacker, devstack::kind::AllyMember).value(), "warShopCurrency"), 100 - 3 * 28);
}

TEST_F(AllianceWarTest, APostedMemberIsRecalledOnce) {
  Value member = world->Record(attacker, devstack::kind::AllyMember).value();
  member.AsMap().Set("cityArea", Value(1));
  ASSERT_TRUE(world->SaveRecord(attacker, devstack::kind::AllyMember, member));
  int ret = 0;
  const Value answer = Find(As(attacker, R"({"func":5031})", &ret), 5000, 5033);
  ASSERT_EQ(ret, 0);
  ASSERT_TRUE(answer.IsMap());
  EXPECT_EQ(Int(answer, "action"), 5031);
  EXPECT_NE(answer.AsMap().Get("Ally"), nullptr);
  EXPECT_EQ(Int(world->Record(attacker, devstack::kind::AllyMember).value(), "cityArea"), 0);
  // Posted nowhere now: refused, nothing changed.
  const std::string before = Snapshot({devstack::kind::AllyMember, devstack::kind::Ally});
  As(attacker, R"({"func":5031})", &ret);
  EXPECT_EQ(ret, devstack::kRetAllyNotPosted);
  EXPECT_EQ(Snapshot({devstack::kind::AllyMember, devstack::kind::Ally}), before);
}

}  // namespace
