// Writing 16-bit PCM WAV files (generated sounds for content and tests).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine::audio {

// Interleaved samples, `channels` per frame, as a RIFF/WAVE file.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int frequency, int channels);

// A sine tone of `seconds` at `hertz`, mono, amplitude 0..1 of full scale.
std::vector<std::uint8_t> ToneWav(double seconds, double hertz, int frequency = 22050, double amplitude = 0.5);

}  // namespace engine::audio
