// The per-frame watches and the pump: disconnect to offline box to reconnect to resend against a loopback server
// that drops the connection, the back-to-login branches, the reconnect give-ups in real time, heartbeats, the
// back key, the server clock and the chat hand-over.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "AppTestSupport.h"

namespace app::test {
namespace {

// A line server on loopback: the first connection is dropped as soon as a command arrives; later connections get
// the key line at once and answer a login with the sync line.
class LineServer {
 public:
  LineServer() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listen_, 4);
    socklen_t length = sizeof address;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LineServer() {
    stop_ = true;
    shutdown(listen_, SHUT_RDWR);
    close(listen_);
    thread_.join();
  }
  std::vector<std::string> Received(size_t connection) {
    std::lock_guard lock(mutex_);
    return connection < received_.size() ? received_[connection] : std::vector<std::string>();
  }
  size_t Connections() {
    std::lock_guard lock(mutex_);
    return received_.size();
  }
  uint16_t port = 0;

 private:
  void Serve() {
    while (!stop_) {
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) return;
      size_t index;
      {
        std::lock_guard lock(mutex_);
        index = received_.size();
        received_.emplace_back();
      }
      if (index > 0) Write(fd, "KEY\n");
      std::string buffer;
      char chunk[256];
      bool open = true;
      while (open && !stop_) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
        size_t end;
        while ((end = buffer.find('\n')) != std::string::npos) {
          std::string line = buffer.substr(0, end);
          buffer.erase(0, end + 1);
          {
            std::lock_guard lock(mutex_);
            received_[index].push_back(line);
          }
          if (index == 0 && line.rfind("CMD", 0) == 0) {
            open = false;  // the command was received, but the connection breaks before any reply
            break;
          }
          if (line == "LOGIN") Write(fd, "SYNC\n");
        }
      }
      close(fd);
    }
  }
  static void Write(int fd, std::string_view text) { (void)!write(fd, text.data(), text.size()); }

  int listen_ = -1;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::vector<std::string>> received_;
  std::thread thread_;
};

// The queues are class-wide, as the game connection's are: what one connection could not send, the next sends.
struct LineQueues {
  std::mutex mutex;
  std::deque<std::string> send;
  std::deque<std::string> resend;
};

class LineConnection final : public AppConnection {
 public:
  LineConnection(uint16_t port, LineQueues& queues) : port_(port), queues_(queues) {}
  ~LineConnection() override { Close(); }
  void Connect() override {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { Run(); });
  }
  void Close() override {
    closed_ = true;
    net::NetSignals::Instance().gPlayerConnected = false;
    aes_ = false;
    // Shut down first so the reader's read returns, and close only once it has stopped reading the socket.
    int fd = fd_.exchange(-1);
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    if (fd >= 0) close(fd);
  }
  void SendToService() override {
    if (!ready_ || closed_) return;
    std::lock_guard lock(queues_.mutex);
    while (!queues_.send.empty()) {
      std::string line = queues_.send.front() + "\n";
      if (send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
        queues_.resend.push_back(queues_.send.front());
        queues_.send.pop_front();
        net::NetSignals::Instance().isDisconnected = true;
        return;
      }
      queues_.send.pop_front();
    }
  }
  bool aesReady() const override { return aes_; }

 private:
  void Run() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      net::NetSignals::Instance().isDisconnected = true;
      return;
    }
    fd_ = fd;
    ready_ = true;
    std::string buffer;
    char chunk[256];
    while (true) {
      ssize_t n = read(fd, chunk, sizeof chunk);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<size_t>(n));
      size_t end;
      while ((end = buffer.find('\n')) != std::string::npos) {
        std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 1);
        if (line == "KEY") {
          aes_ = true;
          net::NetSignals::Instance().gPlayerConnected = true;
        }
        if (line == "SYNC") net::NetSignals::Instance().waittingDataSynFromServer = false;
      }
    }
    if (!closed_) {
      net::NetSignals::Instance().gPlayerConnected = false;
      net::NetSignals::Instance().isDisconnected = true;
    }
  }

  uint16_t port_;
  LineQueues& queues_;
  std::atomic<int> fd_{-1};
  std::atomic<bool> ready_{false};
  std::atomic<bool> aes_{false};
  std::atomic<bool> closed_{false};
  std::thread thread_;
};

