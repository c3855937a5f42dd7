// UTF-8 <-> UTF-16 conversion with strict validation.
#include "core/Utf.h"

namespace core {

namespace {

// Converts text between UTF-8, UTF-16 and code points. The routines that read UTF-8 share one
// strict decoder, which gives either the length to advance by or zero and the number of bytes to
// skip. Strict callers stop at the first zero, while lossy ones put U+FFFD there and go on, so
// both agree on what is malformed. In the other direction surrogate pairs are joined first, then
// one encoder writes the bytes. No state is kept between calls.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point starting at text[i]. Returns its byte length, or 0 when malformed; then *skip is the
// length of the maximal ill-formed subpart (Unicode's recommended practice: one U+FFFD per such subpart).
size_t DecodeUtf8(std::string_view text, size_t i, char32_t* out, size_t* skip = nullptr) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) {
    *out = lead;
    return 1;
  }
  size_t length;
  char32_t code;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  // C0 and C1 could only start overlong forms of ASCII, and F5 and up would pass U+10FFFF. They
  // fall through to the last branch, together with stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) second_low = 0xA0;   // overlong
    if (lead == 0xED) second_high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) second_low = 0x90;   // overlong
    if (lead == 0xF4) second_high = 0x8F;  // above U+10FFFF
  } else {
    if (skip) *skip = 1;
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    // Only the second byte can have a narrowed range: E0 80 fails at once, because E0 needs A0 or
    // more there.
    unsigned char low = k == 1 ? second_low : 0x80;
    unsigned char high = k == 1 ? second_high : 0xBF;
    if (i + k >= text.size() || byte(i + k) < low || byte(i + k) > high) {
      // The bytes before k fitted, so they are skipped as one: E2 82 41 skips two and leaves 41 to
      // be decoded as a letter.
      if (skip) *skip = k;
      return 0;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  *out = code;
  return length;
}

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
  } else {
    // The 20 bits left are split in two halves of ten: 0x1F600 becomes 0xF600, then D83D and DE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  }
}

}  // namespace

Result<std::u16string> Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // No UTF-8 sequence gives more UTF-16 units than it has bytes, so this room is enough.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    char32_t code;
    size_t length = DecodeUtf8(text, i, &code);
    if (length == 0) return Fail("malformed UTF-8 at byte " + std::to_string(i));
    AppendUtf16(out, code);
    i += length;
  }
  return out;
}

std::u16string Utf8ToUtf16Lossy(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t code;
    size_t skip = 1;
    size_t length = DecodeUtf8(text, i, &code, &skip);
    if (length == 0) {
      out.push_back(static_cast<char16_t>(kReplacement));
      i += skip;
    } else {
      AppendUtf16(out, code);
      i += length;
    }
  }
  return out;
}

void DecodeUtf8Lossy(std::string_view text, std::u32string& out) {
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    char32_t code;
    size_t skip = 1;
    const size_t length = DecodeUtf8(text, i, &code, &skip);
    out.push_back(length == 0 ? kReplacement : code);
    // A malformed part skips at least one byte, so the loop ends on any input.
    i += length == 0 ? skip : length;
  }
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // Reverses the split in AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD there
    }
  }
  return out;
}

size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  size_t i = 0;
  while (i < text.size()) {
    // ASCII fast path: eight bytes at a time while none has its top bit set.
    while (i + 8 <= text.size()) {
      uint64_t block;
      __builtin_memcpy(&block, text.data() + i, 8);
      // A block with any non-ASCII byte is left to the code below, which handles one character and
      // then lets the fast path try again.
      if (block & 0x8080808080808080ull) break;
      units += 8;
      i += 8;
    }
    if (i >= text.size()) break;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++units;
      ++i;
      continue;
    }
    char32_t code;
    size_t skip = 1;
    size_t length = DecodeUtf8(text, i, &code, &skip);
    if (length == 0) {
      ++units;
      i += skip;
    } else {
      // Code points from 0x10000 on take a surrogate pair, as AppendUtf16 writes them.
      units += code >= 0x10000 ? 2 : 1;
      i += length;
    }
  }
  return units;
}

size_t ValidUtf8Prefix(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t code;
    size_t length = DecodeUtf8(text, i, &code);
    // i still points at the lead byte here, so a sequence cut short at the end is left out of the
    // prefix as a whole.
    if (length == 0) return i;
    i += length;
  }
  return i;
}

bool IsValidUtf8(std::string_view text) {
  return ValidUtf8Prefix(text) == text.size();
}

}  // namespace core
