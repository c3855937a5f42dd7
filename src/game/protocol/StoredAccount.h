// The player's account record as the last sync stored it: the one reader the panels of every layer share.
#pragma once

#include "app/Global.h"
#include "net/DynNetObject.h"

namespace game::protocol {

// Null before the first sync. The client's own store.
net::DynNetObject* StoredAccount();
// The same read from a given store (a protocol instance's own, a test's).
net::DynNetObject* StoredAccount(const app::Global& global);

}  // namespace game::protocol
