// The stack's HTTP servers under slow peers: a request must arrive whole by its deadline, so peers that trickle
// bytes cannot hold every worker.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "devstack/GatewayHttpServer.h"
#include "tests/devstack/WirePeer.h"

namespace devstack {
namespace {

using namespace std::chrono_literals;

class LoopbackHttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    http.SetRequestDeadline(600ms);
    http.SetMinimumSendRate(1024 * 1024, 300ms);
    http.server().Get("/ping", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("pong", "text/plain");
    });
    http.server().Get("/big", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(kBigSize, "application/octet-stream",
                                    [](size_t offset, size_t length, httplib::DataSink& sink) {
                                      std::string chunk(std::min<size_t>(length, 65536), static_cast<char>(offset));
                                      return sink.write(chunk.data(), chunk.size());
                                    });
    });
    auto started = http.Start(0, "test http");
    ASSERT_TRUE(started) << started.error();
    port = *started;
  }
  static constexpr size_t kBigSize = 16 * 1024 * 1024;
  static std::string Request(std::string_view path = "/ping") {
    return "GET " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  }

  LoopbackHttpServer http;
  int port = 0;
};

TEST_F(LoopbackHttpServerTest, ARequestTrickledByteByByteIsCutAtItsDeadline) {
  stacktest::WirePeer slow(port);
  ASSERT_TRUE(slow.Connected());
  const std::string request = Request();
  const auto began = std::chrono::steady_clock::now();
  bool cut = false;
  // A byte every 100 ms: well inside any per-read time-out, far too slow for the whole request.
  for (size_t i = 0; i < request.size() && !cut; ++i) {
    cut = !slow.SendRaw(&request[i], 1) || slow.ClosedByServer(100ms);
  }
  EXPECT_TRUE(cut || slow.ClosedByServer(1s));
  EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
}

TEST_F(LoopbackHttpServerTest, SlowPeersDoNotStopOthersBeingServed) {
  // More slow connections than the server has workers, each sending a byte now and then.
  std::vector<std::unique_ptr<stacktest::WirePeer>> slow;
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<stacktest::WirePeer>(port));
    ASSERT_TRUE(slow.back()->SendRaw("G", 1));
  }
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    while (trickling) {
      for (auto& peer : slow) peer->SendRaw("E", 1);
      std::this_thread::sleep_for(100ms);
    }
  });
  std::this_thread::sleep_for(100ms);
  const auto began = std::chrono::steady_clock::now();
  stacktest::WirePeer quick(port);
  const std::string request = Request();
  ASSERT_TRUE(quick.SendRaw(request.data(), request.size()));
  auto answer = quick.ReadUntilClosed(15s);
  trickling = false;
  trickle.join();
  ASSERT_TRUE(answer) << "not answered while slow peers held the server";
  EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << *answer;
  EXPECT_TRUE(answer->ends_with("pong")) << *answer;
  EXPECT_LT(std::chrono::steady_clock::now() - began, 15s);
}

TEST_F(LoopbackHttpServerTest, APeerReadingSlowerThanTheMinimumRateIsCut) {
  // A quick reader gets the whole answer.
  stacktest::WirePeer quick(port);
  const std::string request = Request("/big");
  ASSERT_TRUE(quick.SendRaw(request.data(), request.size()));
  auto whole = quick.ReadUntilClosed(10s);
  ASSERT_TRUE(whole);
  EXPECT_GT(whole->size(), kBigSize);
  // One that takes a kilobyte every 20 ms is cut long before the end: what the server had already handed to the
  // system still arrives, then the connection ends.
  core::LogSink::Capture capture;
  stacktest::WirePeer slow(port, 4096);
  ASSERT_TRUE(slow.SendRaw(request.data(), request.size()));
  size_t received = 0;
  const auto began = std::chrono::steady_clock::now();
  while (!capture.Contains(core::LogLevel::Warning, "reads slower") && std::chrono::steady_clock::now() - began < 10s) {
    char buffer[1024];
    const ssize_t n = ::recv(slow.fd(), buffer, sizeof(buffer), MSG_DONTWAIT);
    if (n > 0) received += static_cast<size_t>(n);
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "reads slower"));
  auto rest = slow.ReadUntilClosed(10s);
  ASSERT_TRUE(rest) << "the connection was not ended";
  EXPECT_LT(received + rest->size(), kBigSize);
}

}  // namespace
}  // namespace devstack
