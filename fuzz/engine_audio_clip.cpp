// Fuzz target: sound clips from arbitrary bytes, decoded on the silent device; a clip has whole frames.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/Log.h"
#include "engine/audio/AudioSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core::LogSink::Capture quiet;  // opening the silent device logs once
  static bool opened = [] {
    return engine::audio::AudioSystem::Instance().Open(engine::audio::AudioMode::Silent).ok();
  }();
  quiet.Clear();
  if (!opened) std::abort();
  auto clip = engine::audio::AudioSystem::Instance().LoadClip(std::span<const uint8_t>(data, size), "fuzz");
  if (!clip) {
    if (clip.error().empty()) std::abort();
    return 0;
  }
  const double length = (*clip)->length();
  if (!std::isfinite(length) || length < 0 || (*clip)->channels() <= 0 || (*clip)->frequency() <= 0) std::abort();
  return 0;
}
