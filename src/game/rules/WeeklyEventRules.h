// The weekly calendar's activities as the client and the stack share them: each one's weekday, feature bit, the
// server record's start field (its start this week, read as time left) and next-start field (the schedule's order),
// and how long it runs from its start.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rules::weekly {

struct Activity {
  int32_t type;        // 1 world boss .. 7 country war; the alliance war's second round (6) shares type 3's fields
  int32_t weekday;     // Sunday 0
  int32_t featureBit;  // of the server record's switch bits; -1: none
  std::string_view startField, nextField;
  int64_t runningSeconds;    // running while the time left is from -runningSeconds to 0
  int64_t startSecondOfDay;  // the stack's start in the game zone, for the fields it keeps itself
};

inline constexpr Activity kActivities[] = {
    {1, 1, 8, "WorldBossStartTime", "WorldBossNextTime", 2399, 20 * 3600},
    {2, 2, 4, "QuanMingJiXionStartTime", "QuanMingJiXionNextTime", 3599, 21 * 3600},
    {3, 3, -1, "AllyWarStartTime", "AllyWarNextTime", 3599, 20 * 3600},
    {4, 4, 14, "JingBiaoStartTime", "JingBiaoNextTime", 3599, 12 * 3600},
    {5, 5, 6, "WanZheDaHuiStartTime", "WanZheDaHuiNextTime", 82799, 0},
    {7, 0, 9, "CountryWarStartTime", "CountryWarNextTime", 3599, 21 * 3600},
};
// The alliance war's second round of the week.
inline constexpr int32_t kAllyWarTwoWeekday = 6;
inline constexpr int64_t kZoneSeconds = 28800;
// The server record's numbered entry ("values") that is 1 while the country war is open on the server.
inline constexpr int32_t kCountryWarListedEntry = 24;

constexpr const Activity* Find(int32_t type) {
  if (type == 6) type = 3;
  for (const Activity& a : kActivities)
    if (a.type == type) return &a;
  return nullptr;
}

}  // namespace game::rules::weekly
