// Names of content that the packer writes, the stack serves and the client reads: built-in assets, the image
// server's folders and the localisation table.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rules {

// The boot picture, under the client's streaming-assets folder.
inline constexpr std::string_view kBootPictureAsset = "Login/MainScene.jpg";
// The localisation table (its file is "<name>.csv").
inline constexpr std::string_view kLocalizationTable = "ST_Localization";
// The picture-name table the login screen loads before any download.
inline constexpr std::string_view kImageTable = "ST_Image";
// The image server's files under the content server (served at /images/).
inline constexpr std::string_view kImagesFolder = "images";

// The loading screen's background pictures on the image server: "<folder>/<stem><1..count>.jpg".
namespace LoadingImage {
inline constexpr std::string_view kFolder = "Loading";
inline constexpr std::string_view kBackgroundStem = "LoadingBg";
inline constexpr int32_t kBackgroundCount = 10;
// The battle loading screen picks among 1..kBattleBackgroundCount of the same pictures.
inline constexpr int32_t kBattleBackgroundCount = 13;
}  // namespace LoadingImage

// The loading overlay's background pictures: "<folder>/<stem><0..count-1>.jpg".
namespace OverlayImage {
inline constexpr std::string_view kFolder = "Login";
inline constexpr std::string_view kBackgroundStem = "LoginBg";
inline constexpr int32_t kBackgroundCount = 5;
}  // namespace OverlayImage

}  // namespace game::rules
