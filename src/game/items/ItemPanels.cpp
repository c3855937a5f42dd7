// Registers every panel, dialog and cell class of the items and shops features.
#include "game/items/ItemPanels.h"

#include "game/items/ItemCells.h"

namespace game::items {

// Runs each feature's registration function in a fixed order, once per process, through the single
// entry point at the end.
void RegisterRewardTip();
void RegisterRewardPopups();
void RegisterBuyDialogs();
void RegisterShopPanels();
void RegisterItemDialogs();
void RegisterItemSources();
void RegisterBagPanels();
void RegisterChargeShop();
void RegisterUniversalShards();
void RegisterFirstCharge();
void RegisterWelfareCards();
void RegisterTreasureCatalog();

void RegisterItemPanels() {
  static bool done = false;
  if (done) return;
  // The flag is set before the calls below, so a repeated or nested call returns at once and no
  // class name is registered twice.
  done = true;
  RegisterPanelItemShow();
  RegisterItemCellFamily();
  RegisterRewardTip();
  RegisterRewardPopups();
  RegisterBuyDialogs();
  RegisterShopPanels();
  RegisterItemDialogs();
  RegisterItemSources();
  RegisterBagPanels();
  RegisterChargeShop();
  RegisterUniversalShards();
  RegisterFirstCharge();
  RegisterWelfareCards();
  RegisterTreasureCatalog();
}

}  // namespace game::items
