// Item use and sale on the game server: every check before any change; the command's transaction holds it all.
#include "devstack/ItemUseCommands.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <string_view>

#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/ItemRules.h"

namespace devstack {

using core::Value;
namespace rules = game::rules;
namespace acc = game::rules::account;

namespace {

// Uses and sells a player's held items, and carries the item and reward helpers that other
// commands share. A command loads copies of the records into HeldItems, runs its checks, changes
// the items and the account in memory, and only then saves: items first, account second, reply
// last. A refusal therefore answers with its code before the first save. GiveRewards changes only
// memory and leaves saving to its caller, while GrantRewards loads, gives and saves in one call.
constexpr std::string_view kItemId = "itemId";
constexpr std::string_view kCount = "count";
constexpr std::string_view kSoldMessage = "MSG_SELL_ITEM_OK";

// Brings a 64-bit sum into 0..INT32_MAX, the range a count or balance is stored in. Callers add or
// multiply in 64 bits first, so a sum of 2147483647 + 5 ends at 2147483647 instead of wrapping to
// a negative number.
int32_t Clamp(int64_t n) {
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, INT32_MAX));
}

void Answer(CommandContext& c, int32_t subFunc, int32_t result, std::string_view msg = {}) {
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_Item)},
                 {"subFunc", Value(subFunc)},
                 {"result", Value(result)},
                 {"msg", Value(msg)}}));
}

// Turns `count` pieces of one item into its rule's reward; a chest also consumes one key per
// piece. The account and the items stay in memory until the end, so the refusal for unpaid keys
// can still return with nothing written.
core::Status UseItem(CommandContext& c) {
  const int32_t itemId = c.Int("item_id");
  const int32_t count = c.Int("item_count");
  if (!c.Misfit().empty()) return {};
  auto items = HeldItems::Load(c);
  if (!items) return core::Fail(items.error());
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  const rules::ItemRule* rule = rules::FindItemRule(itemId);
  const int32_t held = items.value().Count(itemId);
  // A chest opens only with its key; each missing key is paid for in diamonds.
  const auto chest = rules::ChestOf(itemId);
  // The rule table must call the item a chest and the chest entry must name this very id. The last
  // test keeps out an id for which ChestOf returns the entry of a different chest.
  const bool isChest = rule && rule->useType == rules::kChestUseType && chest && chest->chest == itemId;
  int32_t failure = 0;
  // The first failing test gives the code, so an item that is not held answers 1 even when the
  // count is bad too. The null test of `rule` has to stay ahead of the level test, which reads
  // through it.
  if (held <= 0) {
    failure = kUseNotHeld;
  } else if (count < 1 || count > held) {
    failure = kUseBadCount;
  } else if (!rule || !(rules::IsPlainUseType(rule->useType) || isChest)) {
    failure = kUseNotUsable;
  } else if (IntOf(account.value(), acc::LV) < rule->level) {
    failure = kUseLevelTooLow;
  }
  if (failure != 0) {
    Answer(c, rules::SubFunc::kCB_UseItem, failure);
    return {};
  }
  int64_t keyCost = 0;
  if (isChest) {
    const int32_t keys = items.value().Count(chest->key);
    // Only the keys the player lacks are charged. Opening 5 chests with 3 keys at a key price of
    // 10 costs 10 x max(0, 5 - 3) = 20 diamonds, and min(3, 5) = 3 keys are taken below.
    keyCost = int64_t{chest->keyPrice} * std::max(0, count - keys);
    if (!TakeDiamonds(account.value(), keyCost)) {
      Answer(c, rules::SubFunc::kCB_UseItem, kUseKeysUnpaid);
      return {};
    }
    items.value().Add(chest->key, -int64_t{std::min(keys, count)});
  }
  items.value().Add(itemId, -int64_t{count});
  std::vector<int32_t> ids, counts;
  // A rule without a reward id or count still consumes the item; the lists then stay empty and no
  // reward notice is sent.
  if (rule->givesId != 0 && rule->givesCount > 0) {
    ids.push_back(rule->givesId);
    counts.push_back(Clamp(int64_t{rule->givesCount} * count));
  }
  GiveRewards(account.value(), items.value(), ids, counts);
  if (auto saved = items.value().Save(c); !saved) return saved;
  // The diamonds are named as changed only when missing keys were paid for.
  const std::string changes = keyCost > 0 ? Changes({kChangeCoins, kChangeDiamonds}) : Changes({kChangeCoins});
  if (auto saved = SaveAccount(c, account.value(), changes); !saved) return saved;
  Answer(c, rules::SubFunc::kCB_UseItem, 0);
  if (!ids.empty()) RewardNotice(c, ids, counts);
  return {};
}

