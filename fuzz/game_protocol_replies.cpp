// Fuzz target: the reply handlers after packet decoding: arbitrary reply texts through the dispatch table the
// client registers (the core handlers and the home replies) against a host that only records.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Global.h"
#include "core/Log.h"
#include "game/protocol/HomeReplies.h"
#include "game/protocol/ProcessNetwork.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core::LogSink::Capture quiet;  // handlers log every reply they refuse
  static app::Global global;
  static prototest::RecordingHost host;
  static game::protocol::ProcessNetwork* network = [] {
    net::SessionHooks::Instance().send = [](net::PacketPtr) {};  // commands the handlers answer with go nowhere
    global.gPlayer = core::Value(core::MakeRef<net::Player>());
    auto* created = new game::protocol::ProcessNetwork(global, host);
    game::protocol::RegisterHomeReplies(*created);
    return created;
  }();
  quiet.Clear();
  const core::Value reply = net::JsonCodec::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (reply.IsMap()) network->CB_Dispatch(reply);
  net::DynNetObject::ClearAll();
  return 0;
}
