// Packet buffer encodings, the pool, remote objects and groups, and the packet filter's wire form.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/Log.h"
#include "net/Crc.h"
#include "net/FrameReader.h"
#include "net/MiddleFilter.h"
#include "net/NetObject.h"
#include "net/PacketBuff.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes out, so a test can keep the plain form of a packet before the filter rewrites
// that packet in place.
Bytes Contents(const net::PacketBuff& packet) {
  return Bytes(packet.Bytes().begin(), packet.Bytes().end());
}

// The cursor of the fresh packet stays at 0, so reads start at the first byte given here and no
// header is expected.
net::PacketBuff Incoming(const Bytes& bytes) {
  net::PacketBuff packet;
  packet.Assign(bytes);
  return packet;
}

TEST(PacketBuff, KnownEncodings) {
  net::PacketBuff request;
  // The header takes 22 bytes: size (2), CRC (4), RPC id (2) and 14 more that are zero here. The
  // size goes in last because it counts what has been written so far, and writing it leaves the
  // cursor at the end of the packet.
  request.WritePackHeader(35595);
  request.WritePackSize();
  // Integers are little-endian: the size 22 is 16 00, and the id is 0B 8B because 0x8B0B = 139 *
  // 256 + 11 = 35595. The four CRC bytes stay zero until the filter fills them.
  Bytes expected = {0x16, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x8B};
  expected.resize(22, 0);
  EXPECT_EQ(Contents(request), expected);
  EXPECT_EQ(request.GetCursor(), 22u);

  // A text starts with a u16 count of UTF-16 units, not of bytes or characters: "abc" gives 3 and
  // then six bytes, and one character beyond the basic plane gives 2 and then four bytes.
  struct Case {
    const char* what;
    std::function<void(net::PacketBuff&)> write;
    Bytes bytes;
  } cases[] = {
      {"abc", [](net::PacketBuff& p) { p.Write("abc"); }, {0x03, 0x00, 0x61, 0x00, 0x62, 0x00, 0x63, 0x00}},
      {"empty string", [](net::PacketBuff& p) { p.Write(""); }, {0x00, 0x00}},
      {"non-ASCII as UTF-16LE", [](net::PacketBuff& p) { p.Write("\xE4\xB8\xAD"); }, {0x01, 0x00, 0x2D, 0x4E}},
      {"astral as a surrogate pair",
       [](net::PacketBuff& p) { p.Write("\xF0\x9F\x98\x80"); },
       {0x02, 0x00, 0x3D, 0xD8, 0x00, 0xDE}},
      {"bool", [](net::PacketBuff& p) { p.Write(true), p.Write(false); }, {0x01, 0x00}},
      {"u16 i32 u64",
       [](net::PacketBuff& p) { p.Write(uint16_t{0x1234}), p.Write(int32_t{-2}), p.Write(uint64_t{1}); },
       {0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0}},
      {"float", [](net::PacketBuff& p) { p.Write(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
      {"double", [](net::PacketBuff& p) { p.Write(-2.0); }, {0, 0, 0, 0, 0, 0, 0x00, 0xC0}},
      {"bytes",
       [](net::PacketBuff& p) {
         // Raw bytes carry a four-byte count, unlike the two-byte count of a text.
         p.WriteBytes(Bytes{9, 8});
       },
       {0x02, 0, 0, 0, 9, 8}},
      {"list of u16",
       [](net::PacketBuff& p) {
         // The count is of elements, not bytes: 2 stands before four bytes of data.
         p.WriteList(std::vector<uint16_t>{1, 2});
       },
       {2, 0, 0, 0, 1, 0, 2, 0}},
      {"net id and mask",
       [](net::PacketBuff& p) { p.Write(net::RPCNetID(3, 0x01020304)), p.Write(net::RPCMask(4, 0)); },
       {3, 4, 3, 2, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"units without count", [](net::PacketBuff& p) { p.WriteLittleUniNull("ab"); }, {0x61, 0x00, 0x62, 0x00}},
  };
  for (const auto& c : cases) {
    // A fresh packet for each case puts the value at offset 0, with no header before it.
    net::PacketBuff packet;
    c.write(packet);
    EXPECT_EQ(Contents(packet), c.bytes) << c.what;
  }
}

TEST(PacketBuff, ReadsAreBoundedByThePacketSize) {
  // Read in turn: 02 as a bool, 07 as a byte, 05 00 as the count of a text, and 61 00 as the one
  // unit behind it.
  net::PacketBuff packet = Incoming({0x02, 0x07, 0x00, 0x05, 0x00, 0x61, 0x00});
  bool flag = true;
  EXPECT_TRUE(packet.Read(flag));
  EXPECT_FALSE(flag);  // only the byte 1 is true
  uint8_t byte = 0;
  packet.Read(byte);
  EXPECT_EQ(byte, 7);
  std::string text;
  EXPECT_FALSE(packet.Read(text));  // count 5 but one unit left: nothing past the size is read
  EXPECT_TRUE(packet.Failed());
  // Starts at 1 to show that a failed read overwrites its target with 0, so a caller that checks
  // for errors only at the end does not work with stale values.
  uint32_t after = 1;
  EXPECT_FALSE(packet.Read(after));  // the first error sticks
  EXPECT_EQ(after, 0u);

  // Counts that run past the packet fail before anything is allocated.
  net::PacketBuff list = Incoming({0xFF, 0xFF, 0xFF, 0x7F, 0x01});
  std::vector<uint32_t> items;
  // The count 0x7FFFFFFF claims 2147483647 elements of four bytes while one byte is left. If it
  // sized the vector before being checked, five bytes from the wire could ask for about 8 GB.
  EXPECT_FALSE(list.ReadList(items));
  EXPECT_TRUE(items.empty());
}

TEST(PacketBuff, RepeatedMapKeysKeepTheFirstValue) {
  // Count 2, then entries of a four-byte key and a one-byte value: 7 with 1, and 7 with 2. The
  // repeat is logged and skipped but is no read error.
  net::PacketBuff packet = Incoming({2, 0, 0, 0, 7, 0, 0, 0, 1, 7, 0, 0, 0, 2});
  std::vector<std::pair<uint32_t, uint8_t>> entries;
  // The capture has to exist before the read whose log line it checks.
  core::LogSink::Capture log;
  EXPECT_TRUE(packet.ReadMap(entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].second, 1);
  EXPECT_TRUE(log.Contains("Key Repeat.Key=7"));
}

TEST(PacketBuff, WritesStopAtTheCapacity) {
  net::PacketBuff packet;
  // Set directly because no header is written here; the error text quotes this id.
  packet.header.RPCID = 35595;
  // The default capacity is 61440, so this leaves room for exactly one byte.
  packet.ShiftCursor(61439);
  EXPECT_FALSE(packet.Write(uint16_t{1}));
  EXPECT_EQ(packet.Error(), "Warning W0004:Out Of Range.RPCID:35595");
  packet.ClearError();
  // The refused u16 did not move the cursor: the last byte still takes one u8, and the u8 after it
  // finds no room.
  EXPECT_TRUE(packet.Write(uint8_t{1}));
  EXPECT_FALSE(packet.Write(uint8_t{2}));
  net::PacketBuff text;
  EXPECT_FALSE(text.Write(std::string(70000, 'x')));  // more units than a u16 count can say
}

TEST(PacketBuff, PoolTakesBackWhileItHoldsTenOrFewer) {
  // The pool is shared by the whole process, so packets left by other tests would shift the counts
  // below.
  net::PacketBuff::ClearPool();
  std::vector<net::PacketPtr> packets;
  // All twelve are out before the first goes back, otherwise the pool could hand a returned packet
  // out again and the counts would differ.
  for (int i = 0; i < 12; ++i) packets.push_back(net::PacketBuff::CreateInstance());
  // The pool looks at its count before adding, so it peaks at 11: the eleventh packet finds 10
  // inside and is kept, the twelfth finds 11 and is dropped.
  for (int i = 0; i < 11; ++i) net::PacketBuff::ReleaseInstance(std::move(packets[static_cast<size_t>(i)]));
  EXPECT_EQ(net::PacketBuff::PoolCount(), 11u);
  net::PacketBuff::ReleaseInstance(std::move(packets[11]));
  EXPECT_EQ(net::PacketBuff::PoolCount(), 11u);
  net::PacketPtr reused = net::PacketBuff::CreateInstance();
  // Puts a size of 22 and a cleared flag on the packet, traces that its next user must not see.
  reused->WritePackHeader(5);
  reused->bNeedCompressAndEncrypt = false;
  net::PacketBuff::ReleaseInstance(std::move(reused));
  reused = net::PacketBuff::CreateInstance();
  EXPECT_EQ(reused->GetSize(), 0u);
  EXPECT_TRUE(reused->bNeedCompressAndEncrypt);
  // The last CreateInstance left 10 in the pool, so there is room for one more; the capacity alone
  // keeps this packet out.
  net::PacketBuff::ReleaseInstance(std::make_unique<net::PacketBuff>(100));  // odd capacity: dropped
  EXPECT_EQ(net::PacketBuff::PoolCount(), 10u);
  net::PacketBuff::ClearPool();
}

// A mask is two 64-bit words, the first for indexes 0 to 63 and the second for 64 to 127. So (0,
// 1) sets index 64, and 4 in the first word sets index 2. Index 128 lies beyond both and is false
// even with all bits set, while an empty mask answers true for 256. A net id is valid only if both
// of its parts are non-zero.
TEST(RpcTypes, MaskAndNetId) {
  EXPECT_TRUE(net::RPCMask().IsUpdated(256));
  EXPECT_FALSE(net::RPCMask(~0ull, ~0ull).IsUpdated(128));
  EXPECT_TRUE(net::RPCMask(0, 1).IsUpdated(64));
  EXPECT_FALSE(net::RPCMask(1, 0).IsUpdated(64));
  EXPECT_TRUE(net::RPCMask(4, 0).IsUpdated(2));
  EXPECT_EQ(net::RPCNetID(2, 9), net::RPCNetID(2, 9));
  EXPECT_EQ(std::hash<net::RPCNetID>()(net::RPCNetID(2, 9)), 9u ^ 2u);
  EXPECT_FALSE(net::RPCNetID(0, 5).IsValid());
  EXPECT_FALSE(net::RPCNetID(3, 0).IsValid());
}

// Test classes under the two class ids the services use.
class TestChat : public net::NetObject {
 public:
  TestChat() : NetObject(net::kClassIdKTChat) {}
  std::string json;
  // Runs once the id and the mask have been read. It must consume exactly the fields the mask
  // announces: reading a text that is not there, or leaving one unread, would make the next child
  // of a group start at the wrong offset.
  void UpdateAttribute(net::PacketBuff& packet) override {
    if (m_updateMask.IsUpdated(2)) packet.Read(json);
  }
};
class TestPlayer : public net::NetObject {
 public:
  TestPlayer() : NetObject(net::kClassIdPlayer) {}
};

class RemoteObjects : public ::testing::Test {
 protected:
  // The registry is static state. Clearing it before and after each test keeps RegistryCount
  // exact, and the factories have to be registered after the clearing.
  void SetUp() override {
    net::NetObject::ClearRegistry();
    net::NetObject::RegisterClass(net::kClassIdKTChat, [] { return core::MakeRef<TestChat>(); });
    net::NetObject::RegisterClass(net::kClassIdPlayer, [] { return core::MakeRef<TestPlayer>(); });
  }
  void TearDown() override { net::NetObject::ClearRegistry(); }

  // The head of an object inside a group: class id (2 bytes), net id (5) and mask (16), 23 bytes
  // in all. Fields announced by the mask follow it and are written by the caller.
  static void WriteChild(net::PacketBuff& p, uint16_t classId, net::RPCNetID id, uint64_t mask) {
    p.Write(classId);
    p.Write(id);
    p.Write(net::RPCMask(mask, 0));
  }
  // The group starts with an object head of its own, then a u16 child count. The count is a
  // separate argument because the children are written by a callback that reports no number.
  // Copying the bytes into a second packet puts the cursor back at 0 for reading.
  static net::PacketBuff GroupPacket(const std::function<void(net::PacketBuff&)>& children, uint16_t count) {
    net::PacketBuff p;
    WriteChild(p, 1, net::RPCNetID(), 0);
    p.Write(count);
    children(p);
    net::PacketBuff in;
    in.Assign(p.Bytes());
    return in;
  }
};

TEST_F(RemoteObjects, GroupReadsChildrenAndRegistersValidIds) {
  net::PacketBuff packet = GroupPacket(
      [](net::PacketBuff& p) {
        // Mask 0x4 is bit 2, so a text has to follow this head; the two players below have mask 0
        // and end with their heads.
        WriteChild(p, net::kClassIdKTChat, net::RPCNetID(1, 7), 0x4);
        p.Write("{\"msg\":\"hi\"}");
        WriteChild(p, net::kClassIdPlayer, net::RPCNetID(1, 8), 0);
        // The first part of this id is 0, which makes it invalid: the object still takes its place
        // in the group but is not entered in the registry.
        WriteChild(p, net::kClassIdPlayer, net::RPCNetID(0, 9), 0);
      },
      3);
  net::NetGroup group;
  group.Read(packet);
  ASSERT_FALSE(packet.Failed()) << packet.Error();
  ASSERT_EQ(group.GetCount(), 3);
  ASSERT_TRUE(group.GetChild<TestChat>(0));
  EXPECT_EQ(group.GetChild<TestChat>(0)->json, "{\"msg\":\"hi\"}");
  EXPECT_TRUE(group.GetChild<TestPlayer>(1));
  // A child of another class, like an index outside the group, gives an empty reference, so
  // callers can ask for a type without checking first.
  EXPECT_FALSE(group.GetChild<TestChat>(1));
  EXPECT_FALSE(group.GetChild(3));
  EXPECT_FALSE(group.GetChild<TestChat>(-1));
  // The registry and the group refer to the same object, not to two copies.
  EXPECT_EQ(net::NetObject::FindNetObject(net::RPCNetID(1, 7)).get(), group.GetChild(0).get());
  EXPECT_FALSE(net::NetObject::FindNetObject(net::RPCNetID(0, 9)));
  EXPECT_EQ(net::NetObject::RegistryCount(), 2u);

  net::PacketBuff empty = GroupPacket([](net::PacketBuff&) {}, 0);
  net::NetGroup none;
  none.Read(empty);
  EXPECT_EQ(none.GetCount(), 0);
  // 23 bytes of object head and 2 of count: an empty group is read to its end and no further.
  EXPECT_EQ(empty.GetCursor(), 25u);
}

TEST_F(RemoteObjects, ANewObjectTakesOverItsId) {
  // No class id here: that is read by whoever creates the object, while Read starts at the net id.
  auto write = [](net::PacketBuff& p) {
    p.Write(net::RPCNetID(2, 5));
    p.Write(net::RPCMask());
  };
  net::PacketBuff bytes;
  write(bytes);
  auto first = core::MakeRef<TestPlayer>();
  // Reading the same id into the same object twice must update its one entry, not add a second.
  for (int i = 0; i < 2; ++i) {
    net::PacketBuff in = Incoming(Contents(bytes));
    first->Read(in);
  }
  EXPECT_EQ(net::NetObject::RegistryCount(), 1u);
  auto second = core::MakeRef<TestPlayer>();
  net::PacketBuff in = Incoming(Contents(bytes));
  second->Read(in);
  // The newer object replaces the older under the shared id, so lookups follow the latest one and
  // the count stays at 1.
  EXPECT_EQ(net::NetObject::FindNetObject(net::RPCNetID(2, 5)).get(), second.get());
  EXPECT_EQ(net::NetObject::RegistryCount(), 1u);
}

// The length of a child is known only to its class, so after an unknown class id there is no
// telling where the next child starts. The group therefore fails the packet and stops, keeping an
// empty place for the unknown child: the count is 1 although the wire says 2.
TEST_F(RemoteObjects, AnUnknownClassEndsThePacket) {
  net::PacketBuff packet = GroupPacket(
      [](net::PacketBuff& p) {
        WriteChild(p, 1, net::RPCNetID(1, 3), 0);
        WriteChild(p, net::kClassIdPlayer, net::RPCNetID(1, 4), 0);
      },
      2);
  core::LogSink::Capture log;
  net::NetGroup group;
  group.Read(packet);
  EXPECT_TRUE(log.Contains("ClassID:1is not define"));
  EXPECT_TRUE(packet.Failed());
  EXPECT_EQ(group.GetCount(), 1);
  EXPECT_FALSE(group.GetChild(0));
  EXPECT_FALSE(net::NetObject::FindNetObject(net::RPCNetID(1, 4)));  // nothing after it was misread
  // A plain NetObject has class id 0 and no fields to read into. Its Read logs a warning and
  // leaves the cursor alone.
  auto nullClass = core::MakeRef<net::NetObject>();
  net::PacketBuff in = Incoming({1, 2, 3, 4, 5});
  nullClass->Read(in);
  EXPECT_TRUE(log.Contains("RPC Warning:NetObject Read:null object,classId=0"));
  EXPECT_EQ(in.GetCursor(), 0u);
}

class Filter : public ::testing::Test {
 protected:
  static net::PacketPtr Request(uint16_t id, const std::string& text) {
    net::PacketPtr p = net::PacketBuff::CreateInstance();
    p->WritePackHeader(id);
    // An empty text is left out altogether instead of being written as a zero count, so such a
    // request is exactly the 22 header bytes.
    if (!text.empty()) p->Write(text);
    p->WritePackSize();
    return p;
  }
  // The wire bytes as the framing hands them on: size taken, cursor 2.
  static net::PacketBuff Received(const net::PacketBuff& wire) {
    net::PacketBuff in;
    in.Assign(wire.Bytes());
    in.SetCursor(2);
    return in;
  }
};

TEST_F(Filter, EmptyRequestCompressesAsWorkedByHand) {
  auto constants = std::make_shared<net::ProtocolConstants>();  // no steps: the body stays readable
  net::MiddleFilter filter(constants);
  net::PacketPtr p = Request(2802, "");
  // Taken before filtering, which replaces the contents; the CRC below is computed over these
  // plain bytes.
  Bytes plain = Contents(*p);
  ASSERT_TRUE(filter.FilterOutgoing(*p));
  // 14 zero bytes from a fresh tree: 0x00 raw, then thirteen "1" codes, padded with the NYT code "0".
  Bytes expected = {0x0D, 0x00};
  // The CRC runs from the id at offset 6 to the end, leaving out the size and the CRC field
  // itself.
  uint32_t crc = net::CRC::CRC32(plain, 6, 22);
  for (int i = 0; i < 4; ++i) expected.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  // F2 0A is the id 2802 and 16 00 the plain size 22. The code fills its bytes from the low bit:
  // eight raw zeros give 00, thirteen ones give FF and the low five bits of 1F. With size and CRC
  // that makes 13 bytes, the 0x0D at the front.
  Bytes tail = {0xF2, 0x0A, 0x16, 0x00, 0x00, 0xFF, 0x1F};
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(Contents(*p), expected);
}

TEST_F(Filter, RoundTripsBothDirectionsWithPersistentCoders) {
  auto constants = net::ProtocolConstants::Current();
  // Makes sure the id has a step number, so the round trip really goes through the scrambling.
  ASSERT_NE(constants->GetRpcSecret(35595), 0u);
  net::MiddleFilter client(constants), server(constants);
  std::vector<uint8_t> key(256);
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 7 + 3);
  // Both ends need the same key before the first packet, since each has to undo what the other
  // did.
  client.cipher.KeyExpansion(key);
  server.cipher.KeyExpansion(key);
  std::mt19937 random(9);
  for (int i = 0; i < 300; ++i) {
    std::string text = "{\"func\":" + std::to_string(random() % 6000) + ",\"r\":" + std::to_string(random()) + "}";
    // Each round sends one packet each way, so the coders of both directions advance side by side
    // over 300 rounds.
    for (auto [from, to, id] :
         {std::tuple{&client, &server, uint16_t{35595}}, std::tuple{&server, &client, uint16_t{39461}}}) {
      net::PacketPtr p = Request(id, text);
      Bytes plain = Contents(*p);
      // The coders carry their state from packet to packet, so one failure would spoil all later
      // rounds; the assertions stop the test at the first.
      ASSERT_TRUE(from->FilterOutgoing(*p));
      net::PacketBuff in = Received(*p);
      ASSERT_EQ(to->FilterIncoming(in), net::MiddleFilter::Incoming::Ok) << i;
      EXPECT_EQ(in.GetCursor(), 22u);
      std::string back;
      in.Read(back);
      ASSERT_EQ(back, text);
      Bytes rebuilt = Contents(in);
      // Offsets 0 to 5 are left out because the plain copy was taken before the filter filled in
      // the CRC.
      EXPECT_TRUE(std::equal(plain.begin() + 6, plain.end(), rebuilt.begin() + 6));
      net::PacketBuff::ReleaseInstance(std::move(p));
    }
  }
}

TEST_F(Filter, PacketsGrowWhenTheirFormDoesNotFitTheirStorage) {
  auto constants = net::ProtocolConstants::Current();
  net::MiddleFilter client(constants), server(constants);
  std::mt19937 random(13);
  Bytes noise(600);
  for (auto& b : noise) b = static_cast<uint8_t>(random());
  // 22 header bytes, a four-byte count and 600 bytes of noise fill the 626 bytes exactly. A value
  // new to the coder costs more than its eight bits, so the filtered form needs more room.
  net::PacketBuff exact(22 + 4 + 600);  // fits the plain packet only: the code of fresh bytes is longer
  exact.WritePackHeader(35595);
  exact.WriteBytes(noise);
  exact.WritePackSize();
  const size_t plainSize = exact.GetSize();
  Bytes plain = Contents(exact);
  ASSERT_TRUE(client.FilterOutgoing(exact));
  EXPECT_GT(exact.GetSize(), plainSize);
  // Received into storage as small as the wire form: decompressing grows it to the plain size.
  net::PacketBuff small(exact.GetSize());
  small.Assign(exact.Bytes());
  small.SetCursor(2);
  ASSERT_EQ(server.FilterIncoming(small), net::MiddleFilter::Incoming::Ok);
  Bytes back = Contents(small);
  ASSERT_EQ(back.size(), plain.size());
  EXPECT_TRUE(std::equal(plain.begin() + 6, plain.end(), back.begin() + 6));
}

TEST_F(Filter, ScramblingChangesOnlyTheBody) {
  auto constants = net::ProtocolConstants::Current();
  // Both filters start with fresh coders, so equal requests compress to equal bytes and any
  // difference comes from the scrambling.
  net::MiddleFilter scrambled(constants), plainFilter(std::make_shared<net::ProtocolConstants>());
  net::PacketPtr a = Request(35595, "{\"func\":1}");
  net::PacketPtr b = Request(35595, "{\"func\":1}");
  ASSERT_TRUE(scrambled.FilterOutgoing(*a));
  ASSERT_TRUE(plainFilter.FilterOutgoing(*b));
  Bytes x = Contents(*a), y = Contents(*b);
  ASSERT_EQ(x.size(), y.size());
  // Size, CRC and id fill the first eight bytes. They match because scrambling keeps the length
  // and the CRC is taken over the plain bytes.
  EXPECT_TRUE(std::equal(x.begin(), x.begin() + 8, y.begin()));
  EXPECT_FALSE(std::equal(x.begin() + 8, x.end(), y.begin() + 8));
}

TEST_F(Filter, DamagedPacketsAreCaught) {
  auto constants = std::make_shared<net::ProtocolConstants>();
  // Offsets in the wire form: size at 0, CRC at 2, id at 6, plain size at 8, compressed body from
  // 10. A frame of 9 bytes thus ends inside the plain size. Without scrambling steps these fields
  // can be edited directly.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    net::MiddleFilter::Incoming expected;
  } cases[] = {
      {"CRC field", [](Bytes& w) { w[3] ^= 0x01; }, net::MiddleFilter::Incoming::CrcFailed},
      {"plain size one too many", [](Bytes& w) { w[8] += 1; }, net::MiddleFilter::Incoming::Broken},
      {"plain size below the header", [](Bytes& w) { w[8] = 21, w[9] = 0; }, net::MiddleFilter::Incoming::Broken},
      {"plain size above a frame", [](Bytes& w) { w[8] = 0x01, w[9] = 0xF1; }, net::MiddleFilter::Incoming::Broken},
      {"frame of 9 bytes", [](Bytes& w) { w.resize(9), w[0] = 9; }, net::MiddleFilter::Incoming::Dropped},
      {"frame of 2 bytes", [](Bytes& w) { w.resize(2), w[0] = 2; }, net::MiddleFilter::Incoming::Dropped},
  };
  for (const auto& c : cases) {
    // New filters for each case, as a damaged packet may leave the coder of the receiver out of
    // step with the sender.
    net::MiddleFilter sender(constants), receiver(constants);
    net::PacketPtr p = Request(39461, "{\"ret\":0}");
    ASSERT_TRUE(sender.FilterOutgoing(*p));
    Bytes wire = Contents(*p);
    c.damage(wire);
    net::PacketBuff in;
    in.Assign(wire);
    in.SetSize(wire.size());
    in.SetCursor(2);
    EXPECT_EQ(receiver.FilterIncoming(in), c.expected) << c.what;
  }
  // A flipped argument bit after a correct decode fails the CRC; a flipped size bit does not change it.
  net::PacketPtr p = Request(39461, "{\"ret\":0}");
  net::MiddleFilter::UpdateCRC(*p);
  // Offset 25 is the high byte of the first character: 22 header bytes, two of count, then the
  // text.
  p->GetData()[25] ^= 0x10;
  EXPECT_FALSE(net::MiddleFilter::IsValidCRC(*p));
  // Restores the argument, so that the size bit is the only change left when the CRC is checked
  // again.
  p->GetData()[25] ^= 0x10;
  p->GetData()[0] ^= 0x01;
  EXPECT_TRUE(net::MiddleFilter::IsValidCRC(*p));
}

}  // namespace

namespace {

// Three frames of sizes 10, 8 and 300 as one stream.
std::vector<uint8_t> Stream() {
  std::vector<uint8_t> stream;
  for (size_t size : {10u, 8u, 300u}) {
    size_t start = stream.size();
    // Fills the frame with the low byte of its size, for example 300 - 256 = 44, so the last byte
    // shows whether a frame was cut at the right place.
    stream.resize(start + size, static_cast<uint8_t>(size));
    stream[start] = static_cast<uint8_t>(size & 0xFF);
    stream[start + 1] = static_cast<uint8_t>(size >> 8);
  }
  return stream;
}

TEST(FrameReader, CutsTheStreamHoweverItArrives) {
  const std::vector<uint8_t> stream = Stream();
  // The chunk sizes hit different cuts: 1 splits the size field, 11 ends one byte into the second
  // frame, and 4096 brings all 318 bytes in one call, which must yield three frames.
  for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{11}, size_t{4096}}) {
    net::FrameReader reader;
    std::vector<size_t> sizes;
    for (size_t at = 0; at < stream.size(); at += chunk) {
      size_t n = std::min(chunk, stream.size() - at);
      ASSERT_TRUE(reader.Feed({stream.data() + at, n}, [&](net::PacketPtr frame) {
        EXPECT_EQ(frame->GetCursor(), 2u);
        EXPECT_EQ(frame->GetData()[frame->GetSize() - 1], static_cast<uint8_t>(frame->GetSize()));
        sizes.push_back(frame->GetSize());
      }));
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{10, 8, 300})) << "chunk " << chunk;
    // Nothing may stay buffered once the last frame is complete.
    EXPECT_EQ(reader.Held(), 0u);
  }
}

TEST(FrameReader, SizesThatCannotBeFramesEndTheStream) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool ok;
  } cases[] = {
      {{0x00, 0x00}, false},       // zero
      {{0x07, 0x00}, false},       // shorter than size, CRC and id
      {{0x01, 0xF0}, false},       // 61441
      {{0x00, 0xF0}, true},        // 61440: held, waiting for the rest
      {{0x08, 0x00, 1, 2}, true},  // waiting for the rest
  };
  for (const auto& c : cases) {
    // A new reader for each case, so bytes held from one cannot join the next.
    net::FrameReader reader;
    EXPECT_EQ(static_cast<bool>(reader.Feed(c.bytes, [](net::PacketPtr) {})), c.ok) << int(c.bytes[0]);
  }
  // 0xF000 is 61440, the largest size a frame may have; it must come out whole, not just be
  // accepted.
  std::vector<uint8_t> largest(61440, 0xAB);
  largest[0] = 0x00;
  largest[1] = 0xF0;
  net::FrameReader reader;
  size_t got = 0;
  ASSERT_TRUE(reader.Feed(largest, [&](net::PacketPtr frame) { got = frame->GetSize(); }));
  EXPECT_EQ(got, 61440u);
}

}  // namespace
