// AudioSource: voices on the audio system, one for the assigned clip and any number of one-shots.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Binding.h"
#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"

namespace engine::audio {

// Turns a component's settings into voices on the shared AudioSystem and keeps the ids needed to
// change or stop them. Play fills the single voice_, PlayOneShot adds to oneShots_, and both go
// through Request, which folds mute and scale into one volume. Each clip reference is held beside
// its voice id and dropped only once that voice is stopped or has ended. The copy constructor
// leaves voice_, playingClip_ and oneShots_ empty, so a copy never controls the original's voices.
AudioSource::AudioSource(const AudioSource& other)
    : engine::Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      mute_(other.mute_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() {
  Stop();
}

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
  // Compared by pointer, so assigning the same clip again leaves it playing. The voice stops
  // before playingClip_ lets go of what may be the last reference to the clip.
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
  // Without this check a repeated call would add Volume events to the silent device's record.
  if (mute != mute_) {
    mute_ = mute;
    ApplyVolume();
  }
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, AudioClip::kMinimumPitch, AudioClip::kMaximumPitch);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
}

void AudioSource::Play() {
  auto& system = AudioSystem::Instance();
  if (voice_) {
    system.Stop(voice_);
    voice_ = {};
  }
  // Replaced only after the old voice has stopped. With no clip assigned, Play just ends the
  // previous playback.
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
  // Ended shots leave the list here, so it does not grow with every shot played.
  Prune();
  const float scale = std::max(volumeScale, 0.0f);
  const VoiceId voice = AudioSystem::Instance().Start(Request(clip.get(), scale, false, true));
  if (voice) {
    // The scale is kept because ApplyVolume needs it later: a 0.5 shot on a source turned down to
    // 0.4 becomes 0.2.
    oneShots_.push_back(OneShot{voice, scale, clip});
  }
}

bool AudioSource::isPlaying() const {
  const auto& system = AudioSystem::Instance();
  // voice_ keeps its id after the clip runs out, so the system has to be asked.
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

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

void RegisterAudioClasses() {
  // The static initialiser runs once, so further calls register nothing.
  static const bool registered = [] {
    binding::Register<AudioClip>();
    binding::Register<AudioSource>()
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
        .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("clip", &AudioSource::clip, &AudioSource::SetClip)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("PlayOneShot", &AudioSource::PlayOneShot)
        .Defaults({core::Value(1.0f)});
    return true;
  }();
  (void)registered;
}

}  // namespace engine::audio
