// Known answers worked out by hand, and round trips, for CRC-32, the adaptive Huffman coder and the scrambler.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/Log.h"
#include "net/AHuffman.h"
#include "net/Crc.h"
#include "net/PacketCipher.h"

struct net::AHuffman::TestAccess {
  static void SetCount(AHuffman& coder, uint16_t node, uint32_t count) { coder.m_count[node] = count; }
};

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

Bytes Encode(net::AHuffman& coder, const Bytes& in) {
  Bytes out(in.size() + 600);
  size_t size = out.size();
  EXPECT_TRUE(coder.Encode(in.data(), in.size(), out.data(), size));
  out.resize(size);
  return out;
}

Bytes Decode(net::AHuffman& coder, const Bytes& in, size_t expected) {
  Bytes out(expected);
  size_t size = out.size();
  EXPECT_TRUE(coder.Decode(in.data(), in.size(), out.data(), size));
  out.resize(size);
  return out;
}

TEST(Crc, KnownAnswers) {
  struct Case {
    std::string_view text;
    uint32_t crc;
  } cases[] = {{"abc", 0x352441C2u}, {"123456789", 0xCBF43926u}, {"", 0u}};
  for (const auto& c : cases) {
    Bytes data = Of(c.text);
    EXPECT_EQ(net::CRC::CRC32(data), c.crc) << c.text;
    EXPECT_EQ(net::CRC::TableCRC32(data), c.crc) << c.text;
  }
  Bytes data = Of("xx123456789yy");
  EXPECT_EQ(net::CRC::CRC32(data, 2, 11), 0xCBF43926u);
  EXPECT_EQ(net::CRC::CRC32(data, 5, 5), 0u);
  EXPECT_EQ(net::CRC::CRC32(data, 7, 3), 0u);
  uint32_t running = 0xFFFFFFFFu;
  for (char c : std::string("abc")) net::CRC::GetCRC32(static_cast<uint8_t>(c), running);
  EXPECT_EQ(running ^ 0xFFFFFFFFu, 0x352441C2u);
}

TEST(Crc, TableVersionMatchesZlibOnEveryLength) {
  std::mt19937 random(7);
  Bytes data(3000);
  for (auto& b : data) b = static_cast<uint8_t>(random());
  for (size_t n = 0; n <= data.size(); n += (n < 300 ? 1 : 97)) {
    std::span<const uint8_t> part(data.data(), n);
    ASSERT_EQ(net::CRC::TableCRC32(part), net::CRC::CRC32(part)) << n;
  }
}

TEST(AHuffman, KnownAnswersFromAFreshTree) {
  struct Case {
    std::string_view text;
    Bytes code;
  } cases[] = {
      {"aab", {0x61, 0x89, 0x01}},  // a raw; a = "1"; NYT "0" + 0x62; padding NYT "00"
      {"a", {0x61}},                // byte aligned: no padding
      {"aaaa", {0x61, 0x07}},       // three "1" codes, then the NYT code "0" as padding
      // a raw; NYT "0" + 0x62; b = "01", after which b (count 2) swaps with leaf a at node 1; pad "00".
      {"abb", {0x61, 0xC4, 0x04}},
      // then a, now at node 3, is "01" again; its parent is its leader, so no swap; pad "00".
      {"abba", {0x61, 0xC4, 0x14}},
      {"", {}},
  };
  for (const auto& c : cases) {
    net::AHuffman encoder;
    EXPECT_EQ(Encode(encoder, Of(c.text)), c.code) << c.text;
    net::AHuffman decoder;
    EXPECT_EQ(Decode(decoder, c.code, c.text.size() + 4), Of(c.text)) << c.text;
  }
}

TEST(AHuffman, TreeAfterAabMatchesTheNumberingRules) {
  net::AHuffman coder;
  Encode(coder, Of("aab"));
  EXPECT_EQ(coder.NYT(), 4);
  EXPECT_EQ(coder.GetNode(0).count, 3u);
  EXPECT_EQ(coder.GetNode(0).right, 1);
  EXPECT_EQ(coder.GetNode(0).left, 2);
  EXPECT_EQ(coder.GetNode(1).storeValue, 'a');
  EXPECT_EQ(coder.GetNode(1).count, 2u);
  EXPECT_EQ(coder.GetNode(2).count, 1u);
  EXPECT_EQ(coder.GetNode(2).right, 3);
  EXPECT_EQ(coder.GetNode(3).storeValue, 'b');
  EXPECT_EQ(coder.LeafOf('b'), 3);
  EXPECT_EQ(coder.GetNode(4).parent, 2);
}

TEST(AHuffman, SwapMovesLeavesAndTheirIndex) {
  net::AHuffman coder;
  Encode(coder, Of("abb"));
  EXPECT_EQ(coder.LeafOf('b'), 1);
  EXPECT_EQ(coder.LeafOf('a'), 3);
  EXPECT_EQ(coder.GetNode(1).count, 2u);
  EXPECT_EQ(coder.GetNode(3).parent, 2);
  EXPECT_EQ(coder.GetNode(0).count, 3u);
}