// The host side of the player channel over the line connection.
class LineHost final : public FakeHost {
 public:
  explicit LineHost(uint16_t port) : port_(port) {}
  std::shared_ptr<AppConnection> NewConnection(Global&) override {
    return std::make_shared<LineConnection>(port_, queues);
  }
  void ReSendOldQueue() override {
    std::lock_guard lock(queues.mutex);
    while (!queues.resend.empty()) {
      queues.send.push_back(queues.resend.front());
      queues.resend.pop_front();
    }
  }
  // A JSON command is remembered for resending only while the waiting panel is shown.
  void SendCommand(const std::string& command) {
    std::lock_guard lock(queues.mutex);
    queues.send.push_back(command);
    if (QoMain::waitingActive) remembered = command;
  }
  void PlayerResendLastCommand() override {
    if (!remembered.empty()) SendCommand(remembered);
  }
  void PlayerClear() override { remembered.clear(); }
  void SdkStartLogin() override {
    std::lock_guard lock(queues.mutex);
    queues.send.push_back("LOGIN");
  }
  LineQueues queues;
  std::string remembered;

 private:
  uint16_t port_;
};

struct PumpFixture : AppFixture {
  QoMain* main = nullptr;
  void Start() {
    main = MakeLoginScene();
    Frame();
  }
  // Frames of `step` real seconds (the worker threads get a moment each) until `done` or the frame limit.
  bool FramesUntil(const std::function<bool()>& done, int limit = 400, double step = 0.05) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Frame(step);
    }
    return done();
  }
};

TEST_F(PumpFixture, DisconnectOfflineBoxReconnectResendsTheCommandInFlightExactlyOnce) {
  LineServer server;
  LineHost line(server.port);
  AppHost::Install(&line);
  Start();
  Global& global = QoMain::gGlobal();
  global.gConnection = line.NewConnection(global);
  global.gConnection->Connect();
  ASSERT_TRUE(FramesUntil([&] { return server.Connections() == 1; }));

  // A command goes out while the waiting panel is up; the server takes it and drops the connection.
  QoMain::ShowWaiting(10, true);
  line.SendCommand("CMD buy");
  ASSERT_TRUE(FramesUntil([&] { return QoMain::messageBoxGo.Get() != nullptr; }));
  EXPECT_EQ(server.Received(0), (std::vector<std::string>{"CMD buy"}));
  EXPECT_EQ(engine->timeScale(), 0);
  EXPECT_FALSE(QoMain::goWaitting);
  EXPECT_EQ(QoMain::heartbeatInterval, -1);
  auto* box = QoMain::messageBoxGo->GetComponent<FakeMessageBox2>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->setup[1], core::Value("offline"));
  EXPECT_EQ(box->setup[2], core::Value("reconnect"));
  EXPECT_EQ(box->setup[3], core::Value("back"));

  box->Press(4);  // reconnect
  EXPECT_TRUE(QoMain::isReconnecting);
  EXPECT_EQ(engine->timeScale(), 1);
  const bool done = FramesUntil([&] { return !QoMain::isReconnecting; });
  if (!done) {
    for (size_t i = 0; i < server.Connections(); ++i)
      for (auto& l : server.Received(i)) std::fprintf(stderr, "conn %zu: %s\n", i, l.c_str());
    std::fprintf(stderr, "connected %d aes %d sync %d\n", (int)QoMain::gPlayerConnected(),
                 (int)global.gConnection->aesReady(),
                 (int)net::NetSignals::Instance().waittingDataSynFromServer.load());
  }
  ASSERT_TRUE(done);
  auto commands = [&] {
    auto lines = server.Received(1);
    return std::count(lines.begin(), lines.end(), "CMD buy");
  };
  ASSERT_TRUE(FramesUntil([&] { return commands() >= 1; }));
  FramesUntil([] { return false; }, 20);  // time for a second copy to arrive, if one were sent
  const auto second = server.Received(1);
  EXPECT_EQ(std::count(second.begin(), second.end(), "CMD buy"), 1);
  EXPECT_EQ(std::count(second.begin(), second.end(), "LOGIN"), 1);
  EXPECT_FALSE(QoMain::isClickBackToLogin);
  EXPECT_FALSE(net::NetSignals::Instance().waittingDataSynFromServer);
  global.gConnection->Close();
  AppHost::Install(&host);
}