// Checks the whole sale before the first change, so one entry that is not held or not sellable
// refuses all of them.
core::Status SellItems(CommandContext& c) {
  const std::string itemsText = c.Text("items");
  const std::string numsText = c.Text("nums");
  if (!c.Misfit().empty()) return {};
  auto ids = ParseList(itemsText);
  auto nums = ParseList(numsText);
  // The two lists are parallel, the n-th count belonging to the n-th id, so their lengths must
  // match. ParseList lets an empty text and a 0 through, which is why both are tested here.
  if (!ids || !nums || ids->size() != nums->size() || ids->empty() || ids->size() > rules::kMaxSellEntries ||
      std::any_of(nums->begin(), nums->end(), [](int32_t n) { return n < 1; })) {
    Answer(c, rules::SubFunc::kCB_SellItems, kSellBadLists);
    return {};
  }
  auto items = HeldItems::Load(c);
  if (!items) return core::Fail(items.error());
  // One id may stand in the list more than once: its counts are summed against what is held.
  std::map<int32_t, int64_t> wanted;
  // Ids "7,7" with counts "2,3" become one entry 7 -> 5. Checked one by one, both would pass
  // against 4 held pieces although 5 are asked for.
  for (size_t i = 0; i < ids->size(); ++i) wanted[(*ids)[i]] += (*nums)[i];
  int64_t coins = 0;
  for (const auto& [id, n] : wanted) {
    if (n > items.value().Count(id)) {
      Answer(c, rules::SubFunc::kCB_SellItems, kSellNotHeld);
      return {};
    }
    const rules::ItemRule* rule = rules::FindItemRule(id);
    if (!rule || rule->nosell != 0) {
      Answer(c, rules::SubFunc::kCB_SellItems, kSellNotSellable);
      return {};
    }
    // `n` is 64 bits wide, so the product is too; the total is cut to the int range only when it
    // joins the balance.
    coins += n * rule->sellPrice;
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  for (const auto& [id, n] : wanted) items.value().Add(id, -n);
  account.value().AsMap().Set(acc::money, Value(Clamp(int64_t{IntOf(account.value(), acc::money)} + coins)));
  if (auto saved = items.value().Save(c); !saved) return saved;
  if (auto saved = SaveAccount(c, account.value(), Changes({kChangeCoins})); !saved) return saved;
  // A message key: the client shows keys in the player's language (texts beyond ASCII do not survive the wire).
  Answer(c, rules::SubFunc::kCB_SellItems, 0, kSoldMessage);
  return {};
}

}  // namespace

// Empty text gives an empty list, not nullopt, and "0" is accepted, so callers with stricter needs
// check for themselves.
std::optional<std::vector<int32_t>> ParseList(std::string_view text) {
  std::vector<int32_t> out;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    // Nine digits reach at most 999999999, which fits an int32_t; a tenth could overflow `n`
    // below. The empty part catches a leading or doubled comma.
    if (part.empty() || part.size() > 9) return std::nullopt;
    int32_t n = 0;
    for (char ch : part) {
      if (ch < '0' || ch > '9') return std::nullopt;
      n = n * 10 + (ch - '0');
    }
    out.push_back(n);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    // Without this test the loop would simply end on the emptied text and "1," would pass as "1".
    if (text.empty()) return std::nullopt;  // a trailing comma
  }
  return out;
}

// Takes deep copies, so changes stay private to this object until Save. Entries that are not maps
// are skipped.
core::Result<HeldItems> HeldItems::Load(CommandContext& c) {
  auto records = c.world.Records(c.playerId, kind::Item);
  if (!records) return core::Fail(records.error());
  HeldItems items;
  for (const Value& record : records.value()) {
    if (record.IsMap()) items.records_.push_back({record.CloneDeep(), false});
  }
  return items;
}

