// 16-bit PCM WAV writer (little-endian fields, one "fmt " and one "data" chunk).
#include "engine/audio/Wav.h"

#include <cmath>
#include <numbers>

namespace engine::audio {
namespace {
// Builds a WAV file in memory. ToneWav computes mono sine samples and hands them to EncodeWav,
// which writes a 44-byte header and then the samples through Put16, Put32 and PutTag. These
// helpers append to one vector, so the order of the calls is the file layout. Put16 writes the low
// byte first and ignores bits above the lowest 16.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xffff);
  Put16(out, value >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int frequency, int channels) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<std::uint32_t>(channels));
  Put32(out, static_cast<std::uint32_t>(frequency));
  // Bytes per second: 22050 Hz mono gives 22050 * 2 = 44100.
  Put32(out, static_cast<std::uint32_t>(frequency) * blockAlign);
  Put16(out, blockAlign);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (const std::int16_t sample : samples) {
    // The unsigned cast keeps the two's complement bits: -2 becomes 0xFFFE, written FE FF.
    Put16(out, static_cast<std::uint16_t>(sample));
  }
  return out;
}

std::vector<std::uint8_t> ToneWav(double seconds, double hertz, int frequency, double amplitude) {
  const auto count = static_cast<std::size_t>(std::lround(seconds * frequency));
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double phase = 2 * std::numbers::pi * hertz * static_cast<double>(i) / frequency;
    // Scaling by 32767 keeps amplitude 1 within int16 at both peaks.
    samples[i] = static_cast<std::int16_t>(std::lround(std::sin(phase) * amplitude * 32767));
  }
  return EncodeWav(samples, frequency, 1);
}

}  // namespace engine::audio
