// Atlas reader: regions and texture coordinates, and refusal of malformed lines.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/Atlas.h"

namespace engine::anim {
namespace {

// Coordinates are pixels divided by the page size. On the 64 by 64 page, arm starts at x 16 and is
// 8 wide and 16 high, so u is 16/64, u2 is 24/64 and v2 is 16/64.
TEST(AtlasTest, ReadsPagesRegionsAndCoordinates) {
  auto atlas = testing::HeroAtlas();
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->Pages().size(), 1u);
  EXPECT_EQ(atlas->Pages()[0].file, "hero.png");
  const auto* arm = atlas->FindRegion("arm");
  ASSERT_TRUE(arm);
  EXPECT_FLOAT_EQ(arm->u, 0.25f);
  EXPECT_FLOAT_EQ(arm->u2, 0.375f);
  EXPECT_FLOAT_EQ(arm->v2, 0.25f);
  const auto* rotated = atlas->FindRegion("arm2");
  ASSERT_TRUE(rotated);
  EXPECT_TRUE(rotated->rotated);
  // Turning swaps width and height in the page: starting at x 24, the region ends at 32/64 across
  // and 16/64 down.
  EXPECT_FLOAT_EQ(rotated->u2, 0.5f);  // occupies 8 x 16 in the page
  EXPECT_FLOAT_EQ(rotated->v2, 0.25f);
  const auto* trimmed = atlas->FindRegion("weapon");
  ASSERT_TRUE(trimmed);
  // A trimmed region keeps its untrimmed size, which the drawing offsets refer to.
  EXPECT_EQ(trimmed->originalWidth, 20);
  EXPECT_EQ(trimmed->offsetY, 4);
  EXPECT_EQ(atlas->FindRegion("none"), nullptr);
}

TEST(AtlasTest, RefusesMalformedText) {
  struct Case {
    const char* text;
    // A fragment of the message is enough; where it names a line, counting starts at 1.
    const char* expected;
  } cases[] = {
      {"region a 0 0 1 1\n", "line 1: region before any page"},
      {"page p.png 64\n", "line 1: expected: page"},
      {"page p.png 0 64\n", "page size out of range"},
      {"page p.png 64 64\nregion a 60 0 8 8\n", "line 2: region a lies outside its page"},
      {"page p.png 64 64\nregion a 10 0 8 60 rotate\n", "lies outside its page"},
      {"page p.png 64 64\nregion a -1 0 8 8\n", "lies outside its page"},
      {"page p.png 64 64\nregion a 0 0 8 x\n", "expected: region"},
      {"page p.png 64 64\nregion a 0 0 8 8 offset 1 1 4 4\n", "does not fit its original size"},
      {"page p.png 64 64\nregion a 0 0 8 8 offset 1 1\n", "expected: offset"},
      {"page p.png 64 64\nregion a 0 0 8 8 junk\n", "unexpected text"},
      {"page p.png 64 64\nregion a 0 0 8 8\nregion a 8 0 8 8\n", "line 3: region a appears twice"},
      {"texture p.png\n", "unknown line kind"},
      {"page p.png 64 64\nregion a 0 0 99999999999 8\n", "expected: region"},
  };
  // Bounds use the size as stored: the rotated 8 by 60 region at x 10 would reach 70 on a page 64
  // wide, though unturned it would fit.
  for (const auto& c : cases) {
    auto atlas = Atlas::Parse(c.text);
    // Stops the test on a wrongly accepted text, because error() below needs a failed result.
    ASSERT_FALSE(atlas) << c.text;
    EXPECT_NE(atlas.error().find(c.expected), std::string::npos) << c.text << " -> " << atlas.error();
  }
  // Comments, blank lines and a carriage return are accepted, and so is a text without pages.
  EXPECT_TRUE(Atlas::Parse("# only a comment\r\n\n"));
}

}  // namespace
}  // namespace engine::anim
