// UTF-8 <-> UTF-16 conversions with replacement characters, ASCII first.
#include "script/TextUtf.h"

#include <cstdint>

namespace script {

// Converts text between UTF-8 and UTF-16, putting U+FFFD in place of whatever cannot be decoded
// and carrying on behind it. Each direction is one pass over the input with a short path for
// ASCII. Decoding UTF-8 checks a whole sequence before it writes anything for it, while
// Utf16ToUtf8Lossy joins surrogate pairs itself and leaves the byte layout to Append.
std::u16string Utf8ToUtf16Lossy(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    // 0x80-0xC1 are stray continuation bytes or leads of overlong pairs, and 0xF5 and up would
    // pass U+10FFFF, so both count as no lead at all.
    int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? (c < 0xF0 ? 2 : -1) : c >= 0xC2 ? 1 : -1;
    if (extra < 0 || i + extra >= n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok && ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
               (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))))
      ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Steps over the lead byte only, so a good character right behind it is still read; the
      // encoded surrogate ED A0 80 therefore gives three U+FFFD.
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 becomes 0xF600 here, which splits into 0x3D and 0x200, so the pair is D83D DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return out;
}

static void Append(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf16ToUtf8Lossy(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      Append(out, 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      Append(out, 0xFFFD);
    } else {
      Append(out, c);
    }
  }
  return out;
}

// A surrogate half has no partner in a view of one unit, so it comes out as U+FFFD.
std::string Utf16UnitToUtf8(char16_t unit) { return Utf16ToUtf8Lossy(std::u16string_view(&unit, 1)); }

}  // namespace script
