// The activities panel and the pieces it builds: registered by template name.
#pragma once

#include <cstdint>
#include <string>

#include "core/Value.h"

namespace net {
class DynNetObject;
}

namespace game::activities {

void RegisterActivityPanels();
// Today's recharge and the investment plan pages (ActivityPages.cpp).
void RegisterActivityPages();
// The daily discount's page, day buttons and packs (ActivityDiscount.cpp); the VIP weekly packs, the weekly
// welfare and the luxury pack (ActivityWeekPages.cpp); the daily recharge gift's page and rows, the reward preview,
// the voting panel's pack row and the stage-clear pop-up (ActivityRewardRows.cpp).
void RegisterDiscountPages();
void RegisterWeekPages();
void RegisterRewardRows();

// The daily discount's day: the started days between its cycle start and now (0 before a start is known).
int32_t DailyDiscountDay(int64_t start, int64_t now);
// The current welfare id of the weekly welfare table for a server opened at `openTime`.
int32_t WeekWelfareIdAt(int64_t openTime, int64_t now);
// Where the reward preview opens for a pointer at x (design units from the screen centre).
float PreviewX(float pointerX);
// The daily login's list and day rows (DayLoginPanels.cpp).
void RegisterDayLoginPanels();
// Where a login day stands: the days claimed so far, the day's entry (1 once, 2 with the VIP claim), today's
// claim made, the player's VIP level.
struct DayLoginStanding {
  int32_t claimedDays = 0;
  int32_t entry = 0;
  bool todayClaimed = false;
  int32_t vip = 0;
};
enum class DayLoginLook { SecondClaim, Claimed, ClaimToday, Unchanged };
enum class DayLoginPress { Nothing, Claim, ClaimedTip, VipBox };
DayLoginLook DayLoginLookOf(int32_t day, const DayLoginStanding& standing, int32_t vipNeeded);
DayLoginPress DayLoginPressOf(int32_t day, const DayLoginStanding& standing, int32_t vipNeeded);

// Days since the plan's purchase, the first second being day 1; 0 before it is bought (purchase below 1).
int32_t DaysSincePurchase(int64_t purchase, int64_t now);

// "month/day hour-month/day hour" of a period, in the display zone (UTC+8); a side not above 0 (an open end, a
// start not known) is left empty, a side past the calendar's last second shows that second.
std::string FormatActivityPeriod(int64_t start, int64_t end);
// The highest chapter at or below `chapter` (the given one whatever its id) whose "Chapter_Lv" `level` meets,
// walking down one id at a time; 1000 once the walk passes below 1001 without one.
int32_t FindOpenChapter(int32_t chapter, int32_t level);
// The tab's new-mark key of a kind for the player's preference prefix; empty for a kind without one.
std::string ActivityNewMarkKey(int32_t kind, const std::string& prefix);

// The weekly calendar PanelWeeklyEvents ("_nb8x"), its day row OneWeekHuoDongDay ("_uwop") and the bidding notice
// OneTimedNotice ("_j8_e") (WeeklyEventsPanels.cpp).
void RegisterWeeklyEventPanels();
// The target race's panel, detailed ranking, rows, general cells and place views (TargetRacePanels.cpp).
void RegisterTargetRacePanels();
// What a race ranking holds for the player `playerId`: a ranking is present with two records or more, or with the
// player's own ranked record alone; the first three places, the own record, the highest rank.
struct RaceRankingSummary {
  bool present = false;
  net::DynNetObject* places[3] = {nullptr, nullptr, nullptr};
  net::DynNetObject* own = nullptr;
  int32_t highestRank = 0;
};
RaceRankingSummary SummarizeRaceRanking(const core::Value& list, int32_t playerId);
// The detailed ranking's band of a kind (0 all, 1 ranks 4-20, 2 ranks 21-50) and whether the highest rank seen
// reaches it.
struct RaceBand {
  int32_t lowest = 0, highest = 0;
};
RaceBand RaceBandOf(int32_t kind);
bool RaceBandOpens(int32_t kind, int32_t highestRank);

// The race's own block PanelDaBiaoRankReward, its first-place view PanelTargetReward, the race calendar
// PanelServerOpenDayList ("_jrcg") and its rows OneDaBiaoRewardRow ("_hmlf") (TargetRaceRewards.cpp).
void RegisterTargetRaceRewardPanels();
// The first player's packed appearance code: above 10000000 it packs the general, its skin and its part; a smaller
// code is the general itself.
struct RaceAppearance {
  int32_t general = 0, skin = 0, part = 0;
  friend bool operator==(const RaceAppearance&, const RaceAppearance&) = default;
};
RaceAppearance DecodeRaceAppearance(int32_t code);

}  // namespace game::activities
