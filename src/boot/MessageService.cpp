// The login service's callbacks.
#include "boot/MessageService.h"

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/LoginRules.h"
#include "core/Logger.h"

namespace boot {

using core::Logger;

// Turns server replies about login, player data, logout, clock and chat into calls on host_, which
// acts on the screens and the connection. A login result is first classified by
// ReactToLoginResult. Success stamps gLoginClientTime and asks for the service time, and
// CB_GetServiceTime logs that stamp beside the reply. Success and reconnect return from inside the
// switch, while both kinds of refusal leave it and reach RestoreLoginScreen.
void MessageService::CB_LoginResult(uint16_t loginResult) {
  Logger::LogWarning("CB_LoginResult" + std::to_string(loginResult));
  auto reaction = ReactToLoginResult(loginResult);
  switch (reaction.kind) {
    case LoginResultReaction::Kind::Success:
      app::Global::gLoginClientTime = app::Global::GetNow();
      host_.SendGetServiceTime();
      if (host_.HasLoadingScreen()) host_.RaiseLoadingLimit(1.1f);
      host_.RestartDelayedWarning();
      return;
    case LoginResultReaction::Kind::Reconnect:
      host_.ClearSendQueue();
      host_.Reconnect();
      return;
    case LoginResultReaction::Kind::BoxBackToLogin:
      // An empty name marks a code that LoginResultName does not know; it is logged, and the box
      // still appears.
      if (LoginResultName(loginResult).empty())
        Logger::LogWarning("login refused by the game server: unknown result code " + std::to_string(loginResult));
      host_.CloseWaiting(true);
      // The lambda holds a bare this, so this object must still exist when the box is confirmed.
      host_.ShowMessageBox(reaction.messageKey, [this] { host_.BackToLogin(); });
      app::QoMain::isClickBackToLogin = true;
      host_.CloseConnection();
      break;
    case LoginResultReaction::Kind::RestoreLoginScreen:
      Logger::Log("CB_LoginResult:" + std::to_string(loginResult));
      Logger::LogWarning("login refused by the game server: code " + std::to_string(loginResult) + " (" +
                         std::string(LoginResultName(loginResult)) + "); back to the login screen");
      break;
  }
  host_.RestoreLoginScreen();
}

void MessageService::CB_SynPlayer(core::Ref<net::NetObject> player, uint32_t iServerTime) {
  host_.SetPlayer(std::move(player));
  host_.SetServerTime(iServerTime);
  // Player and server time are handed over before this test, so they arrive even without a login
  // root; only the main menu is skipped then.
  if (!host_.LoginRootExists()) {
    host_.CloseWaiting(false);
    return;
  }
  host_.LoadMainMenu();
  host_.CloseWaiting(true);
}

void MessageService::CB_ReciveMessage(const std::vector<std::string>&, const std::vector<uint16_t>&) {}

void MessageService::CB_Logout(bool) {
  Logger::LogWarning("CB_Logout...");
  app::QoMain::isKickedOut = true;
  host_.ShowMessageBox("MSG_RELOGIN_KICK", [this] { host_.SdkLogout(); });
}

void MessageService::CB_GetServiceTime(uint32_t serviceTime) {
  Logger::Log("CB_GetServiceTime diffFromService=" + std::to_string(app::Global::gClockOffsetTicks));
  // The log above still shows the previous offset; the one below shows the offset after the new
  // measurement.
  app::Global::gClockOffsetTicks = 0;
  app::Global::MeasureClockOffset(serviceTime);
  Logger::Log("CB_GetServiceTime service time:" + std::to_string(serviceTime) + ",client time:" +
              std::to_string(app::Global::gLoginClientTime) + ",diff" + std::to_string(app::Global::gClockOffsetTicks));
}

void MessageService::CB_SendChatMessage(core::Ref<net::NetGroup> grp) {
  host_.DispatchChatGroup(std::move(grp));
}

}  // namespace boot
