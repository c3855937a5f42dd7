// The network folder's class registration: value bags, server records and groups, the synchronised objects, the
// wire dialect's decoder and the checksum each declare their binding in their own file; this calls them once.
// Packets, connections, ciphers, the codec stages and the dispatcher are names only: scripts reach the server only
// through the session's protocol object.
#include "net/NetClasses.h"

#include "engine/Binding.h"
#include "net/ClassBindings.h"

namespace net {

void RegisterNetClasses() {
  static const bool registered = [] {
    BindDynObjectClasses();
    BindDynNetObjectClass();
    BindDynNetGroupClass();
    BindJsonCodecClass();
    BindNetObjectClasses();
    BindPlayerClass();
    for (const char* name :
         {"PacketBuff", "RPCHeader", "RPCContext", "SessionID", "RPCNetID", "RPCMask", "MiddleFilter", "AHuffman",
          "PacketCipher", "DataCipher", "NetPacketDispatcher", "NetTcpConnection"})
      engine::binding::RegisterStatics(name);
    BindCrcClass();
    return true;
  }();
  (void)registered;
}

}  // namespace net
