// The login screen's script package loader in the running client.
#include "client/ClientScripts.h"

#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "boot/LoginKeys.h"
#include "boot/QoResourceManager.h"
#include "client/ClientLoading.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "engine/assets/PackageCache.h"
#include "ui/ForTestScript.h"
#include "ui/QoScirptBehaviour.h"

namespace client {

using app::QoMain;

ClientScripts::~ClientScripts() = default;

void ClientScripts::NewLoginScreen() {
  CancelFetch();
  releaseHold_ = false;
  loader_ = std::make_unique<boot::ScriptPackageLoader>(*this);
}

void ClientScripts::Load(const boot::AssetContent& content) {
  if (!loader_) NewLoginScreen();
  loader_->StartCorLoadCS(content);
}

void ClientScripts::Update(float dt) {
  if (loader_ && loader_->running()) loader_->Update(dt);
  // The first-script panel's duty, done here for it: the scripts are ready once the panel restarted on the new
  // package is up again, and the loading screen may load the tables.
  if (releaseHold_ && QoMain::gGlobal().GetInt(boot::LoginStore::kLoadingHold, 0) == 1) {
    auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(app::Builtin::kBootPanel);
    if (panel && panel->gameObject() && panel->gameObject()->activeInHierarchy()) {
      releaseHold_ = false;
      QoMain::gGlobal().SetInt(boot::LoginStore::kLoadingHold, 0);
      core::Logger::Log("scripts ready: " + std::string(app::Builtin::kBootPanel) + " runs on the script package");
    }
  }
}

void ClientScripts::StartFetch(const boot::AssetContent& content) {
  auto* cache = loading_.cache();
  // The login screen loads the script package only.
  request_ = cache->Fetch(content.url, engine::assets::ContentPackageKind::Cs, content.ver, content.crc,
                          static_cast<uint64_t>(std::max<int64_t>(content.size, 0)));
}

std::optional<std::string> ClientScripts::PollFetch() {
  if (!request_) return std::string("no script package is being fetched");
  loading_.cache()->Update();
  if (!request_->IsDone()) return std::nullopt;
  return request_->Error();
}

void ClientScripts::CancelFetch() {
  request_.reset();
}

std::string ClientScripts::RegisterScripts(const boot::AssetContent& content) {
  auto request = std::move(request_);
  if (!request || !request->IsDone() || !request->Error().empty() || !request->GetPackage())
    return "script package " + content.fileName + " was not fetched";
  const auto& fetched = request->GetPackage();
  if (!content.bin) {
    boot::QoResourceManager::RegisterPackage(fetched, engine::assets::ContentPackageKind::Cs);
    return {};
  }
  // A wrapped package: its main asset holds the script package's bytes, scrambled when the descriptor says so.
  auto inner = boot::QoResourceManager::UnwrapPackage(fetched, content.isEncrypt, content.fileName);
  if (!inner) return "script " + inner.error();
  boot::QoResourceManager::RegisterPackage(inner.value(), engine::assets::ContentPackageKind::Cs);
  return {};
}

bool ClientScripts::HasFirstScriptPanel() {
  return ui::QoScirptBehaviour::FindHotUpdatePanel(app::Builtin::kBootPanel) != nullptr;
}

void ClientScripts::RestartFirstScriptPanel() {
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(app::Builtin::kBootPanel);
  auto* object = panel ? panel->gameObject() : nullptr;
  if (!object) return;
  object->SetActive(false);
  object->SetActive(true);
}

void ClientScripts::ResetScripts() {
  ui::ForTestScript::Init();
  ui::QoScirptBehaviour::CloseHotUpdatePanel(app::Builtin::kBootPanel, false);
  if (auto* main = QoMain::instance.Get()) main->LoadFirstScript();
}

void ClientScripts::SetLoadingHold(int32_t value) {
  QoMain::gGlobal().SetInt(boot::LoginStore::kLoadingHold, value);
  releaseHold_ = value == 1;
}

void ClientScripts::ReportGaveUp() {
  // The hold stays: the loading screen's budget runs out and leads back to the login screen with its box.
  core::Logger::LogError("script package: the loader gave up; the loading screen will not pass its hold");
}

}  // namespace client
