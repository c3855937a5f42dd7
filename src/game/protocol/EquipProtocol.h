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
inline constexpr std::string_view PanelEquipMaterialSelect = "PanelEquipMaterialSelect";
inline constexpr std::string_view PanelItemSource = "PanelItemSource";
}  // namespace equippanel

// Store entries of the equipment views.
namespace equipstore {
// Global object: the experience materials chosen for the next strengthening of slot 4 or 5 (a sorted map item id
// -> units), written by the development panel, which owns the choice and names it.
inline constexpr std::string_view chosenEquipMaterials = "selectedMaterials";
// The development panel's own int store: the slot it shows (0..5) and its tab (0 strengthen, 1 awaken).
inline constexpr std::string_view selectedSlot = "selectedSlot";
inline constexpr std::string_view equipTab = "equipTab";
// Global int: how many of the item the item-source panel was opened for.
inline constexpr std::string_view itemSourceWantCount = "itemSourceWantCount";
}  // namespace equipstore

// The "ids" and "nums" texts of a strengthening request: the chosen materials in ascending item id, each list
// joined by a comma; both empty without materials.
std::pair<std::string, std::string> MaterialLists(const std::map<int32_t, int32_t>& chosen);

// Registers the senders SendEquipLevelUp, SendEquipPromote, SendEquipAwaken, SendResetEquipAwaken,
// SendResetEquipment and SendFormationLineup, and the handlers of 1602..1612 (but 1610) and 1530.
void RegisterEquipProtocol(ProcessNetwork& pn, std::shared_ptr<HomeReplyHost> ui = nullptr);

}  // namespace game::protocol
