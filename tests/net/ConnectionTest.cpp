// The connection, dispatcher and pump against the loopback test server, including its fault cases.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "core/Log.h"
#include "net/NetObject.h"
#include "net/NetPacketDispatcher.h"
#include "net/NetSignals.h"
#include "net/NetTcpConnection.h"

namespace {

using nettest::TestServer;
const net::RPCNetID kPlayerId(1, 42);

// A player object that records the replies routed to it.
class EchoPlayer : public net::NetObject {
 public:
  EchoPlayer() : NetObject(net::kClassIdPlayer) {}
  std::vector<std::string> replies;
  void Process(uint16_t rpcID, net::PacketBuff& packet) override {
    std::string text;
    if (rpcID == nettest::kReply && packet.Read(text)) replies.push_back(text);
  }
};

class Connection : public ::testing::Test {
 protected:
  void SetUp() override {
    net::NetObject::ClearRegistry();
    net::NetTcpConnection::ClearSendQueue();
    auto& signals = net::NetSignals::Instance();
    signals.isDisconnected = false;
    signals.gPlayerConnected = false;
    signals.waittingDataSynFromServer = false;
    signals.reachability = 2;
    player_ = core::MakeRef<EchoPlayer>();
    net::NetObject::RegisterNetObject(player_.get(), kPlayerId);
    dispatcher_.SetMessageService([this](uint16_t rpc, net::PacketBuff& packet) {
      uint32_t value = 0;
      packet.Read(value);
      serviceTimes_.push_back({rpc, value});
    });
  }
  void TearDown() override {
    connection_.reset();
    net::NetTcpConnection::ClearSendQueue();
    net::NetObject::ClearRegistry();
  }

  void Open() {
    connection_ = std::make_unique<net::NetTcpConnection>("127.0.0.1", server_.Port(), &dispatcher_);
    connection_->Connect();
  }

  // The main thread's after-frame pump: execute decoded packets, then the send pass.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      dispatcher_.ProcessDecodedPackets();
      if (connection_) connection_->SendToService();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  static net::PacketPtr Command(const std::string& text) {
    net::PacketPtr p = net::PacketBuff::CreateInstance();
    p->WritePackHeader(nettest::kCommand);
    p->Write(kPlayerId);
    p->Write(text);
    p->WritePackSize();
    return p;
  }

  bool Keyed() {
    return PumpUntil([this] { return connection_->aesReady(); });
  }

