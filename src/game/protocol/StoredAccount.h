// The player's account record as the last sync stored it: the one reader the panels of every layer share.
#pragma once

#include "net/DynNetObject.h"

namespace game::protocol {

// Null before the first sync.
net::DynNetObject* StoredAccount();

}  // namespace game::protocol
