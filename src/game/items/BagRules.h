// The bag's rules: the tab of an item's Type and the route of its use by useType, with the gates before it.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::items {

// Bag tabs: materials, usable goods and general fragments.
inline constexpr int32_t kMaterialTab = 0, kUseTab = 2, kFragmentTab = 3;
// The tab of an ST_Item Type: 0, 5, 6 and 9 materials; 1 and 2 usable goods; any other Type its own number, so 3
// gives the fragments and 4, 7, 8 or 10 and more no tab at all.
int32_t TabOfType(int32_t type);

// What the detail's use button does for a useType.
enum class UseAction {
  None,            // 5, 6, 7, 14 and anything outside 1..16
  UseDialog,       // the item use dialog
  GeneralMenu,     // the general menu on its level page
  UniversalShard,  // the general menu on its star page, at the first general this shard stands for
  Development,     // the general development panel
  Shop,            // the box shop
  Alliance,        // the player's alliance or the alliance list
  ChestDialog,     // the item use dialog for chests and their keys
  SelectionChest,  // the selection chest's choice
};
struct UseRoute {
  UseAction action = UseAction::None;
  int32_t level = 0;     // player level needed first (0: none)
  int32_t progress = 0;  // normal stage progress needed next (0: none)
  int32_t tipStage = 0;  // the stage the progress tip names
  int32_t menuTab = 0;   // the general or development panel's tab
};
UseRoute UseRouteOf(int32_t useType);

// The hall a draw token's source button leads to (the coin and gold tokens: the recruit hall); empty for any other
// item, whose sources the item source panel lists.
std::string_view TokenHallOf(int32_t itemId);

}  // namespace game::items
