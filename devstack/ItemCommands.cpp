// Shop and item commands of the game server: shops kept per player as records, charged in the slot's currency.
#include "devstack/ItemCommands.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "devstack/AllianceWar.h"
#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/AllianceWarRules.h"
#include "game/rules/CommandIds.h"
#include "game/rules/ItemRules.h"
#include "game/rules/Purchases.h"
#include "game/rules/QuestRules.h"
#include "game/rules/StageRules.h"
#include "net/DynNetObject.h"

namespace devstack {

using core::Value;
namespace rules = game::rules;
namespace acc = game::rules::account;
namespace Func = game::rules::Func;
namespace ReplyFunc = game::rules::ReplyFunc;
namespace SubFunc = game::rules::SubFunc;

namespace {

constexpr std::string_view kItemTable = "ST_Item";
constexpr std::string_view kCharTable = "ST_Char";
constexpr int32_t kShardsAtOnce = 10;
// The value in the "Type" column of ST_Item that makes Give look for a general to hand over before
// it hands out cards.
constexpr int32_t kTypeGeneralCard = 7;
constexpr int32_t kChangeCounters = 33;  // the currency counter map
constexpr std::string_view kAllyWarTable = "ST_AllyWar";
// The war shop's two goods of every held area, at list prices in the war currency.
const std::array<ShopGood, 2> kWarGoods = {
    {{2201, 20, rules::cost::kAllyWar, 40}, {3002, 10, rules::cost::kAllyWar, 100}}};

// The game's day (UTC+8) a time falls in: manual refreshes count per day.
int64_t DayOf(int64_t now) {
  return rules::GameDay(now);
}
// Restocks fall on whole multiples of kShopRestockSeconds, not a fixed time after the last visit.
// With a period of 10, a time of 25 gives 30, and a time of exactly 30 gives 40. The result is
// later than now, so the due test in LoadShop does not fire again straight after a restock.
int64_t NextRestock(int64_t now) {
  return now - now % kShopRestockSeconds + kShopRestockSeconds;
}

// Reads a list field as integers. A missing field or one that is not a list gives an empty vector.
// An entry that does not convert becomes 0 instead of being dropped, because the slot lists of a
// shop are parallel and a dropped entry would shift the later ones against their neighbours.
std::vector<int32_t> Ints(const Value& table, std::string_view name) {
  std::vector<int32_t> out;
  const Value* list = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  if (!list || !list->IsList()) return out;
  for (const Value& v : list->AsList()) out.push_back(net::DynNetObject::ToInt(v).value_or(0));
  return out;
}

// Fills a shop record's slots from its catalogue, starting at the offset its seed gives.
void Restock(Value& shop, int32_t shopId, int32_t seed) {
  const auto& goods = ShopCatalogue(shopId);
  std::vector<int32_t> ids, counts, costTypes, prices;
  // An empty catalogue makes n zero, so the loop body, with its modulo by goods.size(), does not
  // run and the shop gets empty lists. The same bound keeps a short catalogue from showing one
  // entry twice.
  const size_t n = std::min<size_t>(goods.size(), kShopSlots);
  for (size_t i = 0; i < n; ++i) {
    // Each step of the seed moves the window three goods along, and it wraps at the end. In the
    // general shop's 12 goods, seed 0 starts at index 0, seed 1 at index 3 (item 2201), and seed 4
    // is back at index 0 because 12 % 12 is 0.
    const ShopGood& good = goods[(static_cast<size_t>(seed) * 3 + i) % goods.size()];
    ids.push_back(good.itemCode);
    counts.push_back(good.stock);
    costTypes.push_back(good.costType);
    prices.push_back(good.price);
  }
  auto& m = shop.AsMap();
  m.Set("seed", Value(seed));
  m.Set("itemIds", IntList(ids));
  m.Set("itemCounts", IntList(counts));
  // Both count lists start equal. ShopBuy lowers only itemCounts, so itemOrgCounts keeps the stock
  // the slot was filled with.
  m.Set("itemOrgCounts", IntList(counts));
  m.Set("itemCostTypes", IntList(costTypes));
  m.Set("itemCostValues", IntList(prices));
}

// What the client is sent of a shop record.
Value ShopTable(const Value& shop) {
  // Copies a fixed choice of keys, so the bookkeeping fields seed and refreshDay stay on the
  // server. A key the record lacks is left out of the reply.
  Value table = Value::MakeMap();
  for (const char* key : {"shopId", "refreshCount", "nextRefreshTime", "itemIds", "itemCounts", "itemOrgCounts",
                          "itemCostTypes", "itemCostValues"})
    if (const Value* v = shop.AsMap().Get(key)) table.AsMap().Set(key, *v);
  return table;
}

// Answers the shop, exchange, experience item and shard requests. A handler checks the request
// against records and tables, changes loaded values in memory, saves them and then replies. Slots
// come from LoadShop, payment goes through Charge, and bought or exchanged goods go through Give.
// Charge and HeldItems change values in memory only, so the calling handler has to save the
// account, member record or items afterwards. The object holds no player state of its own, only
// the tables and the clock.
class ItemCommands {
 public:
  ItemCommands(std::shared_ptr<const CsvFolderTables> tables, std::function<int64_t()> now)
      : tables_(std::move(tables)), now_(std::move(now)) {}

