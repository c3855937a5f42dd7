// UTF-8 <-> UTF-16 for the lexer and for character counts; bad sequences become U+FFFD instead of failing.
#pragma once

#include <string>
#include <string_view>

namespace script {

std::u16string Utf8ToUtf16Lossy(std::string_view text);
std::string Utf16ToUtf8Lossy(std::u16string_view text);
std::string Utf16UnitToUtf8(char16_t unit);

}  // namespace script
