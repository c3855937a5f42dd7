// The loading screen's surroundings in the running client.
#include "client/ClientLoading.h"

#include <filesystem>

#include "app/AppHost.h"
#include "app/AppKeys.h"
#include "app/AppSettings.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/LoginKeys.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "client/ClientHost.h"
#include "client/ClientMainScene.h"
#include "core/Logger.h"
#include "core/Random.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/assets/HttpFetcher.h"
#include "engine/assets/PackageCache.h"
#include "engine/http/HttpClient.h"
#include "engine/ui/Template.h"
#include "engine/ui/Widget.h"
#include "game/home/MusicControl.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"
#include "ui/UiKeys.h"

namespace client {

using app::QoMain;

// The host is kept by reference and must outlive this object. The package cache is not opened here
// but by the first ConfigureCache or cache() call.
ClientLoading::ClientLoading(ClientHost& host) : host_(host) {}
// Defined here because the header only forward-declares PackageCache, and unique_ptr needs the
// complete type to delete it.
ClientLoading::~ClientLoading() = default;

std::string ClientLoading::GetMsg(std::string_view key) {
  return QoMain::gGlobal().GetMsg(key);
}

int32_t ClientLoading::RandomRange(int32_t from, int32_t toExclusive) {
  // An empty or reversed range yields its lower bound without drawing a number: (3, 3) and (3, 1)
  // both give 3.
  return toExclusive > from ? core::Random::Default().NextInt(from, toExclusive) : from;
}

void ClientLoading::UnloadPackages() {
  boot::QoResourceManager::UnloadPackages(false);
}

// Only the first call builds the cache. Later calls adjust the two limits; the folder, fetcher and
// signature check stay as first set.
void ClientLoading::ConfigureCache(double expirySeconds, uint64_t maxBytes) {
  if (!cache_) {
    engine::assets::PackageCacheOptions options;
    options.folder = std::filesystem::path(engine::Application::persistentDataPath()) / "PackageCache";
    options.expirySeconds = expirySeconds;
    options.maxBytes = maxBytes;
    // The client's built-in packages (descriptors marked for the streaming-assets folder) come from that folder,
    // checked like every other; the rest from the network.
    const std::string builtIn = engine::DiversePlatformPath::GetStreamingAssetsPath();
    options.fetcher = std::make_shared<engine::assets::RoutedFetcher>(
        builtIn, std::make_shared<engine::assets::FolderFetcher>(builtIn, engine::Application::streamingAssetsPath()),
        std::make_shared<engine::assets::HttpFetcher>(engine::http::HttpClient::Default()));
    options.verify = engine::assets::Ed25519SignatureCheck(app::AppSettings::Current().PackagePublicKeyBytes());
    cache_ = std::make_unique<engine::assets::PackageCache>(std::move(options));
    return;
  }
  cache_->SetExpirySeconds(expirySeconds);
  cache_->SetMaxBytes(maxBytes);
}

engine::assets::PackageCache* ClientLoading::cache() {
  // A fetch may come before any ConfigureCache call, so the cache is opened on demand. A later
  // ConfigureCache then changes only the limits.
  if (!cache_) ConfigureCache(boot::PanelDownloadAndLoading::kCacheExpirySeconds, 0);
  return cache_.get();
}

// Never opens the cache, so it stays false until something else has.
bool ClientLoading::CacheReady() {
  return cache_ && cache_->Ready();
}

void ClientLoading::StartFetch(boot::ContentPackageKind kind, const boot::AssetContent& content) {
  // A negative size is clamped to 0 first; cast directly, -1 would become 18446744073709551615.
  // The new request replaces the one held before, as only one is tracked at a time.
  request_ = cache()->Fetch(content.url, kind, content.ver, content.crc,
                            static_cast<uint64_t>(std::max<int64_t>(content.size, 0)));
}

// Three answers: nullopt while the fetch runs, an empty string once it has succeeded, and a text
// when it failed or none was started.
std::optional<std::string> ClientLoading::PollFetch() {
  if (!request_) return std::string("no package is being fetched");
  // cache_ needs no check: request_ is set only in StartFetch, which goes through cache().
  // Updating before IsDone lets this poll see a fetch that the update completes.
  cache_->Update();
  if (!request_->IsDone()) return std::nullopt;
  return request_->Error();
}

float ClientLoading::FetchProgress() {
  // Also falls back to 0 once RegisterFetched has taken the package.
  return request_ ? request_->Progress() : 0;
}

// Returns an empty string on success, otherwise the error text.
std::string ClientLoading::RegisterFetched(boot::ContentPackageKind kind, const boot::AssetContent& content) {
  if (!request_ || !request_->IsDone() || !request_->Error().empty() || !request_->GetPackage())
    return "package " + content.fileName + " was not fetched";
  auto fetched = request_->GetPackage();
  // The request is dropped before unwrapping, so a failed unwrap uses up the fetch too: another
  // try needs a new StartFetch.
  request_.reset();
  if (!content.bin) {
    boot::QoResourceManager::RegisterPackage(fetched, kind);
    return {};
  }
  // A wrapped package holds the real one as its main asset, scrambled when the descriptor says so.
  auto inner = boot::QoResourceManager::UnwrapPackage(fetched, content.isEncrypt, content.fileName);
  if (!inner) return inner.error();
  boot::QoResourceManager::RegisterPackage(inner.value(), kind);
  return {};
}

bool ClientLoading::IsCached(std::string_view url, int32_t version) {
  // Answers false while the cache is unopened, whatever its folder already holds.
  return cache_ && cache_->IsVersionCached(url, version);
}

void ClientLoading::LoadStartTables() {
  auto& global = QoMain::gGlobal();
  global.loadCsv(ui::Table::kSpecialPrefabAndCS, ui::Table::kSrc);
  global.LoadLocalization(app::Table::kLocalization);
}

int32_t ClientLoading::LoadingHold() {
  return QoMain::gGlobal().GetInt(boot::LoginStore::kLoadingHold, 0);
}

void ClientLoading::LoadAllTables() {
  game::protocol::LoadAllCsv(QoMain::gGlobal());
}

void ClientLoading::Connect() {
  auto& global = QoMain::gGlobal();
  // Any earlier connection is closed before its replacement is made, so Connect also serves to
  // reconnect.
  if (global.gConnection) global.gConnection->Close();
  // Stored in the Global before connecting, so code that runs during Connect finds the new
  // connection there. NewConnection may yield none; ConnectedWithCipher then stays false.
  global.gConnection = host_.NewConnection(global);
  if (global.gConnection) global.gConnection->Connect();
}

bool ClientLoading::ConnectedWithCipher() {
  auto& connection = QoMain::gGlobal().gConnection;
  return connection && connection->aesReady();
}

void ClientLoading::ClearSendQueue() {
  host_.ClearSendQueue();
}

void ClientLoading::StartLogin() {
  host_.SdkStartLogin();
}

void ClientLoading::StartMainSceneLoad() {
  // Set before any early return: from here on MainSceneProgress gives a number, even if nothing
  // could be loaded.
  mainSceneStarted_ = true;
  auto* engine = engine::Engine::Current();
  if (!engine) return;
  // The run's scenes are the built-in folder's templates.
  if (engine::ui::TemplateSceneLoader(app::AppHost::Current().builtinFolder()).HasScene(kMainScene)) {
    // A template that fails to load is only logged; the hand-built root below is not tried in its
    // place.
    if (auto status = engine->LoadScene(kMainScene); !status)
      core::Logger::LogError("main scene " + std::string(kMainScene) + ": " + status.error());
    return;
  }
  // No scene template: the main scene is its root with the UI manager's layers and the city screen in the main
  // layer, whose panels come from the packages.
  if (engine::GameObject::Find(app::SceneName::kMainMenuRoot)) return;
  // Must precede the next line, since building the root is what makes its manager the current
  // instance.
  BuildMainSceneRoot();
  auto* manager = ui::QoUIManager::instance.Get();
  if (!ui::QoScirptBehaviour::ShowHotUpdatePanel(kMainCityPanel, manager->goPanelMain.Get(), {0, 0, 0}))
    core::Logger::LogError("main scene: the city screen " + std::string(kMainCityPanel) + " could not be shown");
}

std::optional<float> ClientLoading::MainSceneProgress() {
  if (!mainSceneStarted_) return std::nullopt;
  // There are no steps between: 0 until the main scene is reached, then 1.
  return MainSceneLoaded() ? 1.0f : 0.0f;
}

bool ClientLoading::MainSceneLoaded() {
  return ClientHost::MainSceneReached();
}

int32_t ClientLoading::KaiFuDataInitFinish() {
  return QoMain::gGlobal().GetInt(boot::LoginStore::kKaiFuDataInitFinish, 0);
}

bool ClientLoading::HasAccount() {
  // The null fallback makes a missing record read as no account.
  return !QoMain::gGlobal().GetObject(game::protocol::store::AccountRecord, core::Value()).IsNull();
}

bool ClientLoading::CityMapShown() {
  return ui::QoScirptBehaviour::IsHotUpdatePanelShown(kMainCityPanel);
}

void ClientLoading::CallProcessNetwork(std::string_view member, float delay) {
  // A zero or negative delay calls the member at once.
  if (delay > 0) {
    host_.processNetwork().CallDelayed(member, delay);
  } else {
    host_.processNetwork().Call(member);
  }
}

void ClientLoading::FinishLogin() {
  // The loading screen goes with the login root: the music turns to the main screen's.
  if (auto* music = dynamic_cast<game::home::MusicControl*>(QoMain::gMusicControl.Get())) music->PlayNormalBGM();
  // A missing login root is skipped, so the remaining steps still run.
  if (auto* root = engine::GameObject::Find(app::SceneName::kLoginUIRoot)) engine::Destroy(root);
  QoMain::panelKTLogin = {};
  QoMain::gGlobal().SetInt(boot::LoginStore::kNoZhiYin, 0);
}

void ClientLoading::StopTime() {
  // No method of this class raises the scale again.
  engine::Time::SetTimeScale(0);
}

void ClientLoading::ShowBackToLogin(std::string_view text) {
  // The callback captures nothing, so it does not depend on this object still existing when the
  // box runs it.
  QoMain::ShowMessageBox(text, core::Callable([](std::span<const core::Value>) {
                           QoMain::BackToLogin();
                           return core::Value();
                         }));
}

}  // namespace client
