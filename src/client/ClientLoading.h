// The loading screen's surroundings in the running client: packages through the signed package cache into the
// resource manager, the static tables, the game-server connection and login, the main scene and the way back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "boot/PanelDownloadAndLoading.h"

namespace engine::assets {
class PackageCache;
class PackageRequest;
}  // namespace engine::assets

namespace client {

class ClientHost;

// The scene the main screen lives in, loaded through the engine's scene loader.
inline constexpr std::string_view kMainScene = "MainMenu";
// The panel that is the main scene when no scene template of that name exists.
inline constexpr std::string_view kMainCityPanel = "MainCityPanel";

class ClientLoading final : public boot::LoadingEnvironment {
 public:
  explicit ClientLoading(ClientHost& host);
  ~ClientLoading() override;
  ClientLoading(const ClientLoading&) = delete;
  ClientLoading& operator=(const ClientLoading&) = delete;

  std::string GetMsg(std::string_view key) override;
  int32_t RandomRange(int32_t from, int32_t toExclusive) override;

  void UnloadPackages() override;
  // Opens the cache (the persistent data folder's "PackageCache", packages checked against the settings' key).
  void ConfigureCache(double expirySeconds, uint64_t maxBytes) override;
  bool CacheReady() override;
  // The package cache, opened with the defaults when nothing configured it yet.
  engine::assets::PackageCache* cache();
  void StartFetch(boot::ContentPackageKind kind, const boot::AssetContent& content) override;
  std::optional<std::string> PollFetch() override;
  float FetchProgress() override;
  std::string RegisterFetched(boot::ContentPackageKind kind, const boot::AssetContent& content) override;
  bool IsCached(std::string_view url, int32_t version) override;

  // The replacement table of panel classes and the package's localisation, before the scripts are waited for.
  void LoadStartTables() override;
  // The Global's "LoadingHold": not 0 while the script package is fetched or the first-script panel restarts.
  int32_t LoadingHold() override;
  void LoadAllTables() override;
  void Connect() override;
  bool ConnectedWithCipher() override;
  void ClearSendQueue() override;
  void StartLogin() override;
  void StartMainSceneLoad() override;
  std::optional<float> MainSceneProgress() override;
  bool MainSceneLoaded() override;
  int32_t KaiFuDataInitFinish() override;
  // The account record of the initial sync is in; the city screen is up.
  bool HasAccount() override;
  bool CityMapShown() override;
  void CallProcessNetwork(std::string_view member, float delay) override;
  void FinishLogin() override;
  void StopTime() override;
  void ShowBackToLogin(std::string_view text) override;

 private:
  ClientHost& host_;
  std::unique_ptr<engine::assets::PackageCache> cache_;
  std::shared_ptr<engine::assets::PackageRequest> request_;
  bool mainSceneStarted_ = false;
};

}  // namespace client
