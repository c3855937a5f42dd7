// A tiny content tree (a scrambled boot script package and one interface package), packed and signed for a test.
#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/assets/ContentPacker.h"
#include "engine/crypto/Ed25519.h"

namespace stacktest {

// Writes the tree under root/content and packs it into root/packages; returns the signing key's public half.
inline core::Result<engine::crypto::Ed25519PublicKey> PackTinyContent(const std::filesystem::path& root,
                                                                      uint8_t keyFill, int32_t scrambleKeyNumber) {
  auto write = [&](const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  };
  write(root / "content/Cs/boot/Main.txt", "class Main {}");
  write(root / "content/Cs/boot/package.json", R"({"bin": true, "scrambled": true, "main": "Main"})");
  write(root / "content/Interface/login/Login.json", "{}");
  engine::assets::PackOptions pack;
  pack.content = root / "content";
  pack.out = root / "packages";
  pack.signingKey.fill(keyFill);
  pack.scrambleKeyNumber = scrambleKeyNumber;
  auto packed = engine::assets::PackContent(pack);
  if (!packed) return core::Fail(packed.error());
  return engine::crypto::Ed25519PublicKeyFromSeed(pack.signingKey);
}

}  // namespace stacktest
