// The stack's martial-soul commands against its world: a beast activated and raised from the material stock and
// coins, a skill refresh with two locks paid in gold under a seeded draw, five books compounded into one of the next
// tier; every refusal leaves the world as it was.
#include <gtest/gtest.h>

#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/GearSoulCommands.h"
#include "devstack/GeneralCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/SoulRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace soul = game::rules::soul;

constexpr int kGeneral = 1003;

class GearSoulCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("souls").value();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    devstack::RegisterGearSoulCommands(table, tables.value(), [this] { return nextDraw++; });
    Value account = world->Record(player, devstack::kind::Account).value().CloneDeep();
    account.AsMap().Set("money", Value(100000));
    account.AsMap().Set("gmoney", Value(500));
    account.AsMap().Set("gmoneyFree", Value(300));
    account.AsMap().Set("values", net::JsonCodec::Decode(R"({"56":100,"57":3})"));
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
    for (auto [item, count] : {std::pair{5001, 3}, std::pair{5002, 4}, std::pair{5101, 1}})
      ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                   devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}})));
  }
  static int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  Value General() {
    const std::vector<Value> partners = world->Records(player, devstack::kind::Partner).value();
    for (const Value& p : partners)
      if (Int(p, "partnerId") == kGeneral) return p;
    return Value();
  }
  int Entry(std::string_view entry) {
    const Value general = General();
    const Value* m = general.AsMap().Get(soul::kGeneralEntries);
    const Value* v = m && m->IsMap() ? m->AsMap().Get(entry) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : 0;
  }
  void SetEntries(const std::string& json) {
    Value general = General().CloneDeep();
    general.AsMap().Set(soul::kGeneralEntries, net::JsonCodec::Decode(json));
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Partner, general));
  }
  Value Account() { return world->Record(player, devstack::kind::Account).value(); }
  int Stock(int beast) {
    const Value account = Account();
    const Value* m = account.AsMap().Get(soul::kAccountEntries);
    const Value* v = m && m->IsMap() ? m->AsMap().Get(soul::StockEntry(beast)) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : 0;
  }
  int Held(int item) {
    int n = 0;
    const std::vector<Value> items = world->Records(player, devstack::kind::Item).value();
    for (const Value& i : items)
      if (Int(i, "itemId") == item) n += Int(i, "count");
    return n;
  }
  std::string Snapshot() {
    std::string text;
    for (std::string_view kind : {devstack::kind::Account, devstack::kind::Partner, devstack::kind::Item}) {
      const std::vector<Value> records = world->Records(player, kind).value();
      for (const Value& r : records) text += r.DebugString();
    }
    return text;
  }
  Value Run(const std::string& json, int* ret = nullptr) {
    Value request = net::JsonCodec::Decode(json);
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(Int(request, "func"));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return Value();
    auto status = world->Transaction([&] { return (*handler)(c); });
    EXPECT_TRUE(status) << status.error();
    Value result;
    if (ret) *ret = 0;
    for (const auto& text : c.replies) {
      Value reply = net::JsonCodec::Decode(text);
      if (Int(reply, "ret") < 0 && ret) *ret = Int(reply, "ret");
      if (Int(reply, "func") == 3330) result = reply;
    }
    return result;
  }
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

  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  uint64_t nextDraw = 0;
  devstack::CommandTable table;
};

TEST_F(GearSoulCommandsTest, BeastsRiseFromTheirStockAndCoins) {
  Value reply = Run(Upgrade(0));
  EXPECT_EQ(Int(reply, "subFunc"), 3332);
  EXPECT_EQ(Entry(soul::LevelEntry(0)), 1);
  // Row 1 asks 5 of the stock and 1000 coins.
  EXPECT_EQ(Stock(0), 95);
  EXPECT_EQ(Int(Account(), "money"), 99000);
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
  EXPECT_EQ(Int(Account(), "gmoneyFree"), 0);
  EXPECT_EQ(Int(Account(), "gmoney"), 100);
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
