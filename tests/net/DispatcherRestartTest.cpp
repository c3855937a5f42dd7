// The dispatcher's decode thread stops and starts again: what was queued at the stop, or arrives while stopped,
// is dropped; a connection made after the start decodes and executes as before.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "net/NetObject.h"
#include "net/NetPacketDispatcher.h"

namespace {

// One connection's two ends: the dispatcher's link and the server's encoder, in step from their first packet.
struct Session {
  std::shared_ptr<net::NetLink> link;
  net::MiddleFilter server;
};

class DispatcherRestart : public ::testing::Test {
 protected:
  void SetUp() override {
    net::NetObject::ClearRegistry();
    dispatcher_.SetMessageService([this](uint16_t rpc, net::PacketBuff&) { routed_.push_back(rpc); });
  }
  std::unique_ptr<Session> Connect() {
    auto session = std::make_unique<Session>();
    session->link = dispatcher_.NewLink(net::ProtocolConstants::Current());
    return session;
  }
  void Deliver(Session& session, uint16_t rpc) {
    net::PacketPtr p = net::PacketBuff::CreateInstance();
    p->WritePackHeader(rpc);
    p->Write(net::RPCNetID(9, 9));
    p->WritePackSize();
    ASSERT_TRUE(session.server.FilterOutgoing(*p));
    p->SetCursor(2);
    dispatcher_.AddNetworkPacketBuff(std::move(p), session.link);
  }
  // Pumps the main thread's side until every packet delivered so far was executed or dropped.
  void Drain() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!dispatcher_.Idle() && std::chrono::steady_clock::now() < end) {
      dispatcher_.ProcessDecodedPackets();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(dispatcher_.Idle()) << "the dispatcher still holds packets";
  }

  net::NetPacketDispatcher dispatcher_;
  std::vector<uint16_t> routed_;
};

TEST_F(DispatcherRestart, ASecondSessionAfterAStopDecodes) {
  auto first = Connect();
  Deliver(*first, 2301);
  Drain();
  ASSERT_EQ(routed_, (std::vector<uint16_t>{2301}));

  dispatcher_.Stop();
  EXPECT_FALSE(dispatcher_.Running());
  dispatcher_.Stop();  // a second stop changes nothing
  dispatcher_.Start();
  EXPECT_TRUE(dispatcher_.Running());
  dispatcher_.Start();  // nor does a start while running

  auto second = Connect();
  for (uint16_t rpc : {2302, 2303, 2304}) Deliver(*second, rpc);
  Drain();
  EXPECT_EQ(routed_, (std::vector<uint16_t>{2301, 2302, 2303, 2304}));
}

TEST_F(DispatcherRestart, WhatIsQueuedAtTheStopOrArrivesWhileStoppedIsDropped) {
  auto first = Connect();
  // Received but not decoded, and decoded but not executed, when the stop comes.
  Deliver(*first, 2401);
  for (int i = 0; i < 10000 && dispatcher_.IsDecodedPacketEmpty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(dispatcher_.IsDecodedPacketEmpty()) << "2401 was not decoded";
  dispatcher_.PauseDecodingForTest(true);
  Deliver(*first, 2402);
  dispatcher_.Stop();
  dispatcher_.PauseDecodingForTest(false);
  EXPECT_TRUE(dispatcher_.IsNetWorkPacketEmpty());
  EXPECT_TRUE(dispatcher_.IsDecodedPacketEmpty());
  Deliver(*first, 2403);  // the old connection's reader still delivering
  EXPECT_TRUE(dispatcher_.IsNetWorkPacketEmpty());
  dispatcher_.ProcessDecodedPackets();
  EXPECT_TRUE(routed_.empty());

  dispatcher_.Start();
  auto second = Connect();
  Deliver(*second, 2404);
  Drain();
  EXPECT_EQ(routed_, (std::vector<uint16_t>{2404}));
}

TEST_F(DispatcherRestart, AStopReleasesAReaderHeldBackByAFullQueue) {
  auto first = Connect();
  dispatcher_.PauseDecodingForTest(true);
  for (int i = 0; i < 101; ++i) Deliver(*first, 2306);
  std::atomic<bool> added{false};
  std::thread reader([&] {
    Deliver(*first, 2307);
    added = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_FALSE(added.load());
  dispatcher_.Stop();
  reader.join();
  EXPECT_TRUE(added.load());
  EXPECT_TRUE(dispatcher_.IsNetWorkPacketEmpty());
  dispatcher_.PauseDecodingForTest(false);
}

}  // namespace
