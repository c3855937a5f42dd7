// Registration of the main screen's native panels, their shared seams and text formatting.
#include "game/home/HomePanels.h"

#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "game/home/Marquees.h"
#include "game/home/MusicControl.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "ui/ForTestScript.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::home {

// Connects the main screen's panels to the session and registers their classes. HomeServices holds
// replaceable functions whose defaults look up the ProcessNetwork panel on each call instead of
// keeping a pointer to it, and NetworkFlag asks through one of them. RegisterHomePanels runs the
// registration functions declared here once per process, and must do so before the script
// environments are made.
void RegisterBuyCoinsPanels();
void RegisterBuyStaminaPanel();
void RegisterSmallPanels();
void RegisterPlayerInfoPanels();
void RegisterStaticPopups();
void RegisterHelpTextPopup();
void RegisterMainLeftPanel();
void RegisterMainCityPanels();
void RegisterListPanels();
void RegisterPowerChangePanel();
void RegisterMainBuffsPanel();
void RegisterGeneralDisplay();
void RegisterSmallRows();
void RegisterChatStrip();

HomeServices& HomeServices::Instance() {
  // Filled on the first call and shared from then on, so a function assigned to one of its fields
  // later is used by every caller.
  static HomeServices services = [] {
    HomeServices s;
    s.callNetwork = [](std::string_view op, std::vector<core::Value> args) {
      auto* network = ui::QoScirptBehaviour::ProcessNetworkPanel();
      if (!network) {
        core::Logger::LogError("no ProcessNetwork panel for " + std::string(op));
        return;
      }
      network->MemberCall(op, args);
    };
    s.tips = [](std::string_view text) { app::QoMain::ShowTips(text); };
    s.askNetwork = [](std::string_view op, std::vector<core::Value> args) {
      // Stays an empty Value when there is no panel, so a caller must check the type before
      // reading it.
      core::Value result;
      // Only a panel already there is asked: asking must not try to load one.
      if (ui::QoScirptBehaviour::HasProcessNetworkPanel())
        if (auto* network = ui::QoScirptBehaviour::ProcessNetworkPanel())
          app::QoMain::MemberCall(network, op, args, &result);
      return result;
    };
    return s;
  }();
  return services;
}

bool NetworkFlag(std::string_view key) {
  auto& services = HomeServices::Instance();
  // Calling an empty std::function throws, so a cleared askNetwork reads as an unset flag instead.
  if (!services.askNetwork) return false;
  const core::Value flag = services.askNetwork("GetBool", {core::Value(std::string(key)), core::Value(false)});
  return flag.IsBool() && flag.AsBool();
}

void RegisterHomePanels() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so a second call returns at once and registers nothing twice.
  done = true;
  RegisterBuyCoinsPanels();
  RegisterBuyStaminaPanel();
  RegisterSmallPanels();
  RegisterPlayerInfoPanels();
  RegisterStaticPopups();
  RegisterHelpTextPopup();
  RegisterMainLeftPanel();
  RegisterMainCityPanels();
  RegisterListPanels();
  RegisterPowerChangePanel();
  RegisterMainBuffsPanel();
  RegisterGeneralDisplay();
  RegisterSmallRows();
  RegisterChatStrip();
  // Registered before the script environments are made, which file their host types from the bindings.
  RegisterMarqueeClasses();
  RegisterMusicClasses();
}

}  // namespace game::home
