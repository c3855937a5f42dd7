// Reading and building the boot picture's hidden block, every length and offset checked.
#include "app/BootPicture.h"

#include <vector>

namespace app {

void ScrambleBootBlock(std::span<uint8_t> block, uint8_t seed1, uint8_t seed2) {
  for (size_t i = 0; i < block.size(); ++i) {
    const uint8_t seed = (i % 2 == 1) ? seed1 : seed2;
    block[i] ^= static_cast<uint8_t>(seed * 31u + 17u + static_cast<uint8_t>(i * 7u));
  }
}

core::Result<std::string> ExtractBootBlock(std::string_view picture) {
  if (picture.size() < kBootTrailerSize)
    return core::Fail("boot picture of " + std::to_string(picture.size()) + " bytes has no trailer");
  const size_t trailer = picture.size() - kBootTrailerSize;
  const auto* bytes = reinterpret_cast<const uint8_t*>(picture.data());
  const uint32_t offset = (uint32_t{bytes[trailer]} << 24) | (uint32_t{bytes[trailer + 1]} << 16) |
                          (uint32_t{bytes[trailer + 2]} << 8) | uint32_t{bytes[trailer + 3]};
  if (offset > trailer) return core::Fail("boot picture's block offset lies past its trailer");
  std::vector<uint8_t> block(bytes + offset, bytes + trailer);
  ScrambleBootBlock(block, bytes[trailer + 4], bytes[trailer + 5]);
  return std::string(block.begin(), block.end());
}

core::Result<std::string> VerifyBootBlock(std::string_view block, std::span<const uint8_t> publicKey) {
  if (block.size() < kBootSignatureSize) return core::Fail("boot script block too short for its signature");
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
  auto signature = std::span(bytes, kBootSignatureSize);
  auto message = std::span(bytes + kBootSignatureSize, block.size() - kBootSignatureSize);
  if (!engine::crypto::Ed25519Verify(publicKey, message, signature))
    return core::Fail("boot script signature does not verify");
  return std::string(block.substr(kBootSignatureSize));
}

std::string BuildBootPicture(std::string_view picture, std::string_view script, const engine::crypto::Ed25519Seed& key,
                             uint8_t seed1, uint8_t seed2) {
  auto signature =
      engine::crypto::Ed25519Sign(key, std::span(reinterpret_cast<const uint8_t*>(script.data()), script.size()));
  std::vector<uint8_t> block(signature.begin(), signature.end());
  block.insert(block.end(), script.begin(), script.end());
  ScrambleBootBlock(block, seed1, seed2);
  std::string out(picture);
  const auto offset = static_cast<uint32_t>(out.size());
  out.append(block.begin(), block.end());
  char trailer[kBootTrailerSize] = {};
  trailer[0] = static_cast<char>(offset >> 24);
  trailer[1] = static_cast<char>(offset >> 16);
  trailer[2] = static_cast<char>(offset >> 8);
  trailer[3] = static_cast<char>(offset);
  trailer[4] = static_cast<char>(seed1);
  trailer[5] = static_cast<char>(seed2);
  out.append(trailer, kBootTrailerSize);
  return out;
}

}  // namespace app
