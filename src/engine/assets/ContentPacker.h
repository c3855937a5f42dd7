// Builds content packages from a content folder: one package per <Kind>/<name>/ folder, signed, with descriptors.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Result.h"
#include "engine/assets/ContentPackageKind.h"
#include "engine/crypto/Ed25519.h"

namespace engine::assets {

inline constexpr std::string_view kPackageManifestFile = "package.json";
inline constexpr std::string_view kDescriptorsTextFile = "descriptors.txt";
inline constexpr std::string_view kDescriptorsJsonFile = "descriptors.json";

struct PackOptions {
  std::filesystem::path content;  // holds <Kind>/<package>/ folders (kinds by their names: Cs, Csv, ...)
  std::filesystem::path out;      // receives <Kind>/<package>.pkg, .pkg.sig and the descriptor files
  std::string baseUrl;            // prefix of every package url, for example "http://127.0.0.1:8081/"
  uint32_t build = 0;
  crypto::Ed25519Seed signingKey{};
  std::optional<int32_t> scrambleKeyNumber;  // the gateway's "Num"; required when any package scrambles
};

struct PackedPackage {
  ContentPackageKind kind = ContentPackageKind::Cs;
  std::string name;
  std::string url;
  int32_t version = 1;
  bool bin = false;
  bool scrambled = false;
  uint32_t crc = 0;
  uint64_t size = 0;
  size_t assetCount = 0;
  // "url|version|bin|crc|size[|scrambled]": the gateway's descriptor text of this package.
  std::string Descriptor() const;
};

core::Result<std::vector<PackedPackage>> PackContent(const PackOptions& options);

// Signing keys as text files: 64 hexadecimal digits (written with engine::crypto::ToHex).
core::Result<std::vector<uint8_t>> BytesOfHex(std::string_view text);

}  // namespace engine::assets
