// The audio output: an SDL2_mixer device, or a silent device that records what would play.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Object.h"
#include "core/Result.h"
#include "engine/audio/AudioClip.h"

namespace engine::audio {

enum class AudioMode {
  Automatic,  // a real device when one opens; otherwise silent
  Silent,     // never touches a device (tests, headless runs)
};

// One started voice; 0 is none.
struct VoiceId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(VoiceId, VoiceId) = default;
};

// What a source asks to play.
struct VoiceRequest {
  AudioClip* clip = nullptr;
  float volume = 1;  // already including mute (0) and a one-shot's scale
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  std::string source;  // the source's object name, for the silent device's record
};

// One line of the silent device's record.
struct AudioEvent {
  enum class Kind { Play, Stop, Volume };
  Kind kind = Kind::Play;
  VoiceId voice;
  std::string clip;
  std::string source;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
};

class AudioSystem {
 public:
  static AudioSystem& Instance();

  // Opens (or reopens) the output. Automatic picks the device SDL finds (SDL_AUDIODRIVER names the driver);
  // when none opens it falls back to silent and says why in the log. Silent still decodes clips.
  core::Status Open(AudioMode mode = AudioMode::Automatic);
  void Close();
  bool isOpen() const { return open_; }
  bool isSilent() const { return silent_; }
  // Opens in Automatic mode when nothing is open yet.
  void EnsureOpen();

  // Decodes WAV, OGG, MP3 or FLAC (whatever the mixer was built with). The name is what logs and the silent
  // record call the clip.
  core::Result<core::Ref<AudioClip>> LoadClip(std::span<const std::uint8_t> bytes, std::string name);
  core::Result<core::Ref<AudioClip>> LoadClipFile(const std::string& path);

  // Voices, for audio sources.
  VoiceId Start(const VoiceRequest& request);
  void Stop(VoiceId voice);
  bool IsPlaying(VoiceId voice) const;
  void SetVolume(VoiceId voice, float volume);
  // Voices playing now (both devices).
  std::size_t PlayingCount() const;

  // The silent device's record, oldest first (at most kEventLimit lines are kept).
  const std::deque<AudioEvent>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  static constexpr std::size_t kEventLimit = 10000;
  // The silent device's time is the engine's real time plus this offset; tests without an engine advance it.
  void AdvanceSilentClock(double seconds) { silentOffset_ += seconds; }

 private:
  AudioSystem() = default;
  ~AudioSystem();

  struct SilentVoice {
    double start = 0;
    double duration = 0;  // at the voice's pitch
    bool loop = false;
  };

  double SilentNow() const;
  void Record(AudioEvent event);
  core::Status OpenMixer(bool silentDriver);

  bool open_ = false;
  bool silent_ = false;
  std::uint64_t nextVoice_ = 1;
  // Mixer device: which voice each channel last started.
  std::vector<std::uint64_t> voiceOnChannel_;
  std::unordered_map<std::uint64_t, int> channelOfVoice_;
  // Silent device.
  std::unordered_map<std::uint64_t, SilentVoice> silentVoices_;
  std::deque<AudioEvent> events_;
  double silentOffset_ = 0;
};

}  // namespace engine::audio
