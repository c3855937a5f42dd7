// The stack's relic commands against its world: compose from shards and coins, put on, replace and take off with the
// general's entries 40..42, strengthen under a seeded draw (a success and a failure); every refusal leaves the world
// as it was.
#include <gtest/gtest.h>

#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/GearRelicCommands.h"
#include "devstack/GeneralCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/RelicRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace rr = game::rules::relic;

// General 1003 carries weapon type 3: family 300, relic 4503 from ten shards 4513 and 5000 coins.
constexpr int kGeneral = 1003, kFamily = 300, kRelic = 4503, kShard = 4513, kWhetstone = 4520;

// Runs each relic command in a transaction against a world of its own. The draw for strengthening
// comes from nextDraw, so a test decides between success and failure before it sends the command.
class GearRelicCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("relics").value();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    // The function reads nextDraw at the moment of the draw and doesn't advance it: the same value
    // comes back until a test sets another.
    devstack::RegisterGearRelicCommands(table, tables.value(), [this] { return nextDraw; });
    Value account = world->Record(player, devstack::kind::Account).value();
    account.AsMap().Set("money", Value(100000));
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
    // The amounts are chosen to run out. Of 25 shards two relics take 20, and 5 are too few for a
    // third. Of 3 whetstones the first strengthening takes 2, and the 1 left can't pay for the
    // next.
    for (auto [item, count] : {std::pair{kShard, 25}, std::pair{kWhetstone, 3}})
      ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                   devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}})));
  }
  // Gives -999 for a missing field, a value that is no table or one that isn't a number, so an
  // absent field can't pass for a real 0.
  static int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // Reads one entry of general 1003. An entry that was never written counts as 0, while -999 means
  // that the general itself wasn't found.
  int Entry(std::string_view entry) {
    const std::vector<Value> partners = world->Records(player, devstack::kind::Partner).value();
    for (const Value& p : partners)
      if (Int(p, "partnerId") == kGeneral) {
        const Value* m = p.AsMap().Get(rr::kGeneralEntries);
        const Value* v = m && m->IsMap() ? m->AsMap().Get(entry) : nullptr;
        return v ? net::DynNetObject::ToInt(*v).value_or(-999) : 0;
      }
    return -999;
  }
  int Held(int item) {
    const std::vector<Value> items = world->Records(player, devstack::kind::Item).value();
    for (const Value& i : items)
      if (Int(i, "itemId") == item) return Int(i, "count");
    return 0;
  }
  // Changes a stack that the player already holds; with no such stack it does nothing. The record
  // is cloned before the edit, so the new count reaches the world through SaveRecord.
  void SetHeld(int item, int count) {
    const std::vector<Value> items = world->Records(player, devstack::kind::Item).value();
    for (Value i : items)
      if (Int(i, "itemId") == item) {
        i = i.CloneDeep();
        i.AsMap().Set("count", Value(count));
        ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Item, i));
      }
  }
  int Money() { return Int(world->Record(player, devstack::kind::Account).value(), "money"); }
  std::vector<Value> Relics() { return world->Records(player, devstack::kind::Relic).value(); }
  // An unknown uid gives a null value, for which Int returns -999, so a check on a relic that is
  // gone fails instead of crashing.
  Value RelicOf(int uid) {
    const std::vector<Value> relics = Relics();
    for (const Value& r : relics)
      if (Int(r, "instanceId") == uid) return r;
    return Value();
  }
  // Joins the text of the accounts, generals, items and relics. A change to any other kind of
  // record wouldn't show in the comparison.
  std::string Snapshot() {
    std::string text;
    for (std::string_view kind :
         {devstack::kind::Account, devstack::kind::Partner, devstack::kind::Item, devstack::kind::Relic}) {
      const std::vector<Value> records = world->Records(player, kind).value();
      for (const Value& r : records) text += r.DebugString();
    }
    return text;
  }
  // One command; the relic family's reply (or the refusal's ret in `ret`).
  Value Run(const std::string& json, int* ret = nullptr) {
    Value request = net::JsonCodec::Decode(json);
    CommandContext c{*world, player, request, json, {}, {}};
    // Looks the handler up by the func number of the request, as registered in SetUp. An
    // unregistered number fails the test and returns a null value.
    const auto* handler = table.Find(Int(request, "func"));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return Value();
    // The transaction has to succeed for refused commands as well: a refusal is a reply with a
    // negative ret, not an error status.
    auto status = world->Transaction([&] { return (*handler)(c); });
    EXPECT_TRUE(status) << status.error();
    Value result;
    if (ret) *ret = 0;
    for (const auto& text : c.replies) {
      Value reply = net::JsonCodec::Decode(text);
      if (Int(reply, "ret") < 0 && ret) *ret = Int(reply, "ret");
      // Only a reply with func 5400 is returned, so updates sent along are skipped. If none came,
      // the caller gets a null value.
      if (Int(reply, "func") == 5400) result = reply;
    }
    return result;
  }
  // Mode 1 puts the relic on the general, mode 0 takes it off.
  static std::string Equip(int general, int uid, int mode) {
    return R"({"func":5401,"partnerId":)" + std::to_string(general) + R"(,"uid":)" + std::to_string(uid) +
           R"(,"modeType":)" + std::to_string(mode) + "}";
  }
  // Takes the family key, such as 300, although the field is called weaponType.
  static std::string Compose(int family) { return R"({"func":5405,"weaponType":)" + std::to_string(family) + "}"; }
  // Takes the bare weapon type, 3 for family 300. Swapping the two forms is refused, as the last
  // test checks for both commands.
  static std::string Battle(int weaponType, int battle, int count) {
    return R"({"func":5407,"weaponType":)" + std::to_string(weaponType) + R"(,"battleId":)" + std::to_string(battle) +
           R"(,"count":)" + std::to_string(count) + "}";
  }
  static std::string Upgrade(int uid) { return R"({"func":5403,"uid":)" + std::to_string(uid) + R"(,"modeType":0})"; }

  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  uint64_t nextDraw = 0;
  devstack::CommandTable table;
};

