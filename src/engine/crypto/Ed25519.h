// Ed25519 signatures (RFC 8032, pure variant): verifying content signatures, signing in tools and tests.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/Result.h"

namespace engine::crypto {

using Ed25519PublicKey = std::array<std::uint8_t, 32>;
using Ed25519Seed = std::array<std::uint8_t, 32>;  // the 32-byte private key of RFC 8032
using Ed25519Signature = std::array<std::uint8_t, 64>;

// True only for a valid signature of exactly these bytes under this key. Wrong sizes and malformed keys are
// simply "not valid": a caller deciding whether to trust data needs no more detail than that.
bool Ed25519Verify(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> message,
                   std::span<const std::uint8_t> signature);

Ed25519PublicKey Ed25519PublicKeyFromSeed(const Ed25519Seed& seed);
Ed25519Signature Ed25519Sign(const Ed25519Seed& seed, std::span<const std::uint8_t> message);

// A fresh private key from the system's secure random source (key generation in tools).
core::Result<Ed25519Seed> Ed25519GenerateSeed();

}  // namespace engine::crypto
