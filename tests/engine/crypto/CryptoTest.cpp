// Known-answer tests of the digests, Base64 and Ed25519 from their published vectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Ed25519.h"

namespace engine::crypto {
namespace {

// Test vectors are written in hex; decoded independently of the code under test.
std::vector<std::uint8_t> Hex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  // The condition i + 1 < size takes whole pairs only and also holds up for empty text, where size
  // - 1 would wrap around.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    // std::stoi takes a std::string, hence the copy of the two digits. Base 16 accepts both letter
    // cases.
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// Pointers to char do not convert to bytes, so the braces select the iterator-range constructor
// and not a list of two elements.
std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Pairs an input with its expected text. The digest tests put hex there, while the Base64 test
// uses the same type for encoded text.
struct DigestCase {
  std::string input;
  const char* expected;
};

// MD5 works on 64-byte blocks and appends at least 9 bytes of padding and length. The 62-byte
// input therefore spills into a second block (62 + 9 = 71), and the 80-byte one fills more than
// one block by itself.
TEST(Md5, Rfc1321Suite) {
  const DigestCase cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Md5Hex(c.input), c.expected) << '"' << c.input << '"';
    // Runs the byte overload on the same input, so the two overloads can't drift apart. The
    // temporary vector lives until the end of the statement, which is long enough for the span.
    EXPECT_EQ(Md5Hex(std::span<const std::uint8_t>(Bytes(c.input))), c.expected) << '"' << c.input << '"';
  }
}

TEST(Md5, TextIsHashedAsItsUtf8Bytes) {
  const std::string text = "\xe4\xb8\x89\xe5\x9b\xbd";  // two Chinese characters
  // Each character takes three bytes in UTF-8, so both sides must hash the same six bytes.
  EXPECT_EQ(Md5Hex(text), ToHex(Md5(std::span<const std::uint8_t>(Bytes(text)))));
  EXPECT_EQ(Md5Hex(text).size(), 32u);
}

TEST(Sha, Fips180Vectors) {
  // 1'000'000 is 15'625 * 64, so the data ends exactly on a block boundary and the padding needs a
  // block of its own.
  const std::string million(1000000, 'a');
  // 56 bytes fit into one block, but with the 9 bytes of padding and length they make 65, which
  // forces a second.
  const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  const DigestCase sha1[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {twoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& c : sha1) {
    // Prints the size and not the input, which can be a million characters long.
    EXPECT_EQ(Sha1Hex(c.input), c.expected) << c.input.size() << " bytes";
  }
  const DigestCase sha256[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {twoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : sha256) {
    EXPECT_EQ(ToHex(Sha256(c.input)), c.expected) << c.input.size() << " bytes";
  }
}

TEST(Base64, Rfc4648Vectors) {
  // Three bytes become four characters. One byte left over gives two characters and "==", two give
  // three and "=", so the prefixes of "foobar" go through each kind of ending twice.
  const DigestCase cases[] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.input), c.expected);
    auto decoded = Base64Decode(c.expected);
    ASSERT_TRUE(decoded.ok()) << c.expected << ": " << decoded.error();
    EXPECT_EQ(decoded.value(), Bytes(c.input));
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<std::uint8_t> all;
  for (int i = 0; i < 256; ++i) {
    all.push_back(static_cast<std::uint8_t>(255 - i));
  }
  // 37 leaves a remainder of 1 when divided by 3, so the lengths 0, 37, 74, 111 and so on cycle
  // through all three padding cases, starting with empty input.
  for (std::size_t length = 0; length <= all.size(); length += 37) {
    std::span<const std::uint8_t> part(all.data(), length);
    auto decoded = Base64Decode(Base64Encode(part));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value(), std::vector<std::uint8_t>(part.begin(), part.end()));
  }
}

TEST(Base64, RejectsMalformedText) {
  const char* bad[] = {
      "Zg=",        // length not a multiple of 4
      "Zg",         // missing padding
      "Z===",       // too much padding
      "Zm9v!A==",   // character outside the alphabet
      "Zm9v Zg==",  // whitespace
      "=Zg=",       // padding at the front
      "Zg==Zg==",   // padding in the middle
      "Zh==",       // non-zero bits under the padding: would alias "Zg=="
      "Zm9=",       // same with one "="
      "Zm9v\n",     // trailing newline
      "Zm-_",       // URL-safe alphabet is a different codec
  };
  for (const char* text : bad) {
    auto decoded = Base64Decode(text);
    EXPECT_FALSE(decoded.ok()) << '"' << text << '"';
    // EXPECT lets the loop go on after a failure, so the error may only be read once the result is
    // known to hold one.
    if (!decoded.ok()) {
      EXPECT_NE(decoded.error().find("Base64"), std::string::npos);
    }
  }
}

