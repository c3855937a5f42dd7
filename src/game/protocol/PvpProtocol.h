// The server-run fight family (3100: requests 3105-3119, replies 3101-3122) and the arena family (3200 with the
// player detail request, func 4): senders reached by name, and the reply handlers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/rules/HuntRules.h"

namespace net {
class DynNetObject;
class DynNetGroup;
}  // namespace net

namespace game::protocol {

class ProcessNetwork;

namespace pvp {
// Int store of Global.
inline constexpr std::string_view pvpLineupTimeout = "pvpLineupTimeout";
inline constexpr std::string_view activeBattleType = "activeBattleType";
inline constexpr std::string_view pendingBattleFlag = "pendingBattleFlag";
inline constexpr std::string_view pendingTeamBattleType = "pendingTeamBattleType";
inline constexpr std::string_view pendingTeamBattleFlag = "pendingTeamBattleFlag";
inline constexpr std::string_view arenaTargetRank = "arenaTargetRank";
inline constexpr std::string_view arenaShown = "arenaShown";
// Object store of Global.
inline constexpr std::string_view pvpTarget = "pvpTarget";
inline constexpr std::string_view arenaSelfEntry = "arenaSelfEntry";
// The duel's opponent as the scene's right plate shows it ("nickName", "level", "appearance").
inline constexpr std::string_view duelBannerRecord = "duelBannerRecord";
// ProcessNetwork's own int store: the hunt beast's health, under the keys the hunt panel reads (a hunt fight's
// result record carries them under the same names, with its kind).
inline constexpr std::string_view huntBossHp = rules::hunt::store::HP;
inline constexpr std::string_view huntBossMaxHp = rules::hunt::store::MaxHP;
inline constexpr std::string_view resultKind = rules::hunt::resultKind;
// Templates.
inline constexpr std::string_view PanelArena = "PanelArena";
inline constexpr std::string_view PanelArenaScoreReward = "PanelArenaScoreReward";
inline constexpr std::string_view PanelArenaRankReward = "PanelArenaRankReward";
inline constexpr std::string_view ListBuilderTwoGrids = "ListBuilderTwoGrids";
inline constexpr std::string_view PanelGetItems = "PanelGetItems";
inline constexpr std::string_view PanelBattleLoadingPvp = "PanelBattleLoadingPvp";
inline constexpr std::string_view PopupDuelWaiting = "PopupDuelWaiting";
inline constexpr std::string_view PopupChallengeLevels = "PopupChallengeLevels";
inline constexpr std::string_view PanelChallengeResult = "PanelChallengeResult";
inline constexpr std::string_view PanelFormation = "PanelFormation";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
// Message keys.
inline constexpr std::string_view MSG_PVP_DUEL_WAITING = "MSG_PVP_DUEL_WAITING";
inline constexpr std::string_view MSG_PVP_DUEL_INVITED = "MSG_PVP_DUEL_INVITED";
inline constexpr std::string_view MSG_PVP_DUEL_WAIT_OPPONENT = "MSG_PVP_DUEL_WAIT_OPPONENT";
inline constexpr std::string_view PanelKingElection = "PanelKingElection";
inline constexpr std::string_view PanelRankedSeason = "PanelRankedSeason";
inline constexpr std::string_view PanelRankedHistory = "PanelRankedHistory";
// A camp's candidates in their order: votes high to low, then the second count high to low, then rank low to high
// (a numeric order: "SortName", the votes as eight digits, is written for the panels); "position" is the 1-based
// place. The records are the group's, the returned order is a separate list.
std::vector<net::DynNetObject*> OrderCandidates(const net::DynNetGroup& camp);
// Battle types the resend after a reconnection covers.
bool InResendSet(int32_t battleType);
// The declaration text as 3204 carries it: reserved characters replaced by full-width or bracket forms.
std::string DeclarationText(std::string_view text);
}  // namespace pvp

// Registers the senders (SendPvpUltimate ... SendPvpLineup, RequestServerBattle, ResendServerBattleRequest,
// RequestPvpQuit, AnswerPvpInvite, RequestPvpBattleEnd, SendPvpSkip; RequestArenaList ... RequestPlayerDetail) and
// the handlers of the families 3100 and 3200. `lastServerBattleRequest` is kept by the registration.
void RegisterPvpProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol
