// What one command reads and changes of the player (account, generals, items): changed records are saved and
// their updates sent once, at the end, so a command that refuses after loading changes nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/CommandHelpers.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/HomeCommands.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/ItemRules.h"

namespace devstack {

// Works on deep copies of the player's account, generals and items, and writes back just the ones
// marked as changed. Load has to succeed first; after that the edits stay in this object until
// Commit saves them and then sends the updates, while AddGeneral alone stores its record at once.
// Item, coin and reward methods mark their own changes. Edits made through account() or General()
// are not noticed, so the caller must name them with AccountChanged or GeneralChanged.
class Holdings {
 public:
  explicit Holdings(CommandContext& c) : c_(c) {}

  // Meant to run once per object, since a second call would append the same generals and items
  // again. An account that is not a map fails the load, while empty lists of generals or items are
  // fine.
  core::Status Load() {
    auto account = c_.world.Record(c_.playerId, kind::Account);
    if (!account) return core::Fail(account.error());
    if (!account.value().IsMap()) return core::Fail("no account record");
    account_ = account.value().CloneDeep();
    auto partners = c_.world.Records(c_.playerId, kind::Partner);
    if (!partners) return core::Fail(partners.error());
    for (const core::Value& p : partners.value()) partners_.push_back(p.CloneDeep());
    auto items = c_.world.Records(c_.playerId, kind::Item);
    if (!items) return core::Fail(items.error());
    for (const core::Value& i : items.value()) items_.push_back(i.CloneDeep());
    return {};
  }

  core::Value& account() { return account_; }
  const std::vector<core::Value>& generals() const { return partners_; }
  // The pointer leads into the loaded list, so edits through it reach Commit once GeneralChanged
  // is called with the same id. A general added by AddGeneral is not found here.
  core::Value* General(int32_t id) {
    for (core::Value& p : partners_)
      if (p.IsMap() && IntOf(p, game::rules::general::partnerId) == id) return &p;
    return nullptr;
  }
  // Counts changes still pending in this command, for loaded items and new ones alike. A negative
  // stored count reads as 0.
  int32_t Held(int32_t itemId) const {
    for (const core::Value& i : items_)
      if (i.IsMap() && IntOf(i, "itemId") == itemId) return std::max(0, IntOf(i, "count"));
    for (const auto& [id, count] : newItems_)
      if (id == itemId) return count;
    return 0;
  }
  int32_t Coins() const { return std::max(0, IntOf(account_, game::rules::account::money)); }
  bool InLineup(int32_t id) const {
    const std::vector<int32_t> lineup = IntsOf(account_, game::rules::account::lineup);
    return std::find(lineup.begin(), lineup.end(), id) != lineup.end();
  }

