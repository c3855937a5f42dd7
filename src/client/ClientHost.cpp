// The client's final application host.
#include "client/ClientHost.h"

#include <algorithm>
#include <filesystem>

#include "app/AppKeys.h"
#include "app/AppSettings.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/LoginScreens.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "boot/UserSystem.h"
#include "client/ClientLoading.h"
#include "client/ClientMainScene.h"
#include "client/ClientScripts.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/sdk/DesktopHost.h"
#include "game/activities/ActivityPanels.h"
#include "game/activities/NewPlayerPanels.h"
#include "game/activities/ServerOpenPanels.h"
#include "game/alliance/AlliancePanels.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/HudPanels.h"
#include "game/campaign/CampaignPanels.h"
#include "game/gear/GearKeys.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/GeneralPanels.h"
#include "game/home/HomePanels.h"
#include "game/home/MusicControl.h"
#include "game/home/ShowTips.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemPanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/protocol/DisplayMembers.h"
#include "game/protocol/HomeReplies.h"
#include "game/protocol/RedDotPass.h"
#include "game/protocol/SharedPanelHelpers.h"
#include "game/pvp/PvpPanels.h"
#include "game/social/SocialPanels.h"
#include "net/KTChat_Client.h"
#include "net/MessageService_Client.h"
#include "net/NetPacketDispatcher.h"
#include "net/NetTcpConnection.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace client {

using app::QoMain;

// The game-server connection, to the address the Global holds when it connects. While it lives and has connected
// it is the host's current one, which the session services send on.
class ClientConnection final : public app::AppConnection {
 public:
  // Keeps references only; the host and port are read from the Global in Connect, so they may
  // still change until then.
  ClientConnection(ClientHost& host, app::Global& global) : host_(host), global_(global) {}
  // A later connection may have become the current one by now, so the host's pointer is cleared
  // only if it still names this object.
  ~ClientConnection() override {
    if (host_.current_ == this) host_.current_ = nullptr;
  }
  void Connect() override {
    // Close keeps the transport object, so a second Connect does nothing even after a Close;
    // reconnecting takes a new connection from NewConnection.
    if (connection_) return;
    const int32_t port = global_.gServerPort;
    // Checked before the narrowing to 16 bits below, where 70000 would silently become port 4464.
    if (port <= 0 || port > 65535) {
      core::Logger::LogError("game server port " + std::to_string(port) + " is not valid");
      return;
    }
    // A quit or an earlier host's shut-down stopped the decode thread; a new connection needs it again.
    net::NetPacketDispatcher::GetInstance().Start();
    // Tells the host that the dispatcher is in use; without it ProcessDecodedPackets and
    // StopPacketDispatcher leave the dispatcher alone.
    host_.dispatcherUsed_ = true;
    connection_ = std::make_unique<net::NetTcpConnection>(global_.gServerHost, static_cast<uint16_t>(port));
    // Set before the transport starts connecting, so packets sent through the host from here on go
    // to this connection.
    host_.current_ = this;
    connection_->Connect();
  }
  void Close() override {
    if (connection_) connection_->Close();
  }
  void SendToService() override {
    if (connection_) connection_->SendToService();
  }
  // False until Connect has created the transport, then whatever the transport reports.
  bool aesReady() const override { return connection_ && connection_->aesReady(); }
  void Send(net::PacketPtr packet) {
    if (connection_) connection_->Send(std::move(packet));
  }

 private:
  ClientHost& host_;
  app::Global& global_;
  std::unique_ptr<net::NetTcpConnection> connection_;
};

// scripts_ takes a reference to *loading_ and messageService_ one to messageHost_. Members are
// initialised in the order the class declares them, so loading_ must stay declared before
// scripts_, and messageHost_ before messageService_.
ClientHost::ClientHost()
    : loading_(std::make_unique<ClientLoading>(*this)),
      scripts_(std::make_unique<ClientScripts>(*loading_)),
      messageService_(core::MakeRef<boot::MessageService>(messageHost_)) {}

