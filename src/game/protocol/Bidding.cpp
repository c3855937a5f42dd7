// The bidding family of ProcessNetwork: the state and bid requests, and the replies that open, refresh or close
// the bidding panel by name.
#include "game/protocol/Bidding.h"

#include <string>
#include <vector>

#include "game/alliance/AllianceKeys.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/rules/AllianceWarRules.h"
#include "game/rules/CommandIds.h"
#include "net/DynNetGroup.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Value;
namespace code = rules::allywar::cmd;
namespace ak = game::alliance;
namespace wk = game::alliance::war;

namespace {

// Sends the bidding requests and turns the bidding replies into panel changes. The state number
// links the two directions: states 1 to 3 and kOpenState go out through SendCommand, and
// CB_BiddingInfo closes the waiting panel for the same states, so both tests must change together.
// An opening reply hides the Main layer and shows the bidding and main-city panels; a closing
// reply undoes that.
constexpr int32_t kOpenState = 255;

bool WaitsForReply(int32_t state) {
  return (state >= 1 && state <= 3) || state == kOpenState;
}

void CB_BiddingInfo(ProcessNetwork& pn, const Value& r) {
  const int32_t state = ProcessNetwork::IntMember(r, "State");
  // The panel receives these by position, so the order must match its SetData. They are built
  // before the state is examined, so both groups are read from the reply even when no panel is
  // shown.
  const std::vector<Value> args = {Value(net::DynNetGroup::FromReply(r, "JingBiaoGroup")),
                                   Value(net::DynNetGroup::FromReply(r, "NetGroup")),
                                   Value(ProcessNetwork::IntMember(r, "myRank")),
                                   Value(ProcessNetwork::IntMember(r, "TopGMoney")),
                                   Value(ProcessNetwork::IntMember(r, "JingBiaoState")),
                                   Value(ProcessNetwork::Int64Member(r, "nextTime")),
                                   Value(ProcessNetwork::IntMember(r, "pos"))};
  auto& host = pn.host();
  if (state == kOpenState) {
    host.CloseWaiting(true);
    // The operation is registered elsewhere, so it is called only if it exists.
    if (pn.HasOperation("CloseWeeklyEventsPanel")) pn.Call("CloseWeeklyEventsPanel");
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
    host.ShowPanel(wk::PanelJingBiao, PanelLayer::Main, PanelPosition{0, 0, -200});
    host.CallPanel(wk::PanelJingBiao, "SetData", args);
    host.ShowPanel(ak::panel::MainCityPanel, PanelLayer::Main, PanelPosition{});
    const Value key(std::string(wk::PanelJingBiao));
    host.CallPanel(ak::panel::MainCityPanel, "SetData", std::vector<Value>{key});
    return;
  }
  if (state >= 1 && state <= 3) host.CloseWaiting(true);
  // Other states only refresh: a reply that comes after the panel was closed does not reopen it.
  // State 0, for example, updates a shown panel and leaves the waiting panel alone.
  if (host.IsPanelShown(wk::PanelJingBiao)) host.CallPanel(wk::PanelJingBiao, "SetData", args);
}

void CB_BiddingClosed(ProcessNetwork& pn, const Value&) {
  auto& host = pn.host();
  // Without a shown bidding panel there is nothing to undo, and the Main layer is left as it is.
  if (!host.IsPanelShown(wk::PanelJingBiao)) return;
  host.ClosePanel(wk::PanelJingBiao, false);
  host.ClosePanel(ak::panel::MainCityPanel, false);
  ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
}

}  // namespace

void RegisterBiddingProtocol(ProcessNetwork& pn) {
  pn.RegisterOperation("SendBiddingStateRequest", [&pn](int32_t state) {
    const std::string text = pn.MakeFuncJson(code::kSendBiddingStateRequest, {{"State", Value(state)}});
    // The reply to any other state does not close the waiting panel, so such a request goes
    // without one.
    if (WaitsForReply(state))
      pn.SendCommand(text);
    else
      pn.SendWithoutWaiting(text);
  });
  pn.RegisterOperation("SendBiddingInfoRequest",
                       [&pn] { pn.SendWithoutWaiting(pn.MakeFuncJsonEmpty(code::kSendBiddingInfoRequest)); });
  pn.RegisterOperation("SendBid", [&pn](int32_t gmoney, int32_t pos) {
    pn.SendCommand(pn.MakeFuncJson(code::kSendBid, {{"gmoney", Value(gmoney)}, {"pos", Value(pos)}}));
  });
  constexpr int32_t kFamily = rules::ReplyFunc::kCB_BiddingSystem;
  pn.RegisterSubFunc(kFamily, code::kCB_BiddingInfo, "CB_BiddingInfo",
                     [&pn](const Value& r) { CB_BiddingInfo(pn, r); });
  pn.RegisterSubFunc(kFamily, code::kCB_BiddingClosed, "CB_BiddingClosed",
                     [&pn](const Value& r) { CB_BiddingClosed(pn, r); });
}

}  // namespace game::protocol
