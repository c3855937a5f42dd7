// Packet scrambler: AES primitives driven per packet by a 32-bit step number. Obfuscation, not encryption.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace net {

// Tables and block operations shared by both ciphers. A block row r is bytes 4r..4r+3, column c is bytes
// c, c+4, c+8, c+12.
struct AesTables {
  static constexpr size_t AES_BLOCK_SIZE = 16;
  static constexpr size_t AES_KEY_SIZE = 16;
  static constexpr size_t AES_COLUMNS = 4;
  static constexpr size_t AES_ROUNDKEY_blockSize = 240;
  static constexpr size_t AES_CODE_MAX = 256;

  using RoundKey = std::array<uint8_t, AES_KEY_SIZE>;

  static const std::array<uint8_t, 256>& SBox();
  static const std::array<uint8_t, 256>& InvSBox();

  // Round keys 1 to 14 are always zero, so only round 0 changes data; rounds above 0 are counted only.
  static uint8_t AES_ROUND_NUM(uint32_t step);
  static void SubBytes(uint8_t* data, size_t blockSize);
  static void InvSubBytes(uint8_t* data, size_t blockSize);
  static void ShiftRows(uint8_t* block);
  static void InvShiftRows(uint8_t* block);
  static void MixColumns(uint8_t* block);
  static void InvMixColumns(uint8_t* block);

  // The key schedule: fills round key 0 from keySize key bytes.
  static RoundKey ExpandKey(std::span<const uint8_t> key);
  static void EncryptWith(const RoundKey& key, uint8_t* data, size_t size, uint32_t step);
  static void DecryptWith(const RoundKey& key, uint8_t* data, size_t size, uint32_t step);
};

// The scrambler of one connection: one round key for both directions, replaced whole by each key packet.
class PacketCipher {
 public:
  explicit PacketCipher(const AesTables::RoundKey& initial) : m_roundKey0(initial) {}
  PacketCipher();  // starts with the default round key of the current protocol constants

  // Fills round key 0 from the key; always answers 0.
  int KeyExpansion(std::span<const uint8_t> key);
  void Encrypt(uint8_t* data, size_t size, uint32_t step) const;
  void Decrypt(uint8_t* data, size_t size, uint32_t step) const;
  AesTables::RoundKey RoundKey0() const;

 private:
  mutable std::mutex m_keyLock;  // the key is copied out whole, so a packet never sees half of a new key
  AesTables::RoundKey m_roundKey0{};
};

// The decipher over whole arrays with the default round key; used for the key-name map asset.
class DataCipher {
 public:
  static std::vector<uint8_t> Decrypt(std::span<const uint8_t> data, int64_t size, uint32_t step);
  // The inverse, for tools that produce such assets.
  static std::vector<uint8_t> Encrypt(std::span<const uint8_t> data, int64_t size, uint32_t step);
};

}  // namespace net
