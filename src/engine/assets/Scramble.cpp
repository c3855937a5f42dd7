// Scrambling arithmetic; the running index is 64-bit so long files cannot overflow it.
#include "engine/assets/Scramble.h"

namespace engine::assets {
namespace {

// The key offset of payload byte i: a starts at the seed and grows by i mod 100 before each byte.
template <typename Step>
std::string HeadedPass(std::string_view payload, std::string_view key, uint8_t seed, Step step) {
  std::string out(payload.size(), '\0');
  uint64_t a = seed;
  for (uint64_t i = 0; i < payload.size(); ++i) {
    // With seed 5 and a 3-byte key, a runs 5, 6, 8 and i + a runs 5, 7, 10, picking key bytes 2,
    // 1, 1. Both directions step alike because a never depends on the payload.
    a += i % 100;
    const auto k = static_cast<uint8_t>(key[(i + a) % key.size()]);
    out[i] = static_cast<char>(step(static_cast<uint8_t>(payload[i]), k));
  }
  return out;
}

}  // namespace

std::string ScrambleKeyText(int32_t keyNumber) {
  return std::to_string(keyNumber);
}

std::string DescrambleFile(std::string_view file, std::string_view key) {
  // The length test makes reading the seed at index 7 valid, and the key test keeps the modulo in
  // HeadedPass from dividing by zero.
  if (file.size() <= 7 || key.empty()) return std::string(file);
  const auto head = file.substr(0, 7);
  if (head != kScrambleHeadWord && head != kScrambleHeadWord2) return std::string(file);
  if (file.size() == 8) return {};
  const auto seed = static_cast<uint8_t>(file[7]);
  // The sum is an int that HeadedPass narrows to a byte, so it wraps: 250 + 10 gives 4, and
  // ScrambleFile's 4 - 10 gives 250 back.
  return HeadedPass(file.substr(8), key, seed, [](uint8_t in, uint8_t k) { return in + k; });
}

std::string ScrambleFile(std::string_view plain, std::string_view key, std::string_view headWord, uint8_t seed) {
  // A longer head word is cut to 7 bytes so that the seed lands at index 7, where DescrambleFile
  // reads it.
  std::string out(headWord.substr(0, 7));
  out.push_back(static_cast<char>(seed));
  if (key.empty()) return out + std::string(plain);
  return out + HeadedPass(plain, key, seed, [](uint8_t in, uint8_t k) { return in - k; });
}

std::string DescrambleBundle(std::string_view bytes, std::string_view key) {
  std::string out(bytes);
  // An empty key must leave here, since the loop takes the index modulo the key's size.
  if (key.empty()) return out;
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) + static_cast<uint8_t>(key[i % key.size()]));
  }
  return out;
}

std::string ScrambleBundle(std::string_view bytes, std::string_view key) {
  std::string out(bytes);
  if (key.empty()) return out;
  for (size_t i = 0; i < out.size(); ++i) {
    // Subtraction wraps modulo 256, which DescrambleBundle undoes: byte 10 under key character '1'
    // (49) becomes 217, and 217 + 49 wraps back to 10.
    out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) - static_cast<uint8_t>(key[i % key.size()]));
  }
  return out;
}

}  // namespace engine::assets
