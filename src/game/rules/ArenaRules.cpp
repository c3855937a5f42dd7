// The arena's prices, reach and reward thresholds, and the ranked title rule.
#include "game/rules/ArenaRules.h"

namespace game::rules::arena {

int32_t BuyChallengesPrice(int32_t bought) {
  static constexpr int32_t kFirst[] = {10, 15, 20, 30, 40, 55};
  if (bought < 0) bought = 0;
  // Past the table the price follows the count itself: bought = 6 costs 15 * 6 = 90, bought = 7
  // costs 105.
  return bought < 6 ? kFirst[bought] : 15 * bought;
}

bool InReach(int32_t ownRank, int32_t rowRank) {
  // The bound is strict: rank 100 reaches row 51 (100 < 102) but not row 50 (100 < 100 fails).
  return ownRank <= kNoWorshipRank || ownRank < 2 * rowRank;
}

int32_t FirstClaimableScore(int32_t score, int32_t claimedBits) {
  for (int32_t i = 0; i < static_cast<int32_t>(kScoreStates.size()); ++i)
    if (score >= kScoreStates[static_cast<size_t>(i)] && (claimedBits & (1 << i)) == 0) return i;
  return -1;
}

int32_t FirstClaimableRank(int32_t bestRank, int32_t claimedBits) {
  // A smaller rank is better, so walking down from the last index offers the easiest threshold
  // first: best rank 45 with no bits set gives 19 (top 3000), and index 7 (top 50) comes last.
  for (int32_t i = static_cast<int32_t>(kTops.size()) - 1; i >= 0; --i)
    if (bestRank <= kTops[static_cast<size_t>(i)] && (claimedBits & (1 << i)) == 0) return i;
  return -1;
}

int32_t TopIndex(int32_t threshold) {
  for (size_t i = 0; i < kTops.size(); ++i)
    if (kTops[i] == threshold) return static_cast<int32_t>(i);
  return -1;
}

TitleGrade RankedTitle(int32_t points) {
  static constexpr int32_t kLower[8] = {0, 10, 16, 22, 31, 47, 67, 87};
  static constexpr int32_t kStep[8] = {3, 3, 3, 3, 4, 4, 20, 1};
  int32_t k = 1;
  // Testing t before reading kLower keeps the index in range; negative points leave k at 1.
  for (int32_t t = 1; t <= 8 && kLower[t - 1] <= points; ++t) k = t;
  TitleGrade out;
  out.title = k;
  if (k == 8) {
    out.grade = 1;
    out.stars = points - 87 + 1;
  } else if (k >= 2) {
    // Stars here start at 1, not 0: 29 points are title 4 (from 22, step 3), so 7 / 3 + 1 = grade
    // 3 and 7 % 3 + 1 = 2 stars.
    out.grade = (points - kLower[k - 1]) / kStep[k - 1] + 1;
    out.stars = (points - kLower[k - 1]) % kStep[k - 1] + 1;
  } else if (points < 4) {
    out.grade = 1;
    out.stars = points;
  } else if (points <= 6) {
    out.grade = 2;
    out.stars = points - 3;
  } else {
    out.grade = 3;
    out.stars = points - 6;
  }
  return out;
}

bool KingVoteOpen(int64_t unixSeconds) {
  const int64_t local = unixSeconds + kGameZoneSeconds;
  // Rounds towards the earlier day, since plain division would put local = -1 into day 0 instead
  // of day -1.
  const int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  const int64_t weekday = ((day % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday; 0 is Sunday
  const int64_t hour = (local - day * 86400) / 3600;
  return weekday == 0 && hour >= kVoteStartHour && hour < kVoteEndHour;
}

int64_t NextKingVote(int64_t unixSeconds) {
  const int64_t local = unixSeconds + kGameZoneSeconds;
  const int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  return (day + 1) * 86400 - kGameZoneSeconds;  // the game day's end: one vote a window
}

}  // namespace game::rules::arena
