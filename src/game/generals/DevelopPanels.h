// The development panel, the roster, the formation screen, the showcases, leader growth and the underground
// arena: their template keys and registration.
#pragma once

#include <string_view>

namespace game::generals {

namespace key {
inline constexpr std::string_view PanelPartnerDevelop = "PanelPartnerDevelop";
inline constexpr std::string_view OnePartnerEquip = "OnePartnerEquip";
inline constexpr std::string_view OneDevelopPartnerRow = "OneDevelopPartnerRow";
inline constexpr std::string_view OneEquipLevelUpEffect = "OneEquipLevelUpEffect";
}  // namespace key

// Registers the development panel and its rows.
void RegisterDevelopPanel();
// Every panel of this header.
void RegisterDevelopPanels();

}  // namespace game::generals
