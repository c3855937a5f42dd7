// AudioClip: owns its sample memory, so the mixer only ever borrows it; pitch by linear resampling.
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::audio {

struct AudioClip::Samples {
  std::vector<std::uint8_t> data;
  Mix_Chunk chunk{};

  explicit Samples(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {
    chunk.allocated = 0;  // the mixer must never free our memory
    chunk.abuf = data.data();
    chunk.alen = static_cast<Uint32>(data.size());
    chunk.volume = MIX_MAX_VOLUME;
  }
  Samples(const Samples&) = delete;
  Samples& operator=(const Samples&) = delete;

  // A channel still playing this memory is halted before the memory goes.
  ~Samples() {
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
      return;
    }
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
      if (Mix_GetChunk(channel) == &chunk && Mix_Playing(channel) != 0) {
        Mix_HaltChannel(channel);
      }
    }
  }
};

namespace {

std::size_t BytesPerSample(std::uint16_t format) {
  return SDL_AUDIO_BITSIZE(format) / 8;
}

// Linear interpolation of 16-bit frames; `pitch` > 1 is shorter and higher.
std::vector<std::uint8_t> Resample16(const std::vector<std::uint8_t>& input, int channels, float pitch) {
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
  const std::size_t inputFrames = input.size() / frameBytes;
  if (inputFrames == 0) {
    return {};
  }
  const auto outputFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(inputFrames) / pitch));
  std::vector<std::uint8_t> output(outputFrames * frameBytes);
  const auto* in = reinterpret_cast<const std::int16_t*>(input.data());
  auto* out = reinterpret_cast<std::int16_t*>(output.data());
  for (std::size_t frame = 0; frame < outputFrames; ++frame) {
    const double position = static_cast<double>(frame) * pitch;
    const std::size_t base = std::min(static_cast<std::size_t>(position), inputFrames - 1);
    const std::size_t next = std::min(base + 1, inputFrames - 1);
    const double fraction = position - static_cast<double>(base);
    for (int c = 0; c < channels; ++c) {
      const double a = in[base * channels + c];
      const double b = in[next * channels + c];
      out[frame * channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * fraction));
    }
  }
  return output;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::uint8_t> samples, int frequency, int channels,
                     std::uint16_t format)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      format_(format),
      original_(std::make_unique<Samples>(std::move(samples))) {}

AudioClip::~AudioClip() = default;

std::size_t AudioClip::frames() const {
  const std::size_t frameBytes = BytesPerSample(format_) * static_cast<std::size_t>(channels_);
  return frameBytes == 0 ? 0 : original_->data.size() / frameBytes;
}

double AudioClip::length() const {
  return frequency_ > 0 ? static_cast<double>(frames()) / frequency_ : 0.0;
}

Mix_Chunk* AudioClip::ChunkFor(float pitch) {
  pitch = std::clamp(pitch, kMinimumPitch, kMaximumPitch);
  const int key = static_cast<int>(std::lround(pitch * 100));
  // Only 16-bit output is resampled; the device is opened that way, so another format plays unpitched.
  if (key == 100 || SDL_AUDIO_BITSIZE(format_) != 16 || channels_ <= 0) {
    return &original_->chunk;
  }
  auto found = pitched_.find(key);
  if (found == pitched_.end()) {
    // A few pitches are in use at a time (time scale steps); bound the cache all the same.
    if (pitched_.size() >= 8) {
      pitched_.clear();
    }
    found =
        pitched_.emplace(key, std::make_unique<Samples>(Resample16(original_->data, channels_, key / 100.0f))).first;
  }
  return &found->second->chunk;
}

}  // namespace engine::audio
