// Builds package file bytes (PackageFormat.md) from named assets; used by the packer and by tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "engine/assets/ContentPackageKind.h"

namespace engine::assets {

class PackageWriter {
 public:
  PackageWriter(std::optional<ContentPackageKind> kind, uint32_t version, uint32_t build)
      : kind_(kind), version_(version), build_(build) {}

  // Refuses names the reader would refuse (empty, too long, NUL or path separators) and repeats of name + type.
  core::Status Add(std::string name, AssetType type, std::string bytes);
  // The asset just added (by name and type) becomes the main asset.
  core::Status SetMain(std::string_view name, AssetType type);
  size_t Count() const { return assets_.size(); }

  std::string Finish() const;

 private:
  struct Asset {
    std::string name;
    AssetType type;
    std::string bytes;
  };
  std::optional<ContentPackageKind> kind_;
  uint32_t version_;
  uint32_t build_;
  std::vector<Asset> assets_;
  std::optional<size_t> main_;
};

}  // namespace engine::assets
