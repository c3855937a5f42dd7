// The shop family (1000) of ProcessNetwork: the shop list, purchase and refresh replies, and the senders of the
// shop list (1001), the purchase (1004) and the item exchange (1308); with the store keys and panels they share
// with the items and shops panels.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/protocol/ItemCommands.h"

namespace game::protocol {

class ProcessNetwork;

namespace shops {
// Object store: what reply 1002 leaves for the alliance-war shop rows.
inline constexpr std::string_view allyWarAreas = "allyWarAreas";
inline constexpr std::string_view allyWarShopItemIds = "allyWarShopItemIds";
inline constexpr std::string_view allyWarShopItemPrices = "allyWarShopItemPrices";
// Global int: the shop the refreshing shop panel opens on (the item sources and the awakening box set it).
inline constexpr std::string_view refreshShopId = "refreshShopId";
// Global int: the shop PanelShop opens on.
inline constexpr std::string_view shopOpenId = "shopOpenId";
// Panels the replies call by name.
inline constexpr std::string_view PanelShop = "PanelShop";
inline constexpr std::string_view PanelRefreshShop = "PanelRefreshShop";
inline constexpr std::string_view PanelBuyCount = "PanelBuyCount";
inline constexpr std::string_view PanelBuyConfirm = "PanelBuyConfirm";
inline constexpr std::string_view PanelJueXingBox = "PanelJueXingBox";
inline constexpr std::string_view PanelGetRewardsShow = items::PanelGetRewardsShow;
inline constexpr std::string_view OneItemInfoRow = "OneItemInfoRow";
inline constexpr std::string_view kListEmptyWarning = "callback shop list empty";
// After a purchase the shops redraw a little later, once the purchase's record updates have arrived.
inline constexpr float kAfterBuyDelay = 0.5f;
}  // namespace shops

// Registers the family's handlers, the experience items' reply (1514) and the operations RequestShopList,
// RequestShopBuy, SendExchangeItem and SendBuyExpItems.
void RegisterItemsShops(ProcessNetwork& pn);

}  // namespace game::protocol
