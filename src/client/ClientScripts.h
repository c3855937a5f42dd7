// The login screen's script package loader in the running client: packages through the signed package cache,
// registered as the script package, the first-script panel restarted on them, the loading hold in the Global.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "boot/ScriptPackageLoader.h"

namespace engine::assets {
class PackageCache;
class PackageRequest;
}  // namespace engine::assets

namespace client {

class ClientLoading;

class ClientScripts final : public boot::ScriptLoaderEnvironment {
 public:
  explicit ClientScripts(ClientLoading& loading) : loading_(loading) {}
  ~ClientScripts() override;
  ClientScripts(const ClientScripts&) = delete;
  ClientScripts& operator=(const ClientScripts&) = delete;

  // A login screen starts afresh: a new loader with an empty `strLoadingCS`, the last package key kept.
  void NewLoginScreen();
  // The gateway named a script package.
  void Load(const boot::AssetContent& content);
  // Once a frame: the loader's waits, then the hold's release once the restarted panel is up.
  void Update(float dt);
  boot::ScriptPackageLoader* loader() { return loader_.get(); }

  void StartFetch(const boot::AssetContent& content) override;
  std::optional<std::string> PollFetch() override;
  void CancelFetch() override;
  std::string RegisterScripts(const boot::AssetContent& content) override;
  bool HasFirstScriptPanel() override;
  void RestartFirstScriptPanel() override;
  void ResetScripts() override;
  void SetLoadingHold(int32_t value) override;
  void ReportGaveUp() override;

 private:
  ClientLoading& loading_;
  std::unique_ptr<boot::ScriptPackageLoader> loader_;
  std::shared_ptr<engine::assets::PackageRequest> request_;
  // The hold is 1 and waits for the restarted first-script panel to be up again.
  bool releaseHold_ = false;
};

}  // namespace client
