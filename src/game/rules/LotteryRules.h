// Recruitment draws, the wheels and the general vote: the tables, counters and items both the client and the stack
// read, and the rules both compute with (prices, guarantees, milestones, wheel angles, reel stops, vote status).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::rules::lottery {

// Tables.
inline constexpr std::string_view ST_PmilkLst = "ST_PmilkLst";            // the draw pools (the catalogue's tabs)
inline constexpr std::string_view ST_PmilkModel = "ST_PmilkModel";        // the featured general's schedule
inline constexpr std::string_view ST_LotteryReward = "ST_LotteryReward";  // the lucky wheel's slots
inline constexpr std::string_view ST_BoeingReward = "ST_BoeingReward";    // the fortune wheel's prizes
inline constexpr std::string_view ST_TouPiao = "ST_TouPiao";              // the vote's candidates

// Draw kinds: 1 coins, 2 gold, 3 the limited draw of a featured general.
inline constexpr int32_t kCoinDraw = 1, kGoldDraw = 2, kLimitedDraw = 3;
inline constexpr int32_t kCoinToken = 4100, kGoldToken = 4101;
inline constexpr int32_t kCoinSingle = 10000, kCoinTen = 90000, kGoldSingle = 198, kGoldTen = 1980, kHalfPrice = 990;
inline constexpr int32_t kMaxDrawResults = 10;  // a draw never reports more results than this
inline constexpr int32_t kDefaultFeatured = 1006;
inline constexpr int32_t kFeaturedMaskBit = 20;  // the account's "Mask" bit: clear, the hall features 1006

// Account entries ("values" unless noted).
namespace entry {
inline constexpr int32_t goldDraws = 3, coinFreeLeft = 16, coinFreeTime = 17, goldFreeTime = 18, goldLuck = 19,
                         limitedLuck = 93, limitedDraws = 94, votes = 96, voteBought = 97, fortuneScore = 102;
// Daily counters ("dailyCounters").
inline constexpr int32_t luckyWheelUses = 72, vipHalfUsed = 110, firstTenUsed = 141, fortuneWheelUses = 142;
}  // namespace entry
inline constexpr int32_t kCoinFreePerDay = 5;        // counter 16 when absent
inline constexpr int64_t kCoinFreeInterval = 600;    // seconds between free coin draws
inline constexpr int64_t kGoldFreeInterval = 86400;  // ... and free gold draws
inline constexpr int32_t kLuckPerDraw = 10, kLuckFull = 100;
inline constexpr int32_t kOwnedGeneralPieces = 10;  // a general drawn again comes as this many pieces

// Activity record fields: the gold draw's discount (its reward row, the discounted ten-draws made) and the limited
// draw's row and period (entry "1" its end).
inline constexpr std::string_view drawDiscountEventId = "drawDiscountEventId";
inline constexpr std::string_view eventDrawCounts = "eventDrawCounts";
inline constexpr std::string_view limitedDrawRow = "activity40";
inline constexpr std::string_view limitedDrawPeriod = "activityPeriod40";
// The global int store: the discounted ten-draws the discount allows.
inline constexpr std::string_view EventDrawLimit = "EventDrawLimit";

// The milestone rewards of the gold draws made and their thresholds.
inline constexpr int32_t kMilestoneItems[] = {3450, 3451, 3452, 3453, 3454};
inline constexpr int32_t kMilestoneThresholds[] = {10, 20, 30, 50, 100};

// What the gold ten-draw's price depends on.
struct TenPriceInputs {
  int32_t vipLevel = 0;
  int32_t vipHalfUsed = 0;    // daily counter 110
  int32_t firstTenUsed = 0;   // daily counter 141: 0 while the first ten-draw is at half price
  int32_t discountPrice = 0;  // the discount row's "finishValue" while the discount applies, else 0
  int32_t discountLeft = 0;   // discounted ten-draws left while the discount applies
};
// 2 above VIP 23, 1 above 21, else 0.
int32_t VipHalfAllowance(int32_t vipLevel);
// The one price of a gold ten-draw: 990 while VIP half price is left; else the discount's price or 1980, halved
// while the first ten-draw is open.
int32_t GoldTenPrice(const TenPriceInputs& in);
// The price of a draw of `kind` and `count` (1 or 10) in its currency (coins for kind 1, gold otherwise); kind 3
// never takes the VIP, discount or first-ten prices. 0 for a kind or count outside the rules.
int32_t DrawPrice(int32_t kind, int32_t count, const TenPriceInputs& in);

// The guarantee: with n draws made, the draws left to the guaranteed one; 0 when the next one is it.
int32_t DrawsToGuarantee(int32_t drawsMade);
// The next milestone of the gold draws made: its reward item and threshold, and the draws still needed.
struct Milestone {
  int32_t item = 0, threshold = 0, left = 0;
};
std::optional<Milestone> NextMilestone(int32_t goldDrawsMade);
// The milestone item a draw count reaches exactly (10, 20, 30, 50, 100 of every hundred); 0 for none.
int32_t MilestoneReachedAt(int32_t goldDrawsMade);
// The threshold of a milestone item; 0 for another id.
int32_t MilestoneThreshold(int32_t item);

