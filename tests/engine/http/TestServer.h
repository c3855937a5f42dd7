// A loopback HTTP(S) server for the client tests, with a gate that holds a slow body half-way.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine::http::testing {

// The constructor registers the handlers, binds a port and runs the server on its own thread.
// Handlers run on pool threads, so the state that a test changes while they run, the gate and the
// redirect target, is guarded by lock_.
class TestServer {
 public:
  // Plain HTTP when no certificate is given.
  TestServer(const std::string& certificateFile = "", const std::string& keyFile = "") {
    if (certificateFile.empty()) {
      server_ = std::make_unique<httplib::Server>();
    } else {
      server_ = std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str());
    }
    auto& s = *server_;
    // Enough threads that every kept-alive connection of a burst has its own.
    s.new_task_queue = [] { return new httplib::ThreadPool(64); };
    // The library applies a Range header to this content by itself: "bytes=3-" gets status 206 and
    // the last six bytes from this same handler.
    s.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("hello \xe4\xb8\x89", "text/plain; charset=utf-8");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("no such page", "text/plain");
    });
    s.Get("/boom", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("", "text/plain");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      // The provider is called again until all 8 declared bytes are written. The first call has
      // offset 0 and sends four, the second has offset 4 and waits for the gate before sending the
      // rest.
      response.set_content_provider(8, "application/octet-stream",
                                    [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset == 0) {
                                        sink.write("abcd", 4);
                                      } else {
                                        WaitForGate();
                                        sink.write("efgh", 4);
                                      }
                                      return true;
                                    });
    });
    s.Get("/truncated", [](const httplib::Request&, httplib::Response& response) {
      // The declared length stays 8, so a client that gets four bytes can tell a broken transfer
      // from a short body.
      response.set_content_provider(8, "application/octet-stream",
                                    [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset == 0) {
                                        sink.write("abcd", 4);
                                        return true;
                                      }
                                      return false;  // drops the connection half-way
                                    });
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(100000, 'x'), "application/octet-stream");
    });
    s.Get("/redirect", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/ok"); });
    s.Get("/redirect-file",
          [](const httplib::Request&, httplib::Response& response) { response.set_redirect("file:///etc/hostname"); });
    s.Get("/redirect-away", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard<std::mutex> guard(lock_);
      response.set_redirect(awayTarget_);
    });
    s.Get("/echo-header", [](const httplib::Request& request, httplib::Response& response) {
      response.set_header("X-Echo", request.get_header_value("X-Test"));
      response.set_content("", "text/plain");
    });
    s.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.get_header_value("Content-Type") + "\n" + request.body, "text/plain");
    });
    // Binding comes before the thread starts, so the port the system picked is known before Url()
    // can be called.
    port_ = s.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Returns only once the server is running, so a test can connect at once and a very short one
    // does not reach stop() before listening has begun.
    while (!s.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ~TestServer() {
    // Releases a "/slow" handler that is still held. Without it the shutdown could wait until the
    // gate's time limit runs out.
    OpenGate();
    server_->stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return std::string(secure() ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }
  // The scheme follows from the type of server that was built, so no separate flag has to be kept
  // in step.
  bool secure() const { return dynamic_cast<httplib::SSLServer*>(server_.get()) != nullptr; }

  // Where "/redirect-away" sends the client.
  void SetRedirectTarget(std::string url) {
    std::lock_guard<std::mutex> guard(lock_);
    awayTarget_ = std::move(url);
  }

  // The gate does not shut again: once it is open, later "/slow" requests run straight through.
  // Several handlers may be waiting, so all of them are woken.
  void OpenGate() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      open_ = true;
    }
    changed_.notify_all();
  }

 private:
  void WaitForGate() {
    // The predicate lets a gate that was opened before the wait pass at once, and it ignores
    // spurious wake-ups. The result is not looked at, so after a timeout the handler sends the
    // rest anyway.
    std::unique_lock<std::mutex> guard(lock_);
    // Bounded, so that a test that never opens the gate cannot hang the server.
    changed_.wait_for(guard, std::chrono::seconds(10), [this] { return open_; });
  }

  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool open_ = false;
  std::string awayTarget_ = "/ok";
};

// Polls until the predicate holds or `seconds` have passed.
inline bool Eventually(const std::function<bool()>& predicate, double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The predicate is tested before the clock, so one that already holds returns true without
  // sleeping, even with zero seconds. It runs about once a millisecond on the caller's thread.
  while (!predicate()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace engine::http::testing
