// The checkout's fighters, effects, buffs and pictures packed once for a program, as the client downloads them, and
// registered with the resource manager; shared by the battle HUD tests and the battle frame benchmark.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/FileIo.h"
#include "tests/client/CheckoutContent.h"

namespace battlecontent {

// The checkout's content packed once for the whole program; the actor, effect, buff and image packages are
// registered again for every test (the resource manager is reset between tests).
struct PackedContent {
  std::vector<std::pair<engine::assets::ContentPackageKind, std::string>> packages;  // kind, bytes
  std::vector<std::string> urls;
  static const PackedContent& Get() {
    static const PackedContent content = [] {
      PackedContent packed;
      const auto out = std::filesystem::temp_directory_path() / ("qo-battle-content-" + std::to_string(::getpid()));
      engine::assets::PackOptions options;
      options.content = clienttest::CheckoutContentFolder();
      options.out = out;
      options.baseUrl = "http://127.0.0.1:1/";
      options.scrambleKeyNumber = kKeyNumber;
      options.signingKey.fill(7);
      auto made = engine::assets::PackContent(options);
      if (!made) return packed;
      for (const auto& package : *made) {
        using K = engine::assets::ContentPackageKind;
        if (package.kind != K::Actor && package.kind != K::Effect && package.kind != K::Buff &&
            package.kind != K::Image)
          continue;
        auto bytes = engine::assets::ReadWholeFile(
            out / std::string(engine::assets::ContentPackageKindName(package.kind)) / (package.name + ".pkg"));
        if (!bytes) continue;
        packed.packages.emplace_back(package.kind, std::move(*bytes));
        packed.urls.push_back(package.url);
      }
      std::filesystem::remove_all(out);
      return packed;
    }();
    return content;
  }
  static constexpr int32_t kKeyNumber = 4242;
};

// Registers the packed packages again (the resource manager is reset between uses); the number of them.
inline size_t RegisterPackedContent() {
  app::QoMain::gGlobal().SetInt("Num", PackedContent::kKeyNumber);
  const PackedContent& packed = PackedContent::Get();
  size_t registered = 0;
  for (size_t i = 0; i < packed.packages.size(); ++i) {
    auto opened = engine::assets::Package::Open(packed.packages[i].second, packed.urls[i]);
    if (!opened) continue;
    boot::QoResourceManager::RegisterPackage(*opened, packed.packages[i].first);
    ++registered;
  }
  return registered;
}

}  // namespace battlecontent
