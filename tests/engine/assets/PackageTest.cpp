// Package writer/reader round trip, and the reader's refusal of every kind of damaged index.
#include <gtest/gtest.h>

#include <functional>

#include "core/Crc32.h"
#include "core/Log.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageWriter.h"

namespace engine::assets {
namespace {

// The tests below rely on this order. `readme` comes last, so its data ends the file, and it is
// the main asset at index 2. With three entries, index 3 is the first one out of range.
std::string SamplePackage() {
  PackageWriter writer(ContentPackageKind::Interface, 12, 7);
  // The template comes before the texture of the same name, so a read without a type must return
  // the template.
  EXPECT_TRUE(writer.Add("PanelLogin", AssetType::Template, "{\"name\":\"PanelLogin\"}"));
  EXPECT_TRUE(writer.Add("PanelLogin", AssetType::Texture, "PNGBYTES"));
  EXPECT_TRUE(writer.Add("readme", AssetType::Text, "hello"));
  EXPECT_TRUE(writer.SetMain("readme", AssetType::Text));
  return writer.Finish();
}

// Writes little-endian, lowest byte first: 0x7FFFFFFF becomes FF FF FF 7F. It overwrites in place,
// so all four bytes must already exist.
void PutU32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}
// Little-endian too: 1000 is 0x03E8 and is stored as E8 03.
void PutU16(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}
// After changing index bytes, a damaged entry must be caught by its own check, not only by the index CRC.
void FixIndexCrc(std::string& bytes) {
  uint32_t indexSize = 0;
  // Reads the index size from bytes 20 to 23, highest byte first. The cast to uint8_t stops a byte
  // above 0x7F from being sign-extended and setting the upper bits.
  for (int i = 3; i >= 0; --i) indexSize = indexSize << 8 | static_cast<uint8_t>(bytes[20 + i]);
  // Leaves the CRC alone if the index would run past the end. The sum is made in size_t so that a
  // large size cannot wrap in 32 bits.
  if (32 + static_cast<size_t>(indexSize) <= bytes.size()) {
    // The CRC at byte 24 covers the index alone, which begins right after the 32-byte header.
    PutU32(bytes, 24, core::Crc32(std::string_view(bytes).substr(32, indexSize)));
  }
}

TEST(PackageTest, RoundTripKeepsHeaderAssetsAndMainAsset) {
  auto opened = Package::Open(SamplePackage(), "ui.pkg");
  ASSERT_TRUE(opened) << opened.error();
  auto& package = **opened;
  EXPECT_EQ(package.Kind(), ContentPackageKind::Interface);
  EXPECT_EQ(package.Version(), 12u);
  EXPECT_EQ(package.Build(), 7u);
  EXPECT_EQ(package.Entries().size(), 3u);
  EXPECT_EQ(package.Read("PanelLogin", AssetType::Texture), "PNGBYTES");
  EXPECT_EQ(package.Read("panellogin", AssetType::Template), "{\"name\":\"PanelLogin\"}");
  EXPECT_EQ(package.Read("PANELLOGIN"), "{\"name\":\"PanelLogin\"}");  // first of that name
  EXPECT_EQ(package.ReadMainAsset(), "hello");
  // The name exists, but as text: name and type must both match.
  EXPECT_FALSE(package.Contains("readme", AssetType::Audio));
  EXPECT_FALSE(package.Read("missing"));
  EXPECT_EQ(package.EntriesOfType(AssetType::Text).size(), 1u);
}

TEST(PackageTest, EmptyPackageIsValid) {
  // A package needs neither a kind nor an entry. The reader then has to report no main entry
  // instead of pointing at index 0.
  auto opened = Package::Open(PackageWriter(std::nullopt, 0, 0).Finish(), "empty");
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ((*opened)->Kind(), std::nullopt);
  EXPECT_EQ((*opened)->MainEntry(), nullptr);
}

TEST(PackageTest, ReaderRefusesDamagedFiles) {
  const std::string good = SamplePackage();
  // Offsets in the sample: header 32 bytes; first entry at 32: type, flags, name length (2), name "PanelLogin".
  const size_t firstEntry = 32;
  // Four fixed bytes and the ten letters of `PanelLogin` put the data offset field at byte 46; the
  // size field follows eight bytes later, at 54.
  const size_t firstOffset = firstEntry + 4 + 10;
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* expected;
  };
  // Header changes need no new CRC, as it covers just the index. Cases that alter an entry call
  // FixIndexCrc, except the one aimed at the index checksum itself.
  const Case cases[] = {
      {"short header", [](std::string& b) { b.resize(31); }, "shorter than its header"},
      {"bad magic", [](std::string& b) { b[0] = 'X'; }, "bad magic"},
      {"format version", [](std::string& b) { PutU16(b, 4, 2); }, "format version"},
      {"unknown kind", [](std::string& b) { PutU16(b, 6, 9); }, "unknown package kind"},
      {"index past end", [](std::string& b) { PutU32(b, 20, 0x7FFFFFFF); }, "index runs past"},
      {"count too large", [](std::string& b) { PutU32(b, 16, 0xFFFFFFFF); }, "entry count"},
      {"index checksum", [](std::string& b) { b[firstEntry + 5] ^= 1; }, "index checksum"},
      {"unknown type",
       [&](std::string& b) {
         b[firstEntry] = 9;
         FixIndexCrc(b);
       },
       "unknown type"},
      {"zero name length",
       [&](std::string& b) {
         PutU16(b, firstEntry + 2, 0);
         FixIndexCrc(b);
       },
       "bad name length"},
      {"name runs past index",
       [&](std::string& b) {
         // A name of 1000 bytes is far longer than the whole index of the sample.
         PutU16(b, firstEntry + 2, 1000);
         FixIndexCrc(b);
       },
       "runs past the index"},
      {"separator in name",
       [&](std::string& b) {
         b[firstEntry + 5] = '/';
         FixIndexCrc(b);
       },
       "path separator"},
      {"offset outside data",
       [&](std::string& b) {
         PutU32(b, firstOffset, 0xFFFFFFF0u);
         FixIndexCrc(b);
       },
       "outside the data area"},
      {"size overflows offset",
       [&](std::string& b) {
         // Offset 1 plus a size of 2^64 - 1 wraps round to 0 in 64 bits, so a reader that just
         // adds the two and compares would accept this entry.
         PutU32(b, firstOffset, 1);
         for (int i = 0; i < 8; ++i) b[firstOffset + 8 + i] = static_cast<char>(0xFF);
         FixIndexCrc(b);
       },
       "outside the data area"},
      {"main asset out of range", [](std::string& b) { PutU32(b, 28, 3); }, "main asset"},
      {"data truncated", [](std::string& b) { b.resize(b.size() - 1); }, "outside the data area"},
  };
  for (const auto& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    auto opened = Package::Open(bytes, "bad.pkg");
    ASSERT_FALSE(opened) << c.name;
    EXPECT_NE(opened.error().find(c.expected), std::string::npos) << c.name << ": " << opened.error();
    // The message must also carry the label given to Open, so a log line tells which package was
    // refused.
    EXPECT_NE(opened.error().find("bad.pkg"), std::string::npos) << c.name;
  }
}

