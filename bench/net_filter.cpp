// The whole packet filter (stamp, compress, scramble, and back) in packets per second for 200-byte JSON packets.
#include <random>
#include <string>
#include <vector>

#include "NetRatios.h"
#include "net/MiddleFilter.h"

namespace {

// A fixed seed keeps the 32 texts the same from run to run, so timings can be compared.
std::vector<std::string> Commands() {
  std::mt19937 random(4);
  std::vector<std::string> texts;
  for (int i = 0; i < 32; ++i) {
    std::string text =
        "{\"func\":" + std::to_string(1000 + random() % 4000) + ",\"subFunc\":" + std::to_string(random() % 5000) +
        ",\"r\":" + std::to_string(random() % 99999999 + 1) +
        ",\"ret\":0,\"data\":{\"itemId\":" + std::to_string(random() % 9999) +
        ",\"count\":" + std::to_string(random() % 99) + ",\"name\":\"reward\",\"flags\":[1,2,3,4,5,6,7,8]}";
    while (text.size() < 188) text += " ";  // the string plus its count and the header: about 200 bytes
    // The brace comes after the padding, so the spaces lie inside the object and the text stays
    // valid JSON of at least 188 + 1 = 189 characters.
    texts.push_back(text + "}");
  }
  return texts;
}

void BM_FilterRoundTrip(benchmark::State& state) {
  auto texts = Commands();
  auto constants = net::ProtocolConstants::Current();
  // Two filters built from the same constants act as the two ends, and each packet passes through
  // both in the same order.
  net::MiddleFilter client(constants), server(constants);
  net::PacketBuff packet;
  size_t next = 0;
  netbench::Measure(state, "goal:whole filter packets (send and receive), 200-byte JSON,", 1.0, [&] {
    packet.WritePackHeader(35595);
    packet.Write(net::RPCNetID(1, 2));
    // The texts are used in turn: when next is 32, the index is 0 again.
    packet.Write(texts[next++ % texts.size()]);
    packet.WritePackSize();
    if (!client.FilterOutgoing(packet)) state.SkipWithError("filter failed");
    // One buffer serves both directions, so the cursor is set again before the receiving filter
    // reads it.
    packet.SetCursor(2);
    if (server.FilterIncoming(packet) != net::MiddleFilter::Incoming::Ok) state.SkipWithError("decode failed");
  });
  state.counters["packets/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FilterRoundTrip);

}  // namespace
