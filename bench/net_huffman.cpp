// Adaptive Huffman encode/decode throughput against zlib deflate level 1 / inflate on the same JSON-like packets.
#include <zlib.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "NetRatios.h"
#include "net/AHuffman.h"

namespace {

// 64 reply-like packets of about 200 bytes, coded one after another as a connection would.
std::vector<std::string> Packets() {
  // Each benchmark builds its own list from this same seed, so our coder and zlib work on equal
  // text.
  std::mt19937 random(2);
  const char* kinds[] = {"Account", "Partner", "Item", "QuestHis", "Chapter", "Friend"};
  std::vector<std::string> packets;
  for (int i = 0; i < 64; ++i) {
    std::string p = "{\"func\":2,\"subFunc\":\"" + std::string(kinds[random() % 6]) + "\",\"ret\":0,\"NetObject\":{" +
                    "\"RPCNetID\":\"1_" + std::to_string(random() % 100000) +
                    "\",\"ClassID\":35000,\"level\":" + std::to_string(random() % 100) +
                    ",\"exp\":" + std::to_string(random() % 1000000) + ",\"coin\":" + std::to_string(random()) +
                    ",\"name\":\"player" + std::to_string(random() % 999) + "\",\"PRCMask\":\"4,9,23\"}}";
    packets.push_back(p);
  }
  return packets;
}

// Callers divide this by 1e6 to get megabytes per pass. Decoding is also counted in plain bytes,
// not coded ones, so both directions use one scale.
double TotalBytes(const std::vector<std::string>& packets) {
  double total = 0;
  for (const auto& p : packets) total += static_cast<double>(p.size());
  return total;
}

void BM_HuffmanEncode(benchmark::State& state) {
  auto packets = Packets();
  // The encoder lives outside the measured lambda, so what it has adapted to carries over from
  // packet to packet and from pass to pass.
  net::AHuffman encoder;
  std::vector<uint8_t> out(2048);
  netbench::Measure(state, "huffman encode", TotalBytes(packets) / 1e6, [&] {
    for (const auto& p : packets) {
      // The size goes in as the buffer's capacity and comes back as the code's length, so it has
      // to be set again for each packet.
      size_t size = out.size();
      encoder.Encode(reinterpret_cast<const uint8_t*>(p.data()), p.size(), out.data(), size);
    }
  });
}
BENCHMARK(BM_HuffmanEncode);

void BM_HuffmanDecode(benchmark::State& state) {
  auto packets = Packets();
  // A long run from one encoder, decoded in order; the decoder starts afresh when the run is used up.
  net::AHuffman encoder;
  // This will hold 200 rounds of 64 packets, 12800 codes, all made before the measuring starts.
  std::vector<std::vector<uint8_t>> codes;
  for (int round = 0; round < 200; ++round) {
    for (const auto& p : packets) {
      std::vector<uint8_t> out(2048);
      size_t size = out.size();
      encoder.Encode(reinterpret_cast<const uint8_t*>(p.data()), p.size(), out.data(), size);
      out.resize(size);
      codes.push_back(out);
    }
  }
  std::vector<uint8_t> plain(2048);
  auto decoder = std::make_unique<net::AHuffman>();
  size_t next = 0;
  netbench::Measure(state, "huffman decode", TotalBytes(packets) / 1e6, [&] {
    // The first code came from a fresh encoder, so going back to it needs a fresh decoder; an
    // adapted one would be out of step. Testing once per pass is enough because 12800 is a
    // multiple of 64.
    if (next == codes.size()) {
      next = 0;
      decoder = std::make_unique<net::AHuffman>();
    }
    // A pass starts with next at a multiple of 64, so codes[next] belongs to packets[i]: code 130
    // is met at i = 2.
    for (size_t i = 0; i < packets.size(); ++i, ++next) {
      size_t size = packets[i].size();
      if (!decoder->Decode(codes[next].data(), codes[next].size(), plain.data(), size) || size != packets[i].size()) {
        state.SkipWithError("decode out of step");
      }
    }
  });
}
BENCHMARK(BM_HuffmanDecode);

void BM_DeflateLevel1(benchmark::State& state) {
  auto packets = Packets();
  z_stream stream{};
  deflateInit(&stream, 1);
  std::vector<uint8_t> out(4096);
  netbench::Measure(state, "zlib deflate 1", TotalBytes(packets) / 1e6, [&] {
    for (const auto& p : packets) {
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p.data()));
      stream.avail_in = static_cast<uInt>(p.size());
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, Z_SYNC_FLUSH);  // per packet, keeping the window, like the persistent coder
    }
  });
  deflateEnd(&stream);
}
BENCHMARK(BM_DeflateLevel1);

void BM_Inflate(benchmark::State& state) {
  auto packets = Packets();
  // One stream codes all the packets, so a later code may refer back to earlier text and the codes
  // can only be inflated in this order.
  z_stream deflater{};
  deflateInit(&deflater, 1);
  std::vector<std::vector<uint8_t>> codes;
  for (const auto& p : packets) {
    std::vector<uint8_t> out(4096);
    deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p.data()));
    deflater.avail_in = static_cast<uInt>(p.size());
    deflater.next_out = out.data();
    deflater.avail_out = static_cast<uInt>(out.size());
    deflate(&deflater, Z_SYNC_FLUSH);
    // avail_out is the unused space: with 3950 of 4096 bytes left, the code is 146 bytes long.
    out.resize(out.size() - deflater.avail_out);
    codes.push_back(out);
  }
  deflateEnd(&deflater);
  std::vector<uint8_t> plain(4096);
  netbench::Measure(state, "zlib inflate", TotalBytes(packets) / 1e6, [&] {
    // Every pass starts again at the first code, which carries the stream's header, so it needs a
    // new inflater. Its set-up and release are part of the measured time, spread over 64 packets.
    z_stream inflater{};
    inflateInit(&inflater);
    for (const auto& code : codes) {
      inflater.next_in = const_cast<Bytef*>(code.data());
      inflater.avail_in = static_cast<uInt>(code.size());
      // The same buffer can be overwritten for each packet because inflate keeps its own copy of
      // the window.
      inflater.next_out = plain.data();
      inflater.avail_out = static_cast<uInt>(plain.size());
      inflate(&inflater, Z_SYNC_FLUSH);
    }
    inflateEnd(&inflater);
  });
}
BENCHMARK(BM_Inflate);

// These names must equal the labels given to Measure above.
const bool registered = [] {
  netbench::Ratios::Instance().Compare("huffman encode", "zlib deflate 1", "MB/s");
  netbench::Ratios::Instance().Compare("huffman decode", "zlib inflate", "MB/s");
  return true;
}();

}  // namespace
