// Packet scrambler: S-box tables, field multiplication tables, the key schedule and the step-driven rounds.
#include "net/PacketCipher.h"

#include <algorithm>
#include <bit>

#include "net/ProtocolConstants.h"

namespace net {
namespace {

constexpr std::array<uint8_t, 256> kSBox = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76, 0xca, 0x82, 0xc9,
    0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0, 0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f,
    0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15, 0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07,
    0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75, 0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3,
    0x29, 0xe3, 0x2f, 0x84, 0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58,
    0xcf, 0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8, 0x51, 0xa3,
    0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2, 0xcd, 0x0c, 0x13, 0xec, 0x5f,
    0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73, 0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88,
    0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb, 0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac,
    0x62, 0x91, 0x95, 0xe4, 0x79, 0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a,
    0xae, 0x08, 0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a, 0x70,
    0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e, 0xe1, 0xf8, 0x98, 0x11,
    0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf, 0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42,
    0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16};

struct Tables {
  std::array<uint8_t, 256> rsbox{};
  std::array<uint8_t, 256> xtime{};
  std::array<uint8_t, 256> x09{}, x0b{}, x0d{}, x0e{};
  Tables() {
    for (int i = 0; i < 256; ++i) rsbox[kSBox[i]] = static_cast<uint8_t>(i);
    for (int i = 0; i < 256; ++i) xtime[i] = static_cast<uint8_t>((i << 1) ^ ((i & 0x80) ? 0x1B : 0));
    for (int i = 0; i < 256; ++i) {
      uint8_t x2 = xtime[i], x4 = xtime[x2], x8 = xtime[x4];
      x09[i] = static_cast<uint8_t>(x8 ^ i);
      x0b[i] = static_cast<uint8_t>(x8 ^ x2 ^ i);
      x0d[i] = static_cast<uint8_t>(x8 ^ x4 ^ i);
      x0e[i] = static_cast<uint8_t>(x8 ^ x4 ^ x2);
    }
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

inline void XorKey(const AesTables::RoundKey& key, uint8_t* data, size_t n) {
  for (size_t i = 0; i < n; ++i) data[i] ^= key[i];
}

}  // namespace

const std::array<uint8_t, 256>& AesTables::SBox() {
  return kSBox;
}
const std::array<uint8_t, 256>& AesTables::InvSBox() {
  return T().rsbox;
}

uint8_t AesTables::AES_ROUND_NUM(uint32_t step) {
  return static_cast<uint8_t>(std::popcount(step & 0x88888888u));
}

void AesTables::SubBytes(uint8_t* data, size_t blockSize) {
  for (size_t i = 0; i < blockSize; ++i) data[i] = kSBox[data[i]];
}

void AesTables::InvSubBytes(uint8_t* data, size_t blockSize) {
  const auto& r = T().rsbox;
  for (size_t i = 0; i < blockSize; ++i) data[i] = r[data[i]];
}

void AesTables::ShiftRows(uint8_t* b) {
  uint8_t t = b[4];
  b[4] = b[5], b[5] = b[6], b[6] = b[7], b[7] = t;
  std::swap(b[8], b[10]), std::swap(b[9], b[11]);
  t = b[15];
  b[15] = b[14], b[14] = b[13], b[13] = b[12], b[12] = t;
}

void AesTables::InvShiftRows(uint8_t* b) {
  uint8_t t = b[7];
  b[7] = b[6], b[6] = b[5], b[5] = b[4], b[4] = t;
  std::swap(b[8], b[10]), std::swap(b[9], b[11]);
  t = b[12];
  b[12] = b[13], b[13] = b[14], b[14] = b[15], b[15] = t;
}

void AesTables::MixColumns(uint8_t* b) {
  const auto& x2 = T().xtime;
  for (int c = 0; c < 4; ++c) {
    uint8_t a0 = b[c], a1 = b[c + 4], a2 = b[c + 8], a3 = b[c + 12];
    uint8_t all = a0 ^ a1 ^ a2 ^ a3;
    b[c] = static_cast<uint8_t>(a0 ^ all ^ x2[a0 ^ a1]);
    b[c + 4] = static_cast<uint8_t>(a1 ^ all ^ x2[a1 ^ a2]);
    b[c + 8] = static_cast<uint8_t>(a2 ^ all ^ x2[a2 ^ a3]);
    b[c + 12] = static_cast<uint8_t>(a3 ^ all ^ x2[a3 ^ a0]);
  }
}

void AesTables::InvMixColumns(uint8_t* b) {
  const Tables& t = T();
  for (int c = 0; c < 4; ++c) {
    uint8_t a0 = b[c], a1 = b[c + 4], a2 = b[c + 8], a3 = b[c + 12];
    b[c] = t.x0e[a0] ^ t.x0b[a1] ^ t.x0d[a2] ^ t.x09[a3];
    b[c + 4] = t.x09[a0] ^ t.x0e[a1] ^ t.x0b[a2] ^ t.x0d[a3];
    b[c + 8] = t.x0d[a0] ^ t.x09[a1] ^ t.x0e[a2] ^ t.x0b[a3];
    b[c + 12] = t.x0b[a0] ^ t.x0d[a1] ^ t.x09[a2] ^ t.x0e[a3];
  }
}

AesTables::RoundKey AesTables::ExpandKey(std::span<const uint8_t> key) {
  RoundKey rk{};
  const size_t n = key.size();
  if (n == 0) return rk;
  size_t b = key[0] % n;  // the key packet always holds 256 bytes; the modulo only guards shorter keys
  for (size_t i = 0; i < AES_KEY_SIZE; ++i) {
    rk[i] = static_cast<uint8_t>(b ^ key[b]);
    b = (i + rk[i]) % n;
  }
  return rk;
}

void AesTables::EncryptWith(const RoundKey& key, uint8_t* data, size_t size, uint32_t step) {
  for (size_t s = 0; s < size; s += AES_BLOCK_SIZE) {
    uint8_t* block = data + s;
    const size_t length = std::min(AES_BLOCK_SIZE, size - s);
    const bool full = length == AES_BLOCK_SIZE;
    XorKey(key, block, length);
    for (int k = 0; k < 8; ++k) {
      const uint32_t group = step >> (4 * k);
      if (group & 1u) SubBytes(block, length);
      if (full && (group & 2u)) ShiftRows(block);
      if (full && (group & 4u)) MixColumns(block);
      // Bit 3: the next round key, which is zero.
    }
  }
}

void AesTables::DecryptWith(const RoundKey& key, uint8_t* data, size_t size, uint32_t step) {
  for (size_t s = 0; s < size; s += AES_BLOCK_SIZE) {
    uint8_t* block = data + s;
    const size_t length = std::min(AES_BLOCK_SIZE, size - s);
    const bool full = length == AES_BLOCK_SIZE;
    for (int k = 7; k >= 0; --k) {
      const uint32_t group = step >> (4 * k);
      if (full && (group & 4u)) InvMixColumns(block);
      if (full && (group & 2u)) InvShiftRows(block);
      if (group & 1u) InvSubBytes(block, length);
    }
    XorKey(key, block, length);
  }
}

PacketCipher::PacketCipher() : m_roundKey0(ProtocolConstants::Current()->DefaultRoundKey()) {}

int PacketCipher::KeyExpansion(std::span<const uint8_t> key) {
  AesTables::RoundKey rk = AesTables::ExpandKey(key);
  std::lock_guard lock(m_keyLock);
  m_roundKey0 = rk;
  return 0;
}

AesTables::RoundKey PacketCipher::RoundKey0() const {
  std::lock_guard lock(m_keyLock);
  return m_roundKey0;
}

void PacketCipher::Encrypt(uint8_t* data, size_t size, uint32_t step) const {
  AesTables::EncryptWith(RoundKey0(), data, size, step);
}

void PacketCipher::Decrypt(uint8_t* data, size_t size, uint32_t step) const {
  AesTables::DecryptWith(RoundKey0(), data, size, step);
}

std::vector<uint8_t> DataCipher::Decrypt(std::span<const uint8_t> data, int64_t size, uint32_t step) {
  std::vector<uint8_t> copy(data.begin(), data.end());
  if (size <= 0) return copy;
  const size_t n = std::min(static_cast<size_t>(size), copy.size());
  AesTables::DecryptWith(ProtocolConstants::Current()->DefaultRoundKey(), copy.data(), n, step);
  return copy;
}

std::vector<uint8_t> DataCipher::Encrypt(std::span<const uint8_t> data, int64_t size, uint32_t step) {
  std::vector<uint8_t> copy(data.begin(), data.end());
  if (size <= 0) return copy;
  const size_t n = std::min(static_cast<size_t>(size), copy.size());
  AesTables::EncryptWith(ProtocolConstants::Current()->DefaultRoundKey(), copy.data(), n, step);
  return copy;
}

}  // namespace net