  // Listing is not a pure read: LoadShop creates a shop record on the first visit, resets the
  // daily count and restocks when due, and saves what it changed. One shop that fails to load
  // fails the whole request.
  core::Status ShopList(CommandContext& c) {
    const int32_t wanted = c.Int("shopId");
    (void)wanted;  // every visible shop is listed; the client picks its own
    Value list = Value::MakeList();
    for (int32_t shopId : VisibleShops()) {
      auto shop = LoadShop(c, shopId);
      if (!shop) return core::Fail(shop.error());
      list.AsList().push_back(ShopTable(shop.value()));
    }
    Value reply = Table({{"func", Value(ReplyFunc::kCB_ShopSystem)},
                         {"subFunc", Value(SubFunc::kCB_ShopList)},
                         {"shopId", Value(c.Int("shopId"))},
                         {"shops", list}});
    // The war shop: a row of two goods for each area the player's alliance holds.
    const std::vector<int32_t> areas = HeldAreas(c);
    // The two lists are flat, two entries for a held area, in the order of allyWarAreas. Areas 1
    // and 3 give ids 2201, 3002, 2201, 3002 and prices 40, 100, 40, 100. These are list prices;
    // WarShopBuy applies the area's discount. A position in these lists is what WarShopBuy expects
    // as itemIndex, so both must keep the same layout.
    std::vector<int32_t> ids, prices;
    for (size_t row = 0; row < areas.size(); ++row)
      for (const ShopGood& good : kWarGoods) {
        ids.push_back(good.itemCode);
        prices.push_back(good.price);
      }
    reply.AsMap().Set("allyWarAreas", IntList(areas));
    reply.AsMap().Set("AllyWarShopItemIds", IntList(ids));
    reply.AsMap().Set("AllyWarShopItemPrices", IntList(prices));
    c.Reply(reply);
    return {};
  }

