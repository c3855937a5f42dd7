// The login classes bound to the running client.
#include "boot/LoginAppHosts.h"

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "boot/LoginKeys.h"
#include "boot/LoginScreens.h"
#include "boot/UserSystem.h"
#include "core/Logger.h"
#include "core/Random.h"
#include "engine/GameObject.h"
#include "net/DynNetObject.h"

namespace boot {

using app::QoMain;

// Forwards requests from the SDK bridge and the login message service to QoMain, its Global data,
// the connection and the function hooks installed on each host. The hosts keep no state besides
// those hooks; account details, server id and player are read from or written to Global on each
// call. Calls made through the entry object do nothing while QoMain::instance is empty. Hooks may
// be unset: most are then skipped quietly, while a payment command or chat group is dropped with a
// warning. CallShareNotify also needs the panel to be an engine component, because the later call
// is addressed to it.
void AppSdkBridgeHost::CallShareNotify(const core::Value& panel) {
  auto* component = panel.ObjectAs<engine::Component>();
  if (QoMain* main = QoMain::instance.Get(); component && main) main->CallLater(component, "OnShareSuccess", {}, 0);
}

namespace {
// Looks the record up afresh on each call, so answers follow the store. The result can be null,
// and callers here test it before reading a field.
net::DynNetObject* StoredRecord(std::string_view key) {
  return net::AsRecord(QoMain::gGlobal().GetObject(key, core::Value()));
}
}  // namespace

bool AppSdkBridgeHost::HasAccount() {
  return StoredRecord(LoginStore::kAccountRecord) != nullptr;
}
// Returns 0 both without an account and for an absent field; HasAccount tells the two apart.
int64_t AppSdkBridgeHost::AccountInt(std::string_view field) {
  auto* account = StoredRecord(LoginStore::kAccountRecord);
  return account ? account->GetInt(field, 0) : 0;
}
std::string AppSdkBridgeHost::AccountText(std::string_view field) {
  auto* account = StoredRecord(LoginStore::kAccountRecord);
  return account ? account->GetString(field, "") : std::string();
}
// Empty text stands for no alliance record as well as for a record without a name.
std::string AppSdkBridgeHost::AllianceName() {
  auto* ally = StoredRecord(LoginStore::kAllyRecord);
  return ally ? ally->GetString(LoginStore::kAllyName, "") : std::string();
}
void AppSdkBridgeHost::ShowLeaveGameConfirm() {
  if (QoMain* main = QoMain::instance.Get()) main->ShowLeaveGameConfirm();
}
void AppSdkBridgeHost::ShowNotice() {
  // The notice belongs to the login screen, so nothing plays when no such screen is current.
  if (auto* screen = LoginScreenPanel::current()) screen->PlayNoticeTweens(true);
}
void AppSdkBridgeHost::QuitAfterLeaving() {
  if (QoMain* main = QoMain::instance.Get()) main->QuitGame();
}

void AppSdkBridgeHost::ShowWaiting() {
  QoMain::ShowWaiting(-1, true);
}
void AppSdkBridgeHost::CloseWaiting() {
  QoMain::CloseWaiting(true);
}
void AppSdkBridgeHost::ShowTips(std::string_view text) {
  QoMain::ShowTips(text);
}
void AppSdkBridgeHost::ConfrimEnter() {
  if (confrimEnter) confrimEnter();
}
void AppSdkBridgeHost::BackToLogin() {
  QoMain::BackToLogin();
}
void AppSdkBridgeHost::SendCommand(std::string_view json) {
  if (sendCommand) {
    sendCommand(json);
  } else {
    // Logged because the payment check is lost here: it is neither queued nor retried.
    core::Logger::LogWarning("PlatformSdkBridge: no player service to send the payment check");
  }
}
std::string AppSdkBridgeHost::GetMsg(std::string_view key) {
  return QoMain::gGlobal().GetMsg(key);
}
std::string AppSdkBridgeHost::ChargeShopCell(int32_t row, std::string_view column) {
  // The table is addressed by text keys, so row 3 is looked up as "3".
  return QoMain::gGlobal().GetCsvString("ST_ChargeShop", std::to_string(row), column);
}
int32_t AppSdkBridgeHost::ServerId() {
  return QoMain::gGlobal().gServerId;
}
std::string AppSdkBridgeHost::ServerName() {
  return QoMain::ServerName;
}
void AppSdkBridgeHost::SetAccountType(int32_t type) {
  QoMain::gGlobal().gAccountType = type;
}
int32_t AppSdkBridgeHost::AccountType() {
  return QoMain::gGlobal().gAccountType;
}
void AppSdkBridgeHost::SendStartLogin(std::string_view loginName, std::string_view password, int32_t accountType,
                                      int32_t serverId, int32_t dump) {
  // The first argument and the flag after the password are fixed here; bridge callers cannot
  // choose them.
  net::MessageService_Client::StartLogin(0, loginName, password, false, accountType, serverId, dump);
}
void AppSdkBridgeHost::LoadAccountRecords(std::string_view uid) {
  UserSystem::LoadLoginedAccountLvAndHeadicon(uid);
}
int32_t AppSdkBridgeHost::RandomInt(int32_t from, int32_t toExclusive) {
  return core::Random::Default().NextInt(from, toExclusive);
}

void AppMessageServiceHost::SendGetServiceTime() {
  net::MessageService_Client::GetServiceTime();
}
void AppMessageServiceHost::RaiseLoadingLimit(float value) {
  if (raiseLoadingLimit) raiseLoadingLimit(value);
}
void AppMessageServiceHost::RestartDelayedWarning() {
  QoMain::RestartDelayedWarning();
}
void AppMessageServiceHost::ClearSendQueue() {
  app::AppHost::Current().ClearSendQueue();
}
// The order matters: the old connection is closed before its replacement overwrites gConnection,
// and the new one is stored before Connect runs, so code reading Global meanwhile finds the new
// one. If NewConnection gives nothing, gConnection stays empty and no connect is tried. The send
// queue is not touched; ClearSendQueue is a separate call.
void AppMessageServiceHost::Reconnect() {
  auto& global = QoMain::gGlobal();
  if (global.gConnection) global.gConnection->Close();
  global.gConnection = app::AppHost::Current().NewConnection(global);
  if (global.gConnection) global.gConnection->Connect();
}
// Closes but does not clear gConnection, so the closed object stays there until Reconnect replaces
// it.
void AppMessageServiceHost::CloseConnection() {
  auto& global = QoMain::gGlobal();
  if (global.gConnection) global.gConnection->Close();
}
void AppMessageServiceHost::CloseWaiting(bool clearPlayer) {
  QoMain::CloseWaiting(clearPlayer);
}
void AppMessageServiceHost::ShowMessageBox(std::string_view key, std::function<void()> onConfirm) {
  core::Callable confirm;
  // Without a handler, confirm stays an empty Callable. Otherwise the handler is moved into the
  // wrapper, which owns it after this method returns, ignores the arguments of the call and
  // answers with an empty value.
  if (onConfirm) {
    confirm = core::Callable([fn = std::move(onConfirm)](std::span<const core::Value>) {
      fn();
      return core::Value();
    });
  }
  QoMain::ShowMessageBox(QoMain::gGlobal().GetMsg(key), confirm);
}
void AppMessageServiceHost::BackToLogin() {
  QoMain::BackToLogin();
}
void AppMessageServiceHost::RestoreLoginScreen() {
  if (restoreLoginScreen) restoreLoginScreen();
}
void AppMessageServiceHost::SetPlayer(core::Ref<net::NetObject> player) {
  // A null player stores an empty value, which clears the previous player instead of keeping a
  // wrapped null reference.
  QoMain::gGlobal().gPlayer = player ? core::Value(player) : core::Value();
}
void AppMessageServiceHost::SetServerTime(uint32_t serverTime) {
  QoMain::SetServerTime(serverTime);
}
bool AppMessageServiceHost::LoginRootExists() {
  // Searches the scene by name at each call, so the answer follows the login root being created or
  // destroyed.
  return engine::GameObject::Find(kLoginUIRoot) != nullptr;
}
void AppMessageServiceHost::LoadMainMenu() {
  if (loadMainMenu) loadMainMenu();
}
void AppMessageServiceHost::DispatchChatGroup(core::Ref<net::NetGroup> group) {
  if (dispatchChat) {
    // Ownership of this reference passes to the hook; the group must not be used here afterwards.
    dispatchChat(std::move(group));
  } else {
    core::Logger::LogWarning("MessageService: chat group dropped, no chat dispatch installed");
  }
}

}  // namespace boot
