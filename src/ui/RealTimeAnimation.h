// Components that template authors attach to effects and panels: clip, flip-book and particle playback on the
// engine's real-time clock (time scale 0 does not stop them), particle scaling with the object, the shader
// inputs of scaled particles, a throw along a parabola, the effect descriptor that removes its effect, a texture
// redrawn every frame, and the effect shown where the player touches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RealTime.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace ui {

// Plays a clip of the object's clip animation in real time.
class AnimationIgronTime final : public engine::Component {
  QO_COMPONENT(AnimationIgronTime)
 public:
  std::string clipName;
  // With `scaled` the clip just starts in scaled time; otherwise it is driven by real time at each frame's end
  // until it ends (a looping clip starts over each time its length is passed).
  static engine::Routine PlayIgronAnimation(engine::Handle<engine::ui::Animation> animation, std::string clip,
                                            bool scaled);
  void Start() override;
};

// A flip-book of the atlas sprites whose names start with a prefix, on real time.
class UISpriteAnimationIgnoreTime final : public engine::Component {
  QO_COMPONENT(UISpriteAnimationIgnoreTime)
 public:
  float mSecondFPS = 20;
  std::string mPrefix;
  bool mLoop = true;
  engine::Handle<engine::ui::UISprite> mSprite;
  float mDelta = 0;
  int mIndex = 0;
  bool mActive = true;
  std::vector<std::string> mSpriteNames;

  int frames() const { return static_cast<int>(mSpriteNames.size()); }
  bool loop() const { return mLoop; }
  void SetLoop(bool value) { mLoop = value; }
  bool isPlaying() const { return mActive; }
  void RebuildSpriteList();
  void Reset();

  void Start() override { RebuildSpriteList(); }
  void OnEnable() override;
  void Update() override;

 private:
  // Whole milliseconds of real time (remainder carried), at most 1 s a step.
  engine::ui::RealTimeDelta mRealTime;
};

// Advances the object's particle systems (children included) by real time. While enabled it drives them itself,
// so the frame's scaled time never moves them; disabled or removed, it hands them back to the frame loop.
class ParticleSystemIgnoreTime final : public engine::Component {
  QO_COMPONENT(ParticleSystemIgnoreTime)
 public:
  ParticleSystemIgnoreTime() = default;
  // A copy drives the emitters of its own object, not the original's.
  ParticleSystemIgnoreTime(const ParticleSystemIgnoreTime& other)
      : engine::Component(other), mLastTime(other.mLastTime) {}
  engine::Handle<engine::ui::ParticleEmitter> mParticle;
  float mLastTime = 0;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  // Takes the emitters under the object off the frame's scaled time.
  void Claim();
  std::vector<engine::Handle<engine::ui::ParticleEmitter>> mDriven;
};

// Scales the start size and speed of the particle systems under the object, by default with its scale.
class ParticleSystemScale final : public engine::Component {
  QO_COMPONENT(ParticleSystemScale)
 public:
  float scaleSize = -1;
  float scaleSpeed = -1;
  bool includeInactive = true;
  void Start() override;
};

// The two shader inputs of a scaled particle effect, written into the material of the object's renderer for
// each camera about to draw the object.
class ParticleScaler final : public engine::Component, public engine::ui::RenderObjectHandler {
  QO_COMPONENT(ParticleScaler)
 public:
  static constexpr std::string_view kPosition = "_Position";
  static constexpr std::string_view kScale = "_Scale";
  // "_Position": the hierarchy root's position in the camera's space (w = 0); "_Scale": the object's world scale.
  void OnWillRenderObject(const engine::Affine& worldToCamera) override;
};

// Throws the object along a parabola from where it was created; it rests at the end point after `duration`.
class ParabolaScript final : public engine::Component {
  QO_COMPONENT(ParabolaScript)
 public:
  float g = -98;
  engine::Vector3 speed{0, 100, 0};
  float duration = 1;
  float timeScale = 1;
  float mDeltaTime = 0;
  engine::Vector3 mStartPosition;
  void Start() override { mStartPosition = gameObject()->localPosition(); }
  void Update() override;
};

// The descriptor effect templates carry; removes its effect after `deadTime` or when its clip stops.
class AnimationPerfabScript final : public engine::Component {
  QO_COMPONENT(AnimationPerfabScript)
 public:
  float deadTime = 0;
  engine::Vector3 offset{0, -50, -40};
  float moveSpeed = 0;
  float scale = 1;
  float flyWidth = 0;
  bool flyAngle = true;
  bool rotation = false;
  bool upAndDown = false;
  void ForceEnd();
  void Awake() override;
  void Update() override;
};

// Marks its texture widget changed every frame, so its geometry and texture coordinates are rebuilt.
class UITextureEnableUV final : public engine::Component {
  QO_COMPONENT(UITextureEnableUV)
 public:
  engine::Handle<engine::ui::UITexture> mTex;
  void Awake() override;
  void Update() override;
};

// The effect shown where the player touches; advances the tutorial step that waits for a click.
class ShowClickEffect final : public engine::Component, public engine::ui::PointerHandler {
  QO_COMPONENT(ShowClickEffect)
 public:
  static constexpr float kLifeSeconds = 0.45f;
  static constexpr float kDesignUnit = 0.003125f;
  // Design units per screen pixel and the horizontal margin, from the first click of the process on.
  static float scale;
  static float offsetX;
  static void ResetClassState();
  void OnClick() override { Play(); }
  // The shared click effect: the sound and the effect where the pointer last was; panels play it for their taps.
  static void Play();
};

void RegisterRealTimeAnimation();

}  // namespace ui
