// Generated sound effects: short synthesised chimes, fanfares, warnings and clicks under the names the game plays.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tools/content-gen/ContentGen.h"

namespace contentgen {
namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;

struct Note {
  float start;      // seconds
  float length;     // seconds
  float frequency;  // Hz
  float volume;
};

// Notes with a soft attack, exponential decay and two overtones, mixed and limited to -1..1.
std::vector<float> Tones(const std::vector<Note>& notes, float square = 0) {
  float total = 0;
  for (const Note& n : notes) total = std::max(total, n.start + n.length);
  std::vector<float> out(static_cast<size_t>((total + 0.05f) * kRate), 0.0f);
  for (const Note& n : notes) {
    const size_t first = static_cast<size_t>(n.start * kRate), count = static_cast<size_t>(n.length * kRate);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float envelope = std::min(1.0f, t / 0.005f) * std::exp(-4.0f * t / n.length);
      const float phase = 2 * kPi * n.frequency * t;
      float wave = std::sin(phase) + 0.35f * std::sin(2 * phase) + 0.15f * std::sin(3 * phase);
      if (square > 0) wave = (1 - square) * wave + square * (std::sin(phase) >= 0 ? 1.0f : -1.0f);
      out[first + i] += n.volume * envelope * wave * 0.6f;
    }
  }
  for (float& s : out) s = std::tanh(s);
  return out;
}

std::vector<float> Tones(std::initializer_list<Note> notes, float square = 0) {
  return Tones(std::vector<Note>(notes), square);
}

// A looping tune: one note per beat from `steps` (semitones above `root`, -100 a rest) over a bass note per bar of
// four beats from `bass`.
std::vector<float> Tune(float root, float beat, std::initializer_list<int> steps, std::initializer_list<int> bass) {
  auto pitch = [root](int semitones) { return root * std::pow(2.0f, static_cast<float>(semitones) / 12.0f); };
  std::vector<Note> notes;
  float at = 0;
  for (int step : steps) {
    if (step > -100) notes.push_back({at, beat * 1.6f, pitch(step), 0.55f});
    at += beat;
  }
  float bar = 0;
  for (int step : bass) {
    notes.push_back({bar, beat * 4, pitch(step - 12), 0.45f});
    bar += beat * 4;
  }
  std::vector<float> out = Tones(notes);
  out.resize(static_cast<size_t>(at * kRate), 0.0f);  // whole beats, so that the loop keeps time
  return out;
}

// Filtered noise bursts (clicks, thuds), from a fixed-seed generator so every build writes the same bytes.
std::vector<float> Noise(float length, float decay, float smoothing) {
  std::vector<float> out(static_cast<size_t>(length * kRate));
  uint32_t state = 0x2545F491u;
  float low = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    low += (white - low) * smoothing;
    out[i] = low * std::exp(-decay * static_cast<float>(i) / kRate);
  }
  return out;
}

// `top` mixed into `base` from `start` seconds on, the result as long as the longer of the two.
std::vector<float> Layer(std::vector<float> base, const std::vector<float>& top, float start) {
  const size_t first = static_cast<size_t>(start * kRate);
  if (base.size() < first + top.size()) base.resize(first + top.size(), 0.0f);
  for (size_t i = 0; i < top.size(); ++i) base[first + i] = std::clamp(base[first + i] + top[i], -1.0f, 1.0f);
  return base;
}

// War drums: a deep thump with a noise slap at each of `beats` (seconds), the louder for a larger `volume`.
std::vector<float> Drums(std::initializer_list<float> beats, float volume = 0.9f) {
  std::vector<Note> notes;
  for (float beat : beats)
    notes.push_back({beat, 0.45f, 62, volume}), notes.push_back({beat, 0.2f, 124, volume * 0.4f});
  std::vector<float> out = Tones(notes);
  std::vector<float> slap = Noise(0.08f, 45, 0.3f);
  for (float& sample : slap) sample *= volume * 0.5f;
  for (float beat : beats) out = Layer(std::move(out), slap, beat);
  return out;
}

}  // namespace

