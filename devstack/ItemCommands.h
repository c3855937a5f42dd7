// The game server's side of the shops and items: the shop list (1001), manual refresh (1003), purchase (1004), the
// selection chest's exchange (1308), experience items for diamonds (1513) and universal shards into a general's
// fragments (1515). Prices, counts and affordability come
// from the stack's own tables, never from the command; a refusal leaves the world as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// "result" of the shop and item replies: 0 done, else why it was refused.
namespace itemResult {
inline constexpr int32_t kDone = 0;
inline constexpr int32_t kNoSuchShop = 1;
inline constexpr int32_t kRefreshLimit = 2;
inline constexpr int32_t kNotEnoughDiamonds = 3;
inline constexpr int32_t kBadSlot = 4;       // slot index, item or cost type not those of the slot
inline constexpr int32_t kBadCount = 5;      // count outside 1..stock, or past the item's stack limit
inline constexpr int32_t kCannotPay = 6;     // price x count beyond the slot currency's balance
inline constexpr int32_t kNotHeld = 7;       // the item used is not held
inline constexpr int32_t kNotAChoice = 8;    // the chosen item is not among the chest's
inline constexpr int32_t kNotForSale = 9;    // not an experience item
inline constexpr int32_t kNotAGeneral = 10;  // universal shards turned into the fragments of no general
}  // namespace itemResult

// The record kind that keeps a player's shops (not part of the client's sync).
inline constexpr std::string_view kShopKind = "Shop";
// Slots a shop shows of its catalogue, and the automatic restock period.
inline constexpr int32_t kShopSlots = 9;
inline constexpr int64_t kShopRestockSeconds = 3 * 3600;

// One good of a shop's catalogue.
struct ShopGood {
  int32_t itemCode;  // prefix x 100000 + item id, or the item id
  int32_t stock;
  int32_t costType;
  int32_t price;
};
// The catalogue of a shop the stack runs; empty for others.
const std::vector<ShopGood>& ShopCatalogue(int32_t shopId);
// The shops a player sees in the list.
std::vector<int32_t> VisibleShops();

// `now` is the game server's clock (Unix seconds).
void RegisterItemCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                          std::function<int64_t()> now);

}  // namespace devstack
