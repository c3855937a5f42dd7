// The boot picture's hidden block: a trailer of 16 bytes (big-endian block offset, two seeds) after a block that
// holds the boot script's Ed25519 signature (64 bytes) and its UTF-8 text, scrambled byte by byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/Result.h"
#include "engine/crypto/Ed25519.h"

namespace app {

inline constexpr size_t kBootTrailerSize = 16;
inline constexpr size_t kBootSignatureSize = 64;

// The block between the trailer's offset and the trailer, unscrambled. Fails for a picture without a trailer
// or an offset past it; an empty block is an empty text.
core::Result<std::string> ExtractBootBlock(std::string_view picture);
// The script of an unscrambled block once its signature checks out under `publicKey`.
core::Result<std::string> VerifyBootBlock(std::string_view block, std::span<const uint8_t> publicKey);
// The build's side: `picture` followed by the signed, scrambled script and the trailer.
std::string BuildBootPicture(std::string_view picture, std::string_view script, const engine::crypto::Ed25519Seed& key,
                             uint8_t seed1, uint8_t seed2);
// The byte step: odd positions with a value from seed 1, even ones with a value from seed 2. Its own inverse.
void ScrambleBootBlock(std::span<uint8_t> block, uint8_t seed1, uint8_t seed2);

}  // namespace app
