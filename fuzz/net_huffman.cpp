// Fuzz target: the adaptive Huffman decoder on arbitrary code, and encode/decode round trips.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/AHuffman.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    net::AHuffman decoder;
    std::vector<uint8_t> out(4096);
    size_t produced = out.size();
    decoder.Decode(data, size, out.data(), produced);
    if (produced > out.size()) std::abort();
    produced = out.size();
    decoder.Decode(data, size, out.data(), produced);  // a second packet on the adapted tree
  }
  net::AHuffman encoder, decoder;
  for (int round = 0; round < 2; ++round) {
    std::vector<uint8_t> code(size + 600);
    size_t codeSize = code.size();
    if (!encoder.Encode(data, size, code.data(), codeSize)) std::abort();
    std::vector<uint8_t> back(size);
    size_t backSize = back.size();
    if (!decoder.Decode(code.data(), codeSize, back.data(), backSize)) std::abort();
    if (backSize != size || (size != 0 && std::memcmp(back.data(), data, size) != 0)) std::abort();
  }
  return 0;
}
