// Message digests through OpenSSL's one-shot EVP interface.
#include "engine/crypto/Digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>

namespace engine::crypto {
namespace {

// Computes MD5, SHA-1 and SHA-256 digests and converts bytes to and from hex text. The digest
// overloads for text view their characters as bytes through AsBytes, without copying, and join the
// byte overloads, which call Compute with the matching algorithm and size. The Hex functions pass
// the digest on to ToHex. Compute aborts the process on failure, so digests need no error check,
// while FromHex reports bad input as a failed result.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// N must be the digest size of the given algorithm, because OpenSSL writes the whole digest into
// out before length is compared with N.
template <std::size_t N>
std::array<std::uint8_t, N> Compute(const EVP_MD* type, std::span<const std::uint8_t> bytes) {
  std::array<std::uint8_t, N> out{};
  unsigned int length = 0;
  // EVP_Digest fails only on allocation failure or a missing algorithm provider: both leave the process unable
  // to do anything sound, and a silently wrong digest would be worse than stopping.
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, type, nullptr) != 1 || length != N) {
    std::fputs("fatal: OpenSSL digest failed\n", stderr);
    std::abort();
  }
  return out;
}

}  // namespace

Md5Digest Md5(std::span<const std::uint8_t> bytes) {
  return Compute<16>(EVP_md5(), bytes);
}
Md5Digest Md5(std::string_view text) {
  return Md5(AsBytes(text));
}
Sha1Digest Sha1(std::span<const std::uint8_t> bytes) {
  return Compute<20>(EVP_sha1(), bytes);
}
Sha1Digest Sha1(std::string_view text) {
  return Sha1(AsBytes(text));
}
Sha256Digest Sha256(std::span<const std::uint8_t> bytes) {
  return Compute<32>(EVP_sha256(), bytes);
}
Sha256Digest Sha256(std::string_view text) {
  return Sha256(AsBytes(text));
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.resize(bytes.size() * 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // High half first: 0xAF becomes "af".
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0x0f];
  }
  return out;
}

core::Result<std::vector<std::uint8_t>> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) {
    return core::Fail("hex: odd number of digits (" + std::to_string(hex.size()) + ")");
  }
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<std::uint8_t> out(hex.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int high = digit(hex[2 * i]);
    const int low = digit(hex[2 * i + 1]);
    if (high < 0 || low < 0) {
      // Names the first bad character of the pair: "1g" reports position 1, "g1" position 0.
      return core::Fail("hex: invalid digit at position " + std::to_string(high < 0 ? 2 * i : 2 * i + 1));
    }
    // "1f" gives 1 * 16 + 15 = 31.
    out[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return out;
}

std::string Md5Hex(std::string_view text) {
  return ToHex(Md5(text));
}
std::string Md5Hex(std::span<const std::uint8_t> bytes) {
  return ToHex(Md5(bytes));
}
std::string Sha1Hex(std::string_view text) {
  return ToHex(Sha1(text));
}
std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
  return ToHex(Sha256(bytes));
}

bool ConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  // Only the contents are compared in constant time; differing lengths return at once.
  if (a.size() != b.size()) {
    return false;
  }
  // An empty span may have a null data pointer, so two empty spans count as equal without the
  // call.
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace engine::crypto
