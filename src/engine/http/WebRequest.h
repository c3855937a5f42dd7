// An HTTP request in flight or finished: what scripts and routines read (isDone, progress, error, bytes, text).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Object.h"
#include "engine/Routine.h"

namespace engine::http {

// The headers of one response, in arrival order, at most kMaxResponseHeaders of them.
using ResponseHeaders = std::vector<std::pair<std::string, std::string>>;
inline constexpr std::size_t kMaxResponseHeaders = 256;
inline constexpr std::size_t kMaxReasonBytes = 128;
// The value of the first header of that name (ASCII case ignored); "" when there is none.
std::string FindResponseHeader(const ResponseHeaders& headers, std::string_view name);

namespace detail {
class HttpWorker;

// The part of a request that the worker thread and the main thread share. The first of the worker's result and
// a cancel "finishes" it; after `done` is set (release) the result fields never change again.
struct TransferState {
  std::string url;
  std::atomic<bool> done{false};
  std::atomic<bool> cancelRequested{false};
  std::atomic<std::int64_t> received{0};
  std::atomic<std::int64_t> expected{0};  // 0 while the size is unknown

  std::mutex finishLock;
  std::string error;
  long status = 0;
  std::vector<std::uint8_t> body;
  ResponseHeaders headers;  // of the final response, in order

  std::weak_ptr<HttpWorker> worker;  // woken to drop a cancelled transfer

  // Returns false when the transfer had already finished.
  bool Finish(std::string error, long status, std::vector<std::uint8_t> body, ResponseHeaders headers = {});
};
}  // namespace detail

class WebRequest final : public core::Object, public engine::AsyncOperation {
 public:
  explicit WebRequest(std::shared_ptr<detail::TransferState> state) : state_(std::move(state)) {}

  static constexpr std::string_view kClassName = "WebRequest";
  std::string_view TypeName() const override { return kClassName; }

  const std::string& url() const { return state_->url; }
  bool isDone() const override { return state_->done.load(std::memory_order_acquire); }
  // Share of the body received, 0..1; 0 while the size is unknown, 1 once done (whatever the outcome).
  float progress() const;
  // Empty on success. Otherwise why it failed: a transport failure, "HTTP <status> <reason>" for a status of
  // 400 and above, a refused URL or a cancel. Empty while not done.
  const std::string& error() const;
  bool failed() const { return !error().empty(); }
  // The HTTP status of the final response; 0 while not done or when no response came.
  long status() const;
  // The response body (also for an error status, and what arrived before a transport failure, so that a
  // download can resume); empty while not done and after a cancel.
  const std::vector<std::uint8_t>& bytes() const;
  // The body as text, byte for byte (our strings are UTF-8; a byte-order mark is the reader's to skip).
  std::string text() const;
  // Body bytes received so far (also while not done).
  std::int64_t bytesReceived() const;
  // A header of the final response by name (any case), or empty; empty while not done.
  std::string responseHeader(std::string_view name) const;

  // Ends the request now: it reports done with the error "Request cancelled" (unless it had already finished)
  // and its connection is dropped by the worker soon after.
  void Cancel();

 private:
  std::shared_ptr<detail::TransferState> state_;
};

// A request finished or driven by hand rather than by the network: local files served through the same
// interface (streaming assets), and scripted requests in tests of the layers above.
class ManualWebRequest {
 public:
  explicit ManualWebRequest(std::string url);

  const core::Ref<WebRequest>& request() const { return request_; }
  // Bytes received of the expected total (progress = received / expected while not done).
  void SetProgress(std::int64_t received, std::int64_t expected);
  // Each returns false when the request had already finished (or was cancelled).
  bool Succeed(std::vector<std::uint8_t> body, long status = 200);
  bool Succeed(std::string_view text, long status = 200);
  bool Fail(std::string error, long status = 0, std::vector<std::uint8_t> body = {});

  // An already finished request.
  static core::Ref<WebRequest> Finished(std::string url, std::vector<std::uint8_t> body, std::string error = {},
                                        long status = 200);

 private:
  std::shared_ptr<detail::TransferState> state_;
  core::Ref<WebRequest> request_;
};

// Registers WebRequest's readable members (isDone, progress, error, text, url, status); nothing starts a request.
void RegisterHttpClasses();

}  // namespace engine::http
