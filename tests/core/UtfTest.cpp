// UTF-8 <-> UTF-16: round trips, malformed input, lengths, checked against ICU on random bytes.
#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <random>

#include "core/Utf.h"

namespace core {
namespace {

// Checks UTF-8 and UTF-16 conversion in two forms: the strict one fails on malformed bytes, the
// lossy one puts U+FFFD in their place. The length and validity helpers are run on the same
// inputs, so they have to agree with the converters on where each sequence ends. Fixed cases come
// first, then texts around block boundaries, and last random bytes with ICU as the judge.
TEST(Utf, RoundTripsEveryPlane) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"plain ascii", u"plain ascii"},
      {"\xC3\xA9", u"\u00E9"},                        // two bytes
      {"\xE4\xB8\x89\xE5\x9B\xBD", u"\u4E09\u56FD"},  // three bytes each
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    Result<std::u16string> utf16 = Utf8ToUtf16(c.utf8);
    ASSERT_TRUE(utf16.ok()) << utf16.error();
    EXPECT_EQ(*utf16, c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    // The length counts UTF-16 code units, so the four bytes of U+1F600 count as 2.
    EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size());
    EXPECT_TRUE(IsValidUtf8(c.utf8));
  }
}

TEST(Utf, MalformedUtf8FailsStrictlyAndIsReplacedLossily) {
  // bad_offset is where the broken sequence starts, not where it breaks off: "ok" followed by two
  // of three bytes gives 2. A cut-short but otherwise possible start becomes a single U+FFFD,
  // while in ED A0 80 the A0 can't follow ED, so each byte is replaced on its own.
  struct Case {
    const char* name;
    std::string bytes;
    size_t bad_offset;
    std::u16string lossy;
  } cases[] = {
      {"stray continuation",
       "a\x80"
       "b",
       1, u"a\uFFFDb"},
      {"impossible lead", "\xFF", 0, u"\uFFFD"},
      {"overlong slash", "\xC0\xAF", 0, u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\x80", 0, u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", 0, u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut short", "ok\xE4\xB8", 2, u"ok\uFFFD"},
      {"cut short before ascii",
       "\xF0\x9F\x98"
       "a",
       0, u"\uFFFDa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::u16string> strict = Utf8ToUtf16(c.bytes);
    ASSERT_FALSE(strict.ok());
    EXPECT_NE(strict.error().find("byte " + std::to_string(c.bad_offset)), std::string::npos) << strict.error();
    EXPECT_FALSE(IsValidUtf8(c.bytes));
    EXPECT_EQ(ValidUtf8Prefix(c.bytes), c.bad_offset);
    EXPECT_EQ(Utf8ToUtf16Lossy(c.bytes), c.lossy);
    EXPECT_EQ(Utf16Length(c.bytes), c.lossy.size());
  }
}

TEST(Utf, LoneSurrogatesBecomeReplacementCharacters) {
  struct Case {
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {u"\xD800", "\xEF\xBF\xBD"},
      {u"a\xDC00"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed pair
      {u"\xD83D", "\xEF\xBF\xBD"},                    // high surrogate at the end
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
}

// Surrogates on both sides: encoded in UTF-8 they are ill-formed (one U+FFFD for each byte of the maximal
// ill-formed subpart), a four-byte sequence becomes one pair, and only a whole pair becomes a four-byte sequence.
TEST(Utf, SurrogatesAcrossBothDirections) {
  // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00. In the last row the second F0 ends the first sequence and also starts the next, so
  // a decoder must look at it again instead of consuming it.
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string lossy;
  } cases[] = {
      {"last code point before the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"first high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"last low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
      {"first code point after the surrogates", "\xEE\x80\x80", u"\uE000"},
      {"pair encoded as two three-byte forms", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"four bytes become a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"first supplementary code point", "\xF0\x90\x80\x80", u"\xD800\xDC00"},
      {"four bytes cut short at the end", "a\xF0\x9F\x98", u"a\uFFFD"},
      {"four bytes cut short by a pair", "\xF0\x9F\xF0\x9F\x98\x80", u"\uFFFD\xD83D\xDE00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16Lossy(c.utf8), c.lossy);
    EXPECT_EQ(Utf16Length(c.utf8), c.lossy.size());
    // No row contains a genuine U+FFFD, so finding one in the expected text means that the input
    // is malformed.
    EXPECT_EQ(IsValidUtf8(c.utf8), c.lossy.find(u'\uFFFD') == std::u16string::npos);
  }
  // Of two high surrogates before a low one, the first is replaced and the second still forms the
  // pair.
  struct Back {
    const char* name;
    std::u16string utf16;
    std::string utf8;
  } back[] = {
      {"pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"last pair", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
      {"high surrogate before a letter", u"\xD83Dx", "\xEF\xBF\xBDx"},
      {"two high surrogates then a low one", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const Back& c : back) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(Utf, LengthFastPathAgreesAcrossBlockBoundaries) {
  // Non-ASCII placed at every offset around the eight-byte blocks.
  for (size_t prefix = 0; prefix < 20; ++prefix) {
    std::string text(prefix, 'x');
    text += "\xF0\x9F\x98\x80\xC3\xA9";
    // The tail runs from 0 to 8 bytes, so the end of the text also falls at different places
    // within a block.
    text += std::string(prefix % 9, 'y');
    EXPECT_EQ(Utf16Length(text), Utf8ToUtf16(text)->size()) << prefix;
  }
}

// ICU is the reference: same validity verdict, same lossy conversion, same round trip.
TEST(Utf, AgreesWithIcuOnRandomBytes) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(12345);
  // These bytes lie at or near the edges of the lead and continuation ranges. About half of the
  // bytes come from here, because evenly random ones would seldom get past the first byte of a
  // longer sequence.
  const unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xED,
                                       0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0x90, 0x8F};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    size_t length = random() % 12;
    for (size_t i = 0; i < length; ++i)
      bytes.push_back(static_cast<char>(random() % 2 ? interesting[random() % sizeof interesting] : random() % 256));

    UErrorCode status = U_ZERO_ERROR;
    // UTF-16 never needs more units than UTF-8 has bytes, so this always fits. A buffer that was
    // too small would also set a failure status, which would be taken for invalid input below.
    std::u16string icu(bytes.size() * 2 + 2, u'\0');
    int32_t icu_length = 0;
    u_strFromUTF8(reinterpret_cast<UChar*>(icu.data()), static_cast<int32_t>(icu.size()), &icu_length, bytes.data(),
                  static_cast<int32_t>(bytes.size()), &status);
    bool icu_valid = U_SUCCESS(status);
    Result<std::u16string> ours = Utf8ToUtf16(bytes);
    ASSERT_EQ(ours.ok(), icu_valid) << testing::PrintToString(bytes);
    if (icu_valid) {
      icu.resize(static_cast<size_t>(icu_length));
      EXPECT_EQ(*ours, icu);
      EXPECT_EQ(Utf16ToUtf8(*ours), bytes);
    }

    // ICU functions return at once when the status already holds a failure, so it is reset after
    // the strict call.
    status = U_ZERO_ERROR;
    std::u16string icu_lossy(bytes.size() * 2 + 2, u'\0');
    int32_t lossy_length = 0;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(icu_lossy.data()), static_cast<int32_t>(icu_lossy.size()),
                         &lossy_length, bytes.data(), static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    icu_lossy.resize(static_cast<size_t>(lossy_length));
    EXPECT_EQ(Utf8ToUtf16Lossy(bytes), icu_lossy) << testing::PrintToString(bytes);
    EXPECT_EQ(Utf16Length(bytes), icu_lossy.size());
    // The code points, into a string that held other text, are the lossy UTF-16's.
    std::u32string points = U"left over";
    // Must replace what points held; if it appended, "left over" would turn up in the text built
    // from it.
    DecodeUtf8Lossy(bytes, points);
    std::string again;
    for (char32_t c : points) AppendUtf8(again, c);
    // The replacement characters are now properly encoded, so a second lossy conversion must leave
    // them as they are.
    EXPECT_EQ(Utf8ToUtf16Lossy(again), icu_lossy) << testing::PrintToString(bytes);
  }
}

TEST(Utf, AppendUtf8RejectsNonCharacters) {
  std::string out;
  // A surrogate or a value above U+10FFFF is written as U+FFFD rather than dropped, so each call
  // adds one character.
  AppendUtf8(out, 0xD800);
  AppendUtf8(out, 0x110000);
  AppendUtf8(out, U'\u00E9');
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9");
}

}  // namespace
}  // namespace core
