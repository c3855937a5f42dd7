// The local-folder fetcher: reads the requested range at once.
#include "engine/assets/Fetcher.h"

#include <fstream>

namespace engine::assets {
namespace {

class DoneJob final : public FetchJob {
 public:
  // The size is read from the member after the move into it, which relies on result_ being
  // declared before received_. Keeping it separately lets ReceivedBytes stay correct after
  // TakeResult has moved the bytes out.
  explicit DoneJob(FetchResult result) : result_(std::move(result)), received_(result_.bytes.size()) {}
  bool IsDone() const override { return true; }
  uint64_t ReceivedBytes() const override { return received_; }
  FetchResult TakeResult() override { return std::move(result_); }

 private:
  FetchResult result_;
  uint64_t received_;
};

}  // namespace

// Works on the text alone and does not ask whether the file exists. The output is set only on
// success.
bool ConfinedPath(const std::filesystem::path& root, std::string_view relative, std::filesystem::path* out) {
  if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
      relative.find(':') != std::string_view::npos || relative.find('\0') != std::string_view::npos) {
    return false;
  }
  std::filesystem::path joined = root;
  size_t start = 0;
  // The "<=" catches a trailing slash: for "a/b/" the last round starts at 4, the size, and finds
  // an empty part, which is refused.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    auto part = relative.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    joined /= std::string(part);
    start = end + 1;
  }
  *out = std::move(joined);
  return true;
}

FolderFetcher::FolderFetcher(std::string urlPrefix, std::filesystem::path root)
    : urlPrefix_(std::move(urlPrefix)), root_(std::move(root)) {}

// The whole read happens inside this call. Failures come back as a finished job with an error
// text, not as a null pointer.
std::unique_ptr<FetchJob> FolderFetcher::Start(const std::string& url, uint64_t fromOffset) {
  FetchResult result;
  std::filesystem::path path;
  if (url.compare(0, urlPrefix_.size(), urlPrefix_) != 0 ||
      !ConfinedPath(root_, std::string_view(url).substr(urlPrefix_.size()), &path)) {
    result.error = "url outside the served folder: " + url;
    return std::make_unique<DoneJob>(std::move(result));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = "not found: " + url;
    return std::make_unique<DoneJob>(std::move(result));
  }
  in.seekg(0, std::ios::end);
  const auto size = static_cast<uint64_t>(in.tellg());
  // An offset beyond the end restarts from 0: with 100 bytes, 150 returns the whole file and 100
  // returns none. The caller must look at the returned offset.
  const uint64_t from = fromOffset <= size ? fromOffset : 0;
  in.seekg(static_cast<std::streamoff>(from));
  result.offset = from;
  result.bytes.resize(size - from);
  in.read(result.bytes.data(), static_cast<std::streamsize>(result.bytes.size()));
  // After a short read the presized buffer would still hold filler bytes, so it is emptied.
  if (!in) {
    result.error = "read failed: " + url;
    result.bytes.clear();
  }
  return std::make_unique<DoneJob>(std::move(result));
}

}  // namespace engine::assets
