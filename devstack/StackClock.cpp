// Operator lines for the stack's manual clock.
#include "devstack/StackClock.h"

#include <charconv>

namespace devstack {

namespace {

// A carriage return is dropped only at the end, where a line read from CRLF input carries it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Unix seconds the clock can hold (years 1 to 9999).
constexpr int64_t kFirstSecond = -62'135'596'800;
constexpr int64_t kLastSecond = 253'402'300'799;

}  // namespace

std::optional<int64_t> ParseUnixSeconds(std::string_view text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no leading space or '+', stops at the first character that is no digit and
  // reports overflow as an error, so comparing `end` with the end of the text is what refuses
  // "12x".
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < kFirstSecond || value > kLastSecond) return std::nullopt;
  return value;
}

std::optional<core::Result<std::string>> ApplyClockLine(std::string_view line, core::ManualWallClock& clock) {
  line = Trim(line);
  constexpr std::string_view kWord = "clock";
  // The word must stand alone: "clockwork" and "clock+5" are no clock lines, while a bare "clock"
  // is one and fails below with the usage.
  if (line.substr(0, kWord.size()) != kWord || (line.size() > kWord.size() && line[kWord.size()] != ' '))
    return std::nullopt;
  std::string_view argument = Trim(line.substr(kWord.size()));
  const std::string usage = "a clock line is \"clock +S\" or \"clock =UNIX\"";
  if (argument.size() < 2 || (argument[0] != '+' && argument[0] != '='))
    return core::Result<std::string>(core::Fail(usage));
  // The sign character is cut off before parsing, so "clock +-30" reads -30 and moves the clock
  // back half a minute.
  std::string_view digits = argument.substr(1);
  auto seconds = ParseUnixSeconds(digits);
  if (!seconds) return core::Result<std::string>(core::Fail(usage));
  // Both forms come down to one target second, so the range check below also covers a move that
  // starts near either end.
  const int64_t target = argument[0] == '=' ? *seconds : clock.NowUnixSeconds() + *seconds;
  if (target < kFirstSecond || target > kLastSecond)
    return core::Result<std::string>(core::Fail("the clock cannot go there"));
  if (argument[0] == '=') {
    clock.SetUtcTicks(core::Ticks::FromUnixSeconds(target));
  } else {
    clock.Advance(*seconds * core::Ticks::kPerSecond);
  }
  return core::Result<std::string>("clock " + std::to_string(clock.NowUnixSeconds()));
}

}  // namespace devstack
