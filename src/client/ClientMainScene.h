// The main scene: its root with the UI manager's layers, and the entry operations of the session's protocol object
// (the main screen's panels, then the hand-over).
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}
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
// Shown once on entering and closed again at once (kept for their first real use); their templates come with the
// chat feature's content. The battle engine and scene are pre-made by their owners' template names.
inline constexpr std::string_view kChat = "PanelChat";
inline constexpr std::string_view kChatStrip = "PanelMainChatBar";
inline constexpr std::string_view kChatParent = "ChatParent";
inline constexpr std::string_view kChatMiniParent = "ChatMiniParent";
// The UI manager's layer objects under the main scene root, by the manager's field they fill.
inline constexpr std::string_view kMainLayer = "PanelMain";           // goPanelMain: the main city screen
inline constexpr std::string_view kCenterLayer = "MainCenterRoot";    // goPanelMainCenter, in the main layer
inline constexpr std::string_view kLeftLayer = "MainLeftRoot";        // goPanelMainLeft, in the main layer
inline constexpr std::string_view kRightLayer = "MainRightRoot";      // goPanelMainRight, in the main layer
inline constexpr std::string_view kBattleLayer = "PanelBattle";       // goPanelBattle
inline constexpr std::string_view kFullScreenLayer = "AllMainPanel";  // goAllMainPanel
inline constexpr std::string_view kPopLayer = "AllPopPanel";          // goAllPopPanel
inline constexpr std::string_view kTutorialLayer = "PanelTutorial";   // goPanelTutorial
inline constexpr std::string_view kMapTexture = "TexMap";
inline constexpr std::string_view kMusicControl = "MusicControl";  // texMap, hidden until the map shows
}  // namespace MainScreen

// Makes the main scene's root (a UI root named app::SceneName::kMainMenuRoot) with the UI manager and its layers,
// the manager being the current one at once; the existing root when there is one.
engine::GameObject* BuildMainSceneRoot();

// Registers `OnEnterMainSence` on `network`; the home layer registers `OnEnterMainSenceFinal`.
void RegisterMainSceneOperations(game::protocol::ProcessNetwork& network);
// Every operation the client's session object answers by name: the features' and the main scene's.
void RegisterSessionOperations(game::protocol::ProcessNetwork& network);

}  // namespace client
