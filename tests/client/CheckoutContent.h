// The checkout's own content built into a test folder and signed with a test key, as ./run builds it.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/pack/ContentBuild.h"

namespace clienttest {

// The content ./run packs: the build's generated content merged with the hand-made packages when the build made
// it, else the hand-made packages alone.
inline std::filesystem::path CheckoutContentFolder() {
  const std::filesystem::path generated = std::filesystem::path(QO_BINARY_DIR) / "content/packages";
  std::error_code error;
  if (std::filesystem::is_directory(generated, error)) return generated;
  return std::filesystem::path(QO_SOURCE_DIR) / "content/packages";
}

inline core::Result<std::vector<engine::assets::PackedPackage>> BuildCheckoutContent(
    const std::filesystem::path& root, const engine::crypto::Ed25519Seed& key) {
  pack::ContentBuildOptions content;
  content.packages = CheckoutContentFolder();
  content.bootScript = std::filesystem::path(QO_SOURCE_DIR) / "content/boot/TestBgMap.qs";
  content.packagesOut = root / "packages";
  content.assetsOut = root / "assets";
  content.key = key;
  return pack::BuildContent(content);
}

}  // namespace clienttest
