// Small display and date services of ProcessNetwork called by name: the VIP badge, numbers with ten-thousand and
// hundred-million units, display-zone date-times as Unix seconds, and the once-a-day marks of the event panels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace game::protocol {

class ProcessNetwork;
class RedDotContext;

namespace display {
inline constexpr std::string_view unitTenThousand = "unitTenThousand";
inline constexpr std::string_view unitHundredMillion = "unitHundredMillion";
inline constexpr std::string_view kVipBadgePrefix = "vip";
inline constexpr int32_t kFirstVipBadge = 20;
inline constexpr std::string_view ActivityButtonBar = "ActivityBarPanel";
inline constexpr std::string_view MSG_TIME_DAY = "MSG_TIME_DAY";
inline constexpr std::string_view MSG_TIME_HOUR = "MSG_TIME_HOUR";
inline constexpr std::string_view MSG_TIME_MINUTE = "MSG_TIME_MINUTE";
inline constexpr std::string_view MSG_TIME_SECOND = "MSG_TIME_SECOND";
inline constexpr std::string_view MSG_TIME_AGO = "MSG_TIME_AGO";
}  // namespace display

// How long ago, from a distance in seconds either way: "(" days and hours, hours and minutes, minutes and seconds,
// or seconds alone, then the "ago" text, ")"; the units are localised.
std::string TimeAgoText(int64_t seconds);

// Null sprite: nothing; below 20: hidden; else "vip" + v, pixel-perfect when asked, shown.
void SetVipBadge(engine::ui::UISprite* sprite, int32_t vip, bool pixelPerfect);
// v itself up to 99999; v / 10000 and the ten-thousand word up to 99999999; v / 100000000 and the
// hundred-million word above.
std::string ShortNumberText(int64_t value, const std::function<std::string(std::string_view)>& msg);
// Seconds from 1970-01-01 08:00 to a display-zone (UTC+8) date-time given as ticks: its Unix time.
int64_t ToUnixSeconds(int64_t displayTicks);

// SetVipBadge, SetShortNumberLabel, ToUnixSeconds.
void RegisterDisplayHelpers(ProcessNetwork& processNetwork);
// MarkPanelSeenToday (also as MarkPanelViewedToday), on the red dots' clock and preference store.
void RegisterSeenTodayMarks(const std::shared_ptr<RedDotContext>& context);

}  // namespace game::protocol