TEST(Base64, DigestInBase64HasTheExpectedShape) {
  // SHA-1 in Base64 is 28 characters ending in one "=", MD5 24 ending in "==".
  const auto sha = Base64Encode(Sha1("abc"));
  // The input is the 20 raw digest bytes and not their 40 hex digits, which would encode to 56
  // characters.
  EXPECT_EQ(sha, "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  const auto md5 = Base64Encode(Md5("abc"));
  EXPECT_EQ(md5, "kAFQmDzST7DWlj99KOF/cg==");
}

// All four fields are hex text, including the message: "72" stands for a single byte, and "" for
// an empty message.
struct Ed25519Vector {
  const char* seed;
  const char* publicKey;
  const char* message;
  const char* signature;
};

// RFC 8032 section 7.1, tests 1 and 2.
const Ed25519Vector kVectors[] = {
    {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
     "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe2"
     "4655141438e7a100b"},
    {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
     "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302ae"
     "eb00d291612bb0c00"},
};

TEST(Ed25519, Rfc8032Vectors) {
  for (const auto& v : kVectors) {
    Ed25519Seed seed{};
    const auto seedBytes = Hex(v.seed);
    // The seed has a fixed size and std::copy does not check it, so a vector's seed must not
    // decode to more bytes than the array holds.
    std::copy(seedBytes.begin(), seedBytes.end(), seed.begin());
    const auto publicKey = Hex(v.publicKey);
    const auto message = Hex(v.message);
    const auto signature = Hex(v.signature);

    const auto derived = Ed25519PublicKeyFromSeed(seed);
    EXPECT_EQ(std::vector<std::uint8_t>(derived.begin(), derived.end()), publicKey);
    const auto signed_ = Ed25519Sign(seed, message);
    // Ed25519 signatures are deterministic, with no random input, so the bytes can be compared
    // with the published ones directly.
    EXPECT_EQ(std::vector<std::uint8_t>(signed_.begin(), signed_.end()), signature);
    EXPECT_TRUE(Ed25519Verify(publicKey, message, signature));
  }
}

TEST(Ed25519, RejectsAnyChange) {
  // The second vector is used because its message has a byte to change; the first one's message is
  // empty.
  const auto& v = kVectors[1];
  const auto publicKey = Hex(v.publicKey);
  const auto message = Hex(v.message);
  const auto signature = Hex(v.signature);

  auto otherMessage = message;
  otherMessage[0] ^= 1;
  EXPECT_FALSE(Ed25519Verify(publicKey, otherMessage, signature));
  auto longerMessage = message;
  longerMessage.push_back(0);
  EXPECT_FALSE(Ed25519Verify(publicKey, longerMessage, signature));
  // A signature is two halves of 32 bytes, and these are the first and last byte of each. Flipping
  // a bit in either half must make it fail.
  for (std::size_t byte : {0u, 31u, 32u, 63u}) {
    auto tampered = signature;
    tampered[byte] ^= 0x80;
    EXPECT_FALSE(Ed25519Verify(publicKey, message, tampered)) << "signature byte " << byte;
  }
  // This is a well-formed key that belongs to another seed, so the refusal comes from the mismatch
  // and not from the key's format.
  auto otherKey = Hex(kVectors[0].publicKey);
  EXPECT_FALSE(Ed25519Verify(otherKey, message, signature));
  // Wrong sizes and an all-zero key are refused, not crashed on.
  EXPECT_FALSE(Ed25519Verify(std::span(publicKey).first(31), message, signature));
  EXPECT_FALSE(Ed25519Verify(publicKey, message, std::span(signature).first(63)));
  EXPECT_FALSE(Ed25519Verify({}, message, {}));
  EXPECT_FALSE(Ed25519Verify(std::vector<std::uint8_t>(32, 0), message, signature));
}

TEST(Ed25519, GeneratedKeysSignAndVerify) {
  auto seed = Ed25519GenerateSeed();
  ASSERT_TRUE(seed.ok());
  const auto publicKey = Ed25519PublicKeyFromSeed(seed.value());
  const auto message = Bytes("package url|7|123456");
  const auto signature = Ed25519Sign(seed.value(), message);
  EXPECT_TRUE(Ed25519Verify(publicKey, message, signature));
  auto other = Ed25519GenerateSeed();
  ASSERT_TRUE(other.ok());
  // Two random 32-byte seeds practically never match, so equal ones would mean that the generator
  // returns a constant.
  EXPECT_NE(seed.value(), other.value());
}

TEST(Hex, RoundTripsAndRejectsBadDigits) {
  const auto bytes = Hex("00ff10abCD");
  // Either letter case is accepted as input, but the output is lower case, so text does not always
  // come back exactly as it was given.
  EXPECT_EQ(ToHex(bytes), "00ff10abcd");
  auto decoded = FromHex("00ff10abCD");
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value(), bytes);
  EXPECT_TRUE(FromHex("").ok());
  // "0" has an odd length. The others have an even one and are refused for their characters,
  // including the space and the "0x" prefix.
  for (const char* bad : {"0", "0g", "zz", "00 1", "0x00"}) {
    EXPECT_FALSE(FromHex(bad).ok()) << bad;
  }
}

TEST(ConstantTimeEqual, ComparesContentAndLength) {
  const auto a = Bytes("digest");
  EXPECT_TRUE(ConstantTimeEqual(a, Bytes("digest")));
  EXPECT_FALSE(ConstantTimeEqual(a, Bytes("digesT")));
  // Content of a different length must compare as unequal, even where one is a prefix of the
  // other.
  EXPECT_FALSE(ConstantTimeEqual(a, Bytes("diges")));
  EXPECT_TRUE(ConstantTimeEqual({}, {}));
}

}  // namespace
}  // namespace engine::crypto
