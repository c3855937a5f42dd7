// The stack's martial-soul commands against its world: a beast activated and raised from the material stock and
// coins, a skill refresh with two locks paid in gold under a seeded draw, five books compounded into one of the next
// tier; every refusal leaves the world as it was.
#include <gtest/gtest.h>

#include "devstack/GearSoulCommands.h"
#include "devstack/GeneralCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/SoulRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;
namespace soul = game::rules::soul;

constexpr int kGeneral = 1003;

class GearSoulCommandsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    devstack::RegisterGearSoulCommands(table, tables.value(), [this] { return nextDraw++; });
    Account(R"({"money":100000,"gmoney":500,"gmoneyFree":300,"values":{"56":100,"57":3}})");
    for (auto [item, count] : {std::pair{5001, 3}, std::pair{5002, 4}, std::pair{5101, 1}})
      ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                   devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}})));
  }
  Value General() { return RecordWith(devstack::kind::Partner, "partnerId", kGeneral); }
  int Entry(std::string_view entry) { return EntryOf(General(), soul::kGeneralEntries, entry); }
  void SetEntries(const std::string& json) {
    Value general = General().CloneDeep();
    general.AsMap().Set(soul::kGeneralEntries, net::JsonCodec::Decode(json));
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Partner, general));
  }
  int Stock(int beast) { return EntryOf(Stored(), soul::kAccountEntries, soul::StockEntry(beast)); }
  Value Run(const std::string& json, int* ret = nullptr) { return RunFor(json, 3330, ret); }
  static std::string Upgrade(int beast, int general = kGeneral) {
    return R"({"func":3331,"wuHunType":)" + std::to_string(beast) + R"(,"partnerId":)" + std::to_string(general) + "}";
  }
  static std::string Refresh(int book, const std::string& locks, int general = kGeneral) {
    return R"({"func":3333,"itemId":)" + std::to_string(book) + R"(,"partnerId":)" + std::to_string(general) +
           R"(,"lockSkillIds":")" + locks + R"("})";
  }
  static std::string Compose(const std::string& books, int type) {
    return R"({"func":3335,"skillIds":")" + books + R"(","SkillComposeType":)" + std::to_string(type) + "}";
  }

  uint64_t nextDraw = 0;
};

TEST_F(GearSoulCommandsTest, BeastsRiseFromTheirStockAndCoins) {
  Value reply = Run(Upgrade(0));
  EXPECT_EQ(Int(reply, "subFunc"), 3332);
  EXPECT_EQ(Entry(soul::LevelEntry(0)), 1);
  // Row 1 asks 5 of the stock and 1000 coins.
  EXPECT_EQ(Stock(0), 95);
  EXPECT_EQ(Int(Stored(), "money"), 99000);
  Run(Upgrade(0));
  EXPECT_EQ(Entry(soul::LevelEntry(0)), 2);
  EXPECT_EQ(Stock(0), 85);
  EXPECT_GE(Int(reply, "Power"), Int(reply, "oldPower"));
}

TEST_F(GearSoulCommandsTest, ARefreshKeepsTheLockedSkillsAndPaysTheirGold) {
  // Beasts 3, 3, 2, 2 (sum 10): slots 0..4 open; slots 0 and 1 hold 5003 and 5004, slot 2 5005.
  SetEntries(R"({"6":3,"7":3,"8":2,"9":2,"10":5003,"11":5004,"12":5005})");
  Value reply = Run(Refresh(5002, "5003,5004"));
  EXPECT_EQ(Int(reply, "subFunc"), 3334);
  EXPECT_EQ(Entry(soul::SkillEntry(0)), 5003);
  EXPECT_EQ(Entry(soul::SkillEntry(1)), 5004);
  for (int slot : {2, 3, 4}) {
    const int learned = Entry(soul::SkillEntry(slot));
    EXPECT_EQ(soul::BookTier(learned), 1) << "slot " << slot;
    EXPECT_NE(learned, 5003);
    EXPECT_NE(learned, 5004);
  }
  for (int slot : {5, 6, 7}) EXPECT_EQ(Entry(soul::SkillEntry(slot)), 0) << "closed slot " << slot;
  // Two locks: 700 gold, the free gold first.
  EXPECT_EQ(Int(Stored(), "gmoneyFree"), 0);
  EXPECT_EQ(Int(Stored(), "gmoney"), 100);
  EXPECT_EQ(Held(5002), 3);
}

TEST_F(GearSoulCommandsTest, FiveBooksOfOneTierMakeOneOfTheNext) {
  Value reply = Run(Compose("5001,5001,5002,5002,5001", 0));
  EXPECT_EQ(Int(reply, "subFunc"), 3336);
  EXPECT_EQ(soul::BookTier(Int(reply, "composeItemId")), 2);
  EXPECT_EQ(Held(5001), 0);
  EXPECT_EQ(Held(5002), 2);
  EXPECT_EQ(Held(Int(reply, "composeItemId")), Int(reply, "composeItemId") == 5101 ? 2 : 1);
}

TEST_F(GearSoulCommandsTest, RefusalsChangeNothing) {
  // Beast 0 at the top (sum 10): slots 0 and 4 open, holding 5003 and 5004.
  SetEntries(R"({"6":10,"7":0,"8":0,"9":0,"10":5003,"14":5004})");
  struct Case {
    const char* what;
    std::string json;
    int ret;
  };
  const Case cases[] = {
      {"a general the player lacks", Upgrade(0, 4444), devstack::kRetGeneralNotOwned},
      {"beast 4", Upgrade(4), devstack::kRetSoulNoBeast},
      {"a beast at the top", Upgrade(0), devstack::kRetSoulAtTop},
      {"too little stock", Upgrade(1), devstack::kRetSoulNoStock},
      {"a book not held", Refresh(5005, ""), devstack::kRetSoulNotABook},
      {"an item that is no book", Refresh(4104, ""), devstack::kRetSoulNotABook},
      {"a lock on a skill not learned", Refresh(5002, "5006"), devstack::kRetSoulBadLocks},
      {"a lock twice", Refresh(5002, "5003,5003"), devstack::kRetSoulBadLocks},
      {"five locks", Refresh(5002, "5003,5003,5003,5003,5003"), devstack::kRetSoulBadLocks},
      {"a lock list that is no list of ids", Refresh(5002, "5003;1"), devstack::kRetSoulBadLocks},
      {"every open slot locked", Refresh(5002, "5003,5004"), devstack::kRetSoulNoOpenSlot},
      {"four books", Compose("5001,5001,5001,5002", 0), devstack::kRetSoulBadCompound},
      {"books of two tiers", Compose("5001,5001,5001,5002,5101", 0), devstack::kRetSoulBadCompound},
      {"more copies than held", Compose("5002,5002,5002,5002,5002", 0), devstack::kRetSoulBadCompound},
      {"tier 3 as input", Compose("5201,5201,5201,5201,5201", 2), devstack::kRetSoulBadCompound},
  };
  for (const Case& c : cases) {
    const std::string before = Snapshot();
    int ret = 0;
    Run(c.json, &ret);
    EXPECT_EQ(ret, c.ret) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
  // Gold short for two locks: 800 gold held, four locks cost 3700.
  SetEntries(R"({"6":10,"7":10,"8":10,"9":10,"10":5003,"11":5004,"12":5005,"13":5006})");
  const std::string before = Snapshot();
  int ret = 0;
  Run(Refresh(5002, "5003,5004,5005,5006"), &ret);
  EXPECT_EQ(ret, devstack::kRetSoulNoGold);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
