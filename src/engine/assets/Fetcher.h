// How the package cache gets bytes: an injectable fetcher of url ranges, with a local-folder implementation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::assets {

struct FetchResult {
  std::string error;    // empty on success
  uint64_t offset = 0;  // where `bytes` start in the resource: a server that ignores the range answers from 0
  std::string bytes;    // on failure, what arrived before it (the cache keeps it to resume)
};

// One transfer; polled on the main thread until done.
class FetchJob {
 public:
  virtual ~FetchJob() = default;
  virtual bool IsDone() const = 0;
  virtual uint64_t ReceivedBytes() const = 0;
  // Valid once done; called once.
  virtual FetchResult TakeResult() = 0;
};

class Fetcher {
 public:
  virtual ~Fetcher() = default;
  // Starts a transfer of `url` from byte `fromOffset` on.
  virtual std::unique_ptr<FetchJob> Start(const std::string& url, uint64_t fromOffset) = 0;
};

// Serves urls that start with `urlPrefix` from files under `root` (loopback stand-in and tests). The rest of the
// url must be a relative path without "..", empty or absolute parts; anything else is an error.
class FolderFetcher final : public Fetcher {
 public:
  FolderFetcher(std::string urlPrefix, std::filesystem::path root);
  std::unique_ptr<FetchJob> Start(const std::string& url, uint64_t fromOffset) override;

 private:
  std::string urlPrefix_;
  std::filesystem::path root_;
};

// Sends urls that start with `urlPrefix` to one fetcher and every other url to another (the client's built-in
// packages from its own folder, the rest from the network).
class RoutedFetcher final : public Fetcher {
 public:
  RoutedFetcher(std::string urlPrefix, std::shared_ptr<Fetcher> prefixed, std::shared_ptr<Fetcher> rest)
      : urlPrefix_(std::move(urlPrefix)), prefixed_(std::move(prefixed)), rest_(std::move(rest)) {}
  std::unique_ptr<FetchJob> Start(const std::string& url, uint64_t fromOffset) override {
    const bool prefixed = !urlPrefix_.empty() && url.compare(0, urlPrefix_.size(), urlPrefix_) == 0;
    return (prefixed ? prefixed_ : rest_)->Start(url, fromOffset);
  }

 private:
  std::string urlPrefix_;
  std::shared_ptr<Fetcher> prefixed_;
  std::shared_ptr<Fetcher> rest_;
};

// Joins a relative, '/'-separated path under root; fails on "..", ".", empty or absolute parts and backslashes.
bool ConfinedPath(const std::filesystem::path& root, std::string_view relative, std::filesystem::path* out);

}  // namespace engine::assets
