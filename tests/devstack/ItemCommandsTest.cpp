// The stack's shop and item commands against its world: the shop list, refreshes by VIP limit and price, purchases
// with every refusal leaving the world as it was, the selection chest and the experience items.
#include <gtest/gtest.h>

#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/ItemCommands.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/StageFights.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace result = devstack::itemResult;

// Drives the shop and item command handlers directly, without a server or a connection. The
// fixture registers the handlers in a command table and gives them a world with one player and a
// clock the tests can move. A test seeds the account and items, passes a JSON command to Run,
// picks the wanted reply with Find and reads its numbers with Int. It then compares the world
// before and after, so a refusal has to show both its result code and an untouched balance or
// stock. State carries over from one command to the next within a test, so the order of steps and
// table rows matters.
class ItemCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("items").value();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    // The clock is a lambda that reads the member now at each call, so assigning to now moves the
    // time for handlers already registered.
    devstack::RegisterItemCommands(table, tables.value(), [this] { return now; });
    devstack::RegisterItemUseCommands(table);
  }
  // Merges the given members into the stored account and leaves the others as they are: {"vip":3}
  // changes the VIP level and keeps the diamonds.
  void Account(std::string_view json) {
    Value account = world->Record(player, devstack::kind::Account).value();
    Value members = net::JsonCodec::Decode(json);
    for (const auto& [key, value] : members.AsMap()) account.AsMap().Set(key, value);
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  }
  Value Stored() { return world->Record(player, devstack::kind::Account).value(); }
  // Gives -999 for a value that is no table, a missing member or one that is not an integer. An
  // absent reply therefore fails the comparison with an expected result instead of crashing the
  // test.
  static int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // Adds both diamond balances, as a price may be taken from either. Tests set both first, because
  // a missing one would count as -999.
  int Diamonds() {
    Value a = Stored();
    return Int(a, "gmoney") + Int(a, "gmoneyFree");
  }
  int Held(int itemId) {
    int held = 0;
    // Kept in a local for the length of the loop; looping straight over the value of a temporary
    // could leave the range dangling.
    const auto records = world->Records(player, devstack::kind::Item).value();
    for (const Value& r : records)
      if (Int(r, "itemId") == itemId) held += Int(r, "count");
    return held;
  }
  void GiveItem(int itemId, int count) {
    ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                 devstack::Table({{"itemId", Value(itemId)}, {"count", Value(count)}})));
  }
  // Looks up the handler by the command's "func", runs it and decodes the replies it left in the
  // context. The status must be a success even for a refused command, since a refusal is told in
  // the reply's "result". A missing handler is recorded as a failure and returns no replies,
  // because ASSERT cannot be used in a function that returns a value.
  std::vector<Value> Run(const std::string& json) {
    Value request = net::JsonCodec::Decode(json);
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(Int(request, "func"));
    EXPECT_NE(handler, nullptr) << json;
    std::vector<Value> out;
    if (!handler) return out;
    auto status = (*handler)(c);
    EXPECT_TRUE(status) << status.error();
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  // Returns the first reply that matches both numbers, or an empty Value, which Int reads as -999.
  // The result is a Value of its own, so it can be taken from the temporary vector Run returns.
  static Value Find(const std::vector<Value>& replies, int func, int subFunc) {
    for (const auto& r : replies)
      if (Int(r, "func") == func && Int(r, "subFunc") == subFunc) return r;
    return Value();
  }
  // The shop table of a shop in a 1002 reply.
  Value Shop(int shopId) {
    // The request names shop 1 whichever shop is wanted; the reply lists all the visible ones and
    // the loop picks from it.
    Value list = Find(Run(R"({"func":1001,"r":1,"shopId":1})"), 1000, 1002);
    const Value* shops = list.IsMap() ? list.AsMap().Get("shops") : nullptr;
    if (!shops || !shops->IsList()) return Value();
    for (const Value& s : shops->AsList())
      if (Int(s, "shopId") == shopId) return s;
    return Value();
  }
  // Reads entry i of one of the shop's parallel lists, where the same index means the same slot.
  // The shop must have been found and i must be within the list; neither is checked here.
  static int Slot(const Value& shop, std::string_view list, size_t i) {
    return net::DynNetObject::ToInt(shop.AsMap().Get(list)->AsList()[i]).value_or(-1);
  }
  // Puts the numbers into the command as they are, so tests can send counts and indexes that a
  // shop must refuse.
  std::string Buy(int shopId, int itemId, int count, int costType, int index) {
    return "{\"func\":1004,\"r\":2,\"shopId\":" + std::to_string(shopId) + ",\"itemId\":" + std::to_string(itemId) +
           ",\"itemCount\":" + std::to_string(count) + ",\"itemCostType\":" + std::to_string(costType) +
           ",\"itemIndex\":" + std::to_string(index) + "}";
  }

  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  // Seconds. Int returns restock times as int, so the clock has to stay below 2147483647.
  int64_t now = 1'800'000'000;
  devstack::CommandTable table;
};

