// A decoded sound: samples in the output device's format, with pitched copies made on demand.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"

struct Mix_Chunk;

namespace engine::audio {

class AudioClip final : public core::Object {
 public:
  ~AudioClip() override;

  static constexpr std::string_view kClassName = "AudioClip";
  std::string_view TypeName() const override { return kClassName; }

  const std::string& name() const { return name_; }
  // Seconds at pitch 1.
  double length() const;
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  std::size_t frames() const;

  // Pitch is clamped to this range: a pitched copy is resampled in memory, so very low pitches would make
  // very large copies.
  static constexpr float kMinimumPitch = 0.25f;
  static constexpr float kMaximumPitch = 4.0f;

 private:
  friend class AudioSystem;
  struct Samples;

  AudioClip(std::string name, std::vector<std::uint8_t> samples, int frequency, int channels, std::uint16_t format);

  // The chunk to play at `pitch` (the original near 1, else a resampled copy, cached per 1/100 of pitch).
  Mix_Chunk* ChunkFor(float pitch);

  std::string name_;
  int frequency_ = 0;
  int channels_ = 0;
  std::uint16_t format_ = 0;
  std::unique_ptr<Samples> original_;
  std::map<int, std::unique_ptr<Samples>> pitched_;
};

}  // namespace engine::audio
