// Fuzz target: the gateway's server-info and server-state replies and the package descriptors in them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "boot/ServerList.h"
#include "core/Log.h"

// Feeds one text to the server-info, server-state and asset-content readers and uses what parses,
// checking only that nothing crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core::LogSink::Capture quiet;
  quiet.Clear();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Stands in for the cache lookup: an even-length url with a positive version counts as cached,
  // so the answer depends on the input alone.
  auto cached = [](std::string_view url, int32_t ver) { return url.size() % 2 == 0 && ver > 0; };
  if (auto info = boot::ParseServerInfo(text, cached, "/built/"); info) {
    std::map<int32_t, boot::ServerPtr> table;
    auto ordered = boot::MergeServers(table, info->servers);
    (void)boot::ChooseServer(ordered, "S1");
  }
  if (auto state = boot::ParseServerState(text, cached, "/built/"); state) {
    (void)boot::UncachedDownloadSize(state->packages);
  }
  (void)boot::CreateAssetContent(text, cached, "/built/");
  return 0;
}
