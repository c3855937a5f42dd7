// The stack's world clock: a manual wall clock that the stack's operator moves with "clock" lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/Result.h"

namespace devstack {

// Applies one operator line to `clock`: "clock +S" moves it S seconds on (S may be negative), "clock =UNIX" sets it
// to that Unix second; both answer "clock UNIX" with the time now. Empty for a line that is no clock line; a clock
// line that does not read fails with what it expects.
std::optional<core::Result<std::string>> ApplyClockLine(std::string_view line, core::ManualWallClock& clock);

// Reads a whole decimal Unix second (a leading '-' allowed); empty for anything else.
std::optional<int64_t> ParseUnixSeconds(std::string_view text);

}  // namespace devstack
