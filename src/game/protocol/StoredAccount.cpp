/*
 * Looks the account record up anew on each call, in the given store or else in the client's global
 * one.
 */
#include "game/protocol/StoredAccount.h"

#include "app/QoMain.h"
#include "core/Value.h"
#include "game/protocol/ProtocolKeys.h"

namespace game::protocol {

net::DynNetObject* StoredAccount(const app::Global& global) {
  return net::AsRecord(global.GetObject(store::AccountRecord, core::Value()));
}

net::DynNetObject* StoredAccount() {
  return StoredAccount(app::QoMain::gGlobal());
}

}  // namespace game::protocol
