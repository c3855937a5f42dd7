// Fuzz target: the atlas text reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/anim/Atlas.h"

// Parses the input as atlas text and, if accepted, looks up every region by its own name, ignoring
// the results.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto atlas = engine::anim::Atlas::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (atlas) {
    for (const auto& region : (*atlas)->Regions()) (void)(*atlas)->FindRegion(region.name);
  }
  return 0;
}