  // Goods j of the war shop: row j / 2 is a held area, whose discount lowers the list price; paid in the war
  // currency of the member record.
  core::Status WarShopBuy(CommandContext& c) {
    const int32_t itemCode = c.Int("itemId"), count = c.Int("itemCount"), costType = c.Int("itemCostType"),
                  index = c.Int("itemIndex");
    // A refusal is an answer to the player, so it replies with a result code and returns a
    // successful status. A failed status is kept for records that could not be read or written.
    auto refuse = [&](int32_t result) {
      c.Reply(Table({{"func", Value(ReplyFunc::kCB_ShopSystem)},
                     {"subFunc", Value(SubFunc::kCB_ShopBuy)},
                     {"result", Value(result)}}));
      return core::Status{};
    };
    const std::vector<int32_t> areas = HeldAreas(c);
    // With three areas held, index 5 means row 5 / 2 = 2, the third area, and good 5 % 2 = 1, item
    // 3002. A negative index is mapped to areas.size(), which the next check refuses. The areas
    // are read again at purchase time, so a position sent after the alliance lost an area is
    // measured against the areas it holds now.
    const size_t row = index >= 0 ? static_cast<size_t>(index) / kWarGoods.size() : areas.size();
    if (row >= areas.size()) return refuse(itemResult::kBadSlot);
    const ShopGood& good = kWarGoods[static_cast<size_t>(index) % kWarGoods.size()];
    // The client repeats the item and cost type it saw, and both must match the good at that
    // position. This also pins the cost type to the war currency before Charge is called.
    if (good.itemCode != itemCode || costType != rules::cost::kAllyWar) return refuse(itemResult::kBadSlot);
    if (count < 1 || count > good.stock) return refuse(itemResult::kBadCount);
    // Without tables, or with a discount of zero or less, the value 100 is used. The discount is
    // applied to the price of one piece and the result is then multiplied by the count, so
    // rounding happens per piece.
    const int64_t discount =
        tables_ ? tables_->GetInt(kAllyWarTable, std::to_string(areas[row]), "discount") : int64_t{100};
    const int64_t total = rules::allywar::DiscountedPrice(discount > 0 ? discount : 100, good.price) * count;
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    Value member;
    if (!Charge(c, account.value(), member, costType, total)) return refuse(itemResult::kCannotPay);
    // Only the member record is written here, not the account. This holds as long as kAllyWar is
    // charged to the AllyMember store; if that mapping moved to an account balance, this method
    // would have to save the account as ShopBuy does.
    if (auto saved = c.world.SaveRecord(c.playerId, kind::AllyMember, member); !saved) return saved;
    c.UpdateRecord(kind::AllyMember, member);
    auto items = HeldItems::Load(c);
    if (!items) return core::Fail(items.error());
    if (auto given = Give(c, items.value(), good.itemCode, count); !given) return given;
    if (auto saved = items.value().Save(c); !saved) return saved;
    c.Reply(Table({{"func", Value(ReplyFunc::kCB_ShopSystem)},
                   {"subFunc", Value(SubFunc::kCB_ShopBuy)},
                   {"result", Value(itemResult::kDone)},
                   {"itemId", Value(good.itemCode)},
                   {"itemCount", Value(count)}}));
    return {};
  }
  static std::vector<int32_t> HeldAreas(CommandContext& c) {
    auto account = c.world.Record(c.playerId, kind::Account);
    const int64_t ally = account && account.value().IsMap() ? IntOf(account.value(), acc::allyId) : 0;
    // Area n is bit n, and bit 0 is not used: a mask of 10 (binary 1010) gives areas 1 and 3. The
    // result is in ascending order, which fixes the row order of the war shop. A player whose
    // account cannot be read is looked up with alliance 0.
    const int64_t bits = HeldAreaBits(c.world, ally);
    std::vector<int32_t> out;
    for (int32_t area = 1; area <= rules::allywar::kAreaCount; ++area)
      if (bits & (int64_t{1} << area)) out.push_back(area);
    return out;
  }

  // A paid restock outside the timetable. It leaves nextRefreshTime alone, so the timed restock
  // still comes when it was due.
  core::Status ShopRefresh(CommandContext& c) {
    const int32_t shopId = c.Int("shopId");
    auto refuse = [&](int32_t result) {
      c.Reply(Table({{"func", Value(ReplyFunc::kCB_ShopSystem)},
                     {"subFunc", Value(SubFunc::kCB_ShopRefresh)},
                     {"result", Value(result)},
                     {"msg", Value("MSG_SHOP_REFRESH_FAILD_" + std::to_string(result))}}));
      return core::Status{};
    };
    const bool manual = shopId == rules::shop::kGeneral || shopId == rules::shop::kUnderground ||
                        shopId == rules::shop::kAlliance || shopId == rules::shop::kArena;
    // Two conditions must hold: the shop is of a kind that can be refreshed by hand, and it is
    // among the visible shops.
    if (!manual || !Visible(shopId)) return refuse(itemResult::kNoSuchShop);
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    auto shop = LoadShop(c, shopId);
    if (!shop) return core::Fail(shop.error());
    Value& s = shop.value();
    // LoadShop has already set the count back to 0 if the day changed, so it has to run before
    // this read. The count before this refresh decides both the daily limit, which depends on the
    // vip field, and the price.
    const int32_t used = std::max(0, IntOf(s, "refreshCount"));
    if (used >= rules::ShopRefreshDailyLimit(IntOf(account.value(), acc::vip)))
      return refuse(itemResult::kRefreshLimit);
    if (!TakeDiamonds(account.value(), rules::ShopRefreshPrice(used))) return refuse(itemResult::kNotEnoughDiamonds);
    s.AsMap().Set("refreshCount", Value(used + 1));
    // The next seed moves the window on by three goods and refills the counts, so slots that were
    // sold out are stocked again.
    Restock(s, shopId, IntOf(s, "seed") + 1);
    if (auto saved = c.world.SaveRecord(c.playerId, kShopKind, s); !saved) return saved;
    if (auto saved = SaveAccount(c, account.value(), Changes({kChangeDiamonds})); !saved) return saved;
    c.Reply(Table({{"func", Value(ReplyFunc::kCB_ShopSystem)},
                   {"subFunc", Value(SubFunc::kCB_ShopRefresh)},
                   {"result", Value(itemResult::kDone)},
                   {"shop", ShopTable(s)}}));
    return {};
  }

