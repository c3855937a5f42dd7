// Names the application core shares with stored files, servers, tables and other subsystems: preference keys,
// store keys, message keys, table names, template paths, scene object names and routine names.
#pragma once

#include <string_view>

#include "game/rules/ContentKeys.h"

namespace app {

// Preference store keys.
namespace PrefKey {
inline constexpr std::string_view kLastLoginServer = "ktLastLoginServer";
inline constexpr std::string_view kLastLoginServerId = "ktLastLoginServerId";
inline constexpr std::string_view kSoundMute = "ktpSE";
inline constexpr std::string_view kMusicMute = "ktpBGM";
inline constexpr std::string_view kSelectedLanguage = "selectedLanguage";
inline constexpr std::string_view kLastInstallApk = "lastInstallApk";
}  // namespace PrefKey

// Keys of the Global typed stores that this layer reads or writes.
namespace StoreKey {
inline constexpr std::string_view kForceBack2Login = "ForceBack2Login";
}  // namespace StoreKey

// Message keys of the localisation table.
namespace MsgKey {
inline constexpr std::string_view kOfflineForceBack2Login = "MSG_OFFLINE_FORCE_BACK2LOGIN";
inline constexpr std::string_view kOfflineButtonBack2Login = "MSG_OFFLINE_BUTTON_BACK2LOGIN";
inline constexpr std::string_view kOfflineMsg = "MSG_OFFLINE_MSG";
inline constexpr std::string_view kOfflineButtonReconnect = "MSG_OFFLINE_BUTTON_RECONNECT";
inline constexpr std::string_view kWarningLeaveGame = "MSG_WARNING_LEAVE_GAME";
inline constexpr std::string_view kButtonConfirm = "MSG_BUTTON_CONFIRM";
inline constexpr std::string_view kButtonCancel = "MSG_BUTTON_CANCEL";
inline constexpr std::string_view kDay = "MSG_DAY";
inline constexpr std::string_view kCnNumPrefix = "MSG_CN_NUM";  // + digit 1..9
inline constexpr std::string_view kCnNum10 = "MSG_CN_NUM10";
inline constexpr std::string_view kCnNum100 = "MSG_CN_NUM100";
inline constexpr std::string_view kCnNum1000 = "MSG_CN_NUM1000";
inline constexpr std::string_view kCnNum10000 = "MSG_CN_NUM10000";
inline constexpr std::string_view kCnNum100000000 = "MSG_CN_NUM100000000";
inline constexpr std::string_view kCnNumMinus = "MSG_CN_NUM -";
// What marks a text as a message key in boxes and tips.
inline constexpr std::string_view kKeyMark = "MSG_";
}  // namespace MsgKey

// Static tables and their key columns.
namespace Table {
inline constexpr std::string_view kLocalization = game::rules::kLocalizationTable;
inline constexpr std::string_view kLocalizationKey = "MSG_KEY";
inline constexpr std::string_view kLocalizationContent = "MSG_CONTENT";
inline constexpr std::string_view kValueConst = "ST_ValueConst";
inline constexpr std::string_view kValueConstKey = "name";
inline constexpr std::string_view kValueConstValue = "value";
}  // namespace Table

// The text asset of the script package that carries the key maps.
inline constexpr std::string_view kNameMapAsset = "NameMapAsset";

// Built-in templates and other built-in resources.
namespace Builtin {
inline constexpr std::string_view kMessageBox = "Prefab/UI/MessageBox";
inline constexpr std::string_view kMessageBox2 = "Prefab/UI/MessageBox2";
inline constexpr std::string_view kPanelWait = "Static/Prefab/PanelWait";
inline constexpr std::string_view kOneTipsBox = "Prefab/UI/OneTipsBox";
inline constexpr std::string_view kOneTipsTop = "Prefab/UI/OneTipsTop";
inline constexpr std::string_view kBootPicture = game::rules::kBootPictureAsset;
inline constexpr std::string_view kBootPanel = "TestBgMap";
inline constexpr std::string_view kProcessNetwork = "ProcessNetwork";
inline constexpr std::string_view kLoginScene = "Login";
inline constexpr std::string_view kWarningSound = "TS_SE06_Warning";
}  // namespace Builtin

// Component class names reached by name (they live in the panel framework).
namespace ClassName {
inline constexpr std::string_view kMessageBox = "MessageBox";
inline constexpr std::string_view kMessageBox2 = "MessageBox2";
inline constexpr std::string_view kQoPanelWait = "QoPanelWait";
inline constexpr std::string_view kOneTipsBox = "OneTipsBox";
inline constexpr std::string_view kOneTipsTop = "OneTipsTop";
}  // namespace ClassName

// Members called by name.
namespace Member {
inline constexpr std::string_view kSetupMessageBox = "SetupMessageBox";
inline constexpr std::string_view kSetStrOnCancel = "SetStrOnCancel";
inline constexpr std::string_view kNewInstance = "NewInstance";
inline constexpr std::string_view kCheckForceBack2Login = "CheckForceBack2Login";
inline constexpr std::string_view kSetSpeedUp = "SetSpeedUp";
inline constexpr std::string_view kCheckReSendPVP_Request = "CheckReSendPVP_Request";
inline constexpr std::string_view kCB_SendChat = "CB_SendChat";
inline constexpr std::string_view kGetServerInfo = "GetServerInfo";
// The login screen's end of its first screen, which the first-script panel calls when its first screen is done.
inline constexpr std::string_view kOnPanelFirstDone = "OnPanelFirstDone";
}  // namespace Member

// Scene objects found by name.
namespace SceneName {
inline constexpr std::string_view kBattleField = "BattleField";
inline constexpr std::string_view kLoginUIRoot = "LoginUIRoot";
inline constexpr std::string_view kMainMenuRoot = "MainMenuRoot";
}  // namespace SceneName

// Routines started and stopped by name.
namespace RoutineName {
inline constexpr std::string_view kCorCheckHeartbeatTimeout = "CorCheckHeartbeatTimeout";
inline constexpr std::string_view kReconnectWait = "ReconnectWait";
inline constexpr std::string_view kCorDelayedWarning = "CorDelayedWarning";
inline constexpr std::string_view kCorPopupCloseDelay = "CorPopupCloseDelay";
inline constexpr std::string_view kLoadFirstScript = "LoadFirstScript";
inline constexpr std::string_view kCorUnloadAssets = "CorUnloadAssets";
inline constexpr std::string_view kCorDownloadApkAndInstall = "CorDownloadApkAndInstall";
inline constexpr std::string_view kCorSetObject = "CorSetObject";
}  // namespace RoutineName

}  // namespace app
