// Names the panel framework shares with templates, tables, scripts and the application core: hook and member
// names, class and template names, table columns, and the log texts that callers and tests rely on.
#pragma once

#include <string_view>

namespace ui {

// The fixed hooks a panel class may declare.
namespace Hook {
inline constexpr std::string_view kOnPanelCreate = "OnPanelCreate";
inline constexpr std::string_view kOnPanelInit = "OnPanelInit";
inline constexpr std::string_view kOnPanelShow = "OnPanelShow";
inline constexpr std::string_view kOnPanelHide = "OnPanelHide";
inline constexpr std::string_view kOnPanelRemove = "OnPanelRemove";
inline constexpr std::string_view kOnPanelClick = "OnPanelClick";
inline constexpr std::string_view kOnPanelPress = "OnPanelPress";
inline constexpr std::string_view kOnPanelDrag = "OnPanelDrag";
inline constexpr std::string_view kOnPanelTick = "OnPanelTick";
inline constexpr std::string_view kOnServerReply = "OnServerReply";
}  // namespace Hook

// The seven members every panel class carries, in their slot order.
namespace Slot {
inline constexpr std::string_view kDsb = "dsb";
inline constexpr std::string_view kGameObject = "gameObject";
inline constexpr std::string_view kSprites = "sprites";
inline constexpr std::string_view kLabels = "labels";
inline constexpr std::string_view kTexs = "texs";
inline constexpr std::string_view kGrids = "grids";
inline constexpr std::string_view kGameObjects = "gameObjects";
}  // namespace Slot

// Template fields of the behaviour.
namespace Field {
inline constexpr std::string_view kScriptFileName = "scriptFileName";
inline constexpr std::string_view kKeepInMemory = "keepInMemory";
inline constexpr std::string_view kScriptUpdateFPS = "scriptUpdateFPS";
inline constexpr std::string_view kEnableOnDrag = "enableOnDrag";
}  // namespace Field

// Messages a behaviour answers itself (by message name from buttons and the application core).
namespace Message {
inline constexpr std::string_view kMemberCallEx = "MemberCallEx";
inline constexpr std::string_view kOnClickMessage = "OnClickMessage";
inline constexpr std::string_view kSave = "Save";
inline constexpr std::string_view kMemberCallList = "MemberCallList";
inline constexpr std::string_view kMemberCallDelayed = "MemberCallDelayed";
}  // namespace Message

// Classes, templates and loader names.
namespace Name {
inline constexpr std::string_view kProcessNetwork = "ProcessNetwork";
inline constexpr std::string_view kBootPanel = "TestBgMap";
inline constexpr std::string_view kLoadScriptByName = "LoadScriptByName";
inline constexpr std::string_view kForTestScript = "ForTestScript";
inline constexpr std::string_view kCompileBootScript = "CompileBootScript";
inline constexpr std::string_view kBattleField = "BattleField";
inline constexpr std::string_view kInterfaceFolder = "Interface/";
inline constexpr std::string_view kInterfacePrefabFolder = "Interface/Prefab/";
inline constexpr std::string_view kPrefabUiFolder = "Prefab/UI/";
}  // namespace Name

// The replacement table of panel classes.
namespace Table {
inline constexpr std::string_view kSpecialPrefabAndCS = "ST_SpecialPrefabAndCS";
inline constexpr std::string_view kSrc = "src";
inline constexpr std::string_view kDst = "dst";
}  // namespace Table

// Message keys the boxes use.
namespace MsgKey {
inline constexpr std::string_view kButtonConfirm = "MSG_BUTTON_CONFIRM";
inline constexpr std::string_view kButtonCancel = "MSG_BUTTON_CANCEL";
inline constexpr std::string_view kKeyMark = "MSG_";
}  // namespace MsgKey

// Log texts.
namespace LogText {
inline constexpr std::string_view kCantLoad = "can't load";
inline constexpr std::string_view kNewInstanceNull = "NewInstance==null";
inline constexpr std::string_view kCantLoadProcessNetwork = "can't load ProcessNetwork";
inline constexpr std::string_view kNullType = "null Type:";
inline constexpr std::string_view kMemberCallEx = "MemberCallEx:";
inline constexpr std::string_view kKtNewInstanceNull = " NewInstance == null";
}  // namespace LogText

inline constexpr std::string_view kWarningSound = "TS_SE06_Warning";

}  // namespace ui