TEST_F(GearRelicCommandsTest, ComposeWearReplaceStrengthenAndTakeOff) {
  Value reply = Run(Compose(kFamily));
  EXPECT_EQ(Int(reply, "subFunc"), 5406);
  EXPECT_EQ(Int(reply, "itemId"), kRelic);
  EXPECT_EQ(Int(reply, "count"), 1);
  // One relic costs ten shards and 5000 coins: 25 - 10 = 15 shards and 100000 - 5000 = 95000 coins
  // are left.
  EXPECT_EQ(Held(kShard), 15);
  EXPECT_EQ(Money(), 95000);
  Run(Compose(kFamily));
  // The second relic is needed for the replacement further down. Relics get the uids 1 and 2 in
  // the order they are made.
  ASSERT_EQ(Relics().size(), 2u);
  EXPECT_EQ(Int(RelicOf(1), "itemId"), kRelic);
  EXPECT_EQ(Int(RelicOf(2), "level"), 0);

  reply = Run(Equip(kGeneral, 1, 1));
  EXPECT_EQ(Int(reply, "subFunc"), 5402);
  // This field names the relic worn before; 0 means that the place was free.
  EXPECT_EQ(Int(reply, "partnerRelidUID"), 0);
  EXPECT_EQ(Int(RelicOf(1), "partnerId"), kGeneral);
  EXPECT_EQ(Entry(rr::wornUidEntry), 1);
  EXPECT_EQ(Entry(rr::buffEntry), Int(reply, "buffId"));
  EXPECT_NE(Int(reply, "buffId"), 0);

  // Strengthening relic 1 from level 0: a draw under the row's chance succeeds and the wearer's level follows.
  nextDraw = 0;
  reply = Run(Upgrade(1));
  EXPECT_EQ(Int(reply, "isUpdate"), 1);
  EXPECT_EQ(Int(reply, "newLv"), 1);
  EXPECT_EQ(Int(RelicOf(1), "level"), 1);
  EXPECT_EQ(Entry(rr::wornLevelEntry), 1);
  // The first step cost 2 of the 3 whetstones.
  EXPECT_EQ(Held(kWhetstone), 1);
  // At level 1 the chance is 92%: a draw of 9999 fails, the costs are spent and the level stays.
  SetHeld(kWhetstone, 10);
  nextDraw = 9999;
  // Read after the first strengthening, so that the difference below is the price of the failed
  // attempt alone.
  const int moneyBefore = Money();
  reply = Run(Upgrade(1));
  EXPECT_EQ(Int(reply, "isUpdate"), 0);
  EXPECT_EQ(Int(reply, "newLv"), 1);
  EXPECT_EQ(Int(RelicOf(1), "level"), 1);
  EXPECT_EQ(Money(), moneyBefore - 4000);

  // Replacing frees the former relic.
  reply = Run(Equip(kGeneral, 2, 1));
  EXPECT_EQ(Int(reply, "partnerRelidUID"), 1);
  EXPECT_EQ(Int(RelicOf(1), "partnerId"), 0);
  EXPECT_EQ(Int(RelicOf(2), "partnerId"), kGeneral);
  EXPECT_EQ(Entry(rr::wornUidEntry), 2);
  // Relic 1 had reached level 1, but relic 2 is still at 0, so the general's worn level has to
  // fall back with the exchange.
  EXPECT_EQ(Entry(rr::wornLevelEntry), 0);

  reply = Run(Equip(kGeneral, 2, 0));
  EXPECT_EQ(Int(RelicOf(2), "partnerId"), 0);
  // Taking the relic off has to clear uid, buff and level together; one left over would describe a
  // relic no longer worn.
  for (auto entry : {rr::wornUidEntry, rr::buffEntry, rr::wornLevelEntry}) EXPECT_EQ(Entry(entry), 0);
}

