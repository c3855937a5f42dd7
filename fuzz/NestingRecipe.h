// Turns fuzz input into deeply nested JSON text, so that mutations explore depth rather than syntax.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzrecipe {

struct NestedText {
  std::string text;
  int depth = 0;  // the deepest nesting of objects and arrays in the text
};

// Bytes 0-1: the depth (up to 65535); byte 2: bit 0 leaves the text unclosed, bit 1 adds a value inside;
// the rest chooses each level's opener in turn: an array, an object member, or an array after a number.
inline NestedText BuildNested(const uint8_t* data, size_t size) {
  NestedText out;
  if (size < 3) return out;
  const int depth = data[0] | (data[1] << 8);
  const bool unclosed = data[2] & 1;
  const bool inner = data[2] & 2;
  const uint8_t* pattern = data + 3;
  const size_t patternSize = size - 3;
  std::string closers;
  for (int i = 0; i < depth; ++i) {
    const uint8_t choice = patternSize ? pattern[static_cast<size_t>(i) % patternSize] % 3 : 0;
    if (choice == 1) {
      out.text += "{\"k\":";
      closers += '}';
    } else {
      out.text += choice == 2 ? "[1," : "[";
      closers += ']';
    }
  }
  out.depth = depth;
  if (inner) out.text += "\"x\"";
  if (!unclosed) out.text.append(closers.rbegin(), closers.rend());
  return out;
}

}  // namespace fuzzrecipe
