// HTTP fetch jobs: a 206 answer continues at the requested byte, a 200 answer starts over from byte 0.
#include "engine/assets/HttpFetcher.h"

namespace engine::assets {
namespace {

class HttpJob final : public FetchJob {
 public:
  HttpJob(core::Ref<http::WebRequest> request, uint64_t from) : request_(std::move(request)), from_(from) {}
  bool IsDone() const override { return request_->isDone(); }
  uint64_t ReceivedBytes() const override {
    // The clamp keeps a negative count from turning into a huge unsigned number in the cast.
    return static_cast<uint64_t>(std::max<int64_t>(0, request_->bytesReceived()));
  }

  FetchResult TakeResult() override {
    FetchResult result;
    // An error does not end the method: body bytes that came with it are still handed over, so the
    // caller can store them.
    result.error = request_->error();
    const long status = request_->status();
    const auto& body = request_->bytes();
    const bool partial = status == 206;
    if (partial) {
      // Only a range starting where we asked continues the staging file.
      auto range = CheckContentRange(request_->responseHeader("Content-Range"), from_);
      if (!range) {
        result.error = range.error();
        return result;
      }
    }
    // With other statuses, such as 404, the body is not copied, so an error page is not taken for
    // package data.
    if (status == 200 || status == 206) {
      result.offset = partial ? from_ : 0;
      result.bytes.assign(body.begin(), body.end());
    }
    return result;
  }

 private:
  core::Ref<http::WebRequest> request_;
  uint64_t from_;
};

}  // namespace

core::Status CheckContentRange(std::string_view range, uint64_t from) {
  // The dash is part of the match: from 10 expects "bytes 10-", so a range starting at 100 does
  // not pass. The range's end and total are not looked at.
  const std::string expected = "bytes " + std::to_string(from) + "-";
  if (!range.starts_with(expected)) return core::Fail("unexpected Content-Range \"" + std::string(range) + "\"");
  return core::OkStatus();
}

std::unique_ptr<FetchJob> HttpFetcher::Start(const std::string& url, uint64_t fromOffset) {
  http::Headers headers;
  // Open-ended: 500 gives "bytes=500-", the rest of the file. From 0 no header is sent, which asks
  // for the whole file.
  if (fromOffset > 0) headers.push_back({"Range", "bytes=" + std::to_string(fromOffset) + "-"});
  return std::make_unique<HttpJob>(client_.Get(url, std::move(headers)), fromOffset);
}

}  // namespace engine::assets
