// WebRequest: the main thread's view of a transfer that the HTTP worker fills in.
#include "engine/http/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/Binding.h"
#include "engine/ClassRegistry.h"

namespace engine::http {
namespace {
// Carries a transfer's outcome from whichever thread finishes it to the threads that read it.
// TransferState::Finish fills the result fields under a lock and then sets `done`; the readers of
// error, status, body and headers check `done` first and return empty values or 0 until then.
// ManualWebRequest drives the same state by hand, with no worker involved. The first Finish
// decides the outcome, and later calls change nothing.
const std::string kNoText;
const std::vector<std::uint8_t> kNoBytes;
}  // namespace

std::string FindResponseHeader(const ResponseHeaders& headers, std::string_view name) {
  auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  for (const auto& [key, value] : headers) {
    // The sizes are compared first because std::equal takes no end for `name` and would read past
    // a shorter one.
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(), [&](char a, char b) { return lower(a) == lower(b); })) {
      return value;
    }
  }
  return {};
}

namespace detail {
bool TransferState::Finish(std::string finalError, long finalStatus, std::vector<std::uint8_t> finalBody,
                           std::vector<std::pair<std::string, std::string>> finalHeaders) {
  // The worker and a cancel may arrive together; the lock lets one of them through. It also orders
  // the writers, so the check below can be relaxed.
  std::lock_guard<std::mutex> guard(finishLock);
  if (done.load(std::memory_order_relaxed)) {
    return false;
  }
  error = std::move(finalError);
  status = finalStatus;
  body = std::move(finalBody);
  headers = std::move(finalHeaders);
  received.store(static_cast<std::int64_t>(body.size()), std::memory_order_relaxed);
  // Has to be the last store: it pairs with the acquire in isDone, so a reader that sees true also
  // sees the fields written above.
  done.store(true, std::memory_order_release);
  return true;
}
}  // namespace detail

float WebRequest::progress() const {
  if (isDone()) {
    return 1.0f;
  }
  const std::int64_t expected = state_->expected.load(std::memory_order_relaxed);
  const std::int64_t received = state_->received.load(std::memory_order_relaxed);
  // Covers the unknown size and keeps the division below from dividing by zero.
  if (expected <= 0) {
    return 0.0f;
  }
  // 50 of 200 bytes gives 0.25; the clamp holds the result at 1 if more arrives than was
  // announced.
  return std::clamp(static_cast<float>(static_cast<double>(received) / static_cast<double>(expected)), 0.0f, 1.0f);
}

// Returns a reference, so the placeholder is a constant that outlives the call. The state's own
// string is not touched before `done`, as another thread may be writing it.
const std::string& WebRequest::error() const {
  return isDone() ? state_->error : kNoText;
}

long WebRequest::status() const {
  return isDone() ? state_->status : 0;
}

const std::vector<std::uint8_t>& WebRequest::bytes() const {
  return isDone() ? state_->body : kNoBytes;
}

std::int64_t WebRequest::bytesReceived() const {
  return state_->received.load(std::memory_order_relaxed);
}

std::string WebRequest::responseHeader(std::string_view name) const {
  if (!isDone()) {
    return {};
  }
  return FindResponseHeader(state_->headers, name);
}

std::string WebRequest::text() const {
  const auto& body = bytes();
  return std::string(body.begin(), body.end());
}

// state_ is declared before request_, so it exists when the request takes its share of it.
ManualWebRequest::ManualWebRequest(std::string url)
    : state_(std::make_shared<detail::TransferState>()), request_(core::MakeRef<WebRequest>(state_)) {
  state_->url = std::move(url);
}

void ManualWebRequest::SetProgress(std::int64_t received, std::int64_t expected) {
  state_->expected.store(expected, std::memory_order_relaxed);
  state_->received.store(received, std::memory_order_relaxed);
}

// The status is stored but not judged: the error stays empty whatever number is passed.
bool ManualWebRequest::Succeed(std::vector<std::uint8_t> body, long status) {
  return state_->Finish({}, status, std::move(body));
}

bool ManualWebRequest::Succeed(std::string_view text, long status) {
  return Succeed(std::vector<std::uint8_t>(text.begin(), text.end()), status);
}

bool ManualWebRequest::Fail(std::string error, long status, std::vector<std::uint8_t> body) {
  if (error.empty()) {
    error = "Request failed";  // an empty error would read as success
  }
  return state_->Finish(std::move(error), status, std::move(body));
}

core::Ref<WebRequest> ManualWebRequest::Finished(std::string url, std::vector<std::uint8_t> body, std::string error,
                                                 long status) {
  ManualWebRequest manual(std::move(url));
  if (error.empty()) {
    manual.Succeed(std::move(body), status);
  } else {
    manual.Fail(std::move(error), status, std::move(body));
  }
  // The returned request shares ownership of the state, which therefore outlives `manual`.
  return manual.request();
}

void RegisterHttpClasses() {
  // The static initialiser runs once, so repeated calls do not register the class again.
  static const bool registered = [] {
    // Requests are read here; scripts and calls by name do not start them.
    binding::Register<WebRequest>()
        .Property("isDone", &WebRequest::isDone)
        .Property("progress", &WebRequest::progress)
        .Property("error", &WebRequest::error)
        .Property("text", &WebRequest::text)
        .Property("url", &WebRequest::url)
        .Property("status", [](WebRequest& request) { return static_cast<int32_t>(request.status()); });
    return true;
  }();
  (void)registered;
}

}  // namespace engine::http