  // Taking more than is held does not fail: 3 held and a delta of -5 leaves 0. Callers that must
  // refuse compare with Held first. The record stays, with count 0.
  void ChangeItem(int32_t itemId, int32_t delta) {
    for (size_t k = 0; k < items_.size(); ++k) {
      if (IntOf(items_[k], "itemId") != itemId) continue;
      SetInt(items_[k], "count", std::max<int64_t>(0, int64_t{IntOf(items_[k], "count")} + delta));
      changedItems_.insert(k);
      return;
    }
    // An item the player did not hold keeps one pending record however often this command changes it.
    for (auto& [id, count] : newItems_) {
      if (id != itemId) continue;
      // The sum is made in 64 bits so that a large gain stops at INT32_MAX instead of overflowing.
      count = static_cast<int32_t>(std::clamp<int64_t>(int64_t{count} + delta, 0, INT32_MAX));
      return;
    }
    // Taking from an item that is not held does nothing.
    if (delta > 0) newItems_.push_back({itemId, delta});
  }
  // The balance is not checked here, so the caller compares the price with Coins() beforehand.
  void SpendCoins(int32_t coins) {
    SetInt(account_, game::rules::account::money, int64_t{Coins()} - coins);
    AccountChanged(kChangeCoins);
  }
  void GainCoins(int64_t coins) {
    SetInt(account_, game::rules::account::money, int64_t{Coins()} + coins);
    AccountChanged(kChangeCoins);
  }
  // A reward id with its count: 1 the coins, 2 free diamonds, item ids from 20 on; other ids and counts below 1
  // give nothing (false).
  bool GiveReward(int32_t id, int32_t count) {
    if (count < 1) return false;
    if (id == game::rules::kRewardCoins) {
      GainCoins(count);
    } else if (id == game::rules::kRewardDiamonds) {
      SetInt(account_, game::rules::account::gmoneyFree,
             int64_t{IntOf(account_, game::rules::account::gmoneyFree)} + count);
      AccountChanged(kChangeDiamonds);
    } else if (id >= game::rules::kFirstItemRewardId) {
      ChangeItem(id, count);
    } else {
      return false;
    }
    return true;
  }
  // The account is saved and sent with the change numbers named (coins by default).
  void AccountChanged(int32_t change = kChangeCoins) { accountChanges_.insert(change); }
  void GeneralChanged(int32_t id) { changedGenerals_.insert(id); }
  // The record is stored right away, so call this after the last check that could refuse. The
  // stored form is kept for Commit to send.
  core::Status AddGeneral(core::Value record) {
    auto added = c_.world.AddRecord(c_.playerId, kind::Partner, std::move(record));
    if (!added) return core::Fail(added.error());
    sentGenerals_.push_back(added.value());
    return {};
  }

  // Saves what changed and sends the general, item and account updates.
  core::Status Commit() {
    // Generals from AddGeneral are already saved and only need sending.
    std::vector<core::Value> generals = sentGenerals_;
    for (core::Value& p : partners_) {
      if (!changedGenerals_.count(IntOf(p, game::rules::general::partnerId))) continue;
      if (auto saved = c_.world.SaveRecord(c_.playerId, kind::Partner, p); !saved) return saved;
      generals.push_back(p);
    }
    std::vector<core::Value> items;
    for (size_t k : changedItems_) {
      if (auto saved = c_.world.SaveRecord(c_.playerId, kind::Item, items_[k]); !saved) return saved;
      items.push_back(items_[k]);
    }
    for (const auto& [itemId, count] : newItems_) {
      // An item gained and then taken away again within one command, +5 and -5, never becomes a
      // record.
      if (count < 1) continue;
      auto added = c_.world.AddRecord(c_.playerId, kind::Item,
                                      Table({{"itemId", core::Value(itemId)}, {"count", core::Value(count)}}));
      if (!added) return core::Fail(added.error());
      items.push_back(added.value());
    }
    // Generals and items are sent only after all of them are saved; a failed save returns before
    // any update.
    if (!generals.empty()) c_.UpdateGroup(kind::Partner, generals);
    if (!items.empty()) c_.UpdateGroup(kind::Item, items);
    if (!accountChanges_.empty()) {
      if (auto saved = c_.world.SaveRecord(c_.playerId, kind::Account, account_); !saved) return saved;
      std::string changes;
      // The set sorts the numbers and drops repeats: 21, 4 and 21 again go out as "4,21".
      for (int32_t n : accountChanges_) changes += (changes.empty() ? "" : ",") + std::to_string(n);
      c_.UpdateRecord(kind::Account, account_, changes);
    }
    return {};
  }

 private:
  CommandContext& c_;
  core::Value account_;
  std::vector<core::Value> partners_, items_;
  // Positions in items_, which therefore must not be reordered or shortened after Load.
  std::set<size_t> changedItems_;
  // Item id and count for items without a loaded record.
  std::vector<std::pair<int32_t, int32_t>> newItems_;
  std::set<int32_t> changedGenerals_;
  std::vector<core::Value> sentGenerals_;
  std::set<int32_t> accountChanges_;
};

}  // namespace devstack
