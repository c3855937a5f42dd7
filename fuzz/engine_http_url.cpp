// Fuzz target: addresses from arbitrary text; only accepted ones parse, into whole parts, and form encoding
// keeps nothing but its safe characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/http/HttpClient.h"

namespace {

bool FormSafe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_' || c == '+' || c == '%';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace http = engine::http;
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  auto parts = http::ParseHttpUrl(url);
  if (parts && !http::IsAcceptedUrl(url)) std::abort();  // parsed what the check refuses
  if (parts) {
    if (parts->scheme != "http" && parts->scheme != "https") std::abort();
    if (parts->host.empty() || parts->port <= 0 || parts->port > 65535 || parts->path.empty() ||
        parts->path.front() != '/') {
      std::abort();
    }
  } else if (parts.error().empty() || http::IsSecureOrLoopback(url)) {
    std::abort();  // refused without a reason, or refused yet trusted
  }
  const std::string encoded = http::UrlEncodeFormValue(url);
  if (encoded.size() > url.size() * 3) std::abort();
  for (char c : encoded) {
    if (!FormSafe(c)) std::abort();
  }
  return 0;
}
