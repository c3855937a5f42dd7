// Animations: keyed timelines (rotate, translate, scale, colour, attachment) and events, applied to a skeleton.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine::anim {

class Skeleton;

// The easing of one segment between two keys.
struct Curve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  // control points of a bezier from (0,0) to (1,1)
  // Eased fraction for a linear fraction 0..1 of the segment's time.
  float Apply(float fraction) const;
};

class Timeline {
 public:
  virtual ~Timeline() = default;
  // Moves the skeleton's values toward the timeline's value at `time` by `alpha` (1 sets them).
  virtual void Apply(Skeleton& skeleton, float time, float alpha) const = 0;
  virtual float Duration() const = 0;
};

// Keys share this layout: times ascending, one curve per key for the segment that starts there.
struct KeyTimes {
  std::vector<float> times;
  std::vector<Curve> curves;
  // Index of the last key at or before time; -1 before the first.
  int KeyAt(float time) const;
  // Segment fraction after key i (eased), 0 when i is the last key.
  float Fraction(int key, float time) const;
};

class RotateTimeline final : public Timeline {
 public:
  int bone = 0;
  KeyTimes keys;
  std::vector<float> angles;  // degrees added to the setup rotation
  void Apply(Skeleton& skeleton, float time, float alpha) const override;
  float Duration() const override { return keys.times.empty() ? 0 : keys.times.back(); }
};

class TranslateTimeline final : public Timeline {
 public:
  enum class Kind { Translate, Scale };
  Kind kind = Kind::Translate;  // translate adds to the setup position; scale multiplies the setup scale
  int bone = 0;
  KeyTimes keys;
  std::vector<float> xs, ys;
  void Apply(Skeleton& skeleton, float time, float alpha) const override;
  float Duration() const override { return keys.times.empty() ? 0 : keys.times.back(); }
};

class ColorTimeline final : public Timeline {
 public:
  int slot = 0;
  KeyTimes keys;
  std::vector<Color> colors;
  void Apply(Skeleton& skeleton, float time, float alpha) const override;
  float Duration() const override { return keys.times.empty() ? 0 : keys.times.back(); }
};

class AttachmentTimeline final : public Timeline {
 public:
  int slot = 0;
  std::vector<float> times;
  std::vector<std::optional<std::string>> names;  // none clears the slot
  void Apply(Skeleton& skeleton, float time, float alpha) const override;
  float Duration() const override { return times.empty() ? 0 : times.back(); }
};

class Animation {
 public:
  std::string name;
  float duration = 0;
  std::vector<std::unique_ptr<Timeline>> timelines;
  std::vector<Event> events;  // by time

  // Poses the skeleton at `time`; a looping animation wraps time into its duration. Appends the events whose
  // time lies in (lastTime, time], walking across the loop boundary when time wrapped.
  void Apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* firedEvents,
             float alpha) const;
};

}  // namespace engine::anim
