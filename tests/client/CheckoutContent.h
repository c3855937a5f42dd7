// The checkout's own content built into a test folder and signed with a test key, as ./run builds it.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/pack/ContentBuild.h"

namespace clienttest {

inline core::Result<std::vector<engine::assets::PackedPackage>> BuildCheckoutContent(
    const std::filesystem::path& root, const engine::crypto::Ed25519Seed& key) {
  pack::ContentBuildOptions content;
  content.packages = std::filesystem::path(QO_SOURCE_DIR) / "content/packages";
  content.bootScript = std::filesystem::path(QO_SOURCE_DIR) / "content/boot/TestBgMap.qs";
  content.packagesOut = root / "packages";
  content.assetsOut = root / "assets";
  content.key = key;
  return pack::BuildContent(content);
}

}  // namespace clienttest
