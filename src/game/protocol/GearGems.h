// The five-element gem family of ProcessNetwork: the senders 5301..5320 and the handlers of the 5300 family.
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

// Panels the gem replies reach.
namespace gempanel {
inline constexpr std::string_view PanelHeroGems = "PanelHeroGems";
inline constexpr std::string_view PanelGemRefine = "PanelGemRefine";
inline constexpr std::string_view PanelGemCompose = "PanelGemCompose";
inline constexpr std::string_view PanelGemDecompose = "PanelGemDecompose";
inline constexpr std::string_view PanelYongDuoQiBao = "PanelYongDuoQiBao";
// The treasure seize's main panel, under its owner's name.
inline constexpr std::string_view PanelStoneBattle = "PanelStoneBattle";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
}  // namespace gempanel

// Registers SendInlayGem, SendRefineGem, SendApplyRefine, SendComposeGems, SendDecomposeGems and the stone chapter
// senders, and the handlers of 5302..5321.
void RegisterGearGems(ProcessNetwork& pn);

}  // namespace game::protocol
