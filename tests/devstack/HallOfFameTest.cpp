// The hall of fame on the stack: the top players by level (the first come first among equals), at most twelve,
// ranked from 1, with public fields only.
#include <gtest/gtest.h>

#include <string>

#include "devstack/HallOfFame.h"
#include "devstack/PlayerDetail.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;

// Checks the ranking reply and the public detail of a player, both built from the account records
// in the world. Players are created by name with a chosen level, and the fixture's own player
// takes part in the ranking beside them. Both tests also check that the diamond balance stays out
// of what other players can see.
class HallOfFame : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    devstack::RegisterHallOfFame(table);
  }
  // Only the level is replaced in the account read back, so the other fields of the new player
  // stay as the world made them.
  int64_t PlayerAt(const std::string& name, int level) {
    const int64_t id = world->PlayerFor(name).value();
    Value account = world->Record(id, devstack::kind::Account).value();
    account.AsMap().Set("LV", Value(level));
    EXPECT_TRUE(world->SaveRecord(id, devstack::kind::Account, account));
    return id;
  }
};

TEST_F(HallOfFame, TheTopTwelveByLevelTakeTheThronesInOrder) {
  Account(R"({"LV":30})");
  // With the fixture's player at 30 this makes 15 players: one at 50, four at 22, five at 21 and
  // four at 20. Twelve thrones leave room for just one of those at 20.
  for (int i = 0; i < 14; ++i) PlayerAt("p" + std::to_string(i), i == 3 ? 50 : 20 + i % 3);
  const Value reply = RunFor(R"({"func":4023,"r":1})", 4000);
  ASSERT_TRUE(reply.IsMap());
  EXPECT_EQ(Int(reply, "subFunc"), 4024);
  const Value* group = reply.AsMap().Get("RongYaoWangZuo");
  ASSERT_TRUE(group && group->IsList());
  ASSERT_EQ(group->AsList().size(), 12u);
  std::vector<int> levels, ranks;
  for (const Value& entry : group->AsList()) {
    levels.push_back(Int(entry, "LV"));
    ranks.push_back(Int(entry, "throneRank"));
    EXPECT_EQ(entry.AsMap().Get("gmoney"), nullptr) << "public fields only";
  }
  EXPECT_EQ(levels, (std::vector<int>{50, 30, 22, 22, 22, 22, 21, 21, 21, 21, 21, 20}));
  EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // The fixture's player, at level 30, comes second after the one at 50.
  EXPECT_EQ(Int(group->AsList()[1], "playerId"), player);
}

}  // namespace

namespace {

TEST_F(HallOfFame, AnotherPlayersDetailHoldsPublicFieldsAndTheLineUp) {
  Account(R"({"LV":17,"vip":3,"nickName":"Seen","gmoney":999})");
  auto detail = devstack::PlayerPublicDetail(*world, player);
  ASSERT_TRUE(detail);
  EXPECT_EQ(Int(detail->player, "detailUid"), player);
  EXPECT_EQ(Int(detail->player, "detailLevel"), 17);
  EXPECT_EQ(Int(detail->player, "detailVip"), 3);
  // The account holds 999 diamonds, so a missing field shows that it was held back, not that there
  // was nothing to copy.
  EXPECT_EQ(detail->player.AsMap().Get("gmoney"), nullptr);
  ASSERT_EQ(detail->teams.AsList().size(), 1u) << "the first leader's line-up";
  EXPECT_EQ(Int(detail->teams.AsList()[0], "partnerId"), 1003);
  // An id without a player gives an empty result instead of a detail with default values.
  EXPECT_FALSE(devstack::PlayerPublicDetail(*world, 424242));
}

}  // namespace