  core::Status ShopBuy(CommandContext& c) {
    const int32_t shopId = c.Int("shopId"), itemCode = c.Int("itemId"), count = c.Int("itemCount"),
                  costType = c.Int("itemCostType"), index = c.Int("itemIndex");
    auto refuse = [&](int32_t result) {
      c.Reply(Table({{"func", Value(ReplyFunc::kCB_ShopSystem)},
                     {"subFunc", Value(SubFunc::kCB_ShopBuy)},
                     {"result", Value(result)}}));
      return core::Status{};
    };
    // The war shop is not in VisibleShops and has no shop record, so it must branch off before the
    // visibility check, which would refuse it.
    if (shopId == rules::shop::kAllyWar) return WarShopBuy(c);
    if (!Visible(shopId)) return refuse(itemResult::kNoSuchShop);
    auto shop = LoadShop(c, shopId);
    if (!shop) return core::Fail(shop.error());
    Value& s = shop.value();
    std::vector<int32_t> ids = Ints(s, "itemIds"), counts = Ints(s, "itemCounts"), costTypes = Ints(s, "itemCostTypes"),
                         prices = Ints(s, "itemCostValues");
    // The shortest of the four lists sets the number of usable slots, so one index is valid in
    // every list even if a stored record has lists of different lengths.
    const size_t slots = std::min({ids.size(), counts.size(), costTypes.size(), prices.size()});
    // LoadShop may have restocked the shop a moment ago, so the slot can hold something other than
    // what the client displayed. Comparing the item and cost type turns that into a refusal
    // instead of a sale of a different item.
    if (index < 0 || static_cast<size_t>(index) >= slots || ids[index] != itemCode || costTypes[index] != costType)
      return refuse(itemResult::kBadSlot);
    // The slot is matched on the full item code, but the held count, the table row, the gift and
    // the reply use the code with its shop prefix removed.
    const int32_t itemId = itemCode % rules::kShopPrefixFactor;
    const int64_t maxStack = tables_ ? tables_->GetInt(kItemTable, std::to_string(itemId), "maxStack") : 0;
    auto items = HeldItems::Load(c);
    if (!items) return core::Fail(items.error());
    const int32_t held = items.value().Count(itemId);
    // A maxStack below 1, or no tables, means no stack limit. Otherwise the stack may be filled
    // exactly: with 95 held and a limit of 99, buying 4 passes and buying 5 is refused. The sum is
    // 64-bit so it cannot overflow before the comparison.
    if (count < 1 || count > counts[index] || (maxStack >= 1 && int64_t{held} + count > maxStack))
      return refuse(itemResult::kBadCount);
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    const int64_t total = int64_t{std::max(0, prices[index])} * count;
    // Stays null unless Charge takes the payment from the alliance member record. The IsMap test
    // further down relies on that to decide whether there is a member record to save.
    Value member;
    if (!Charge(c, account.value(), member, costType, total)) return refuse(itemResult::kCannotPay);
    counts[index] -= count;
    s.AsMap().Set("itemCounts", IntList(counts));
    if (auto saved = c.world.SaveRecord(c.playerId, kShopKind, s); !saved) return saved;
    // The slot's cost type decides which balance moved, so coins, diamonds and the counter map are
    // all named as changes.
    if (auto saved = SaveAccount(c, account.value(), Changes({kChangeCoins, kChangeDiamonds, kChangeCounters})); !saved)
      return saved;
    if (member.IsMap()) {
      if (auto saved = c.world.SaveRecord(c.playerId, kind::AllyMember, member); !saved) return saved;
      c.UpdateRecord(kind::AllyMember, member);
    }
    if (auto given = Give(c, items.value(), itemId, count); !given) return given;
    if (auto saved = items.value().Save(c); !saved) return saved;
    // Counts one purchase, whatever the number of pieces bought.
    c.CountQuest(game::rules::quest::kShopBuy, 1);
    c.Reply(Table({{"func", Value(ReplyFunc::kCB_ShopSystem)},
                   {"subFunc", Value(SubFunc::kCB_ShopBuy)},
                   {"result", Value(itemResult::kDone)},
                   {"itemId", Value(itemId)},
                   {"itemCount", Value(count)},
                   {"shop", ShopTable(s)}}));
    return {};
  }

