// Label text: colour tags "[RRGGBB]…[-]", their stripping and escaping, wrapping, overflow and alignment.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Types.h"

namespace engine::render {

// How text that does not fit the widget is handled.
enum class Overflow {
  ShrinkContent,  // scale the text down until it fits
  ClampContent,   // cut lines (or, on one line, characters) that do not fit
  ResizeFreely,   // the widget takes the text's size; no wrapping unless a max line width is set
  ResizeHeight,   // wrap at the widget's width, the height follows the text
};

enum class TextAlignment { Left, Center, Right };

struct TextLayoutOptions {
  float width = 0;  // the widget's size in design units
  float height = 0;
  Overflow overflow = Overflow::ShrinkContent;
  TextAlignment alignment = TextAlignment::Left;
  bool multiLine = true;
  int maxLineWidth = 0;  // wraps at this width when above 0, whatever the overflow mode
  bool encoding = true;  // parse colour tags; false shows the text exactly as given
  bool password = false;
  float spacingX = 0;
  float spacingY = 0;
  Color color = Color::White();  // colour of untagged text; tags replace its RGB and keep its alpha
};

struct PlacedGlyph {
  char32_t character;
  float x;  // pen position from the widget's left edge, design units, already scaled
  float y;  // top of the glyph's line from the widget's top edge
  Color color;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  float scale = 1;  // < 1 when ShrinkContent had to shrink
  int lineCount = 0;
  float printedWidth = 0;  // size of the laid-out text (after scaling)
  float printedHeight = 0;
  float lineHeight = 0;  // scaled
};

// Lays out `text` with `font` (opened at the label's font size). Glyph positions stop where clamping cuts.
TextLayout LayoutText(Font& font, std::string_view text, const TextLayoutOptions& options);
// The same into `layout`, reusing its glyph list; the working lists are kept per thread, so a label laid out again
// allocates nothing once they have grown to its text.
void LayoutText(Font& font, std::string_view text, const TextLayoutOptions& options, TextLayout& layout);

// The text without colour tags ("[RRGGBB]", "[RRGGBBAA]", "[-]") and style codes ("[b]", "[/b]", "[i]",
// "[u]", "[s]", "[c]", "[t]", "[sub]", "[sup]", "[url=…]", "[/url]"), escaped brackets unescaped.
std::string StripColorTags(std::string_view text);
// The same: the text without any of the label markup, as the helpers that strip a player-visible text call it.
std::string StripSymbols(std::string_view text);
// Makes `text` show literally in a label that parses tags ("[" is written "[[", which shows as one "[").
std::string EscapeMarkup(std::string_view text);
// Parses "RRGGBB" or "RRGGBBAA" (either case).
bool ParseHexColor(std::string_view hex, Color& out);

enum class TextEffect { None, Shadow, Outline, Outline8 };

// Where and how a layout is drawn: design point (x, y down) maps to origin + axisX * x + axisY * y pixels.
struct TextDrawParams {
  Vec2 origin;
  Vec2 axisX{1, 0};
  Vec2 axisY{0, 1};
  float alpha = 1;
  TextEffect effect = TextEffect::None;
  Color effectColor = Color::Black();
  float effectDistance = 1;  // design units
  bool gradient = false;
  Color gradientTop = Color::White();
  Color gradientBottom = Color{0.7f, 0.7f, 0.7f, 1};
  // Glyph bitmaps may come from the same face opened `glyphFontScale` times larger (a window bigger than the design
  // size), drawn back at layout size, so text stays sharp. Null uses the layout's font.
  Font* glyphFont = nullptr;
  float glyphFontScale = 1;
};

// Adds the layout's glyph quads (effect copies first, then the text) to `list`.
void AppendText(DrawList& list, GlyphCache& cache, Font& font, const TextLayout& layout, const TextDrawParams& params);

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// The names templates and calls by name give these values by.
inline std::span<const std::pair<std::string_view, Overflow>> BoundEnumNames(Overflow) {
  static constexpr std::pair<std::string_view, Overflow> kNames[] = {{"ShrinkContent", Overflow::ShrinkContent},
                                                                     {"ClampContent", Overflow::ClampContent},
                                                                     {"ResizeFreely", Overflow::ResizeFreely},
                                                                     {"ResizeHeight", Overflow::ResizeHeight}};
  return kNames;
}
inline std::span<const std::pair<std::string_view, TextAlignment>> BoundEnumNames(TextAlignment) {
  static constexpr std::pair<std::string_view, TextAlignment> kNames[] = {
      {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}};
  return kNames;
}
inline std::span<const std::pair<std::string_view, TextEffect>> BoundEnumNames(TextEffect) {
  static constexpr std::pair<std::string_view, TextEffect> kNames[] = {{"None", TextEffect::None},
                                                                       {"Shadow", TextEffect::Shadow},
                                                                       {"Outline", TextEffect::Outline},
                                                                       {"Outline8", TextEffect::Outline8}};
  return kNames;
}

}  // namespace engine::render
