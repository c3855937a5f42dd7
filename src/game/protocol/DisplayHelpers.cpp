// The VIP badge, short number labels, Unix seconds of display-zone times and the once-a-day marks.
#include "game/protocol/DisplayHelpers.h"

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Clock.h"
#include "engine/GameObject.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/RedDotsCommon.h"
#include "game/protocol/ReplyFields.h"

namespace game::protocol {

using core::Value;

// Small display rules for badges, short numbers, times and daily marks, some of them also
// registered as operations callable by name. SetVipBadge hides the sprite's object below
// kFirstVipBadge; otherwise it sets the sprite name from the prefix and the level before showing
// the object. Unit texts come from the game's messages. Only the daily marks keep state, through
// the clock and preferences of the shared red-dot context.
void SetVipBadge(engine::ui::UISprite* sprite, int32_t vip, bool pixelPerfect) {
  if (!sprite) return;
  engine::GameObject* object = sprite->gameObject();
  if (vip < display::kFirstVipBadge) {
    if (object) object->SetActive(false);
    return;
  }
  sprite->SetSpriteName(std::string(display::kVipBadgePrefix) + std::to_string(vip));
  if (pixelPerfect) sprite->MakePixelPerfect();
  if (object) object->SetActive(true);
}

// Division cuts off and never rounds up: 99999 stays in digits, 123456 becomes 12 with the
// ten-thousand unit, and 100000000 becomes 1 with the hundred-million unit. Negative values pass
// the first test and are written out in full.
std::string ShortNumberText(int64_t value, const std::function<std::string(std::string_view)>& msg) {
  if (value <= 99999) return std::to_string(value);
  if (value <= 99999999) return std::to_string(value / 10000) + msg(display::unitTenThousand);
  return std::to_string(value / 100000000) + msg(display::unitHundredMillion);
}

// The ticks carry display-zone time, so the zone's offset is taken off after the change to
// seconds. With an offset of 3600, for example, 01:00 on the epoch day gives 3600 - 3600 = 0.
int64_t ToUnixSeconds(int64_t displayTicks) {
  return (displayTicks - core::Ticks::kUnixEpoch) / core::Ticks::kPerSecond - app::Global::kDisplayZoneSeconds;
}

void RegisterDisplayHelpers(ProcessNetwork& pn) {
  pn.RegisterOperation("SetVipBadge", [](engine::ui::UISprite* sprite, int32_t vip, bool pixelPerfect) {
      SetVipBadge(sprite, vip, pixelPerfect);
    }).defaults = {Value(false)};
  // One rule under both names its callers use.
  for (const char* name : {"SetShortNumberLabel", "SetBigNumberLabel"})
    pn.RegisterOperation(name, [](engine::ui::UILabel* label, int64_t value) {
      if (label)
        label->SetText(ShortNumberText(value, [](std::string_view key) { return app::QoMain::gGlobal().GetMsg(key); }));
    });
  pn.RegisterOperation("ToUnixSeconds", [](int64_t displayTicks) { return ToUnixSeconds(displayTicks); });
}

namespace {

struct Mark {
  std::string_view suffix;
  std::string_view refresh;  // the red-dot computation a new mark runs; empty: none
  // A stored bool set to false when a new mark is made; empty: none.
  std::string_view clearedFlag;
};
// By kind: 0 the first-charge panel, 1 the server-opening event, 2 the activity panel.
constexpr Mark kMarks[] = {
    {reddot::prefOnceShouChong, "RefreshFirstChargeRedDot", {}},
    {reddot::prefOnceKaiFuHuoDong, {}, {}},
    {reddot::prefOnceHuoDong, "RefreshActivityRedDots", reddot::activityOnceDot},
};

}  // namespace

void RegisterSeenTodayMarks(const std::shared_ptr<RedDotContext>& context) {
  auto mark = [context](int32_t kind) {
    // `kind` indexes kMarks, so it is checked first. An unknown kind marks nothing but still
    // refreshes the button bar at the end.
    if (kind >= 0 && kind < static_cast<int32_t>(std::size(kMarks))) {
      const Mark& m = kMarks[kind];
      auto account = context->Account();
      const std::string key = context->PreferencePrefix(account.get()) + std::string(m.suffix);
      const int32_t today = context->clock().today();
      // The preference holds the day last marked, so a repeat on the same day skips the write, the
      // flag and the refresh.
      if (context->clock().preferenceInt(key) != today) {
        context->clock().setPreferenceInt(key, today);
        if (!m.clearedFlag.empty()) context->SetBool(m.clearedFlag, false);
        // Runs last, so the red-dot computation starts with the new mark and the cleared flag in
        // place.
        if (!m.refresh.empty()) context->pn().Call(m.refresh);
      }
    }
    context->Poke(display::ActivityButtonBar, "Refresh");
  };
  for (const char* name : {"MarkPanelSeenToday", "MarkPanelViewedToday"}) context->pn().RegisterOperation(name, mark);
}

std::string TimeAgoText(int64_t seconds) {
  // The sign is dropped, so a time ahead of now also reads as past: -90 gives 1 minute 30 seconds.
  const int64_t s = seconds < 0 ? -seconds : seconds;
  const int64_t days = s / 86400, hours = (s % 86400) / 3600, minutes = (s % 3600) / 60, rest = s % 60;
  auto& g = app::QoMain::gGlobal();
  auto part = [&](int64_t n, std::string_view unit) { return std::to_string(n) + g.GetMsg(unit); };
  std::string text;
  // Shows the largest unit and the next one and cuts off the rest: 90061 seconds give 1 day 1
  // hour. The second unit appears even at zero, so 7200 gives 2 hours 0 minutes; below a minute
  // only seconds are shown.
  if (s >= 86400)
    text = part(days, display::MSG_TIME_DAY) + part(hours, display::MSG_TIME_HOUR);
  else if (hours >= 1)
    text = part(hours, display::MSG_TIME_HOUR) + part(minutes, display::MSG_TIME_MINUTE);
  else if (minutes >= 1)
    text = part(minutes, display::MSG_TIME_MINUTE) + part(rest, display::MSG_TIME_SECOND);
  else
    text = part(rest, display::MSG_TIME_SECOND);
  return "(" + text + g.GetMsg(display::MSG_TIME_AGO) + ")";
}

}  // namespace game::protocol