ClientHost::~ClientHost() {
  Uninstall();
}

// A repeated call does nothing until Uninstall has run. The protocol object is created before the
// session hooks and the chat handler are filled, because those use processNetwork_ without testing
// it for null.
void ClientHost::Install(engine::Engine& engine) {
  if (installed_) return;
  installed_ = true;
  app::AppHost::Install(this);
  InstallTableSources();
  net::RegisterSessionClasses();
  processNetwork_ = std::make_unique<game::protocol::ProcessNetwork>(QoMain::gGlobal(), *this);
  RegisterSessionOperations(*processNetwork_);
  // An empty reference is dropped here, since the delivery takes the group by reference.
  messageHost_.dispatchChat = [this](core::Ref<net::NetGroup> group) {
    if (group) processNetwork_->DeliverChatGroup(*group);
  };
  FillSessionHooks();
  BindLoginScreens();
  QoMain::gGlobal().gMessageService = messageService_;
  net::NetPacketDispatcher::GetInstance().SetMessageService(
      [this](uint16_t id, net::PacketBuff& packet) { messageService_->Process(id, packet); });
  engine_ = &engine;
  // The hook's id is kept so that Uninstall can remove exactly this callback, which captures the
  // host.
  hook_ = engine.AddHook(engine::FrameHook::BeforeUpdate, [this] { RunDueCalls(); });
}

// Undoes Install and also drops what came up since: the connection, the SDK host and the waiting
// calls. The flag is cleared first, so the destructor may call this again after an explicit
// Uninstall without effect.
void ClientHost::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  // Gives back the handlers that BindLoginScreens saved. The ones it installed capture this host
  // and would otherwise be called after it is gone.
  game::battle::scene::BattleFieldServices::Instance().callNetwork = std::move(battleNetworkBefore_);
  game::battle::scene::BattleFieldServices::Instance().askNetwork = std::move(battleAskBefore_);
  game::home::HomeServices::Instance().callNetwork = std::move(homeNetworkBefore_);
  game::home::HomeServices::Instance().askNetwork = std::move(homeAskBefore_);
  game::items::ItemServices::Instance().callNetwork = std::move(itemNetworkBefore_);
  // The hook is removed only if the engine given to Install is still the current one; otherwise
  // the stored pointer is compared but not dereferenced.
  if (engine_ && engine::Engine::Current() == engine_) engine_->RemoveHook(hook_);
  engine_ = nullptr;
  // A connection of ours left in the Global would point back at this host.
  auto& global = QoMain::gGlobal();
  // Only a connection of this file's type is closed and released; one of another kind in the
  // Global is left as it is. Releasing it here lets its destructor reach current_ while the host
  // still exists.
  if (dynamic_cast<ClientConnection*>(global.gConnection.get())) {
    global.gConnection->Close();
    global.gConnection.reset();
  }
  // Its decode thread ends with the host; a connection of a host installed later starts it again.
  StopPacketDispatcher();
  // The handler captures this host too, so it is replaced by an empty one, after the dispatcher
  // has been stopped.
  net::NetPacketDispatcher::GetInstance().SetMessageService({});
  // Compared by identity, so a message service that someone else has put into the Global meanwhile
  // is not removed.
  if (global.gMessageService.get() == messageService_.get()) global.gMessageService = nullptr;
  net::SessionHooks::Instance().Reset();
  // Calls still waiting for their delay are discarded, not run early.
  pending_.clear();
  // The bridge was given raw pointers to the SDK host and to bridgeHost_, so it is detached before
  // the SDK host is destroyed.
  boot::PlatformSdkBridge::Attach(nullptr, nullptr);
  sdkHost_.reset();
  boot::LoginScreenPanel::configureHost = {};
  if (builtinTemplates_) ui::QoScirptBehaviour::templateSource = std::move(builtinTemplates_);
  // A moved-from std::function is valid but has an unspecified content; the assignment makes it
  // reliably empty.
  builtinTemplates_ = {};
  if (boot::PanelDownloadAndLoadingScreen::environment == loading_.get())
    boot::PanelDownloadAndLoadingScreen::environment = nullptr;
  // The packages this host's loading mounted: images and templates must not outlive it.
  boot::QoResourceManager::UnloadPackages(true);
  // Last, and only if this host is still the installed one, so a host installed in the meantime
  // stays in place.
  if (&app::AppHost::Current() == this) app::AppHost::Install(nullptr);
}

