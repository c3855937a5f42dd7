// Keyframed clip animation (position, scale, rotation, alpha, colour, active; events calling members by name),
// sprite frame animation, and a simple particle emitter.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/render/Atlas.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct AnimationCurve {
  enum class Property {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationX,
    RotationY,
    RotationZ,
    Alpha,
    ColorR,
    ColorG,
    ColorB,
    Active
  };
  struct Key {
    float time;
    float value;
  };
  std::string path;  // child path from the animated object; empty for the object itself
  Property property = Property::PositionX;
  std::vector<Key> keys;  // sorted by time; values between keys are linear, outside clamp to the ends
  float Evaluate(float time) const;
};

struct AnimationEvent {
  float time = 0;
  std::string functionName;  // member called on every component of the animated object
  core::Value argument;
};

struct AnimationClip {
  std::string name;
  float length = 0;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;  // sorted by time
};

class Animation final : public Component {
  QO_COMPONENT(Animation)

 public:
  void AddClip(std::shared_ptr<const AnimationClip> clip);
  bool HasClip(std::string_view name) const { return Find(name) != nullptr; }
  const AnimationClip* GetClip(std::string_view name) const { return Find(name); }
  std::vector<std::string> ClipNames() const;
  const std::string& defaultClip() const { return defaultClip_; }
  void SetDefaultClip(std::string name) { defaultClip_ = std::move(name); }
  bool playAutomatically = true;
  // Real time instead of scaled time (animations that must run while the game is paused).
  bool ignoreTimeScale = false;
  float speed = 1;

  // Plays a clip from its start; false when there is no such clip.
  bool Play(std::string_view name);
  bool Play() { return Play(defaultClip_); }
  void Stop();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const { return playing_ && current_ && current_->name == name; }
  const AnimationClip* currentClip() const { return current_.get(); }
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float normalizedTime() const;
  void SetNormalizedTime(float t);
  // Applies the current clip at the current time now, without advancing.
  void Sample();
  // Advances by `seconds` (events in between fire); the frame loop calls this with the frame's time.
  void Advance(float seconds);

  void Start() override;
  void Update() override;

 private:
  const AnimationClip* Find(std::string_view name) const;
  std::shared_ptr<const AnimationClip> FindShared(std::string_view name) const;
  void Apply(float localTime);
  float LocalTime(float time) const;
  void FireEvents(float from, float to);

  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::string defaultClip_;
  std::shared_ptr<const AnimationClip> current_;
  float time_ = 0;
  bool playing_ = false;
};

// Cycles a sprite through the atlas's sprites whose names start with `namePrefix` (in name order).
class UISpriteAnimation final : public Component {
  QO_COMPONENT(UISpriteAnimation)

 public:
  int framesPerSecond = 30;
  std::string namePrefix;
  bool loop = true;
  bool ignoreTimeScale = true;
  bool isPlaying() const { return playing_; }
  int frameIndex() const { return frame_; }
  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  void ResetToBeginning();
  void RebuildFrames();

  void Start() override { RebuildFrames(); }
  void Update() override;

 private:
  std::vector<std::string> frames_;
  float accumulated_ = 0;
  int frame_ = 0;
  bool playing_ = true;
};

// A small emitter of sprite particles drawn as a widget: fixed seed, so runs are reproducible.
class ParticleEmitter final : public Widget {
  QO_COMPONENT(ParticleEmitter)

 public:
  std::shared_ptr<render::Atlas> atlas;
  std::string spriteName;
  float rate = 10;        // particles per second
  float lifetime = 1;     // seconds
  float startSize = 16;   // design units
  float startSpeed = 50;  // design units per second
  float startSizeMultiplier = 1;
  float startSpeedMultiplier = 1;
  float spreadDegrees = 360;  // around +y
  Vector3 gravity{0, 0, 0};
  Color endColor{1, 1, 1, 0};
  int maxParticles = 100;
  bool playing = true;
  uint32_t seed = 1;
  // Set by an owner that advances the emitter itself through Simulate (on real time, say): Update then leaves it
  // alone, so the frame's scaled time is not added on top.
  bool externalClock = false;

  // Advances by `seconds`, spawning and moving particles; `restart` clears them first.
  void Simulate(float seconds, bool restart = false);
  void Clear();
  size_t particleCount() const { return particles_.size(); }

  void Update() override;
  void Fill(DrawContext& context) override;

 private:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float size;
  };
  float NextRandom();
  std::vector<Particle> particles_;
  float spawnDebt_ = 0;
  uint32_t state_ = 0;
};

// Class registration for this file's components, and the template field "clips": the clip descriptions of the
// template format (not a member), each parsed clip added to `animation`. False when the value is not a list.
class TemplateContext;
void RegisterClipAnimationClasses();
bool ReadTemplateClips(Animation& animation, const core::Value& clips, TemplateContext& context);

}  // namespace engine::ui
