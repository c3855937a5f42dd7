// The stack's general development against its world: every check before any change, costs paid from what is held.
#include <gtest/gtest.h>

#include "core/Json.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/GeneralCommands.h"
#include "devstack/HomeCommands.h"
#include "devstack/RewardClaims.h"
#include "devstack/StageFights.h"
#include "game/rules/GeneralRules.h"
#include "game/rules/ItemRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace gk = game::rules::general;

class GeneralCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("generals").value();
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    devstack::RegisterGeneralCommands(table, tables, [this] { return now; });
    devstack::RegisterRewardClaims(table);
    Set(devstack::kind::Account, "", R"({"LV":30,"money":100000,"lineup":[1003]})");
    for (int32_t id : {1001, 1002})
      ASSERT_TRUE(world->AddRecord(player, devstack::kind::Partner, devstack::NewGeneralRecord(id)));
  }
  // Sets members of the first record of a kind (or of the general `id`) from a JSON object.
  void Set(std::string_view kind, std::string_view idField, std::string_view json, int32_t id = 0) {
    const std::vector<Value> records = world->Records(player, kind).value();
    for (Value record : records) {
      if (!idField.empty() && Int(record, idField) != id) continue;
      const Value members = net::JsonCodec::Decode(json);
      for (const auto& [key, value] : members.AsMap()) record.AsMap().Set(key, value);
      ASSERT_TRUE(world->SaveRecord(player, kind, record));
      return;
    }
    FAIL() << "no record to set";
  }
  void Give(int32_t itemId, int32_t count) {
    ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                 devstack::Table({{"itemId", Value(itemId)}, {"count", Value(count)}})));
  }
  Value General(int32_t id) {
    const std::vector<Value> generals = world->Records(player, devstack::kind::Partner).value();
    for (const Value& g : generals)
      if (Int(g, "partnerId") == id) return g;
    return Value();
  }
  int Held(int32_t itemId) {
    int held = 0;
    const std::vector<Value> items = world->Records(player, devstack::kind::Item).value();
    for (const Value& i : items)
      if (Int(i, "itemId") == itemId) held += Int(i, "count");
    return held;
  }
  int Coins() { return Int(world->Record(player, devstack::kind::Account).value(), "money"); }
  int64_t now = 1700000000;  // the server's clock
  static int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  static std::vector<int32_t> Ints(const Value& table, std::string_view name) {
    std::vector<int32_t> out;
    for (const Value& v : table.AsMap().Get(name)->AsList()) out.push_back(net::DynNetObject::ToInt(v).value_or(-999));
    return out;
  }
  // Runs one command; its replies decoded, the refusal's ret in `ret` (0 when answered).
  std::vector<Value> Run(std::string json, int* ret = nullptr) {
    Value request = net::JsonCodec::Decode(json);
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(Int(request, "func"));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return {};
    auto status = (*handler)(c);
    EXPECT_TRUE(status) << status.error();
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    if (ret) *ret = out.empty() ? 0 : std::min(0, Int(out[0], "ret"));
    return out;
  }
  Value Reply(const std::vector<Value>& replies, int subFunc) {
    for (const auto& r : replies)
      if (Int(r, "subFunc") == subFunc) return r;
    return Value();
  }

  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  devstack::CommandTable table;
  std::shared_ptr<devstack::CsvFolderTables> tables;
};

TEST_F(GeneralCommandsTest, OneKeyLevellingSpendsHeldItemsUpToThePlayersLevel) {
  Give(3801, 50);
  Set(devstack::kind::Account, "", R"({"LV":3})");
  auto replies = Run(R"({"func":1503,"r":1,"partnerId":1003,"itemId":0,"itemCount":0})");
  Value reply = Reply(replies, 1504);
  ASSERT_TRUE(reply.IsMap());
  EXPECT_EQ(Int(reply, "Lv"), 3);
  const Value leader = General(1003);
  EXPECT_EQ(Int(leader, "level"), 3);
  EXPECT_EQ(Int(leader, "exp"), gk::ExpToNextLevel(3) - 1);  // full at the cap: the rest is not spent
  // 60 + 240 to reach level 3, then the bar fills with 539 more: nine items of 100.
  EXPECT_EQ(Held(3801), 50 - 9);
  EXPECT_EQ(Int(reply, "Power"), Int(leader, "power"));
  EXPECT_GT(Int(reply, "Power"), Int(reply, "oldPower"));
  // Full: refused, nothing spent.
  int ret = 0;
  Run(R"({"func":1503,"r":2,"partnerId":1003,"itemId":0,"itemCount":0})", &ret);
  EXPECT_EQ(ret, devstack::kRetGeneralAtCap);
  EXPECT_EQ(Held(3801), 41);
}

