// Timeline evaluation: key search, curve easing, mixing toward keyed values by alpha, event windows.
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"

namespace engine::anim {
namespace {

// Turns a playback time into a pose by letting each timeline find the key at or before that time,
// ease toward the next key and mix the result into the skeleton by alpha. Animation::Apply drives
// this: it wraps or clamps the time first, gathers the events passed since the last call, then
// runs the timelines in order. Mixing starts from whatever value the skeleton already holds, so
// the result depends on what was applied before.
float Lerp(float from, float to, float t) {
  return from + (to - from) * t;
}

// The shortest turn from `from` to `to`, in (-180, 180].
float WrapDegrees(float degrees) {
  // For example 350 becomes -10 and -190 becomes 170; exactly -180 becomes 180.
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180) degrees -= 360;
  if (degrees <= -180) degrees += 360;
  return degrees;
}

// The window excludes its start and includes its end, so back-to-back windows such as (0.1, 0.2]
// and (0.2, 0.3] report an event at 0.2 once.
void CollectEvents(const std::vector<Event>& events, float after, float upTo, std::vector<Event>* out) {
  for (const auto& event : events) {
    if (event.time > after && event.time <= upTo) out->push_back(event);
  }
}

}  // namespace

float Curve::Apply(float fraction) const {
  switch (kind) {
    case Kind::Linear:
      return fraction;
    case Kind::Stepped:
      // Holds the starting key's value for the whole segment; the next value appears when KeyAt
      // moves on to the next key.
      return 0;
    case Kind::Bezier:
      break;
  }
  // x(s) is monotonic for control x in [0,1]: bisect for s, then read y(s).
  auto bezier = [](float p1, float p2, float s) {
    const float inverse = 1 - s;
    return 3 * inverse * inverse * s * p1 + 3 * inverse * s * s * p2 + s * s * s;
  };
  float low = 0, high = 1, s = fraction;
  // Each pass halves the interval, so 24 passes pin s down to about 0.00000006, near the
  // resolution of a float.
  for (int i = 0; i < 24; ++i) {
    s = (low + high) / 2;
    if (bezier(cx1, cx2, s) < fraction) {
      low = s;
    } else {
      high = s;
    }
  }
  return bezier(cy1, cy2, s);
}

int KeyTimes::KeyAt(float time) const {
  // Finds the first key later than time and steps back one. With times 0, 1, 2, a time of 1 gives
  // index 1, and a time before 0 gives -1.
  auto it = std::upper_bound(times.begin(), times.end(), time);
  return static_cast<int>(it - times.begin()) - 1;
}

float KeyTimes::Fraction(int key, float time) const {
  const auto next = static_cast<size_t>(key) + 1;
  if (next >= times.size()) return 0;
  const float span = times[next] - times[static_cast<size_t>(key)];
  // Keys sharing one time would otherwise divide by zero.
  if (span <= 0) return 1;
  const float linear = std::clamp((time - times[static_cast<size_t>(key)]) / span, 0.0f, 1.0f);
  return curves[static_cast<size_t>(key)].Apply(linear);
}

void RotateTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
  const int key = keys.KeyAt(time);
  if (key < 0) return;
  Bone& target = skeleton.Bones()[static_cast<size_t>(bone)];
  float angle = angles[static_cast<size_t>(key)];
  if (static_cast<size_t>(key) + 1 < angles.size()) {
    const float next = angles[static_cast<size_t>(key) + 1];
    // Turns the short way: from 170 to -170 the difference of -340 wraps to 20, so halfway is 180
    // rather than 0.
    angle += WrapDegrees(next - angle) * keys.Fraction(key, time);
  }
  const float goal = target.data->rotation + angle;
  target.rotation += WrapDegrees(goal - target.rotation) * alpha;
}

void TranslateTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
  const int key = keys.KeyAt(time);
  if (key < 0) return;
  Bone& target = skeleton.Bones()[static_cast<size_t>(bone)];
  const auto k = static_cast<size_t>(key);
  float vx = xs[k], vy = ys[k];
  if (k + 1 < xs.size()) {
    const float t = keys.Fraction(key, time);
    vx = Lerp(vx, xs[k + 1], t);
    vy = Lerp(vy, ys[k + 1], t);
  }
  if (kind == Kind::Translate) {
    target.x = Lerp(target.x, target.data->x + vx, alpha);
    target.y = Lerp(target.y, target.data->y + vy, alpha);
  } else {
    target.scaleX = Lerp(target.scaleX, target.data->scaleX * vx, alpha);
    target.scaleY = Lerp(target.scaleY, target.data->scaleY * vy, alpha);
  }
}

void ColorTimeline::Apply(Skeleton& skeleton, float time, float alpha) const {
  const int key = keys.KeyAt(time);
  if (key < 0) return;
  Slot& target = skeleton.Slots()[static_cast<size_t>(slot)];
  const auto k = static_cast<size_t>(key);
  Color value = colors[k];
  if (k + 1 < colors.size()) {
    const float t = keys.Fraction(key, time);
    const Color& next = colors[k + 1];
    value = {Lerp(value.r, next.r, t), Lerp(value.g, next.g, t), Lerp(value.b, next.b, t), Lerp(value.a, next.a, t)};
  }
  target.color = {Lerp(target.color.r, value.r, alpha), Lerp(target.color.g, value.g, alpha),
                  Lerp(target.color.b, value.b, alpha), Lerp(target.color.a, value.a, alpha)};
}

// The alpha is ignored because an attachment cannot be blended; it switches at its key even early
// in a fade.
void AttachmentTimeline::Apply(Skeleton& skeleton, float time, float) const {
  auto it = std::upper_bound(times.begin(), times.end(), time);
  if (it == times.begin()) return;
  const auto key = static_cast<size_t>(it - times.begin()) - 1;
  Slot& target = skeleton.Slots()[static_cast<size_t>(slot)];
  skeleton.SetSlotAttachment(target, names[key] ? std::string_view(*names[key]) : std::string_view());
}

void Animation::Apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* firedEvents,
                      float alpha) const {
  bool wrapped = false;
  if (loop && duration > 0) {
    // With duration 2, going from 1.9 to 2.1 raises the loop number from 0 to 1, so the events in
    // (1.9, 2] and then up to 0.1 are collected. Raising a negative lastTime to 0 here keeps the
    // first step from counting as a wrap.
    wrapped = std::floor(time / duration) > std::floor(std::max(lastTime, 0.0f) / duration) && time > lastTime;
    if (lastTime >= 0) lastTime = std::fmod(lastTime, duration);
    time = std::fmod(time, duration);
  } else {
    time = std::min(time, duration);
    // Clamping both ends makes them equal once the animation is over, so its last events are not
    // reported again.
    lastTime = std::min(lastTime, duration);
  }
  if (firedEvents && !events.empty()) {
    if (wrapped) {
      CollectEvents(events, lastTime, duration, firedEvents);
      // Starting from -1 includes an event keyed at exactly 0, which the half-open window would
      // otherwise skip.
      CollectEvents(events, -1, time, firedEvents);
    } else if (time > lastTime) {
      CollectEvents(events, lastTime, time, firedEvents);
    }
  }
  for (const auto& timeline : timelines) timeline->Apply(skeleton, time, alpha);
}

}  // namespace engine::anim
