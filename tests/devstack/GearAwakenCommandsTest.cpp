// The stack's awakening box and quests against its world: the free opening, keys and gold each pay for their box,
// the drops come from the tiers below the player level under a seeded draw, the shards and the quest progress rise
// and open the quests they reach; a claim pays once; every refusal leaves the world as it was.
#include <gtest/gtest.h>

#include "devstack/GearAwakenCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AwakenRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;
namespace aw = game::rules::awaken;

class GearAwakenCommandsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    devstack::RegisterGearAwakenCommands(table, tables.value(), [this] { return nextDraw++; });
    Account(R"({"LV":30,"money":1000,"gmoney":700,"gmoneyFree":100})");
  }
  void Keys(int count) {
    ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                 devstack::Table({{"itemId", Value(aw::kKeyItem)}, {"count", Value(count)}})));
  }
  Value Box(int count, int useType, int* ret = nullptr) {
    return RunFor(R"({"func":1609,"count":)" + std::to_string(count) + R"(,"useType":)" + std::to_string(useType) + "}",
                  1600, ret);
  }
  Value Claim(int quest, int* ret = nullptr) {
    return RunFor(R"({"func":1413,"jueXingQuestId":)" + std::to_string(quest) + "}", 1400, ret);
  }
  int Entry(std::string_view entry) { return EntryOf(Stored(), aw::kAccountEntries, entry); }
  int QuestState(int quest) { return EntryOf(Stored(), aw::awakenQuestStates, std::to_string(quest)); }
  int Gold() { return Int(Stored(), "gmoney") + Int(Stored(), "gmoneyFree"); }

  uint64_t nextDraw = 0;
};

TEST_F(GearAwakenCommandsTest, TheFreeOpeningKeysAndGoldEachPay) {
  // The free opening: nothing paid, the free mark set; draws 0, 1 pick tier 1's second item (913 x5).
  Value reply = Box(1, aw::kPayNoKeys);
  EXPECT_EQ(Int(reply, "subFunc"), 1610);
  EXPECT_EQ(Int(reply, "result"), 0);
  EXPECT_EQ(Ints(reply, "itemIds"), std::vector<int>{913});
  EXPECT_EQ(Ints(reply, "itemCounts"), std::vector<int>{5});
  EXPECT_EQ(Int(reply, "suiPian"), devstack::kShardsPerBox);
  EXPECT_EQ(Int(reply, "useType"), aw::kPayNoKeys);
  EXPECT_EQ(Entry(aw::freeUsedEntry), 1);
  EXPECT_EQ(Gold(), 800);
  EXPECT_EQ(Held(913), 5);
  // The reply carries the changed account and items for the client's registry.
  const Value* group = reply.AsMap().Get("NetGroup");
  ASSERT_TRUE(group && group->IsList());
  EXPECT_EQ(Int(group->AsList()[0], "gmoney"), 700);

  // The free opening used: gold, the free gold first.
  Box(1, aw::kPayNoKeys);
  EXPECT_EQ(Gold(), 720);
  EXPECT_EQ(Int(Stored(), "gmoneyFree"), 20);

  // Ten with keys: ten keys spent, ten drops from tiers 1 and 2 (level 30 is above 0 and 20, not 40).
  Keys(12);
  reply = Box(10, aw::kPayKeys);
  EXPECT_EQ(Ints(reply, "itemIds").size(), 10u);
  for (int id : Ints(reply, "itemIds"))
    EXPECT_TRUE((id >= 912 && id <= 915) || id == 3801 || id == 2201 || (id >= 5001 && id <= 5003) ||
                id == aw::kKeyItem)
        << id;
  EXPECT_EQ(Entry(aw::shardEntry), 12 * devstack::kShardsPerBox);
  EXPECT_EQ(Entry(aw::progressEntry), 12);
  EXPECT_EQ(Entry(aw::counterEntry), 12);
  EXPECT_EQ(Gold(), 720);
}

TEST_F(GearAwakenCommandsTest, QuestsOpenAtTheirTargetAndPayOnce) {
  Box(1, aw::kPayNoKeys);
  EXPECT_EQ(QuestState(901), aw::kClaimable);
  EXPECT_EQ(QuestState(902), 0);
  const int coins = Int(Stored(), "money");
  Value reply = Claim(901);
  EXPECT_EQ(Int(reply, "subFunc"), 1414);
  EXPECT_EQ(Ints(reply, "itemIds"), (std::vector<int>{1, aw::kKeyItem}));
  EXPECT_EQ(QuestState(901), aw::kClaimed);
  EXPECT_EQ(Int(Stored(), "money"), coins + 5000);
  EXPECT_EQ(Held(aw::kKeyItem), 1);
  // Opening more keeps a claimed quest claimed.
  Box(1, aw::kPayKeys);
  EXPECT_EQ(QuestState(901), aw::kClaimed);
}

TEST_F(GearAwakenCommandsTest, RefusalsChangeNothing) {
  Keys(9);
  Account(R"({"values":{"23":1},"gmoney":500})");
  struct Case {
    const char* what;
    std::string json;
    int ret;
  };
  const Case cases[] = {
      {"five boxes", R"({"func":1609,"count":5,"useType":1})", devstack::kRetBoxBadCount},
      {"a useType of 2", R"({"func":1609,"count":1,"useType":2})", devstack::kRetBoxBadCount},
      {"ten with nine keys", R"({"func":1609,"count":10,"useType":0})", devstack::kRetBoxNoKeys},
      {"ten for gold with 600", R"({"func":1609,"count":10,"useType":1})", devstack::kRetBoxNoGold},
      {"a quest of another family", R"({"func":1413,"jueXingQuestId":101})", devstack::kRetQuestNotAwaken},
      {"an unknown quest", R"({"func":1413,"jueXingQuestId":999})", devstack::kRetQuestNotAwaken},
      {"a quest still open", R"({"func":1413,"jueXingQuestId":902})", devstack::kRetQuestNotReady},
  };
  for (const Case& c : cases) {
    const std::string before = Snapshot();
    int ret = 0;
    RunFor(c.json, 0, &ret);
    EXPECT_EQ(ret, c.ret) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
  // Below every tier's level nothing can drop.
  Account(R"({"LV":0})");
  const std::string before = Snapshot();
  int ret = 0;
  Box(1, aw::kPayKeys, &ret);
  EXPECT_EQ(ret, devstack::kRetBoxNoDrops);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
