// The stack's HTTP servers under slow peers: a request must arrive whole by its deadline, so peers that trickle
// bytes cannot hold every worker.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "devstack/GatewayHttpServer.h"
#include "tests/devstack/WirePeer.h"

namespace devstack {
namespace {

using namespace std::chrono_literals;

class LoopbackHttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    http.SetRequestDeadline(600ms);
    http.server().Get("/ping", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("pong", "text/plain");
    });
    auto started = http.Start(0, "test http");
    ASSERT_TRUE(started) << started.error();
    port = *started;
  }
  static std::string Request() { return "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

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
  auto answer = quick.ReadUntilClosed(5s);
  trickling = false;
  trickle.join();
  ASSERT_TRUE(answer) << "not answered while slow peers held the server";
  EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << *answer;
  EXPECT_TRUE(answer->ends_with("pong")) << *answer;
  EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
}

}  // namespace
}  // namespace devstack
