// Label text layout.
#include "engine/render/TextLayout.h"

#include <cmath>

#include "core/Utf.h"

namespace engine::render {
namespace {

// Turns marked-up UTF-8 label text into positioned, coloured glyphs, and those glyphs into
// textured quads. LayoutText decodes the text, Parse resolves the markup into one colour per
// character, Wrap cuts that list into index ranges, and the final loop gives the kept ranges pen
// positions. AppendText runs later on the finished layout and needs only the glyphs and the scale
// from it. Wrapping and measuring happen in unscaled font units; the scale is multiplied in when
// glyphs are placed. Stripping uses the same tag recognisers as parsing, so a change to what
// counts as a tag reaches both.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the colour tag starting at text[i] ('['), or 0 when none starts there.
size_t TagLength(std::u32string_view text, size_t i) {
  // "[-]" closes the latest colour and is the one tag with length 3, which is how Parse tells it
  // from an opening tag.
  if (i + 2 < text.size() && text[i + 1] == U'-' && text[i + 2] == U']') return 3;
  for (size_t digits : {size_t{6}, size_t{8}}) {
    // The closing bracket must follow the digits directly, so "[FF0000]" gives 8 and "[FF000080]"
    // gives 10, while seven digits match neither length and stay visible text.
    if (i + digits + 1 >= text.size() || text[i + digits + 1] != U']') continue;
    bool hex = true;
    // The check against 128 comes before the cast because narrowing could turn a wide character
    // into a digit: U+0141 would become 0x41, which is "A".
    for (size_t k = 1; k <= digits && hex; ++k)
      hex = text[i + k] < 128 && HexDigit(static_cast<char>(text[i + k])) >= 0;
    if (hex) return digits + 2;
  }
  return 0;
}

// Style codes ("[b]", "[/i]", "[url=…]", …) are markup too: labels show them as nothing and stripping removes
// them, so a text reads the same in a label and in a log. Returns the code's length from the "[" at i, or 0.
size_t StyleTagLength(std::u32string_view text, size_t i) {
  // Codes match in lower case only. A shorter code that is a prefix of a longer one does no harm:
  // for "[sub]" the entry "s" matches first, but no "]" follows it, so the search goes on to
  // "sub".
  static constexpr std::u32string_view kCodes[] = {U"b", U"i", U"u", U"s", U"c", U"t", U"sub", U"sup", U"url"};
  size_t at = i + 1;
  if (at < text.size() && text[at] == U'/') ++at;
  const bool closing = at != i + 1;
  for (std::u32string_view code : kCodes) {
    // The index is at most text.size() here, which substr accepts; a "[" at the very end of the
    // text gives an empty piece that equals no code.
    if (text.substr(at, code.size()) != code) continue;
    size_t end = at + code.size();
    if (end < text.size() && text[end] == U']') return end + 1 - i;
    // Only the opening form takes an address, so "[/url=x]" is not a code and is shown as written.
    if (!closing && code == U"url" && end < text.size() && text[end] == U'=') {
      // The search for "]" gives up at another "[" or at the end of the text, so an unfinished
      // "[url=" cannot swallow the markup after it.
      for (size_t k = end + 1; k < text.size() && text[k] != U'['; ++k) {
        if (text[k] == U']') return k + 1 - i;
      }
    }
  }
  return 0;
}

// One visible character (or newline) after markup is removed, with its colour already resolved, so
// later steps need no knowledge of tags.
struct Styled {
  char32_t character;
  Color color;
};

// CJK ideographs, kana, hangul and full-width forms may break anywhere.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

// Walks the code points once, keeping the active colour in `current` and the colours it replaced
// on `stack`. Both output lists are cleared first, because LayoutText passes in lists that still
// hold the previous text.
void Parse(std::u32string_view text, const TextLayoutOptions& options, std::vector<Styled>& out,
           std::vector<Color>& stack) {
  out.clear();
  stack.clear();
  Color current = options.color;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (options.encoding && !options.password && c == U'[') {
      // The escape is tested before any tag, so "[[b]" shows as "[b]" rather than as a bracket
      // followed by a style code.
      if (i + 1 < text.size() && text[i + 1] == U'[') {
        out.push_back({U'[', current});
        ++i;
        continue;
      }
      if (size_t length = StyleTagLength(text, i)) {
        // One less than the length, since the loop's own increment steps over the last character.
        i += length - 1;
        continue;
      }
      if (size_t length = TagLength(text, i)) {
        if (length == 3) {
          // A "[-]" with nothing open is still swallowed, but leaves the colour as it is.
          if (!stack.empty()) {
            current = stack.back();
            stack.pop_back();
          }
        } else {
          std::string hex;
          for (size_t k = 1; k + 1 < length; ++k) hex.push_back(static_cast<char>(text[i + k]));
          Color tagged;
          // The result needs no check: TagLength has already made sure that there are six or eight
          // hex digits.
          ParseHexColor(hex, tagged);
          stack.push_back(current);
          // A tag's alpha multiplies the label's alpha instead of replacing it. With a label alpha
          // of 0.5, "[FF000080]" gives 0.5 * 128/255, about 0.25, while a six-digit tag keeps 0.5.
          current = {tagged.r, tagged.g, tagged.b, options.color.a * (length == 10 ? tagged.a : 1.0f)};
        }
        i += length - 1;
        continue;
      }
    }
    // Dropping carriage returns makes "\r\n" count as one newline.
    if (c == U'\r') continue;
    // Markup is not parsed in password mode, so typed brackets are masked like other characters
    // and the number of stars does not give them away.
    if (options.password && c != U'\n') c = U'*';
    out.push_back({c, current});
  }
}

// A range of indices into the Styled list, not into the source text. The width is unscaled.
struct Line {
  size_t begin;
  size_t end;  // exclusive
  float width;
};

// Pass 0 as `previous` at the start of a line. The spacing is added after every character, the
// last one included: four glyphs of 10 with spacing 2 measure 48 when there is no kerning.
float Advance(Font& font, char32_t previous, char32_t c, float spacingX) {
  return static_cast<float>(font.Metrics(c).advance + font.Kerning(previous, c)) + spacingX;
}

// Breaks into lines no wider than `wrap` (0: only at newlines). Single-line text ignores newlines.
void Wrap(Font& font, std::vector<Styled>& chars, float wrap, bool multiLine, float spacingX,
          std::vector<Line>& lines) {
  lines.clear();
  size_t begin = 0;
  float width = 0;
  // npos means that the current line has no place to break yet; it is reset whenever a new line
  // starts.
  size_t lastBreak = std::string::npos;  // index where the next line would start
  float widthAtBreak = 0;
  char32_t previous = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i].character;
    if (c == U'\n') {
      if (!multiLine) {
        // The list itself is changed, so a caller that wraps the same text more than once needs a
        // fresh copy for each pass.
        chars[i].character = U' ';
        c = U' ';
      } else {
        lines.push_back({begin, i, width});
        begin = i + 1;
        width = 0;
        lastBreak = std::string::npos;
        previous = 0;
        continue;
      }
    }
    float advance = Advance(font, previous, c, spacingX);
    // A line takes at least one character before it can overflow, so a glyph wider than the limit
    // gets its own line instead of producing empty ones. Spaces do not start a new line; they may
    // hang over the edge.
    if (multiLine && wrap > 0 && width + advance > wrap && i > begin && c != U' ') {
      if (lastBreak != std::string::npos && lastBreak > begin) {
        lines.push_back({begin, lastBreak, widthAtBreak});
        // Restart measuring from the break.
        begin = lastBreak;
        while (begin < i && chars[begin].character == U' ') ++begin;
        width = 0;
        previous = 0;
        // The characters between the break and i move to the new line, so their width is added up
        // again with kerning starting afresh.
        for (size_t k = begin; k < i; ++k) {
          width += Advance(font, previous, chars[k].character, spacingX);
          previous = chars[k].character;
        }
      } else {
        // With no break point the word is cut right before the character that does not fit.
        lines.push_back({begin, i, width});
        begin = i;
        width = 0;
        previous = 0;
      }
      lastBreak = std::string::npos;
      // The first computation may have kerned against a character that is now on the line above.
      advance = Advance(font, previous, c, spacingX);
    }
    if (c == U' ') {
      // The next line would start after the space, which leaves the space at the end of the line
      // it follows.
      lastBreak = i + 1;
      widthAtBreak = width;
    } else if (BreaksAnywhere(c)) {
      if (i > begin) {
        lastBreak = i;
        widthAtBreak = width;
      }
    }
    width += advance;
    previous = c;
    if (BreaksAnywhere(c)) {
      lastBreak = i + 1;
      widthAtBreak = width;
    }
  }
  // The rest always forms a line, so empty text gives one empty line and a text ending in a
  // newline gets an empty last line.
  lines.push_back({begin, chars.size(), width});
  // Trailing spaces take no room.
  for (Line& line : lines) {
    while (line.end > line.begin && chars[line.end - 1].character == U' ') {
      line.width -= Advance(font, 0, U' ', spacingX);
      --line.end;
    }
    line.width = std::max(0.0f, line.width);
  }
}

