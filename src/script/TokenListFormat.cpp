// Token list and project package reading and writing, little-endian, every count checked against the data.
#include "script/TokenListFormat.h"

#include <unordered_map>

namespace script {

// Turns token lists, and packages of named lists, into little-endian bytes and back. SaveTokenList
// writes a pool of distinct texts, one 32-bit word per token pointing into it, then a line table;
// ReadTokenList undoes this through a ByteReader whose position only moves forward. The project
// functions put a magic, a file count and the file names around such lists and hand one cursor or
// buffer down, so the parts must be read in the order they are written. A refused save leaves the
// caller's output as it was.
void Project::Set(std::string name, TokenList tokens) {
  for (File& file : files_) {
    if (file.name == name) {
      file.tokens = std::move(tokens);
      return;
    }
  }
  files_.push_back(File{std::move(name), std::move(tokens)});
}

// Null for an unknown name. The pointer goes into files_, so a later Set that adds a file can
// leave it dangling.
const TokenList* Project::Find(std::string_view name) const {
  for (const File& file : files_)
    if (file.name == name) return &file.tokens;
  return nullptr;
}

// Like the other reads, a failure changes neither the output argument nor the position.
bool ByteReader::U8(uint8_t& out) {
  if (remaining() < 1) return false;
  out = data_[position_++];
  return true;
}
bool ByteReader::U16(uint16_t& out) {
  if (remaining() < 2) return false;
  out = static_cast<uint16_t>(data_[position_] | data_[position_ + 1] << 8);
  position_ += 2;
  return true;
}
bool ByteReader::U32(uint32_t& out) {
  if (remaining() < 4) return false;
  // The casts come before the shifts because a byte of 0x80 or more, promoted to int, would reach
  // the sign bit when shifted by 24.
  out = static_cast<uint32_t>(data_[position_]) | static_cast<uint32_t>(data_[position_ + 1]) << 8 |
        static_cast<uint32_t>(data_[position_ + 2]) << 16 | static_cast<uint32_t>(data_[position_ + 3]) << 24;
  position_ += 4;
  return true;
}
// The view points into the reader's data, so a caller that keeps the text beyond that data has to
// copy it.
bool ByteReader::Bytes(size_t count, std::string_view& out) {
  if (remaining() < count) return false;
  out = std::string_view(reinterpret_cast<const char*>(data_.data() + position_), count);
  position_ += count;
  return true;
}

namespace {
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

core::Status SaveTokenList(const TokenList& tokens, std::string& out) {
  if (tokens.size() > kMaxTokensPerList) return core::Fail("不支持这么复杂的token保存");
  std::vector<const std::string*> strings;
  std::unordered_map<std::string_view, uint32_t> index;
  std::vector<uint32_t> words;
  std::vector<uint16_t> lines;
  words.reserve(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.text.size() > 65535) return core::Fail("token text longer than 65535 bytes");
    if (token.line < 0 || token.line > 65535) return core::Fail("token line outside 0-65535");
    // The keys are views of the texts inside `tokens`, which stays unchanged during the call. A
    // repeated text gets its first index, so `a`, `=`, `a` store two strings and the indexes 0, 1,
    // 0.
    auto [at, added] = index.try_emplace(token.text, static_cast<uint32_t>(strings.size()));
    if (added) strings.push_back(&token.text);
    // The index takes the upper 24 bits and the kind the low byte: string 2 of kind STRING (7) is
    // 0x207.
    words.push_back(at->second << 8 | static_cast<uint8_t>(token.type));
    while (lines.size() < static_cast<size_t>(token.line)) lines.push_back(static_cast<uint16_t>(i));
  }
  PutU16(out, static_cast<uint16_t>(tokens.size()));
  PutU16(out, static_cast<uint16_t>(strings.size()));
  for (const std::string* s : strings) {
    PutU16(out, static_cast<uint16_t>(s->size()));
    out += *s;
  }
  for (uint32_t word : words) PutU32(out, word);
  PutU16(out, static_cast<uint16_t>(lines.size()));
  for (uint16_t line : lines) PutU16(out, line);
  return core::OkStatus();
}

core::Result<TokenList> ReadTokenList(ByteReader& reader) {
  uint16_t count = 0, stringCount = 0;
  if (!reader.U16(count) || !reader.U16(stringCount)) return core::Fail("token list truncated in its header");
  std::vector<std::string_view> strings(stringCount);
  for (auto& s : strings) {
    uint16_t length = 0;
    if (!reader.U16(length) || !reader.Bytes(length, s)) return core::Fail("token list truncated in its strings");
  }
  TokenList tokens(count);
  for (Token& token : tokens) {
    uint32_t word = 0;
    if (!reader.U32(word)) return core::Fail("token list truncated in its tokens");
    uint32_t at = word >> 8;
    uint8_t type = word & 0xFF;
    if (at >= strings.size()) return core::Fail("token list string index " + std::to_string(at) + " out of range");
    if (type > static_cast<uint8_t>(TokenType::STRING)) return core::Fail("token list has an unknown token kind");
    token.text = std::string(strings[at]);
    token.type = static_cast<TokenType>(type);
  }
  if (reader.AtEnd()) return tokens;
  uint16_t lineCount = 0;
  if (!reader.U16(lineCount)) return core::Fail("token list truncated in its line table");
  std::vector<uint16_t> entries(lineCount);
  for (uint16_t& entry : entries) {
    if (!reader.U16(entry)) return core::Fail("token list truncated in its line table");
    if (entry > count) return core::Fail("token list line entry beyond its tokens");
  }
  for (size_t k = 1; k <= entries.size(); ++k) {
    size_t begin = entries[k - 1];
    if (k < entries.size() && entries[k] == begin) continue;
    size_t end = k < entries.size() ? entries[k] : count;  // exclusive
    for (size_t i = begin; i < end; ++i) tokens[i].line = static_cast<int32_t>(k);
  }
  return tokens;
}

core::Status SaveProject(const Project& project, std::string& out) {
  if (project.size() > 65535) return core::Fail("too many files for one package");
  std::string body(kPackageMagic);
  PutU16(body, static_cast<uint16_t>(project.size()));
  for (const Project::File& file : project.files()) {
    // The name length is one byte; cutting a long name would silently merge or misname files.
    if (file.name.size() > 255) return core::Fail("file name longer than 255 bytes: " + file.name);
    body.push_back(static_cast<char>(file.name.size()));
    body += file.name;
    if (auto status = SaveTokenList(file.tokens, body); !status) return core::Fail(file.name + ": " + status.error());
  }
  out += body;
  return core::OkStatus();
}

core::Result<Project> ReadProject(ByteReader& reader) {
  std::string_view magic;
  if (!reader.Bytes(kPackageMagic.size(), magic) || magic != kPackageMagic) return core::Fail("not a script package");
  uint16_t files = 0;
  if (!reader.U16(files)) return core::Fail("script package truncated in its header");
  Project project;
  for (uint16_t i = 0; i < files; ++i) {
    uint8_t length = 0;
    std::string_view name;
    if (!reader.U8(length) || !reader.Bytes(length, name)) return core::Fail("script package truncated in a file name");
    auto tokens = ReadTokenList(reader);
    if (!tokens) return core::Fail(std::string(name) + ": " + tokens.error());
    project.Set(std::string(name), std::move(tokens).value());
  }
  return project;
}

}  // namespace script
