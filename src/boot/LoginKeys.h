// Names the login and loading classes share with the gateway, the preference store, Global's stores and the
// localisation table.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/rules/ContentKeys.h"

namespace boot {

// Preference store keys.
namespace LoginPref {
inline constexpr std::string_view kLastLoginServer = "ktLastLoginServer";
inline constexpr std::string_view kLastLoginServerId = "ktLastLoginServerId";
inline constexpr std::string_view kLoginServerId = "ktLoginServerId";
inline constexpr std::string_view kNoticeVersion = "NoticeVersion";
// + the SDK login name.
inline constexpr std::string_view kAccountLvAndHeadicon = "LoginedAccountLvAndHeadicon";
// + an event name: set once a unique event was reported.
inline constexpr std::string_view kEventPrefix = "Event";
}  // namespace LoginPref

// Global typed-store keys.
namespace LoginStore {
inline constexpr std::string_view kShowLoginName = "ShowLoginName";
inline constexpr std::string_view kNeedUpdate = "needUpdate";
inline constexpr std::string_view kNeedRemindDownloadSize = "needRemindDownloadSize";
inline constexpr std::string_view kNum = "Num";
inline constexpr std::string_view kNum2 = "Num2";
inline constexpr std::string_view kServerID = "ServerID";
inline constexpr std::string_view kGameNotice = "GameNotice";
inline constexpr std::string_view kServerVersion = "ServerVersion";
inline constexpr std::string_view kLatestInstaller = "LatestInstaller";
inline constexpr std::string_view kLoadingHold = "LoadingHold";
inline constexpr std::string_view kKaiFuDataInitFinish = "KaiFuDataInitFinish";
inline constexpr std::string_view kNoZhiYin = "noZhiYin";
inline constexpr std::string_view kAccount = "Account";
// Where the player sync keeps the account record (the protocol's store::AccountRecord, the owner's name).
inline constexpr std::string_view kAccountRecord = "AccountRecord";
// ... and the alliance record, whose "Name" the account log sends.
inline constexpr std::string_view kAllyRecord = "AllyRecord";
inline constexpr std::string_view kAllyName = "Name";
// Its fields the battle loading screen reads: the VIP level and the loading bits (the record's entry "1").
inline constexpr std::string_view kAccountVip = "vip";
inline constexpr std::string_view kAccountLoadingBits = "1";
// The number of the battle loading background shown last.
inline constexpr std::string_view kLastLoadingBg = "lastLoadingBg";
inline constexpr std::string_view kAlly = "Ally";
}  // namespace LoginStore

// What the login screen loads and plays at its opening.
namespace LoginScreenContent {
inline constexpr std::string_view kImageTable = game::rules::kImageTable;
inline constexpr std::string_view kImageTableKey = "orgName";
inline constexpr std::string_view kStartSound = "St_kaiju";
inline constexpr std::string_view kStoragePermission = "android.permission.READ_EXTERNAL_STORAGE";
inline constexpr std::string_view kSplashPicture = "Splash/loading_logo2.jpg";
// The notice object the host asks to show again.
inline constexpr std::string_view kNoticeObject = "noticeGo";
}  // namespace LoginScreenContent

// The loading screen's background pictures on the image server (named with the content packer and the stack).
namespace LoadingImage = game::rules::LoadingImage;

// The loading overlay: its built-in template and its background pictures "LoginBg" 0..4 of the image group "Login".
namespace OverlayImage {
inline constexpr std::string_view kTemplate = "Prefab/UI/PanelKTLoading";
using game::rules::OverlayImage::kBackgroundCount;
using game::rules::OverlayImage::kBackgroundStem;
using game::rules::OverlayImage::kFolder;
}  // namespace OverlayImage

// Elements of the gateway's server-info and server-state replies.
namespace GatewayXml {
inline constexpr std::string_view kMaintain = "Maintain";
inline constexpr std::string_view kNoticeVersion = "NoticeVersion";
inline constexpr std::string_view kNotice = "Notice";
inline constexpr std::string_view kHorseLight = "HorseLight";
inline constexpr std::string_view kVersion = "Version";
inline constexpr std::string_view kShowLoginName = "ShowLoginName";
inline constexpr std::string_view kNeedUpdate = "needUpdate";
inline constexpr std::string_view kNeedRemindDownloadSize = "needRemindDownloadSize";
inline constexpr std::string_view kNum = "Num";
inline constexpr std::string_view kNum2 = "Num2";
inline constexpr std::string_view kLatestInstaller = "LatestInstaller";
inline constexpr std::string_view kImagePath = "ImagePath";
inline constexpr std::string_view kServer = "Server";
inline constexpr std::string_view kServerIp = "Server_IP";
inline constexpr std::string_view kServerPort = "Server_Port";
inline constexpr std::string_view kServerName = "Server_Name";
inline constexpr std::string_view kServerState = "Server_State";
inline constexpr std::string_view kServerId = "Server_Id";
// The server-state reply of a server that takes no logins.
inline constexpr std::string_view kFailedReply = "faild";
}  // namespace GatewayXml

// Message keys of the localisation table.
namespace LoginMsg {
inline constexpr std::string_view kConnectFail = "MSG_CONNECT_FAIL";
inline constexpr std::string_view kServerMaintenance = "MSG_SERVER_MAINTENANCE";
inline constexpr std::string_view kServerArea = "MSG_LOGIN_SERVER_AREA";
inline constexpr std::string_view kServerState = "MSG_LOGIN_SERVER_STATE";
inline constexpr std::string_view kTips = "MSG_TIPS";
inline constexpr std::string_view kUpdateContent = "MSG_LOGIN_UPDATE_CONFRIM_CONTENT";
inline constexpr std::string_view kUpdateOk = "MSG_LOGIN_UPDATE_CONFRIM_OK";
inline constexpr std::string_view kUpdateCancel = "MSG_LOGIN_UPDATE_CONFRIM_CANCEL";
inline constexpr std::string_view kLoginFaild = "MSG_LOGIN_FAILD";
inline constexpr std::string_view kCharLoginKick = "MSG_CHAR_LOGIN_KICK";
inline constexpr std::string_view kCharLoginFail = "MSG_CHAR_LOGIN_FAIL";
inline constexpr std::string_view kAccountBanned = "MSG_LOGIN_ACCOUNT_BANNED";
inline constexpr std::string_view kReloginKick = "MSG_RELOGIN_KICK";
inline constexpr std::string_view kBack2Login = "MSG_BACK2LOGIN";
inline constexpr std::string_view kPaySuccess = "MSG_PAY_SUCCESS";
inline constexpr std::string_view kPayCancel = "MSG_PAY_CANCEL";
inline constexpr std::string_view kPayFaild = "MSG_PAY_FAILD";
inline constexpr std::string_view kNoAlliance = "MSG_CHAT_GONGHUI_WU";
inline constexpr std::string_view kLoadingDownloading = "MSG_LOADING_TIPS_DOWNLOADING";
inline constexpr std::string_view kLoadingLoading = "MSG_LOADING_TIPS_LOADING";
inline constexpr std::string_view kLoadingTipPrefix = "MSG_LOADING_TIPS";  // + 0..18
inline constexpr std::string_view kAccountTips = "MSG_ACCOUNT_TIPS";
inline constexpr std::string_view kPasswordTips = "MSG_PASSWORD_TIPS";
inline constexpr std::string_view kGuestNoPassword = "MSG_GUEST_NO_PASSWORD";
inline constexpr std::string_view kGuest = "MSG_GUEST";
inline constexpr std::string_view kAccountEmpty = "MSG_USER_LOGIN_ACCOUNT_EMPTY";
inline constexpr std::string_view kPasswordAccountAuto = "MSG_USER_LOGIN_PASSWORD_ACCOUNT_AUTO";
inline constexpr std::string_view kAccountLength = "MSG_USER_LOGIN_ACCOUNT_LENGTH";
inline constexpr std::string_view kPasswordLength = "MSG_USER_LOGIN_PASSWORD_LENGTH";
inline constexpr std::string_view kPasswordNotMatch = "MSG_USER_REGISTER_PASSWORD_NOT_MATCH";
}  // namespace LoginMsg

}  // namespace boot
