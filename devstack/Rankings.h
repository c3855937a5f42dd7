// The game server's rankings (2901): every player and a field of stand-in rivals ordered by the type's value, sent
// a list page at a time (a tab asks for the first page, a load-more for the next) in transport pages.
#pragma once

#include <cstdint>

#include "devstack/GameCommands.h"

namespace devstack {

inline constexpr int32_t kRankListPage = 50;       // entries a request answers
inline constexpr int32_t kRankTransportPage = 10;  // entries a reply carries
inline constexpr int32_t kRankRivals = 120;
inline constexpr int64_t kFirstRivalId = 100000001;  // rivals are no players (ids from 100000000 on)

void RegisterRankings(CommandTable& table);
// The player's 1-based place in a ranking type's order (rivals included); 0 when the player has no account.
int32_t RankOf(CommandContext& c, int32_t type, int64_t player);

}  // namespace devstack
