// The friends' list order, apply-all quota and id lists.
#include "game/rules/FriendRules.h"

#include <charconv>
#include <cstdio>

namespace game::rules::friends {

bool ListsBefore(const ListEntry& a, const ListEntry& b) {
  // Flags 1 and 2 rank alike, so level decides between them.
  const bool flaggedA = a.flag >= 1, flaggedB = b.flag >= 1;
  if (flaggedA != flaggedB) return flaggedA;
  if (a.level != b.level) return a.level > b.level;
  // Equal entries give false both ways, the strict ordering std::sort requires.
  return a.uid < b.uid;
}

std::string RowNameKey(int64_t place) {
  char text[24];
  // The longest int64_t takes 20 characters with its sign, so 24 bytes also hold the terminator.
  std::snprintf(text, sizeof text, "%010lld", static_cast<long long>(place));
  return text;
}

// With 28 applications, quota 150 and 5 candidates it returns 2, as the count then reaches 30.
int32_t ApplyAllTake(int32_t applications, int32_t quota, int32_t candidates) {
  if (applications >= kMaxPending) return 0;
  int32_t taken = 0;
  while (taken < candidates && quota + taken < kMaxFriends && applications + taken <= kMaxPending - 1) ++taken;
  return taken;
}

std::string JoinIds(const std::vector<int64_t>& ids) {
  std::string out;
  for (int64_t id : ids) {
    if (!out.empty()) out += ",";
    out += std::to_string(id);
  }
  return out;
}

std::vector<int64_t> ParseIds(std::string_view text) {
  std::vector<int64_t> out;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    int64_t id = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
    // Drops "12x", " 7" and numbers too large for int64_t; repeated ids stay.
    if (error == std::errc() && end == part.data() + part.size() && id > 0) out.push_back(id);
    // Without this break, npos + 1 wraps to 0, nothing is removed and the loop never ends.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

}  // namespace game::rules::friends
