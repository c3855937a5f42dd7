// The featured general's schedule.
#include "game/minigames/HallRules.h"

#include <cstdio>

namespace game::minigames {

namespace {

// Turns UTC+8 date texts into Unix seconds and picks a general from schedule rows. The calendar
// pass uses the parser, and a row with an unreadable date drops out of that pass only. Nothing is
// stored, so row order and the two times passed in decide the answer.
constexpr int64_t kDisplayZone = 8 * 3600, kDay = 86400;

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // January and February are months 10 and 11 of a year starting in March, so 1970-01-01 gives 306
  // here and 0 in the end.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<int64_t> ParseDisplayDate(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const int read = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail);
  // Three fields mean midnight; a character after the seconds makes seven and is refused.
  if (read != 6 && read != 3) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
    return std::nullopt;
  return DaysFromCivil(y, mo, d) * kDay + h * 3600 + mi * 60 + s - kDisplayZone;
}

int32_t FeaturedGeneral(const std::vector<ScheduleRow>& rows, int64_t now, int64_t opened) {
  for (const ScheduleRow& row : rows) {
    if (row.startDate.empty()) continue;
    const auto start = ParseDisplayDate(row.startDate);
    if (!start) continue;
    const int64_t since = now - *start;
    if (since >= 0 && since < int64_t{row.showMainIconTime} * 60) {
      if (row.modelId != 0) return row.modelId;
      break;
    }
  }
  const int64_t age = now - opened;
  for (const ScheduleRow& row : rows) {
    // Dated rows are searched here too. Day 2 shown for 60 minutes covers ages 86400 to 89999.
    const int64_t from = int64_t{row.openWeekDay - 1} * kDay;
    if (from <= age && age < from + int64_t{row.showMainIconTime} * 60) return row.modelId;
  }
  return 0;
}

}  // namespace game::minigames
