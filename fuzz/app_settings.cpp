// Fuzz target: settings files of any text parse or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/AppSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto settings = app::AppSettings::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (settings) (void)settings->BootScriptPublicKeyBytes();
  return 0;
}
