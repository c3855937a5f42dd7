// The underground tower's requests (3301, 3303, 3305, 3307) and the 3300 family's replies.
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

namespace towerpanels {
inline constexpr std::string_view Hall = "PanelUndergroundArena";
inline constexpr std::string_view SweepTimer = "PanelArenaTowerTimer";
inline constexpr std::string_view ScoreRewards = "PanelUndergroundHallRewards";
inline constexpr std::string_view PlayerCard = "PopupPlayerCard";
inline constexpr std::string_view Rewards = "PanelGetRewardsShow";
// The global int the items-obtained pop-up shows as one more cell: the score a finished sweep paid.
inline constexpr std::string_view pendingRewardScore = "pendingRewardScore";
inline constexpr std::string_view kFailPrefix = "MSG_UNDERGROUND_FAILD_";
}  // namespace towerpanels

// Registers RequestUndergroundArenaReset, SendUndergroundArenaFinish, SendUndergroundArenaScoreReward,
// SendUndergroundArenaRecommend and the handlers CB_UndergroundArenaSweep (3302), CB_UndergroundArenaFloorResult
// (3304), CB_UndergroundArenaReward (3306) and CB_UndergroundArenaRecommend (3308).
void RegisterTowerCommands(ProcessNetwork& processNetwork);

}  // namespace game::protocol
