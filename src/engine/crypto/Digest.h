// Message digests (MD5, SHA-1, SHA-256) and lower-case hex text of bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace engine::crypto {

using Md5Digest = std::array<std::uint8_t, 16>;
using Sha1Digest = std::array<std::uint8_t, 20>;
using Sha256Digest = std::array<std::uint8_t, 32>;

Md5Digest Md5(std::span<const std::uint8_t> bytes);
Md5Digest Md5(std::string_view text);  // the text's own bytes (our strings are UTF-8)
Sha1Digest Sha1(std::span<const std::uint8_t> bytes);
Sha1Digest Sha1(std::string_view text);
Sha256Digest Sha256(std::span<const std::uint8_t> bytes);
Sha256Digest Sha256(std::string_view text);

// Two lower-case hex digits per byte.
std::string ToHex(std::span<const std::uint8_t> bytes);
// The reverse, accepting either case; fails on an odd length or any other character (keys in settings).
core::Result<std::vector<std::uint8_t>> FromHex(std::string_view hex);

// MD5 as 32 lower-case hex digits: what the game's check digests are written in.
std::string Md5Hex(std::string_view text);
std::string Md5Hex(std::span<const std::uint8_t> bytes);
std::string Sha1Hex(std::string_view text);
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

// Compares two byte strings in time independent of where they differ (for digests and signatures).
bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace engine::crypto
