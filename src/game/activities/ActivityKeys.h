// Names the activity system keeps: record fields (shared with the stack), flags, preferences, templates, members
// and message keys.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/protocol/RedDotPass.h"
#include "game/rules/ActivityRules.h"

namespace game::activities {

namespace field = rules::activity;  // record fields and the reward table's columns
using rules::activity::ST_HuoDongSystemReward;
inline constexpr std::string_view ST_WeekFuLiReward = "ST_WeekFuLiReward";
inline constexpr std::string_view ST_ChargeShop = "ST_ChargeShop";
inline constexpr std::string_view imagePack = "HuoDongSystem";

// Flags of the ProcessNetwork bool store: the type flag of a kind, the day flag of a discount day, the discount's
// new-day flag, the target race's; the preference of the discount day last seen.
using protocol::reddot::activityTypeFlagPrefix;
using protocol::reddot::discountDayFlagPrefix;
using protocol::reddot::discountNewDayFlag;
using protocol::reddot::prefDiscountDay;
using protocol::reddot::targetRaceRefreshInt;
using protocol::reddot::targetRaceRunningFlag;
using protocol::reddot::targetRaceTierFlag;

// The command family, its payload and reply members: shared with the stack.
namespace command = rules::activity::command;
namespace member = rules::activity::member;

// Templates: the activities panel, its tab, reward row and event view, and the panels it opens.
namespace panel {
inline constexpr std::string_view PanelHuoDongSystem = "PanelHuoDongSystem";
inline constexpr std::string_view OneHuoDongTab = "OneHuoDongTab";
inline constexpr std::string_view OneHuoDongSystemInfo = "OneHuoDongSystemInfo";
inline constexpr std::string_view OneEventGotoRow = "OneEventGotoRow";
inline constexpr std::string_view PanelAllServerHunt = "PanelAllServerHunt";
inline constexpr std::string_view ActivityBarPanel = "ActivityBarPanel";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
inline constexpr std::string_view PanelChapterMenu = "PanelCampaignChapters";
inline constexpr std::string_view PanelArena = "PanelArena";
// The recruit hall by its own template name, the one it tells the city when it closes.
inline constexpr std::string_view PanelRecruitHall = "PanelHeroShowcase";
inline constexpr std::string_view PanelWelfareCard = "PanelWelfareCard";
inline constexpr std::string_view PanelHuoDongGiftPack = "PanelHuoDongGiftPack";
inline constexpr std::string_view PanelHuoDongTimedGift = "PanelHuoDongTimedGift";
inline constexpr std::string_view PanelInvestFund = "PanelInvestFund";
inline constexpr std::string_view PanelInvestPlan = "PanelInvestPlan";
inline constexpr std::string_view PanelDailyDiscount = "PanelDailyDiscount";
inline constexpr std::string_view OneDailyDiscountDay = "OneDailyDiscountDay";
inline constexpr std::string_view OneEventDiscountItem = "OneEventDiscountItem";
inline constexpr std::string_view PanelWeeklyGiftPack = "PanelWeeklyGiftPack";
inline constexpr std::string_view PanelHuoDongWeekGift = "PanelHuoDongWeekGift";
inline constexpr std::string_view PanelWeekFuLi = "PanelWeekFuLi";
inline constexpr std::string_view OneWeekFuLiDay = "OneWeekFuLiDay";
inline constexpr std::string_view PanelLuxuryGiftPack = "PanelLuxuryGiftPack";
inline constexpr std::string_view PanelDailyChargeGift = "PanelDailyChargeGift";
inline constexpr std::string_view OneHuoDongRewardRow = "OneHuoDongRewardRow";
inline constexpr std::string_view PanelHuoDongRewardPreview = "PanelHuoDongRewardPreview";
inline constexpr std::string_view OneStageClearReward = "OneStageClearReward";
inline constexpr std::string_view OneEventDiscountRow = "OneEventDiscountRow";
inline constexpr std::string_view OneEventDiscountRowKey = "_khms";  // the opaque name the vote panel makes it by
inline constexpr std::string_view PanelHeroVote = "PanelHeroVote";
}  // namespace panel

// The activity record's map of the vote's gift phase (entry "1" its end), the end of the vote's packs.
inline constexpr std::string_view voteGiftEnd = "voteGiftEnd";

// The activities panel's object store: the daily discount's left counts.
inline constexpr std::string_view discountCountsObject = "discountCounts";

// Global ints the event view reads and writes: the chapter menu's mode (1 normal, 2 elite, 3 third tier), the
// chapters to show, the highest normal stage cleared; the limited draw's count.
namespace global {
inline constexpr std::string_view chapterMenuMode = "CampaignMode";
inline constexpr std::string_view normalChapter = "highestNormalChapter";
inline constexpr std::string_view eliteChapter = "highestEliteChapter";
inline constexpr std::string_view highestBattle = "highestNormalStage";
inline constexpr std::string_view limitedDraws = "limitedDrawCount";
// The retention type its panel shows first (its openers store it; 1 to 5, else the online rewards), and the
// ranking the rank reward pop-up lists (0 the all-server hunt, 1 the world boss).
inline constexpr std::string_view retentionType = "__PVI";
inline constexpr std::string_view rankRewardList = "_IReJ";
}  // namespace global

// Message keys.
namespace msg {
inline constexpr std::string_view TAB_WEEK_WELFARE = "MSG_HUODONG_TAB_WEEK_WELFARE";
inline constexpr std::string_view TAB_GIFT_100 = "MSG_HUODONG_TAB_GIFT_100";
inline constexpr std::string_view TAB_GIFT_101 = "MSG_HUODONG_TAB_GIFT_101";
// A tab's corner badge: a new activity, a hot one.
inline constexpr std::string_view BADGE_NEW = "MSG_HUODONG_BADGE_NEW";
inline constexpr std::string_view BADGE_HOT = "MSG_HUODONG_BADGE_HOT";
inline constexpr std::string_view PERIOD = "MSG_HUODONG_PERIOD";  // {0} month, {1} day, {2} hour
inline constexpr std::string_view TIME_LEFT = "MSG_HUODONG_TIME_LEFT";
inline constexpr std::string_view DRAWS_LEFT = "MSG_HUODONG_DRAWS_LEFT";
inline constexpr std::string_view ROW_TARGET = "MSG_HUODONG_ROW_TARGET";
inline constexpr std::string_view ROW_PROGRESS = "MSG_HUODONG_ROW_PROGRESS";
inline constexpr std::string_view ROW_CLAIM = "MSG_HUODONG_ROW_CLAIM";
inline constexpr std::string_view ROW_NOT_REACHED = "MSG_HUODONG_ROW_NOT_REACHED";
inline constexpr std::string_view ARENA_LEVEL = "MSG_HUODONG_ARENA_LEVEL";
inline constexpr std::string_view ELITE_LOCKED = "MSG_HUODONG_ELITE_LOCKED";      // {0} chapter, {1} stage name
inline constexpr std::string_view TODAY_PROGRESS = "MSG_HUODONG_TODAY_PROGRESS";  // {0} recharged today
inline constexpr std::string_view TODAY_GO_CHARGE = "MSG_HUODONG_TODAY_GO_CHARGE";
inline constexpr std::string_view TODAY_REACHED = "MSG_HUODONG_TODAY_REACHED";
inline constexpr std::string_view TODAY_CLAIMED = "MSG_HUODONG_TODAY_CLAIMED";
inline constexpr std::string_view TODAY_CLAIMED_TIP = "MSG_HUODONG_TODAY_CLAIMED_TIP";
inline constexpr std::string_view PLAN_DAYS = "MSG_HUODONG_PLAN_DAYS";    // {0} days since the purchase
inline constexpr std::string_view PLAN_OFFER = "MSG_HUODONG_PLAN_OFFER";  // {0} charged so far
inline constexpr std::string_view PLAN_BUY = "MSG_HUODONG_PLAN_BUY";
inline constexpr std::string_view PLAN_RECHARGE = "MSG_HUODONG_PLAN_RECHARGE";
inline constexpr std::string_view PLAN_CLAIMED = "MSG_HUODONG_PLAN_CLAIMED";
inline constexpr std::string_view PLAN_NOT_BOUGHT = "MSG_HUODONG_PLAN_NOT_BOUGHT";
inline constexpr std::string_view PLAN_DAY_AHEAD = "MSG_HUODONG_PLAN_DAY_AHEAD";               // {0} the day
inline constexpr std::string_view PLAN_DAY = "MSG_HUODONG_PLAN_DAY";                           // {0} the day
inline constexpr std::string_view DISCOUNT_DAY_PREFIX = "MSG_HUODONGSYSTEM_MEIRIZHEKOU_DAY_";  // + the day
inline constexpr std::string_view DISCOUNT_DAY_LOCKED = "MSG_HUODONG_DISCOUNT_DAY_LOCKED";     // {0} the day
inline constexpr std::string_view DISCOUNT_LEFT = "MSG_HUODONG_DISCOUNT_LEFT";                 // {0} left
inline constexpr std::string_view DISCOUNT_VIP_TIP = "MSG_HUODONG_DISCOUNT_VIP_TIP";
inline constexpr std::string_view WEEK_PACK_VIP_TIP = "MSG_HUODONG_WEEK_PACK_VIP_TIP";
inline constexpr std::string_view WEEK_PACK_DIAMONDS_TIP = "MSG_HUODONG_WEEK_PACK_DIAMONDS_TIP";
inline constexpr std::string_view WEEK_WELFARE_TITLE = "MSG_HUODONG_WEEK_WELFARE_TITLE";
inline constexpr std::string_view LUXURY_BOUGHT_TIP = "MSG_HUODONG_LUXURY_BOUGHT_TIP";
inline constexpr std::string_view DAILY_CHARGE_DAYS = "MSG_HUODONG_DAILY_CHARGE_DAYS";  // {0} days recharged
inline constexpr std::string_view PACK_OLD_PRICE = "MSG_HUODONG_PACK_OLD_PRICE";
inline constexpr std::string_view PACK_PRICE = "MSG_HUODONG_PACK_PRICE";
// The server-opening gifts in the plan's row: the gift's text ({0} its "finish"), its buy, claim and claimed captions.
inline constexpr std::string_view OPENING_GIFT_TEXT = "_aX_4";
inline constexpr std::string_view OPENING_GIFT_BUY = "_TTjA";
inline constexpr std::string_view OPENING_GIFT_CLAIM = "_2vZl";
inline constexpr std::string_view OPENING_GIFT_CLAIMED = "_h9Ne";
}  // namespace msg

// Refusals of the stack's activity commands, each with its numbered command-error message.
inline constexpr int32_t kRefusalFirst = -579, kRefusalLast = -550;

}  // namespace game::activities
