// The stack's item use and sale against its world: each refusal changes nothing, each success changes the world
// and answers with the replies and updates the client reads.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "devstack/ItemUseCommands.h"
#include "fixtures/TestFiles.h"
#include "game/rules/ItemRules.h"
#include "net/CsvTable.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;

// Sends item use (1301) and item sale (1305) through the command table and compares the player's
// stored state before and after. The base fixture's set-up runs first, because the item commands
// are then added to the table and world it leaves ready. A test sets the account's fields, runs a
// JSON command, picks the answer out of the replies by its two numbers (1300 with 1302 for use,
// 1300 with 1306 for a sale) and reads the outcome back from the world. Refusals are judged by a
// whole snapshot, successes by counts and money.
class ItemStageCommandsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    devstack::RegisterItemUseCommands(table);
  }
  // Adds up the counts of all records with this id, so an item spread over several records reads
  // as one holding; an item without a record gives 0.
  int Held(int itemId) {
    int total = 0;
    const auto records = world->Records(player, devstack::kind::Item).value();
    for (const Value& r : records)
      if (Int(r, "itemId") == itemId) total += Int(r, "count");
    return total;
  }
};

TEST_F(ItemStageCommandsTest, TheItemTableCarriesTheColumnsTheStackChecks) {
  auto csv = net::CsvTable::FromText(
      "ST_Item", testfiles::ReadFile(testfiles::SourcePath("content/packages/Csv/tables/ST_Item.csv")), "id");
  ASSERT_TRUE(csv) << csv.error();
  // The check runs from the rules to the table: a rule without its row fails, while a row without
  // a rule goes unnoticed.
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
  // One snapshot serves the whole list, so a change made by an early refusal would also show in
  // the cases after it.
  const std::string before = Snapshot();
  for (const auto& c : refusals) {
    auto replies = Run(c.command);
    // Exactly one reply: a refusal sends its answer and no update beside it.
    ASSERT_EQ(replies.size(), 1u) << c.command;
    EXPECT_EQ(Int(Find(replies, 1300, 1302), "result"), c.result) << c.command;
    EXPECT_EQ(Snapshot(), before) << c.command;
  }

  auto replies = Run(R"({"func":1301,"item_id":2001,"item_count":2})");
  EXPECT_EQ(Int(Find(replies, 1300, 1302), "result"), 0);
  Value notice = Find(replies, 6);
  ASSERT_TRUE(notice.IsMap());
  EXPECT_EQ(Ints(notice, "reward_items"), (std::vector<int>{1}));
  // Reward id 1 is paid into the account's money: two pouches give 2000, which takes the 1000 set
  // above to the 3000 read back below.
  EXPECT_EQ(Ints(notice, "reward_nums"), (std::vector<int>{2000}));
  EXPECT_EQ(Held(2001), 1);
  EXPECT_EQ(Int(Stored(), "money"), 3000);
  // The client gets the item and the account in updates.
  EXPECT_TRUE(Find(replies, 2).IsMap());
}

TEST_F(ItemStageCommandsTest, ALevelGateAndAnItemRewardComeFromTheItemTable) {
  Account(R"({"LV":1})");
  // A new player does not hold 2002, as the first refusal above shows; without this record the
  // command would stop at "not held" and not reach the level check.
  ASSERT_TRUE(
      world->AddRecord(player, devstack::kind::Item, devstack::Table({{"itemId", Value(2002)}, {"count", Value(1)}})));
  EXPECT_EQ(Int(Find(Run(R"({"func":1301,"item_id":2002,"item_count":1})"), 1300, 1302), "result"),
            devstack::kUseLevelTooLow);
  // Only the level changes here. The use then succeeds on the same single item, so the refusal
  // before it cannot have taken it.
  Account(R"({"LV":5})");
  auto replies = Run(R"({"func":1301,"item_id":2002,"item_count":1})");
  EXPECT_EQ(Ints(Find(replies, 6), "reward_items"), (std::vector<int>{3001}));
  EXPECT_EQ(Held(2002), 0);
  // The 10 ore of a new player plus 2 from the reward.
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
  // Builds 51 matching pairs, with the comma in front of all but the first so that a stray comma
  // cannot be the cause of the refusal. They ask for 51 of an item held 10 times, yet the expected
  // answer is the bad-list one: the length is checked before the holding.
  for (int i = 0; i < 51; ++i) fifty += std::string(i ? "," : "") + "3001", ones += std::string(i ? "," : "") + "1";
  EXPECT_EQ(Int(Find(Run(R"({"func":1305,"items":")" + fifty + R"(","nums":")" + ones + "\"}"), 1300, 1306), "result"),
            devstack::kSellBadLists);
  // Numbers where texts belong are refused by the server as a whole (the handler leaves the world alone).
  Run(R"({"func":1305,"items":3001,"nums":1})");
  EXPECT_EQ(Snapshot(), before);

  // The same id twice is allowed as long as the sum is held: 4 + 6 uses up exactly the 10, and the
  // money goes from 0 to 1000, which is 100 a piece.
  auto replies = Run(R"({"func":1305,"items":"3001,3001","nums":"4,6"})");
  Value sold = Find(replies, 1300, 1306);
  EXPECT_EQ(Int(sold, "result"), 0);
  EXPECT_EQ(sold.AsMap().Get("msg")->AsString(), "MSG_SELL_ITEM_OK");
  EXPECT_EQ(Held(3001), 0);
  EXPECT_EQ(Int(Stored(), "money"), 1000);
}

}  // namespace
