// WebRequest: the main thread's view of a transfer that the HTTP worker fills in.
#include "engine/http/WebRequest.h"

#include <algorithm>

namespace engine::http {
namespace {
const std::string kNoText;
const std::vector<std::uint8_t> kNoBytes;
}  // namespace

namespace detail {
bool TransferState::Finish(std::string finalError, long finalStatus, std::vector<std::uint8_t> finalBody) {
  std::lock_guard<std::mutex> guard(finishLock);
  if (done.load(std::memory_order_relaxed)) {
    return false;
  }
  error = std::move(finalError);
  status = finalStatus;
  body = std::move(finalBody);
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
  if (expected <= 0) {
    return 0.0f;
  }
  return std::clamp(static_cast<float>(static_cast<double>(received) / static_cast<double>(expected)), 0.0f, 1.0f);
}

const std::string& WebRequest::error() const { return isDone() ? state_->error : kNoText; }

long WebRequest::status() const { return isDone() ? state_->status : 0; }

const std::vector<std::uint8_t>& WebRequest::bytes() const { return isDone() ? state_->body : kNoBytes; }

std::string WebRequest::text() const {
  const auto& body = bytes();
  return std::string(body.begin(), body.end());
}

}  // namespace engine::http
