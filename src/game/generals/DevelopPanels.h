// The development panel, the roster, the formation screen, the showcases, leader growth and the underground
// arena: their template keys and registration.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game::generals {

namespace key {
inline constexpr std::string_view PanelPartnerDevelop = "PanelPartnerDevelop";
inline constexpr std::string_view OnePartnerEquip = "OnePartnerEquip";
inline constexpr std::string_view OneDevelopPartnerRow = "OneDevelopPartnerRow";
inline constexpr std::string_view OneEquipLevelUpEffect = "OneEquipLevelUpEffect";
inline constexpr std::string_view OneEquipChoice = "OneEquipChoice";  // the equipment feature's material cell
inline constexpr std::string_view PanelPartnerList = "PanelPartnerList";
inline constexpr std::string_view OneMainPartner = "OneMainPartner";
inline constexpr std::string_view PanelGeneralObtained = "PanelGeneralObtained";
inline constexpr std::string_view PanelFormation = "PanelFormation";
inline constexpr std::string_view PanelLeaderGrowth = "PanelLeaderGrowth";
inline constexpr std::string_view PanelUndergroundArena = "PanelUndergroundArena";
inline constexpr std::string_view OneFormationSlot = "OneFormationSlot";
inline constexpr std::string_view OneFormatPartner = "OneFormatPartner";
inline constexpr std::string_view OneHintArrows = "OneHintArrows";
inline constexpr std::string_view OnePartnerGetNewWeapon = "OnePartnerGetNewWeapon";
inline constexpr std::string_view PanelNewHeroShow = "PanelNewHeroShow";
inline constexpr std::string_view PanelPartnerRelations = "PanelPartnerRelations";
inline constexpr std::string_view OneRelationDetail = "OneRelationDetail";
}  // namespace key

// Registers the development panel and its rows.
void RegisterDevelopPanel();
// Registers the roster.
void RegisterPartnerList();
// Registers the formation screen and its rows.
void RegisterFormation();
// Registers leader growth and the growth result.
void RegisterLeaderGrowth();
// Registers the underground arena and its floor row.
void RegisterUndergroundArena();
// Registers the showcases.
void RegisterShowcases();
// Registers the promotion's new-weapon show.
void RegisterWeaponShowcase();
// Registers the draw's showcase.
void RegisterNewHeroShow();
// Registers the relations view and its rows.
void RegisterRelations();
// The showcases' model file of a general at a grade (255: its own) and variant (1..3 the looks a to c).
std::string ShowcaseModelName(int32_t id, int32_t grade, int32_t variant);
// Every panel of this header.
void RegisterDevelopPanels();

}  // namespace game::generals
