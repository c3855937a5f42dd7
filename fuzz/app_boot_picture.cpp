// Fuzz target: boot pictures of any bytes are read with checked offsets and refused unless signed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/BootPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto key = engine::crypto::Ed25519PublicKeyFromSeed(engine::crypto::Ed25519Seed{1, 2, 3});
  auto block = app::ExtractBootBlock(std::string_view(reinterpret_cast<const char*>(data), size));
  if (block) (void)app::VerifyBootBlock(*block, key);
  return 0;
}
