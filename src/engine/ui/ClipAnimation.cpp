// Clip animation, sprite frame animation and particles.
#include "engine/ui/ClipAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Binding.h"
#include "engine/ClassRegistry.h"
#include "engine/Time.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"

namespace engine::ui {

// Finds the two keys around `time` and blends between them; a curve without keys gives 0. With
// keys (0, 10) and (2, 20), time 0.5 gives f = 0.25 and the value 12.5.
float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two clamps above leave a time strictly between the first and last key, so the search finds
  // a key that has another before it, and `next - 1` is valid. The binary search relies on the
  // keys being sorted.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  auto previous = next - 1;
  if (property == Property::Active) return previous->value;  // steps, not blends
  float span = next->time - previous->time;
  float f = span > 0 ? (time - previous->time) / span : 1;
  return previous->value + (next->value - previous->value) * f;
}

// A clip with a known name replaces the old one in its place in the list. If the old one is
// playing, `current_` still shares ownership and it plays on until the next Play. The first clip
// added becomes the default unless one was already set.
void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  for (auto& existing : clips_) {
    if (existing->name == clip->name) {
      existing = std::move(clip);
      return;
    }
  }
  // The name has to be read before the clip is moved into the list.
  if (defaultClip_.empty()) defaultClip_ = clip->name;
  clips_.push_back(std::move(clip));
}

std::vector<std::string> Animation::ClipNames() const {
  std::vector<std::string> names;
  for (const auto& clip : clips_) names.push_back(clip->name);
  return names;
}

const AnimationClip* Animation::Find(std::string_view name) const {
  return FindShared(name).get();
}

std::shared_ptr<const AnimationClip> Animation::FindShared(std::string_view name) const {
  for (const auto& clip : clips_) {
    if (clip->name == name) return clip;
  }
  return nullptr;
}

// An unknown name leaves the current clip and its state untouched. A known one restarts even if it
// is already playing, and its first pose is applied at once instead of at the next Update. Events
// at time 0 are not fired here but by the first Advance that moves the time forward.
bool Animation::Play(std::string_view name) {
  auto clip = FindShared(name);
  if (!clip) return false;
  current_ = std::move(clip);
  time_ = 0;
  playing_ = true;
  Apply(0);
  return true;
}

// Keeps the clip, its time and the pose reached, so Sample and normalizedTime still work
// afterwards.
void Animation::Stop() {
  playing_ = false;
}

// The time is not wrapped, so a looping clip goes past 1: length 2 at time 5 gives 2.5.
float Animation::normalizedTime() const {
  if (!current_ || current_->length <= 0) return 0;
  return time_ / current_->length;
}

void Animation::SetNormalizedTime(float t) {
  if (current_) time_ = t * current_->length;
}

