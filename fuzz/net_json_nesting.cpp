// Fuzz target: the lenient JSON decoder on deeply nested text fails at its nesting bound instead of overflowing.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/NestingRecipe.h"
#include "net/JsonCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzrecipe::NestedText nested = fuzzrecipe::BuildNested(data, size);
  core::Value value = net::JsonCodec::Decode(std::string_view(nested.text));
  const bool decoded = net::JsonCodec::lastDecodeSuccessful();
  if (nested.depth > net::JsonCodec::MAX_NESTING && (decoded || !value.IsNull())) std::abort();
  // Whatever decodes whole encodes again.
  if (decoded && !net::JsonCodec::Encode(value)) std::abort();
  return 0;
}
