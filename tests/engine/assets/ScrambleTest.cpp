// Scrambling: hand-worked vectors, pass-through rules, round trips, and files past the 32-bit index range.
#include <gtest/gtest.h>

#include "engine/assets/Scramble.h"

namespace engine::assets {
namespace {

// Builds the string byte by byte, so zero bytes and values above 127 can stand anywhere in a
// vector.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

TEST(ScrambleTest, HandWorkedVectors) {
  // Key "12" = {49, 50}. Headed file, seed 3: a = 3, 4, 6 -> key index (i + a) mod 2 = 1, 1, 0.
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  } cases[] = {
      {"headed Quorwen", std::string("Quorwen") + Bytes({3, 10, 20, 30}), Bytes({60, 70, 79})},
      {"headed Tolvane", std::string("Tolvane") + Bytes({3, 10, 20, 30}), Bytes({60, 70, 79})},
      {"wraps mod 256", std::string("Quorwen") + Bytes({0, 250}), Bytes({250 + 49 - 256})},
      {"exactly 8 bytes", std::string("Quorwen") + Bytes({9}), ""},
      {"exactly 7 bytes", "Quorwen", "Quorwen"},
      {"no header", "Quorwe!plain", "Quorwe!plain"},
      {"empty", "", ""},
  };
  // The seed 3 rows work out as 10 + 50, 20 + 50 and 30 + 49, which gives 60, 70, 79.
  for (const auto& c : cases) EXPECT_EQ(DescrambleFile(c.input, "12"), c.expected) << c.name;
  // A bundle has no header and no seed: the key index is just i mod 2, so 10 + 49 = 59 comes first
  // and 250 + 50 wraps to 44.
  EXPECT_EQ(DescrambleBundle(Bytes({10, 20, 30, 250}), "12"), Bytes({59, 70, 79, 250 + 50 - 256}));
}

TEST(ScrambleTest, RoundTripsWithTheKeyText) {
  const std::string key = ScrambleKeyText(20240607);
  EXPECT_EQ(key, "20240607");
  std::string plain;
  // 7 shares no factor with 256, so the first 256 steps already produce every byte value.
  for (int i = 0; i < 5000; ++i) plain.push_back(static_cast<char>(i * 7 % 256));
  EXPECT_EQ(DescrambleFile(ScrambleFile(plain, key, kScrambleHeadWord2, 201), key), plain);
  EXPECT_EQ(DescrambleBundle(ScrambleBundle(plain, key), key), plain);
  // Without this check, a pair of functions that changed nothing would pass the round trip.
  EXPECT_NE(ScrambleBundle(plain, key), plain);
}

TEST(ScrambleTest, LongFileIndexDoesNotOverflow) {
  // The running offset passes 2^31 after about 43 million bytes; the byte there must follow the formula.
  const size_t n = 45'000'000;
  std::string file = std::string("Quorwen") + Bytes({255});
  // The payload is all zeros after the 7-byte header and the seed byte, so each output byte is the
  // key byte that was added to it.
  file.resize(8 + n, '\0');
  const std::string key = "7654321";
  const std::string out = DescrambleFile(file, key);
  ASSERT_EQ(out.size(), n);
  for (uint64_t i : {uint64_t{0}, uint64_t{99}, uint64_t{43'400'000}, uint64_t{n - 1}}) {
    // The offset grows by i mod 100 at byte i, so a full block of 100 adds 0 + 1 + ... + 99 =
    // 4950. At i = 43'400'000 that is 434'000 blocks, or 2'148'300'000, just above 2^31. When rest
    // is 0 the unsigned rest - 1 wraps, but the product is still 0.
    const uint64_t blocks = (i + 1) / 100, rest = (i + 1) % 100;
    const uint64_t a = 255 + blocks * 4950 + rest * (rest - 1) / 2;
    EXPECT_EQ(out[i], key[(i + a) % key.size()]) << i;
  }
}

}  // namespace
}  // namespace engine::assets