// The lucky wheel: slot s (1-based) ends at -(s - 1) x 30 - 1440 degrees.
float WheelAngle(int32_t slot);
inline constexpr int32_t kWheelToken = 4112;
inline constexpr int32_t kWheelSpecialItem = 888;
inline constexpr int32_t kMaxSpinRun = 10;

// The fortune wheel: the reels' stop cells for a digit (1..7 -> (d + 4) mod 7, anything else 0).
int32_t ReelStopCell(int32_t digit);
// The three digits of a result number (hundreds, tens, ones).
std::vector<int32_t> ReelDigits(int32_t number);
// One pass of a reel's slow-down schedule (reel 0, 1 or 2), run with `x` while its counter stands at `counter`: the
// reel's new speed, then either the next pass (with `nextX`, `nextDelay` seconds later, the counter one lower) or
// the reel armed `armDelay` seconds later. A schedule starts at counter 2 with x 1, 1.3 and 1.6.
struct ReelSlowPass {
  float speed = 0;
  bool arm = false;
  float armDelay = 0, nextX = 0, nextDelay = 0;
  int32_t counter = 0;
};
ReelSlowPass SlowReelPass(int32_t reel, int32_t counter, float speed, float x);
inline constexpr float kReelStartSpeed = 10, kReelSlowStep = 2.5f;
inline constexpr float kReelFirstSlow[3] = {1.0f, 1.3f, 1.6f};
inline constexpr int32_t kFortuneTicket1 = 3460, kFortuneTicket2 = 3461;
inline constexpr int32_t kFortuneRankType = 23;
// The fortune wheel's instance in the activity schedule (a kind never listed as a tab) and its period in the
// activity record (entry "1" its end).
inline constexpr int32_t kFortuneWheelKind = 41;
inline constexpr std::string_view fortuneWheelPeriod = "activityPeriod41";

// The vote status of entry 96: no vote (below 1), one vote v (below 1000), or v / 1000 and v mod 1000 (the second
// only when not 0). One vote per tier: the first is the XR vote, the second the SSR vote.
std::vector<int32_t> VotedRows(int32_t entry96);
// Entry 96 after a vote for `row` (1..999) of tier `rowTier`, the first vote cast being of `firstVoteTier`;
// nullopt when both votes are cast, the row is out of range or its tier has its vote already.
std::optional<int32_t> VoteAfter(int32_t entry96, int32_t row, int32_t rowTier, int32_t firstVoteTier);
// The vote round's instance in the activity schedule (never listed as a tab): its span in three equal phases,
// gifts, voting and results, each ending where the next begins.
inline constexpr int32_t kVoteKind = 42;
struct VotePhases {
  int64_t giftEnd = 0, voteEnd = 0, resultEnd = 0;
};
VotePhases VotePhasesOf(int64_t start, int64_t end);
// The activity record's vote gifts: the ids listed in the gift phase and their claimed word (entry "1", bit
// "maskFlag" of each gift).
inline constexpr std::string_view voteGiftIds = "voteGiftIds";
inline constexpr std::string_view voteGiftClaimed = "voteGiftClaimed";
// The activity record's phase ends (entry "1"): gifts, voting, results.
inline constexpr std::string_view votePhaseEnds[] = {"voteGiftEnd", "voteEnd", "voteResultEnd"};

// The draw pools: pool n is rows n_0 .. n_4 of ST_PmilkLst, the draw catalogue of kind n. An entry's kind is its
// row's: rows 0 to 3 (attack, intelligence, defence, healing) list generals, row 4 items; a general the player holds
// already is given as his pieces, the item of his id. The stack draws and the catalogue shows by this one rule.
inline constexpr int32_t kPoolRows = 5, kPoolItemRow = 4;
enum class PoolEntryKind : int32_t { Item = 1, General = 2, Pieces = 3 };  // the draw result kinds
// The row key of row `row` of pool `pool`.
std::string PoolRowKey(int32_t pool, int32_t row);
// The kind of an entry of `row`; nullopt for a row outside the pool.
std::optional<PoolEntryKind> PoolEntryKindOf(int32_t row, bool generalHeld = false);
// The table an entry of `kind` names: ST_Char for a general, ST_Item for an item or pieces.
std::string_view PoolEntryTable(PoolEntryKind kind);
inline constexpr int32_t kPiecesItemType = 3;  // the ST_Item "Type" of a general's pieces
// An int cell of a table's row of an id; nullopt when the table holds no row of the id.
using TableCell = std::function<std::optional<int64_t>(std::string_view table, int32_t id, std::string_view column)>;
// Whether `id` can be given as `kind`: it is a row of the kind's table; a general's ST_Item row of his id is his
// pieces ("Type" 3), so that he can come again, and so are pieces.
bool EntryResolves(PoolEntryKind kind, int32_t id, const TableCell& cell);

// A weighted pick: the index whose cumulative weight first passes `draw` mod the total; nullopt when no weight is
// positive.
std::optional<size_t> WeightedPick(const std::vector<int32_t>& weights, uint64_t draw);

}  // namespace game::rules::lottery
