// The arena's and the ranked season's numbers both sides compute with: the account counters, reward thresholds,
// prices, the reach of a challenge and the ranked title rule.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game::rules::arena {

// Entries of the account's nested counter maps (decimal text): "buyToday" holds the day's, "values" the lasting
// ones, "times" the Unix times.
inline constexpr std::string_view kChallengesLeft = "17";    // buyToday, default kDailyChallenges
inline constexpr std::string_view kWorshipsDone = "18";      // buyToday
inline constexpr std::string_view kScoreToday = "19";        // buyToday
inline constexpr std::string_view kChallengesBought = "21";  // buyToday
inline constexpr std::string_view kRefreshesUsed = "22";     // buyToday
inline constexpr std::string_view kScoreClaimed = "25";      // buyToday, bit i: kScoreStates[i]
inline constexpr std::string_view kBestRank = "21";          // values, default kUnrankedRank
inline constexpr std::string_view kRankClaimed = "22";       // values, bit i: kTops[i]
inline constexpr std::string_view kCooldownEnd = "23";       // times
inline constexpr std::string_view kRankedPoints = "80";      // values
inline constexpr std::string_view kArenaCoins = "20";        // values: the arena currency
inline constexpr std::string_view kVoteAgain = "47";         // times: the next king vote

inline constexpr int32_t kDailyChallenges = 5;
inline constexpr int32_t kUnrankedRank = 3001;
inline constexpr int32_t kLowestShownRank = 3001;
inline constexpr int32_t kTopWorshipRanks = 10;
inline constexpr int32_t kNoWorshipRank = 20;  // the top twenty do not worship
inline constexpr int32_t kDailyWorships = 10;
inline constexpr int32_t kWorshipCoins = 2000;  // per worshipped player
inline constexpr int32_t kFreeRefreshes = 3;
inline constexpr int32_t kRefreshPrice = 5;
inline constexpr int32_t kClearCooldownPrice = 10;
inline constexpr int32_t kCooldownSeconds = 600;  // after a lost challenge
inline constexpr int32_t kChallengesPerPurchase = 5;
inline constexpr int32_t kBoughtChallengeRounds = 10;  // purchases a day
inline constexpr int32_t kTopListSize = 50;

inline constexpr std::array<int32_t, 10> kScoreStates = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
inline constexpr std::array<int32_t, 20> kTops = {1,   3,   6,   10,  20,  30,  40,   50,   70,   100,
                                                  200, 300, 400, 500, 600, 800, 1000, 1500, 2000, 3000};
// The "ST_JingJiChang" row of a rank threshold.
inline constexpr int32_t kRankRewardRowBase = 100000;

// Gold for the next challenge purchase after `bought` today: 10, 15, 20, 30, 40, 55, then 15 each.
int32_t BuyChallengesPrice(int32_t bought);
// Whether a player of `ownRank` may challenge `rowRank`: the top twenty anyone, the others below twice the rank.
bool InReach(int32_t ownRank, int32_t rowRank);
// Index of the first reached, unclaimed score threshold; -1 when none.
int32_t FirstClaimableScore(int32_t score, int32_t claimedBits);
// Index of a reached, unclaimed rank threshold (searched from the last); -1 when none.
int32_t FirstClaimableRank(int32_t bestRank, int32_t claimedBits);
// Index of a rank threshold in kTops; -1 for another value.
int32_t TopIndex(int32_t threshold);

// Ranked points into a title (1 to 8), a grade inside it and stars inside the grade.
struct TitleGrade {
  int32_t title = 1, grade = 1, stars = 0;
  friend bool operator==(const TitleGrade&, const TitleGrade&) = default;
};
TitleGrade RankedTitle(int32_t points);

// The king election: players of this level vote, on Sundays from 0:00 to before 19:00 of the game's day (UTC+8),
// for a candidate of their own camp; their votes are their level / 5.
inline constexpr int32_t kVoteLevel = 20;
inline constexpr int32_t kVoteStartHour = 0, kVoteEndHour = 19;
inline constexpr int64_t kGameZoneSeconds = 8 * 3600;
bool KingVoteOpen(int64_t unixSeconds);
inline int32_t KingVotes(int32_t level) {
  return level / 5;
}
// When a player who voted at `unixSeconds` may vote again: the next week's window.
int64_t NextKingVote(int64_t unixSeconds);

}  // namespace game::rules::arena
