// The main scene's entry operations of the session's protocol object: the main screen's panels, then the hand-over.
#pragma once

#include <string_view>

namespace game::protocol {
class ProcessNetwork;
}

namespace client {

// Main-screen templates shown on entering the main scene.
namespace MainScreen {
inline constexpr std::string_view kBottomMenu = "BottomMenuPanel";
inline constexpr std::string_view kFormationEntry = "FormationEntryPanel";
inline constexpr std::string_view kMainLeft = "PanelMainLeft";
inline constexpr std::string_view kActivityBar = "ActivityBarPanel";
inline constexpr std::string_view kMainCity = "MainCityPanel";
// Layer objects made under the main scene root when the scene brings no UI manager.
inline constexpr std::string_view kCenterLayer = "MainCenterRoot";
inline constexpr std::string_view kLeftLayer = "MainLeftRoot";
inline constexpr std::string_view kRightLayer = "MainRightRoot";
// Marquee objects moved into place once the main scene is entered.
inline constexpr std::string_view kHorseLight = "HorseLightContent";
inline constexpr std::string_view kWorldHorseLight = "WorldHorseLightContentnt";
}  // namespace MainScreen

// Registers `OnEnterMainSence` and `OnEnterMainSenceFinal` on `network`.
void RegisterMainSceneOperations(game::protocol::ProcessNetwork& network);

}  // namespace client
