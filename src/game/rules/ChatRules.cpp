// The chat's channel rule and the cleaning and checking of a line's text.
#include "game/rules/ChatRules.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "core/Utf.h"

namespace game::rules::chat {

namespace {

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
}

// Decodes the next well-formed code point at `at`; false at the end or at a malformed sequence (skipped by one byte).
bool NextCodePoint(std::string_view text, size_t& at, char32_t& out, bool& malformed) {
  malformed = false;
  if (at >= text.size()) return false;
  // Four bytes are the longest UTF-8 sequence, so the check never scans the rest of the text.
  const size_t valid = core::ValidUtf8Prefix(text.substr(at, 4));
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
  if (valid < length) {
    malformed = true;
    ++at;
    return true;
  }
  char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1f) : length == 3 ? (lead & 0x0f) : (lead & 0x07);
  // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
  for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3f);
  at += length;
  out = c;
  return true;
}

}  // namespace

bool PlayerMaySend(int32_t msgType) {
  return msgType == kWorld || msgType == kAlliance || msgType == kPrivate || msgType == kArea;
}

std::string CleanChatText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0, count = 0;
  char32_t c = 0;
  bool malformed = false;
  while (count < kMaxCharacters && NextCodePoint(text, at, c, malformed)) {
    // Dropped characters do not count towards kMaxCharacters, which limits code points kept, not
    // bytes.
    if (malformed || IsControl(c)) continue;
    // Both replacements swap one character for one, but the full-width comma takes three bytes, so
    // `out` can outgrow its reservation.
    core::AppendUtf8(out, c == U'"' ? U'\'' : c == U',' ? U'\uFF0C' : c);
    ++count;
  }
  return out;
}

bool AcceptableChatText(std::string_view text) {
  if (text.empty()) return false;
  size_t at = 0, count = 0;
  char32_t c = 0;
  bool malformed = false;
  while (NextCodePoint(text, at, c, malformed)) {
    // Exactly kMaxCharacters still passes; unlike CleanChatText, one bad character rejects the
    // whole text.
    if (malformed || IsControl(c) || ++count > kMaxCharacters) return false;
  }
  return true;
}

int EmoticonAt(std::string_view text, size_t at) {
  // The length test must come first, as it keeps the four reads inside the text. "/g07" gives 7,
  // while "/g00" gives 0, the same as no emoticon.
  if (at + 4 > text.size() || text[at] != '/' || text[at + 1] != 'g') return 0;
  const char tens = text[at + 2], ones = text[at + 3];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return 0;
  const int code = (tens - '0') * 10 + (ones - '0');
  return code >= 1 && code <= kEmoticons ? code : 0;
}

std::string EmoticonEffect(int code) {
  char name[32];
  std::snprintf(name, sizeof name, "Expression_gif%02d.P", code);
  return name;
}

std::vector<StripEmoticon> TakeStripEmoticons(std::string& text, std::string_view gap, int lineOffset,
                                              const StripLayout& layout,
                                              const std::function<float(std::string_view)>& measure) {
  std::vector<StripEmoticon> out;
  // Returns with the text untouched; the line width is a divisor below, and a zero slot width
  // would stop the overlap loop from moving sideways.
  if (layout.lineWidth <= 0 || layout.slotWidth <= 0) return out;
  std::set<std::pair<float, float>> taken;
  bool wrapped = false;
  float wrapWidth = 0;
  ReplaceEmoticons(text, gap, [&](size_t at, int code) {
    const float before = measure(std::string_view(text).substr(0, at));
    const float through = measure(std::string_view(text).substr(0, at + gap.size()));
    float x = 0, line = 0;
    if (before < layout.lineWidth) {
      x = before;
      if (through > layout.lineWidth) {
        wrapped = true;
        wrapWidth = through;
      }
    } else {
      const float width = wrapped && wrapWidth > 0 ? wrapWidth : layout.lineWidth;
      x = std::fmod(before, width);
      line = std::floor(before / width);
    }
    float y = (line + static_cast<float>(lineOffset)) * layout.lineHeight;
    // Only an exactly equal position counts as taken. With lineWidth 200 and slotWidth 24, a
    // second emoticon at x = 190 would reach 214, so it keeps 190 and moves down a line.
    while (taken.count({x, y})) {
      x += layout.slotWidth;
      if (x > layout.lineWidth) {
        y += layout.lineHeight;
        x -= layout.slotWidth;
      }
    }
    taken.insert({x, y});
    out.push_back({x, y, code});
  });
  return out;
}

}  // namespace game::rules::chat
