// Ed25519 through OpenSSL's EVP_PKEY one-shot sign and verify.
#include "engine/crypto/Ed25519.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine::crypto {
namespace {

// Turns 32-byte seeds into OpenSSL key objects to derive public keys and sign messages, and checks
// signatures against raw public keys. Each operation builds its own key and, where needed, its own
// digest context, held by unique_ptr with the deleters here, so no state is shared between calls
// and an early return frees both. A failed verification returns false, a failed derivation or
// signing aborts the process, and seed generation reports failure through its Result.
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using ContextPtr = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

[[noreturn]] void Fatal(const char* what) {
  // Only allocation failure gets here with a well-formed 32-byte seed.
  std::fprintf(stderr, "fatal: OpenSSL Ed25519 %s failed\n", what);
  std::abort();
}

// Never returns null, so callers use the key unchecked.
KeyPtr PrivateKey(const Ed25519Seed& seed) {
  KeyPtr key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()));
  if (!key) {
    Fatal("private key");
  }
  return key;
}

}  // namespace

bool Ed25519Verify(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> message,
                   std::span<const std::uint8_t> signature) {
  if (publicKey.size() != 32 || signature.size() != 64) {
    return false;
  }
  KeyPtr key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
  ContextPtr context(EVP_MD_CTX_new());
  // Ed25519 does its own hashing, so the digest argument has to be null. The tests run left to
  // right, which keeps a null key or context out of the init call.
  if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
    return false;
  }
  return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

Ed25519PublicKey Ed25519PublicKeyFromSeed(const Ed25519Seed& seed) {
  KeyPtr key = PrivateKey(seed);
  Ed25519PublicKey out{};
  std::size_t length = out.size();
  // `length` goes in as the buffer's capacity and comes back as the bytes written; anything but 32
  // is fatal.
  if (EVP_PKEY_get_raw_public_key(key.get(), out.data(), &length) != 1 || length != out.size()) {
    Fatal("public key");
  }
  return out;
}

Ed25519Signature Ed25519Sign(const Ed25519Seed& seed, std::span<const std::uint8_t> message) {
  KeyPtr key = PrivateKey(seed);
  ContextPtr context(EVP_MD_CTX_new());
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
    Fatal("sign setup");
  }
  Ed25519Signature out{};
  std::size_t length = out.size();
  if (EVP_DigestSign(context.get(), out.data(), &length, message.data(), message.size()) != 1 || length != out.size()) {
    Fatal("sign");
  }
  return out;
}

core::Result<Ed25519Seed> Ed25519GenerateSeed() {
  Ed25519Seed seed{};
  // On failure the seed must not be handed out: it may still be the zeros it started as.
  if (RAND_bytes(seed.data(), static_cast<int>(seed.size())) != 1) {
    return core::Fail("Ed25519: the secure random source is not available");
  }
  return seed;
}

}  // namespace engine::crypto
