// Fuzz target: JSON parsing never crashes, and whatever parses writes back to text that parses to the same Value.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  core::Result<core::Value> parsed = core::ParseJson(text, core::JsonParseOptions{.max_depth = 64});
  if (!parsed.ok()) {
    if (parsed.error().find("line ") == std::string::npos) __builtin_trap();
    return 0;
  }
  for (bool pretty : {false, true}) {
    std::string written = core::ToJson(*parsed, pretty);
    core::Result<core::Value> again = core::ParseJson(written, core::JsonParseOptions{.max_depth = 64});
    if (!again.ok() || !(*again == *parsed) || core::ToJson(*again, pretty) != written) {
      std::fprintf(stderr, "round trip failed: %s\n", written.c_str());
      __builtin_trap();
    }
  }
  (void)parsed->Hash();
  (void)parsed->DebugString();
  return 0;
}
