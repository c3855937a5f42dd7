// The activities panel and the pieces it builds: registered by template name.
#pragma once

#include <cstdint>
#include <string>

namespace game::activities {

void RegisterActivityPanels();

// "month/day hour-month/day hour" of a period, in the display zone (UTC+8).
std::string FormatActivityPeriod(int64_t start, int64_t end);
// The tab's new-mark key of a kind for the player's preference prefix; empty for a kind without one.
std::string ActivityNewMarkKey(int32_t kind, const std::string& prefix);

}  // namespace game::activities
