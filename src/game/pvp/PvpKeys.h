// The arena's and the PvP panels' names: templates, store entries, message keys and widget paths.
#pragma once

#include <string_view>

#include "game/battle/BattleKeys.h"
#include "game/protocol/PvpProtocol.h"

namespace game::pvp {

namespace store = protocol::pvp;

namespace key {
inline constexpr std::string_view PanelArena = "PanelArena";
inline constexpr std::string_view OneJingJiChangRank = "OneJingJiChangRank";
inline constexpr std::string_view PanelPvpResult = "PanelPvpResult";
inline constexpr std::string_view PanelTourneyMatchResult = "PanelTourneyMatchResult";
inline constexpr std::string_view PanelArenaScoreReward = "PanelArenaScoreReward";
inline constexpr std::string_view OneArenaScoreReward = "OneArenaScoreReward";
inline constexpr std::string_view PanelArenaRankReward = "PanelArenaRankReward";
inline constexpr std::string_view OneArenaRankReward = "OneArenaRankReward";
inline constexpr std::string_view ListBuilderTwoGrids = "ListBuilderTwoGrids";
inline constexpr std::string_view OneArenaRecord = "OneArenaRecord";
inline constexpr std::string_view PanelArenaDeclarationEdit = "PanelArenaDeclarationEdit";
inline constexpr std::string_view PopupArenaRules = "PopupArenaRules";
inline constexpr std::string_view PanelFormation = "PanelFormation";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
inline constexpr std::string_view MainShortcutButton = "MainShortcutButton";
inline constexpr std::string_view PanelItemShow = "PanelItemShow";
inline constexpr std::string_view BattleScene = battle::keys::kSceneTemplate;
inline constexpr std::string_view ST_JingJiChang = "ST_JingJiChang";
inline constexpr std::string_view ST_Char = "ST_Char";
}  // namespace key

namespace msg {
inline constexpr std::string_view MSG_ARENA_SERVER = "MSG_ARENA_SERVER";  // "{0} server" name prefix
inline constexpr std::string_view MSG_ARENA_POWER = "MSG_ARENA_POWER";
inline constexpr std::string_view MSG_ARENA_CHALLENGE = "MSG_ARENA_CHALLENGE";
inline constexpr std::string_view MSG_ARENA_WORSHIP = "MSG_ARENA_WORSHIP";
inline constexpr std::string_view MSG_ARENA_FREE_REFRESH = "MSG_ARENA_FREE_REFRESH";
inline constexpr std::string_view MSG_ARENA_REFRESH_CONFIRM = "MSG_ARENA_REFRESH_CONFIRM";
inline constexpr std::string_view MSG_ARENA_CLEAR_CONFIRM = "MSG_ARENA_CLEAR_CONFIRM";
inline constexpr std::string_view MSG_ARENA_BUY_CONFIRM = "MSG_ARENA_BUY_CONFIRM";
inline constexpr std::string_view MSG_ARENA_TOP_NO_WORSHIP = "MSG_ARENA_TOP_NO_WORSHIP";
inline constexpr std::string_view MSG_ARENA_NO_WORSHIPS = "MSG_ARENA_NO_WORSHIPS";
inline constexpr std::string_view MSG_ARENA_WORSHIP_RESULT = "MSG_ARENA_WORSHIP_RESULT";
inline constexpr std::string_view MSG_ARENA_NO_CHALLENGES = "MSG_ARENA_NO_CHALLENGES";
inline constexpr std::string_view MSG_ARENA_COOLDOWN = "MSG_ARENA_COOLDOWN";
inline constexpr std::string_view MSG_ARENA_OUT_OF_REACH = "MSG_ARENA_OUT_OF_REACH";
}  // namespace msg

}  // namespace game::pvp
