// JsonCodec: the game server's lenient JSON dialect (space is not whitespace, number arrays become int32 lists).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/Result.h"
#include "core/Value.h"

namespace net {

// Not the strict codec of our own files (core/Json.h): this one decodes exactly what the server sends and the
// game logic expects. Positions count UTF-16 units. The last-decode state is per thread.
class JsonCodec {
 public:
  static constexpr int TOKEN_NONE = 0;
  static constexpr int TOKEN_CURLY_OPEN = 1;
  static constexpr int TOKEN_CURLY_CLOSE = 2;
  static constexpr int TOKEN_SQUARED_OPEN = 3;
  static constexpr int TOKEN_SQUARED_CLOSE = 4;
  static constexpr int TOKEN_COLON = 5;
  static constexpr int TOKEN_COMMA = 6;
  static constexpr int TOKEN_STRING = 7;
  static constexpr int TOKEN_NUMBER = 8;
  static constexpr int TOKEN_TRUE = 9;
  static constexpr int TOKEN_FALSE = 10;
  static constexpr int TOKEN_NULL = 11;
  static constexpr size_t BUILDER_CAPACITY = 2000;
  // Objects and arrays nested deeper than this fail to decode (and to encode) instead of exhausting the stack.
  static constexpr int MAX_NESTING = 256;

  // Objects become maps (string keys), arrays of numbers (or empty) lists of Int32, other arrays lists of their
  // non-number elements, strings text, other numbers Double. Bad input gives null, never an error; so does
  // nesting deeper than MAX_NESTING, wherever it occurs.
  static core::Value Decode(std::u16string_view json);
  static core::Value Decode(std::string_view utf8);
  // The compact text of a value: maps, lists, strings, booleans, numbers and null; fails on anything else and on
  // nesting deeper than MAX_NESTING (which also stops a list or map that holds itself).
  static core::Result<std::string> Encode(const core::Value& value);

  static bool lastDecodeSuccessful();
  static int getLastErrorIndex();
  // lastDecode from 5 units before the error to 15 after it, both ends included; "" after a success.
  static std::string GetLastErrorSnippet();

  // Token scanner over UTF-16 units; exposed for tests.
  static int nextToken(std::u16string_view json, size_t& index);
  static int lookAhead(std::u16string_view json, size_t index);
  // The string form of one text, with the dialect's escapes.
  static void serializeString(std::u16string_view text, std::string& out);
};

}  // namespace net