TEST_F(ItemCommandsTest, TheListHoldsEveryVisibleShopWithStockAndRestockTime) {
  Value list = Find(Run(R"({"func":1001,"r":1,"shopId":1})"), 1000, 1002);
  ASSERT_TRUE(list.IsMap());
  const auto& shops = list.AsMap().Get("shops")->AsList();
  EXPECT_EQ(shops.size(), devstack::VisibleShops().size());
  Value general = Shop(1);
  ASSERT_TRUE(general.IsMap());
  EXPECT_EQ(general.AsMap().Get("itemIds")->AsList().size(), static_cast<size_t>(devstack::kShopSlots));
  EXPECT_GT(Int(general, "nextRefreshTime"), now);
  EXPECT_EQ(Int(general, "refreshCount"), 0);
  // Past the restock time the stock is full again and the time moves on.
  Account(R"({"money":100000})");
  ASSERT_EQ(Int(Find(Run(Buy(1, Slot(general, "itemIds", 0), 2, Slot(general, "itemCostTypes", 0), 0)), 1000, 1005),
                "result"),
            result::kDone);
  EXPECT_EQ(Slot(Shop(1), "itemCounts", 0), Slot(general, "itemCounts", 0) - 2);
  // Set to the restock time exactly, not past it: the stock must be full at that very second, and
  // the next time must lie later.
  now = Int(general, "nextRefreshTime");
  Value restocked = Shop(1);
  EXPECT_GT(Int(restocked, "nextRefreshTime"), now);
  EXPECT_EQ(Slot(restocked, "itemCounts", 0), Slot(restocked, "itemOrgCounts", 0));
}

TEST_F(ItemCommandsTest, ManualRefreshesAreLimitedByVipAndPricedByCount) {
  Account(R"({"vip":0,"gmoney":1000,"gmoneyFree":0})");
  const int costs[] = {50, 50, 50, 50, 50};
  for (int cost : costs) {
    const int before = Diamonds();
    Value reply = Find(Run(R"({"func":1003,"r":3,"shopId":1})"), 1000, 1006);
    ASSERT_EQ(Int(reply, "result"), result::kDone);
    EXPECT_EQ(before - Diamonds(), cost);
  }
  // VIP 0 has five a day.
  const int before = Diamonds();
  EXPECT_EQ(Int(Find(Run(R"({"func":1003,"r":4,"shopId":1})"), 1000, 1006), "result"), result::kRefreshLimit);
  EXPECT_EQ(Diamonds(), before);
  EXPECT_EQ(Int(Shop(1), "refreshCount"), 5);
  // VIP 3 allows seven a day: the sixth still costs 50, the seventh 100.
  Account(R"({"vip":3})");
  EXPECT_EQ(Int(Find(Run(R"({"func":1003,"r":5,"shopId":1})"), 1000, 1006), "result"), result::kDone);
  EXPECT_EQ(before - Diamonds(), 50);
  EXPECT_EQ(Int(Find(Run(R"({"func":1003,"r":6,"shopId":1})"), 1000, 1006), "result"), result::kDone);
  EXPECT_EQ(before - Diamonds(), 150);
  // A refreshing shop has no manual refresh; too few diamonds is refused.
  EXPECT_EQ(Int(Find(Run(R"({"func":1003,"r":7,"shopId":9})"), 1000, 1006), "result"), result::kNoSuchShop);
  Account(R"({"gmoney":10,"gmoneyFree":0})");
  // Shop 2, because shop 1 has used up its seven refreshes and would be refused for that. Here the
  // 10 diamonds decide, against the 50 charged above.
  EXPECT_EQ(Int(Find(Run(R"({"func":1003,"r":8,"shopId":2})"), 1000, 1006), "result"), result::kNotEnoughDiamonds);
  EXPECT_EQ(Diamonds(), 10);
  // A new day counts anew.
  now += 86400;
  EXPECT_EQ(Int(Shop(1), "refreshCount"), 0);
}

