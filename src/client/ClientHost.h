// The client's final application host: resources, panels, the game-server connection with the login service,
// the session hooks and the protocol object's surroundings, all bound to the entry object.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boot/LoginAppHosts.h"
#include "boot/MessageService.h"
#include "boot/ResourceHost.h"
#include "core/Value.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolHost.h"
#include "net/PacketBuff.h"

namespace engine {
class Engine;
}
namespace engine::ui {
class UiTemplate;
}
namespace engine::sdk {
class DesktopHost;
}

namespace client {

class ClientConnection;
class ClientLoading;
class ClientScripts;

// The data folder's file that keeps the desktop account's device credential.
inline constexpr std::string_view kDeviceCredentialFile = "device-credential.json";

// Every class the client's templates name: the panel framework's, the resource layer's, the login scene's and each
// feature's panels. Idempotent.
void RegisterPanelClasses();

class ClientHost final : public boot::ResourceHost, public game::protocol::ProtocolHost {
 public:
  ClientHost();
  ~ClientHost() override;
  ClientHost(const ClientHost&) = delete;
  ClientHost& operator=(const ClientHost&) = delete;

  // Installs this host as the application host, fills the session hooks, gives the packet dispatcher the login
  // service and runs the delayed protocol calls in the engine's frames. Uninstall (or the destructor) undoes it.
  void Install(engine::Engine& engine);
  void Uninstall();

  game::protocol::ProcessNetwork& processNetwork() { return *processNetwork_; }
  // The loading screen's surroundings (packages, tables, connection and login, main scene, way back).
  ClientLoading& loading() { return *loading_; }
  // The login screen's script package loader.
  ClientScripts& scripts() { return *scripts_; }
  boot::AppMessageServiceHost& messageServiceHost() { return messageHost_; }
  // Where the road stands: the login screen's root exists; the main scene's root exists.
  static bool LoginScreenReached();
  static bool MainSceneReached();
  // Presses the login screen's enter button once its main panel shows a server; true when it did. Headless runs
  // that are to reach the main scene have no player to do it.
  static bool EnterGameWhenReady();

  // Network and player channel.
  std::shared_ptr<app::AppConnection> NewConnection(app::Global& global) override;
  void ProcessDecodedPackets() override;
  void StopPacketDispatcher() override;
  void PlayerHeartbeat() override;
  void PlayerResendLastCommand() override;
  void PlayerClear() override;
  void RegisterRpcSecrets(app::Global& global) override;
  std::string GetPackageName() override;

  // Platform SDK: the desktop host stand-in behind the bridge, logging in at the settings' gateway as the account
  // of the data folder (kDeviceCredentialFile holds its device credential); its messages are delivered once a
  // frame.
  void InitSdk() override;
  // The plug-in behind the bridge without its "Init" (screens made before the entry object starts ask it for the
  // package and version names). Once; InitSdk attaches it when nothing did.
  void AttachSdk();
  // Before AttachSdk: sign up a new account even when the data folder holds one.
  void SetNewAccount(bool newAccount) { newAccount_ = newAccount; }
  bool SdkQuitGame() override;
  bool MainScreenBackKey() override;
  void SdkStartLogin() override;
  boot::AppSdkBridgeHost& sdkBridgeHost() { return bridgeHost_; }
  // The gateway's base address from its Gateway.php address ("http://host:port"); empty when it has no path.
  static std::string GatewayBase(std::string_view serverUrl);

  // The protocol object's surroundings.
  void ShowWaiting(float seconds, bool showContent) override;
  void CloseWaiting(bool player) override;
  void ShowTips(std::string_view text) override;
  void ShowTopTips(std::string_view text) override;
  void ShowMessageBox(std::string_view text) override;
  bool IsPanelShown(std::string_view panel) override;
  bool HasPanel(std::string_view panel) override;
  bool ShowPanel(std::string_view panel, game::protocol::PanelLayer layer,
                 game::protocol::PanelPosition position) override;
  // The platform's account log (enter server, level up, role creation).
  void LogAccount(std::string_view event) override;
  void ClosePanel(std::string_view panel, bool destroy) override;
  std::optional<float> PanelDepth(std::string_view panel) override;
  void CallPanel(std::string_view panel, std::string_view member, std::span<const core::Value> args) override;
  void CallPanelDelayed(std::string_view panel, std::string_view member, float delay,
                        std::span<const core::Value> args) override;
  // Immediate (negative delay): an operation nobody registered, logged. Otherwise ProcessNetwork::Call on the
  // main thread once the delay has passed in game time.
  void CallOwn(std::string_view member, float delay, std::span<const core::Value> args) override;
  void StopPanelRoutines(std::string_view panel) override;
  void PlaySoundSingle(std::string_view sound) override;
  void SetLoginedAccountLvAndHeadicon(int32_t level, int32_t head, int32_t grade, int32_t star) override;
  // The first sync's end also ends the loading screen's wait for it.
  void SetWaitingDataSyn(bool waiting) override;

  // Sends a packet on the connection that is current; without one the packet is dropped and logged.
  void SendOnCurrentConnection(net::PacketPtr packet);
  // Once a frame (the engine hook): the SDK's messages, the script package loader, then the calls whose delay
  // has passed.
  void RunDueCalls();
  size_t pendingCalls() const { return pending_.size(); }

 private:
  friend class ClientConnection;
  struct PendingCall {
    double due = 0;
    std::string member;
    std::vector<core::Value> args;
  };
  void FillSessionHooks();
  // The login scene's screens: their hosts, the loading screen's environment, the login service's reach.
  void BindLoginScreens();

  boot::AppMessageServiceHost messageHost_;
  boot::AppSdkBridgeHost bridgeHost_;
  std::unique_ptr<engine::sdk::DesktopHost> sdkHost_;
  std::unique_ptr<ClientLoading> loading_;
  std::unique_ptr<ClientScripts> scripts_;
  std::function<std::shared_ptr<engine::ui::UiTemplate>(std::string_view)> builtinTemplates_;
  // The process's login, time and chat service client, which the Global holds while this host is installed.
  core::Ref<boot::MessageService> messageService_;
  std::unique_ptr<game::protocol::ProcessNetwork> processNetwork_;
  // The panels' and the battle scene's requests went elsewhere before this host took them; given back when it goes
  // (what it installed calls into this host).
  std::function<void(std::string_view, std::vector<core::Value>)> battleNetworkBefore_, homeNetworkBefore_;
  std::function<core::Value(std::string_view, std::vector<core::Value>)> battleAskBefore_, homeAskBefore_,
      itemNetworkBefore_;
  ClientConnection* current_ = nullptr;
  bool dispatcherUsed_ = false;
  std::vector<PendingCall> pending_;
  engine::Engine* engine_ = nullptr;
  int hook_ = 0;
  bool installed_ = false;
  bool newAccount_ = false;
};

}  // namespace client
