// The content packer's step that ./run takes before starting the stack: signed packages for the content server and
// the signed boot picture in the client's built-in assets folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/Result.h"
#include "engine/assets/ContentPacker.h"
#include "engine/crypto/Ed25519.h"
#include "game/rules/ContentKeys.h"

namespace pack {

// Where the client looks for the boot picture, under its streaming-assets folder (<program dir>/assets).
using game::rules::kBootPictureAsset;

struct ContentBuildOptions {
  std::filesystem::path packages;     // <Kind>/<name>/ sources, for example content/packages
  std::filesystem::path bootScript;   // the boot script's source, for example content/boot/TestBgMap.qs
  std::filesystem::path packagesOut;  // signed packages, descriptors and images, served by qo-devstack --content
  std::filesystem::path assetsOut;    // the client's streaming-assets folder; receives kBootPictureAsset
  engine::crypto::Ed25519Seed key{};
  int32_t scrambleKeyNumber = 0;  // must match the gateway's "Num"
};

// The background the boot script travels behind: a generated JPEG of the given size.
core::Result<std::string> MakeBootBasePicture(int width, int height);
// Writes assetsOut/kBootPictureAsset: the base picture with the script signed under `key` in its trailer.
core::Status WriteBootPicture(const std::filesystem::path& bootScript, const std::filesystem::path& assetsOut,
                              const engine::crypto::Ed25519Seed& key);
// The image server's files under the pack output (what the content server serves at /images/).
using game::rules::kImagesFolder;
// The loading screen's backgrounds, one for each number the screen draws.
inline constexpr int kLoadingPictureCount = game::rules::LoadingImage::kBackgroundCount;
// Writes the loading screen's (and battle loading screen's) backgrounds and the loading overlay's under imagesOut:
// generated pictures, one light each.
core::Status WriteLoadingPictures(const std::filesystem::path& imagesOut);
// The tables the login and loading screens read before any package is downloaded (the localisation, the
// picture names): the table package's sources copied into the built-in assets folder as "CSV/<name>.csv",
// where the client's table reader looks after its built-in resources.
inline constexpr std::string_view kTablePackageSources = "Csv/tables";
core::Status WriteBuiltinTables(const std::filesystem::path& packages, const std::filesystem::path& assetsOut);
// All of the step: packages, the built-in localisation, the image server's pictures (packagesOut/kImagesFolder) and the
// boot picture; the packages it wrote.
core::Result<std::vector<engine::assets::PackedPackage>> BuildContent(const ContentBuildOptions& options);
// A key file as `pack keygen` writes it (64 hexadecimal digits).
core::Result<engine::crypto::Ed25519Seed> ReadSigningKey(const std::filesystem::path& file);

}  // namespace pack