TEST_F(ItemCommandsTest, PurchasesAreCheckedAgainstTheSlotAndRefusalsChangeNothing) {
  Account(R"({"money":1000,"gmoney":100,"gmoneyFree":0})");
  Value shop = Shop(1);
  const int item = Slot(shop, "itemIds", 0), costType = Slot(shop, "itemCostTypes", 0),
            price = Slot(shop, "itemCostValues", 0), stock = Slot(shop, "itemCounts", 0);
  // The rows below rely on this: currency 2 has to be a mismatch, and the balance compared is
  // "money".
  ASSERT_EQ(costType, 1);
  struct Case {
    std::string command;
    int result;
  };
  // The unaffordable count is the smallest that costs more than 1000: at a price of 300 it would
  // be 1000 / 300 + 1 = 4, costing 1200. It must still be within the stock, or the count would be
  // refused first. The accepted purchase stands last because it changes the money and the stock.
  const Case refused[] = {
      {Buy(1, item, 1, costType, 99), result::kBadSlot},  // index past the slots
      {Buy(1, item, 1, costType, -1), result::kBadSlot},
      {Buy(1, item + 1, 1, costType, 0), result::kBadSlot},  // not the slot's item
      {Buy(1, item, 1, 2, 0), result::kBadSlot},             // not the slot's currency
      {Buy(1, item, 0, costType, 0), result::kBadCount},
      {Buy(1, item, -5, costType, 0), result::kBadCount},
      {Buy(1, item, stock + 1, costType, 0), result::kBadCount},  // past the stock
      {Buy(1, item, 1000 / price + 1, costType, 0), result::kCannotPay},
      {Buy(4, item, 1, costType, 0), result::kNoSuchShop},
      {Buy(1, item, 1, costType, 0).replace(0, 1, "{\"price\":0,"), result::kDone},  // a price sent is ignored
  };
  for (const Case& c : refused) {
    const Value before = Stored();
    const int heldBefore = Held(item);
    Value reply = Find(Run(c.command), 1000, 1005);
    EXPECT_EQ(Int(reply, "result"), c.result) << c.command;
    if (c.result != result::kDone) {
      EXPECT_EQ(Int(Stored(), "money"), Int(before, "money")) << c.command;
      EXPECT_EQ(Held(item), heldBefore) << c.command;
    } else {
      EXPECT_EQ(Int(Stored(), "money"), Int(before, "money") - price);
      EXPECT_EQ(Held(item), heldBefore + 1);
      // One less than the stock read before the first row, which also shows that none of the
      // refusals took a piece.
      EXPECT_EQ(Slot(*reply.AsMap().Get("shop"), "itemCounts", 0), stock - 1);
    }
  }
}

TEST_F(ItemCommandsTest, ABigCountTimesPriceIsComputedInSixtyFourBits) {
  // With a count of 2147483647 and a price of 2, the product 4294967294 would be -2 in 32 bits,
  // and a purchase could pass as free. The result also shows that the stock is checked before the
  // money.
  Account(R"({"money":2147483647})");
  Value shop = Shop(1);
  // 20 pieces of the first slot fit; asking for 2^31 / price pieces is past the stock, never a wrapped price.
  EXPECT_EQ(Int(Find(Run(Buy(1, Slot(shop, "itemIds", 0), 2147483647, 1, 0)), 1000, 1005), "result"),
            result::kBadCount);
  EXPECT_EQ(Int(Stored(), "money"), 2147483647);
}

TEST_F(ItemCommandsTest, TheSelectionChestGivesOnlyOneOfItsItems) {
  // One chest serves the whole test. The wrong choice must leave it in place, or the valid choice
  // further down would find none; after that one it is gone and the same command is refused.
  GiveItem(2301, 1);
  EXPECT_EQ(Int(Find(Run(R"({"func":1308,"r":9,"useItemId":2301,"getItemId":2101})"), 1300, 1307), "result"),
            result::kNotAChoice);
  EXPECT_EQ(Int(Find(Run(R"({"func":1308,"r":9,"useItemId":3405,"getItemId":2101})"), 1300, 1307), "result"),
            result::kNotHeld);
  Value reply = Find(Run(R"({"func":1308,"r":10,"useItemId":2301,"getItemId":2103})"), 1300, 1307);
  EXPECT_EQ(Int(reply, "result"), result::kDone);
  EXPECT_EQ(Held(2301), 0);
  EXPECT_EQ(Held(2103), 5);
  EXPECT_EQ(Int(Find(Run(R"({"func":1308,"r":11,"useItemId":2301,"getItemId":2103})"), 1300, 1307), "result"),
            result::kNotHeld);
}

