// AudioSource: the component that plays clips on a scene object (assigned clip, one-shots, loop, volume, mute,
// pitch). Instantiating its object duplicates the source's settings, not what it is playing.
#pragma once

#include <vector>

#include "core/Object.h"
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace engine::audio {

class AudioSource final : public engine::Component {
  QO_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const core::Ref<AudioClip>& clip() const { return clip_; }
  // A different clip stops the assigned clip's playback (one-shots go on).
  void SetClip(core::Ref<AudioClip> clip);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1; applies to what is playing
  bool mute() const { return mute_; }
  void SetMute(bool mute);  // a muted source keeps playing, unheard
  // Playback speed and pitch together; applies from the next play (clamped to AudioClip's range).
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);  // applies from the next play
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Plays the assigned clip from the start, cutting off its previous playback.
  void Play();
  // Stops the assigned clip and every one-shot.
  void Stop();
  // Plays `clip` once over whatever else plays, without assigning it; `volumeScale` multiplies the volume.
  void PlayOneShot(const core::Ref<AudioClip>& clip, float volumeScale = 1);
  // The assigned clip or a one-shot is playing.
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    VoiceId voice;
    float scale = 1;
    core::Ref<AudioClip> clip;  // kept while it may play
  };

  float EffectiveVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  VoiceRequest Request(AudioClip* clip, float scale, bool loop, bool oneShot) const;
  void ApplyVolume();
  void Prune();

  core::Ref<AudioClip> clip_;
  core::Ref<AudioClip> playingClip_;  // the clip of `voice_`, kept while it may play
  float volume_ = 1;
  bool mute_ = false;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;
  VoiceId voice_;
  std::vector<OneShot> oneShots_;
};

// Registers AudioSource with the class registry (templates add it by name).
void RegisterAudioClasses();

}  // namespace engine::audio
