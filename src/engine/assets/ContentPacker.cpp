// The content packer behind tools/pack: deterministic output (sorted inputs), scrambling, wrapping, signatures.
#include "engine/assets/ContentPacker.h"

#include <algorithm>

#include "core/Crc32.h"
#include "core/Json.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/FileIo.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/PackageWriter.h"
#include "engine/assets/Scramble.h"

namespace engine::assets {
namespace fs = std::filesystem;
namespace {

// Package names become url and file names: keep them to a plain alphabet.
bool SafeName(std::string_view name) {
  // The emptiness test must come first, since front() needs a character. Refusing a leading dot
  // also rules out "." and "..", which matters because the name becomes part of the output path.
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

// These defaults are what a package folder without a manifest file gets.
struct Manifest {
  int32_t version = 1;
  bool bin = false;
  bool scrambled = false;
  std::vector<std::string> scrambleFiles;
  std::string main;
};

// A missing manifest is no error, but an unknown field is, so a misspelt name stops the pack
// instead of being ignored. The rule that scrambled implies bin is applied after the loop, so it
// holds whatever the order of the keys, even against an explicit "bin": false.
core::Result<Manifest> ReadManifest(const fs::path& folder) {
  Manifest manifest;
  const auto path = folder / kPackageManifestFile;
  if (!fs::exists(path)) return manifest;
  auto text = ReadWholeFile(path);
  if (!text) return core::Fail(text.error());
  auto parsed = core::ParseJson(*text);
  if (!parsed) return core::Fail(path.string() + ": " + parsed.error());
  if (!parsed->IsMap()) return core::Fail(path.string() + ": not an object");
  for (const auto& [key, value] : parsed->AsMap()) {
    const std::string name = key.ToString();
    auto fail = [&](const char* what) { return core::Fail(path.string() + ": \"" + name + "\" " + what); };
    if (name == "version") {
      // Negative versions must be refused here because PackOne casts the version to an unsigned
      // number for the package writer.
      auto v = value.ToInt32();
      if (!value.IsIntegral() || !v || *v < 0) return fail("must be a whole number of 0 or more");
      manifest.version = *v;
    } else if (name == "bin" || name == "scrambled") {
      if (!value.IsBool()) return fail("must be true or false");
      (name == "bin" ? manifest.bin : manifest.scrambled) = value.AsBool();
    } else if (name == "main") {
      if (!value.IsString()) return fail("must be a string");
      manifest.main = value.AsString();
    } else if (name == "scrambleFiles") {
      if (!value.IsList()) return fail("must be a list of file names");
      for (const auto& item : value.AsList()) {
        if (!item.IsString()) return fail("must be a list of file names");
        manifest.scrambleFiles.push_back(item.AsString());
      }
    } else {
      return fail("is not a manifest field");
    }
  }
  // Only a wrapped package's inner bytes are scrambled whole: the client descrambles the wrapper's main asset.
  if (manifest.scrambled) manifest.bin = true;
  return manifest;
}

// Checks the name and manifest, packs the files into an inner package, wraps that if asked, then
// writes package and signature. Output is written only at the end, so a failure in an earlier step
// writes nothing for this package.
core::Result<PackedPackage> PackOne(const PackOptions& options, ContentPackageKind kind, const fs::path& folder) {
  PackedPackage packed;
  packed.kind = kind;
  packed.name = folder.filename().string();
  const std::string kindName(ContentPackageKindName(kind));
  auto where = [&] { return kindName + "/" + packed.name; };
  if (!SafeName(packed.name)) return core::Fail(where() + ": package names may hold only letters, digits, _ - .");
  auto manifest = ReadManifest(folder);
  if (!manifest) return core::Fail(manifest.error());
  packed.version = manifest->version;
  packed.bin = manifest->bin;
  packed.scrambled = manifest->scrambled;
  // Both ways of scrambling need the key: whole-bundle scrambling and the per-file list. Checking
  // before any file is read means the key below is used only when a number was given.
  if ((packed.scrambled || !manifest->scrambleFiles.empty()) && !options.scrambleKeyNumber) {
    return core::Fail(where() + ": scrambling needs the key number (--num)");
  }
  const std::string key = options.scrambleKeyNumber ? ScrambleKeyText(*options.scrambleKeyNumber) : "";

  std::vector<fs::path> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    // A file with the manifest's name is build input and is left out at any depth of the folder.
    if (it->is_regular_file() && it->path().filename() != kPackageManifestFile) files.push_back(it->path());
  }
  if (error) return core::Fail(where() + ": " + error.message());
  // Directory iteration has no specified order; sorting fixes the order in which assets are added,
  // and with it the output.
  std::sort(files.begin(), files.end());

  PackageWriter inner(kind, static_cast<uint32_t>(packed.version), options.build);
  // A worklist of the names still to be met: each match is erased, and anything left after the
  // loop is reported. Since a file matches once, a name listed twice leaves one entry over and
  // fails as well.
  std::vector<std::string> unscrambled = manifest->scrambleFiles;
  for (const auto& file : files) {
    const std::string fileName = file.filename().string();
    auto bytes = ReadWholeFile(file);
    if (!bytes) return core::Fail(bytes.error());
    // The path is relative to the package folder with '/' separators on every platform, so
    // scrambleFiles entries must be written that way, as in "sub/table.csv", and in the same case.
    std::string relative = fs::relative(file, folder).generic_string();
    // Scrambling has to happen before the bytes are moved into the writer. As an example of the
    // choice below, a hash ending in 0x0A03 has its low bit set, which picks the second header
    // word, and bits 8 to 15 give the seed 10.
    if (auto it = std::find(unscrambled.begin(), unscrambled.end(), relative); it != unscrambled.end()) {
      // Alternate the two header words and derive the seed from the name: the same input packs the same bytes.
      const uint32_t hash = core::Crc32(relative);
      *bytes =
          ScrambleFile(*bytes, key, hash & 1 ? kScrambleHeadWord2 : kScrambleHeadWord, static_cast<uint8_t>(hash >> 8));
      unscrambled.erase(it);
    }
    // The asset is named by its stem alone, without its subfolder: "ui/icon.png" is added as
    // "icon" of type Texture.
    auto added = inner.Add(BuiltinResources::StemOfFileName(fileName), BuiltinResources::TypeOfFileName(fileName),
                           std::move(*bytes));
    if (!added) return core::Fail(where() + ": " + relative + ": " + added.error());
  }
  if (!unscrambled.empty()) return core::Fail(where() + ": scrambleFiles names a missing file " + unscrambled[0]);
  if (!manifest->main.empty()) {
    bool found = false;
    // The manifest gives the main asset by name only, so the types are tried in numeric order and
    // the first one accepted wins. With both a Text and a Texture of that name, Text (1) is taken
    // before Texture (3). This loop relies on the type values running from 0 without gaps.
    for (uint8_t type = 0; type < kAssetTypeCount && !found; ++type) {
      found = static_cast<bool>(inner.SetMain(manifest->main, static_cast<AssetType>(type)));
    }
    if (!found) return core::Fail(where() + ": main asset " + manifest->main + " is not in the package");
  }
  // Taken from the inner writer, so a wrapped package reports the number of its real assets and
  // not the single wrapper asset.
  packed.assetCount = inner.Count();

  std::string bytes = inner.Finish();
  // The wrapper is a second package of the same kind and version whose one asset, named after the
  // package, holds the whole inner package. The inner bytes may be moved away here; the variable
  // is filled again from the outer writer.
  if (packed.bin) {
    PackageWriter outer(kind, static_cast<uint32_t>(packed.version), options.build);
    std::string wrapped = packed.scrambled ? ScrambleBundle(bytes, key) : std::move(bytes);
    auto added = outer.Add(packed.name, AssetType::Text, std::move(wrapped));
    if (!added) return core::Fail(where() + ": " + added.error());
    (void)outer.SetMain(packed.name, AssetType::Text);
    bytes = outer.Finish();
  }
  // Checksum and size must be taken after wrapping, because they describe the exact bytes written
  // to the target.
  packed.crc = core::Crc32(bytes);
  packed.size = bytes.size();
  // The url mirrors the layout under the output folder, for example "Actor/hero.pkg" after the
  // base. Nothing is put between the two, so the base must bring its own trailing slash.
  packed.url = options.baseUrl + kindName + "/" + packed.name + ".pkg";

  const fs::path target = options.out / kindName / (packed.name + ".pkg");
  fs::create_directories(target.parent_path(), error);
  if (error) return core::Fail(target.parent_path().string() + ": " + error.message());
  // The signature binds the package's kind, name and version to its bytes.
  const std::string message = PackageSigningMessage(kind, packed.name, packed.version, bytes);
  const auto signature = crypto::Ed25519Sign(
      options.signingKey, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(message.data()), message.size()));
  // The signature file is attempted only once the package itself has been written. The suffix is
  // appended to the full file name, turning "hero.pkg" into "hero.pkg.sig".
  auto status = WriteFileAtomic(target, bytes);
  if (status) {
    auto sigPath = target;
    sigPath += kSignatureSuffix;
    status =
        WriteFileAtomic(sigPath, std::string_view(reinterpret_cast<const char*>(signature.data()), signature.size()));
  }
  if (!status) return core::Fail(status.error());
  return packed;
}

}  // namespace

