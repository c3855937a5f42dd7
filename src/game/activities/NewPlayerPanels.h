// The new player's events: the seven-day event with its day tabs and task rows, the retention event with its
// type tabs and entry rows, and the ranking reward lists; and the rules their rows draw by.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace game::activities {

// The three below.
void RegisterNewPlayerPanels();
// PanelSevenDayEvent (template also "_ophx"), OneSevenDayTab ("_v9ye") and OneServerOpenTask ("_v7av")
// (SevenDayPanels.cpp).
void RegisterSevenDayPanels();
// PanelRetentionEvent ("_onbi"), OneRetentionTypeTab ("_lga7") and PanelRetentionEventPage ("_0geb")
// (RetentionPanels.cpp).
void RegisterRetentionPanels();
// PanelHuoDongRankReward ("_7zpu"), PanelHuoDongPersonalRankReward, OneRankRewardLine ("_h5gw") and
// OneRankRewardRow (RankRewardPanels.cpp).
void RegisterRankRewardPanels();

// A seven-day day tab is open up to the day after the account's day number, so the next day can be previewed.
constexpr bool SevenDayTabOpen(int32_t day, int32_t dayNumber) {
  return day <= dayNumber + 1;
}
// Where a seven-day task row stands: before its day, claimed, short of its target, or to be claimed.
enum class SevenDayTaskState { Locked, Claimed, NotReached, Reached };
SevenDayTaskState SevenDayTaskStateOf(int32_t rowDay, int32_t dayNumber, bool claimed, int64_t progress,
                                      int32_t target);
// The grid name number of a task row: locked and unreached rows first, then those to claim, the claimed last.
int32_t SevenDayTaskNameNumber(int32_t id, int32_t kind, SevenDayTaskState state);
// Whether the row's task text shows its progress fraction.
bool SevenDayTaskShowsProgress(int32_t kind);

// Where the player stands in the retention event: its counter entries, the online seconds of the day so far, the
// server's hour (UTC+8), the level and the type-5 value.
struct RetentionStanding {
  std::map<int32_t, int32_t> counters;
  int64_t onlineSeconds = 0;
  int32_t hour = 0;
  int32_t level = 0;
  int32_t value = 0;
  int32_t Counter(int32_t entry, int32_t fallback = 0) const;
  bool Bit(int32_t entry, int32_t bit) const;
};
// A retention entry's state: target not met, a meal window not open yet, to claim, a meal window missed (still
// claimable late the same day), claimed.
enum class RetentionState { NotMet, NotYet, Claimable, Missed, Claimed };
RetentionState RetentionStateOf(int32_t type, int32_t value, int32_t position, const RetentionStanding& standing);
// The building order's key of an entry: its id, 10000 more once it is done (claimed, or its meal missed).
int32_t RetentionSortKey(int32_t type, int32_t id, int32_t value, const RetentionStanding& standing);
// What a press on an entry's claim button does: nothing, a tip (the message key), the claim request (the
// ProcessNetwork sender), or the confirm box of a late meal.
struct RetentionPress {
  enum class Kind { Nothing, Tip, Request, ConfirmLate } kind = Kind::Nothing;
  std::string_view text;
};
RetentionPress RetentionPressOf(int32_t type, int32_t value, int32_t position, const RetentionStanding& standing);

// The caption of a rank range: one rank, or the first and last.
std::string RankRangeCaption(int32_t rankStart, int32_t rankEnd);

}  // namespace game::activities