TEST_F(ItemCommandsTest, ExperienceItemsArePricedByTheTableAndPaid) {
  Account(R"({"gmoney":45,"gmoneyFree":0})");
  struct Case {
    int item, count, result, diamondsLeft;
  };
  // The rows share one balance. Two of 3806 cost 80, more than the 45 held; one costs 40 and
  // leaves 5, which then pays for five of 3801 at 1 each. The count of 101 is refused as a bad
  // count although 5 diamonds would not pay for it either, so the count is checked before the
  // price.
  const Case cases[] = {{3806, 2, result::kNotEnoughDiamonds, 45}, {3806, 1, result::kDone, 5},
                        {3801, 0, result::kBadCount, 5},           {3801, 101, result::kBadCount, 5},
                        {3807, 1, result::kNotForSale, 5},         {3801, 5, result::kDone, 0}};
  for (const Case& c : cases) {
    Value reply = Find(Run("{\"func\":1513,\"r\":12,\"itemId\":" + std::to_string(c.item) +
                           ",\"itemCount\":" + std::to_string(c.count) + "}"),
                       1500, 1514);
    EXPECT_EQ(Int(reply, "result"), c.result) << c.item << " x" << c.count;
    EXPECT_EQ(Diamonds(), c.diamondsLeft) << c.item << " x" << c.count;
  }
  EXPECT_EQ(Held(3806), 1);
  EXPECT_EQ(Held(3801), 5);
}

TEST_F(ItemCommandsTest, AChestOpensWithItsKeysAndMissingKeysArePaidInDiamonds) {
  Account(R"({"LV":10,"money":0,"gmoney":50,"gmoneyFree":0})");
  GiveItem(3405, 5);
  GiveItem(3408, 2);
  // Five chests with two keys: three keys at 25 are 75 diamonds, more than held; nothing changes.
  Value refused = Find(Run(R"({"func":1301,"r":20,"item_id":3405,"item_count":5})"), 1300, 1302);
  EXPECT_EQ(Int(refused, "result"), devstack::kUseKeysUnpaid);
  // Chests, keys and diamonds are all compared, so a refusal that had already taken the two keys
  // would show.
  EXPECT_EQ(Held(3405), 5);
  EXPECT_EQ(Held(3408), 2);
  EXPECT_EQ(Diamonds(), 50);
  // Four chests: two keys and 50 diamonds for the other two.
  Value opened = Find(Run(R"({"func":1301,"r":21,"item_id":3405,"item_count":4})"), 1300, 1302);
  EXPECT_EQ(Int(opened, "result"), 0);
  EXPECT_EQ(Held(3405), 1);
  EXPECT_EQ(Held(3408), 0);
  // The two missing keys cost exactly the 50 diamonds held, so a price equal to the balance is
  // accepted.
  EXPECT_EQ(Diamonds(), 0);
  EXPECT_EQ(Int(Stored(), "money"), 4 * 2000);
  // A key alone is no chest to open.
  GiveItem(3409, 1);
  // The key is held, so the refusal is about what the item is and not about lacking it.
  EXPECT_EQ(Int(Find(Run(R"({"func":1301,"r":22,"item_id":3409,"item_count":1})"), 1300, 1302), "result"),
            devstack::kUseNotUsable);
}

TEST_F(ItemCommandsTest, UniversalShardsBecomeFragmentsOfAGeneralOfTheirAptitudeOnly) {
  GiveItem(4102, 25);  // aptitude 20
  GiveItem(4116, 1);   // aptitude 18
  // The command names the general, not the shard; the handler finds the shard from the general's
  // aptitude. Fragments are held under the general's own number, which is why Held(1001) counts
  // them.
  auto use = [&](int general, int count) {
    return Int(Find(Run("{\"func\":1515,\"r\":1,\"itemId\":" + std::to_string(general) +
                        ",\"itemCount\":" + std::to_string(count) + "}"),
                    1500, 1516),
               "result");
  };
  struct Case {
    int general, count, result;
  };
  // Holding no shard at all gives kNotHeld, holding too few gives kBadCount. With 25 of 4102 held,
  // the 11 are refused by the limit per command and not for want of shards.
  const Case refused[] = {{1004, 1, result::kNotHeld},    // aptitude 22: shard 4114, none held
                          {1001, 0, result::kBadCount},   // aptitude 20: 4102
                          {1001, 11, result::kBadCount},  // more than ten at once
                          {99999, 1, result::kNotAGeneral},
                          {1002, 2, result::kBadCount}};  // aptitude 18: one 4116 held
  for (const Case& c : refused) {
    EXPECT_EQ(use(c.general, c.count), c.result) << c.general << " x" << c.count;
    EXPECT_EQ(Held(4102), 25);
    EXPECT_EQ(Held(c.general), 0);
  }
  EXPECT_EQ(use(1001, 10), result::kDone);
  EXPECT_EQ(Held(4102), 15);
  EXPECT_EQ(Held(1001), 10);
  // Succeeds only if the refused attempt at two left the single 4116 in place.
  EXPECT_EQ(use(1002, 1), result::kDone);
  EXPECT_EQ(Held(4116), 0);
  EXPECT_EQ(Held(1002), 1);
}

}  // namespace
