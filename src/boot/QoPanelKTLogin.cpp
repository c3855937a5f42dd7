// The login screen's flow.
#include "boot/QoPanelKTLogin.h"

#include <cstdio>

#include "app/QoMain.h"
#include "boot/LoginKeys.h"
#include "boot/ScriptPackageLoader.h"
#include "core/Logger.h"
#include "engine/PreferenceStore.h"

namespace boot {

using core::Logger;

// Turns gateway replies and button presses into login steps, reaching the screen through host_.
// OnServerInfoReply fills the global store and picks a server; an enter or switch press then asks
// for the server state or goes straight to CheckEnterGame, where DecideEnter leads to a reinstall
// prompt, a download prompt or the SDK. ConfrimEnter hands over once abContents lists packages,
// and otherwise sends the flow back through the state request. abContents is static and shared
// between instances, while initDone, isSwitchAccount and emptyStateRounds_ belong to one panel.
bool QoPanelKTLogin::inited = false;
PackageTable QoPanelKTLogin::abContents;

namespace {
constexpr std::string_view kDefaultHost = "127.0.0.1";
// Paired with kDefaultHost when no server is selected, so host and port never keep pointing at the
// server that was dropped.
constexpr int32_t kNoServerPort = 9000;
}  // namespace

// Resets static state only; initDone and the selected server live in the instance and need a new
// panel.
void QoPanelKTLogin::ResetClassState() {
  inited = false;
  abContents.clear();
  ScriptPackageLoader::mStrLastCsFileNameAndCRC.clear();
}

std::string QoPanelKTLogin::UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The byte is unsigned so that c >> 4 stays within 0..15 for UTF-8 bytes too. "a b/" becomes
  // "a+b%2F", and the two bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The base must not carry a query of its own, because "?" is appended unconditionally. Text values
// go through UrlEncode, so an "&" or "=" in a device model cannot split the query; numbers need no
// encoding.
std::string QoPanelKTLogin::ServerInfoUrl(std::string_view base, std::string_view versionName,
                                          std::string_view packageName, int32_t memoryMb, int32_t lastServerId,
                                          std::string_view deviceModel) {
  return std::string(base) + "?platform=android&ver=" + UrlEncode(versionName) + "&bundleID=" + UrlEncode(packageName) +
         "&memory=" + std::to_string(memoryMb) + "&lastServerId=" + std::to_string(lastServerId) +
         "&deviceModel=" + UrlEncode(deviceModel);
}

std::string QoPanelKTLogin::ServerStateUrl(std::string_view base, int32_t serverId, std::string_view versionName,
                                           std::string_view packageName, int32_t memoryMb) {
  return std::string(base) + "?platform=android&serverId=" + std::to_string(serverId) +
         "&ver=" + UrlEncode(versionName) + "&bundleID=" + UrlEncode(packageName) +
         "&memory=" + std::to_string(memoryMb);
}

void QoPanelKTLogin::OnServerInfoReply(const core::Result<std::string>& body, std::function<void()> retry) {
  // A reply that comes after a completed one is dropped, which also keeps the horse lights from
  // being appended twice. The failure and maintenance exits leave initDone false, so a retried
  // request is still processed.
  if (initDone) {
    host_.CloseWaiting(true);
    return;
  }
  // Moves retry out, so it may run once per reply; both uses return straight away.
  auto failBox = [&](const std::string& error) {
    Logger::LogError("CorGetServerInfo error=" + error);
    host_.ShowMessageBox(host_.GetMsg(LoginMsg::kConnectFail), std::move(retry));
    host_.CloseWaiting(true);
  };
  if (!body) return failBox(body.error());
  Logger::Log("CorGetServerInfo:cb" + body.value());
  auto cached = [this](std::string_view url, int32_t ver) { return host_.IsPackageCached(url, ver); };
  auto reply = ParseServerInfo(body.value(), cached, host_.StreamingAssetsPath());
  if (!reply) return failBox(reply.error());

  auto& global = app::QoMain::gGlobal();
  auto& prefs = engine::Prefs::Store();
  // Maintenance ends the flow here: no server list, version or script of this reply is applied,
  // and the box's button quits.
  if (reply->maintain) {
    host_.ShowMessageBox(*reply->maintain, [this] { host_.QuitGame(); });
    host_.CloseWaiting(true);
    return;
  }
  if (reply->noticeVersion) {
    int32_t old = prefs.GetInt(LoginPref::kNoticeVersion, 0);
    if (old != *reply->noticeVersion) {
      (void)prefs.SetInt(LoginPref::kNoticeVersion, *reply->noticeVersion);
      (void)prefs.Save();
    }
    Logger::Log("NoticeVersion:old=" + std::to_string(old) + "new=" + std::to_string(*reply->noticeVersion));
  }
  if (reply->notice) {
    host_.SetLabel("notice", *reply->notice);
    global.SetString(LoginStore::kGameNotice, *reply->notice);
    host_.PlayNoticeTweens();
    Logger::Log("Notice=" + *reply->notice);
  }
  for (const auto& text : reply->horseLights) {
    global.gServerHorseLights.push_back(text);
    Logger::Log("HorseLight=" + text);
  }
  if (reply->version) {
    global.SetString(LoginStore::kServerVersion, *reply->version);
    host_.SetLabel("verNew", "V" + *reply->version);
  }
  // An absent field leaves the stored value alone instead of writing 0, so CheckEnterGame falls
  // back to its own default only for a key that was never set.
  auto setInt = [&](std::string_view key, const std::optional<int32_t>& value) {
    if (value) global.SetInt(key, *value);
  };
  setInt(LoginStore::kShowLoginName, reply->showLoginName);
  setInt(LoginStore::kNeedUpdate, reply->needUpdate);
  setInt(LoginStore::kNeedRemindDownloadSize, reply->needRemindDownloadSize);
  setInt(LoginStore::kNum, reply->num);
  setInt(LoginStore::kNum2, reply->num2);
  if (reply->latestInstaller) global.SetString(LoginStore::kLatestInstaller, *reply->latestInstaller);
  if (reply->imagePath) host_.SetImageServer(*reply->imagePath);

  // Servers already known are handed to MergeServers by id together with the new ones; stored
  // values that are not a ServerList are left out. The global list is then rebuilt from the merged
  // result.
  std::map<int32_t, ServerPtr> table;
  for (const auto& [id, value] : global.gServerList) {
    if (auto* server = value.ObjectAs<ServerList>()) table[id] = ServerPtr(server);
  }
  auto ordered = MergeServers(table, reply->servers);
  global.gServerList.clear();
  for (const auto& server : ordered) global.gServerList[server->Id] = core::Value(server);
  if (auto chosen = ChooseServer(ordered, app::QoMain::ServerName)) {
    setSelectServer(chosen);
    app::QoMain::ServerName = chosen->HostName;
  }

  // The old table goes only when the reply has a script element; a reply without one leaves the
  // packages as they were.
  if (reply->hasScriptElement) abContents.clear();
  for (const auto& script : reply->scripts) host_.LoadScriptPackage(script);
  host_.CloseWaiting(true);
  initDone = true;
}

void QoPanelKTLogin::setSelectServer(ServerPtr server) {
  // Selecting the same server again does nothing, but null passes even when nothing was selected,
  // so the labels and the default address are still written.
  if (server.get() == mSelectServer.get() && server) return;
  auto& global = app::QoMain::gGlobal();
  mSelectServer = server;
  // Clearing the selection leaves the preferences untouched, so the last server the player used is
  // still remembered.
  if (!server) {
    host_.SetLabel("selectServerName", "");
    host_.SetLabel("selectServerPrefixName", "");
    host_.SetLabel("selectServerState", "");
    global.gServerHost = std::string(kDefaultHost);
    global.gServerPort = kNoServerPort;
    return;
  }
  auto& prefs = engine::Prefs::Store();
  app::QoMain::ServerName = server->HostName;
  app::QoMain::ServerId = server->Id;
  (void)prefs.SetString(LoginPref::kLastLoginServer, server->HostName);
  (void)prefs.SetInt(LoginPref::kLastLoginServerId, server->Id);
  global.SetInt(LoginStore::kServerID, server->Id);
  (void)prefs.SetInt(LoginPref::kLoginServerId, server->Id);
  (void)prefs.Save();
  host_.SetLabel("selectServerName", server->HostName);
  host_.SetLabel("selectServerPrefixName", host_.GetMsg(LoginMsg::kServerArea) + std::to_string(server->Id));
  host_.SetLabel("selectServerState", host_.GetMsg(LoginMsg::kServerState) + std::to_string(server->state));
  host_.SetSprite("selectServerStateIcon", "stateLight" + std::to_string(server->state));
  global.gServerHost = server->Host;
  global.gServerId = server->Id;
  if (!server->Port.empty()) {
    int32_t index = host_.RandomIndex(static_cast<int32_t>(server->Port.size()));
    // The index comes from an overridable host method, so it is checked: with three ports, an
    // answer of 3 or -1 falls back to port 0.
    if (index < 0 || index >= static_cast<int32_t>(server->Port.size())) index = 0;
    global.gServerPort = server->Port[static_cast<size_t>(index)];
  } else {
    Logger::LogWarning("server " + server->summary() + " lists no port; the last port is kept");
  }
}

// A failed request, an unreadable body and a reply marked as failed show the same maintenance tip
// and leave abContents unchanged.
void QoPanelKTLogin::OnServerStateReply(const core::Result<std::string>& body) {
  host_.CloseWaiting(true);
  if (!body) {
    host_.ShowTips(LoginMsg::kServerMaintenance);
    Logger::Log("callback,error" + body.error());
    return;
  }
  Logger::Log("CheckServerState:cb" + body.value());
  auto cached = [this](std::string_view url, int32_t ver) { return host_.IsPackageCached(url, ver); };
  auto reply = ParseServerState(body.value(), cached, host_.StreamingAssetsPath());
  if (!reply) {
    Logger::LogError("CheckServerState: " + reply.error());
    host_.ShowTips(LoginMsg::kServerMaintenance);
    return;
  }
  if (reply->failed) {
    host_.ShowTips(LoginMsg::kServerMaintenance);
    return;
  }
  // The table is replaced, not merged, and must be in place before CheckEnterGame, which passes it
  // to DecideEnter.
  abContents = reply->packages;
  for (const auto& script : reply->scripts) host_.LoadScriptPackage(script);
  CheckEnterGame();
}

void QoPanelKTLogin::Enter(bool hasServerStateUrl) {
  // Only a button press or the end of a wait restarts the count. OnServerStateReply must not reset
  // it, or ConfrimEnter's repeated requests would have no bound.
  emptyStateRounds_ = 0;
  if (!hasServerStateUrl) {
    CheckEnterGame();
    return;
  }
  host_.ShowWaiting(kServerStateTimeout, true);
  host_.StartCheckServerState(0);
}

void QoPanelKTLogin::OnClickEnterGame(bool hasServerStateUrl) {
  isSwitchAccount = false;
  Enter(hasServerStateUrl);
}

void QoPanelKTLogin::OnClickSwitchAccount(bool hasServerStateUrl) {
  isSwitchAccount = true;
  Enter(hasServerStateUrl);
}

void QoPanelKTLogin::CheckEnterGame() {
  host_.ClearSendQueue();
  app::QoMain::isClickBackToLogin = false;
  app::QoMain::isReconnecting = false;
  auto& global = app::QoMain::gGlobal();
  auto decision = DecideEnter(global.GetInt(LoginStore::kNeedUpdate, 0),
                              global.GetInt(LoginStore::kNeedRemindDownloadSize, 0), abContents);
  switch (decision.kind) {
    case EnterDecision::Kind::InstallerUpdate:
      Logger::Log("version not match,need download and reinstall");
      // The callbacks hold a bare this, so the panel has to outlive the box.
      host_.ShowConfirmBox(
          host_.GetMsg(LoginMsg::kTips), host_.GetMsg(LoginMsg::kUpdateContent), host_.GetMsg(LoginMsg::kUpdateOk),
          host_.GetMsg(LoginMsg::kUpdateCancel), [this] { OnDownloadConfrimOK(); },
          [this] { OnDownloadConfrimCancel(); });
      return;
    case EnterDecision::Kind::Login:
      OnRemindDownloadConfrimOK();
      return;
    case EnterDecision::Kind::ConfirmDownload:
      host_.ShowDownloadConfirm(decision.downloadMiB);
      return;
  }
}

void QoPanelKTLogin::OnRemindDownloadConfrimOK() {
  host_.StopMusic();
  if (isSwitchAccount) {
    host_.SdkSwitch();
  } else {
    host_.SdkLogin();
  }
  // Used up once. If an empty table sends the flow round again, the next pass calls SdkLogin and
  // does not switch the account a second time.
  isSwitchAccount = false;
}

void QoPanelKTLogin::ConfrimEnter() {
  if (abContents.empty()) {
    // The server state listed nothing yet: ask again a few times, further apart each time, then give up.
    if (emptyStateRounds_ >= kMaxEmptyStateRounds) {
      Logger::LogWarning("ConfrimEnter: the server state listed no package after " + std::to_string(emptyStateRounds_) +
                         " requests");
      emptyStateRounds_ = 0;
      host_.ShowMessageBox(host_.GetMsg(LoginMsg::kServerMaintenance), {});
      return;
    }
    // The rounds wait 0, 1 and 2 seconds: round 0 asks at once, round 1 gives 1.0 * (1 << 0),
    // round 2 gives 1.0 * (1 << 1). The fourth call in a row with an empty table gives up. The
    // panel's time-out grows by the same delay, to 10, 11 and 12 seconds.
    float delay =
        emptyStateRounds_ == 0 ? 0.0f : kEmptyStateFirstDelay * static_cast<float>(1 << (emptyStateRounds_ - 1));
    ++emptyStateRounds_;
    host_.ShowWaiting(kServerStateTimeout + delay, true);
    host_.StartCheckServerState(delay);
    return;
  }
  emptyStateRounds_ = 0;
  host_.HandOverToLoading();
}

void QoPanelKTLogin::OnDownloadConfrimOK() {
  Logger::Log("OnDownloadConfrimOK");
  std::string url = app::QoMain::gGlobal().GetString(LoginStore::kLatestInstaller, "");
  // The game quits whichever branch is taken; an empty address is passed over without a log line.
  if (IsOpenableInstallerUrl(url)) {
    host_.OpenUrl(url);
  } else if (!url.empty()) {
    Logger::LogWarning("OnDownloadConfrimOK: the installer address is not https and is not opened");
  }
  host_.QuitGame();
}

void QoPanelKTLogin::OnDownloadConfrimCancel() {
  Logger::Log("OnDownloadConfrimCancel");
  host_.QuitGame();
}

}  // namespace boot
