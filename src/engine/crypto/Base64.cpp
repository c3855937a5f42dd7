// Base64 codec written out by hand: OpenSSL's EVP decoder skips whitespace and tolerates junk after padding.
#include "engine/crypto/Base64.h"

#include <array>

namespace engine::crypto {
namespace {

// Converts between bytes and Base64 text in groups of 3 bytes and 4 characters. Encoding indexes
// kAlphabet with 6-bit values; decoding uses kReverse, the inverse table built from the same
// string at compile time. Base64Decode returns an error at the first rule the text breaks, so a
// caller never receives partly decoded bytes.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeReverse() {
  std::array<std::int8_t, 256> table{};
  // -1 marks characters outside the alphabet. "=" is one of them, so padding anywhere but the end
  // is rejected as invalid.
  for (auto& entry : table) {
    entry = -1;
  }
  for (int i = 0; i < 64; ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  }
  return table;
}

constexpr std::array<std::int8_t, 256> kReverse = MakeReverse();

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    // "M" (0x4D) gives 19 and 16, so "TQ=="; the low 4 bits of the second value are zero.
    const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string Base64Encode(std::string_view text) {
  return Base64Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

core::Result<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    return core::Fail("Base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
  }
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') {
    // At most two are counted, so "T===" fails in the loop at position 1.
    padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  }
  const std::size_t dataLength = text.size() - padding;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  for (std::size_t i = 0; i < dataLength; ++i) {
    const std::int8_t value = kReverse[static_cast<unsigned char>(text[i])];
    if (value < 0) {
      return core::Fail("Base64: invalid character at position " + std::to_string(i));
    }
    group = (group << 6) | static_cast<std::uint32_t>(value);
    if (i % 4 == 3) {
      out.push_back(static_cast<std::uint8_t>(group >> 16));
      out.push_back(static_cast<std::uint8_t>(group >> 8));
      out.push_back(static_cast<std::uint8_t>(group));
      group = 0;
    }
  }
  if (padding == 2) {
    // Two characters carry 12 bits, 8 of them data. "TQ==" leaves 0x4D0 and yields 0x4D; "TR=="
    // leaves 0x4D1 and fails.
    if ((group & 0x0f) != 0) {
      return core::Fail("Base64: non-zero bits before the padding");
    }
    out.push_back(static_cast<std::uint8_t>(group >> 4));
  } else if (padding == 1) {
    // Three characters carry 18 bits, 16 of them data, so the lowest 2 must be zero and the shifts
    // by 10 and 2 pick out the two bytes.
    if ((group & 0x03) != 0) {
      return core::Fail("Base64: non-zero bits before the padding");
    }
    out.push_back(static_cast<std::uint8_t>(group >> 10));
    out.push_back(static_cast<std::uint8_t>(group >> 2));
  }
  return out;
}

}  // namespace engine::crypto