// The layout's working lists, kept per thread.
struct LayoutScratch {
  std::u32string decoded;
  std::vector<Styled> chars, attempt;
  std::vector<Color> colors;
  std::vector<Line> lines;
};

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  core::DecodeUtf8Lossy(text, out);
  return out;
}

// Without alpha digits the colour is opaque. `out` is written only after all digits have passed,
// so a failure leaves it untouched. Each pair forms one byte: "80" is 8 * 16 + 0 = 128.
bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  int channels[4] = {0, 0, 0, 255};
  for (size_t k = 0; k < hex.size() / 2; ++k) {
    int high = HexDigit(hex[k * 2]), low = HexDigit(hex[k * 2 + 1]);
    if (high < 0 || low < 0) return false;
    channels[k] = high * 16 + low;
  }
  out = Color::FromBytes(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                         static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3]));
  return true;
}

// Apply it once only: "[[b]" becomes "[b]", and a second pass would remove that as a style code.
std::string StripColorTags(std::string_view text) {
  std::u32string chars = DecodeUtf8(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == U'[') {
      if (i + 1 < chars.size() && chars[i + 1] == U'[') {
        out.push_back('[');
        ++i;
        continue;
      }
      if (size_t length = TagLength(chars, i)) {
        i += length - 1;
        continue;
      }
      if (size_t length = StyleTagLength(chars, i)) {
        i += length - 1;
        continue;
      }
    }
    core::AppendUtf8(out, chars[i]);
  }
  return out;
}

