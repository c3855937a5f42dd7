// Fuzz target: the local stack's reading of what a client sends (login and command arguments); a request is
// read whole or refused, and a whole one sent again by the client's own encoder reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "devstack/GameServer.h"
#include "net/JsonCodec.h"
#include "net/MessageService_Client.h"
#include "net/PacketBuff.h"
#include "net/Player_Client.h"

namespace {

// A built packet's arguments, as the server's handler sees them after the header.
void Arguments(const net::PacketPtr& built, net::PacketBuff& into) {
  const auto bytes = built->Bytes();
  into.Assign(bytes.subspan(std::min(bytes.size(), net::PacketBuff::kPlainHeaderSize)));
}

void CheckLogin(std::span<const uint8_t> bytes) {
  net::PacketBuff packet;
  packet.Assign(bytes);
  auto login = devstack::ReadLoginRequest(packet);
  if (!login) {
    if (login.error().empty()) std::abort();
    return;
  }
  net::PacketBuff again;
  Arguments(net::MessageService_Client::BuildStartLogin(login->ip, login->loginName, login->token, login->reconnect,
                                                        login->acctType, login->serverId, login->dump),
            again);
  auto reread = devstack::ReadLoginRequest(again);
  if (!reread || reread->ip != login->ip || reread->loginName != login->loginName || reread->token != login->token ||
      reread->reconnect != login->reconnect || reread->acctType != login->acctType ||
      reread->serverId != login->serverId || reread->dump != login->dump) {
    std::abort();
  }
}

void CheckCommand(std::span<const uint8_t> bytes) {
  net::PacketBuff packet;
  packet.Assign(bytes);
  auto command = devstack::ReadCommandRequest(packet);
  if (!command) {
    if (command.error().empty()) std::abort();
    return;
  }
  if (!command->request.IsNull() && !command->request.IsMap()) std::abort();  // a table or nothing
  net::PacketBuff again;
  Arguments(net::Player_Client::BuildCommand(command->target, command->text), again);
  auto reread = devstack::ReadCommandRequest(again);
  if (!reread || !(reread->target == command->target) || reread->text != command->text ||
      reread->request.IsMap() != command->request.IsMap()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> arguments(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    CheckLogin(arguments);
  } else {
    CheckCommand(arguments);
  }
  return 0;
}
