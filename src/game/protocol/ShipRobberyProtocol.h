// The ship voyage's family 5130 and the robbery's family 5120 on ProcessNetwork: their requests, the replies that
// open and redraw their panels, and the store entries they keep.
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

namespace ship {
inline constexpr std::string_view PanelShipVoyage = "PanelShipVoyage";
inline constexpr std::string_view PopupShipReward = "PopupShipReward";
inline constexpr float kRewardTakenDelay = 0.5f, kRefreshSlotsDelay = 0.5f;
}  // namespace ship

namespace robbery {
inline constexpr std::string_view PanelRobbery = "PanelRobbery";
inline constexpr std::string_view PanelLogList = "PanelLogList";
// Global int store.
inline constexpr std::string_view robberyTargetItem = "robberyTargetItem";
inline constexpr std::string_view robbedCount = "robbedCount";
inline constexpr std::string_view robbedMoney = "robbedMoney";
inline constexpr std::string_view robberyCountsOnly = "robberyCountsOnly";
// The members the targets reply adds to each target record.
inline constexpr std::string_view sortKey = "sortKey";
inline constexpr std::string_view listIndex = "listIndex";
}  // namespace robbery

// Registers both families' requests and replies.
void RegisterShipRobberyProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol
