// The eight content package kinds and asset types shared by the packer, the cache and the resource manager.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::assets {

// The order is fixed: kinds travel as numbers and their names are XML tag names and built-in folder names.
enum class ContentPackageKind : int32_t { Cs, Csv, Interface, Image, Sound, Buff, Actor, Effect, MAX };

inline constexpr std::string_view kContentPackageKindNames[] = {"Cs",    "Csv",  "Interface", "Image",
                                                                "Sound", "Buff", "Actor",     "Effect"};

inline std::string_view ContentPackageKindName(ContentPackageKind kind) {
  auto index = static_cast<int32_t>(kind);
  return index >= 0 && index < static_cast<int32_t>(ContentPackageKind::MAX) ? kContentPackageKindNames[index]
                                                                             : std::string_view("MAX");
}

inline std::optional<ContentPackageKind> ContentPackageKindFromName(std::string_view name) {
  for (int32_t i = 0; i < static_cast<int32_t>(ContentPackageKind::MAX); ++i) {
    if (kContentPackageKindNames[i] == name) return static_cast<ContentPackageKind>(i);
  }
  return std::nullopt;
}

// A package's detached signature sits beside it under the package's name with this suffix.
inline constexpr std::string_view kSignatureSuffix = ".sig";

// What an asset's bytes are; a lookup may ask for one type or for any.
enum class AssetType : uint8_t { Binary = 0, Text = 1, Template = 2, Texture = 3, Audio = 4 };
inline constexpr uint8_t kAssetTypeCount = 5;

inline std::string_view AssetTypeName(AssetType type) {
  switch (type) {
    case AssetType::Binary:
      return "binary";
    case AssetType::Text:
      return "text";
    case AssetType::Template:
      return "template";
    case AssetType::Texture:
      return "texture";
    case AssetType::Audio:
      return "audio";
  }
  return "unknown";
}

}  // namespace engine::assets
