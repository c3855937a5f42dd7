// Replies of the general (4000) and charge (3000) families, the purchase replies (1902, 1903) and the main
// screen's request senders, registered into ProcessNetwork's dispatch table and operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/protocol/ProtocolHost.h"

namespace game::protocol {

class ProcessNetwork;

// What these handlers need of the panel framework beyond the protocol host: closing a panel without destroying
// it, the main layer, and panels under the main-panel and pop-up roots. The default drives the UI framework.
class HomeReplyHost {
 public:
  virtual ~HomeReplyHost() = default;
  virtual void ClosePanel(std::string_view panel);
  virtual void ShowMainLayer(bool replayTweens);
  virtual void HideMainLayer();
  virtual bool IsMainLayerActive();
  // Under goAllMainPanel (main) or goAllPopPanel (pop); false when the panel cannot be made.
  virtual bool ShowUnderMain(std::string_view panel, PanelPosition position);
  virtual bool ShowUnderPop(std::string_view panel, PanelPosition position);
};

inline constexpr float kSelectActorLogDelay = 1.0f;

// Registers the handlers and the operations SendSettingChange, RequestBuyCurrency, SendRename,
// RequestChangeHeadIcon, RequestChangeArea, RequestShopRefresh and SendBid. `ui` outlives `pn`;
// null: the default.
void RegisterHomeReplies(ProcessNetwork& pn, std::shared_ptr<HomeReplyHost> ui = nullptr);

}  // namespace game::protocol
