// The phone host's plug-in as the client sees it: methods called by name, answers sent back as named messages.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace engine::sdk {

// Plug-in methods, by the names the host application knows.
namespace method {
inline constexpr std::string_view kInit = "Init";
inline constexpr std::string_view kLoginReady = "LoginReady";
inline constexpr std::string_view kLogin = "Login";
inline constexpr std::string_view kLogout = "Logout";
inline constexpr std::string_view kSwitch = "Switch";
inline constexpr std::string_view kOnInitGame = "OnInitGame";
inline constexpr std::string_view kGetQuitGame = "getQuitGame";
inline constexpr std::string_view kQuitGame = "QuitGame";
inline constexpr std::string_view kGetPackageName = "_GetPackageName";
inline constexpr std::string_view kGetVersionName = "_GetVersionName";
inline constexpr std::string_view kGetChannelInfo = "getChannelInfo";
inline constexpr std::string_view kGetLanguage = "getLanguage";
inline constexpr std::string_view kPay = "Pay";
inline constexpr std::string_view kLogAccount = "LogAccount";
inline constexpr std::string_view kLogEvent = "LogEvent";
inline constexpr std::string_view kShare = "Share";
inline constexpr std::string_view kSavePhoto = "SavePhoto";
inline constexpr std::string_view kInvite = "Invite";
inline constexpr std::string_view kCopyTextToClipboard = "CopyTextToClipboard";
inline constexpr std::string_view kGetTextFromClipboard = "GetTextFromClipboard";
inline constexpr std::string_view kHideNavigation = "HideNavigation";
inline constexpr std::string_view kIsLiuHai = "IsLiuHai";
inline constexpr std::string_view kPushTopic = "PushTopic";
inline constexpr std::string_view kPushDeviceToken = "PushDeviceToken";
}  // namespace method

// Messages from the host to the bridge object, by member name.
namespace callback {
inline constexpr std::string_view kOnInitOK = "OnInitOK";
inline constexpr std::string_view kOnInitResult = "OnInitResult";
inline constexpr std::string_view kOnLoginResult = "OnLoginResult";
inline constexpr std::string_view kOnPayResult = "OnPayResult";
inline constexpr std::string_view kOnNotifyPaySuccess = "OnNotifyPaySuccess";
inline constexpr std::string_view kOnShowTips = "OnShowTips";
inline constexpr std::string_view kOnGetLocalPrices = "OnGetLocalPrices";
inline constexpr std::string_view kOnShareSuccess = "OnShareSuccess";
inline constexpr std::string_view kBack2Login = "Back2Login";
inline constexpr std::string_view kOnQuitGame = "OnQuitGame";
inline constexpr std::string_view kProcessQuitGameInClient = "ProcessQuitGameInClient";
inline constexpr std::string_view kShowNotice = "ShowNotice";
inline constexpr std::string_view kOnShowWaiting = "OnShowWaiting";
inline constexpr std::string_view kOnCloseWaiting = "OnCloseWaiting";
}  // namespace callback

// Answers of "Pay" and of a login that gave no account.
inline constexpr std::string_view kPaySuccess = "success";
inline constexpr std::string_view kPayCancel = "cancel";
inline constexpr std::string_view kPayFailed = "faild";
inline constexpr std::string_view kLoginCancel = "cancel";
inline constexpr std::string_view kLoginFailed = "faild";
// The share message type whose message is replaced by the path of a new screenshot.
inline constexpr std::string_view kShareImage = "img";
// The login result joins platform user id, token, channel and account type with this.
inline constexpr char kResultSeparator = '#';

// A message from the host: the bridge member to call and its one text argument (empty when it takes none).
struct HostMessage {
  std::string method;
  std::string argument;
  bool operator==(const HostMessage&) const = default;
};

class IHostPlugin {
 public:
  virtual ~IHostPlugin() = default;
  // Calls a plug-in method by name. The result is text, a bool, or null for methods without one (and for
  // unknown methods and bad arguments, which are logged).
  virtual core::Value Call(std::string_view methodName, std::span<const core::Value> args) = 0;
  // The messages that are ready, in the order the host sent them. Called on the main thread between frames;
  // answers to a call never arrive inside the call itself.
  virtual std::vector<HostMessage> TakeMessages() = 0;
};

}  // namespace engine::sdk
