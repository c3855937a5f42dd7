// The arena's and the PvP panels' names: templates, store entries, message keys and widget paths.
#pragma once

#include <string_view>

#include "game/battle/BattleKeys.h"
#include "game/protocol/CountryWarProtocol.h"
#include "game/protocol/PvpProtocol.h"

namespace game::pvp {

namespace store = protocol::pvp;

// The clips of a bout's result.
inline constexpr std::string_view kBoutWonSound = "St_shengli", kBoutLostSound = "St_shibai";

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
inline constexpr std::string_view ST_PaiWeiSai = "ST_PaiWeiSai";
inline constexpr std::string_view PanelRankedSeason = "PanelRankedSeason";
inline constexpr std::string_view OneRankedTitle = "OneRankedTitle";
inline constexpr std::string_view OneRankedTitleReward = "OneRankedTitleReward";
inline constexpr std::string_view OneRankedHistory = "OneRankedHistory";
inline constexpr std::string_view PanelRankedHistory = "PanelRankedHistory";
}  // namespace key

namespace msg {
inline constexpr std::string_view MSG_ARENA_SERVER = "MSG_ARENA_SERVER";  // "{0} server" name prefix
inline constexpr std::string_view MSG_ARENA_POWER = "MSG_ARENA_POWER";
inline constexpr std::string_view MSG_ARENA_OWN = "MSG_ARENA_OWN";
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
inline constexpr std::string_view MSG_ARENA_SCORE_RULE = "MSG_ARENA_SCORE_RULE";
inline constexpr std::string_view MSG_ARENA_SCORE_CAPTION = "MSG_ARENA_SCORE_CAPTION";  // "score {0}"
inline constexpr std::string_view MSG_ARENA_RANK_CAPTION = "MSG_ARENA_RANK_CAPTION";    // "best rank {0}"
inline constexpr std::string_view MSG_ARENA_REWARD_READY = "MSG_ARENA_REWARD_READY";
inline constexpr std::string_view MSG_ARENA_REWARD_LOCKED = "MSG_ARENA_REWARD_LOCKED";
inline constexpr std::string_view MSG_ARENA_RANK_REWARD_GLOW = "MSG_ARENA_RANK_REWARD_GLOW";  // the effect's file
inline constexpr std::string_view MSG_ARENA_DECLARATION_DEFAULT = "MSG_ARENA_DECLARATION_DEFAULT";
inline constexpr std::string_view MSG_DUEL_INVITED = "MSG_DUEL_INVITED";      // {0} the seconds left to answer
inline constexpr std::string_view MSG_INFO_CARD_RANK = "MSG_INFO_CARD_RANK";  // {0} the rank
inline constexpr std::string_view MSG_PAIWEISAI_TITLE_NAME = "MSG_PAIWEISAI_TITLE_NAME";    // + the title 1..8
inline constexpr std::string_view MSG_PAIWEISAI_TITLE_ROMAN = "MSG_PAIWEISAI_TITLE_ROMAN";  // + the grade
inline constexpr std::string_view MSG_PAIWEISAI_STARS = "MSG_PAIWEISAI_STARS";              // "{0} stars"
inline constexpr std::string_view MSG_PAIWEISAI_LOG_WON = "MSG_PAIWEISAI_LOG_WON";          // {0} beat {1}
inline constexpr std::string_view MSG_PAIWEISAI_LOG_LOST = "MSG_PAIWEISAI_LOG_LOST";        // {0} lost to {1}
inline constexpr std::string_view MSG_PAIWEISAI_SEASON_END = "MSG_PAIWEISAI_SEASON_END";    // {0} days {1}
inline constexpr std::string_view MSG_TIME_DAY = "MSG_TIME_DAY";
inline constexpr std::string_view MSG_TIME_HOUR = "MSG_TIME_HOUR";
inline constexpr std::string_view MSG_TIME_MINUTE = "MSG_TIME_MINUTE";
inline constexpr std::string_view MSG_TIME_SECOND = "MSG_TIME_SECOND";
inline constexpr std::string_view MSG_TIME_AGO = "MSG_TIME_AGO";
}  // namespace msg