std::string StripSymbols(std::string_view text) {
  return StripColorTags(text);
}

// Working on bytes is enough, because in UTF-8 the byte for "[" never occurs inside a multi-byte
// character. Use the result only where markup is parsed; a label with `encoding` off would show
// both brackets.
std::string EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    out.push_back(c);
    if (c == '[') out.push_back('[');
  }
  return out;
}

TextLayout LayoutText(Font& font, std::string_view text, const TextLayoutOptions& options) {
  TextLayout layout;
  LayoutText(font, text, options, layout);
  return layout;
}

void LayoutText(Font& font, std::string_view text, const TextLayoutOptions& options, TextLayout& layout) {
  // The lists keep their capacity between calls on a thread. Their contents are overwritten by
  // each call, so nothing may hold on to them after it returns.
  thread_local LayoutScratch scratch;
  core::DecodeUtf8Lossy(text, scratch.decoded);
  std::vector<Styled>& chars = scratch.chars;
  Parse(scratch.decoded, options, chars, scratch.colors);
  const float lineHeight = static_cast<float>(font.LineSkip()) + options.spacingY;

  bool fixedWidth = options.overflow != Overflow::ResizeFreely;
  // 0 stands for no limit. When both limits are set the narrower one wins: width 200 with a
  // maximum of 150 wraps at 150.
  float wrapLimit = fixedWidth ? options.width : 0;
  if (options.maxLineWidth > 0) {
    wrapLimit = wrapLimit > 0 ? std::min(wrapLimit, static_cast<float>(options.maxLineWidth))
                              : static_cast<float>(options.maxLineWidth);
  }

  float scale = 1;
  std::vector<Line>& lines = scratch.lines;
  // Without both a width and a height there is nothing to fit into, and the text stays at full
  // scale.
  if (options.overflow == Overflow::ShrinkContent && options.width > 0 && options.height > 0) {
    // Try smaller scales until the text fits both ways; the smallest try is kept even if it still overflows.
    const int steps = std::max(1, font.PixelSize());
    for (int size = steps; size >= 1; --size) {
      // Each step is one pixel of font size: a 20 pixel font tries 1.0, 0.95, 0.9 and so on down
      // to 0.05.
      scale = static_cast<float>(size) / steps;
      std::vector<Styled>& attempt = scratch.attempt;
      attempt.assign(chars.begin(), chars.end());
      // The limit is divided by the scale because wrapping measures unscaled glyphs: at scale 0.5
      // a width of 100 holds 200 units. The line breaks can therefore differ from one try to the
      // next.
      Wrap(font, attempt, wrapLimit > 0 ? wrapLimit / scale : 0, options.multiLine, options.spacingX, lines);
      float widest = 0;
      for (const Line& line : lines) widest = std::max(widest, line.width);
      bool fits =
          lines.size() * lineHeight * scale <= options.height + 0.01f && widest * scale <= options.width + 0.01f;
      if (fits || size == 1) {
        // `lines` refers to the list that was just wrapped, so that list has to become `chars`.
        chars.swap(attempt);
        break;
      }
    }
  } else {
    Wrap(font, chars, wrapLimit, options.multiLine, options.spacingX, lines);
  }

  size_t keptLines = lines.size();
  if (options.overflow == Overflow::ClampContent && options.height > 0) {
    // Only whole lines are kept, but at least one: a height of 50 with lines of 20 keeps two, and
    // a height of 10 still keeps one.
    keptLines = std::min(keptLines, std::max<size_t>(1, static_cast<size_t>((options.height + 0.01f) / lineHeight)));
  }
  if (!options.multiLine) keptLines = std::min<size_t>(keptLines, 1);

  float widest = 0;
  for (size_t l = 0; l < keptLines; ++l) widest = std::max(widest, lines[l].width);
  // Freely sized text is aligned within its own widest line: centred lines of 40 and 100 start at
  // 30 and 0.
  float boxWidth = options.overflow == Overflow::ResizeFreely ? widest * scale : options.width;

  layout.glyphs.clear();
  layout.glyphs.reserve(chars.size());
  for (size_t l = 0; l < keptLines; ++l) {
    const Line& line = lines[l];
    float lineWidth = line.width * scale;
    float x = 0;
    if (options.alignment == TextAlignment::Center) x = (boxWidth - lineWidth) / 2;
    if (options.alignment == TextAlignment::Right) x = boxWidth - lineWidth;
    // The start of the line is rounded to a whole unit; glyphs within the line keep their
    // fractions.
    x = std::floor(x + 0.5f);
    float y = l * lineHeight * scale;
    char32_t previous = 0;
    float pen = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      char32_t c = chars[i].character;
      float advance = Advance(font, previous, c, options.spacingX);
      // Only clamped single-line text is cut by character; multi-line text has been wrapped to the
      // width already.
      if (options.overflow == Overflow::ClampContent && options.width > 0 &&
          (pen + advance) * scale > options.width + 0.01f && !options.multiLine) {
        break;
      }
      // Kerning moves the pen before the glyph is placed, the advance after it. Together they add
      // up to what Advance measured during wrapping.
      pen += static_cast<float>(font.Kerning(previous, c));
      layout.glyphs.push_back({c, x + pen * scale, y, chars[i].color});
      pen += static_cast<float>(font.Metrics(c).advance) + options.spacingX;
      previous = c;
    }
  }
  layout.scale = scale;
  layout.lineCount = static_cast<int>(keptLines);
  layout.lineHeight = lineHeight * scale;
  layout.printedWidth = widest * scale;
  if (options.overflow == Overflow::ClampContent && !options.multiLine && options.width > 0) {
    layout.printedWidth = std::min(layout.printedWidth, options.width);
  }
  // The spacing below the last line is not counted: two lines with a skip of 20 and a spacing of 4
  // give 2 * 24 - 4 = 44.
  layout.printedHeight = keptLines == 0 ? 0 : (keptLines * lineHeight - options.spacingY) * scale;
}

