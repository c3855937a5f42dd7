// The draw prices, guarantees, milestones, wheel angles, reel stops and vote status both sides compute with.
#include "game/rules/LotteryRules.h"

#include <algorithm>
#include <iterator>

#include "game/rules/GeneralKeys.h"

namespace game::rules::lottery {

int32_t VipHalfAllowance(int32_t vipLevel) {
  return vipLevel > 23 ? 2 : (vipLevel > 21 ? 1 : 0);
}

// The VIP half price is tested first and returns a flat 990, hiding any discount. Otherwise the
// first ten-draw halves whichever base applies, rounding down: a discount price of 1501 gives 750.
int32_t GoldTenPrice(const TenPriceInputs& in) {
  if (in.vipHalfUsed < VipHalfAllowance(in.vipLevel)) return kHalfPrice;
  const int32_t price = in.discountPrice > 0 ? in.discountPrice : kGoldTen;
  return in.firstTenUsed == 0 ? price / 2 : price;
}

int32_t DrawPrice(int32_t kind, int32_t count, const TenPriceInputs& in) {
  if (count != 1 && count != 10) return 0;
  switch (kind) {
    case kCoinDraw:
      return count == 1 ? kCoinSingle : kCoinTen;
    case kGoldDraw:
      return count == 1 ? kGoldSingle : GoldTenPrice(in);
    case kLimitedDraw:
      return count == 1 ? kGoldSingle : kGoldTen;
    default:
      return 0;
  }
}

int32_t DrawsToGuarantee(int32_t drawsMade) {
  // The result counts the guaranteed draw itself, except when it is next: 0 made gives 10, 8 gives
  // 2, 9 gives 0, and 1 is never returned.
  const int32_t next = drawsMade + 1;
  if (next > 0 && next % 10 == 0) return 0;
  return 11 - ((next % 10 + 10) % 10);
}

std::optional<Milestone> NextMilestone(int32_t goldDrawsMade) {
  // The position within the hundred, 0 to 99 even for a negative count. It stays below the last
  // threshold, so the loop finds a milestone: 135 draws give 35, hence threshold 50 with 15 left.
  const int32_t c = ((goldDrawsMade % 100) + 100) % 100;
  for (size_t k = 0; k < std::size(kMilestoneThresholds); ++k)
    if (kMilestoneThresholds[k] > c)
      return Milestone{kMilestoneItems[k], kMilestoneThresholds[k], kMilestoneThresholds[k] - c};
  return std::nullopt;
}

int32_t MilestoneReachedAt(int32_t goldDrawsMade) {
  if (goldDrawsMade < 1) return 0;
  // A full hundred leaves remainder 0, which would match no threshold, so it is read as 100.
  const int32_t c = goldDrawsMade % 100 == 0 ? 100 : goldDrawsMade % 100;
  for (size_t k = 0; k < std::size(kMilestoneThresholds); ++k)
    if (kMilestoneThresholds[k] == c) return kMilestoneItems[k];
  return 0;
}

int32_t MilestoneThreshold(int32_t item) {
  for (size_t k = 0; k < std::size(kMilestoneItems); ++k)
    if (kMilestoneItems[k] == item) return kMilestoneThresholds[k];
  return 0;
}

float WheelAngle(int32_t slot) {
  return -static_cast<float>(slot - 1) * 30.0f - 1440.0f;
}

int32_t ReelStopCell(int32_t digit) {
  return digit >= 1 && digit <= 7 ? (digit + 4) % 7 : 0;
}

std::vector<int32_t> ReelDigits(int32_t number) {
  return {number / 100, (number / 10) % 10, number % 10};
}

// From counter 2 the passes give speeds 10, 7.5 and 5, and the third arms the reel. Nothing is
// kept here, so the caller must feed speed, counter and nextX back in.
ReelSlowPass SlowReelPass(int32_t reel, int32_t counter, float speed, float x) {
  static constexpr float kArmDelays[3] = {0.1f, 0.2f, 0.3f};
  ReelSlowPass pass;
  pass.counter = counter;
  if (counter > 1) {
    pass.speed = kReelStartSpeed;
  } else {
    pass.speed = speed - kReelSlowStep;
    if (counter < 1) {
      pass.arm = true;
      pass.armDelay = kArmDelays[std::clamp(reel, 0, 2)];
      return pass;
    }
  }
  pass.counter = counter - 1;
  pass.nextX = x - 0.5f;
  pass.nextDelay = std::max(0.0f, reel == 2 ? x - 0.3f : x - 0.5f);
  return pass;
}

std::vector<int32_t> VotedRows(int32_t v) {
  if (v < 1) return {};
  if (v < 1000) return {v};
  if (v % 1000 == 0) return {v / 1000};
  return {v / 1000, v % 1000};
}

std::optional<int32_t> VoteAfter(int32_t entry96, int32_t row, int32_t rowTier, int32_t firstVoteTier) {
  if (row < 1 || row > 999) return std::nullopt;
  const std::vector<int32_t> voted = VotedRows(entry96);
  if (voted.empty()) return row;
  if (voted.size() > 1 || rowTier == firstVoteTier) return std::nullopt;
  // The first vote moves up three digits, which is why a row must stay below 1000: entry 5 and row
  // 12 give 5012, which VotedRows splits again.
  return voted[0] * 1000 + row;
}

VotePhases VotePhasesOf(int64_t start, int64_t end) {
  // Whole-number division leaves the remainder to the last phase: a span of 100 from 0 ends at 33,
  // 66 and 100. An end before the start puts all three at start.
  const int64_t third = std::max<int64_t>(0, end - start) / 3;
  return {start + third, start + 2 * third, std::max(start, end)};
}

std::string PoolRowKey(int32_t pool, int32_t row) {
  return std::to_string(pool) + "_" + std::to_string(row);
}

std::optional<PoolEntryKind> PoolEntryKindOf(int32_t row, bool generalHeld) {
  if (row < 0 || row >= kPoolRows) return std::nullopt;
  if (row == kPoolItemRow) return PoolEntryKind::Item;
  return generalHeld ? PoolEntryKind::Pieces : PoolEntryKind::General;
}

std::string_view PoolEntryTable(PoolEntryKind kind) {
  return kind == PoolEntryKind::General ? general::ST_Char : general::ST_Item;
}

bool EntryResolves(PoolEntryKind kind, int32_t id, const TableCell& cell) {
  if (kind == PoolEntryKind::Item) return cell(general::ST_Item, id, "id").has_value();
  if (kind == PoolEntryKind::General && !cell(general::ST_Char, id, "id")) return false;
  // A missing row gives nullopt, which never equals 3, so it fails here too.
  return cell(general::ST_Item, id, "Type") == kPiecesItemType;
}

std::optional<size_t> WeightedPick(const std::vector<int32_t>& weights, uint64_t draw) {
  uint64_t total = 0;
  for (int32_t w : weights)
    if (w > 0) total += static_cast<uint64_t>(w);
  if (total == 0) return std::nullopt;
  uint64_t at = draw % total;
  for (size_t k = 0; k < weights.size(); ++k) {
    // Skips the same weights the total left out, so a pick is certain once the total is positive:
    // weights 0, 3, 2 with draw 8 start at 3, drop to 0 and pick index 2.
    if (weights[k] <= 0) continue;
    if (at < static_cast<uint64_t>(weights[k])) return k;
    at -= static_cast<uint64_t>(weights[k]);
  }
  return std::nullopt;
}

}  // namespace game::rules::lottery