  // Opens one chest held by the player and gives the one content the player chose. The choices and
  // their amounts come from two parallel columns of the chest's row in ST_Item.
  core::Status ExchangeItem(CommandContext& c) {
    const int32_t chest = c.Int("useItemId"), chosen = c.Int("getItemId");
    auto refuse = [&](int32_t result) {
      c.Reply(Table({{"func", Value(ReplyFunc::kCB_Item)},
                     {"subFunc", Value(SubFunc::kCB_ItemReward)},
                     {"result", Value(result)}}));
      return core::Status{};
    };
    auto items = HeldItems::Load(c);
    if (!items) return core::Fail(items.error());
    if (items.value().Count(chest) < 1) return refuse(itemResult::kNotHeld);
    const std::string row = std::to_string(chest);
    const auto choices = tables_ ? tables_->GetIntList(kItemTable, row, "getItemIds") : std::vector<int64_t>{};
    const auto nums = tables_ ? tables_->GetIntList(kItemTable, row, "getItemNums") : std::vector<int64_t>{};
    const size_t n = std::min(choices.size(), nums.size());
    // The value n stands for "not found". Choices without a matching amount are ignored: three ids
    // with two amounts leave only the first two to choose from. If an id is listed twice, the
    // later entry wins.
    size_t at = n;
    for (size_t i = 0; i < n; ++i)
      if (choices[i] == chosen) at = i;
    if (chosen <= 0 || at == n) return refuse(itemResult::kNotAChoice);
    // An amount of zero or less in the table still gives one piece, and a very large one is capped
    // so that the cast to 32 bits keeps its value.
    const int32_t gained = static_cast<int32_t>(std::clamp<int64_t>(nums[at], 1, INT32_MAX));
    // The chest is taken and the content added in the same HeldItems, so the one Save below writes
    // both.
    items.value().Add(chest, -1);
    if (auto given = Give(c, items.value(), chosen, gained); !given) return given;
    if (auto saved = items.value().Save(c); !saved) return saved;
    c.Reply(Table({{"func", Value(ReplyFunc::kCB_Item)},
                   {"subFunc", Value(SubFunc::kCB_ItemReward)},
                   {"result", Value(itemResult::kDone)},
                   {"reward_items", IntList({chosen})},
                   {"reward_nums", IntList({gained})}}));
    return {};
  }

  core::Status BuyExpItems(CommandContext& c) {
    const int32_t itemId = c.Int("itemId"), count = c.Int("itemCount");
    auto refuse = [&](int32_t result) {
      c.Reply(Table({{"func", Value(ReplyFunc::kCB_PartnerSystem)},
                     {"subFunc", Value(SubFunc::kCB_BuyExpItems)},
                     {"result", Value(result)}}));
      return core::Status{};
    };
    // The price lookup is also the list of what is sold: an item without a price is refused before
    // the count or the balance is looked at.
    const auto price = rules::ExpItemPrice(itemId);
    if (!price) return refuse(itemResult::kNotForSale);
    if (count < 1 || count > rules::kExpItemMaxCount) return refuse(itemResult::kBadCount);
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    // The product is formed in 64 bits, so price times count is not cut short before TakeDiamonds
    // compares it with the balance.
    if (!TakeDiamonds(account.value(), int64_t{*price} * count)) return refuse(itemResult::kNotEnoughDiamonds);
    if (auto saved = SaveAccount(c, account.value(), Changes({kChangeDiamonds})); !saved) return saved;
    auto items = HeldItems::Load(c);
    if (!items) return core::Fail(items.error());
    items.value().Add(itemId, count);
    if (auto saved = items.value().Save(c); !saved) return saved;
    c.Reply(Table({{"func", Value(ReplyFunc::kCB_PartnerSystem)},
                   {"subFunc", Value(SubFunc::kCB_BuyExpItems)},
                   {"result", Value(itemResult::kDone)},
                   {"itemId", Value(itemId)},
                   {"itemCount", Value(count)}}));
    return {};
  }

