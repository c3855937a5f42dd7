// Fuzz target: arbitrary bytes as a token list and as a project package; bad data must fail cleanly.
#include <cstddef>
#include <cstdint>
#include <span>

#include "script/TokenListFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  script::ByteReader list(bytes);
  (void)script::ReadTokenList(list);
  script::ByteReader package(bytes);
  auto project = script::ReadProject(package);
  if (project.ok()) {
    std::string out;
    (void)script::SaveProject(project.value(), out);
  }
  return 0;
}
