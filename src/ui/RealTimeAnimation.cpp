// The real-time playback, particle scaling, parabola, effect descriptor, redrawn texture and click effect.
#include "ui/RealTimeAnimation.h"

#include <algorithm>

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Template.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/UiKeys.h"

namespace ui {

// Drives clips, sprite flip-books and particle emitters by differences of the real-time clock, and
// adds helpers for particle scale, a thrown path, removal of effects and clicks. The real-time
// players share one pattern: take the time since their last step, advance their own state, then
// write it to the clip, sprite or emitter. Those are held by handle, because they can vanish
// between frames. ParabolaScript uses the frame's delta time instead. RegisterRealTimeAnimation
// ties types and members to the names that templates and scripts use, so a renamed member has to
// keep its string.
engine::Routine AnimationIgronTime::PlayIgronAnimation(engine::Handle<engine::ui::Animation> animation,
                                                       std::string clip, bool scaled) {
  engine::ui::Animation* clips = animation.Get();
  if (!clips) co_return;
  // Here the engine advances the clip itself, and the routine ends at once without waiting for it.
  if (scaled) {
    clips->Play(clip);
    co_return;
  }
  const engine::ui::AnimationClip* state = clips->GetClip(clip);
  if (!state) co_return;
  // Length and wrap mode are copied before the first wait, because `state` belongs to a component
  // that may be gone afterwards.
  const float length = state->length;
  const bool looping = state->wrapMode == engine::ui::WrapMode::Loop;
  clips->Play(clip);
  float progress = 0;
  double last = engine::Time::realtimeSinceStartup();
  bool playing = true;
  while (playing) {
    co_await engine::EndOfFrame();
    // Fetched anew after each wait; if the component was destroyed meanwhile, the routine ends.
    clips = animation.Get();
    if (!clips) co_return;
    const double now = engine::Time::realtimeSinceStartup();
    progress += static_cast<float>(now - last);
    last = now;
    // The position is a fraction of the length: 0.5 s into a 2 s clip gives 0.25. A clip of zero
    // length goes straight to its end, which avoids a division by zero.
    clips->SetNormalizedTime(length > 0 ? progress / length : 1);
    clips->Sample();
    // Tested after the sample, so the end pose is applied before a restart. The excess is dropped:
    // 2.1 s into a looping 2 s clip starts again at 0, not at 0.1.
    if (progress >= length) {
      if (looping)
        progress = 0;
      else
        playing = false;
    }
  }
  // Keeps the routine alive for one more frame after the last sample.
  co_await engine::NextFrame();
}

void AnimationIgronTime::Start() {
  auto* clips = gameObject()->GetComponent<engine::ui::Animation>();
  const std::vector<std::string> names = clips ? clips->ClipNames() : std::vector<std::string>();
  if (names.empty()) {
    core::Logger::LogWarning(gameObject()->name() + std::string(LogText::kNotHasAnimation));
    return;
  }
  // A template that names no clip gets the first one, and the choice is stored in the field. A
  // name the component does not have ends the routine without playing.
  if (clipName.empty()) clipName = names.front();
  StartRoutine(PlayIgronAnimation(engine::Handle<engine::ui::Animation>(clips), clipName, false));
}

void UISpriteAnimationIgnoreTime::RebuildSpriteList() {
  // A sprite assigned beforehand is kept; the object's own is looked up only when the handle is
  // empty.
  if (!mSprite.Get())
    mSprite = engine::Handle<engine::ui::UISprite>(gameObject()->GetComponent<engine::ui::UISprite>());
  // Cleared before the checks, so a lost sprite or atlas leaves an empty list, which stops Update.
  // mIndex is not touched here; Update tests it against the new count before using it.
  mSpriteNames.clear();
  engine::ui::UISprite* sprite = mSprite.Get();
  if (!sprite || !sprite->atlas()) return;
  for (const std::string& name : sprite->atlas()->SpriteNames())
    if (mPrefix.empty() || name.starts_with(mPrefix)) mSpriteNames.push_back(name);
  // Plain text order: "a10" comes before "a2".
  std::sort(mSpriteNames.begin(), mSpriteNames.end());
}

// Also restarts a run that ended without looping. The frame time gathered so far in mDelta is
// kept.
void UISpriteAnimationIgnoreTime::Reset() {
  mActive = true;
  mIndex = 0;
  engine::ui::UISprite* sprite = mSprite.Get();
  if (sprite && !mSpriteNames.empty()) {
    sprite->SetSpriteName(mSpriteNames[0]);
    sprite->MakePixelPerfect();
  }
}

void UISpriteAnimationIgnoreTime::OnEnable() {
  // Time spent inactive does not count: the real-time step starts again now.
  mRealTime.Reset();
  mRealTime.Next(engine::Time::realtimeSinceStartup());
}

void UISpriteAnimationIgnoreTime::Update() {
  // Fewer than two sprites leave nothing to turn. The negated comparison stops on zero, negative
  // and NaN rates before the division below.
  if (!mActive || mSpriteNames.size() < 2 || !engine::Application::isPlaying() || !(mSecondFPS > 0)) return;
  mDelta += static_cast<float>(mRealTime.Next(engine::Time::realtimeSinceStartup()));
  // At 20 frames per second the period is 0.05 s. With 0.12 s gathered this update turns one frame
  // and keeps 0.07 s, enough for another at the next update.
  const float period = 1.0f / mSecondFPS;
  if (!(mDelta > period)) return;
  // At most one frame per update; the excess carries into the next ones.
  mDelta -= period;
  // The increment comes before the range test, so an index left over from a longer list wraps to 0
  // too.
  if (++mIndex >= frames()) {
    mIndex = 0;
    mActive = mLoop;
  }
  // A run that does not loop stops here before sprite 0 is set, so the last sprite stays on
  // screen.
  if (!mActive) return;
  if (engine::ui::UISprite* sprite = mSprite.Get()) {
    sprite->SetSpriteName(mSpriteNames[mIndex]);
    sprite->MakePixelPerfect();
  }
}

void ParticleSystemIgnoreTime::Awake() {
  // The emitter on the object itself is the condition for the whole component: without it,
  // emitters on children are not driven either.
  mParticle = engine::Handle<engine::ui::ParticleEmitter>(gameObject()->GetComponent<engine::ui::ParticleEmitter>());
  mLastTime = static_cast<float>(engine::Time::realtimeSinceStartup());
}

// Before any Update of the frame it is enabled in, so the emitters never take a scaled step on top.
void ParticleSystemIgnoreTime::OnEnable() {
  Claim();
}

void ParticleSystemIgnoreTime::Claim() {
  if (!mParticle.Get()) return;
  std::erase_if(mDriven, [](const auto& driven) { return driven.Get() == nullptr; });
  // Inactive emitters are claimed too, so they are already off scaled time when they are switched
  // on.
  for (auto* emitter : gameObject()->GetComponentsInChildren<engine::ui::ParticleEmitter>(true)) {
    // One driver per emitter: one under a nested helper already follows real time.
    if (emitter->externalClock) continue;
    // The flag also marks emitters claimed here earlier, so repeated calls add none twice. When a
    // nested helper is disabled and clears its flags, the next Update here takes its emitters
    // over.
    emitter->externalClock = true;
    mDriven.emplace_back(emitter);
  }
}

void ParticleSystemIgnoreTime::Update() {
  const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  const float real = std::max(0.0f, now - mLastTime);
  // Stored before the return below, so time without an emitter does not pile up into one large
  // step.
  mLastTime = now;
  if (!mParticle.Get()) return;
  // Emitters added under the object since are taken over too.
  Claim();
  // Inactive emitters stay claimed but do not advance.
  for (const auto& driven : mDriven)
    if (auto* emitter = driven.Get(); emitter && emitter->isActiveAndEnabled()) emitter->Simulate(real, false);
}

void ParticleSystemIgnoreTime::OnDisable() {
  // Only emitters in the own list are handed back; those driven by a nested helper keep their
  // flag.
  for (const auto& driven : mDriven)
    if (auto* emitter = driven.Get()) emitter->externalClock = false;
  mDriven.clear();
}

void ParticleSystemScale::Start() {
  const float x = gameObject()->localScale().x;
  // Zero or less means "use the object's x scale", which the default of -1 selects. With x = 2 and
  // scaleSpeed = 0.5, an emitter of size 3 and speed 4 ends with size 6 and speed 2.
  if (scaleSize <= 0) scaleSize = x;
  if (scaleSpeed <= 0) scaleSpeed = x;
  for (auto* emitter : gameObject()->GetComponentsInChildren<engine::ui::ParticleEmitter>(includeInactive)) {
    // Multiplies the emitter's own values in place, so a second pass would scale them twice.
    emitter->startSize *= scaleSize;
    emitter->startSpeed *= scaleSpeed;
  }
}

void ParticleScaler::OnWillRenderObject(const engine::Affine& worldToCamera) {
  auto* renderer = gameObject()->GetComponent<engine::ui::Widget>();
  if (!renderer) return;
  // Differs from camera to camera, so it has to be worked out again on each call.
  const engine::Vector3 root = worldToCamera.Apply(gameObject()->root()->position());
  const engine::Vector3 scaleNow = gameObject()->lossyScale();
  renderer->material().SetVector(kPosition, {root.x, root.y, root.z, 0});
  renderer->material().SetVector(kScale, {scaleNow.x, scaleNow.y, scaleNow.z, 0});
}

void ParabolaScript::Update() {
  // Time stops at `duration`, which holds the object at its end point.
  mDeltaTime = std::min(duration, mDeltaTime + static_cast<float>(engine::Time::deltaTime()) * timeScale);
  const float t = mDeltaTime;
  // Computed from the start position each time instead of adding steps, so the path does not
  // depend on the frame rate. With the defaults the object is 100 - 49 = 51 units above its start
  // at t = 1.
  gameObject()->SetLocalPosition(mStartPosition +
                                 engine::Vector3{speed.x * t, speed.y * t + 0.5f * g * t * t, speed.z * t});
}

void AnimationPerfabScript::Awake() {
  // With a deadTime of 0 nothing is scheduled, and removal is left to Update or ForceEnd.
  if (deadTime > 0) app::QoMain::DestoryDelay(gameObject(), deadTime);
}

void AnimationPerfabScript::Update() {
  auto* clips = gameObject()->GetComponent<engine::ui::Animation>();
  // A stopped clip removes the effect even before deadTime is over. Without a clip animation this
  // test never applies.
  if (clips && !clips->isPlaying()) app::QoMain::DestoryDelay(gameObject(), 0);
}

void AnimationPerfabScript::ForceEnd() {
  app::QoMain::DestoryDelay(gameObject(), 0);
}

void UITextureEnableUV::Awake() {
  mTex = engine::Handle<engine::ui::UITexture>(gameObject()->GetComponent<engine::ui::UITexture>());
  if (mTex.Get()) return;
  core::Logger::LogError(std::string(LogText::kTextureRequired));
  // Switched off after the one error, as Update would have nothing to mark.
  SetEnabled(false);
}

void UITextureEnableUV::Update() {
  if (auto* texture = mTex.Get()) texture->MarkAsChanged();
}

float ShowClickEffect::scale = -1;
float ShowClickEffect::offsetX = 0;

void ShowClickEffect::ResetClassState() {
  // A scale of zero or less makes the next Play measure the screen again.
  scale = -1;
  offsetX = 0;
}

void ShowClickEffect::Play() {
  app::QoMain::PlaySound(TipName::kClickSound);
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // Fits the 640-unit design height to the screen and halves what is left beside 960 units. A 2272
  // x 1280 screen gives scale 2 and offsetX (2272 - 1920) * 0.5 / 2 = 88.
  if (scale <= 0 && height > 0) {
    scale = height / 640;
    offsetX = (width - scale * 960) * 0.5f / scale;
  }
  if (auto prototype = scale > 0 ? app::AppHost::Current().LoadBuiltinTemplate(TipTemplate::kClickEffect) : nullptr) {
    engine::GameObject* effect = engine::GameObject::Instantiate(prototype->prototype(), {0, 0, 5}, {0, 0, 0});
    if (effect) {
      effect->SetLocalPosition({0, 0, -10});
      // An effect without a sprite keeps this 0 and is removed without delay.
      float life = 0;
      if (auto* sprite = effect->GetComponentInChildren<engine::ui::UISprite>(true)) {
        effect->SetLocalScale({kDesignUnit, kDesignUnit, 1});
        // Touch pixels count from the top; the effect's design space counts up from the centre.
        const auto* events = engine::ui::EventSystem::Current();
        // On the 2272 x 1280 screen a touch at x = 1136 becomes 1136 / 2 - 480 - 88 = 0, the
        // centre. Without an event system both values are 0, the lower left corner.
        const float x = events ? events->pointerPixel().x : 0;
        const float y = events ? height - events->pointerPixel().y : 0;
        sprite->gameObject()->SetLocalPosition({x / scale - 480 - offsetX, y / scale - 320, 0});
        life = kLifeSeconds;
      }
      app::QoMain::DestoryDelay(effect, life);
    }
  }
  // Asked first because ProcessNetworkPanel would build the panel if it were absent, and a click
  // should not do that.
  if (QoScirptBehaviour::HasProcessNetworkPanel())
    QoScirptBehaviour::ProcessNetworkPanel()->MemberCall(TipName::kShowClickEffectOnClick);
}

void RegisterRealTimeAnimation() {
  // Template fields, scripts and calls by name share these typed properties; a value of the wrong kind is one
  // logged error and leaves the field as it was.
  using engine::binding::Register;
  Register<AnimationIgronTime>().Property("clipName", &AnimationIgronTime::clipName);

  using S = UISpriteAnimationIgnoreTime;
  // mPrefix is written directly, so a change after Start shows only once RebuildSpriteList is
  // called. `frames` and `isPlaying` have no setter.
  Register<S>()
      .Property("mSecondFPS", &S::mSecondFPS)
      .Property("mPrefix", &S::mPrefix)
      .Property("mLoop", &S::mLoop)
      .Property("loop", &S::loop, &S::SetLoop)
      .Property("frames", &S::frames)
      .Property("isPlaying", &S::isPlaying)
      .Method("RebuildSpriteList", &S::RebuildSpriteList)
      .Method("Reset", &S::Reset);

  // Registered by type alone, without properties for templates to set.
  Register<ParticleSystemIgnoreTime>();
  Register<ParticleSystemScale>()
      .Property("scaleSize", &ParticleSystemScale::scaleSize)
      .Property("scaleSpeed", &ParticleSystemScale::scaleSpeed)
      .Property("includeInactive", &ParticleSystemScale::includeInactive);
  Register<ParticleScaler>();

  Register<ParabolaScript>()
      .Property("g", &ParabolaScript::g)
      .Property("speed", &ParabolaScript::speed)
      .Property("duration", &ParabolaScript::duration)
      .Property("timeScale", &ParabolaScript::timeScale);

  using E = AnimationPerfabScript;
  Register<E>()
      .Property("deadTime", &E::deadTime)
      .Property("offset", &E::offset)
      .Property("moveSpeed", &E::moveSpeed)
      .Property("scale", &E::scale)
      .Property("flyWidth", &E::flyWidth)
      .Property("flyAngle", &E::flyAngle)
      .Property("rotation", &E::rotation)
      .Property("upAndDown", &E::upAndDown)
      .Method("ForceEnd", &E::ForceEnd);

  Register<UITextureEnableUV>();
  Register<ShowClickEffect>();
}

}  // namespace ui