// Maps the running time to a time within the clip; `current_` must be set. For length 2 and time
// 3.5, Loop gives 1.5, PingPong gives 0.5 on its way back, and Once and ClampForever give 2. A
// Loop time exactly at the length maps to 0, so it shows the start pose.
float Animation::LocalTime(float time) const {
  float length = current_->length;
  if (length <= 0) return 0;
  switch (current_->wrapMode) {
    case WrapMode::Loop:
      return std::fmod(std::max(0.0f, time), length);
    case WrapMode::PingPong: {
      float cycle = std::fmod(std::max(0.0f, time), 2 * length);
      return cycle <= length ? cycle : 2 * length - cycle;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      return std::clamp(time, 0.0f, length);
  }
  return time;
}

void Animation::Sample() {
  if (current_) Apply(LocalTime(time_));
}

// Writes each curve's value at clip time `t` to its target; `current_` must be set. Paths are
// looked up again on each call, so children may come and go, and a curve whose child is not found
// is skipped.
void Animation::Apply(float t) {
  GameObject& self = *gameObject();
  for (const AnimationCurve& curve : current_->curves) {
    GameObject* target = curve.path.empty() ? &self : self.FindChild(curve.path);
    if (target == nullptr) continue;
    float v = curve.Evaluate(t);
    // Read afresh for each curve: a curve changes one axis and writes the whole vector back, so it
    // must start from what earlier curves have just set.
    Vector3 p = target->localPosition(), s = target->localScale(), r = target->localEulerAngles();
    using P = AnimationCurve::Property;
    switch (curve.property) {
      case P::PositionX:
        p.x = v;
        target->SetLocalPosition(p);
        break;
      case P::PositionY:
        p.y = v;
        target->SetLocalPosition(p);
        break;
      case P::PositionZ:
        p.z = v;
        target->SetLocalPosition(p);
        break;
      case P::ScaleX:
        s.x = v;
        target->SetLocalScale(s);
        break;
      case P::ScaleY:
        s.y = v;
        target->SetLocalScale(s);
        break;
      case P::ScaleZ:
        s.z = v;
        target->SetLocalScale(s);
        break;
      case P::RotationX:
        r.x = v;
        target->SetLocalEulerAngles(r);
        break;
      case P::RotationY:
        r.y = v;
        target->SetLocalEulerAngles(r);
        break;
      case P::RotationZ:
        r.z = v;
        target->SetLocalEulerAngles(r);
        break;
      case P::Active:
        // The curve holds numbers, so 0.5 and above means active.
        target->SetActive(v >= 0.5f);
        break;
      case P::Alpha:
      case P::ColorR:
      case P::ColorG:
      case P::ColorB:
        // Straight over the components: a list of the widgets would be made each frame the curve runs.
        for (const auto& component : target->components()) {
          auto* widget = dynamic_cast<Widget*>(component.get());
          if (!widget || widget->IsDestroyed()) continue;
          // Only the curve's own channel changes, so separate alpha and colour curves can run on
          // the same widget.
          Color c = widget->color();
          if (curve.property == P::Alpha) c.a = v;
          if (curve.property == P::ColorR) c.r = v;
          if (curve.property == P::ColorG) c.g = v;
          if (curve.property == P::ColorB) c.b = v;
          widget->SetColor(c);
        }
        // Alpha also goes to a panel on the target, while the colour channels reach widgets only.
        if (curve.property == P::Alpha) {
          if (Panel* panel = target->GetComponent<Panel>()) panel->SetAlpha(v);
        }
        break;
    }
  }
}

void Animation::FireEvents(float from, float to) {
  // Events in (from, to], on the clip's unwrapped time line; a handle guards against destruction by a handler.
  if (!current_ || current_->events.empty()) return;
  float length = current_->length;
  Handle<Animation> self(this);
  auto fire = [&](float lo, float hi, bool includeLow) {
    for (const AnimationEvent& event : current_->events) {
      bool after = includeLow ? event.time >= lo : event.time > lo;
      if (after && event.time <= hi) {
        gameObject()->SendMessage(event.functionName, event.argument);
        if (self.Get() == nullptr || !current_) return false;
      }
    }
    return true;
  };
  // A looping step is cut at each end of the clip. For length 2, going from 1.5 to 4.5 gives a
  // span of 3, handled as 1.5 to 2, 0 to 2 and 0 to 0.5, so a long frame passes through each cycle
  // it covers.
  if (current_->wrapMode == WrapMode::Loop && length > 0) {
    float start = std::fmod(from, length), span = to - from;
    while (span > 0) {
      float end = std::min(length, start + span);
      if (!fire(start, end, from == 0 && start == 0)) return;
      span -= end - start;
      start = 0;
      from = 1;  // later cycles include their start
    }
    return;
  }
  // Without looping, both ends are cut to the length. Once the time is past the end the range is
  // empty, so events do not fire again. A step from 0 includes events at exactly 0, which the open
  // lower end would otherwise miss.
  fire(std::min(from, length), std::min(to, length), from == 0);
}

// Moves the time, fires the events passed, then applies the pose, so handlers run before this
// step's pose is set. `time_` keeps growing over loops; LocalTime wraps it for the pose.
void Animation::Advance(float seconds) {
  if (!playing_ || !current_) return;
  float before = time_;
  time_ += seconds * speed;
  FireEvents(before, time_);
  // A handler may have called Stop, in which case the pose stays as it was.
  if (!playing_ || !current_) return;
  Apply(LocalTime(time_));
  // Checked after Apply, so a Once clip ends exactly on its last pose. A ClampForever clip stays
  // playing and keeps applying its end pose.
  if (current_->wrapMode == WrapMode::Once && time_ >= current_->length) playing_ = false;
}

void Animation::Start() {
  // A clip that was already started by a Play call before Start is not replaced by the default.
  if (playAutomatically && !defaultClip_.empty() && !playing_) Play(defaultClip_);
}

void Animation::Update() {
  Advance(static_cast<float>(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()));
}

// --- sprite frames ---

void UISpriteAnimation::RebuildFrames() {
  // Without a sprite or atlas the list stays empty and Update does nothing. An empty prefix takes
  // all names of the atlas. Call this again after changing the prefix or atlas, since the names
  // are stored here.
  frames_.clear();
  auto* sprite = gameObject()->GetComponent<UISprite>();
  if (sprite == nullptr || !sprite->atlas()) return;
  for (const std::string& name : sprite->atlas()->SpriteNames()) {
    if (name.starts_with(namePrefix)) frames_.push_back(name);
  }
  // Names sort as text, so "run10" comes before "run2"; numbered frames need leading zeros to play
  // in number order.
  std::sort(frames_.begin(), frames_.end());
}

// Also resumes a paused or finished animation, and shows the first frame at once rather than after
// one step.
void UISpriteAnimation::ResetToBeginning() {
  frame_ = 0;
  accumulated_ = 0;
  playing_ = true;
  if (auto* sprite = gameObject()->GetComponent<UISprite>(); sprite != nullptr && !frames_.empty()) {
    sprite->SetSpriteName(frames_[0]);
  }
}

void UISpriteAnimation::Update() {
  // With fewer than two frames there is nothing to cycle, and the rate check guards the division
  // below.
  if (!playing_ || frames_.size() < 2 || framesPerSecond <= 0) return;
  accumulated_ += static_cast<float>(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
  float step = 1.0f / framesPerSecond;
  bool changed = false;
  // A long frame takes several steps and carries the rest over: at 10 frames per second, 0.25 s
  // advances two frames and keeps 0.05 s. The sprite is set once afterwards, to the final frame
  // only.
  while (accumulated_ >= step) {
    accumulated_ -= step;
    if (frame_ + 1 < static_cast<int>(frames_.size())) {
      ++frame_;
    } else if (loop) {
      frame_ = 0;
    } else {
      // Without looping the index stays on the last frame. Steps already taken in this call still
      // count as a change, so that frame is shown.
      playing_ = false;
      break;
    }
    changed = true;
  }
  if (changed) {
    if (auto* sprite = gameObject()->GetComponent<UISprite>()) sprite->SetSpriteName(frames_[frame_]);
  }
}

// --- particles ---

float ParticleEmitter::NextRandom() {
  // The unsigned state wraps on overflow, which is well defined. The upper 24 bits fit a float
  // exactly, so the result is at least 0 and below 1.
  state_ = state_ * 1664525u + 1013904223u;
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

// Puts the random state back to the seed as well, so a restarted emitter repeats the same
// particles.
void ParticleEmitter::Clear() {
  particles_.clear();
  spawnDebt_ = 0;
  state_ = seed;
}

void ParticleEmitter::Simulate(float seconds, bool restart) {
  if (restart) Clear();
  // The state is 0 until the emitter first runs, so a seed set after construction is still picked
  // up here.
  if (state_ == 0) state_ = seed;
  // Fixed sub-steps keep the result independent of how the time is split.
  const float step = 1.0f / 60;
  while (seconds > 0) {
    // The last sub-step takes what is left: 0.04 s runs as two steps of 1/60 s and one of about
    // 0.0067 s.
    float dt = std::min(step, seconds);
    seconds -= dt;
    for (Particle& p : particles_) {
      p.age += dt;
      // Velocity is updated before position, so gravity already acts on the movement of the same
      // sub-step.
      p.velocity = p.velocity + gravity * dt;
      p.position = p.position + p.velocity * dt;
    }
    // Expired particles go before new ones are made, so their places under `maxParticles` are free
    // in this sub-step.
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    // When not playing, nothing new is spawned, but live particles move on and age out.
    if (!playing) continue;
    spawnDebt_ += rate * dt;
    // Whole particles are paid out of the fraction built up: rate 10 adds 1/6 per full sub-step,
    // one particle every six. The small tolerance keeps float rounding just below 1 from delaying
    // a spawn by a step.
    while (spawnDebt_ >= 1 - 1e-4f && static_cast<int>(particles_.size()) < maxParticles) {
      spawnDebt_ -= 1;
      // Centred on 90 degrees, straight along +y: a spread of 60 gives angles from 60 to 120. The
      // angle draws its random number before the speed does, and swapping the two would change the
      // pattern a seed produces.
      float angle = (90 + (NextRandom() - 0.5f) * spreadDegrees) * std::numbers::pi_v<float> / 180;
      // Varies the speed by a quarter either way: a start speed of 50 gives 37.5 to 62.5 before
      // the multiplier.
      float speed = startSpeed * startSpeedMultiplier * (0.75f + 0.5f * NextRandom());
      particles_.push_back(
          {{}, {std::cos(angle) * speed, std::sin(angle) * speed, 0}, 0, startSize * startSizeMultiplier});
    }
    // While the emitter is full the debt would keep growing; the cap stops a burst when places
    // become free.
    spawnDebt_ = std::min(spawnDebt_, 1.0f);
  }
}

void ParticleEmitter::Update() {
  if (!externalClock) Simulate(static_cast<float>(Time::deltaTime()));
}

void ParticleEmitter::Fill(DrawContext& context) {
  // With no atlas or an unknown sprite name, particles are still drawn, as rectangles without a
  // texture.
  const render::SpriteData* data = atlas ? atlas->Find(spriteName) : nullptr;
  render::TextureId texture = data != nullptr ? atlas->Texture(context.backend) : render::kNoTexture;
  render::RectF uv{0, 0, 1, 1};
  if (data != nullptr) {
    float w = static_cast<float>(atlas->Pixels().width), h = static_cast<float>(atlas->Pixels().height);
    // Turns the sprite's pixel rectangle into fractions of the atlas: x 64 and width 32 in an
    // atlas 256 wide give 0.25 and 0.125.
    uv = {data->rect.x / w, data->rect.y / h, data->rect.width / w, data->rect.height / h};
  }
  for (const Particle& p : particles_) {
    // Age runs from 0 to 1 over the lifetime and blends the widget's own colour into `endColor`;
    // the inherited alpha is multiplied in afterwards.
    float t = lifetime > 0 ? p.age / lifetime : 1;
    Color c = Color::Lerp(color_, endColor, t);
    c.a *= context.alpha;
    float half = p.size / 2;
    AddRect(context, texture, {p.position.x - half, p.position.y - half, p.position.x + half, p.position.y + half}, uv,
            c.ToBytes(), c.ToBytes());
  }
}

// --- templates ---

void RegisterClipAnimationClasses() {
  // Play has two overloads, so a lambda picks the one that takes a name.
  binding::Register<Animation>()
      .Method("Play", [](Animation& animation, std::string name) { return animation.Play(name); })
      .Method("HasClip", &Animation::HasClip)
      .Property("defaultClip", &Animation::defaultClip, &Animation::SetDefaultClip)
      .Property("playAutomatically", &Animation::playAutomatically)
      .Property("ignoreTimeScale", &Animation::ignoreTimeScale);
  binding::Register<UISpriteAnimation>()
      .Property("framesPerSecond", &UISpriteAnimation::framesPerSecond)
      .Property("namePrefix", &UISpriteAnimation::namePrefix)
      .Property("loop", &UISpriteAnimation::loop);
  // A default argument is not part of a member pointer's type, so the `restart` default of
  // Simulate is given again in its binding.
  binding::Register<ParticleEmitter>(std::string(Widget::kClassName))
      .Property("playing", &ParticleEmitter::playing)
      .Property("rate", &ParticleEmitter::rate)
      // The atlas by its name in the atlas library.
      .Property(
          "atlas", [](ParticleEmitter& p) { return p.atlas ? p.atlas->Name() : std::string(); },
          [](ParticleEmitter& p, std::string name) -> core::Status {
            // An unknown name fails before the assignment, so the emitter keeps the atlas it had.
            auto atlas = AtlasLibrary::Instance().Find(name);
            if (!atlas) return core::Fail("no atlas \"" + name + "\"");
            p.atlas = std::move(atlas);
            return {};
          })
      .Property("spriteName", &ParticleEmitter::spriteName)
      .Also("sprite")
      .Property("lifetime", &ParticleEmitter::lifetime)
      .Property("startSize", &ParticleEmitter::startSize)
      .Property("startSpeed", &ParticleEmitter::startSpeed)
      .Property("spreadDegrees", &ParticleEmitter::spreadDegrees)
      .Method("Simulate", &ParticleEmitter::Simulate)
      .Defaults({core::Value(false)})
      .Method("Clear", &ParticleEmitter::Clear);
}

namespace {

// Names must match exactly, including case. On failure `out` is not written, so the caller's value
// stands.
bool ParseWrap(const core::Value& v, WrapMode& out) {
  if (!v.IsString()) return false;
  static const std::pair<const char*, WrapMode> names[] = {{"Once", WrapMode::Once},
                                                           {"Loop", WrapMode::Loop},
                                                           {"PingPong", WrapMode::PingPong},
                                                           {"ClampForever", WrapMode::ClampForever}};
  for (const auto& [name, mode] : names) {
    if (v.AsString() == name) {
      out = mode;
      return true;
    }
  }
  return false;
}

bool ParseProperty(const std::string& name, AnimationCurve::Property& out) {
  using P = AnimationCurve::Property;
  static const std::pair<const char*, P> names[] = {
      {"position.x", P::PositionX}, {"position.y", P::PositionY}, {"position.z", P::PositionZ},
      {"scale.x", P::ScaleX},       {"scale.y", P::ScaleY},       {"scale.z", P::ScaleZ},
      {"rotation.x", P::RotationX}, {"rotation.y", P::RotationY}, {"rotation.z", P::RotationZ},
      {"alpha", P::Alpha},          {"color.r", P::ColorR},       {"color.g", P::ColorG},
      {"color.b", P::ColorB},       {"active", P::Active}};
  for (const auto& [key, property] : names) {
    if (name == key) {
      out = property;
      return true;
    }
  }
  return false;
}

// A missing value or one that does not convert to a number gives the fallback, without a report.
float Number(const core::Value* v, float fallback) {
  if (v == nullptr) return fallback;
  auto d = v->ToDouble();
  return d ? static_cast<float>(d.value()) : fallback;
}

// One clip description; bad curves and events are reported and left out.
std::shared_ptr<AnimationClip> ParseClip(const core::Value& v, TemplateContext& context) {
  if (!v.IsMap()) {
    context.Error("a clip that is not an object; skipped");
    return nullptr;
  }
  const core::ValueMap& map = v.AsMap();
  auto clip = std::make_shared<AnimationClip>();
  const core::Value* name = map.Get("name");
  if (name == nullptr || !name->IsString()) {
    context.Error("a clip without a name; skipped");
    return nullptr;
  }
  clip->name = name->AsString();
  clip->length = Number(map.Get("length"), 0);
  // A bad mode is reported but the clip is kept, with its default of Once.
  if (const core::Value* wrap = map.Get("wrapMode"); wrap != nullptr && !ParseWrap(*wrap, clip->wrapMode)) {
    context.Error("clip " + clip->name + ": bad wrapMode");
  }
  if (const core::Value* curves = map.Get("curves"); curves != nullptr && curves->IsList()) {
    for (const core::Value& c : curves->AsList()) {
      AnimationCurve curve;
      const core::Value* property = c.IsMap() ? c.AsMap().Get("property") : nullptr;
      const core::Value* keys = c.IsMap() ? c.AsMap().Get("keys") : nullptr;
      // The type checks come before the reads they protect. Passing them also proves that `c` is a
      // map, which the path lookup below relies on.
      if (property == nullptr || !property->IsString() || !ParseProperty(property->AsString(), curve.property) ||
          keys == nullptr || !keys->IsList()) {
        context.Error("clip " + clip->name + ": a curve without a known property or keys; skipped");
        continue;
      }
      if (const core::Value* path = c.AsMap().Get("path"); path != nullptr && path->IsString())
        curve.path = path->AsString();
      bool good = true;
      for (const core::Value& key : keys->AsList()) {
        // One malformed key drops its whole curve, while the clip and its other curves are kept.
        if (!key.IsList() || key.AsList().size() != 2 || !key.AsList()[0].IsNumber() || !key.AsList()[1].IsNumber()) {
          good = false;
          break;
        }
        curve.keys.push_back({Number(&key.AsList()[0], 0), Number(&key.AsList()[1], 0)});
      }
      if (!good) {
        context.Error("clip " + clip->name + ": a key is not [time, value]; curve skipped");
        continue;
      }
      // Evaluate needs this order for its end clamps and binary search. The sort is not stable, so
      // keys with equal times may end up in either order.
      std::sort(curve.keys.begin(), curve.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
      // Keys may extend the clip but never shorten it: length 1 with a last key at 1.5 becomes
      // 1.5, and a clip without a length takes it from its curves. Events do not extend it, so one
      // placed after the end never fires.
      if (!curve.keys.empty()) clip->length = std::max(clip->length, curve.keys.back().time);
      clip->curves.push_back(std::move(curve));
    }
  }
  if (const core::Value* events = map.Get("events"); events != nullptr && events->IsList()) {
    for (const core::Value& e : events->AsList()) {
      const core::Value* function = e.IsMap() ? e.AsMap().Get("function") : nullptr;
      if (function == nullptr || !function->IsString()) {
        context.Error("clip " + clip->name + ": an event without a function; skipped");
        continue;
      }
      AnimationEvent event;
      event.functionName = function->AsString();
      event.time = Number(e.AsMap().Get("time"), 0);
      if (const core::Value* argument = e.AsMap().Get("argument")) event.argument = *argument;
      clip->events.push_back(std::move(event));
    }
    // FireEvents walks the list in order, so events passed in the same step fire by time.
    std::sort(clip->events.begin(), clip->events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  }
  return clip;
}

}  // namespace

// False only when the value is not a list. A bad entry is reported by ParseClip and skipped, and
// the clips around it are still added.
bool ReadTemplateClips(Animation& animation, const core::Value& clips, TemplateContext& context) {
  if (!clips.IsList()) return false;
  for (const core::Value& entry : clips.AsList()) {
    if (auto clip = ParseClip(entry, context)) animation.AddClip(std::move(clip));
  }
  return true;
}

}  // namespace engine::ui
