// The login screen's surroundings in the running client: gateway requests through the application host, polled
// once a frame, with delayed server-state retries; boxes, tips and the waiting panel through the entry object;
// the SDK through the bridge.
#pragma once

#include <functional>
#include <string>

#include "boot/QoPanelKTLogin.h"
#include "engine/http/WebRequest.h"

namespace engine::assets {
class PackageCache;
}

namespace boot {

class AppLoginScreenHost : public LoginScreenHost {
 public:
  // The device facts that go into the gateway addresses.
  struct Device {
    std::string versionName = "1.0.0";
    std::string packageName;
    int32_t memoryMb = 4096;
    std::string model = "desktop";
  };

  explicit AppLoginScreenHost(Device device) : device_(std::move(device)) {}
  AppLoginScreenHost(const AppLoginScreenHost&) = delete;
  AppLoginScreenHost& operator=(const AppLoginScreenHost&) = delete;

  // The login screen's flow, driven by this host.
  QoPanelKTLogin& login() { return login_; }

  engine::assets::PackageCache* cache = nullptr;
  std::function<void(std::string_view)> openUrl;
  std::function<void(float)> showDownloadConfirm;
  std::function<void()> handOver;
  std::function<void(const AssetContent&)> loadScriptPackage;
  std::function<void(std::string_view, std::string_view)> setLabel;

  // Starts the server-info request (shows the waiting panel without a time-out).
  void GetServerInfo();
  // Polls the running requests and the delayed server-state request; once a frame.
  void Update(float dt);
  bool busy() const { return infoRequest_ || stateRequest_ || stateDelay_ >= 0; }

  void ShowWaiting(float timeoutSeconds, bool showContent) override;
  void CloseWaiting(bool clearPlayer) override;
  void ShowTips(std::string_view key) override;
  void ShowMessageBox(std::string_view text, std::function<void()> onConfirm) override;
  void ShowConfirmBox(std::string_view title, std::string_view text, std::string_view ok, std::string_view cancel,
                      std::function<void()> onOk, std::function<void()> onCancel) override;
  std::string GetMsg(std::string_view key) override;
  void QuitGame() override;
  void OpenUrl(std::string_view url) override;
  void SetLabel(std::string_view field, std::string_view text) override;
  void StartCheckServerState(float delay) override;
  void LoadScriptPackage(const AssetContent& content) override;
  void SdkLogin() override;
  void SdkSwitch() override;
  void StopMusic() override;
  void ClearSendQueue() override;
  void ShowDownloadConfirm(float mib) override;
  void HandOverToLoading() override;
  bool IsPackageCached(std::string_view url, int32_t version) override;
  std::string StreamingAssetsPath() override;
  void SetImageServer(std::string_view url) override;
  int32_t RandomIndex(int32_t count) override;

 private:
  void SendServerState();
  Device device_;
  QoPanelKTLogin login_{*this};
  core::Ref<engine::http::WebRequest> infoRequest_;
  core::Ref<engine::http::WebRequest> stateRequest_;
  float stateDelay_ = -1;
};

}  // namespace boot