  TestServer server_;
  net::NetPacketDispatcher dispatcher_;
  std::unique_ptr<net::NetTcpConnection> connection_;
  core::Ref<EchoPlayer> player_;
  std::vector<std::pair<uint16_t, uint32_t>> serviceTimes_;
};

TEST_F(Connection, GreetsKeysAndEchoesManyPacketsBothWays) {
  Open();
  ASSERT_TRUE(Keyed());
  EXPECT_TRUE(server_.GreetingOk());
  EXPECT_TRUE(net::NetSignals::Instance().gPlayerConnected.load());
  std::vector<std::string> sent;
  for (int i = 0; i < 200; ++i) {
    sent.push_back("{\"func\":" + std::to_string(1000 + i) + ",\"r\":" + std::to_string(i * 7919) +
                   ",\"name\":\"\xE5\xBC\xA0\"}");
    connection_->Send(Command(sent.back()));
  }
  ASSERT_TRUE(PumpUntil([&] { return player_->replies.size() == sent.size(); }));
  EXPECT_EQ(player_->replies, sent);
  server_.SendServiceTime(1700000000);
  ASSERT_TRUE(PumpUntil([&] { return !serviceTimes_.empty(); }));
  EXPECT_EQ(serviceTimes_[0], (std::pair<uint16_t, uint32_t>{nettest::kServiceTime, 1700000000u}));
  EXPECT_FALSE(net::NetSignals::Instance().isDisconnected.load());
}

TEST_F(Connection, CorruptCrcDropsOnlyThatPacket) {
  server_.SetFault(TestServer::Fault::CorruptCrc);
  core::LogSink::Capture log;
  Open();
  ASSERT_TRUE(Keyed());
  connection_->Send(Command("one"));
  connection_->Send(Command("two"));
  ASSERT_TRUE(PumpUntil([&] { return player_->replies.size() == 2; }));
  EXPECT_EQ(player_->replies, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(log.Contains("Valid CRC failed"));
  EXPECT_TRUE(connection_->socketReady());
}

TEST_F(Connection, BrokenStreamsDisconnect) {
  struct Case {
    TestServer::Fault fault;
    const char* logged;
  } cases[] = {
      {TestServer::Fault::CloseMidPacket, "networkStream.Read()zero size:"},
      {TestServer::Fault::OversizeFrame, "frame size 61441"},
      {TestServer::Fault::ZeroSizeFrame, "frame size 0"},
  };
  for (const auto& c : cases) {
    TestServer server;
    server.SetFault(c.fault);
    net::NetSignals::Instance().isDisconnected = false;
    core::LogSink::Capture log;
    connection_ = std::make_unique<net::NetTcpConnection>("127.0.0.1", server.Port(), &dispatcher_);
    connection_->Connect();
    ASSERT_TRUE(Keyed());
    connection_->Send(Command("hello"));
    EXPECT_TRUE(PumpUntil([] { return net::NetSignals::Instance().isDisconnected.load(); })) << c.logged;
    EXPECT_TRUE(log.Contains(core::LogLevel::Error, c.logged)) << c.logged;
    EXPECT_FALSE(connection_->socketReady());
    EXPECT_FALSE(connection_->aesReady());
    EXPECT_TRUE(player_->replies.empty());
    connection_.reset();
  }
}

TEST_F(Connection, LateKeyHoldsTheSessionBack) {
  server_.SetFault(TestServer::Fault::LateKey);
  server_.SetKeyDelay(std::chrono::milliseconds(300));
  Open();
  ASSERT_TRUE(PumpUntil([this] { return connection_->socketReady(); }));
  EXPECT_FALSE(connection_->aesReady());
  EXPECT_FALSE(net::NetSignals::Instance().gPlayerConnected.load());
  ASSERT_TRUE(Keyed());
  connection_->Send(Command("late"));
  ASSERT_TRUE(PumpUntil([&] { return player_->replies.size() == 1; }));
}

TEST_F(Connection, SecondKeyReplacesTheFirst) {
  server_.SetFault(TestServer::Fault::SecondKey);
  Open();
  ASSERT_TRUE(Keyed());
  connection_->Send(Command("first"));
  ASSERT_TRUE(PumpUntil([&] { return player_->replies.size() == 2; }));
  EXPECT_EQ(player_->replies[1], "after the second key");
  EXPECT_EQ(dispatcher_.KeyData()[0], TestServer::KeyBytes(101)[0]);
  connection_->Send(Command("with the new key"));
  ASSERT_TRUE(PumpUntil([&] { return player_->replies.size() == 3; }));
  EXPECT_EQ(player_->replies[2], "with the new key");
}

TEST_F(Connection, PacketsKeptFromABrokenConnectionAreFilteredAgain) {
  Open();
  ASSERT_TRUE(Keyed());
  connection_->Send(Command("before"));
  ASSERT_TRUE(PumpUntil([&] { return player_->replies.size() == 1; }));
  // The next write fails after the packet went through the old connection's coders.
  connection_->SetWriterForTest([](const uint8_t*, size_t, std::string& error) {
    error = "broken pipe";
    return false;
  });
  connection_->Send(Command("kept 1"));
  connection_->Send(Command("kept 2"));
  connection_->SendToService();
  EXPECT_TRUE(net::NetSignals::Instance().isDisconnected.load());
  EXPECT_EQ(net::NetTcpConnection::OldSendQueueCount(), 2u);
  EXPECT_TRUE(net::NetTcpConnection::AnyQueued([](const net::PacketBuff& p) {
    net::PacketBuff copy;
    copy.Assign(p.Bytes());
    copy.SetCursor(22 + net::RPCNetID::kWireSize);
    std::string text;
    return copy.Read(text) && text == "kept 2";
  }));
  connection_ = connection_->Reconnect();
  ASSERT_TRUE(Keyed());
  EXPECT_EQ(server_.Connections(), 2);
  net::NetTcpConnection::ReSendOldQueue();
  ASSERT_TRUE(PumpUntil([&] { return player_->replies.size() == 3; }));
  EXPECT_EQ(player_->replies, (std::vector<std::string>{"before", "kept 1", "kept 2"}));
}

TEST_F(Connection, ABreakWhileAwaitingTheSyncDropsUnsentPackets) {
  Open();
  ASSERT_TRUE(Keyed());
  net::NetSignals::Instance().waittingDataSynFromServer = true;
  connection_->Send(Command("dropped"));
  server_.DropClient();
  ASSERT_TRUE(PumpUntil([] { return net::NetSignals::Instance().isDisconnected.load(); }));
  EXPECT_EQ(net::NetTcpConnection::OldSendQueueCount(), 0u);
  net::NetSignals::Instance().waittingDataSynFromServer = false;
}

TEST_F(Connection, NetworkChangeKeepsUnsentPackets) {
  Open();
  ASSERT_TRUE(Keyed());
  connection_->SendToService();  // remembers "local network"
  net::NetSignals::Instance().reachability = 1;
  core::LogSink::Capture log;
  connection_->Send(Command("kept"));
  connection_->SendToService();
  EXPECT_TRUE(
      log.Contains("SendToService:old internetReachability=ReachableViaLocalAreaNetwork,"
                   "but nowInternetReachability=ReachableViaCarrierDataNetwork"));
  EXPECT_TRUE(net::NetSignals::Instance().isDisconnected.load());
  EXPECT_EQ(net::NetTcpConnection::OldSendQueueCount(), 1u);
}

TEST_F(Connection, ConnectFailureIsReported) {
  int port = 0;
  {
    TestServer probe;
    port = probe.Port();
  }
  core::LogSink::Capture log;
  connection_ = std::make_unique<net::NetTcpConnection>("127.0.0.1", static_cast<uint16_t>(port), &dispatcher_);
  connection_->Connect();
  ASSERT_TRUE(PumpUntil([] { return net::NetSignals::Instance().isDisconnected.load(); }));
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "NetTcpConnection:Socket error:"));
}

