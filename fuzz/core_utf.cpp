// Fuzz target: UTF-8 validation, strict and lossy conversion and UTF-16 length agree with each other.
#include <cstdint>
#include <string_view>

#include "core/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  core::Result<std::u16string> strict = core::Utf8ToUtf16(text);
  std::u16string lossy = core::Utf8ToUtf16Lossy(text);
  if (strict.ok() != core::IsValidUtf8(text)) __builtin_trap();
  if (core::Utf16Length(text) != lossy.size()) __builtin_trap();
  if (strict.ok() && (*strict != lossy || core::Utf16ToUtf8(*strict) != text)) __builtin_trap();
  // The lossy result is well-formed, so it survives a second trip unchanged.
  std::string repaired = core::Utf16ToUtf8(lossy);
  if (!core::IsValidUtf8(repaired) || core::Utf8ToUtf16Lossy(repaired) != lossy) __builtin_trap();
  // Raw UTF-16 units (lone surrogates included) always give valid UTF-8.
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  if (!core::IsValidUtf8(core::Utf16ToUtf8(units))) __builtin_trap();
  return 0;
}
