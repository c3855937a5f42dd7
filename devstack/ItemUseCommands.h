// The game server's item use (1301, answered by 1302 and a func 6 reward notice) and sale (1305, answered by
// 1306), and the held-item helpers the other item commands share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/CommandHelpers.h"
#include "devstack/GameCommands.h"

namespace devstack {

// "result" codes of 1302 (the client shows "MSG_USE_ITEM_FAILD_" + code).
inline constexpr int32_t kUseNotHeld = 1;
inline constexpr int32_t kUseBadCount = 2;
inline constexpr int32_t kUseNotUsable = 3;
inline constexpr int32_t kUseLevelTooLow = 4;
inline constexpr int32_t kUseKeysUnpaid = 5;  // a chest's missing keys cost more diamonds than held
// "result" codes of 1306 (the client shows "MSG_SELL_ITEM_FAILD_" + code).
inline constexpr int32_t kSellBadLists = 1;
inline constexpr int32_t kSellNotHeld = 2;
inline constexpr int32_t kSellNotSellable = 3;

// The account change number of the coins (kChangeCoins) and of the items a command changed.
inline constexpr int32_t kChangeItemCount = 3;

// The player's item records by item id, changed in memory and written back by Save.
class HeldItems {
 public:
  static core::Result<HeldItems> Load(CommandContext& c);
  int32_t Count(int32_t itemId) const;
  // Adds (or with a negative amount takes) pieces; the count never goes below 0 nor above the int range.
  void Add(int32_t itemId, int64_t amount);
  // Writes the changed records (new ones get their identity) and sends them in one update.
  core::Status Save(CommandContext& c);

 private:
  struct Held {
    core::Value record;
    bool changed = false;
  };
  std::vector<Held> records_;
};

// Gives reward ids with their counts: the coins (reward id 1) to the account, items to the held items. The
// account is saved by the caller.
void GiveRewards(core::Value& account, HeldItems& items, const std::vector<int32_t>& ids,
                 const std::vector<int32_t>& counts);
// Gives the rewards as GiveRewards does, then saves the held items and the account, whose update names
// `changes`. The command's other changes of the account are made before; the command's one transaction
// (RunAsOne) keeps the payout with the claim it pays for.
core::Status GrantRewards(CommandContext& c, core::Value& account, const std::vector<int32_t>& ids,
                          const std::vector<int32_t>& counts, const std::string& changes = Changes({kChangeCoins}));
// "1,2,3": positive decimal integers joined by commas, nothing else; nullopt otherwise.
std::optional<std::vector<int32_t>> ParseList(std::string_view text);
// The func 6 reward notice of the lists.
void RewardNotice(CommandContext& c, const std::vector<int32_t>& ids, const std::vector<int32_t>& counts);

void RegisterItemUseCommands(CommandTable& table);

}  // namespace devstack
