// PlatformSdkBridge: the only code that talks to the host application's plug-in. It calls plug-in methods by
// name and handles the host's answers (messages by member name with one text argument). PayBridge stands for
// the store-payment path. All state is process-wide, as the host addresses one bridge object.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Result.h"
#include "core/Value.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/sdk/HostPlugin.h"
#include "game/rules/CommandIds.h"

namespace boot {

// A successful login result: "uid#token#channel#accountType".
struct SdkLogin {
  std::string uid;
  std::string password;  // the SDK token: never logged
  std::string channel;
  int32_t accountType = 0;
};
// Four fields, a user id, and an account type that is a whole 32-bit number; otherwise why not (never the token).
core::Result<SdkLogin> ParseSdkLoginResult(std::string_view result);
// "productId#price,..." as a map; pieces without exactly one "#" are skipped, the first entry of an id wins.
std::map<std::string, std::string, std::less<>> ParseLocalPrices(std::string_view prices);

// What the bridge asks of the rest of the client. The defaults do nothing.
class SdkBridgeHost {
 public:
  virtual ~SdkBridgeHost() = default;
  virtual void ShowWaiting() {}
  virtual void CloseWaiting() {}
  virtual void ShowTips(std::string_view text) { (void)text; }
  virtual bool HasLoginScreen() { return false; }
  virtual bool IsLoadingScreenActive() { return false; }
  virtual void ConfrimEnter() {}
  virtual void BackToLogin() {}
  // Sends a JSON command through the player service.
  virtual void SendCommand(std::string_view json) { (void)json; }
  // The Account record's fields; nothing without a record.
  virtual bool HasAccount() { return false; }
  virtual int64_t AccountInt(std::string_view field) {
    (void)field;
    return 0;
  }
  virtual std::string AccountText(std::string_view field) {
    (void)field;
    return {};
  }
  virtual std::string AllianceName() { return {}; }
  virtual std::string GetMsg(std::string_view key) { return std::string(key); }
  // A charge-shop cell ("" when missing).
  virtual std::string ChargeShopCell(int32_t row, std::string_view column) {
    (void)row;
    (void)column;
    return {};
  }
  virtual void ShowNotice() {}
  virtual void ShowLeaveGameConfirm() {}
  virtual void QuitAfterLeaving() {}
  // Calls "OnShareSuccess" of the panel a share named (a weak reference to it; none: nothing).
  virtual void CallShareNotify(const core::Value& panel) { (void)panel; }
  // The screen in pixels, and a rectangle of its last picture written as a JPEG file of that quality.
  virtual std::pair<int32_t, int32_t> ScreenSize() { return {0, 0}; }
  virtual core::Status SaveScreenArea(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& path,
                                      int32_t quality) {
    (void)x, (void)y, (void)width, (void)height, (void)path, (void)quality;
    return core::Fail("no screen to read");
  }
  virtual int32_t ServerId() { return 0; }
  virtual std::string ServerName() { return {}; }
  virtual void SetAccountType(int32_t type) { (void)type; }
  virtual int32_t AccountType() { return 0; }
  // The game-server login request.
  virtual void SendStartLogin(std::string_view loginName, std::string_view password, int32_t accountType,
                              int32_t serverId, int32_t dump) {
    (void)loginName, (void)password, (void)accountType, (void)serverId, (void)dump;
  }
  virtual void LoadAccountRecords(std::string_view uid) { (void)uid; }
  virtual int32_t RandomInt(int32_t from, int32_t toExclusive) { return from + (toExclusive - from) / 2; }
};

// The bridge's scene object: made by Init when there is a plug-in, it outlives every scene load, so the routines
// started on it by name (the share, the save-photo, the wait for the login screen) outlive the scene that started
// them.
class PlatformSdkBridgeObject : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "PlatformSdkBridgeObject";
  std::string_view TypeName() const override { return kClassName; }
  void Start() override;
};

class PlatformSdkBridge {
 public:
  static constexpr std::string_view kClassName = "PlatformSdkBridge";
  // The routines it starts on its object, by name.
  static constexpr std::string_view kCorShare = "CorShare";
  static constexpr std::string_view kCorSavePhoto = "CorSavePhoto";
  static constexpr std::string_view kCorWaitLoginPanel = "CorWaitLoginPanel";
  static constexpr double kLoginPanelPollSeconds = 0.5;
  // The random dump of the login request and the payment check's "money".
  static constexpr int32_t kLoginDumpMin = 1000000, kLoginDumpMax = 200000000;
  static constexpr int32_t kPayCheckMin = 1, kPayCheckMax = 10000;
  static constexpr int32_t kPayCheckFunc = game::rules::Func::kPayCheck;
  static constexpr int32_t kChargeShopRows = 12;
  static constexpr int32_t kFirstWelfareCardRow = 104, kLastWelfareCardRow = 109;
  // The server-opening packs: the daily gift's row, then three rows for each of the 19 level-recharge groups.
  static constexpr int32_t kFirstOpeningPackRow = 12, kLastOpeningPackRow = 13 + 3 * 19 - 1;

