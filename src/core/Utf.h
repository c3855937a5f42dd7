// UTF-8 <-> UTF-16 conversion and UTF-16 lengths of UTF-8 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace core {

// Fails on malformed UTF-8 (bad lead or continuation byte, overlong form, surrogate, above U+10FFFF, cut short),
// naming the byte offset.
Result<std::u16string> Utf8ToUtf16(std::string_view text);
// Each maximal ill-formed subpart becomes one U+FFFD instead of failing (Unicode's recommended practice).
std::u16string Utf8ToUtf16Lossy(std::string_view text);
// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Number of UTF-16 code units the text converts to (malformed input counted as Utf8ToUtf16Lossy converts it).
size_t Utf16Length(std::string_view text);
bool IsValidUtf8(std::string_view text);
// Length in bytes of the longest well-formed prefix: the offset of the first malformed sequence.
size_t ValidUtf8Prefix(std::string_view text);
// Replaces `out` with the text's code points, each maximal ill-formed subpart one U+FFFD (as Utf8ToUtf16Lossy);
// reuses the string's room.
void DecodeUtf8Lossy(std::string_view text, std::u32string& out);
// Appends the UTF-8 form of a code point (surrogates and values above U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace core
