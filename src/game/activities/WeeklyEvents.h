// The weekly calendar's rules: which timed activity is current by the weekday, the time left to each start and the
// server's day; the order of its rows from the next start times; what its go button does.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace game::activities::weekly {

// Activity types; the number is also the weekday (Monday 1 .. Sunday 7) the activity belongs to.
inline constexpr int32_t kWorldBoss = 1, kHunt = 2, kAllyWar = 3, kBidding = 4, kTourney = 5, kAllyWarTwo = 6,
                         kCountryWar = 7, kTypes = 7;
// An activity starts soon within 21 hours of its start.
inline constexpr int64_t kSoonSeconds = 75599;

// What the calendar reads of the server's clock and record.
struct Standing {
  int32_t weekday = 0;    // of the server's clock in the game zone, Sunday 0
  int32_t serverDay = 0;  // days since the server opened, plus 1
  uint32_t featureBits = 0;
  bool countryWarListed = false;               // the server record's entry that opens the country war
  std::array<std::optional<int64_t>, 8> left;  // by type: seconds to its start field (negative once started)
};

// The mark after one pass: the current activity, whether it runs, and label 3's status (nullopt: left as it was,
// empty: cleared, else the message key to show).
struct Mark {
  int32_t current = kWorldBoss;
  bool running = false;
  std::optional<std::string_view> status;
  bool tomorrow = false;  // the first server day: the tag says "tomorrow" and the bidding is current
};
// One pass over the activities in their examination order, the last match winning.
Mark MarkCurrent(const Standing& s, int32_t selected, int32_t current, bool running);

// The feature bit of a type's activity; -1 for the alliance war, which has none.
int32_t FeatureBit(int32_t type);
// Whether `left` is within the type's running window (from the start to its last second).
bool RunningWindow(int32_t type, int64_t left);

// The schedule: next start time (or list position) -> type. The next start times by type (1 to 7; the alliance war's
// under 3); empty times are not listed.
std::map<int64_t, int32_t> BuildSchedule(int32_t serverDay, uint32_t featureBits,
                                         const std::array<std::optional<int64_t>, 8>& nextStarts);

// What the go button does for the selected type.
enum class Go { Nothing, Tip, WorldBoss, Hunt, AllyList, Bidding, Tourney, MyAlly, CountryWarMenu };
struct GoAction {
  Go go = Go::Nothing;
  std::string_view tip;  // the tip's message key
};
struct Player {
  bool hasAccount = false;
  int32_t level = 0;
  bool inAlliance = false;
};
GoAction GoFor(int32_t selected, bool currentRunning, const Standing& s, const Player& p);

// Days since the opening plus 1, from whole seconds; the weekday (Sunday 0) of a Unix second in the game zone.
int32_t ServerDay(int64_t openTime, int64_t now);
int32_t GameWeekday(int64_t unixSeconds);

}  // namespace game::activities::weekly
