// The bag's tab, use-route and token-hall tables.
#include "game/items/BagRules.h"

#include "game/items/ItemKeys.h"

namespace game::items {

// Three stateless lookups answer where an item belongs, what using it opens and which hall its
// source button leads to. Unlisted input falls to a default: the type itself, a None route or an
// empty view.
int32_t TabOfType(int32_t type) {
  switch (type) {
    case 0:
    case 5:
    case 6:
    case 9:
      return kMaterialTab;
    case 1:
    case 2:
      return kUseTab;
    default:
      return type;
  }
}

UseRoute UseRouteOf(int32_t useType) {
  switch (useType) {
    case 1:
    case 3:
    case 4:
    case 15:
    case 16:
      return {UseAction::UseDialog};
    case 2:
      // The values fill UseRoute in field order: action, level, progress, tipStage, menuTab. Here
      // no level is needed, progress must reach 10009, the tip names stage 10008 and the panel
      // opens on tab 1.
      return {UseAction::GeneralMenu, 0, 10009, 10008, 1};
    case 8:
      return {UseAction::UniversalShard, 0, 10005, 10004, 2};
    case 9:
      return {UseAction::Development, 25, 10011, 10010, 1};
    case 10:
      return {UseAction::Shop, 25};
    case 11:
      return {UseAction::Alliance, 20};
    case 12:
      return {UseAction::ChestDialog};
    case 13:
      return {UseAction::SelectionChest};
    default:
      return {};
  }
}

std::string_view TokenHallOf(int32_t itemId) {
  struct TokenHall {
    int32_t token;
    std::string_view hall;
  };
  static constexpr TokenHall kTokenHalls[] = {{4100, panel::PanelHeroShowcase}, {4101, panel::PanelHeroShowcase}};
  for (const TokenHall& t : kTokenHalls)
    if (t.token == itemId) return t.hall;
  return {};
}

}  // namespace game::items