std::string WavBytes(const std::vector<float>& samples, int rate) {
  std::string bytes;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    bytes.push_back(static_cast<char>(v));
    bytes.push_back(static_cast<char>(v >> 8));
  };
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  bytes += "RIFF";
  u32(36 + dataSize);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  bytes += "data";
  u32(dataSize);
  for (float s : samples) {
    const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767);
    u16(static_cast<uint16_t>(static_cast<int16_t>(value)));
  }
  return bytes;
}

core::Status WriteSounds(Output& out) {
  const float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f, A4 = 440.0f, F4 = 349.23f, D4 = 293.66f;
  struct Sound {
    const char* name;
    std::vector<float> samples;
  };
  const Sound sounds[] = {
      // Level up: a rising arpeggio.
      {"St_shengji",
       Tones({{0, 0.25f, C5, 0.8f}, {0.1f, 0.25f, E5, 0.8f}, {0.2f, 0.25f, G5, 0.8f}, {0.3f, 0.6f, C6, 0.9f}})},
      // Item gained: two bright bells.
      {"St_huode", Tones({{0, 0.3f, G5, 0.8f}, {0.12f, 0.5f, C6, 0.8f}})},
      // Awakening: a low swell under a high bell.
      {"St_juexing", Tones({{0, 0.9f, C5 / 2, 0.7f}, {0.15f, 0.8f, G5, 0.6f}, {0.3f, 0.7f, C6, 0.6f}})},
      // Victory fanfare and defeat fall.
      {"St_shengli", Tones({{0, 0.18f, C5, 0.8f},
                            {0.18f, 0.18f, C5, 0.8f},
                            {0.36f, 0.18f, C5, 0.8f},
                            {0.54f, 0.8f, G5, 0.9f},
                            {0.54f, 0.8f, E5, 0.6f}},
                           0.2f)},
      {"St_shibai", Tones({{0, 0.4f, A4, 0.8f}, {0.35f, 0.4f, F4, 0.8f}, {0.7f, 0.9f, D4, 0.8f}})},
      // Lucky draw: a quick shimmer.
      {"St_choubaobao", Tones({{0, 0.12f, C6, 0.5f},
                               {0.06f, 0.12f, G5, 0.5f},
                               {0.12f, 0.12f, C6, 0.5f},
                               {0.18f, 0.12f, E5 * 2, 0.5f},
                               {0.24f, 0.4f, G5 * 2, 0.6f}})},
      // Ready, go: two beeps, the second higher and longer.
      {"St_ready go", Tones({{0, 0.2f, A4, 0.8f}, {0.5f, 0.45f, A4 * 2, 0.9f}}, 0.5f)},
      // The battle HUD: a cast from an icon, the ultimate's cut-in, a combination formed and cast.
      {"St_dianjibisha", Tones({{0, 0.12f, G5, 0.8f}, {0.08f, 0.25f, C6, 0.8f}}, 0.3f)},
      {"St_bishaqian", Tones({{0, 0.5f, C5 / 2, 0.8f}, {0.1f, 0.4f, G5 / 2, 0.6f}, {0.25f, 0.5f, C5, 0.7f}}, 0.4f)},
      {"St_hetixingcheng", Tones({{0, 0.15f, E5, 0.6f}, {0.1f, 0.15f, G5, 0.6f}, {0.2f, 0.3f, C6, 0.7f}})},
      {"St_heti", Tones({{0, 0.6f, C5 / 2, 0.9f}, {0.05f, 0.5f, E5 / 2, 0.7f}, {0.2f, 0.6f, C5, 0.8f}}, 0.5f)},
      // An ultimate's strike: a whooshing slash into a bright, hard chord.
      {"St_bisha1", Layer(Layer(Noise(0.35f, 9, 0.6f), Drums({0.18f}, 0.8f), 0),
                          Tones({{0, 0.5f, G5 / 2, 0.7f}, {0.18f, 0.5f, C6, 0.7f}, {0.18f, 0.5f, E5, 0.5f}}, 0.4f), 0)},
      // The skills' strikes (ST_Skill "SoundAtk"): a blade's swish, a thrust's short hiss, an arrow's whistle, a
      // healing chime, a war cry's horn, and the ultimates' and combinations' heavy rush into a chord.
      {"St_skill_slash", Layer(Noise(0.22f, 14, 0.45f), Tones({{0.02f, 0.12f, G5 * 2, 0.25f}}, 0.2f), 0)},
      {"St_skill_thrust", Noise(0.14f, 24, 0.6f)},
      {"St_skill_arrow",
       Layer(Noise(0.2f, 10, 0.8f), Tones({{0, 0.2f, C6 * 2, 0.3f}, {0.05f, 0.15f, G5 * 2, 0.25f}}), 0)},
      {"St_skill_heal", Tones({{0, 0.3f, E5, 0.6f}, {0.1f, 0.3f, G5, 0.6f}, {0.2f, 0.5f, C6, 0.6f}})},
      {"St_skill_rally", Tones({{0, 0.5f, D4, 0.7f}, {0.2f, 0.6f, A4, 0.7f}}, 0.4f)},
      {"St_skill_ultimate",
       Layer(Noise(0.4f, 7, 0.5f), Tones({{0.15f, 0.5f, C5 / 2, 0.7f}, {0.15f, 0.5f, G5 / 2, 0.5f}}, 0.4f), 0)},
      // The skills' hits (ST_Skill "SoundHurt"): a blade's cut, a heavy blow.
      {"St_hit_cut", Layer(Noise(0.1f, 40, 0.35f), Drums({0}, 0.4f), 0)},
      {"St_hit_heavy", Layer(Drums({0}, 1.0f), Noise(0.18f, 20, 0.25f), 0)},
      // A knock-out: a heavy body blow and a falling groan.
      {"St_ko",
       Layer(Drums({0, 0.12f}, 1.0f), Tones({{0.1f, 0.35f, A4 / 2, 0.7f}, {0.3f, 0.6f, D4 / 2, 0.8f}}, 0.3f), 0)},
      // A treasure gained: a bell run ending on a held chord.
      {"St_huodebaobao", Tones({{0, 0.15f, E5, 0.6f},
                                {0.08f, 0.15f, G5, 0.6f},
                                {0.16f, 0.15f, C6, 0.6f},
                                {0.26f, 0.8f, E5 * 2, 0.6f},
                                {0.26f, 0.8f, C6, 0.5f}})},
      // A quality raised: a low swell climbing to a high bell.
      {"St_shengpin",
       Tones({{0, 0.5f, C5 / 2, 0.7f}, {0.12f, 0.3f, G5 / 2, 0.6f}, {0.24f, 0.3f, C5, 0.6f}, {0.36f, 0.7f, G5, 0.7f}})},
      // Warning: three square beeps.
      {"TS_SE06_Warning", Tones({{0, 0.12f, 880, 0.7f}, {0.2f, 0.12f, 880, 0.7f}, {0.4f, 0.12f, 880, 0.7f}}, 0.8f)},
      // Button click that opens a panel.
      {"KT_click_open", Noise(0.06f, 70, 0.5f)},
      // The login screen's opening: a drum-like low hit under a rising open fifth.
      {"St_kaiju", Tones({{0, 1.0f, 98, 0.9f},
                          {0.05f, 0.6f, D4, 0.5f},
                          {0.25f, 0.7f, A4, 0.6f},
                          {0.45f, 0.9f, D4 * 2, 0.6f},
                          {0.45f, 0.9f, A4 * 2, 0.4f}})},
      // The musics, short loops: main screen, battle, login, victory, defeat, lottery.
      {"bgm_main", Tune(C5 / 2, 0.3f, {0, 4, 7, 9, 7, 4, 2, 4, 0, 2, 4, 7, 9, 12, 9, 7}, {0, -3, 5, 7})},
      {"bgm_battle", Tune(A4 / 2, 0.2f, {0, 0, 3, 0, 5, 3, 7, 5, 0, 0, 3, 0, 8, 7, 5, 3}, {0, 0, -4, -2})},
      {"bgm_login", Tune(D4, 0.4f, {0, 2, 4, 7, 9, 7, 4, 2, 0, -100, 4, 2, 0, -3, 0, -100}, {0, -5, -3, -5})},
      {"bgm_win", Tune(C5 / 2, 0.2f, {0, 4, 7, 12, 7, 12, 16, -100}, {0, 7})},
      {"bgm_lose", Tune(A4 / 2, 0.4f, {7, 5, 3, 2, 0, -100, -100, -100}, {0, -4})},
      {"bgm_lottery", Tune(E5 / 2, 0.15f, {0, 4, 7, 12, 7, 4, 0, 4, 7, 12, 16, 12, 7, 4, 7, 12}, {0, 5, 7, 0})},
      // New chapter: a gong-like low tone with a bell.
      {"openNewChapter", Tones({{0, 1.2f, 110, 0.9f}, {0.02f, 1.0f, 220.5f, 0.5f}, {0.3f, 0.8f, G5, 0.4f}})},
      // The opening story: drums under the typed introduction and each of its pictures, a horn for the march, a
      // gong for the council and a clash of the two heroes at its end (its spoken line is a voice, Voices.cpp).
      {"firstMove1", Layer(Drums({0, 0.9f, 1.8f, 2.4f, 2.7f}, 0.7f), Tones({{0.2f, 2.6f, D4 / 2, 0.5f}}), 0)},
      {"firstMove2", Layer(Drums({0, 0.3f, 0.6f, 1.2f, 1.5f, 1.8f}), Tones({{0, 1.6f, A4 / 2, 0.4f}}), 0.3f)},
      {"firstMove3",
       Layer(Drums({0, 0.5f, 1.0f, 1.25f, 1.5f}), Tones({{0, 0.5f, D4, 0.6f}, {0.5f, 0.9f, A4, 0.7f}}, 0.3f), 0.1f)},
      {"firstMove4", Layer(Drums({0, 0.25f}), Tones({{0.1f, 0.9f, D4, 0.5f}, {0.1f, 0.9f, A4, 0.4f}}), 0)},
      {"firstMove5", Drums({0, 0.4f, 0.8f}, 0.6f)},
      {"firstMove7", Layer(Drums({0, 0.2f, 0.4f, 0.6f}), Tones({{0.6f, 0.8f, A4, 0.6f}, {0.6f, 0.8f, E5, 0.4f}}), 0)},
      {"firstMove8", Layer(Tones({{0, 2.0f, 110, 0.9f}, {0.02f, 1.6f, 221, 0.5f}, {0.05f, 1.2f, 333, 0.3f}}),
                           Drums({0.8f, 1.2f}, 0.5f), 0)},
      {"firstMove9",
       Layer(Drums({0, 0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f}, 0.8f), Tones({{0.9f, 0.7f, D4 * 2, 0.6f}}, 0.2f), 0)},
      {"firstMove10", Layer(Drums({0, 0.12f}),
                            Tones({{0.1f, 0.3f, C6, 0.6f},
                                   {0.1f, 0.3f, G5 * 2, 0.3f},
                                   {0.4f, 1.2f, C5 / 2, 0.8f},
                                   {0.4f, 1.2f, G5 / 2, 0.6f},
                                   {0.4f, 1.2f, C5, 0.5f}},
                                  0.3f),
                            0)},
  };
  for (const Sound& sound : sounds) {
    if (auto status =
            out.Bytes("Sound/generated_sounds/" + std::string(sound.name) + ".wav", WavBytes(sound.samples, kRate));
        !status) {
      return status;
    }
  }
  return {};
}

}  // namespace contentgen
