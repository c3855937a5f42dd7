// The package cache's fetcher over the HTTP client: ranged requests resume broken downloads.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Result.h"
#include "engine/assets/Fetcher.h"
#include "engine/http/HttpClient.h"

namespace engine::assets {

// A 206 answer continues a download only when its Content-Range starts at the byte asked for ("bytes <from>-").
core::Status CheckContentRange(std::string_view range, uint64_t from);

class HttpFetcher final : public Fetcher {
 public:
  explicit HttpFetcher(http::HttpClient& client) : client_(client) {}
  std::unique_ptr<FetchJob> Start(const std::string& url, uint64_t fromOffset) override;

 private:
  http::HttpClient& client_;
};

}  // namespace engine::assets
