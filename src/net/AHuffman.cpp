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
    uint16_t parent = m_tree[node].parent;
    m_code[length++] = m_tree[parent].right == node ? 1 : 0;
    node = parent;
  }
  return length;
}

namespace {

// LSB-first bit packer over a caller's array; "fails" when a completed byte reaches the given space.
struct BitWriter {
  uint8_t* out;
  size_t space;
  size_t bits = 0;
  uint32_t acc = 0;  // pending bits of the current byte
  bool failed = false;

  void Put(uint32_t bit) {
    acc |= bit << (bits & 7);
    ++bits;
    if ((bits & 7) == 0) {
      size_t full = bits >> 3;
      if (full >= space) {
        failed = true;
        return;
      }
      out[full - 1] = static_cast<uint8_t>(acc);
      acc = 0;
    }
  }
};

}  // namespace

bool AHuffman::Encode(const uint8_t* in, size_t inSize, uint8_t* out, size_t& outSize) {
  BitWriter w{out, outSize};
  for (size_t i = 0; i < inSize; ++i) {
    uint8_t v = in[i];
    uint16_t current = m_indice[v] != 0 ? m_indice[v] : m_NYT;
    size_t length = CollectCode(current);
    for (size_t k = length; k-- > 0;) {
      w.Put(m_code[k]);
      if (w.failed) return false;
    }
    if (current == m_NYT) {
      if ((w.bits + 8) / 8 >= outSize) return false;
      for (int b = 0; b < 8; ++b) w.Put((v >> b) & 1u);
    }
    if (!UpdateTree(v, current)) return false;
  }
  if ((w.bits & 7) != 0) {
    // Pad the partial byte with the leading bits of the NYT code: the decoder stops inside it without output.
    size_t length = CollectCode(m_NYT);
    size_t room = 8 - (w.bits & 7);
    for (size_t k = length; k-- > 0 && room > 0; --room) w.acc |= uint32_t(m_code[k]) << (8 - room);
    out[w.bits >> 3] = static_cast<uint8_t>(w.acc);
  }
  outSize = (w.bits + 7) / 8;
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
    while (m_tree[node].left != 0) {
      if (bit >= totalBits) {
        outSize = produced;
        return true;
      }
      node = next() ? m_tree[node].right : m_tree[node].left;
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
      v = m_tree[node].storeValue;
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
    node = m_tree[node].parent;
    if (node == candidate) return true;
  }
  return false;
}

bool AHuffman::UpdateTree(uint8_t value, uint16_t current) {
  uint16_t a;
  if (current == m_NYT) {
    if (m_NYT > 510) {
      LogInfo("Update Error: NYT" + std::to_string(m_NYT) + "reach maximum");
      return false;
    }
    uint16_t n = m_NYT;
    m_tree[n].right = static_cast<uint16_t>(n + 1);
    m_tree[n].left = static_cast<uint16_t>(n + 2);
    Node& leaf = m_tree[n + 1];
    leaf = Node{};
    leaf.storeValue = value;
    leaf.count = 1;
    leaf.parent = n;
    m_indice[value] = static_cast<uint16_t>(n + 1);
    Node& nyt = m_tree[n + 2];
    nyt = Node{};
    nyt.parent = n;
    m_NYT = static_cast<uint16_t>(n + 2);
    a = n;
  } else {
    a = current;
  }
  while (a != 0) {
    uint32_t c = m_tree[a].count;
    uint16_t leader = a;
    if (c != 0) {
      while (leader - 1 != 0 && m_tree[leader - 1].count <= c) --leader;
    }
    // Quartered counts can make an ancestor or a descendant look like the leader; swapping with either would
    // turn the tree into a cycle, so after a rescale such a swap is skipped.
    if (leader != a && leader != m_tree[a].parent &&
        !(m_rescaled && (IsAncestor(leader, a) || IsAncestor(a, leader)))) {
      Node& x = m_tree[a];
      Node& y = m_tree[leader];
      std::swap(x.storeValue, y.storeValue);
      std::swap(x.left, y.left);
      std::swap(x.right, y.right);
      for (uint16_t position : {a, leader}) {
        Node& p = m_tree[position];
        if (p.left != 0) {
          m_tree[p.left].parent = position;
          m_tree[p.right].parent = position;
        } else {
          m_indice[p.storeValue] = position;
        }
      }
      a = leader;
    }
    m_tree[a].count += 1;
    a = m_tree[a].parent;
  }
  m_tree[0].count += 1;
  if (m_tree[0].count == UINT32_MAX_VALUE) {
    LogInfo("Tree Count Half!");
    for (uint16_t i = 0; i < m_NYT; ++i) m_tree[i].count >>= 2;
    m_rescaled = true;
  }
  return true;
}

}  // namespace net
