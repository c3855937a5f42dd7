// The stack's item use and sale, sweeps, stage resets and chapter chests against its world: each refusal changes
// nothing, each success changes the world and answers with the replies and updates the client reads.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "devstack/ItemUseCommands.h"
#include "devstack/StageCommands.h"
#include "game/rules/ItemRules.h"
#include "net/CsvTable.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;

class ItemStageCommandsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    devstack::RegisterItemUseCommands(table);
    devstack::RegisterStageCommands(table);
  }
  int Held(int itemId) {
    int total = 0;
    const auto records = world->Records(player, devstack::kind::Item).value();
    for (const Value& r : records)
      if (Int(r, "itemId") == itemId) total += Int(r, "count");
    return total;
  }
  Value Chapter() { return world->Record(player, devstack::kind::Chapter).value(); }
  int ChapterEntry(std::string_view map, std::string_view entry) {
    Value c = Chapter();
    const Value* m = c.AsMap().Get(map);
    return m && m->IsMap() && m->AsMap().Get(entry) ? Int(*m, entry) : 0;  // absent: none used
  }
};

TEST_F(ItemStageCommandsTest, TheItemTableCarriesTheColumnsTheStackChecks) {
  std::ifstream file(std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/ST_Item.csv");
  std::stringstream text;
  text << file.rdbuf();
  auto csv = net::CsvTable::FromText("ST_Item", text.str(), "id");
  ASSERT_TRUE(csv) << csv.error();
  for (const auto& rule : game::rules::ItemRules()) {
    const std::string row = std::to_string(rule.id);
    ASSERT_TRUE(csv.value().HasRow(row)) << row;
    EXPECT_EQ(csv.value().GetInt(row, "Type").value(), rule.type) << row;
    EXPECT_EQ(csv.value().GetInt(row, "useType").value(), rule.useType) << row;
    EXPECT_EQ(csv.value().GetInt(row, "Lv").value(), rule.level) << row;
    EXPECT_EQ(csv.value().GetInt(row, "nosell").value(), rule.nosell) << row;
    EXPECT_EQ(csv.value().GetInt(row, "sellPrice").value(), rule.sellPrice) << row;
  }
}

TEST_F(ItemStageCommandsTest, ItemUseIsCheckedBeforeAnythingChanges) {
  Account(R"({"LV":3,"money":1000})");
  // A new player holds 3 coin pouches (use type 1), 10 ore (not usable) and 2 tally shards.
  struct Case {
    const char* command;
    int result;
  } refusals[] = {
      {R"({"func":1301,"item_id":2002,"item_count":1})", devstack::kUseNotHeld},
      {R"({"func":1301,"item_id":2001,"item_count":0})", devstack::kUseBadCount},
      {R"({"func":1301,"item_id":2001,"item_count":4})", devstack::kUseBadCount},
      {R"({"func":1301,"item_id":2001,"item_count":-1})", devstack::kUseBadCount},
      {R"({"func":1301,"item_id":3001,"item_count":1})", devstack::kUseNotUsable},
  };
  const std::string before = Snapshot();
  for (const auto& c : refusals) {
    auto replies = Run(c.command);
    ASSERT_EQ(replies.size(), 1u) << c.command;
    EXPECT_EQ(Int(Find(replies, 1300, 1302), "result"), c.result) << c.command;
    EXPECT_EQ(Snapshot(), before) << c.command;
  }

  auto replies = Run(R"({"func":1301,"item_id":2001,"item_count":2})");
  EXPECT_EQ(Int(Find(replies, 1300, 1302), "result"), 0);
  Value notice = Find(replies, 6);
  ASSERT_TRUE(notice.IsMap());
  EXPECT_EQ(Ints(notice, "reward_items"), (std::vector<int>{1}));
  EXPECT_EQ(Ints(notice, "reward_nums"), (std::vector<int>{2000}));
  EXPECT_EQ(Held(2001), 1);
  EXPECT_EQ(Int(Stored(), "money"), 3000);
  // The client gets the item and the account in updates.
  EXPECT_TRUE(Find(replies, 2).IsMap());
}

TEST_F(ItemStageCommandsTest, ALevelGateAndAnItemRewardComeFromTheItemTable) {
  Account(R"({"LV":1})");
  ASSERT_TRUE(
      world->AddRecord(player, devstack::kind::Item, devstack::Table({{"itemId", Value(2002)}, {"count", Value(1)}})));
  EXPECT_EQ(Int(Find(Run(R"({"func":1301,"item_id":2002,"item_count":1})"), 1300, 1302), "result"),
            devstack::kUseLevelTooLow);
  Account(R"({"LV":5})");
  auto replies = Run(R"({"func":1301,"item_id":2002,"item_count":1})");
  EXPECT_EQ(Ints(Find(replies, 6), "reward_items"), (std::vector<int>{3001}));
  EXPECT_EQ(Held(2002), 0);
  EXPECT_EQ(Held(3001), 12);
}

TEST_F(ItemStageCommandsTest, SalesAreCheckedAsAWholeList) {
  Account(R"({"money":0})");
  struct Case {
    const char* items;
    const char* nums;
    int result;
  } refusals[] = {
      {"3001,3003", "1", devstack::kSellBadLists},   // lengths differ
      {"", "", devstack::kSellBadLists},             // nothing to sell
      {"3001", "0", devstack::kSellBadLists},        // a count below 1
      {"3001,", "1,", devstack::kSellBadLists},      // a trailing comma
      {"3001", "1 ", devstack::kSellBadLists},       // not a plain number
      {"3001,3001", "6,5", devstack::kSellNotHeld},  // summed per id: 11 of 10
      {"3003", "1", devstack::kSellNotHeld},         // not held at all
      {"3001,3002", "1,1", devstack::kSellNotSellable},
  };
  const std::string before = Snapshot();
  for (const auto& c : refusals) {
    std::string command = std::string(R"({"func":1305,"items":")") + c.items + R"(","nums":")" + c.nums + "\"}";
    EXPECT_EQ(Int(Find(Run(command), 1300, 1306), "result"), c.result) << command;
    EXPECT_EQ(Snapshot(), before) << command;
  }
  std::string fifty, ones;
  for (int i = 0; i < 51; ++i) fifty += std::string(i ? "," : "") + "3001", ones += std::string(i ? "," : "") + "1";
  EXPECT_EQ(Int(Find(Run(R"({"func":1305,"items":")" + fifty + R"(","nums":")" + ones + "\"}"), 1300, 1306), "result"),
            devstack::kSellBadLists);
  // Numbers where texts belong are refused by the server as a whole (the handler leaves the world alone).
  Run(R"({"func":1305,"items":3001,"nums":1})");
  EXPECT_EQ(Snapshot(), before);

  auto replies = Run(R"({"func":1305,"items":"3001,3001","nums":"4,6"})");
  Value sold = Find(replies, 1300, 1306);
  EXPECT_EQ(Int(sold, "result"), 0);
  EXPECT_EQ(sold.AsMap().Get("msg")->AsString(), "MSG_SELL_ITEM_OK");
  EXPECT_EQ(Held(3001), 0);
  EXPECT_EQ(Int(Stored(), "money"), 1000);
}

