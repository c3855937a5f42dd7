// The game server's hall of fame (4023 -> 4024): the server's top players by level, each with its throne rank.
#pragma once

#include "devstack/GameCommands.h"

namespace devstack {

inline constexpr int kThronePlaces = 12;

void RegisterHallOfFame(CommandTable& table);

}  // namespace devstack
