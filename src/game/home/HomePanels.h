// The main screen's native panel classes, registered by class name, and the seams they reach the session through.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "engine/Math.h"
#include "game/protocol/StoredAccount.h"
#include "game/protocol/TextFormat.h"
#include "ui/QoUIManager.h"

namespace engine {
class GameObject;
}
namespace net {
class DynNetObject;
}

namespace game::home {

// How the panels reach ProcessNetwork and the framework; the defaults use the ProcessNetwork panel and QoMain.
struct HomeServices {
  std::function<void(std::string_view op, std::vector<core::Value> args)> callNetwork;
  std::function<void(std::string_view text)> tips;
  // A ProcessNetwork operation whose result is read; null without the session.
  std::function<core::Value(std::string_view op, std::vector<core::Value> args)> askNetwork;
  static HomeServices& Instance();
};

using protocol::FormatMsg;

inline constexpr std::string_view kPanelChargeShop = "PanelChargeShop";
inline constexpr std::string_view kPanelFirstCharge = "PanelFirstCharge";
inline constexpr std::string_view kPanelFirstChargeTiers = "PanelFirstChargeTiers";

// The roots panels are shown under.
using ui::MainLayer;
using ui::PopLayer;

using protocol::StoredAccount;

// A flag of the ProcessNetwork behaviour's bool store (false when unset or without the hub).
bool NetworkFlag(std::string_view key);

// The VIP panel: the charge shop opened at its VIP view on the player's VIP level, the main screen told it is
// current.
void OpenVipView(engine::Vector3 at);

// The stored mails still to open: unread, or with an attachment not claimed.
int32_t PendingMailCount();

void RegisterHomePanels();

}  // namespace game::home