  // Universal shards into fragments of one general: the shard of the general's aptitude, one fragment a shard,
  // 1 to min(held, 10) at a time.
  core::Status UseUniversalShards(CommandContext& c) {
    const int32_t general = c.Int("itemId"), count = c.Int("itemCount");
    auto answer = [&](int32_t result) {
      c.Reply(Table({{"func", Value(ReplyFunc::kCB_PartnerSystem)},
                     {"subFunc", Value(SubFunc::kCB_UseUniversalShards)},
                     {"result", Value(result)}}));
      return core::Status{};
    };
    const auto* chars = tables_ ? tables_->Table(kCharTable) : nullptr;
    // Past this check tables_ is known to be set, because chars is null without it, so the next
    // statement can use it directly.
    if (!c.Misfit().empty() || !chars || !chars->HasRow(std::to_string(general)))
      return answer(itemResult::kNotAGeneral);
    const int32_t shard = rules::UniversalShardOfAptitude(
        static_cast<int32_t>(tables_->GetInt(kCharTable, std::to_string(general), "zizhi")));
    auto items = HeldItems::Load(c);
    if (!items) return core::Fail(items.error());
    const int32_t held = items.value().Count(shard);
    if (held < 1) return answer(itemResult::kNotHeld);
    if (count < 1 || count > std::min(held, kShardsAtOnce)) return answer(itemResult::kBadCount);
    items.value().Add(shard, -count);
    // The general's id serves twice: as the row in ST_Char and as the item id under which its
    // fragments are held.
    items.value().Add(general, count);
    if (auto saved = items.value().Save(c); !saved) return saved;
    return answer(itemResult::kDone);
  }

 private:
  static bool Visible(int32_t shopId) {
    const auto shops = VisibleShops();
    return std::find(shops.begin(), shops.end(), shopId) != shops.end();
  }

  // The player's shop record, made on first use, restocked when its time has come and its refreshes counted anew
  // each day.
  core::Result<Value> LoadShop(CommandContext& c, int32_t shopId) {
    auto records = c.world.Records(c.playerId, kShopKind);
    if (!records) return core::Fail(records.error());
    const int64_t now = now_ ? now_() : 0;
    Value shop;
    // Works on a deep copy, so the edits below reach the world through SaveRecord and not through
    // the list just read.
    for (const Value& r : records.value())
      if (IntOf(r, "shopId") == shopId) shop = r.CloneDeep();
    bool changed = false;
    if (shop.IsNull()) {
      shop = Table({{"shopId", Value(shopId)}, {"refreshCount", Value(0)}});
      shop.AsMap().Set("refreshDay", Value(DayOf(now)));
      shop.AsMap().Set("nextRefreshTime", Value(NextRestock(now)));
      Restock(shop, shopId, 0);
      auto added = c.world.AddRecord(c.playerId, kShopKind, shop);
      if (!added) return core::Fail(added.error());
      return added.value();
    }
    const Value* day = shop.AsMap().Get("refreshDay");
    // A missing refreshDay counts as another day. The daily reset touches only the count; the
    // goods change on their own timetable below.
    if (!day || day->ToInt64().value_or(0) != DayOf(now)) {
      shop.AsMap().Set("refreshDay", Value(DayOf(now)));
      shop.AsMap().Set("refreshCount", Value(0));
      changed = true;
    }
    const Value* next = shop.AsMap().Get("nextRefreshTime");
    // However many periods have passed, the shop is restocked once and the next time is worked out
    // from now. With a period of 10, a due time of 30 and a visit at 57, the seed rises by one and
    // the next restock is at 60.
    if (!next || next->ToInt64().value_or(0) <= now) {
      Restock(shop, shopId, IntOf(shop, "seed") + 1);
      shop.AsMap().Set("nextRefreshTime", Value(NextRestock(now)));
      changed = true;
    }
    if (changed)
      if (auto saved = c.world.SaveRecord(c.playerId, kShopKind, shop); !saved) return core::Fail(saved.error());
    return shop;
  }

