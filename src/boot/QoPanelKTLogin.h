// QoPanelKTLogin: the login screen's flow from the gateway's server info to the hand-over to the download and
// loading screen: reply processing, server selection, the update and size check, the SDK login step and the
// bounded wait for a server state that lists packages. Widgets and boxes go through `LoginScreenHost`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "boot/LoginRules.h"
#include "boot/ServerList.h"

namespace boot {

// What the flow asks of the screen and the entry object. The defaults do nothing (headless tests override).
class LoginScreenHost {
 public:
  virtual ~LoginScreenHost() = default;
  virtual void ShowWaiting(float timeoutSeconds, bool showContent) {
    (void)timeoutSeconds;
    (void)showContent;
  }
  virtual void CloseWaiting(bool clearPlayer) { (void)clearPlayer; }
  virtual void ShowTips(std::string_view key) { (void)key; }
  // A one-button box with the text; `onConfirm` runs on its button.
  virtual void ShowMessageBox(std::string_view text, std::function<void()> onConfirm) {
    (void)text;
    (void)onConfirm;
  }
  // The two-button confirm box, texts already localised.
  virtual void ShowConfirmBox(std::string_view title, std::string_view text, std::string_view ok,
                              std::string_view cancel, std::function<void()> onOk, std::function<void()> onCancel) {
    (void)title, (void)text, (void)ok, (void)cancel, (void)onOk, (void)onCancel;
  }
  virtual std::string GetMsg(std::string_view key) { return std::string(key); }
  virtual void QuitGame() {}
  virtual void OpenUrl(std::string_view url) { (void)url; }
  // Named widgets of the screen: labels by field name, the state light sprite.
  virtual void SetLabel(std::string_view field, std::string_view text) { (void)field, (void)text; }
  virtual void SetSprite(std::string_view field, std::string_view sprite) { (void)field, (void)sprite; }
  virtual void PlayNoticeTweens() {}
  // Starts the server-state request after `delay` seconds (0: now).
  virtual void StartCheckServerState(float delay) { (void)delay; }
  virtual void LoadScriptPackage(const AssetContent& content) { (void)content; }
  virtual void SdkLogin() {}
  virtual void SdkSwitch() {}
  virtual void StopMusic() {}
  virtual void ClearSendQueue() {}
  virtual void ShowDownloadConfirm(float mib) { (void)mib; }
  // Hides the main panel and shows the download and loading screen.
  virtual void HandOverToLoading() {}
  virtual bool IsPackageCached(std::string_view url, int32_t version) {
    (void)url;
    (void)version;
    return false;
  }
  virtual std::string StreamingAssetsPath() { return {}; }
  virtual void SetImageServer(std::string_view url) { (void)url; }
  virtual int32_t RandomIndex(int32_t count) { return count > 0 ? 0 : -1; }
};

class QoPanelKTLogin {
 public:
  // How often an enter may find an empty package table and ask the server state again, and the first wait
  // between those asks (doubled each time).
  static constexpr int kMaxEmptyStateRounds = 3;
  static constexpr float kEmptyStateFirstDelay = 1.0f;
  // The server-state request's waiting-panel time-out.
  static constexpr float kServerStateTimeout = 10.0f;

  explicit QoPanelKTLogin(LoginScreenHost& host) : host_(host) {}

  // Instance state.
  ServerPtr mSelectServer;
  bool initDone = false;
  bool isSwitchAccount = false;

  // Process-wide: the first start has run, the package table (the last script package key is the loader's).
  static bool inited;
  static PackageTable abContents;
  static void ResetClassState();

  // The server-info address for the settings' base URL and the device.
  static std::string ServerInfoUrl(std::string_view base, std::string_view versionName, std::string_view packageName,
                                   int32_t memoryMb, int32_t lastServerId, std::string_view deviceModel);
  static std::string ServerStateUrl(std::string_view base, int32_t serverId, std::string_view versionName,
                                    std::string_view packageName, int32_t memoryMb);
  // Form-value encoding (UTF-8 bytes, space as "+").
  static std::string UrlEncode(std::string_view text);

  // The server-info reply: `body` is the decoded text, or an error. `retry` repeats the request.
  void OnServerInfoReply(const core::Result<std::string>& body, std::function<void()> retry);
  // The server-state reply; on success it goes on with CheckEnterGame.
  void OnServerStateReply(const core::Result<std::string>& body);

  ServerPtr selectServer() const { return mSelectServer; }
  void setSelectServer(ServerPtr server);

  void OnClickEnterGame(bool hasServerStateUrl);
  void OnClickSwitchAccount(bool hasServerStateUrl);
  void CheckEnterGame();
  void OnRemindDownloadConfrimOK();
  void ConfrimEnter();
  void OnDownloadConfrimOK();
  void OnDownloadConfrimCancel();

  int emptyStateRounds() const { return emptyStateRounds_; }

 private:
  void Enter(bool hasServerStateUrl);
  LoginScreenHost& host_;
  int emptyStateRounds_ = 0;
};

}  // namespace boot
