// Fuzz target: the package cache's index file from arbitrary text; what parses writes back to an index that
// parses to the very same entries and accepted versions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "engine/assets/PackageCache.h"

namespace {

bool Same(const engine::assets::PackageCacheIndex& a, const engine::assets::PackageCacheIndex& b) {
  auto fields = [](const engine::assets::PackageCacheEntry& e) {
    return std::tie(e.url, e.kind, e.name, e.version, e.crc, e.size, e.lastUsed, e.file);
  };
  if (a.entries.size() != b.entries.size() || a.accepted != b.accepted) return false;
  for (size_t i = 0; i < a.entries.size(); ++i) {
    if (fields(a.entries[i]) != fields(b.entries[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace assets = engine::assets;
  auto index = assets::ParsePackageCacheIndex(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!index) {
    if (index.error().empty()) std::abort();
    return 0;
  }
  for (const auto& [key, version] : index->accepted) {
    if (key.find("://") != std::string::npos) std::abort();  // an address guards nothing
  }
  auto again = assets::ParsePackageCacheIndex(assets::PackageCacheIndexText(*index));
  if (!again || !Same(*index, *again)) std::abort();
  return 0;
}