TEST_F(ItemStageCommandsTest, SweepsNeedAClearedStageAttacksAndStamina) {
  Account(R"({"values":{"12":100}})");
  Merge(devstack::kind::Chapter, R"({"stageStars":{"20001":3,"10001":1},"stageAttacks":{"20001":1}})");
  struct Case {
    const char* command;
    int result;
  } refusals[] = {
      {R"({"func":1201,"battleId":20001,"atkCount":11})", devstack::kStageBadCount},
      {R"({"func":1201,"battleId":20001,"atkCount":-1})", devstack::kStageBadCount},
      {R"({"func":1201,"battleId":99999,"atkCount":1})", devstack::kStageUnknown},
      {R"({"func":1201,"battleId":20002,"atkCount":1})", devstack::kStageNotCleared},
      {R"({"func":1201,"battleId":20001,"atkCount":3})", devstack::kStageNoAttacksLeft},  // 1 used of 3
      {R"({"func":1201,"battleId":10001,"atkCount":10})", devstack::kStageNoStamina},     // 60 of 100 is fine ...
  };
  Account(R"({"values":{"12":59}})");  // ... but 59 is not
  const std::string before = Snapshot();
  for (const auto& c : refusals) {
    auto replies = Run(c.command);
    Value reply = Find(replies, 1200, 1202);
    EXPECT_EQ(Int(reply, "result"), c.result) << c.command;
    // The client shows nothing for a failed sweep, so a message comes with it.
    EXPECT_EQ(Find(replies, 3).AsMap().Get("msg")->AsString(), "MSG_STAGE_FAILD_" + std::to_string(c.result));
    EXPECT_EQ(Snapshot(), before) << c.command;
  }
  // A fight (count 0) is not this handler's: without the fight's handler it is refused.
  EXPECT_EQ(Int(Run(R"({"func":1201,"battleId":20001,"atkCount":0})")[0], "ret"), devstack::kRetBadCommand);

  Account(R"({"values":{"12":100},"money":0})");
  auto replies = Run(R"({"func":1201,"battleId":20001,"atkCount":2})");
  Value reply = Find(replies, 1200, 1202);
  EXPECT_EQ(Int(reply, "result"), 0);
  EXPECT_EQ(Int(reply, "atkCount"), 2);
  EXPECT_EQ(Ints(reply, "rewardItems"), (std::vector<int>{1, 3003}));
  EXPECT_EQ(Ints(reply, "rewardNums"), (std::vector<int>{600, 2}));
  ASSERT_EQ(reply.AsMap().Get("NetGroup")->AsList().size(), 2u);
  EXPECT_EQ(Nested("values", "12"), 76);
  EXPECT_EQ(Int(Stored(), "money"), 600);
  EXPECT_EQ(Held(3003), 2);
  EXPECT_EQ(ChapterEntry("stageAttacks", "20001"), 3);
  // Normal stages have no daily limit.
  EXPECT_EQ(Int(Find(Run(R"({"func":1201,"battleId":10001,"atkCount":10})"), 1200, 1202), "result"), 0);
  EXPECT_EQ(Nested("values", "12"), 16) << Stored().DebugString();
  EXPECT_EQ(ChapterEntry("stageAttacks", "10001"), 0);
}

