// Single requests other features call by name: role creation and its platform log, the server-opening event, and an
// activity request by entry and day.
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

namespace accountcmd {
inline constexpr std::string_view kCreateRoleLog = "createrole";
inline constexpr std::string_view PanelServerOpenEvent = "PanelServerOpenEvent";
inline constexpr float kServerOpenEventZ = -150;
}  // namespace accountcmd

// Registers SendCreateRole, LogCreateRole, RequestServerOpenEvent, OpenServerOpenEvent and SendActivityDayRequest.
void RegisterAccountCommands(ProcessNetwork& processNetwork);

}  // namespace game::protocol
