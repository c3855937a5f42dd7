// Small text helpers shared by the layers.
#include "core/Text.h"

#include <charconv>
#include <mutex>
#include <shared_mutex>
#include <unordered_set>

#include "core/Utf.h"

namespace core {

// Formats durations, interns names, splits text and escapes it for logs. The duration helpers
// append to the caller's string and build on each other: AppendDayTime takes off whole days,
// AppendHms splits the rest, and AppendTwoDigits pads each part, so 5 becomes "05" and 123 stays
// "123". Only InternName keeps state between calls, in a set guarded by a lock.
void AppendTwoDigits(std::string& out, int64_t value) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  if (end - digits < 2) out += '0';
  out.append(digits, end);
}

// Hours do not wrap at 24: 90061 gives "25:01:01".
void AppendHms(std::string& out, int64_t seconds) {
  AppendTwoDigits(out, seconds / 3600);
  out += ':';
  AppendTwoDigits(out, seconds % 3600 / 60);
  out += ':';
  AppendTwoDigits(out, seconds % 60);
}

// With "d " as dayUnit, 90061 gives "1d 01:01:01"; below 86400 the day part is left out.
void AppendDayTime(std::string& out, int64_t seconds, std::string_view dayUnit) {
  constexpr int64_t kDay = 86400;
  if (seconds >= kDay) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, seconds / kDay).ptr);
    out += dayUnit;
    seconds %= kDay;
  }
  AppendHms(out, seconds);
}

std::string_view InternName(std::string_view name) {
  static std::shared_mutex lock;
  static std::unordered_set<std::string, StringHash, std::equal_to<>> names;
  {
    std::shared_lock reading(lock);
    if (auto it = names.find(name); it != names.end()) return *it;
  }
  // Another thread may add the same name between the two locks; emplace then returns the existing
  // entry.
  std::unique_lock writing(lock);
  return *names.emplace(name).first;  // nodes stay put when the set grows
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and empty text gives one empty piece. The
// pieces point into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string EscapeForLog(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const size_t valid = ValidUtf8Prefix(text);
    for (unsigned char c : text.substr(0, valid)) {
      switch (c) {
        // Doubling the backslash keeps a literal backslash followed by n distinct from an escaped
        // newline.
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
          } else {
            out += static_cast<char>(c);
          }
      }
    }
    text.remove_prefix(valid);
    if (text.empty()) break;
    const auto bad = static_cast<unsigned char>(text.front());  // not UTF-8: shown byte by byte
    out += "\\x";
    out += kHex[bad >> 4];
    out += kHex[bad & 15];
    text.remove_prefix(1);
  }
  return out;
}

}  // namespace core
