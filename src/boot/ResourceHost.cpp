// The resource hooks of the application host.
#include "boot/ResourceHost.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "boot/QoResourceManager.h"
#include "engine/Application.h"
#include "net/CsvTable.h"

namespace boot {

namespace {
std::optional<std::string> PackageText(const PackagePtr& package, std::string_view name) {
  if (!package || !package->IsLoaded()) return std::nullopt;
  auto bytes = package->Read(name, AssetType::Text);
  if (!bytes) return std::nullopt;
  return std::string(*bytes);
}
// "<streaming assets>/<name>.csv" for a relative name that stays in its folder.
std::optional<std::string> StreamingAssetsTable(std::string_view name) {
  const std::string& root = engine::Application::streamingAssetsPath();
  if (root.empty() || name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos ||
      name.find('\\') != std::string_view::npos) {
    return std::nullopt;
  }
  std::ifstream file(std::filesystem::path(root) / (std::string(name) + ".csv"), std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

void ResourceHost::InitResources() {
  QoResourceManager::Init();
  InstallTableSources();
}

void ResourceHost::InstallTableSources() {
  net::CsvTable::SetSources(
      [](std::string_view name) { return PackageText(QoResourceManager::GetPackage(ContentPackageKind::Csv), name); },
      [](std::string_view name) -> std::optional<std::string> {
        // The table layer names the built-in copy with its folder already ("CSV/ST_Localization"); the
        // built-in index matches folders without regard to case.
        if (const auto* builtin = QoResourceManager::Builtin()) {
          if (auto text = builtin->Load(name, AssetType::Text)) return text;
        }
        // Then the built-in assets folder, where the content step puts the tables shown before any download.
        return StreamingAssetsTable(name);
      });
}

std::string ResourceHost::Descramble(std::string bytes) {
  return QoResourceManager::Descramble(bytes);
}

core::Ref<engine::audio::AudioClip> ResourceHost::LoadSound(std::string_view name) {
  return QoResourceManager::LoadSound(name);
}

std::optional<std::string> ResourceHost::LoadScriptPackageText(std::string_view name) {
  return PackageText(QoResourceManager::GetPackage(ContentPackageKind::Cs), name);
}

}  // namespace boot