TEST_F(GeneralCommandsTest, RefusalsChangeNothing) {
  Give(3801, 2);
  Give(1003, 5);
  struct Case {
    const char* command;
    int ret;
  } cases[] = {
      {R"({"func":1503,"r":1,"partnerId":1999,"itemId":3801,"itemCount":1})", devstack::kRetGeneralNotOwned},
      {R"({"func":1503,"r":1,"partnerId":1003,"itemId":3801,"itemCount":3})", devstack::kRetNotEnoughItems},
      {R"({"func":1503,"r":1,"partnerId":1003,"itemId":1,"itemCount":1})", devstack::kRetBadCommand},
      {R"({"func":1505,"r":1,"partnerId":1003})", devstack::kRetNotEnoughItems},  // 40 fragments a step
      {R"({"func":1501,"r":1,"partnerId":1003})", devstack::kRetNotEnoughItems},
      {R"({"func":1509,"r":1,"partnerId":1003,"followerId":1001,"pos":1})", devstack::kRetNotYet},  // 4 stars
      {R"({"func":1511,"r":1,"partnerId":1003})", devstack::kRetAlreadyOwned},
      {R"({"func":1511,"r":1,"partnerId":1004})", devstack::kRetNotEnoughItems},
      {R"({"func":1517,"r":1,"partnerId":1003})", devstack::kRetNotYet},
      {R"({"func":1507,"r":1,"partnerId":1003,"skillId":0})", devstack::kRetGeneralAtCap},  // skills at level 1
  };
  const Value before = General(1003);
  const int coins = Coins();
  for (const Case& c : cases) {
    int ret = 0;
    Run(c.command, &ret);
    EXPECT_EQ(ret, c.ret) << c.command;
  }
  EXPECT_EQ(core::ToJson(General(1003)), core::ToJson(before));
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(Held(3801), 2);
  EXPECT_EQ(Held(1003), 5);
}

// Each step raises the figures the result shows, before and after; the level's last step completes the star's.
TEST_F(GeneralCommandsTest, StarStepsFillALevelThenTheNextStarStartsAtZero) {
  Give(1001, 100);
  for (int step = 1; step <= gk::kStarSteps[0]; ++step) {
    auto replies = Run(R"({"func":1505,"r":)" + std::to_string(step) + R"(,"partnerId":1001})");
    const Value reply = Reply(replies, 1506);
    ASSERT_TRUE(reply.IsMap()) << step;
    for (const char* figure : {"HP", "WLGJ", "WLFY", "NLGJ", "NLFY", "Power"})
      EXPECT_GT(Int(reply, figure), Int(reply, (std::string("old") + figure).c_str())) << figure << " " << step;
  }
  EXPECT_EQ(Int(General(1001), "starValue"), 20000);
  EXPECT_EQ(Int(General(1001), "stat1"), gk::GeneralAttributes(1, 20000, 0).hp);
  EXPECT_EQ(Int(General(1001), "stat1"), gk::GeneralAttributes(1, 10000, 0).hp + 400) << "a whole star's gain";
  EXPECT_EQ(Held(1001), 100 - 3 * gk::kStarStepFragments[0]);
  EXPECT_EQ(Coins(), 100000 - 3 * gk::kStarStepCoins[0]);
  auto replies = Run(R"({"func":1505,"r":9,"partnerId":1001})");
  EXPECT_EQ(Int(Reply(replies, 1506), "shengXing"), 20000 + gk::kStarStepFragments[1]);
}

// A new player's leader comes with four stars (the first follower slot open); his steps count from the table's
// first star, so his next step costs the fourth level's fragments.
TEST_F(GeneralCommandsTest, TheLeaderStartsAtFourStarsAndStepsOnFromThere) {
  EXPECT_EQ(Int(devstack::NewGeneralRecord(1003), "starValue"), 40000);
  EXPECT_EQ(Int(devstack::NewGeneralRecord(1023), "starValue"), 40000);
  EXPECT_EQ(Int(devstack::NewGeneralRecord(1001), "starValue"), 10000);
  Give(1003, gk::kStarStepFragments[3]);
  auto replies = Run(R"({"func":1505,"r":1,"partnerId":1003})");
  const Value reply = Reply(replies, 1506);
  EXPECT_EQ(Int(reply, "shengXing"), 40000 + gk::kStarStepFragments[3]);
  EXPECT_GT(Int(reply, "HP"), Int(reply, "oldHP"));
  EXPECT_EQ(Held(1003), 0);
  EXPECT_EQ(Coins(), 100000 - gk::kStarStepCoins[3]);
}

