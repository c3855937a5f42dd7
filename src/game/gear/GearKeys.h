// The gear panels' template keys, message keys and store entries, and their registration.
#pragma once

#include <string_view>

#include "game/protocol/EquipProtocol.h"
#include "game/protocol/GearGems.h"
#include "game/protocol/GeneralProtocol.h"

namespace game::gear {

namespace key {
inline constexpr std::string_view PanelHeroGems = protocol::gempanel::PanelHeroGems;
inline constexpr std::string_view PanelGemRefine = protocol::gempanel::PanelGemRefine;
inline constexpr std::string_view PanelGemCompose = protocol::gempanel::PanelGemCompose;
inline constexpr std::string_view PanelGemDecompose = protocol::gempanel::PanelGemDecompose;
inline constexpr std::string_view PanelGemRules = "PanelGemRules";
inline constexpr std::string_view OneGemSlot = "OneGemSlot";
inline constexpr std::string_view OneGemRow = "OneGemRow";
inline constexpr std::string_view OneGemKindCell = "OneGemKindCell";
inline constexpr std::string_view OneGemTip = "OneGemTip";
// The general cell of the development panels (the class OnePartnerCell on this template).
inline constexpr std::string_view OnePartnerCell = "OnePartnerRow";
inline constexpr std::string_view PanelItemShow = "PanelItemShow";
inline constexpr std::string_view PanelTopBar = "PanelTopBar";
inline constexpr std::string_view PopupEquipPromote = protocol::equippanel::PopupEquipPromote;
inline constexpr std::string_view PopupEquipAwaken = protocol::equippanel::PopupEquipAwaken;
inline constexpr std::string_view OneEquipAttribRow = "OneEquipAttribRow";
}  // namespace key

// Store entries: the general the general panels show (Global int store).
namespace store {
inline constexpr std::string_view selectedPartnerId = protocol::generalstore::selectedGeneralId;
}  // namespace store

// Image folders and files.
namespace image {
inline constexpr std::string_view folder = "WuXingBaoShi";
inline constexpr std::string_view items = "Item";
inline constexpr std::string_view background = "WuXingBaoShiBg.jpg";
inline constexpr std::string_view midStar = "texMidStar.png";
inline constexpr std::string_view midStarShadow = "texMidStarShadow.png";
inline constexpr std::string_view fenJieStar = "texFenJieMidStar.png";
inline constexpr std::string_view rulesBackground = "WuXingBaoShiRuleBg.jpg";
inline constexpr std::string_view rulesMesh = "WuXingBaoShiRuleMesh1.png";
}  // namespace image

// Slot frames.
namespace frame {
inline constexpr std::string_view normal = "oneGemBg1";
inline constexpr std::string_view selected = "oneGemBg2";
inline constexpr std::string_view composing = "oneGemBg3";
inline constexpr std::string_view highQuality = "kuang6";
}  // namespace frame

// Message keys.
namespace msg {
// The attribute captions of metal, wood, water, fire and earth.
inline constexpr std::string_view elementAttribute[] = {
    "MSG_STONE_ATT_METAL", "MSG_STONE_ATT_WOOD", "MSG_STONE_ATT_WATER", "MSG_STONE_ATT_FIRE", "MSG_STONE_ATT_EARTH"};
// The element names (the bag's tabs).
inline constexpr std::string_view elementName[] = {"MSG_STONE_TAB_METAL", "MSG_STONE_TAB_WOOD", "MSG_STONE_TAB_WATER",
                                                   "MSG_STONE_TAB_FIRE", "MSG_STONE_TAB_EARTH"};
inline constexpr std::string_view composeNeedsFour = "MSG_STONE_COMPOSE_NEED_FOUR";
inline constexpr std::string_view decomposeKind = "MSG_STONE_DECOMPOSE_KIND";
inline constexpr std::string_view decomposeYield = "MSG_STONE_DECOMPOSE_YIELD";
// The refine question ({0} the dust it costs) and the two warnings of a high amount replaced or lost.
inline constexpr std::string_view refineAsk = "MSG_STONE_REFINE_ASK";
inline constexpr std::string_view refineReplaceHigh = "MSG_STONE_REFINE_REPLACE_HIGH";
inline constexpr std::string_view refineLoseHigh = "MSG_STONE_REFINE_LOSE_HIGH";
}  // namespace msg

// Registers the gem panels, their cells and the equipment result pop-ups.
void RegisterGearPanels();

}  // namespace game::gear