// Sums over all records of the id, since one item may be spread over several. A negative stored
// count is taken as 0 and cannot eat into the others.
int32_t HeldItems::Count(int32_t itemId) const {
  int64_t total = 0;
  for (const Held& held : records_) {
    if (IntOf(held.record, kItemId) == itemId) total += std::max(0, IntOf(held.record, kCount));
  }
  return Clamp(total);
}

// An addition goes wholly to the first record of the id, or to a new record when there is none. A
// removal that exceeds what is held empties the records and drops the rest, so callers check Count
// first.
void HeldItems::Add(int32_t itemId, int64_t amount) {
  for (Held& held : records_) {
    if (IntOf(held.record, kItemId) != itemId) continue;
    const int64_t now = std::max(0, IntOf(held.record, kCount));
    // Taking beyond one record's pieces goes on to the next record of the same id.
    const int64_t next = std::max<int64_t>(0, now + amount);
    // Takes off what this record absorbed. Removing 5 from records of 3 and 4: the first goes to 0
    // and leaves -5 + 3 = -2, the second goes to 2 and leaves 0.
    amount -= next - now;
    held.record.AsMap().Set(kCount, Value(Clamp(next)));
    held.changed = true;
    if (amount == 0) return;
  }
  if (amount > 0) {
    records_.push_back({Table({{kItemId, Value(itemId)}, {kCount, Value(Clamp(amount))}}), true});
  }
}

core::Status HeldItems::Save(CommandContext& c) {
  std::vector<Value> sent;
  for (Held& held : records_) {
    if (!held.changed) continue;
    // A record that already has its network id is saved in place. One made by Add has none, so it
    // is added, and the returned record replaces the local one, which makes a later Save update it
    // instead of adding it again.
    if (held.record.AsMap().Contains("RPCNetID")) {
      if (auto saved = c.world.SaveRecord(c.playerId, kind::Item, held.record); !saved) return saved;
    } else {
      auto added = c.world.AddRecord(c.playerId, kind::Item, held.record);
      if (!added) return core::Fail(added.error());
      held.record = added.value();
    }
    held.changed = false;
    // The change mask goes on a copy made for the client, so it never enters the held record or a
    // later save.
    Value update = held.record.CloneDeep();
    update.AsMap().Set("PRCMask", Value(std::to_string(kChangeItemCount)));
    sent.push_back(update);
  }
  if (!sent.empty()) c.UpdateGroup(kind::Item, sent);
  return {};
}

void GiveRewards(Value& account, HeldItems& items, const std::vector<int32_t>& ids,
                 const std::vector<int32_t>& counts) {
  // Stops at the shorter list. An id that is neither the coins nor at least kFirstItemRewardId
  // gives nothing here.
  for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
    if (ids[i] == rules::kRewardCoins) {
      account.AsMap().Set(acc::money, Value(Clamp(int64_t{IntOf(account, acc::money)} + counts[i])));
    } else if (ids[i] >= rules::kFirstItemRewardId) {
      items.Add(ids[i], counts[i]);
    }
  }
}

core::Status GrantRewards(CommandContext& c, Value& account, const std::vector<int32_t>& ids,
                          const std::vector<int32_t>& counts, const std::string& changes) {
  // Works on its own fresh copy of the items. A caller holding another HeldItems with unsaved
  // changes must save it first, or this call does not see them.
  auto items = HeldItems::Load(c);
  if (!items) return core::Fail(items.error());
  GiveRewards(account, items.value(), ids, counts);
  if (auto saved = items.value().Save(c); !saved) return saved;
  return SaveAccount(c, account, changes);
}

void RewardNotice(CommandContext& c, const std::vector<int32_t>& ids, const std::vector<int32_t>& counts) {
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_ShowReward)},
                 {"result", Value(0)},
                 {"reward_items", IntList(ids)},
                 {"reward_nums", IntList(counts)}}));
}

void RegisterItemUseCommands(CommandTable& table) {
  table.Register(rules::Func::kSendUseItem, UseItem);
  table.Register(rules::Func::kSendSellItems, SellItems);
}

}  // namespace devstack