TEST_F(GeneralCommandsTest, PromotionNeedsTheGradesLevelAndMaterialsAndResetGivesThemBack) {
  Give(3901, 10);
  Give(3902, 10);
  auto replies = Run(R"({"func":1501,"r":1,"partnerId":1003})");
  Value reply = Reply(replies, 1502);
  ASSERT_TRUE(reply.IsMap());
  EXPECT_EQ(Int(reply, "ShengPin"), 1);
  EXPECT_GT(Int(reply, "HP"), Int(reply, "oldHP"));
  EXPECT_EQ(Held(3901), 9);
  EXPECT_NE(General(1003).AsMap().Get("attributeText")->AsString(),
            devstack::NewGeneralRecord(1003).AsMap().Get("attributeText")->AsString());
  int ret = 0;
  Run(R"({"func":1501,"r":2,"partnerId":1003})", &ret);  // grade 1 needs level 5
  EXPECT_EQ(ret, devstack::kRetNotYet);
  // The reset costs a diamond for each five items back, plus one; without them it changes nothing.
  Set(devstack::kind::Account, "", R"({"gmoney":0,"gmoneyFree":0})");
  Run(R"({"func":1517,"r":3,"partnerId":1003})", &ret);
  EXPECT_EQ(ret, devstack::kRetNotEnoughDiamonds);
  EXPECT_EQ(Int(General(1003), "shengPin"), 1);
  Set(devstack::kind::Account, "", R"({"gmoney":5})");
  const int32_t coinsBefore = Coins();
  replies = Run(R"({"func":1517,"r":4,"partnerId":1003})");
  Value reset = Reply(replies, 1518);
  EXPECT_EQ(Ints(reset, "itemIds"), (std::vector<int32_t>{3901, game::rules::kRewardCoins}));
  EXPECT_EQ(Ints(reset, "itemCounts"), (std::vector<int32_t>{1, gk::kPromotionCoins[0]}));
  EXPECT_EQ(Int(reset, "costGMoney"), gk::ResetDiamonds(1));
  EXPECT_EQ(Held(3901), 10);
  EXPECT_EQ(Coins(), coinsBefore + gk::kPromotionCoins[0]);  // the coins of grade 0 come back
  EXPECT_EQ(Int(General(1003), "shengPin"), 0);
}

TEST_F(GeneralCommandsTest, SkillsRiseBelowTheGeneralsLevelWithAPointEach) {
  // The skills by kind as the character table names them; kind 2 rises with points.
  const std::vector<int64_t> skills = tables->GetIntList("ST_Char", "1003", "skills");
  ASSERT_GT(skills.size(), 2u);
  const std::string special = std::to_string(skills[2]), first = std::to_string(skills[0]);
  auto up = [&](int r, const std::string& skill) {
    int ret = 0;
    Run(R"({"func":1507,"r":)" + std::to_string(r) + R"(,"partnerId":1003,"skillId":)" + skill + "}", &ret);
    return ret;
  };
  Set(devstack::kind::Partner, "partnerId", R"({"level":3})", 1003);
  Set(devstack::kind::Account, "", R"({"values":{"14":1}})");
  EXPECT_EQ(up(1, special), 0);
  EXPECT_EQ(Ints(General(1003), "skillLevels")[2], 2);
  EXPECT_EQ(up(2, special), devstack::kRetNoSkillPoint);
  Set(devstack::kind::Account, "", R"({"values":{"14":5}})");
  EXPECT_EQ(up(3, special), 0);
  EXPECT_EQ(up(4, special), devstack::kRetGeneralAtCap);  // level 3 reached the general's
  EXPECT_EQ(up(5, first), devstack::kRetGeneralAtCap);    // the first kind does not rise with points
  EXPECT_EQ(up(6, "12345"), devstack::kRetGeneralAtCap);  // not one of its skills
}

