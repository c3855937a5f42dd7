// The relic family of ProcessNetwork: the senders 5401..5407, the handlers of the 5400 family and the relic hints.
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

// Panels the relic replies reach.
namespace relicpanel {
inline constexpr std::string_view PanelRelic = "PanelRelic";
inline constexpr std::string_view PopupRelicStrengthen = "PopupRelicStrengthen";
inline constexpr std::string_view PanelPartnerMenu = "PanelPartnerMenu";
}  // namespace relicpanel

// Registers SendEquipRelic, SendUpgradeRelic, SendComposeRelic, SendRelicBattle, the handlers of 5402..5408 and
// RefreshRelicHints with its three checks, RelicFrameTier and SetRelicFrame.
void RegisterGearRelics(ProcessNetwork& pn);

}  // namespace game::protocol