  // Takes `total` of a cost type's currency; false (nothing taken) when the balance does not cover it.
  static bool Charge(CommandContext& c, Value& account, Value& member, int32_t costType, int64_t total) {
    // A negative total would raise the balance when subtracted, so it is refused first.
    if (total < 0) return false;
    const auto currency = rules::CurrencyOfCost(costType);
    using S = rules::CostCurrency::Store;
    switch (currency.store) {
      case S::Diamonds:
        return TakeDiamonds(account, total);
      case S::AccountField: {
        // A negative stored balance counts as 0, so it can still pay a total of 0. After the check
        // the remainder lies between 0 and a 32-bit balance, so the cast back loses nothing.
        const int64_t balance = std::max(0, IntOf(account, currency.field));
        if (balance < total) return false;
        account.AsMap().Set(currency.field, Value(static_cast<int32_t>(balance - total)));
        return true;
      }
      case S::Counter: {
        // Counters live in a map inside the account, keyed by the counter's number written as
        // text.
        const std::string entry = std::to_string(currency.counter);
        const int64_t balance = std::max(0, NestedInt(account, acc::values, entry));
        if (balance < total) return false;
        Nested(account, acc::values).Set(entry, Value(static_cast<int32_t>(balance - total)));
        return true;
      }
      case S::AllyMember: {
        auto record = c.world.Record(c.playerId, kind::AllyMember);
        if (!record || !record.value().IsMap()) return false;
        // The member record is loaded here and handed back through the parameter with the payment
        // already taken. The caller must save it, since nothing is written in this method.
        member = record.value().CloneDeep();
        const int64_t balance = std::max(0, IntOf(member, currency.field));
        if (balance < total) {
          // Clears the output on refusal, so a null member tells the caller that no member record
          // was changed.
          member = Value();
          return false;
        }
        member.AsMap().Set(currency.field, Value(static_cast<int32_t>(balance - total)));
        return true;
      }
      case S::None:
        break;
    }
    return false;
  }

  // Gives pieces of an item; a general card for a general not yet owned gives the general instead of one card.
  core::Status Give(CommandContext& c, HeldItems& items, int32_t itemId, int32_t count) {
    const int64_t type = tables_ ? tables_->GetInt(kItemTable, std::to_string(itemId), "Type") : 0;
    if (type == kTypeGeneralCard && count > 0) {
      // The last four digits of a card's item id name its general: id 11002 would give 1002.
      const int32_t general = itemId % 10000;
      auto partners = c.world.Records(c.playerId, kind::Partner);
      if (!partners) return core::Fail(partners.error());
      const bool owned = std::any_of(partners.value().begin(), partners.value().end(),
                                     [&](const Value& p) { return IntOf(p, "partnerId") == general; });
      if (!owned) {
        auto added = c.world.AddRecord(c.playerId, kind::Partner, NewGeneralRecord(general));
        if (!added) return core::Fail(added.error());
        // The new general is stored at once, while items wait for the caller's Save. It takes the
        // place of one card: three cards for a general not yet owned give the general and two
        // cards, and a single card adds no item.
        c.UpdateGroup(kind::Partner, {added.value()});
        --count;
      }
    }
    if (count > 0) items.Add(itemId, count);
    return {};
  }

