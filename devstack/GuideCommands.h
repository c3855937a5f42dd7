// The game server's guide reports: the new-player guide's line (4014), the level guides' mark (4020) and the branch
// guides' bits (4021), kept on the account and answered only by its update.
#pragma once

#include "devstack/GameCommands.h"

namespace devstack {

inline constexpr int32_t kRetBadGuideLine = -120;  // a negative line or a level guide outside 50 to 61
inline constexpr int32_t kRetBadGuideBit = -121;   // a branch bit other than the branch guides'

void RegisterGuideCommands(CommandTable& table);

}  // namespace devstack
