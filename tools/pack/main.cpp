// pack: builds the content packages from content/ and writes the gateway's descriptors; also makes signing keys.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/assets/ContentPacker.h"
#include "engine/assets/FileIo.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Ed25519.h"
#include "tools/pack/ContentBuild.h"

namespace {

namespace fs = std::filesystem;
using namespace engine::assets;

constexpr const char* kUsage =
    "usage:\n"
    "  pack build --content DIR --out DIR --key FILE [--base-url URL] [--build N] [--num N]\n"
    "      one package per DIR/<Kind>/<name>/ folder (Kind: Cs Csv Interface Image Sound Buff Actor Effect),\n"
    "      written to OUT/<Kind>/<name>.pkg with its .sig, plus OUT/descriptors.txt and descriptors.json\n"
    "  pack content --content DIR --boot-script FILE --assets DIR --out DIR --key FILE [--num N]\n"
    "      the local run's content: the packages as `build` makes them, and ASSETS/Login/MainScene.jpg, the\n"
    "      boot picture carrying FILE signed with the same key\n"
    "  pack keygen --out DIR\n"
    "      writes DIR/signing.key (private, keep out of git) and DIR/signing.pub (the client's setting)\n";

// Prints the message and returns 1, the exit code, so that callers can report and leave with a
// single `return Fail(...)`.
int Fail(const std::string& message) {
  std::fprintf(stderr, "pack: %s\n", message.c_str());
  return 1;
}

// Accepts a decimal number that fills the whole text and lies within low..high, both included.
// "12x", an empty text and a number too large for `long long` are refused, and then `*out` keeps
// its old value.
bool ParseNumber(const char* text, long long low, long long high, long long* out) {
  char* end = nullptr;
  // strtoll sets `errno` on overflow but does not clear it on success, so a value left by an
  // earlier call would make a good number look bad.
  errno = 0;
  long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return false;
  *out = value;
  return true;
}

int KeyGen(const fs::path& out) {
  auto seed = engine::crypto::Ed25519GenerateSeed();
  if (!seed) return Fail(seed.error());
  std::error_code error;
  fs::create_directories(out, error);
  if (error) return Fail(out.string() + ": " + error.message());
  const auto publicKey = engine::crypto::Ed25519PublicKeyFromSeed(*seed);
  // The private key gets mode 0600, so only its owner can read it. The public key is written only
  // once the private one is in place, and the single test below reports whichever of the two
  // failed.
  auto status = WriteFileAtomic(out / "signing.key", engine::crypto::ToHex(*seed) + "\n", 0600);
  if (status) status = WriteFileAtomic(out / "signing.pub", engine::crypto::ToHex(publicKey) + "\n");
  if (!status) return Fail(status.error());
  std::printf("signing key written to %s\npublic key %s\n", (out / "signing.key").c_str(),
              engine::crypto::ToHex(publicKey).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail(std::string("no command\n") + kUsage);
  const std::string command = argv[1];
  PackOptions options;
  fs::path keyFile, out, bootScript, assets;
  // Starts at 2, after the command. All flags are read before the command is judged, so an unknown
  // option is reported ahead of an unknown command, and a flag the command does not use is
  // accepted without effect.
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return Fail("missing value after " + flag);
    const char* value = argv[++i];
    long long number = 0;
    if (flag == "--content") {
      options.content = value;
    } else if (flag == "--out") {
      out = value;
    } else if (flag == "--key") {
      keyFile = value;
    } else if (flag == "--boot-script") {
      bootScript = value;
    } else if (flag == "--assets") {
      assets = value;
    } else if (flag == "--base-url") {
      options.baseUrl = value;
    } else if (flag == "--build") {
      // The limits are those of the 32-bit field the number goes into, so the cast below cannot
      // cut anything off.
      if (!ParseNumber(value, 0, 0xFFFFFFFFll, &number)) return Fail("--build takes a number 0..4294967295");
      options.build = static_cast<uint32_t>(number);
    } else if (flag == "--num") {
      if (!ParseNumber(value, INT32_MIN, INT32_MAX, &number)) return Fail("--num takes a 32-bit number");
      options.scrambleKeyNumber = static_cast<int32_t>(number);
    } else {
      return Fail("unknown option " + flag + "\n" + kUsage);
    }
  }
  if (out.empty()) return Fail(std::string("--out is required\n") + kUsage);
  // Handled before the tests for --content and --key, since making a key needs nothing but an
  // output folder.
  if (command == "keygen") return KeyGen(out);
  if (command != "build" && command != "content") return Fail("unknown command " + command + "\n" + kUsage);
  if (options.content.empty() || keyFile.empty())
    return Fail(std::string("--content and --key are required\n") + kUsage);
  options.out = out;
  auto keyText = ReadWholeFile(keyFile);
  if (!keyText) return Fail(keyText.error());
  auto key = BytesOfHex(*keyText);
  // The length is checked before the copy, because `signingKey` is a fixed array and a longer key
  // would run past its end.
  if (!key || key->size() != options.signingKey.size())
    return Fail(keyFile.string() + ": not a 32-byte hexadecimal key");
  std::copy(key->begin(), key->end(), options.signingKey.begin());
  // Checked here, before any packing, so a `content` run that lacks one of these leaves no
  // half-made output.
  if (command == "content" && (bootScript.empty() || assets.empty())) {
    return Fail(std::string("--boot-script and --assets are required\n") + kUsage);
  }
  // The two commands return the same kind of package list, so the report below serves both.
  // --base-url and --build are not handed on to `content`, and so matter only to `build`. A
  // missing --num becomes 0 for `content`, while `build` passes the option on unset.
  auto packed = command == "content" ? pack::BuildContent({.packages = options.content,
                                                           .bootScript = bootScript,
                                                           .packagesOut = out,
                                                           .assetsOut = assets,
                                                           .key = options.signingKey,
                                                           .scrambleKeyNumber = options.scrambleKeyNumber.value_or(0)})
                                     : PackContent(options);
  if (!packed) return Fail(packed.error());
  // Printed once everything has succeeded, so a run that fails in a later step, such as the boot
  // picture, lists no packages even if they were already written.
  for (const auto& package : *packed) {
    std::printf("%s/%s: %zu assets, %llu bytes, crc %u\n", std::string(ContentPackageKindName(package.kind)).c_str(),
                package.name.c_str(), package.assetCount, static_cast<unsigned long long>(package.size), package.crc);
  }
  std::printf("%zu packages, descriptors in %s\n", packed->size(), (out / std::string(kDescriptorsTextFile)).c_str());
  if (command == "content") {
    std::printf("boot picture %s\n", (assets / std::string(pack::kBootPictureAsset)).c_str());
  }
  return 0;
}
