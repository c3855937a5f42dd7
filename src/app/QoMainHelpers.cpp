// QoMain: text, time and number helpers for display, tweens, the popup debounce and liveness tests.

#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "core/Json.h"
#include "core/Text.h"
#include "core/Utf.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/crypto/Digest.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Tween.h"

namespace app {
namespace {

std::string Hms(int64_t second) {
  std::string out;
  core::AppendHms(out, second);
  return out;
}

std::string Digit(Global& global, int64_t digit) {
  return global.GetMsg(std::string(MsgKey::kCnNumPrefix) + std::to_string(digit));
}

// 1..9999 as thousands, hundreds, tens and units; zero digits add nothing.
std::string SpellBelowTenThousand(Global& global, int64_t value) {
  std::string out;
  const std::pair<int64_t, std::string_view> units[] = {
      {1000, MsgKey::kCnNum1000}, {100, MsgKey::kCnNum100}, {10, MsgKey::kCnNum10}};
  for (const auto& [weight, key] : units) {
    const int64_t digit = value / weight % 10;
    if (digit != 0) out += Digit(global, digit) + global.GetMsg(key);
  }
  if (value % 10 != 0) out += Digit(global, value % 10);
  return out;
}

}  // namespace

std::string QoMain::Md5Hex(std::string_view str) {
  return engine::crypto::Md5Hex(str);
}

std::string QoMain::FormatChineseNumber(int64_t num) {
  Global& global = gGlobal();
  std::string out;
  if (num < 0) {
    out = global.GetMsg(MsgKey::kCnNumMinus);
    num = -num;
  }
  // Groups of four digits: hundred millions, ten thousands, the rest.
  const int64_t hundredMillions = num / 100000000;
  const int64_t tenThousands = num / 10000 % 10000;
  const int64_t rest = num % 10000;
  if (hundredMillions > 0) {
    out += hundredMillions >= 10000 ? FormatChineseNumber(hundredMillions)
                                    : SpellBelowTenThousand(global, hundredMillions);
    out += global.GetMsg(MsgKey::kCnNum100000000);
  }
  if (tenThousands > 0) out += SpellBelowTenThousand(global, tenThousands) + global.GetMsg(MsgKey::kCnNum10000);
  out += SpellBelowTenThousand(global, rest);
  return out;
}

std::optional<std::string> QoMain::DecodeText(const std::optional<std::string>& buffer) {
  if (!buffer) return std::nullopt;
  if (buffer->size() > 3 && buffer->compare(0, 3, "\xEF\xBB\xBF") == 0) return buffer->substr(3);
  return *buffer;
}

std::string QoMain::FormatDaysOrHms(uint32_t second) {
  if (second < 86400) return Hms(second);
  const int64_t hours = second / 3600;
  const int64_t days = (hours + 23) / 24;
  return std::to_string(days) + gGlobal().GetMsg(MsgKey::kDay);
}

std::string QoMain::FormatDayTime(uint32_t second) {
  std::string out;
  core::AppendDayTime(out, second, gGlobal().GetMsgView(MsgKey::kDay));
  return out;
}

std::string QoMain::FormatHms(uint32_t second) {
  return Hms(second);
}

std::string QoMain::FormatMs(uint32_t second) {
  std::string out;
  core::AppendTwoDigits(out, second / 60);
  out += ':';
  core::AppendTwoDigits(out, second % 60);
  return out;
}

std::optional<std::string> QoMain::Serialize(const core::Value& obj) {
  if (obj.IsNull()) return std::nullopt;
  return core::ToJson(obj);
}

core::Value QoMain::Deserialize(const std::optional<std::string>& bytes) {
  if (!bytes) return core::Value();
  auto parsed = core::ParseJson(*bytes);
  return parsed ? *parsed : core::Value();
}

engine::Vector3 QoMain::MapPosition(const engine::GameObject* from, const engine::GameObject* to) {
  if (!from || !to) return {};
  engine::Vector3 world =
      from->parent() ? from->parent()->TransformPoint(from->localPosition()) : from->localPosition();
  return to->parent() ? to->parent()->InverseTransformPoint(world) : world;
}

void QoMain::PlayTweens(engine::GameObject* tweenTarget, int tweenGroup, bool includeChildren, bool includeHide,
                        bool reset) {
  if (!tweenTarget) return;
  if (!tweenTarget->activeSelf()) tweenTarget->SetActive(true);
  std::vector<engine::ui::UITweener*> tweens =
      includeChildren ? tweenTarget->GetComponentsInChildren<engine::ui::UITweener>(includeHide)
                      : tweenTarget->GetComponents<engine::ui::UITweener>();
  for (auto* tween : tweens) {
    if (tween->tweenGroup != tweenGroup) continue;
    if (reset) tween->ResetToBeginning();
    tween->PlayForward();
  }
}

void QoMain::PopScale(engine::GameObject* go, float scaleInTime, float scaleOutTime) {
  if (!go) return;
  auto* in = go->AddComponent<engine::ui::TweenScale>();
  auto* out = go->AddComponent<engine::ui::TweenScale>();
  if (!in || !out) return;
  in->from = {0.1f, 0.1f, 1};
  in->to = {1.1f, 1.1f, 1};
  in->duration = scaleInTime;
  in->method = engine::ui::UITweener::Method::EaseIn;
  in->ResetToBeginning();
  in->PlayForward();
  out->from = {1.1f, 1.1f, 1};
  out->to = {1, 1, 1};
  out->duration = scaleOutTime;
  out->delay = scaleInTime;
  out->method = engine::ui::UITweener::Method::EaseOut;
  out->PlayForward();
}

std::string QoMain::StripSymbols(std::string_view text) {
  return engine::render::StripColorTags(text);
}

bool QoMain::HasTwoOrMoreChars(std::string_view text) {
  return core::Utf16Length(text) >= 2;
}

int32_t QoMain::CountVisibleChars(std::string_view Text) {
  int32_t count = 0;
  bool hidden = false;
  for (char16_t unit : core::Utf8ToUtf16Lossy(Text)) {
    if (unit == u'\x0F') {
      hidden = true;
    } else if (unit == u'\x10') {
      hidden = false;
    } else if (unit > u'\x1A' && !hidden) {
      ++count;
    }
  }
  return count;
}

float QoMain::GetPointerX() {
  auto* events = engine::ui::EventSystem::Current();
  const float x = events ? events->pointerPixel().x : 0;
  return (x - static_cast<float>(engine::Screen::width() / 2)) / sScaleX;
}

float QoMain::GetPointerY() {
  auto* events = engine::ui::EventSystem::Current();
  // Screen pixels count downwards; design units count upwards from the centre.
  const float y = events ? static_cast<float>(engine::Screen::height()) - events->pointerPixel().y : 0;
  return (y - static_cast<float>(engine::Screen::height() / 2)) / sScaleY;
}

void QoMain::DebouncePopupClose() {
  if (engine::Time::timeScale() <= 0.00001) return;
  QoMain* main = instance.Get();
  if (!main) return;
  popupCloseEnabled = false;
  main->StopRoutine(RoutineName::kCorPopupCloseDelay);
  main->StartRoutine(std::string(RoutineName::kCorPopupCloseDelay), []() -> engine::Routine {
    co_await engine::Wait(0.4);
    QoMain::popupCloseEnabled = true;
  }());
}

int32_t QoMain::GetNumByString(std::string_view str) {
  int32_t sum = 0;
  for (size_t i = 0; i < str.size() && i < 5; ++i) sum += static_cast<uint8_t>(str[i]) * mGetNumByStringTable[i];
  return sum;
}

bool QoMain::IsObjectDestroyed(const engine::Component* dsb) {
  return dsb == nullptr || engine::IsDestroyed(dsb) || IsObjectDestroyed(dsb->gameObject());
}

bool QoMain::IsObjectDestroyed(const engine::GameObject* go) {
  return go == nullptr || engine::IsDestroyed(go);
}

std::string QoMain::JoinToText(const core::ValueList& from) {
  std::string out;
  for (const auto& item : from) out += item.ToString().value_or(item.DebugString()) + ",";
  return out;
}

std::string QoMain::JoinToText(const core::ValueMap& from) {
  std::string out;
  for (const auto& [key, value] : from)
    out += "(" + key.ToString() + "," + value.ToString().value_or(value.DebugString()) + ")";
  return out;
}

}  // namespace app