TEST_F(GeneralCommandsTest, SkillPointsRefillWithTheServersClock) {
  const std::string special = std::to_string(tables->GetIntList("ST_Char", "1003", "skills")[2]);
  auto up = [&](int r) {
    int ret = 0;
    Run(R"({"func":1507,"r":)" + std::to_string(r) + R"(,"partnerId":1003,"skillId":)" + special + "}", &ret);
    return ret;
  };
  auto stored = [&](std::string_view map) {
    const Value account = world->Record(player, devstack::kind::Account).value();
    return Int(*account.AsMap().Get(map), map == "values" ? "14" : "15");
  };
  Set(devstack::kind::Partner, "partnerId", R"({"level":50})", 1003);
  // Full: spending one starts the wait for the next.
  ASSERT_EQ(up(1), 0);
  EXPECT_EQ(stored("values"), gk::kMaxSkillPoints - 1);
  EXPECT_EQ(stored("times"), now + gk::kSkillPointSeconds);
  // Spent down to none: refused until the wait is over, then the refilled point is spent.
  Set(devstack::kind::Account, "", R"({"values":{"14":0}})");
  EXPECT_EQ(up(2), devstack::kRetNoSkillPoint);
  now += gk::kSkillPointSeconds;
  EXPECT_EQ(up(3), 0);
  EXPECT_EQ(stored("values"), 0);
  EXPECT_EQ(stored("times"), now + gk::kSkillPointSeconds);  // the next after the one refilled
  EXPECT_EQ(up(4), devstack::kRetNoSkillPoint);
}

TEST_F(GeneralCommandsTest, FollowersAreOwnedOutsideTheLineupAndInASlotTheStarsOpen) {
  // The leader's four stars open the first slot.
  struct Case {
    const char* command;
    int ret;
  } cases[] = {
      {R"({"func":1509,"r":1,"partnerId":1003,"followerId":1003,"pos":0})", devstack::kRetFollowerRefused},
      {R"({"func":1509,"r":2,"partnerId":1003,"followerId":1777,"pos":0})", devstack::kRetFollowerRefused},
      {R"({"func":1509,"r":3,"partnerId":1003,"followerId":1001,"pos":1})", devstack::kRetNotYet},  // 5 stars
      {R"({"func":1509,"r":4,"partnerId":1003,"followerId":1001,"pos":3})", devstack::kRetBadCommand},
      {R"({"func":1509,"r":5,"partnerId":1003,"followerId":1001,"pos":0})", 0},
      {R"({"func":1509,"r":6,"partnerId":1003,"followerId":1001,"pos":0})", devstack::kRetFollowerRefused},
  };
  for (const Case& c : cases) {
    int ret = 0;
    Run(c.command, &ret);
    EXPECT_EQ(ret, c.ret) << c.command;
  }
  EXPECT_EQ(Ints(General(1003), "followerIds"), (std::vector<int32_t>{1001, 0, 0}));
  Run(R"({"func":1509,"r":7,"partnerId":1003,"followerId":0,"pos":0})");
  EXPECT_EQ(Ints(General(1003), "followerIds"), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(GeneralCommandsTest, RecruitingSpendsTheFragmentsOnce) {
  Give(1004, gk::kRecruitFragments + 5);
  auto replies = Run(R"({"func":1511,"r":1,"partnerId":1004})");
  EXPECT_EQ(Int(Reply(replies, 1512), "partnerId"), 1004);
  EXPECT_TRUE(General(1004).IsMap());
  EXPECT_EQ(Held(1004), 5);
  int ret = 0;
  Run(R"({"func":1511,"r":2,"partnerId":1004})", &ret);
  EXPECT_EQ(ret, devstack::kRetAlreadyOwned);
}

TEST_F(GeneralCommandsTest, RewardClaimsGiveTheirRewardsOnceAndOnlyWhenOpen) {
  struct Case {
    const char* command;
    int ret;
  } cases[] = {
      {R"({"func":1411,"r":1,"questReward_type":2})", 0},
      {R"({"func":1411,"r":2,"questReward_type":2})", devstack::kRetRewardClaimed},
      {R"({"func":1411,"r":3,"questReward_type":4})", devstack::kRetBadCommand},
  };
  const int coins = Coins();
  for (const Case& c : cases) {
    int ret = 0;
    Run(c.command, &ret);
    EXPECT_EQ(ret, c.ret) << c.command;
  }
  const auto chest = devstack::QuestChestRewards(2);
  EXPECT_EQ(Coins(), coins + chest.counts[0]);
  EXPECT_EQ(Held(3801), chest.counts[1]);
}

}  // namespace
