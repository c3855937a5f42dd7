// The protection fee: the chapter record's fields the client and the stack share, and the income tier, the tier
// bar and a guard's share that the guard map and the collect result compute from ST_BaoHuFei's thresholds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::rules::protectionfee {

inline constexpr std::string_view ST_BaoHuFei = "ST_BaoHuFei";
inline constexpr int32_t kChapters = 5, kSlots = 7;

// The chapter record: its number, its guards in slot order, the guard start (server seconds), the featured general
// and the collect count. One field for each of the forms the panels read.
namespace field {
inline constexpr std::string_view chapter = "chapter", guards = "guards", start = "start", featured = "featured",
                                  count = "count";
}

// The tier a total power reaches (the number of ascending thresholds reached, 0 below the first) and the bar's
// fill: a fifth for each tier, plus 0.01 once the first is reached; full at the last.
struct Tier {
  int32_t tier = 0;
  float fill = 0;
};
Tier TierOf(double total, const std::vector<int32_t>& thresholds);

// A guard's part of an income: power / sum × income, rounded half to even; 0 when the powers sum to nothing.
int32_t ShareOf(int32_t power, int64_t powerSum, int64_t income);

// The roster strongest first, by power as a number (a text of the power would put 950 before 1200); equal powers
// keep their order.
struct RosterEntry {
  int32_t power = 0, id = 0;
};
void SortRoster(std::vector<RosterEntry>& roster);

}  // namespace game::rules::protectionfee
