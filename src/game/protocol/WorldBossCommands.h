// The world boss's requests (family 5230: 5231 to 5237) and replies (5235 ranks, 5236 state, 5238 the tourney's
// close, 5239 a boss felled), with what they keep for the boss screen.
#pragma once

#include <string_view>

#include "game/battle/BattleKeys.h"

namespace game::protocol {

class ProcessNetwork;

namespace worldboss {
// Object store entries of the last replies: the rank rows by rank position (a map), the boss record and the
// numbers of the rank page.
inline constexpr std::string_view RankRows = "WorldBossRankRows";
inline constexpr std::string_view BossRecord = "WorldBossRecord";
// Int store entries.
inline constexpr std::string_view UpdateState = "WorldBossUpdateState";
inline constexpr std::string_view MyRank = "WorldBossMyRank";
inline constexpr std::string_view StartRank = "WorldBossStartRank";
inline constexpr std::string_view EndRank = "WorldBossEndRank";
inline constexpr std::string_view RankCount = "WorldBossRankCount";
inline constexpr std::string_view SumDamage = "WorldBossSumDamage";
// Panels the replies reach.
inline constexpr std::string_view PanelWorldBoss = "PanelWorldBoss";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
inline constexpr std::string_view PanelTourneyEntry = "PanelKingTournamentEntry";
inline constexpr std::string_view BattlePanel = battle::keys::kSceneTemplate;
inline constexpr float kPanelZ = -350;
}  // namespace worldboss

// Registers RequestWorldBossState, RequestWorldBossRefresh, RequestWorldBossById, RequestWorldBossRanks,
// RequestWorldBossChallenge and the handlers CB_WorldBossRanks, CB_WorldBossState, CB_TourneyClosed and
// CB_WorldBossKilled.
void RegisterWorldBossCommands(ProcessNetwork& processNetwork);

}  // namespace game::protocol
