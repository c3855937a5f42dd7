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

namespace msg {
inline constexpr std::string_view vipHalfLeft = "MSG_DRAW_VIP_HALF_LEFT";     // {0}: half-price ten-draws left
inline constexpr std::string_view discountOff = "MSG_DRAW_DISCOUNT";          // after the discounted price
inline constexpr std::string_view discountLeft = "MSG_DRAW_DISCOUNT_LEFT";    // {0}: discounted ten-draws left
inline constexpr std::string_view guaranteeNext = "MSG_DRAW_GUARANTEE_NEXT";  // the next draw is the guaranteed one
inline constexpr std::string_view guaranteeLeft = "MSG_DRAW_GUARANTEE_LEFT";  // {0}: draws to the guaranteed one
inline constexpr std::string_view tokenText = "MSG_DRAW_TOKEN";               // {0} token name, {1} held
inline constexpr std::string_view limitEnd = "MSG_DRAW_LIMIT_END";            // {0} year {1} month {2} day
inline constexpr std::string_view coinFree = "MSG_DRAW_COIN_FREE";            // {0}: free coin draws left
inline constexpr std::string_view goldFree = "MSG_DRAW_FREE";
inline constexpr std::string_view coinRefused = "MSG_DRAW_NO_COINS";
inline constexpr std::string_view goldRefused = "MSG_DRAW_NO_GOLD";
inline constexpr std::string_view againCaption = "MSG_DRAW_AGAIN";       // {0} item name, {1} count
inline constexpr std::string_view piecesText = "MSG_DRAW_PIECES";        // {0} general, {1} pieces
inline constexpr std::string_view milestoneText = "MSG_DRAW_MILESTONE";  // {0}: threshold
inline constexpr std::string_view againToken = "MSG_DRAW_AGAIN_TOKEN";   // {0} token name, {1} held
inline constexpr std::string_view againDiscount = "MSG_DRAW_AGAIN_DISCOUNT";
inline constexpr std::string_view againDiscountLeft = "MSG_DRAW_AGAIN_DISCOUNT_LEFT";  // {0}: left
inline constexpr std::string_view againCoinRefused = "MSG_DRAW_AGAIN_NO_COINS";
inline constexpr std::string_view againGoldRefused = "MSG_DRAW_AGAIN_NO_GOLD";
inline constexpr std::string_view milestoneLeft = "MSG_DRAW_MILESTONE_LEFT";  // {0}: draws still needed
inline constexpr std::string_view helpCoin1 = "MSG_DRAW_HELP_COIN_1", helpCoin2 = "MSG_DRAW_HELP_COIN_2";
inline constexpr std::string_view helpGold1 = "MSG_DRAW_HELP_GOLD_1", helpGold2 = "MSG_DRAW_HELP_GOLD_2";
inline constexpr std::string_view helpLimit1 = "MSG_DRAW_HELP_LIMIT_1", helpLimit2 = "MSG_DRAW_HELP_LIMIT_2";
inline constexpr std::string_view titleCoin = "MSG_DRAW_TITLE_COIN", titleGold = "MSG_DRAW_TITLE_GOLD",
                                  titleLimit = "MSG_DRAW_TITLE_LIMIT";
inline constexpr std::string_view infoCoin = "MSG_DRAW_INFO_COIN", infoGold = "MSG_DRAW_INFO_GOLD",
                                  infoFirst = "MSG_DRAW_INFO_FIRST";
inline constexpr std::string_view wheelFree = "MSG_DRAW_FREE";
inline constexpr std::string_view wheelTokens = "MSG_WHEEL_TOKENS";    // {0}: tokens held
inline constexpr std::string_view wheelOrdinal = "MSG_WHEEL_ORDINAL";  // {0}: spin of the run
inline constexpr std::string_view wheelJackpot = "MSG_WHEEL_JACKPOT";
inline constexpr std::string_view days = "MSG_TIME_DAYS", hours = "MSG_TIME_HOURS", minutes = "MSG_TIME_MINUTES",
                                  seconds = "MSG_TIME_SECONDS";
inline constexpr std::string_view voteOver = "MSG_VOTE_PHASE_OVER", voteNone = "MSG_VOTE_NONE";
inline constexpr std::string_view voteMine = "MSG_VOTE_MINE";  // {0}: the generals voted for
inline constexpr std::string_view voteLeaderXr = "MSG_VOTE_LEADER_XR", voteLeaderSsr = "MSG_VOTE_LEADER_SSR";
inline constexpr std::string_view fortuneEnds = "MSG_FORTUNE_ENDS";        // before the time left
inline constexpr std::string_view fortuneTickets = "MSG_FORTUNE_TICKETS";  // before a ticket's count
inline constexpr std::string_view fortuneMyRank = "MSG_FORTUNE_MY_RANK";   // before the player's place
inline constexpr std::string_view fortuneUnranked = "MSG_FORTUNE_UNRANKED";
inline constexpr std::string_view fortuneScore = "MSG_FORTUNE_SCORE";  // before the player's score
}  // namespace msg

void RegisterLotteryPanels();

}  // namespace game::minigames
