// Package writer: header, index, blobs in the order added.
#include "engine/assets/PackageWriter.h"

#include "core/Crc32.h"
#include "engine/assets/Package.h"

namespace engine::assets {
namespace {

// Assets gather in memory through Add, and Finish lays them out as one byte string without
// changing the writer, so it can run again after further additions. SetMain stores a position in
// the asset list, which stays right because assets are only appended. Integers are written byte by
// byte, lowest first, so the result does not depend on the machine's byte order.
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}
// Only ASCII letters are folded; other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

core::Status PackageWriter::Add(std::string name, AssetType type, std::string bytes) {
  if (name.empty() || name.size() > kPackageMaxNameLength) return core::Fail("asset name length is out of range");
  // The explicit length 3 keeps the leading NUL in the search set; a plain literal would end there
  // and match nothing.
  if (name.find_first_of(std::string_view("\0/\\", 3)) != std::string::npos) {
    return core::Fail("asset name " + name + " holds NUL or a path separator");
  }
  // Names clash only within one type: "Hero" and "hero" of the same type are refused, but
  // different types may share a name.
  for (const auto& asset : assets_) {
    if (asset.type == type && SameName(asset.name, name)) {
      return core::Fail("asset " + name + " (" + std::string(AssetTypeName(type)) + ") is already in the package");
    }
  }
  assets_.push_back({std::move(name), type, std::move(bytes)});
  return {};
}

core::Status PackageWriter::SetMain(std::string_view name, AssetType type) {
  for (size_t i = 0; i < assets_.size(); ++i) {
    if (assets_[i].type == type && SameName(assets_[i].name, name)) {
      main_ = i;
      return {};
    }
  }
  return core::Fail("main asset " + std::string(name) + " is not in the package");
}

std::string PackageWriter::Finish() const {
  std::string index;
  // Offsets count from the first blob, not from the start of the file: blobs of 10 and 5 bytes get
  // offsets 0 and 10.
  uint64_t offset = 0;
  for (const auto& asset : assets_) {
    index.push_back(static_cast<char>(asset.type));
    index.push_back(0);
    PutU16(index, static_cast<uint16_t>(asset.name.size()));
    index += asset.name;
    PutU64(index, offset);
    PutU64(index, asset.bytes.size());
    PutU32(index, core::Crc32(asset.bytes));
    offset += asset.bytes.size();
  }
  // The header comes after the index is built because it carries the index's size and CRC.
  std::string out(kPackageMagic);
  PutU16(out, kPackageFormatVersion);
  PutU16(out, kind_ ? static_cast<uint16_t>(*kind_) : kPackageNoKind);
  PutU32(out, version_);
  PutU32(out, build_);
  PutU32(out, static_cast<uint32_t>(assets_.size()));
  PutU32(out, static_cast<uint32_t>(index.size()));
  PutU32(out, core::Crc32(index));
  PutU32(out, main_ ? static_cast<uint32_t>(*main_) : kPackageNoMainAsset);
  out += index;
  // This must follow the same order as the index loop, or the recorded offsets would point at the
  // wrong bytes.
  for (const auto& asset : assets_) out += asset.bytes;
  return out;
}

}  // namespace engine::assets
