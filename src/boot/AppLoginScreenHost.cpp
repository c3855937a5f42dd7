// The login screen bound to the running client.
#include "boot/AppLoginScreenHost.h"

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "boot/LoginKeys.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "core/Random.h"
#include "engine/Application.h"
#include "engine/PreferenceStore.h"
#include "engine/assets/PackageCache.h"

namespace boot {

using app::QoMain;
using core::Logger;

namespace {
// Brings the two ways a finished request can go wrong, a failed transfer and a body that does not
// decode as text, into one error result, so the login flow has a single failure case to handle.
core::Result<std::string> ReplyOf(const engine::http::WebRequest& request) {
  if (request.failed()) return core::Fail(request.error());
  auto text = QoMain::DecodeText(request.text());
  if (!text) return core::Fail("reply is not text");
  return *text;
}
}  // namespace

// Also serves as the retry that Update hands to the login flow. The request is only started here;
// Update picks up the reply in a later frame.
void AppLoginScreenHost::GetServerInfo() {
  QoMain::ShowWaiting(-1, true);
  if (login_.initDone) {
    QoMain::CloseWaiting(true);
    return;
  }
  SetLabel("verNew", "V-.-.-- -- -");
  // Zero means that no server has been chosen in this run. The server of the last login then takes
  // its place, and zero remains if none was stored.
  if (QoMain::ServerId == 0) QoMain::ServerId = engine::Prefs::GetInt(LoginPref::kLastLoginServerId, 0);
  std::string url = QoPanelKTLogin::ServerInfoUrl(QoMain::gGlobal().serverURL, device_.versionName, device_.packageName,
                                                  device_.memoryMb, QoMain::ServerId, device_.model);
  Logger::Log("CorGetServerInfo:" + url);
  infoRequest_ = app::AppHost::Current().Get(url);
}

void AppLoginScreenHost::SendServerState() {
  const auto& selected = login_.selectServer();
  // With no server selected the state is asked for with id 0.
  std::string url = QoPanelKTLogin::ServerStateUrl(QoMain::gGlobal().serverStateURL, selected ? selected->Id : 0,
                                                   device_.versionName, device_.packageName, device_.memoryMb);
  Logger::Log(url);
  stateRequest_ = app::AppHost::Current().Get(url);
}

// Runs the delay first, then the two requests, each on its own, so both replies can be handled in
// the same frame.
void AppLoginScreenHost::Update(float dt) {
  if (stateDelay_ >= 0) {
    // With a delay of 1 and frames of 0.4 the value goes 0.6, 0.2, -0.2, and the request leaves in
    // the third frame. The negative value itself switches the countdown off, so it is sent once.
    stateDelay_ -= dt;
    if (stateDelay_ < 0) SendServerState();
  }
  if (infoRequest_ && infoRequest_->isDone()) {
    // Moved out before the reply is handled, because the handler can call GetServerInfo, which
    // stores a new request in the same member. Clearing the member afterwards would lose that one.
    auto request = std::move(infoRequest_);
    login_.OnServerInfoReply(ReplyOf(*request), [this] { GetServerInfo(); });
  }
  if (stateRequest_ && stateRequest_->isDone()) {
    auto request = std::move(stateRequest_);
    login_.OnServerStateReply(ReplyOf(*request));
  }
}

void AppLoginScreenHost::ShowWaiting(float timeoutSeconds, bool showContent) {
  QoMain::ShowWaiting(timeoutSeconds, showContent);
}
void AppLoginScreenHost::CloseWaiting(bool clearPlayer) {
  QoMain::CloseWaiting(clearPlayer);
}
void AppLoginScreenHost::ShowTips(std::string_view key) {
  QoMain::ShowTips(key);
}

// An empty onConfirm stays an empty Callable. Wrapped all the same, it would look like a handler
// and throw bad_function_call when called.
void AppLoginScreenHost::ShowMessageBox(std::string_view text, std::function<void()> onConfirm) {
  core::Callable confirm;
  if (onConfirm) {
    confirm = core::Callable([fn = std::move(onConfirm)](std::span<const core::Value>) {
      fn();
      return core::Value();
    });
  }
  QoMain::ShowMessageBox(text, confirm);
}

void AppLoginScreenHost::ShowConfirmBox(std::string_view title, std::string_view text, std::string_view ok,
                                        std::string_view cancel, std::function<void()> onOk,
                                        std::function<void()> onCancel) {
  // Does for both buttons what ShowMessageBox does for its one: an empty function stays empty, and
  // any other is wrapped to ignore the arguments and return an empty value.
  auto wrap = [](std::function<void()> fn) {
    if (!fn) return core::Callable();
    return core::Callable([fn = std::move(fn)](std::span<const core::Value>) {
      fn();
      return core::Value();
    });
  };
  QoMain::ShowConfirmBox(title, text, ok, cancel, wrap(std::move(onOk)), wrap(std::move(onCancel)));
}

std::string AppLoginScreenHost::GetMsg(std::string_view key) {
  return QoMain::gGlobal().GetMsg(key);
}
void AppLoginScreenHost::QuitGame() {
  if (QoMain::instance) QoMain::instance->QuitGame();
}
// The hooks set from outside are optional: here, as in the other methods that forward to one, an
// unset hook makes the call do nothing.
void AppLoginScreenHost::OpenUrl(std::string_view url) {
  if (openUrl) openUrl(url);
}
void AppLoginScreenHost::SetLabel(std::string_view field, std::string_view text) {
  if (setLabel) setLabel(field, text);
}
void AppLoginScreenHost::StartCheckServerState(float delay) {
  // Resetting the delay before sending cancels a countdown that is still running, which would
  // otherwise send a second request from Update. A positive delay replaces the running one, so at
  // most one is pending.
  if (delay <= 0) {
    stateDelay_ = -1;
    SendServerState();
  } else {
    stateDelay_ = delay;
  }
}
void AppLoginScreenHost::LoadScriptPackage(const AssetContent& content) {
  if (loadScriptPackage) loadScriptPackage(content);
}
void AppLoginScreenHost::SdkLogin() {
  PlatformSdkBridge::Login();
}
void AppLoginScreenHost::SdkSwitch() {
  PlatformSdkBridge::Switch();
}
void AppLoginScreenHost::StopMusic() {
  if (auto* source = QoMain::musicSource.Get()) source->Stop();
}
void AppLoginScreenHost::ClearSendQueue() {
  app::AppHost::Current().ClearSendQueue();
}
void AppLoginScreenHost::ShowDownloadConfirm(float mib) {
  if (showDownloadConfirm) showDownloadConfirm(mib);
}
void AppLoginScreenHost::HandOverToLoading() {
  if (handOver) handOver();
}
// Without a cache every package counts as not cached.
bool AppLoginScreenHost::IsPackageCached(std::string_view url, int32_t version) {
  return cache != nullptr && cache->IsVersionCached(url, version);
}
std::string AppLoginScreenHost::StreamingAssetsPath() {
  return engine::DiversePlatformPath::GetStreamingAssetsPath();
}
void AppLoginScreenHost::SetImageServer(std::string_view url) {
  QoResourceManager::url = std::string(url);
}
int32_t AppLoginScreenHost::RandomIndex(int32_t count) {
  return core::Random::Default().NextInt(0, count);
}

}  // namespace boot