// Starts from reset hooks, so nothing set earlier is mixed in. Hooks that reach the connection or
// the protocol object capture this host, which is why Uninstall resets them all again.
void ClientHost::FillSessionHooks() {
  auto& hooks = net::SessionHooks::Instance();
  hooks.Reset();
  hooks.send = [this](net::PacketPtr packet) { SendOnCurrentConnection(std::move(packet)); };
  hooks.isWaitingShown = [] { return QoMain::goWaitting.Get() != nullptr; };
  hooks.resetNetClock = [] { QoMain::netIdleTime = 0; };
  hooks.onServerReply = [this](const core::Value& reply) { processNetwork_->CB_Dispatch(reply); };
  hooks.onRefusedReply = [this](const core::Value& reply) { processNetwork_->CB_Refused(reply); };
  hooks.showTips = [](std::string_view key) { QoMain::ShowTips(QoMain::gGlobal().GetMsg(key)); };
  hooks.closeWaitingForPlayer = [] { QoMain::CloseWaiting(true); };
  hooks.stopHeartbeatTimeouts = [] { QoMain::StopInstanceRoutine(app::RoutineName::kCorCheckHeartbeatTimeout); };
}

// Runs in every Install through BindLoginScreens, so a second host in the same process repeats the
// whole list and each registration has to tolerate that.
void RegisterPanelClasses() {
  ui::RegisterUiPanelClasses();
  boot::RegisterResourceClasses();
  boot::RegisterLoginScreens();
  game::home::RegisterHomePanels();
  game::generals::RegisterGeneralPanels();
  game::generals::RegisterDevelopPanels();
  game::gear::RegisterGearPanels();
  game::items::RegisterItemPanels();
  game::activities::RegisterActivityPanels();
  game::activities::RegisterDayLoginPanels();
  game::activities::RegisterTargetRacePanels();
  game::activities::RegisterWeeklyEventPanels();
  game::activities::RegisterServerOpenPanels();
  game::activities::RegisterNewPlayerPanels();
  game::campaign::RegisterCampaignPanels();
  game::pvp::RegisterPvpPanels();
  game::alliance::RegisterAlliancePanels();
  game::social::RegisterSocialPanels();
  game::minigames::RegisterLotteryPanels();
  game::battle::scene::RegisterBattleField();
  game::battle::scene::RegisterBattleHudPanels();
  game::home::RegisterMusicClasses();
  game::home::RegisterShowTips();
}

