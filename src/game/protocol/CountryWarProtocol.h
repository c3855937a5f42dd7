// The country war's family 3280 on ProcessNetwork: its requests, and the replies that keep the actor records and
// open, drive and end the field.
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

namespace countrywar {
inline constexpr std::string_view PanelCountryWarField = "PanelCountryWarField";
inline constexpr std::string_view PanelCountryWarMenu = "PanelCountryWarMenu";
// The field's behaviour store: the two camps' base records as the field last had them (the camp rankings read them).
inline constexpr std::string_view eastBaseRecord = "eastBaseRecord", westBaseRecord = "westBaseRecord";
}  // namespace countrywar

// Registers the family's requests and replies.
void RegisterCountryWarProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol
