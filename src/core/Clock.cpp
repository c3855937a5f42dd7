// Calendar arithmetic on ticks, and the system and default wall clocks.
#include "core/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace core {

namespace {

// Days from 0001-01-01 to the given proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the year's end, where it shifts no other month.
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is lowered by 399 first to get the floor:
  // -1 gives era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The fraction yields the days before each month counted from March: 0 for March, 31 for April,
  // 61 for May. For January 1 it is 306, which the 306 subtracted below turns into day 0 for
  // 0001-01-01.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 306;  // days since 0000-03-01 shifted to 0001-01-01
}

// Inverse of DaysFromCivil: it goes back to the March-based count, splits off the 400-year era of
// 146097 days, then finds year, month and day within it.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 306;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters only on the era's final
  // day: 146096 gives 145999 / 365 = 399, where 146000 would give year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// The system clock is allocated once and never deleted, so the slot's initial pointer stays valid
// even while other statics are destroyed at exit.
std::atomic<WallClock*>& DefaultSlot() {
  static SystemWallClock* system = new SystemWallClock();
  static std::atomic<WallClock*> slot{system};
  return slot;
}

}  // namespace

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Checked before the table is indexed; the 0 also makes every day of such a month out of range.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

CivilTime ToCivil(int64_t ticks) {
  // Clamping first keeps the quotient and remainder non-negative, so every field below stays in
  // its range.
  if (ticks < 0) ticks = 0;
  if (ticks > Ticks::kMax) ticks = Ticks::kMax;
  CivilTime t;
  int64_t days = ticks / Ticks::kPerDay;
  int64_t rest = ticks % Ticks::kPerDay;
  CivilFromDays(days + DaysFromCivil(1, 1, 1), t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / Ticks::kPerHour);
  t.minute = static_cast<int>(rest / Ticks::kPerMinute % 60);
  t.second = static_cast<int>(rest / Ticks::kPerSecond % 60);
  t.millisecond = static_cast<int>(rest / Ticks::kPerMillisecond % 1000);
  t.sub_millisecond_ticks = rest % Ticks::kPerMillisecond;
  t.day_of_week = static_cast<int>((days + 1) % 7);  // 0001-01-01 was a Monday
  return t;
}

int64_t FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // The month is tested before DaysInMonth is asked for the day limit; 2023-02-29 fails here
  // because that limit is 28.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
    return -1;
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - DaysFromCivil(1, 1, 1);
  // The constants are 64-bit, so the products don't overflow int. 1970-01-01 is day 719162, which
  // gives exactly Ticks::kUnixEpoch.
  return days * Ticks::kPerDay + hour * Ticks::kPerHour + minute * Ticks::kPerMinute + second * Ticks::kPerSecond +
         millisecond * Ticks::kPerMillisecond;
}

std::string FormatLongTime(int64_t ticks) {
  CivilTime t = ToCivil(ticks);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buffer;
}

std::string FormatDateTime(int64_t ticks) {
  CivilTime t = ToCivil(ticks);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buffer;
}

std::optional<int64_t> ParseDateTime(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  int fields[6] = {0, 0, 0, 0, 0, 0};
  int count = 0;
  size_t i = 0;
  while (count < 6) {
    size_t start = i;
    // At most four digits are taken, so the value can't overflow; a fifth digit is then read as
    // the separator and refused.
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 4) value = value * 10 + (text[i++] - '0');
    if (i == start) return std::nullopt;
    fields[count++] = value;
    if (i == text.size()) break;
    // `count` already includes the field just read: after 1 or 2 a date separator is due, after 3
    // the blank before the hour.
    const char separator = text[i];
    const bool fits = count < 3    ? (separator == '-' || separator == '/')
                      : count == 3 ? separator == ' '
                                   : separator == ':';
    if (!fits) return std::nullopt;
    ++i;
  }
  // Four fields would be a date with an hour but no minutes, which is refused.
  if (i != text.size() || (count != 3 && count != 5 && count != 6)) return std::nullopt;
  const int64_t ticks = FromCivil(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
  // Midnight of 0001-01-01 is 0 ticks and valid, so only a negative result means failure.
  if (ticks < 0) return std::nullopt;
  return ticks;
}

WallClock& WallClock::Default() {
  return *DefaultSlot().load(std::memory_order_acquire);
}

// The replacement is not owned and must outlive this object. Nested scopes must end in reverse
// order, since each one puts back the pointer it found.
WallClock::ScopedDefault::ScopedDefault(WallClock& replacement)
    : previous_(DefaultSlot().exchange(&replacement, std::memory_order_acq_rel)) {}

WallClock::ScopedDefault::~ScopedDefault() {
  DefaultSlot().store(previous_, std::memory_order_release);
}

int64_t SystemWallClock::NowUtcTicks() const {
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  int64_t hundred_ns =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since_epoch).count();
  return Ticks::kUnixEpoch + hundred_ns;
}

// The zone lookup is made for the given instant, so the offset follows daylight saving time at
// that moment; it is 0 when the conversion fails.
int64_t SystemWallClock::LocalOffsetTicks(int64_t utc_ticks) const {
  if (overridden_.load(std::memory_order_acquire)) return offset_.load(std::memory_order_relaxed);
  std::time_t seconds = static_cast<std::time_t>(Ticks::ToUnixSeconds(utc_ticks));
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  return static_cast<int64_t>(local.tm_gmtoff) * Ticks::kPerSecond;
}

void SystemWallClock::OverrideLocalOffset(int64_t offset_ticks) {
  // The offset is stored before the flag is released; a reader that sees the flag through its
  // acquire load therefore sees this offset too.
  offset_.store(offset_ticks, std::memory_order_relaxed);
  overridden_.store(true, std::memory_order_release);
}

void SystemWallClock::ClearLocalOffsetOverride() {
  overridden_.store(false, std::memory_order_release);
}

}  // namespace core
