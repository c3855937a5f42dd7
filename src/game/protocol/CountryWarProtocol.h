// The country war's family 3280 on ProcessNetwork: its requests, and the replies that keep the actor records and
// open, drive and end the field.
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

namespace countrywar {
inline constexpr std::string_view PanelCountryWarField = "PanelCountryWarField";
inline constexpr std::string_view PanelCountryWarMenu = "PanelCountryWarMenu";
}  // namespace countrywar

// Registers the family's requests and replies.
void RegisterCountryWarProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol
