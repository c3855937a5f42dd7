// Fuzz target: strict Base64 decoding; whatever decodes must encode back to the very same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/crypto/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto decoded = engine::crypto::Base64Decode(text);
  if (decoded.ok() && engine::crypto::Base64Encode(decoded.value()) != text) {
    std::abort();  // two texts for the same bytes: the decoder is not strict
  }
  return 0;
}
