// The package cache's fetcher over the HTTP client: ranged requests resume broken downloads.
#pragma once

#include "engine/assets/Fetcher.h"
#include "engine/http/HttpClient.h"

namespace engine::assets {

class HttpFetcher final : public Fetcher {
 public:
  explicit HttpFetcher(http::HttpClient& client) : client_(client) {}
  std::unique_ptr<FetchJob> Start(const std::string& url, uint64_t fromOffset) override;

 private:
  http::HttpClient& client_;
};

}  // namespace engine::assets
