// The binary token list and the project package ("QXRT-DLL") that ship precompiled scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "script/Token.h"

namespace script {

inline constexpr std::string_view kPackageMagic = "QXRT-DLL";
inline constexpr size_t kMaxTokensPerList = 65535;

// A project: file name -> token list, in the order files were first added; adding a name again replaces its list.
class Project {
 public:
  struct File {
    std::string name;
    TokenList tokens;
  };
  void Set(std::string name, TokenList tokens);
  const TokenList* Find(std::string_view name) const;
  const std::vector<File>& files() const { return files_; }
  std::vector<File>& files() { return files_; }
  size_t size() const { return files_.size(); }

 private:
  std::vector<File> files_;
};

// A read cursor over bytes; every read is checked against the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
  explicit ByteReader(std::string_view data) : data_(reinterpret_cast<const uint8_t*>(data.data()), data.size()) {}
  bool AtEnd() const { return position_ >= data_.size(); }
  size_t position() const { return position_; }
  size_t remaining() const { return data_.size() - position_; }
  bool U8(uint8_t& out);
  bool U16(uint16_t& out);
  bool U32(uint32_t& out);
  bool Bytes(size_t count, std::string_view& out);

 private:
  std::span<const uint8_t> data_;
  size_t position_ = 0;
};

// Appends the token list to `out`; fails (writing nothing) beyond 65535 tokens, on a text above 65535 bytes or on
// a line above 65535.
core::Status SaveTokenList(const TokenList& tokens, std::string& out);
// Reads one token list at the reader's position. A count, index or length that the data cannot back is a failure.
core::Result<TokenList> ReadTokenList(ByteReader& reader);

core::Status SaveProject(const Project& project, std::string& out);
core::Result<Project> ReadProject(ByteReader& reader);

}  // namespace script
