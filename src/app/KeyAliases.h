// Second spellings of stored keys: the opaque names content calls a global value by, kept across the name-map
// reloads (which empty the name map) and consulted after it.
#pragma once

#include <string>

#include "app/Global.h"

namespace app {

// After this, `alias` reads and writes the value stored under `storedKey` in the stores of `kind`.
void AddKeyAlias(KeyMapKind kind, std::string alias, std::string storedKey);

}  // namespace app
