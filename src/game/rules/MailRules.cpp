/*
 * Converts mail data between its text forms and numbers, and builds the sort key and date text.
 * Both parsers cut their text at separators and pass each piece to one strict decimal reader, so a
 * single bad piece rejects the whole text. No state is kept between calls.
 */
#include "game/rules/MailRules.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/Clock.h"

namespace game::rules::mail {

namespace {

std::optional<int64_t> Decimal(std::string_view text) {
  int64_t value = 0;
  // Twelve digits at most always fit an int64_t, so longer ids are refused rather than
  // overflowing.
  if (text.empty() || text.size() > 12) return std::nullopt;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::vector<std::pair<int32_t, int32_t>>> ParseAttachment(std::string_view text) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  std::vector<std::pair<int32_t, int32_t>> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(start, end - start);
    start = end + 1;
    // Extra spaces are skipped, and empty text yields an empty list, not nullopt.
    if (pair.empty()) continue;
    const size_t comma = pair.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto id = Decimal(pair.substr(0, comma)), count = Decimal(pair.substr(comma + 1));
    // Decimal admits twelve digits, so the upper bound must hold before the casts to int32_t
    // below.
    if (!id || !count || *id < 1 || *count < 1 || *id > kMax || *count > kMax) return std::nullopt;
    out.emplace_back(static_cast<int32_t>(*id), static_cast<int32_t>(*count));
  }
  return out;
}

std::string JoinIds(const std::vector<int64_t>& ids) {
  std::string out;
  for (int64_t id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

// Unlike ParseAttachment, an empty piece is an error: "1,,2" and "1," both give nullopt.
std::optional<std::vector<int64_t>> SplitIds(std::string_view text) {
  std::vector<int64_t> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t end = text.find(',', start);
    auto id = Decimal(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!id) return std::nullopt;
    out.push_back(*id);
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

std::string SortKey(int32_t read, int32_t claimed, int64_t orderNo) {
  char number[24];
  std::snprintf(number, sizeof number, "%010lld", static_cast<long long>(orderNo < 0 ? 0 : orderNo));
  // Unread with attachments taken and orderNo 42 gives "100000000042".
  return std::string(read == 0 ? "1" : "0") + (claimed == 0 ? "1" : "0") + number;
}

std::string DateText(int64_t sendTime) {
  constexpr int64_t kDisplayZone = 8 * 3600;
  // The shift comes before the split into a date, so a server time of 16:00 or later shows the
  // next day.
  const core::CivilTime when = core::ToCivil(core::Ticks::FromUnixSeconds(sendTime + kDisplayZone));
  char text[24];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", when.year, when.month, when.day);
  return text;
}

}  // namespace game::rules::mail
