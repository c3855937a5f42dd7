// Fuzz target: descrambling content files and packages; scrambling back gives the very same bytes, and a
// wrapped package opens or is refused whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "boot/QoResourceManager.h"
#include "core/Log.h"
#include "engine/assets/Package.h"
#include "engine/assets/Scramble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace assets = engine::assets;
  static core::LogSink::Capture quiet;  // a refused package logs why
  quiet.Clear();
  if (size == 0) return 0;
  // The first byte picks the key: the client's default or a short one.
  const std::string key = assets::ScrambleKeyText(data[0] % 2 == 0 ? boot::QoResourceManager::defaultKeyNumber
                                                                   : static_cast<int32_t>(data[0]));
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string plain = assets::DescrambleFile(file, key);
  if (plain.size() > file.size()) std::abort();
  const auto head = file.substr(0, 7);
  if (file.size() > 8 && (head == assets::kScrambleHeadWord || head == assets::kScrambleHeadWord2) &&
      assets::ScrambleFile(plain, key, head, static_cast<uint8_t>(file[7])) != file) {
    std::abort();  // two files descramble to the same bytes
  }
  const std::string bundle = assets::DescrambleBundle(file, key);
  if (bundle.size() != file.size() || assets::ScrambleBundle(bundle, key) != file) std::abort();

  // The file as a wrapper package whose main asset is a package, plain or scrambled.
  auto wrapper = assets::Package::Open(std::string(file), "fuzz");
  if (!wrapper) return 0;
  for (bool scrambled : {false, true}) {
    auto inner = boot::QoResourceManager::UnwrapPackage(*wrapper, scrambled, "inner");
    if (inner && !*inner) std::abort();  // success without a package
    if (!inner) continue;
    for (const auto& entry : (*inner)->Entries()) (void)(*inner)->Read(entry);
  }
  return 0;
}