  // Process-wide state.
  static std::string loginName;
  static std::string loginPassword;  // the SDK token: sent to the game server only, never logged
  static std::string channel;
  static bool mIsClickLogin;
  static std::string mPackageNameSuffix;
  static std::map<std::string, std::string, std::less<>> mLocalPrices;
  static bool isInitOK;
  // The package-name fragment that marks activity products (a setting).
  static std::string activityProductPrefix;

  // Wiring: the plug-in (none on a build without a host) and the client side.
  static void Attach(engine::sdk::IHostPlugin* plugin, SdkBridgeHost* host);
  static void ResetClassState();
  // The bridge's object; none before Init made it (no plug-in, or no running engine).
  static PlatformSdkBridgeObject* BridgeObject();

  // Host messages, delivered between frames.
  static void Dispatch(const engine::sdk::HostMessage& message);
  static void PumpMessages();

  // Operations for the rest of the client.
  static void Init();
  static void LoginReady();
  static void OnInitGame();
  static void Login();
  static void Logout();
  static void Switch();
  static bool QuitGame();
  static void StartLogin();
  static void OnLoginFaildFromServer() { loginName.clear(); }
  static std::string GetPackageName();
  static std::string GetVersionName();
  static std::string getChannelInfo();
  static std::string getLanguage();
  static std::string GetFromClip();
  static void CopyToClip(std::string_view text);
  static bool IsLiuHai();
  static void PushTopic(std::string_view topic, bool subscribe);
  static std::string PushDeviceToken();
  static void Invite(std::string_view a, std::string_view b, std::string_view c);
  static void Pay(std::string productId, std::string productName, int32_t price);
  static void LogAccount(std::string_view logType);
  static void LogEvent(std::string_view name, bool unique);
  static std::string GetLocalPriceByProductId(std::string_view productId);
  static void BTBindFacebook() {}
  static void BTShare() {}
  // A screenshot rectangle in design units of a 640-unit-high screen.
  struct PhotoRect {
    float x = 0, y = 0, width = 0, height = 0;
  };
  // Starts CorShare on the bridge's object: the plug-in's "Share" one frame after the end of this frame; a message
  // type "img" shares a new screenshot of the rectangle (its path is the message). The notify panel hears
  // "OnShareSuccess".
  static void Share(std::string sceneType, std::string msgType, std::string msg, PhotoRect rect, core::Value dsbNotify,
                    int32_t qualityJPG);
  // Starts CorSavePhoto: a screenshot of the rectangle handed to the plug-in's "SavePhoto", in the same rhythm.
  static void SavePhoto(PhotoRect rect, int32_t qualityJPG);
  static engine::Routine CorShare(std::string sceneType, std::string msgType, std::string msg, PhotoRect rect,
                                  int32_t qualityJPG);
  static engine::Routine CorSavePhoto(PhotoRect rect, int32_t qualityJPG);
  // The waiting panel until a login screen exists (looked for every 0.5 s), then its confirm-enter step.
  static engine::Routine CorWaitLoginPanel();
  // Whole seconds from the device-local time of 1970-01-01 00:00 UTC to the local date-time `localTicks`, rounded.
  static int64_t DateTimeToTimestamp(int64_t localTicks);
  // Writes the screenshot file of the rectangle into the persistent data folder; its full path, or empty (logged).
  static std::string TakePhoto(PhotoRect rect, int32_t qualityJPG);
  // The panel the last share notifies (weak).
  static core::Value mDsbShareNotify;

  // Host callbacks.
  static void OnInitOK() { isInitOK = true; }
  // Declares the bridge and the payment bridge for scripts: the login name is the SDK's user id, the token stays
  // native.
  static void RegisterClass();
  static void OnInitResult(std::string_view text);
  static void OnLoginResult(std::string_view result);
  static void OnPayResult(std::string_view result);
  static void OnNotifyPaySuccess();
  static void OnGetLocalPrices(std::string_view prices);
  static void Back2Login();

  // The screenshot rectangle of a design-unit rectangle on a screen (640 design units high).
  struct PhotoArea {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PhotoArea&) const = default;
  };
  static PhotoArea TakePhotoArea(float rectY, float rectWidth, float rectHeight, int32_t screenWidth,
                                 int32_t screenHeight);

 private:
  static void SendPayCheck();
  // Starts a routine on the bridge's object; false (logged) when there is none.
  static bool StartOnBridge(std::string_view name, engine::Routine routine);
  static core::Value Call(std::string_view method, std::vector<core::Value> args = {});
  static std::string CallText(std::string_view method);
};

// The store-payment path: nothing to do on this build beyond showing tips.
class PayBridge {
 public:
  static void Init() {}
  static void Pay(std::string_view productId) { (void)productId; }
  static void RetryPay(bool bLogin) { (void)bLogin; }
  static void RemoveRetry(std::string_view s) { (void)s; }
  static void OnShowTips(std::string_view result);
};

}  // namespace boot
