// Localised texts with {0}, {1}, ... filled by our own function: downloaded formats never reach a format library.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game::protocol {

// {0}, {1}, ... of a localised text replaced by the arguments, each argument inserted as it is; a placeholder
// without its argument becomes empty, and any other brace stays as written.
std::string FormatMsg(std::string_view text, std::span<const std::string> args);
// The same into `out`, reusing its room: a text refilled with same-sized arguments allocates nothing.
void FormatMsgInto(std::string& out, std::string_view text, std::span<const std::string_view> args);

// How a countdown writes the seconds it has left.
enum class CountdownForm : uint8_t {
  kSeconds,  // the whole number: "75"
  kHms,      // hours, minutes and seconds: "00:01:15"
  kDayTime,  // as kHms below a day; from a day on the days, the day unit and the rest of the day: "1天01:01:01"
};
// A countdown's line: `text` with its {0} the `seconds` left in `form` (`dayUnit` after the days of kDayTime),
// into `out` as FormatMsgInto fills it, so that a line refilled every second allocates nothing.
void FormatCountdownInto(std::string& out, std::string_view text, int64_t seconds, CountdownForm form,
                         std::string_view dayUnit = {});

}  // namespace game::protocol
