// Fuzz target: replacement strings and the image names that become local cache paths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "boot/QoResourceManager.h"
#include "boot/SkeletonDataAsset.h"
#include "core/Log.h"
#include "engine/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Refused names are logged one line each; at fuzzing rates that is gigabytes, so the lines go nowhere.
  static const bool quiet = [] {
    core::LogSink::Instance().SetOutput([](core::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string fault;
  auto map = boot::ParseReplaceString(text, &fault);
  if (map) {
    for (const auto& [name, info] : *map) (void)info.scaleX;
  }
  // Split at the first NUL or newline into folder and name: whatever comes in, an accepted name stays in the cache.
  const size_t cut = text.find_first_of(std::string_view("\0\n", 2));
  const std::string_view folder = text.substr(0, cut);
  const std::string_view name = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
  if (auto file = boot::QoResourceManager::LocalImageFile(folder, name)) {
    const std::string root = engine::DiversePlatformPath::GetLocalDataPath() + "ImageCache";
    if (file->parent_path().string() != root || file->filename().string().find('/') != std::string::npos) std::abort();
  }
  return 0;
}
