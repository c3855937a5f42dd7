// Fuzz target: the strict JSON parser on deeply nested text fails at its nesting bound instead of overflowing.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Json.h"
#include "fuzz/NestingRecipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzrecipe::NestedText nested = fuzzrecipe::BuildNested(data, size);
  const core::JsonParseOptions options;
  core::Result<core::Value> parsed = core::ParseJson(nested.text, options);
  if (nested.depth > options.max_depth && parsed.ok()) std::abort();
  if (parsed.ok() && !core::ParseJson(core::ToJson(*parsed), options).ok()) std::abort();
  return 0;
}
