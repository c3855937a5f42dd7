// Fuzz target: response header lines as a server may send them, then the Content-Range a resumed download
// checks; headers stay bounded and trimmed, and a range is accepted only where it starts at the byte asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/HttpFetcher.h"
#include "engine/http/HttpClient.h"

namespace {

void CheckRange(std::string_view range, uint64_t from) {
  const std::string start = "bytes " + std::to_string(from) + "-";
  auto checked = engine::assets::CheckContentRange(range, from);
  if (checked.ok() != range.starts_with(start)) std::abort();
  if (!checked && checked.error().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace http = engine::http;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string reason;
  http::ResponseHeaders headers;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    http::ReadHeaderLine(text.substr(start, next - start), reason, headers);
    start = next;
  }
  if (headers.size() > http::kMaxResponseHeaders || reason.size() > http::kMaxReasonBytes) std::abort();
  for (const auto& [name, value] : headers) {
    if (name.empty() || name.find(':') != std::string::npos) std::abort();
    if (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                           value.back() == '\r' || value.back() == '\n')) {
      std::abort();
    }
  }
  const std::string range = http::FindResponseHeader(headers, "Content-Range");
  for (uint64_t from : {uint64_t{0}, uint64_t{1}, uint64_t{1024}, UINT64_MAX}) CheckRange(range, from);
  // The offset the range itself names, when it has one.
  if (range.starts_with("bytes ")) {
    uint64_t from = 0;
    for (size_t i = 6; i < range.size() && i < 25 && range[i] >= '0' && range[i] <= '9'; ++i) {
      from = from * 10 + static_cast<uint64_t>(range[i] - '0');
    }
    CheckRange(range, from);
  }
  return 0;
}