// The field order is fixed. Version 3, wrapped, with checksum 12345 and size 2048 gives
// "url|3|1|12345|2048"; the last "|1" is added only for a scrambled package, so the others have
// five fields.
std::string PackedPackage::Descriptor() const {
  std::string text = url + "|" + std::to_string(version) + "|" + (bin ? "1" : "0") + "|" + std::to_string(crc) + "|" +
                     std::to_string(size);
  if (scrambled) text += "|1";
  return text;
}

// Packs kind by kind in enum order and folder by folder in sorted order, then writes the
// descriptor files. The first failing package ends the run before the descriptors are touched,
// while packages already written stay in the output folder.
core::Result<std::vector<PackedPackage>> PackContent(const PackOptions& options) {
  std::error_code error;
  if (!fs::is_directory(options.content, error))
    return core::Fail("content folder " + options.content.string() + " is missing");
  std::vector<PackedPackage> packed;
  for (int32_t k = 0; k < static_cast<int32_t>(ContentPackageKind::MAX); ++k) {
    const auto kind = static_cast<ContentPackageKind>(k);
    const fs::path kindFolder = options.content / std::string(ContentPackageKindName(kind));
    // A kind without a folder is skipped, so the content folder needs only the kinds it uses.
    if (!fs::is_directory(kindFolder, error)) continue;
    std::vector<fs::path> folders;
    for (const auto& item : fs::directory_iterator(kindFolder, error)) {
      if (item.is_directory()) folders.push_back(item.path());
    }
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
      auto one = PackOne(options, kind, folder);
      if (!one) return core::Fail(one.error());
      packed.push_back(std::move(*one));
    }
  }
  std::string text;
  auto byKind = core::Value::MakeMap();
  auto list = core::Value::MakeList();
  for (const auto& package : packed) {
    const std::string kindName(ContentPackageKindName(package.kind));
    text += kindName + "\t" + package.Descriptor() + "\n";
    // The list is created when the first package of a kind turns up, so kinds without packages
    // have no key in the JSON.
    if (!byKind.AsMap().Contains(kindName)) byKind.AsMap().Set(kindName, core::Value::MakeList());
    byKind.AsMap().GetMutable(kindName)->AsList().push_back(package.Descriptor());
    auto item = core::Value::MakeMap();
    item.AsMap().Set("kind", kindName);
    item.AsMap().Set("name", package.name);
    item.AsMap().Set("url", package.url);
    item.AsMap().Set("version", package.version);
    item.AsMap().Set("bin", package.bin);
    item.AsMap().Set("scrambled", package.scrambled);
    // Widened to 64 bits because a checksum above 2147483647 does not fit a signed 32-bit number.
    item.AsMap().Set("crc", static_cast<int64_t>(package.crc));
    item.AsMap().Set("size", static_cast<int64_t>(package.size));
    item.AsMap().Set("assets", static_cast<int64_t>(package.assetCount));
    list.AsList().push_back(item);
  }
  auto root = core::Value::MakeMap();
  root.AsMap().Set("build", static_cast<int64_t>(options.build));
  root.AsMap().Set("descriptors", byKind);
  root.AsMap().Set("packages", list);
  // PackOne creates folders only for its own package, so with no packages the output folder may
  // not exist yet. A failure here is not tested directly.
  fs::create_directories(options.out, error);
  auto status = WriteFileAtomic(options.out / kDescriptorsTextFile, text);
  if (status) status = WriteFileAtomic(options.out / kDescriptorsJsonFile, core::ToJson(root, true));
  if (!status) return core::Fail(status.error());
  return packed;
}

// Trailing spaces and line ends are dropped, so a key file may end in a newline; whitespace
// elsewhere is an error. The number of bytes is not checked, so a caller needing a fixed key
// length must do that. Empty text gives an empty vector.
core::Result<std::vector<uint8_t>> BytesOfHex(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  if (text.size() % 2 != 0) return core::Fail("hexadecimal text of odd length");
  std::vector<uint8_t> out;
  // The even length checked above keeps the second digit of each pair in range.
  for (size_t i = 0; i < text.size(); i += 2) {
    int value = 0;
    for (size_t k = 0; k < 2; ++k) {
      const char c = text[i + k];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return core::Fail("not hexadecimal text");
      // The first digit is the high one: "fA" goes from 15 to 15 * 16 + 10 = 250.
      value = value * 16 + digit;
    }
    out.push_back(static_cast<uint8_t>(value));
  }
  return out;
}

}  // namespace engine::assets
