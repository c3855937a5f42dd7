// The recruit hall's schedule of featured generals (ST_PmilkModel): dated rows first, then by the server's age.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::minigames {

struct ScheduleRow {
  std::string startDate;         // "YYYY-MM-DD HH:MM:SS" in UTC+8, or empty
  int32_t openWeekDay = 0;       // day of the server's life, 1 being its opening day
  int32_t showMainIconTime = 0;  // minutes the row is featured
  int32_t modelId = 0;
};

// Unix seconds of a UTC+8 date-time text; nullopt when it is not one.
std::optional<int64_t> ParseDisplayDate(const std::string& text);
// The featured general at `now` (Unix seconds) on a server opened at `opened`: the first dated row in its window
// decides (its general, or the search by date ends when it names 0); else the first row whose opening-day window
// holds the server's age; else 0.
int32_t FeaturedGeneral(const std::vector<ScheduleRow>& rows, int64_t now, int64_t opened);

}  // namespace game::minigames