// Each service handler is saved before it is overwritten, so Uninstall can hand it back. The
// lambdas look up the current screen when they are called rather than now, because screens come
// and go while the bindings stay.
void ClientHost::BindLoginScreens() {
  RegisterPanelClasses();
  // The home panels' operations go to the session's protocol object.
  homeNetworkBefore_ = game::home::HomeServices::Instance().callNetwork;
  homeAskBefore_ = game::home::HomeServices::Instance().askNetwork;
  itemNetworkBefore_ = game::items::ItemServices::Instance().callNetwork;
  // This form drops the operation's result, while askNetwork below returns it. The item service
  // has only callNetwork, and there it returns the result.
  game::home::HomeServices::Instance().callNetwork = [this](std::string_view op, std::vector<core::Value> args) {
    if (processNetwork_) processNetwork_->Call(op, std::move(args));
  };
  game::home::HomeServices::Instance().askNetwork = [this](std::string_view op, std::vector<core::Value> args) {
    // Without a protocol object the caller gets an empty value instead of a failure.
    return processNetwork_ ? processNetwork_->Call(op, std::move(args)) : core::Value();
  };
  game::items::ItemServices::Instance().callNetwork = [this](std::string_view op, std::vector<core::Value> args) {
    return processNetwork_ ? processNetwork_->Call(op, std::move(args)) : core::Value();
  };
  battleNetworkBefore_ = game::battle::scene::BattleFieldServices::Instance().callNetwork;
  game::battle::scene::BattleFieldServices::Instance().callNetwork = [this](std::string_view op,
                                                                            std::vector<core::Value> args) {
    if (processNetwork_) processNetwork_->Call(op, std::move(args));
  };
  battleAskBefore_ = game::battle::scene::BattleFieldServices::Instance().askNetwork;
  game::battle::scene::BattleFieldServices::Instance().askNetwork = [this](std::string_view op,
                                                                           std::vector<core::Value> args) {
    return processNetwork_ ? processNetwork_->Call(op, std::move(args)) : core::Value();
  };
  // Panel templates: the downloaded interface packages first, then the built-in ones.
  builtinTemplates_ = ui::QoScirptBehaviour::templateSource;
  // The previous source was saved in a member just before this assignment. The lambda falls back
  // to that member, and saving it any later would store the lambda itself and make it call itself
  // without end.
  ui::QoScirptBehaviour::templateSource = [this](std::string_view name) -> std::shared_ptr<engine::ui::UiTemplate> {
    // With no interface package loaded the package lookup is skipped. With packages loaded, a name
    // they do not have still falls through to the built-in source.
    if (!boot::QoResourceManager::abInterfaces.empty())
      if (auto found = boot::QoResourceManager::LoadInterfacePrefab(name)) return found;
    return builtinTemplates_ ? builtinTemplates_(name) : nullptr;
  };
  // Called with a login screen's host to fill in what that screen needs from this client: the
  // cache, the script package loader and the way to open a page.
  boot::LoginScreenPanel::configureHost = [this](boot::AppLoginScreenHost& screen) {
    screen.cache = loading_->cache();
    // Each login screen has its own loader: the same package named again after a return is taken up anew.
    scripts_->NewLoginScreen();
    screen.loadScriptPackage = [this](const boot::AssetContent& content) { scripts_->Load(content); };
    // The installer page of an update, through the desktop (the login flow has already refused addresses that
    // are neither https nor http to this machine).
    screen.openUrl = [](std::string_view url) { (void)engine::sdk::OpenUrl(url); };
  };
  messageHost_.restoreLoginScreen = [] {
    if (auto* screen = boot::LoginScreenPanel::current()) screen->RestoreMainPanel();
  };
  boot::PanelDownloadAndLoadingScreen::environment = loading_.get();
  messageHost_.hasLoadingScreen = [] { return boot::PanelDownloadAndLoadingScreen::instance() != nullptr; };
  // Does nothing when there is no loading screen or when the screen has no loading object yet.
  messageHost_.raiseLoadingLimit = [](float value) {
    if (auto* screen = boot::PanelDownloadAndLoadingScreen::instance())
      if (auto* loading = screen->loading()) loading->setLoadingStepIn(value);
  };
  messageHost_.loadMainMenu = [] {
    if (auto* screen = boot::PanelDownloadAndLoadingScreen::instance())
      if (auto* loading = screen->loading()) loading->LoadMainMenu();
  };
  // A screen that exists but is hidden, itself or through a parent, does not count as active.
  bridgeHost_.loadingScreenActive = [] {
    auto* screen = boot::PanelDownloadAndLoadingScreen::instance();
    return screen && screen->gameObject() && screen->gameObject()->activeInHierarchy();
  };
  bridgeHost_.confrimEnter = [] {
    if (auto* screen = boot::LoginScreenPanel::current()) screen->login().ConfrimEnter();
  };
}

// Existing is not enough: the root must also be active in the hierarchy, so a hidden login scene
// gives false.
bool ClientHost::LoginScreenReached() {
  auto* root = engine::GameObject::Find(app::SceneName::kLoginUIRoot);
  return root && root->activeInHierarchy();
}

