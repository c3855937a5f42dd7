// CRC-32: known answers, and pieces fed through `running` agreeing with the whole on both sides of the zlib switch.
#include <gtest/gtest.h>

#include <string>

#include "core/Crc32.h"

namespace {

// Checks Crc32 against known answers, then both Crc32 and TableCrc32 on data cut in two at lengths
// around kCrc32ZlibThreshold.
TEST(Crc32, KnownAnswers) {
  const std::pair<std::string_view, uint32_t> cases[] = {
      {"", 0x00000000u}, {"a", 0xE8B7BE43u}, {"abc", 0x352441C2u}, {"123456789", 0xCBF43926u}};
  for (const auto& [text, crc] : cases) EXPECT_EQ(core::Crc32(text), crc) << text;
}

TEST(Crc32, PiecesAgreeWithTheWholeAcrossTheZlibThreshold) {
  std::string data(3 * core::kCrc32ZlibThreshold + 7, '\0');
  // 131 is odd, so the low byte takes all 256 values before it repeats.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 + 7);
  const uint32_t whole = core::Crc32(data);
  for (size_t cut :
       {size_t{0}, size_t{1}, size_t{8}, core::kCrc32ZlibThreshold - 1, core::kCrc32ZlibThreshold, data.size() - 1}) {
    const std::string_view view(data);
    // The first piece's CRC is the starting value for the second; at cut 0 that is the CRC of
    // nothing, 0.
    EXPECT_EQ(core::Crc32(view.substr(cut), core::Crc32(view.substr(0, cut))), whole) << cut;
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    EXPECT_EQ(core::TableCrc32(bytes.subspan(cut), core::TableCrc32(bytes.first(cut))), whole) << cut;
  }
}

}  // namespace
