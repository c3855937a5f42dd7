// AudioSystem: opens SDL2_mixer on a real driver, or on SDL's dummy driver for the silent device (which only
// decodes clips and keeps its own voices, so that what plays and for how long is deterministic).
#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/Log.h"
#include "engine/Time.h"

namespace engine::audio {
namespace {

// Plays voices through SDL2_mixer channels or, when silent, works out from clip lengths and a
// clock what would be playing. Open first closes an earlier device, then tries a real driver and
// falls back to the silent one; Start and LoadClip open it on demand. Start hands out increasing
// ids, and Stop, IsPlaying and SetVolume look them up in channelOfVoice_ or silentVoices_.
// Channels are reused, so an id owns its channel only while voiceOnChannel_ still names it. The
// entry of a voice that ran out stays until Stop, Close or the pruning in Start removes it.
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// Frames per mixing step: 1024 / 44100 Hz is about 23 ms.
constexpr int kChunkFrames = 1024;
constexpr int kInitialMixChannels = 16;

// MIX_MAX_VOLUME is 128, so 0.5 gives 64; a one-shot scale that lifts the volume past 1 is cut to
// 128 here.
int ToMixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

AudioSystem& AudioSystem::Instance() {
  static AudioSystem system;
  return system;
}

AudioSystem::~AudioSystem() {
  Close();
}

// The status can be dropped: Open leaves open_ set even when no driver starts, so a failure is not
// retried on every call.
void AudioSystem::EnsureOpen() {
  if (!open_) {
    (void)Open(AudioMode::Automatic);
  }
}

core::Status AudioSystem::OpenMixer(bool silentDriver) {
  if (silentDriver) {
    // The dummy driver gives the mixer an output format to decode into without touching any hardware.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
  const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (silentDriver) {
    // The hint is needed only during SDL_InitSubSystem; left in place, it would force the dummy
    // driver on a later Automatic open too.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (initialised != 0) {
    return core::Fail(std::string("audio driver did not start: ") + SDL_GetError());
  }
  // The final 0 allows no format changes, so SDL converts for the device and the mixer keeps the
  // format asked for.
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) != 0) {
    std::string message = std::string("audio device did not open: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return core::Fail(std::move(message));
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);  // formats missing from this build just fail to load
  Mix_AllocateChannels(kInitialMixChannels);
  voiceOnChannel_.assign(kInitialMixChannels, 0);
  return core::OkStatus();
}

core::Status AudioSystem::Open(AudioMode mode) {
  Close();
  if (mode == AudioMode::Automatic) {
    auto opened = OpenMixer(false);
    if (opened.ok()) {
      open_ = true;
      silent_ = false;
      const char* driver = SDL_GetCurrentAudioDriver();
      core::LogInfo(std::string("Audio: playing through the \"") + (driver ? driver : "?") + "\" driver");
      return core::OkStatus();
    }
    const bool driverNamed = SDL_getenv("SDL_AUDIODRIVER") != nullptr;
    const std::string message = "Audio: " + opened.error() + "; sounds are silent";
    if (driverNamed) {
      core::LogWarning(message);
    } else {
      core::LogInfo(message);
    }
  }
  // Set before the dummy driver is tried, so the device counts as open and silent even when that
  // fails.
  silent_ = true;
  open_ = true;
  auto decoder = OpenMixer(true);
  if (!decoder.ok()) {
    // Without even the dummy driver clips cannot be decoded; the device stays silent and loads fail.
    core::LogWarning("Audio: " + decoder.error() + "; clips cannot be decoded");
    return decoder;
  }
  return core::OkStatus();
}

// events_, nextVoice_ and silentOffset_ survive, so an id from before a reopen never matches a new
// voice.
void AudioSystem::Close() {
  if (!open_) {
    return;
  }
  // Mix_QuerySpec returns 0 when no mixer is open, as after a failed dummy driver; then there is
  // nothing to shut down.
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  open_ = false;
  silent_ = false;
  voiceOnChannel_.clear();
  channelOfVoice_.clear();
  silentVoices_.clear();
}

core::Result<core::Ref<AudioClip>> AudioSystem::LoadClip(std::span<const std::uint8_t> bytes, std::string name) {
  EnsureOpen();
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    return core::Fail("Audio: cannot decode \"" + name + "\": no audio output is open");
  }
  if (bytes.empty()) {
    return core::Fail("Audio: cannot decode \"" + name + "\": no data");
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The stream is closed here, not by the mixer: some of its refusals return without closing it.
  Mix_Chunk* decoded = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
  if (stream) SDL_RWclose(stream);
  if (decoded == nullptr) {
    return core::Fail("Audio: cannot decode \"" + name + "\": " + Mix_GetError());
  }
  // The mixer has already converted the sound to its output format, so the clip takes the queried
  // frequency, channels and format, not the file's. Copying the samples lets the chunk be freed.
  std::vector<std::uint8_t> samples(decoded->abuf, decoded->abuf + decoded->alen);
  Mix_FreeChunk(decoded);
  return core::Ref<AudioClip>(new AudioClip(std::move(name), std::move(samples), frequency, channels, format));
}

core::Result<core::Ref<AudioClip>> AudioSystem::LoadClipFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return core::Fail("Audio: cannot open \"" + path + "\"");
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // "sounds/door.open.ogg" ends up as "door.open". Without a slash, npos + 1 wraps to 0 and the
  // whole path is used.
  std::string name = path.substr(path.find_last_of('/') + 1);
  name = name.substr(0, name.find_last_of('.'));
  return LoadClip(bytes, std::move(name));
}

double AudioSystem::SilentNow() const {
  return engine::Time::unscaledTime() + silentOffset_;
}

void AudioSystem::Record(AudioEvent event) {
  if (events_.size() >= kEventLimit) {
    events_.pop_front();
  }
  events_.push_back(std::move(event));
}

VoiceId AudioSystem::Start(const VoiceRequest& request) {
  EnsureOpen();
  if (request.clip == nullptr) {
    return {};
  }
  const float pitch = std::clamp(request.pitch, AudioClip::kMinimumPitch, AudioClip::kMaximumPitch);
  const VoiceId voice{nextVoice_++};
  if (silent_) {
    // Prune finished voices so that a long headless run keeps a small table.
    if (silentVoices_.size() > 256) {
      const double now = SilentNow();
      std::erase_if(silentVoices_, [now](const auto& entry) {
        return !entry.second.loop && now - entry.second.start >= entry.second.duration;
      });
    }
    // A clip of length 3 at pitch 1.5 gets duration 2. A looping voice ignores its duration and
    // lasts until Stop or Close.
    silentVoices_[voice.value] = SilentVoice{SilentNow(), request.clip->length() / pitch, request.loop};
    Record({AudioEvent::Kind::Play, voice, request.clip->name(), request.source, request.volume, pitch, request.loop,
            request.oneShot});
    return voice;
  }
  Mix_Chunk* chunk = request.clip->ChunkFor(pitch);
  // The channel is picked here, not by the mixer, so that its volume is set before the first sample plays.
  // Only this thread starts channels; the mixer's thread can only make more of them free meanwhile.
  int count = Mix_AllocateChannels(-1);
  int channel = -1;
  for (int candidate = 0; candidate < count && channel < 0; ++candidate) {
    if (Mix_Playing(candidate) == 0) {
      channel = candidate;
    }
  }
  if (channel < 0) {
    // Every channel busy: grow the mixer rather than cut a sound off.
    channel = count;
    // The first new channel has the old count as its index: with 16 busy, channel is 16 and count
    // becomes 32. If the mixer cannot grow, the channel >= count test below refuses the voice.
    count = Mix_AllocateChannels(count * 2);
  }
  voiceOnChannel_.resize(static_cast<std::size_t>(std::max(count, channel + 1)), 0);
  Mix_Volume(channel, ToMixerVolume(request.volume));
  if (channel >= count || Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
    core::LogWarning(std::string("Audio: cannot play \"") + request.clip->name() + "\": " + Mix_GetError());
    return {};
  }
  // This takes the channel from the voice that last used it, whose id then no longer matches and
  // reads as ended.
  voiceOnChannel_[static_cast<std::size_t>(channel)] = voice.value;
  // With 16 channels this runs once more than 64 entries have gathered, and leaves at most one per
  // channel.
  if (channelOfVoice_.size() > voiceOnChannel_.size() * 4) {
    std::erase_if(channelOfVoice_, [this](const auto& entry) {
      return voiceOnChannel_[static_cast<std::size_t>(entry.second)] != entry.first;
    });
  }
  channelOfVoice_[voice.value] = channel;
  return voice;
}

void AudioSystem::Stop(VoiceId voice) {
  if (!voice || !open_) {
    return;
  }
  if (silent_) {
    auto found = silentVoices_.find(voice.value);
    if (found != silentVoices_.end()) {
      // A voice that already ran out by itself gets no Stop event.
      const bool wasPlaying = found->second.loop || SilentNow() - found->second.start < found->second.duration;
      silentVoices_.erase(found);
      if (wasPlaying) {
        Record({AudioEvent::Kind::Stop, voice, {}, {}, 0, 1, false, false});
      }
    }
    return;
  }
  auto found = channelOfVoice_.find(voice.value);
  if (found == channelOfVoice_.end()) {
    return;
  }
  const int channel = found->second;
  // The channel may have passed to a newer voice since; halting it unchecked would cut that one
  // off.
  if (voiceOnChannel_[static_cast<std::size_t>(channel)] == voice.value) {
    Mix_HaltChannel(channel);
    voiceOnChannel_[static_cast<std::size_t>(channel)] = 0;
  }
  channelOfVoice_.erase(found);
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
  if (!voice || !open_) {
    return false;
  }
  if (silent_) {
    auto found = silentVoices_.find(voice.value);
    // The end is exclusive: started at 10 with duration 2, a voice still plays at 11.9 and has
    // ended at 12.
    return found != silentVoices_.end() &&
           (found->second.loop || SilentNow() - found->second.start < found->second.duration);
  }
  auto found = channelOfVoice_.find(voice.value);
  return found != channelOfVoice_.end() && voiceOnChannel_[static_cast<std::size_t>(found->second)] == voice.value &&
         Mix_Playing(found->second) != 0;
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
  // Keeps an ended voice from changing the volume of the channel's next user, and ensures that
  // at() below finds an entry.
  if (!IsPlaying(voice)) {
    return;
  }
  if (silent_) {
    Record({AudioEvent::Kind::Volume, voice, {}, {}, volume, 1, false, false});
    return;
  }
  Mix_Volume(channelOfVoice_.at(voice.value), ToMixerVolume(volume));
}

std::size_t AudioSystem::PlayingCount() const {
  if (!open_) {
    return 0;
  }
  if (silent_) {
    // Ended voices can still be in the table, so its size alone would count too many.
    const double now = SilentNow();
    return static_cast<std::size_t>(std::count_if(silentVoices_.begin(), silentVoices_.end(), [now](const auto& e) {
      return e.second.loop || now - e.second.start < e.second.duration;
    }));
  }
  return static_cast<std::size_t>(Mix_Playing(-1));
}

}  // namespace engine::audio
