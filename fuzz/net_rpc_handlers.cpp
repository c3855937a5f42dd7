// Fuzz target: the session's RPC handlers on arbitrary argument bytes after packet decoding (message service,
// player, chat object), then what their callbacks hand on: synchronised players, chat groups and reply texts.
// A handler calls its operation only with whole arguments (a broken reply text reaches the player empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/Log.h"
#include "net/JsonCodec.h"
#include "net/KTChat_Client.h"
#include "net/MessageService_Client.h"
#include "net/PacketBuff.h"
#include "net/Player_Client.h"

namespace {

class FuzzService final : public net::MessageService_Client {
 public:
  int calls = 0;
  void CB_LoginResult(uint16_t) override { ++calls; }
  void CB_SynPlayer(core::Ref<net::NetObject> player, uint32_t) override {
    ++calls;
    if (!player) std::abort();  // a player that did not decode is not handed on
  }
  void CB_ReciveMessage(const std::vector<std::string>& text, const std::vector<uint16_t>&) override {
    ++calls;
    (void)text;
  }
  void CB_Logout(bool) override { ++calls; }
  void CB_GetServiceTime(uint32_t) override { ++calls; }
  void CB_SendChatMessage(core::Ref<net::NetGroup> group) override {
    ++calls;
    if (!group) std::abort();
    net::DeliverChatGroup(*group, [](const core::Value& chat) {
      if (!chat.IsMap()) std::abort();  // only JSON objects reach the chat panels
    });
  }
};

class FuzzPlayer final : public net::Player_Client {
 public:
  int calls = 0;
  std::string text;
  void CB_SendComman(const std::string& json) override {
    ++calls;
    text = json;
    (void)net::JsonCodec::Decode(std::string_view(json));
  }
  void CB_Heartbeat() override { ++calls; }
};

std::vector<uint16_t> Ids(int (*registerSecrets)(std::map<uint16_t, uint32_t>&)) {
  std::map<uint16_t, uint32_t> secrets;
  registerSecrets(secrets);
  std::vector<uint16_t> ids;
  for (const auto& [id, step] : secrets) ids.push_back(id);
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core::LogSink::Capture quiet;  // a short packet logs why
  static const std::vector<uint16_t> serviceIds = Ids(&net::MessageService_Client::RegisterRpcSecrets);
  static const std::vector<uint16_t> playerIds = Ids(&net::Player_Client::RegisterRpcSecrets);
  static bool registered = [] {
    net::RegisterSessionClasses();
    return true;
  }();
  (void)registered;
  quiet.Clear();
  if (size < 1 || serviceIds.empty() || playerIds.empty()) return 0;
  // The first byte picks the handler: its low bit the object, the rest the id among that object's.
  const uint8_t pick = data[0];
  net::PacketBuff packet;
  packet.Assign({data + 1, size - 1});
  if (pick % 3 == 0) {
    FuzzService service;
    service.Process(serviceIds[(pick / 3) % serviceIds.size()], packet);
    if (packet.Failed() && service.calls != 0) std::abort();  // called with arguments that did not decode
  } else if (pick % 3 == 1) {
    auto player = core::MakeRef<FuzzPlayer>();
    player->Process(playerIds[(pick / 3) % playerIds.size()], packet);
    // A reply text that does not decode is handed on empty, so that the waiting panel still closes.
    if (packet.Failed() && !player->text.empty()) std::abort();
  } else {
    auto chat = core::MakeRef<net::KTChat>();
    chat->Process(net::RPC_KTChat_UP_STATE, packet);
  }
  net::NetObject::ClearRegistry();
  return 0;
}
