// MessageService: the login service's callbacks: a refused login puts the login screen back, a success starts
// the time exchange, the first player sync sends the loading screen on, a server logout and the clock offset.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "net/MessageService_Client.h"

namespace boot {

// What the callbacks reach. The defaults do nothing.
class MessageServiceHost {
 public:
  virtual ~MessageServiceHost() = default;
  virtual void SendGetServiceTime() {}
  // The login screen's loading screen, when both exist.
  virtual bool HasLoadingScreen() { return false; }
  virtual void RaiseLoadingLimit(float value) { (void)value; }
  virtual void RestartDelayedWarning() {}
  virtual void ClearSendQueue() {}
  virtual void Reconnect() {}
  virtual void CloseConnection() {}
  virtual void CloseWaiting(bool clearPlayer) { (void)clearPlayer; }
  virtual void ShowMessageBox(std::string_view key, std::function<void()> onConfirm) {
    (void)key;
    (void)onConfirm;
  }
  virtual void BackToLogin() {}
  // Resets and hides the loading screen and shows the login screen's main panel again.
  virtual void RestoreLoginScreen() {}
  virtual void SetPlayer(core::Ref<net::NetObject> player) { (void)player; }
  virtual void SetServerTime(uint32_t serverTime) { (void)serverTime; }
  virtual bool LoginRootExists() { return false; }
  virtual void LoadMainMenu() {}
  virtual void SdkLogout() {}
  virtual void DispatchChatGroup(core::Ref<net::NetGroup> group) { (void)group; }
};

class MessageService final : public net::MessageService_Client {
 public:
  explicit MessageService(MessageServiceHost& host) : host_(host) {}
  std::string_view TypeName() const override { return "MessageService"; }

  void CB_LoginResult(uint16_t loginResult) override;
  void CB_SynPlayer(core::Ref<net::NetObject> player, uint32_t iServerTime) override;
  void CB_ReciveMessage(const std::vector<std::string>& text, const std::vector<uint16_t>& messageType) override;
  void CB_Logout(bool bLogout) override;
  void CB_GetServiceTime(uint32_t serviceTime) override;
  void CB_SendChatMessage(core::Ref<net::NetGroup> grp) override;

 private:
  MessageServiceHost& host_;
};

}  // namespace boot
