// Fuzz target: name-map assets of any bytes fill the key maps or are refused, never read past their end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Global.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)app::ApplyNameMapAsset(std::string_view(reinterpret_cast<const char*>(data), size), 0x5A3C96E1u);
  app::Global::ClearKeyMaps();
  return 0;
}