TEST(AHuffman, PersistentCodersStayInStepAcrossManyPackets) {
  std::mt19937 random(11);
  net::AHuffman encoder, decoder;
  std::vector<Bytes> packets;
  for (int p = 0; p < 400; ++p) {
    Bytes body(random() % 300);
    // JSON-like skewed text with occasional arbitrary bytes, so all 256 values appear over time.
    const std::string alphabet = "{\"func\":1,\"r\":12345,\"subFunc\":\"Account\"}";
    for (auto& b : body)
      b = (random() % 9 == 0) ? static_cast<uint8_t>(random()) : alphabet[random() % alphabet.size()];
    Bytes code = Encode(encoder, body);
    ASSERT_EQ(Decode(decoder, code, body.size()), body) << "packet " << p;
    packets.push_back(std::move(code));
  }
  EXPECT_EQ(encoder.NYT(), 512);  // every byte value has been seen
  Bytes more = Of("after all 256 values");
  ASSERT_EQ(Decode(decoder, Encode(encoder, more), more.size()), more);
}

TEST(AHuffman, ADecoderThatMissesAPacketFallsOutOfStep) {
  net::AHuffman encoder, decoder;
  Bytes first = Of("{\"func\":2,\"subFunc\":\"Item\"}"), second = Of("{\"func\":3,\"msg\":\"hello\"}");
  Bytes code1 = Encode(encoder, first);
  Bytes code2 = Encode(encoder, second);
  (void)code1;
  Bytes out(second.size());
  size_t size = out.size();
  bool ok = decoder.Decode(code2.data(), code2.size(), out.data(), size);
  out.resize(size);
  EXPECT_FALSE(ok && out == second);
}

TEST(AHuffman, CountRescaleKeepsBothSidesInStep) {
  net::AHuffman encoder, decoder;
  Bytes start = Of("aab");
  Decode(decoder, Encode(encoder, start), start.size());
  // One more symbol takes the root count to 0xFFFFFFFF on both sides.
  net::AHuffman::TestAccess::SetCount(encoder, 0, 0xFFFFFFFEu);
  net::AHuffman::TestAccess::SetCount(decoder, 0, 0xFFFFFFFEu);
  core::LogSink::Capture log;
  Bytes a = Of("a");
  Bytes code = Encode(encoder, a);
  EXPECT_TRUE(log.Contains("Tree Count Half!"));
  EXPECT_EQ(encoder.GetNode(0).count, 0xFFFFFFFFu >> 2);
  EXPECT_EQ(encoder.GetNode(1).count, 3u >> 2);  // 'a' had 3: quartered, not halved
  EXPECT_EQ(encoder.GetNode(4).count, 0u);       // the NYT node is not touched
  EXPECT_EQ(Decode(decoder, code, 1), a);
  std::mt19937 random(3);
  for (int p = 0; p < 50; ++p) {
    Bytes body(random() % 200 + 1);
    for (auto& b : body) b = static_cast<uint8_t>('a' + random() % 20);
    ASSERT_EQ(Decode(decoder, Encode(encoder, body), body.size()), body) << p;
  }
}

TEST(AHuffman, LimitsOfOutputSpace) {
  Bytes text = Of("hello world, hello world");
  net::AHuffman reference;
  Bytes code = Encode(reference, text);
  {
    net::AHuffman encoder;
    Bytes out(code.size() - 1);
    size_t size = out.size();
    EXPECT_FALSE(encoder.Encode(text.data(), text.size(), out.data(), size));
  }
  {
    net::AHuffman decoder;
    Bytes out(text.size() - 1);
    size_t size = out.size();
    EXPECT_FALSE(decoder.Decode(code.data(), code.size(), out.data(), size));
    EXPECT_EQ(size, text.size() - 1);
  }
}

net::AesTables::RoundKey Key(std::initializer_list<uint8_t> bytes) {
  net::AesTables::RoundKey key{};
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}

TEST(PacketCipher, KeyScheduleWorkedByHand) {
  // key[i] = 255 - i: every step reads b ^ key[b] = b ^ (255 - b) = 0xFF.
  Bytes descending(256);
  for (int i = 0; i < 256; ++i) descending[i] = static_cast<uint8_t>(255 - i);
  net::AesTables::RoundKey allFF;
  allFF.fill(0xFF);
  EXPECT_EQ(net::AesTables::ExpandKey(descending), allFF);
  // key[0] = 5, key[5] = 0x10, the rest 0: rk[0] = 5 ^ 0x10, then b walks 21, 22, 24, 27, 31, ...
  Bytes sparse(256, 0);
  sparse[0] = 5;
  sparse[5] = 0x10;
  EXPECT_EQ(net::AesTables::ExpandKey(sparse),
            Key({0x15, 0x15, 0x16, 0x18, 0x1B, 0x1F, 0x24, 0x2A, 0x31, 0x39, 0x42, 0x4C, 0x57, 0x63, 0x70, 0x7E}));
  net::PacketCipher cipher(net::AesTables::RoundKey{});
  EXPECT_EQ(cipher.KeyExpansion(sparse), 0);
  EXPECT_EQ(cipher.RoundKey0()[0], 0x15);
}

