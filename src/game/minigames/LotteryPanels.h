// The draw, wheel and vote panels: their template names, the message keys they show and their registration.
#pragma once

#include <string_view>

namespace game::minigames {

namespace panel {
inline constexpr std::string_view PanelHeroShowcase = "PanelHeroShowcase";  // the recruit hall
inline constexpr std::string_view PanelDrawLotsEvent = "PanelDrawLotsEvent";
inline constexpr std::string_view PanelRecruit = "PanelRecruit";            // the draw result
inline constexpr std::string_view PanelRecruitResult = "Archives_Map_eff";  // the result's opening effect
inline constexpr std::string_view PanelTreasureCatalog = "PanelTreasureCatalog";
inline constexpr std::string_view PanelGeneralObtained = "PanelGeneralObtained";
inline constexpr std::string_view PanelLuckyWheel = "PanelLuckyWheel";
inline constexpr std::string_view PanelFortuneWheel = "PanelFortuneWheel";
inline constexpr std::string_view OneTextLine = "OneTextLine";
inline constexpr std::string_view PanelGetRewardsShow = "PanelGetRewardsShow";
inline constexpr std::string_view PanelItemSource = "PanelItemSource";
inline constexpr std::string_view OneRewardIcon = "OneRewardIcon";
inline constexpr std::string_view OneItemShow = "PanelItemShow";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
inline constexpr std::string_view TutorialGuide = "TutorialGuide";
// The name the guide's table closes the hall by.
inline constexpr std::string_view kHallGuideAlias = "PanelRecruitHall";
}  // namespace panel

// The main city's members the draw panels call, by the names the content calls them.
namespace citymember {
inline constexpr std::string_view forgetPanel = "_Gkwo";       // (template key) a panel over the city closed
inline constexpr std::string_view drawResultClosed = "_IUFx";  // the draw result closed
inline constexpr std::string_view drawPanelOpened = "_Ibk3";   // the hall opened the draw panel
}  // namespace citymember

namespace msg {
inline constexpr std::string_view vipHalfLeft = "_P9wc";    // {0}: half-price ten-draws left
inline constexpr std::string_view discountOff = "_eOPR";    // after the discounted price
inline constexpr std::string_view discountLeft = "_eQ1G";   // {0}: discounted ten-draws left
inline constexpr std::string_view guaranteeNext = "_ODvp";  // the next draw is the guaranteed one
inline constexpr std::string_view guaranteeLeft = "_J__1";  // {0}: draws to the guaranteed one
inline constexpr std::string_view tokenText = "_K8xU";      // {0} token name, {1} held
inline constexpr std::string_view limitEnd = "_5B_W";       // {0} year {1} month {2} day
inline constexpr std::string_view coinFree = "_g6k8";       // {0}: free coin draws left
inline constexpr std::string_view goldFree = "_aWst";
inline constexpr std::string_view coinRefused = "_iYuu";
inline constexpr std::string_view goldRefused = "_eikh";
inline constexpr std::string_view againCaption = "_V4YG";   // {0} item name, {1} count
inline constexpr std::string_view piecesText = "_KA8f";     // {0} general, {1} pieces
inline constexpr std::string_view milestoneText = "_BArR";  // {0}: threshold
inline constexpr std::string_view againToken = "_tK__";     // {0} token name, {1} held
inline constexpr std::string_view againDiscount = "_61A7";
inline constexpr std::string_view againDiscountLeft = "_0VFm";  // {0}: left
inline constexpr std::string_view againCoinRefused = "_ZNhq";
inline constexpr std::string_view againGoldRefused = "_MmnT";
// {0}: a drawn item id the tables lack
inline constexpr std::string_view unknownItem = "MSG_DRAW_ITEM_UNKNOWN";
inline constexpr std::string_view milestoneLeft = "_ohGZ";  // {0}: draws still needed
inline constexpr std::string_view helpCoin1 = "_gEUd", helpCoin2 = "_8ztJ";
inline constexpr std::string_view helpGold1 = "_qVCc", helpGold2 = "_QpmA";
inline constexpr std::string_view helpLimit1 = "_X1Vz", helpLimit2 = "_Mro_";
inline constexpr std::string_view titleCoin = "MSG_DRAW_TITLE_COIN", titleGold = "MSG_DRAW_TITLE_GOLD",
                                  titleLimit = "MSG_DRAW_TITLE_LIMIT";
inline constexpr std::string_view infoCoin = "MSG_DRAW_INFO_COIN", infoGold = "MSG_DRAW_INFO_GOLD",
                                  infoFirst = "MSG_DRAW_INFO_FIRST";
inline constexpr std::string_view wheelFree = "_aWst";
inline constexpr std::string_view wheelTokens = "_DmEA";   // {0}: tokens held
inline constexpr std::string_view wheelOrdinal = "_urJi";  // {0}: spin of the run
inline constexpr std::string_view wheelJackpot = "MSG_WHEEL_JACKPOT";
inline constexpr std::string_view wheelPoolSlot = "_W4zD";  // after the special slot's name
inline constexpr std::string_view days = "_Sf5f", hours = "_CYSq", minutes = "_5ink", seconds = "_aYOO";
inline constexpr std::string_view voteOver = "_QBoo", voteNone = "_Dw3T";
inline constexpr std::string_view voteMine = "_g1yB";  // {0}: the generals voted for
inline constexpr std::string_view voteLeaderXr = "_Etiv", voteLeaderSsr = "_ZsXY";
inline constexpr std::string_view fortuneEnds = "_2IKl";     // before the time left
inline constexpr std::string_view fortuneTickets = "__URn";  // before a ticket's count
inline constexpr std::string_view fortuneMyRank = "_zMrR";   // before the player's place
inline constexpr std::string_view fortuneUnranked = "_vDAH";
inline constexpr std::string_view fortuneScore = "_pnEP";  // before the player's score
inline constexpr std::string_view fortuneCost = "_7UOh";   // before a spin's ticket count
inline constexpr std::string_view fortuneFree = "_LRK0";   // {0}: free spins
}  // namespace msg

void RegisterLotteryPanels();

}  // namespace game::minigames
