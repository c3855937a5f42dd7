// AudioSource: voices on the audio system, one for the assigned clip and any number of one-shots.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"

namespace engine::audio {

AudioSource::AudioSource(const AudioSource& other)
    : engine::Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      mute_(other.mute_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() { Stop(); }

VoiceRequest AudioSource::Request(AudioClip* clip, float scale, bool loop, bool oneShot) const {
  VoiceRequest request;
  request.clip = clip;
  request.volume = EffectiveVolume(scale);
  request.pitch = pitch_;
  request.loop = loop;
  request.oneShot = oneShot;
  if (engine::GameObject* object = gameObject()) {
    request.source = object->name();
  }
  return request;
}

void AudioSource::SetClip(core::Ref<AudioClip> clip) {
  if (clip.get() != clip_.get() && voice_) {
    AudioSystem::Instance().Stop(voice_);
    voice_ = {};
    playingClip_.reset();
  }
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  if (mute != mute_) {
    mute_ = mute;
    ApplyVolume();
  }
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, AudioClip::kMinimumPitch, AudioClip::kMaximumPitch);
}

void AudioSource::SetLoop(bool loop) { loop_ = loop; }

void AudioSource::Play() {
  auto& system = AudioSystem::Instance();
  if (voice_) {
    system.Stop(voice_);
    voice_ = {};
  }
  playingClip_ = clip_;
  if (clip_) {
    voice_ = system.Start(Request(clip_.get(), 1, loop_, false));
  }
}

void AudioSource::Stop() {
  auto& system = AudioSystem::Instance();
  if (voice_) {
    system.Stop(voice_);
    voice_ = {};
  }
  for (const auto& shot : oneShots_) {
    system.Stop(shot.voice);
  }
  oneShots_.clear();
  playingClip_.reset();
}

void AudioSource::PlayOneShot(const core::Ref<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    return;
  }
  Prune();
  const float scale = std::max(volumeScale, 0.0f);
  const VoiceId voice = AudioSystem::Instance().Start(Request(clip.get(), scale, false, true));
  if (voice) {
    oneShots_.push_back(OneShot{voice, scale, clip});
  }
}

bool AudioSource::isPlaying() const {
  const auto& system = AudioSystem::Instance();
  if (system.IsPlaying(voice_)) {
    return true;
  }
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&system](const OneShot& shot) { return system.IsPlaying(shot.voice); });
}

void AudioSource::ApplyVolume() {
  auto& system = AudioSystem::Instance();
  system.SetVolume(voice_, EffectiveVolume(1));
  for (const auto& shot : oneShots_) {
    system.SetVolume(shot.voice, EffectiveVolume(shot.scale));
  }
}

void AudioSource::Prune() {
  const auto& system = AudioSystem::Instance();
  std::erase_if(oneShots_, [&system](const OneShot& shot) { return !system.IsPlaying(shot.voice); });
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) {
    Play();
  }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void RegisterAudioClasses() {
  static const bool registered = [] {
    auto& registry = engine::ClassRegistry::Instance();
    registry.Register(std::string("AudioClip"), {}, false);
    auto& source = registry.RegisterComponent<AudioSource>();
    using Arguments = std::span<const core::Value>;
    source.AddMember<AudioSource>("Play", [](AudioSource& s, Arguments) {
      s.Play();
      return core::Value();
    });
    source.AddMember<AudioSource>("Stop", [](AudioSource& s, Arguments) {
      s.Stop();
      return core::Value();
    });
    source.AddMember<AudioSource>("isPlaying", [](AudioSource& s, Arguments) { return core::Value(s.isPlaying()); });
    source.AddMember<AudioSource>("PlayOneShot", [](AudioSource& s, Arguments arguments) {
      if (!arguments.empty() && arguments[0].IsObject()) {
        s.PlayOneShot(core::RefCast<AudioClip>(arguments[0].AsObject()));
      }
      return core::Value();
    });
    return true;
  }();
  (void)registered;
}

}  // namespace engine::audio
