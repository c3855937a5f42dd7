// The equipment family of ProcessNetwork (1601..1611 and their replies in the 1600 family) and the formation
// screen's line-up request (1529, answered in the 1500 family).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace game::protocol {

class ProcessNetwork;
class HomeReplyHost;

// Panels the equipment replies reach.
namespace equippanel {
inline constexpr std::string_view PanelPartnerDevelop = "PanelPartnerDevelop";
inline constexpr std::string_view PopupPowerChange = "PopupPowerChange";
inline constexpr std::string_view PopupEquipPromote = "PopupEquipPromote";
inline constexpr std::string_view PopupEquipAwaken = "PopupEquipAwaken";
inline constexpr std::string_view PanelResetConfirm = "PanelResetConfirm";
inline constexpr std::string_view PanelGetRewardsShow = "PanelGetRewardsShow";
inline constexpr std::string_view PanelFormation = "PanelFormation";
}  // namespace equippanel

// The "ids" and "nums" texts of a strengthening request: the chosen materials in ascending item id, each list
// joined by a comma; both empty without materials.
std::pair<std::string, std::string> MaterialLists(const std::map<int32_t, int32_t>& chosen);

// Registers the senders SendEquipLevelUp, SendEquipPromote, SendEquipAwaken, SendResetEquipAwaken,
// SendResetEquipment and SendFormationLineup, and the handlers of 1602..1612 (but 1610) and 1530.
void RegisterEquipProtocol(ProcessNetwork& pn, std::shared_ptr<HomeReplyHost> ui = nullptr);

}  // namespace game::protocol
