// The content files' own scrambling: headed files ("Quorwen"/"Tolvane" + seed byte) and whole package files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::assets {

inline constexpr std::string_view kScrambleHeadWord = "Quorwen";
inline constexpr std::string_view kScrambleHeadWord2 = "Tolvane";

// The key bytes: the decimal text of the key number.
std::string ScrambleKeyText(int32_t keyNumber);

// Files not longer than 7 bytes, or not starting with a header word, come back unchanged.
std::string DescrambleFile(std::string_view file, std::string_view key);
// The packer's inverse: header word, seed byte, then the payload minus the key bytes.
std::string ScrambleFile(std::string_view plain, std::string_view key, std::string_view headWord, uint8_t seed);

// Whole-file form: output[i] = input[i] + key[i mod L]; same length. An empty key changes nothing.
std::string DescrambleBundle(std::string_view bytes, std::string_view key);
std::string ScrambleBundle(std::string_view bytes, std::string_view key);

}  // namespace engine::assets