TEST(PackageTest, DuplicateNameAndTrailingIndexBytesAreRefused) {
  // Two entries with the same name (case differs) and type cannot come from the writer; build them by hand.
  PackageWriter writer(ContentPackageKind::Image, 1, 1);
  ASSERT_TRUE(writer.Add("Hero", AssetType::Texture, "a"));
  ASSERT_TRUE(writer.Add("Herp", AssetType::Texture, "b"));
  // The writer compares names without case, so `hero` clashes with `Hero`. The refused entry
  // leaves nothing behind, and the package still has two.
  EXPECT_FALSE(writer.Add("hero", AssetType::Texture, "c"));
  std::string bytes = writer.Finish();
  // The header takes 32 bytes and the first entry 28: four fixed, four for the name and twenty
  // after it. Four more fixed bytes lead to the second name at 64, where byte 67 is the `p` of
  // `Herp`.
  const size_t secondName = 32 + 4 + 4 + 20 + 4;
  bytes[secondName + 3] = 'o';
  FixIndexCrc(bytes);
  auto opened = Package::Open(bytes, "dup");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find("appears twice"), std::string::npos) << opened.error();

  // Finish is called a second time to get an undamaged copy, as `bytes` has been changed.
  std::string trailing = writer.Finish();
  PutU32(trailing, 16, 1);  // one entry declared, two in the index
  FixIndexCrc(trailing);
  auto second = Package::Open(trailing, "trailing");
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().find("bytes left in the index"), std::string::npos) << second.error();
}

TEST(PackageTest, CorruptBlobReadsAsMissingWithLoggedError) {
  std::string bytes = SamplePackage();
  bytes[bytes.size() - 1] ^= 0x20;  // last byte of "hello"
  auto opened = Package::Open(bytes, "ui.pkg");
  // Opening still succeeds, because the damage is in the data and the index CRC does not cover it.
  // It shows when the asset is read.
  ASSERT_TRUE(opened);
  core::LogSink::Capture capture;
  EXPECT_FALSE((*opened)->Read("readme"));
  EXPECT_FALSE((*opened)->Read("readme"));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "asset readme is corrupt"));
  // The second read fails like the first but logs nothing more, so a caller that keeps asking does
  // not flood the log.
  EXPECT_EQ(capture.Count(core::LogLevel::Error), 1u);
  EXPECT_EQ((*opened)->Read("PanelLogin", AssetType::Texture), "PNGBYTES");
}

struct Decoded {
  std::string text;
};

TEST(PackageTest, DecodedObjectsAreSharedUntilReleasedOrUnloaded) {
  auto package = *Package::Open(SamplePackage(), "ui.pkg");
  int decodes = 0;
  std::function<std::shared_ptr<Decoded>(std::string_view)> decode = [&](std::string_view bytes) {
    ++decodes;
    return std::make_shared<Decoded>(Decoded{std::string(bytes)});
  };
  auto first = package->LoadObject<Decoded>("readme", AssetType::Text, decode);
  // The lookup ignores case for decoded objects too, so this finds the first one and does not
  // decode again.
  auto second = package->LoadObject<Decoded>("README", AssetType::Text, decode);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(decodes, 1);
  EXPECT_EQ(package->LoadObject<Decoded>("nothing", AssetType::Text, decode), nullptr);

  EXPECT_EQ(ReleaseUnusedAssets(), 0u);  // still held here
  first.reset();
  second.reset();
  // With both holders gone the object is dropped, and its count leaves the package as well.
  EXPECT_EQ(ReleaseUnusedAssets(), 1u);
  EXPECT_EQ(package->LoadedObjectCount(), 0u);

  // Decodes anew, since the earlier object has been released.
  auto kept = package->LoadObject<Decoded>("readme", AssetType::Text, decode);
  package->Unload(false);
  EXPECT_FALSE(package->IsLoaded());
  EXPECT_FALSE(package->Read("readme"));
  EXPECT_EQ(kept->text, "hello");  // holders keep theirs
  // The package is unloaded, but the object is still held through `kept`, so it must not be
  // counted as released.
  EXPECT_EQ(ReleaseUnusedAssets(), 0u);
  kept.reset();
  EXPECT_EQ(ReleaseUnusedAssets(), 1u);  // the orphan left by Unload(false)
}

}  // namespace
}  // namespace engine::assets
