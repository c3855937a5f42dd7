// The client's own tweens on the toolkit's tween base: the alpha of skeleton actors, a position on a circle, local
// Euler angles, a sprite's fill amount, a counted number in a label, a number drawn with digit sprites, and a scroll
// bar's value.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"

namespace ui {

// Fades every skeleton actor that was active on its object and children when the tween was created; actors
// added later are not faded, destroyed ones are skipped.
class TweenActorAlpha final : public engine::ui::UITweener {
  QO_COMPONENT(TweenActorAlpha)
 public:
  float from = 1, to = 1;
  std::vector<engine::Handle<engine::anim::SkeletonAnimation>> mSkeletonAnimations;
  // The first collected actor's alpha, 0 without one.
  float alpha() const;
  // Written to every collected actor that still exists and has its skeleton; one still loading takes it when its
  // skeleton arrives.
  void SetAlpha(float value);
  static TweenActorAlpha* Begin(engine::GameObject* object, float duration, float alpha);
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnUpdate(float factor, bool) override;
};

class TweenCirclePosition final : public engine::ui::UITweener {
  QO_COMPONENT(TweenCirclePosition)
 public:
  float radius = 100;
  engine::Vector3 center;
  float from = 0, to = 360;
  static TweenCirclePosition* Begin(engine::GameObject* object, float duration, float from, float to);
  // Angle 0 is straight above the centre; angles grow clockwise; depth follows the height at a tenth.
  engine::Vector3 PositionAt(float degrees) const;

 protected:
  void OnUpdate(float factor, bool) override;
};

class TweenEulerAngle final : public engine::ui::UITweener {
  QO_COMPONENT(TweenEulerAngle)
 public:
  engine::Vector3 from, to;
  static TweenEulerAngle* Begin(engine::GameObject* object, float duration, engine::Vector3 angles);

 protected:
  void OnUpdate(float factor, bool) override;
};

class TweenFillAmount final : public engine::ui::UITweener {
  QO_COMPONENT(TweenFillAmount)
 public:
  float from = 1, to = 0;
  engine::ui::UISprite* spriteSource();
  float fillAmount();
  void SetFillAmount(float value);
  static TweenFillAmount* Begin(engine::GameObject* object, float duration, float targetFillAmount);

 protected:
  void OnUpdate(float factor, bool) override;

 private:
  engine::Handle<engine::ui::UISprite> mSource;
};

// The client's counter ("+0" … "+100" by default), rounding up. Registered as "TweenNumberClient": the toolkit
// already has a number tween under the plain name.
class TweenNumberClient final : public engine::ui::UITweener {
  QO_COMPONENT(TweenNumberClient)
 public:
  std::string prefix = "+", suffix;
  int32_t from = 0, to = 100;
  engine::ui::UILabel* labelSource();
  static TweenNumberClient* Begin(engine::GameObject* object, float duration, int32_t to);

 protected:
  void OnUpdate(float factor, bool) override;

 private:
  engine::Handle<engine::ui::UILabel> mSource;
};

class TweenNumberSprite final : public engine::ui::UITweener {
  QO_COMPONENT(TweenNumberSprite)
 public:
  std::string prefix = "num";
  int32_t from = 0, to = 100;
  int32_t currentNumber() const { return mCurrentNumer; }
  void SetCurrentNumber(int32_t n);
  static TweenNumberSprite* Begin(engine::GameObject* object, float duration, int32_t to);

 protected:
  void OnUpdate(float factor, bool) override;

 private:
  bool Collect();
  std::vector<engine::Handle<engine::ui::UISprite>> mSource;
  engine::Handle<engine::ui::UIGrid> mGrid;
  bool collected_ = false;
  int32_t mCurrentNumer = 0;
};

class TweenScrollBar final : public engine::ui::UITweener {
  QO_COMPONENT(TweenScrollBar)
 public:
  float from = 1, to = 0;
  engine::ui::UIProgressBar* scrollBarSource();
  static TweenScrollBar* Begin(engine::GameObject* object, float duration, float targetScrollValue);

 protected:
  void OnUpdate(float factor, bool) override;

 private:
  engine::Handle<engine::ui::UIProgressBar> mSource;
};

void RegisterClientTweens();

}  // namespace ui
