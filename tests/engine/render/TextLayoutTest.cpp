// Label text layout: colour tags, literal text, wrapping, overflow modes, drawing through the glyph cache.
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

namespace engine::render {
namespace {

// A missing default font is reported through EXPECT, as ASSERT cannot be used in a function that
// returns a value.
std::shared_ptr<Font> TestFont(int size = 20) {
  auto font = FontLibrary::Instance().Default(size);
  EXPECT_TRUE(font.ok()) << font.error();
  return font.value();
}

// Lists the placed glyphs in layout order. Characters that get no glyph, such as spaces at a line
// break, are absent, so the result can be shorter than the text.
std::u32string Characters(const TextLayout& layout) {
  std::u32string out;
  for (const PlacedGlyph& glyph : layout.glyphs) out.push_back(glyph.character);
  return out;
}

TEST(TextMarkup, StripColorTags) {
  // The rows fix the rules: a colour tag is six or eight hex digits in either case, so [12345]
  // with five stays. Style codes are lower case only, so [B] stays. A tag without its closing
  // bracket is plain text, and a doubled bracket stands for one literal bracket, so [[b] gives
  // [b].
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"[ff0000]red[-] plain", "red plain"},
      {"[FFAE00]Level Up↑ [-]", "Level Up↑ "},
      {"[1E96C8]青龙偃月刀[-]", "青龙偃月刀"},
      {"a[-]b", "ab"},
      {"[FF00FF80]x", "x"},
      {"[[00ff00]", "[00ff00]"},
      {"[12345]", "[12345]"},
      {"[gg0000]", "[gg0000]"},
      {"[ff0000", "[ff0000"},
      {"", ""},
      // Style codes go too; look-alikes stay.
      {"[b]张飞[/b] [i]x[/i][u]y[/u][s]z[/s]", "张飞 xyz"},
      {"H[sub]2[/sub]O[sup]+[/sup][c]k[/c]", "H2O+k"},
      {"[url=http://a.b/c]link[/url]", "link"},
      {"[B]x[bold][/x][url]y", "[B]x[bold][/x]y"},
      {"[url=broken", "[url=broken"},
      {"[[b]", "[b]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripColorTags(c.input), c.expected) << c.input;
    // Both functions must agree on every row, style codes included.
    EXPECT_EQ(StripSymbols(c.input), c.expected) << c.input;
  }
}

TEST(TextMarkup, StyleCodesAreNotDrawnAndPlayerTextStaysLiteral) {
  auto font = TestFont();
  TextLayoutOptions options;
  // With free resizing nothing is wrapped or cut, so the glyphs show exactly what the markup
  // parser let through.
  options.overflow = Overflow::ResizeFreely;
  EXPECT_EQ(Characters(LayoutText(*font, "[b]a[/b][url=x]b[/url]", options)), U"ab");
  const std::string name = "[b]Bob[/b]";
  EXPECT_EQ(Characters(LayoutText(*font, EscapeMarkup(name), options)), U"[b]Bob[/b]");
  // Stripping an escaped name gives the name back, so escaping loses nothing.
  EXPECT_EQ(StripSymbols(EscapeMarkup(name)), name);
}

TEST(TextMarkup, EscapedTextShowsLiterallyInATaggedLabel) {
  auto font = TestFont();
  std::string name = "[ff0000]Bob[-]";
  TextLayoutOptions options;
  options.overflow = Overflow::ResizeFreely;
  options.color = Color{0, 0, 1, 1};
  // Were the tag inside the name parsed, Bob would turn red, and the label's own blue would show
  // if the outer tag failed. All glyphs being green rules out both.
  TextLayout layout = LayoutText(*font, "[00ff00]" + EscapeMarkup(name) + "[-]", options);
  EXPECT_EQ(Characters(layout), U"[ff0000]Bob[-]");
  for (const PlacedGlyph& glyph : layout.glyphs) EXPECT_EQ(glyph.color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(StripColorTags(EscapeMarkup(name)), name);

  // With encoding off no tag is recognised at all, so the raw name appears as typed without
  // escaping.
  options.encoding = false;
  EXPECT_EQ(Characters(LayoutText(*font, name, options)), U"[ff0000]Bob[-]");
}

TEST(TextMarkup, TagsColourTheirTextAndKeepTheLabelAlpha) {
  auto font = TestFont();
  TextLayoutOptions options;
  options.overflow = Overflow::ResizeFreely;
  options.color = Color{1, 1, 1, 0.5f};
  TextLayout layout = LayoutText(*font, "a[ff0000]b[00FF00]c[-]d[-]e[-]f", options);
  ASSERT_EQ(Characters(layout), U"abcdef");
  Color white{1, 1, 1, 0.5f}, red{1, 0, 0, 0.5f}, green{0, 1, 0, 0.5f};
  // Colours nest like a stack: red, then green on top, then the first [-] returns to red and the
  // second to white. The third finds nothing left to undo and is ignored, so f is white too. Each
  // colour keeps the label's alpha of 0.5.
  Color expected[] = {white, red, green, red, white, white};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(layout.glyphs[i].color, expected[i]) << i;
}

TEST(TextLayout, PasswordMasksEveryCharacter) {
  auto font = TestFont();
  TextLayoutOptions options;
  options.overflow = Overflow::ResizeFreely;
  options.password = true;
  // Masked text is never parsed for tags: the brackets are masked too.
  EXPECT_EQ(Characters(LayoutText(*font, "pa[ff0000]密码", options)), U"************");
}

TEST(TextLayout, WrapsWordsAtTheMaxLineWidthAndChineseAnywhere) {
  auto font = TestFont();
  TextLayoutOptions options;
  options.overflow = Overflow::ResizeHeight;
  options.width = 400;
  // Two limits are set and the narrower one decides: lines break at 90 even though the label is
  // 400 wide.
  options.maxLineWidth = 90;
  TextLayout words = LayoutText(*font, "hello world again", options);
  EXPECT_EQ(words.lineCount, 3);
  EXPECT_LE(words.printedWidth, 90);
  // Words stay whole: every line starts a word.
  std::vector<float> lineStarts;
  for (const PlacedGlyph& glyph : words.glyphs) {
    // Lines are left aligned, so a glyph at x 0 begins one. Three such glyphs for three words mean
    // that no word was split.
    if (glyph.x == 0) lineStarts.push_back(glyph.y);
  }
  EXPECT_EQ(lineStarts.size(), 3u);
  // The spaces where the lines break leave no glyphs behind.
  EXPECT_EQ(Characters(words), U"helloworldagain");

  // Zero switches the separate line limit off, so the label's width of 70 decides from here on.
  options.maxLineWidth = 0;
  options.width = 70;
  TextLayout chinese = LayoutText(*font, "一二三四五六七八九十", options);
  EXPECT_GE(chinese.lineCount, 3);
  EXPECT_LE(chinese.printedWidth, 70);
  // Chinese text has no spaces to break at, so lines may end after any character, and all ten must
  // still be placed.
  EXPECT_EQ(chinese.glyphs.size(), 10u);
  EXPECT_NEAR(chinese.printedHeight, chinese.lineCount * font->LineSkip(), 1);
}

TEST(TextLayout, OverflowModes) {
  auto font = TestFont();
  const std::string text = "one two three four five six seven";
  TextLayoutOptions options;
  options.width = 100;
  // One and a half lines of height leave room for one whole line but not for a second, which
  // separates the modes below.
  options.height = static_cast<float>(font->LineSkip()) * 1.5f;

  options.overflow = Overflow::ClampContent;
  TextLayout clamped = LayoutText(*font, text, options);
  EXPECT_EQ(clamped.lineCount, 1);
  // The seven words hold far more than ten letters, so a count below ten proves that the rest was
  // cut off.
  EXPECT_LT(clamped.glyphs.size(), 10u);

  options.overflow = Overflow::ShrinkContent;
  TextLayout shrunk = LayoutText(*font, text, options);
  EXPECT_LT(shrunk.scale, 1.0f);
  // The half pixel of slack on both sizes allows for rounding in the scaled measurements.
  EXPECT_LE(shrunk.printedHeight, options.height + 0.5f);
  EXPECT_LE(shrunk.printedWidth, options.width + 0.5f);
  std::u32string letters;
  for (char32_t c : Characters(shrunk)) {
    // Spaces are dropped before comparing, because which of them disappear depends on where the
    // shrunk text happens to break.
    if (c != U' ') letters.push_back(c);
  }
  EXPECT_EQ(letters, U"onetwothreefourfivesixseven") << "shrinking keeps every character";

  options.overflow = Overflow::ResizeHeight;
  TextLayout tall = LayoutText(*font, text, options);
  EXPECT_GT(tall.printedHeight, options.height);
  // This mode makes room by growing downward, past the given height, and leaves the text at full
  // size.
  EXPECT_EQ(tall.scale, 1.0f);

  options.overflow = Overflow::ResizeFreely;
  TextLayout free = LayoutText(*font, text, options);
  EXPECT_EQ(free.lineCount, 1);
  EXPECT_GT(free.printedWidth, 100);

  options.overflow = Overflow::ClampContent;
  options.multiLine = false;
  TextLayout single = LayoutText(*font, "line one\nline two is long", options);
  EXPECT_EQ(single.lineCount, 1);
  EXPECT_LE(single.printedWidth, 100);
  // With multiLine off the newline becomes a space, which is the ninth character here. The second
  // part then continues on the same line until the width of 100 cuts it.
  EXPECT_EQ(Characters(single).substr(0, 9), U"line one ");
}

// A label lays out again into its old layout: whatever it held before, the result is a fresh layout's.
TEST(TextLayout, LayingOutIntoAUsedLayoutGivesTheFreshLayout) {
  auto font = TestFont();
  TextLayoutOptions options;
  options.width = 100;
  options.height = static_cast<float>(font->LineSkip()) * 1.5f;
  // The order goes from long to short and empty, so glyphs left over from the previous text would
  // show up as extra ones.
  const std::string texts[] = {"one two three four five six seven", "[ff0000]红[-]字", "ab", "", "line\nbreak"};
  // Declared outside both loops so that its content carries over from text to text and from one
  // overflow mode to the next.
  TextLayout reused;
  // Shrinking comes first, so a scale below 1 can be left behind for the later texts and modes,
  // which have to reset it.
  for (Overflow overflow : {Overflow::ShrinkContent, Overflow::ClampContent, Overflow::ResizeFreely}) {
    options.overflow = overflow;
    for (const std::string& text : texts) {
      LayoutText(*font, text, options, reused);
      const TextLayout fresh = LayoutText(*font, text, options);
      EXPECT_EQ(Characters(reused), Characters(fresh)) << text;
      // This has to be fatal, since the loop below indexes both glyph lists with one counter.
      ASSERT_EQ(reused.glyphs.size(), fresh.glyphs.size()) << text;
      for (size_t i = 0; i < fresh.glyphs.size(); ++i) {
        EXPECT_EQ(reused.glyphs[i].x, fresh.glyphs[i].x) << text;
        EXPECT_EQ(reused.glyphs[i].y, fresh.glyphs[i].y) << text;
        EXPECT_EQ(reused.glyphs[i].color.r, fresh.glyphs[i].color.r) << text;
      }
      EXPECT_EQ(reused.scale, fresh.scale) << text;
      EXPECT_EQ(reused.lineCount, fresh.lineCount) << text;
      EXPECT_EQ(reused.printedWidth, fresh.printedWidth) << text;
      EXPECT_EQ(reused.printedHeight, fresh.printedHeight) << text;
    }
  }
}

TEST(TextLayout, CentredAndRightAlignment) {
  auto font = TestFont();
  TextLayoutOptions options;
  options.overflow = Overflow::ClampContent;
  options.width = 200;
  options.height = 100;
  options.alignment = TextAlignment::Center;
  TextLayout centred = LayoutText(*font, "ab", options);
  float width = centred.printedWidth;
  // The free space is split evenly: a text 30 wide in the 200 wide label would start at
  // (200-30)/2=85, and at 170 when right aligned. One pixel of tolerance allows for rounding.
  EXPECT_NEAR(centred.glyphs[0].x, (200 - width) / 2, 1);
  options.alignment = TextAlignment::Right;
  EXPECT_NEAR(LayoutText(*font, "ab", options).glyphs[0].x, 200 - width, 1);
}

TEST(GlyphCache, DrawsLatinAndChineseIntoOnePage) {
  auto screen = OffscreenBackend::Create(200, 40).value();
  auto font = TestFont(24);
  // Declared after the screen it draws on, so it is destroyed before it.
  GlyphCache cache(*screen);
  TextLayoutOptions options;
  options.overflow = Overflow::ResizeFreely;
  TextLayout layout = LayoutText(*font, "Hi 你好", options);
  screen->Clear({0, 0, 0, 255});
  DrawList list;
  TextDrawParams params;
  params.origin = {10, 5};
  AppendText(list, cache, *font, layout, params);
  EXPECT_EQ(list.BatchCount(), 1u);
  // The text has five characters, but the space draws nothing and adds no quad. One batch for all
  // four means that Latin and Chinese glyphs lie in the same texture.
  EXPECT_EQ(list.QuadCount(), 4u);
  list.Flush(*screen);
  Image image = screen->Screenshot().value();
  int lit = 0, litRight = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y).r > 128) {
        ++lit;
        // Text starts at x 10, so anything bright beyond its printed width plus 2 pixels would
        // mean that the measured width is too small.
        if (x > 10 + layout.printedWidth + 2) ++litRight;
      }
    }
  }
  EXPECT_GT(lit, 150);
  EXPECT_EQ(litRight, 0);
  EXPECT_EQ(cache.PageCount(), 1u);
  // Cached: drawing again rasterises nothing new.
  const GlyphCache::Glyph* first = &cache.Get(*font, U'你');
  // Equal addresses show that the second request returned the stored entry and did not make
  // another one.
  EXPECT_EQ(first, &cache.Get(*font, U'你'));
  EXPECT_GT(first->width, 10);
}

}  // namespace
}  // namespace engine::render
