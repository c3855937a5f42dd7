#include "game/protocol/StoredAccount.h"

#include "app/QoMain.h"
#include "core/Value.h"
#include "game/protocol/ProtocolKeys.h"

namespace game::protocol {

net::DynNetObject* StoredAccount() {
  return net::AsRecord(app::QoMain::gGlobal().GetObject(store::AccountRecord, core::Value()));
}

}  // namespace game::protocol