// Builds nothing: the login scene's reload is all these tests look for.
class CountingLoader final : public engine::SceneLoader {
 public:
  bool HasScene(std::string_view) const override { return true; }
  core::Status Load(std::string_view, engine::Engine&) override {
    ++loads;
    return {};
  }
  int loads = 0;
};

TEST_F(PumpFixture, ABattleThatForcesBackToLoginGetsTheOneButtonBox) {
  auto loader = std::make_shared<CountingLoader>();
  engine->SetSceneLoader(loader);
  Start();
  auto* battle = engine::GameObject::Create(std::string(SceneName::kBattleField))->AddComponent<Recorder>();
  battle->known = {"CheckForceBack2Login"};
  battle->onCall = [](std::string_view, std::span<const core::Value>) {
    QoMain::gGlobal().SetInt(StoreKey::kForceBack2Login, 1);
  };
  QoMain::SetDisconnected(true);
  Frame();
  EXPECT_EQ(battle->Names(), (std::vector<std::string>{"CheckForceBack2Login"}));
  auto* box = QoMain::messageBoxGo->GetComponent<FakeMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->setup[1], core::Value("forced back"));
  EXPECT_EQ(box->setup[2], core::Value("back"));
  box->Press(3);
  EXPECT_TRUE(QoMain::isClickBackToLogin);
  Frame();
  EXPECT_EQ(loader->loads, 1);
  // While the return is under way a further disconnect is dropped silently.
  QoMain::SetDisconnected(true);
  Frame();
  EXPECT_FALSE(QoMain::isDisconnected());
  EXPECT_EQ(QoMain::messageBoxGo.Get(), nullptr);
}

TEST_F(PumpFixture, TheOfflineBoxCancelReturnsToLogin) {
  auto loader = std::make_shared<CountingLoader>();
  engine->SetSceneLoader(loader);
  Start();
  QoMain::SetDisconnected(true);
  Frame();
  auto* box = QoMain::messageBoxGo->GetComponent<FakeMessageBox2>();
  ASSERT_NE(box, nullptr);
  box->Press(5);
  Frame();
  EXPECT_EQ(loader->loads, 1);
  EXPECT_EQ(engine->timeScale(), 1);
}

TEST_F(PumpFixture, ReconnectGivesUpInRealTimeWhileGameTimeStandsStill) {
  Start();
  QoMain::Reconnect();
  engine->SetTimeScale(0);  // a battle's speed setting could leave the game paused
  Seconds(9.5);
  EXPECT_TRUE(QoMain::isReconnecting);
  EXPECT_EQ(QoMain::messageBoxGo.Get(), nullptr);
  Seconds(0.7);
  EXPECT_FALSE(QoMain::isReconnecting);
  ASSERT_TRUE(QoMain::messageBoxGo);
  EXPECT_NE(QoMain::messageBoxGo->GetComponent<FakeMessageBox2>(), nullptr);

  // Connected but never synced: the offline box comes back every 30 s of real time, paused or not.
  QoMain::CloseMessageBox();
  Frame();
  QoMain::Reconnect();
  host.last().aes = true;
  net::NetSignals::Instance().gPlayerConnected = true;
  Seconds(0.3);
  EXPECT_EQ(host.startLogins, 1);
  engine->SetTimeScale(0);
  Seconds(30.2);
  engine::Handle<engine::GameObject> firstBox = QoMain::messageBoxGo;
  EXPECT_TRUE(firstBox);
  Seconds(30);
  EXPECT_TRUE(QoMain::messageBoxGo);
  EXPECT_NE(QoMain::messageBoxGo.Get(), firstBox.Get());
  net::NetSignals::Instance().waittingDataSynFromServer = false;
  Seconds(0.2);
  EXPECT_EQ(host.reSendOldQueue, 1);
  EXPECT_EQ(host.resends, 1);
}