// The country war's field: its templates, store entries, pictures, effects and texts.
namespace countrywar {
inline constexpr std::string_view PanelCountryWarField = protocol::countrywar::PanelCountryWarField;
inline constexpr std::string_view OneCountryWarActor = "OneCountryWarActor";
inline constexpr std::string_view PanelWarActivity = "PanelWarActivity";
inline constexpr std::string_view PanelCountryWarMenu = protocol::countrywar::PanelCountryWarMenu;
inline constexpr std::string_view OneStateDot = "OneStateDot";
inline constexpr std::string_view OneConditionRow = "OneConditionRow";
inline constexpr std::string_view OneAllyWarTeamIcon = "OneAllyWarTeamIcon";
inline constexpr std::string_view PopupAllyWarInfo = "PopupAllyWarInfo";
inline constexpr std::string_view PanelRanking = "PanelRanking";
inline constexpr std::string_view PanelChat = "PanelChat";
inline constexpr std::string_view PopupPlayerDetail = "PopupPlayerDetail";
inline constexpr std::string_view PanelAllyMain = "PanelAllyMain";
inline constexpr std::string_view AllyWarFolder = "AllyWar";
inline constexpr std::string_view kFieldPicture = "AllyWarFieldBg20170414.jpg";
inline constexpr std::string_view kCentrePicture = "AllyWarCenter.png";
inline constexpr std::string_view kActivityEffect = "UI_huoyue";
inline constexpr std::string_view kFallbackActor = "mob_027_a.P";
inline constexpr std::string_view kBaseCharRow = "40001";
// Global store entries.
inline constexpr std::string_view countryWarOwnEast = "countryWarOwnEast";
inline constexpr std::string_view fieldScrollTrim = "fieldScrollTrim";
inline constexpr std::string_view fieldCullMargin = "fieldCullMargin";
inline constexpr std::string_view pendingBattleFlag = "pendingBattleFlag";
inline constexpr std::string_view activeBattleType = "activeBattleType";
inline constexpr std::string_view countryWarEndStage = "countryWarEndStage";
// The panel's and the row's behaviour store.
inline constexpr std::string_view eastBaseRecord = protocol::countrywar::eastBaseRecord,
                                  westBaseRecord = protocol::countrywar::westBaseRecord, warWon = "warWon",
                                  warEndType = "warEndType", warOver = "warOver", rowRecord = "rowRecord";
// The activity's types: the alliance war, the bidding and the country war.
inline constexpr int32_t kAllyWarActivity = 11, kBiddingActivity = 12, kCountryWarActivity = 14;
// Rank-list types of the war's end: the east camp's and the west camp's.
inline constexpr int32_t kEastRanking = 15, kWestRanking = 16;
inline constexpr std::string_view MSG_COUNTRYWAR_MENU_OWN_EAST = "MSG_COUNTRYWAR_MENU_OWN_EAST";
inline constexpr std::string_view MSG_COUNTRYWAR_MENU_OWN_WEST = "MSG_COUNTRYWAR_MENU_OWN_WEST";
inline constexpr std::string_view MSG_COUNTRYWAR_MENU_STARTS = "MSG_COUNTRYWAR_MENU_STARTS";  // {0} the clock
inline constexpr std::string_view MSG_COUNTRYWAR_MENU_ENDS = "MSG_COUNTRYWAR_MENU_ENDS";      // {0} the clock
inline constexpr std::string_view MSG_COUNTRYWAR_MENU_NOT_SET = "MSG_COUNTRYWAR_MENU_NOT_SET";
inline constexpr std::string_view MSG_COUNTRYWAR_EAST_BASE = "MSG_COUNTRYWAR_EAST_BASE";                // {0} the value
inline constexpr std::string_view MSG_COUNTRYWAR_WEST_BASE = "MSG_COUNTRYWAR_WEST_BASE";                // {0} the value
inline constexpr std::string_view MSG_COUNTRYWAR_LINE_COUNTDOWN = "MSG_COUNTRYWAR_LINE_COUNTDOWN";      // {0} s
inline constexpr std::string_view MSG_COUNTRYWAR_REVIVE_COUNTDOWN = "MSG_COUNTRYWAR_REVIVE_COUNTDOWN";  // {0} s
inline constexpr std::string_view MSG_COUNTRYWAR_LEAVE_CONFIRM = "MSG_COUNTRYWAR_LEAVE_CONFIRM";
inline constexpr std::string_view MSG_COUNTRYWAR_JOIN_EFFECT = "MSG_COUNTRYWAR_JOIN_EFFECT";  // effect file names
inline constexpr std::string_view MSG_COUNTRYWAR_WIN_EFFECT = "MSG_COUNTRYWAR_WIN_EFFECT";
inline constexpr std::string_view MSG_COUNTRYWAR_LOSE_EFFECT = "MSG_COUNTRYWAR_LOSE_EFFECT";
inline constexpr std::string_view MSG_WAR_ACTIVITY_TITLE_ = "MSG_WAR_ACTIVITY_TITLE_";  // + the type
inline constexpr std::string_view MSG_WAR_ACTIVITY_TEXT_ = "MSG_WAR_ACTIVITY_TEXT_";    // + the type
}  // namespace countrywar

}  // namespace game::pvp
