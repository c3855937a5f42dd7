// Shop replies 1002, 1005, 1006 and the senders 1001, 1004, 1308.
#include "game/protocol/ItemsShops.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/CommandIds.h"
#include "net/DynNetObject.h"

namespace game::protocol {

using core::Value;
namespace rules = game::rules;

namespace {

// Handles the shop list, purchase and refresh replies and sends the shop requests. Each reply
// handler closes the waiting indicator first, then passes the reply's data to the shop panels that
// are shown; the only data stored here are the alliance-war values in the global object store.
// Member yields null for a reply that is not a map, which the handlers test before use. A purchase
// also calls ShowRewardLists by name, so RegisterItemCommands must have run on the same
// ProcessNetwork before that reply arrives.
const Value* Member(const Value& reply, std::string_view name) {
  return reply.IsMap() ? reply.AsMap().Get(name) : nullptr;
}

void ShopList(ProcessNetwork& pn, const Value& reply) {
  ProtocolHost& host = pn.host();
  host.CloseWaiting(true);
  auto& global = pn.global();
  // Stored before the list is checked and before a panel is called, so the values are in place
  // when the rows are drawn, and they are updated even if the list is missing.
  for (auto [member, key] :
       {std::pair{"allyWarAreas", shops::allyWarAreas}, std::pair{"AllyWarShopItemIds", shops::allyWarShopItemIds},
        std::pair{"AllyWarShopItemPrices", shops::allyWarShopItemPrices}}) {
    const Value* value = Member(reply, member);
    // An absent member overwrites its key with an empty Value, so nothing from an earlier reply
    // lingers.
    global.SetObject(key, value ? *value : Value());
  }
  const Value* list = Member(reply, "shops");
  if (!list || !list->IsList()) {
    core::Logger::LogWarning(std::string(shops::kListEmptyWarning));
    return;
  }
  Value arg = *list;
  // PanelShop gets the list only when it is shown and PanelRefreshShop is not. With both shown, or
  // neither, the list goes to PanelRefreshShop.
  if (!host.IsPanelShown(shops::PanelShop) || host.IsPanelShown(shops::PanelRefreshShop))
    host.CallPanel(shops::PanelRefreshShop, "SetData", std::span<const Value>(&arg, 1));
  else
    host.CallPanel(shops::PanelShop, "ShowShopList", std::span<const Value>(&arg, 1));
}

void ShopBuy(ProcessNetwork& pn, const Value& reply) {
  ProtocolHost& host = pn.host();
  host.CloseWaiting(true);
  // A refused purchase ends here: no rewards popup, no redraw, and the count dialog stays open.
  if (ProcessNetwork::IntMember(reply, "result") != 0) return;
  const Value* shop = Member(reply, "shop");
  // An empty Value marks a reply without a shop map; the IsMap test below then skips the redraws,
  // while the popup and the closing of the count dialog still happen.
  const Value table = shop && shop->IsMap() ? *shop : Value();
  // The popup expects lists, so the single purchase is wrapped: itemId 501 with itemCount 3
  // becomes ids [501] and counts [3].
  Value ids = Value::MakeList(), counts = Value::MakeList();
  ids.AsList().push_back(Value(ProcessNetwork::IntMember(reply, "itemId")));
  counts.AsList().push_back(Value(ProcessNetwork::IntMember(reply, "itemCount")));
  pn.Call("ShowRewardLists", {counts, ids});  // the shared rewards pop-up takes the counts first
  if (table.IsMap()) {
    // The two shop panels are tested separately, so both are redrawn if both are shown.
    if (host.IsPanelShown(shops::PanelRefreshShop))
      host.CallPanelDelayed(shops::PanelRefreshShop, "AfterBuy", shops::kAfterBuyDelay,
                            std::span<const Value>(&table, 1));
    if (host.IsPanelShown(shops::PanelShop)) {
      host.CallPanelDelayed(shops::PanelShop, "AfterBuy", shops::kAfterBuyDelay, std::span<const Value>(&table, 1));
      // Nested on purpose in effect: the box is refreshed only while PanelShop is shown too.
      if (host.IsPanelShown(shops::PanelJueXingBox))
        host.CallPanelDelayed(shops::PanelJueXingBox, "Refresh", shops::kAfterBuyDelay, {});
    }
  }
  if (host.IsPanelShown(shops::PanelBuyCount)) host.CallPanel(shops::PanelBuyCount, "Close", {});
}

// Unlike the list reply, this one updates PanelShop alone and is dropped when that panel is not
// shown.
void ShopRefresh(ProcessNetwork& pn, const Value& reply) {
  ProtocolHost& host = pn.host();
  host.CloseWaiting(true);
  const Value* shop = Member(reply, "shop");
  if (!shop || !shop->IsMap() || ProcessNetwork::IntMember(reply, "result") != 0) return;
  if (!host.IsPanelShown(shops::PanelShop)) return;
  Value table = *shop;
  host.CallPanel(shops::PanelShop, "UpdateShop", std::span<const Value>(&table, 1));
}

}  // namespace

void RegisterItemsShops(ProcessNetwork& pn) {
  // The lambdas hold a plain pointer, so the network must stay at this address for as long as they
  // can be called.
  ProcessNetwork* self = &pn;
  constexpr int32_t kFamily = rules::ReplyFunc::kCB_ShopSystem;
  pn.RegisterSubFunc(kFamily, rules::SubFunc::kCB_ShopList, "CB_ShopList",
                     [self](const Value& r) { ShopList(*self, r); });
  pn.RegisterSubFunc(kFamily, rules::SubFunc::kCB_ShopBuy, "CB_ShopBuy", [self](const Value& r) { ShopBuy(*self, r); });
  pn.RegisterSubFunc(kFamily, rules::SubFunc::kCB_ShopRefresh, "CB_ShopRefresh",
                     [self](const Value& r) { ShopRefresh(*self, r); });
  // A relay no dispatcher routes to: reached by name only.
  pn.RegisterOperation("CB_ShopBuyRelay", [self](const Value& r) { ShopBuy(*self, r); });

  pn.RegisterOperation("RequestShopList", [self](int32_t shopId) {
    self->SendCommand(self->MakeFuncJson(rules::Func::kRequestShopList, {{"shopId", Value(shopId)}}));
  });
  // The last two arguments go out under longer names, costType as itemCostType and index as
  // itemIndex. Four of the five neighbours are easily swapped, since all parameters are int32_t
  // and the compiler cannot catch a wrong order.
  pn.RegisterOperation(
      "RequestShopBuy", [self](int32_t shopId, int32_t itemId, int32_t itemCount, int32_t costType, int32_t index) {
        self->SendCommand(self->MakeFuncJson(rules::Func::kRequestShopBuy, {{"shopId", Value(shopId)},
                                                                            {"itemId", Value(itemId)},
                                                                            {"itemCount", Value(itemCount)},
                                                                            {"itemCostType", Value(costType)},
                                                                            {"itemIndex", Value(index)}}));
      });
  pn.RegisterOperation("SendBuyExpItems", [self](int32_t itemId, int32_t itemCount) {
    self->SendCommand(
        self->MakeFuncJson(rules::Func::kBuyExpItems, {{"itemId", Value(itemId)}, {"itemCount", Value(itemCount)}}));
  });
  // The experience item purchase closes its dialog when done.
  pn.RegisterSubFunc(
      rules::ReplyFunc::kCB_PartnerSystem, rules::SubFunc::kCB_BuyExpItems, "CB_BuyExpItems", [self](const Value& r) {
        // Closed whatever the result; the dialog itself closes only on result 0, so a failed
        // purchase leaves it open.
        self->host().CloseWaiting(true);
        if (ProcessNetwork::IntMember(r, "result") == 0 && self->host().IsPanelShown(shops::OneItemInfoRow))
          self->host().CallPanel(shops::OneItemInfoRow, "Close", {});
      });
  // The selection chest's exchange waits for its reward notice, which closes the waiting indicator.
  pn.RegisterOperation("SendExchangeItem", [self](int32_t useItemId, int32_t getItemId) {
    // Shown before the command is sent, so the CloseWaiting of the reply comes after it.
    self->host().ShowWaiting(ProcessNetwork::kWaitSeconds, true);
    self->SendCommand(self->MakeFuncJson(rules::Func::kSendExchangeItem,
                                         {{"useItemId", Value(useItemId)}, {"getItemId", Value(getItemId)}}));
  });
}

}  // namespace game::protocol
