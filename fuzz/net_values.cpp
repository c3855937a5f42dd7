// Fuzz target: the packet value decoders and remote-object groups on arbitrary packet bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/NetObject.h"
#include "net/PacketBuff.h"

namespace {

// Runs a sequence of typed reads, picked by the first input byte, over one packet made of the
// rest. This class is registered for the chat class id, so that objects of that id have an
// attribute to decode; it reads its text only when bit 2 of the update mask is set.
class FuzzChat : public net::NetObject {
 public:
  FuzzChat() : NetObject(net::kClassIdKTChat) {}
  std::string json;
  void UpdateAttribute(net::PacketBuff& packet) override {
    if (m_updateMask.IsUpdated(2)) packet.Read(json);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initialiser registers the classes once per process, ahead of the first group read.
  static bool registered = [] {
    net::NetObject::RegisterClass(net::kClassIdKTChat, [] { return core::MakeRef<FuzzChat>(); });
    net::NetObject::RegisterClass(net::kClassIdPlayer,
                                  [] { return core::MakeRef<net::NetObject>(net::kClassIdPlayer); });
    return true;
  }();
  (void)registered;
  if (size == 0) return 0;
  net::PacketBuff packet;
  packet.Assign({data + 1, size - 1});
  // The first byte picks the reading program: a few typed reads per step, until an error sticks.
  uint8_t program = data[0];
  // Each step derives the next from the last, modulo 256: a first byte of 0 gives 0, 11, 162,
  // which select cases 0, 2 and 0. A failed packet or the sixteenth step ends the run.
  for (int step = 0; step < 16 && !packet.Failed(); ++step, program = static_cast<uint8_t>(program * 37 + 11)) {
    switch (program % 9) {
      case 0: {
        std::string text;
        packet.Read(text);
        break;
      }
      case 1: {
        std::vector<uint32_t> list;
        packet.ReadList(list);
        break;
      }
      case 2: {
        std::vector<std::string> list;
        packet.ReadList(list);
        break;
      }
      case 3: {
        std::vector<std::pair<uint32_t, std::string>> map;
        packet.ReadMap(map);
        break;
      }
      case 4: {
        std::vector<uint8_t> bytes;
        packet.ReadBytes(bytes);
        break;
      }
      case 5: {
        net::NetGroup group;
        group.Read(packet);
        break;
      }
      case 6: {
        net::RPCContext context;
        packet.Read(context);
        break;
      }
      case 7: {
        double d;
        bool b;
        packet.Read(d);
        packet.Read(b);
        break;
      }
      default: {
        std::vector<net::RPCNetID> ids;
        packet.ReadList(ids);
        break;
      }
    }
  }
  // The registry outlives this call, so it is emptied to keep one input's objects from affecting
  // the next.
  net::NetObject::ClearRegistry();
  return 0;
}
