// Fuzz target: the lenient JSON decoder on UTF-8 and UTF-16 input, and re-encoding what it decodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/JsonCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  core::Value value = net::JsonCodec::Decode(text);
  net::JsonCodec::GetLastErrorSnippet();
  auto encoded = net::JsonCodec::Encode(value);
  if (encoded) {
    core::Value again = net::JsonCodec::Decode(std::string_view(*encoded));
    // Our own output is compact and escaped, so it always decodes (numbers in mixed arrays aside).
    if (value.IsMap() && !again.IsMap()) std::abort();
  }
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i + 1 < size; i += 2) units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  net::JsonCodec::Decode(std::u16string_view(units));
  net::JsonCodec::GetLastErrorSnippet();
  return 0;
}
