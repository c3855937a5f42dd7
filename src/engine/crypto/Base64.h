// Standard Base64 (RFC 4648 alphabet, "=" padding) encoding and strict decoding.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace engine::crypto {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::string Base64Encode(std::string_view text);

// Accepts only canonical padded text: length a multiple of 4, alphabet characters, at most two "=" at the end,
// and zero bits in the unused part of the last group. Anything else fails with the offending position, since a
// lenient decoder would let two different texts stand for the same bytes.
core::Result<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine::crypto
