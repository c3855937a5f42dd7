// The client tweens.
#include "ui/ClientTweens.h"

#include <cmath>

#include "core/Log.h"
#include "engine/Binding.h"

namespace ui {
namespace {

// Animates alpha, position, angles, fill, numbers and scroll bars between a start and an end
// value. A static Begin obtains the tween from UITweener::Begin, sets its ends and passes it
// through StopIfInstant; OnUpdate then turns a progress factor into a value and writes it to the
// target. Tweens of a single widget find it through Source, which caches it, while the actor and
// digit tweens gather lists of children. RegisterClientTweens binds them all under the common
// tween base.
float L(float a, float b, float f) {
  return (1 - f) * a + f * b;
}
float Clamp01(float f) {
  return f < 0 ? 0 : (f > 1 ? 1 : f);
}
// Rounds towards positive infinity: 4.1 gives 5 and -4.1 gives -4. A count from 10 down to 0
// therefore shows 0 only when the factor reaches 1.
int32_t Up(float value) {
  return static_cast<int32_t>(std::ceil(value));
}

// Duration 0 or less applies the end value at once and leaves the tween stopped.
template <typename T>
T* StopIfInstant(T* tween, float duration) {
  // The sample applies the end value right away, so callers must have set both ends before they
  // come here.
  if (tween && duration <= 0) {
    tween->Sample(1, true);
    tween->SetEnabled(false);
  }
  return tween;
}

// The widget a tween animates, looked up once; a missing one is reported and stops the tween.
template <typename W, typename T>
W* Source(T& tween, engine::Handle<W>& cache, const char* kind) {
  // A widget destroyed since the last call leaves the handle empty, and the lookup below runs
  // again.
  if (W* found = cache.Get()) return found;
  W* found = tween.gameObject() ? tween.gameObject()->template GetComponent<W>() : nullptr;
  if (!found) {
    core::LogError(std::string(tween.TypeName()) + " needs a " + kind + " on its object");
    tween.SetEnabled(false);
    return nullptr;
  }
  cache = engine::Handle<W>(found);
  return found;
}

}  // namespace

void TweenActorAlpha::Awake() {
  // The list is rebuilt from empty, so a repeated Awake adds no actor twice.
  mSkeletonAnimations.clear();
  if (!gameObject()) return;
  for (auto* actor : gameObject()->GetComponentsInChildren<engine::anim::SkeletonAnimation>(false))
    mSkeletonAnimations.emplace_back(actor);
}
void TweenActorAlpha::RemapReferences(const engine::CloneMap& map) {
  UITweener::RemapReferences(map);
  // Without this a cloned tween would go on fading the models of the object it was copied from.
  for (auto& actor : mSkeletonAnimations) actor = map.MapHandle(actor);
}
float TweenActorAlpha::alpha() const {
  // The first actor still alive speaks for all of them. With none left the answer is 0, which
  // Begin then takes as its start value.
  for (const auto& actor : mSkeletonAnimations)
    if (const auto* found = actor.Get()) return found->alpha();
  return 0;
}
void TweenActorAlpha::SetAlpha(float value) {
  for (const auto& actor : mSkeletonAnimations) {
    auto* found = actor.Get();
    if (!found) continue;
    // A model still loading keeps the value for its skeleton's arrival.
    if (found->valid())
      found->SetAlpha(value);
    else
      found->SetPendingAlpha(value);
  }
}
void TweenActorAlpha::OnUpdate(float f, bool) {
  // The clamp keeps a factor outside 0 to 1 from carrying alpha past its ends; the fill, number
  // and scroll bar tweens use the factor as it comes.
  SetAlpha(L(from, to, Clamp01(f)));
}
TweenActorAlpha* TweenActorAlpha::Begin(engine::GameObject* object, float duration, float alpha) {
  auto* tween = UITweener::Begin<TweenActorAlpha>(object, duration);
  if (!tween) return nullptr;
  tween->from = tween->alpha();
  tween->to = alpha;
  return StopIfInstant(tween, duration);
}

engine::Vector3 TweenCirclePosition::PositionAt(float degrees) const {
  // Angles run from the positive y axis towards positive x, and z moves by a tenth of the y
  // offset. With radius 10 around the origin, 0 degrees gives (0, 10, 1) and 90 degrees gives
  // about (10, 0, 0).
  const double theta = degrees * M_PI / 180.0;
  const float s = static_cast<float>(std::sin(theta)), c = static_cast<float>(std::cos(theta));
  return {radius * s + center.x, radius * c + center.y, radius * c / 10 + center.z};
}
void TweenCirclePosition::OnUpdate(float f, bool) {
  gameObject()->SetLocalPosition(PositionAt(from + (to - from) * f));
}
TweenCirclePosition* TweenCirclePosition::Begin(engine::GameObject* object, float duration, float from, float to) {
  auto* tween = UITweener::Begin<TweenCirclePosition>(object, duration);
  if (!tween) return nullptr;
  tween->from = from;
  tween->to = to;
  // Puts the object on the circle at once, so it does not wait at its old place for the first
  // update. The radius and center are no arguments of Begin; the values the tween already holds
  // are used.
  object->SetLocalPosition(tween->PositionAt(from));
  return StopIfInstant(tween, duration);
}

void TweenEulerAngle::OnUpdate(float f, bool) {
  f = Clamp01(f);
  // Each axis is interpolated as a plain number, without seeking the shorter way round: from 350
  // to 10 the halfway angle is 180, not 0.
  gameObject()->SetLocalEulerAngles({L(from.x, to.x, f), L(from.y, to.y, f), L(from.z, to.z, f)});
}
TweenEulerAngle* TweenEulerAngle::Begin(engine::GameObject* object, float duration, engine::Vector3 angles) {
  auto* tween = UITweener::Begin<TweenEulerAngle>(object, duration);
  if (!tween) return nullptr;
  tween->from = object->localEulerAngles();
  tween->to = angles;
  return StopIfInstant(tween, duration);
}

engine::ui::UISprite* TweenFillAmount::spriteSource() {
  return Source(*this, mSource, "sprite");
}
float TweenFillAmount::fillAmount() {
  auto* sprite = spriteSource();
  return sprite ? sprite->fillAmount() : 0;
}
void TweenFillAmount::SetFillAmount(float value) {
  if (auto* sprite = spriteSource()) sprite->SetFillAmount(value);
}
void TweenFillAmount::OnUpdate(float f, bool) {
  SetFillAmount(L(from, to, f));
}
TweenFillAmount* TweenFillAmount::Begin(engine::GameObject* object, float duration, float target) {
  auto* tween = UITweener::Begin<TweenFillAmount>(object, duration);
  if (!tween) return nullptr;
  tween->from = tween->fillAmount();
  tween->to = target;
  return StopIfInstant(tween, duration);
}

engine::ui::UILabel* TweenNumberClient::labelSource() {
  return Source(*this, mSource, "label");
}
void TweenNumberClient::OnUpdate(float f, bool) {
  if (auto* label = labelSource())
    label->SetText(prefix + std::to_string(Up(L(static_cast<float>(from), static_cast<float>(to), f))) + suffix);
}
TweenNumberClient* TweenNumberClient::Begin(engine::GameObject* object, float duration, int32_t to) {
  auto* tween = UITweener::Begin<TweenNumberClient>(object, duration);
  if (!tween) return nullptr;
  // Only the end is set, so the count starts from whatever from already holds.
  tween->to = to;
  return StopIfInstant(tween, duration);
}

bool TweenNumberSprite::Collect() {
  if (collected_) return mGrid.Get() != nullptr;
  // Set before the search, so a missing grid is reported once and later calls just answer whether
  // the grid still exists.
  collected_ = true;
  auto* grid = gameObject()->GetComponent<engine::ui::UIGrid>();
  if (!grid) {
    core::LogError("TweenNumberSprite needs a sprite and a grid on its object");
    SetEnabled(false);
    return false;
  }
  mGrid = engine::Handle<engine::ui::UIGrid>(grid);
  for (auto* sprite : gameObject()->GetComponentsInChildren<engine::ui::UISprite>(true)) {
    mSource.emplace_back(sprite);
    // All digits start hidden; SetCurrentNumber then activates as many as the number needs.
    sprite->gameObject()->SetActive(false);
  }
  grid->Reposition();
  return true;
}

void TweenNumberSprite::SetCurrentNumber(int32_t n) {
  // Stored even when there is no grid, so OnUpdate does not try again for the same number.
  mCurrentNumer = n;
  if (!Collect()) return;
  const std::string digits = std::to_string(n);
  bool relayout = false;
  for (size_t i = 0; i < mSource.size(); ++i) {
    engine::ui::UISprite* sprite = mSource[i].Get();
    if (!sprite) continue;
    // Digits go onto the sprites in the order they were gathered: 407 with the prefix "n" shows
    // n4, n0 and n7 and hides the rest. A minus sign takes a sprite too, and there must be as many
    // sprites as characters for the whole number to show.
    if (i < digits.size()) {
      const std::string name = prefix + digits[i];
      if (sprite->spriteName() != name) {
        sprite->SetSpriteName(name);
        sprite->MakePixelPerfect();
      }
      if (!sprite->gameObject()->activeSelf()) {
        sprite->gameObject()->SetActive(true);
        relayout = true;
      }
    } else if (sprite->gameObject()->activeSelf()) {
      sprite->gameObject()->SetActive(false);
      relayout = true;
    }
  }
  // Changing digits alone moves nothing; the grid is laid out again only when a sprite was shown
  // or hidden.
  if (relayout && mGrid.Get()) mGrid.Get()->Reposition();
}

void TweenNumberSprite::OnUpdate(float f, bool) {
  const int32_t n = Up(L(static_cast<float>(from), static_cast<float>(to), f));
  // Many updates round to the same number, and this test spares them the pass over all sprites.
  if (n != mCurrentNumer) SetCurrentNumber(n);
}
TweenNumberSprite* TweenNumberSprite::Begin(engine::GameObject* object, float duration, int32_t to) {
  auto* tween = UITweener::Begin<TweenNumberSprite>(object, duration);
  if (!tween) return nullptr;
  tween->to = to;
  return StopIfInstant(tween, duration);
}

engine::ui::UIProgressBar* TweenScrollBar::scrollBarSource() {
  return Source(*this, mSource, "scroll bar");
}
void TweenScrollBar::OnUpdate(float f, bool) {
  if (auto* bar = scrollBarSource()) bar->SetValue(L(from, to, f));
}
TweenScrollBar* TweenScrollBar::Begin(engine::GameObject* object, float duration, float target) {
  auto* tween = UITweener::Begin<TweenScrollBar>(object, duration);
  if (!tween) return nullptr;
  auto* bar = tween->scrollBarSource();
  // With no bar the start is 0, and Source has by then reported the lack and stopped the tween.
  tween->from = bar ? bar->value() : 0;
  tween->to = target;
  return StopIfInstant(tween, duration);
}

void RegisterClientTweens() {
  using engine::binding::Register;
  const std::string base(engine::ui::UITweener::kClassName);
  Register<TweenActorAlpha>(base)
      .Static("Begin", &TweenActorAlpha::Begin)
      .Property("alpha", &TweenActorAlpha::alpha, &TweenActorAlpha::SetAlpha);
  Register<TweenCirclePosition>(base).Static("Begin", &TweenCirclePosition::Begin);
  Register<TweenEulerAngle>(base)
      .Static("Begin", &TweenEulerAngle::Begin)
      .Property("from", &TweenEulerAngle::from)
      .Property("to", &TweenEulerAngle::to);
  Register<TweenFillAmount>(base)
      .Static("Begin", &TweenFillAmount::Begin)
      .Property("fillAmount", &TweenFillAmount::fillAmount, &TweenFillAmount::SetFillAmount);
  // Scripts name it as the toolkit's number tween.
  Register<TweenNumberClient>(base).Static("Begin", &TweenNumberClient::Begin).Alias("TweenNumber");
  // Writing currentNumber shows that number directly, without running the tween.
  Register<TweenNumberSprite>(base)
      .Static("Begin", &TweenNumberSprite::Begin)
      .Property("currentNumber", &TweenNumberSprite::currentNumber, &TweenNumberSprite::SetCurrentNumber);
  Register<TweenScrollBar>(base).Static("Begin", &TweenScrollBar::Begin);
}

}  // namespace ui
