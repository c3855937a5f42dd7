// Record fields, message keys and panel names of the main screen, its general panels and their replies.
#pragma once

#include <string_view>

#include "game/rules/AccountKeys.h"
#include "game/rules/MailRules.h"

namespace game::home {

// Fields of the account record (shared with the game server).
namespace account = rules::account;

// Fields of a mail record (shared with the game server).
namespace mail = rules::mail::field;

// Global ints and objects.
namespace global {
inline constexpr std::string_view VipCap = "VipCap";
inline constexpr std::string_view guideOff = "guideOff";
inline constexpr std::string_view highestNormalStage = "highestNormalStage";
inline constexpr std::string_view allyCardMode = "allyCardMode";
inline constexpr std::string_view monopolyRewardIds = "monopolyRewardIds";
inline constexpr std::string_view monopolyRewardCounts = "monopolyRewardCounts";
inline constexpr std::string_view monopolyPos = "monopolyPos";
inline constexpr std::string_view monopolyBlock = "monopolyBlock";
// The landed cell's reward, paid by the stack before the walk reaches the cell: a cell of that kind without a
// reward of its own shows it on a refilled board until a landing clears it. The board reads them (and the account
// record) under the opaque names the content calls them by too.
inline constexpr std::string_view monopolyPendingKind = "monopolyPendingKind";
inline constexpr std::string_view monopolyPendingIds = "monopolyPendingIds";
inline constexpr std::string_view monopolyPendingCounts = "monopolyPendingCounts";
inline constexpr std::string_view monopolyPendingKindAlias = "_UL7g";
inline constexpr std::string_view monopolyPendingIdsAlias = "_aHqf";
inline constexpr std::string_view monopolyPendingCountsAlias = "_BFOj";
inline constexpr std::string_view accountRecordAlias = "_TFdr";
inline constexpr std::string_view lastDrawAddedItem = "lastDrawAddedItem";
inline constexpr std::string_view RandomNameLoaded = "RandomNameLoaded";
}  // namespace global

// Message keys.
namespace msg {
inline constexpr std::string_view tipBuyCoinLevel = "tipBuyCoinLevel";
inline constexpr std::string_view msgBuyCoinNoDiamond = "msgBuyCoinNoDiamond";
inline constexpr std::string_view tipBuyCoinNoTimes = "tipBuyCoinNoTimes";
inline constexpr std::string_view msgBuyCoinVipUp = "msgBuyCoinVipUp";
inline constexpr std::string_view msgBuyStaminaNoDiamond = "msgBuyStaminaNoDiamond";
inline constexpr std::string_view msgBuyStaminaVipUp = "msgBuyStaminaVipUp";
inline constexpr std::string_view tipBuyStaminaNoTimes = "tipBuyStaminaNoTimes";
inline constexpr std::string_view msgIdListDone = "msgIdListDone";
inline constexpr std::string_view kChongZhiLog = "VIP_ChargeShop_CB_ChongZhi";
}  // namespace msg

// Panels named by these features.
namespace panel {
inline constexpr std::string_view PanelMainLeft = "PanelMainLeft";
inline constexpr std::string_view PanelMyPlayerInfo = "PanelMyPlayerInfo";
inline constexpr std::string_view PopupBuyCoins = "PopupBuyCoins";
inline constexpr std::string_view PopupBuyStamina = "PopupBuyStamina";
inline constexpr std::string_view PanelChapterSelect = "PanelChapterSelect";  // the campaign's entrance
inline constexpr std::string_view RoleCreationPanel = "RoleCreationPanel";
inline constexpr std::string_view SharePanel = "SharePanel";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
inline constexpr std::string_view TutorialGuide = "TutorialGuide";
inline constexpr std::string_view PanelDrawLotsEvent = "PanelDrawLotsEvent";
inline constexpr std::string_view PanelMail = "PanelMail";
inline constexpr std::string_view PanelChat = "PanelChat";
inline constexpr std::string_view PanelGloryThrone = "PanelGloryThrone";
inline constexpr std::string_view PanelServerOpenEvent = "PanelServerOpenEvent";
inline constexpr std::string_view PopupInfoCard = "PopupInfoCard";
inline constexpr std::string_view PanelDailyQuest = "PanelDailyQuest";
inline constexpr std::string_view PanelMonopoly = "PanelMonopoly";
inline constexpr std::string_view PanelLuckyWheel = "PanelLuckyWheel";
inline constexpr std::string_view PanelFortuneWheel = "PanelFortuneWheel";
inline constexpr std::string_view PanelFirstChargeTiers = "PanelFirstChargeTiers";
}  // namespace panel

// The main city's store entry of the generals standing on it: general id (text) -> the general's object.
inline constexpr std::string_view kLeaderHeads = "leaderHeads";

}  // namespace game::home
