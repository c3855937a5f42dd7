// CRC-32: the filter's CRC (zlib underneath) and our own slicing table, against zlib's crc32 directly.
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "NetRatios.h"
#include "net/Crc.h"

namespace {

// The fixed seed gives the same bytes in every run, so the three CRC benchmarks work on equal
// input. Each draw is 32 bits wide and the cast keeps its low 8.
std::vector<uint8_t> Data(size_t size) {
  std::mt19937 random(1);
  std::vector<uint8_t> data(size);
  for (auto& b : data) b = static_cast<uint8_t>(random());
  return data;
}

// Both buffers are built on first use and then shared. Any size other than 200 gets the 16384-byte
// buffer, so a new Arg needs its own buffer here.
const std::vector<uint8_t>& Payload(size_t size) {
  static const std::vector<uint8_t> small = Data(200);    // a typical command packet
  static const std::vector<uint8_t> large = Data(16384);  // a big sync reply
  return size == small.size() ? small : large;
}

void BM_FilterCrc(benchmark::State& state) {
  const auto& data = Payload(static_cast<size_t>(state.range(0)));
  // The label is also the key that the Compare calls below look for, so both must change together.
  // The third argument is megabytes per call: 200 bytes give 0.0002.
  netbench::Measure(state, "filter CRC " + std::to_string(data.size()), data.size() / 1e6,
                    [&] { benchmark::DoNotOptimize(net::CRC::CRC32(data)); });
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_FilterCrc)->Arg(200)->Arg(16384);

void BM_TableCrc(benchmark::State& state) {
  const auto& data = Payload(static_cast<size_t>(state.range(0)));
  netbench::Measure(state, "own table CRC " + std::to_string(data.size()), data.size() / 1e6,
                    [&] { benchmark::DoNotOptimize(net::CRC::TableCRC32(data)); });
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_TableCrc)->Arg(200)->Arg(16384);

void BM_ZlibCrc(benchmark::State& state) {
  const auto& data = Payload(static_cast<size_t>(state.range(0)));
  netbench::Measure(state, "zlib crc32 " + std::to_string(data.size()), data.size() / 1e6, [&] {
    // The inner call with Z_NULL returns zlib's starting value for a checksum.
    benchmark::DoNotOptimize(crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size())));
  });
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ZlibCrc)->Arg(200)->Arg(16384);

// The initializer registers the pairs during static initialization, before main runs the
// benchmarks.
const bool registered = [] {
  for (std::string size : {"200", "16384"}) {
    netbench::Ratios::Instance().Compare("filter CRC " + size, "zlib crc32 " + size, "MB/s");
    netbench::Ratios::Instance().Compare("own table CRC " + size, "zlib crc32 " + size, "MB/s");
  }
  return true;
}();

}  // namespace