// Routing and key handling without a socket: frames go straight into the dispatcher.
class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    net::NetObject::ClearRegistry();
    link_ = dispatcher_.NewLink(net::ProtocolConstants::Current());
    dispatcher_.SetMessageService([this](uint16_t rpc, net::PacketBuff&) { routed_.push_back(rpc); });
  }
  void Deliver(uint16_t rpc, std::shared_ptr<net::NetLink> link = nullptr) {
    net::PacketPtr p = net::PacketBuff::CreateInstance();
    p->WritePackHeader(rpc);
    p->Write(net::RPCNetID(9, 9));
    p->WritePackSize();
    ASSERT_TRUE(server_.FilterOutgoing(*p));
    p->SetCursor(2);
    dispatcher_.AddNetworkPacketBuff(std::move(p), link ? link : link_);
  }
  // Executes frames until every packet delivered so far was decoded and executed or dropped.
  void Drain() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!dispatcher_.Idle() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      dispatcher_.ProcessDecodedPackets();
    }
    ASSERT_TRUE(dispatcher_.Idle()) << "the dispatcher still holds packets";
  }

  net::NetPacketDispatcher dispatcher_;
  std::shared_ptr<net::NetLink> link_;
  net::MiddleFilter server_;
  std::vector<uint16_t> routed_;
};

TEST_F(Dispatch, RoutesByRpcIdRange) {
  core::LogSink::Capture log;
  for (uint16_t rpc : {2000, 2001, 2998, 2999, 40953, 35000, 39999}) Deliver(rpc);
  Drain();
  EXPECT_EQ(routed_, (std::vector<uint16_t>{2001, 2998}));
  size_t unrouted = 0;
  for (const auto& text : log.Texts()) unrouted += text.find("DoProcess Error") != std::string::npos;
  EXPECT_EQ(unrouted, 3u);
  EXPECT_TRUE(log.Contains("Warning:not find obj in the m_netIdMap,rpcID=35000"));
  EXPECT_TRUE(log.Contains("Warning:not find obj in the m_netIdMap,rpcID=39999"));
}

