// A headless client for stack tests: the real connection, dispatcher, session services and ProcessNetwork.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Global.h"
#include "core/Value.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/KTChat_Client.h"
#include "net/MessageService_Client.h"
#include "net/NetPacketDispatcher.h"
#include "net/NetSignals.h"
#include "net/NetTcpConnection.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace stacktest {

// Adds to the recording host the state a live session needs: a flag the isWaitingShown hook can
// read, and clearing of the global player when the waiting screen closes on the player's behalf.
class ClientHost : public prototest::RecordingHost {
 public:
  bool waiting = false;
  void ShowWaiting(float seconds, bool content) override {
    waiting = true;
    RecordingHost::ShowWaiting(seconds, content);
  }
  void CloseWaiting(bool player) override {
    waiting = false;
    if (player) net::Player::Clear();
    RecordingHost::CloseWaiting(player);
  }
  // Both bases are called by qualified name: the first call records, the second runs
  // ProtocolHost's own version.
  void SetWaitingDataSyn(bool waitingForSync) override {
    RecordingHost::SetWaitingDataSyn(waitingForSync);
    game::protocol::ProtocolHost::SetWaitingDataSyn(waitingForSync);
  }
  std::vector<std::string> Tips() const {
    std::vector<std::string> tips;
    for (const auto& c : calls) {
      // The recorded call is the word, a space and the key, so 5 characters are cut: "Tips abc"
      // gives "abc".
      if (c.rfind("Tips ", 0) == 0) tips.push_back(c.substr(5));
    }
    return tips;
  }
};

class StackClient : public net::MessageService_Client {
 public:
  explicit StackClient(uint16_t port) : port_(port) {
    // The registry, dynamic objects, send queue, signals and hooks are process-wide, so they are
    // emptied before connecting. Two StackClients alive at once would overwrite each other's
    // hooks.
    net::NetObject::ClearRegistry();
    net::DynNetObject::ClearAll();
    net::NetTcpConnection::ClearSendQueue();
    net::RegisterSessionClasses();
    net::NetSignals::Instance().isDisconnected = false;
    auto& hooks = net::SessionHooks::Instance();
    hooks.Reset();
    // The lambda looks up `connection` at each call, so after Reconnect has replaced the object,
    // packets go out on the new one.
    hooks.send = [this](net::PacketPtr p) { connection->Send(std::move(p)); };
    hooks.isWaitingShown = [this] { return host.waiting; };
    hooks.onServerReply = [this](const core::Value& reply) {
      replies.push_back(reply);
      pn.CB_Dispatch(reply);
    };
    hooks.showTips = [this](std::string_view key) { host.ShowTips(key); };
    hooks.closeWaitingForPlayer = [this] { host.CloseWaiting(true); };
    hooks.stopHeartbeatTimeouts = [this] { ++heartbeatAnswers; };
    dispatcher.SetMessageService([this](uint16_t id, net::PacketBuff& packet) { Process(id, packet); });
    connection = std::make_unique<net::NetTcpConnection>("127.0.0.1", port_, &dispatcher);
    connection->Connect();
  }
  ~StackClient() override {
    // The connection holds a pointer to the dispatcher, so it goes first. The hooks capture `this`
    // and must be reset before the members they use are destroyed.
    connection.reset();
    dispatcher.Stop();
    net::SessionHooks::Instance().Reset();
    net::NetObject::ClearRegistry();
    net::DynNetObject::ClearAll();
    net::NetTcpConnection::ClearSendQueue();
  }

  // Runs frames (send pass, then the decoded packets) until the condition holds; false on time-out.
  bool Pump(const std::function<bool()>& until, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      connection->SendToService();
      dispatcher.ProcessDecodedPackets();
      // The condition is tested after a frame has run, so one that already holds still costs a
      // frame. With a timeout of zero no frame runs and the answer is false.
      if (until()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Greeting and key, login, service time, player and the whole initial sync.
  bool Login(const std::string& name, const std::string& token) {
    if (!Pump([this] { return connection->aesReady(); })) return false;
    net::NetSignals::Instance().waittingDataSynFromServer = true;
    // Raised before StartLogin, otherwise the last Pump below could pass before the sync had
    // begun.
    host.waitingSyn = true;
    // Results pile up over several logins. With one already stored, the wait ends at size 2, so an
    // old result is not taken for the new one.
    size_t before = loginResults.size();
    StartLogin(0, name, token, false, 0, 1, 1234567);
    if (!Pump([&] { return loginResults.size() > before; })) return false;
    if (loginResults.back() != net::LOGIN_SUCCESSED) return false;
    // Each of the three waits has its own 10 second limit, so a failing Login can take about 30
    // seconds.
    return Pump([this] { return !host.waitingSyn; });
  }

  bool Reconnect() {
    // Assigning the new connection destroys the old one. This does not wait for the key exchange
    // or log in again; Login does both.
    connection = connection->Reconnect();
    net::NetSignals::Instance().isDisconnected = false;
    return true;
  }

  net::Player* player() { return global.gPlayer.ObjectAs<net::Player>(); }

  void CB_LoginResult(uint16_t code) override {
    loginResults.push_back(code);
    // Only a successful login asks for the service time; a refused one just leaves its code for
    // Login to read.
    if (code == net::LOGIN_SUCCESSED) GetServiceTime();
  }
  void CB_SynPlayer(core::Ref<net::NetObject> object, uint32_t time) override {
    global.gPlayer = core::Value(object);
    serverTime = time;
  }
  void CB_ReciveMessage(const std::vector<std::string>&, const std::vector<uint16_t>&) override {}
  void CB_Logout(bool logout) override { logouts.push_back(logout); }
  void CB_GetServiceTime(uint32_t time) override { serverTime = time; }
  void CB_SendChatMessage(core::Ref<net::NetGroup> group) override {
    // The group is delivered twice: into `chats` for the test to inspect, and to `pn` as the game
    // would process it.
    net::DeliverChatGroup(*group, [this](const core::Value& chat) { chats.push_back(chat); });
    pn.DeliverChatGroup(*group);
  }

  uint16_t port_;
  net::NetPacketDispatcher dispatcher;
  std::unique_ptr<net::NetTcpConnection> connection;
  app::Global global;
  ClientHost host;
  // Built from references to `global` and `host`, so it must stay declared after them.
  game::protocol::ProcessNetwork pn{global, host};
  std::vector<uint16_t> loginResults;
  std::vector<core::Value> replies;
  std::vector<core::Value> chats;
  std::vector<bool> logouts;
  uint32_t serverTime = 0;
  int heartbeatAnswers = 0;
};

}  // namespace stacktest