// Can be polled: it returns false without side effects until a server is selected and the main
// panel is visible. It does not remember a press, so the caller should stop at the first true.
bool ClientHost::EnterGameWhenReady() {
  auto* screen = boot::LoginScreenPanel::current();
  if (!screen || !screen->login().selectServer()) return false;
  auto* panel = screen->Widget("panelMainGo");
  if (!panel || !panel->activeInHierarchy()) return false;
  core::Logger::LogInfo("qo-client: entering the game");
  // The argument is true only if the Global has a server state address.
  screen->login().OnClickEnterGame(!QoMain::gGlobal().serverStateURL.empty());
  return true;
}

// Needs an active main menu root and a loading screen that is finished. While the root is already
// active but loading has not reached AllDone, the answer is still false.
bool ClientHost::MainSceneReached() {
  auto* root = engine::GameObject::Find(app::SceneName::kMainMenuRoot);
  if (!root || !root->activeInHierarchy()) return false;
  // Entered once the loading screen has handed over (or is gone).
  auto* screen = boot::PanelDownloadAndLoadingScreen::instance();
  // A missing or hidden loading screen counts as having handed over.
  if (!screen || !screen->gameObject() || !screen->gameObject()->activeInHierarchy()) return true;
  auto* loading = screen->loading();
  return !loading || loading->state == boot::PanelDownloadAndLoading::State::AllDone;
}

// ---- network ----

std::shared_ptr<app::AppConnection> ClientHost::NewConnection(app::Global& global) {
  // The new connection is idle: it becomes the host's current one in its Connect, not here.
  return std::make_shared<ClientConnection>(*this, global);
}

void ClientHost::SendOnCurrentConnection(net::PacketPtr packet) {
  if (!current_) {
    // The packet may be null as well, in which case the log shows id 0.
    core::Logger::LogError("no game-server connection: packet " + std::to_string(packet ? packet->header.RPCID : 0) +
                           " dropped");
    return;
  }
  current_->Send(std::move(packet));
}

void ClientHost::ProcessDecodedPackets() {
  if (dispatcherUsed_) net::NetPacketDispatcher::GetInstance().ProcessDecodedPackets();
}

void ClientHost::StopPacketDispatcher() {
  // What is still queued belongs to the ending session and is dropped with the thread.
  if (dispatcherUsed_) net::NetPacketDispatcher::GetInstance().Stop();
  // Cleared so that further stops and frame updates skip the dispatcher until the next Connect
  // starts it again.
  dispatcherUsed_ = false;
}

void ClientHost::PlayerHeartbeat() {
  // The Global holds the player as a general object; if it is empty or not a net::Player, nothing
  // is sent.
  if (auto* player = QoMain::gGlobal().gPlayer.ObjectAs<net::Player>()) player->Heartbeat();
}

void ClientHost::PlayerResendLastCommand() {
  if (auto* player = QoMain::gGlobal().gPlayer.ObjectAs<net::Player>()) player->ResendLastCommand();
}

void ClientHost::PlayerClear() {
  net::Player::Clear();
}

void ClientHost::RegisterRpcSecrets(app::Global& global) {
  net::MessageService_Client::RegisterRpcSecrets(global.gSecretMap);
  net::Player_Client::RegisterRpcSecrets(global.gSecretMap);
  net::KTChat_Client::RegisterRpcSecrets(global.gSecretMap);
}

// Before AttachSdk, and again after Uninstall, there is no SDK to ask, so the base host's answer
// is used.
std::string ClientHost::GetPackageName() {
  return sdkHost_ ? boot::PlatformSdkBridge::GetPackageName() : boot::ResourceHost::GetPackageName();
}

// ---- platform SDK ----

std::string ClientHost::GatewayBase(std::string_view serverUrl) {
  const size_t scheme = serverUrl.find("://");
  if (scheme == std::string_view::npos) return {};
  const size_t path = serverUrl.rfind('/');
  // Tells a path's slash from the two in the scheme. With "http" the "://" is at 4 and the host
  // starts at 7; without a path the last slash is at 6, below 7, so the result is empty. Otherwise
  // everything from the last slash on is cut off.
  if (path == std::string_view::npos || path < scheme + 3) return {};
  return std::string(serverUrl.substr(0, path));
}

