// Fuzz target: the package reader on arbitrary bytes, then every read a loaded package allows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/Package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto opened = engine::assets::Package::Open(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!opened) return 0;
  auto& package = **opened;
  for (const auto& entry : package.Entries()) {
    (void)package.Read(entry);
    (void)package.Find(entry.name, entry.type);
  }
  (void)package.ReadMainAsset();
  package.Unload(true);
  return 0;
}
