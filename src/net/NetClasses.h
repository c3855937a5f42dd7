// The network folder's class bindings (value bags, records, groups, the decoder and the checksum).
#pragma once

namespace net {

void RegisterNetClasses();

}  // namespace net