// Runs once per SDK host; later calls return at once. The gateway address and the new-account flag
// are read here, so both must be set before the first call.
void ClientHost::AttachSdk() {
  if (sdkHost_) return;
  engine::sdk::DesktopHostOptions options;
  options.gatewayUrl = GatewayBase(QoMain::gGlobal().serverURL);
  // One account per data folder: the device credential the gateway issued at sign-up signs it in again.
  options.credentialFile =
      (std::filesystem::path(engine::DiversePlatformPath::GetLocalDataPath()) / std::string(kDeviceCredentialFile))
          .string();
  options.newAccount = newAccount_;
  sdkHost_ = std::make_unique<engine::sdk::DesktopHost>(std::move(options));
  // The bridge host's functions are filled in before Attach passes it on, so the bridge does not
  // see it half set up.
  bridgeHost_.hasLoginScreen = [] { return LoginScreenReached(); };
  bridgeHost_.sendCommand = [this](std::string_view json) {
    if (processNetwork_) processNetwork_->SendCommand(json);
  };
  boot::PlatformSdkBridge::Attach(sdkHost_.get(), &bridgeHost_);
}

void ClientHost::InitSdk() {
  AttachSdk();
  boot::PlatformSdkBridge::Init();
}

// False means the key was not used: there is no protocol object or the main scene is not reached
// yet. Otherwise the protocol object's own operation decides what escape does.
bool ClientHost::MainScreenBackKey() {
  if (!processNetwork_ || !MainSceneReached()) return false;
  processNetwork_->Call("DoEscapeFunc");
  return true;
}

// False when there is no SDK host; the bridge is then not asked at all.
bool ClientHost::SdkQuitGame() {
  return sdkHost_ && boot::PlatformSdkBridge::QuitGame();
}

void ClientHost::SdkStartLogin() {
  if (sdkHost_) boot::PlatformSdkBridge::StartLogin();
}

// ---- the protocol object's surroundings ----

void ClientHost::ShowWaiting(float seconds, bool showContent) {
  QoMain::ShowWaiting(seconds, showContent);
}
void ClientHost::CloseWaiting(bool player) {
  QoMain::CloseWaiting(player);
}
void ClientHost::ShowTips(std::string_view text) {
  QoMain::ShowTips(text);
}
void ClientHost::ShowTopTips(std::string_view text) {
  QoMain::ShowTopTips(text);
}
void ClientHost::ShowMessageBox(std::string_view text) {
  QoMain::ShowMessageBox(text);
}

bool ClientHost::IsPanelShown(std::string_view panel) {
  return ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel);
}
bool ClientHost::HasPanel(std::string_view panel) {
  return ui::QoScirptBehaviour::HasHotUpdatePanel(panel);
}

// Layers other than Battle and Main use the pop-up layer as parent. With no UI manager, or an
// unset layer object, the parent is null: that is logged, and the panel is still shown. The result
// tells whether a panel came back.
bool ClientHost::ShowPanel(std::string_view panel, game::protocol::PanelLayer layer,
                           game::protocol::PanelPosition position) {
  // Pop-ups under the pop-up layer, battle panels under the battle layer of the scene's UI manager.
  engine::GameObject* parent = nullptr;
  if (auto* manager = ui::QoUIManager::instance.Get())
    parent = layer == game::protocol::PanelLayer::Battle ? manager->goPanelBattle.Get()
             : layer == game::protocol::PanelLayer::Main ? manager->goAllMainPanel.Get()
                                                         : manager->goAllPopPanel.Get();
  if (!parent)
    core::Logger::LogWarning("panel " + std::string(panel) + " shown outside its layer: the scene has no UI manager");
  return ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, parent, {position.x, position.y, position.z}) != nullptr;
}

void ClientHost::LogAccount(std::string_view event) {
  boot::PlatformSdkBridge::LogAccount(event);
}

