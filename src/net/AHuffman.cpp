// Adaptive Huffman coder: tree numbering, NYT split, leader swap, LSB-first packing, NYT-prefix padding.
#include "net/AHuffman.h"

#include <string>
#include <utility>

#include "net/NetLog.h"

namespace net {

AHuffman::AHuffman() : m_DefaultDestData(kScratchSize, 0) {}

size_t AHuffman::CollectCode(uint16_t node) {
  size_t length = 0;
  while (node != 0) {
    uint16_t parent = m_parent[node];
    m_code[length++] = m_right[parent] == node ? 1 : 0;
    node = parent;
  }
  return length;
}

namespace {

// LSB-first bit packer over a caller's array. It fails when a completed byte brings the count of full bytes to
// the given space, so the last byte of the space is only ever partly used, as the peer's coder does.
struct BitWriter {
  uint8_t* out;
  size_t space;
  size_t full = 0;   // bytes written
  uint64_t acc = 0;  // pending bits, stream order from bit 0
  unsigned pending = 0;

  // n <= 56 bits, the first in bit 0.
  bool Put(uint64_t bits, unsigned n) {
    acc |= bits << pending;
    pending += n;
    while (pending >= 8) {
      if (full + 1 >= space) return false;
      out[full++] = static_cast<uint8_t>(acc);
      acc >>= 8;
      pending -= 8;
    }
    return true;
  }
  size_t Bits() const { return full * 8 + pending; }
};

constexpr unsigned kFastCode = 56;

}  // namespace

bool AHuffman::Encode(const uint8_t* in, size_t inSize, uint8_t* out, size_t& outSize) {
  BitWriter w{out, outSize};
  for (size_t i = 0; i < inSize; ++i) {
    const uint8_t v = in[i];
    const uint16_t current = m_indice[v] != 0 ? m_indice[v] : m_NYT;
    // The code read from the leaf up, shifted in so that bit 0 ends up as the bit next to the root.
    uint64_t code = 0;
    unsigned length = 0;
    for (uint16_t node = current; node != 0 && length <= kFastCode;) {
      const uint16_t parent = m_parent[node];
      code = (code << 1) | (m_right[parent] == node ? 1u : 0u);
      ++length;
      node = parent;
    }
    if (length <= kFastCode) {
      if (!w.Put(code, length)) return false;
    } else {
      for (size_t k = CollectCode(current); k-- > 0;) {
        if (!w.Put(m_code[k], 1)) return false;
      }
    }
    if (current == m_NYT) {
      if ((w.Bits() + 8) / 8 >= outSize) return false;
      if (!w.Put(v, 8)) return false;
    }
    if (!UpdateTree(v, current)) return false;
  }
  if (w.pending != 0) {
    // Pad the partial byte with the leading bits of the NYT code: the decoder stops inside it without output.
    size_t length = CollectCode(m_NYT);
    unsigned room = 8 - w.pending;
    uint64_t padding = 0;
    unsigned used = 0;
    for (size_t k = length; k-- > 0 && used < room; ++used) padding |= uint64_t{m_code[k]} << used;
    w.acc |= padding << w.pending;
    out[w.full] = static_cast<uint8_t>(w.acc);
  }
  outSize = (w.Bits() + 7) / 8;
  return true;
}

bool AHuffman::Decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t& outSize) {
  const size_t maximum = outSize;
  const size_t totalBits = inSize * 8;
  size_t bit = 0;
  size_t produced = 0;
  auto next = [&]() -> uint32_t {
    uint32_t b = (in[bit >> 3] >> (bit & 7)) & 1u;
    ++bit;
    return b;
  };
  while (bit < totalBits) {
    uint16_t node = 0;
    while (m_left[node] != 0) {
      if (bit >= totalBits) {
        outSize = produced;
        return true;
      }
      node = next() ? m_right[node] : m_left[node];
    }
    uint8_t v;
    if (node == m_NYT) {
      if (totalBits - bit < 8) break;
      uint32_t value = 0;
      for (int b = 0; b < 8; ++b) value |= next() << b;
      v = static_cast<uint8_t>(value);
    } else if (node == 0) {
      LogInfo("Decode Error: code " + std::to_string(in[(bit == 0 ? 0 : bit - 1) >> 3]) + "not found");
      outSize = produced;
      return false;
    } else {
      v = m_value[node];
    }
    if (produced >= maximum) {
      outSize = produced;
      return false;
    }
    out[produced++] = v;
    if (!UpdateTree(v, node)) {
      outSize = produced;
      return false;
    }
  }
  outSize = produced;
  return true;
}

bool AHuffman::IsAncestor(uint16_t candidate, uint16_t node) const {
  while (node != 0) {
    node = m_parent[node];
    if (node == candidate) return true;
  }
  return false;
}

uint16_t AHuffman::FindLeader(uint16_t a, uint32_t c) const {
  // Blocks of equal counts are short in practice, so a plain walk beats a bisection.
  uint16_t leader = a;
  while (leader - 1 != 0 && m_count[leader - 1] <= c) --leader;
  return leader;
}

bool AHuffman::UpdateTree(uint8_t value, uint16_t current) {
  uint16_t a;
  if (current == m_NYT) {
    if (m_NYT > 510) {
      LogInfo("Update Error: NYT" + std::to_string(m_NYT) + "reach maximum");
      return false;
    }
    uint16_t n = m_NYT;
    m_right[n] = static_cast<uint16_t>(n + 1);
    m_left[n] = static_cast<uint16_t>(n + 2);
    const uint16_t leaf = static_cast<uint16_t>(n + 1), nyt = static_cast<uint16_t>(n + 2);
    m_value[leaf] = value;
    m_count[leaf] = 1;
    m_left[leaf] = m_right[leaf] = 0;
    m_parent[leaf] = n;
    m_indice[value] = leaf;
    m_value[nyt] = 0;
    m_count[nyt] = 0;
    m_left[nyt] = m_right[nyt] = 0;
    m_parent[nyt] = n;
    m_NYT = static_cast<uint16_t>(n + 2);
    a = n;
  } else {
    a = current;
  }
  while (a != 0) {
    uint32_t c = m_count[a];
    uint16_t leader = a;
    if (c != 0) leader = FindLeader(a, c);
    // Quartered counts can make an ancestor or a descendant look like the leader; swapping with either would
    // turn the tree into a cycle, so after a rescale such a swap is skipped.
    if (leader != a && leader != m_parent[a] && !(m_rescaled && (IsAncestor(leader, a) || IsAncestor(a, leader)))) {
      std::swap(m_value[a], m_value[leader]);
      std::swap(m_left[a], m_left[leader]);
      std::swap(m_right[a], m_right[leader]);
      for (uint16_t position : {a, leader}) {
        if (m_left[position] != 0) {
          m_parent[m_left[position]] = position;
          m_parent[m_right[position]] = position;
        } else {
          m_indice[m_value[position]] = position;
        }
      }
      a = leader;
    }
    m_count[a] += 1;
    a = m_parent[a];
  }
  m_count[0] += 1;
  if (m_count[0] == UINT32_MAX_VALUE) {
    LogInfo("Tree Count Half!");
    for (uint16_t i = 0; i < m_NYT; ++i) m_count[i] >>= 2;
    m_rescaled = true;
  }
  return true;
}

}  // namespace net
