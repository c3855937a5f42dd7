// Small text helpers shared by the layers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The pieces between separators, empty ones kept: "a||b" -> {"a", "", "b"}, "" -> {""}. Views into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

// Outside input as it may go into a log line: a backslash, control characters and bytes that are not UTF-8
// become escapes ("\\", "\n", "\x01"), so a text can never end its line or fake another. Other characters stay.
std::string EscapeForLog(std::string_view text);

// A hash for string-keyed unordered containers that finds by a view or a literal without making a key string:
// `std::unordered_map<std::string, V, core::StringHash, std::equal_to<>>`.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// `value` appended to `out` with two digits at least, as printf's "%02d": 5 -> "05", 123 -> "123".
void AppendTwoDigits(std::string& out, int64_t value);
// A duration appended to `out` as hours, minutes and seconds, each of two digits at least: 75 -> "00:01:15",
// 360000 -> "100:00:00". Nothing is allocated once `out` has the room.
void AppendHms(std::string& out, int64_t seconds);
// The same below a day; from a day on, the whole days, `dayUnit`, and the rest of the day as above:
// 90061 -> "1" + dayUnit + "01:01:01".
void AppendDayTime(std::string& out, int64_t seconds, std::string_view dayUnit);

// The one lasting copy of a name (a member, a routine), made on its first use: callers that keep names for later,
// like delayed calls, hold the view instead of a string of their own. Safe from any thread.
std::string_view InternName(std::string_view name);

}  // namespace core
