// Tweens: a factor from 0 to 1 over a duration after a delay, eased, once / looped / ping-pong, on scaled or real
// time, grouped by number, with finished callbacks; and the stock tweens of position, scale, rotation, alpha,
// colour, fill amount and scroll bar value (the client's own tweens derive from the same base).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class UITweener : public Component {
 public:
  static constexpr std::string_view kClassName = "UITweener";

 public:
  enum class Style { Once, Loop, PingPong };
  enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
  enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };
  using Callback = std::function<void(UITweener&)>;

  std::string_view TypeName() const override { return "UITweener"; }

  float duration = 1;
  float delay = 0;  // start delay in seconds, counted from when the tween starts running
  Style style = Style::Once;
  Method method = Method::Linear;
  bool ignoreTimeScale = false;  // true: real time, so time scale 0 does not freeze it
  int tweenGroup = 0;

  float tweenFactor() const { return factor_; }
  Direction direction() const { return amountPerDelta() < 0 ? Direction::Reverse : Direction::Forward; }

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  void Toggle();
  // Back to the start of the current direction (factor 0 forward, 1 backward), sampled, delay counted again.
  void ResetToBeginning();
  // Applies the eased value of `factor` now.
  void Sample(float factor, bool isFinished);

  // Finished callbacks run in order when a Once tween reaches its end; `SetOnFinished` replaces them.
  void SetOnFinished(Callback callback);
  void AddOnFinished(Callback callback);
  // Calls member `name` of `target` (with this tween as the argument) when finished.
  void AddOnFinished(Handle<Component> target, std::string member);
  void ClearOnFinished();

  // Finds the tween of type T on `object` or adds one, then sets it to run forward from 0 over `duration`.
  template <typename T>
  static T* Begin(GameObject* object, float duration) {
    if (object == nullptr) return nullptr;
    T* tween = object->GetComponent<T>();
    if (tween == nullptr) tween = object->AddComponent<T>();
    tween->BeginReset(duration);
    return tween;
  }

  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  UITweener() = default;
  UITweener(const UITweener&) = default;
  // Applies a value for the eased factor.
  virtual void OnUpdate(float factor, bool isFinished) = 0;

 private:
  float amountPerDelta() const { return duration > 0 ? amountSign_ / duration : amountSign_ * 1000.0f; }
  void BeginReset(float newDuration);
  void Finish();
  double Now() const;
  static float Ease(Method method, float factor);

  struct MemberTarget {
    Handle<Component> target;
    std::string member;
  };
  float factor_ = 0;
  float amountSign_ = 1;
  bool started_ = false;
  double startTime_ = 0;
  std::vector<Callback> callbacks_;
  std::vector<MemberTarget> memberTargets_;
  // The room of the copies Finish runs, kept for the next finish.
  std::vector<Callback> finishingCallbacks_;
  std::vector<MemberTarget> finishingTargets_;
  bool finishing_ = false;  // the copies' room is out with the running finish
};

class TweenPosition final : public UITweener {
  QO_COMPONENT(TweenPosition)
 public:
  Vector3 from, to;
  static TweenPosition* Begin(GameObject* object, float duration, Vector3 position);

 protected:
  void OnUpdate(float factor, bool) override;
};

class TweenScale final : public UITweener {
  QO_COMPONENT(TweenScale)
 public:
  Vector3 from = Vector3::One(), to = Vector3::One();
  static TweenScale* Begin(GameObject* object, float duration, Vector3 scale);

 protected:
  void OnUpdate(float factor, bool) override;
};

class TweenRotation final : public UITweener {
  QO_COMPONENT(TweenRotation)
 public:
  Vector3 from, to;  // Euler degrees
 protected:
  void OnUpdate(float factor, bool) override;
};

// Alpha of the object's widgets, or of its panel when it has one.
class TweenAlpha final : public UITweener {
  QO_COMPONENT(TweenAlpha)
 public:
  float from = 1, to = 1;
  static TweenAlpha* Begin(GameObject* object, float duration, float alpha);

 protected:
  void OnUpdate(float factor, bool) override;
};

// Fades every widget under `object` (inactive ones included) from `from` to `to`, each through the alpha tween of
// its own object: an alpha tween on a parent with no widget of its own fades nothing. An object with a panel has
// its panel faded instead of its widgets. One tween per object, returned.
std::vector<TweenAlpha*> FadeWidgetsUnder(GameObject* object, float duration, float from, float to);

class TweenColor final : public UITweener {
  QO_COMPONENT(TweenColor)
 public:
  Color from = Color::White(), to = Color::White();
  static TweenColor* Begin(GameObject* object, float duration, Color color);

 protected:
  void OnUpdate(float factor, bool) override;
};

// Fill amount of the object's sprite.
class TweenFill final : public UITweener {
  QO_COMPONENT(TweenFill)
 public:
  float from = 0, to = 1;

 protected:
  void OnUpdate(float factor, bool) override;
};

// Value of the object's scroll bar, slider or progress bar.
class TweenScrollValue final : public UITweener {
  QO_COMPONENT(TweenScrollValue)
 public:
  float from = 0, to = 1;

 protected:
  void OnUpdate(float factor, bool) override;
};

// Moves an object towards a target position with a spring (fast first, settling), then disables itself.
class SpringPosition final : public Component {
  QO_COMPONENT(SpringPosition)
 public:
  Vector3 target;
  float strength = 10;
  bool ignoreTimeScale = true;
  static SpringPosition* Begin(GameObject* object, Vector3 position, float strength);
  void AddOnFinished(std::function<void(SpringPosition&)> callback) { callbacks_.push_back(std::move(callback)); }
  void Update() override;

 private:
  std::vector<std::function<void(SpringPosition&)>> callbacks_;
};

// The names templates and calls by name give these values by.
inline std::span<const std::pair<std::string_view, UITweener::Style>> BoundEnumNames(UITweener::Style) {
  static constexpr std::pair<std::string_view, UITweener::Style> kNames[] = {
      {"Once", UITweener::Style::Once}, {"Loop", UITweener::Style::Loop}, {"PingPong", UITweener::Style::PingPong}};
  return kNames;
}
inline std::span<const std::pair<std::string_view, UITweener::Method>> BoundEnumNames(UITweener::Method) {
  static constexpr std::pair<std::string_view, UITweener::Method> kNames[] = {
      {"Linear", UITweener::Method::Linear},     {"EaseIn", UITweener::Method::EaseIn},
      {"EaseOut", UITweener::Method::EaseOut},   {"EaseInOut", UITweener::Method::EaseInOut},
      {"BounceIn", UITweener::Method::BounceIn}, {"BounceOut", UITweener::Method::BounceOut}};
  return kNames;
}

}  // namespace engine::ui