void AppendText(DrawList& list, GlyphCache& cache, Font& font, const TextLayout& layout, const TextDrawParams& params) {
  auto map = [&](float x, float y) {
    return Vec2{params.origin.x + params.axisX.x * x + params.axisY.x * y,
                params.origin.y + params.axisX.y * x + params.axisY.y * y};
  };
  Font& glyphFont = params.glyphFont != nullptr ? *params.glyphFont : font;
  // Converts bitmap pixels to layout units. A layout scale of 0.5 with a glyph font opened twice
  // as large gives 0.25.
  const float glyphScale = layout.scale / (params.glyphFont != nullptr ? params.glyphFontScale : 1.0f);
  const float fullHeight = static_cast<float>(glyphFont.Height());
  // Adds one full copy of the text, shifted by dx and dy in layout units before mapping, so the
  // shift follows a rotated or scaled label.
  auto emit = [&](float dx, float dy, bool effect) {
    for (const PlacedGlyph& placed : layout.glyphs) {
      const GlyphCache::Glyph& glyph = cache.Get(glyphFont, placed.character);
      // Characters without a bitmap take up room in the layout but need no quad.
      if (glyph.width == 0) continue;
      float left = placed.x + glyph.offsetX * glyphScale + dx;
      float top = placed.y + dy;
      float right = left + glyph.width * glyphScale;
      float bottom = top + glyph.height * glyphScale;
      // Corners run from the top left through top right and bottom right to bottom left; `colors`
      // below has to keep the same order.
      Vec2 corners[4] = {map(left, top), map(right, top), map(right, bottom), map(left, bottom)};
      Color topColor = effect ? params.effectColor : placed.color;
      Color bottomColor = topColor;
      if (!effect && params.gradient) {
        // The gradient spans the glyph box of the line, top colour to bottom colour.
        float t0 = 0, t1 = glyph.height / std::max(1.0f, fullHeight);
        topColor = placed.color * Color::Lerp(params.gradientTop, params.gradientBottom, t0);
        bottomColor = placed.color * Color::Lerp(params.gradientTop, params.gradientBottom, std::min(1.0f, t1));
      }
      topColor.a *= params.alpha;
      bottomColor.a *= params.alpha;
      if (effect) {
        // A copy takes its RGB from the effect colour but still fades with its glyph: effect alpha
        // 0.8, draw alpha 0.5 and glyph alpha 0.5 give 0.2.
        topColor.a *= placed.color.a;
        bottomColor.a *= placed.color.a;
      }
      Color32 top32 = topColor.ToBytes(), bottom32 = bottomColor.ToBytes();
      Color32 colors[4] = {top32, top32, bottom32, bottom32};
      list.AddQuad(glyph.page, corners, glyph.uv, colors);
    }
  };
  const float d = params.effectDistance;
  if (params.effect == TextEffect::Shadow) {
    emit(d, d, true);
  } else if (params.effect == TextEffect::Outline) {
    emit(-d, -d, true);
    emit(d, -d, true);
    emit(-d, d, true);
    emit(d, d, true);
  } else if (params.effect == TextEffect::Outline8) {
    for (int oy = -1; oy <= 1; ++oy) {
      for (int ox = -1; ox <= 1; ++ox) {
        // The centre is skipped because the text itself goes there, which leaves eight copies
        // around it.
        if (ox != 0 || oy != 0) emit(ox * d, oy * d, true);
      }
    }
  }
  emit(0, 0, false);
}

}  // namespace engine::render