TEST_F(GearRelicCommandsTest, RelicBattlesWinTheFamilysShards) {
  // Battle 2 of weapon type 3, three times: 2 x 2 shards a fight.
  const Value reply = Run(Battle(3, 2, 3));
  EXPECT_EQ(Int(reply, "subFunc"), 5408);
  EXPECT_EQ(Int(reply, "weaponType"), 3);
  EXPECT_EQ(Int(reply, "battleId"), 2);
  EXPECT_EQ(Int(reply, "count"), 3);
  const Value* items = reply.AsMap().Get("rewardItems");
  const Value* nums = reply.AsMap().Get("rewardNums");
  // Both lists run in parallel, one item id to one count, and have to hold exactly one pair before
  // index 0 is read.
  ASSERT_TRUE(items && items->IsList() && items->AsList().size() == 1);
  ASSERT_TRUE(nums && nums->IsList() && nums->AsList().size() == 1);
  EXPECT_EQ(net::DynNetObject::ToInt(items->AsList()[0]).value_or(0), kShard);
  // Two times two shards in each of three fights make 12, added to the 25 held from SetUp.
  EXPECT_EQ(net::DynNetObject::ToInt(nums->AsList()[0]).value_or(0), 12);
  EXPECT_EQ(Held(kShard), 25 + 12);
}

TEST_F(GearRelicCommandsTest, RefusalsChangeNothing) {
  // These three commands prepare the cases: relic 1 is worn, relic 2 is loose, and 5 shards are
  // left, so a third composition fails on shards alone.
  Run(Compose(kFamily));
  Run(Compose(kFamily));
  Run(Equip(kGeneral, 1, 1));
  struct Case {
    const char* what;
    std::string json;
    int ret;
  };
  // Compose refuses the bare weapon type 3 and Battle refuses the family key 300. The battle
  // limits are tested one step outside: battle 0 and one past the last, no fights and one more
  // than the maximum.
  const Case cases[] = {
      {"a relic the player lacks", Equip(kGeneral, 99, 1), devstack::kRetRelicNotOwned},
      {"a general the player lacks", Equip(4444, 2, 1), devstack::kRetGeneralNotOwned},
      {"a relic already worn", Equip(kGeneral, 1, 1), devstack::kRetRelicWorn},
      {"taking off a relic not worn by the general", Equip(kGeneral, 2, 0), devstack::kRetRelicWorn},
      {"an unknown mode", Equip(kGeneral, 2, 5), devstack::kRetBadCommand},
      {"a family outside 100..700", Compose(800), devstack::kRetRelicNoFamily},
      {"a bare weapon type", Compose(3), devstack::kRetRelicNoFamily},
      {"too few shards for a third", Compose(kFamily), devstack::kRetNotEnoughItems},
      {"a relic the player lacks, strengthened", Upgrade(99), devstack::kRetRelicNotOwned},
      {"a strengthen mode other than 0", R"({"func":5403,"uid":1,"modeType":1})", devstack::kRetBadCommand},
      {"a relic battle of weapon type 8", Battle(8, 1, 1), devstack::kRetRelicBattleUnknown},
      {"a relic battle named by its family key", Battle(kFamily, 1, 1), devstack::kRetRelicBattleUnknown},
      {"relic battle 0", Battle(3, 0, 1), devstack::kRetRelicBattleUnknown},
      {"a relic battle past the last", Battle(3, rr::kRelicBattles + 1, 1), devstack::kRetRelicBattleUnknown},
      {"a relic battle fought no times", Battle(3, 1, 0), devstack::kRetRelicBattleCount},
      {"a relic battle fought too often at once", Battle(3, 1, rr::kRelicBattleMaxCount + 1),
       devstack::kRetRelicBattleCount},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, so a failure points to the one request that changed something.
    const std::string before = Snapshot();
    int ret = 0;
    Run(c.json, &ret);
    EXPECT_EQ(ret, c.ret) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
  // Without whetstones enough (3 held, 2 needed, then 4): the second strengthening is refused.
  nextDraw = 0;
  Run(Upgrade(2));
  // The first strengthening succeeded and changed the world, so the comparison has to start after
  // it. One whetstone is left where 4 are needed.
  const std::string before = Snapshot();
  int ret = 0;
  Run(Upgrade(2), &ret);
  EXPECT_EQ(ret, devstack::kRetNotEnoughItems);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
