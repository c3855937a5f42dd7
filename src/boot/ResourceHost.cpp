// The resource hooks of the application host.
#include "boot/ResourceHost.h"

#include "boot/QoResourceManager.h"
#include "net/CsvTable.h"

namespace boot {

namespace {
std::optional<std::string> PackageText(const PackagePtr& package, std::string_view name) {
  if (!package || !package->IsLoaded()) return std::nullopt;
  auto bytes = package->Read(name, AssetType::Text);
  if (!bytes) return std::nullopt;
  return std::string(*bytes);
}
}  // namespace

void ResourceHost::InitResources() {
  QoResourceManager::Init();
  net::CsvTable::SetSources(
      [](std::string_view name) { return PackageText(QoResourceManager::GetPackage(ContentPackageKind::Csv), name); },
      [](std::string_view name) -> std::optional<std::string> {
        const auto* builtin = QoResourceManager::Builtin();
        if (builtin == nullptr) return std::nullopt;
        return builtin->Load("Csv/" + std::string(name), AssetType::Text);
      });
}

std::string ResourceHost::Descramble(std::string bytes) { return QoResourceManager::Descramble(bytes); }

core::Ref<engine::audio::AudioClip> ResourceHost::LoadSound(std::string_view name) {
  return QoResourceManager::LoadSound(name);
}

std::optional<std::string> ResourceHost::LoadScriptPackageText(std::string_view name) {
  return PackageText(QoResourceManager::GetPackage(ContentPackageKind::Cs), name);
}

}  // namespace boot
