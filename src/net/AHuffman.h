// Adaptive Huffman coder over bytes (FGK-style); encoder and decoder stay in step across packets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace net {

class AHuffman {
 public:
  static constexpr uint16_t AH_CODE_MAX = 256;
  static constexpr uint16_t AH_CODE_MAX_LEN = 32;
  static constexpr uint16_t AH_TABLE_SIZE = 513;
  static constexpr uint16_t AH_BUFFER_EXTEND = 512;
  static constexpr uint32_t UINT32_MAX_VALUE = 0xFFFFFFFFu;
  static constexpr size_t kScratchSize = 61440;

  struct Node {
    uint8_t storeValue = 0;
    uint32_t count = 0;
    uint16_t left = 0;  // 0: leaf (a byte leaf or the NYT node)
    uint16_t right = 0;
    uint16_t parent = 0;
  };

  AHuffman();

  // Encodes inSize bytes into out, whose usable length is outSize; on success outSize = code bytes written.
  bool Encode(const uint8_t* in, size_t inSize, uint8_t* out, size_t& outSize);
  // Decodes inSize code bytes into out, at most outSize bytes; outSize = bytes decoded, success or not.
  bool Decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t& outSize);
  // The tree update after one symbol; current is its leaf or, for a first-seen byte, the NYT node.
  bool UpdateTree(uint8_t value, uint16_t current);

  uint16_t NYT() const { return m_NYT; }
  Node GetNode(uint16_t index) const {
    return Node{m_value[index], m_count[index], m_left[index], m_right[index], m_parent[index]};
  }
  uint16_t LeafOf(uint8_t value) const { return m_indice[value]; }
  // The filter's destination for a packet being rebuilt.
  uint8_t* DefaultDestData() { return m_DefaultDestData.data(); }

  struct TestAccess;  // lets tests drive counts to the rescale point

 private:
  // Writes the code of node (root end first) as bits into the packer; the code may be up to the tree's depth.
  size_t CollectCode(uint16_t node);
  bool IsAncestor(uint16_t candidate, uint16_t node) const;
  uint16_t FindLeader(uint16_t a, uint32_t c) const;

  std::vector<uint8_t> m_DefaultDestData;
  uint16_t m_NYT = 0;
  bool m_rescaled = false;
  std::array<uint16_t, AH_CODE_MAX> m_indice{};
  // Bits of one code, leaf end first. Sized to the deepest possible tree rather than 33 bits, so a long code
  // never fails the encoder while the decoder would accept it; the bit stream is the same.
  std::array<uint8_t, AH_TABLE_SIZE> m_code{};
  // The tree, one array per field: the leader search scans counts only.
  std::array<uint8_t, AH_TABLE_SIZE> m_value{};
  std::array<uint32_t, AH_TABLE_SIZE> m_count{};
  std::array<uint16_t, AH_TABLE_SIZE> m_left{};
  std::array<uint16_t, AH_TABLE_SIZE> m_right{};
  std::array<uint16_t, AH_TABLE_SIZE> m_parent{};
};

}  // namespace net