TEST(PacketCipher, BlocksWorkedByHand) {
  net::AesTables::RoundKey allFF;
  allFF.fill(0xFF);
  struct Case {
    const char* what;
    net::AesTables::RoundKey key;
    uint32_t step;
    Bytes in;
    Bytes out;
  } cases[] = {
      // Bit 0 only: S-box(b ^ 0xFF), read off the FIPS-197 S-box row F backwards.
      {"subbytes",
       allFF,
       0x1,
       {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F},
       {0x16, 0xbb, 0x54, 0xb0, 0x0f, 0x2d, 0x99, 0x41, 0x68, 0x42, 0xe6, 0xbf, 0x0d, 0x89, 0xa1, 0x8c}},
      // Bits 0 and 4: the S-box twice; S(0x00) = 0x63, S(0x63) = 0xfb, S(0x53) = 0xed, S(0xed) = 0x55.
      {"subbytes twice", {}, 0x11, {0x00, 0x53, 0x00, 0x53}, {0xfb, 0x55, 0xfb, 0x55}},
      // A 3-byte tail of a SubBytes step with key 0xFF: S(0xFF ^ 0xFF) = 0x63.
      {"tail", allFF, 0x1, {0xFF, 0xFF, 0xFF}, {0x63, 0x63, 0x63}},
      // Shift rows: row r rotated left by r.
      {"shiftrows",
       {},
       0x2,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
       {0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14}},
      // Mix columns, the FIPS-197 column vectors db 13 53 45 -> 8e 4d a1 bc and f2 0a 22 5c -> 9f dc 58 9d,
      // laid out as columns (bytes c, c+4, c+8, c+12).
      {"mixcolumns",
       {},
       0x4,
       {0xdb, 0xf2, 0, 0, 0x13, 0x0a, 0, 0, 0x53, 0x22, 0, 0, 0x45, 0x5c, 0, 0},
       {0x8e, 0x9f, 0, 0, 0x4d, 0xdc, 0, 0, 0xa1, 0x58, 0, 0, 0xbc, 0x9d, 0, 0}},
      // Shift rows and mix columns leave a tail as its input XOR round key 0.
      {"tail of 6",
       Key({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),
       0x6,
       {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0},
       {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
  };
  for (const auto& c : cases) {
    net::PacketCipher cipher(c.key);
    Bytes data = c.in;
    cipher.Encrypt(data.data(), data.size(), c.step);
    EXPECT_EQ(data, c.out) << c.what;
    cipher.Decrypt(data.data(), data.size(), c.step);
    EXPECT_EQ(data, c.in) << c.what;
  }
}

TEST(PacketCipher, RoundTripsEveryLengthAndStep) {
  std::mt19937 random(5);
  std::vector<uint32_t> steps = {0x0, 0x1, 0x6, 0x7, 0x8, 0x88888888u, 0xFFFFFFFFu, 0x11111111u, 0x77777777u};
  for (int i = 0; i < 20; ++i) steps.push_back(static_cast<uint32_t>(random()));
  Bytes keyBytes(256);
  for (auto& b : keyBytes) b = static_cast<uint8_t>(random());
  net::PacketCipher cipher(net::AesTables::RoundKey{});
  cipher.KeyExpansion(keyBytes);
  for (uint32_t step : steps) {
    for (size_t length = 1; length <= 40; ++length) {
      Bytes plain(length);
      for (auto& b : plain) b = static_cast<uint8_t>(random());
      Bytes data = plain;
      cipher.Encrypt(data.data(), length, step);
      cipher.Decrypt(data.data(), length, step);
      ASSERT_EQ(data, plain) << std::hex << step << " length " << std::dec << length;
    }
  }
  EXPECT_EQ(net::AesTables::AES_ROUND_NUM(0x88888888u), 8);
  EXPECT_EQ(net::AesTables::AES_ROUND_NUM(0x11111111u), 0);
  EXPECT_EQ(net::AesTables::AES_ROUND_NUM(0x80000008u), 2);
}

TEST(DataCipher, DecryptsACopyWithTheDefaultKey) {
  Bytes plain = Of("key-name map section, in UTF-8 text");
  Bytes scrambled = net::DataCipher::Encrypt(plain, static_cast<int64_t>(plain.size()), 0x1357);
  EXPECT_NE(scrambled, plain);
  Bytes copy = scrambled;
  EXPECT_EQ(net::DataCipher::Decrypt(scrambled, static_cast<int64_t>(scrambled.size()), 0x1357), plain);
  EXPECT_EQ(scrambled, copy);  // the input is left unchanged
  EXPECT_EQ(net::DataCipher::Decrypt(scrambled, 0, 0x1357), scrambled);
}

}  // namespace
