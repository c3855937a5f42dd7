// The game server's rankings (2901): every player and a field of stand-in rivals ordered by the type's value, sent
// a list page at a time (a tab asks for the first page, a load-more for the next) in transport pages.
#pragma once

#include <cstdint>
#include <vector>

#include "devstack/GameCommands.h"

namespace devstack {

inline constexpr int32_t kRankListPage = 50;       // entries a request answers
inline constexpr int32_t kRankTransportPage = 10;  // entries a reply carries
inline constexpr int32_t kRankRivals = 120;
inline constexpr int64_t kFirstRivalId = 100000001;  // rivals are no players (ids from 100000000 on)

void RegisterRankings(CommandTable& table);

// One reply's place in a ranking: its type, whether a tab asked (1) or a load-more (0), the rank of its first entry,
// the ranking's size and the player's own rank (0 = unranked).
struct RankPage {
  int32_t type = 0, isNew = 1, start = 1, count = 0, myRank = 0;
};
// Sends a page of ranking records (ranks from `p.start` on) in 2902 transport pages, the player's own in `mine`.
void SendRankPages(CommandContext& c, const RankPage& p, const core::Value& mine,
                   const std::vector<core::Value>& records);
// The player's 1-based place in a ranking type's order (rivals included); 0 when the player has no account.
int32_t RankOf(CommandContext& c, int32_t type, int64_t player);

}  // namespace devstack
