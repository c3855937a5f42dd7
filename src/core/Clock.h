// Wall clocks (real and manual) in 100-ns ticks since 0001-01-01 UTC, and calendar helpers for ticks.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace core {

namespace Ticks {
inline constexpr int64_t kPerMillisecond = 10'000;
inline constexpr int64_t kPerSecond = 10'000'000;
inline constexpr int64_t kPerMinute = 60 * kPerSecond;
inline constexpr int64_t kPerHour = 60 * kPerMinute;
inline constexpr int64_t kPerDay = 24 * kPerHour;
// 1970-01-01T00:00:00 UTC.
inline constexpr int64_t kUnixEpoch = 621'355'968'000'000'000;
// One tick before 10000-01-01.
inline constexpr int64_t kMax = 3'155'378'975'999'999'999;

constexpr int64_t FromSeconds(double seconds) {
  return static_cast<int64_t>(seconds * kPerSecond);
}
constexpr double ToSeconds(int64_t ticks) {
  return static_cast<double>(ticks) / kPerSecond;
}
constexpr int64_t FromUnixMilliseconds(int64_t ms) {
  return kUnixEpoch + ms * kPerMillisecond;
}
constexpr int64_t ToUnixMilliseconds(int64_t ticks) {
  return (ticks - kUnixEpoch) / kPerMillisecond;
}
constexpr int64_t FromUnixSeconds(int64_t seconds) {
  return kUnixEpoch + seconds * kPerSecond;
}
constexpr int64_t ToUnixSeconds(int64_t ticks) {
  return (ticks - kUnixEpoch) / kPerSecond;
}
}  // namespace Ticks

// A calendar date and time of day (proleptic Gregorian), no zone attached.
struct CivilTime {
  int year = 1;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int day_of_week = 1;  // 0 = Sunday; filled by ToCivil
  int64_t sub_millisecond_ticks = 0;

  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// Ticks outside [0, Ticks::kMax] are clamped.
CivilTime ToCivil(int64_t ticks);
// Fails (returns -1) for fields out of range.
int64_t FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// "HH:mm:ss", 24-hour: the long time-of-day pattern the client writes.
std::string FormatLongTime(int64_t ticks);
// "yyyy-MM-dd HH:mm:ss".
std::string FormatDateTime(int64_t ticks);
// Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm" or "yyyy-MM-dd HH:mm:ss" ('/' also separates the date; surrounding
// blanks are ignored). Empty for any other text or a field out of range.
std::optional<int64_t> ParseDateTime(std::string_view text);

// The wall clock. Real time by default; tests install a ManualWallClock or override the zone.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual int64_t NowUtcTicks() const = 0;
  // Offset of local time from UTC at the given UTC instant.
  virtual int64_t LocalOffsetTicks(int64_t utc_ticks) const = 0;

  int64_t NowLocalTicks() const {
    int64_t utc = NowUtcTicks();
    return utc + LocalOffsetTicks(utc);
  }
  int64_t ToLocal(int64_t utc_ticks) const { return utc_ticks + LocalOffsetTicks(utc_ticks); }
  int64_t NowUnixSeconds() const { return Ticks::ToUnixSeconds(NowUtcTicks()); }

  static WallClock& Default();

  class ScopedDefault {
   public:
    explicit ScopedDefault(WallClock& replacement);
    ~ScopedDefault();
    ScopedDefault(const ScopedDefault&) = delete;
    ScopedDefault& operator=(const ScopedDefault&) = delete;

   private:
    WallClock* previous_;
  };
};

// The system clock; the local offset comes from the system zone unless overridden.
class SystemWallClock final : public WallClock {
 public:
  int64_t NowUtcTicks() const override;
  int64_t LocalOffsetTicks(int64_t utc_ticks) const override;
  void OverrideLocalOffset(int64_t offset_ticks);
  void ClearLocalOffsetOverride();

 private:
  std::atomic<bool> overridden_{false};
  std::atomic<int64_t> offset_{0};
};

// A clock that moves only when told to. Thread-safe.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(int64_t utc_ticks = Ticks::kUnixEpoch, int64_t local_offset_ticks = 0)
      : now_(utc_ticks), offset_(local_offset_ticks) {}
  int64_t NowUtcTicks() const override { return now_.load(); }
  int64_t LocalOffsetTicks(int64_t) const override { return offset_.load(); }
  void SetUtcTicks(int64_t ticks) { now_.store(ticks); }
  void Advance(int64_t ticks) { now_.fetch_add(ticks); }
  void AdvanceSeconds(double seconds) { Advance(Ticks::FromSeconds(seconds)); }
  void SetLocalOffset(int64_t offset_ticks) { offset_.store(offset_ticks); }

 private:
  std::atomic<int64_t> now_;
  std::atomic<int64_t> offset_;
};

}  // namespace core