TEST_F(PumpFixture, HeartbeatsOnlyWithAnIntervalAndTheirReplyTimeOutCountsRealTime) {
  Start();
  Seconds(20);
  EXPECT_EQ(host.heartbeats, 0);  // -1e10 never reaches an interval, and there is none
  QoMain::heartbeatInterval = 10;
  Seconds(20);
  EXPECT_EQ(host.heartbeats, 0);  // nothing was measured since the start
  QoMain::netIdleTime = 0;
  Seconds(9.9);
  EXPECT_EQ(host.heartbeats, 0);
  Seconds(0.3);
  EXPECT_EQ(host.heartbeats, 1);
  // No reply while the battle is paused: the time-out still runs out.
  engine->SetTimeScale(0);
  Seconds(5.2);
  EXPECT_TRUE(QoMain::messageBoxGo);
  EXPECT_EQ(QoMain::heartbeatInterval, -1);

  // A disconnect and a due heartbeat in one frame: the disconnect wins.
  QoMain::CloseMessageBox();
  QoMain::heartbeatInterval = 10;
  QoMain::netIdleTime = 11;
  QoMain::SetDisconnected(true);
  Frame();
  EXPECT_EQ(host.heartbeats, 1);
}

TEST_F(PumpFixture, TheBackKeyIsDebouncedToThreeTenthsOfASecond) {
  Start();
  bool held = true;
  QoMain::backKeyProbe = [&] { return held; };
  std::vector<engine::GameObject*> boxes;
  for (int i = 0; i < 30; ++i) {
    Frame(0.05);
    if (QoMain::messageBoxGo && (boxes.empty() || boxes.back() != QoMain::messageBoxGo.Get()))
      boxes.push_back(QoMain::messageBoxGo.Get());
  }
  EXPECT_GE(boxes.size(), 4u);
  EXPECT_LE(boxes.size(), 6u);
  EXPECT_FLOAT_EQ(QoMain::messageBoxGo->localPosition().z, -100000);
  auto* box = QoMain::messageBoxGo->GetComponent<FakeMessageBox2>();
  EXPECT_EQ(box->setup[1], core::Value("leave?"));
  box->Press(4);
  Frame(0.02);
  EXPECT_TRUE(engine->quitRequested());
  // The SDK may take the quit over: then no box.
  QoMain::CloseMessageBox();
  Frame();
  host.sdkQuits = true;
  Seconds(1);
  EXPECT_FALSE(QoMain::messageBoxGo);
  // On the main screen the back key is the session object's own action, still debounced.
  host.sdkQuits = false;
  host.mainScreen = true;
  Seconds(1);
  EXPECT_FALSE(QoMain::messageBoxGo);
  EXPECT_GE(host.mainScreenBackKeys, 1);
  QoMain::backKeyProbe = nullptr;
}

TEST_F(PumpFixture, ServerClockAndChatHandOver) {
  Start();
  EXPECT_EQ(QoMain::GetServerNow(), wall.NowLocalTicks());
  const uint32_t serverSeconds = static_cast<uint32_t>(core::Ticks::ToUnixSeconds(wall.NowUtcTicks()) + 120);
  QoMain::SetServerTime(serverSeconds);
  EXPECT_NEAR(core::Ticks::ToSeconds(QoMain::GetServerNow() - wall.NowLocalTicks()), 120, 1);

  auto* network = engine::GameObject::Create("ProcessNetwork")->AddComponent<Recorder>();
  core::LogSink::Capture log;
  main->DispatchChatGroup({std::string("{\"text\":\"secret words\"}"), std::nullopt, std::string("[1,2]")});
  Seconds(1);
  EXPECT_TRUE(network->calls.empty());  // the panel is not there yet: it waits
  host.processNetwork = network;
  Seconds(1);
  ASSERT_EQ(network->Names(), (std::vector<std::string>{"CB_SendChat"}));
  EXPECT_TRUE(network->calls[0].args[0].IsMap());
  for (const auto& text : log.Texts()) EXPECT_EQ(text.find("secret"), std::string::npos) << text;
  main->DispatchChatGroup({});
  Frame();
  EXPECT_EQ(network->calls.size(), 1u);

  QoMain::RestartDelayedWarning();
  QoMain::RestartDelayedWarning();
  Seconds(1.2);
  EXPECT_EQ(log.Count(core::LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace app::test
