// The login classes' surroundings in the running client: the SDK bridge and the login service callbacks bound
// to the entry object, Global, the scene and the connection.
#pragma once

#include <functional>

#include "boot/MessageService.h"
#include "boot/PlatformSdkBridge.h"

namespace boot {

// The scene objects the login flow looks for.
inline constexpr std::string_view kLoginUIRoot = "LoginUIRoot";
inline constexpr std::string_view kBackgroundRoot = "BackgroundRoot";

class AppSdkBridgeHost : public SdkBridgeHost {
 public:
  // The login screen and its loading screen, as the client holds them (none by default).
  std::function<bool()> hasLoginScreen;
  std::function<bool()> loadingScreenActive;
  std::function<void()> confrimEnter;
  std::function<void(std::string_view)> sendCommand;
  // The screen and a rectangle of its last picture as a JPEG file (the client's window or offscreen surface).
  std::function<std::pair<int32_t, int32_t>()> screenSize;
  std::function<core::Status(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& path,
                             int32_t quality)>
      saveScreenArea;

  void ShowWaiting() override;
  void CloseWaiting() override;
  void ShowTips(std::string_view text) override;
  bool HasLoginScreen() override { return hasLoginScreen && hasLoginScreen(); }
  bool IsLoadingScreenActive() override { return loadingScreenActive && loadingScreenActive(); }
  void ConfrimEnter() override;
  void BackToLogin() override;
  void SendCommand(std::string_view json) override;
  std::string GetMsg(std::string_view key) override;
  std::string ChargeShopCell(int32_t row, std::string_view column) override;
  int32_t ServerId() override;
  std::string ServerName() override;
  void SetAccountType(int32_t type) override;
  int32_t AccountType() override;
  void SendStartLogin(std::string_view loginName, std::string_view password, int32_t accountType, int32_t serverId,
                      int32_t dump) override;
  void LoadAccountRecords(std::string_view uid) override;
  int32_t RandomInt(int32_t from, int32_t toExclusive) override;
  void CallShareNotify(const core::Value& panel) override;
  // The synchronised account and alliance records of the global store.
  bool HasAccount() override;
  int64_t AccountInt(std::string_view field) override;
  std::string AccountText(std::string_view field) override;
  std::string AllianceName() override;
  void ShowLeaveGameConfirm() override;
  // The login screen's notice, its tweens played again from their start.
  void ShowNotice() override;
  void QuitAfterLeaving() override;
  std::pair<int32_t, int32_t> ScreenSize() override { return screenSize ? screenSize() : std::pair{0, 0}; }
  core::Status SaveScreenArea(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& path,
                              int32_t quality) override {
    if (!saveScreenArea) return core::Fail("no screen to read");
    return saveScreenArea(x, y, width, height, path, quality);
  }
};

class AppMessageServiceHost : public MessageServiceHost {
 public:
  std::function<bool()> hasLoadingScreen;
  std::function<void(float)> raiseLoadingLimit;
  std::function<void()> restoreLoginScreen;
  std::function<void()> loadMainMenu;
  std::function<void(core::Ref<net::NetGroup>)> dispatchChat;

  void SendGetServiceTime() override;
  bool HasLoadingScreen() override { return hasLoadingScreen && hasLoadingScreen(); }
  void RaiseLoadingLimit(float value) override;
  void RestartDelayedWarning() override;
  void ClearSendQueue() override;
  void Reconnect() override;
  void CloseConnection() override;
  void CloseWaiting(bool clearPlayer) override;
  void ShowMessageBox(std::string_view key, std::function<void()> onConfirm) override;
  void BackToLogin() override;
  void RestoreLoginScreen() override;
  void SetPlayer(core::Ref<net::NetObject> player) override;
  void SetServerTime(uint32_t serverTime) override;
  bool LoginRootExists() override;
  void LoadMainMenu() override;
  void SdkLogout() override { PlatformSdkBridge::Logout(); }
  void DispatchChatGroup(core::Ref<net::NetGroup> group) override;
};

}  // namespace boot