TEST_F(Dispatch, KeyPacketIsAppliedOnTheDecodeThreadAndNeverExecuted) {
  net::NetSignals::Instance().gPlayerConnected = false;
  std::vector<uint8_t> key = TestServer::KeyBytes(3);
  net::PacketPtr p = net::MiddleFilter::MakeKeyPacket(key);
  p->GetData()[2] = 0x55;  // the CRC field of a key packet is not checked
  p->SetCursor(2);
  dispatcher_.AddNetworkPacketBuff(std::move(p), link_);
  Drain();
  EXPECT_TRUE(link_->aesReady.load());
  EXPECT_TRUE(net::NetSignals::Instance().gPlayerConnected.load());
  EXPECT_EQ(link_->filter.cipher.RoundKey0(), net::AesTables::ExpandKey(key));
  EXPECT_TRUE(routed_.empty());
  // Packets scrambled with the new key now pass.
  server_.cipher.KeyExpansion(key);
  Deliver(2306);
  Drain();
  EXPECT_EQ(routed_, (std::vector<uint16_t>{2306}));
}

TEST_F(Dispatch, MoreThanAHundredWaitingHoldTheReaderBack) {
  dispatcher_.PauseDecodingForTest(true);
  for (int i = 0; i < 101; ++i) Deliver(2306);
  std::atomic<bool> added{false};
  std::thread reader([&] {
    Deliver(2307);
    added = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_FALSE(added.load());
  dispatcher_.PauseDecodingForTest(false);
  reader.join();
  EXPECT_TRUE(added.load());
  Drain();
  ASSERT_EQ(routed_.size(), 102u);  // nothing dropped, order kept
  EXPECT_EQ(routed_.back(), 2307);
}

TEST_F(Dispatch, ADecodedBatchReachesTheMainThreadWhole) {
  dispatcher_.PauseDecodingForTest(true);
  for (uint16_t rpc = 2100; rpc < 2150; ++rpc) Deliver(rpc);
  dispatcher_.PauseDecodingForTest(false);
  std::vector<size_t> seen;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (routed_.size() < 50 && std::chrono::steady_clock::now() < end) {
    dispatcher_.ProcessDecodedPackets();
    if (!routed_.empty()) seen.push_back(routed_.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 50u);  // the first frame that executes anything executes the whole batch
  for (size_t i = 0; i < routed_.size(); ++i) EXPECT_EQ(routed_[i], 2100 + i);
}

// Idle only once every delivered packet was executed: neither while it waits for the decode thread nor once it is
// decoded and waits for the main thread.
TEST_F(Dispatch, IdleOnceEveryDeliveredPacketWasExecuted) {
  EXPECT_TRUE(dispatcher_.Idle());
  dispatcher_.PauseDecodingForTest(true);
  Deliver(2306);
  EXPECT_FALSE(dispatcher_.Idle()) << "a received packet waits";
  dispatcher_.PauseDecodingForTest(false);
  for (int i = 0; i < 10000 && dispatcher_.IsDecodedPacketEmpty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(dispatcher_.IsDecodedPacketEmpty());
  EXPECT_FALSE(dispatcher_.Idle()) << "a decoded packet waits";
  EXPECT_TRUE(routed_.empty());
  Drain();
  EXPECT_EQ(routed_, (std::vector<uint16_t>{2306}));
}

TEST_F(Dispatch, PacketsOfAReplacedConnectionAreDropped) {
  auto old = link_;
  Deliver(2306, old);
  link_ = dispatcher_.NewLink(net::ProtocolConstants::Current());
  Drain();
  EXPECT_TRUE(routed_.empty());
}

TEST_F(Dispatch, UndecodableBodyEndsTheConnection) {
  net::PacketPtr p = net::PacketBuff::CreateInstance();
  p->WritePackHeader(2306);
  p->WritePackSize();
  ASSERT_TRUE(server_.FilterOutgoing(*p));
  p->GetData()[8] ^= 0xFF;  // the plain size no longer matches the body
  p->SetCursor(2);
  core::LogSink::Capture log;
  dispatcher_.AddNetworkPacketBuff(std::move(p), link_);
  Drain();
  EXPECT_TRUE(link_->closed.load());
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "Warning R0004:Decode failed,RPCID=2306"));
  EXPECT_TRUE(routed_.empty());
}

}  // namespace
