// Fuzz target: any bytes as a preference file open to a usable store, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Log.h"
#include "engine/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qo-fuzz-prefs-" + std::to_string(::getpid()));
  // Quiet logs; the folder goes when the process ends.
  static struct Setup {
    Setup() {
      core::LogSink::Instance().SetOutput([](core::LogLevel, std::string_view) {});
    }
    ~Setup() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } setup;
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  const std::string path = (folder / "prefs.sqlite").string();
  {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto store = engine::PreferenceStore::Open(path);
  (void)store->GetInt("ktLastLoginServerId", 1);
  (void)store->GetString("ktLastLoginServer");
  if (!store->SetInt("probe", 7).ok() || store->GetInt("probe") != 7) std::abort();
  return 0;
}