void ClientHost::ClosePanel(std::string_view panel, bool destroy) {
  ui::QoScirptBehaviour::CloseHotUpdatePanel(panel, destroy);
}

// An empty result means there is no such panel or it has no object, which a plain 0 could not tell
// from a panel at depth 0.
std::optional<float> ClientHost::PanelDepth(std::string_view panel) {
  auto* found = ui::QoScirptBehaviour::FindHotUpdatePanel(panel);
  if (!found || !found->gameObject()) return std::nullopt;
  return found->gameObject()->localPosition().z;
}

void ClientHost::CallPanel(std::string_view panel, std::string_view member, std::span<const core::Value> args) {
  // A panel that is not found is skipped without a log entry.
  if (auto* found = ui::QoScirptBehaviour::FindHotUpdatePanel(panel)) QoMain::MemberCall(found, member, args);
}

void ClientHost::CallPanelDelayed(std::string_view panel, std::string_view member, float delay,
                                  std::span<const core::Value> args) {
  // The panel is looked up now, not when the delay ends, so a panel created in between does not
  // receive the call. Without the entry object the call is dropped.
  auto* found = ui::QoScirptBehaviour::FindHotUpdatePanel(panel);
  QoMain* main = QoMain::instance.Get();
  if (!found || !main) return;
  main->CallLater(found, member, args, delay);
}

void ClientHost::CallOwn(std::string_view member, float delay, std::span<const core::Value> args) {
  if (delay < 0) {
    core::Logger::LogWarning("ProcessNetwork has no operation " + std::string(member));
    return;
  }
  // The arguments are copied because the span only borrows the caller's values, which may be gone
  // when the call runs. Asked at time 12.0 with delay 0.5, it runs in the first frame whose time
  // is at least 12.5; with delay 0 it waits for the next RunDueCalls.
  pending_.push_back({engine::Time::time() + delay, std::string(member), {args.begin(), args.end()}});
}

// SDK messages and the script loader come first and run every frame, even with no call waiting. A
// call they queue with delay 0 is therefore still picked up in the same frame.
void ClientHost::RunDueCalls() {
  if (sdkHost_) boot::PlatformSdkBridge::PumpMessages();
  scripts_->Update(engine::Time::deltaTime());
  if (pending_.empty() || !processNetwork_) return;
  const double now = engine::Time::time();
  std::vector<PendingCall> due;
  // Stable: calls due in the same frame run in the order they were asked for.
  auto split =
      std::stable_partition(pending_.begin(), pending_.end(), [now](const PendingCall& c) { return c.due > now; });
  // The due calls leave pending_ before any of them runs, because an operation may use CallOwn to
  // append to pending_ and invalidate its iterators. With now = 5 and due times 5, 6, 4 the calls
  // due at 5 and 4 run in that order and 6 stays.
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& call : due) processNetwork_->Call(call.member, std::move(call.args));
}

// Stops the routines of every component on the panel's object, not just those of the panel's own
// behaviour; components on child objects are not visited.
void ClientHost::StopPanelRoutines(std::string_view panel) {
  if (auto* found = ui::QoScirptBehaviour::FindHotUpdatePanel(panel)) {
    if (auto* object = found->gameObject())
      for (const auto& component : object->components()) component->StopAllRoutines();
  }
}

void ClientHost::SetWaitingDataSyn(bool waiting) {
  // The base class keeps its own state, so it is called as well; the flag set below is the one the
  // loading screen waits on.
  game::protocol::ProtocolHost::SetWaitingDataSyn(waiting);
  boot::PanelDownloadAndLoading::waittingDataSynFromServer = waiting;
}

void ClientHost::PlaySoundSingle(std::string_view sound) {
  QoMain::PlaySoundSingle(sound);
}

// The server list shows it on the next login, on the row of the server played.
void ClientHost::SetLoginedAccountLvAndHeadicon(int32_t level, int32_t head, int32_t grade, int32_t star) {
  boot::UserSystem::SetLoginedAccountLvAndHeadicon(level, head, grade, star);
}

}  // namespace client