  // May be null. The methods test it before each lookup and fall back to a default or a refusal.
  std::shared_ptr<const CsvFolderTables> tables_;
  // May be empty, in which case LoadShop takes the time as 0.
  std::function<int64_t()> now_;
};

}  // namespace

// The lists are static, so the returned reference stays valid for the whole run. An id without a
// catalogue gets the empty list. The order of entries matters, because Restock turns a seed into a
// position: inserting or removing a good changes which goods a later restock shows, while slots
// already stored in a record keep theirs until then.
const std::vector<ShopGood>& ShopCatalogue(int32_t shopId) {
  namespace cost = rules::cost;
  static const std::vector<ShopGood> kNone;
  static const std::vector<ShopGood> kGeneral = {
      {2101, 20, cost::kCoins, 300},  {2102, 10, cost::kCoins, 1200},   {2103, 5, cost::kDiamonds, 60},
      {2201, 5, cost::kDiamonds, 30}, {2202, 10, cost::kCoins, 500},    {3408, 5, cost::kDiamonds, 20},
      {3405, 3, cost::kCoins, 2000},  {11002, 1, cost::kDiamonds, 500}, {3801, 50, cost::kCoins, 100},
      {3803, 20, cost::kCoins, 500},  {3409, 2, cost::kDiamonds, 80},   {3406, 2, cost::kDiamonds, 120}};
  static const std::vector<ShopGood> kUnderground = {{2102, 10, cost::kUnderground, 40},
                                                     {2103, 5, cost::kUnderground, 120},
                                                     {3409, 3, cost::kUnderground, 60},
                                                     {3804, 10, cost::kUnderground, 30},
                                                     {2201, 5, cost::kUnderground, 20}};
  static const std::vector<ShopGood> kArena = {{2101, 20, cost::kArena, 10},
                                               {2103, 5, cost::kArena, 100},
                                               {11001, 1, cost::kArena, 3000},
                                               {3410, 2, cost::kArena, 200},
                                               {3805, 10, cost::kArena, 80}};
  static const std::vector<ShopGood> kBox = {{3407, 2, cost::kAwakeningBox, 50}, {3410, 2, cost::kAwakeningBox, 40}};
  static const std::vector<ShopGood> kShip = {{2103, 5, cost::kShip, 30}, {3806, 5, cost::kShip, 50}};
  // One shop can mix currencies, as here with kTournament and kCoupon, which is why the cost type
  // is stored per slot and not per shop.
  static const std::vector<ShopGood> kTournament = {{2103, 5, cost::kTournament, 30}, {3806, 5, cost::kCoupon, 2}};
  static const std::vector<ShopGood> kDiamond = {{2103, 10, cost::kDiamonds, 50},
                                                 {3407, 3, cost::kDiamonds, 200},
                                                 {3806, 20, cost::kDiamonds, 35},
                                                 {2301, 1, cost::kDiamonds, 600}};
  switch (shopId) {
    case rules::shop::kGeneral:
      return kGeneral;
    case rules::shop::kUnderground:
      return kUnderground;
    case rules::shop::kArena:
      return kArena;
    case rules::shop::kAwakeningBox:
      return kBox;
    case rules::shop::kShip:
      return kShip;
    case rules::shop::kTournament:
      return kTournament;
    case rules::shop::kDiamond:
      return kDiamond;
    default:
      return kNone;
  }
}

// This list is both the order of shops in the ShopList reply and the gate for ShopRefresh and
// ShopBuy. A new shop needs an entry here as well as a catalogue.
std::vector<int32_t> VisibleShops() {
  return {rules::shop::kGeneral, rules::shop::kUnderground, rules::shop::kArena,  rules::shop::kAwakeningBox,
          rules::shop::kShip,    rules::shop::kTournament,  rules::shop::kDiamond};
}

void RegisterItemCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                          std::function<int64_t()> now) {
  // The handlers share one object, and each lambda holds a reference to it, so it lives as long as
  // any of them stays registered.
  auto commands = std::make_shared<ItemCommands>(std::move(tables), std::move(now));
  table.Register(Func::kRequestShopList, [commands](CommandContext& c) { return commands->ShopList(c); });
  table.Register(Func::kRequestShopRefresh, [commands](CommandContext& c) { return commands->ShopRefresh(c); });
  table.Register(Func::kRequestShopBuy, [commands](CommandContext& c) { return commands->ShopBuy(c); });
  table.Register(Func::kSendExchangeItem, [commands](CommandContext& c) { return commands->ExchangeItem(c); });
  table.Register(Func::kBuyExpItems, [commands](CommandContext& c) { return commands->BuyExpItems(c); });
  table.Register(Func::kUseUniversalShards, [commands](CommandContext& c) { return commands->UseUniversalShards(c); });
}

}  // namespace devstack