TEST_F(ItemStageCommandsTest, ResetsArePaidAndLimitedByVip) {
  Account(R"({"vip":0,"gmoney":30,"gmoneyFree":0})");
  Merge(devstack::kind::Chapter, R"({"stageStars":{"20001":3},"stageAttacks":{"20001":3}})");
  EXPECT_EQ(Int(Find(Run(R"({"func":1203,"battleId":10001})"), 1200, 1204), "result"), devstack::kStageUnknown);
  auto replies = Run(R"({"func":1203,"battleId":20001})");
  EXPECT_EQ(Int(Find(replies, 1200, 1204), "result"), 0);
  EXPECT_EQ(Int(Stored(), "gmoney"), 10);  // the first reset costs 20
  EXPECT_EQ(ChapterEntry("stageAttacks", "20001"), 0);
  EXPECT_EQ(ChapterEntry("stageResets", "20001"), 1);
  // VIP 0 allows one reset a day; VIP 1 two, but the second costs 50.
  const std::string before = Snapshot();
  EXPECT_EQ(Int(Find(Run(R"({"func":1203,"battleId":20001})"), 1200, 1204), "result"), devstack::kResetLimitReached);
  EXPECT_EQ(Snapshot(), before);
  Account(R"({"vip":1})");
  EXPECT_EQ(Int(Find(Run(R"({"func":1203,"battleId":20001})"), 1200, 1204), "result"), devstack::kResetNoDiamonds);
  EXPECT_EQ(ChapterEntry("stageResets", "20001"), 1);
}

TEST_F(ItemStageCommandsTest, AChapterChestIsClaimedOnceWhenReached) {
  Account(R"({"money":0})");
  Merge(devstack::kind::Chapter, R"({"stageStars":{"20001":3,"20002":1}})");
  EXPECT_EQ(Int(Find(Run(R"({"func":1208,"chapter_id":1,"chapter_type":2})"), 1200, 1209), "result"),
            devstack::kChestNotReached);
  EXPECT_EQ(Int(Find(Run(R"({"func":1208,"chapter_id":7,"chapter_type":2})"), 1200, 1209), "result"),
            devstack::kStageUnknown);
  Merge(devstack::kind::Chapter, R"({"stageStars":{"20001":3,"20002":1,"20003":2}})");
  auto replies = Run(R"({"func":1208,"chapter_id":1,"chapter_type":2})");
  EXPECT_EQ(Int(Find(replies, 1200, 1209), "result"), 0);
  EXPECT_EQ(Ints(Find(replies, 6), "reward_items"), (std::vector<int>{1, 3003}));
  EXPECT_EQ(Int(Stored(), "money"), 3000);
  EXPECT_EQ(Held(3003), 3);
  const std::string before = Snapshot();
  EXPECT_EQ(Int(Find(Run(R"({"func":1208,"chapter_id":1,"chapter_type":2})"), 1200, 1209), "result"),
            devstack::kChestClaimed);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ItemStageCommandsTest, AWonFightsStarsAreKeptAtTheBest) {
  Value request = devstack::Table({});
  devstack::CommandContext c{*world, player, request, "", {}, {}};
  ASSERT_TRUE(devstack::RecordStageStars(c, 1, 20002, 2));
  ASSERT_TRUE(devstack::RecordStageStars(c, 1, 20002, 1));
  EXPECT_EQ(ChapterEntry("stageStars", "20002"), 2);
  // A chapter without a record gets one.
  ASSERT_TRUE(devstack::RecordStageStars(c, 2, 20101, 3));
  bool found = false;
  const auto chapters = world->Records(player, devstack::kind::Chapter).value();
  for (const Value& ch : chapters) found |= Int(ch, "chapterId") == 2;
  EXPECT_TRUE(found);
  // Now the stage can be swept.
  Account(R"({"values":{"12":100}})");
  EXPECT_EQ(Int(Find(Run(R"({"func":1201,"battleId":20002,"atkCount":1})"), 1200, 1202), "result"), 0);
}

}  // namespace
